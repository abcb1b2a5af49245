#include "output/run/printrun.h"

#include "engine/run/runner.h"
#include "output/run/pdfrun.h"

#include "engine/base/sinks/deterministic.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/print/qtprintsupport.h"
#include "platform/dc/painterdc.h"

// The printer's place in the class tree only: its calls go through QtPrint().
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::map<int, OutputRunner> &runners()
{
    static std::map<int, OutputRunner> registered;
    return registered;
}

QString outputName(int type)
{
    switch (type) {
    case 2: return QStringLiteral("Excel workbook output");
    case 3: return QStringLiteral("Excel template output");
    case 4: return QStringLiteral("HTML output");
    default: return QString();
    }
}

// A device context on a QPrinter whose jobs carry their document names; in
// PDF output each further job of a split run writes a file of its own. A job
// the queue does not take fails at its end, with the queue's answer.
class QPrinterJobDC : public platform::PainterDC
{
public:
    QPrinterJobDC(QtPrintSupport &qt, std::unique_ptr<QPagedPaintDevice> printer,
                  QString pdfPath)
        : platform::PainterDC(printer.get()), m_qt(qt), m_printer(std::move(printer)),
          m_pdfPath(std::move(pdfPath))
    {
    }
    ~QPrinterJobDC() override { flush(); }

    int EndDoc() override
    {
        // The job goes to the queue as the painter ends; Qt keeps libcups'
        // answer to itself. The queue's state just before and libcups'
        // answer just after tell a refused or failed job.
        const bool queue = m_pdfPath.isEmpty() && m_qt.printsNatively(*m_printer);
        m_refusal = queue ? QueueRefusingJobs(m_qt.printerName(*m_printer)) : QString();
        const int ended = platform::PainterDC::EndDoc();
        // Qt's writer dates the file by the clock.
        if (ended > 0 && !m_pdfPath.isEmpty() && output::deterministicOutput()
            && !output::fixQtPdfCreationDate(m_jobPath))
            m_refusal = m_jobPath + QStringLiteral(": its creation time could not be fixed");
        if (queue) {
            const QString answer = LastQueueAnswer();
            if (!answer.isEmpty())
                m_refusal = answer;
        }
        return m_refusal.isEmpty() ? ended : -1;
    }
    // Why the queue did not take the last job; empty when it did.
    const QString &refusal() const { return m_refusal; }

    int StartDoc(const DOCINFO *info) override
    {
        m_qt.setDocName(*m_printer, info && info->lpszDocName
                                        ? QString::fromUtf16(info->lpszDocName)
                                        : QString());
        if (!m_pdfPath.isEmpty()) {
            m_jobPath = m_jobs > 0 ? output::pdf::SplitDocumentPath(m_pdfPath, m_jobs + 1)
                                   : m_pdfPath;
            m_qt.setOutputFileName(*m_printer, m_jobPath);
        }
        ++m_jobs;
        return platform::PainterDC::StartDoc(info);
    }

private:
    QtPrintSupport &m_qt;
    std::unique_ptr<QPagedPaintDevice> m_printer;
    QString m_pdfPath;
    QString m_jobPath;  // the file of the job in progress
    int m_jobs = 0;
    QString m_refusal;
};

// The paper and printable area a device context reports for the printer's
// current page layout.
void takePhysicalPage(platform::PainterDC &dc, QtPrintSupport &qt, QPagedPaintDevice &printer)
{
    const QRectF paper = qt.paperRect(printer);
    const QRectF page = qt.pageRect(printer);
    dc.setPhysicalPage(paper.size().toSize(), (page.topLeft() - paper.topLeft()).toPoint());
}

} // namespace

void RegisterOutputRunner(int type, OutputRunner runner)
{
    runners()[type] = std::move(runner);
}

std::unique_ptr<CDC> QPrinterDeviceMaker::MakePrinterDC(const PrinterDefaults &defaults,
                                                        QString *error)
{
    QtPrintSupport *qt = QtPrint(error);
    if (!qt)
        return nullptr;
    std::unique_ptr<QPagedPaintDevice> printer = qt->newPrinter();
    if (!m_pdfPath.isEmpty()) {
        qt->setPdfOutput(*printer);
        qt->setOutputFileName(*printer, m_pdfPath);
    } else if (!defaults.hasDefaults()) {
        *error = QStringLiteral("no printer is installed");
        return nullptr;
    }
    defaults.ConfigurePrinter(static_cast<QPrinter &>(*printer));
    if (!m_pdfPath.isEmpty()) {
        // The printable area of a file starts 5 mm in, as on a printer.
        printer->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    } else if (!qt->isValid(*printer)) {
        *error = defaults.deviceName() + QStringLiteral(": the printer cannot be used");
        return nullptr;
    }
    QPagedPaintDevice &paged = *printer;
    auto dc = std::make_unique<QPrinterJobDC>(*qt, std::move(printer), m_pdfPath);
    takePhysicalPage(*dc, *qt, paged);
    return dc;
}

