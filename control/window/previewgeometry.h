#pragma once
// The preview's arithmetic without widgets: the zoom steps, the fits, the
// page rectangle around the paper and its size in pixels. CPreviewWind
// keeps one of these and draws by it; tests check it against tables.

#include <QRect>
#include <QSize>

#include <array>

namespace preview {

// Zoom percentages the zoom buttons step through.
inline constexpr std::array<int, 8> kZoomSteps{25, 35, 50, 75, 100, 150, 200, 300};
inline constexpr int kLastZoomStep = int(kZoomSteps.size()) - 1;

// Zoom codes below 3: the window fits the page.
inline constexpr int kZoomNotSet = 0;
inline constexpr int kZoomAutomatic = -1;
inline constexpr int kFitHeight = -2;
inline constexpr int kFitWidth = -3;
inline constexpr int kMinZoom = 3;
inline constexpr int kMaxZoom = 300;

// The step after `zoom` (above 300: back to 25, index 0).
int ZoomInIndex(int zoom);
// The step before `zoom` (below 25: round to 300, the last index).
int ZoomOutIndex(int zoom);
// The last step below `zoom`, 0 when none (what a fit command shows).
int LastStepBelow(int zoom);
// The last step not above `zoom`, 0 when none (the zoom buttons' index).
int ZoomIndex(int zoom);

// Form units (0.1 mm) per inch.
inline constexpr int kUnitsPerInch = 254;
// The largest paper side shown (0.1 mm): 100 m. A form's own paper size
// comes from its file; beyond this the preview shows only the desk.
inline constexpr int kMaxPaperSide = 1000000;

struct PreviewGeometry {
    // The paper in 0.1 mm; 1 x 1 until a form is shown.
    int paperWidth = 1;
    int paperHeight = 1;
    // The printer's printable area on it (0.1 mm from the paper's corner).
    QRect printable;
    // Percent (3 to 300), or one of the codes above.
    int zoom = kZoomNotSet;
    // The screen's logical resolution.
    int dpiX = 96;
    int dpiY = 96;
    // Pixels per inch of form, as the last Resolve left them.
    int viewportX = kUnitsPerInch;
    int viewportY = kUnitsPerInch;

    bool HasPaper() const
    {
        return paperWidth > 1 && paperHeight > 1 && paperWidth <= kMaxPaperSide
            && paperHeight <= kMaxPaperSide;
    }
    // The paper with a margin of 0.5 % of its size on each side, in the
    // form's drawing coordinates (y up): the paper spans x from -50 to
    // width - 50 and y from 50 down to 50 - height.
    int PageLeft() const { return -50 - paperWidth / 200; }
    int PageRight() const { return -50 + paperWidth * 201 / 200; }
    int PageTop() const { return 50 + paperHeight / 200; }
    int PageBottom() const { return 50 - paperHeight * 201 / 200; }
    int PageWidth() const { return PageRight() - PageLeft(); }
    int PageHeight() const { return PageTop() - PageBottom(); }

    // Sets the pixels per inch for a window whose area without scroll bars
    // is `client`, `barWidth` the thickness of a scroll bar. A fit turns into
    // the percent it gives; one above 300 or below 3 keeps its code, so that
    // it is fitted again next time. Automatic takes the tighter fit.
    void Resolve(QSize client, int barWidth);
    // The page rectangle's size in pixels at the resolved viewport.
    QSize PagePixels() const;
};

} // namespace preview
