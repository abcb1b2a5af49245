// Column insert, delete and move on the table's column working copy (a copy
// of its settings), the write-back as one undo step, the column macros'
// references, and the fit of column widths to the sample data.

#include "engine/table/design/tablecolumns.h"

#include "engine/base/columnrefs.h"
#include "engine/base/texthelpers.h"
#include "engine/model/designhost.h"
#include "engine/table/design/tableareas.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <climits>

using namespace tabledesign;

namespace {

constexpr int kColumns = tablelimits::kColumns;
constexpr int kEntryLayout = 8;

int cellsBefore(const TBLSETTING::Cols<int> &widths, int column)
{
    int sum = 0;
    for (int j = 0; j < std::min(column, kColumns); ++j)
        sum += widths[size_t(j)] + 1;
    return sum;
}

// Opens slot p of a per-column array of `count` columns.
template <class T>
void openSlot(TBLSETTING::Cols<T> &a, int count, int p, T value)
{
    if (p < 0 || p >= kColumns)
        return;
    for (int k = std::min(count, kColumns - 1); k > p; --k)
        a[size_t(k)] = a[size_t(k - 1)];
    a[size_t(p)] = value;
}

// Closes slot a of a per-column array of `count` columns.
template <class T>
void closeSlot(TBLSETTING::Cols<T> &arr, int count, int a)
{
    if (a < 0 || a >= kColumns)
        return;
    const int last = std::min(count, kColumns) - 1;
    for (int k = a; k < last; ++k)
        arr[size_t(k)] = arr[size_t(k + 1)];
    if (last >= a)
        arr[size_t(last)] = T{};
}

// The four int arrays of an area at once, each with its new column's value.
void openSlots(int count, int p,
               std::initializer_list<std::pair<TBLSETTING::Cols<int> *, int>> arrays)
{
    for (const auto &[array, value] : arrays)
        openSlot(*array, count, p, value);
}

void closeSlots(int count, int a, std::initializer_list<TBLSETTING::Cols<int> *> arrays)
{
    for (TBLSETTING::Cols<int> *array : arrays)
        closeSlot(*array, count, a);
}

template <class T>
void shiftUp(std::vector<T> &list, int p)
{
    for (T &e : list)
        if (e.nColumn >= p)
            ++e.nColumn;
}

// The first entry of column a goes; later columns move down one place.
template <class T>
void removeShiftDown(std::vector<T> &list, int a)
{
    const auto it = std::find_if(list.begin(), list.end(), [a](const T &e) { return e.nColumn == a; });
    if (it != list.end())
        list.erase(it);
    for (T &e : list)
        if (e.nColumn > a)
            --e.nColumn;
}

// The per-column lists of each area, for one operation on all of them.
template <class F>
void titleLists(TBLSETTING &s, F f)
{
    f(s.TytlClmTxColor);
    f(s.TytlClmPsColor);
    f(s.TytlFont);
    f(s.TYTLDRAWCOLMTYP);
    f(s.TYTLCOLMVPOS);
}

template <class F>
void summaryLists(TBLSETTING &s, F f)
{
    f(s.BtmClmTxColor);
    f(s.BtmClmPsColor);
    f(s.BottomFont);
    f(s.BOTTOMDRAWCOLMTYP);
    f(s.BOTTOMCOLMVPOS);
}

// Kinsok and the cell offsets follow their columns as the others do.
template <class F>
void detailLists(TBLSETTING &s, F f)
{
    f(s.VerTxColor);
    f(s.VerPsColor);
    f(s.Kugiri);
    f(s.MeiFont);
    f(s.DRAWCOLMTYP);
    f(s.MojiTate);
    f(s.DrawMode);
    f(s.COLMVPOS);
    f(s.Kinsok);
    f(s.colmOffset);
}

void insertText(std::vector<QString> &texts, int count, int p, const QString &text)
{
    if (int(texts.size()) < count)
        texts.resize(size_t(count));
    texts.insert(texts.begin() + std::clamp(p, 0, int(texts.size())), text);
}

void eraseText(std::vector<QString> &texts, int a)
{
    if (a >= 0 && a < int(texts.size()))
        texts.erase(texts.begin() + a);
}

// The title or summary columns over deleted detail cells ending at cell f:
// the one ending there goes when it covered them alone, else it narrows;
// one reaching past them narrows.
template <class Remove>
void areaFollowsDelete(TBLSETTING::Cols<int> &widths, int areaCount, int f, int width,
                       Remove remove)
{
    int right = 0;
    for (int t = 0; t < std::clamp(areaCount, 0, kColumns); ++t) {
        right += widths[size_t(t)] + 1;
        if (right == f) {
            if (widths[size_t(t)] == width)
                remove(t);
            else
                widths[size_t(t)] -= width + 1;
            return;
        }
        if (right > f) {
            widths[size_t(t)] -= width + 1;
            return;
        }
    }
}

// The area operations below are the working copy's own (tablecolumns.h).
void titleFollowsDelete(TBLSETTING &s, int f, int width)
{
    areaFollowsDelete(s.tytllen, s.TytlcolmCnt, f, width,
                      [&](int t) { DeleteWorkTitleColumn(s, t); });
}

void summaryFollowsDelete(TBLSETTING &s, int f, int width)
{
    areaFollowsDelete(s.BottomLen, s.BottomColmCnt, f, width,
                      [&](int t) { DeleteWorkSummaryColumn(s, t); });
}

// A title column starting at cell c, where a new detail column of width w
// goes, gets a new one in front of it (its index is returned); one spanning
// the place widens (-1).
int titleFollowsInsert(TBLSETTING &s, int c, int w)
{
    int left = 0;
    for (int t = 0; t < std::clamp(s.TytlcolmCnt, 0, kColumns); ++t) {
        const int right = left + s.tytllen[size_t(t)] + 1;
        if (left == c) {
            InsertWorkTitleColumn(s, t, true);
            return t;
        }
        if (left < c && c < right) {
            s.tytllen[size_t(t)] += w + 1;
            return -1;
        }
        left = right;
    }
    return -1;
}

// A summary column ending at cell c: a one-to-one summary (as many columns
// as the `count` detail columns) gets a column of its own at detail column
// a, a spanning one widens; one containing the place widens.
void summaryFollowsInsert(TBLSETTING &s, int c, int w, int a, int count)
{
    int right = 0;
    for (int t = 0; t < std::clamp(s.BottomColmCnt, 0, kColumns); ++t) {
        right += s.BottomLen[size_t(t)] + 1;
        if (right == c) {
            if (s.BottomColmCnt == count)
                InsertWorkSummaryColumn(s, a);
            else
                s.BottomLen[size_t(t)] += w + 1;
            return;
        }
        if (right > c) {
            s.BottomLen[size_t(t)] += w + 1;
            return;
        }
    }
}

// Where column c of an area stands once its column `from` has moved to `to`.
int movedIndex(int c, int from, int to)
{
    if (c == from)
        return to;
    if (from < to && c > from && c <= to)
        return c - 1;
    if (to < from && c >= to && c < from)
        return c + 1;
    return c;
}

// Moves slot `from` of a sequence to `to`, the slots between closing up.
template <class Seq>
void moveSlot(Seq &a, int from, int to)
{
    const int size = int(a.size());
    if (from < 0 || to < 0 || from >= size || to >= size)
        return;
    if (from < to)
        std::rotate(a.begin() + from, a.begin() + from + 1, a.begin() + to + 1);
    else if (to < from)
        std::rotate(a.begin() + to, a.begin() + from, a.begin() + from + 1);
}

template <class T>
void followMove(std::vector<T> &list, int from, int to)
{
    for (T &e : list)
        e.nColumn = movedIndex(e.nColumn, from, to);
}

// The area column that covers the detail cells from e, w + 1 of them,
// exactly; -1 when none does.
int ownAreaColumn(const TBLSETTING::Cols<int> &widths, int areaCount, int e, int w)
{
    int left = 0;
    for (int t = 0; t < std::clamp(areaCount, 0, kColumns); ++t) {
        if (left == e && widths[size_t(t)] == w)
            return t;
        left += widths[size_t(t)] + 1;
        if (left > e)
            break;
    }
    return -1;
}

// The place among the other area columns where area column `own` lands
// when its cells start at cell c: an area column must start there, or c is
// the end of the area; -1 when c falls inside another area column.
int areaPlace(const TBLSETTING::Cols<int> &widths, int areaCount, int own, int c)
{
    int left = 0;
    int place = 0;
    for (int t = 0; t < std::clamp(areaCount, 0, kColumns); ++t) {
        if (t == own)
            continue;
        if (left == c)
            return place;
        if (left > c)
            return -1;
        left += widths[size_t(t)] + 1;
        ++place;
    }
    return left == c ? place : -1;
}


} // namespace