std::unique_ptr<CDC> QPrinterOnDeviceMaker::MakePrinterDC(const PrinterDefaults &,
                                                          QString *error)
{
    if (!m_printer) {
        *error = QStringLiteral("no printer was given");
        return nullptr;
    }
    QtPrintSupport *qt = QtPrint(error);
    if (!qt)
        return nullptr;
    auto dc = std::make_unique<platform::PainterDC>(m_printer);
    takePhysicalPage(*dc, *qt, *m_printer);
    return dc;
}

FormPrinter::FormPrinter(CShowCtrl &engine, PrinterDefaults &defaults)
    : m_engine(engine), m_host(defaults), m_defaults(&defaults)
{
}

QString FormPrinter::DocumentName()
{
    return DocumentNameOf(m_engine);
}

QString DocumentNameOf(CShowCtrl &engine)
{
    QString name;
    if (engine.MakeDocumentName(QStringLiteral("DocumentNameTag"), name, 1) == 1)
        return name;
    // A control form's run is named after the control form, not after
    // the form of the page that happens to be open.
    const QString path =
        engine.m_ctrl.active ? engine.m_ctrl.path : engine.m_doc.header.m_strFormPath;
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (slash < 0)
        return QString();
    name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

int FormPrinter::RunOutput(int type, const PrintChoice &choice, PrintDeviceMaker &maker)
{
    m_error.clear();
    m_failure = PrintFailure::None;
    const QString documentName = DocumentName();
    const int layout = m_engine.m_doc.layout.m_nSheetType;
    // Sticker and cross-tab runs keep the count they have, once they have one.
    const bool count =
        countPages && (layout == 0 || layout == 2 || m_engine.GetPageCount(0) == 0);
    if (type == 0) {
        if (count)
            m_engine.CountPages(nullptr, 0);
        TakeBreaksFromEngine();
        return PrintPages(documentName, choice, maker);
    }
    if (type != 2 && type != 3 && type != 4)
        return 0;
    const auto runner = runners().find(type);
    if (runner == runners().end()) {
        m_error = outputName(type) + QStringLiteral(" is not available in this build");
        return 0;
    }
    if (count && type != 3)
        m_engine.CountPages(nullptr, 0);
    OutputRunRequest request;
    request.lastPage = std::max(1, m_engine.GetPageCount(0));
    request.documentName = documentName;
    CFDC device;
    return runner->second(m_engine, device, request, &m_error);
}

QString FormPrinter::SelectFormPrinter()
{
    const QString name = m_engine.m_doc.options.m_strPrintDevice;
    // A form printer that is not installed leaves the host's printer in place.
    if (!name.isEmpty())
        m_defaults->SelectPrinterByName(name);
    return name;
}

int FormPrinter::PrepareJob()
{
    SelectFormPrinter();
    if (!m_defaults->ApplyFormPaperToPrinter(m_engine.m_doc.paper))
        return 0;
    const FormOptions &o = m_engine.m_doc.options;
    return m_defaults->PreparePrinterPaper(0, 0, 0, 0, std::max(0, o.m_nPrintDefaultSource),
                                           std::clamp(o.m_nPrintCopies, 0, kMaxCopies),
                                           std::clamp(o.m_nPrintPhase, 0, 3));
}

int FormPrinter::MoveJobTo(const QString &printer)
{
    if (printer.compare(m_defaults->deviceName(), Qt::CaseInsensitive) == 0)
        return 1;
    const PrinterJobSettings job = m_defaults->settings;
    if (!m_defaults->SelectPrinterByName(printer))
        return 0;
    m_defaults->ApplyFormPaperToPrinter(m_engine.m_doc.paper);
    return m_defaults->PreparePrinterPaper(0, job.orientation, 0, 0, job.source, job.copies,
                                           job.duplex);
}

void FormPrinter::LoadPrintOffsets(const QString &formPath)
{
    // A file printed in the host's place keeps the offsets set for it.
    const PrintOffset o = GetPrintMargins(formPath, m_host.deviceName());
    offsetX = o.left;
    offsetY = o.top;
}

double FitPrintScale(double availableWidth, double availableHeight, double neededWidth,
                     double neededHeight)
{
    if (availableWidth <= 0 || availableHeight <= 0 || neededWidth <= 0 || neededHeight <= 0)
        return 0;
    const double rw = availableWidth < neededWidth ? availableWidth / neededWidth : 1.0;
    const double rh = availableHeight < neededHeight ? availableHeight / neededHeight : 1.0;
    auto slight = [](double r) { return r > 0.9 && r < 1.0; };
    if (!slight(rw) && !slight(rh))
        return 0;
    return std::min(rw, rh);
}

int FormPrinter::GetPrintShrinkScale(CDC *dc, int *x, int *y) const
{
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    *x = dpiX;
    *y = dpiY;
    if (dpiX <= 0 || dpiY <= 0)
        return 0;
    double f = 0;
    if (shrinkRule == 2) {
        // The printable area against the paper less 10 mm, both in pixels.
        const double tenMm = 100.0;
        f = FitPrintScale(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES),
                          dc->GetDeviceCaps(PHYSICALWIDTH) - tenMm * dpiX / 254.0,
                          dc->GetDeviceCaps(PHYSICALHEIGHT) - tenMm * dpiY / 254.0);
        if (f <= 0)
            return 0;
        *x = int(dpiX * f);
        *y = int(dpiY * f);
        return 1;
    }
    // The printer's paper less 10 mm against the form, both in 0.1 mm.
    const double paperW = dc->GetDeviceCaps(PHYSICALWIDTH) * 254.0 / dpiX - 100.0;
    const double paperH = dc->GetDeviceCaps(PHYSICALHEIGHT) * 254.0 / dpiY - 100.0;
    int formW = m_engine.m_doc.paper.m_nPaperWidth, formH = m_engine.m_doc.paper.m_nPaperHeight;
    if (m_engine.m_doc.paper.m_nOrientation == 1)
        std::swap(formW, formH);
    f = FitPrintScale(paperW, paperH, formW, formH);
    if (f <= 0)
        return 0;
    *x = int(dpiX * f * 0.999);
    *y = int(dpiY * f * 0.999);
    return 1;
}

