// The detail rows of one output page: cell backgrounds, then the cells with
// joins, the grouped display of equal values, offsets, colours and fonts,
// and the cells that show a barcode, an image or a diagonal; the digit
// marks, the carry-forward line and the breakdown caption.

#include "engine/table/tablerowdraw.h"

#include "engine/base/texthelpers.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/drawimage.h"
#include "engine/device/fittext.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/hostshapes.h"
#include "engine/macro/macrointerp.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tablelimits;

namespace {

// Widths are counted in pitches, so callers multiply by the page's pitch and then add one more
// pitch as the gap before the next column. The clamp keeps a negative width from moving x
// backwards and a huge one from overflowing the product.
int colWidth(const CTblPrtObj &t, int c)
{
    return std::clamp(t.s.len[size_t(c)], 0, 10000);
}

// A row outside the stored line counts is one line high, and a stored zero or negative count also
// reads as one, so no row ends up without height.
int lineCountOf(const CTblPrtObj &t, int row)
{
    return row >= 0 && row < int(t.m_lineCounts.size())
               ? std::clamp(t.m_lineCounts[size_t(row)], 1, 10000)
               : 1;
}

// The column of a second-line split and its indent, -1 when c starts none.
int splitIndentAt(const CTblPrtObj &t, int c)
{
    // At most two splits are looked at, and column 0 cannot start one because it already begins
    // the first line. Callers test for an indent of zero or more, so a negative stored indent has
    // the same effect as no split.
    for (int k = 0; k < std::clamp(t.s.splitCount, 0, 2); ++k)
        if (t.s.splitPos[size_t(k)] == c && c > 0)
            return t.s.splitIndent[size_t(k)];
    return -1;
}

// Where a row lies: top and bottom of its first text line.
struct RowPlace {
    // Y values grow upwards here: bottom is smaller than top, and moving down the page means
    // subtracting. Insets therefore subtract from top and add to bottom.
    int top = 0;
    int bottom = 0;
    int height = 0;
};

// The position counts slots of slotHeight from the bottom of the titles, while the height counts
// row pitches, one for a filler row and otherwise one per text line. With titleBottom -200,
// slotHeight 50, lineOffset 3, row pitch 50 and two lines, top is -350 and bottom -450.
RowPlace rowPlace(const CTblPrtObj &t, const TablePageGeometry &g, int row, bool filler,
                  int lineOffset)
{
    RowPlace place;
    // The sums are made in 64 bits and clamped before narrowing, since a large line offset times
    // the slot height could overflow an int. The pitch is at least 1, so a row has a positive
    // height.
    const long long h = std::max(1, t.m_nRowPitch);
    const long long top = g.titleBottom - 1LL * g.slotHeight * lineOffset;
    place.height = int(std::min<long long>(h * (filler ? 1 : lineCountOf(t, row)), 100000000));
    place.top = int(std::clamp<long long>(top, -2000000000LL, 2000000000LL));
    place.bottom = int(std::clamp<long long>(top - place.height, -2000000000LL, 2000000000LL));
    return place;
}

// The first entry for a column wins and later duplicates are ignored; kNoColor tells the caller to
// leave the colour alone. The per-row colour lists work the other way round, with later entries
// overwriting earlier ones.
COLORREF firstColour(const std::vector<VERCOLORINFO> &list, int column)
{
    for (const VERCOLORINFO &v : list)
        if (v.nColumn == column)
            return v.color;
    return kNoColor;
}

int columnValue(const std::vector<COLMKAZARI> &list, int column, int fallback)
{
    for (const COLMKAZARI &k : list)
        if (k.nColumn == column)
            return k.nValue;
    return fallback;
}

void fillBox(CFDC *dc, const RECT &box, COLORREF colour)
{
    const RECT grown = GrowRectToDevicePixel(dc, &box);
    dc->FillSolidRect(&grown, colour);
}

bool listsColumn(const std::vector<COLMKAZARI> &list, int column)
{
    return std::any_of(list.begin(), list.end(),
                       [column](const COLMKAZARI &k) { return k.nColumn == column; });
}

// A font made from the selected one for one cell alone (turned for vertical
// writing, or shrunk to fit), selected while the cell is drawn; the font
// selected before comes back at the end of the cell.
class CellFontVariant
{
public:
    explicit CellFontVariant(CFDC *dc) : m_dc(dc) {}
    ~CellFontVariant()
    {
        // This runs before m_made is destroyed, so the device lets go of a temporary font before
        // that font is deleted.
        if (m_previous)
            m_dc->SelectFont(m_previous);
    }
    CellFontVariant(const CellFontVariant &) = delete;
    CellFontVariant &operator=(const CellFontVariant &) = delete;

    // The description of the font in force, false when there is none.
    bool current(LOGFONT &font) const
    {
        const CFont *selected = m_dc->GetCurrentFont();
        if (!selected)
            return false;
        font = selected->description();
        return true;
    }
    bool changed() const { return m_previous != nullptr; }
    // When the font cannot be created nothing changes: the font in force stays selected, and
    // changed() still answers as before.
    void select(const LOGFONT &font)
    {
        auto made = std::make_unique<CFont>();
        if (!made->CreateFontIndirect(&font))
            return;
        CFont *before = m_dc->SelectFont(made.get());
        // A cell may select two variants, turned and then shrunk. Just the font from before the
        // first one is kept, so that the destructor goes back past both.
        if (!m_previous)
            m_previous = before;
        m_made.push_back(std::move(made));
    }

private:
    CFDC *m_dc;
    CFont *m_previous = nullptr;
    std::vector<std::unique_ptr<CFont>> m_made;
};

} // namespace

