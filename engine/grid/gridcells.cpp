// Cell evaluation: data records into the stored rows of a grid (groups,
// load-time macros, number and date formats, blanks, column sums) and the
// answers to macro references that read a grid.

#include "engine/grid/gridobj.h"

#include "engine/base/dateformat.h"
#include "engine/base/formgrammar.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"
#include "engine/macro/macrointerp.h"

#include <algorithm>
#include <utility>

using namespace grid;

namespace {

// The operators that make a load-time macro start from its own cell.
bool startsWithOperator(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Only the first character counts, so a leading blank keeps the text from being taken as an
    // operator form.
    const QChar c = text[0];
    return c == u'*' || c == u'/' || c == u'+' || c == u'-' || c == u'%';
}

// The number after `marker` in the reference; -1 (so column or row 0) when none.
int numberAfter(const QString &reference, QStringView marker, bool *found = nullptr)
{
    // The first occurrence of the marker is used. `found` lets a caller tell a missing marker from
    // a number that reads as 0, since both return 0.
    const qsizetype at = reference.indexOf(marker);
    if (found)
        *found = at >= 0;
    if (at < 0)
        return 0;
    return formfile::parseInt(QStringView(reference).sliced(at + marker.size()));
}

} // namespace

// The formats of a number: rounded by the entry's code, then its picture.
static QString formatByEntry(double value, const CNTROL &entry, double *rounded = nullptr)
{
    // The code holds both the number of places and the rounding mode. Rounding comes before the
    // picture, so the text and the value handed out through `rounded` start from the same number.
    int places = 0, mode = 0;
    SplitDigitPair(places, mode, entry.code);
    const double v = RoundByMode(value, places, mode);
    if (rounded)
        *rounded = v;
    return FormatNumberUsing(v, entry.text);
}

int CGridObj::FindGroup(int key) const
{
    for (size_t i = 0; i < DataGroups.size(); ++i) {
        if (DataGroups[i].key == key)
            return int(i);
    }
    return -1;
}

void CGridObj::runLoadMacros(std::vector<QString> &row, int rowIndex, MacroHost *macros)
{
    // Macros run in the order of the entries and write straight into `row`. Each context is built
    // afresh from that row, so a later macro starts from the results of the earlier ones.
    for (const CNTROL &entry : d.Cntrol) {
        if (entry.kind != 8 || entry.text.isEmpty() || entry.column >= StoredColumns)
            continue;
        // References count columns from 1. For an entry with column 2, "*2" becomes "[3]*2", and a
        // text starting with "case " becomes "switch [3] case ...".
        QString text = entry.text;
        if (startsWithOperator(text))
            text = QStringLiteral("[%1]").arg(entry.column + 1) + text;
        else if (text.startsWith(QStringLiteral("case ")))
            text = QStringLiteral("switch [%1] ").arg(entry.column + 1) + text;
        CMacroInterp context = CMacroInterp::InitForCell(
            8, d.Tag, StoredColumns, row.data(),
            std::span<const quint16>(ColumnFlags.data(), ColumnFlags.size()), entry.column,
            rowIndex);
        try {
            const double value = context.Evaluate(text, StoredColumns, macros);
            // A number result is preferred over a text result; with neither flag set the cell
            // keeps its text.
            if (context.resultFlags & CMacroInterp::ResultNumber)
                row[size_t(entry.column)] = NumberToText(value);
            else if (context.resultFlags & CMacroInterp::ResultText)
                row[size_t(entry.column)] = context.textRegister;
            // Reached whenever the evaluation did not throw, even if it left the cell as it was.
            ColumnHasValue[size_t(entry.column)] = 1;
        } catch (const MacroError &) {
            // The cell keeps its text; the next macros still run.
        }
    }
}

