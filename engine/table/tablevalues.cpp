// The per-row and per-cell stores of data commands, the table's values for
// macros and texts, the summary sums, the column macros' "Table(" references
// and the design view's sample rows.

#include "engine/table/tblprtobj.h"

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/base/texthelpers.h"
#include "engine/macro/macroerror.h"
#include "engine/macro/macrointerp.h"

#include <algorithm>

using namespace tablelimits;

// ---- overrides of data commands

int CTblPrtObj::AddCellFont(int column, int font)
{
    if (RowCount() == 0 || column < -1 || column > s.colmCnt)
        return 0;
    // The entry is tied to the newest stored row, so a font command has to come after the row it
    // concerns; with no row there is nothing to tie it to and the call answers 0.
    m_cellFonts.push_back({column, RowCount() - 1, font});
    return 1;
}

// Works like AddCellFont, with the same limits on the column, but records decoration bits in a
// list of their own, so a cell can carry a font and a decoration independently.
int CTblPrtObj::AddCellFontHighlight(int column, int decoration)
{
    if (RowCount() == 0 || column < -1 || column > s.colmCnt)
        return 0;
    m_cellDecorations.push_back({column, RowCount() - 1, decoration});
    return 1;
}

// Kind 0 records a text colour and any other kind a fill colour. Both go to the newest row; column
// -1 is accepted besides the detail columns 0 to colmCnt - 1.
int CTblPrtObj::AddCellColor(int kind, int column, COLORREF color, int extra)
{
    if (RowCount() == 0 || column < -1 || column > s.colmCnt - 1)
        return 0;
    (kind == 0 ? m_cellTextColors : m_cellFillColors)
        .push_back({column, extra, RowCount() - 1, color});
    return 1;
}

int CTblPrtObj::AddRowLineThick(int width)
{
    if (RowCount() == 0)
        return 0;
    m_rowLineWidths.push_back({RowCount() - 1, width});
    return 1;
}

// With `next` equal to 1 the style goes to the row that will be stored next, otherwise to the
// newest one: with 5 rows stored the index is 5 or 4. Even then at least one row must exist.
int CTblPrtObj::AddRowLineStyle(int style, int next)
{
    if (RowCount() == 0)
        return 0;
    m_rowLineStyles.push_back({next == 1 ? RowCount() : RowCount() - 1, style});
    return 1;
}

int CTblPrtObj::AddColumnJoin(int first, int count, int align, COLORREF text, COLORREF fill,
                              int origin)
{
    // The sum is taken in 64 bits, so a huge `count` cannot overflow and slip through. With 8
    // columns, first 6 and count 2 pass, while count 3 is refused.
    if (RowCount() == 0 || first < 0 || count < 0 || 1LL * first + count > s.colmCnt)
        return 0;
    m_joins.push_back({RowCount() - 1, first, count, text, fill, align, origin});
    return 1;
}

int CTblPrtObj::AddErasedVertLineRow()
{
    // Total rows at the end of the store are stepped over, so the mark lands on the last row
    // before them: 10 rows with 2 trailing totals give row 7. A table holding nothing but such
    // totals gives a negative index and is refused.
    const int row = RowCount() - m_nTrailingTotals - 1;
    if (row < 0)
        return 0;
    m_erasedVertLineRows.push_back(row);
    return 1;
}

int CTblPrtObj::AddHiddenCells(const std::array<std::uint8_t, kColumns> &flags)
{
    // The flags are filed under the index of the row still to come, which is why this works on an
    // empty table, unlike the overrides tied to the newest row.
    m_hiddenCells.push_back({RowCount(), flags});
    return 1;
}

int CTblPrtObj::SetTitleColumnFont(int column, int font)
{
    if (column < 0 || column > s.TytlcolmCnt - 1)
        return 0;
    m_titleFontOverride[size_t(column)] = font;
    return 1;
}

int CTblPrtObj::SetBottomColumnFont(int column, int font)
{
    if (s.BottomColmCnt == 0 || column < 0 || column > s.BottomColmCnt - 1)
        return 0;
    m_bottomFontOverride[size_t(column)] = font;
    return 1;
}

int CTblPrtObj::SetTitleText(int column, const QString &text)
{
    if (column < 0 || column > s.TytlcolmCnt - 1)
        return 0;
    // The text goes to the run's own list and not into `s`, so the title texts that
    // WriteTableBlock stores in the form stay as they were.
    m_runTitleTexts[size_t(column)] = text;
    return 1;
}