namespace tabledesign {

void InsertWorkTitleColumn(TBLSETTING &s, int p, bool wide)
{
    const int count = std::clamp(s.TytlcolmCnt, 0, kColumns);
    if (count >= kColumns || p < 0 || p > count)
        return;
    openSlots(count, p, {{&s.tytlappos, 0}, {&s.tytllen, wide ? kDefaultColumnWidth : 1},
                         {&s.TytlVDot, -1}, {&s.tytlFontKazari, 0}});
    insertText(s.titleTexts, count, p, QStringLiteral("Title %1").arg(p + 1));
    if (!wide) {
        // The narrow column takes its two cells from its neighbour.
        const int giver = p < count ? p + 1 : p - 1;
        if (giver >= 0 && giver <= count)
            s.tytllen[size_t(giver)] -= 2;
    }
    titleLists(s, [p](auto &list) { shiftUp(list, p); });
    // The caption bands follow their columns.
    shiftUp(s.tytlkeisen, p);
    ++s.TytlcolmCnt;
}

void DeleteWorkTitleColumn(TBLSETTING &s, int a)
{
    const int count = std::clamp(s.TytlcolmCnt, 0, kColumns);
    if (a < 0 || a >= count)
        return;
    closeSlots(count, a, {&s.tytlappos, &s.tytllen, &s.TytlVDot, &s.tytlFontKazari});
    eraseText(s.titleTexts, a);
    titleLists(s, [a](auto &list) { removeShiftDown(list, a); });
    std::vector<TYTLKEISENINFO> bands;
    for (TYTLKEISENINFO band : s.tytlkeisen) {
        if (band.nColumn == a)
            continue;
        if (band.nColumn < a && band.nColumn + band.nCount > a)
            --band.nCount;
        if (band.nColumn > a)
            --band.nColumn;
        bands.push_back(band);
    }
    s.tytlkeisen = std::move(bands);
    --s.TytlcolmCnt;
}

void InsertWorkSummaryColumn(TBLSETTING &s, int p)
{
    const int count = std::clamp(s.BottomColmCnt, 0, kColumns);
    if (count >= kColumns || p < 0 || p > count)
        return;
    openSlots(count, p, {{&s.BottomPos, 0}, {&s.BottomLen, kDefaultColumnWidth},
                         {&s.BottomTytlVDot, -1}, {&s.BottomFontKazari, 0}});
    openSlot(s.BottomSum, count, p, BOTTOMSUM{});
    insertText(s.bottomTexts, count, p, QStringLiteral("Bottom%1").arg(p + 1));
    summaryLists(s, [p](auto &list) { shiftUp(list, p); });
    ++s.BottomColmCnt;
}

void DeleteWorkSummaryColumn(TBLSETTING &s, int a)
{
    const int count = std::clamp(s.BottomColmCnt, 0, kColumns);
    if (a < 0 || a >= count)
        return;
    closeSlots(count, a, {&s.BottomPos, &s.BottomLen, &s.BottomTytlVDot, &s.BottomFontKazari});
    closeSlot(s.BottomSum, count, a);
    eraseText(s.bottomTexts, a);
    summaryLists(s, [a](auto &list) { removeShiftDown(list, a); });
    --s.BottomColmCnt;
}

void InsertWorkDetailColumn(TBLSETTING &s, int a, int w)
{
    const int count = std::clamp(s.colmCnt, 0, kColumns);
    if (count >= kColumns || a < 0 || a > count)
        return;
    if (w < 0)
        w = kDefaultColumnWidth;
    const int c = cellsBefore(s.len, a);
    openSlots(count, a, {{&s.appos, 0}, {&s.len, w}, {&s.VDOT, -1}, {&s.FontKazari, 0}});
    titleFollowsInsert(s, c, w);
    summaryFollowsInsert(s, c, w, a, count);
    detailLists(s, [a](auto &list) { shiftUp(list, a); });
    for (CNTROL &e : s.Cntrol)
        if (e.nKind == 8 || e.nKind == 9)
            RenumberMacroColumns(e.text, false, 1, a, 0, count);
    shiftUp(s.Cntrol, a);
    for (SYOUKEI &rec : s.Syoukei) {
        for (int &b : rec.breakColumns)
            if (b != 0 && b > a)
                ++b;
        if (rec.nCaptionColumn != 9999 && rec.nCaptionColumn >= a)
            ++rec.nCaptionColumn;
        // The bytes are read by 0-based column: they follow their columns.
        for (int k = kColumns - 1; k > a; --k)
            rec.calc[size_t(k)] = rec.calc[size_t(k - 1)];
        if (a < kColumns)
            rec.calc[size_t(a)] = 0;
        for (RATIOENTRY &r : rec.ratios) {
            if (r.nTotalColumn > a)
                ++r.nTotalColumn;
            if (r.nRatioColumn > a)
                ++r.nRatioColumn;
        }
    }
    for (int t = 0; t < std::clamp(s.BottomColmCnt, 0, kColumns); ++t) {
        BOTTOMSUM &sum = s.BottomSum[size_t(t)];
        if (sum.nKind == 1 && sum.nColumn >= a)
            ++sum.nColumn;
    }
    for (int m = 0; m < std::clamp(s.splitCount, 0, 2); ++m)
        if (s.splitPos[size_t(m)] >= a)
            ++s.splitPos[size_t(m)];
    ++s.colmCnt;
}

int DeleteWorkDetailColumn(TBLSETTING &s, int a, bool move)
{
    const int count = std::clamp(s.colmCnt, 0, kColumns);
    if (a < 0 || a >= count)
        return 0;
    const int width = s.len[size_t(a)];
    const int f = cellsBefore(s.len, a) + width + 1;
    titleFollowsDelete(s, f, width);
    summaryFollowsDelete(s, f, width);
    closeSlots(count, a, {&s.appos, &s.len, &s.VDOT, &s.FontKazari});
    detailLists(s, [a](auto &list) { removeShiftDown(list, a); });
    std::erase_if(s.Cntrol, [a](const CNTROL &e) { return e.nColumn == a; });
    int broken = 0;
    for (CNTROL &e : s.Cntrol) {
        if (e.nKind != 8 && e.nKind != 9)
            continue;
        if (RenumberMacroColumns(e.text, move, 0, a, 0, count) == 0 && !move)
            ++broken;
        if (e.nColumn > a)
            --e.nColumn;
    }
    for (CNTROL &e : s.Cntrol)
        if ((e.nKind != 8 && e.nKind != 9) && e.nColumn > a)
            --e.nColumn;
    for (SYOUKEI &rec : s.Syoukei) {
        // A break column naming the deleted column goes; the later ones close up.
        std::array<int, tablelimits::kBreakColumns> kept{};
        size_t n = 0;
        for (int b : rec.breakColumns) {
            if (b == 0 || b == a + 1)
                continue;
            kept[n++] = b > a + 1 ? b - 1 : b;
        }
        rec.breakColumns = kept;
        if (rec.nCaptionColumn != 9999 && rec.nCaptionColumn > a)
            --rec.nCaptionColumn;
        for (int k = a; k < kColumns - 1; ++k)
            rec.calc[size_t(k)] = rec.calc[size_t(k + 1)];
        rec.calc[size_t(kColumns - 1)] = 0;
        std::array<RATIOENTRY, tablelimits::kRatios> ratios{};
        size_t r = 0;
        for (RATIOENTRY e : rec.ratios) {
            if (e.nTotalColumn == 0 && e.nRatioColumn == 0)
                continue;
            if (e.nTotalColumn == a + 1 || e.nRatioColumn == a + 1)
                continue;
            if (e.nTotalColumn > a + 1)
                --e.nTotalColumn;
            if (e.nRatioColumn > a + 1)
                --e.nRatioColumn;
            ratios[r++] = e;
        }
        rec.ratios = ratios;
    }
    for (int t = 0; t < std::clamp(s.BottomColmCnt, 0, kColumns); ++t) {
        BOTTOMSUM &sum = s.BottomSum[size_t(t)];
        if (sum.nKind != 1)
            continue;
        if (sum.nColumn == a)
            sum.nKind = 0;
        else if (sum.nColumn > a)
            --sum.nColumn;
    }
    for (int m = 0; m < std::clamp(s.splitCount, 0, 2); ++m)
        if (s.splitPos[size_t(m)] >= a && s.splitPos[size_t(m)] > 0)
            --s.splitPos[size_t(m)];
    --s.colmCnt;
    return broken;
}

void MoveWorkDetailColumn(TBLSETTING &s, int from, int to)
{
    const int count = std::clamp(s.colmCnt, 0, kColumns);
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    const int w = s.len[size_t(from)];
    const int e = cellsBefore(s.len, from);
    TBLSETTING::Cols<int> widthsAfter = s.len;
    moveSlot(widthsAfter, from, to);
    const int c = cellsBefore(widthsAfter, to);

    // The title column over the moved column alone goes with it, text and
    // all, where a title column starts at the new place; otherwise the
    // title area narrows over the old place and widens over the new one.
    const int ownTitle = ownAreaColumn(s.tytllen, s.TytlcolmCnt, e, w);
    const int titleTo = ownTitle >= 0 ? areaPlace(s.tytllen, s.TytlcolmCnt, ownTitle, c) : -1;
    if (titleTo >= 0) {
        const int titles = std::clamp(s.TytlcolmCnt, 0, kColumns);
        if (int(s.titleTexts.size()) < titles)
            s.titleTexts.resize(size_t(titles));
        for (TBLSETTING::Cols<int> *a : {&s.tytlappos, &s.tytllen, &s.TytlVDot, &s.tytlFontKazari})
            moveSlot(*a, ownTitle, titleTo);
        moveSlot(s.titleTexts, ownTitle, titleTo);
        titleLists(s, [&](auto &list) { followMove(list, ownTitle, titleTo); });
        followMove(s.tytlkeisen, ownTitle, titleTo);
    } else {
        titleFollowsDelete(s, e + w + 1, w);
        const int made = titleFollowsInsert(s, c, w);
        if (made >= 0)
            s.tytllen[size_t(made)] = w;
    }
    // The summary area the same, with the column's calculation.
    const int ownSummary = ownAreaColumn(s.BottomLen, s.BottomColmCnt, e, w);
    const int summaryTo =
        ownSummary >= 0 ? areaPlace(s.BottomLen, s.BottomColmCnt, ownSummary, c) : -1;
    if (summaryTo >= 0) {
        const int sums = std::clamp(s.BottomColmCnt, 0, kColumns);
        if (int(s.bottomTexts.size()) < sums)
            s.bottomTexts.resize(size_t(sums));
        for (TBLSETTING::Cols<int> *a :
             {&s.BottomPos, &s.BottomLen, &s.BottomTytlVDot, &s.BottomFontKazari})
            moveSlot(*a, ownSummary, summaryTo);
        moveSlot(s.BottomSum, ownSummary, summaryTo);
        moveSlot(s.bottomTexts, ownSummary, summaryTo);
        summaryLists(s, [&](auto &list) { followMove(list, ownSummary, summaryTo); });
    } else {
        summaryFollowsDelete(s, e + w + 1, w);
        summaryFollowsInsert(s, c, w, to, count - 1);
    }

    // The detail column with everything that names it.
    for (TBLSETTING::Cols<int> *a : {&s.appos, &s.len, &s.VDOT, &s.FontKazari})
        moveSlot(*a, from, to);
    detailLists(s, [&](auto &list) { followMove(list, from, to); });
    for (CNTROL &entry : s.Cntrol) {
        if (entry.nKind == 8 || entry.nKind == 9) {
            RenumberMacroColumns(entry.text, true, 0, from, 0, count);
            RenumberMacroColumns(entry.text, false, 1, to, 0, count - 1);
            RenumberMacroColumns(entry.text, false, 2, from, to, count);
        }
    }
    followMove(s.Cntrol, from, to);
    const auto movedNumber = [&](int n) {  // 1-based, 0 none
        return n >= 1 && n <= count ? movedIndex(n - 1, from, to) + 1 : n;
    };
    for (SYOUKEI &rec : s.Syoukei) {
        for (int &b : rec.breakColumns)
            b = movedNumber(b);
        if (rec.nCaptionColumn >= 0 && rec.nCaptionColumn < count)
            rec.nCaptionColumn = movedIndex(rec.nCaptionColumn, from, to);
        moveSlot(rec.calc, from, to);
        for (RATIOENTRY &r : rec.ratios) {
            r.nTotalColumn = movedNumber(r.nTotalColumn);
            r.nRatioColumn = movedNumber(r.nRatioColumn);
        }
    }
    for (int t = 0; t < std::clamp(s.BottomColmCnt, 0, kColumns); ++t) {
        BOTTOMSUM &sum = s.BottomSum[size_t(t)];
        if (sum.nKind == 1 && sum.nColumn >= 0 && sum.nColumn < count)
            sum.nColumn = movedIndex(sum.nColumn, from, to);
    }
}

void FrameFollowsColumns(CTblPrtObj &table)
{
    table.UpdateTableWidth();
    if (table.m_rect.right >= table.m_rect.left)
        table.m_rect.right = int(std::clamp<long long>(
            (long long)table.m_rect.left + table.m_nTableWidth, INT_MIN, INT_MAX));
}

int WidestSampleText(const CTblPrtObj &table, int column)
{
    int widest = 0;
    for (int r = 0; r < table.RowCount(); ++r) {
        if (table.IsPageBreakRow(r))
            continue;
        const auto row = table.m_rows[size_t(r)];
        if (column < int(row.size()) && !row[size_t(column)].isEmpty())
            widest = std::max(widest, GetDisplayWidth(row[size_t(column)]) + 1);
    }
    return widest;
}

} // namespace tabledesign

