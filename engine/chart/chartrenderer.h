#pragma once
// What every chart renderer shares: the four links the chart gives it (owner
// chart, settings, engine, renderer table), its per-series point lists and
// its item labels for the data key it loaded last. A renderer draws one copy
// of a chart from the device, the copy's rectangle and the data key, and
// loads that key's data itself.

#include "engine/chart/graphrecords.h"

#include <QString>

#include <array>
#include <vector>

class CFDC;
class CGraphObj;
class DrawerHost;
class FormObjectOwner;

// A scratch table the chart hands to all its renderers; zeroed at construction.
struct RENDERERTABLE {
    std::array<std::array<int, 2>, 20> Pairs{};
    std::array<QString, 10> Texts;
};

class ChartRenderer {
public:
    explicit ChartRenderer(int seriesLists) : Points(size_t(seriesLists)) {}
    virtual ~ChartRenderer() = default;
    ChartRenderer(const ChartRenderer &) = delete;
    ChartRenderer &operator=(const ChartRenderer &) = delete;

    void BindRendererLinks(CGraphObj *owner, GRAPH_SETTING *setting, FormObjectOwner *engine,
                           RENDERERTABLE *table)
    {
        Owner = owner;
        Setting = setting;
        Engine = engine;
        Table = table;
    }

    // The engine's drawing services (pens) for the page being drawn; a host
    // with neutral defaults when the chart is drawn outside a page.
    DrawerHost &Host() const;

    CGraphObj *Owner = nullptr;
    GRAPH_SETTING *Setting = nullptr;
    FormObjectOwner *Engine = nullptr;
    RENDERERTABLE *Table = nullptr;

    // Per-series point lists of the loaded key (30, 5 or 1 of them).
    std::vector<std::vector<LINE_DATA>> Points;
    // Item labels of the loaded key.
    std::vector<QString> Labels;
};
