#pragma once
// A CSV or TSV data file as the designer's CSV editor holds it: a grid of at
// most kMaxRows x kMaxColumns cells, read as the test-data reader reads the
// file (SplitCsvLine, the form's doubled-quote rule) and written back so that
// the same reader gives the same cells again, in the file's own text code and
// line ends. Nothing is ever lost silently: a file that did not fit the grid
// or its cells, or whose bytes were not all text of its code, is marked
// `cut` and must not be written over; a cell that cannot be written so that
// it reads back the same refuses the save.

#include <QString>
#include <QStringList>

#include <vector>

struct CsvEditFile {
    static constexpr int kMaxRows = 500;
    static constexpr int kMaxColumns = 500;

    // The cells, row by row; a row holds only the fields it had (or was
    // given); missing cells are empty.
    std::vector<QStringList> rows;
    int columnCount = 0;           // the widest row

    // The separator of the file's first lines: tab for ".tsv" in the path
    // (or, for an empty or missing file, as the caller read its data); a
    // "[@Sepalater" line switches it for the lines after it, as the data
    // reader does, on reading and on writing alike.
    bool tabSeparated = false;
    bool doubledQuotes = false;    // "@DoubleQut": "" inside quotes is one quote
    int code = 8;                  // CTextFile code: 1 Shift-JIS, 2 EUC-JP, 3 UTF-8, 8 detect
    int lineEnd = 0;               // 0 LF, 1 CR LF
    bool utf8Bom = false;          // a UTF-8 file that began with a byte-order mark

    bool loaded = false;           // the file was read (writing over it is allowed)
    bool cut = false;              // the file did not fit: saving would lose data
    QString warning;               // why it was cut, one line

    QString cell(int row, int column) const;
    // Sets a cell, growing the rows and the row just far enough; false
    // outside the grid. Texts are kept to csvsplit::kMaxFieldLength.
    bool setCell(int row, int column, const QString &text);
    int rowCount() const { return int(rows.size()); }
};

// Reads `path` (code as CTextFile takes it: 1, 2, 3 or 8). `tabPreset`: the
// separator an empty or missing file is given (the one the caller's data
// were read with). False with a one-line `error` when the file cannot be
// read; the result then is empty and not `loaded`.
bool LoadCsvEditFile(const QString &path, int code, bool doubledQuotes, CsvEditFile &file,
                     QString *error, bool tabPreset = false);

// One row as a line of the file (without line end). False with `badColumn`
// (from 0) set to the first cell that cannot be written so that it reads
// back the same.
bool EncodeCsvEditRow(const QStringList &cells, bool tabSeparated, bool doubledQuotes,
                      QString &line, int *badColumn);

// The whole file's text ("\n" after each row). False with a one-line
// `error` naming the first cell that cannot be written.
bool EncodeCsvEditFile(const CsvEditFile &file, QString &text, QString *error);

// Writes the file through CTextFile (replaced only when every byte was
// written; the old file stays otherwise). Refused for a file that was cut
// or that failed to load over an existing file. False with a one-line error.
bool SaveCsvEditFile(const QString &path, const CsvEditFile &file, QString *error);

// "ファイルが書き込みできませんでした"
QString CsvEditWriteFailedMessage();
