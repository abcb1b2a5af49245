// What the ribbon and the canvas read of a table in the designer: the values
// of the picked area or column, the fonts it uses, and the title cells that
// the canvas edits in place.

#include "engine/model/formdocument.h"
#include "engine/table/design/tableareas.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <cstdlib>

using namespace tabledesign;

// Answers what is picked in a table and finds the title cell under a point for editing. PickedArea
// reduces the link fields to an area and a column, -1 standing for the whole area, and the
// GetSelected methods start from it, each with its own answer for no pick. Title editing keeps its
// place in m_nEditTitleColumn: HitTitleCell sets it and StepTitleEdit moves on from there, so a
// hit has to come first. Fonts are handed out as plain pointers that the table or the document
// goes on holding.
bool CTblPrtObj::PickedArea(int &relation, int &column) const
{
    relation = m_nLinkRelation;
    column = -1;
    if (relation < kRelationTitle || relation > kRelationSummary)
        return false;
    if (m_nLinkKind == 1)
        return true;
    if (m_nLinkKind != 2 || m_nLinkColumn == kNoLinkColumn || m_nLinkColumn < 0
        || m_nLinkColumn >= tablelimits::kColumns)
        return false;
    column = m_nLinkColumn;
    return true;
}

int CTblPrtObj::GetColumnCount(int title) const { return title ? s.TytlcolmCnt : s.colmCnt; }

int CTblPrtObj::HasAreaSelection() const
{
    int relation, column;
    return PickedArea(relation, column) ? 1 : 0;
}

int CTblPrtObj::GetSelectedAlignment() const
{
    int relation, column;
    if (!PickedArea(relation, column))
        return -1;
    // Alignment is held per column, so a pick of the whole area shows that of column 0.
    return areaOf(s, relation).align[size_t(std::max(column, 0))];
}

int CTblPrtObj::GetSelectedVpos() const
{
    int relation, column;
    if (!PickedArea(relation, column))
        return -1;
    const auto a = areaOf(s, relation);
    return column < 0 ? a.vpos : columnEntry(a.vposList, column, a.vpos);
}

int CTblPrtObj::GetSelectedDrawType() const
{
    int relation, column;
    if (!PickedArea(relation, column))
        return -1;
    const auto a = areaOf(s, relation);
    return column < 0 ? a.drawType : columnEntry(a.drawTypeList, column, a.drawType);
}

CFont *CTblPrtObj::GetSelectedFont() const
{
    int relation, column;
    if (!PickedArea(relation, column))
        return nullptr;
    const auto a = areaOf(s, relation);
    if (column >= 0) {
        // An entry counts only if it names this column and holds a font; otherwise the area's font
        // is looked up in the document by number.
        for (const FONTINFO &f : a.fonts)
            if (f.nColumn == column && f.font)
                return f.font.get();
    }
    return m_pDoc ? m_pDoc->FontAt(a.fontNumber) : nullptr;
}

int CTblPrtObj::GetSelectedFontDecoration() const
{
    int relation, column;
    if (!PickedArea(relation, column))
        return 255;
    // Only the low eight bits are given out, and a whole-area pick reads column 0. Without a pick
    // the answer is 255, not -1 as for the alignment.
    return areaOf(s, relation).decoration[size_t(std::max(column, 0))] & 0xFF;
}

// Only a pick of the whole detail area has a line style; a single column gives -1, as do title and
// summary. The stored style 10 is reported as 3.
int CTblPrtObj::GetSelectedLineStyle() const
{
    int relation, column;
    if (!PickedArea(relation, column) || relation != kRelationDetail || column >= 0)
        return -1;
    return s.GyoSenSyu == 10 ? 3 : s.GyoSenSyu;
}

