#pragma once
// The report's data as a CSV file: one value prepared for its line, and the
// records of the run written value by value.

#include <QString>
#include <QStringList>

#include <vector>

class CShowCtrl;

namespace csvout {

// The kind of a CSV column: numeric (a table or grid column marked numeric)
// or any other.
constexpr int kNumericColumn = 2;
constexpr int kOtherColumn = -1;
// Columns of one CSV line at most; the header's further names are dropped.
constexpr int kMaxColumns = 350;

// One value for the CSV line. Numeric columns: half-width commas, yen signs
// (backslash), half-width and ideographic spaces removed, and "▲" or "△"
// turned into "-" where no digit, minus sign or comma came before it; never
// quoted. Other columns: unchanged, enclosed in double quotes (inner quotes
// doubled) when they hold a comma, a double quote, CR or LF.
QString CleanCsvValue(const QString &text, int kind);

// One column of the CSV file: the name its values are looked up by and its kind.
struct CsvColumn {
    QString name;
    int kind = kOtherColumn;
};

// The columns of the distributor header of the form: "@T@(n)" becomes
// "Table(n)", a name is cut before a "/"; a table column or a grid column
// ("Tag(n)") with a number picture or digit marks is numeric.
// `dropped` receives how many names lay beyond kMaxColumns.
std::vector<CsvColumn> CsvColumnsOf(CShowCtrl &engine, int *dropped = nullptr);

struct CsvWriteResult {
    // 1 when at least one record was processed, else 0.
    int result = 0;
    // The file could not be opened or written.
    bool writeFailed = false;
    int records = 0;  // lines written
    // One line per kind of thing left out (records skipped by a failed
    // lookup, columns beyond the limit), for the host's diagnostics.
    QStringList diagnostics;
};

// Writes the values of the run's records (the table's data rows when the
// form's table holds the data, else the engine's records) into `path`, one
// line per record, in `textCode` (CTextFile's code; 0 or 8 give Shift-JIS)
// with CR LF line ends. Records holding the page-break marker are left out.
CsvWriteResult WriteCsvData(CShowCtrl &engine, const QString &path, int textCode);

// Writes `lines` as they were read (raw data lines) into `path` in
// `textCode` with CR LF line ends; false when nothing could be written.
bool WriteCsvLines(const QStringList &lines, const QString &path, int textCode);

} // namespace csvout
