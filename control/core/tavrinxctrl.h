#pragma once
// CTavrinXCtrl: the control without its windows. One instance holds one form
// engine with the form and data loaded into it and the state of the script
// calls. Until Start() every script method only stores its argument and sets
// a pending bit; Start() replays the stored calls in a fixed order (home
// path, open, sub-form, the queued setCommand calls, setData...setData6,
// archive data, printReport, archive password) and from then on calls act at
// once. Hosts reach every method through Invoke(name, arguments).
//
// Messages the control shows in a box go to the host's message handler with
// their exact text. Files: tavrinxctrl.cpp (life cycle, replay, Invoke),
// scriptmethods.cpp, setcommand.cpp, controldata.cpp (the data-file reader),
// controloutput.cpp (PDF, Excel and print routing), objectcommands.cpp.

#include "engine/data/datafilereader.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "control/core/outputpaths.h"
#include "output/print/printdialoglogic.h"
#include "output/run/excelrun.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct PDFPROPINFO;
class FormPrinter;
class ImageFetcher;
class PrinterDefaults;

class CTavrinXCtrl {
public:
    // Pending-call bits of m_nCallFlags.
    static constexpr unsigned kStarted = 0x0001;
    static constexpr unsigned kOpenPending = 0x0002;
    static constexpr unsigned kSubFormPending = 0x0004;
    static constexpr unsigned kDataPending = 0x0008;   // setData2..6: 0x0010 << (n - 1)
    static constexpr unsigned kArchivePending = 0x0200;
    static constexpr unsigned kPrintPending = 0x0400;
    static constexpr unsigned kPasswordPending = 0x0800;
    static constexpr unsigned kHomeOrCommandPending = 0x1000;

    // Device names that route output to our own writers.
    static const QString kPdfDevice;    // "_タヴリン_PDF"
    static const QString kExcelDevice;  // "_タヴリン_EXCEL"
    static const QString kExcelInUse;   // "_タヴリン_EXCELL": left by a workbook run

    // A continued report ("[@Chain]" builds the list; `open` starts it).
    struct REPORT {
        QString formName;
        QString dataName;
        QString printerName;
        int paperSource = 0;
        int duplex = 0;
        int copies = 0;
        int set = 0;
    };
    // A setCommand call made before start.
    struct COMMAND {
        QString operation, property, tag, value1, value2;
    };
    // Reports in one chain at most: a chain longer than this is a data fault.
    static constexpr int kMaxReports = 1000;

    CTavrinXCtrl();
    ~CTavrinXCtrl();
    CTavrinXCtrl(const CTavrinXCtrl &) = delete;
    CTavrinXCtrl &operator=(const CTavrinXCtrl &) = delete;

    // ---- host interface -------------------------------------------------------
    // Calls a script method by name (case-insensitive) with its arguments. The
    // result: a bool for BOOL methods, an invalid QVariant for methods without
    // one. Unknown names and wrong argument counts fail with *error set.
    QVariant Invoke(const QString &name, const QVariantList &arguments,
                    QString *error = nullptr);
    // The moment the control starts (first paint or the start timer): sets the
    // started bit and replays the stored calls. Runs at most once.
    void Start();
    bool IsStarted() const { return m_nCallFlags & kStarted; }
    // The methods whose replayed call returned FALSE, in replay order.
    QStringList m_failedReplays;