// Fills are settled in layers before anything is drawn: the column's colour, then the row's
// entries in list order, then a decoration macro's colour where no whole-row entry has taken over.
// The geometry then walks the columns as the text drawing does, so the two must advance x and top
// in the same way.
void FillTableRowBackground(CTblPrtObj &t, CFDC *dc, const TablePageGeometry &g, int row,
                            bool filler, int lineOffset, MacroHost *macros)
{
    const TBLSETTING &s = t.s;
    // A stored row's decoration macros may give its cells a fill.
    const bool macroFills = t.m_bDecorationColumns && !filler && row >= 0 && row < t.RowCount();
    // Most tables name no fills at all: no row is looked up.
    if (s.VerPsColor.empty() && t.m_cellFillColors.empty() && !macroFills)
        return;
    const std::span<const COLMCOLORINFO> rowFills =
        filler ? std::span<const COLMCOLORINFO>()
               : t.m_fillOrder.of(t.m_cellFillColors, row, row + 1);
    // Neither the columns nor the row name a fill: nothing to draw.
    if (s.VerPsColor.empty() && rowFills.empty() && !macroFills)
        return;
    const int columns = std::clamp(s.colmCnt, 0, kColumns);
    std::array<COLORREF, kColumns> colours;
    for (int c = 0; c < columns; ++c)
        colours[size_t(c)] = firstColour(s.VerPsColor, c);
    int reachRight = -1;
    // From the first column a whole-row entry fills, the row's fill wins
    // over a decoration macro's.
    int firstWholeRow = kColumns;
    if (!filler) {
        // With Marg 0 to 2 and five columns, a whole-row entry whose nExtra is -1 colours columns
        // 3 and 4; with nExtra 1 it colours columns 1 to 4.
        const bool variableMerge = s.Marg[2] == 0;
        for (const COLMCOLORINFO &entry : rowFills) {
            if (entry.nRow != row)
                continue;
            // An entry for one cell overwrites what came before it, but a whole-row entry later in
            // the list overwrites that cell again, so the order of the list matters.
            if (entry.nColumn >= 0) {
                if (entry.nColumn < columns)
                    colours[size_t(entry.nColumn)] = entry.color;
                continue;
            }
            for (int j = 0; j < columns; ++j) {
                // Cells of a variable merge range keep their fill: a run of
                // equal values would show the fill of its first row only.
                const bool inRange = variableMerge && j >= s.Marg[0] && j <= s.Marg[1];
                if (inRange && !(entry.nExtra >= 0 && j >= entry.nExtra))
                    continue;
                colours[size_t(j)] = entry.color;
                firstWholeRow = std::min(firstWholeRow, j);
                // Remembers that a whole-row entry coloured the last column, whose box is then
                // drawn out to the right edge of the table rather than to the end of its own
                // width.
                if (j == columns - 1)
                    reachRight = j;
            }
        }
    }
    const RowPlace place = rowPlace(t, g, row, filler, lineOffset);
    int top = place.top;
    int x = g.x;
    const int p = g.pitch;
    for (int c = 0; c < columns; ++c) {
        const int indent = splitIndentAt(t, c);
        // A split starts the next line of the same row: x returns to the left edge plus the
        // indent, and top drops by the full row height, all text lines included. This comes before
        // the test for a hidden column, so that a hidden column can still start the line.
        if (indent >= 0) {
            x = g.x + indent * p;
            top -= place.height;
        }
        if (!t.ColumnShown(c))
            continue;
        const int w = colWidth(t, c);
        COLORREF colour = colours[size_t(c)];
        // Macros are evaluated just for columns carrying this flag, and their colour counts only
        // when the result says a fill was set and the column lies left of the first one a
        // whole-row entry filled.
        if (macroFills && (t.m_columnFlags[size_t(c)] & 0x100)) {
            const CTblPrtObj::CellDecoration deco = t.EvalDecorationMacros(row, c, macros, true);
            if ((deco.flags & CMacroInterp::PastColorSet) && deco.pastColor != kNoColor
                && c < firstWholeRow)
                colour = deco.pastColor;
        }
        if (colour != kNoColor) {
            // The box reaches half a pitch into the gap on both sides so that neighbouring fills
            // meet. With pitch 20, width 5 and x 100 it runs from 90 to 211; the next column
            // starts at 220 and its box at 210, which leaves no unpainted strip between them.
            RECT box{x - p / 2, top, x + w * p + 1 + p / 2, top - place.height - 1};
            if (c == reachRight)
                box.right = g.right;
            fillBox(dc, box, colour);
        }
        x += (w + 1) * p;
    }
}

// The font selected at this moment becomes the detail font: it stands in for a null font in later
// calls and is put back by the destructor. The caller must therefore select it before creating
// this object.
TableCellFonts::TableCellFonts(CFDC *dc)
    : m_dc(dc), m_detail(dc->GetCurrentFont()), m_selected(m_detail), m_texts(dc)
{
}

TableCellFonts::~TableCellFonts()
{
    // Before the styled fonts go: none of them stays selected.
    if (m_selected != m_detail && m_detail)
        m_dc->SelectFont(m_detail);
}

// Results are remembered by source font and decoration, so a style is worked out once for many
// cells. A null result, from a failed creation, is not remembered and is tried again at the next
// request.
CFont *TableCellFonts::wanted(CFont *font, int decoration)
{
    CFont *source = font ? font : m_detail;
    if (!source)
        return nullptr;
    for (const Resolved &known : m_resolved)
        if (known.source == source && known.decoration == decoration)
            return known.font;
    CFont *made = resolve(source, decoration);
    if (made)
        m_resolved.push_back({source, decoration, made});
    return made;
}

// m_selected has to follow each selection made here, because the destructor compares it with the
// detail font to decide whether anything must be restored.
void TableCellFonts::selectOther(CFont *wanted)
{
    m_dc->SelectFont(wanted);
    m_selected = wanted;
}

void TableCellFonts::use(CFont *font, int decoration)
{
    select(wanted(font, decoration));
}

// Resolves a column's usual font and keeps it in that column's place in m_columnFonts. A column
// outside that table is still drawn in the right font, but without being remembered there.
void TableCellFonts::findColumnFont(int column, CFont *font, int decoration)
{
    if (column < 0 || size_t(column) >= m_columnFonts.size())
        return use(font, decoration);
    CFont *&known = m_columnFonts[size_t(column)];
    known = wanted(font, decoration);
    select(known);
}

