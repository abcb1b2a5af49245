// CKQEditorView: printing, the print preview and the print set-up, Excel and
// HTML output, the file output settings with their cell overlap check, the
// print offsets and the form design report. Print and preview run the
// form through FormPrinter in the order prepare, begin, one call per page,
// end; Excel, template and HTML output go through the registered runners.

#include "designer/view/kqeditorview.h"

#include "designer/view/viewoutput.h"
#include "engine/device/geometry.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/outputsettings.h"
#include "engine/model/formdocument.h"
#include "engine/run/runstate.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "output/docs/specreport.h"
#include "output/print/printerdefaults.h"
#include "output/run/printrun.h"
#include "platform/dc/devicecontext.h"
#include "ui/common/margendialog.h"
#include "ui/common/qtpagesetup.h"
#include "ui/excel/settingsdialogs.h"
#include "ui/print/printsetupdialog.h"
#include "ui/print/specreportdialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace designer {

namespace {

constexpr int kPrint = 57607;
constexpr int kPreview = 57609;
constexpr int kDirectPrint = 57608;
constexpr int kPrintSetup = 57606;
constexpr int kExcelOut = 140;
constexpr int kHtmlOut = 32937;
constexpr int kFileOutput = 32794;
constexpr int kPrintMargins = 32832;
constexpr int kSpecReport = 32841;
constexpr int kEmptySelectionEvent = 33;

bool isOutputCommand(int id)
{
    switch (id) {
    case kPrint:
    case kPreview:
    case kDirectPrint:
    case kPrintSetup:
    case kExcelOut:
    case kHtmlOut:
    case kFileOutput:
    case kPrintMargins:
    case kSpecReport: return true;
    default: return false;
    }
}

bool tableHasLinkColumn(const FormDocument &doc)
{
    const auto *table = dynamic_cast<const CTblPrtObj *>(doc.m_pTable);
    if (!table)
        return false;
    const int columns = std::clamp(table->s.colmCnt, 0, int(table->m_columnFlags.size()));
    for (int c = 0; c < columns; ++c) {
        if (table->m_columnFlags[size_t(c)] & 0x40)
            return true;
    }
    return false;
}

// A print dialog (its print to a file) or a printer's own code may move the
// process's current folder, under which the designer's dialogs read relative
// names: the run leaves it where it found it.
void restoreCurrentFolder(QString &folder)
{
    if (!folder.isEmpty() && QDir::currentPath() != folder)
        QDir::setCurrent(folder);
    folder.clear();
}

} // namespace

QString PrintFailureMessage(PrintFailure failure, const QString &target)
{
    switch (failure) {
    case PrintFailure::None: return QString();
    case PrintFailure::NoPrinter: return QStringLiteral("プリンターがインストールされていません");
    default: return QStringLiteral("[%1]に印刷できません").arg(target);
    }
}

int HighestPrintPage(const PrintPageInput &in)
{
    if (!in.preview
        && (in.tableLinkColumn || in.displayDataChoice == 3 || in.displayDataChoice == 4))
        return 0;
    int highest = in.layoutMode == 4 ? in.crossTablePages : in.pageCount;
    if (!in.preview && highest == 65535)
        highest = 65534;
    return highest;
}

PaperSize GetDefaultPrinterPaperSize()
{
    PaperSize size;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return size;
    const QSizeF mm = printer.defaultPageSize().size(QPageSize::Millimeter);
    if (mm.width() > 0 && mm.height() > 0) {
        size.width = int(mm.width() * 1000 + 0.5);
        size.height = int(mm.height() * 1000 + 0.5);
    }
    return size;
}

int FitPrintScale(PaperSize paper, int printableWidth, int printableHeight, bool landscape,
                  int *resolutionX, int *resolutionY)
{
    int w = printableWidth, h = printableHeight;
    if (!landscape)
        std::swap(w, h);
    const double needW = paper.width - 10000.0, needH = paper.height - 10000.0;
    if (needW <= 0 || needH <= 0)
        return 0;
    const double rx = w < needW ? w / needW : 1.0;
    const double ry = h < needH ? h / needH : 1.0;
    auto slight = [](double r) { return r > 0.9 && r < 1.0; };
    if (!slight(rx) && !slight(ry))
        return 0;
    const double scale = std::min(rx, ry);
    *resolutionX = int(*resolutionX * scale * 0.999);
    *resolutionY = int(*resolutionY * scale * 0.999);
    return 1;
}

