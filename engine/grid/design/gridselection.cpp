// The grid's edits of what the user picked inside it: the whole title or
// detail area, or one column of either (the base's table link). Whole-area
// values are single fields; a column's own colour, draw type or position is
// an entry of a per-column list, and a changed list is kept whole for undo.

#include "engine/grid/gridobj.h"
#include "engine/grid/design/gridlists_p.h"
#include "engine/device/geometry.h"
#include "engine/model/objectowner.h"
#include "engine/model/printobjs_p.h"

#include <algorithm>
#include <type_traits>

using printobj::setField;
using printobj::setText;

namespace {

using G = GRIDDEFAULT;

// Relation codes and link kinds of the table link.
constexpr int kRelationTitle = 2;
constexpr int kRelationDetail = 3;
// With this link kind m_nLinkColumn is not looked at; with the other one it must name a column of
// the grid.
constexpr int kWholeArea = 1;
constexpr int kOneColumn = 2;

// An undo kind whose restore builds the sample rows again.
constexpr int kUndoSampleSetting = 8;

using gridlists::kListColours;
using gridlists::kListColumnValues;
using gridlists::kListFonts;
using gridlists::kUndoList;
using gridlists::replaceList;

// What the table link picks in a grid.
struct Pick {
    int area = 0;     // 0 nothing, 2 title, 3 detail
    int column = -1;  // -1 the whole area
};

// Turns the table link into a pick that the edits below can index with. A column of 0 or more
// comes only together with a title or detail area, so callers may test the column alone.
Pick pickOf(const CGridObj &g)
{
    Pick pick;
    const int relation = g.m_nLinkRelation;
    if (relation != kRelationTitle && relation != kRelationDetail)
        return pick;
    if (g.m_nLinkKind == kWholeArea) {
        pick.area = relation;
    } else if (g.m_nLinkKind == kOneColumn) {
        const int column = g.m_nLinkColumn;
        // A link to a column that the grid no longer has counts as nothing picked, not as the
        // whole area. The limit of kMaxColumns also keeps the index inside the per-column arrays.
        if (column < 0 || column >= std::min(g.d.colmCnt, grid::kMaxColumns))
            return pick;
        pick.area = relation;
        pick.column = column;
    }
    return pick;
}

// The list with the column's entry set to `value` (appended when missing),
// or without it when `remove`.
template <class T, class V>
std::vector<T> withColumnValue(std::vector<T> list, int column, V value, bool remove)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const T &e) { return e.column == column; });
    if (remove) {
        // Removing an entry that is not there returns an equal list, which replaceList then
        // ignores, so no undo record is made.
        if (it != list.end())
            list.erase(it);
        return list;
    }
    if (it == list.end()) {
        T entry{};
        entry.column = column;
        list.push_back(entry);
        // push_back may move the list's storage, which makes the old iterator invalid; it has to
        // be taken again.
        it = list.end() - 1;
    }
    // The colour lists keep their value in another member than the draw type and position lists,
    // and the choice must be made at compile time because neither type need have both.
    if constexpr (std::is_same_v<T, grid::VERCOLORINFO>)
        it->colour = COLORREF(value);
    else
        it->value = int(value);
    return list;
}

} // namespace

// Kind 1 sets line colours, 2 the fill and 5 the text; other kinds change nothing. For fill and
// text a picked column gets an entry in a colour list, while lines are set for the area even when
// one column is picked.
int CGridObj::SetSelectionColor(int kind, COLORREF colour)
{
    const Pick pick = pickOf(*this);
    auto set = [&](int index) {
        return setField(m_undo, this, kUndoSetting, d.Color[size_t(index)], colour);
    };
    if (kind == 1) {
        if (pick.area == 0)
            return set(G::F);
        if (pick.area == kRelationTitle)
            return set(G::U);
        // For the detail two colours change together. Both calls run and their results are joined
        // with |, since a short-circuiting || could skip the second one.
        const int lines = set(G::V);
        return set(G::H) | lines;
    }
    if (kind != 2 && kind != 5)
        return 0;
    const bool back = kind == 2;
    if (pick.column >= 0) {
        const bool title = pick.area == kRelationTitle;
        auto member = back ? (title ? &G::TytlClmPsColor : &G::VerPsColor)
                           : (title ? &G::TytlClmTxColor : &G::VerTxColor);
        // Giving a column kNoColor deletes its entry instead of storing the value, so the column
        // has no colour of its own any more.
        const bool remove = colour == grid::kNoColor;
        // The selectors recorded with the snapshot are 1 for title or 2 for detail, and 1 for fill
        // or 0 for text.
        return replaceList(*this, member,
                           withColumnValue(d.*member, pick.column, colour, remove),
                           kListColours, title ? 1 : 2, back ? 1 : 0);
    }
    // Nothing picked: the detail's fill or text, as the grid's property
    // sheet sets them for the whole grid.
    if (pick.area == kRelationTitle)
        return set(back ? G::Y : G::T);
    return set(back ? G::P : G::C);
}