CFont *TableCellFonts::resolve(CFont *source, int decoration)
{
    LOGFONT logFont = source->description();
    const bool styled = ApplyFontStyleFlags(logFont, decoration);
    // A font that describes the same face, size and style draws the same:
    // the one met first stands for it.
    if (m_detail && SameFont(m_detail->description(), logFont))
        return m_detail;
    // Two sources that describe the same font end up as one object, which spares a selection when
    // neighbouring cells differ in pointer but not in look. The object may belong to someone else;
    // just the fonts in m_made are owned here.
    for (const Resolved &known : m_resolved)
        if (SameFont(known.font->description(), logFont))
            return known.font;
    // With no style applied the source can serve as it is, so no copy is created.
    if (!styled)
        return source;
    auto made = std::make_unique<CFont>();
    if (!made->CreateFontIndirect(&logFont))
        return nullptr;
    // The list holds pointers to the fonts, so the address returned stays valid when the list
    // grows; m_resolved and m_columnFonts rely on that.
    m_made.push_back(std::move(made));
    return m_made.back().get();
}

// Works out once for a page what does not change from row to row, so that drawing a row needs no
// search through the setting lists. The plan depends on the page's geometry and on the columns
// shown, and must be built again when either changes.
TableColumnPlan::TableColumnPlan(const CTblPrtObj &t, const TablePageGeometry &g)
{
    const TBLSETTING &s = t.s;
    const int columns = std::clamp(s.colmCnt, 0, kColumns);
    const int h = std::max(1, t.m_nRowPitch);
    const int p = g.pitch;
    m_columns.resize(size_t(columns));
    std::array<bool, kColumns> objectColumns{};
    for (const CNTROL &e : s.Cntrol)
        if (e.nColumn >= 0 && e.nColumn < kColumns
            && (e.nKind == 3 || e.nKind == 4 || e.nKind == 5))
            objectColumns[size_t(e.nColumn)] = true;
    int x = g.x;
    for (int c = 0; c < columns; ++c) {
        Column &col = m_columns[size_t(c)];
        col.indent = splitIndentAt(t, c);
        col.width = colWidth(t, c);
        col.align = s.appos[size_t(c)];
        // A column without an entry of its own takes the table's type. Types 2 and 3 wrap, by word
        // and by character, and type 0 keeps to a single line.
        col.type = columnValue(s.DRAWCOLMTYP, c, s.drawTypeDetail);
        col.typeFlags = col.type == 2   ? DT_WORDBREAK
                        : col.type == 3 ? kTextCharWrap
                        : col.type == 0 ? DT_SINGLELINE
                                        : 0;
        col.v = columnValue(s.COLMVPOS, c, s.Vpos);
        // Offsets: the column's own, else a small inset from the row's edges.
        const POINT own = t.m_offsets[size_t(c)];
        col.offset = own.x != -9999 || own.y != -9999;
        // The value -9999 marks an offset that was not set. The default inset is a twelfth of the
        // row pitch, but at most half the font height: a pitch of 48 with a font height of 30
        // gives 4, a pitch of 120 with a font height of 10 gives 5 instead of 10.
        col.dy = own.y != -9999 ? own.y : std::min(h / 12, std::max(0, t.m_nFontHeight) / 2);
        // The offset given is reduced by half a pitch: 15 at pitch 20 becomes an inset of 5. It is
        // taken off both sides of the box, so a negative result widens the box.
        col.dx = own.x != -9999 ? own.x - p / 2 : 0;
        col.storedText = t.ShowsStoredText(c, g.page);
        col.inFirstRange = s.Marg[2] != -1 && c >= s.Marg[0] && c <= s.Marg[1];
        col.inSingle = s.SinglMarg[0] > 0 && c >= s.SinglMarg[0] && c <= s.SinglMarg[1];
        col.object = objectColumns[size_t(c)];
        col.totalled = t.m_totalled[size_t(c)] != 0;
        col.textColour = firstColour(s.VerTxColor, c);
        for (const FONTINFO &f : s.MeiFont)
            if (f.nColumn == c && f.font) {
                col.font = f.font;
                break;
            }
        col.decoration = s.FontKazari[size_t(c)];
        for (const COLMKAZARI &k : s.MojiTate)
            if (k.nColumn == c) {
                col.vertical = k.nValue;
                break;
            }
        col.shrink = (t.m_columnFlags[size_t(c)] & 0x20) != 0;
        // Splits the shrinking columns in two: the fitted ones leave the sizing to DrawTextFitted,
        // while the others are measured in the row drawing and reduced once.
        col.fitted = col.shrink && t.m_columnZ[size_t(c)] == 1;
        col.tags = listsColumn(s.DrawMode, c) ? 1 : 0;
        col.kinsoku = listsColumn(s.Kinsok, c) ? 1 : 0;
        // Marks a column that may take the short way through the row drawing, which does no
        // wrapping, objects, vertical text or shrinking. Any new feature of a column that needs
        // the full way has to be excluded here as well.
        col.plain = col.storedText && col.type == 0 && !col.object && col.vertical < 0
                    && !col.shrink;
        col.cellFlags = (col.align == 1 ? DT_CENTER : col.align == 2 ? DT_RIGHT : DT_LEFT)
                        | col.typeFlags
                        | (col.v == 1 ? DT_BOTTOM : col.v == 2 ? 0 : DT_VCENTER);
        // As the rows advance across the page: a hidden column takes no room.
        if (col.indent >= 0)
            x = g.x + col.indent * p;
        col.textLeft = x + col.dx;
        col.textRight = x + col.width * p - col.dx;
        if (t.ColumnShown(c))
            x += (col.width + 1) * p;
        col.next = x;
    }
}

