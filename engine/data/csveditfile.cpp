#include "engine/data/csveditfile.h"

#include "engine/base/textfile.h"
#include "engine/data/csvsplit.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isTsvPath(const QString &path)
{
    return path.contains(QStringLiteral(".tsv"), Qt::CaseInsensitive);
}

bool startsWithUtf8Bom(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(3) == QByteArray("\xEF\xBB\xBF", 3);
}

// What the reader gives back for a line: the fields, the trailing empty ones
// left off (a TSV line loses its trailing tabs, and a row keeps only the
// cells it needs).
QStringList readBack(const QString &line, bool tab, bool doubled)
{
    QStringList fields;
    QString copy = line;
    SplitCsvLine(fields, csvsplit::kMaxDataFields, copy, tab, doubled, false);
    while (!fields.isEmpty() && fields.back().isEmpty())
        fields.removeLast();
    return fields;
}

QString encodeCell(const QString &cell, QChar separator, bool doubled)
{
    if (cell.isEmpty())
        return cell;
    // A cell that begins with U+FEFF is quoted: at the start of a file a
    // reader takes that character for the file's byte order mark.
    bool quote = cell.front() == u'"' || cell.front() == QChar(0xFEFF)
        || csvsplit::IsBlank(cell.back());
    for (const QChar c : cell) {
        if (c == separator || c == u',' || c == u'\n' || c == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return cell;
    QString out;
    out.reserve(cell.size() + 8);
    out += u'"';
    for (const QChar c : cell) {
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'"' && doubled)
            out += QStringLiteral("\"\"");
        else
            out += c;
    }
    out += u'"';
    return out;
}

} // namespace

QString CsvEditWriteFailedMessage()
{
    return QStringLiteral("ファイルが書き込みできませんでした");
}

QString CsvEditFile::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= rows[size_t(row)].size())
        return {};
    return rows[size_t(row)][column];
}

bool CsvEditFile::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        return false;
    if (row >= rowCount()) {
        if (text.isEmpty())
            return true;
        rows.resize(size_t(row) + 1);
    }
    QStringList &cells = rows[size_t(row)];
    if (column >= cells.size()) {
        if (text.isEmpty())
            return true;
        while (cells.size() <= column)
            cells.append(QString());
    }
    cells[column] = text.left(csvsplit::kMaxFieldLength);
    columnCount = std::max(columnCount, int(cells.size()));
    return true;
}

