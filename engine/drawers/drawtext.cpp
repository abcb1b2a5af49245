// The static-text and data-text-field drawers, and the two macro steps of the
// data text field (the load macro run per loaded row and the display macro
// other parts of the engine evaluate). Both drawers run the object drawing
// frame and draw their text only through the text layout, the vertical and
// fitted text and the device's TextOut for rotated text, so that every
// output places the characters alike.
#include "engine/drawers/drawframe.h"
#include "engine/drawers/objectdrawers.h"

#include "engine/base/dateformat.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/fittext.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"
#include "engine/macro/macrointerp.h"
#include "engine/base/numtext.h"
#include "engine/model/printobjs.h"
#include "engine/base/texthelpers.h"
#include "engine/base/tracelog.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kNotSet = 0xFFFFFFFFu;
// The same bit as GDI's CLIP_LH_ANGLES: the direction of rotation follows the orientation of the
// coordinate system.
constexpr BYTE kClipLhAngles = 0x10;
constexpr COLORREF kPureRed = 0x0000FF;

// The layout fields both text records share.
struct TextObjectView {
    // Set only for a CStrPrntObj; drawRepetition relies on it when it casts object down to that
    // class.
    bool field = false;
    // Borrowed, like font below: the view must not outlive the object it was made from.
    CDrawObj *object = nullptr;
    FrameObject frame;
    int tags = 0;
    // 0 turns even spacing off, a positive number is the count of cells across the rectangle, and
    // a negative one takes the text's own display width as the count.
    int evenCount = 0;
    int hAlign = 0;
    int vAlign = 0;
    // Three settings in decimal digits, read with digit(): the units choose vertical layout, the
    // tens turn the font by 90 degrees, the hundreds switch address mode on. 101 is thus vertical
    // text in address mode.
    int vertical = 0;
    // 0 is one line, 2 wraps at words, 3 wraps at characters; see wrapFlags.
    int dispType = 0;
    // 1 is a box around the rectangle, 2 a single line placed by the text's alignment; other
    // values draw no frame.
    int frameKind = 0;
    int lineKind = 0;
    int lineWidth = 0;
    // In tenths of a degree, since it goes straight into the font's escapement: 450 is 45 degrees.
    int angle = 0;
    int shrink = 0;
    int pattern = 0;
    int style = 0;
    int charSpace = 0;
    int lineSpace = 0;
    // When set, offsetX and offsetY replace the inset that a box derives from the font height.
    int useOffset = 0;
    int offsetX = 0;
    int offsetY = 0;
    COLORREF textColor = kNotSet;
    COLORREF frameColor = kNotSet;
    COLORREF backColor = kNotSet;
    CFont *font = nullptr;
    QString format;
    QString macro;
    // data text field only
    QString tag;
    int kinsoku = 0;
    // 1 draws a diagonal line through the rectangle when the field's text is empty.
    int optX = 0;
    // 1 formats the text as a number, 2 as a date; other values leave it alone.
    int convert = 0;
    bool hasLoadMacro = false;
};

// The layout fields both records name alike.
template <class Record>
TextObjectView commonView(CDrawObj &object, const Record &d)
{
    TextObjectView v;
    v.object = &object;
    v.frame = FrameObject{d.m_nPageDisp, d.m_nCrossDisp, d.m_nTablePos, d.m_rcPrint,
                          object.m_nBand};
    v.tags = d.m_bTags;
    v.evenCount = d.m_nEvenCount;
    v.hAlign = d.m_nHAlign;
    v.vAlign = d.m_nVAlign;
    v.vertical = d.m_nVertical;
    v.dispType = d.m_nDispType;
    v.frameKind = d.m_nFrameKind;
    v.lineKind = d.m_nLineKind;
    v.lineWidth = d.m_nLineWidth;
    v.angle = d.m_nAngle;
    v.shrink = d.m_bShrink;
    v.pattern = d.m_nPattern;
    v.style = d.m_nStyle;
    v.charSpace = d.m_nCharSpace;
    v.lineSpace = d.m_nLineSpace;
    v.useOffset = d.m_bOffset;
    v.offsetX = d.m_nOffsetX;
    v.offsetY = d.m_nOffsetY;
    v.textColor = d.m_crText;
    v.frameColor = d.m_crFrame;
    v.backColor = d.m_crBack;
    v.font = d.m_pFont;
    v.format = d.m_strFormat;
    v.macro = d.m_strMacro;
    return v;
}

TextObjectView viewOf(CStaticPrntObj &object)
{
    return commonView(object, object.m_data);
}

TextObjectView viewOf(CStrPrntObj &object)
{
    const STR_PRNT_DATA &d = object.m_data;
    TextObjectView v = commonView(object, d);
    v.field = true;
    v.tag = d.m_strTag;
    v.kinsoku = d.m_bKinsoku;
    v.optX = d.m_nOptX;
    v.convert = d.m_nConvert;
    v.hasLoadMacro = !d.m_strLoadMacro.isEmpty();
    return v;
}

// The sign is ignored and place must be a power of ten: digit(120, 10) is 2 and digit(120, 1) is
// 0.
int digit(int value, int place)
{
    return std::abs(value) / place % 10;
}

