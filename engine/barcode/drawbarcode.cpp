/*
 * Turns a barcode type name and its data into a symbol, fits the symbol to a frame and paints it.
 * DrawBarcode is the entry: it may switch the printing context to other units, prepares the text
 * font, dispatches on the kind and puts the context back. Linear kinds meet in drawBarSymbol, QR
 * and DataMatrix in drawMatrix, and PDF417 feeds PaintBarList row by row. ySign goes along to the
 * drawers, 1 where y grows upwards and -1 in device pixels. Contexts that want pictures take a
 * detour through DrawBarcodeViaBitmap, which calls DrawBarcode again on an offscreen context.
 */
#include "engine/barcode/drawbarcode.h"

#include "engine/barcode/barcodetypes.h"
#include "engine/barcode/code128.h"
#include "engine/barcode/customer.h"
#include "engine/barcode/datamatrix.h"
#include "engine/barcode/eanupc.h"
#include "engine/barcode/pdf417.h"
#include "engine/barcode/qrencode.h"
#include "engine/barcode/twowidth.h"
#include "engine/device/dibhelpers.h"
#include "engine/device/fdc.h"
#include "platform/dc/painterdc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kWarningYellow = 0x00FFFF;  // RGB(255, 255, 0)
// Value of the Windows CLIP_LH_ANGLES flag, which lets the direction of font rotation follow the
// handedness of the coordinate system.
constexpr BYTE kClipLhAngles = 0x10;

// Truncates towards zero, so 3.9 gives 3 and -3.9 gives -3. Callers keep positions in double and
// convert only when they draw, so that rounding does not add up along a symbol.
int toUnit(double v)
{
    return int(std::trunc(v));
}

// The run is horizontal only for orientation 0. The absolute value is needed because bottom - top
// is negative where y grows upwards.
double runLength(const RECT &frame, int orientation)
{
    return orientation == 0 ? std::abs(double(frame.right) - frame.left)
                            : std::abs(double(frame.bottom) - frame.top);
}

// The shared bar-drawer skeleton once the data is encoded: the module-width
// rule, the bars, the human-readable text.
int drawBarSymbol(CFDC *dc, const BarSymbol &symbol, const BarDrawArgs &a)
{
    // The moduleCount test also protects the division below. A refusal returns 0, and the yellow
    // box shows it on screen.
    if (!symbol.ok() || symbol.moduleCount <= 0.0) {
        DrawWarningBox(dc, a.frame);
        return 0;
    }
    // The frame proposes the width and the rule decides: a run of 950 units over 95 modules asks
    // for 10.0. The rule can refuse, warn or change the value, so everything after this uses
    // m.width and not the quotient.
    const ModuleWidth m = ApplyModuleWidthRule(runLength(a.frame, a.orientation)
                                                   / symbol.moduleCount,
                                               a.ySign, a.fit != 0, a.thinWarning != 0);
    if (m.refused) {
        DrawWarningBox(dc, a.frame);
        return 0;
    }
    // A thin symbol is still drawn. The filled box has to come first, or it would cover the bars.
    if (m.thinWarning)
        DrawWarningBox(dc, a.frame);
    // The same extension lengthens the guard bars here and moves the text frame below, so both
    // must take this one value.
    const double e = GuardExtension(m.width, symbol.extendedGuards);
    const BarList bars = ScaleBarList(symbol.bars, m.width, e);
    // The returned rectangle ends where the last bar ended, not at the frame's edge. Spreading the
    // text over it keeps the characters under the bars when whole-unit modules leave the symbol
    // shorter than the frame.
    RECT painted = PaintBarList(dc, bars, a.frame, a.fontHeight, a.orientation, a.textPosition,
                                a.ySign);
    if (a.textPosition != 0) {
        const RECT textFrame = ExtendedGuardTextFrame(symbol, painted, a.fontHeight,
                                                      a.orientation, a.textPosition, a.ySign, e);
        DrawBarcodeText(dc, symbol.text, textFrame, a.fontHeight, a.orientation,
                        a.textPosition, a.ySign);
    }
    return 1;
}

// Neighbouring bars of one length as one bar: a bar several modules wide is
// one box, so no viewer that smooths edges shows a seam between its modules.
BarList joinAdjacentBars(const BarList &bars)
{
    BarList joined;
    joined.reserve(bars.size());
    for (const BARCODEDATA &e : bars) {
        // Only bars of equal length may merge, since a longer guard bar would otherwise lose or
        // pass on its extension. Two adjoining bars of width 2 become one of width 4; spaces are
        // copied as they are, so the total run stays the same.
        if (e.bar && !joined.empty() && joined.back().bar && joined.back().length == e.length)
            joined.back().width += e.width;
        else
            joined.push_back(e);
    }
    return joined;
}

