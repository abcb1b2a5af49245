#pragma once
// Drawing primitives shared by the object drawers, table and grid cells and
// charts: brushes for the fill codes, gradient fills clipped to a shape, the
// shape texts a cell's display macro can produce, and the announcement of an
// object to the HTML writer. Coordinates are logical units (0.1 mm, y up).
//
// Fill codes: 0 solid; 1-6 hatches; 7-9 two-colour 8 x 8 patterns (drawn with
// a brush from CreateFillBrush); 10-15 gradients (drawn by FillShape).

#include "platform/dc/gdiobjects.h"

#include <QString>

class CFDC;

// Shapes of FillShape and BuildShapeClipRegion.
constexpr int kShapeRectangle = 0;
constexpr int kShapeRoundRect = 1;
constexpr int kShapeEllipse = 2;
constexpr int kShapePolygon = 3;

// Longest shape text DrawItemShape takes; longer texts are drawn as plain text.
constexpr int kMaxItemShapeText = 1023;

// Replaces whatever the brush holds with the brush of a fill code 0-9 in the
// colour; other codes leave it empty. In HTML output codes 7-9 also tell the
// writer the pattern; on the PDF device the pattern is registered with it.
void CreateFillBrush(CFDC *dc, int code, COLORREF colour, CBrush *brush);

// Fills a shape (two corner points for shapes 0-2, count points for a
// polygon) with the gradient of code 10-15 between the fill colour and the
// second colour, clipped to the shape; a colour of -1 counts as white. A
// polygon with fewer than two points draws nothing.
void FillShape(CFDC *dc, const POINT *points, COLORREF fillColour, COLORREF secondColour,
               int shape, int code, int count, WORD cornerSize, int cornerMask);

// Narrows the device's clip region to the shape and leaves a copy of the
// shape's region in shapeRegion (none for a rectangle); corners receives the
// square corners of a rounded rectangle (cornerMask bits 1 top-left, 2
// top-right, 4 bottom-right, 8 bottom-left are the rounded ones).
void BuildShapeClipRegion(CFDC *dc, CRgn *shapeRegion, CRgn corners[4], const POINT *rectPoints,
                          const POINT *polygon, int shape, int count, WORD cornerSize,
                          int cornerMask);

// What DrawItemShape needs of the form engine.
class ItemShapeHost
{
public:
    virtual ~ItemShapeHost() = default;
    // The engine's pen cache (width 0: no line; kind 0 solid, 1 dotted, 2 dashed).
    virtual CPen *SelectPen(CFDC *dc, int width, int kind, COLORREF colour, int endCap,
                            int join) = 0;
    // The form's "@DrawLineNew" flag.
    virtual bool drawLineNew() const = 0;
    // Draws a picture of the form's image list stretched over the rectangle.
    virtual void drawImage(CFDC *dc, const QString &name, const RECT &rect) = 0;
};

// Draws the shape text of a cell (left, top, right, bottom): segments
// "@Line:", "@Rect:", "@Ellipse:" with x1,y1,x2,y2,type,width,rrggbb[,fill]
// (0.1 mm from the cell's top-left corner, y down) and "@Image:name",
// separated by ";". Returns 1 when every segment was a known shape, 0 at the
// first unknown one (the caller then draws the text as text) or for a text
// longer than kMaxItemShapeText.
int DrawItemShape(CFDC *dc, int left, int top, int right, int bottom, int pitch,
                  const QString &text, ItemShapeHost *engine);

// Tells the HTML writer which object is drawn next (HTML output only). The
// object is given by its print type, rectangle, points (free lines), row index
// (images), the free line's outline kind and the object's tag name.
void BeginHtmlObject(CFDC *dc, int printType, int left, int top, int right, int bottom,
                     const POINT *points, int count, int index, int outlineKind,
                     const QString &tag);