// The description of a font object, the engine's default font, or a plain
// Japanese face when there is neither.
LOGFONT logFontOf(const CFont *font, const DrawerHost &host)
{
    LOGFONT lf;
    if (font && font->isCreated()) {
        font->GetLogFont(&lf);
        return lf;
    }
    if (CFont *fallback = host.DefaultFont(); fallback && fallback->isCreated()) {
        fallback->GetLogFont(&lf);
        return lf;
    }
    lf.lfHeight = 35;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    platform::setFaceName(lf, QStringLiteral(u"ＭＳ 明朝"));
    return lf;
}

// The font of the object: escapement for a sideways or rotated text, the style bits.
LOGFONT objectFont(LOGFONT lf, const TextObjectView &v, int styleBits)
{
    // An explicit angle takes precedence over the sideways digit, which only counts when the angle
    // is 0.
    if (v.angle == 0 && digit(v.vertical, 10) != 0) {
        lf.lfEscapement = 900;
        lf.lfOrientation = 900;
    }
    if (v.angle != 0) {
        lf.lfEscapement = v.angle;
        lf.lfOrientation = v.angle;
        lf.lfClipPrecision = kClipLhAngles;
    }
    ApplyFontStyleFlags(lf, styleBits);
    return lf;
}

UINT wrapFlags(int dispType)
{
    switch (dispType) {
    case 0: return DT_SINGLELINE;
    case 2: return DT_WORDBREAK;
    case 3: return kTextCharWrap;
    default: return 0;
    }
}