// Flips the given bits column by column instead of setting them. With bits 1, columns holding 0
// and 1 become 1 and 0, so a mixed area stays mixed and a second call brings the old state back.
int CGridObj::ToggleSelectionStyle(int bits)
{
    const Pick pick = pickOf(*this);
    if (pick.area == 0 || bits == 0)
        return 0;
    auto &styles = pick.area == kRelationTitle ? d.tytlFontKazari : d.FontKazari;
    const int count = std::min(d.colmCnt, grid::kMaxColumns);
    int changed = 0;
    for (int c = 0; c < count; ++c) {
        if (pick.column >= 0 && c != pick.column)
            continue;
        int &field = styles[size_t(c)];
        // Each column is recorded on its own, so an undo restores the differing values of the
        // columns.
        changed |= setField(m_undo, this, kUndoSetting, field, field ^ bits);
    }
    return changed;
}

// For one column the font goes into that column's list entry; for a whole area it goes into the
// area's font and number. Either way the decoration bits of the columns concerned are replaced by
// the font's own, which drops styles toggled before.
int CGridObj::SetSelectionFont(CFont *font)
{
    const Pick pick = pickOf(*this);
    if (pick.area == 0 || !font)
        return 0;
    const bool title = pick.area == kRelationTitle;
    const FontRef ref = Owner ? Owner->FontRefOf(font) : FontRef::Unowned(font);
    // Without an owner there is no font table to ask, and the number stays -1.
    const int number = Owner ? Owner->FindFontIndex(font) : -1;
    const int style = GetFontStyleFlags(font);
    auto &styles = title ? d.tytlFontKazari : d.FontKazari;
    const int count = std::min(d.colmCnt, grid::kMaxColumns);
    int changed = 0;
    if (pick.column >= 0) {
        auto member = title ? &G::TytlFont : &G::MeiFont;
        std::vector<grid::FONTINFO> list = d.*member;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const grid::FONTINFO &e) { return e.column == pick.column; });
        // A column without an entry gets one at the end of the copied list; the -1 and the empty
        // font are filled in by the next two statements.
        if (it == list.end())
            it = list.insert(list.end(), grid::FONTINFO{pick.column, -1, {}});
        it->fontNo = number;
        it->font = ref;
        // Entries compare by column and number; the font itself decides.
        const bool same = std::any_of((d.*member).begin(), (d.*member).end(),
                                      [&](const grid::FONTINFO &e) {
                                          return e.column == pick.column && e.font == ref;
                                      });
        if (!same) {
            // replaceList cannot be used here: it would take a new font under an unchanged number
            // for an equal list and drop the edit. The snapshot and the record are made by hand in
            // the same order, before the list is overwritten.
            std::vector<grid::FONTINFO> old = d.*member;
            m_listSnapshots[size_t(kListFonts)].push_back(
                [member, old](CGridObj &o) { o.d.*member = old; });
            m_undo.RecordObjectEx2(kUndoList, kListFonts, 0, title ? 1 : 2, nullptr, this,
                                   m_undo.CurrentStep());
            d.*member = list;
            changed = 1;
        }
        // Runs even when the font was the same, so choosing the current font again still resets
        // the column's decorations.
        changed |= setField(m_undo, this, kUndoSetting, styles[size_t(pick.column)], style);
        return changed;
    }
    if (!title) {
        // The detail font is fitted to the row pitch again.
        changed |= setField(m_undo, this, kUndoSetting, d.WIDTH, 0);
        // Set outside the undo records, unlike WIDTH, which is recorded and zeroed just before.
        RefitPitch = 1;
    }
    // The per-column font lists are left alone, so a column with a font entry of its own keeps
    // that font while its decoration bits follow the new area font.
    FontRef &area = title ? d.TitleFont : d.DetailFont;
    if (area.get() != font) {
        // Has to come before the assignment, as the record is made from the font the area still
        // holds.
        m_undo.RecordFont(kUndoSetting, &area, this, m_undo.CurrentStep());
        area = ref;
        changed = 1;
    }
    changed |= setField(m_undo, this, kUndoSetting, title ? d.TitleFontNo : d.DetailFontNo,
                        number);
    for (int c = 0; c < count; ++c)
        changed |= setField(m_undo, this, kUndoSetting, styles[size_t(c)], style);
    return changed;
}