// Draws one stored row, column by column. A plain cell is written straight from the stored text;
// any other passes through join, text and merge, decoration, colour, font, special content and
// text, in that order. Whatever a cell changes on the device is undone before the next, except the
// font chosen through the TableCellFonts object, which stays selected.
void DrawTableRowBlock(CTblPrtObj &t, CFDC *dc, DrawerHost &host, const TablePageGeometry &g,
                       int row, int lineOffset, TableCellFonts &fonts,
                       const TableColumnPlan &plan)
{
    const TBLSETTING &s = t.s;
    if (row < 0 || row >= t.RowCount())
        return;
    const int columns = plan.count();
    const int p = g.pitch;
    const int h = std::max(1, t.m_nRowPitch);
    const RowPlace place = rowPlace(t, g, row, false, lineOffset);
    // The row's own text colours over the columns'; most rows name none.
    const std::span<const COLMCOLORINFO> rowColours =
        t.m_textColourOrder.of(t.m_cellTextColors, row, row + 1);
    // Left unset unless the row has colours of its own; the later read is guarded by ownColours
    // for that reason.
    std::array<COLORREF, kColumns> textColours;
    const bool ownColours = !rowColours.empty();
    if (ownColours) {
        for (int c = 0; c < columns; ++c)
            textColours[size_t(c)] = plan[c].textColour;
        for (const COLMCOLORINFO &entry : rowColours) {
            if (entry.nRow != row)
                continue;
            // A column of -1 means the whole row. A later entry overwrites an earlier one, so a
            // cell's colour must follow the row's colour in the list to show.
            for (int c = 0; c < columns; ++c)
                if (entry.nColumn == -1 || entry.nColumn == c)
                    textColours[size_t(c)] = entry.color;
        }
    }
    // The last column covered by a join already drawn on this row. Columns up to it are not drawn
    // again, but they still fetch their text and decoration, as those calls may do more than
    // return a value.
    int lastJoined = -1;
    int x = g.x;
    int top = place.top;
    int bottom = place.bottom;
    // The row's own fonts and decorations, found once for all its cells
    // (drawing adds to neither list).
    const std::span<const TABLEFONTITEM> rowFonts = t.m_fontOrder.of(t.m_cellFonts, row, row + 1);
    const std::span<const TABLEFONTITEM> rowDecorations =
        t.m_decorationOrder.of(t.m_cellDecorations, row, row + 1);
    // Whether any join may start on the row: asked once for the row's cells.
    const bool rowJoins = !t.JoinsOfRows(row, row + 1).empty();
    // On a PDF page the row's stored texts are read into a buffer at once
    // and drawn from there: the PDF device writes a text out during the call
    // and keeps nothing of it. Anything that may keep a text gets a copy.
    const bool borrowTexts = dc->IsVectorPage() && lineOffset >= 0;
    constexpr std::ptrdiff_t kRoom = 512;
    char16_t room[kRoom];
    // One more place than there are columns: cell c runs from starts[c] up to starts[c + 1], so
    // the last cell needs an end as well.
    std::array<std::ptrdiff_t, kColumns + 1> starts;
    // A result of -1 sends the whole row through GetCellText. Otherwise cells beyond the count
    // returned are treated as empty.
    const std::ptrdiff_t storedCells =
        borrowTexts ? t.StoredRowChars(row, room, kRoom, starts.data(), kColumns) : -1;
    // Without decoration macros every cell keeps the empty decoration.
    CTblPrtObj::CellDecoration deco;
    // A row with nothing of its own (joins, colours, fonts, decorations, added
    // spaces) shows in its plain columns the stored texts as they are.
    const bool plainRow = storedCells >= 0 && !rowJoins && !ownColours && rowFonts.empty()
                          && rowDecorations.empty() && !t.m_bDecorationColumns
                          && s.AddSpace <= 0;
    for (int c = 0; c < columns; ++c) {
        const TableColumnPlan::Column &col = plan[c];
        if (col.indent >= 0) {
            x = g.x + col.indent * p;
            top -= place.height;
            bottom -= place.height;
        }
        // A text naming shapes ("@...") takes the way of every other cell.
        const QStringView stored =
            plainRow && col.plain && c < storedCells
                ? QStringView(room + starts[size_t(c)], room + starts[size_t(c) + 1])
                : QStringView();
        if (plainRow && col.plain && (stored.isEmpty() || stored.front() != u'@')) {
            if (!t.ColumnShown(c))
                continue;
            // The insets come off both ends of the row: top goes down and bottom goes up. With top
            // -350, bottom -400 and dy 4 the text box runs from -354 to -396.
            RECT textBox{col.textLeft, top - col.dy, col.textRight, bottom + col.dy};
            x = col.next;
            UINT flags = col.cellFlags;
            // A single-line cell merged over several rows keeps its text in
            // the first row, placed there by the table's position for them.
            if (col.v == 2 && s.Vpos != 2 && !stored.isEmpty()
                && (textBox.top - textBox.bottom > place.height || col.inFirstRange))
                flags |= s.Vpos == 1 ? DT_BOTTOM : DT_VCENTER;
            const COLORREF before =
                col.textColour != kNoColor ? dc->SetTextColor(col.textColour) : kNoColor;
            fonts.useColumn(c, col.font, col.decoration);
            if (!stored.isEmpty())
                fonts.drawBorrowed(col.totalled && stored.front() == QChar(0x3000)
                                       ? stored.sliced(1)
                                       : stored,
                                   textBox, flags);
            if (before != kNoColor)
                dc->SetTextColor(before);
            continue;
        }
        int align = col.align;
        COLORREF joinText = kNoColor;
        COLORREF joinFill = kNoColor;
        int n = rowJoins ? t.FindColumnJoin(row, c, &align, &joinText, &joinFill) : -1;
        int cells = 0;
        // A cell under an earlier join adds no width, as the join has already moved x past it. A
        // cell without a join takes its own width and gap.
        if (n < 0 || c <= lastJoined) {
            cells = c <= lastJoined ? 0 : col.width + 1;
            n = c <= lastJoined ? n : -1;
        } else {
            if (c + n - 1 > columns - 1)
                n = columns - c;
            // Hidden columns inside the join add nothing. Three joined columns of widths 4, 6 and
            // 5 with the middle one hidden give 5 + 6 = 11 pitches; the box is 10 pitches wide and
            // x moves on by 11.
            for (int k = c; k < c + n; ++k)
                if (t.ColumnShown(k) && k > lastJoined)
                    cells += plan[k].width + 1;
        }
        const bool joined = n >= 1 && c > lastJoined;
        // The cell's box before a merge lowers it (where an image or a
        // barcode goes), and after.
        const RECT box{x, top, x + std::max(0, cells - 1) * p, bottom};
        RECT textBox = box;
        bool duplicate = false;
        QString text;
        // GetCellText may lower the box over the rows a merge covers and report a repeated value.
        // The raw-data string on the other branch copies nothing and points into room, so it must
        // not outlive this call.
        if (storedCells < 0 || !col.storedText)
            text = t.GetCellText(duplicate, textBox, lineOffset, row, c, g.page, true);
        else if (c < storedCells)
            text = QString::fromRawData(reinterpret_cast<const QChar *>(room + starts[size_t(c)]),
                                        starts[size_t(c) + 1] - starts[size_t(c)]);
        const RECT merged = textBox;
        // Comes after the text has been fetched but before x moves, so a hidden column takes no
        // room.
        if (!t.ColumnShown(c))
            continue;
        x += cells * p;
        if (t.m_bDecorationColumns) {
            deco = t.EvalDecorationMacros(row, c, host.macroHost());
            // Even a repeated or joined-over cell sets the row's lines.
            t.KeepDecorationLines(row, c, deco);
        }
        // A macro's result replaces the text only where the value is shown; a repeated value stays
        // as GetCellText returned it.
        if (!duplicate && (deco.flags & (CMacroInterp::ResultNumber | CMacroInterp::ResultText)))
            text = deco.text;
        if (deco.align >= 0)
            align = deco.align;
        UINT flags = (align == 1 ? DT_CENTER : align == 2 ? DT_RIGHT : DT_LEFT) | col.typeFlags;
        int v = col.v;
        const int dy = col.dy;
        textBox.top -= dy;
        textBox.bottom += dy;
        textBox.left += col.dx;
        textBox.right -= col.dx;
        // A single-line cell merged over several rows keeps its text in the
        // first row, placed there by the table's position for them.
        if (col.type == 0 && v == 2 && s.Vpos != 2 && !text.isEmpty()
            && (textBox.top - textBox.bottom > place.height || col.inFirstRange)) {
            // Brings the box back from the whole merged height to the first row, so that centring
            // or bottom alignment works within that row.
            textBox.bottom = bottom + dy;
            v = s.Vpos;
        }
        flags |= v == 1 ? DT_BOTTOM : v == 2 ? 0 : DT_VCENTER;
        if (c <= lastJoined)
            continue;
        // Data carries line breaks as a backslash and the letter n; they become real breaks only
        // for types that can show more than one line.
        if (col.type != 0)
            text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        // Colour.
        COLORREF before = kNoColor;
        // The first source that applies decides the colour: join, decoration macro, then row or
        // column. A joined cell stops here even when the join names no text colour, and so takes
        // neither the macro's nor the column's.
        if (joined) {
            const RECT cellBox{merged.left - p / 2, merged.top, merged.right + p / 2,
                               merged.bottom};
            bool covered = false;
            if (lineOffset > 0 && row > 0) {
                // The same cell of the row above may reach down over this one.
                const int aboveHeight = lineCountOf(t, row - 1) * h;
                // Starts with the box of the row above, one row high and ending at this cell's
                // top. If GetCellText lowers its bottom beyond that, a merged cell from above lies
                // over this one, and filling here would paint out its text.
                RECT above{textBox.left, cellBox.top + aboveHeight, textBox.right, cellBox.top};
                bool repeat = false;
                t.GetCellText(repeat, above, std::max(0, lineOffset - lineCountOf(t, row - 1)),
                              row - 1, c, g.page, false);
                covered = above.bottom < cellBox.top;
            }
            if (joinFill != kNoColor && !covered)
                fillBox(dc, cellBox, joinFill);
            if (joinText != kNoColor)
                before = dc->SetTextColor(joinText);
        } else if (deco.textColor != kNoColor) {
            before = dc->SetTextColor(deco.textColor);
        } else if (const COLORREF own = ownColours ? textColours[size_t(c)] : col.textColour;
                   own != kNoColor) {
            before = dc->SetTextColor(own);
        }
        // Font: the cell's, the column's, else the detail font, with the
        // decoration of the cell or the column.
        CFont *font = nullptr;
        bool ownFont = false;
        // The first matching entry wins, whether it names the cell or the whole row. A font number
        // outside the host's list falls through to the macro's font and then the column's, though
        // ownFont stays set.
        for (const TABLEFONTITEM &item : rowFonts) {
            if (item.nRow != row || (item.nColumn != c && item.nColumn != -1))
                continue;
            ownFont = true;
            if (item.nValue >= 0 && item.nValue < host.FontCount())
                font = host.FontAt(item.nValue);
            break;
        }
        if (!font && deco.font >= 0 && deco.font < host.FontCount()) {
            ownFont = true;
            font = host.FontAt(deco.font);
        }
        if (!font)
            font = col.font;
        int decoration = -1;
        for (const TABLEFONTITEM &item : rowDecorations)
            if (item.nRow == row && (item.nColumn == c || item.nColumn == -1)) {
                decoration = item.nValue;
                break;
            }
        if (decoration < 0)
            decoration = deco.style >= 0 ? deco.style : col.decoration;
        // The font remembered for a column must be its usual one. A cell with its own font or
        // decoration goes through use() instead, or its look would carry over to the rows below.
        if (!ownFont && decoration == col.decoration)
            fonts.useColumn(c, font, decoration);
        else
            fonts.use(font, decoration);
        // Selects behind the back of the TableCellFonts object, whose m_selected still names the
        // earlier font. It has to be destroyed at the end of each pass, so that the record is true
        // again when the next cell chooses its font.
        CellFontVariant variant(dc);
        LOGFONT cellFont;
        // The tens digit of the column's value asks for a turned font. LOGFONT angles are in
        // tenths of a degree, so 900 is a quarter turn. The turn comes before the measuring below,
        // which then sees the turned font.
        if (col.vertical / 10 != 0 && variant.current(cellFont)) {
            cellFont.lfEscapement = 900;
            cellFont.lfOrientation = 900;
            variant.select(cellFont);
        }
        if (col.shrink && !col.fitted && !text.isEmpty() && variant.current(cellFont)) {
            // Too big for the box: two thirds of the height, once.
            RECT measured = textBox;
            QString copy = text;
            // Measures into a copy of the box with DT_CALCRECT, which draws nothing, so the real
            // box keeps its size for the comparison and the drawing.
            DrawTextBox(dc, copy, &measured, flags | DT_CALCRECT, col.tags, 0, 0, 0, 0);
            const long long width = 1LL * measured.right - measured.left;
            const long long height = std::abs(1LL * measured.top - measured.bottom);
            const long long boxWidth = 1LL * textBox.right - textBox.left;
            const long long boxHeight = std::abs(1LL * textBox.top - textBox.bottom);
            const long long fh = std::abs(cellFont.lfHeight);
            // A single line can only be too wide. Wrapped text is also too big when the box holds
            // less than two font heights and the text needs more than four thirds of one: with
            // font height 30, a box of 58 and a text of 45, it is shrunk although 45 would fit.
            const bool tooBig = col.type == 0 ? width > boxWidth
                                              : height > boxHeight || width > boxWidth
                                                    || (boxHeight < 2 * fh && height > fh * 4 / 3);
            if (tooBig) {
                // The sign of lfHeight is kept, as it tells character height from cell height: -30
                // becomes -20. A width of 0 lets the font mapper choose one to suit the new
                // height.
                cellFont.lfHeight = 2 * cellFont.lfHeight / 3;
                cellFont.lfWidth = 0;
                variant.select(cellFont);
            }
        }
        // Special content, then the text.
        bool drawn = false;
        // A repeated value in this range counts as drawn, with nothing put out, when its column
        // lies left of the row's m_mergeB. The value 0xFF switches this off for the row.
        if (col.inSingle && duplicate && row < int(t.m_mergeB.size())
            && t.m_mergeB[size_t(row)] != 0xFF && c < t.m_mergeB[size_t(row)]) {
            drawn = true;
        } else if (!deco.drawItem.isEmpty() || col.object
                   || (!text.isEmpty() && text.at(0) == u'@')) {
            // An image, a barcode or shapes go in the cell's box, moved by
            // the column's own offsets.
            RECT objectBox = col.inSingle && deco.drawItem.isEmpty() ? merged : box;
            if (col.offset) {
                objectBox.top -= dy;
                objectBox.bottom += dy;
                objectBox.left += col.dx;
                objectBox.right -= col.dx;
            }
            if (!deco.drawItem.isEmpty()) {
                // A shape of a decoration macro lies under the cell's text.
                if (DrawTableCellObject(t, c, dc, host, objectBox, h, p, deco.drawItem,
                                        col.offset, true)
                    == 0)
                    drawn = DrawTableCellObject(t, c, dc, host, objectBox, h, p,
                                                QString(text.constData(), text.size()),
                                                col.offset, false)
                            != 0;
            } else {
                // The text is copied because it may still point into the row's buffer. A result of
                // zero means that nothing was drawn, and the cell falls back to plain text.
                drawn = DrawTableCellObject(t, c, dc, host, objectBox, h, p,
                                            QString(text.constData(), text.size()), col.offset,
                                            false)
                        != 0;
            }
        }
        if (!drawn && !text.isEmpty()) {
            if (col.totalled && text.at(0) == QChar(0x3000))
                text.remove(0, 1);
            if (s.AddSpace > 0)
                text = t.ApplyAddSpace(c, text);
            if (col.fitted || col.vertical >= 0 || deco.strikeOut != 0 || variant.changed()) {
                // Drawn in the font in force, from a text of its own (the
                // stored row's buffer lasts only for the row).
                QString own(text.constData(), text.size());
                if (col.fitted) {
                    DrawTextFitted(col.vertical >= 0 ? 1 : 0, dc, own, &textBox, flags, col.tags,
                                   0, 0, 0);
                } else if (col.vertical >= 0) {
                    DrawVerticalTextBox(dc, own, &textBox, flags, 0, 0, 0, 0);
                } else {
                    // The strike-out line is drawn in the pen of its width.
                    if (deco.strikeOut != 0)
                        host.SelectPen(dc, deco.strikeOut, 0, 0, 0, 0);
                    DrawTextBox(dc, own, &textBox, flags, col.tags, 0, 0, deco.strikeOut,
                                col.kinsoku);
                    if (deco.strikeOut != 0)
                        host.SelectPen(dc, 1, 0, 0, 0, 0);
                }
            } else {
                fonts.drawText(text, textBox, flags, borrowTexts);
            }
        }
        if (before != kNoColor)
            dc->SetTextColor(before);
        // Set after the cell is drawn, because the tests above compare c with the joins before it;
        // set earlier, it would make the join's first cell look covered.
        if (joined)
            lastJoined = c + n - 1;
    }
}

