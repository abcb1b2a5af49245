/*
 * Fills the property sheet's column working copy from parallel arrays, and binds the shared column
 * pages to the table settings. The array setters cut each count to the fixed capacity before they
 * copy, so a stored count never runs past its array; entries beyond the count keep what they held.
 * The binding stores addresses inside the same object, so a copied or moved object would still
 * point at the old one's lists. The free functions at the end keep no state and only adjust or
 * judge the values passed in.
 */
#include "designer/props/sheetworkcopy.h"

#include "engine/chart/graphrecords.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A negative count becomes 0, so the loops and copies that follow do nothing; -2 gives 0.
int clampCount(int count)
{
    return std::clamp(count, 0, ColumnWorkCopy::kColumns);
}

} // namespace

// A null array is allowed and gives empty titles or zeros for its field, so nothing from an
// earlier fill survives within the count.
void SheetColumnCopy::SetSheetColumnTitles(int count, const QString *titleTexts,
                                           const std::uint8_t *first,
                                           const std::uint8_t *second,
                                           const std::int16_t *widths)
{
    titleCount = clampCount(count);
    for (int i = 0; i < titleCount; ++i) {
        TitleColumn &t = titles[size_t(i)];
        t.title = titleTexts ? titleTexts[i] : QString();
        t.first = first ? first[i] : 0;
        t.second = second ? second[i] : 0;
        t.width = widths ? widths[i] : 0;
    }
}

void SheetColumnCopy::SetSheetColumnFlags(int count, const std::uint8_t *first,
                                          const std::int16_t *widths,
                                          const std::uint8_t *second)
{
    detailCount = clampCount(count);
    for (int i = 0; i < detailCount; ++i) {
        DetailColumn &d = details[size_t(i)];
        d.first = first ? first[i] : 0;
        d.width = widths ? widths[i] : 0;
        d.second = second ? second[i] : 0;
    }
}

// The result is the length asked for, not the number of bytes copied: a length of 80 copies 70
// bytes and still returns 80.
int SheetColumnCopy::SetSheetByteArray(int which, int length, const std::uint8_t *bytes)
{
    if (which < 0 || which > 2 || !bytes)
        return length;
    const int n = clampCount(length);
    std::copy(bytes, bytes + n, byteLists[size_t(which)].begin());
    return length;
}

void SheetColumnCopy::SetSheetShortArrays(int count, const std::int16_t *list, int count2,
                                          const std::int16_t *list2a,
                                          const std::int16_t *list2b)
{
    // The count is taken over even when the list is null; the positions already stored then stay.
    // The two second lists share one count.
    positionCount = clampCount(count);
    if (list)
        std::copy(list, list + positionCount, positions.begin());
    positionCount2 = clampCount(count2);
    if (list2a)
        std::copy(list2a, list2a + positionCount2, positions2a.begin());
    if (list2b)
        std::copy(list2b, list2b + positionCount2, positions2b.begin());
}

void SheetColumnCopy::SetSheetMergeData(int start, int end, int interval, int lineKind,
                                        int width, int start2, int end2)
{
    merge.start = start;
    merge.end = end;
    merge.interval = interval;
    merge.lineKind = lineKind;
    // A negative width becomes an empty text, while 0 is kept as "0".
    merge.width = width < 0 ? QString() : QString::number(width);
    merge.start2 = start2;
    merge.end2 = end2;
}

void SheetColumnCopy::BindCommonPagesToTable()
{
    TBLSETTING &w = table.s;
    // Clearing first drops bindings left by another launcher, including the grid flag.
    common = {};
    common.controls = &w.Cntrol;
    common.separators = &w.Kugiri;
    common.titleLines = &w.tytlkeisen;
    common.textDisplay = &w.DRAWCOLMTYP;
    // The pages get the address, not the value, so they see later changes to the table's column
    // count.
    common.columnCount = &w.colmCnt;
    common.titleHeight = &w.TytlHi;
    common.splitCount = &w.splitCount;
    // The first range is 1-based on the page.
    SetSheetMergeData(w.Marg[0] + 1, w.Marg[1] + 1, w.Marg[2], w.Marg[3], w.Marg[4],
                      w.SinglMarg[0], w.SinglMarg[1]);
}

void SheetColumnCopy::SetColumnTexts(int column, const QString &first, const QString &second,
                                     const QString &third, const QString &fourth, int value)
{
    if (column < 0 || column >= kColumns)
        return;
    ColumnTexts &t = texts[size_t(column)];
    t.first = first.left(kLongText);
    t.second = second.left(kLongText);
    t.third = third.left(kShortText);
    t.fourth = fourth.left(kMiddleText);
    t.value = value;
}

// Null pointers are skipped. A value outside its range falls to the default, not to the nearest
// limit: 91 rows become 3, not 90.
void ClampPdf417Values(int *rows, int *columns, int *level)
{
    if (rows && *rows != -1 && (*rows < 3 || *rows > 90))
        *rows = 3;
    if (columns && *columns != -1 && (*columns < 1 || *columns > 30))
        *columns = 1;
    if (level && *level != -1 && *level >= 9)
        *level = 0;
}

int HasSeriesFirstFlag(const std::vector<SUBSIDI> &series)
{
    return std::any_of(series.begin(), series.end(),
                       [](const SUBSIDI &s) { return s.Marker == 1; })
               ? 1
               : 0;
}

RECT ComputeLabelRect(const RECT &r, const RECT &q, int mode)
{
    RECT out = r;
    const int rw = std::abs(r.right - r.left);
    // Heights are differences of distances from zero, so they are positive when the bottom lies
    // farther from zero than the top: top -100 and bottom -300 give 200.
    const int rh = std::abs(r.bottom) - std::abs(r.top);
    const int qw = std::abs(q.right - q.left);
    const int qh = std::abs(q.bottom) - std::abs(q.top);
    switch (mode) {
    case 1: out.left = q.left; out.right = q.left + rw; break;
    // Centres R across Q: with Q from 0 to 200 and R 100 wide, left is 200 - 50 - 100 = 50 and
    // right is 150.
    case 2:
        out.left = q.right - rw / 2 - qw / 2;
        out.right = q.right + rw / 2 - qw / 2;
        break;
    case 3: out.right = q.right; out.left = q.right - rw; break;
    case 4: out.top = q.top; out.bottom = q.top - rh; break;
    case 5:
        // With Q from -100 to -300 and R 100 high, top is -100 + 50 - 100 = -150 and bottom is
        // -250.
        out.top = q.top + rh / 2 - qh / 2;
        out.bottom = q.top - rh / 2 - qh / 2;
        break;
    case 6: out.bottom = q.bottom; out.top = q.bottom + rh; break;
    case 7: out.right = out.left + qw; break;
    case 8: out.bottom = out.top + std::abs(q.top) - std::abs(q.bottom); break;
    case 9:
        out.right = out.left + qw;
        out.bottom = out.top + std::abs(q.top) - std::abs(q.bottom);
        break;
    case 10: out.top = q.bottom; out.bottom = q.bottom - rh; break;
    case 11: out.left = q.right; out.right = q.right + rw; break;
    case 12:
    case 13: out = q; break;
    // Centres within Q's width counted from zero, whatever Q's left is: widths 200 and 100 give 50
    // to 150.
    case 14: out.left = (qw - rw) / 2; out.right = out.left + rw; break;
    case 15: {
        const int height = std::abs(r.bottom - r.top);
        out.top = -((std::abs(q.bottom - q.top)) - height) / 2;
        out.bottom = out.top - height;
        break;
    }
    default: break;
    }
    return out;
}
