#include "engine/run/runner.h"

#include "engine/base/diagnostics.h"
#include "engine/base/tracelog.h"
#include "engine/device/fdc.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"

#include <algorithm>

DataLoadResult LoadData(CShowCtrl &engine, const QString &path, const DataLoadOptions &options)
{
    // Records, and a control form's forms as they take their lines, ask the
    // same names over and over.
    const CShowCtrl::ReferenceScope references(engine);
    const bool mainData = options.dataSet == 0;
    if (mainData) {
        engine.ResetRun();
        engine.AssignSections();
        if (options.selection)
            engine.m_runState.selectionExpression = *options.selection;
        // Value lists that grow record by record move and fault in fresh
        // memory at every doubling; a run over a local file knows its size.
        engine.ReserveRunMemory(path);
    }
    CTestDataDlg reader(engine);
    if (options.host.active)
        reader.setHostReading(options.host);
    DataLoadResult result;
    {
        // Every record looks up the same tags and objects.
        FeedCache::Scope lookups(engine.m_feedCache);
        result.read = reader.ReadDataFile(options.dataSet, path);
    }
    result.lastError = reader.lastError();
    result.errorText = reader.errorText();
    result.errorCount = reader.errorCount();
    result.pathWord = reader.pathWord();
    result.textWarnings = reader.textWarnings();
    if (options.reportErrors) {
        for (const QString &warning : result.textWarnings) {
            Diagnostic diagnostic;
            diagnostic.severity = Severity::Warning;
            diagnostic.code = QStringLiteral("data.text");
            diagnostic.text = warning;
            diagnostic.formPath = engine.m_doc.header.m_strFormPath;
            diagnostic.where = path;
            engine.Report(std::move(diagnostic));
        }
        if (!result.read)
            engine.ShowMessage(result.lastError);
        else if (result.errorCount > 0)
            engine.ShowMessage(result.errorText);
    }
    if (mainData)
        FinishDataLoad(engine, path, result.read != 0);
    return result;
}

void FinishDataLoad(CShowCtrl &engine, const QString &path, bool read)
{
    // A record still open at the end of the data is the last record, and the
    // table and the cross tables close their last groups.
    const int layout = engine.m_doc.layout.m_nSheetType;
    if ((layout == 1 || layout == 2) && engine.m_bRecordOpen)
        engine.AdvanceRecord();
    if (layout == 0)
        engine.FinishTableData();
    // Cross tables close their last groups in every layout that fed them.
    engine.FinishCrossData();
    engine.m_bDataReloadNeeded = 0;
    engine.m_bLayoutChanged = 1;
    if (read)
        engine.m_bDataRun = 1;
    if (read && engine.m_ctrl.active) {
        engine.m_ctrl.lines = engine.m_runState.controlFormLines;
        // The sub data of the control form's records are found beside it.
        if (!path.isEmpty())
            engine.m_ctrl.dataPath = path;
        engine.BuildControlFormPages(nullptr);
    }
}

void PageTarget::StartPage(CFDC *device)
{
    device->StartPage();
}

void PageTarget::EndPage(CFDC *device)
{
    device->EndPage();
}

void PageTarget::SetUpPage(CFDC *device, int)
{
    device->SetMapMode(MM_LOMETRIC);
}

int CrossTabPageToDraw(CShowCtrl &engine, CFDC *device, int page)
{
    // The engine answers -1 for a form whose pages draw themselves; a
    // control form's page may belong to a cross-tab form it has not opened.
    engine.m_nCrossTablePage = engine.GetClossTablePageInfo(&page, device);
    return page;
}

void ChooseRunPageForm(CShowCtrl &engine, CFDC *device, int page)
{
    int entry = -1;
    if (engine.m_ctrl.active && !engine.m_ctrl.building
        && engine.FindFormOfPage(&entry, page) >= 0)
        engine.SelectPageForm(device, page);
}

void ClearCrossTabPage(CShowCtrl &engine)
{
    engine.m_nCrossTablePage = -1;
}

namespace {

// The draw mode of the designer's print preview: the page as the screen lays
// it out, without the marks the screen adds.
constexpr int kPreviewDrawMode = 1;

} // namespace

OutputRunResult OutputRun(CShowCtrl &engine, PageTarget &target, const OutputRunOptions &options)
{
    // Every static text of every page asks whether to trace.
    TraceLogRunScope trace;
    OutputRunResult result;
    int first = std::max(1, options.firstPage);
    int last = 1;
    if (options.asDesigned) {
        first = 1;
        PrepareFirstPageInfo(engine);
    } else if (options.designView) {
        first = 1;
        // The screen's layout is made anew for the data the engine holds.
        engine.SetFormChanged();
    } else {
        const int pages = engine.GetPageCount(0);
        last = options.lastPage > 0 ? std::min(options.lastPage, pages) : pages;
        // A range past the run's end draws its last page.
        first = std::min(first, std::max(1, last));
        // Every output run lays the pages out anew for its own device.
        engine.SetFormChanged();
    }
    CFDC *device = target.Begin(first, last, &result.error);
    if (!device)
        return result;
    const int wasPrinting = engine.m_bPrinting;
    bool completed = true;
    for (int page = first, k = 0; page <= last; ++page, ++k) {
        CFDC *next = target.BeforePage(device, page, k, &result.error);
        if (!next) {
            completed = false;
            break;
        }
        if (next != device) {
            // The pens were made for the device that ended.
            engine.m_pens.Clear();
            device = next;
        }
        if (!options.asDesigned && !options.designView) {
            ChooseRunPageForm(engine, device, page);
            const auto &paper = engine.m_doc.paper;
            device->SetPdfPageSize(paper.m_nPaperWidth, paper.m_nPaperHeight,
                                   paper.m_nOrientation ? 1 : 0);
        }
        target.StartPage(device);
        target.SetUpPage(device, page);
        if (options.asDesigned) {
            // Output of the form as designed: every object with its sample
            // values, drawn as the device draws output (a printer, PDF or
            // Excel device prints; an image does not).
            engine.m_bPrinting = device->IsPrinting() ? 1 : 0;
            ShowCtrlDrawerHost host(engine);
            DrawFormPageObjects(engine, device, host, 0);
        } else if (options.designView) {
            engine.DrawPage(device, kPreviewDrawMode, 1, 0);
        } else {
            engine.DrawPage(device, 100, CrossTabPageToDraw(engine, device, page),
                            target.KeepCount());
        }
        target.EndPage(device);
        ++result.pages;
    }
    ClearCrossTabPage(engine);
    if (options.asDesigned)
        engine.m_bPrinting = wasPrinting;
    // The pens were made for this run's device, which ends here.
    engine.m_pens.Clear();
    QString endError;
    result.written = target.End(device, completed, &endError) && completed;
    if (result.error.isEmpty())
        result.error = endError;
    return result;
}
