/*
 * Turns the first lines of a CSV into a trimmed grid of texts, guesses from where text gives way
 * to numbers how the table is laid out, and writes the confirmed layout into a cross table's
 * settings. The guess and the column check only read the grid; the numbers reach the set-up
 * functions through CsvSetUp. Rows in the layout are 1-based while grid lines are 0-based, so the
 * code converts between them. No state is kept between calls.
 */
#include "engine/crosstable/design/crosscsv.h"

#include <algorithm>

namespace crossdesign {

namespace {

constexpr int kMaxDetailRow = 1000;
constexpr int kMaxTitleSpan = 5;
constexpr int kMaxItems = 29;
constexpr int kMaxFixed = 29;
constexpr int kMaxColumns = 30;
constexpr int kMaxGuessedItems = 6;

QStringView trimEnd(QStringView text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'
                               || text.back() == u'\r' || text.back() == u'\n'
                               || text.back() == QChar(0x3000)))
        text.chop(1);
    return text;
}

// A key field: a text that does not start (after leading blanks) with a
// digit, "-", "," or "\".
bool isText(const QString &field)
{
    const QStringView t = QStringView(field).trimmed();
    if (t.isEmpty())
        return false;
    const QChar c = t.front();
    return !(c.isDigit() || c == u'-' || c == u',' || c == u'\\');
}

// Out-of-range positions give a shared empty text, so callers may ask past a shortened row and
// hold on to the reference.
const QString &cellOf(const CsvPreview &p, int line, int column)
{
    static const QString none;
    if (line < 0 || line >= int(p.cells.size()) || column < 0)
        return none;
    const auto &row = p.cells[size_t(line)];
    return column < int(row.size()) ? row[size_t(column)] : none;
}

// The last text field of the line, searched from the right. Column 0 also counts when it holds a
// number: "A,B,12" gives 1, "5,6" gives 0, and an empty line gives -1.
int keyColumn(const CsvPreview &p, int line)
{
    const int count = p.fieldCounts[size_t(line)];
    for (int i = count - 1; i >= 0; --i) {
        const QString &f = cellOf(p, line, i);
        if (isText(f) || (i == 0 && !f.isEmpty()))
            return i;
    }
    return -1;
}

// Thousands commas and one closing percent sign are ignored: "1,234%" is read as 1234. A lone "%"
// leaves nothing to convert and is no number.
bool isNumber(QString text)
{
    text = text.trimmed();
    text.remove(u',');
    if (text.endsWith(u'%'))
        text.chop(1);
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

} // namespace

QStringList SplitCsvPreviewLine(QStringView line)
{
    line = trimEnd(line.left(CsvPreview::kMaxLineLength));
    QStringList fields;
    qsizetype at = 0;
    // The end position itself is still a field, so "a," yields "a" and an empty one. The last
    // field sets `next` to size + 1, which ends the loop.
    while (at <= line.size() && fields.size() < CsvPreview::kMaxFields) {
        QString field;
        qsizetype next;
        if (at < line.size() && line[at] == u'"') {
            const qsizetype end = line.indexOf(u"\",", at + 1);
            const qsizetype stop = end < 0 ? line.size() : end;
            QStringView inner = line.sliced(at + 1, stop - at - 1);
            // Without a closing `",` the field takes the rest of the line, and a final quote is
            // its own closing one. Doubled quotes inside a field stay doubled.
            if (end < 0 && inner.endsWith(u'"'))
                inner.chop(1);
            field = inner.toString();
            field.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            next = end < 0 ? line.size() + 1 : end + 2;
        } else {
            const qsizetype comma = line.indexOf(u',', at);
            const qsizetype stop = comma < 0 ? line.size() : comma;
            field = line.sliced(at, stop - at).toString();
            next = comma < 0 ? line.size() + 1 : comma + 1;
        }
        // Quoted fields are trimmed too, and after the replacement above, so a line feed made from
        // a closing "\n" goes as well.
        fields << trimEnd(field).toString();
        at = next;
    }
    return fields;
}

CsvPreview MakeCsvPreview(const QStringList &lines)
{
    CsvPreview p;
    const int count = std::min<int>(int(lines.size()), CsvPreview::kMaxLines);
    for (int i = 0; i < count; ++i) {
        const QStringList fields = SplitCsvPreviewLine(lines[i]);
        std::vector<QString> row;
        int used = 0;
        for (int f = 0; f < int(fields.size()); ++f) {
            if (f < CsvPreview::kKeptFields)
                row.push_back(fields[f]);
            if (!fields[f].isEmpty())
                used = f + 1;
        }
        // Cutting the row to its last non-empty field keeps its size equal to fieldCounts, which
        // keyColumn relies on as its starting point.
        used = std::min(used, CsvPreview::kKeptFields);
        row.resize(size_t(used));
        p.cells.push_back(std::move(row));
        p.fieldCounts.push_back(used);
        p.widest = std::max(p.widest, used);
    }
    return p;
}

