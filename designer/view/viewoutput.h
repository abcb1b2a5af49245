#pragma once
// What the view's output commands share with the designer around them: the
// highest page a print offers, the fit of a paper slightly larger than the
// printable area, the default printer's paper, and the hosts of the Excel,
// template and HTML runs registered once at program start.

#include <QString>

#include <functional>

enum class PrintFailure;

namespace designer {

// What the window says when a print made no output: "プリンターが
// インストールされていません" without a printer, else "[target]に印刷できません"
// (target: the printer, or the file chosen); empty for no failure.
QString PrintFailureMessage(PrintFailure failure, const QString &target);

// The highest page of the print dialog: 0 (unlimited) when not previewing
// and the form's table has a linked column (bit 0x40) or the data display
// choice is 3 or 4; the cross table's sheets for a cross-tab form (layout
// mode 4); otherwise the page count. 65535 becomes 65534 when printing.
struct PrintPageInput {
    bool preview = false;
    int layoutMode = 0;
    bool tableLinkColumn = false;
    int displayDataChoice = 0;
    int pageCount = 0;
    int crossTablePages = 0;
};
int HighestPrintPage(const PrintPageInput &in);
// The unlimited case once the printer is set up.
inline constexpr int kUnlimitedPrintPages = 5000;

// The default printer's paper (0.001 mm, portrait): its queue's page size,
// A4 without a default printer.
struct PaperSize {
    int width = 210000;
    int height = 297000;
};
PaperSize GetDefaultPrinterPaperSize();

// The slight shrink of a print: the printable area (0.001 mm, exchanged
// when the form's paper is not landscape) against the paper less 10 mm; when
// either ratio lies strictly between 0.9 and 1 both resolutions become
// resolution x the smaller ratio x 0.999 (truncated) and the answer is 1.
int FitPrintScale(PaperSize paper, int printableWidth, int printableHeight, bool landscape,
                  int *resolutionX, int *resolutionY);

// The Excel, template and HTML runs of the designer: saved where the user
// chooses (tests answer here), opened by the desktop's handler.
struct OutputHostHooks {
    static std::function<QString(const QString &proposed, const QString &filter)> chooseSavePath;
    static std::function<void(const QString &path)> openFile;
    static std::function<void(const QString &text)> showMessage;
};
void RegisterDesignerOutputRunners();

} // namespace designer