// ---------------------------------------------------------------- the table

int CTblPrtObj::CommitColumnLayout(const TBLSETTING &wanted)
{
    // Each area's setters and lists record what they change under the
    // caller's step: one undo gives every list, record and macro text back.
    return WriteBackColumnLayout(*this, wanted);
}

void CTblPrtObj::AfterColumnLayoutChange()
{
    ClearTableLink();
    PrepareBreakColumns();
    BuildColumnFlags();
    FrameFollowsColumns(*this);
    FillSampleRows();
    if (Document()) {
        Document()->SetModified();
        Document()->InvalidateAll();
    }
}

int CTblPrtObj::InsertDetailColumns(int count, int position, int width)
{
    if (count <= 0 || position < 0 || position > s.colmCnt)
        return 0;
    TBLSETTING work = s;
    for (int d = 0; d < count; ++d) {
        if (work.colmCnt >= kMaxAreaColumns) {
            if (Document())
                Document()->ShowMessage(
                    QStringLiteral("列の総数が%1以上になったので中止しました。").arg(kMaxAreaColumns));
            return 0;
        }
        InsertWorkDetailColumn(work, position + d, width);
    }
    return CommitColumnLayout(work);
}

int CTblPrtObj::DeleteDetailColumn(int column, bool move)
{
    if (column < 0 || column >= s.colmCnt || s.colmCnt <= 1)
        return 0;
    TBLSETTING work = s;
    const int broken = DeleteWorkDetailColumn(work, column, move);
    if (broken > 0 && Document())
        Document()->ShowMessage(BrokenMacroColumnsMessage(broken));
    return CommitColumnLayout(work);
}

