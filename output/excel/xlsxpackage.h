#pragma once
// The entries of an xlsx package in the order the part writers add them,
// written at the end as one zip file, and the A1 cell names every part uses.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace output::excel {

// One entry: a part text (stored as UTF-8 without byte-order mark) or bytes.
struct FileInfo {
    QString name;
    QString text;
    bool binary = false;
    QByteArray data;
};

class XlsxPackage
{
public:
    // A backslash in the name becomes "/" unless the name starts with one.
    void AddTextEntry(const QString &name, const QString &text);
    void AddBinaryEntry(const QString &name, const QByteArray &bytes);
    // A part text that is already UTF-8 (a large part built as bytes).
    void AddUtf8Entry(const QString &name, QByteArray utf8);
    // A UTF-8 part given in pieces: open, append any number of times, close.
    void OpenUtf8Entry(const QString &name);
    void AppendToEntry(QByteArrayView utf8);
    void CloseEntry();
    void Clear();

    // Streaming: between BeginZip and FinishZip every entry goes into the zip
    // file as it is added and only its name is kept, so that a large sheet is
    // never held whole (its memory would grow with the rows, and again with
    // each copy on the way to the file). The file is the same as WriteZip's.
    // BeginZip: false with the reason in *error when the file cannot be made.
    bool BeginZip(const QString &path, QString *error = nullptr);
    // 0 when written; -2 when any entry or the file failed (the reason in
    // *error; an old file at the path stays as it was).
    int FinishZip(QString *error = nullptr);

    // Writes every entry as one zip file, replacing the file only when all of
    // it was written: 0 when written, -1 when there is nothing to write (no
    // file is made), -2 when the file cannot be written (the reason in
    // *error; an old file at the path stays as it was).
    int WriteZip(const QString &path, QString *error = nullptr) const;
    // The same zip in memory.
    QByteArray ZipBytes(QString *error = nullptr) const;
    // Empties the list and reads a zip package into it (xlszipreader.h): 0,
    // -1 when an entry is damaged, -2 when there is no package to read.
    int ReadZip(const QString &path, QString *error = nullptr);
    int ReadZipBytes(const QByteArray &archive, QString *error = nullptr);

    // The entries held (none of those streamed); find() answers whether an
    // entry of that name was added, streamed or held (held: its contents).
    const std::vector<FileInfo> &entries() const { return m_entries; }
    const FileInfo *find(const QString &name) const;
    bool contains(const QString &name) const;

    XlsxPackage();
    ~XlsxPackage();
    XlsxPackage(XlsxPackage &&) noexcept;
    XlsxPackage &operator=(XlsxPackage &&) noexcept;

private:
    struct Stream;
    static QString entryName(const QString &name);
    void add(FileInfo entry);
    std::vector<FileInfo> m_entries;
    std::unique_ptr<Stream> m_stream;
    bool m_pieceOpen = false;
};

// Column letters of a 0-based column: 0 "A", 25 "Z", 26 "AA", 702 "AAA".
QString ColumnLetters(int column);
// "B3" for column 1, row 2 (both 0-based).
QString CellName(int column, int row);
// "$A$1" when lastColumn is negative, else "$A$1:$C$4".
QString AbsoluteRangeName(int firstColumn, int firstRow, int lastColumn, int lastRow);
// Reads "B3" (any count of letters) or "R3C2" into a 1-based column and row.
// A text that starts with no capital letter gives column 80; a row of 0 or
// less (or none) gives 60; an R1C1 column of 0 or less gives 10.
void ParseCellName(const QString &text, int &column, int &row);
// Reads "$A$1:$C$4" into 0-based columns and 1-based rows; false (nothing
// set) for any other shape.
bool ParseAbsoluteRange(const QString &text, int &firstRow, int &firstColumn, int &lastRow,
                        int &lastColumn);

// "RRGGBB" of a Windows RGB value, with "FF" in front when withAlpha.
QString ColorToHex(int colour, bool withAlpha);

// Text escaped for XML element content and attribute values; control
// characters that XML cannot carry become "_xHHHH_" (and a literal "_x" that
// would read as such an escape is protected as "_x005F_x").
QString XlsXmlText(const QString &text);

} // namespace output::excel