// The dark modules as filled squares from the rectangle's left and top edges,
// squares one unit wider than the pitch so that neighbours leave no gap.
void paintModules(CFDC *dc, const ModuleMatrix &modules, const RECT &rect, double m)
{
    if (!dc->DrawsShapes())
        return;
    // The direction of y comes from the mapping mode here, not from a ySign argument, and a vector
    // page needs its own sign or starting edge in both directions. On other devices a y-up row
    // starts at its lower edge, so that the positive height reaches upwards.
    const bool yDown = dc->GetMapMode() == MM_TEXT;
    const bool pdf = dc->IsVectorPage();
    // A pitch of 3.5 gives squares of 4 units, and a pitch of 4 gives squares of 5.
    const int w = toUnit(m + 1.0);
    for (int r = 0; r < modules.rows; ++r) {
        int y, cy = w;
        if (yDown) {
            y = toUnit(rect.top + r * m);
            if (pdf)
                cy = -w;
        } else {
            y = pdf ? toUnit(rect.top - r * m) : toUnit(rect.top - r * m - m);
        }
        // A run of dark modules in a row is one rectangle: the union of its
        // squares, which overlap by the unit each square exceeds the pitch.
        for (int c = 0; c < modules.columns;) {
            if (!modules.dark(r, c)) {
                ++c;
                continue;
            }
            // With a pitch of 3.5, w = 4 and the left edge at 0, dark columns 2 to 4 start at 7,
            // 10 and 14. The run is then one box from 7 with width 14 + 4 - 7 = 11, ending at 18
            // just as the last single square would.
            const int first = c;
            while (c < modules.columns && modules.dark(r, c))
                ++c;
            const int x = toUnit(rect.left + first * m);
            const int xLast = toUnit(rect.left + (c - 1) * m);
            dc->FillSolidRect(x, y, xLast + w - x, cy, 0);
        }
    }
}

// Selects the stock black pen and brush for one symbol and the previous ones back.
class BlackScope
{
public:
    // Lives for the whole of DrawBarcode, so the previous pen and brush return when that function
    // leaves, after its own restore step. DrawWarningBox swaps in yellow and puts back what it
    // found, which keeps black selected for the bars that follow.
    explicit BlackScope(CFDC *dc) : m_dc(dc)
    {
        // SelectStockObject returns the general object type, hence the cast. If the cast yields
        // null, the destructor leaves that selection alone.
        m_pen = dynamic_cast<CPen *>(dc->SelectStockObject(BLACK_PEN));
        m_brush = dynamic_cast<CBrush *>(dc->SelectStockObject(BLACK_BRUSH));
    }
    ~BlackScope()
    {
        if (m_pen)
            m_dc->SelectPen(m_pen);
        if (m_brush)
            m_dc->SelectBrush(m_brush);
    }
    // A copy would select the old pen and brush back a second time, at the end of the wrong scope.
    BlackScope(const BlackScope &) = delete;
    BlackScope &operator=(const BlackScope &) = delete;

private:
    CFDC *m_dc;
    CPen *m_pen = nullptr;
    CBrush *m_brush = nullptr;
};

} // namespace

// ---- warning box, painter, text -------------------------------------------------------------

void DrawWarningBox(CFDC *dc, const RECT &rect)
{
    // The box is a screen aid only: while printing, a refused symbol leaves no yellow on the
    // paper. A null context is accepted and ignored.
    if (!dc || dc->IsPrinting())
        return;
    CPen pen;
    CBrush brush;
    pen.CreatePen(PS_SOLID, 1, kWarningYellow);
    brush.CreateSolidBrush(kWarningYellow);
    CPen *previousPen = dc->SelectPen(&pen);
    CBrush *previousBrush = dc->SelectBrush(&brush);
    dc->Rectangle(&rect);
    // The previous pen and brush go back before the DeleteObject calls, because GDI objects must
    // not be deleted while they are selected.
    if (previousPen)
        dc->SelectPen(previousPen);
    if (previousBrush)
        dc->SelectBrush(previousBrush);
    pen.DeleteObject();
    brush.DeleteObject();
}

