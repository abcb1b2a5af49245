/*
 * Paints single bars with depth, upright or lying, for callers that have already worked out the
 * bar's rectangle. Each shape first gives up on a bar that ends before the plot begins, then trims
 * its start to the plot's edge, derives the depth offsets from the bar's thickness and the two
 * rotations, and paints from the body to the faces nearest the viewer. The returned depth tells
 * the caller how far the shape reaches past its rectangle. Pens come from the caller, while the
 * brush is changed here and left changed, so the caller has to restore it.
 */
#include "engine/chart/barfaces.h"

#include "engine/chart/chartsteps.h"
#include "engine/device/fdc.h"
#include "engine/device/primitives.h"

#include <algorithm>
#include <cmath>

namespace axischart {

// The caller draws its outline with the brush left selected here. A gradient therefore has to be
// painted at once and followed by the hollow brush, or the outline call would cover it.
void SelectBarFill(Painter &p, int code, int colour, const RECT &rect)
{
    if (code < 10) {
        p.fillBrush(code, COLORREF(colour));
        return;
    }
    p.hollowBrush();
    if (colour == -1)
        return;
    const POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    FillGradient(p.dc(), corners, 2, kShapeRectangle, code, COLORREF(colour));
}

// A gradient code appears as a gradient on one of the two faces and as a plain colour on the
// other. Code 11, for example, gives the top face a gradient from c1 to c2 and the side face plain
// c2, the darkened white. Codes below 10 keep their pattern in the darkened colour.
void BarFaces::shadedFace(const POINT *face, int angle, int code, int colour, bool white)
{
    if (white) {
        m_p.stockBrush(WHITE_BRUSH);
    } else if (colour == -1) {
        m_p.hollowBrush();
    } else {
        const COLORREF c1 = DarkenByAngle(COLORREF(colour), angle);
        const COLORREF c2 = DarkenByAngle(0xFFFFFF, angle);
        const bool top = angle == 260;
        const bool gradient = top ? (code >= 10 && code <= 12) : (code >= 13 && code <= 15);
        const bool solidSecond = top ? code == 13 : code == 11;
        const bool solidFirst = top ? (code == 14 || code == 15) : (code == 10 || code == 12);
        if (gradient) {
            m_p.hollowBrush();
            FillGradient(m_p.dc(), face, 4, kShapePolygon, code, c1, c2);
        } else if (solidSecond) {
            m_p.fillBrush(0, c2);
        } else if (solidFirst) {
            m_p.fillBrush(0, c1);
        } else {
            m_p.fillBrush(code, c1);
        }
    }
    m_p.polygon(face, 4);
}

void BarFaces::endEllipse(const RECT &r, bool cut, int code, int colour)
{
    // The cut is tested first, so a shortened bar shows a white end even when its colour is -1.
    if (cut)
        m_p.stockBrush(WHITE_BRUSH);
    else if (colour == -1)
        m_p.hollowBrush();
    else
        m_p.fillBrush(code >= 10 ? 0 : code, COLORREF(colour));
    m_p.dc()->Ellipse(&r);
}

// Fills reach outside the body's outline, so the callers set a clip of the body and its end
// ellipse first.
void BarFaces::cylinderBody(const RECT &body, const RECT &shaded, const RECT *end, int code,
                            int colour, int solidGradient, bool shadingCoversEnd)
{
    const COLORREF base = colour == -1 ? 0xFFFFFF : COLORREF(colour);
    if (code == 0) {
        // A solid cylinder is shaded across its width to look round.
        const COLORREF dark = ShadeColour(base, 34, false), light = ShadeColour(base, 153, true);
        const POINT band[2] = {{shaded.left, shaded.top}, {shaded.right, shaded.bottom}};
        FillGradient(m_p.dc(), band, 2, kShapeRectangle, solidGradient, dark, light);
        if (end && !shadingCoversEnd) {
            const POINT oval[2] = {{end->left, end->top}, {end->right, end->bottom}};
            FillGradient(m_p.dc(), oval, 2, kShapeEllipse, solidGradient, dark, light);
        }
    } else if (code < 10) {
        // The ellipse goes first so that the rectangle covers its inner half, leaving the outer
        // half as the rounded end.
        m_p.fillBrush(code, base);
        if (end)
            m_p.dc()->Ellipse(end);
        m_p.rectPolygon(body);
    } else if (colour != -1) {
        const POINT corners[2] = {{body.left, body.top}, {body.right, body.bottom}};
        FillGradient(m_p.dc(), corners, 2, kShapeRectangle, code, base);
    }
    m_p.hollowBrush();
}

int BarFaces::prism(RECT bar, bool cut, bool topFace, int code, int colour)
{
    // The references alias the local copy of the bar, so the trimmed bottom also bounds the fill
    // made by SelectBarFill.
    int &l = bar.left, &t = bar.top, &r = bar.right, &b = bar.bottom;
    if (t < m_plot.bottom)
        return 0;
    b = std::max(b, int(m_plot.bottom));
    const int w = r - l;
    // For a bar 40 wide and an x rotation of 15 degrees, dy is about 10.35 and the function
    // returns 11.
    const double dx = w * SinDeg(m_s.RotateY), dy = w * SinDeg(m_s.RotateX);
    SelectBarFill(m_p, code, colour, bar);
    const POINT front[4] = {{r, t}, {r, b}, {l, b}, {l, t}};
    m_p.polygon(front, 4);
    if (topFace) {
        const POINT face[4] = {{r, t}, {l, t}, {int(l + dx), int(t + dy)}, {int(r + dx), int(t + dy)}};
        shadedFace(face, 260, code, colour, cut);
    }
    const POINT side[4] = {{r, b}, {r, t}, {int(r + dx), int(t + dy)}, {int(r + dx), int(b + dy)}};
    shadedFace(side, 200, code, colour, false);
    return int(1 + dy);
}

int BarFaces::cylinder(RECT bar, bool cut, bool topFace, int code, int colour, bool outline)
{
    const int l = bar.left, t = bar.top, r = bar.right;
    if (t < m_plot.bottom)
        return 0;
    const int b = std::max(int(bar.bottom), int(m_plot.bottom));
    const int w = r - l;
    // For a bar from x 100 to 140 and y 200 to 300, with both rotations 15, d and e are 10. The
    // body then spans 105 to 145 and 205 to 305, the top ellipse 300 to 310 and the bottom one 202
    // to 212.
    const int d = int(w * SinDeg(m_s.RotateX));
    const int e = int(w * SinDeg(m_s.RotateY));
    const int t2 = t + d / 2, b2 = b + d / 2, l2 = l + e / 2, r2 = r + e / 2;
    const RECT bottomEllipse{l2, b2 + d / 2 + 2, r2, b2 - d / 2 + 2};
    const bool bottomShown = bottomEllipse.bottom >= m_plot.bottom;
    // Body: the rectangle between the centre lines and the front half of the
    // bottom ellipse, in the fill of the code. The fills reach past the body
    // (the shading runs 10 units beyond both ends), so the body's own shape
    // clips them and the bottom stays round.
    {
        const RECT body{l2, t2, r2, b2};
        ClipSaver clip(m_p.dc());
        clip.narrowToRectAndEllipse(body, bottomShown ? &bottomEllipse : nullptr);
        // The shading reaches below the bottom ellipse, so that end needs no gradient of its own.
        cylinderBody(body, RECT{l2, t2 + 10, r2, b2 - d - 10},
                     bottomShown ? &bottomEllipse : nullptr, code, colour, 11, true);
    }
    if (outline) {
        m_p.line(l2, t2, l2, b2);
        m_p.line(r2, t2, r2, b2);
        // The front half of the bottom ellipse, from its left end to its right end.
        m_p.dc()->Arc(&bottomEllipse, l2, b2, r2, b2);
    }
    // Has to come after the clip has ended, because the upper half of this ellipse lies outside
    // the body.
    if (topFace)
        endEllipse(RECT{l2, t + d, r2, t}, cut, code, colour);
    return d + 1;
}

int BarFaces::lyingPrism(RECT bar, bool cut, bool endFace, int code, int colour)
{
    int &l = bar.left, &t = bar.top, &r = bar.right, &b = bar.bottom;
    if (r < m_plot.left)
        return 0;
    l = std::max(l, int(m_plot.left));
    // Lifts a bar standing on the plot's bottom edge by one unit, before its height is taken.
    if (b == m_plot.bottom)
        b += 1;
    // The thickness of a lying bar is its height, so both depth offsets come from h.
    const int h = t - b;
    const double dx = h * SinDeg(m_s.RotateY), dy = h * SinDeg(m_s.RotateX);
    SelectBarFill(m_p, code, colour, bar);
    const POINT front[4] = {{r, t}, {r, b}, {l, b}, {l, t}};
    m_p.polygon(front, 4);
    const POINT face[4] = {{r, t}, {l, t}, {int(l + dx), int(t + dy)}, {int(r + dx), int(t + dy)}};
    shadedFace(face, 260, code, colour, false);
    if (endFace) {
        const POINT end[4] = {{r, b}, {r, t}, {int(r + dx), int(t + dy)}, {int(r + dx), int(b + dy)}};
        shadedFace(end, 200, code, colour, cut);
    }
    return int(dx);
}

int BarFaces::lyingCylinder(RECT bar, bool cut, bool endFace, int code, int colour, bool outline)
{
    const int t = bar.top, b = bar.bottom, r = bar.right;
    if (r < m_plot.left)
        return 0;
    const int l = std::max(int(bar.left), int(m_plot.left));
    const int h = t - b;
    // The rotations swap roles against the upright cylinder: y gives the width of the ends, x the
    // vertical shift.
    const int d = int(h * SinDeg(m_s.RotateY));  // width of the end ellipses
    const int e = int(h * SinDeg(m_s.RotateX));
    const int l2 = l + d / 2, r2 = r + d / 2, t2 = t + e / 2, b2 = b + e / 2;
    const RECT leftEllipse{l2 - d / 2, t2, l2 + d / 2, b2};
    {
        const RECT body{l2, t2, r2, b2};
        ClipSaver clip(m_p.dc());
        clip.narrowToRectAndEllipse(body, &leftEllipse);
        // The shading stops at the body's left edge, in the middle of the left ellipse, so the
        // half beyond it gets its own gradient.
        cylinderBody(body, body, &leftEllipse, code, colour, 13, false);
    }
    if (outline) {
        m_p.line(l2, t2, r2, t2);
        m_p.line(l2, b2, r2, b2);
        m_p.dc()->Arc(&leftEllipse, l2, t2, l2, b2);
    }
    if (endFace)
        endEllipse(RECT{r2 - d / 2, t2, r2 + d / 2, b2}, cut, code, colour);
    return d + 1;
}

} // namespace axischart