    // Where the control's message boxes go (exact texts). Without one they
    // are kept in m_shownMessages only.
    std::function<void(const QString &text)> m_messageHandler;
    // Told the problems of each data file read, one line each: the lines
    // whose characters were replaced, then the numbered error list with the
    // line count, each after the file's name. A host without the error-list
    // dialog says them here; the list is kept in m_strReportText as well.
    std::function<void(const QStringList &lines)> m_dataProblems;
    // The archive password dialog of a host with windows; none: empty password.
    std::function<QString()> m_passwordDialog;
    // The print password dialog of a host with windows; none: a form with a
    // print password produces no output.
    std::function<QString()> m_printPasswordPrompt;
    // ... or the dialog that checks each typed text itself (wins).
    std::function<bool(const std::function<bool(const QString &)> &check)>
        m_printPasswordDialog;
    // printReport 2 may print without the dialog (a host's trust in its caller).
    bool m_bDirectPrintAllowed = true;
    // The print button's run of the whole chain is under way (paper only).
    bool m_bPrintButtonRun = false;
    // The chooser among the files a form name's pattern matches (index, -1
    // cancel); none: the first.
    std::function<int(const QStringList &names)> m_fileChooser;
    // The script's AboutBox: the host's About box as its template stands.
    std::function<void()> m_plainAboutBox;
    // The print dialog of a host with windows: false when the user cancels.
    // None: the host prints without asking (the command-line host).
    std::function<bool(PrintDialogRequest &request)> m_printDialog;
    // The report choice of a chain: 1 all reports, 7 the report shown, 2 stop.
    std::function<int()> m_reportChoice;
    // The progress of a print run: started (last, first), stepped, hidden.
    std::function<void(int last, int first)> m_progressStart;
    std::function<void(int page)> m_progressStep;
    std::function<void()> m_progressHide;
    // Paper output goes into this PDF file through the print path instead of
    // a printer (tests; empty: the printer).
    QString m_strPrintToFile;
    // The file the last PDF or workbook run wrote.
    QString m_strLastWritten;
    // Every document the last PDF run wrote (more than one when break groups
    // start new documents).
    QStringList m_strWrittenFiles;
    // Closes the host that owns this control, after a run asked for by
    // "process" "ShutDown"; no other program is ever closed.
    std::function<void()> m_closeHost;
    // Every message shown, in order (tests, hosts without a handler).
    QStringList m_shownMessages;
    // A window host's preview: told when a run shows from page 1.
    std::function<void()> m_previewReset;
    // ... and told the zoom a script asks for (setPreviewZoom).
    std::function<void(int zoom)> m_previewZoom;

    // Where names that a data file gives to output documents are confined.
    // Empty: the folder of the form's PDF settings, else the current folder.
    QString m_strAllowedOutputFolder;
    // Plain http for images and templates, only where the host allows it
    // (https is always allowed).
    bool m_bAllowPlainHttp = false;
    // Local files named inside forms and data (images, the logo, template
    // folders); off for a page that may not read the host's files.
    bool m_bLocalFilesAllowed = true;
    // The fetcher images come through; replaced by tests.
    void SetImageFetcher(std::shared_ptr<ImageFetcher> fetcher);

    // ---- script methods (scriptmethods.cpp) ---------------------------------------
    bool SetHomePath(const QString &path);
    bool open(const QString &path);
    void setSubForm(const QString &path);
    bool setData(const QString &path);
    bool setArchiveData(const QString &path);
    // n from 2 to 6.
    bool setDataN(int n, const QString &path);
    bool printReport(qint16 mode);
    void setPreviewZoom(qint16 zoom);
    void showCloseButton();
    void ArcivesPasswordDlg();
    bool setCommand(const QString &operation, const QString &property, const QString &tag,
                    const QString &value1, const QString &value2);
    void AboutBox()
    {
        if (m_plainAboutBox)
            m_plainAboutBox();
    }
    // The data files' text code changed (the About box): the report on show
    // is read again with it, its form, main data and data sets 2 to 6.
    // False when the code is the same.
    bool ChangeDataTextCode(int code);

    // ---- helpers of the script methods ---------------------------------------------
    bool LoadMainData(const QString &path);
    void StoreReportPrinter(int n);
    void PrepareRun();
    // Reads a data file of the current data folder as data set `set` (0-5).
    bool ReadDataFile(const QString &name, int set);
    // Further data set `set` (1 to 5) read again from its own folder.
    bool ReadSubData(int set);
    // The open code the reader hands the text file (archive, text code, URL).
    int DataOpenCode() const;
    // 1/0 as the per-object verbs return them (objectcommands.cpp).
    int ApplyObjectCommand(const QString &target, const QString &category,
                           const QString &item, const QString &value1,
                           const QString &value2);
    // The report printer fields of the current report job (report print settings).
    QString GetReportPrinterName() const;
    void ResolveJobPrintValues();
    void ShowMessage(const QString &text);
    // Moves to report `index` of the chain for the report buttons: false,
    // report unchanged, when its form does not open (windowsupport.cpp).
    bool MoveToReport(int index);

