#pragma once
// The output dispatcher and the print run of a loaded form: the document
// name, the form's printer and paper, the page range, the shrink to the
// printable area, the print offsets as the window origin, and new print jobs
// at break pages. It belongs to whoever shows the form (the designer's view,
// formtool); workbooks, templates and pages are run by their own libraries
// through the runners registered here.

#include "output/print/printerdefaults.h"
#include "output/print/printoffsets.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CDC;
class CFDC;
class CShowCtrl;
class QPrinter;

// The pages a print run prints. What it prints them on (printer, paper,
// copies, sides, tray) is the host's printer defaults: the job as the form
// set it up (FormPrinter::PrepareJob) and the print dialog or the command
// line changed it.
struct PrintChoice {
    bool accepted = true;
    bool pageRange = false;
    int fromPage = 1;
    int toPage = 1;
    // The host's printer defaults hold the job already; otherwise the run
    // sets them up from the form first.
    bool prepared = false;
};

// Why a print made no output, for the hosts that word it themselves.
enum class PrintFailure {
    None,
    NoPrinter,      // no printer is installed (and no file was chosen)
    NoSuchPrinter,  // the printer chosen is not installed
    Refused,        // the queue did not take the job
    Other,          // the device, the job's start or a page failed
};

// Makes the device context a run prints on, set up from the printer defaults.
class PrintDeviceMaker
{
public:
    virtual ~PrintDeviceMaker() = default;
    // Null when no device context can be made (the reason in *error).
    virtual std::unique_ptr<CDC> MakePrinterDC(const PrinterDefaults &defaults,
                                               QString *error) = 0;
    // Whether the jobs go into a file rather than to a printer: the run then
    // prints on the form's paper whatever printer the host has.
    virtual bool WritesFile() const { return false; }
};

// Printing through QPrinter: to the printer of the defaults (CUPS), or into
// PDF files when pdfPath is set (a split job's further parts get "-2", "-3" ...
// before the extension).
class QPrinterDeviceMaker : public PrintDeviceMaker
{
public:
    explicit QPrinterDeviceMaker(QString pdfPath = QString()) : m_pdfPath(std::move(pdfPath)) {}
    std::unique_ptr<CDC> MakePrinterDC(const PrinterDefaults &defaults, QString *error) override;
    bool WritesFile() const override { return !m_pdfPath.isEmpty(); }

private:
    QString m_pdfPath;
};

// Printing on a QPrinter its caller owns and has set up (a print preview's or
// a print dialog's printer); the printer outlives the device context.
class QPrinterOnDeviceMaker : public PrintDeviceMaker
{
public:
    explicit QPrinterOnDeviceMaker(QPrinter *printer) : m_printer(printer) {}
    std::unique_ptr<CDC> MakePrinterDC(const PrinterDefaults &defaults, QString *error) override;

private:
    QPrinter *m_printer;
};

// A ladder page of the run as the job split reads it.
struct LadderPageEntry {
    int page = 0;
    int records = 0;     // data records on the page
    int breakFlag = 0;   // 1: the page starts a group that begins a new job
};

// Where break groups start, as the engine's layout reports them.
struct PrintBreaks {
    std::vector<LadderPageEntry> ladderPages;
    // The table's group start of a page; empty when the form has no table.
    std::function<bool(int page)> tableGroupStart;
};

// A run's document name: the "DocumentNameTag" value of the first record,
// else the form's file name without its extension.
QString DocumentNameOf(CShowCtrl &engine);

// What an output run of another library is given.
struct OutputRunRequest {
    int firstPage = 1;
    int lastPage = 1;
    QString documentName;
};
// Runs one output (2 workbook, 3 workbook template, 4 page); 1 when written.
using OutputRunner =
    std::function<int(CShowCtrl &engine, CFDC &device, const OutputRunRequest &request,
                      QString *error)>;
void RegisterOutputRunner(int type, OutputRunner runner);

// The shrink of a page slightly larger than the space it must fit: on each
// axis the ratio available / needed where the needed extent is the larger,
// else 1; the smaller ratio when either lies strictly between 0.9 and 1, else
// 0 (no shrink: the page fits, or is far too large to shrink unnoticed).
double FitPrintScale(double availableWidth, double availableHeight, double neededWidth,
                     double neededHeight);

// The print code's part of the form's view.
class FormPrinter
{
public:
    FormPrinter(CShowCtrl &engine, PrinterDefaults &defaults);
    ~FormPrinter();

