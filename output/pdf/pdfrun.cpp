/*
 * Draws the pages of a run, or the form's page alone when there is no run, onto a PDF device and
 * saves them as one or more files. WriteRunPdf registers the device factory, has MakePdfDocInfo
 * turn the options, the engine's paper and the choices made by the data into document settings,
 * then starts, draws and ends the pages in turn. Where the caller names a new path for a page, the
 * document so far is saved and a new device takes over. The engine's pens are shared by these
 * devices, so they are cleared before a used device goes.
 */
#include "output/pdf/pdfrun.h"

#include "engine/device/fdc.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"
#include "output/pdf/pdfdevice.h"

#include <QRegularExpression>

#include <memory>

namespace output::pdf {

namespace {

const QString kTermAlert = QStringLiteral("オープンできません！有効期限から外れています。");

} // namespace

void RegisterPdfOutput()
{
    // The factory builds a new device at each call and hands over its ownership.
    CFDC::RegisterPdfBackend([] { return std::make_unique<PdfDevice>(); });
}

// Turns a term such as "90Min" into the first and last moment of a window beginning at `start`.
// With a start of 23:00:00, 90 * 60 = 5400 seconds put the end at 00:30:00 on the next day. On
// false the four outputs are left untouched.
bool FormatDateTimeText(const QString &term, const QDateTime &start, QString *fromDate,
                        QString *fromTime, QString *untilDate, QString *untilTime)
{
    if (term.isEmpty())
        return false;
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    // A term with a unit but no leading number counts as 0, so its window ends at the moment it
    // starts.
    const auto m = leading.match(term);
    // Terms beyond a hundred years are taken as a hundred years.
    const qint64 count = m.hasMatch() ? std::min<qint64>(m.captured(1).left(9).toLongLong(),
                                                          36500LL * 86400)
                                      : 0;
    // The unit is searched for anywhere in the term, with case respected, and the first match in
    // this order decides.
    QDateTime end;
    if (term.contains(u"Day"))
        end = start.addDays(std::min<qint64>(count, 36500));
    else if (term.contains(u"Hour"))
        end = start.addSecs(std::min<qint64>(count, 36500LL * 24) * 3600);
    else if (term.contains(u"Min"))
        end = start.addSecs(std::min<qint64>(count, 36500LL * 24 * 60) * 60);
    else if (term.contains(u"Sec"))
        end = start.addSecs(count);
    else
        return false;
    *fromDate = start.toString(QStringLiteral("yyyy/MM/dd"));
    *fromTime = start.toString(QStringLiteral("HH:mm:ss"));
    *untilDate = end.toString(QStringLiteral("yyyy/MM/dd"));
    *untilTime = end.toString(QStringLiteral("HH:mm:ss"));
    return true;
}

PDFDOCINFO MakePdfDocInfo(CShowCtrl &engine, const QString &path, const PdfRunOptions &options)
{
    PDFDOCINFO info;
    info.nDpi = options.dpi;
    info.nFontEmbedded = options.embedFonts ? 1 : 0;
    info.nPaperWidth = engine.m_doc.paper.m_nPaperWidth;
    info.nPaperHeight = engine.m_doc.paper.m_nPaperHeight;
    info.nOrientation = engine.m_doc.paper.m_nOrientation ? 1 : 0;
    info.szFilePath = path;
    const DataRunState &state = engine.RunState();
    if (state.security.madeByData) {
        const PdfSecurityChoice &security = state.security.value;
        info.nTemplateLayer = 1;
        info.szUserPassword = security.userPassword;
        info.szOwnerPassword = security.ownerPassword;
        info.nPermission = security.permissions;
        QString fromDate, fromTime, untilDate, untilTime;
        // The window is counted from the local time at this call, and its texts carry no time
        // zone.
        if (FormatDateTimeText(security.term, QDateTime::currentDateTime(), &fromDate, &fromTime,
                               &untilDate, &untilTime)) {
            info.szOpenFromDate = fromDate;
            info.szOpenFromTime = fromTime;
            info.szOpenUntilDate = untilDate;
            info.szOpenUntilTime = untilTime;
            info.szOpenFromAlert = kTermAlert;
            info.szOpenUntilAlert = kTermAlert;
        }
    }
    // This asks for the template layer even when the data made no security choice.
    if (state.hideTemplate.madeByData && state.hideTemplate.value == 2)
        info.nTemplateLayer = 1;
    return info;
}

PdfRunResult WriteRunPdf(CShowCtrl &engine, const QString &path, const PdfRunOptions &options,
                         bool withRun)
{
    RegisterPdfOutput();
    PdfRunResult result;
    const int pages = withRun ? engine.GetPageCount(0) : 1;
    PDFDOCINFO info = MakePdfDocInfo(engine, path, options);
    info.nPageCount = pages;
    // A new document gets a new device: nothing of the last one carries over.
    auto device = std::make_unique<CFDC>();
    if (!device->StartPdf(info)) {
        result.error = QStringLiteral("no PDF output in this program");
        return result;
    }
    if (!withRun)
        PrepareFirstPageInfo(engine);
    QString current = path;
    for (int page = 1; page <= pages; ++page) {
        // Page 1 is never asked about, as it belongs to `path`. An empty answer keeps the page in
        // the current document: with 5 pages and a name given only at page 3, pages 1 and 2 go to
        // `path` and 3 to 5 to the new one.
        const QString next = page > 1 && options.documentStartingAt
                                 ? options.documentStartingAt(page)
                                 : QString();
        if (!next.isEmpty()) {
            // The document so far is saved before the next one begins.
            if (device->SavePdf() != 1) {
                result.error = device->PdfSaveError();
                engine.m_pens.Clear();
                return result;
            }
            result.files.append(current);
            // The old device still exists here; the assignment below destroys it.
            engine.m_pens.Clear();
            current = next;
            // Only the path changes, so later documents keep the passwords and the term window
            // worked out for the first.
            info.szFilePath = current;
            device = std::make_unique<CFDC>();
            if (!device->StartPdf(info)) {
                result.error = QStringLiteral("no PDF output in this program");
                return result;
            }
        }
        device->StartPdfPage();
        device->SetMapMode(MM_LOMETRIC);
        if (withRun) {
            engine.DrawPage(device.get(), 100, page, 0);
        } else {
            ShowCtrlDrawerHost host(engine);
            DrawFormPageObjects(engine, device.get(), host, 0);
        }
        device->EndPdfPage();
        ++result.pages;
    }
    // When this last save fails, `files` still lists the documents saved before it.
    result.written = device->SavePdf() == 1;
    if (result.written)
        result.files.append(current);
    else
        result.error = device->PdfSaveError();
    if (CPdfDC *pdf = device->GetPdfDevice())
        result.problems = pdf->Problems();
    // The pens were made for this device, which ends here.
    engine.m_pens.Clear();
    return result;
}

} // namespace output::pdf