int FormPrinter::startJob(CFDC *device, const QString &name)
{
    const std::u16string text = name.toStdU16String();
    DOCINFO info;
    info.lpszDocName = text.c_str();
    return device->StartDoc(&info) > 0 ? 1 : 0;
}

bool FormPrinter::StartsNewDocument(int page, int jobsStarted, int *record) const
{
    // A page of a control form's list splits by its place in its own form.
    int inForm = page;
    int entry = -1;
    if (m_engine.m_ctrl.active) {
        const int place = m_engine.FindFormOfPage(&entry, page);
        if (place >= 0)
            inForm = place + 1;
    }
    const LayoutSettings &layout = m_engine.m_doc.layout;
    if (layout.m_bTblCrSpool != 1)
        return false;
    const bool ladder = layout.m_nSheetType == 2;
    const bool table = layout.m_nSheetType == 0 && breaks.tableGroupStart
                       && layout.m_bTblHedCr == 1;
    if (!ladder && !table)
        return false;
    *record = 1;
    bool split = false;
    if (ladder) {
        for (const LadderPageEntry &e : breaks.ladderPages) {
            if (e.page < inForm) {
                *record += e.records;
            } else if (e.page == inForm && inForm > 1) {
                split = e.breakFlag == 1;
                break;
            }
        }
    } else {
        if (inForm == 1)
            return false;
        split = breaks.tableGroupStart(inForm);
        *record = jobsStarted + 1;
    }
    return split;
}

int FormPrinter::SplitPrintJobAtBreak(CFDC *device, int jobsStarted, int page)
{
    int record = 1;
    if (!StartsNewDocument(page, jobsStarted, &record))
        return 0;
    QString name;
    if (m_engine.MakeDocumentName(QStringLiteral("DocumentNameTag"), name, record) != 1)
        name = m_engine.m_doc.header.m_strFormPath;
    if (endDocument(device) && startJob(device, name))
        return 1;
    m_splitStartFailed = true;
    return 0;
}

bool FormPrinter::endDocument(CFDC *device)
{
    if (device->EndDoc() > 0)
        return true;
    // The first reason stands: a run that failed before its end says why.
    if (m_error.isEmpty()) {
        m_failure = PrintFailure::Refused;
        const auto *job = dynamic_cast<const QPrinterJobDC *>(m_jobDc.get());
        const QString reason = job && !job->refusal().isEmpty() ? job->refusal()
                                                                : QStringLiteral("not ended");
        m_error = QStringLiteral("%1 did not take the print job: %2")
                      .arg(m_defaults->deviceName(), reason);
    }
    return false;
}