int CGridObj::EvaluateCells(const std::vector<QString> &fields, GridFeedState &run,
                            int singleGroupFeed, int restartGroup, int groupIndex,
                            MacroHost *macros)
{
    SingleGroupFeed = singleGroupFeed;
    const int fieldCount = int(fields.size());
    // Per-column formats: flags 0x1 number, 0x2 date, 0x10 empty stays empty,
    // and the last number or date entry of each column.
    std::array<int, kMaxColumns> flags{};
    std::array<int, kMaxColumns> format{};
    // An index other than -1 goes together with flag 0x1 or 0x2, which is why the formatting below
    // can index d.Cntrol with it after testing the flag alone.
    format.fill(-1);
    for (size_t i = 0; i < d.Cntrol.size(); ++i) {
        const CNTROL &e = d.Cntrol[i];
        if (e.column < 0 || e.column >= kMaxColumns)
            continue;
        if (e.kind == 1 || e.kind == 2) {
            flags[size_t(e.column)] |= e.kind;
            format[size_t(e.column)] = int(i);
        } else if (e.kind == 5) {
            flags[size_t(e.column)] |= 0x10;
        }
    }
    const int addSpace = std::clamp(d.AddSpace, 0, kMaxAddSpace);
    const QString blanks(addSpace, u' ');

    int result = 0;
    GRIDDATA_ITEM *group = nullptr;
    // With -1 the group follows from the record position; any other value names the group
    // directly, counted from 0.
    if (groupIndex == -1) {
        const int r = run.recordPosition + 1;
        // A further row of the record handled last stays in the current group. A restart empties
        // its rows and sums together, so the sums keep matching the rows.
        if (r == LastRecordNo) {
            const int found = FindGroup(d.CurGroupKey);
            if (found >= 0) {
                group = &DataGroups[size_t(found)];
                if (restartGroup) {
                    group->rows.clear();
                    group->sums.fill(0);
                }
            } else if (!DataGroups.empty()) {
                // Without the current key the first group takes the row. With no groups at all
                // `group` stays null and nothing is stored.
                group = &DataGroups.front();
            }
        } else {
            bool own = false;
            if (singleGroupFeed == 0) {
                const int band = m_nBand;
                if (run.layout == 1 || run.layout == 2) {
                    // In layouts 1 and 2, band 2 and bands from 100 up always get their own group,
                    // while bands 1, 3 and 4 need DATAKAIPG to be exactly 1. Other layouts accept
                    // any nonzero DATAKAIPG.
                    own = band == 2 || (band >= 1 && band <= 4 && band != 2 && d.DATAKAIPG == 1)
                          || band >= 100;
                } else {
                    own = d.DATAKAIPG != 0;
                }
            }
            if (own) {
                run.lastRecordNo = r;
                // Records of a sub-data file all go to the one group of key 1.
                d.CurGroupKey = d.AddCsvNo > 0 ? 1 : r;
                const int found = d.AddCsvNo > 0 ? FindGroup(1) : -1;
                if (found >= 0) {
                    group = &DataGroups[size_t(found)];
                } else {
                    DataGroups.push_back(GRIDDATA_ITEM{d.CurGroupKey, {}, {}});
                    // The pointer is taken after the push_back, because growing the vector may
                    // move its items.
                    group = &DataGroups.back();
                }
                result = 1;
            } else {
                // Without own groups the new record replaces all that was stored: a single group
                // of key 1 starts over, and only record 1 reports 1.
                DataGroups.clear();
                d.CurGroupKey = 1;
                DataGroups.push_back(GRIDDATA_ITEM{1, {}, {}});
                group = &DataGroups.back();
                result = r == 1 ? 1 : 0;
            }
            // Remembering the record sends its next row to the first branch instead of opening or
            // clearing a group again.
            LastRecordNo = r;
        }
    } else {
        // When DATAKAIPG is 0 an existing first group is shared by every index, and the result
        // stays 0.
        if (!DataGroups.empty() && d.DATAKAIPG == 0) {
            group = &DataGroups.front();
        } else {
            const int key = groupIndex + 1;
            // Compared before the key is overwritten, so 1 means that the group was already
            // current. Index 2 stands for key 3.
            result = d.CurGroupKey == key ? 1 : 0;
            d.CurGroupKey = key;
            const int found = FindGroup(key);
            if (found >= 0) {
                group = &DataGroups[size_t(found)];
            } else {
                DataGroups.push_back(GRIDDATA_ITEM{key, {}, {}});
                group = &DataGroups.back();
            }
        }
    }
    if (!group)
        return 0;

    // Must be set before the load-time macros run, as they check entry columns against it and pass
    // it on as the row's size.
    StoredColumns = ColumnCount();
    const int before = group->rowCount();
    // A refused row returns 0, but the group selection above has already taken effect, including
    // the current key and the last record number.
    if (before >= kMaxRows)
        return 0;
    if (d.RowExpFG == 1 && d.Rows > 0 && before >= d.Rows && !run.designDisplay)
        return 0;

    // The row always has StoredColumns cells: missing fields stay empty and surplus fields are
    // dropped.
    std::vector<QString> row(static_cast<size_t>(StoredColumns));
    for (int c = 0; c < StoredColumns && c < fieldCount; ++c)
        row[size_t(c)] = fields[size_t(c)];

    // Macros come before the formats, so they start from the raw field texts and their results are
    // formatted like any other cell.
    runLoadMacros(row, before, macros);

    // With Rows = 5, the rows with index 0 to 4 are summed; later ones are stored but leave the
    // sums alone. Rows = 0 sums every row.
    const bool summed = d.Rows == 0 || before < d.Rows;
    for (int c = 0; c < StoredColumns; ++c) {
        const QString &cell = row[size_t(c)];
        QString text;
        double number = 0;
        bool haveNumber = false;
        const int f = flags[size_t(c)];
        // Tested first, so an empty cell in such a column never reaches the number or date format.
        if (cell.isEmpty() && (f & 0x10)) {
            text.clear();
        } else if (f & 0x1) {
            const CNTROL &entry = d.Cntrol[size_t(format[size_t(c)])];
            if (StartsWithNumber(cell)) {
                double rounded = 0;
                text = formatByEntry(TextToNumber(cell), entry, &rounded);
                // A picture containing ".B" adds the rounded value itself to the sum; for other
                // pictures the sum is read back from the formatted text.
                if (entry.text.contains(QStringLiteral(".B"))) {
                    number = rounded;
                    haveNumber = true;
                }
            } else {
                text = cell;
            }
        } else if (f & 0x2) {
            text = FormatDateText(cell, d.Cntrol[size_t(format[size_t(c)])].text);
        } else {
            text = cell;
        }
        if (summed)
            group->sums[size_t(c)] += haveNumber ? number : TextToNumber(text);
        // Padding follows the summing, so the sum is taken from the text without the added blanks.
        // Date columns and columns with flag 0x10 get none, even when the cell is filled.
        if (addSpace > 0 && !(f & 0x2) && !(f & 0x10)) {
            const int align = d.appos[size_t(c)];
            if (align == 0)
                text = blanks + text;
            else if (align == 2)
                text += blanks;
        }
        // `cell` refers to this same element, so it may be replaced only once nothing reads it any
        // more.
        row[size_t(c)] = std::move(text);
    }
    group->rows.push_back(std::move(row));

    // Measured on the raw fields, not on macro results, and it never shrinks. Fields "a", "", "b",
    // "" give last = 2, so at least 3 used columns.
    if (UsedColumns < fieldCount) {
        int last = 0;
        const int n = std::min(fieldCount, StoredColumns);
        for (int c = 0; c < n; ++c) {
            if (!fields[size_t(c)].isEmpty())
                last = c;
        }
        UsedColumns = std::max(UsedColumns, last + 1);
    }
    return result;
}

