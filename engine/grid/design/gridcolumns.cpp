// Column insert and delete of a grid on its column working copy, and the
// write-back: only what differs is recorded, all under the caller's step,
// per-column lists as whole lists.

#include "engine/grid/design/gridcolumns.h"

#include "engine/base/columnrefs.h"
#include "engine/grid/design/gridlists_p.h"
#include "engine/model/designhost.h"
#include "engine/model/objectowner.h"
#include "engine/model/printobjs_p.h"

#include <algorithm>
#include <type_traits>

using printobj::setField;
using printobj::setText;

namespace {

using G = GRIDDEFAULT;
using namespace gridlists;

constexpr int kColumns = grid::kMaxColumns;
constexpr int kNewColumnWidth = 10;
// An undo kind whose restore builds the sample rows again.
constexpr int kUndoSampleSetting = 8;

// Opens slot p of a per-column array of `count` columns.
template <class T>
void openSlot(std::array<T, kColumns> &a, int count, int p, const T &value)
{
    // Copying runs from the top down so that no value is overwritten before it has moved. With
    // count 3 and p 1, slot 2 goes to 3, slot 1 to 2, and slot 1 takes the value. In a full array
    // the last value drops out.
    for (int k = std::min(count, kColumns - 1); k > p; --k)
        a[size_t(k)] = a[size_t(k - 1)];
    a[size_t(p)] = value;
}

// Closes slot p; the freed last slot takes `value`.
template <class T>
void closeSlot(std::array<T, kColumns> &a, int count, int p, const T &value)
{
    // With count 3 and p 1, slot 2 moves to 1 and slot 2 takes the value. A p beyond the last used
    // slot changes nothing.
    const int last = std::min(count, kColumns) - 1;
    for (int k = p; k < last; ++k)
        a[size_t(k)] = a[size_t(k + 1)];
    if (last >= p)
        a[size_t(last)] = value;
}

// Every list keyed by a column, the per-column bytes included.
template <class F>
void columnLists(G &g, F f)
{
    // Insert and delete both walk this one enumeration, so a list added here follows its column in
    // both. It also needs its line in ApplyColumnCopy, or the change stays in the working copy.
    // Group titles and controls are absent because they need more than a plain shift.
    f(g.MeiFont);
    f(g.TytlFont);
    f(g.VerTxColor);
    f(g.VerPsColor);
    f(g.TytlClmTxColor);
    f(g.TytlClmPsColor);
    f(g.Kugiri);
    f(g.TytlColmVpos);
    f(g.TytlDrawColmTyp);
    f(g.ColmVpos);
    f(g.DrawColmTyp);
    f(g.MojiTate);
    f(g.DrawMode);
    f(g.Kinsok);
    f(g.colmOffset);
}

// An entry at p itself moves as well, which leaves the new column without entries in the list.
template <class T>
void shiftUp(std::vector<T> &list, int p)
{
    for (T &e : list)
        if (e.column >= p)
            ++e.column;
}

template <class T>
void removeShiftDown(std::vector<T> &list, int p)
{
    // Erasing has to come before the shift: an entry of column p + 1 becomes p in the loop and
    // would otherwise be erased too.
    std::erase_if(list, [p](const T &e) { return e.column == p; });
    for (T &e : list)
        if (e.column > p)
            --e.column;
}

} // namespace