void FormPrinter::fail(PrintFailure kind, const QString &error)
{
    m_failure = kind;
    m_error = error;
}

// The print run's back end over the open job: a new job at each break page
// that starts one, the shrink to the printable area and the print offsets.
class FormPrinter::PrintPageTarget : public PageTarget
{
public:
    explicit PrintPageTarget(FormPrinter &printer) : m_printer(printer) {}

    CFDC *Begin(int, int, QString *error) override
    {
        if (!m_printer.m_jobOpen) {
            *error = QStringLiteral("no print job is open");
            return nullptr;
        }
        takeShrink();
        return m_printer.m_jobDevice.get();
    }

    void StartPage(CFDC *device) override
    {
        // A control form's page is printed on its own form's paper: the
        // job's printer takes it before the page begins, and the shrink is
        // worked out anew for the page's form and paper.
        if (m_printer.m_engine.m_ctrl.active) {
            m_printer.ChangeJobPaper();
            takeShrink();
        }
        PageTarget::StartPage(device);
    }

    CFDC *BeforePage(CFDC *device, int page, int, QString *error) override
    {
        // A job that has no page yet need not be split.
        if (m_printer.m_pagesInJob == 0)
            return device;
        m_printer.m_splitStartFailed = false;
        if (m_printer.SplitPrintJobAtBreak(device, m_printer.m_jobsInRun, page) == 1) {
            m_printer.jobPages.push_back(m_printer.m_pagesInJob);
            m_printer.m_pagesInJob = 0;
            ++m_printer.m_jobsInRun;
        } else if (m_printer.m_splitStartFailed) {
            // The job before has ended; the pages from here have no job to go to.
            m_printer.jobPages.push_back(m_printer.m_pagesInJob);
            m_printer.m_pagesInJob = 0;
            m_printer.m_jobOpen = false;
            *error = !m_printer.m_error.isEmpty()
                ? m_printer.m_error
                : QStringLiteral("the print job from page %1 could not be started").arg(page);
            return nullptr;
        }
        return device;
    }

    void SetUpPage(CFDC *device, int) override
    {
        if (m_shrink) {
            device->SetMapMode(MM_ANISOTROPIC);
            device->SetWindowExtXY(254, 254);
            device->SetViewportExt(m_shrinkX, -m_shrinkY);
        } else {
            device->SetMapMode(MM_LOMETRIC);
        }
        device->SetWindowOrg(-m_printer.offsetX, m_printer.offsetY);
        ++m_printer.m_pagesInJob;
    }

    void EndPage(CFDC *device) override
    {
        PageTarget::EndPage(device);
        if (m_printer.pageEnded)
            m_printer.pageEnded();
    }

    bool End(CFDC *, bool completed, QString *) override
    {
        return completed && m_printer.m_jobOpen;
    }

    // The page count stays as the run counted it.
    int KeepCount() const override { return 1; }

private:
    void takeShrink()
    {
        CDC *dc = m_printer.m_jobDc.get();
        m_shrink = m_printer.shrinkRule != 0 && m_printer.m_engine.m_doc.paper.m_bShrinkOnPrint
                   && (m_printer.fitScale ? m_printer.fitScale(dc, &m_shrinkX, &m_shrinkY)
                                          : m_printer.GetPrintShrinkScale(dc, &m_shrinkX,
                                                                          &m_shrinkY))
                          == 1;
    }

    FormPrinter &m_printer;
    bool m_shrink = false;
    int m_shrinkX = 0;
    int m_shrinkY = 0;
};

FormPrinter::~FormPrinter()
{
    EndJob();
}

int FormPrinter::BeginJob(const QString &name, PrintDeviceMaker &maker)
{
    EndJob();
    m_error.clear();
    m_failure = PrintFailure::None;
    m_jobDc = maker.MakePrinterDC(*m_defaults, &m_error);
    if (!m_jobDc) {
        m_failure = !maker.WritesFile() && !m_defaults->hasDefaults() ? PrintFailure::NoPrinter
                                                                      : PrintFailure::Other;
        return 0;
    }
    m_jobDevice = std::make_unique<CFDC>();
    m_jobDevice->AttachDC(m_jobDc.get());
    if (!startJob(m_jobDevice.get(), name)) {
        m_jobDevice->DetachDC();
        m_jobDevice.reset();
        m_jobDc.reset();
        fail(PrintFailure::Other, QStringLiteral("the print job could not be started"));
        return 0;
    }
    m_jobOpen = true;
    m_jobsInRun = 1;
    m_pagesInJob = 0;
    return 1;
}

