/*
 * Shrinks a font until a text fits its rect, then reports the height or draws with it. Each pass
 * measures the text in the selected font through a DT_CALCRECT layout, picks a step from the
 * overshoot, and selects a smaller font for the next pass. The public functions open a font scope
 * around this search, so the caller's font comes back afterwards. They also reject empty rects and
 * texts of no display width, because the step formulas divide by those values.
 */
#include "engine/device/fittext.h"

#include "engine/device/textlayout.h"
#include "engine/device/verticaltext.h"
#include "engine/base/texthelpers.h"

#include <cmath>
#include <cstdlib>

namespace {

// The smallest height the shrinking goes to, and a bound on the passes so
// that a huge height from a damaged file cannot keep the loop busy.
constexpr int kMinFitHeight = 10;
constexpr int kMaxFitPasses = 2000;

struct FitResult {
    LOGFONT font;
    bool changed = false;  // a font other than the caller's is needed
};

// Measures the text in the font currently selected; returns (width, height).
SIZE measure(int vertical, TextDevice &device, const QString &text, const RECT &rect,
             UINT flags, int p1, int p2, int p3, int p4)
{
    // The layout writes the measured box into the rect it is given, so it gets a copy and each
    // pass starts from the same rect.
    RECT r = rect;
    if (vertical) {
        DrawVerticalTextBox(device, text, &r, flags | DT_CALCRECT, p2, p3, p4, 0);
        return SIZE{r.right - r.left, std::abs(r.top - r.bottom)};
    }
    QString copy = text;
    DrawTextBox(device, copy, &r, flags | DT_CALCRECT, p1, p2, p3, 0, 0);
    return SIZE{r.right - r.left, r.top - r.bottom};
}

// Finds the height; leaves the found font selected inside the caller's scope.
FitResult fit(int vertical, TextDevice &device, const QString &text, const RECT &rect,
              UINT flags, int p1, int p2, int p3, int p4, FitRules rules)
{
    FitResult result;
    result.font = device.currentFont();
    const int W = rect.right - rect.left;
    const int H = std::abs(rect.top - rect.bottom);
    const int room = rect.top - rect.bottom;
    const bool singleLine = (flags & DT_SINGLELINE) != 0;
    const int displayWidth = GetDisplayWidth(text);
    LOGFONT lf = result.font;
    // A width of 0 lets the system choose the width that goes with the height, so characters
    // narrow as the height shrinks.
    lf.lfWidth = 0;
    int h = std::abs(lf.lfHeight);
    int step = 1;
    bool firstPass = true;
    for (int pass = 0; pass < kMaxFitPasses; ++pass) {
        const SIZE m = measure(vertical, device, text, rect, flags, p1, p2, p3, p4);
        const int mw = m.cx;
        const int mh = m.cy;
        if (vertical) {
            if (!singleLine) {
                // When the first pass already fits, no font has been made and the result is still
                // the caller's own.
                if (mw <= W && mh <= room)
                    break;
                // Half of the proportional excess is taken, since a smaller font can also wrap
                // into fewer columns. With h 200, W 300 and mw 400, d is 200 - 150 = 50 and the
                // step 25. If only the height is too large, d is not positive and the step is 1.
                const int d = mw > 0 ? h - h * W / mw : 0;
                step = d > 10 ? d / 2 : 1;
            } else {
                if (mh <= room)
                    break;
                step = 1;
            }
        } else {
            if (mw <= W && mh <= room)
                break;
            if (!singleLine) {
                const int d = mh > 0 ? h - h * H / mh : 0;
                step = d > 10 ? d / 2 : 1;
            } else if (rules == FitRules::Control) {
                step = 1;
            } else if (firstPass) {
                const double rw = mw > 0 ? double(W) / mw : 1.0;
                const double rh = mh > 0 ? double(H) / mh : 1.0;
                const double b = (rw < 1.0 || rw <= rh) ? double(mw - W) / displayWidth
                                                        : double(h) / H;
                // Works in hundredths and rounds down. A text 500 wide for 400, with display width
                // 20, gives b = 5, v = 500 and step 5; at 521 wide b is 6.05 and the step also 5.
                const int v = int(b * 100);
                step = v % 100 == 0 ? v / 100 : v / 101;
            } else {
                // Takes 40% of the proportional excess: h 100, mw 600 and W 400 give (150 - 100) *
                // 0.4 = 20. A step above half the height is cut to half, so one pass cannot wipe
                // the font out.
                const double d = (double(mw) * h / W - h) * 0.4;
                if (d > 2.0) {
                    step = int(d);
                    if (h / step < 2)
                        step = h / 2;
                } else if (d > 0.8) {
                    step = 2;
                } else if (d != 0.0) {
                    step = 1;
                }
            }
        }
        firstPass = false;
        // Every pass must make the font smaller, or the loop would not end.
        step = std::max(step, 1);
        // A negative lfHeight is a character height and a positive one a cell height, so shrinking
        // adds in one case and subtracts in the other.
        if (lf.lfHeight < 0) {
            if (step > -lf.lfHeight - kMinFitHeight)
                step = kMinFitHeight;
            lf.lfHeight += step;
        } else {
            if (rules == FitRules::Control && step > lf.lfHeight - kMinFitHeight)
                step = kMinFitHeight;
            lf.lfHeight -= step;
        }
        h = std::abs(lf.lfHeight);
        device.selectFont(lf);
        result.font = lf;
        result.changed = true;
        // The search gives up here even if the text still does not fit; the font just selected is
        // the result.
        if (h <= kMinFitHeight)
            break;
    }
    return result;
}

} // namespace

int FittedFontHeight(int vertical, TextDevice &device, const QString &text, const RECT &rect,
                     UINT flags, int p1, int p2, int p3, int p4, FitRules rules)
{
    if (rect.right == rect.left || rect.top == rect.bottom || GetDisplayWidth(text) == 0)
        return device.currentFont().lfHeight;
    // fit() leaves its last font selected, and this scope is what undoes that.
    device.beginFontScope();
    const FitResult result = fit(vertical, device, text, rect, flags, p1, p2, p3, p4, rules);
    device.endFontScope();
    return result.font.lfHeight;
}

void DrawTextFitted(int vertical, TextDevice &device, QString &text, RECT *rect, UINT flags,
                    int p1, int p2, int p3, int p4, FitRules rules)
{
    if (!rect)
        return;
    if (device.takesWholeTexts()) {
        if (!(flags & DT_CALCRECT))
            device.drawWholeText(text, *rect, flags | kTextFittedMark);
        return;
    }
    if (rect->right == rect->left || rect->top == rect->bottom || GetDisplayWidth(text) == 0)
        return;

    device.beginFontScope();
    const FitResult result = fit(vertical, device, text, *rect, flags, p1, p2, p3, p4, rules);
    // The drawing gets a copy, so the caller's rect is unchanged.
    RECT r = *rect;
    if (vertical) {
        DrawVerticalTextBox(device, text, &r, flags, p2, p3, p4, 0);
    } else if (!p4) {
        DrawTextBox(device, text, &r, flags, p1, p2, p3, 0, 0);
    } else {
        // DT_BOTTOM wins if both flags are set; with neither, the text goes to the top.
        const int valign = (flags & DT_BOTTOM) ? 2 : (flags & DT_VCENTER) ? 1 : 0;
        device.drawTextEvenly(text, std::abs(result.font.lfHeight), 0, valign, -1, r);
    }
    device.endFontScope();
}
