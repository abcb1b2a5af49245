// The tables of one output page (hidden columns, title and summary widths,
// erased line slots), the text each detail cell shows with the grouped
// display of equal values, and the texts of the carry-forward line.

#include "engine/base/dateformat.h"
#include "engine/base/numtext.h"
#include "engine/macro/macroerror.h"
#include "engine/macro/macrointerp.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>

using namespace tablelimits;

namespace {

// Marks a row that has no merge state yet. The states computed in mergeCell are clamped to 254
// there, so a stored column number can't be mistaken for this value.
constexpr std::uint8_t kNoState = 0xFF;

// Callers add 1 to the result for each column's span, so the lower bound of -1 gives a column that
// takes no room at all. The upper bound keeps the sums over all columns small.
int clampedWidth(int width)
{
    return std::clamp(width, -1, 10000);
}

} // namespace

// Adds up (width + 1) times the character pitch over the shown columns. With a pitch of 10 and
// widths 8, 4 and -1 the sum is 90 + 50 + 0 = 140. A pitch of 0 returns 0 and leaves m_nTableWidth
// and the page's hidden flags as they were.
int CTblPrtObj::CalcTableWidth(int page, int showHidden)
{
    // Must be set before LoadPageHiddenColumns, which leaves every flag clear when hidden columns
    // are to be shown.
    m_bShowHidden = showHidden ? 1 : 0;
    if (m_nCharPitch == 0)
        return 0;
    LoadPageHiddenColumns(page);
    // Once the table is split, only the columns before the first split position count towards the
    // width.
    const int upTo = s.splitCount > 0 ? std::clamp(s.splitPos[0], 0, s.colmCnt)
                                      : std::clamp(s.colmCnt, 0, kColumns);
    long long width = 0;
    for (int c = 0; c < upTo; ++c)
        if (ColumnShown(c))
            width += 1LL * m_nCharPitch * (clampedWidth(s.len[size_t(c)]) + 1);
    m_nTableWidth = int(std::clamp<long long>(width, 0, 1000000000));
    return m_nTableWidth;
}

// Picks the last entry of m_hiddenCells that starts on or before the final row of the page's
// group. The entries must be in ascending order of nFirstRow, because the scan stops at the first
// one beyond that row.
void CTblPrtObj::LoadPageHiddenColumns(int page)
{
    // Cleared before the early return, so that flags of the page loaded before can't linger.
    m_pageHidden.fill(0);
    if (m_bShowHidden || m_hiddenCells.empty() || page < 1 || page > int(m_pages.size()))
        return;
    // The columns hidden last before the end of the page's break group.
    const size_t at = size_t(GroupPageRange(page).second);
    // The row is inclusive: a last page starting at row 40 with 20 rows gives 59, so an entry from
    // row 59 still applies and one from row 60 doesn't.
    const int lastRow = m_pages[at].nFirstRow + m_pages[at].nRows - 1;
    const HIDECOLM *reached = nullptr;
    for (const HIDECOLM &entry : m_hiddenCells) {
        if (entry.nFirstRow > lastRow)
            break;
        reached = &entry;
    }
    if (reached)
        m_pageHidden = reached->flags;
}