    // ---- output (controloutput.cpp) -------------------------------------------------
    bool OnSavePdf();
    // The PDF button (a host with windows): the PDF print dialog over the
    // stored settings, the save dialog when they ask for it, the overwrite
    // question, the run over the range chosen, and the written file opened
    // when the settings ask and the user named it. True when written.
    bool OnPdfButton();
    // Its dialogs: the print dialog (false: cancelled), the save dialog
    // (empty: cancelled), a Yes/No/Cancel question (1, 0, -1) and the
    // opening of a written file with the desktop's handler.
    std::function<bool(PDFPROPINFO &info, const QString &paperText)> m_pdfPrintDialog;
    std::function<QString(const QString &proposed)> m_pdfSaveDialog;
    std::function<int(const QString &text)> m_askYesNoCancel;
    std::function<bool(const QString &path)> m_openFile;
    // The output dialog's Excel button: the script's path through the save
    // dialog, else the Excel dialog over the run's record; then the run.
    // True when the workbook was written.
    bool OnExcelButton();
    // The form allows Excel output (a switch or multi-page control form by
    // its own flag, another form by its conversion settings).
    bool ExcelOutputAllowed() const;
    // The Excel dialog: the record with the form's layout mode, restriction
    // flags, chart flag and paper text; false when cancelled.
    struct ExcelDialogContext {
        int layoutMode = 0;
        int restriction = 0;
        bool chart = false;
        QString paperText;
    };
    std::function<bool(EXCELRUNINFO &record, const ExcelDialogContext &context)> m_excelDialog;
    // The save dialog of a workbook a script named (empty: cancelled).
    std::function<QString(const QString &proposed)> m_excelSaveDialog;
    // The record the Excel dialog gave the next workbook run (file, range,
    // settings); none: the form's own settings under the default name.
    std::optional<EXCELRUNINFO> m_excelRequest;
    // The page range of the next PDF run (0, 0: every page).
    int m_nPdfFirst = 0;
    int m_nPdfLast = 0;
    bool OutputPdf(const QString &path);
    bool OutputExcel();
    // The Excel template form's workbook: the template named by the form
    // (a folder or web address and a name) filled with the kept data lines.
    bool OutputExcelTemplate();
    // ---- the output dialog's CSV file (controlcsv.cpp)
    // The data set a raw-line CSV file takes: 0 the main data, -1 the user
    // chooses between the main (0) and the second (1) data.
    int CsvDataChoice() const;
    // The raw lines of data set `choice` (0 main, 1 second, 99 the main and
    // the second's lines from m_nCsvContinuation) into `path`: 1 written, 0
    // nothing to write or the file not writable (told).
    int WriteRawCsv(int choice, const QString &path);
    // The CSV file of the form's CSV mode: 1 when written.
    int WriteCsvFile(int choice, const QString &path);
    // What the last CSV file left out, one line each.
    QStringList m_csvDiagnostics;
    int m_nCsvContinuation = 0;
    // The report shown on paper; without noDialog the first job asks the
    // host's print dialog (where the host has one).
    bool OutputPrint(bool noDialog = true);

    // ---- the print run (controlprint.cpp)
    // The print button: password, report choice, the run, the printer back.
    bool OnPrint();
    // An output run over the report shown (kind 0 print, 1 PDF, 2 Excel, 3
    // Excel template); true when every job succeeded.
    bool OutputReport(bool noDialog, int kind);
    // One job or page to the back end of its kind; 0 on failure or cancel.
    int DispatchOutput(const QString &jobName, int kind, bool noDialog, int newJob, int endJob,
                       int page);
    // One print job (or one page of an open job): 0 when the user cancels
    // or the printer cannot be used.
    int RunPrintJob(bool noDialog, const QString &jobName, int newJob, int endJob, int page);
    // Sets the application's printer up for the report's paper, with the
    // job's source, copies and duplex and the first dialog's changes.
    void ReadPrinterSettings();
    // Gives the application its printer of the time the form was opened.
    void RestoreReportPrinter();
    // The job name of a single form: "DocumentNameTag", else the form name,
    // numbered in a chain of two reports or more.
    QString SingleFormJobName();
    // The application's printer (the host's printer defaults).
    PrinterDefaults &AppPrinter();
    // The printable password gate of every output route.
    bool PrintPasswordAccepted();
    // The gate of the file outputs: electronic output allowed, then the
    // print password.
    bool FileOutputAllowed();
    // PDF path from a script, a document name or the form name (no folder).
    QString PdfFileName();

