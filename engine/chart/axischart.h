#pragma once
// What the bar, horizontal-bar and line renderers share while they draw one
// copy of a chart over value axes: the nine axis values, the data key's runs
// and labels, the pens, fonts and texts of the device, the legend's names and
// hit rectangles, and the bar mark of a legend. Positions are 0.1 mm, y up.

#include "engine/chart/chartscale.h"
#include "engine/chart/graphrecords.h"
#include "platform/dc/gdiobjects.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class CFDC;
class CGraphObj;
class DrawerHost;

namespace axischart {

// x, y (left axis) and y2 (right axis) minimum, maximum and step.
struct AxisValues {
    double xMin = 0, xMax = 0, xStep = 0;
    double yMin = 0, yMax = 0, yStep = 0;
    double y2Min = 0, y2Max = 0, y2Step = 0;

    std::array<double, 9> toArray() const
    {
        return {xMin, xMax, xStep, yMin, yMax, yStep, y2Min, y2Max, y2Step};
    }
};

// Size of a measured band or text.
struct Extent {
    int width = 0;
    int height = 0;
};

// The run of a series for a data key (the first one with that key), or null.
const GRAPHDATA_ITEM *FindRun(const std::vector<GRAPHDATA_ITEM> &runs, int key);
// The values a run holds (its count, bounded by its slots).
int RunCount(const GRAPHDATA_ITEM &run);
// The x values of a series on a numeric axis: its own run for the key, else series 0's.
const GRAPHDATA_ITEM *FindXList(const GRAPH_DATASET &data, int series, int key);

// Mapped positions are held within this distance (0.1 mm) of the origin, so
// that values far outside a fixed range cannot overflow device coordinates.
constexpr double kFarOff = 1e6;

// sin of an angle in degrees (pi taken as 3.14159265358979).
double SinDeg(double degrees);

// Smallest and largest value seen; until the first value, the start values.
struct Tracker {
    double min = 0, max = 0;
    bool seen = false;
    void take(double v);
};

// The data of one key as a chart over value axes plots it: the points of
// each series, the item count and labels, the axis values and the counters
// the layout reads.
struct PreparedData {
    AxisValues axis;
    int itemCount = 0;
    int seriesWithPoints = 0;
    int barSeriesCount = 0;   // line charts: series drawn as bars
    int axisUse = 0;          // 0 left (or none), 1 right only, 2 both
    int hasXLists = 0;
    bool cumulative = false;
    bool category = true;     // items spread evenly on a 0-100 axis
    bool xAutoStep = false, yAutoStep = false, y2AutoStep = false;
    bool any = false;         // some series had values for the key
    std::vector<std::vector<LINE_DATA>> points;  // one list per series 0-29
    std::vector<QString> labels;
};

// The x of the value at position k (0-based) of a run of `count` values:
// the centre of item k on a category axis (area charts: spread from 0 to
// 100), the position + 1 on a numeric axis without x values, else the x
// value (none when it is missing; 0 beyond the x values).
std::optional<double> PointX(const PreparedData &d, const GRAPHDATA_ITEM *xList, int k, int count,
                             bool area);

// A value axis: the user's fixed range and step when the axis is not
// automatic and the user gave a minimum or maximum, else the automatic range
// of the data (keeping the user's minimum when asked).
void ApplyValueAxis(double &min, double &max, double &step, bool autoFlag, bool keepMin,
                    double userMin, double userMax, double userStep, double dataMax,
                    double dataMin, bool strictBelow, bool zeroRunsDown = false);

// The text of a value label: kind 1 the value, 2 the item label or x, 3 both.
QString ValueLabelText(int kind, bool category, const std::vector<QString> &labels, size_t o,
                       double x, double y, bool xGrouping, bool yGrouping);

// The item labels of a key: the run of labels of the nearest key at or below
// it (labels of key -1 are passed over); the names of the chart's items when
// no label qualifies. `fed` tells whether the chart holds any keyed label.
std::vector<QString> CollectItemLabels(const GRAPH_DATASET &data, int key, bool *fed = nullptr);

// The text of item i: its label, else "項目<i+1>".
QString ItemText(const std::vector<QString> &labels, int i);

// Trims a rectangle to y-up order (top >= bottom, left <= right).
RECT Normalised(const RECT &r);

// A value that a scale can map: the range is finite and not empty.
bool RangeUsable(double min, double max);

// Drawing services of one renderer call: pens from the engine's cache, fonts
// made from the chart's font references with style bits and turning,
// texts and their extents, fill brushes. Restores the default pen, the
// font, the brush and the text colour it changed when it goes.
class Painter
{
public:
    Painter(CFDC *dc, DrawerHost &host, const GRAPH_SETTING &setting);
    ~Painter();
    Painter(const Painter &) = delete;
    Painter &operator=(const Painter &) = delete;

