#pragma once
// The control's one public face: what a host (the command-line host, the
// window and web hosts) sees of it. It holds no engine header; the control
// itself, with its engine, is private to control/core.

#include "control/core/dispatch.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class CTavrinXCtrl;
struct PDFPROPINFO;
struct EXCELRUNINFO;
class QImage;
struct PrintDialogRequest;
class QPainter;

class TavrinX7
{
public:
    TavrinX7();
    ~TavrinX7();
    TavrinX7(const TavrinX7 &) = delete;
    TavrinX7 &operator=(const TavrinX7 &) = delete;

    // Calls a script method by name (case-insensitive, see DispatchTable()).
    // The result: a bool for BOOL methods, an invalid QVariant for the others;
    // unknown names and wrong argument counts fail with *error set.
    QVariant Invoke(const QString &name, const QVariantList &arguments,
                    QString *error = nullptr);
    // The container started the control: the stored calls replay in the
    // control's own order. Runs at most once.
    void Start();

    // ---- what the host allows and supplies
    // Where the control's message boxes go, with their exact texts.
    void SetMessageHandler(std::function<void(const QString &text)> handler);
    // Where a data file's problems go (replaced characters, the numbered
    // error list), one line each, for a host without the error-list dialog.
    void SetDataProblemsHandler(std::function<void(const QStringList &lines)> handler);
    // Closes the host after a run asked for it ("process" "ShutDown").
    void SetCloseHost(std::function<void()> close);
    // The print password dialog; none: a form with a print password prints nothing.
    void SetPrintPasswordPrompt(std::function<QString()> prompt);
    // The print password dialog of a host with windows: it hands each typed
    // text to `check`, which says whether it is the password (a wrong one has
    // been told to the user), and stays open until a right one or cancel.
    // True when a right password was typed. Wins over the prompt above.
    using PasswordCheck = std::function<bool(const QString &typed)>;
    void SetPrintPasswordDialog(std::function<bool(const PasswordCheck &check)> dialog);
    // The print dialog of the first job of a run: fills and edits the
    // request, false when the user cancels. None: printing without asking.
    void SetPrintDialog(std::function<bool(PrintDialogRequest &request)> dialog);
    // The print button's report choice of a chain: 1 every report, 7 the
    // report shown, anything else nothing. None: every report.
    void SetReportChoice(std::function<int()> choice);
    // The progress of a print run: started over pages first..last, stepped
    // to a page, hidden at the end.
    void SetPrintProgress(std::function<void(int last, int first)> start,
                          std::function<void(int page)> step, std::function<void()> hide);
    // Whether printReport 2 may print without the print dialog (true); a host
    // that does not trust its caller turns it off, and printReport 2 then
    // asks as printReport 1 does.
    void SetDirectPrintAllowed(bool allowed);
    // Paper output into this PDF file through the print path instead of a
    // printer (empty: the printer).
    void SetPrintToFile(const QString &path);
    // The archive password dialog; none: an empty password.
    void SetPasswordDialog(std::function<QString()> dialog);
    // Where names that a data file gives to output documents are confined.
    void SetAllowedOutputFolder(const QString &folder);
    // Plain http for data, images and templates (https is always allowed).
    void SetAllowPlainHttp(bool allow);
    // Local files named inside the forms and data the control reads (image
    // names, the logo, an Excel template's folder). A host whose caller may
    // not read its files turns it off: those forms then name web resources
    // only, as the caller's own names do.
    void SetLocalFilesAllowed(bool allowed);

    // ---- what a run reports
    // The methods whose replayed call returned FALSE, in replay order.
    QStringList FailedReplays() const;
    // The file the last PDF or workbook run wrote, and every document the
    // last PDF run wrote.
    QString LastWritten() const;
    QStringList WrittenFiles() const;
    // Every message shown, in order.
    QStringList ShownMessages() const;

