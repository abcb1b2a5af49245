// The grid property sheet's results written into the grid: each field is
// compared with the sheet's value and only a changed one is recorded (under
// the sheet's step) and set.

#include "engine/grid/gridobj.h"

#include "engine/grid/design/gridlists_p.h"
#include "engine/model/objectowner.h"
#include "engine/model/printobjs_p.h"

#include <algorithm>

using printobj::setField;
using printobj::setText;

namespace {

using G = GRIDDEFAULT;

// An undo kind whose restore builds the sample rows again.
constexpr int kUndoSampleSetting = 8;
// The grid's place, recorded as a move records it.
constexpr int kUndoPlace = 4;
// The list type of the fixed texts.
constexpr int kListStatic = 11;
// A flexible column without a width of its own gets this one.
constexpr int kFlexibleWidth = 100;
// The table link's area codes.
constexpr int kAreaTitle = 2;
constexpr int kAreaDetail = 3;

// A list shorter than the column count is allowed. ApplyColumns passes the field's current value
// as the fallback, so a missing entry leaves that field unchanged. The index must not be negative.
int valueAt(const std::vector<int> &values, int index, int fallback)
{
    return index < int(values.size()) ? values[size_t(index)] : fallback;
}

} // namespace

namespace {

// Repaints the grid when `changed`; passes `changed` on.
int repaint(CGridObj &g, int changed)
{
    // The owner is told just when something really changed, and a grid without an owner is left
    // alone.
    if (changed && g.Owner)
        g.Owner->InvalidateObject(&g);
    return changed;
}

} // namespace

// Compares the three title colours one by one, so just the differing ones enter the undo step; the
// results are gathered with |= because one change is enough to repaint.
int CGridObj::ApplyTitleColors(COLORREF text, COLORREF back, COLORREF lines)
{
    int changed = 0;
    for (auto [index, value] : {std::pair{G::T, text}, {G::Y, back}, {G::U, lines}})
        changed |= setField(m_undo, this, kUndoSetting, d.Color[size_t(index)], value);
    return repaint(*this, changed);
}

// The band's colour and start have fields of their own outside the Color array. The start is
// recorded under the kind that builds the sample rows again on undo, the colours are not.
int CGridObj::ApplyColors(COLORREF text, COLORREF back, COLORREF frame, COLORREF columnLines,
                          COLORREF rowLines, COLORREF band, int bandStart)
{
    int changed = 0;
    for (auto [index, value] : {std::pair{G::C, text}, {G::P, back}, {G::F, frame},
                                {G::V, columnLines}, {G::H, rowLines}})
        changed |= setField(m_undo, this, kUndoSetting, d.Color[size_t(index)], value);
    changed |= setField(m_undo, this, kUndoSetting, d.BandColor, band);
    changed |= setField(m_undo, this, kUndoSampleSetting, d.BandSize, bandStart);
    return repaint(*this, changed);
}

// The three hatches are written independently; a change in one is enough for the repaint.
int CGridObj::ApplyHatches(int title, int detail, int band)
{
    int changed = setField(m_undo, this, kUndoSetting, d.TYTLAMI, title);
    changed |= setField(m_undo, this, kUndoSetting, d.AMI, detail);
    changed |= setField(m_undo, this, kUndoSetting, d.BANDAMI, band);
    return repaint(*this, changed);
}

// The title compares font and number separately, and a null title font leaves the old font while
// the number is still written. For the detail the number decides first.
int CGridObj::ApplyFonts(CFont *titleFont, int titleNo, CFont *detailFont, int detailNo)
{
    auto refOf = [this](CFont *font) {
        return Owner ? Owner->FontRefOf(font) : FontRef::Unowned(font);
    };
    int changed = 0;
    if (titleFont && d.TitleFont.get() != titleFont) {
        // The old font has to be recorded while the field still holds it, just before it is
        // replaced.
        m_undo.RecordFont(kUndoSetting, &d.TitleFont, this, m_undo.CurrentStep());
        d.TitleFont = refOf(titleFont);
        changed = 1;
    }
    changed |= setField(m_undo, this, kUndoSetting, d.TitleFontNo, titleNo);
    // With the same detail number the passed detail font is not looked at and no refit is asked
    // for; a title change made above is still repainted.
    if (d.DetailFontNo == detailNo)
        return repaint(*this, changed);
    if (detailFont && d.DetailFont.get() != detailFont) {
        m_undo.RecordFont(kUndoSetting, &d.DetailFont, this, m_undo.CurrentStep());
        d.DetailFont = refOf(detailFont);
    }
    // The result can be ignored: the numbers are known to differ here and the method reports a
    // change in any case.
    setField(m_undo, this, kUndoSetting, d.DetailFontNo, detailNo);
    // The detail font is fitted to the row pitch again, in every selected
    // grid, and the layout is made again.
    RefitPitch = 1;
    if (Owner) {
        // The selection may hold other kinds of objects; the cast picks out the grids.
        for (CDrawObj *object : Owner->Selection())
            if (auto *grid = dynamic_cast<CGridObj *>(object))
                grid->RefitPitch = 1;
        Owner->SetFormChanged();
    }
    return repaint(*this, 1);
}

// These five fields are recorded under the kind whose restore builds the sample rows again.
int CGridObj::ApplyDrawTypes(int titleType, int titlePosition, int detailType,
                             int detailPosition, int addSpace)
{
    int changed = 0;
    for (auto [field, value] : {std::pair{&d.DrawTypeTitle, titleType}, {&d.Tytlvpos, titlePosition},
                                {&d.DrawTypeDetail, detailType}, {&d.Vpos, detailPosition},
                                {&d.AddSpace, addSpace}})
        changed |= setField(m_undo, this, kUndoSampleSetting, *field, value);
    return repaint(*this, changed);
}