int CTblPrtObj::SetSummaryText(int column, const QString &text)
{
    if (column < 0 || column > s.BottomColmCnt - 1)
        return 0;
    m_runSummaryTexts[size_t(column)] = text;
    return 1;
}

int CTblPrtObj::SetCellText(int row, int column, const QString &text)
{
    if (row < 0 || column < 0 || row > RowCount() - 1 || column > s.colmCnt - 1)
        return 0;
    const RowStore::RowRef cells = m_rows[size_t(row)];
    // A stored row may hold fewer cells than the form has columns, so the column is checked
    // against the row itself as well.
    if (column >= int(cells.size()))
        return 0;
    cells.set(size_t(column), text);
    // ComputeSummarySums compares this counter with the one it kept. An edit leaves the row count
    // unchanged, so without the step the old sums would be reused.
    ++m_nCellEdits;
    return 1;
}

int CTblPrtObj::SetPageTitleText(int column, const QString &text, int key)
{
    if (column < 0 || column > s.TytlcolmCnt - 1)
        return 0;
    // One text is kept for each pair of key and column: a second call with the same pair replaces
    // the first text instead of adding an entry.
    for (TEXT_ITEM &item : m_pageTitleTexts) {
        if (item.nKey == key && item.nColumn == column) {
            item.text = text;
            return 1;
        }
    }
    m_pageTitleTexts.push_back({key, column, text});
    return 1;
}

int CTblPrtObj::SaveHideColumns()
{
    if (!s.HIDECOLM)
        return 0;
    // All flags recorded row by row are dropped for a single entry that starts at row 0 and takes
    // the empty-column flags.
    m_hiddenCells.clear();
    m_hiddenCells.push_back({0, m_emptyColumn});
    return 1;
}

// ---- values for macros and texts

void CTblPrtObj::SetSumReference(int flag, int column)
{
    if (column < 0 || column >= kColumns)
        return;
    m_referenced[size_t(column)] = std::uint8_t(flag);
    m_bReferencesActive = 1;
}

namespace {

// The decimal number at `pos`, or -1 when none starts there.
int numberAt(const QString &text, qsizetype pos)
{
    // At most nine digits are taken, so the value always fits an int. The number may be followed
    // by anything: "12:3" read from position 0 gives 12.
    qsizetype end = pos;
    while (end < text.size() && text[end].isDigit() && end - pos < 9)
        ++end;
    return end > pos ? text.mid(pos, end - pos).toInt() : -1;
}

} // namespace

// The meaning of `n` depends on the call: a row number from 1 for the "№" names, and a group
// number from 1 for the sums when `groupContext` is set. The grand totals do not use it. Names
// that match nothing give an empty text.
QString CTblPrtObj::TableValueText(const QString &name, int n, bool groupContext) const
{
    if (name.startsWith(QStringLiteral("@№")))
        return QString::number(RowRecordNumber(n, 0));
    if (name.startsWith(QStringLiteral("@R№")))
        return QString::number(RowRecordNumber(n, 1));
    if (name.startsWith(QStringLiteral("@P№"))) {
        // RowPositionInPage counts rows from 0 and leaves `position` alone when the row is on no
        // page, so such a row answers 1.
        int position = 0;
        RowPositionInPage(position, n - 1);
        return QString::number(position + 1);
    }
    static const char16_t *const kinds[] = {u".sum(", u".ave(", u".cnt(", u".max(", u".min("};
    int kind = 0;
    qsizetype open = -1;
    for (int k = 0; k < 5 && kind == 0; ++k) {
        open = name.indexOf(QStringView(kinds[k]));
        if (open >= 0)
            kind = k + 1;
    }
    if (kind == 0)
        return QString();
    // Each of the five patterns is five characters long, dot and parenthesis included, so the
    // column number starts at the same distance whichever was found.
    const qsizetype start = open + 5;
    const int column = numberAt(name, start);
    if (column < 1 || column > kColumns)
        return QString();
    // The segment is optional and defaults to the first: ".sum(3:2)" asks for column 3 in segment
    // 2, ".sum(3)" for column 3 in segment 1. Both count from 1, the arrays from 0.
    int segment = 1;
    const qsizetype colon = name.indexOf(u':', start + 1);
    if (colon >= 0) {
        segment = numberAt(name, colon + 1);
        if (segment < 1 || segment > kSegments)
            return QString();
    }
    double sum = 0;
    double max = 0;
    double min = 0;
    int count = 0;
    if (groupContext) {
        auto it = std::find_if(m_sumMacros.begin(), m_sumMacros.end(), [&](const SUMMACRO &m) {
            return m.nGroup + 1 == n && m.nColumn == column - 1;
        });
        if (it == m_sumMacros.end())
            return QString();
        sum = it->sum;
        max = it->max;
        min = it->min;
        count = it->nCount;
    } else {
        const auto &a = m_grand[size_t(segment - 1)][size_t(column - 1)];
        sum = a.sum;
        max = a.max;
        min = a.min;
        count = m_grandCount[size_t(segment - 1)];
    }
    // Average, maximum and minimum of no rows answer "0", which also keeps the division below from
    // a zero count. Sum and count need no such case.
    if (count == 0 && (kind == 2 || kind == 4 || kind == 5))
        return QStringLiteral("0");
    switch (kind) {
    case 1: return NumberToText(sum);
    case 2: return NumberToText(sum / count);
    case 3: return NumberToText(count);
    case 4: return NumberToText(max);
    default: return NumberToText(min);
    }
}