// Shrinks cells whose widths needn't follow the detail columns by the part that lies over hidden
// columns. With detail widths 4, 4, 4 and the middle column hidden, the hidden run is [5, 10).
// Widths 9 and 4 span [0, 10) and [10, 15), so the first becomes 10 - 5 - 1 = 4 and the second
// stays 4.
void CTblPrtObj::MapHiddenColumnWidths(int count, TBLSETTING::Cols<int> &out,
                                       const TBLSETTING::Cols<int> &widths) const
{
    count = std::clamp(count, 0, kColumns);
    out.fill(0);
    for (int c = 0; c < count; ++c)
        out[size_t(c)] = clampedWidth(widths[size_t(c)]);
    if (m_bShowHidden)
        return;
    // Positions in half-width characters from the table's left edge in the
    // layout without hidden columns.
    std::vector<std::pair<long long, long long>> runs;
    long long position = 0;
    const int columns = std::clamp(s.colmCnt, 0, kColumns);
    for (int c = 0; c < columns; ++c) {
        const long long span = clampedWidth(s.len[size_t(c)]) + 1;
        if (m_pageHidden[size_t(c)]) {
            // Neighbouring hidden columns are joined into one run. The runs never overlap, so the
            // covered parts can simply be added below.
            if (!runs.empty() && runs.back().second == position)
                runs.back().second += span;
            else
                runs.emplace_back(position, position + span);
        }
        position += span;
    }
    long long start = 0;
    for (int c = 0; c < count; ++c) {
        const long long span = clampedWidth(widths[size_t(c)]) + 1;
        const long long end = start + span;
        long long covered = 0;
        // A run that misses the cell gives a negative overlap, which the outer max turns into 0.
        for (const auto &[a, b] : runs)
            covered += std::max(0LL, std::min(b, end) - std::max(a, start));
        // A cell wholly over hidden columns disappears as width -1. A cell that already had width
        // -1 has span 0 and passes this test too, so it stays -1.
        if (covered >= span)
            out[size_t(c)] = -1;
        else if (covered > 0)
            out[size_t(c)] = int(span - covered - 1);
        start = end;
    }
}

// Turns the table-wide list of erased rows into flags indexed from the page's first row. The list
// must be ascending, since the scan ends at the first row past the page.
void CTblPrtObj::LoadPageErasedRows(int page)
{
    m_bAnyErased = 0;
    if (page < 1 || page > int(m_pages.size()))
        return;
    const PAGEINF &e = m_pages[size_t(page - 1)];
    // Every slot the walkers read, the empty slots below the rows included.
    const int perPage = std::max(m_nPage1Rows, m_nPage2Rows);
    // With 20 rows on the page and room for 50, the size is max(29, 60) = 60 slots, all starting
    // as not erased.
    const size_t size = size_t(std::clamp(std::max(e.nRows + 9, perPage + 10), 0, 1000000));
    m_erasedSlots.assign(size, 0);
    for (int row : m_erasedVertLineRows) {
        if (row < e.nFirstRow)
            continue;
        if (row >= e.nFirstRow + e.nRows)
            break;
        const size_t slot = size_t(row - e.nFirstRow);
        if (slot < m_erasedSlots.size()) {
            m_erasedSlots[slot] = 1;
            m_bAnyErased = 1;
        }
    }
}

// Works on the half-open row range that mergeCell widens as it handles cells, then empties that
// range by setting both ends to 0.
void CTblPrtObj::ResetMergeStates()
{
    // Every state back to none; only the rows drawn since the last reset can
    // hold one, so a page costs its own rows, not the whole run's.
    for (std::vector<std::uint8_t> *states : {&m_mergeA, &m_mergeB}) {
        // Each list grows only when its own merge range is used, so one may be shorter than the
        // touched range, or empty.
        const size_t end = std::min(states->size(), size_t(std::max(0, m_mergeTouchedEnd)));
        const size_t first = size_t(std::max(0, m_mergeTouchedFirst));
        if (first < end)
            std::fill(states->begin() + std::ptrdiff_t(first),
                      states->begin() + std::ptrdiff_t(end), kNoState);
    }
    m_mergeTouchedFirst = 0;
    m_mergeTouchedEnd = 0;
}

// Returns the column count of the first join that starts exactly at this cell, or -1 when there is
// none. The pointers may be null, and *align keeps the caller's value when the join's alignment is
// outside 0 to 2.
int CTblPrtObj::FindColumnJoin(int row, int column, int *align, COLORREF *text,
                               COLORREF *fill) const
{
    for (const COLMKETUGO &join : JoinsOfRows(row, row + 1)) {
        if (join.nRow != row || join.nFirst != column)
            continue;
        if (align && join.nAlign >= 0 && join.nAlign <= 2)
            *align = join.nAlign;
        if (text)
            *text = join.textColor;
        if (fill)
            *fill = join.fillColor;
        return join.nCount;
    }
    return -1;
}