// Paints the bars and returns the frame with the far end of the run moved to where the last entry
// stopped. A band of fontHeight is kept free on the text side: with y up, bottom -100, height 20
// and text position 1, the bars end at -80. In device pixels s is -1, so a bottom of 100 gives 80.
// Text position 0 leaves the bars the full frame.
RECT PaintBarList(CFDC *dc, const BarList &symbolBars, const RECT &frame, int fontHeight,
                  int orientation, int textPosition, int ySign)
{
    const BarList bars = joinAdjacentBars(symbolBars);
    const double s = ySign < 0 ? -1.0 : 1.0;
    const double f = fontHeight;
    const bool draws = dc->DrawsShapes();
    // A printer leaves out a filled box's last pixel column and row; the PDF
    // page fills its box whole, so it takes that pixel off itself. Only where
    // the drawing units are the device's pixels: in form units (a symbol
    // fitted to its frame) a whole unit off each bar would thin every bar by
    // 0.1 mm and open a gap inside every bar two modules or wider.
    const int shrink = dc->IsVectorPage() && ySign < 0 ? 1 : 0;
    auto bar = [&](double x1, double y1, double x2, double y2) {
        if (!draws)
            return;
        if (shrink) {
            dc->RectangleXY(toUnit(x1), toUnit(y1), toUnit(x2) - shrink, toUnit(y2) - shrink);
            return;
        }
        // A rectangle in the black pen and brush covers exactly its box on a
        // raster device; the box filled black is the same bar, drawn without
        // building a path for every bar.
        const RECT box{toUnit(x1), toUnit(y1), toUnit(x2), toUnit(y2)};
        dc->FillSolidRect(&box, 0);
    };
    RECT out = frame;
    if (orientation == 0) {
        double T = frame.top, B = frame.bottom;
        if (textPosition == 1)
            B = frame.bottom + f * s;
        else if (textPosition == 2)
            T = frame.top - f * s;
        // The position stays fractional and only the drawn edges are truncated. With entries of
        // width 2.5 the edges 0, 2.5 and 5 become 0, 2 and 5, so neighbours share an edge exactly
        // even though their widths differ by a unit.
        double x = frame.left;
        for (const BARCODEDATA &e : bars) {
            const double next = x + e.width;
            if (e.bar) {
                // The length of an entry stretches the bar on the side where the text lies:
                // upwards when the text is above, downwards otherwise.
                if (textPosition == 2)
                    bar(x, T + s * e.length, next, B);
                else
                    bar(x, T, next, B - s * e.length);
            }
            x = next;
        }
        out.right = toUnit(x);
    } else if (orientation == 1) {
        double L = frame.left, R = frame.right;
        if (textPosition == 1)
            L = frame.left + f;
        else if (textPosition == 2)
            R = frame.right - f;
        double y = frame.top;
        for (const BARCODEDATA &e : bars) {
            // Orientation 1 runs down the page from frame.top, so y falls where y grows upwards
            // and rises in device pixels. The side that was the bottom of the upright symbol is
            // now the left, which is why text position 1 takes its band from there.
            const double next = y - s * e.width;
            if (e.bar) {
                if (textPosition == 2)
                    bar(L, y, R + e.length, next);
                else
                    bar(L - e.length, y, R, next);
            }
            y = next;
        }
        out.bottom = toUnit(y);
    } else {
        double L = frame.left, R = frame.right;
        if (textPosition == 1)
            R = frame.right - f;
        else if (textPosition == 2)
            L = frame.left + f;
        // This run climbs from frame.bottom. The next edge is therefore the upper one and is
        // passed first, which keeps the corner order the same as in the other orientations.
        double y = frame.bottom;
        for (const BARCODEDATA &e : bars) {
            const double next = y + s * e.width;
            if (e.bar) {
                if (textPosition == 2)
                    bar(L - e.length, next, R, y);
                else
                    bar(L, next, R + e.length, y);
            }
            y = next;
        }
        out.top = toUnit(y);
    }
    return out;
}

void DrawBarcodeText(CFDC *dc, const QString &text, const RECT &frame, int fontHeight,
                     int orientation, int textPosition, int ySign)
{
    const int n = int(text.size());
    // The empty text has to leave here, because n divides the frame below.
    if (textPosition == 0 || n == 0)
        return;
    const int s = ySign < 0 ? -1 : 1;
    const int f = fontHeight;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    if (orientation == 0) {
        // Characters are drawn one by one at an equal, whole step. A frame of 100 units with 7
        // characters gives a step of 14, and the 2 units left over stay at the end of the run.
        const int step = (frame.right - frame.left) / n;
        dx = step;
        // Half a step reaches the middle of the first cell, and a quarter of the font height
        // stands in for half a character's width. With step 14, height 20 and left edge 0, the
        // first character starts at 7 - 5 = 2.
        x0 = step * 0.5 + frame.left - f / 4;
        y0 = textPosition == 1 ? frame.bottom + f * s : frame.top;
    } else if (orientation == 1) {
        dy = -((std::abs(frame.bottom - frame.top) / n) * s);
        y0 = dy * 0.5 + frame.top;
        x0 = textPosition == 1 ? frame.left + f : frame.right;
    } else {
        dy = (std::abs(frame.bottom - frame.top) / n) * s;
        y0 = dy * 0.5 + frame.bottom;
        x0 = textPosition == 1 ? frame.right - f : frame.left;
    }
    for (int i = 0; i < n; ++i)
        dc->TextOut(toUnit(x0 + i * dx), toUnit(y0 + i * dy), text.mid(i, 1));
}