// Limits an object in a clearly taller cell to one line at its top. At line height 50, a cell 61
// high is used whole, since 11 / 2 is not more than 5, while one 62 high is cut to 50.
RECT TableObjectBox(const RECT &box, int lineHeight)
{
    RECT out = box;
    const long long height = 1LL * box.top - box.bottom;
    if ((height - lineHeight) / 2 > lineHeight / 10)
        out.bottom = box.top - lineHeight;
    return out;
}

// The length counts display width, not characters. Trailing spaces, full-width spaces and control
// characters are trimmed after the cut, so blanks used as padding do not become part of the code
// unless the caller wants them.
QString TableBarcodeData(const QString &text, int length, bool keepTrailing)
{
    length = std::clamp(length, 0, 100);
    QString data = CopyByDisplayWidth(text, length, 1);
    if (!keepTrailing) {
        while (!data.isEmpty()
               && (data.back() == u' ' || data.back() == QChar(0x3000) || data.back() < u' '))
            data.chop(1);
    }
    return data;
}

// The height comes out negative because y grows upwards. A box from 0 to 300 and from 0 down to
// -160, without offsets, gives x 42, y -8, width 216 and height -144; for a QR model y becomes -26
// and the height -108, leaving 18 free above and below.
BarcodePlace TableBarcodePlace(const RECT &objectBox, bool offset, const QString &typeName)
{
    RECT box = objectBox;
    int margin = 0;
    if (!offset) {
        box.top -= 8;
        box.bottom += 8;
        margin = 42;
    }
    BarcodePlace place;
    place.x = box.left + margin;
    place.y = box.top;
    place.w = box.right - box.left - 2 * margin;
    place.h = box.bottom - box.top;
    // A tall two-dimensional code keeps the middle three quarters of the
    // cell's height, so that it stays square-ish.
    if (!offset && place.h < -100 && typeName.contains(QStringLiteral("QR-Model"))) {
        place.y -= std::abs(place.h) / 8;
        place.h = place.h - (2 * place.h) / 8;
    }
    return place;
}