bool LoadCsvEditFile(const QString &path, int code, bool doubledQuotes, CsvEditFile &file,
                     QString *error, bool tabPreset)
{
    file = CsvEditFile{};
    file.doubledQuotes = doubledQuotes;
    file.code = code;
    const QFileInfo info(path);
    // A file without lines keeps the caller's separator.
    file.tabSeparated = isTsvPath(path) || ((!info.exists() || info.size() == 0) && tabPreset);
    if (info.exists() && info.isFile() && info.size() == 0) {
        // An empty file holds no rows; it may be written.
        file.loaded = true;
        return true;
    }
    CTextFile text;
    if (!text.Open(path, "r", code)) {
        if (error)
            *error = QStringLiteral("該当のファイルはありません");
        return false;
    }
    file.code = text.m_nCode;
    file.lineEnd = text.m_nLineEnd == 1 ? 1 : 0;
    file.utf8Bom = file.code == CTextFile::kCodeUtf8 && startsWithUtf8Bom(path);
    QString line;
    bool first = true;
    bool tab = file.tabSeparated;
    file.rows.reserve(64);
    while (text.ReadLine(line)) {
        // A list of its own per row: the row keeps it without a copy.
        QStringList fields;
        // A mark the reader left in the text is the file's, not the cell's.
        if (first && file.utf8Bom && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        first = false;
        if (file.rowCount() >= CsvEditFile::kMaxRows) {
            file.cut = true;
            file.warning = QStringLiteral("%1 行を超える部分は読み込んでいません。保存できません")
                               .arg(CsvEditFile::kMaxRows);
            break;
        }
        const int n = SplitCsvLine(fields, CsvEditFile::kMaxColumns + 1, line, tab,
                                   doubledQuotes, false);
        tab = TabSeparatedAfter(fields.value(0), tab);
        if (n > CsvEditFile::kMaxColumns) {
            fields = fields.mid(0, CsvEditFile::kMaxColumns);
            if (!file.cut) {
                file.cut = true;
                file.warning = QStringLiteral("%1 行目の %2 列を超える項目は読み込んでいません。保存できません")
                                   .arg(file.rowCount() + 1)
                                   .arg(CsvEditFile::kMaxColumns);
            }
        }
        for (qsizetype k = 0; k < fields.size(); ++k) {
            // An unquoted field is cut by the reader at this length: a field
            // that long may have been longer.
            if (fields[k].size() >= csvsplit::kMaxFieldLength) {
                fields[k].truncate(csvsplit::kMaxFieldLength);
                if (!file.cut) {
                    file.cut = true;
                    file.warning = QStringLiteral("%1 行目 %2 列目の項目が長すぎます。保存できません")
                                       .arg(file.rowCount() + 1)
                                       .arg(k + 1);
                }
            }
        }
        file.columnCount = std::max(file.columnCount, int(fields.size()));
        file.rows.push_back(std::move(fields));
    }
    if (text.hasError()) {
        text.Close();
        file = CsvEditFile{};
        if (error)
            *error = text.lastError();
        return false;
    }
    if (!text.warnings().isEmpty() && !file.cut) {
        // Bytes that were not text of the code were replaced: writing back
        // would lose them.
        file.cut = true;
        file.warning = QStringLiteral("文字コードに合わない文字があります。保存できません");
    }
    text.Close();
    file.loaded = true;
    return true;
}

bool EncodeCsvEditRow(const QStringList &cells, bool tabSeparated, bool doubledQuotes,
                      QString &line, int *badColumn)
{
    const QChar separator = tabSeparated ? u'\t' : u',';
    line.clear();
    for (qsizetype k = 0; k < cells.size(); ++k) {
        if (k > 0)
            line += separator;
        line += encodeCell(cells[k], separator, doubledQuotes);
    }
    // The line is only right when the reader gives these cells back.
    QStringList want = cells;
    while (!want.isEmpty() && want.back().isEmpty())
        want.removeLast();
    const QStringList got = readBack(line, tabSeparated, doubledQuotes);
    if (got == want)
        return true;
    if (badColumn) {
        qsizetype k = 0;
        while (k < want.size() && k < got.size() && want[k] == got[k])
            ++k;
        *badColumn = int(k);
    }
    return false;
}

bool EncodeCsvEditFile(const CsvEditFile &file, QString &text, QString *error)
{
    text.clear();
    if (file.utf8Bom)
        text += QChar(0xFEFF);
    QString line;
    bool tab = file.tabSeparated;
    for (int r = 0; r < file.rowCount(); ++r) {
        const QStringList &cells = file.rows[size_t(r)];
        int bad = 0;
        if (!EncodeCsvEditRow(cells, tab, file.doubledQuotes, line, &bad)) {
            if (error)
                *error = QStringLiteral("%1 行目 %2 列目の項目はこの形式で書き込めません")
                             .arg(r + 1)
                             .arg(bad + 1);
            return false;
        }
        text += line;
        text += u'\n';
        tab = TabSeparatedAfter(cells.value(0), tab);
    }
    return true;
}

bool SaveCsvEditFile(const QString &path, const CsvEditFile &file, QString *error)
{
    if (file.cut) {
        if (error)
            *error = file.warning;
        return false;
    }
    if (!file.loaded && QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("読み込めなかったファイルには書き込みません");
        return false;
    }
    QString text;
    if (!EncodeCsvEditFile(file, text, error))
        return false;
    CTextFile out;
    out.m_nLineEnd = file.lineEnd;
    const int code = file.code == CTextFile::kCodeShiftJis || file.code == CTextFile::kCodeEucJp
            || file.code == CTextFile::kCodeUtf8
        ? file.code
        : CTextFile::kCodeUtf8;
    if (!out.Open(path, "w", code) || !out.WriteLine(text)) {
        if (error)
            *error = CsvEditWriteFailedMessage();
        return false;
    }
    if (out.hasLostCharacters()) {
        // Never closed: the old file stays as it was.
        if (error)
            *error = QStringLiteral("文字コードで書けない文字があります。保存できません");
        return false;
    }
    if (!out.Close()) {
        if (error)
            *error = CsvEditWriteFailedMessage();
        return false;
    }
    return true;
}