RECT ExtendedGuardTextFrame(const BarSymbol &symbol, RECT r, int fontHeight, int orientation,
                            int textPosition, int ySign, double extension)
{
    // A divisor of 0 means the text keeps its frame, and leaving here also avoids dividing by it.
    if (!symbol.extendedGuards || symbol.textShiftDivisor == 0)
        return r;
    const int s = ySign < 0 ? -1 : 1;
    const int shift = fontHeight / symbol.textShiftDivisor;
    const int e = toUnit(extension);
    if (orientation == 0) {
        // The shift moves the text back against the run. For an upright symbol it depends on
        // textShiftAlongRun, whereas the turned branches apply it regardless of that flag. The
        // extension then moves the text-side edge towards the bars.
        if (symbol.textShiftAlongRun) {
            r.left -= shift;
            r.right -= shift;
        }
        if (textPosition == 1)
            r.bottom += s * e;
        else if (textPosition == 2)
            r.top -= s * e;
    } else if (orientation == 1) {
        r.top += shift * s;
        r.bottom += shift * s;
        if (textPosition == 1)
            r.left += e;
        else if (textPosition == 2)
            r.right -= e;
    } else {
        r.top -= shift * s;
        r.bottom -= shift * s;
        if (textPosition == 1)
            r.right -= e;
        else if (textPosition == 2)
            r.left += e;
    }
    return r;
}

// ---- bar symbologies ---------------------------------------------------------------------------

int DrawJAN13(CFDC *dc, const QString &data, const BarDrawArgs &args, bool extendedGuards)
{
    return drawBarSymbol(dc, EncodeJan13(data, args.plannedLength, extendedGuards), args);
}

int DrawJAN8(CFDC *dc, const QString &data, const BarDrawArgs &args, bool extendedGuards)
{
    return drawBarSymbol(dc, EncodeJan8(data, args.plannedLength, extendedGuards), args);
}

int DrawUPCA(CFDC *dc, const QString &data, const BarDrawArgs &args)
{
    return drawBarSymbol(dc, EncodeUpcA(data, args.plannedLength, true), args);
}

int DrawUPCE(CFDC *dc, const QString &data, const BarDrawArgs &args)
{
    return drawBarSymbol(dc, EncodeUpcE(data, args.plannedLength, true), args);
}

int DrawITF(CFDC *dc, const QString &data, const BarDrawArgs &args, double ratio)
{
    return drawBarSymbol(dc, EncodeITF(data, args.plannedLength, ratio), args);
}

int DrawNW7(CFDC *dc, const QString &data, const BarDrawArgs &args, double ratio)
{
    return drawBarSymbol(dc, EncodeNW7(data, args.plannedLength, ratio), args);
}

int DrawCode39(CFDC *dc, const QString &data, const BarDrawArgs &args, double ratio)
{
    return drawBarSymbol(dc, EncodeCode39(data, args.plannedLength, ratio), args);
}

int DrawCode128(CFDC *dc, const QString &data, const BarDrawArgs &args, int startSet)
{
    // The sign and the size of startSet carry separate choices: -2 means set 2 with the ean flag
    // on. The range is checked before the cast, so only 1 to 3 ever become a Code128Set.
    const bool ean = startSet < 0;
    const int set = std::abs(startSet);
    if (set < 1 || set > 3) {
        DrawWarningBox(dc, args.frame);
        return 0;
    }
    return drawBarSymbol(dc, EncodeCode128(data, Code128Set(set), args.plannedLength, ean),
                         args);
}

int DrawEAN128(CFDC *dc, const QString &data, const BarDrawArgs &args)
{
    return drawBarSymbol(dc, EncodeEAN128(data, args.plannedLength), args);
}

// ---- customer barcode ------------------------------------------------------------------------

namespace {

// Draws one bar and moves x or y on by two pitches, one for the bar and one for the gap: with p =
// 6 a bar covers 0 to 6 and the next starts at 12. An orientation other than 0 or 2 counts as
// turned right here, while PaintBarList sends values other than 0 and 1 to its left-turned branch.
void drawCustomerBar(CFDC *dc, CustomerBar type, double &x, double &y, int orientation,
                     double p, int ySign)
{
    const CustomerBarExtent extent = CustomerBarExtentOf(type);
    const double s = ySign < 0 ? -1.0 : 1.0;
    RECT r;
    if (orientation == 0) {
        // x runs along, y is the centre line; "above" is up on the page.
        r = RECT{toUnit(x), toUnit(y + extent.above * p * s), toUnit(x + p),
                 toUnit(y - extent.below * p * s)};
        x += 2 * p;
    } else if (orientation == 2) {
        // Turned left: x is the centre line, "above" reaches left; the run goes up.
        r = RECT{toUnit(x - extent.above * p), toUnit(y), toUnit(x + extent.below * p),
                 toUnit(y + p * s)};
        y += 2 * p * s;
    } else {
        // Turned right: the half turn of the left-turned symbol.
        r = RECT{toUnit(x - extent.below * p), toUnit(y), toUnit(x + extent.above * p),
                 toUnit(y - p * s)};
        y -= 2 * p * s;
    }
    dc->Rectangle(&r);
}

} // namespace

