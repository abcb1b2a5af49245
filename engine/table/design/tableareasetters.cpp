// The whole-area setters of a table (detail, title and summary columns and
// their font decorations) and the write-back of a property sheet's column
// pages. Each records the old values of its area under the step the caller
// opened, so that one undo gives the area back.

#include "engine/table/design/tablecolumns.h"

#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs_p.h"

#include <algorithm>

using printobj::setField;
using printobj::setText;

namespace {

using Ints = TBLSETTING::Cols<int>;

constexpr int kColumns = tablelimits::kColumns;
constexpr int kEntryText = 6;
constexpr int kEntryLayout = 8;
constexpr int kEntrySetting = 9;
constexpr int kEntryList = 14;
// These sub-kinds serve twice in writeTexts: as the index into t.m_listSnapshots and as the
// sub-kind of the undo entry. Both uses must name the same number, or an undo would look for the
// texts in another list.
constexpr int kListTitleTexts = 16;
constexpr int kListSummaryTexts = 17;

// Keeps loop bounds inside the fixed per-column arrays: a negative count becomes 0 and one above
// kColumns becomes kColumns.
int clampCount(int count)
{
    return std::clamp(count, 0, kColumns);
}

// A text list may be shorter than its area's column count; a column past its end reads as empty.
// So a list of two texts equals the same list padded with empty ones in sameTexts. The column must
// not be negative, as just the upper end is tested.
QString textAt(const std::vector<QString> &texts, int column)
{
    return column < int(texts.size()) ? texts[size_t(column)] : QString();
}

// Compares the same five fields that setSum writes. A field added to one must be added to the
// other, or SetSummaryColumns would take a change in that field alone for no change.
bool sameSum(const BOTTOMSUM &a, const BOTTOMSUM &b)
{
    return a.nKind == b.nKind && a.nColumn == b.nColumn && a.format == b.format
        && a.nRound == b.nRound && a.expression == b.expression;
}

// One area's columns as the setters take them.
struct AreaColumns {
    // The members refer to the table's live settings, so a write through them changes the table,
    // and count reads as the new value once writeColumns has set it.
    int &count;
    Ints &align;
    Ints &widths;
    Ints &vlines;
};

// Slots at or past the count are not compared: with a count of 3, a difference in slot 3 alone is
// no change. The count itself is compared unclamped.
bool sameColumns(const AreaColumns &area, int count, const Ints &align, const Ints &widths,
                 const Ints &vlines)
{
    if (area.count != count)
        return false;
    for (int c = 0; c < clampCount(count); ++c)
        if (area.align[size_t(c)] != align[size_t(c)] || area.widths[size_t(c)] != widths[size_t(c)]
            || area.vlines[size_t(c)] != vlines[size_t(c)])
            return false;
    return true;
}

bool sameTexts(const std::vector<QString> &now, const std::vector<QString> &wanted, int count)
{
    for (int c = 0; c < clampCount(count); ++c)
        if (textAt(now, c) != textAt(wanted, c))
            return false;
    return true;
}

// Records every column of the old and the new count (so that an undo also
// gives back the columns past a shrunk count) and the count, then sets them.
void writeColumns(CTblPrtObj &t, const AreaColumns &area, int count, const Ints &align,
                  const Ints &widths, const Ints &vlines)
{
    // The step is the one the caller has open; nothing here opens or closes one. The old values
    // must be recorded before the second loop overwrites them.
    const int step = t.m_undo.CurrentStep();
    const int n = clampCount(count);
    // Taken before the count changes, because area.count is a reference. Going from 5 columns to 3
    // handles slots 0 to 4, and so does going from 3 to 5.
    const int recorded = std::max(clampCount(area.count), n);
    for (int c = 0; c < recorded; ++c) {
        t.m_undo.RecordInt9(kEntrySetting, &area.align[size_t(c)], &t, step);
        t.m_undo.RecordInt9(kEntryLayout, &area.widths[size_t(c)], &t, step);
        t.m_undo.RecordInt9(kEntrySetting, &area.vlines[size_t(c)], &t, step);
    }
    t.m_undo.RecordInt9(kEntryLayout, &area.count, &t, step);
    area.count = n;
    // The columns past a shrunk count take the wanted values too (the
    // working copy's closed slots), so that the table ends as it says.
    for (int c = 0; c < recorded; ++c) {
        area.align[size_t(c)] = align[size_t(c)];
        area.widths[size_t(c)] = widths[size_t(c)];
        area.vlines[size_t(c)] = vlines[size_t(c)];
    }
}

// The old texts of an area go to a snapshot of their own sub-kind; the
// texts grow to the new count, old texts staying in their columns.
void writeTexts(CTblPrtObj &t, std::vector<QString> &field, const std::vector<QString> &wanted,
                int count, int subKind)
{
    // The snapshot copies the whole old list, its length included, and keeps a pointer to the
    // field. The field must therefore outlive the snapshot; the callers pass lists that are
    // members of t.s, not locals.
    const int step = t.m_undo.CurrentStep();
    std::vector<QString> *target = &field;
    t.m_listSnapshots[size_t(subKind)].push_back(
        [target, copy = field](CTblPrtObj &) { *target = copy; });
    // The entry carries the sub-kind but not the texts, which wait in the snapshot list filled
    // just above.
    t.m_undo.RecordObjectEx2(kEntryList, subKind, 255, 255, nullptr, &t, step);
    const int n = clampCount(count);
    // The list grows but does not shrink: going from 5 columns to 3 rewrites texts 0 to 2 and
    // leaves texts 3 and 4 as they were.
    if (int(field.size()) < n)
        field.resize(size_t(n));
    for (int c = 0; c < n; ++c)
        field[size_t(c)] = textAt(wanted, c);
}

// The follow-up for a title change. Detail and summary changes go through AfterColumnLayoutChange
// instead, which also rebuilds the break columns, column flags, frame width and sample rows. A
// table without a document skips the modified mark and the redraw.
void afterAreaChange(CTblPrtObj &t)
{
    t.ClearTableLink();
    if (t.Document()) {
        t.Document()->SetModified();
        t.Document()->InvalidateAll();
    }
}

// Passes the fields on one by one and joins the results with |=, which does not stop at the first
// change as || would.
int setSum(CTblPrtObj &t, BOTTOMSUM &field, const BOTTOMSUM &wanted)
{
    int changed = setField(t.m_undo, &t, kEntrySetting, field.nKind, wanted.nKind);
    changed |= setField(t.m_undo, &t, kEntrySetting, field.nColumn, wanted.nColumn);
    changed |= setText(t.m_undo, &t, field.format, wanted.format, kEntrySetting);
    changed |= setField(t.m_undo, &t, kEntrySetting, field.nRound, wanted.nRound);
    changed |= setText(t.m_undo, &t, field.expression, wanted.expression, kEntrySetting);
    return changed;
}

} // namespace