bool CKQEditorView::OutputCommandEnabled(int id, bool *enabled) const
{
    if (!isOutputCommand(id))
        return false;
    if (enabled)
        *enabled = formLoaded();
    return true;
}

bool CKQEditorView::RunOutputCommand(int id)
{
    bool enabled = false;
    if (!OutputCommandEnabled(id, &enabled))
        return false;
    if (!enabled)
        return true;
    switch (id) {
    case kPrint: printForm(true); break;
    case kDirectPrint: printForm(false); break;
    case kPreview: previewForm(); break;
    case kPrintSetup: printSetup(); break;
    case kExcelOut:
    case kHtmlOut: outputFile(id); break;
    case kFileOutput: fileOutputSettings(); break;
    case kPrintMargins: printMargins(); break;
    case kSpecReport: specReport(); break;
    default: break;
    }
    changed();
    return true;
}

PrinterDefaults &CKQEditorView::printerDefaults()
{
    if (!m_printerDefaults)
        m_printerDefaults = std::make_shared<PrinterDefaults>();
    return *m_printerDefaults;
}

int CKQEditorView::OnPreparePrinting(bool preview)
{
    return preparePrinting(preview, true);
}

int CKQEditorView::preparePrinting(bool preview, bool fromForm)
{
    // The run begins here, before the print dialog: the folder it ends in.
    m_printFolder = QDir::currentPath();
    const FormDocument &doc = m_engine.m_doc;
    PrintPageInput in;
    in.preview = preview;
    in.layoutMode = doc.layout.m_nSheetType;
    in.tableLinkColumn = tableHasLinkColumn(doc);
    in.displayDataChoice = displayDataChoice ? displayDataChoice() : 0;
    in.pageCount = m_engine.GetPageCount(0);
    in.crossTablePages = in.pageCount;
    const int highest = HighestPrintPage(in);
    // The job: the form's printer (when installed), paper, orientation and
    // sides, its copies and paper source (at least 1 each); a user size the
    // job's own paper of that size.
    if (fromForm)
        prepareJob();
    FormPrinter printer(m_engine, printerDefaults());
    printer.LoadPrintOffsets(doc.header.m_strFormPath);
    m_printOffsets = QPoint(printer.offsetX, printer.offsetY);
    return highest == 0 ? kUnlimitedPrintPages : highest;
}

void CKQEditorView::prepareJob()
{
    PrinterDefaults &job = printerDefaults();
    FormPrinter printer(m_engine, job);
    if (!printer.PrepareJob())
        return;
    const FormOptions &o = m_engine.m_doc.options;
    job.PreparePrinterPaper(0, 0, 0, 0, std::max(1, o.m_nPrintDefaultSource),
                            std::clamp(o.m_nPrintCopies, 1, kMaxCopies), 0);
    if (!m_printSetup)
        return;
    // The print set-up's choices over the form's.
    const printdialogs::PrintSetupChoice &setup = *m_printSetup;
    if (setup.printerChosen)
        printer.MoveJobTo(setup.printer);
    PrinterJobSettings &s = job.settings;
    if (setup.paperChosen) {
        s.paperCode = setup.settings.paperCode;
        s.paperName = setup.settings.paperName;
        s.paperWidth = setup.settings.paperWidth;
        s.paperLength = setup.settings.paperLength;
        s.orientation = setup.settings.orientation;
    }
    if (setup.sourceChosen)
        s.source = setup.settings.source;
}

int CKQEditorView::OnBeginPrinting(bool preview)
{
    m_printRun = true;
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    // The pages are counted as printed, before the first is drawn, so that
    // the run's range and the preview's highest page know the count.
    runstate::SetPrinting(m_engine, true);
    m_engine.ReloadDesignTestData();
    m_engine.CountPages(nullptr, 1);
    const int pages = std::max(1, m_engine.GetPageCount(0));
    m_previewRun = preview;
    m_printPages = !preview && pages == 65535 ? 65534 : pages;
    if (!preview)
        return m_printPages;
    if (m_pageDisplayMode != 1)
        SetPageDisplayMode(1);
    if (previewState)
        previewState(true);
    return m_printPages;
}

