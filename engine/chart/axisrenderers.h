#pragma once
// The renderers of the charts drawn over value axes: bars, stacked bars and
// areas (CBarRenderer, kinds 0-2), lines and Pareto charts (CLineRenderer,
// kinds 3 and 8) and horizontal bars (CHBarRenderer, kinds 9 and 10). The
// chart object holds one of each and calls them through these entries.

#include "engine/chart/chartrenderer.h"

class CBarRenderer : public ChartRenderer {
public:
    CBarRenderer() : ChartRenderer(chart::kMaxSeries) {}
    // The four links and the renderer's own state reset.
    void Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
              RENDERERTABLE *table);
    // Fills Points and Labels for a data key; 1 when something was loaded.
    int LoadData(int key);
    // Draws one copy into `rect` (0.1 mm, y up) for a data key.
    void Draw(CFDC *dc, const RECT &rect, int key);
    // The bar mark of a series in a legend (the stock chart's volume series uses it too).
    void DrawLegendMark(CFDC *dc, int series, const RECT &rect);

    int NumericX = 0;       // 1 when values are plotted over X values
    int ItemCount = 0;      // items of the loaded key
    RECT PlotRect{};        // the plot rectangle of the last drawing
};

class CLineRenderer : public ChartRenderer {
public:
    CLineRenderer() : ChartRenderer(chart::kMaxSeries) {}
    void Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
              RENDERERTABLE *table);
    int LoadData(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);
    // The design view's sample points of a line chart.
    void BuildSamplePoints();

    int ParetoMode = 0;     // 1 while a Pareto chart is drawn
    int NumericX = 0;
    int ItemCount = 0;
    RECT PlotRect{};
};

class CHBarRenderer : public ChartRenderer {
public:
    CHBarRenderer() : ChartRenderer(chart::kMaxSeries) {}
    void Bind(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
              RENDERERTABLE *table);
    int LoadData(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    int ItemCount = 0;
    RECT PlotRect{};
};
