/*
 * Turns a run's data into a CSV file. The form's header text decides the columns, and the table or
 * grid a name refers to gives the column's kind, which later selects how its values are cleaned.
 * Records are then walked from row 1: each value is looked up through the engine by name and row,
 * cleaned and joined with commas. Raw lines can also be written without columns or cleaning,
 * through the same opening step.
 */
#include "output/run/csvoutput.h"

#include "engine/base/textfile.h"
#include "engine/grid/gridobj.h"
#include "engine/macro/macrohost.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>

namespace csvout {

QString CleanCsvValue(const QString &text, int kind)
{
    if (kind == kNumericColumn) {
        QString out;
        out.reserve(text.size());
        bool numberBegun = false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Must run before the skip below, because a comma starts the number although it is
            // dropped: "▲1,234" becomes "-1234", while "12▲" keeps its triangle.
            if (u == u',' || u == u'-' || (u >= u'0' && u <= u'9'))
                numberBegun = true;
            if (u == u',' || u == u'\\' || u == u'\u00a5' || u == u' ' || u == u'\u3000')
                continue;
            if ((u == u'▲' || u == u'△') && !numberBegun) {
                out += u'-';
                numberBegun = true;
                continue;
            }
            out += c;
        }
        return out;
    }
    // RFC 4180: a field holding a separator, a quote or a line end is quoted,
    // its quotes doubled (a bare comma alone would split the record, a bare
    // quote or line end break it for every reader).
    bool quote = false;
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString out = text;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // a"b becomes "a""b".
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

namespace {

// "@T@(n)" (from 1) or "Table(n)": the table column n, else 0.
int tableColumnOf(const QString &name)
{
    if (!name.startsWith(QStringLiteral("Table(")))
        return 0;
    qsizetype end = 6;
    while (end < name.size() && name[end].isDigit())
        ++end;
    // No digits, or a number too large for an int, also gives 0, which callers treat as no column.
    return name.mid(6, end - 6).toInt();
}

bool tableColumnNumeric(const CTblPrtObj &table, int column)
{
    // Names count columns from 1, the table's settings from 0.
    const int c = column - 1;
    for (const CNTROL &e : table.s.Cntrol) {
        if (e.nColumn == c && e.nKind == 1)
            return true;
    }
    for (const KUGIRI &k : table.s.Kugiri) {
        if (k.nColumn == c)
            return true;
    }
    return false;
}

int gridColumnKind(CShowCtrl &engine, const QString &name)
{
    const qsizetype open = name.indexOf(u'(');
    if (open <= 0)
        return kOtherColumn;
    const QString tag = name.left(open);
    qsizetype end = open + 1;
    while (end < name.size() && name[end].isDigit())
        ++end;
    const int column = name.mid(open + 1, end - open - 1).toInt();
    if (column < 1)
        return kOtherColumn;
    // The first grid with this tag decides; a later grid sharing the tag is not consulted.
    for (CDrawObj *object : engine.m_doc.m_objects) {
        const auto *grid = dynamic_cast<const CGridObj *>(object);
        if (!grid || grid->d.Tag != tag)
            continue;
        for (const grid::CNTROL &e : grid->d.Cntrol) {
            if (e.column == column - 1 && e.kind == 1)
                return kNumericColumn;
        }
        return kOtherColumn;
    }
    return kOtherColumn;
}

bool openForWriting(CTextFile &file, const QString &path, int textCode)
{
    // Any code other than EUC-JP and UTF-8 falls back to Shift-JIS instead of failing.
    const int code = textCode == CTextFile::kCodeEucJp || textCode == CTextFile::kCodeUtf8
                         ? textCode
                         : CTextFile::kCodeShiftJis;
    file.m_nLineEnd = 1;
    return file.Open(path, "w", code);
}

} // namespace

std::vector<CsvColumn> CsvColumnsOf(CShowCtrl &engine, int *dropped)
{
    QString header = engine.m_doc.data.m_strDistHeader;
    // Header lines are joined into one list, so "a,b", CR LF, "c" gives three columns. Empty names
    // at the end are removed, but those in between stay and hold their place in the line.
    header.replace(QStringLiteral("\r\n"), QStringLiteral(","));
    QStringList names = header.split(u',');
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    // Counted before the list is cut: 360 names give 10 dropped.
    if (dropped)
        *dropped = std::max(0, int(names.size()) - kMaxColumns);
    if (names.size() > kMaxColumns)
        names.resize(kMaxColumns);
    CTblPrtObj *table = engine.FormTable();
    std::vector<CsvColumn> columns;
    columns.reserve(size_t(names.size()));
    for (QString name : names) {
        // The cut comes first, so neither the kind lookup nor the stored name sees the slash or
        // what follows it.
        const qsizetype slash = name.indexOf(u'/');
        if (slash >= 0)
            name.truncate(slash);
        CsvColumn column;
        if (name.startsWith(QStringLiteral("@T@("))) {
            name = QStringLiteral("Table(") + name.mid(4);
            const int n = tableColumnOf(name);
            if (table && n >= 1 && tableColumnNumeric(*table, n))
                column.kind = kNumericColumn;
        } else {
            column.kind = gridColumnKind(engine, name);
        }
        column.name = name;
        columns.push_back(column);
    }
    return columns;
}

CsvWriteResult WriteCsvData(CShowCtrl &engine, const QString &path, int textCode)
{
    CsvWriteResult out;
    int dropped = 0;
    const std::vector<CsvColumn> columns = CsvColumnsOf(engine, &dropped);
    CTextFile file;
    if (!openForWriting(file, path, textCode)) {
        out.writeFailed = true;
        return out;
    }
    CTblPrtObj *table = engine.FormTable();
    const bool fromTable = table && table->RowCount() > 0;
    // Without table rows, a record still open counts as one more: a counter of 5 gives 6 records.
    const int records = fromTable ? table->RowCount()
                                  : engine.m_nRecordCounter + engine.m_bRecordOpen;
    const QString &marker = CTblPrtObj::PageBreakText();
    int skipped = 0;
    QString line;
    QString value;
    MacroVariableRequest request;
    for (int row = 1; row <= records; ++row) {
        line.clear();
        bool skip = false;
        for (size_t c = 0; c < columns.size() && !skip; ++c) {
            request.name = columns[c].name;
            // The request is reused for every lookup, so the previous value is cleared first.
            request.result.clear();
            request.row = row;
            const int found = engine.ExpandSystemVariables(request);
            // A negative result drops the whole record and is counted for the diagnostics; 0
            // merely leaves the field empty.
            if (found < 0) {
                ++skipped;
                skip = true;
                break;
            }
            value = found > 0 ? request.result : QString();
            // Compared before cleaning, which could alter the marker's text. These records are
            // dropped without being counted as skipped.
            if (value == marker) {
                skip = true;
                break;
            }
            if (c > 0)
                line += u',';
            line += CleanCsvValue(value, columns[c].kind);
        }
        if (skip)
            continue;
        line += u'\n';
        if (!file.WriteLine(line)) {
            out.writeFailed = true;
            return out;
        }
        ++out.records;
    }
    // A failed close counts as a failed write. As with the earlier failures, the function returns
    // without diagnostics and with result 0.
    if (!file.Close()) {
        out.writeFailed = true;
        return out;
    }
    if (skipped > 0)
        out.diagnostics << QStringLiteral("%1: %2 records left out: a value could not be looked up")
                               .arg(path)
                               .arg(skipped);
    if (dropped > 0)
        out.diagnostics << QStringLiteral("%1: %2 columns beyond %3 left out")
                               .arg(path)
                               .arg(dropped)
                               .arg(kMaxColumns);
    // Depends on the records walked, not the lines written: if every record was left out, this is
    // still 1 while the records field is 0.
    out.result = records > 0 ? 1 : 0;
    return out;
}

bool WriteCsvLines(const QStringList &lines, const QString &path, int textCode)
{
    CTextFile file;
    if (!openForWriting(file, path, textCode))
        return false;
    QString text;
    for (const QString &raw : lines) {
        text = raw;
        // All trailing line ends are stripped before one is added, so a line gets exactly one
        // whether it came with none, LF or CR LF.
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        text += u'\n';
        if (!file.WriteLine(text))
            return false;
    }
    // Lines written before a failure are not taken back, and a failed close also returns false.
    return file.Close();
}

} // namespace csvout
