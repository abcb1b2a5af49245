// The summary area of the table: which sum a cell shows, how it is rounded
// and pictured, expressions over the cells' values, and the area's fills,
// colours and fonts.

#include "engine/table/tablesummary.h"

#include "engine/base/numtext.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/macro/macrointerp.h"
#include "engine/model/formdocument.h"
#include "engine/table/tabledraw.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/gdiobjects.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

using namespace tablelimits;

namespace {

// Texts are drawn this far inside the area's top and bottom edges.
constexpr int kTextInset = 10;

// Mode 1 picks the page sum and 2 the group sum; any other value picks the total. It only reads
// stored sums, so ComputeSummarySums has to run first where they need refreshing.
double sumFor(const BOTTOMSUM &sum, int mode)
{
    return mode == 1 ? sum.pageSum : mode == 2 ? sum.groupSum : sum.totalSum;
}

// One code packs both the digit count and the rounding mode; SplitDigitPair writes them into the
// two locals before the value is rounded.
double roundedBy(double value, int code)
{
    int digits = 0;
    int mode = 0;
    SplitDigitPair(digits, mode, code);
    return RoundByMode(value, digits, mode);
}

// A rounding code alone is enough, even with an empty picture, and then keeps sumText from using
// the column's picture.
bool hasOwnFormat(const BOTTOMSUM &sum)
{
    return !sum.format.isEmpty() || sum.nRound != 0;
}

QString ownFormat(const BOTTOMSUM &sum, double value)
{
    return FormatNumberUsing(roundedBy(value, sum.nRound), sum.format);
}

// A sum without a picture of its own takes the number picture of the column
// it totals (the last such entry).
QString sumText(const TBLSETTING &s, const BOTTOMSUM &sum, double value)
{
    if (hasOwnFormat(sum))
        return ownFormat(sum, value);
    QString text = NumberToText(value);
    // Each match starts again from the raw value, so roundings of several entries do not pile up.
    // With no match the plain, unrounded number stays.
    for (const CNTROL &entry : s.Cntrol)
        if (entry.nKind == 1 && entry.nColumn == sum.nColumn)
            text = FormatNumberUsing(roundedBy(value, entry.nNumber), entry.text);
    return text;
}

// Gives the evaluated text, or the number in the cell's own format. An empty expression, a
// MacroError or a result with neither flag gives an empty string.
QString expressionText(CTblPrtObj &t, const BOTTOMSUM &sum, int column,
                       const std::vector<QString> &values)
{
    QString expression = sum.expression;
    // This test must come before front(), which needs a non-empty string. A leading minus counts
    // as an operator below, so "-5" in column 0 becomes "[1]-5", not a negative constant.
    if (expression.isEmpty())
        return QString();
    // An expression that starts with an operator works on the cell's own value.
    if (QStringLiteral("*/+-%").contains(expression.front()))
        expression = QStringLiteral("[%1]").arg(column + 1) + expression;
    static const std::array<quint16, kColumns> noFlags{};
    try {
        CMacroInterp context = CMacroInterp::InitForCell(
            9, QStringLiteral("Table"), int(values.size()), values.data(),
            std::span<const quint16>(noFlags), column, -1);
        // The result flags are read only after evaluation. Text is tested first, so a result
        // carrying both flags is shown as text, without rounding or picture.
        const double value = context.Evaluate(expression, 1, t.m_host.macros);
        if (context.resultFlags & CMacroInterp::ResultText)
            return context.textRegister;
        if (context.resultFlags & CMacroInterp::ResultNumber)
            return ownFormat(sum, value);
    } catch (const MacroError &) {
        // A cell whose expression fails stays empty; nothing is shown.
    }
    return QString();
}

// Null comes back when there is no document, so callers must test the result.
CFont *engineFont(const CTblPrtObj &t, int number)
{
    if (!t.m_pDoc)
        return nullptr;
    CFont *font = t.m_pDoc->FontAt(number);
    return font ? font : t.m_pDoc->DefaultFont();
}

// The column's own font: a "BottomFont" entry, then a run's [@TableBottomFont].
CFont *columnFont(const CTblPrtObj &t, int column)
{
    // The first entry for the column that really holds a font wins. The override is applied
    // afterwards and so takes precedence, but -1 or a number the document doesn't know leaves the
    // entry's font in place.
    CFont *font = nullptr;
    for (const FONTINFO &f : t.s.BottomFont)
        if (f.nColumn == column && f.font) {
            font = f.font;
            break;
        }
    const int number = t.m_bottomFontOverride[size_t(column)];
    if (number != -1 && t.m_pDoc && t.m_pDoc->FontAt(number))
        font = t.m_pDoc->FontAt(number);
    return font;
}

// The first match wins, and null means no entry. The pointer refers into the list, so it holds
// only while the list is unchanged.
const VERCOLORINFO *columnColour(const std::vector<VERCOLORINFO> &list, int column)
{
    for (const VERCOLORINFO &v : list)
        if (v.nColumn == column)
            return &v;
    return nullptr;
}

int columnValue(const std::vector<COLMKAZARI> &list, int column, int fallback)
{
    for (const COLMKAZARI &k : list)
        if (k.nColumn == column)
            return k.nValue;
    return fallback;
}

// Combines three independent choices: horizontal place, line breaking and vertical place. The last
// two take a column entry before the table's default. Position 2, draw type 0 and vertical 1 give
// DT_RIGHT, DT_SINGLELINE and DT_BOTTOM together.
UINT cellFlags(const TBLSETTING &s, int column)
{
    UINT flags = 0;
    switch (s.BottomPos[size_t(column)]) {
    case 1: flags |= DT_CENTER; break;
    case 2: flags |= DT_RIGHT; break;
    default: flags |= DT_LEFT; break;
    }
    switch (columnValue(s.BOTTOMDRAWCOLMTYP, column, s.BtmDrawType)) {
    case 0: flags |= DT_SINGLELINE; break;
    case 2: flags |= DT_WORDBREAK; break;
    case 3: flags |= kTextCharWrap; break;
    default: break;
    }
    switch (columnValue(s.BOTTOMCOLMVPOS, column, s.BottomVpos)) {
    case 1: flags |= DT_BOTTOM; break;
    case 2: flags |= DT_TOP; break;
    default: flags |= DT_VCENTER; break;
    }
    return flags;
}

void fillArea(const CTblPrtObj &t, CFDC *dc, const RECT &box)
{
    const TBLSETTING &s = t.s;
    if (s.colorM == kNoColor)
        return;
    if (s.BOTTOMAMI >= 10) {
        // A gradient keeps the frame's rounded bottom corners (letters C, D).
        const POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        // The radius is clamped before the WORD cast, which would otherwise wrap: 65537 would turn
        // into 1. The mask drops the letter bits other than C and D.
        FillShape(dc, corners, s.colorM, 0xFFFFFF, kShapeRectangle, s.BOTTOMAMI, 2,
                  WORD(std::clamp(s.round, 0, 0xFFFF)), s.roundLetters & 0x0C);
        return;
    }
    CBrush brush;
    CreateFillBrush(dc, s.BOTTOMAMI, s.colorM, &brush);
    dc->FillRect(&box, &brush);
}

} // namespace