// Selects a brush of the background (null brush for none) for the box frame.
void drawBoxFrame(CFDC *dc, DrawerHost &host, const RECT &r, int width, int kind,
                  COLORREF frameColor, COLORREF back, int pattern)
{
    host.SelectPen(dc, width, kind, frameColor, 1, 0);
    CBrush brush;
    if (back != kNotSet)
        CreateFillBrush(dc, pattern, back, &brush);
    {
        BrushScope fill(dc, &brush);
        DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
    }
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

// The clip of a rotated or evenly spaced text: the rectangle grown by half the
// line width and one device pixel, narrowed into the clip in force.
void clipToRepetition(CFDC *dc, const RECT &r, int lineWidth)
{
    // Half the line lies outside the rectangle, so the clip has to grow by that much or the frame
    // would be cut. Growing upwards means adding to top, as y rises.
    const int half = lineWidth / 2;
    RECT device{r.left - half, r.top + half, r.right + half, r.bottom - half};
    dc->LPtoDPRect(&device);
    RECT unit{0, 0, 1, 1};
    dc->LPtoDPRect(&unit);
    // The size of one logical unit on the device, and at least 1 where a unit is smaller than a
    // pixel.
    const int pixel = std::max(1, int(std::abs(unit.right - unit.left)));
    // The conversion to device units can swap top and bottom, so the edges are sorted before the
    // margin is added.
    const int left = std::min(device.left, device.right) - pixel;
    const int right = std::max(device.left, device.right) + pixel;
    const int top = std::min(device.top, device.bottom) - pixel;
    const int bottom = std::max(device.top, device.bottom) + pixel;
    CRgn region;
    region.CreateRectRgn(left, top, right, bottom);
    // The AND can only narrow the clip, so drawRepetition has to have the clip set anew when it is
    // done.
    dc->SelectClipRgnMode(&region, RGN_AND);
}

struct RepetitionText {
    QString text;
    ConditionOverrides overrides;
    // Tells drawRepetition that the text is a number computed by the macro, which keeps it visible
    // in value display mode 2.
    bool numericResult = false;
};

// Draws one repetition of a text object into r; returns the lowest y drawn.
int drawRepetition(CFDC *dc, DrawerHost &host, const TextObjectView &v, const RECT &r,
                   const LOGFONT &objectLf, RepetitionText &rep, bool firstRepetition,
                   bool dataMarked, int ladderFootEdge)
{
    const ConditionOverrides &o = rep.overrides;
    QString text = rep.text;
    // 1. Stored "\n" pairs are line breaks unless the text is one line.
    if (v.dispType != 0)
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));

    // 2. A font of the macro's choosing, for this repetition.
    CFont repetitionFont;
    CFont *previousFont = nullptr;
    LOGFONT lf = objectLf;
    // A font number is taken only when the engine has such a font.
    const bool fontNumber = (o.flags & CMacroInterp::FontNoSet) && o.fontIndex >= 0
                            && o.fontIndex < host.FontCount();
    if (fontNumber || (o.flags & CMacroInterp::FontStyleSet)) {
        // A style given without a usable font number is applied to the object's own font.
        const CFont *source = fontNumber ? host.FontAt(o.fontIndex) : v.font;
        int bits = v.style;
        // The macro can add style bits to those of the object but cannot take any away.
        if (o.flags & CMacroInterp::FontStyleSet)
            bits |= o.fontStyle;
        // Passing through objectFont again keeps the rotation. lf is also read further down for
        // the line position and the rotated origin, so these follow the macro's font.
        lf = objectFont(logFontOf(source, host), v, bits);
        if (repetitionFont.CreateFontIndirect(&lf))
            previousFont = dc->SelectFont(&repetitionFont);
    }

    // 3. Number and date conversion of the field.
    int evenFormatExtra = 0;
    if (v.field) {
        if (v.convert == 1) {
            // Text that does not begin with a number stays unformatted. Text of 99 characters or
            // more is not parsed and counts as 0.
            if (StartsWithNumber(text)) {
                const double value = text.size() >= 99 ? 0.0 : TextToNumber(text);
                text = FormatNumberUsing(value, v.format);
            }
            // The 10 is added to the alignment code handed to DrawTextEvenly and has no effect on
            // the other ways of drawing. It depends on the format alone, not on whether the text
            // was a number.
            if (v.format.contains(QStringLiteral(".B")))
                evenFormatExtra = 10;
        } else if (v.convert == 2) {
            text = FormatDateText(text, v.format);
        }
        const auto *field = static_cast<const CStrPrntObj *>(v.object);
        // In this mode a field shows no text until it has something computed or loaded: an
        // aggregate, a numeric macro result or received data.
        if (host.m_nValueDisplayMode == 2 && field->m_data.m_strSumTags.isEmpty()
            && !rep.numericResult && !dataMarked)
            text.clear();
    }

    // 4. Rotated and evenly spaced texts are clipped to their rectangle.
    const bool clipped = v.angle != 0 || v.evenCount != 0;
    if (clipped)
        clipToRepetition(dc, r, v.lineWidth);

    // 5. Background and text colour.
    const COLORREF back = (o.flags & CMacroInterp::PastColorSet) ? o.pastColor : v.backColor;
    int previousBkMode = -1;
    COLORREF previousBkColor = 0;
    // A box paints its background with a brush, so only the other frame kinds need an opaque text
    // background. A previousBkMode of -1 records that there is nothing to put back.
    if (back != kNotSet && v.frameKind != 1) {
        previousBkMode = dc->SetBkMode(OPAQUE);
        previousBkColor = dc->SetBkColor(back);
    }
    bool textColorSet = false;
    COLORREF previousTextColor = 0;
    // Laid over the object's colour, which drawTextObject selected for the whole run, and taken
    // back at the end so the next repetition starts from that colour.
    if (o.flags & CMacroInterp::TextColorSet) {
        previousTextColor = dc->SetTextColor(o.textColor);
        textColorSet = true;
    }

    // 6. Layout flags.
    int hAlign = v.hAlign;
    if (v.field && (o.flags & CMacroInterp::DrawHPosSet))
        hAlign = o.hAlign;
    // From here on 0 is left, 1 centred and 2 right, which the line placement below relies on.
    hAlign = NormalizeAlignCode(hAlign);
    UINT flags = UINT(hAlign) | wrapFlags(v.dispType);

    // 7. Frame.
    const COLORREF frameColor =
        (o.flags & CMacroInterp::LineColorSet) ? o.lineColor : v.frameColor;
    // The macro may override colour, kind and width one by one; what it leaves unset comes from
    // the object.
    const int lineKind = (o.flags & CMacroInterp::LineStyleSet) ? o.lineStyle : v.lineKind;
    const int lineWidth = (o.flags & CMacroInterp::LineWidthSet) ? o.lineWidth : v.lineWidth;
    // A GDI font height may be negative, meaning character height instead of cell height; the size
    // is needed here without its sign.
    const int h = std::abs(int(lf.lfHeight));
    const bool box = v.frameKind == 1;
    if (box) {
        drawBoxFrame(dc, host, r, lineWidth, lineKind, frameColor, back, v.pattern);
    } else if (v.frameKind == 2) {
        // DT_CALCRECT only measures. The text width found here sets the length of the line, which
        // can thus be shorter than the rectangle.
        RECT measured = v.frame.rcPrint;
        {
            FdcTextDevice device(*dc);
            QString copy = text;
            DrawTextBox(device, copy, &measured, flags | DT_CALCRECT, v.tags, v.charSpace,
                        v.lineSpace, 0, 0);
        }
        const int w = measured.right - measured.left;
        const int width = r.right - r.left;
        // The line is as long as the text but stays inside the rectangle. In a rectangle from 0 to
        // 100, a text 60 wide gets 0 to 60 on the left, 20 to 80 centred and 40 to 100 on the
        // right.
        POINT p{r.left, 0}, q{std::min(r.left + w, r.right), 0};
        if (v.evenCount == 0 && hAlign == 1) {
            if (w > width) {
                p.x = r.left;
                q.x = r.right;
            } else {
                p.x = r.left + (width - w) / 2;
                q.x = p.x + w;
            }
        } else if (v.evenCount == 0 && hAlign == 2) {
            q.x = r.right;
            p.x = std::max(r.right - w, r.left);
        }
        int y;
        // Bottom-aligned text has the line on the lower edge, centred text just under the middle,
        // top-aligned text one and an eighth font heights down but not below the rectangle. With
        // top 100, bottom 0 and h 40 these are 0, 28 and 55.
        if (v.vAlign == 2)
            y = r.bottom;
        else if (v.vAlign == 1)
            y = (r.top + r.bottom) / 2 - h / 2 - 2;
        else
            y = std::max(int(r.top - h / 8 - h), int(r.bottom));
        p.y = q.y = y;
        if (v.evenCount != 0) {
            // The line covers the share of cells that the text fills: width 4 of 10 cells in a
            // rectangle 200 wide gives 80. A negative count makes both numbers equal and the line
            // full width; the test below avoids dividing by zero for empty text.
            const int cells = v.evenCount > 0 ? v.evenCount : GetDisplayWidth(text);
            if (cells > 0)
                q.x = p.x + GetDisplayWidth(text) * width / cells;
        }
        if (v.angle != 0)
            RotatedTextBox(r.left, r.top, r.right, r.bottom, &p, &q, v.angle, lf);
        host.SelectPen(dc, lineWidth, lineKind, frameColor, 1, 0);
        const POINT line[2] = {p, q};
        dc->Polyline(line, 2);
        host.SelectPen(dc, 1, 0, 0, 1, 0);
    }

    // 8. The inner text rectangle.
    RECT inner = r;
    // Kept for the trace line only; the rectangle itself carries the real inset.
    int inset = 0;
    if (v.angle == 0) {
        if (box && !v.useOffset) {
            // A box without offsets of its own keeps the text off its lines in proportion to the
            // font: h = 36 gives 6 above and below and 12 at each side.
            inset = h / 6;
            inner.top -= h / 6;
            inner.bottom += h / 6;
            inner.left += h / 3;
            inner.right -= h / 3;
        } else if (v.useOffset) {
            // The object's offsets apply whatever the frame kind, and negative ones widen the
            // rectangle.
            inset = v.offsetY;
            inner.left += v.offsetX;
            inner.right -= v.offsetX;
            inner.top -= v.offsetY;
            inner.bottom += v.offsetY;
        }
        if (v.vAlign == 2)
            flags |= DT_BOTTOM;
        else if (v.vAlign == 1)
            flags |= DT_VCENTER;
    }

    // 9. Vertical forms with kanji digits; address mode.
    const int addressMode = digit(v.vertical, 100) != 0 ? 1 : 0;
    // Done after the formatting above, so digits produced by a number or date format are converted
    // as well.
    if (addressMode)
        text = ToVerticalFormsWithKanjiDigits(text);

    // 10. The designer's attribute display replaces the first repetition's text.
    if (firstRepetition && host.m_nItemLabelOption == 5 && host.designerMarks()) {
        // Bit 1 stands for a display macro and bit 2 for a load macro, so a field with both gives
        // 3. A static text can only have the first.
        const int tagState = v.field ? ((v.macro.isEmpty() ? 0 : 1) | (v.hasLoadMacro ? 2 : 0))
                                     : (v.macro.isEmpty() ? 0 : 1);
        text = FormatTextAttributeNames(host.AttributeLabelFonts(), host.m_nItemLabelMode,
                                        host.FindFontIndex(v.font), v.style, int(flags),
                                        v.shrink, tagState, host.IsObjectHidden(v.object));
    }

    // 11. Trace line of static texts.
    if (!v.field && IsTraceLogEnabled())
        WriteDebugLog(QStringLiteral("Rect.top=%1 prRect.top=%2 rect.top=%3 hh=%4 "
                                     "pInfo->ladder.footEdge=%5")
                          .arg(v.object->m_rect.top)
                          .arg(r.top)
                          .arg(inner.top)
                          .arg(inset)
                          .arg(ladderFootEdge / 10));

    // Drawing the text.
    int lowest = 0;
    const int vertical = digit(v.vertical, 1);
    const int even = v.evenCount;
    const FitRules rules = host.m_bControl ? FitRules::Control : FitRules::Designer;
    if (v.field && v.optX == 1 && text.isEmpty()) {
        // The diagonal stands in for the text and takes the frame's colour. The whole rectangle
        // then counts as drawn.
        host.SelectPen(dc, 1, 0, frameColor, 1, 0);
        dc->MoveTo(r.left, r.bottom);
        dc->LineTo(r.right, r.top);
        host.SelectPen(dc, 1, 0, 0, 1, 0);
        lowest = std::min(r.top, r.bottom);
    } else {
        FdcTextDevice device(*dc);
        // The pen is chosen before the text is drawn, and among the calls below only DrawTextBox
        // is told to strike out.
        const bool strike = v.field && (o.flags & CMacroInterp::StrikeOutSet);
        if (strike)
            host.SelectPen(dc, o.strikeOut, 0, kNotSet, 1, 0);
        const bool oneLine = v.dispType == 0;
        // Two cases go directly to the device: any rotated text in a box, and unboxed rotated text
        // that is one line, left-aligned and not evenly spaced. Other rotated text takes the
        // layout branches below, where the turned font is still the one selected.
        if ((box && v.angle != 0)
            || (!box && even == 0 && oneLine && hAlign == 0 && v.angle != 0)) {
            const POINT origin = RotatedTextOrigin(r.left, r.top, r.right, r.bottom, v.angle, lf,
                                                   !v.field && !box);
            dc->TextOut(origin.x, origin.y, text);
        } else if (even != 0 && (!box || oneLine)) {
            // Even spacing in a box needs one-line text; boxed text of several lines ignores the
            // count and falls through to the plain branches. Here shrink and vertical choose the
            // routine, and the 1 near the end of the other calls asks for even spacing.
            if (vertical == 0 && !v.shrink) {
                DrawTextEvenly(dc, text, h, hAlign + evenFormatExtra, v.vAlign, even, inner);
            } else if (vertical == 0) {
                DrawTextFitted(0, device, text, &inner, flags, v.tags, v.charSpace, v.lineSpace,
                               1, rules);
            } else if (v.shrink) {
                DrawTextFitted(1, device, text, &inner, flags, 0, v.charSpace, v.lineSpace, 1,
                               rules);
            } else {
                DrawVerticalTextBox(device, text, &inner, flags, v.charSpace, v.lineSpace, 1,
                                    addressMode);
            }
        } else if (vertical != 0) {
            if (v.shrink)
                DrawTextFitted(1, device, text, &inner, flags, 0, v.charSpace, v.lineSpace, 0,
                               rules);
            else
                DrawVerticalTextBox(device, text, &inner, flags, v.charSpace, v.lineSpace, 0,
                                    addressMode);
        } else if (v.shrink) {
            DrawTextFitted(0, device, text, &inner, flags, v.tags, v.charSpace, v.lineSpace, 0,
                           rules);
        } else {
            // Plain horizontal text is the one case that hands over the kinsoku setting, which is
            // 0 for a static text.
            DrawTextBox(device, text, &inner, flags, v.tags, v.charSpace, v.lineSpace,
                        strike ? 1 : 0, v.field ? v.kinsoku : 0);
        }
        if (strike)
            host.SelectPen(dc, 1, 0, 0, 1, 0);
        // Read after the layout calls, which were given inner by address, so a change they made to
        // it is included.
        lowest = std::min(inner.top, inner.bottom);
    }

    // Put back what the repetition changed.
    if (textColorSet)
        dc->SetTextColor(previousTextColor);
    if (previousBkMode >= 0) {
        dc->SetBkMode(previousBkMode);
        dc->SetBkColor(previousBkColor);
    }
    // The narrowed clip must not last: the next repetition lies elsewhere, and its own AND with
    // this region could leave nothing to draw in.
    if (clipped)
        host.SetStickerClip(dc, 1);
    // Needed before repetitionFont goes out of scope, since a font must not be destroyed while it
    // is selected.
    if (previousFont)
        dc->SelectFont(previousFont);
    return lowest;
}

