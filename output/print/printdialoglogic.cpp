/*
 * Makes a print dialog's decisions on its own copy of the request, which holds the printer, the
 * settings and the page range. The text methods ask the PrinterSystem again on each call with the
 * request's current printer, so they follow SelectPrinter without a cache. The setters write into
 * the same request, and CheckOk stores the typed range and copies there, so Result has them only
 * after that call. The PrinterSystem is held by reference and must outlive the object.
 */
#include "output/print/printdialoglogic.h"

#include "platform/http.h"

#include <algorithm>

PrintDialogLogic::PrintDialogLogic(const PrinterSystem &printers, PrintDialogRequest request)
    : m_printers(printers), m_request(std::move(request))
{
    // Copies are clamped first, so 0 starts as 1 and both values remembered below are in range.
    // m_untouchedCopies then stays fixed while m_dialogCopies follows SetCopies; CheckOk compares
    // the copies with both to word its question.
    m_request.settings.copies = std::clamp(m_request.settings.copies, kMinCopies, kMaxCopies);
    m_untouchedCopies = m_request.settings.copies;
    m_dialogCopies = m_request.settings.copies;
    if (!PagesAllowed())
        m_request.pageRange = false;
}

QStringList PrintDialogLogic::Printers() const
{
    QStringList out;
    for (const QString &name : m_printers.printerNames()) {
        // A queue that cannot be asked counts as not electronic, so it stays listed under
        // restriction 1 and drops out under 2.
        const bool electronic = IsElectronicPrinter(name, m_printers);
        if ((m_request.restriction == 1 && electronic)
            || (m_request.restriction == 2 && !electronic))
            continue;
        out << name;
    }
    return out;
}

QString PrintDialogLogic::StatusText() const
{
    PrinterQueueInfo q;
    if (!m_printers.queueInfo(m_request.printer, &q))
        return QString();
    // A queue that refuses jobs is not ready, whatever its state says.
    const int state = q.acceptingJobs ? q.state : 2;
    QString text = state == 0   ? QStringLiteral("準備完了")
                   : state == 1 ? QStringLiteral("一時停止")
                                : QStringLiteral("一時停止*");
    if (q.queuedJobs > 0)
        text += QStringLiteral(" 印刷待ちドキュメント %1　個").arg(q.queuedJobs);
    return text;
}

QString PrintDialogLogic::TypeText() const
{
    PrinterQueueInfo q;
    return m_printers.queueInfo(m_request.printer, &q) ? q.makeAndModel : QString();
}

QString PrintDialogLogic::PlaceText() const
{
    // The device address without any user name or password in it.
    PrinterQueueInfo q;
    return m_printers.queueInfo(m_request.printer, &q) ? platform::UrlForLog(q.deviceUri) : QString();
}

QString PrintDialogLogic::CommentText() const
{
    PrinterQueueInfo q;
    return m_printers.queueInfo(m_request.printer, &q) ? q.info : QString();
}

QString PrintDialogLogic::PaperName(const PrinterSystem &printers, const QString &printer,
                                    int code)
{
    // Answered before the printer is asked, so no entry of its list can rename the user size.
    if (code == kPaperUser)
        return QStringLiteral("ユーザーサイズ");
    std::vector<PrinterPaper> papers;
    if (printers.papers(printer, &papers)) {
        for (const PrinterPaper &p : papers) {
            if (p.code == code && !p.name.isEmpty())
                return p.name;
        }
    }
    // Reached when the printer cannot list its papers or has no named paper of this code; other
    // codes give an empty text.
    switch (code) {
    case 8: return QStringLiteral("A3");
    case 9: return QStringLiteral("A4");
    case 11: return QStringLiteral("A5");
    case 12: return QStringLiteral("B4");
    case 13: return QStringLiteral("B5");
    case 43: return QStringLiteral("はがき");
    case 45: return QStringLiteral("10x11 ｲﾝﾁ");
    case 46: return QStringLiteral("15x11 ｲﾝﾁ");
    case 69: return QStringLiteral("往復はがき");
    default: return QString();
    }
}

QString PrintDialogLogic::PaperText() const
{
    return PaperName(m_printers, m_request.printer, m_request.settings.paperCode);
}

QString PrintDialogLogic::DuplexText() const
{
    const int d = m_request.settings.duplex;
    return d == 2 || d == 3 ? QStringLiteral("両面") : QString();
}