QString CGridObj::EvaluateCellMacro(int kind, const QString &reference, int callerValue,
                                    const QString *values, int valueCount, int callerRow,
                                    MacroHost *macros)
{
    bool hasRow = false;
    // Columns and rows are written from 1: a 3 after "(" gives c = 2, a 2 after ":" gives r = 1.
    // Without a colon the row stays 0.
    const int c = numberAfter(reference, u"(") - 1;
    int r = 0;
    if (reference.indexOf(u':') >= 0) {
        r = numberAfter(reference, u":", &hasRow) - 1;
        if (r < 0)
            return QString();
    }
    // The column must be in range before it indexes ColumnFlags and KindOneIndex below.
    if (callerValue < -1 || c < 0 || c >= kMaxColumns)
        return QString();
    // Cell macros may refer to each other: a cell asked again while its own
    // macro runs answers empty instead of running without end.
    const std::pair<int, int> cell{c, r};
    // The kind is not part of the pair, so a running cell also answers empty when asked for a
    // macro of another kind.
    if (std::find(m_activeCells.begin(), m_activeCells.end(), cell) != m_activeCells.end())
        return QString();
    m_activeCells.push_back(cell);
    struct Leave {
        std::vector<std::pair<int, int>> &cells;
        // Runs on every way out, exceptions included. Nested calls end before their caller, so the
        // last element is always this call's own cell.
        ~Leave() { cells.pop_back(); }
    } leave{m_activeCells};

    // The first matching entry that yields a number or text answers. One that yields neither
    // passes on to the next, while a MacroError ends the search with an empty answer.
    for (const CNTROL &entry : d.Cntrol) {
        if (entry.kind != kind || entry.column != c || entry.text.isEmpty())
            continue;
        QString text = entry.text;
        if (text.startsWith(QStringLiteral("case ")))
            text = QStringLiteral("switch [%1] ").arg(c + 1) + text;
        CMacroInterp context = CMacroInterp::InitForCell(
            kind, d.Tag, valueCount, values,
            std::span<const quint16>(ColumnFlags.data(), ColumnFlags.size()), c, r);
        try {
            const double value = context.Evaluate(text, callerRow, macros);
            if (context.resultFlags & CMacroInterp::ResultNumber) {
                // A number column shows the macro's result in the picture of its number entry;
                // without a usable index the plain number text is returned.
                if (ColumnFlags[size_t(c)] & 0x0001) {
                    const int index = KindOneIndex[size_t(c)];
                    if (index >= 0 && index < int(d.Cntrol.size()))
                        return formatByEntry(value, d.Cntrol[size_t(index)]);
                }
                return NumberToText(value);
            }
            if (context.resultFlags & CMacroInterp::ResultText) {
                QString answer = context.textRegister;
                if (ColumnFlags[size_t(c)] & 0x0002) {
                    // The first date entry of the column formats the text; if there is none, the
                    // text is returned unchanged.
                    for (const CNTROL &date : d.Cntrol) {
                        if (date.column == c && date.kind == 2) {
                            answer = FormatDateText(answer, date.text);
                            break;
                        }
                    }
                }
                return answer;
            }
        } catch (const MacroError &) {
            return QString();
        }
    }
    return QString();
}