CsvLayoutGuess GuessCsvLayout(const CsvPreview &p, int previousDetailRow)
{
    CsvLayoutGuess g;
    const int count = int(p.cells.size());
    std::vector<int> keys(size_t(count), -1);
    int emptyLine = -1;
    for (int i = 0; i < count; ++i) {
        keys[size_t(i)] = keyColumn(p, i);
        if (p.fieldCounts[size_t(i)] == 0 && i < count / 2)
            emptyLine = i;
    }
    // The key column of the details is taken from the lowest line that has one, as titles stand
    // above the data. It stays -1 when no line has a key.
    int a = -1;
    for (int i = count - 1; i >= 0 && a < 0; --i)
        a = keys[size_t(i)];
    int counted = 0;
    for (int k : keys) {
        if (a >= 0 && (k == a || k == a - 1))
            ++counted;
    }
    int titleLine = -1;
    // The key column is trusted only when at least half of the lines end their text there or one
    // column before it.
    if (counted * 2 >= count) {
        for (int i = count - 1; i >= 0; --i) {
            if (keys[size_t(i)] > a) {
                titleLine = i;
                break;
            }
        }
    }
    g.detailRow = titleLine >= 0 ? titleLine + 2 : 2;
    // The topmost line above the title line, not above the last empty line
    // of the first half, whose first a - 1 fields are all empty.
    int top = -1;
    // With `a` at 1 or less no field is tested, and the search runs up to the last empty line or
    // the first line.
    for (int i = titleLine - 1; i >= 0 && i >= emptyLine; --i) {
        bool empty = true;
        for (int c = 0; c < a - 1 && empty; ++c)
            empty = cellOf(p, i, c).isEmpty();
        if (!empty)
            break;
        top = i;
    }
    g.titleRow = top >= 0 ? top + 1 : 1;
    if (titleLine >= 0 && a >= 0) {
        const int fields = p.fieldCounts[size_t(titleLine)];
        // The group is as long as the distance to the first caption's return. With `a` = 1 and 10
        // fields, captions Qty, Amt, Qty, Amt and so on give 2, below (10 - 1) / 3 = 3, so 2
        // stands. Without a repeat the count is too large for that test and falls back to 1.
        const QString &first = cellOf(p, titleLine, a + 1);
        int items = 1;
        for (int c = a + 2; c < fields; ++c) {
            if (cellOf(p, titleLine, c) == first)
                break;
            ++items;
        }
        if (items >= (fields - a) / 3 || items > kMaxGuessedItems || items < 1)
            items = 1;
        g.dataItems = items;
    }
    const int from = std::max(previousDetailRow, 0);
    // Columns are the outer loop, so the leftmost key column with an exact match wins, whatever
    // its line.
    for (int c = 0; c <= a && g.totalColumn < 0; ++c) {
        for (int i = from; i < count; ++i) {
            if (cellOf(p, i, c) == QStringLiteral("合計")) {
                g.totalColumn = c;
                break;
            }
        }
    }
    g.fixedColumns = std::clamp(a + 1, 0, kMaxFixed);
    return g;
}

// One filled cell that is no number marks its column; blank cells decide nothing, so a wholly
// blank column stays false.
std::vector<bool> NonNumericColumns(const CsvPreview &p, int detailRow)
{
    std::vector<bool> flags(size_t(p.widest), false);
    for (int i = std::max(detailRow - 1, 0); i < int(p.cells.size()); ++i) {
        for (int c = 0; c < p.widest; ++c) {
            const QString &cell = cellOf(p, i, c);
            if (!cell.trimmed().isEmpty() && !isNumber(cell))
                flags[size_t(c)] = true;
        }
    }
    return flags;
}

QString CheckCsvNumbers(int detailRow, int titleRow, int dataItems, int fixedColumns,
                        bool fileChosen)
{
    if (detailRow > kMaxDetailRow)
        return QStringLiteral("明細行位置は %1 以下に設定してください").arg(kMaxDetailRow);
    if (detailRow < titleRow)
        return QStringLiteral("明細行位置はタイトル行位置より下側に設定してください");
    if (detailRow - titleRow > kMaxTitleSpan)
        return QStringLiteral("明細行位置　－　タイトル行位置は %1 以下にしてください")
            .arg(kMaxTitleSpan);
    if (dataItems > kMaxItems)
        return QStringLiteral("ﾃﾞｰﾀｱｲﾃﾑ数は %1 以下にしてください").arg(kMaxItems);
    if (fixedColumns > kMaxFixed)
        return QStringLiteral("固定列数は %1 以下にしてください").arg(kMaxFixed);
    if (fixedColumns + dataItems > kMaxColumns)
        return QStringLiteral("固定列数＋ﾃﾞｰﾀｱｲﾃﾑ数 は %1 以下にしてください").arg(kMaxColumns);
    if (!fileChosen)
        return QStringLiteral("CSVファイルが設定されていません。");
    return QString();
}

} // namespace crossdesign