int DrawCustomerBarcode(CFDC *dc, const QString &data, int x, int y, int w, int h,
                        int orientation, int pixelsPerPitch, int ySign, bool variantF)
{
    const RECT frame{x, y, x + w, y + h};
    const bool along = orientation == 0;
    double p;
    // In device pixels the pitch is a whole number, at least 1, chosen beforehand by DrawBarcode.
    // Otherwise it comes from dividing the run by 133, and the symbol is refused when no usable
    // pitch results or the frame is narrower across the run than one pitch.
    if (ySign < 0) {
        p = std::max(1, pixelsPerPitch);
    } else {
        const double base = along ? w / 133.0 : -h / 133.0;
        p = CustomerPitch(std::fabs(base), variantF, dc->GetMapMode() == MM_HIMETRIC);
        if (p <= 0 || (along ? std::abs(h) : std::abs(w)) < p) {
            DrawWarningBox(dc, frame);
            return 0;
        }
    }
    const CustomerSymbol symbol = EncodeCustomerBarcode(data);
    if (!symbol.ok()) {
        DrawWarningBox(dc, frame);
        return 0;
    }
    // The centre line lies half-way across the frame; a turned symbol starts at
    // the frame's lower edge (left turn) or upper edge (right turn) on the page.
    const double top = std::max(frame.top, frame.bottom);
    // Top and bottom are the larger and smaller y value, not places on the page. In device pixels
    // the larger value is the lower edge, so a left turn in a frame from 100 to 700 starts at 700
    // and climbs.
    const double bottom = std::min(frame.top, frame.bottom);
    double rx, ry;
    if (along) {
        rx = x;
        ry = (frame.top + frame.bottom) / 2;
    } else {
        rx = x + w / 2;
        const bool yUp = ySign > 0;
        if (orientation == 2)
            ry = yUp ? bottom : top;
        else
            ry = yUp ? top : bottom;
    }
    for (CustomerBar bar : symbol.bars)
        drawCustomerBar(dc, bar, rx, ry, orientation, p, ySign);
    return 1;
}

int CustomerPixelsForDevice(int dpi, double pitchBase)
{
    return CustomerPixelsPerPitch(dpi, pitchBase);
}

// ---- two-dimensional codes ---------------------------------------------------------------------

namespace {

int drawMatrix(CFDC *dc, const ModuleMatrix &modules, const RECT &rect, double m, int ySign,
               int thinWarning, int fit)
{
    // The bar symbols' rule: refused below one unit (y up), raised to one
    // pixel, flagged below 3.18 units, whole units unless fit.
    const ModuleWidth rule = ApplyModuleWidthRule(m, ySign, fit != 0, thinWarning != 0);
    if (rule.refused) {
        DrawWarningBox(dc, rect);
        return 0;
    }
    if (rule.thinWarning)
        DrawWarningBox(dc, rect);
    paintModules(dc, modules, rect, rule.width);
    return 1;
}

} // namespace

int DrawQrCode(CFDC *dc, const QString &text, const RECT &rect, int model, int level,
               int version, int mask, int grow, int ySign, int thinWarning, int fit, int binary)
{
    const QrSymbol symbol = EncodeQrText(text, model, level, version, mask, grow != 0,
                                         binary != 0);
    // An encoder failure is a refusal, not an empty symbol reported as drawn.
    if (!symbol.ok() || symbol.modules.isEmpty()) {
        DrawWarningBox(dc, rect);
        return 0;
    }
    // The extents are passed with their sign, so the height is negative where y grows upwards.
    const double m = MatrixModuleSize(double(rect.right) - rect.left,
                                      double(rect.bottom) - rect.top, symbol.modules.rows,
                                      symbol.modules.columns);
    return drawMatrix(dc, symbol.modules, rect, m, ySign, thinWarning, fit);
}

// Like DrawQrCode, this takes no orientation: matrix symbols are drawn upright whatever the
// setting says.
int DrawDataMatrix(CFDC *dc, const QString &text, const RECT &rect, int sizeCode, int ySign,
                   int thinWarning, int fit, bool gs1)
{
    const DataMatrixSymbol symbol = EncodeDataMatrixText(text, sizeCode, gs1);
    if (!symbol.ok() || symbol.rows == 0) {
        DrawWarningBox(dc, rect);
        return 0;
    }
    // Square symbols take the shorter side over their rows; rectangles the
    // smaller of the two module sizes.
    const double m = MatrixModuleSize(double(rect.right) - rect.left,
                                      double(rect.bottom) - rect.top, symbol.rows,
                                      symbol.columns);
    return drawMatrix(dc, symbol.modules, rect, m, ySign, thinWarning, fit);
}