    // Output type 0 prints, 2 workbook, 3 workbook template, 4 page; others
    // do nothing. 1 when output was made.
    int RunOutput(int type, const PrintChoice &choice, PrintDeviceMaker &maker);
    // The print run; 1 when the pages went to the printer.
    int PrintPages(const QString &documentName, const PrintChoice &choice,
                   PrintDeviceMaker &maker);
    // Ends the job and starts the next before `page` when the page begins a
    // break group that starts a new job: 1 then.
    int SplitPrintJobAtBreak(CFDC *device, int jobsStarted, int page);
    // Whether `page` begins a break group that starts a new job or document
    // (after `jobsStarted` of them), and the record whose data name it.
    bool StartsNewDocument(int page, int jobsStarted, int *record) const;
    // The form's own printer made the host's printer; its name (empty: none).
    QString SelectFormPrinter();
    // The job set up from the form on the host's printer defaults: the
    // form's printer (when installed), paper and orientation, and its paper
    // source, copies and sides where the form sets them (0 leaves the
    // printer's own). 0 without printer defaults (no printer installed).
    int PrepareJob();
    // The job to another printer: the form's paper as that printer names
    // it, the job's orientation, tray, copies and sides kept. 0 when that
    // printer is not installed (the job stays where it was).
    int MoveJobTo(const QString &printer);
    // The offsets of the form on the host's printer.
    void LoadPrintOffsets(const QString &formPath);
    // The document name of a run: the engine's, else the form file's name.
    QString DocumentName();
    // The break pages of the engine's run as counted: its ladder pages (a
    // page begun by a page break starts a group) and its table's groups.
    void TakeBreaksFromEngine();
    // The two scaled resolutions of a shrink to the printable paper; 1 when
    // the form is slightly (less than 10 %) larger than the paper less 10 mm.
    int GetPrintShrinkScale(CDC *dc, int *x, int *y) const;

    // ---- a job its caller drives (the control prints a list of forms, one
    // call per page or range, into one job or several)
    // Makes the printer's device context from the defaults and starts a job
    // of that name: 1, else 0 with lastError() set.
    int BeginJob(const QString &name, PrintDeviceMaker &maker);
    // Pages first to last of the engine's run into the open job (split at
    // break pages); 1 when they were drawn.
    int PrintJobPages(int first, int last);
    // Ends the open job and starts the next on the same printer: 1, or 0 when
    // it does not start (the job is closed then).
    int NextJob(const QString &name);
    // Ends the open job and releases its device context; false (with
    // lastError() set) when the job's queue did not take it.
    bool EndJob();
    bool JobOpen() const { return m_jobOpen; }
    // The open job's device context (the paper confirmation and tests read it).
    CDC *JobDC() const { return m_jobDc.get(); }
    // How the printer page is scaled: 0 the form's own size; 1 the shrink to
    // the form's paper less 10 mm (the view's print); 2 the printer's printable
    // area against its paper less 10 mm, without the view's last 0.1 %
    // (the control's print).
    int shrinkRule = 1;
    // When set, replaces GetPrintShrinkScale for the print's shrink (the
    // designer fits against its default printer's paper).
    std::function<int(CDC *dc, int *x, int *y)> fitScale;
    // Called after each page the print run ended.
    std::function<void()> pageEnded;
    // False when the caller counted the run's pages already (the designer's
    // view counts them as its print or preview begins).
    bool countPages = true;
    // Whether each page of a control form sets the printer up for its own
    // form's paper; false when the caller does that before each page it
    // prints (the control, which keeps the print dialog's paper changes).
    bool formPaperPerPage = true;

    // Why the last run made no output (one line, English, for the tools),
    // empty otherwise; its kind for the hosts that show their own words.
    const QString &lastError() const { return m_error; }
    PrintFailure lastFailure() const { return m_failure; }
    // The printer of the last run's jobs (empty: a file or none).
    QString printerName() const { return m_defaults->deviceName(); }

    PrintBreaks breaks;
    int offsetX = 0;  // 0.1 mm, right
    int offsetY = 0;  // 0.1 mm, down
    // Pages each job printed, for the caller's report.
    std::vector<int> jobPages;

private:
    class PrintPageTarget;
    // Before a page of a control form: the open job's printer on the paper
    // of the page's form; true when its paper or orientation changed.
    bool ChangeJobPaper();
    int startJob(CFDC *device, const QString &name);
    // Ends the device's job: false, with the queue's answer in m_error,
    // when it did not take the job.
    bool endDocument(CFDC *device);
    void fail(PrintFailure kind, const QString &error);
    int printRange(const QString &documentName, const PrintChoice &choice,
                   PrintDeviceMaker &maker);

    CShowCtrl &m_engine;
    PrinterDefaults &m_host;
    PrinterDefaults *m_defaults;  // the host's, or a file's for the length of a run
    QString m_error;
    PrintFailure m_failure = PrintFailure::None;
    std::unique_ptr<CDC> m_jobDc;
    std::unique_ptr<CFDC> m_jobDevice;
    bool m_jobOpen = false;
    int m_jobsInRun = 1;      // jobs started since BeginJob (break splits count)
    int m_pagesInJob = 0;
    bool m_splitStartFailed = false;  // the job ended at a break and the next did not start
};
