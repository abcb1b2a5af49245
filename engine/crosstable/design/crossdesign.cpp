// The cross table's side of the designer's font bookkeeping (whether a
// changed form font is one of the table's, and its font numbers after a font
// left the form's font table) and of in-place editing of its title cells.

#include "engine/crosstable/crossobj.h"

#include "engine/crosstable/crossstyle.h"
#include "engine/crosstable/design/crosskept.h"
#include "engine/model/propaccess.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <climits>

namespace {

// Undo kind of a font number, as the grids record theirs.
constexpr int kUndoFontNumber = 9;

} // namespace

int CClossTblObj::FontChanged(int number, const QString &former) const
{
    if (number < 0 || !host.fontAt)
        return 0;
    bool uses = false;
    for (int own : s.font)
        uses = uses || own == number;
    for (const SYOUKEI &level : s.Syoukei)
        uses = uses || level.nCaptionFont == number || level.nRowFont == number;
    // A column's own font is measured and drawn like the area's.
    for (const auto *list : {&s.TytlFont, &s.MeiFont}) {
        for (const CrossColumnValue &e : *list)
            uses = uses || e.value == number;
    }
    if (!uses)
        return 0;
    const CFont *font = host.fontAt(number);
    if (!font)
        return 0;
    const LOGFONT &logical = font->description();
    const QString now = QStringLiteral("%1 %2").arg(QString::fromUtf16(logical.lfFaceName),
                                                   QString::number(logical.lfHeight));
    return now != former ? 1 : 0;
}

int CClossTblObj::OnFontRemoved(int number, int step)
{
    int changed = 0;
    // A number above the removed font moves down with its font; the removed
    // font's own number names no font any more.
    const auto renumbered = [number](int font) {
        return font > number ? font - 1 : font == number ? -1 : font;
    };
    auto lower = [&](int &field) {
        if (renumbered(field) != field) {
            m_undo.RecordInt8(kUndoFontNumber, &field, this, step);
            field = renumbered(field);
            changed = 1;
        }
    };
    for (int &own : s.font)
        lower(own);
    for (SYOUKEI &level : s.Syoukei) {
        lower(level.nCaptionFont);
        lower(level.nRowFont);
    }
    // The columns' own fonts, each list kept whole for its undo.
    for (crossdesign::ColumnList list : {&CrossDrawLines::TytlFont, &CrossDrawLines::MeiFont}) {
        std::vector<CrossColumnValue> entries = s.*list;
        for (CrossColumnValue &e : entries)
            e.value = renumbered(e.value);
        changed |= crossdesign::ReplaceColumnList(*this, list, std::move(entries),
                                                  crossdesign::kListFonts);
    }
    return changed;
}

// ---------------------------------------------------------------- title cells in place

namespace {

// The rectangle of title row 0 of a column on the design page (page 1).
RECT titleCellRect(const CClossTblObj &t, const CrossStyle &style, int column)
{
    const CrossSettings &s = t.s;
    const int pitch = t.CellWidth;
    long long x = s.pnt.x - pitch / 2;
    for (int c = 0; c < column; ++c)
        x += (1LL * t.ColumnWidth[size_t(c)] + 1) * pitch;
    const int left = int(std::clamp<long long>(x, INT_MIN / 2, INT_MAX / 2));
    const int right = left + t.ColumnWidth[size_t(column)] * pitch + 1;
    int bottom = s.pnt.y - s.TytlHi;
    int top = bottom + t.TitleRowTop(0);
    const int folded = t.FoldColumn(column);
    const int drawType = CrossColumnLookup(style.titleDrawTypes, folded, s.DRAWTYPE[0]);
    const int vpos = CrossColumnLookup(style.titleVpos, folded, s.Tytlvpos);
    // A one-line cell stands where its text is drawn.
    if (drawType == 0 && vpos == 1)
        bottom += 10;
    else if (drawType == 0 && vpos == 2)
        top -= 10;
    return RECT{left, top, right, bottom};
}

int titleColumnCount(const CClossTblObj &t)
{
    return std::clamp(t.s.Columns(), 0, crosslimits::kFields);
}

} // namespace

CFont *CClossTblObj::HitTestTitle(POINT point, RECT *cell, QString *text, int *drawType)
{
    const CrossStyle style = CrossStyleOf(s);
    for (int c = 0; c < titleColumnCount(*this); ++c) {
        const RECT r = titleCellRect(*this, style, c);
        if (point.x >= r.left && point.x < r.right && point.y <= r.top && point.y >= r.bottom) {
            EditTitleColumn = c;
            return EditNextTitleColumn(0, cell, text, drawType);
        }
    }
    EditTitleColumn = -1;
    return nullptr;
}

CFont *CClossTblObj::EditNextTitleColumn(int direction, RECT *cell, QString *text, int *drawType)
{
    const int column = EditTitleColumn + (direction > 0 ? 1 : direction < 0 ? -1 : 0);
    if (EditTitleColumn < 0 || column < 0 || column >= titleColumnCount(*this))
        return nullptr;
    EditTitleColumn = column;
    const CrossStyle style = CrossStyleOf(s);
    const int folded = FoldColumn(column);
    if (cell)
        *cell = titleCellRect(*this, style, column);
    if (text)
        *text = folded < crosslimits::kSlots ? s.txt[size_t(folded)] : QString();
    if (drawType)
        *drawType = CrossColumnLookup(style.titleDrawTypes, folded, s.DRAWTYPE[0]);
    const int font = CrossColumnLookup(style.titleFonts, folded, s.font[0]);
    return host.fontAt ? host.fontAt(font) : nullptr;
}

int CClossTblObj::SetEditedTitleText(const QString &text)
{
    if (EditTitleColumn < 0)
        return 0;
    const int folded = FoldColumn(EditTitleColumn);
    if (folded < 0 || folded >= crosslimits::kSlots || s.txt[size_t(folded)] == text)
        return 0;
    QString &title = s.txt[size_t(folded)];
    m_undo.RecordString(kUndoText, &title, this, m_undo.CurrentStep());
    title = text;
    return 1;
}
