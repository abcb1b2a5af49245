/*
 * Computes an automatic axis step of 1, 5 or 10 times a power of ten from the value range and the
 * axis length, and darkens a wall's colour by a sine of its angle.
 */
#include "engine/chart/chartsteps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double AxisStep(double userStep, double range, double length)
{
    if (range == 0)
        return 1;
    if (userStep != 0)
        return userStep;
    if (!std::isfinite(range))
        return 1;
    const double divisions = length > 550 ? 10 : length > 300 ? 5 : 3;
    double g = std::fabs(range) / divisions;
    double h = 1;
    // Bounded: a finite double reaches [1, 10) within a few hundred steps.
    for (int i = 0; g < 1 && i < 400; ++i) {
        g *= 10;
        h *= 10;
    }
    for (int i = 0; g >= 10 && i < 400; ++i) {
        g /= 10;
        h /= 10;
    }
    // With range 100 and length 400, g goes from 20 to 2 and h to 0.1, so m is 5 and the step is
    // 50.
    double m;
    if (length > 550)
        m = g < 1.5 ? 1 : g <= 2.5 ? 5 : 10;
    else if (length > 400)
        m = g <= 2 ? 1 : g <= 5 ? 5 : 10;
    else
        m = g < 2 ? 1 : g < 5 ? 5 : 10;
    return m / h;
}

COLORREF DarkenByAngle(COLORREF colour, double angle)
{
    if (colour == kColorNotSet)
        colour = 0xFFFFFF;
    const int c = int(std::min(angle, 270.0));
    const int degrees = (1080 - 4 * c) / 10 + 18;
    // White at angle 0 has 126 degrees and d = 110, so its channels fall to 145.
    const int d = int(std::fabs(std::sin(degrees * std::numbers::pi / 180.0)) * 136);
    auto lower = [d](int v) { return std::max(0, v - d); };
    return RGB(lower(GetRValue(colour)), lower(GetGValue(colour)), lower(GetBValue(colour)));
}