QString CTblPrtObj::CellTextByName(const QString &name, int n) const
{
    // The name must have its parenthesis after five characters, as in "Table(3)", so the column
    // number starts at index 6. Row and column both count from 1: "Table(3)" with `n` 2 reads cell
    // 2 of stored row 1.
    if (n < 1 || n > RowCount() || name.size() < 6 || name[5] != u'(')
        return QString();
    const int k = numberAt(name, 6);
    const RowStore::Row row = m_rows[size_t(n - 1)];
    if (k < 1 || k > int(row.size()))
        return QString();
    return row[size_t(k - 1)];
}

// Takes a row number from 1 and answers -1 when no page holds the row, which includes the time
// before the pages are made.
int CTblPrtObj::GroupNumberOfRow(int n) const
{
    const int i = PageIndexOfRow(n - 1);
    return i < 0 ? -1 : m_pages[size_t(i)].nGroup;
}

int CTblPrtObj::MapRowToRecord(int n) const
{
    // Only detail rows belong to a record. The list of row kinds is checked for length separately
    // because it may be shorter than the row store.
    if (n < 1 || n > RowCount() || n > int(m_rowKinds.size())
        || m_rowKinds[size_t(n - 1)] != kRowDetail)
        return -1;
    // Records are counted by the marker rows before this one: with the kinds detail, marker,
    // detail, row 3 belongs to record 2. The scan starts at the first row on each call, so its
    // cost grows with `n`.
    int record = 1;
    for (int r = 0; r < n - 1; ++r)
        if (m_rowKinds[size_t(r)] == kRowMarker)
            ++record;
    return record;
}

// Counts only rows that lie on pages, so rows between two pages do not raise the number. With
// pages of 10 rows each, row 13 gives 10 + 3 = 13; in mode 1, if the first page ends a break, the
// count restarts there and gives 3.
int CTblPrtObj::RowRecordNumber(int n, int mode) const
{
    // Without pages the row number itself is the answer, and anything below 1 becomes 0.
    if (m_pages.empty())
        return n > 0 ? n : 0;
    const int row = n - 1;
    int number = 0;
    for (const PAGEINF &p : m_pages) {
        if (p.nFirstRow + p.nRows <= row) {
            number += p.nRows;
            if (mode == 1 && p.bBreakEnd)
                number = 0;
        } else if (row >= p.nFirstRow) {
            number += n - p.nFirstRow;
            break;
        }
    }
    return number;
}

int CTblPrtObj::PageIndexOfRow(int row) const
{
    // Pages follow one another over the rows, so their ends never fall: the
    // first page ending past the row is the only one that may hold it.
    const auto at = std::partition_point(m_pages.begin(), m_pages.end(), [row](const PAGEINF &p) {
        return p.nFirstRow + p.nRows <= row;
    });
    // The page found may still start after the row, when the row falls in a gap between two pages;
    // that counts as being on no page.
    if (at == m_pages.end() || row < at->nFirstRow)
        return -1;
    return int(at - m_pages.begin());
}

// Mixes two bases: the returned page number counts from 1, while `row` and `position` count from
// 0. On -1 `position` is left untouched, so callers must set it beforehand.
int CTblPrtObj::RowPositionInPage(int &position, int row) const
{
    const int i = PageIndexOfRow(row);
    if (i < 0)
        return -1;
    position = row - m_pages[size_t(i)].nFirstRow;
    return i + 1;
}