int DrawPdf417(CFDC *dc, const QString &text, const RECT &rect, int rows, int columns,
               int level, int orientation, int ySign, int fit)
{
    const Pdf417Symbol symbol = EncodePdf417ForText(text, rows, columns, level);
    if (!symbol.ok() || symbol.rows == 0) {
        DrawWarningBox(dc, rect);
        return 0;
    }
    // Here t is the module width along the run and u the row height across it. For an upright
    // symbol u keeps the sign of bottom - top, so the rows go down the page in either y direction;
    // for a turned one, s makes t positive for a frame whose top lies above its bottom.
    const int m = Pdf417RowModules(symbol.columns);
    const double s = ySign < 0 ? -1.0 : 1.0;
    double t, u;
    if (orientation == 0) {
        t = (double(rect.right) - rect.left) / m;
        u = (double(rect.bottom) - rect.top) / symbol.rows;
    } else {
        t = -((double(rect.bottom) - rect.top) / m) * s;
        u = (double(rect.right) - rect.left) / symbol.rows;
    }
    // Truncation goes towards zero, so the symbol shrinks inside its frame: t = 3.7 becomes 3 and
    // u = -5.5 becomes -5.
    if (!fit) {
        t = std::trunc(t);
        u = std::trunc(u);
    }
    for (int r = 0; r < symbol.rows; ++r) {
        const BarList bars = ScaleBarList(Pdf417RowBars(symbol, r), t, 0.0);
        // Rows stack from the left edge for a left turn and from the right edge for a right turn:
        // with right = 200 and u = 10, row 0 covers 190 to 200. PaintBarList reads just the
        // starting edge of the run from this rectangle, and the bar widths give the far end.
        RECT row;
        if (orientation == 0)
            row = RECT{rect.left, toUnit(rect.top + r * u), toUnit(rect.left + m * t),
                       toUnit(rect.top + (r + 1) * u)};
        else if (orientation == 1)
            row = RECT{toUnit(rect.right - (r + 1) * u), rect.top, toUnit(rect.right - r * u),
                       toUnit(rect.top + m * t)};
        else
            row = RECT{toUnit(rect.left + r * u), toUnit(rect.bottom + m * t),
                       toUnit(rect.left + (r + 1) * u), rect.bottom};
        PaintBarList(dc, bars, row, 0, orientation, 0, ySign);
    }
    return 1;
}

// ---- the entry -------------------------------------------------------------------------------

namespace {

// The device state DrawBarcode changes and gives back.
struct SavedDevice {
    int mapMode = 0;
    SIZE windowExt{}, viewportExt{};
    POINT windowOrg{};
    COLORREF background = 0;
};

} // namespace