    // ---- state (names as the control has always had them) --------------------------
    CShowCtrl m_Engine;
    CFDC m_dc;
    QString m_strFormName;
    std::vector<REPORT> m_Reports;
    int m_nCurReport = 0;
    int m_bFormIsUrl = 0;
    QString m_strFormFolder;
    int m_bDataIsUrl = 0;
    QString m_strDataFolder;
    std::array<QString, 5> m_strSubDataFile;
    // The folders those files were named in (a web folder where flagged).
    std::array<QString, 5> m_strSubDataFolder;
    std::array<bool, 5> m_bSubDataIsUrl{};
    unsigned m_nCallFlags = 0;
    QString m_strOpenArg;
    QString m_strSubFormArg;
    std::array<QString, 6> m_strDataArg;
    QString m_strArchiveArg;
    qint16 m_nPrintArg = 0;
    std::vector<COMMAND> m_Commands;
    QString m_strHomePath;
    int m_nCurPage = 1;
    int m_nPageCount = 0;
    int m_bDirectPrint = 0;
    int m_bNoOutput = 0;
    int m_nLastPrintMode = 0;
    int m_nPreviewZoom = 100;
    QString m_strDeviceInUse;
    QString m_strDeviceName;
    QString m_strDefaultSource;
    int m_nCopies = 0;
    int m_nDuplex = -1;
    int m_nMarginX = 0;
    int m_nMarginY = 0;
    int m_nNoElectronicPrinter = 0;
    int m_bNoActionZeroSizeData = 0;
    int m_bPdfOutput = 1;
    QString m_strPdfPath;
    // The file the PDF button saved last (until a form is opened): the next
    // save dialog proposes it.
    QString m_strLastPdfSave;
    QString m_strOutFolder;
    int m_bPdfWritten = 0;
    int m_bExcelOutput = 0;
    QString m_strExcelPath;
    int m_nDataCharSet = -1;
    int m_bArchiveData = 0;
    QString m_strArchivePassword;
    int m_bShowCloseButton = 0;
    int m_bShutDown = 0;
    int m_bPrintingMessage = 1;
    int m_nCtrlFormConfirm = 0;
    int m_nJobSource = 0;
    int m_nJobCopies = 0;
    int m_nJobDuplex = 0;
    // The print run's state.
    int m_nJobsDone = 0;
    int m_nRangeFrom = 0;
    int m_nRangeTo = 0;
    bool m_bPrinterChosen = false;
    QString m_strStartPrinter;
    int m_nStartSource = 0;
    int m_nStartCopies = 1;
    int m_nStartDuplex = 1;
    // What the user changed in the first dialog of a run, for the later reports.
    struct DialogChanges {
        int oldPaper = 0, oldOrientation = 0, newPaper = 0, newOrientation = 0;
        int width = 0, length = 0, source = 0, copies = 0, duplex = 0;
        QString device;
    } m_DialogChanges;
    int m_nPaperAtDialog = 0;
    // The page numbers of the first job's dialog.
    bool m_bDialogRange = false;
    int m_nDialogFrom = 1;
    int m_nDialogTo = 1;
    // Whether the last RunPrintJob ended because the user cancelled.
    bool m_bPrintCancelled = false;
    int m_nPrintFiles = 0;  // jobs of the run printed into files
    // "CtrlFormConfirm": the form printed last, for the paper message.
    QString m_strConfirmForm;
    // "csvdata" "where": kept so that every data read starts with it.
    QString m_strWhere;
    bool m_bWhereSet = false;

    // ---- data reader results --------------------------------------------------------
    QString m_strReportText;     // the numbered error lines and the line count
    int m_nErrorCount = 0;
    QString m_strCurrentDataName;
    std::array<QStringList, 2> m_rawLines;  // data sets 0 and 1, when the form asks
    QString m_strPrintPassword;             // "[@PathWord]" of the data
    // The last read of the main data failed: no output is made of the run
    // until data are read or a form is opened.
    bool m_bMainDataFailed = false;
    // What was read last (for tests and hosts that report it).
    QString m_strLastDataPath;
    int m_nLastOpenCode = 0;

private:
    bool openForm(const QString &givenPath, bool quiet);
    int resolvePath(const QString &path, QString *folder, QString *name) const;
    // The form file as a message names it: the address of a URL (without
    // credentials), else the path joined with the home path.
    QString shownFormPath(const QString &path) const;
    // "フォームファイルが設定されていません", unless the user was already told
    // that there is no form (a failed open named its file): once, not per call.
    void showNoForm();
    // While the engine reads a form, its reading failure (an English reason
    // for the command-line tools) is kept here for the control's own message.
    bool m_bHoldFormReadFailure = false;
    bool m_bFormReadFailed = false;
    // The user has been told that no form is open.
    bool m_bNoFormShown = false;
    void resetPrinterRequests();
    bool switchToReport(int index);
    QString outputFolder() const;
    // `inFolder`: where a made name goes instead of the output folder.
    QString documentFileName(const QString &extension, const QString &inFolder = QString());
    QString splitDocumentPath(const QString &first, int record, const QStringList &taken);
    DataLineResult chainLine(const QStringList &fields);

    std::unique_ptr<DiagnosticSink> m_engineSink;
    std::unique_ptr<PrinterDefaults> m_appPrinter;
    std::unique_ptr<FormPrinter> m_jobPrinter;
    // Ends the open print job: false when its queue did not take it.
    bool endPrintJob();
    std::shared_ptr<ImageFetcher> m_fetcher;
};