bool FormPrinter::ChangeJobPaper()
{
    if (formPaperPerPage)
        m_defaults->ApplyFormPaperToPrinter(m_engine.m_doc.paper);
    auto *dc = dynamic_cast<platform::PainterDC *>(m_jobDc.get());
    QPagedPaintDevice *printer = dc ? dc->pagedDevice() : nullptr;
    QtPrintSupport *qt = QtPrint();
    if (!printer || !qt || !m_defaults->ChangeJobPaper(*printer))
        return false;
    takePhysicalPage(*dc, *qt, *printer);
    return true;
}

int FormPrinter::PrintJobPages(int first, int last)
{
    PrintPageTarget target(*this);
    OutputRunOptions run;
    run.firstPage = first;
    run.lastPage = last;
    const OutputRunResult done = OutputRun(m_engine, target, run);
    if (!done.written) {
        // A queue's refusal at a split stands as the reason.
        if (m_failure == PrintFailure::None)
            fail(PrintFailure::Other, done.error);
        return 0;
    }
    return 1;
}

int FormPrinter::NextJob(const QString &name)
{
    if (!m_jobOpen)
        return 0;
    jobPages.push_back(m_pagesInJob);
    m_pagesInJob = 0;
    if (!endDocument(m_jobDevice.get())) {
        m_jobOpen = false;
        return 0;
    }
    if (!startJob(m_jobDevice.get(), name)) {
        m_jobOpen = false;
        fail(PrintFailure::Other, QStringLiteral("the print job could not be started"));
        return 0;
    }
    ++m_jobsInRun;
    return 1;
}

bool FormPrinter::EndJob()
{
    bool ended = true;
    if (m_jobOpen) {
        if (m_pagesInJob > 0 || jobPages.empty())
            jobPages.push_back(m_pagesInJob);
        ended = endDocument(m_jobDevice.get());
    }
    m_jobOpen = false;
    m_pagesInJob = 0;
    if (m_jobDevice)
        m_jobDevice->DetachDC();
    m_jobDevice.reset();
    m_jobDc.reset();
    return ended;
}

int FormPrinter::PrintPages(const QString &documentName, const PrintChoice &choice,
                            PrintDeviceMaker &maker)
{
    m_error.clear();
    m_failure = PrintFailure::None;
    jobPages.clear();
    if (!choice.prepared)
        PrepareJob();
    if (!choice.accepted)
        return 0;
    if (!maker.WritesFile())
        return printRange(documentName, choice, maker);
    // A file is a printer of its own: the job's paper and orientation, or
    // without a printer the form's, whatever papers the host's printer has.
    PrinterDefaults file = PrinterDefaults::ForFile(m_defaults->printers());
    if (m_defaults->hasDefaults())
        file.settings = m_defaults->settings;
    else
        file.ApplyFormPaperToPrinter(m_engine.m_doc.paper);
    m_defaults = &file;
    const int printed = printRange(documentName, choice, maker);
    m_defaults = &m_host;
    return printed;
}

int FormPrinter::printRange(const QString &documentName, const PrintChoice &choice,
                            PrintDeviceMaker &maker)
{
    // A control form none of whose forms opened has no page: no job is sent.
    if (m_engine.m_ctrl.active && m_engine.GetPageCount(0) < 1) {
        fail(PrintFailure::Other, QStringLiteral("the run has no pages"));
        return 0;
    }
    // Every page of the run, a control form's list included.
    int first = 1;
    int last = std::max(1, m_engine.GetPageCount(0));
    if (choice.pageRange) {
        first = choice.fromPage;
        last = std::clamp(choice.toPage, 1, last);
    }
    // A control form's job begins on the paper of its first page's form.
    if (m_engine.m_ctrl.active && formPaperPerPage) {
        ChooseRunPageForm(m_engine, nullptr, first);
        m_defaults->ApplyFormPaperToPrinter(m_engine.m_doc.paper);
    }
    if (!BeginJob(documentName, maker))
        return 0;
    LoadPrintOffsets(m_engine.m_doc.header.m_strFormPath);
    const int printed = PrintJobPages(first, last);
    const bool open = m_jobOpen;
    const bool ended = EndJob();
    return printed && open && ended ? 1 : 0;
}