// The per-row value of a field for a row; null when there is none.
const STR_ITEM *storedValue(const CStrPrntObj &object, const RowValues &values, int row)
{
    const RowVector<STR_ITEM> &rows = ShownRows(values, object);
    if (rows.empty())
        return nullptr;
    // A field with a single value for all rows returns it whatever row was asked for.
    if (SingleRowValue(values, object))
        return &rows.front();
    // Values are kept in ascending row order.
    const auto it = std::lower_bound(
        rows.begin(), rows.end(), row,
        [](const STR_ITEM &item, int wanted) { return item.nRow < wanted; });
    // lower_bound stops at the first row not below the wanted one, so the number has to be
    // compared again: with rows 1, 3 and 5, a search for 4 stops at 5 and yields null. The pointer
    // is valid only until the row list changes.
    return it != rows.end() && it->nRow == row ? &*it : nullptr;
}

// Steps 1 and 2 of a field's display macro: [this] names the field, an
// operator at the start applies to the field's value, "case " switches on it.
QString preparedFieldMacro(const QString &macro, const QString &tag)
{
    const QString self = QStringLiteral("[%1]").arg(tag);
    QString text = macro;
    text.replace(QStringLiteral("[this]"), self);
    // With the tag PRICE, "*2" becomes "[PRICE]*2". A leading minus is read as an operator too, so
    // "-5" means the value less 5, not the number -5.
    if (!text.isEmpty() && QStringLiteral("*/+-%").contains(text.front()))
        return self + text;
    // "case 1" becomes "switch [PRICE] case 1" for the same tag.
    if (text.startsWith(QStringLiteral("case ")))
        return QStringLiteral("switch [%1] ").arg(tag) + text;
    return text;
}