namespace {

// What one merge range needs to know.
struct MergeRange {
    int first = 0;
    int last = 0;
    std::vector<std::uint8_t> *states = nullptr;
    std::uint8_t differState = 0;  // the state a first difference sets
};

} // namespace

// The equal-value test and the stretch of one merge range; `text` is the
// cell's stored text.
static QString mergeCell(CTblPrtObj &t, const MergeRange &range, QString text, bool &duplicate,
                         RECT &box, int lineOffset, int row, int column, int page,
                         bool firstCall)
{
    // Cells outside the stored rows or columns read as empty, so a short row equals one whose
    // trailing cells are empty.
    auto stored = [&t](int r, int c) -> QString {
        if (r < 0 || r >= t.RowCount() || c < 0 || c >= int(t.m_rows[size_t(r)].size()))
            return QString();
        return t.m_rows[size_t(r)][size_t(c)];
    };
    std::vector<std::uint8_t> &states = *range.states;
    if (states.size() < size_t(t.RowCount()))
        states.resize(size_t(t.RowCount()), kNoState);
    // A repeated value is blanked only on the first call for a cell and never at line offset 0,
    // where it is shown again. Row 0 has no row above to compare with.
    if (firstCall && lineOffset > 0 && row > 0) {
        // Both ends at 0, as ResetMergeStates leaves them, mean an empty range, so the first row
        // starts a new one instead of stretching it from row 0.
        if (t.m_mergeTouchedFirst >= t.m_mergeTouchedEnd) {
            t.m_mergeTouchedFirst = row;
            t.m_mergeTouchedEnd = row + 1;
        } else {
            t.m_mergeTouchedFirst = std::min(t.m_mergeTouchedFirst, row);
            t.m_mergeTouchedEnd = std::max(t.m_mergeTouchedEnd, row + 1);
        }
        std::uint8_t &state = states[size_t(row)];
        // A state is the next column expected to continue the run of repeats. A differing cell
        // doesn't advance it, so the columns to its right find a gap.
        if (text != stored(row - 1, column)) {
            if (state == kNoState)
                state = range.differState;
        } else {
            bool suppress = true;
            // Say column 0 repeats and sets the state to 1, then column 1 differs and leaves it at
            // 1. Column 2 then finds 1 instead of 2, and because column 1 is shown its value is
            // printed even if it repeats. If only hidden columns lie in the gap, the run goes on.
            if (state != kNoState && state != column) {
                bool shownBetween = t.m_bShowHidden != 0;
                for (int c = state; c < column && !shownBetween; ++c)
                    shownBetween = !t.m_pageHidden[size_t(c)];
                if (shownBetween)
                    suppress = false;
                else
                    state = std::uint8_t(column + 1);
            } else {
                // A column join moves the state past the joined columns: a join of 3 at column 2
                // with Marg[1] at 5 gives state 5. Without a join, the -1 returned leads to column
                // + 1.
                int n = t.FindColumnJoin(row, column, nullptr, nullptr, nullptr);
                const int clampLast = t.s.Marg[1];
                if (n >= 2 && clampLast > column + n)
                    n = clampLast - column - 1;
                state = std::uint8_t(std::clamp(n > 0 ? column + n : column + 1, 0, 254));
            }
            if (suppress) {
                duplicate = true;
                return QString();
            }
        }
    }
    // The cell covers the following rows of the page that repeat it and
    // every shown column before it in the range.
    if (page < 1 || page > int(t.m_pages.size()))
        return text;
    // The stretch ends with the page, so a group that continues on the next page gets a separate
    // box there.
    const CTblPrtObj::PAGEINF &e = t.m_pages[size_t(page - 1)];
    const int end = std::min(e.nFirstRow + e.nRows, t.RowCount());
    long long lines = 0;
    for (int r = row + 1; r < end; ++r) {
        bool same = true;
        // Columns to the left take part as well, so a cell never extends across a change in an
        // earlier shown column of its range.
        for (int i = std::max(range.first, 0); i <= column && same; ++i) {
            if (!t.ColumnShown(i))
                continue;
            if (stored(r, i) != stored(r - 1, i)) {
                same = false;
                break;
            }
            for (const COLMKETUGO &join : t.JoinsOfRows(r, r + 1)) {
                if (join.nRow > r)
                    break;
                if (join.nRow == r && join.nFirst < i && join.nFirst + join.nCount >= i) {
                    same = false;
                    break;
                }
            }
        }
        if (!same)
            break;
        // Rows can be several lines high; a row without a stored count is taken as one line.
        lines += r < int(t.m_lineCounts.size()) ? std::max(1, t.m_lineCounts[size_t(r)]) : 1;
    }
    const long long h = std::max(1, t.m_nRowPitch);
    // The box grows towards smaller y values. With a pitch of 20 and two repeating rows of 1 and 2
    // lines, bottom drops by 60. The arithmetic is 64-bit and clamped before it goes back to int.
    box.bottom = int(std::clamp<long long>(box.bottom - h * lines, -2000000000LL, 2000000000LL));
    return text;
}