void CKQEditorView::OnPrint(int page)
{
    (void)page;
    // Event 33: the selection is emptied after each page.
    m_engine.Editor().Select(nullptr, 0);
    if (notifyFrame)
        notifyFrame(kEmptySelectionEvent, 0);
}

void CKQEditorView::OnEndPrinting(bool preview)
{
    m_engine.SetFormChanged();
    m_engine.SetDataReloadNeeded();
    if (preview) {
        if (previewState)
            previewState(false);
        UpdateRulers(rulerMode());
    }
    restoreCurrentFolder(m_printFolder);
    // The cross-tab run sets its page position back itself.
    runstate::SetPrinting(m_engine, false);
    viewport()->update();
    m_printRun = false;
    m_previewRun = false;
}

namespace {

// The designer's shrink: the printable area of the default printer's paper
// against that paper less 10 mm.
std::function<int(CDC *, int *, int *)> viewFitScale(const CShowCtrl &engine)
{
    const PaperSettings paper = engine.m_doc.paper;
    return [paper](CDC *dc, int *x, int *y) {
        *x = dc->GetDeviceCaps(LOGPIXELSX);
        *y = dc->GetDeviceCaps(LOGPIXELSY);
        const PaperSize size = GetDefaultPrinterPaperSize();
        RECT area{};
        GetPrinterPageMetrics(&area, paper.m_szPaperName, size.width / 100, size.height / 100);
        return FitPrintScale(size, (area.right - area.left) * 100, (area.bottom - area.top) * 100,
                             paper.m_nOrientation == 1, x, y);
    };
}

} // namespace

namespace {

// The tray of the job as Qt's print dialog lists it: the queue's name for
// its list of trays and for the tray; empty when the queue names none.
std::pair<QString, QString> jobTray(const PrinterDefaults &job)
{
    for (const PaperBin &bin : job.printers().paperBins(job.deviceName()))
        if (bin.bin == job.settings.source)
            return {bin.listName, bin.name};
    return {};
}

} // namespace

void CKQEditorView::printForm(bool askDialog, bool fromForm)
{
    const int highest = preparePrinting(false, fromForm);
    // One job: what the form set up above, as the dialog leaves it.
    PrinterDefaults &job = printerDefaults();
    PrintChoice choice;
    choice.prepared = true;
    // The file the dialog's file printer ("PDF ファイルに出力") writes; empty
    // for a printer.
    QString file;
    if (askDialog) {
        QPrinter target(QPrinter::HighResolution);
        if (!job.hasDefaults())
            target.setOutputFormat(QPrinter::PdfFormat);
        job.ConfigurePrinter(target);
        target.setDocName(DocumentNameOf(m_engine));
        QPrintDialog dialog(&target, this);
        dialog.setMinMax(1, highest);
        const auto [trays, tray] = jobTray(job);
        const ui::QtPageSetupWatcher watcher(&dialog, target.pageLayout().pageSize(), trays, tray);
        const bool ok = runPrintDialog ? runPrintDialog(dialog)
                                       : dialog.exec() == QDialog::Accepted;
        if (!ok) {
            restoreCurrentFolder(m_printFolder);
            return;
        }
        if (target.outputFormat() != QPrinter::NativeFormat) {
            // Qt's dialog accepts its file printer only with a file name.
            if (target.outputFileName().isEmpty()) {
                restoreCurrentFolder(m_printFolder);
                return;
            }
            file = QFileInfo(target.outputFileName()).absoluteFilePath();
        }
        job.TakeFromPrinter(target, watcher.PageChosen());
        if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
            choice.pageRange = true;
            choice.fromPage = std::max(1, dialog.fromPage());
            choice.toPage = std::max(choice.fromPage, dialog.toPage());
        }
    }
    FormPrinter printer(m_engine, job);
    printer.fitScale = viewFitScale(m_engine);
    printer.countPages = false;
    int page = 0;
    printer.pageEnded = [this, &page] { OnPrint(++page); };
    QPrinterDeviceMaker maker(file);
    OnBeginPrinting(false);
    const int printed = printer.RunOutput(0, choice, maker);
    OnEndPrinting(false);
    m_engine.SetFormChanged();
    // The window's own words: no printer installed, else the printer (or
    // the file) that made no output.
    if (!printed && printer.lastFailure() != PrintFailure::None)
        reportMessage(PrintFailureMessage(printer.lastFailure(),
                                          file.isEmpty() ? printer.printerName() : file));
}

