// CShowCtrl: the check of a form's editor version against this program's.

#include "engine/run/showctrl.h"

#include <QFileInfo>

namespace {

// The version this engine writes and reads without loss.
const std::array<int, 4> kEngineVersion{8, 0, 0, 0};

} // namespace

// Commas are looked for before dots, and parts the text lacks stay 0: "8,1" gives 8, 1, 0, 0 and
// an empty text gives four zeros.
std::array<int, 4> CShowCtrl::ReadVersionParts(const QString &text)
{
    std::array<int, 4> parts{};
    qsizetype at = 0;
    for (int i = 0; i < 4; ++i) {
        qsizetype end = at;
        while (end < text.size() && end - at < 5 && text[end].isDigit())
            ++end;
        // Each part is held as a 16-bit value.
        parts[size_t(i)] = std::int16_t(text.mid(at, end - at).toInt());
        qsizetype next = text.indexOf(u',', at);
        if (next < 0)
            next = text.indexOf(u'.', at);
        if (next < 0)
            break;
        at = next + 1;
    }
    return parts;
}

// The first differing part decides and its difference is returned, so only the sign matters. With
// `parts` 3, versions 8,0,0,0 and 8,0,0,5 count as equal.
int CShowCtrl::CompareVersions(const std::array<int, 4> &a, const std::array<int, 4> &b,
                               int parts)
{
    for (int i = 0; i < parts && i < 4; ++i) {
        if (a[size_t(i)] != b[size_t(i)])
            return a[size_t(i)] - b[size_t(i)];
    }
    return 0;
}

int CShowCtrl::CheckFormVersion()
{
    int told = 0;
    const auto program = ReadVersionParts(m_doc.header.m_szProductVersion);
    const auto form = ReadVersionParts(m_doc.header.m_szFormVersion);
    // The fourth part may differ without a warning, and the flag keeps later calls from repeating
    // the message.
    if (CompareVersions(program, kEngineVersion, 3) != 0 && !m_bVersionWarned) {
        ShowMessage(QStringLiteral("現在の設定バージョンとVS_VERJYON_INFOのバージョンが違います。\n"
                                   "両者を同じにしてください。"));
        m_bVersionWarned = 1;
    }
    // Here all four parts count, so a form of 8,0,0,1 is already newer. It is reported only when
    // the header also flags unsupported content.
    if (CompareVersions(kEngineVersion, form, 4) < 0) {
        if (m_doc.header.m_bUnsupportedContent) {
            ShowMessage(QStringLiteral("< ") + QFileInfo(m_doc.header.m_strFormPath).fileName()
                        + QStringLiteral(" >\nこのバージョンで処理できない機能があります。\n"
                                         "編集したﾌｫｰﾑは新しいバージョンで作成されて可能性があります。"));
            told = 1;
        }
    } else if (!m_doc.header.m_szFormVersion.isEmpty() && form[0] < kEngineVersion[0]
               && !m_bVersionDialogOff && !m_bVersionDialogShown) {
        // A true answer from the handler switches the dialog off. An empty form version never gets
        // here, though it would read as 0 and look older.
        if (m_doc.control.m_nCtrlFormType == 0 && m_versionDialogHandler)
            m_bVersionDialogOff = m_versionDialogHandler() ? 1 : 0;
        m_bVersionDialogShown = 1;
    }
    // Cleared on every call, so the flag has to be set again before another call can report it.
    m_doc.header.m_bUnsupportedContent = 0;
    return told;
}