// The row and column line widths arrive as text and are trimmed and converted with toInt, so " 3 "
// stores 3 and a text that is no number stores 0.
int CGridObj::ApplyLines(int frameWidth, int titleHeight, int titleLineWidth,
                         const QString &rowLineWidth, const QString &columnLineWidth, int spacing,
                         int rowLineKind, int titleLineKind)
{
    int changed = 0;
    auto set = [&](int &field, int value) {
        changed |= setField(m_undo, this, kUndoSetting, field, value);
    };
    set(d.Keisendot, frameWidth);
    set(d.TytlHi, titleHeight);
    // The table base has its own copy of the title height. It is brought into line here, after the
    // field was set, even if the value did not change.
    m_table.titleHeight = d.TytlHi;
    set(d.TytlKeisendot[0], titleLineWidth);
    set(d.GYODOT, rowLineWidth.trimmed().toInt());
    set(d.DefVertDot, columnLineWidth.trimmed().toInt());
    set(d.SpDot, spacing);
    set(d.GyoSenSyu, rowLineKind);
    set(d.TytlKeisendot[1], titleLineKind);
    return repaint(*this, changed);
}

// Writes the place, the side, the anchor and the page settings, then the flags and rectangle that
// depend on them.
int CGridObj::ApplyPosition(POINT point, int side, int anchor, int printPage, int separatePage)
{
    int changed = 0;
    if (point.x != d.pnt.x || point.y != d.pnt.y) {
        // Recorded as a whole point before it is overwritten, so an undo brings x and y back
        // together.
        m_undo.RecordPoint(kUndoPlace, &d.pnt, this, m_undo.CurrentStep());
        d.pnt = point;
        changed = 1;
    }
    changed |= setField(m_undo, this, kUndoSetting, d.TSIDE, side);
    if (d.PrintAt != anchor) {
        changed |= setField(m_undo, this, kUndoSetting, d.PrintAt, anchor);
        // Placed at the table's head the grid starts there.
        if (anchor == 3 && d.pnt.y != 0) {
            // A second place record in the same step, holding the point just set above. Moving to
            // (50, 80) with a new anchor 3 goes through (50, 80) and ends at (50, 0).
            m_undo.RecordPoint(kUndoPlace, &d.pnt, this, m_undo.CurrentStep());
            d.pnt.y = 0;
        }
    }
    changed |= setField(m_undo, this, kUndoSetting, d.PRINTPAGE, printPage);
    changed |= setField(m_undo, this, kUndoSetting, d.SEPARATEPAGEPRT, separatePage);
    // Runs after the fields above, so that it works with the new values.
    UpdatePlacementFlags();
    // Collapsed to an empty rectangle at the new place, so the old extent is not kept for a grid
    // whose settings changed.
    if (changed)
        m_rect = RECT{d.pnt.x, d.pnt.y, d.pnt.x, d.pnt.y};
    return repaint(*this, changed);
}

int CGridObj::ApplyColumns(int count, const std::vector<QString> &titles,
                           const std::vector<int> &titleAligns,
                           const std::vector<int> &detailAligns,
                           const std::vector<int> &lineWidths, const std::vector<int> &widths)
{
    count = std::clamp(count, 0, grid::kMaxColumns);
    // Has to be read before the count is set, as the loop below compares the two.
    const int oldCount = ColumnCount();
    int changed = 0;
    auto set = [&](int &field, int value) {
        changed |= setField(m_undo, this, kUndoSampleSetting, field, value);
    };
    // The count first: its undo comes last and builds the sample rows from
    // the columns already given back.
    set(d.colmCnt, count);
    // Columns beyond the new count are not touched. Going from 5 columns to 3 leaves the values of
    // columns 3 and 4 in their arrays.
    for (int c = 0; c < count; ++c) {
        const size_t k = size_t(c);
        if (c < int(titles.size()))
            changed |= setText(m_undo, this, d.titles[k], titles[k]);
        set(d.tytlappos[k], valueAt(titleAligns, c, d.tytlappos[k]));
        set(d.appos[k], valueAt(detailAligns, c, d.appos[k]));
        set(d.VDOT[k], valueAt(lineWidths, c, d.VDOT[k]));
        set(d.len[k], valueAt(widths, c, d.len[k]));
        // After a change of count each column in use is checked, not just the added ones; a width
        // that is already set stays.
        if (count != oldCount && d.flexcolmlen[k] == 0)
            set(d.flexcolmlen[k], kFlexibleWidth);
    }
    // Leaves before the total width and the sample rows are worked out. Both depend on the columns
    // as now stored, so they must come after the loop.
    if (!changed)
        return 0;
    set(d.TotalWidth, ColumnEdge(ColumnCount()));
    MakeSampleData();
    return repaint(*this, 1);
}

int CGridObj::ApplyFontStyles(int area, int count, const std::vector<int> &styles)
{
    if (area != kAreaTitle && area != kAreaDetail)
        return 0;
    auto &bits = area == kAreaTitle ? d.tytlFontKazari : d.FontKazari;
    int changed = 0;
    // The smallest of the three limits ends the loop, so a short list of styles changes just the
    // columns it covers.
    for (int c = 0; c < std::min({count, grid::kMaxColumns, int(styles.size())}); ++c)
        changed |= setField(m_undo, this, kUndoSetting, bits[size_t(c)], styles[size_t(c)]);
    return repaint(*this, changed);
}

int CGridObj::ApplyStatic(const std::vector<QString> &texts)
{
    if (!gridlists::replaceList(*this, &G::Static, texts, kListStatic, 0, 0))
        return 0;
    // The rows are built again from the new texts before the repaint is asked for.
    MakeSampleData();
    return repaint(*this, 1);
}