int DrawBarcode(int printing, CFDC *dc, const QString &typeName, const QString &data, int x,
                int y, int w, int h, const BarcodeDrawSettings &settings)
{
    if (!dc)
        return 0;
    // Must come before any state is saved or changed, since the picture route calls this function
    // again with an offscreen context. The recursion ends because that context is expected to draw
    // shapes itself.
    if (dc->DrawsCompositesAsPictures())
        return DrawBarcodeViaBitmap(printing, dc, typeName, data, x, y, w, h, settings);

    const BarcodeKind kind = BarcodeKindOfTypeName(typeName);
    const bool customer = kind == BarcodeKind::Customer || kind == BarcodeKind::CustomerF;
    const bool variantF = kind == BarcodeKind::CustomerF;
    const bool fit = settings.fit != 0;
    const double ratio = EffectiveRatio(settings.ratio, fit);
    if (data.isEmpty() || kind == BarcodeKind::Unknown || kind == BarcodeKind::PrinterFont)
        return 0;

    SavedDevice saved;
    // The resolution of the device pixels a symbol printed without fit is drawn in.
    int dpi = 0;
    saved.mapMode = dc->GetMapMode();
    saved.windowExt = dc->GetWindowExt();
    saved.viewportExt = dc->GetViewportExt();
    saved.windowOrg = dc->GetWindowOrg();
    saved.background = dc->GetBkColor();
    // Declared after the early returns, so those leave the context's selections untouched.
    BlackScope black(dc);

    int ySign = 1;
    int pixelsPerPitch = 1;
    bool deviceUnits = false, himetric = false;
    if (printing) {
        RECT r{x, y, x + w, y + h};
        // Printing has three cases. Variant F, and the customer code with fit, work in HIMETRIC;
        // other kinds without fit work in device pixels with ySign -1; whatever remains keeps the
        // caller's units.
        if (variantF || (fit && customer)) {
            // The rectangle goes to device units under the old mode and comes back under the new
            // one, so it covers the same area on paper. Setting the mode first would convert it
            // with the wrong scale.
            dc->LPtoDPRect(&r);
            dc->SetMapMode(MM_HIMETRIC);
            dc->DPtoLP(&r);
            himetric = true;
            // The customer drawer places from the frame as it lies (bottom - top),
            // in 0.01 mm like its F variant.
            x = r.left;
            y = r.top;
            w = r.right - r.left;
            h = r.bottom - r.top;
        } else if (!fit) {
            ySign = -1;
            dpi = dc->EnterDevicePixels(&r);
            deviceUnits = true;
            x = r.left;
            y = r.top;
            w = r.right - r.left;
            h = r.bottom - r.top;  // positive: device y grows downwards
        }
    }

    // Runs on every exit after the units may have changed, including the one for a missing font.
    // SetMapMode precedes the extents because they only take effect in a scalable mode; the fixed
    // modes bring their own.
    auto restore = [&](CFont *previousFont) {
        if (previousFont)
            dc->SelectFont(previousFont);
        if (printing && (deviceUnits || himetric)) {
            dc->SetMapMode(saved.mapMode);
            if (saved.mapMode == MM_ANISOTROPIC) {
                dc->SetWindowExt(saved.windowExt);
                dc->SetViewportExtSize(saved.viewportExt);
            }
            dc->SetWindowOrgPt(saved.windowOrg);
        }
        dc->SetBkColor(saved.background);
    };

    // The human-readable font, turned with the symbol and in the drawing units.
    CFont font;
    CFont *previousFont = nullptr;
    int fontHeight = 0;
    if (settings.font && settings.font->isCreated()) {
        LOGFONT lf = settings.font->description();
        int angle = 0;
        // Angles are in tenths of a degree, so 900 is a quarter turn. The sign changes with the y
        // direction, and once more on a vector page in MM_TEXT: orientation 1 in device pixels
        // goes from -900 to 900 there.
        if (settings.orientation == 1)
            angle = ySign > 0 ? 900 : -900;
        else if (settings.orientation == 2)
            angle = ySign > 0 ? -900 : 900;
        if (settings.orientation == 1 || settings.orientation == 2)
            lf.lfClipPrecision = kClipLhAngles;
        // The height arrives in 0.1 mm, and an inch has 254 of those: 30 at 600 dpi gives 70
        // pixels after truncation. HIMETRIC counts in 0.01 mm, so the same 30 becomes 300.
        if (ySign < 0)
            lf.lfHeight = LONG(double(lf.lfHeight) * dpi / 254.0);
        else if (himetric)
            lf.lfHeight *= 10;
        if (dc->IsVectorPage() && dc->GetMapMode() == MM_TEXT)
            angle = -angle;
        lf.lfEscapement = angle;
        lf.lfOrientation = angle;
        if (font.CreateFontIndirect(&lf)) {
            previousFont = dc->SelectFont(&font);
            fontHeight = std::abs(int(lf.lfHeight));
        }
    } else if (settings.textPosition != 0) {
        restore(nullptr);
        return 0;
    }

    // Reached only by the plain customer kind printed without fit, because variant F has already
    // gone to HIMETRIC. A run of 665 pixels gives a base of 5.0.
    if (customer && ySign < 0) {
        const double base = settings.orientation == 0 ? w / 133.0 : std::abs(h) / 133.0;
        pixelsPerPitch = CustomerPixelsForDevice(dpi, base);
    }

    BarDrawArgs args;
    // Built only now because x, y, w and h may have been rewritten in the new units above.
    args.frame = RECT{x, y, x + w, y + h};
    args.fontHeight = fontHeight;
    args.textPosition = settings.textPosition;
    args.orientation = settings.orientation;
    args.plannedLength = settings.plannedLength;
    args.ySign = ySign;
    args.thinWarning = settings.thinWarning;
    args.fit = settings.fit;

    int result = 0;
    // Kinds with extended and flat forms share one drawer and differ just in the guard flag. A
    // kind without a case leaves the result at 0.
    switch (kind) {
    case BarcodeKind::ITF: result = DrawITF(dc, data, args, ratio); break;
    case BarcodeKind::NW7: result = DrawNW7(dc, data, args, ratio); break;
    case BarcodeKind::JAN13: result = DrawJAN13(dc, data, args, true); break;
    case BarcodeKind::JAN13Flat: result = DrawJAN13(dc, data, args, false); break;
    case BarcodeKind::JAN8: result = DrawJAN8(dc, data, args, true); break;
    case BarcodeKind::JAN8Flat: result = DrawJAN8(dc, data, args, false); break;
    case BarcodeKind::Code128A: result = DrawCode128(dc, data, args, 1); break;
    case BarcodeKind::Code128B: result = DrawCode128(dc, data, args, 2); break;
    case BarcodeKind::Code128C: result = DrawCode128(dc, data, args, 3); break;
    case BarcodeKind::Code39: result = DrawCode39(dc, data, args, ratio); break;
    case BarcodeKind::EAN128: result = DrawEAN128(dc, data, args); break;
    case BarcodeKind::QrModel1:
    case BarcodeKind::QrModel2:
        result = DrawQrCode(dc, data, args.frame, kind == BarcodeKind::QrModel1 ? 1 : 2,
                            settings.qrLevel, settings.qrVersion, settings.qrMask,
                            settings.qrGrow, ySign, settings.thinWarning, settings.fit,
                            settings.qrBinary);
        break;
    case BarcodeKind::Customer:
    case BarcodeKind::CustomerF:
        result = DrawCustomerBarcode(dc, data, x, y, w, h, settings.orientation,
                                     pixelsPerPitch, ySign, variantF);
        break;
    case BarcodeKind::PDF417:
        result = DrawPdf417(dc, data, args.frame, settings.pdfRows, settings.pdfColumns,
                            settings.pdfLevel, settings.orientation, ySign, settings.fit);
        break;
    case BarcodeKind::UPCA: result = DrawUPCA(dc, data, args); break;
    case BarcodeKind::UPCE: result = DrawUPCE(dc, data, args); break;
    case BarcodeKind::DataMatrix:
    case BarcodeKind::GS1DataMatrix:
        result = DrawDataMatrix(dc, data, args.frame, settings.matrixSize, ySign,
                                settings.thinWarning, settings.fit,
                                kind == BarcodeKind::GS1DataMatrix);
        break;
    default: break;
    }
    // Selects the earlier font back, which has to happen before the local font is deleted.
    restore(previousFont);
    font.DeleteObject();
    return result;
}