void CKQEditorView::previewForm()
{
    OnPreparePrinting(true);
    PrinterDefaults &job = printerDefaults();
    QPrinter target(QPrinter::HighResolution);
    if (!job.hasDefaults())
        target.setOutputFormat(QPrinter::PdfFormat);
    job.ConfigurePrinter(target);
    target.setDocName(DocumentNameOf(m_engine));
    QPrintPreviewDialog dialog(&target, this);
    const ui::QtPageSetupWatcher watcher(&dialog, target.pageLayout().pageSize());
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &job](QPrinter *p) {
        FormPrinter printer(m_engine, job);
        printer.fitScale = viewFitScale(m_engine);
        printer.countPages = false;
        QPrinterOnDeviceMaker maker(p);
        PrintChoice shown;
        shown.prepared = true;
        printer.RunOutput(0, shown, maker);
    });
    // The preview's print button prints as Ctrl+P does, with the paper and
    // orientation the preview shows: its dialog, job name, and the word of
    // a queue that does not take the job.
    bool print = false;
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : dialog.findChildren<QAction *>()) {
        if (action->text() != printText)
            continue;
        disconnect(action, &QAction::triggered, &dialog, nullptr);
        connect(action, &QAction::triggered, &dialog, [&] {
            job.TakeFromPrinter(target, watcher.PageChosen());
            print = true;
            dialog.accept();
        });
    }
    OnBeginPrinting(true);
    if (runPreviewDialog)
        runPreviewDialog(dialog);
    else
        dialog.exec();
    OnEndPrinting(true);
    if (print)
        printForm(true, false);
}

void CKQEditorView::printSetup()
{
    // It opens on the job as a print would take it: the form's paper on the
    // printer and tray chosen so far.
    prepareJob();
    printdialogs::CPrintSetupDlg dialog(printerDefaults(), this);
    const bool ok = runPrintSetupDialog ? runPrintSetupDialog(dialog)
                                        : dialog.exec() == QDialog::Accepted;
    if (ok) {
        // What the user changed holds for the prints that follow.
        if (!m_printSetup)
            m_printSetup = std::make_unique<printdialogs::PrintSetupChoice>();
        const printdialogs::PrintSetupChoice &chosen = dialog.Result();
        printdialogs::PrintSetupChoice &setup = *m_printSetup;
        if (chosen.printerChosen) {
            setup.printer = chosen.printer;
            setup.printerChosen = true;
        }
        if (chosen.paperChosen) {
            setup.settings.paperCode = chosen.settings.paperCode;
            setup.settings.paperName = chosen.settings.paperName;
            setup.settings.paperWidth = chosen.settings.paperWidth;
            setup.settings.paperLength = chosen.settings.paperLength;
            setup.settings.orientation = chosen.settings.orientation;
            setup.paperChosen = true;
        }
        if (chosen.sourceChosen) {
            setup.settings.source = chosen.settings.source;
            setup.sourceChosen = true;
        }
        prepareJob();
    }
    // The page frame follows the printer's paper again.
    SetPaper();
    viewport()->update();
}

void CKQEditorView::outputFile(int id)
{
    const bool excel = id == kExcelOut;
    const QString question = excel ? QStringLiteral("EXCELファイルを作成します。実行しても良いですか？")
                                   : QStringLiteral("HTMLファイルを作成します。実行しても良いですか？");
    if (!AskQuestion(QStringLiteral("KQEditor"), question, QuestionButtons::OkCancel))
        return;
    m_engine.Editor().Select(nullptr, 0);
    // The record counter the screen's design display left (a sticker or
    // ladder form shows its sample sheet) starts from 0, as when test data
    // are loaded: the file holds the run's own records.
    runstate::RestartRecordCount(m_engine);
    const int type = !excel ? 4 : m_engine.m_doc.control.m_nCtrlFormType == 3 ? 3 : 2;
    FormPrinter printer(m_engine, printerDefaults());
    QPrinterDeviceMaker unused;
    const int written = printer.RunOutput(type, PrintChoice{}, unused);
    // A run tells its own failures; a missing runner is told here.
    if (!written && printer.lastError().endsWith(QStringLiteral("not available in this build")))
        reportMessage(printer.lastError());
    m_engine.SetFormChanged();
    viewport()->update();
}

