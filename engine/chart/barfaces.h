#pragma once
// The faces of three-dimensional bars: prisms (front, top and side faces
// shaded by their angle) and cylinders (a body and end ellipses), upright or
// lying. The depth of a face follows the chart's two rotations: the
// horizontal offset is the bar's width times sin(y rotation), the vertical
// one times sin(x rotation). Positions are 0.1 mm, y up.

#include "engine/chart/axischart.h"

class CFDC;

namespace axischart {

// Selects the brush of a face: below code 10 the code's brush in the colour
// (hollow for -1); from code 10 the hollow brush after the rectangle has been
// filled with the code's gradient from the colour to white (nothing for -1).
void SelectBarFill(Painter &p, int code, int colour, const RECT &rect);

class BarFaces
{
public:
    BarFaces(Painter &p, const GRAPH_SETTING &s, const RECT &plot) : m_p(p), m_s(s), m_plot(plot)
    {
    }

    // An upright prism over `bar`; returns the height of its top face plus 1
    // (0 when nothing was drawn).
    int prism(RECT bar, bool cut, bool topFace, int code, int colour);
    // An upright cylinder; returns the height of its top ellipse plus 1.
    int cylinder(RECT bar, bool cut, bool topFace, int code, int colour, bool outline);
    // A lying prism: the top face always, the end face at the right when asked.
    // Returns the width of the end face.
    int lyingPrism(RECT bar, bool cut, bool endFace, int code, int colour);
    int lyingCylinder(RECT bar, bool cut, bool endFace, int code, int colour, bool outline);

private:
    // The top face (angle 260) or side face (angle 200) of a prism.
    void shadedFace(const POINT *face, int angle, int code, int colour, bool white);
    // The body of a cylinder (and the near end ellipse): solid code 0 as a
    // gradient across `shaded`, codes 1-9 with their brush, gradient codes
    // with the colour and white; the hollow brush afterwards. The end ellipse
    // gets a gradient of its own unless the shading already covers it.
    void cylinderBody(const RECT &body, const RECT &shaded, const RECT *end, int code, int colour,
                      int solidGradient, bool shadingCoversEnd);
    // The visible end of a cylinder: white when cut, its code's brush (gradient codes solid).
    void endEllipse(const RECT &r, bool cut, int code, int colour);

    Painter &m_p;
    const GRAPH_SETTING &m_s;
    RECT m_plot;
};

} // namespace axischart
