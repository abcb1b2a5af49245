#pragma once
// The one data load and the one page loop of the engine. formtool, the
// control, printing and the PDF, Excel, HTML and image outputs all read data
// through LoadData and draw pages through OutputRun; a host passes its
// choices (path, pages, the device of its output) and never repeats the
// engine's steps itself.

#include "engine/data/datafilereader.h"

#include <QString>
#include <QStringList>

#include <optional>

class CFDC;
class CShowCtrl;

// How a data file is read into the engine.
struct DataLoadOptions {
    // 0: the main data, which starts a new run; 1 to 5: a sub data set.
    int dataSet = 0;
    // The control's hooks (its open code, "[@Chain]" lines, kept raw lines).
    HostReading host;
    // The engine reports a failed read and the numbered error list itself;
    // a host with messages of its own turns this off and reads the result.
    bool reportErrors = true;
    // A selection expression the host set for the run: kept over its reset.
    std::optional<QString> selection;
};

// What the reader met.
struct DataLoadResult {
    int read = 0;            // 1 when the file was read
    QString lastError;       // why it was not, one line
    QString errorText;       // the numbered error list with the line count
    int errorCount = 0;
    QString pathWord;        // a print password the data asked for
    QStringList textWarnings;
};

// Reads `path` (a local path or an http(s) URL) into the engine. For the main
// data this is the whole run's start and end: the run is reset, the data
// read with the run's memory reserved ahead and its look-ups cached, and the
// end of the data closes the open record, finishes the table and the cross
// tables, keeps the data path for the sub data and builds a control form's
// pages.
DataLoadResult LoadData(CShowCtrl &engine, const QString &path,
                        const DataLoadOptions &options = {});

// The end of the main data, for a loader that read the records itself (the
// designer's test data, a database): closes the open record, finishes the
// table and the cross tables, and builds a control form's pages when `read`.
void FinishDataLoad(CShowCtrl &engine, const QString &path, bool read);

// The back end of one output run: makes its device and is told where pages
// begin and end. The loop owns everything else (page range, the cross-tab
// page rule, the pen cache, the engine's draw).
class PageTarget
{
public:
    virtual ~PageTarget() = default;
    // The device the pages draw on; null ends the run before its first page,
    // with the reason in *error.
    virtual CFDC *Begin(int firstPage, int lastPage, QString *error) = 0;
    // Before the k-th page drawn (from 0), page number `page`: a new sheet, job
    // or document may begin here. Answers the device the page draws on (the
    // same or a new one), or null to stop the run (*error).
    virtual CFDC *BeforePage(CFDC *device, int page, int k, QString *error)
    {
        (void)page, (void)k, (void)error;
        return device;
    }
    // Starts and ends a page on the device (its StartPage and EndPage).
    virtual void StartPage(CFDC *device);
    virtual void EndPage(CFDC *device);
    // The page's mapping, once the page has started; MM_LOMETRIC by default.
    virtual void SetUpPage(CFDC *device, int page);
    // Ends the output after the last page (or after a stop: `completed`
    // false). False when nothing was written; *error says why.
    virtual bool End(CFDC *device, bool completed, QString *error) = 0;
    // 1: the page draw keeps the page count it has (the print run's choice).
    virtual int KeepCount() const { return 0; }
};

struct OutputRunOptions {
    int firstPage = 1;
    int lastPage = 0;        // 0: the run's last page
    // The form's first page as designed, without a run (design-view output).
    bool asDesigned = false;
    // The first page as the designer's screen lays it out with the data the
    // engine holds (a ladder's detail rows, one per record), through the
    // engine's page draw in preview mode: no band names, shading or marks.
    bool designView = false;
};

struct OutputRunResult {
    bool written = false;
    int pages = 0;           // pages drawn
    QString error;
};

// The run's pages from first to last through `target`: each page started,
// mapped, drawn by the engine (a cross-tab form's sheet through its row page)
// and ended; the pens the run made are dropped whenever the device changes
// and at the end. Every page of the range is drawn: an output that cannot
// hold a run's pages refuses the run in its target's Begin, before anything
// is written, rather than ending early.
OutputRunResult OutputRun(CShowCtrl &engine, PageTarget &target,
                          const OutputRunOptions &options = {});

// The page DrawPage is asked for when page `page` of an output run is drawn:
// on a cross-tab form the row page of that sheet, with the sheet's place in
// it kept in the engine; else the page itself.
int CrossTabPageToDraw(CShowCtrl &engine, CFDC *device, int page);

// A page of a control-form run is drawn with the form of its stretch, and on
// that form's paper: this chooses the form before the page is begun (or its
// image made), so that the page takes that paper. Drawing the page then finds
// the form already chosen. Other forms are left as they are.
void ChooseRunPageForm(CShowCtrl &engine, CFDC *device, int page);

// Forgets the cross-table page value after a run.
void ClearCrossTabPage(CShowCtrl &engine);