// Tries the range in SinglMarg first, then the one in Marg, each with its own states. Either can
// blank the cell and set `duplicate`, or extend `box` downwards. Page 0 bypasses both and returns
// the stored text.
QString CTblPrtObj::GetCellText(bool &duplicate, RECT &box, int lineOffset, int row, int column,
                                int page, bool firstCall)
{
    duplicate = false;
    if (lineOffset < 0 || row < 0 || row >= RowCount() || column < 0 || column >= kColumns)
        return QString();
    // A cell past the row's stored ones reads as empty: no count asked first.
    const QString text = m_rows[size_t(row)][size_t(column)];
    // The second range, active when its first column is above 0.
    const int singleFirst = s.SinglMarg[0];
    const int singleLast = s.SinglMarg[1];
    if (page != 0 && singleFirst > 0 && column >= singleFirst && column <= singleLast) {
        if (!ColumnShown(column))
            return QString();
        // Starting the state of a first difference at singleFirst keeps columns left of this range
        // out of the gap test.
        MergeRange range{singleFirst, singleLast, &m_mergeB, std::uint8_t(singleFirst)};
        bool repeat = false;
        // The returned text can be dropped: unless the cell is a repeat, mergeCell hands back the
        // same text, and only the change to `box` matters.
        mergeCell(*this, range, text, repeat, box, lineOffset, row, column, page, firstCall);
        if (repeat) {
            duplicate = true;
            return QString();
        }
    }
    // A nonzero Marg[2] switches grouping off for this range.
    if (s.Marg[2] != 0 || column < s.Marg[0] || column > s.Marg[1] || page == 0)
        return text;
    // Leaving before mergeCell keeps a hidden column from setting the row's state, so a difference
    // nobody sees doesn't stop the shown columns after it from being grouped.
    if (firstCall && lineOffset > 0 && !ColumnShown(column))
        return QString();
    MergeRange range{s.Marg[0], s.Marg[1], &m_mergeA, 0};
    return mergeCell(*this, range, text, duplicate, box, lineOffset, row, column, page, firstCall);
}

