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

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ImageFetcher;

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
    void AboutBox() {}

    // ---- helpers of the script methods ---------------------------------------------
    bool LoadMainData(const QString &path);
    void StoreReportPrinter(int n);
    void PrepareRun();
    // Reads a data file of the current data folder as data set `set` (0-5).
    bool ReadDataFile(const QString &name, int set);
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
    bool OutputPdf(const QString &path);
    bool OutputExcel();
    bool OutputPrint();
    // The printable password gate of every output route.
    bool PrintPasswordAccepted();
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
    bool openForm(const QString &path, bool quiet);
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
    QString documentFileName(const QString &extension);
    QString splitDocumentPath(const QString &first, int record, const QStringList &taken);
    DataLineResult chainLine(const QStringList &fields);

    std::unique_ptr<DiagnosticSink> m_engineSink;
    std::shared_ptr<ImageFetcher> m_fetcher;
};