void GridInsertColumns(GRIDDEFAULT &g, int c)
{
    // The clamp keeps the array indexes in range whatever count the settings hold. A c equal to
    // the count appends a column.
    const int count = std::clamp(g.colmCnt, 0, kColumns);
    if (count >= kColumns || c < 0 || c > count)
        return;
    openSlot(g.titles, count, c, QStringLiteral("Title %1").arg(c + 1));
    openSlot(g.tytlappos, count, c, 0);
    openSlot(g.appos, count, c, 0);
    openSlot(g.len, count, c, kNewColumnWidth);
    openSlot(g.flexcolmlen, count, c, 0);
    openSlot(g.VDOT, count, c, -1);
    openSlot(g.tytlFontKazari, count, c, 0);
    openSlot(g.FontKazari, count, c, 0);
    columnLists(g, [c](auto &list) { shiftUp(list, c); });
    // A group title over the place widens; later ones move with their columns.
    for (grid::TYTLKEISENINFO &e : g.TytlKeisen) {
        // A group over columns 2 to 4 (first 2, count 3) moves to first 3 for an insert at 2,
        // grows to count 4 for one at 4, and stays as it is for one at 5.
        if (e.first >= c)
            ++e.first;
        else if (e.first + e.count > c)
            ++e.count;
    }
    // Only controls of kinds 8 and 9 have column references renumbered in their text. The count
    // passed is the one before the insert.
    for (grid::CNTROL &e : g.Cntrol)
        if (e.kind == 8 || e.kind == 9)
            RenumberMacroColumns(e.text, false, 1, c, 0, count);
    shiftUp(g.Cntrol, c);
    ++g.colmCnt;
}

int GridDeleteColumns(GRIDDEFAULT &g, int c)
{
    const int count = std::clamp(g.colmCnt, 0, kColumns);
    if (c < 0 || c >= count)
        return 0;
    closeSlot(g.titles, count, c, QString());
    closeSlot(g.tytlappos, count, c, 0);
    closeSlot(g.appos, count, c, 0);
    closeSlot(g.len, count, c, 0);
    closeSlot(g.flexcolmlen, count, c, 0);
    closeSlot(g.VDOT, count, c, 0);
    closeSlot(g.tytlFontKazari, count, c, 0);
    closeSlot(g.FontKazari, count, c, 0);
    columnLists(g, [c](auto &list) { removeShiftDown(list, c); });
    // A group title narrows by the column; one over that column alone goes.
    std::vector<grid::TYTLKEISENINFO> groups;
    for (grid::TYTLKEISENINFO e : g.TytlKeisen) {
        // For a group with first 2 and count 3, deleting column 2, 3 or 4 leaves first 2 and count
        // 2, while deleting column 1 gives first 1 and count 3.
        if (e.first <= c && c < e.first + e.count) {
            if (e.count <= 1)
                continue;
            --e.count;
        } else if (e.first > c) {
            --e.first;
        }
        groups.push_back(e);
    }
    g.TytlKeisen = std::move(groups);
    // The column's own controls go first, so that their macros are not counted as broken below.
    std::erase_if(g.Cntrol, [c](const grid::CNTROL &e) { return e.column == c; });
    int broken = 0;
    for (grid::CNTROL &e : g.Cntrol) {
        // A result of 0 counts the macro as broken, once per control. The renumbering runs for
        // each remaining macro, also those of columns left of the deleted one.
        if ((e.kind == 8 || e.kind == 9) && RenumberMacroColumns(e.text, false, 0, c, 0, count) == 0)
            ++broken;
        if (e.column > c)
            --e.column;
    }
    --g.colmCnt;
    return broken;
}