// Pads on the side the text is aligned away from the cell's middle: appos 0 gets blanks after the
// text, appos 2 before it, other positions none. Columns whose flags are exactly 0x4 or 0x8 are
// left alone; a combination with other bits is still padded.
QString CTblPrtObj::ApplyAddSpace(int column, const QString &text) const
{
    const int count = std::clamp(s.AddSpace, 0, kMaxAddSpace);
    if (count == 0 || column < 0 || column >= kColumns)
        return text;
    const quint16 flags = m_columnFlags[size_t(column)];
    if (flags == 0x4 || flags == 0x8)
        return text;
    const QString pad(count, u' ');
    switch (s.appos[size_t(column)]) {
    case 0: return text + pad;
    case 2: return pad + text;
    default: return text;
    }
}

// The label column is settled first; of the others, only those with an entry of kind 10 get a
// text. That text is the nearest usable value at or above previousRow, passed through the column's
// macros.
QString CTblPrtObj::GetCarryForwardText(int previousRow, int column, int page, int restart)
{
    if (column == s.KurikosiColumn) {
        if (s.Kurikosi.isEmpty())
            return QStringLiteral("繰越");
        // The first comma separates two labels: A,B gives A up to page 1 and B from page 2 on.
        // Further commas stay in the second label.
        const qsizetype comma = s.Kurikosi.indexOf(u',');
        if (comma < 0)
            return s.Kurikosi;
        return page <= 1 ? s.Kurikosi.left(comma) : s.Kurikosi.mid(comma + 1);
    }
    const bool running = std::any_of(s.Cntrol.begin(), s.Cntrol.end(), [&](const CNTROL &e) {
        return e.nColumn == column && e.nKind == 10;
    });
    if (!running)
        return QString();
    // Nothing has been accumulated yet at the start or after a restart.
    if (previousRow < 0 || restart)
        return QStringLiteral("0");
    QString value;
    bool found = false;
    for (int r = std::min(previousRow, RowCount() - 1); r >= 0; --r) {
        const RowStore::Row cells = m_rows[size_t(r)];
        value = column < int(cells.size()) ? cells[size_t(column)] : QString();
        // Skips empty cells and those beginning with U+3000, the total mark, so a total line is
        // not taken for the running value.
        if (!value.isEmpty() && value.front() != QChar(0x3000)) {
            found = true;
            break;
        }
    }
    if (!found || !m_host.macros)
        return value;
    for (const CNTROL &entry : s.Cntrol) {
        if (entry.nColumn != column || entry.nKind != 9 || entry.text.isEmpty())
            continue;
        try {
            // Each macro starts from the value its predecessor left, so the order of the entries
            // matters. A result that isn't a number changes nothing.
            CMacroInterp context = CMacroInterp::InitForTableRow(value);
            const double number = context.Evaluate(prepareMacro(entry, false), previousRow + 1,
                                                   m_host.macros, 1);
            if (context.resultFlags & CMacroInterp::ResultNumber)
                value = formatMacroNumber(column, number);
        } catch (const MacroError &) {
            // The value read stays.
        }
    }
    return value;
}