// Stores the alignment in the array of the picked area, for one column or for the columns in use.
// Unlike the colours there is no separate list, so an undo works field by field.
int CGridObj::SetSelectionAlign(int align)
{
    const Pick pick = pickOf(*this);
    if (pick.area == 0)
        return 0;
    auto &aligns = pick.area == kRelationTitle ? d.tytlappos : d.appos;
    const int count = std::min(d.colmCnt, grid::kMaxColumns);
    int changed = 0;
    for (int c = 0; c < count; ++c) {
        if (pick.column < 0 || c == pick.column)
            changed |= setField(m_undo, this, kUndoSetting, aligns[size_t(c)], align);
    }
    return changed;
}

// `which` 0 means the draw type and 1 the vertical position. A whole area writes its single field;
// a column writes an entry of its own list through replaceList.
int CGridObj::SetSelectionDrawValue(int value, int which)
{
    const Pick pick = pickOf(*this);
    if (which != 0 && which != 1)
        return 0;
    // Nothing picked: the sheets' vertical position of the detail.
    if (pick.area == 0)
        return which == 1 ? setField(m_undo, this, kUndoSetting, d.Vpos, value) : 0;
    const bool title = pick.area == kRelationTitle;
    if (pick.column < 0) {
        int &field = which == 0 ? (title ? d.DrawTypeTitle : d.DrawTypeDetail)
                                : (title ? d.Tytlvpos : d.Vpos);
        // Recorded under the kind that rebuilds the sample rows, unlike the position set above
        // with nothing picked.
        return setField(m_undo, this, kUndoSampleSetting, field, value);
    }
    auto member = which == 0 ? (title ? &G::TytlDrawColmTyp : &G::DrawColmTyp)
                             : (title ? &G::TytlColmVpos : &G::ColmVpos);
    // `remove` is false, so a column set to the same value as its area still keeps an entry of its
    // own.
    return replaceList(*this, member, withColumnValue(d.*member, pick.column, value, false),
                       kListColumnValues, title ? 1 : 2, which);
}

// A hatch belongs to the area: with one column picked it is the whole title or detail that
// changes.
int CGridObj::SetSelectionHatch(int value)
{
    const Pick pick = pickOf(*this);
    if (pick.area == kRelationTitle)
        return setField(m_undo, this, kUndoSetting, d.TYTLAMI, value);
    if (pick.area == kRelationDetail)
        return setField(m_undo, this, kUndoSetting, d.AMI, value);
    return 0;
}

// Works just for the detail picked as a whole; a title or a single column returns 0.
int CGridObj::SetRowLineKind(int kind)
{
    const Pick pick = pickOf(*this);
    if (pick.area != kRelationDetail || pick.column >= 0)
        return 0;
    const int changed = setField(m_undo, this, kUndoSetting, d.GyoSenSyu, kind);
    // A line kind other than 0 also resets the row line width to 1, whatever it was. Kind 0 leaves
    // the width as it is.
    if (kind != 0)
        return setField(m_undo, this, kUndoSetting, d.GYODOT, 1) | changed;
    return changed;
}

