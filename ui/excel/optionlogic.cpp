/*
 * Holds the rules of two dialogs as plain state. For the options, one settings copy is edited a
 * tab at a time: the current page lives in working members, SaveTab() writes them to the copy and
 * LoadTab() reads the next page out, so the copy lags behind until a tab change or Accept(). The
 * paste size part keeps two whole numbers within 1 to 32767 and converts them to form units.
 */
#include "ui/excel/optionlogic.h"

#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "platform/chartype.h"

#include <cmath>

namespace exceldialogs {

QStringList OptionLogic::TabLabels()
{
    return {QStringLiteral("ヘッダー   "), QStringLiteral("フッター   "),
            QStringLiteral("ロック     "), QStringLiteral("セル名登録 ")};
}

std::vector<std::pair<QString, QString>> OptionLogic::InsertCodes()
{
    return {
        {QStringLiteral("(指定しない)"), QString()},
        {QStringLiteral("1ページ"), QStringLiteral("&[ページ番号] ページ")},
        {QStringLiteral("1 / ? ページ"), QStringLiteral("&[ページ番号] / &[総ページ数] ページ")},
        {QStringLiteral("日付"), QStringLiteral("&[日付]")},
        {QStringLiteral("時刻"), QStringLiteral("&[時刻]")},
        {QStringLiteral("日付 時刻"), QStringLiteral("&[日付] &[時刻]")},
    };
}

QString OptionLogic::NoPasswordQuestion()
{
    return QStringLiteral("パスワードの設定がないとロック出来ません。\n設定を解除してもよろしいですか？");
}

namespace {

// Tags come in object order with duplicates and empty tags kept. Objects that are not text fields
// fail the cast and are passed over.
QStringList textFieldTags(const FormDocument &doc, bool areaZeroOnly)
{
    QStringList tags;
    for (const CDrawObj *object : doc.m_objects) {
        const auto *field = dynamic_cast<const CStrPrntObj *>(object);
        if (!field)
            continue;
        // The area code: the last digit of the field's display code.
        if (areaZeroOnly && field->m_data.m_nPageDisp != 0)
            continue;
        tags << field->m_data.m_strTag;
    }
    return tags;
}

// Each tag is followed by a space, the last one too: "A1" and "B2" give "A1 B2 ", 6 characters.
// AddTag() counts on this form when it measures the list.
QString joinTags(const QStringList &tags)
{
    QString out;
    for (const QString &t : tags)
        out += t + u' ';
    return out;
}

} // namespace

QStringList OptionLogic::LockCandidatesOf(const FormDocument &doc)
{
    const int layout = doc.layout.m_nSheetType;
    if (layout != 0 && layout != 2 && layout != 4)
        return {};
    return textFieldTags(doc, true);
}

QStringList OptionLogic::CellNameCandidatesOf(const FormDocument &doc)
{
    return textFieldTags(doc, false);
}

void OptionLogic::SetSettings(const EXCELCONVINFO &settings, const QStringList &lockCandidates,
                              const QStringList &cellNameCandidates)
{
    m_settings = settings;
    m_lockCandidates = lockCandidates;
    m_cellCandidates = cellNameCandidates;
    // Password and tags are loaded at once, not just when their tab opens, because Accept() checks
    // the password and lock tags even if the user never leaves the header page.
    m_password = settings.szLockPassword;
    m_lockTags = SplitSettingTags(settings.szLockTags);
    m_cellTags = SplitSettingTags(settings.szCellNameTags);
    m_tab = Header;
    m_focus = 0;
    LoadTab();
}

QString OptionLogic::marginLabel() const
{
    return m_tab == Footer ? QStringLiteral("フッターマージン") : QStringLiteral("ヘッダーマージン");
}

void OptionLogic::SetSection(int section, const QString &text)
{
    if (section >= 0 && section < 3)
        m_sections[section] = text.left(kSectionMax);
}

void OptionLogic::ChooseInsert(int index)
{
    const auto codes = InsertCodes();
    if (index < 0 || index >= int(codes.size()))
        return;
    // The whole section is replaced, not extended. Entry 0 has an empty code and so clears it.
    m_sections[m_focus] = codes[index].second;
}

QString OptionLogic::MarginText(double value)
{
    return QString::number(value, 'g', 15);
}

void OptionLogic::SpinMargin(int delta)
{
    bool ok = false;
    double v = m_marginText.trimmed().toDouble(&ok);
    // Unreadable text counts as 0, so one click up gives 1. The clamp cuts the last step short:
    // 999.5 and up gives 1000.
    if (!ok)
        v = 0;
    v = std::clamp(v + delta, 0.0, 1000.0);
    m_marginText = MarginText(v);
}

const QStringList &OptionLogic::candidates() const
{
    return m_tab == CellNames ? m_cellCandidates : m_lockCandidates;
}

const QStringList &OptionLogic::tags() const
{
    return m_tab == CellNames ? m_cellTags : m_lockTags;
}

QString OptionLogic::AddTag(const QString &tag)
{
    if (m_tab != Lock && m_tab != CellNames)
        return {};
    QStringList &list = m_tab == CellNames ? m_cellTags : m_lockTags;
    if (list.contains(tag))
        return QStringLiteral("すでにそのタグは追加されています。");
    // A tag that would pass the field is refused whole rather than cut.
    const int capacity = m_tab == CellNames ? kCellNameTagsMax : kLockTagsMax;
    // The sum is the joined length after adding, with the new tag's trailing space. With 990
    // characters in the lock list, a tag of 9 makes 1000 and is taken; one of 10 makes 1001 and is
    // refused.
    if (joinTags(list).size() + tag.size() + 1 > capacity)
        return QStringLiteral("タグの合計が%1文字を超えるため追加できません。").arg(capacity);
    list << tag;
    return {};
}

void OptionLogic::RemoveTag(int row)
{
    QStringList &list = m_tab == CellNames ? m_cellTags : m_lockTags;
    if (row >= 0 && row < list.size())
        list.removeAt(row);
}

QString OptionLogic::ReadMargin(double *margin) const
{
    const double stored = m_tab == Header ? m_settings.dHeaderMargin : m_settings.dMarginBottom;
    // The comparison is on text, since the 15 digits shown can be fewer than the stored double
    // needs; parsing an unchanged text again could alter the value.
    if (m_marginText == MarginText(stored)) {
        *margin = stored;
        return {};
    }
    bool ok = false;
    *margin = m_marginText.trimmed().toDouble(&ok);
    if (!ok)
        return QStringLiteral("数字を入力してください。");
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(*margin >= 0 && *margin <= 1000))
        return QStringLiteral("%1 から %2 までの数字を入力してください。").arg(0).arg(1000);
    return {};
}