    // ---- what a window host shows: the preview and the toolbar's state
    bool IsStarted() const;
    // Told when a run shows its preview from page 1 (printReport 0 and 3).
    void SetPreviewHandler(std::function<void()> reset);
    // Told the zoom a script asks for (setPreviewZoom), in every state.
    void SetZoomHandler(std::function<void(int zoom)> zoom);
    // The page shown, from 1.
    int CurrentPage() const;
    void SetCurrentPage(int page);
    // The pages (sheets) of the loaded run; 0 without a run.
    int RunPageCount() const;
    // The reports of a continued run, the 1-based one shown (0 none), and
    // whether the last printReport turned output off (mode -1).
    int ReportCount() const;
    int CurrentReport() const;
    bool OutputSuppressed() const;
    bool CloseButtonRequested() const;
    bool PdfOutputSelected() const;
    // The zoom a script asked for (percent, or -1 automatic, -2/-3 fits).
    int RequestedZoom() const;
    // The open form's file name (no folder; empty: no form) and its printer.
    QString FormName() const;
    QString FormPrinter() const;
    // The form's logo setting: kind 1 a text button, 2 a picture file name.
    struct Logo {
        int kind = 0;
        QString text;
    };
    Logo FormLogo() const;
    QString HomePath() const;
    // A picture named by a resolved path or http(s) URL, through the
    // engine's image loader (URLs through the control's fetcher); null when
    // it does not load.
    QImage LoadPicture(const QString &path);
    // The form's paper in 0.001 mm, turned for landscape ("ユーザー": the
    // form's own size); 0 x 0 without a form.
    QSize PageSize() const;
    // The default printer's printable area on the form's paper, 0.1 mm from
    // the paper's top-left corner (left, top, right, bottom).
    QRect PrinterPageArea() const;
    // A form is loaded whose pages the preview draws.
    bool DrawsPages() const;
    // The form is a control form (its pages belong to the forms it names).
    bool IsControlForm() const;
    // Opens the form of a control-form page; 0 when the page has none.
    int SelectPageForm(int page);
    // Moves to report `index` (0-based) of the chain: opens its form when the
    // name differs from the form shown, reads its data, prepares the run from
    // page 1. False, with the report unchanged, when its form does not open.
    bool MoveToReport(int index);
    // The data file's collected errors (numbered lines and the line count;
    // empty without errors), the form's editor version, and the data files'
    // text code (-1 none, 1 Shift-JIS, 2 EUC-JP, 3 UTF-8, 8 automatic).
    QString ReportErrorText() const;
    QString FormVersion() const;
    int DataTextCode() const;
    // Another text code: the report on show is read again with it (its form,
    // main data and further data sets); false when the code is the same.
    bool ChangeDataTextCode(int code);
    // The form's sticker sheet (a sticker form: its labels across and down,
    // numbered column by column or not) and the label printing starts on
    // (from 0); and the form's CSV output mode ("@CsvOutFg").
    struct StickerSheet {
        bool sticker = false;
        int columns = 0;
        int rows = 0;
        bool columnFirst = false;
        int startIndex = 0;
    };
    StickerSheet Stickers() const;
    int CsvOutputMode() const;
    // The output dialog's CSV file: the data set of raw lines it takes (0 the
    // main data, -1 the user chooses 0 main or 1 second), and the writing
    // into `path` in the form's CSV mode (1 written; a file that cannot be
    // written is told). What the file left out: one line each.
    int CsvDataChoice() const;
    int WriteCsv(int choice, const QString &path);
    QStringList CsvDiagnostics() const;
    // Another start label: the engine lays the sheets out again.
    void SetStickerStart(int index);
    // The chooser among the files a form name's pattern ("*.qvf") matches:
    // the index chosen, -1 cancel. None: the first.
    void SetFileChooser(std::function<int(const QStringList &names)> choose);
    // The script's AboutBox: the host's About box as its template stands.
    void SetPlainAboutBox(std::function<void()> show);
    // The control's window closed: the cached images go, no report is shown.
    void WindowClosed();
    // The PDF button's dialogs: the PDF print dialog over the stored settings
    // and the paper text (false: cancelled), the save dialog (empty:
    // cancelled), a Yes/No/Cancel question (1, 0, -1) and the opening of a
    // written file that the user named.
    void SetPdfDialogs(std::function<bool(PDFPROPINFO &info, const QString &paperText)> print,
                       std::function<QString(const QString &proposed)> save,
                       std::function<int(const QString &text)> ask,
                       std::function<bool(const QString &path)> open);
    // The PDF button: its dialogs, then the report as a PDF file. True when written.
    bool OnPdfButton();
    // The output dialog's Excel button: its dialog over the run's record (the
    // form's layout mode, restriction flags, chart flag and paper text with
    // it; false: cancelled), or, for a workbook a script named, the save
    // dialog. The form allows Excel output or not.
    using ExcelDialog = std::function<bool(EXCELRUNINFO &record, int layoutMode, int restriction,
                                           bool chart, const QString &paperText)>;
    void SetExcelDialogs(ExcelDialog dialog,
                         std::function<QString(const QString &proposed)> save);
    bool ExcelOutputAllowed() const;
    // The Excel button: the dialog, then the workbook. True when written.
    bool OnExcelButton();
    // The print button: the password, the report choice, the run (the
    // print dialog of its first job) and the host's printer back. True when
    // something was printed.
    bool OnPrint();

    // How form units (0.1 mm, y up) reach the painter's pixels: the form
    // point `formOrigin` lies at pixel `pixelOrigin`, `viewportX` and
    // `viewportY` pixels per inch (254 units) of form.
    struct PreviewMapping {
        int viewportX = 96;
        int viewportY = 96;
        QPoint formOrigin;
        QPoint pixelOrigin;
        double dpiX = 96;
        double dpiY = 96;
    };
    // Draws the paper (white, from (-50, 50) over its size), the form's page
    // background and template picture, and with `withPage` page `page` of
    // the run through the engine's page draw (screen mode). False when no
    // page was drawn.
    bool DrawPreviewPage(QPainter *painter, const PreviewMapping &mapping, int page,
                         bool withPage);

private:
    std::unique_ptr<CTavrinXCtrl> d;
};