int CTblPrtObj::GetSelectedLineWidth() const
{
    int relation, column;
    if (!PickedArea(relation, column))
        return s.Keisendot;
    // Without a pick the width comes from Keisendot instead of an error value.
    if (column >= 0) {
        // A stored -1 means the column has no line width of its own and takes the table's default.
        const int own = areaOf(s, relation).vline[size_t(column)];
        return own == -1 ? s.DefVerDot : own;
    }
    switch (relation) {
    // Title and detail give a width only while their line style is 0, and -1 otherwise; the
    // summary gives its width without such a test.
    case kRelationTitle: return s.TytlKeisensyu == 0 ? s.TytlKeisendot : -1;
    case kRelationDetail: return s.GyoSenSyu == 0 ? s.GYODOT : -1;
    default: return s.BottomKeisendot;
    }
}

COLORREF CTblPrtObj::GetSelectedFillColor() const
{
    int relation, column;
    // Without a pick there is no area whose fill could be shown.
    if (!PickedArea(relation, column))
        return COLORREF(-1);
    // The fill belongs to the area, so a picked column shows the same colour as its whole area.
    return areaOf(s, relation).fill;
}

// Answers 6 for detail, 7 for title, 8 for summary and 0 for unused. The columns' own fonts are
// searched before the area fonts, and the first match wins: an area font shared by title and
// detail gives 7, because the second list runs from summary to detail.
int CTblPrtObj::GetFontUse(const CFont *font) const
{
    if (!font)
        return 0;
    const std::pair<const std::vector<FONTINFO> *, int> lists[] = {
        {&s.MeiFont, 6}, {&s.TytlFont, 7}, {&s.BottomFont, 8}};
    for (const auto &[list, use] : lists)
        for (const FONTINFO &f : *list)
            if (f.font.get() == font)
                return use;
    if (!m_pDoc)
        return 0;
    const std::pair<int, int> areas[] = {
        {s.bottomFontNumber, 8}, {s.titleFontNumber, 7}, {s.detailFontNumber, 6}};
    for (const auto &[number, use] : areas)
        if (number >= 0 && m_pDoc->FontAt(number) == font)
            return use;
    return 0;
}

int CTblPrtObj::DetailFontDiffers(int number, const QString &description) const
{
    if (number != s.detailFontNumber || !m_pDoc)
        return 0;
    const CFont *font = m_pDoc->FontAt(number);
    if (!font)
        return 0;
    LOGFONT lf{};
    font->GetLogFont(&lf);
    // The text compared is the face name, a space and the signed height, as in "Gothic -35", so
    // the same size with the other sign counts as different.
    const QString own = QStringLiteral("%1 %2").arg(QString::fromUtf16(lf.lfFaceName),
                                                    QString::number(lf.lfHeight));
    return own != description ? 1 : 0;
}

namespace {

// The font of a title column: its own entry, else the title font.
CFont *titleFontOf(const CTblPrtObj &t, int column)
{
    for (const FONTINFO &f : t.s.TytlFont)
        if (f.nColumn == column && f.font)
            return f.font.get();
    return t.m_pDoc ? t.m_pDoc->FontAt(t.s.titleFontNumber) : nullptr;
}

int titleDrawType(const CTblPrtObj &t, int column)
{
    return columnEntry(t.s.TYTLDRAWCOLMTYP, column, t.s.drawTypeTitle);
}

} // namespace