// In these bands an aggregate is looked up under the page index, and a field with data set 0 runs
// its macros with row -1.
bool rowBand(int band)
{
    return band == 1 || band == 3 || band == 4;
}

// The common driver of both text drawers.
template <class Object, class MakeText>
int drawTextObject(Object &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                   MakeText makeText)
{
    // Each copy runs through makeText, which supplies text and overrides or returns false to drop
    // it, then the offset, then drawRepetition. The return value is the lowest y, or 0 when
    // nothing was drawn.
    TextObjectView v = viewOf(object);
    if (!OpenFrameDrawing(object, v.frame, dc, info, host,
                          [&] { object.m_penWidth.x = v.lineWidth; }))
        return 0;
    FrameCopies copies;
    if (!FramePlanCopies(v.frame, info, host, &copies))
        return 0;
    bool hidden = false;
    if constexpr (std::is_same_v<Object, CStrPrntObj>) {
        const STR_PRNT_DATA &d = object.m_data;
        hidden = d.m_bHidden != 0;
        // Outside the design canvas a hidden field ends here, before any device state has been
        // changed.
        if (hidden && !host.m_bDesignCanvas)
            return 0;
        // At most one copy is kept, and a plan with no copies stays empty.
        if (info.nLayout == 1 && d.m_nDataSet == 1)
            copies.count = std::min(copies.count, 1);
        if (info.nLayout == 2
            && ((d.m_nDataSet == 1 && v.frame.band == 1)
                || (d.m_nDataSet == 2 && (v.frame.band == 3 || v.frame.band == 4)))) {
            // The planned rows are thrown away: in this layout the value belongs to the page, so
            // the single copy uses the page number as its row.
            copies.rowsFromList = false;
            copies.rows.clear();
            copies.firstRow = info.nPage;
            copies.count = std::min(copies.count, 1);
        }
    }
    RECT base;
    if (!FrameBaseRect(v.frame, info, host, &base))
        return 0;

    // Set-up: the object's font and text colour for every repetition.
    const LOGFONT objectLf = objectFont(logFontOf(v.font, host), v, v.style);
    CFont font;
    CFont *previousFont = nullptr;
    if (font.CreateFontIndirect(&objectLf))
        previousFont = dc->SelectFont(&font);
    COLORREF previousTextColor = 0;
    if (v.textColor != kNotSet)
        previousTextColor = dc->SetTextColor(v.textColor);

    int result = 0;
    bool firstDrawn = true;
    for (int k = 0; k < copies.count; ++k) {
        const int row = copies.rowOf(k);
        RepetitionText rep;
        // A dropped copy opens no markup, sets no mark and leaves firstDrawn as it is.
        if (!makeText(row, &rep))
            continue;
        POINT offset;
        if (!FrameCopyOffset(v.frame, info, host, copies, k, row, &offset))
            continue;
        const RECT r = OffsetFrameRect(base, offset);
        // Has to come before the drawing, so that the object's output follows its opening markup.
        if (dc->WantsObjectMarkup())
            BeginHtmlObject(dc, object.m_nPrintType, r.left, r.top, r.right, r.bottom, nullptr,
                            -1, -1, 0, v.tag);
        host.Marks().SetDrawn(object, true);
        if (k == 0 && host.m_bObjectFrame && host.designerMarks())
            DrawObjectFrame(dc, host, object.m_rect);
        // firstDrawn is passed instead of k == 0 because earlier copies may have been dropped, and
        // the attribute display belongs on the first one really drawn.
        const int lowest = drawRepetition(dc, host, v, r, objectLf, rep, firstDrawn,
                                          object.m_bDataReceived != 0, info.nLadderFootEdge);
        firstDrawn = false;
        result = std::min(result, lowest);
        // Only fields record the last row they showed; a static text has no row values.
        if constexpr (std::is_same_v<Object, CStrPrntObj>)
            host.Marks().SetLastRow(object, row);
    }

    if (v.textColor != kNotSet)
        dc->SetTextColor(previousTextColor);
    // Deselects the object's font while it still exists; font is destroyed on return.
    if (previousFont)
        dc->SelectFont(previousFont);
    if (hidden) {
        // A hidden field is crossed out on the design canvas.
        host.SelectPen(dc, 1, 0, kPureRed, 1, 0);
        // The cross uses the base rectangle without a copy offset, so it is drawn once even if no
        // repetition was.
        const RECT &r = base;
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.bottom);
        dc->MoveTo(r.left, r.bottom);
        dc->LineTo(r.right, r.top);
        host.SelectPen(dc, 1, 0, 0, 1, 0);
    }
    return result;
}