QString CGridObj::GetCellText(const QString &reference, int key) const
{
    const qsizetype open = reference.indexOf(u'(');
    if (open < 0)
        return QString();
    const int c = numberAfter(reference, u"(") - 1;
    if (c < 0 || c >= ColumnCount())
        return QString();
    const int index = FindGroup(key);
    // With a row in the reference, `key` selects the group. Both markers are looked for from the
    // parenthesis on, so a colon before it does not count as a row.
    if (reference.indexOf(u':', open) >= 0) {
        const int r = numberAfter(reference.sliced(open), u":") - 1;
        if (index < 0)
            return QString();
        const GRIDDATA_ITEM &group = DataGroups[size_t(index)];
        if (r < 0 || r >= group.rowCount() || c >= int(group.rows[size_t(r)].size()))
            return QString();
        return group.rows[size_t(r)][size_t(c)];
    }
    // Without a row: the groups' rows counted in order, the row `key` (from 1)
    // of that running count.
    int passed = 0;
    for (const GRIDDATA_ITEM &group : DataGroups) {
        // With groups of 2 and 3 rows, key 4 passes the first group (passed = 2) and gives r = 1,
        // the second row of the second group. A key below 1 matches nothing and ends in the empty
        // answer.
        if (passed + group.rowCount() >= key && key >= 1) {
            const int r = key - passed - 1;
            if (r >= 0 && r < group.rowCount() && c < int(group.rows[size_t(r)].size()))
                return group.rows[size_t(r)][size_t(c)];
            return QString();
        }
        passed += group.rowCount();
    }
    return QString();
}

QString CGridObj::GetColumnSum(const QString &reference, int key) const
{
    bool found = false;
    // A 3 after ".sum(" selects column index 2.
    const int c = numberAfter(reference, u".sum(", &found) - 1;
    if (!found || c < 0 || c >= ColumnCount())
        return QString();
    const int index = FindGroup(key);
    if (index < 0)
        return QString();
    // The sum is returned as plain number text, without the column's picture.
    return NumberToText(DataGroups[size_t(index)].sums[size_t(c)]);
}