int CTblPrtObj::MoveDetailColumn(int from, int to)
{
    if (from < 0 || from >= s.colmCnt || to < 0 || to >= s.colmCnt || from == to)
        return 0;
    TBLSETTING work = s;
    MoveWorkDetailColumn(work, from, to);
    return CommitColumnLayout(work);
}

int CTblPrtObj::InsertTitleColumns(int count, int position)
{
    if (count <= 0 || position < 0 || position > s.TytlcolmCnt)
        return 0;
    TBLSETTING work = s;
    for (int i = 0; i < count; ++i) {
        const int at = position + i;
        if (at < work.TytlcolmCnt && work.tytllen[size_t(at)] < 4) {
            if (Document())
                Document()->ShowMessage(QStringLiteral(
                    "列の挿入幅の余裕がないため、挿入を途中で中止しました。"));
            break;
        }
        if (work.TytlcolmCnt >= kMaxAreaColumns) {
            if (Document())
                Document()->ShowMessage(
                    QStringLiteral("列の総数が%1以上になったので中止しました。").arg(kMaxAreaColumns));
            break;
        }
        InsertWorkTitleColumn(work, at, false);
    }
    // Columns inserted before a stop stay.
    if (work.TytlcolmCnt == s.TytlcolmCnt)
        return 0;
    return CommitColumnLayout(work);
}