// Returns 0 when nothing was drawn, which tells the caller to draw the text instead. With
// drawingText set only shapes are tried, so a macro's item is not taken for the data of a barcode
// or the source of an image.
int DrawTableCellObject(CTblPrtObj &t, int column, CFDC *dc, DrawerHost &host, const RECT &box,
                        int lineHeight, int pitch, const QString &text, bool offset,
                        bool drawingText)
{
    // A text that starts with "@", from the data or from a decoration macro,
    // names shapes ("@Line:...;@Rect:..."): they are drawn in its place (a
    // text that names none is drawn as text).
    if (text.startsWith(u'@')) {
        HostShapeDrawer shapes(host);
        return DrawItemShape(dc, box.left, box.top, box.right, box.bottom, pitch, text, &shapes);
    }
    if (drawingText)
        return 0;
    const CNTROL *entry = nullptr;
    for (const CNTROL &e : t.s.Cntrol)
        if (e.nColumn == column && (e.nKind == 3 || e.nKind == 4 || e.nKind == 5)) {
            entry = &e;
            break;
        }
    if (!entry)
        return 0;
    // The diagonal marks an empty cell, from its bottom left to its top right, half a pitch wider
    // on both sides. A cell with text returns 0, so the text is shown and no line is drawn.
    if (entry->nKind == 5) {
        if (!text.isEmpty())
            return 0;
        CPen *previous = host.SelectPen(dc, 1, 0, t.s.colorH, 0, 0);
        dc->MoveTo(box.left - pitch / 2, box.bottom);
        dc->LineTo(box.right + pitch / 2, box.top);
        dc->SelectPen(previous);
        return 1;
    }
    RECT object = TableObjectBox(box, lineHeight);
    if (entry->nKind == 4) {
        if (!offset) {
            object.top -= 4;
            object.bottom += 4;
        }
        return DrawImage(dc, host.imageContext(), text, &object, 1);
    }
    const int length = std::min(entry->nNumber, 100);
    const QString data = TableBarcodeData(text, length, entry->bT != 0);
    const BarcodePlace place = TableBarcodePlace(object, offset, entry->text);
    return host.DrawBarcodeSymbol(dc, entry->text, data, place.x, place.y, place.w, place.h,
                                  length);
}