// Writes just the current page. A refused margin returns before any field is stored, so a page is
// saved whole or not at all; the lock and cell name pages are never refused.
QString OptionLogic::SaveTab()
{
    if (m_tab == Header || m_tab == Footer) {
        double margin = 0;
        if (const QString refused = ReadMargin(&margin); !refused.isEmpty())
            return refused;
        if (m_tab == Header) {
            m_settings.szHeaderLeft = m_sections[0];
            m_settings.szHeaderCenter = m_sections[1];
            m_settings.szHeaderRight = m_sections[2];
            m_settings.dHeaderMargin = margin;
        } else {
            m_settings.szFooterLeft = m_sections[0];
            m_settings.szFooterCenter = m_sections[1];
            m_settings.szFooterRight = m_sections[2];
            m_settings.dMarginBottom = margin;
        }
    } else if (m_tab == Lock) {
        m_settings.szLockPassword = m_password;
        m_settings.szLockTags = joinTags(m_lockTags);
    } else {
        m_settings.szCellNameTags = joinTags(m_cellTags);
    }
    return {};
}

void OptionLogic::LoadTab()
{
    if (m_tab == Header) {
        m_sections = {m_settings.szHeaderLeft, m_settings.szHeaderCenter,
                      m_settings.szHeaderRight};
        m_marginText = MarginText(m_settings.dHeaderMargin);
    } else if (m_tab == Footer) {
        m_sections = {m_settings.szFooterLeft, m_settings.szFooterCenter,
                      m_settings.szFooterRight};
        m_marginText = MarginText(m_settings.dMarginBottom);
    } else if (m_tab == Lock) {
        m_password = m_settings.szLockPassword;
        m_lockTags = SplitSettingTags(m_settings.szLockTags);
    } else {
        m_cellTags = SplitSettingTags(m_settings.szCellNameTags);
    }
}

QString OptionLogic::ChangeTab(int tab)
{
    if (tab < Header || tab > CellNames || tab == m_tab)
        return {};
    // SaveTab() and LoadTab() both go by m_tab, so the old page must be stored before the switch
    // and the new one read after it. A refusal leaves m_tab and the typed page as they were.
    const QString refused = SaveTab();
    if (!refused.isEmpty())
        return refused;
    m_tab = tab;
    m_focus = 0;
    LoadTab();
    return {};
}

OptionLogic::Verdict OptionLogic::Accept(QString *message)
{
    if (m_tab == Header || m_tab == Footer) {
        // The header/footer page is read first: a bad margin keeps the dialog.
        double margin = 0;
        if (const QString refused = ReadMargin(&margin); !refused.isEmpty()) {
            *message = refused;
            return Refused;
        }
    }
    if (m_password.isEmpty() && !m_lockTags.isEmpty()) {
        // The settings are stored before asking, so the caller only has to close on Yes. The
        // result of SaveTab() can be ignored because the margin was already read above without
        // refusal.
        SaveTab();
        *message = NoPasswordQuestion();
        return Ask;
    }
    for (QChar c : m_password) {
        if (!platform::isHalfWidth(c.unicode())) {
            *message = QStringLiteral("パスワードに全角文字は設定できません。");
            return Refused;
        }
    }
    SaveTab();
    message->clear();
    return Accepted;
}

int PasteCellSizeLogic::Spin(int value, int delta)
{
    // Widened to 64 bits so the sum cannot overflow. 1 and -1 give 0, which becomes 1; 32767 and 1
    // pass the top, so the value stays.
    const long long v = static_cast<long long>(value) + delta;
    if (v <= 0)
        return 1;
    return v > 32767 ? value : static_cast<int>(v);
}

QString PasteCellSizeLogic::Accept(const QString &width, const QString &height)
{
    bool okW = false, okH = false;
    const uint w = width.trimmed().toUInt(&okW);
    const uint h = height.trimmed().toUInt(&okH);
    // "-5", "8.5" and an empty text fail toUInt(). Both numbers must pass before either is stored,
    // so a refusal leaves the old pair intact.
    if (!okW || !okH || w == 0 || h == 0 || w > 32767 || h > 32767)
        return NotPositive();
    m_width = int(w);
    m_height = int(h);
    return {};
}

int PasteCellSizeLogic::RowHeight(int height)
{
    // MulDiv(height, 254, 72), rounded half away from zero.
    const long long n = static_cast<long long>(height) * 254;
    // Adding 36, half the divisor, rounds to nearest: 13 gives 3302, then 3338 / 72 = 46. Division
    // truncates toward zero, so a negative is rounded on its positive value and negated, -13
    // giving -46.
    return static_cast<int>(n >= 0 ? (n + 36) / 72 : -((-n + 36) / 72));
}

} // namespace exceldialogs
