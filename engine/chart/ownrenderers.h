#pragma once
// The renderers of the charts without value axes or with their own: pies and
// doughnuts (CPieRenderer), bands (CBandRenderer), radar charts
// (CRadarRenderer) and stock charts (CStockRenderer).

#include "engine/chart/chartrenderer.h"

class CPieRenderer : public ChartRenderer {
public:
    CPieRenderer() : ChartRenderer(1) {}
    int LoadData(int key);
    int CollectLabels(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    int LoadedKey = 0;
    RECT PlotRect{};
    int LegendWidth = 0, LegendHeight = 0;
    int Radius = 0;
    int ValueCount = 0;
    int ItemDefinitionCount = 0;
    int LabelCount = 0;
};

class CBandRenderer : public ChartRenderer {
public:
    CBandRenderer() : ChartRenderer(1) {}
    int LoadData(int key);
    int CollectLabels(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    int LoadedKey = 0;
    RECT PlotRect{};
    int ValueCount = 0;
    int LabelCount = 0;
};

class CRadarRenderer : public ChartRenderer {
public:
    CRadarRenderer() : ChartRenderer(chart::kMaxSeries) {}
    int LoadData(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    int LoadedKey = 0;
    RECT PlotRect{};
    int LabelCount = 0;
};

class CStockRenderer : public ChartRenderer {
public:
    CStockRenderer() : ChartRenderer(5) {}
    int LoadData(int key);
    void Draw(CFDC *dc, const RECT &rect, int key);

    int LoadedKey = 0;
    RECT PlotRect{};
    int LabelCount = 0;
};