int DrawBarcodeViaBitmap(int printing, CFDC *dc, const QString &typeName, const QString &data,
                         int x, int y, int w, int h, const BarcodeDrawSettings &settings)
{
    if (!dc || !dc->DrawsCompositesAsPictures())
        return 0;
    const BarcodeKind kind = BarcodeKindOfTypeName(typeName);
    int right = x + w;
    int bottom = y + h;
    // A QR picture is cut to a square on the shorter side and hangs down from y: w = 300 and h =
    // -200 give right = x + 200 and bottom = y - 200.
    if (kind == BarcodeKind::QrModel1 || kind == BarcodeKind::QrModel2) {
        const int side = std::min(std::abs(w), std::abs(h));
        right = x + side;
        bottom = y - side;
    }
    // JAN13's leading digit stands left of the bars: the picture gets room for it.
    const int offset =
        kind == BarcodeKind::JAN13 || kind == BarcodeKind::JAN13Flat ? 15 : 0;
    // The margin is added on both sides: a JAN13 that is 300 wide gets a picture of 330, with the
    // bars' frame from 15 to 315.
    const int pictureWidth = std::abs(right - x) + 2 * offset;
    const int pictureHeight = std::abs(bottom - y);

    CFont doubled;
    BarcodeDrawSettings inner = settings;
    inner.fit = 1;
    if (settings.font && settings.font->isCreated()) {
        // Works on a copy, so the caller's font keeps its height. The inner settings point to this
        // local font, which must therefore outlive the DrawBarcode call; if it cannot be created,
        // the null font makes DrawBarcode refuse any symbol that wants text.
        LOGFONT lf = settings.font->description();
        lf.lfHeight *= 2;
        inner.font = doubled.CreateFontIndirect(&lf) ? &doubled : nullptr;
    }

    CFDC offscreen;
    platform::PainterDC memory;
    CBitmap bitmap;
    CBitmap *previous = BeginOffscreenBitmap(dc, 0, 0, pictureWidth, pictureHeight, &offscreen,
                                             &memory, &bitmap);
    if (!previous)
        return 0;
    // The negative height makes the frame hang down from 0, as in a y-up page.
    const int drawn = DrawBarcode(printing, &offscreen, typeName, data, offset, 0,
                                  pictureWidth - 2 * offset, -pictureHeight, inner);
    // A refused symbol transfers nothing, so a warning box painted offscreen does not reach the
    // page either.
    if (drawn) {
        const RECT frame{x, y, right, bottom};
        if (dc->LaysOutInCells()) {
            DrawOffscreenBitmap(dc, &bitmap, x, y, right, bottom, -1);
        } else {
            dc->DrawHtmlImage(&bitmap, frame, QStringLiteral("Bacode"), frame);
        }
    }
    EndOffscreenBitmap(&memory, &bitmap, previous);
    doubled.DeleteObject();
    return drawn;
}
