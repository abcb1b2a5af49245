/*
 * Writes an engine's pages as one PDF, or as several split where the caller names a new path.
 * WriteRunPdf registers the device, builds one document record from the form and the data's
 * choices, and lets OutputRun drive a PdfPageTarget. The target opens a device in Begin, saves it
 * and opens another in BeforePage at a split, and saves the last one in End. Saved paths and
 * problems reach the result by reference as each document is saved.
 */
#include "output/run/pdfrun.h"

#include <algorithm>

#include "engine/device/fdc.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "output/pdf/pdfdevice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace output::pdf {

namespace {

const QString kTermAlert = QStringLiteral("オープンできません！有効期限から外れています。");

// Pages of one run at most: the PDF library numbers at most 8,388,607 objects
// in a document, and a page takes three (its dictionary, its content and the
// content's length), besides the fonts, pictures and page tree.
constexpr int kMaxRunPages = 2000000;

} // namespace

void RegisterPdfOutput()
{
    CFDC::RegisterPdfBackend([] { return std::make_unique<PdfDevice>(); });
}

bool FormatDateTimeText(const QString &term, const QDateTime &start, QString *fromDate,
                        QString *fromTime, QString *untilDate, QString *untilTime)
{
    // On false the four outputs are left untouched, so a caller may read them only after true.
    if (term.isEmpty())
        return false;
    // Digits count only at the front: "30Day" gives 30, while "Day" gives 0 and so a window that
    // ends as it starts.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const auto m = leading.match(term);
    // Terms beyond a hundred years are taken as a hundred years.
    const qint64 count = m.hasMatch() ? std::min<qint64>(m.captured(1).left(9).toLongLong(),
                                                          36500LL * 86400)
                                      : 0;
    QDateTime end;
    // The unit may stand anywhere in the term, its case matters, and the first match wins.
    // "12Hour" adds 12 * 3600 = 43,200 seconds; "40000Day" is held to 36,500 days.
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

QString SplitDocumentPath(const QString &first, int number)
{
    const QFileInfo base(first);
    const QString suffix = base.suffix().isEmpty() ? QString() : u'.' + base.suffix();
    // Only the last suffix is split off: "a.b.pdf" with 2 gives "a.b_2.pdf", and "out" gives
    // "out_2".
    return QDir(base.path()).filePath(base.completeBaseName() + QStringLiteral("_%1").arg(number)
                                      + suffix);
}

// The page count is not set here; PdfPageTarget::Begin fills it in once the range is known.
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
        // The window starts when this record is built. Split documents reuse the record, so they
        // all carry the same window. A term without a unit leaves the open dates unset.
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
    // Security made by the data has already set this flag above; this covers a template choice
    // made without it.
    if (state.hideTemplate.madeByData && state.hideTemplate.value == 2)
        info.nTemplateLayer = 1;
    return info;
}

namespace {

// A PDF document per run, or one per break group that starts a new document.
class PdfPageTarget : public PageTarget
{
public:
    // The path is read from m_info because the parameter has been moved from by then, so m_info
    // must stay declared before m_current. The options and the result are held by reference and
    // must outlive the target.
    PdfPageTarget(PDFDOCINFO info, const PdfRunOptions &options, PdfRunResult &result)
        : m_info(std::move(info)), m_options(options), m_result(result),
          m_current(m_info.szFilePath)
    {
    }

    CFDC *Begin(int firstPage, int lastPage, QString *error) override
    {
        m_info.nPageCount = lastPage - firstPage + 1;
        // Refused before a byte is written, never cut short.
        if (m_info.nPageCount > kMaxRunPages) {
            *error = QStringLiteral("保存できません、出力が%1ページを超えています。")
                         .arg(kMaxRunPages);
            return nullptr;
        }
        return start(error);
    }

    CFDC *BeforePage(CFDC *device, int page, int k, QString *error) override
    {
        // The page at k 0 is never asked about, since Begin has already opened its document. With
        // no callback set the path stays empty and the run stays in one file.
        const QString next = k > 0 && m_options.documentStartingAt
                                 ? m_options.documentStartingAt(page)
                                 : QString();
        if (next.isEmpty())
            return device;
        // The document so far is saved before the next one begins.
        if (!save(error))
            return nullptr;
        // Changed only after the save, because save() records m_current as the path of the
        // document just finished.
        m_current = next;
        m_info.szFilePath = next;
        return start(error);
    }

    void StartPage(CFDC *device) override { device->StartPdfPage(); }
    void EndPage(CFDC *device) override { device->EndPdfPage(); }

    bool End(CFDC *, bool completed, QString *error) override
    {
        // An unfinished run does not save its open document, but those saved at earlier splits
        // stay listed. The device is null here when start() failed.
        if (!completed || !m_device)
            return false;
        return save(error);
    }

private:
    // Replacing the device destroys the previous one, so the drawing loop must go on with the
    // pointer returned here.
    CFDC *start(QString *error)
    {
        // A new document gets a new device: nothing of the last one carries over.
        m_device = std::make_unique<CFDC>();
        if (!m_device->StartPdf(m_info)) {
            *error = QStringLiteral("no PDF output in this program");
            m_device.reset();
            return nullptr;
        }
        return m_device.get();
    }

    bool save(QString *error)
    {
        const bool saved = m_device->SavePdf() == 1;
        // Problems are gathered even when the save failed, and one met in several documents is
        // listed once.
        if (CPdfDC *pdf = m_device->GetPdfDevice()) {
            for (const QString &problem : pdf->Problems()) {
                if (!m_result.problems.contains(problem))
                    m_result.problems.append(problem);
            }
        }
        if (!saved) {
            *error = m_device->PdfSaveError();
            return false;
        }
        m_result.files.append(m_current);
        return true;
    }

    PDFDOCINFO m_info;
    const PdfRunOptions &m_options;
    PdfRunResult &m_result;
    QString m_current;
    std::unique_ptr<CFDC> m_device;
};

} // namespace

PdfRunResult WriteRunPdf(CShowCtrl &engine, const QString &path, const PdfRunOptions &options,
                         bool withRun)
{
    // Comes before the run because start() fails when StartPdf has no back end to use.
    RegisterPdfOutput();
    PdfRunResult result;
    PdfPageTarget target(MakePdfDocInfo(engine, path, options), options, result);
    OutputRunOptions run;
    run.asDesigned = !withRun;
    // Out-of-range values fall back to the whole run: a first page of -3 becomes 1, and a last
    // page of -1 becomes 0, which means up to the run's last page.
    run.firstPage = std::max(1, options.firstPage);
    run.lastPage = std::max(0, options.lastPage);
    const OutputRunResult done = OutputRun(engine, target, run);
    result.written = done.written;
    result.pages = done.pages;
    if (!done.written)
        result.error = done.error;
    return result;
}

} // namespace output::pdf