#include "engine/crosstable/crosssettings.h"

namespace crossdesign {

namespace {

// The set-up both cross tables made from a data file's layout share; they
// differ in the data file read and the total column's caption.
void SetUpFromCsvLayout(CrossSettings &s, const CsvSetUp &u, const QString &sumLabel)
{
    constexpr int kTitleRowHeight = 65;
    constexpr int kColumnWidth = 10;
    constexpr COLORREF kTotalBand = 0xD9D9D9;
    // The repeating items are served first and the fixed columns get the slots left, so both
    // together never exceed kSlots.
    s.RepeatColumns = std::clamp(u.dataItems, 0, crosslimits::kSlots);
    s.FixedColumns = std::clamp(u.fixedColumns, 0, crosslimits::kSlots - s.RepeatColumns);
    s.TitleRows = std::max(u.detailRow - u.titleRow, 0);
    s.TytlHi = s.TitleRows * kTitleRowHeight;
    // A single title row leaves the second height at -1, which TitleRowTop takes as unset. Detail
    // row 4 and title row 2 give two rows of 65 and a band of 130.
    s.Tytl_1_Hi = {kTitleRowHeight, s.TitleRows >= 2 ? kTitleRowHeight : -1};
    s.OutlineType = 1;
    s.FixColumnMode = 1;
    s.SumLabel = sumLabel;
    s.SumClmInf5 = 3;
    s.SumColumnWiden = 1;
    const int widths = std::clamp(u.widest, 0, crosslimits::kSlots);
    for (int c = 0; c < widths; ++c)
        s.len[size_t(c)] = kColumnWidth;
    // Entries are appended below, so old ones must go first.
    s.Cntrol.clear();
    for (int c = 0; c < s.FixedColumns; ++c) {
        CNTROL entry;
        entry.nColumn = c;
        entry.nKind = 6;
        entry.nNumber = 0;
        entry.bT = 0;
        entry.bZ = 1;
        s.Cntrol.push_back(entry);
    }
    for (int c = s.FixedColumns; c < s.Columns(); ++c) {
        s.appos[size_t(c)] = 2;
        // A column past the end of the flags counts as numeric. The limit on entries includes
        // those of the fixed columns.
        const bool text = size_t(c) < u.nonNumeric.size() && u.nonNumeric[size_t(c)];
        if (!text && int(s.Cntrol.size()) < crosslimits::kSlots) {
            CNTROL entry;
            entry.nColumn = c;
            entry.nKind = 1;
            entry.text = QStringLiteral(",");
            s.Cntrol.push_back(entry);
        }
    }
    s.Marg[0] = 0;
    s.Marg[1] = s.FixedColumns - 1;
    s.Marg[2] = 0;
    s.Marg[4] = 2;
    if (u.totalColumn >= 0) {
        s.sumRows[0].text = QStringLiteral("合計");
        s.sumRows[0].column = u.totalColumn;
        s.sumRows[0].bandColor = kTotalBand;
    }
}

} // namespace

void SetUpSubCrossTable(CrossSettings &s, const CsvSetUp &u)
{
    SetUpFromCsvLayout(s, u, QStringLiteral("総合計"));
    // The sub table reads the second data file.
    s.ClossNo = 1;
}

// Needs the column counts already set, and replaces the even widths of SetUpFromCsvLayout. With 2
// fixed of 5 columns, widths 0 and 1 become 15, 2 to 4 become 10, and later ones stay.
void SetNewCrossColumnWidths(CrossSettings &s)
{
    constexpr int kFixedColumnWidth = 15;
    constexpr int kDataColumnWidth = 10;
    const int fixed = std::clamp(s.FixedColumns, 0, int(s.len.size()));
    // Using `fixed` as the lower bound keeps the second fill from running backwards.
    const int columns = std::clamp(s.Columns(), fixed, int(s.len.size()));
    std::fill(s.len.begin(), s.len.begin() + fixed, kFixedColumnWidth);
    std::fill(s.len.begin() + fixed, s.len.begin() + columns, kDataColumnWidth);
}

void SetUpNewFormCrossTable(CrossSettings &s, const CsvSetUp &u)
{
    SetUpFromCsvLayout(s, u, QStringLiteral("計"));
    s.ClossNo = 0;
}

} // namespace crossdesign