// Runs every matching macro of the column in entry order and merges the results: flags accumulate,
// and for a field set twice the later macro wins. The macros all read the same row cells, not the
// text an earlier one produced.
CTblPrtObj::CellDecoration CTblPrtObj::EvalDecorationMacros(int row, int column,
                                                            MacroHost *macros, bool storedCells)
{
    CellDecoration out;
    if (!m_bDecorationColumns || !macros || row < 0 || row >= RowCount() || column < 0
        || column >= kColumns)
        return out;
    // The row's cells as the macro reads them: totalled columns without
    // their total mark.
    auto cellsOf = [this, storedCells](int r) {
        std::vector<QString> cells = m_rows[size_t(r)];
        if (storedCells)
            return cells;
        cells.resize(std::min<size_t>(cells.size(), size_t(kColumns)));
        // The mark comes off only in totalled columns; elsewhere a leading U+3000 belongs to the
        // text.
        for (size_t c = 0; c < cells.size(); ++c)
            if (m_totalled[c] && !cells[c].isEmpty() && cells[c].front() == QChar(0x3000))
                cells[c].remove(0, 1);
        return cells;
    };
    const std::vector<QString> cells = cellsOf(row);
    std::vector<QString> previous;
    std::vector<QString> next;
    // At the first or last row the neighbour stays empty and is passed as a count of 0 with a null
    // pointer.
    if (row > 0)
        previous = m_rows[size_t(row - 1)];
    if (row + 1 < RowCount())
        next = m_rows[size_t(row + 1)];
    for (const CNTROL &entry : s.Cntrol) {
        if (entry.nKind != 9 || entry.nColumn != column || entry.text.isEmpty())
            continue;
        try {
            CMacroInterp context = CMacroInterp::InitForTable(
                9, QStringLiteral("Table"), int(cells.size()), cells.data(), int(previous.size()),
                previous.empty() ? nullptr : previous.data(), int(next.size()),
                next.empty() ? nullptr : next.data(), std::span<const quint16>(m_columnFlags),
                column, -1);
            const double value = context.Evaluate(prepareMacro(entry, false), row + 1, macros, 1);
            const int flags = context.resultFlags;
            // Reached only when Evaluate returns, so a macro that throws there adds no flags and
            // earlier results survive.
            out.flags |= flags;
            // A numeric result takes precedence when both result flags are set.
            if (flags & CMacroInterp::ResultNumber) {
                out.text = formatMacroNumber(column, value);
            } else if (flags & CMacroInterp::ResultText) {
                out.text = context.textRegister;
                // For columns with flag 0x2 the text is reformatted with the pattern held in the
                // entry that m_columnEntry points to.
                if (m_columnFlags[size_t(column)] & 0x2)
                    out.text = FormatDateText(
                        out.text, s.Cntrol[size_t(m_columnEntry[size_t(column)])].text);
            }
            if (flags & CMacroInterp::TextColorSet)
                out.textColor = COLORREF(context.textColor);
            if (flags & CMacroInterp::FontNoSet)
                out.font = context.fontIndex;
            if (flags & CMacroInterp::FontStyleSet)
                out.style = context.fontStyle;
            if (flags & CMacroInterp::ColmJoinSet)
                out.join = context.colmJoin;
            // An alignment outside 0 to 2 becomes 0, and the flag still reports it as set.
            if (flags & CMacroInterp::DrawHPosSet)
                out.align = context.drawHPos >= 0 && context.drawHPos <= 2 ? context.drawHPos : 0;
            if (flags & CMacroInterp::DrawItemSet)
                out.drawItem = context.drawItemText;
            // The fill, the row's lines and the strike-out, where set.
            const auto take = [flags](int bit, auto &field, auto value) {
                if (flags & bit)
                    field = value;
            };
            take(CMacroInterp::PastColorSet, out.pastColor, COLORREF(context.pastColor));
            take(CMacroInterp::LineStyleSet, out.lineStyle, context.lineStyle);
            take(CMacroInterp::LineWidthSet, out.lineWidth, context.lineWidth);
            take(CMacroInterp::StrikeOutSet, out.strikeOut, context.strikeOut);
        } catch (const MacroError &) {
            // A failing decoration leaves the cell as it is; later macros still run.
        }
    }
    return out;
}

// Stores only what the flags say was set, so unset defaults in `deco` never become joins or line
// settings. Entries are appended without a search for existing ones; a second call for the same
// cell adds them again.
void CTblPrtObj::KeepDecorationLines(int row, int column, const CellDecoration &deco)
{
    if (deco.flags & CMacroInterp::ColmJoinSet) {
        COLMKETUGO join;
        join.nRow = row;
        join.nFirst = column;
        join.nCount = deco.join;
        m_pageJoins.push_back(join);
    }
    if (deco.flags & CMacroInterp::LineStyleSet)
        m_pageLineStyles.push_back({row, deco.lineStyle});
    if (deco.flags & CMacroInterp::LineWidthSet)
        m_pageLineWidths.push_back({row, deco.lineWidth});
}
