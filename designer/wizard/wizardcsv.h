#pragma once
// The wizard's readers of the test data file. The file comes from outside:
// every reader is bounded in lines, fields and characters, and a file that
// cannot be read gives the stated fallback, never a failure.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace wizard {

// Characters of a line kept from the reader (longer lines are cut).
constexpr int kMaxLineLength = 100000;
// Lines and fields the title-line detection looks at.
constexpr int kTitleScanLines = 50;
constexpr int kTitleScanFields = 255;

// True when the path names a tab-separated file (".tsv" or ".TSV" in it).
bool IsTsvPath(const QString &path);

// The 1-based number of the data file's title line, 0 when it has none;
// nothing when the file cannot be opened.
std::optional<int> DetectTitleLine(const QString &path);

// The number of the title line as the data page reads it from a text
// check: true when the file cannot be opened or has a line `number`
// (1-based) that is not blank; `number` 0 is always accepted.
bool TitleLineHasData(const QString &path, qint64 number);

// The title line and the first data line: the lines from `titleLine`
// (1-based; 0 or 1 the first) on, at most two, without their line ends.
// Empty when the path is empty or the file cannot be opened.
QStringList ReadSampleLines(const QString &path, int titleLine);

// The cross-tabulation page's preview of the data file: at most kRows lines
// of at most kFields fields; further lines and fields are dropped.
struct CsvPreview {
    static constexpr int kRows = 200;
    static constexpr int kFields = 256;
    static constexpr int kSplitFields = 4000;
    static constexpr int kMaxFieldLength = 10000;

    std::vector<QStringList> lines;  // fields of each line, as split
    std::vector<int> fieldCounts;    // index of the last non-empty field + 1
    int widest = 0;                  // the largest number of fields of a line

    // Reads the file; false (and the preview unchanged) when it cannot be opened.
    bool Load(const QString &path);
};

// Splits a line of the preview: fields separated by commas; a field that
// begins with a double quote runs to the next quote followed by a comma.
// Fields are cut to CsvPreview::kMaxFieldLength characters; a cut field in
// quotes loses them and its "\n" pairs become line breaks. At most
// `maxCount` fields.
QStringList SplitPreviewLine(const QString &line, int maxCount);

// The four settings the cross-tabulation page guesses from the preview.
struct CrossGuess {
    int dataItemCount = 1;
    int fixedColumnCount = 1;
    int titleRow = 1;     // 1-based
    int detailRow = 2;    // 1-based
    int totalColumn = -1; // key column holding "合計", -1 none
};
CrossGuess AnalyseCsv(const CsvPreview &preview);

} // namespace wizard