// Display macros under evaluation, so that one that refers to its own field
// gives "error" instead of recursing.
QSet<const CStrPrntObj *> &evaluating()
{
    // One set per thread, so evaluating a field on one thread does not look like recursion on
    // another.
    thread_local QSet<const CStrPrntObj *> objects;
    return objects;
}

} // namespace

int DrawStaticObject(CStaticPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                     int pageIndex)
{
    Q_UNUSED(pageIndex);
    const STATIC_PRNT_DATA &d = object.m_data;
    // Passed on to RunDisplayCondition; static texts have one more switch here than stamps,
    // m_bAlwaysEvaluate.
    const bool plainActive = host.m_bPrinting || host.m_bAlwaysEvaluate || host.m_bControl;
    auto makeText = [&](int row, RepetitionText *rep) {
        // The clock is read only by a text that shows the date or the time:
        // every other static text of every page skips the system call.
        if (d.m_nDateTime == 1)
            rep->text = host.CurrentDateTime().date().toString(QStringLiteral("yy/MM/dd"));
        else if (d.m_nDateTime == 2)
            rep->text = host.CurrentDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        else
            rep->text = d.m_strText;
        // The format also applies to the date or time made just above, which therefore has to be
        // text that FormatDateText can read.
        if (!d.m_strFormat.isEmpty())
            rep->text = FormatDateText(rep->text, d.m_strFormat);
        if (d.m_strMacro.isEmpty())
            return true;
        // Only the look comes from this macro: a text it returns lands in the overrides, where
        // drawRepetition does not read it.
        const ConditionOutcome outcome =
            RunDisplayCondition(d.m_strMacro, ShapeConditionPrefixes(), QString(), object.m_nBand,
                                row, plainActive, host, &rep->overrides);
        if (outcome == ConditionOutcome::Skip)
            return false;
        if (outcome == ConditionOutcome::Error)
            rep->overrides = ConditionOverrides{};  // errors are dropped
        return true;
    };
    return drawTextObject(object, dc, info, host, makeText);
}

