#pragma once
// The renderers of the charts without value axes or with their own: pies and
// doughnuts (CPieRenderer), bands (CBandRenderer), radar charts
// (CRadarRenderer) and stock charts (CStockRenderer).

#include "engine/chart/chartrenderer.h"

#include <QString>

class CRgn;

class CPieRenderer : public ChartRenderer {
public:
    CPieRenderer() : ChartRenderer(1) {}
    // Fills Points[0] and Labels for a key; 1 when its run holds a value.
    int LoadData(int key);
    int CollectLabels(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    SIZE GetLegendSize(CFDC *dc, const RECT &rect);
    void DrawLegend(CFDC *dc, int key);
    void DrawLegendMark(CFDC *dc, int index, const RECT &rect);
    RECT GetSquare(CFDC *dc, const RECT &rect);
    void DrawSlices(CFDC *dc, const RECT &rect);
    void Draw3DSlices(CFDC *dc, const RECT &rect);

    // The working point of the slice and label steps.
    struct SlicePoint {
        int OriginX = 0, OriginY = 0;
        int PointX = 0, PointY = 0;
        double Angle = 0;
        double SliceRadius = 0;
        double Tilt = 0;
        int Is3D = 0;
    };
    static void AnglePoint(SlicePoint &point, int forLabel);
    // Moves the label of a small slice; leaderDrawn is set when a leader line was drawn.
    POINT OutsideLabelOffset(CFDC *dc, const SlicePoint &point, int extraLines, int counter,
                             int *leaderDrawn);

    int LoadedKey = 0;
    RECT PlotRect{};
    int LegendWidth = 0, LegendHeight = 0;
    int Radius = 0;
    int ValueCount = 0;
    int ItemDefinitionCount = 0;
    int LabelCount = 0;

private:
    // The clip every side wall is drawn in: the lower ellipse and the band
    // between the two centres, less the upper ellipse.
    void MakeSideWallClip(CFDC *dc, const RECT &topRect, const RECT &bottomRect, CRgn &clip);
    void DrawSideWall(CFDC *dc, int code, std::int32_t colour, const RECT &topRect,
                      const RECT &bottomRect, POINT start, POINT end, int s, int e, CRgn &clip);
    void DrawLabels(CFDC *dc, int n, double total, int cx, int cy, int r, double tilt, int is3D);
    int SliceCount(bool is3D) const;
    // The slices drawn, their total and the pie's radius; false: nothing to draw.
    bool SliceLayout(bool is3D, int *n, double *total, int *r) const;
};

class CBandRenderer : public ChartRenderer {
public:
    CBandRenderer() : ChartRenderer(1) {}
    int LoadData(int key);
    int CollectLabels(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    SIZE GetLegendSize(CFDC *dc, const RECT &rect);
    void DrawLegend(CFDC *dc, int key);
    void DrawLegendMark(CFDC *dc, int index, const RECT &rect);
    RECT LayoutBandRect(const RECT &rect) const;
    void DrawFrame(CFDC *dc, const RECT &rect);
    void DrawSegments(CFDC *dc, int key);
    void DrawSegmentLabel(CFDC *dc, int left, int top, int right, int bottom, int item,
                          double value, double total);
    void PlaceOutsideLabel(CFDC *dc, const RECT &segment, const QString texts[3],
                           RECT lineRects[3], int counter);

    int LoadedKey = 0;
    RECT BandRect{};
    int LegendWidth = 0, LegendHeight = 0;
    int ValueCount = 0;
    int LabelCount = 0;
    int ItemDefinitionCount = 0;
    int OutsideLabelCount = 0;
};

class CRadarRenderer : public ChartRenderer {
public:
    CRadarRenderer() : ChartRenderer(chart::kMaxSeries) {}
    // Fills Points (one list per series, values with their 1-based items),
    // Labels, ItemCount and the value range in Scale[0..2]; 1 when a series
    // had a run for the key.
    int LoadData(int key);
    int CollectLabels(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    // The point of `value` on spoke `index` of `count` around (cx, cy):
    // spoke 0 points up, the others follow clockwise; values at or below the
    // minimum (and an empty range) sit at the centre.
    static POINT RadarPoint(int cx, int cy, double radius, double minimum, double maximum,
                            double value, int count, int index);
    // The rectangle of an item name of width w and height h beyond the
    // spoke end (x, y), kept inside the chart's frame.
    RECT PlaceItemLabel(int cx, int cy, int x, int y, int w, int h) const;

    int LoadedKey = 0;
    RECT PlotRect{};        // the copy's rectangle, then the radar square
    int LabelCount = 0;
    int LegendWidth = 0, LegendHeight = 0;
    int Radius = 0;
    int ItemCount = 0;      // spokes, at most 300
    std::array<double, 9> Scale{};  // minimum, maximum and step of the values first
    // Filled while drawing: the values of the inner rings, each series'
    // polygon and the outer ring (closed).
    std::vector<double> RingValues;
    std::vector<std::vector<POINT>> SeriesPoints;
    std::vector<POINT> WebPoints;
};

class CStockRenderer : public ChartRenderer {
public:
    CStockRenderer() : ChartRenderer(5) {}
    // Fills the five series lists (volume, open, high, low, close by
    // KabukaType), Labels, ItemCount and Scale; 1 when a value was found.
    int LoadData(int key);
    int CollectLabels(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    // The series index of a role (0 volume, 1 open, 2 high, 3 low, 4 close)
    // under a KabukaType, or -1 when the type has no such series.
    static int SeriesOfRole(int kabukaType, int role);

    int LoadedKey = 0;
    RECT PlotRect{};
    int LabelCount = 0;
    int ItemCount = 0;
    int AxisUse = 0;        // 0 price axis only, 1 volume axis only, 2 both
    std::array<double, 9> Scale{};
};

namespace chart {

// Loads series 0 of a key and the key's item labels; 1 when its run holds a value.
int LoadFirstSeries(const CGraphObj &g, int key, std::vector<LINE_DATA> &values,
                    std::vector<QString> &labels);

// The opening of the pie and band draws: loads the key, measures the legend
// and, without data for the key, draws what stands in for it (a frame for a
// chart that holds no data at all, and the legend). True: draw the chart.
template <class Renderer>
bool BeginItemChart(Renderer &r, CFDC *dc, const RECT &rect, int key);


// The widest and the tallest item name of a pie or band legend: the key's
// labels, or the item definitions' names without labels (in LegendFont).
template <class Renderer>
SIZE MeasureItemNames(Renderer &r, CFDC *dc);

// The item legend of pies and bands at the right of the chart's frame: entry
// i stands at topY - (h + 3) x i - h / 2, its mark from markLeft to 90 units
// in from the legend's left edge.
template <class Renderer>
void DrawItemLegend(Renderer &r, CFDC *dc, int key, int topY, int markLeft);

} // namespace chart
