#pragma once
// Small geometry, font and device helpers that the drawers and the editor
// share. Coordinates are form units (0.1 mm, y up) unless a function says
// otherwise; angles of rotated text are tenths of a degree, -1800..1800;
// rectangles are (left, top, right, bottom) with top above bottom.

#include "platform/dc/gdiobjects.h"
#include "platform/dc/gditypes.h"

#include <QString>

#include <functional>

class CFDC;

// Font style bits of the form: 1 bold (weight 700), 2 italic, 4 underline, 8 strike-out.
constexpr int kFontStyleBold = 1;
constexpr int kFontStyleItalic = 2;
constexpr int kFontStyleUnderline = 4;
constexpr int kFontStyleStrikeOut = 8;

// Gradient directions of SetupGradientFill: horizontal, horizontal with the
// colours exchanged, vertical, vertical exchanged.
constexpr int kGradientHorizontal = 10;
constexpr int kGradientHorizontalSwapped = 11;
constexpr int kGradientVertical = 13;
constexpr int kGradientVerticalSwapped = 14;

// Ruled-line style drawn as two lines 6 units apart.
constexpr int kRuledLineDouble = 9;

// The rectangle as the polygon (x1,y1) (x2,y1) (x2,y2) (x1,y2), current pen and brush.
void DrawRectOutline(CFDC *dc, int x1, int y1, int x2, int y2);

// A ruled line in the current pen. Style 9 is a double line: the line moves 3
// units toward side (-1: left of a vertical, up of a horizontal line; 1 the
// other way; 0 stays) and two lines 6 units apart are drawn centred on it.
void DrawRuledLine(CFDC *dc, int x1, int y1, int x2, int y2, int style, bool vertical,
                   int side);

// Exchanges the red and blue bytes and clears the top byte.
COLORREF SwapRedBlue(COLORREF color);

// Sets weight, italic, underline and strike-out from the style bits; without
// the bold bit a weight of exactly 700 becomes 400. Returns whether anything changed.
bool ApplyFontStyleFlags(LOGFONT &font, int styleBits);
// The style bits of a font (bold only for a weight of exactly 700).
int GetFontStyleFlags(const LOGFONT &font);
int GetFontStyleFlags(const CFont *font);

// Bounds of an object's points: kind below 3 gives the two line points as
// they are; kind 3 the smallest x with the largest y and the largest x with
// the smallest y of `count` polyline points; other kinds leave the outputs alone.
void GetShapeBounds(const POINT linePoints[2], const POINT *polyPoints, POINT *topLeft,
                    POINT *bottomRight, int kind, int count);

// Two lower-case hexadecimal digits (any other character counts as 0) times 256.
COLOR16 ParseHexByteShifted(const QString &text);
// Each channel of the colour times 256.
void ColorToTriVertex(COLORREF color, COLOR16 *red, COLOR16 *green, COLOR16 *blue);
// Two vertices and one rectangle for GradientFill: vertex 0 at (x1, y1) in
// colour a, vertex 1 at (x2, y2) in colour b (exchanged for directions 11 and
// 14); the mode from the direction. Another direction leaves the mode alone
// and both vertices black.
void SetupGradientFill(TRIVERTEX vertices[2], GRADIENT_RECT *rect, ULONG *mode, int x1, int y1,
                       int x2, int y2, COLORREF a, COLORREF b, int direction);

// A point of a 96 dpi layout scaled to the screen's resolution.
POINT ScaleFrom96Dpi(int x, int y);
void ScaleRectFrom96Dpi(RECT *rect);

// Only on a print-preview context: both corners (device units) from printer
// to screen pixels, then moved by the viewport origin; the optional point
// pair is converted without the move.
void PreviewRectToScreen(CFDC *dc, RECT *rect, POINT *pair = nullptr);

// A logical rectangle as clip regions take it: in device units (screen
// pixels on a print preview), left <= right and top <= bottom.
RECT LogicalToClipRect(CFDC *dc, RECT logical);

// The square of side `size` inside a corner (0 top left, 1 top right, 2 bottom
// right, 3 bottom left) of the rectangle; whether the corner's bit (1, 2, 4,
// 8) is set in mask. Another corner number returns true and leaves *square alone.
bool GetCornerRect(RECT *square, int corner, int left, int top, int right, int bottom, int size,
                   int mask);

// 0, 1 and 2 stay; anything else becomes 0.
int NormalizeAlignCode(int code);

// Start point of a rotated text in its box.
POINT RotatedTextOrigin(int left, int top, int right, int bottom, int angle,
                        const LOGFONT &font, bool vertical);
// Offset of a rotated run of `length` units; (0, 0) outside -1800..1800.
POINT RotatedTextOffset(int length, int angle);
// Turns two points of a text run (taken relative to the box's top-left) with
// the text around the box corner.
void RotatedTextBox(int left, int top, int right, int bottom, POINT *p, POINT *q, int angle,
                    const LOGFONT &font);

// What the default printer reports, in its device pixels.
struct PrinterPageInfo {
    int offsetX = 0;   // PHYSICALOFFSETX
    int offsetY = 0;   // PHYSICALOFFSETY
    int width = 0;     // HORZRES
    int height = 0;    // VERTRES
    int dpiX = 0;      // LOGPIXELSX
    int dpiY = 0;      // LOGPIXELSY
};
// The printing module tells the engine how to ask the default printer for
// a paper (its name, and its size in 0.1 mm for a user paper); the answer is
// false when there is none.
using DefaultPrinterQuery =
    std::function<bool(const QString &paperName, int width, int height, PrinterPageInfo *)>;
void setDefaultPrinterQuery(DefaultPrinterQuery query);

// Printable area of the default printer in 0.1 mm; without a printer (50, 50,
// paper width - 50, paper height - 50) of the named paper.
void GetPrinterPageMetrics(RECT *area, const QString &paperName, int width, int height);
