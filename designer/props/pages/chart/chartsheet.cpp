// The chart's pages in one sheet: which pages a chart shows, the values the
// pages share, and the write-back of the working copy as one undo step.

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/pages/chart/chartpages.h"
#include "engine/chart/graphobj.h"
#include "engine/run/showctrl.h"

#include <algorithm>

namespace chartpages {

namespace {
constexpr int kSourcePage = 370, kSeriesPage = 207, kItemPage = 208, kPlotPage = 205,
              kAxisPage = 231, kControlLinePage = 232, k3DPage = 305;
constexpr int kMarkerPropertySheet = 100;
} // namespace

std::vector<int> ChartPageIds(const GRAPH_SETTING &s)
{
    const int kind = s.GraphType;
    const bool segments = kind == chart::kPie || kind == chart::kDoughnut || kind == chart::kBand;
    std::vector<int> ids{kSourcePage};
    if (!segments)
        ids.push_back(kSeriesPage);
    ids.push_back(kItemPage);
    ids.push_back(kPlotPage);
    if (!segments) {
        ids.push_back(kAxisPage);
        if (kind == chart::kLine || kind == chart::kPareto)
            ids.push_back(kControlLinePage);
    }
    if (s.Disp3DType > 0 && (kind == 0 || kind == 1 || kind == 5 || kind == 9 || kind == 10))
        ids.push_back(k3DPage);
    return ids;
}

int RunChartPages(CEditPropSheet &sheet, CShowCtrl &engine, CGraphObj &chart, int colourType)
{
    const GRAPH_SETTING &s = chart.Setting();
    for (int id : ChartPageIds(s))
        if (CPropPage *page = MakePage(sheet, id))
            sheet.AddPage(page);
    EditSheetValues &values = sheet.Values();
    values.engine = &engine;
    values.object = &chart;
    ChartShared &shared = values.chart;
    shared.kind = s.GraphType;
    shared.stockVariant = s.KabukaType;
    shared.upperLine = s.UclDisp;
    shared.lowerLine = s.LclDisp;
    shared.autoScale = chart.DisplayedScale;
    shared.barColorType = s.BarColorType;
    shared.anyBars = std::any_of(chart.Data.Series.begin(), chart.Data.Series.end(),
                                 [](const SUBSIDI &x) { return x.SeriesGraph == 1; });
    shared.colourType = colourType;
    sheet.setWindowTitle(QStringLiteral("%1 プロパティ").arg(chart::KindName(s.GraphType)));
    for (int i = 0; i < sheet.PageCount(); ++i)
        sheet.PageAt(i)->Seed(&chart);
    UndoDialogSession session(engine.UndoList());
    if (!sheet.Run())
        return 0;
    GRAPH_DATASET working = chart.Data;
    for (int i = 0; i < sheet.PageCount(); ++i)
        if (auto *page = dynamic_cast<ChartPage *>(sheet.PageAt(i)))
            page->Store(working);
    chart.ApplySettings(working);
    chart.ApplySeries(working.Series);
    chart.ApplyItems(working.Items);
    session.End(kMarkerPropertySheet, &chart);
    return 1;
}

} // namespace chartpages