// With a non-empty `sheets` list, `page` is the number of a sheet that may carry several table
// pages; otherwise it is the number of a table page. Both count from 1, and the first never counts
// as a group start.
int CTblPrtObj::IsGroupStart(int page, const std::vector<TableSheet> *sheets) const
{
    const int pages = int(m_pages.size());
    if (sheets && !sheets->empty()) {
        if (page <= 1 || page > int(sheets->size()))
            return 0;
        // The sheet before the asked one tells where the new one begins. For page 3, entry 1 with
        // firstPage 2 and pageCount 2 gives k = 4, and the groups of table pages 3 and 4, counted
        // from 0, are compared.
        const TableSheet &sheet = (*sheets)[size_t(page - 2)];
        const int k = sheet.firstPage + sheet.pageCount;
        if (k >= pages)
            return 1;
        // No table page precedes this sheet, so there is no group to differ from, and the index k
        // - 1 below would be negative.
        if (k == 0)
            return 0;
        return m_pages[size_t(k - 1)].nGroup != m_pages[size_t(k)].nGroup ? 1 : 0;
    }
    if (page < 2 || page > pages)
        return 0;
    return m_pages[size_t(page - 2)].nGroup != m_pages[size_t(page - 1)].nGroup ? 1 : 0;
}

void CTblPrtObj::InitBottomSums()
{
    // The kept sums are recognised by row bounds, counts and sources, not by cell contents. New
    // data of the same size could match them, so they are dropped before the first computation.
    m_summaryKept.valid = false;
    m_bHasSummaryCalc = 0;
    if (s.BottomColmCnt > 0)
        for (const BOTTOMSUM &b : s.BottomSum)
            if (b.nKind != 0)
                m_bHasSummaryCalc = 1;
    if (m_bHasSummaryCalc)
        ComputeSummarySums(0, 0);
}

// Takes a page number from 1 and returns the first and last page index from 0, both inclusive:
// groups 0, 1, 1, 2 with page 3 give {1, 2}. The binary searches rely on the pages of a group
// standing side by side.
std::pair<int, int> CTblPrtObj::GroupPageRange(int page) const
{
    if (page < 1 || page > int(m_pages.size()))
        return {-1, -1};
    const int group = m_pages[size_t(page - 1)].nGroup;
    const auto begin = m_pages.begin();
    const auto at = begin + (page - 1);
    const auto first = std::partition_point(begin, at, [group](const PAGEINF &p) {
        return p.nGroup != group;
    });
    const auto end = std::partition_point(at, m_pages.end(), [group](const PAGEINF &p) {
        return p.nGroup == group;
    });
    return {int(first - begin), int(end - begin) - 1};
}

// `mode` picks both the rows and the field that receives the sums, so totals, page sums and group
// sums live side by side. `page` counts from 1 and is ignored in mode 0.
void CTblPrtObj::ComputeSummarySums(int mode, int page)
{
    auto target = [mode](BOTTOMSUM &b) -> double & {
        return mode == 0 ? b.totalSum : mode == 1 ? b.pageSum : b.groupSum;
    };
    // Clearing comes before the page is checked, so a page out of range leaves zeros and not the
    // sums of an earlier page.
    for (BOTTOMSUM &b : s.BottomSum)
        target(b) = 0;
    int first = 0;
    int end = RowCount();
    if (mode == 1) {
        if (page < 1 || page > int(m_pages.size()))
            return;
        first = m_pages[size_t(page - 1)].nFirstRow;
        end = first + m_pages[size_t(page - 1)].nRows;
    } else if (mode == 2) {
        const auto [a, b] = GroupPageRange(page);
        if (a < 0)
            return;
        first = m_pages[size_t(a)].nFirstRow;
        end = m_pages[size_t(b)].nFirstRow + m_pages[size_t(b)].nRows;
    }
    end = std::min(end, RowCount());
    first = std::max(0, first);
    const int columns = std::min(s.BottomColmCnt, kColumns);
    std::vector<std::pair<int, int>> sources;
    sources.reserve(size_t(std::max(0, columns)));
    for (int c = 0; c < columns; ++c)
        sources.emplace_back(s.BottomSum[size_t(c)].nKind, s.BottomSum[size_t(c)].nColumn);
    SummarySumsKept &kept = m_summaryKept;
    // `mode` is not part of the comparison: the same rows give the same sums whichever field they
    // go to. A table that fits one page is therefore read once for its total and its page sum.
    if (kept.valid && kept.first == first && kept.end == end && kept.rows == RowCount()
        && kept.edits == m_nCellEdits && kept.sources == sources) {
        for (int c = 0; c < columns; ++c)
            target(s.BottomSum[size_t(c)]) = kept.sums[size_t(c)];
        return;
    }
    for (int r = first; r < end; ++r) {
        const RowStore::Row row = m_rows[size_t(r)];
        for (int c = 0; c < columns; ++c) {
            BOTTOMSUM &b = s.BottomSum[size_t(c)];
            // Columns without a sum are passed over, as are rows too short to hold the source
            // column; neither adds anything.
            if (b.nKind == 0 || b.nColumn < 0 || b.nColumn >= int(row.size()))
                continue;
            const QString &cell = row[size_t(b.nColumn)];
            // A cell that begins with an ideographic space is left out of the sum, even if a
            // number follows it. EvalColumnMacro removes the same mark from the texts of totalled
            // columns.
            if (!cell.isEmpty() && cell.front() == QChar(0x3000))
                continue;
            target(b) += TextToNumber(cell);
        }
    }
    kept.valid = true;
    kept.first = first;
    kept.end = end;
    kept.rows = RowCount();
    kept.edits = m_nCellEdits;
    kept.sources = std::move(sources);
    kept.sums.resize(size_t(std::max(0, columns)));
    for (int c = 0; c < columns; ++c)
        kept.sums[size_t(c)] = target(s.BottomSum[size_t(c)]);
}