    CFDC *dc() const { return m_dc; }
    DrawerHost &host() const { return m_host; }

    // Width 0 selects no pen.
    void pen(int width, int style, COLORREF colour);
    void defaultPen() { pen(1, 0, 0); }
    void majorPen();
    void minorPen();
    void framePen();

    // The chart's font with style bits and an escapement (tenths of a degree,
    // negative turns clockwise); a null font selects the device's default.
    void font(CFont *font, int styleBits = 0, int escapement = 0);
    // The text colour unless -1.
    void textColour(COLORREF colour);

    Extent extent(const QString &text) const;
    int fontHeight() const;  // |lfHeight| of the selected font
    QString fontFace() const;
    void text(int x, int y, const QString &text);
    // The text on an opaque white background.
    void textOnWhite(int x, int y, const QString &text);
    // A horizontal (vertical = false) or upright vertical fitted text box.
    void fitted(const QString &text, RECT box, UINT flags, bool vertical = false);
    // The size of a one-line label as the text box measures it.
    Extent measureLabel(const QString &text, bool vertical);

    void hollowBrush();
    // The brush of fill code 0-9 in the colour; hollow for -1 or a gradient code.
    void fillBrush(int code, COLORREF colour);
    void stockBrush(int index);
    void restoreBrush();

    void line(int x1, int y1, int x2, int y2);
    void polyline(std::initializer_list<POINT> points);
    void polygon(const POINT *points, int count);
    void rectangle(int left, int top, int right, int bottom);
    // The rectangle as a four-point polygon.
    void rectPolygon(const RECT &r);

private:
    CFDC *m_dc;
    DrawerHost &m_host;
    const GRAPH_SETTING &m_setting;
    CFont *m_oldFont = nullptr;
    bool m_fontChanged = false;
    std::unique_ptr<CFont> m_font;
    CBrush *m_oldBrush = nullptr;
    bool m_brushChanged = false;
    std::unique_ptr<CBrush> m_brush;
    COLORREF m_oldTextColour = 0;
    bool m_textColourChanged = false;
};

// The series name a legend shows: a keyed name of the series for the key
// (any key when keysByAddition), else the name fed by index, else the
// definition's name.
QString LegendName(const CGraphObj &chart, int series, int key, bool keysByAddition);

// Whether the legend lists every series definition (the design view without
// data) rather than only the series with points.
bool ListsEverySeries(const DrawerHost &host);

// The bar mark of a legend: the series' pen and fill (gradient codes filled
// first) over the rectangle.
void DrawLegendSample(Painter &p, const GRAPH_DATASET &data, int series, const RECT &rect);

// Fills a rectangle or polygon with a gradient code 10+ from the colour to white.
void FillGradient(CFDC *dc, const POINT *points, int count, int shape, int code,
                  COLORREF colour, COLORREF second = 0xFFFFFF);

// The colour with n added to (lighten) or taken from each of red, green and blue.
COLORREF ShadeColour(COLORREF colour, int n, bool lighten);


// Remembers the device's clip box and restores it as a rectangular region.
class ClipSaver
{
public:
    explicit ClipSaver(CFDC *dc);
    ~ClipSaver();
    // Clips to the rectangle (logical units), turned into device units and
    // moved as a preview shows it.
    void clipTo(const RECT &logical, int growX = 0, int growY = 0);
    // Clips to a polygon (logical units, winding fill) converted the same way.
    void clipToPolygon(const POINT *logical, int count);
    // Narrows the clip in force to the rectangle united with the ellipse
    // (when given), both in logical units: a cylinder's body and its round end.
    void narrowToRectAndEllipse(const RECT &rect, const RECT *ellipse);

private:
    CFDC *m_dc;
    RECT m_saved{};
    int m_kind = 0;
};

} // namespace axischart