int CGridObj::ApplyColumnCopy(const GRIDDEFAULT &w)
{
    const int count = std::clamp(w.colmCnt, 0, kColumns);
    // Results are gathered with |= and not ||, so each write-back step runs even after an earlier
    // one has reported a change.
    int changed = 0;
    // The flexible widths travel with their columns; the column count's
    // change then gives a new one its width.
    for (int c = 0; c < count; ++c)
        changed |= setField(m_undo, this, kUndoSampleSetting, d.flexcolmlen[size_t(c)],
                            w.flexcolmlen[size_t(c)]);
    // Cuts a fixed-size array to its used columns, the form in which ApplyColumns and
    // ApplyFontStyles take their values.
    auto columnsOf = [count](const auto &array) {
        return std::vector<std::decay_t<decltype(array[0])>>(array.begin(), array.begin() + count);
    };
    changed |= ApplyColumns(w.colmCnt, columnsOf(w.titles), columnsOf(w.tytlappos),
                            columnsOf(w.appos), columnsOf(w.VDOT), columnsOf(w.len));
    changed |= ApplyFontStyles(2, count, columnsOf(w.tytlFontKazari));
    changed |= ApplyFontStyles(3, count, columnsOf(w.FontKazari));
    // The type and the two selectors together tell the lists apart, so no two lines below may
    // share the same three values.
    auto list = [&](auto member, int type, int selector1, int selector2) {
        changed |= replaceList(*this, member, w.*member, type, selector1, selector2);
    };
    list(&G::TytlFont, kListFonts, 1, 0);
    list(&G::MeiFont, kListFonts, 2, 0);
    list(&G::TytlClmTxColor, kListColours, 1, 0);
    list(&G::TytlClmPsColor, kListColours, 1, 1);
    list(&G::VerTxColor, kListColours, 2, 0);
    list(&G::VerPsColor, kListColours, 2, 1);
    list(&G::Kugiri, kListSeparators, 0, 0);
    list(&G::TytlKeisen, kListGroupTitles, 0, 0);
    list(&G::Cntrol, kListControls, 0, 0);
    list(&G::TytlDrawColmTyp, kListColumnValues, 1, 0);
    list(&G::TytlColmVpos, kListColumnValues, 1, 1);
    list(&G::DrawColmTyp, kListColumnValues, 2, 0);
    list(&G::ColmVpos, kListColumnValues, 2, 1);
    list(&G::MojiTate, kListColumnValues, 2, 2);
    list(&G::DrawMode, kListColumnValues, 2, 3);
    list(&G::Kinsok, kListColumnValues, 2, 4);
    list(&G::colmOffset, kListOffsets, 2, 0);
    if (!changed)
        return 0;
    // The total width is computed from the columns now in d, so it has to follow the writes above.
    setField(m_undo, this, kUndoSampleSetting, d.TotalWidth, ColumnEdge(ColumnCount()));
    // The picked column may be gone or another one now.
    ClearTableLink();
    EditColumn = -1;
    PrepareColumnAttributes();
    MakeSampleData();
    return 1;
}

int CGridObj::InsertColumns(int count, int position)
{
    if (count <= 0 || position < 0 || position > std::clamp(d.colmCnt, 0, kColumns))
        return 0;
    // All inserts go to this copy and d stays untouched until ApplyColumnCopy, so several columns
    // are written back at once.
    GRIDDEFAULT work = d;
    int inserted = 0;
    for (int i = 0; i < count; ++i) {
        // The limit is tested here because GridInsertColumns returns without a sign when the copy
        // is full, and the column would still be counted as inserted.
        if (work.colmCnt >= kColumns) {
            if (DesignHost *view = Owner ? Owner->DesignView() : nullptr)
                view->ShowMessage(
                    QStringLiteral("列の総数が%1以上になったので中止しました。").arg(kColumns));
            break;
        }
        // Adding i keeps the new columns in order: two at position 3 become "Title 4" and "Title
        // 5".
        GridInsertColumns(work, position + i);
        ++inserted;
    }
    // The columns inserted before a stop stay.
    if (inserted == 0 || !ApplyColumnCopy(work))
        return 0;
    return inserted;
}

int CGridObj::DeleteColumn(int column)
{
    // The last remaining column cannot be deleted.
    if (column < 0 || column >= std::clamp(d.colmCnt, 0, kColumns) || d.colmCnt <= 1)
        return 0;
    GRIDDEFAULT work = d;
    const int broken = GridDeleteColumns(work, column);
    // The message only informs; the deletion goes ahead, with or without a view to show it.
    if (broken > 0)
        if (DesignHost *view = Owner ? Owner->DesignView() : nullptr)
            view->ShowMessage(BrokenMacroColumnsMessage(broken));
    return ApplyColumnCopy(work);
}