// Steps left from the column's right edge one digit at a time. A solid mark stands before the
// decimals and a broken one at every third digit beyond it. With right 200, left 0, pitch 20, two
// decimals and no offset the marks are at 159 (solid), 99 and 39.
std::vector<DigitMark> TableDigitMarks(double right, double left, double pitch, int decimals,
                                       int offset)
{
    std::vector<DigitMark> marks;
    if (pitch <= 0)
        return marks;
    const int digits = decimals + offset;
    int k = 1;
    // A pitch of zero or less has already returned, so the walk moves left. The cap on marks
    // bounds the result for a very small pitch.
    for (double c = right; c > left && marks.size() < 1000; c -= pitch) {
        // The distances are compared after truncation, so a position less than one unit away still
        // matches in spite of rounding in the repeated subtraction.
        if (decimals >= 1 && std::abs(std::trunc(right - pitch * digits - c)) < 1)
            marks.push_back({int(std::trunc(c - 0.5)), true});
        else if (std::abs(std::trunc(right - pitch * (digits + 3 * k) - c)) < 1) {
            marks.push_back({int(std::trunc(c - 0.5)), false});
            ++k;
        }
    }
    return marks;
}

void DrawTableDigitMarks(CTblPrtObj &t, CFDC *dc, DrawerHost &host, const TablePageGeometry &g)
{
    const TBLSETTING &s = t.s;
    if (dc->LaysOutInCells() || s.Kugiri.empty())
        return;
    // The average width of a digit in the font selected now, so the detail font must be in force
    // when this is called, or the marks will not fall between the digits.
    t.m_digitPitch = dc->GetTextExtent(QStringLiteral("1234567890")).cx / 10.0;
    // Marks belong to the first line of a row, so columns from the first split onwards are left
    // out.
    const int upTo = s.splitCount > 0 ? std::clamp(s.splitPos[0], 0, s.colmCnt)
                                      : std::clamp(s.colmCnt, 0, kColumns);
    for (const KUGIRI &entry : s.Kugiri) {
        if (entry.nColumn < 0 || entry.nColumn >= upTo || !t.ColumnShown(entry.nColumn))
            continue;
        long long left = g.x;
        for (int c = 0; c < entry.nColumn; ++c)
            if (t.ColumnShown(c))
                left += 1LL * g.pitch * (colWidth(t, c) + 1);
        if (left >= g.x + 1LL * t.m_nTableWidth)
            continue;
        int top = g.titleBottom;
        if (s.KurikosiKind != 0)
            for (const CNTROL &e : s.Cntrol)
                if (e.nColumn == entry.nColumn && e.nKind == 10) {
                    // Adds one row pitch above the titles' bottom, the strip where
                    // DrawTableCarryForward writes, so that the marks run through that line too.
                    top += std::max(1, t.m_nRowPitch);
                    break;
                }
        const double right = double(left) + double(g.pitch) * colWidth(t, entry.nColumn);
        for (const DigitMark &mark : TableDigitMarks(right, double(left), t.m_digitPitch,
                                                     entry.nDigits, entry.nOffset)) {
            CPen *previous = host.SelectPen(dc, 1, mark.solid ? 0 : 1, entry.color, 0, 0);
            if (!t.m_bAnyErased) {
                dc->MoveTo(mark.x, top);
                dc->LineTo(mark.x, g.detailBottom);
            } else {
                // Pieces over the runs of slots whose lines are kept.
                int y = g.titleBottom;
                int runTop = top;
                bool inRun = false;
                for (int slot = 0; slot < g.lineSlots; ++slot) {
                    // Slots past the page's rows have no row of their own and count as one slot
                    // high.
                    const int row = g.firstRow + slot;
                    const int height = slot < g.rows ? lineCountOf(t, row) * g.slotHeight
                                                     : g.slotHeight;
                    if (t.SlotErased(slot)) {
                        if (inRun) {
                            dc->MoveTo(mark.x, runTop);
                            dc->LineTo(mark.x, y);
                        }
                        inRun = false;
                    } else if (!inRun) {
                        inRun = true;
                        // A run that starts in the first slot begins at top, which may include the
                        // carry-forward strip; a later run begins where the erased slots end.
                        runTop = slot == 0 ? top : y;
                    }
                    y -= height;
                }
                // A run that reaches the last slot has no erased slot after it to end it, so it is
                // drawn here.
                if (inRun) {
                    dc->MoveTo(mark.x, runTop);
                    dc->LineTo(mark.x, y);
                }
            }
            dc->SelectPen(previous);
        }
    }
}