int CKQEditorView::CheckExcelCellOverlap(int report)
{
    FormEditor &editor = m_engine.Editor();
    editor.Select(nullptr, 0);
    const std::vector<CDrawObj *> found =
        FindExcelCellOverlaps(ExcelCellCandidates(m_engine.m_doc));
    for (CDrawObj *object : found)
        editor.Select(object, 1);
    editor.RefreshSelectionFrame();
    viewport()->update();
    if (found.empty())
        return 1;
    if (report == 1)
        reportMessage(ExcelCellOverlapMessage());
    return 0;
}

void CKQEditorView::fileOutputSettings()
{
    FormDocument &doc = m_engine.m_doc;
    FormEditor &editor = m_engine.Editor();
    const FileOutputInput in = PrepareFileOutputSettings(editor, doc);
    exceldialogs::CnvInfoForm form;
    form.layoutMode = doc.layout.m_nSheetType;
    form.flags = in.flags;
    form.hasTable = doc.m_bHasTable != 0;
    form.tableHeaderCr = doc.layout.m_bTblHedCr;
    // The paper text the preparation gives is not the dialog's caption: it
    // keeps its own, "ファイル出力設定".
    CExcelCnvInfoDlg dialog(in.conv, in.excelSwitch, in.html, in.csvMode, form, this);
    dialog.lockCandidates = exceldialogs::OptionLogic::LockCandidatesOf(doc);
    dialog.cellNameCandidates = exceldialogs::OptionLogic::CellNameCandidatesOf(doc);
    const bool ok = runFileOutputDialog ? runFileOutputDialog(dialog)
                                        : dialog.exec() == QDialog::Accepted;
    if (!ok)
        return;
    const exceldialogs::CnvInfoLogic &logic = dialog.logic();
    const FileOutputOutcome outcome =
        ApplyFileOutputSettings(editor, doc, logic.resultConv(), logic.resultSwitch(),
                                logic.resultHtml(), logic.resultCsvMode());
    if (outcome.changed)
        SetModified();
    if (outcome.csvRefused) {
        reportMessage(CsvWithoutDistributorMessage());
    } else if (ExcelConvInfoOf(doc.output).nExcelOutput != 0) {
        if (outcome.excelSwitchedOn)
            reportMessage(ExcelLayoutAdvice(outcome.tableStartAdvice));
        if (doc.control.m_nCtrlFormType == 0)
            CheckExcelCellOverlap(1);
    }
    viewport()->update();
}

void CKQEditorView::printMargins()
{
    PrinterDefaults &defaults = printerDefaults();
    const QString formPath = m_engine.m_doc.header.m_strFormPath;
    CMargen dialog(defaults.printers().printerNames(), defaults.deviceName(),
                   QFileInfo(formPath).completeBaseName(), this);
    const bool ok = runMarginDialog ? runMarginDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok)
        return;
    // The offsets live with the printer settings, not in the form: no undo,
    // the document stays as it was.
    FormPrinter printer(m_engine, defaults);
    printer.LoadPrintOffsets(formPath);
    m_printOffsets = QPoint(printer.offsetX, printer.offsetY);
}

namespace {

// Tests see the report written but start nothing.
class NoStarter : public specreport::Starter
{
public:
    bool start(const specreport::Launch &) override { return true; }
};

} // namespace

void CKQEditorView::specReport()
{
    specreport::SystemStarter system;
    NoStarter none;
    specreport::Starter &starter = runSpecReport ? static_cast<specreport::Starter &>(none)
                                                 : static_cast<specreport::Starter &>(system);
    printdialogs::CSpecReport dialog(m_engine.m_doc, QCoreApplication::applicationDirPath(),
                                     m_engine.RunState().selectionExpression, starter, this);
    if (runSpecReport)
        runSpecReport(dialog);
    else
        dialog.exec();
}

} // namespace designer