namespace tabledesign {

// Returns 0 both for a refused count and for columns that already match. The detail area must keep
// at least one column, whereas the title and summary setters accept 0.
int SetDetailColumns(CTblPrtObj &t, int count, const Ints &align, const Ints &widths,
                     const Ints &vlines)
{
    TBLSETTING &s = t.s;
    // The members are filled by position: count, align, widths, vlines. The last three share a
    // type, so a swapped pair would compile and write widths into alignments.
    const AreaColumns area{s.colmCnt, s.appos, s.len, s.VDOT};
    if (count < 1 || count > kColumns || sameColumns(area, count, align, widths, vlines))
        return 0;
    writeColumns(t, area, count, align, widths, vlines);
    t.AfterColumnLayoutChange();
    return 1;
}

int SetTitleColumns(CTblPrtObj &t, int count, const std::vector<QString> &texts,
                    const Ints &align, const Ints &widths, const Ints &vlines)
{
    TBLSETTING &s = t.s;
    const AreaColumns area{s.TytlcolmCnt, s.tytlappos, s.tytllen, s.TytlVDot};
    // The range test stands first. A difference in either the columns or the texts is enough to
    // rewrite the whole area, texts included.
    if (count < 0 || count > kColumns
        || (sameColumns(area, count, align, widths, vlines) && sameTexts(s.titleTexts, texts, count)))
        return 0;
    writeTexts(t, s.titleTexts, texts, count, kListTitleTexts);
    writeColumns(t, area, count, align, widths, vlines);
    afterAreaChange(t);
    return 1;
}

int SetSummaryColumns(CTblPrtObj &t, int count, const std::vector<QString> &texts,
                      const Ints &align, const Ints &widths, const Ints &vlines,
                      const TBLSETTING::Cols<BOTTOMSUM> &sums)
{
    TBLSETTING &s = t.s;
    const AreaColumns area{s.BottomColmCnt, s.BottomPos, s.BottomLen, s.BottomTytlVDot};
    if (count < 0 || count > kColumns)
        return 0;
    const int n = clampCount(count);
    // Looks at the first n sums, n being the new count; the rejected range above keeps n within
    // both arrays.
    const bool sameSums = std::equal(s.BottomSum.begin(), s.BottomSum.begin() + n, sums.begin(),
                                     sameSum);
    if (sameColumns(area, count, align, widths, vlines) && sameTexts(s.bottomTexts, texts, count)
        && sameSums)
        return 0;
    writeTexts(t, s.bottomTexts, texts, count, kListSummaryTexts);
    // The sums of every column of either count, as the widths.
    for (int c = 0; c < std::max(clampCount(s.BottomColmCnt), n); ++c)
        setSum(t, s.BottomSum[size_t(c)], sums[size_t(c)]);
    // Must follow the loop over the sums, whose bound needs the old BottomColmCnt that this call
    // replaces.
    writeColumns(t, area, count, align, widths, vlines);
    // A summary without columns gives up its height, recorded under the same step so that the undo
    // restores it with the columns.
    if (n == 0)
        setField(t.m_undo, &t, kEntrySetting, s.BottomHi, 0);
    // The canvas's copy of the summary height follows the area.
    t.m_table.summaryHeight = n > 0 ? s.BottomHi : 0;
    t.AfterColumnLayoutChange();
    return 1;
}

// Areas are numbered 1 title, 2 detail, 3 summary, as in the list calls of WriteBackColumnLayout;
// another number changes nothing. The count is clamped but not held against the area's own count,
// so a caller may reach slots past it. Only a redraw follows here.
int SetFontDecorations(CTblPrtObj &t, int area, int count, const Ints &bytes)
{
    TBLSETTING &s = t.s;
    Ints *field = area == 1 ? &s.tytlFontKazari
                : area == 2 ? &s.FontKazari
                : area == 3 ? &s.BottomFontKazari
                            : nullptr;
    if (!field)
        return 0;
    int changed = 0;
    for (int c = 0; c < clampCount(count); ++c)
        changed |= setField(t.m_undo, &t, kEntrySetting, (*field)[size_t(c)], bytes[size_t(c)]);
    if (changed && t.Document())
        t.Document()->InvalidateAll();
    return changed;
}

// Brings the table to the working copy w by the smallest route: an area whose column count is
// unchanged is compared field by field, while a changed count sends it through its whole-area
// setter. A changed detail count sends the three areas through their setters.
int ApplyColumnLayout(CTblPrtObj &t, const TBLSETTING &w)
{
    TBLSETTING &s = t.s;
    int changed = 0;
    const auto set = [&](int &field, int value, int kind) {
        changed |= setField(t.m_undo, &t, kind, field, value);
    };
    if (w.BottomColmCnt > 0) {
        set(s.BottomType, w.BottomType, kEntrySetting);
        // A summary without a font of its own takes the detail font, or the
        // form's first font.
        if (s.bottomFontNumber < 0) {
            const int fonts = t.m_pDoc ? t.m_pDoc->FontCount() : 0;
            // The detail font counts when its number exists in the form: with 2 fonts, number 1 is
            // taken, while number 2 falls back to 0. Without fonts the result is -1 and the
            // summary font stays unset.
            const int number = s.detailFontNumber >= 0 && s.detailFontNumber < fonts ? s.detailFontNumber
                             : fonts > 0                                         ? 0
                                                                                 : -1;
            if (number >= 0)
                set(s.bottomFontNumber, number, kEntrySetting);
        }
    }
    const auto titleArea = [&] {
        return SetTitleColumns(t, w.TytlcolmCnt, w.titleTexts, w.tytlappos, w.tytllen, w.TytlVDot);
    };
    const auto summaryArea = [&] {
        return SetSummaryColumns(t, w.BottomColmCnt, w.bottomTexts, w.BottomPos, w.BottomLen,
                                 w.BottomTytlVDot, w.BottomSum);
    };
    if (w.colmCnt != s.colmCnt) {
        changed |= SetDetailColumns(t, w.colmCnt, w.appos, w.len, w.VDOT);
        // Called even if the title count is unchanged; the setter compares first and returns 0
        // when nothing differs.
        changed |= titleArea();
        changed |= summaryArea();
    } else {
        // Both counts are equal in this branch, so the bound holds for w as well.
        for (int c = 0; c < clampCount(s.colmCnt); ++c) {
            set(s.appos[size_t(c)], w.appos[size_t(c)], kEntrySetting);
            set(s.len[size_t(c)], w.len[size_t(c)], kEntryLayout);
            set(s.VDOT[size_t(c)], w.VDOT[size_t(c)], kEntrySetting);
        }
        if (w.TytlcolmCnt != s.TytlcolmCnt) {
            changed |= titleArea();
        } else {
            for (int c = 0; c < clampCount(s.TytlcolmCnt); ++c) {
                // setText works on the slot itself, so a short list has to grow first. The added
                // texts are empty, which is how textAt reads missing ones.
                if (int(s.titleTexts.size()) <= c)
                    s.titleTexts.resize(size_t(c) + 1);
                changed |= setText(t.m_undo, &t, s.titleTexts[size_t(c)], textAt(w.titleTexts, c),
                                   kEntryText);
                set(s.tytlappos[size_t(c)], w.tytlappos[size_t(c)], kEntrySetting);
                set(s.tytllen[size_t(c)], w.tytllen[size_t(c)], kEntryLayout);
                set(s.TytlVDot[size_t(c)], w.TytlVDot[size_t(c)], kEntrySetting);
            }
        }
        // Decided apart from the title area: a changed title count alone still leaves the summary
        // to the field-by-field comparison.
        if (w.BottomColmCnt != s.BottomColmCnt) {
            changed |= summaryArea();
        } else {
            for (int c = 0; c < clampCount(s.BottomColmCnt); ++c) {
                if (int(s.bottomTexts.size()) <= c)
                    s.bottomTexts.resize(size_t(c) + 1);
                changed |= setText(t.m_undo, &t, s.bottomTexts[size_t(c)],
                                   textAt(w.bottomTexts, c), kEntryText);
                set(s.BottomPos[size_t(c)], w.BottomPos[size_t(c)], kEntrySetting);
                set(s.BottomLen[size_t(c)], w.BottomLen[size_t(c)], kEntrySetting);
                set(s.BottomTytlVDot[size_t(c)], w.BottomTytlVDot[size_t(c)], kEntrySetting);
                changed |= setSum(t, s.BottomSum[size_t(c)], w.BottomSum[size_t(c)]);
            }
        }
    }
    // Field-by-field changes have had no follow-up yet, so the derived state is rebuilt here,
    // after the last write.
    if (changed)
        t.AfterColumnLayoutChange();
    return changed;
}

// Unlike ApplyColumnLayout, this also replaces the per-column lists, decorations and split marks,
// which is why CommitColumnLayout uses it for inserted, deleted and moved columns.
int WriteBackColumnLayout(CTblPrtObj &t, const TBLSETTING &w)
{
    TBLSETTING &s = t.s;
    // Decorations of every column of either count, as the setters record.
    const auto decorations = [&](int area, int now, int wanted, const Ints &bits) {
        return SetFontDecorations(t, area, std::max(now, wanted), bits);
    };
    int changed = 0;
    // The detail area with its lists and split marks.
    const int detailCount = s.colmCnt;
    changed |= SetDetailColumns(t, w.colmCnt, w.appos, w.len, w.VDOT);
    // detailCount was read before SetDetailColumns replaced s.colmCnt. Deleting one of 4 columns
    // gives max(4, 3) = 4, so slot 3, cleared in the working copy, is cleared in the table too.
    changed |= decorations(2, detailCount, w.colmCnt, w.FontKazari);
    // The first argument is the area number, the second picks one of the area's two colour lists.
    changed |= t.ReplaceColorList(2, 0, w.VerTxColor);
    changed |= t.ReplaceColorList(2, 1, w.VerPsColor);
    changed |= t.ReplaceFontList(2, w.MeiFont);
    changed |= t.ReplaceKugiriList(w.Kugiri);
    changed |= t.ReplaceControlList(w.Cntrol);
    changed |= t.ReplaceSyoukeiList(w.Syoukei);
    // Here the area number comes second, and the first argument picks the list: 0 to 4 for the
    // detail area, 0 and 1 for the title and summary.
    changed |= t.ReplaceColumnValueList(0, 2, w.DRAWCOLMTYP);
    changed |= t.ReplaceColumnValueList(2, 2, w.MojiTate);
    changed |= t.ReplaceColumnValueList(3, 2, w.DrawMode);
    changed |= t.ReplaceColumnValueList(4, 2, w.Kinsok);
    changed |= t.ReplaceOffsetList(w.colmOffset);
    changed |= t.ReplaceColumnValueList(1, 2, w.COLMVPOS);
    // Goes through the whole array and not just the first splitCount marks, so positions past the
    // count match the working copy as well.
    for (size_t m = 0; m < s.splitPos.size(); ++m)
        changed |= setField(t.m_undo, &t, kEntryLayout, s.splitPos[m], w.splitPos[m]);
    changed |= setField(t.m_undo, &t, kEntryLayout, s.splitCount, w.splitCount);
    // The title area.
    const int titleCount = s.TytlcolmCnt;
    changed |= SetTitleColumns(t, w.TytlcolmCnt, w.titleTexts, w.tytlappos, w.tytllen, w.TytlVDot);
    changed |= decorations(1, titleCount, w.TytlcolmCnt, w.tytlFontKazari);
    changed |= t.ReplaceColorList(1, 0, w.TytlClmTxColor);
    changed |= t.ReplaceColorList(1, 1, w.TytlClmPsColor);
    changed |= t.ReplaceTitleLineList(w.tytlkeisen);
    changed |= t.ReplaceFontList(1, w.TytlFont);
    changed |= t.ReplaceColumnValueList(0, 1, w.TYTLDRAWCOLMTYP);
    changed |= t.ReplaceColumnValueList(1, 1, w.TYTLCOLMVPOS);
    // The summary area.
    const int summaryCount = s.BottomColmCnt;
    changed |= SetSummaryColumns(t, w.BottomColmCnt, w.bottomTexts, w.BottomPos, w.BottomLen,
                                 w.BottomTytlVDot, w.BottomSum);
    changed |= decorations(3, summaryCount, w.BottomColmCnt, w.BottomFontKazari);
    changed |= t.ReplaceColorList(3, 0, w.BtmClmTxColor);
    changed |= t.ReplaceColorList(3, 1, w.BtmClmPsColor);
    changed |= t.ReplaceFontList(3, w.BottomFont);
    changed |= t.ReplaceColumnValueList(0, 3, w.BOTTOMDRAWCOLMTYP);
    changed |= t.ReplaceColumnValueList(1, 3, w.BOTTOMCOLMVPOS);
    // The detail and summary setters may have run this already, but at that point later lists,
    // such as Kugiri and Syoukei, still held their old values. This run sees the finished
    // settings, and it also covers a change in the lists alone.
    if (changed)
        t.AfterColumnLayoutChange();
    return changed;
}

} // namespace tabledesign