int CTblPrtObj::HasPageBreakAfterTotal() const
{
    return pageBreakLevels() > 0 ? 1 : 0;
}

// ---- column macros

QString CTblPrtObj::formatMacroNumber(int column, double value) const
{
    // The flag has to be tested first: only a column with bit 1 set has its format looked up
    // through m_columnEntry. The value is rounded before the format text is applied, and other
    // columns get the plain number.
    if (column >= 0 && column < kColumns && (m_columnFlags[size_t(column)] & 0x1)) {
        const CNTROL &entry = s.Cntrol[size_t(m_columnEntry[size_t(column)])];
        int digits = 0;
        int mode = 0;
        SplitDigitPair(digits, mode, entry.nNumber);
        return FormatNumberUsing(RoundByMode(value, digits, mode), entry.text);
    }
    return NumberToText(value);
}

// Tries the column's entries of this kind in order, and the first that yields a number or a text
// decides. When none does, the stored cell text is the answer, so the caller always gets something
// to show.
QString CTblPrtObj::EvalColumnMacro(int kind, const QString &name, int row,
                                    const QString *rowTexts, int count)
{
    if (name.size() < 6 || name[5] != u'(')
        return QString();
    const int column = numberAt(name, 6) - 1;
    if (column < 0 || column >= kColumns)
        return QString();
    auto stored = [&] {
        QString text = rowTexts && column < count ? rowTexts[column] : QString();
        if (m_totalled[size_t(column)] && !text.isEmpty() && text.front() == QChar(0x3000))
            text.remove(0, 1);
        return text;
    };
    // A column being evaluated answers its stored text: references that run
    // in a circle end there.
    if (std::find(m_evaluating.begin(), m_evaluating.end(), column) != m_evaluating.end())
        return stored();
    if (!m_host.macros)
        return stored();
    // Marks the column as busy for the length of the evaluation. Both ways out must take the mark
    // off again, or the column would answer its stored text from then on.
    m_evaluating.push_back(column);
    QString result;
    bool answered = false;
    try {
        for (const CNTROL &entry : s.Cntrol) {
            if (entry.nKind != kind || entry.nColumn != column || entry.text.isEmpty())
                continue;
            CMacroInterp context = CMacroInterp::InitForCell(
                kind, QStringLiteral("Table"), count, rowTexts,
                std::span<const quint16>(m_columnFlags), column, -1);
            const double value = context.Evaluate(prepareMacro(entry, false), row, m_host.macros, 1);
            if (context.resultFlags & CMacroInterp::ResultNumber) {
                result = formatMacroNumber(column, value);
                answered = true;
                break;
            }
            if (context.resultFlags & CMacroInterp::ResultText) {
                result = context.textRegister;
                // The date format comes from the entry m_columnEntry names for the column, which
                // need not be the entry whose macro just ran.
                if (m_columnFlags[size_t(column)] & 0x2)
                    result = FormatDateText(result,
                                            s.Cntrol[size_t(m_columnEntry[size_t(column)])].text);
                answered = true;
                break;
            }
        }
    } catch (const MacroError &) {
        // A macro that fails gives an empty text, not the stored one, and ends the search through
        // the remaining entries.
        m_evaluating.pop_back();
        return QString();
    }
    m_evaluating.pop_back();
    return answered ? result : stored();
}