// Walks the title columns from m_areaOrigin and returns the font of the cell hit, filling
// whichever outputs are not null. The edit column is cleared first, so a miss also ends stepping.
CFont *CTblPrtObj::HitTitleCell(POINT point, RECT *cell, QString *text, int *drawType)
{
    m_nEditTitleColumn = -1;
    const int p = std::max(1, m_nCharPitch);
    const POINT origin = m_areaOrigin;
    int x = origin.x;
    int bandTop = origin.y;
    int bandBottom = origin.y - s.TytlHi;
    const int marks = std::clamp(s.tytlSplitCount, 0, 2);
    int lineHeight = 0;
    if (marks > 0) {
        if (CFont *font = titleFontOf(*this, -1)) {
            LOGFONT lf{};
            font->GetLogFont(&lf);
            lineHeight = std::abs(int(lf.lfHeight));
        }
        // Centres the marks + 1 text lines in the title height. With height 100, line height 30
        // and one mark, the first line starts 20 below the top and the second 50 below.
        bandTop = origin.y - (s.TytlHi - lineHeight * (marks + 1)) / 2;
        bandBottom = bandTop - lineHeight;
    }
    // The title widths as the page shown lays them out: a title over detail
    // columns hidden for want of data narrows by them, or goes (-1).
    TBLSETTING::Cols<int> widths{};
    MapHiddenColumnWidths(s.TytlcolmCnt, widths, s.tytllen);
    for (int c = 0; c < std::min(s.TytlcolmCnt, tablelimits::kColumns); ++c) {
        // A split mark on this column starts a new line at its own indent. This comes before the
        // hidden-column test, so the line also breaks when the column at the mark is not shown.
        for (int m = 0; m < marks; ++m) {
            if (s.tytlSplitPos[size_t(m)] == c) {
                bandTop -= lineHeight;
                bandBottom -= lineHeight;
                x = origin.x + s.tytlSplitIndent[size_t(m)] * p;
            }
        }
        // A hidden column takes no room, so x stays where it is for the next one.
        if (widths[size_t(c)] < 0)
            continue;
        const int width = widths[size_t(c)];
        // The box leaves out the spare cell between columns: at width 10 and pitch 20 it spans 201
        // units while the next starts 220 further on, so a point 210 in hits neither.
        RECT box{x, bandTop, x + width * p + 1, bandBottom};
        if (titleDrawType(*this, c) == 0) {
            const int vpos = columnEntry(s.TYTLCOLMVPOS, c, s.Tytlvpos);
            // Y grows upward, so position 1 raises the bottom edge by 10 and position 2 lowers the
            // top edge by 10.
            if (vpos == 1)
                box.bottom += 10;
            else if (vpos == 2)
                box.top -= 10;
        }
        x += (width + 1) * p;
        const RECT n = MakeNormalRect(box);
        if (point.x >= n.left && point.x <= n.right && point.y <= n.top && point.y >= n.bottom) {
            m_nEditTitleColumn = c;
            if (cell)
                *cell = box;
            // The text list may be shorter than the column count; a column without an entry gives
            // an empty text.
            if (text)
                *text = c < int(s.titleTexts.size()) ? s.titleTexts[size_t(c)] : QString();
            if (drawType)
                *drawType = titleDrawType(*this, c);
            return titleFontOf(*this, c);
        }
    }
    return nullptr;
}

// Goes one title column back for a negative direction and forward for any other, 0 included.
CFont *CTblPrtObj::StepTitleEdit(int direction, RECT *cell, QString *text, int *drawType)
{
    const int next = m_nEditTitleColumn + (direction < 0 ? -1 : 1);
    // The test for a negative edit column is needed by itself: from -1 a forward step would give
    // 0, a valid column. At either end the edit column stays unchanged, so with five columns a
    // step forward from 4 returns null and keeps 4.
    if (m_nEditTitleColumn < 0 || next < 0 || next >= std::min(s.TytlcolmCnt, tablelimits::kColumns))
        return nullptr;
    m_nEditTitleColumn = next;
    const int p = std::max(1, m_nCharPitch);
    int left = m_areaOrigin.x;
    for (int k = 0; k < next; ++k)
        left += (s.tytllen[size_t(k)] + 1) * p;
    if (cell)
        *cell = RECT{left, m_areaOrigin.y, left + s.tytllen[size_t(next)] * p + 1,
                     m_areaOrigin.y - s.TytlHi};
    if (text)
        *text = next < int(s.titleTexts.size()) ? s.titleTexts[size_t(next)] : QString();
    if (drawType)
        *drawType = titleDrawType(*this, next);
    return titleFontOf(*this, next);
}