int CTblPrtObj::DeleteTitleColumn(int column)
{
    if (column < 0 || column >= s.TytlcolmCnt || s.TytlcolmCnt <= 1)
        return 0;
    TBLSETTING work = s;
    DeleteWorkTitleColumn(work, column);
    return CommitColumnLayout(work);
}

int CTblPrtObj::FitColumnWidth(int column)
{
    if (column < 0 || column >= std::min(s.colmCnt, tablelimits::kColumns))
        return 0;
    if (columnEntry(s.DRAWCOLMTYP, column, s.drawTypeDetail) != 0)
        return 0;
    const int widest = WidestSampleText(*this, column);
    const int old = s.len[size_t(column)];
    if (widest <= 0 || widest == old)
        return 0;
    const int step = m_undo.CurrentStep();
    const int d = widest - old;
    m_undo.RecordInt9(kEntryLayout, &s.len[size_t(column)], this, step);
    s.len[size_t(column)] = widest;
    const int e = cellsBefore(s.len, column);
    // The title and summary columns over the column's left edge widen with it.
    int right = 0;
    for (int t = 0; t < std::min(s.TytlcolmCnt, tablelimits::kColumns); ++t) {
        right += s.tytllen[size_t(t)] + 1;
        if (right > e) {
            m_undo.RecordInt9(kEntryLayout, &s.tytllen[size_t(t)], this, step);
            s.tytllen[size_t(t)] += d;
            break;
        }
    }
    right = 0;
    for (int t = 0; t < std::min(s.BottomColmCnt, tablelimits::kColumns); ++t) {
        right += s.BottomLen[size_t(t)] + 1;
        if (right == e)
            break;
        if (right > e) {
            m_undo.RecordInt9(kEntryLayout, &s.BottomLen[size_t(t)], this, step);
            s.BottomLen[size_t(t)] += d;
            break;
        }
    }
    return 1;
}

int CTblPrtObj::FitColumnWidths(bool all)
{
    int changed = 0;
    if (all) {
        for (int c = 0; c < std::min(s.colmCnt, tablelimits::kColumns); ++c)
            changed |= FitColumnWidth(c);
    } else if (m_nLinkColumn != kNoLinkColumn) {
        changed = FitColumnWidth(m_nLinkColumn);
    }
    if (!changed)
        return 0;
    FrameFollowsColumns(*this);
    FillSampleRows();
    if (Document()) {
        Document()->SetModified();
        Document()->InvalidateAll();
    }
    return 1;
}