bool PrintDialogLogic::SelectPrinter(const QString &name, QString *message)
{
    std::vector<PrinterPaper> papers;
    // Both checks come before any change, so a refused printer leaves the request as it was.
    if (!m_printers.hasPrinter(name) || !m_printers.papers(name, &papers)) {
        *message = QStringLiteral("ﾌﾟﾘﾝﾀを変更できませんでした");
        return false;
    }
    PrinterJobSettings &s = m_request.settings;
    // The paper goes over by its code, a user size by its size; the source
    // belongs to the old printer and goes back to the new one's own.
    if (s.paperCode == kPaperUser) {
        // Only the name follows a match of the same size; the user code and the size itself stay.
        PrinterPaper same;
        if (FindPrinterFormBySize(name, s.paperWidth, s.paperLength, &same, m_printers))
            s.paperName = same.name;
        else
            s.paperName.clear();
    }
    s.source = 0;
    m_request.printer = name;
    return true;
}

void PrintDialogLogic::SetAllPages()
{
    m_request.pageRange = false;
    m_request.fromPage = m_request.minPage;
    m_request.toPage = m_request.maxPage;
}

void PrintDialogLogic::SetCopies(int copies)
{
    m_request.settings.copies = std::clamp(copies, kMinCopies, kMaxCopies);
    m_dialogCopies = m_request.settings.copies;
    // Collation dropped here does not come back when the copies are raised again.
    if (m_request.settings.copies <= 1)
        m_request.settings.collate = false;
}

PrintDialogLogic::OkResult PrintDialogLogic::CheckOk(const QString &fromText,
                                                     const QString &toText,
                                                     const QString &copiesText,
                                                     QString *message)
{
    if (m_request.pageRange && !fromText.trimmed().isEmpty() && !toText.trimmed().isEmpty()) {
        bool okFrom = false, okTo = false;
        const int from = fromText.trimmed().toInt(&okFrom);
        const int to = toText.trimmed().toInt(&okTo);
        // The order is compared only when both texts are numbers, and equal pages pass. 5 to 3
        // gets this message even where both lie outside the document.
        if (okFrom && okTo && from > to) {
            *message = QStringLiteral("開始ページは終了ページより小さい値を設定してください。");
            return OkResult::Refuse;
        }
        // Both ends are checked before either is stored. With pages 1 to 10, typing 3 and 12
        // passes the first round and is refused in the second; a text that is no number is refused
        // in the first.
        for (const int page : {from, to}) {
            if (!okFrom || !okTo || page < m_request.minPage || page > m_request.maxPage) {
                *message = QStringLiteral("この値は有効な範囲を超えています。\n%1から%2の範囲で設定してください。")
                               .arg(m_request.minPage)
                               .arg(m_request.maxPage);
                return OkResult::Refuse;
            }
        }
        m_request.fromPage = from;
        m_request.toPage = to;
    } else {
        // Empty range texts print the whole range.
        m_request.fromPage = m_request.minPage;
        m_request.toPage = m_request.maxPage;
        if (m_request.pageRange && (fromText.trimmed().isEmpty() || toText.trimmed().isEmpty()))
            m_request.pageRange = false;
    }
    bool numeric = false;
    // A text that is no number leaves the copies as they were. A number goes through SetCopies, so
    // typed and the stored copies differ when it was out of range.
    const int typed = copiesText.trimmed().toInt(&numeric);
    if (numeric)
        SetCopies(typed);
    const int copies = m_request.settings.copies;
    // Exactly 50 is accepted unasked. The range and copies are already in the request when the
    // question is put.
    if (copies > kCopiesAsked) {
        // The wording tells where the number came from. Starting from 1 copy, typing 60 gets the
        // first text; starting from 60, typing 60 gets the second and an unreadable text the
        // third. Typing 1200 from 1 is clamped to 999, matches neither and ends at the last.
        if (copies == m_dialogCopies && numeric && typed == copies && copies != m_untouchedCopies)
            *message = QStringLiteral("%1　を印刷します。　指定は間違っていませんか？").arg(copies);
        else if (copies == m_untouchedCopies && numeric && typed == copies)
            *message = QStringLiteral("印刷部数 %1　確認ください。　このまま実行しますか？").arg(copies);
        else if (copies == m_untouchedCopies)
            *message = QStringLiteral("印刷部数 %1　です。　このまま実行しますか？").arg(copies);
        else if (numeric && typed == copies)
            *message = QStringLiteral("印刷部数 %1　異常ではないです？　このまま実行しますか？").arg(copies);
        else
            *message = QStringLiteral("印刷部数 %1　DEVMODE　異常です？　このまま実行しますか？").arg(copies);
        return OkResult::Ask;
    }
    return OkResult::Accept;
}