// Works in two passes because an expression may refer to a cell further right, so every value must
// exist before the first text is built. The sums are read as they stand and must already match the
// mode.
std::vector<QString> TableSummaryCellTexts(CTblPrtObj &t, int mode)
{
    const TBLSETTING &s = t.s;
    const int count = std::clamp(s.BottomColmCnt, 0, kColumns);
    // The cells' values, as expressions refer to them.
    std::vector<QString> values(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        const BOTTOMSUM &sum = s.BottomSum[size_t(c)];
        // Values are rounded but carry no picture, so expressions read plain numbers. An
        // expression cell's value is its own sum, not its expression's result, so expressions
        // never depend on each other's outcome.
        values[size_t(c)] = sum.nKind != 0
                                ? NumberToText(roundedBy(sumFor(sum, mode), sum.nRound))
                                : TableSummaryText(t, c);
    }
    std::vector<QString> texts(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        const BOTTOMSUM &sum = s.BottomSum[size_t(c)];
        QString text;
        if (sum.nKind == 1) {
            text = sumText(s, sum, sumFor(sum, mode));
        } else if (sum.nKind == 2) {
            text = expressionText(t, sum, c, values);
        } else {
            text = TableSummaryText(t, c);
            // A fixed text with a picture or rounding code is converted to a number first and
            // shown in that format.
            if (hasOwnFormat(sum))
                text = ownFormat(sum, TextToNumber(text));
            // Draw type 0 is single-line and keeps the two characters as they are; other types
            // turn them into a real line break.
            if (columnValue(s.BOTTOMDRAWCOLMTYP, c, s.BtmDrawType) != 0)
                text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        texts[size_t(c)] = text;
    }
    return texts;
}

// Paints from back to front: area fill, column fills, then texts. edges needs a left position for
// each column drawn, at that column's index.
void DrawTableSummaryArea(CTblPrtObj &t, CFDC *dc, const TablePageGeometry &g,
                          const std::vector<int> &edges)
{
    const TBLSETTING &s = t.s;
    const int count = std::clamp(s.BottomColmCnt, 0, kColumns);
    if (count == 0)
        return;
    const int mode = s.BottomType == 1 ? 1 : s.BottomType == 2 ? 2 : 0;
    // Must precede the call to TableSummaryCellTexts, which reads the sums this refreshes for the
    // page.
    if (t.m_bHasSummaryCalc)
        t.ComputeSummarySums(mode, g.page);
    const int p = g.pitch;
    // A RECT's right side is exclusive by Windows convention, so the extra unit takes in g.right
    // itself.
    fillArea(t, dc, RECT{g.left, g.detailBottom, g.right + 1, g.bottom});
    for (const VERCOLORINFO &v : s.BtmClmPsColor) {
        // The range tests come first because the column number then indexes m_bottomWidths. A
        // negative width marks a column that is not drawn, here and in the text loop.
        if (v.nColumn < 0 || v.nColumn >= count || t.m_bottomWidths[size_t(v.nColumn)] < 0
            || v.color == kNoColor)
            continue;
        const int x = edges[size_t(v.nColumn)];
        const RECT box{x, g.detailBottom, x + p * (t.m_bottomWidths[size_t(v.nColumn)] + 1),
                       g.bottom};
        dc->FillSolidRect(&box, v.color);
    }

    const std::vector<QString> texts = TableSummaryCellTexts(t, mode);
    CFont *areaFont = engineFont(t, s.bottomFontNumber);
    if (areaFont)
        dc->SelectFont(areaFont);
    for (int c = 0; c < count; ++c) {
        const int width = t.m_bottomWidths[size_t(c)];
        if (width < 0)
            continue;
        CFont *own = columnFont(t, c);
        CFont *font = own ? own : areaFont;
        std::unique_ptr<CFont> made;
        if (font) {
            // The style flags are applied to a copy, so the shared font stays untouched. A new
            // font is made only when the style changed it or the column has its own; otherwise the
            // area font stays selected.
            LOGFONT description = font->description();
            const bool changed = ApplyFontStyleFlags(description, s.BottomFontKazari[size_t(c)]);
            if (changed || own) {
                made = std::make_unique<CFont>();
                if (made->CreateFontIndirect(&description))
                    dc->SelectFont(made.get());
            }
        }
        const VERCOLORINFO *colour = columnColour(s.BtmClmTxColor, c);
        // SetTextColor hands back the previous colour, restored after drawing under the same
        // condition, so the 0 is never put into the device.
        const COLORREF before =
            colour && colour->color != kNoColor ? dc->SetTextColor(colour->color) : 0;
        // Text starts half a pitch in and spans width pitches, within a column of width + 1. Width
        // 10 at pitch 20 gives 200 for text inside 220. Since y grows upwards, edges at -500 and
        // -700 give a box from -510 to -690.
        const int x = edges[size_t(c)] + p / 2;
        RECT box{x, g.detailBottom - kTextInset, x + p * width, g.bottom + kTextInset};
        QString text = texts[size_t(c)];
        DrawTextBox(dc, text, &box, cellFlags(s, c), 0, 0, 0, 0, 0);
        if (colour && colour->color != kNoColor)
            dc->SetTextColor(before);
        // The made font is destroyed at the end of this pass, so the area font is selected again
        // first; the next column may also rely on it.
        if (made && areaFont)
            dc->SelectFont(areaFont);
    }
}