int DrawDataTextObject(CStrPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                       int pageIndex)
{
    Q_UNUSED(pageIndex);
    const STR_PRNT_DATA &d = object.m_data;
    auto makeText = [&](int row, RepetitionText *rep) {
        // A ladder aggregate is kept under its group's record, under 1 in the
        // report bands and under the page in the page bands.
        int valueRow = row;
        // A field that keeps a value per record shows, on a normal page, the
        // record of the page (the one value a field keeps for the whole run
        // is already the page's own while the page is drawn).
        if ((info.nLayout == 0 || info.nLayout == 4) && d.m_nDataSet != 0 && info.nDataRow > 0)
            valueRow = info.nDataRow;
        // In bands 0 and 5 the value is under 1 and in bands 1, 3 and 4 under the page index; in
        // other bands the aggregate keeps the number of the copy's row.
        if (info.nLayout == 2 && !d.m_strSumTags.isEmpty()) {
            if (object.m_nBand == 0 || object.m_nBand == 5)
                valueRow = 1;
            else if (rowBand(object.m_nBand))
                valueRow = host.m_nPageIndex;
        }
        // valueRow is used for this lookup alone; the macro below still gets the copy's own row.
        const STR_ITEM *stored = storedValue(object, host.Rows(), valueRow);
        rep->text = stored ? stored->strValue : QString();
        // With a macro the field goes on even without a stored value, since the macro may produce
        // a text of its own.
        if (d.m_strMacro.isEmpty()) {
            if (stored)
                return true;
            // Without a value only a frame drawn always, or the designer's
            // attribute display, still shows.
            return d.m_bFrameAlways != 0
                   || (host.m_nItemLabelOption == 5 && host.designerMarks());
        }
        CMacroInterp context = CMacroInterp::InitForObject(d.m_strTag, object.m_nBand);
        // Filled before Evaluate, so the macro starts from the stored text.
        context.textRegister = rep->text;
        const int macroRow = rowBand(object.m_nBand) && d.m_nDataSet == 0 ? -1 : row;
        try {
            const double value = context.Evaluate(preparedFieldMacro(d.m_strMacro, d.m_strTag),
                                                  macroRow, host.macroHost(), 0, d.m_nDataSet);
            // The overrides can only be read once Evaluate has returned, and each value counts
            // only if its bit in flags is set.
            ConditionOverrides &o = rep->overrides;
            o.flags = context.resultFlags;
            o.textColor = COLORREF(context.textColor);
            o.pastColor = COLORREF(context.pastColor);
            o.lineColor = COLORREF(context.lineColor);
            o.fontIndex = context.fontIndex;
            o.fontStyle = context.fontStyle;
            o.lineStyle = context.lineStyle;
            o.lineWidth = context.lineWidth;
            o.hAlign = context.drawHPos;
            o.strikeOut = context.strikeOut;
            // A text result goes before a numeric one. If the macro sets neither flag, for
            // instance because it only changes a colour, the stored text remains.
            if (context.resultFlags & CMacroInterp::ResultText) {
                rep->text = context.textRegister;
            } else if (context.resultFlags & CMacroInterp::ResultNumber) {
                // A date field takes the text register even for a numeric result, as the number
                // would go through rounding and lose its form as a date.
                if (d.m_nConvert == 2) {
                    rep->text = context.textRegister;
                } else {
                    rep->text = NumberToText(RoundByMode(value, d.m_nDigits, d.m_nRoundMode));
                    rep->numericResult = true;
                }
            }
        } catch (const MacroError &error) {
            // The macro may have failed halfway, so its overrides are dropped as a whole. The copy
            // is still drawn, without text but with its frame.
            rep->overrides = ConditionOverrides{};
            rep->text.clear();
            host.ReportMacroError(kPrintText, d.m_strTag, error.message());
        }
        return true;
    };
    return drawTextObject(object, dc, info, host, makeText);
}