// ---- design view

void CTblPrtObj::FillSampleRows()
{
    // The flags are built before the check for held data, so they follow the settings even when no
    // samples are made.
    BuildColumnFlags();
    if (m_bHoldsData > 0)  // fed by the engine; pending samples are made
        return;
    ResetRunData();
    static const char16_t *const subjects[] = {u"国語", u"算数", u"理科", u"社会", u"英語",
                                               u"音楽", u"体育", u"家庭科", u"技術", u"倫理",
                                               u"物理", u"科学", u"体育"};
    static const int divisors[] = {8, 4, 2};
    const bool range = s.Marg[2] == 0;
    const int cells = s.colmCnt + kSpareCells;
    std::vector<QString> record(static_cast<size_t>(cells));
    for (int j = 0; j < 100; ++j) {
        // Counts the columns inside the Marg range filled so far in this row. The first three get
        // values that repeat over several rows; later ones follow their CNTROL entry like columns
        // outside the range.
        int k = 0;
        for (int l = 0; l < s.colmCnt; ++l) {
            int index = -1;
            // Where several entries name the same column, the first one decides what the sample
            // looks like.
            for (size_t i = 0; i < s.Cntrol.size(); ++i)
                if (s.Cntrol[i].nColumn == l) {
                    index = int(i);
                    break;
                }
            const bool inRange = range && l >= s.Marg[0] && l <= s.Marg[1];
            QString text;
            if (index >= 0 && (!inRange || k >= 3)) {
                // Makes numbers that differ by entry and by row: entry 0 in row 5 gives (100 + 5)
                // * 100 = 10500, and column 2 appends its index to make "105002".
                const int numbered = ((index + 1) * 100 + j) * 100;
                switch (s.Cntrol[size_t(index)].nKind) {
                case 1: text = QStringLiteral("%1%2").arg(numbered).arg(l); break;
                case 2:
                    // Odd rows stay empty, so the design view also shows a column with gaps. In
                    // even rows j + 1 is odd, so the remainder by 30 is never 0: row 0 in column 3
                    // gives "19980401".
                    if (j % 2 == 0)
                        text = QStringLiteral("1998%1%2")
                                   .arg(l + 1, 2, 10, QChar(u'0'))
                                   .arg((j + 1) % 30, 2, 10, QChar(u'0'));
                    break;
                case 3:
                    // As long as the column's barcode takes its data.
                    text = CopyByDisplayWidth(QStringLiteral("123456789012345678901234567890"),
                                              s.Cntrol[size_t(index)].nNumber, 1);
                    break;
                case 4: text = QStringLiteral("[BMP%1]").arg(j + 1); break;
                case 5:
                    if (j % 3 != 0)
                        text = QString::number(j * 100);
                    break;
                case 6:
                case 7:
                    text = QStringLiteral("♯%1♪%2♪").arg(numbered).arg(l);
                    if (j % 3 == 0)
                        text += QStringLiteral("\u266D\u203B");
                    text = ToFullWidth(text);
                    break;
                default: text = QStringLiteral("%1%2").arg((j + 1) * 100000).arg(l); break;
                }
            } else {
                text = QStringLiteral("%1%2").arg((j + 1) * 100000).arg(l);
                if (inRange && k < 3) {
                    // The divisors make runs of 8, 4 and 2 equal rows, nested like the levels of a
                    // grouped list. In row 9 with columns 0 to 2 in range, e is 1, 2 and 4: the
                    // second subject, then 300 and 500.
                    const int e = j / divisors[k];
                    text = l == 0 ? QString::fromUtf16(subjects[e % 13])
                                  : QString::number((e + 1) * 100);
                    ++k;
                }
            }
            record[size_t(l)] = text;
        }
        // The spare cells follow the detail columns in the record and change in steps as well:
        // spare cell 1 every 8 rows, the others every 4. Row 9 gives 1 and 2.
        for (int m = 0; m < kSpareCells; ++m)
            record[size_t(s.colmCnt + m)] = QString::number(m == 1 ? j / 8 : j / 4);
        ImportRecord(record.data(), cells);
    }
}