// Writes to the column that HitTitleCell or NextTitleCell left in EditColumn. Without such a
// column, or when the column count has shrunk below it, nothing is stored.
int CGridObj::SetEditedTitle(const QString &text)
{
    if (EditColumn < 0 || EditColumn >= std::min(d.colmCnt, grid::kMaxColumns))
        return 0;
    // The form keeps a title's line breaks as the two characters "\n".
    QString kept = text;
    // The pair has to go first: replacing the single line feed first would leave the carriage
    // return behind in the title.
    kept.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    kept.replace(QChar(u'\n'), QStringLiteral("\\n"));
    return setText(m_undo, this, d.titles[size_t(EditColumn)], kept);
}

namespace {

// The title cell of `column` in the drawn frame `frame`.
RECT titleCellOf(const CGridObj &g, const RECT &frame, int column)
{
    const GRIDDEFAULT &d = g.d;
    const int left = frame.left + g.ColumnEdge(column);
    // A flexible grid keeps its widths ready to use; otherwise they are character counts. A len of
    // 10 with CharPitch 12 gives 10 * 12 + 1 = 121.
    const int width = d.flexgrid == 1 ? d.flexcolmlen[size_t(column)]
                                      : d.len[size_t(column)] * d.CharPitch + 1;
    // Heights count upwards, so the lower edge is the smaller number: top 500 and TytlHi 40 give
    // bottom 460.
    RECT cell{left, frame.top, left + width, frame.top - d.TytlHi};
    // With draw type 0 the cell is moved in by 10 units: position 1 lifts the lower edge, position
    // 2 lowers the upper one. HitTitleCell tests against this smaller cell too.
    if (g.GetColumnDrawType(0, column) == 0) {
        const int vpos = g.GetColumnVPos(0, column);
        if (vpos == 1)
            cell.bottom += 10;
        else if (vpos == 2)
            cell.top -= 10;
    }
    return cell;
}

// A column's own entry goes before the title's font, but an entry without a font is passed over.
// The result is null when neither has one.
CFont *titleFontOf(const CGridObj &g, int column)
{
    for (const grid::FONTINFO &e : g.d.TytlFont)
        if (e.column == column && e.font)
            return e.font.get();
    return g.d.TitleFont ? g.d.TitleFont.get() : nullptr;
}

} // namespace

CFont *CGridObj::HitTitleCell(POINT point, RECT *cell, QString *text, int *drawType)
{
    // Cleared before the tests, so after a miss SetEditedTitle has no column to write to.
    EditColumn = -1;
    const RECT frame = MakeNormalRect(DesignFrame);
    if (frame.left == frame.right || d.TytlHi <= 0)
        return nullptr;
    const int count = std::min(d.colmCnt, grid::kMaxColumns);
    for (int c = 0; c < count; ++c) {
        const RECT r = titleCellOf(*this, frame, c);
        // The edges belong to the cell, and the first match ends the search, so where two cells
        // share an edge the lower column gets the point.
        if (point.x < r.left || point.x > r.right || point.y > r.top || point.y < r.bottom)
            continue;
        EditColumn = c;
        if (cell)
            *cell = r;
        if (text) {
            *text = d.titles[size_t(c)];
            // The reverse of what SetEditedTitle does, so that the editor sees real line breaks.
            text->replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        if (drawType)
            *drawType = GetColumnDrawType(0, c);
        return titleFontOf(*this, c);
    }
    return nullptr;
}

// Steps from the cell found last, so HitTitleCell must have found one before. A direction of 0
// goes forward like a positive one.
CFont *CGridObj::NextTitleCell(int direction, RECT *cell, QString *text, int *drawType)
{
    const RECT frame = MakeNormalRect(DesignFrame);
    const int count = std::min(d.colmCnt, grid::kMaxColumns);
    const int next = EditColumn + (direction < 0 ? -1 : 1);
    // There is no wrapping round: from column 0 backwards next is -1, the call returns null and
    // EditColumn stays at 0.
    if (EditColumn < 0 || next < 0 || next >= count || frame.left == frame.right)
        return nullptr;
    EditColumn = next;
    const RECT r = titleCellOf(*this, frame, next);
    if (cell)
        *cell = r;
    if (text) {
        *text = d.titles[size_t(next)];
        text->replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
    if (drawType)
        *drawType = GetColumnDrawType(0, next);
    return titleFontOf(*this, next);
}