// Runs after a record is loaded and stores the result in values, where storedValue finds it at
// drawing time. Does nothing without a load macro.
void RunObjectLoadMacro(CStrPrntObj &object, RowValues &values, PrintInfo &state, int flag,
                        MacroHost *macros)
{
    const STR_PRNT_DATA &d = object.m_data;
    if (d.m_strLoadMacro.isEmpty())
        return;
    const int band = object.m_nBand;
    // nDataRow counts from 0, stored rows from 1. This is the number the value is stored under,
    // while row below is the one the macro is evaluated for.
    const int current = state.nDataRow + 1;
    QString macro = d.m_strLoadMacro;
    // front() needs a text that is not empty, which the early return ensures. "[this]" is left for
    // the interpreter here, not replaced by the tag as in preparedFieldMacro.
    if (QStringLiteral("*/+-%").contains(macro.front()))
        macro = QStringLiteral("[this] ") + macro;
    else if (macro.startsWith(QStringLiteral("case ")))
        macro = QStringLiteral("switch [this] ") + macro;
    int row = current;
    if (band == 0)
        row = 1;
    else if (rowBand(band) && d.m_nDataSet == 0)
        row = -1;
    QString text;
    CMacroInterp context = CMacroInterp::InitForObject(d.m_strTag, band);
    try {
        const double value = context.Evaluate(macro, row, macros);
        if (context.resultFlags & CMacroInterp::ResultText) {
            text = context.textRegister;
        } else {
            double number = value;
            // Rounding needs both a numeric conversion and a round mode; otherwise the full value
            // is stored.
            if (d.m_nConvert == 1 && d.m_nRoundMode != 0)
                number = RoundByMode(number, d.m_nDigits, d.m_nRoundMode);
            text = NumberToText(number);
        }
    } catch (const MacroError &) {
        // A failed macro still stores an entry, with empty text, and the value of an earlier
        // record is not kept by mistake.
        text.clear();
    }
    const int layout = state.nLayout;
    RowValues::Entry &entry = values.Of(object);
    RowVector<STR_ITEM> &rows = entry.texts.rows();
    // The same record came round again: its entry is overwritten, so a repeated run does not add a
    // second row.
    if (current == entry.lastRow && !rows.empty()) {
        rows.back().strValue = text;
    } else if (((layout != 1 && layout != 2) || band == 2 || (band == 1 && d.m_nDataSet == 1)
                || band >= 100)
               && flag == 0 && ((layout != 0 && layout != 4) || d.m_nDataSet != 0)) {
        // Reached when the field keeps one value per record: in layouts 0 and 4 with a data set,
        // in layouts 1 and 2 in band 2, band 1 with data set 1 or a band from 100 up. Records must
        // arrive in ascending order, because storedValue searches the list by halves.
        rows.push_back(STR_ITEM{current, text});
        entry.rowNo = current;
        state.nLastAppendedRow = current;
    } else if (!rows.empty()) {
        // A field with a single value is about to lose the earlier record's text, so these layouts
        // save it first.
        if ((layout == 0 || layout == 4) && flag == 0)
            RowValues::KeepEarlierRecord(entry);
        rows.front().strValue = text;
    } else {
        // The first value of such a field goes under row 1, whatever the record number.
        rows.push_back(STR_ITEM{1, text});
        entry.rowNo = 1;
    }
    // Set on every path, so the next call can tell a repeated record from a new one.
    entry.lastRow = current;
    object.m_bDataReceived = 1;
}

QString EvaluateObjectDisplayMacro(const CStrPrntObj &object, int row, int flag, DrawerHost &host)
{
    const STR_PRNT_DATA &d = object.m_data;
    if (host.m_bEvaluateDisplayMacros) {
        // Reached again for the same field while its macro is still running, which means the macro
        // refers to itself directly or through other fields.
        if (evaluating().contains(&object))
            return QStringLiteral("error");
        if (!d.m_strMacro.isEmpty() && flag == 0) {
            evaluating().insert(&object);
            CMacroInterp context = CMacroInterp::InitForObject(d.m_strTag, object.m_nBand);
            QString result;
            bool answered = false;
            try {
                const double value = context.Evaluate(preparedFieldMacro(d.m_strMacro, d.m_strTag),
                                                      row, host.macroHost(), 0, d.m_nDataSet);
                if (context.resultFlags & CMacroInterp::ResultText) {
                    result = context.textRegister;
                    answered = true;
                } else if (context.resultFlags & CMacroInterp::ResultNumber) {
                    // Returned without the rounding that DrawDataTextObject applies, so a caller
                    // gets the full value.
                    result = NumberToText(value);
                    answered = true;
                }
            } catch (const MacroError &) {
                // An error counts as an answer: the caller gets an empty text, not the stored
                // value.
                answered = true;
            }
            // Must run after a failure too, or every later call for this field on this thread
            // would return "error".
            evaluating().remove(&object);
            if (answered)
                return result;
        }
    }
    const RowVector<STR_ITEM> &rows = ShownRows(host.Rows(), object);
    if (rows.empty())
        return QString();
    // Row -1 asks for the value of the current page or report; for an aggregate the row depends on
    // its band.
    if (row == -1 && !d.m_strSumTags.isEmpty()) {
        // The row the ladder page gives for the object's band.
        int wanted = 1;
        if (rowBand(object.m_nBand))
            wanted = host.m_nPageIndex;
        for (const STR_ITEM &item : rows)
            if (item.nRow == wanted)
                return item.strValue;
        // The last two digits of the band give the group, counted from 0: band 102 is group 1.
        const int group = object.m_nBand % 100 - 1;
        if (host.LadderGroupKind(group) == 1) {
            // For this kind of group the latest value up to the wanted row counts: with rows 1, 4
            // and 7, a search for 5 gives the value of row 4. This needs the rows in ascending
            // order.
            const STR_ITEM *last = nullptr;
            for (const STR_ITEM &item : rows)
                if (item.nRow <= wanted)
                    last = &item;
            if (last)
                return last->strValue;
        }
        return QString();
    }
    // For a field that is no aggregate, -1 means the first row.
    if (row == -1)
        row = 1;
    const STR_ITEM *stored = storedValue(object, host.Rows(), row);
    return stored ? stored->strValue : QString();
}