// Writes one line of text directly above the first row, a row pitch high. The values are asked for
// with the row before the page's first. Splits are not followed: x runs on through the columns
// without returning to the left.
void DrawTableCarryForward(CTblPrtObj &t, CFDC *dc, const TablePageGeometry &g, int restart)
{
    const TBLSETTING &s = t.s;
    const int h = std::max(1, t.m_nRowPitch);
    const int p = g.pitch;
    const int v = s.Vpos;
    const UINT vertical = v == 1 ? DT_BOTTOM : v == 2 ? DT_TOP : DT_VCENTER;
    int x = g.x;
    for (int c = 0; c < std::clamp(s.colmCnt, 0, kColumns); ++c) {
        // The texts follow the page's hidden layout like the rows.
        if (!t.ColumnShown(c))
            continue;
        const int w = colWidth(t, c);
        QString text = t.GetCarryForwardText(g.firstRow - 1, c, g.page, restart);
        if (!text.isEmpty()) {
            RECT box{x, g.titleBottom + 1 + h, x + w * p + 1, g.titleBottom + 1};
            const int a = s.appos[size_t(c)];
            const UINT flags = (a == 1 ? DT_CENTER : a == 2 ? DT_RIGHT : DT_LEFT) | vertical
                               | DT_SINGLELINE;
            DrawTextBox(dc, text, &box, flags, 0, 0, 0, 0, 0);
        }
        x += (w + 1) * p;
    }
}

void DrawTableBreakdownCaption(CTblPrtObj &t, CFDC *dc, DrawerHost &, const TablePageGeometry &g,
                               int rowsDepth)
{
    const TBLSETTING &s = t.s;
    switch (s.utiwakePrint) {
    // Value 0 prints no caption, 1 prints it on the last page of the table, 2 on the first page,
    // and any other value on each page.
    case 0: return;
    case 1:
        if (!g.lastTablePage)
            return;
        break;
    case 2:
        if (g.page != 1)
            return;
        break;
    default: break;
    }
    if (s.utiwakeText.isEmpty())
        return;
    const long long r = std::max(1, g.slotHeight);
    const int h = std::max(1, t.m_nRowPitch);
    long long n = s.utiwakeRow;
    // A positive row number counts from the top. Zero or a negative one counts back from the
    // number of rows m: with m 20, the value -2 gives row 18 and 0 gives row 20.
    if (n <= 0) {
        long long m = g.rows;
        if (s.OutlineType == 0) {
            m = (1LL * g.top - s.BottomHi - s.TytlHi + rowsDepth) / r;
            // If the space less the bottom part holds fewer rows than the page has, the count is
            // made again without taking the bottom part off.
            if (m < g.rows)
                m = (1LL * g.top - s.TytlHi + rowsDepth) / r;
        }
        n = m + s.utiwakeRow;
    }
    CFont *previous = dc->GetCurrentFont();
    // Must come before the text is measured below, since the width of the box depends on the
    // caption's font.
    if (s.utiwakeFont)
        dc->SelectFont(s.utiwakeFont);
    const int fontHeight = s.utiwakeFont ? std::abs(int(s.utiwakeFont->description().lfHeight)) : h;
    const int b = fontHeight + 2 * s.SpDot;
    const int gap = s.GyoSenSyu > 0 ? 1 : 2 * s.GYODOT;
    const long long top = 1LL * g.top - r * n - s.TytlHi - gap;
    // A caption that fits the row pitch gets a box one pitch high; a taller one gets a box by its
    // font height and spacing, which reaches further down.
    const long long bottom = b <= h ? top + 2 * gap - h : top + 2 * gap - s.SpDot - b;
    long long left = 1LL * g.x + g.pitch / 2;
    // Adds up the columns before the caption's own, hidden ones included, so the caption keeps its
    // place when columns are hidden.
    for (int c = 0; c < std::clamp(s.utiwakeColumn, 0, std::clamp(s.colmCnt, 0, kColumns)); ++c)
        left += 1LL * (colWidth(t, c) + 1) * g.pitch;
    QString text = s.utiwakeText;
    const long long right = left + dc->GetTextExtent(text).cx;
    auto fit = [](long long v) { return int(std::clamp<long long>(v, -1000000000, 1000000000)); };
    RECT box{fit(left), fit(top), fit(right), fit(bottom)};
    // White is laid down first, so that rules or fills already drawn there do not show through the
    // caption.
    dc->FillSolidRect(&box, RGB(255, 255, 255));
    DrawTextBox(dc, text, &box, DT_SINGLELINE | DT_VCENTER, 0, 0, 0, 0, 0);
    dc->SelectFont(previous);
}
