#pragma once
// The sub cross table's CSV: the preview of its first lines, the guess of
// where its titles, details, fixed columns and repeating items are, and the
// checks of the four numbers the user may correct. Plain C++ on texts; the
// dialog reads the file and shows the result (ui/table/crosscsvdialog.h).

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace crossdesign {

struct CsvPreview {
    static constexpr int kMaxLines = 200;       // lines read and shown
    static constexpr int kMaxLineLength = 200002;
    static constexpr int kMaxFields = 4000;     // fields split from a line
    static constexpr int kKeptFields = 256;     // fields kept per line

    std::vector<std::vector<QString>> cells;    // per line, at most kKeptFields
    std::vector<int> fieldCounts;               // 1 + the index of the last non-empty field
    int widest = 0;
};

// One line's fields: a field that starts with a double quote runs to the
// next `",` and loses its quotes ("\n" in it becomes a line feed); others run
// to the next comma. Trailing blanks of the line and of each field go. At
// most kMaxFields fields; the line is cut at kMaxLineLength.
QStringList SplitCsvPreviewLine(QStringView line);
// The preview of the first kMaxLines lines.
CsvPreview MakeCsvPreview(const QStringList &lines);

struct CsvLayoutGuess {
    int detailRow = 2;      // 1-based line of the first detail row
    int titleRow = 1;       // 1-based line of the first title row
    int dataItems = 1;      // columns of the repeating group
    int fixedColumns = 1;   // leading fixed columns
    int totalColumn = -1;   // the fixed column holding "合計", -1 none
};
// `previousDetailRow`: the detail row shown before (0 the first time); the
// search for "合計" starts at that line index.
CsvLayoutGuess GuessCsvLayout(const CsvPreview &preview, int previousDetailRow);

// Per column of the widest line: true when the column does not get a number
// format (a detail cell that does not start with ".", "," or "%").
std::vector<bool> NonNumericColumns(const CsvPreview &preview, int detailRow);

// The OK checks in their order: the message to show, or empty.
QString CheckCsvNumbers(int detailRow, int titleRow, int dataItems, int fixedColumns,
                        bool fileChosen);

} // namespace crossdesign

struct CrossSettings;

namespace crossdesign {

// What the dialog hands the new sub cross table on OK.
struct CsvSetUp {
    int detailRow = 2;
    int titleRow = 1;
    int dataItems = 1;
    int fixedColumns = 1;
    int totalColumn = -1;
    int widest = 0;                 // fields of the widest preview line
    std::vector<bool> nonNumeric;   // per column
};
// Sets the sub cross table up from the CSV's layout (the set-up steps 1 to
// 6; the caller prepares the pages). The leading lines of the sub CSV are
// detailRow - 1.
void SetUpSubCrossTable(CrossSettings &s, const CsvSetUp &setUp);
// The same set-up for the cross table of a new cross-tab form, from the
// wizard's cross-tab page: it reads the form's own data file and its total
// column is captioned "計".
void SetUpNewFormCrossTable(CrossSettings &s, const CsvSetUp &setUp);
// The widths a new cross table's columns start with: 15 for each fixed
// column, 10 for each data column after them.
void SetNewCrossColumnWidths(CrossSettings &s);

} // namespace crossdesign
