// The chart's sheet (print type 10): "%s プロパティ" with the pages the
// chart's kind needs, seeded from the chart, written back after OK through
// the chart's own operations as one undo step (joined with a kind change
// made just before by the chart-kind command).

#include "designer/props/editpropsheet.h"
#include "designer/props/dispage.h"
#include "designer/props/launchers.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/textwidgets.h"
#include "engine/chart/graphobj.h"
#include "engine/edit/formeditor.h"
#include "engine/model/designhost.h"
#include "engine/model/undo.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <algorithm>
#include <array>
#include <optional>

namespace chartpages {

namespace {

constexpr int kSourcePage = 370, kDispPage = 335, kSeriesPage = 207, kItemPage = 208,
              kPlotPage = 205, kAxisPage = 231, kControlLinePage = 232, k3DPage = 305;
constexpr int kMarkerPropertySheet = 100;
// The engine's record of a distributor setting.
constexpr int kUndoDistributeSetting = 21;

std::function<int()> &colourTypeSource()
{
    static std::function<int()> source;
    return source;
}

} // namespace

void SetChartColourTypeSource(std::function<int()> source)
{
    colourTypeSource() = std::move(source);
}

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

QString ChartSheetTitle(const GRAPH_SETTING &s)
{
    int index = std::clamp(int(s.GraphType), 0, 11);
    // The 3-D bars are named by their solid (prism or cylinder), the 3-D pie on its own.
    const int solid = s.Disp3DType;
    const std::array<int, 4> bars{0, 1, 9, 10};
    if (const auto it = std::find(bars.begin(), bars.end(), index);
        it != bars.end() && (solid == 1 || solid == 2))
        index = 12 + 4 * (solid - 1) + int(it - bars.begin());
    else if (index == chart::kPie && solid > 0)
        index = 20;
    return QStringLiteral("%1 プロパティ").arg(chart::KindName(index));
}

void PresetSeriesForKind(int kind, std::vector<SUBSIDI> &series)
{
    if (kind == chart::kPareto) {
        if (series.size() > 2)
            series.resize(2);
        if (!series.empty())
            series[0].Marker = 1;
        if (series.size() > 1)
            series[1].Marker = 0;
        if (series.empty()) {
            SUBSIDI items;
            items.Name = QStringLiteral("項目");
            items.LineColor = RGB(0, 255, 0);
            items.Marker = 1;
            series.push_back(items);
        }
        if (series.size() < 2) {
            SUBSIDI ratio;
            ratio.Name = QStringLiteral("比率");
            ratio.LineColor = RGB(255, 255, 0);
            ratio.Marker = 16;
            ratio.ScaleSide = 1;
            series.push_back(ratio);
        }
    } else if (kind == 9 || kind == 10) {
        for (SUBSIDI &s : series)
            s.ScaleSide = 0;
    }
}

QString ShiftColumnResetText(const std::array<int, 4> &columns)
{
    for (int column : columns)
        if (column >= 0)
            return QStringLiteral("ｼﾌﾄｶﾗﾑの設定を解除します。必要なら再設定してください\n設定値->%1 ")
                .arg(column + 1);
    return QString();
}

namespace {

// The chart's pages fill the shared values from the chart and the form.
void seedShared(CEditPropSheet &sheet, CGraphObj &chart, CShowCtrl &engine)
{
    const GRAPH_SETTING &s = chart.Setting();
    EditSheetValues &values = sheet.Values();
    values.objectKind = chart.m_nObjectKind;
    values.dispPage = s.PageDisplayMode;
    values.dataSetMethod = s.PerRecordData;
    values.objectDispType = s.TablePosition;
    values.chosenDispType = s.TablePosition;
    ChartShared &shared = values.chart;
    shared.kind = s.GraphType;
    shared.stockVariant = s.KabukaType;
    shared.upperLine = s.UclDisp;
    shared.lowerLine = s.LclDisp;
    shared.autoScale = chart.DisplayedScale;
    shared.barColorType = s.BarColorType;
    shared.anyBars = std::any_of(chart.Data.Series.begin(), chart.Data.Series.end(),
                                 [](const SUBSIDI &x) { return x.SeriesGraph == 1; });
    shared.colourType = colourTypeSource() ? colourTypeSource()() : 0;
    (void)engine;
}

// The sub data set a chart fed from a sub CSV reads: the first, the one the
// sheet offers the choice for (a cross-tab form's added CSV).
constexpr int kChartSubDataSet = 1;

// Switched on, the chart's data come from the sub CSV made for it: its tag
// leaves the header's columns for a fixed-cell binding of that data set,
// whose rows the chart takes whole. Switched off, its fixed-cell lines go.
// Both record under the sheet's open step.
void switchSubCsv(CShowCtrl &engine, const CGraphObj &chart, int was, int now)
{
    if ((was != 0) == (now != 0) || chart.Data.Tag.isEmpty())
        return;
    UndoHistory &history = engine.UndoList();
    const int sheetStep = history.step;
    // The step noted before the sheet's own: their writes join the sheet's.
    const int before = history.dialogBaseStep;
    if (now) {
        const FormEditor::CellBinding binding{kChartSubDataSet, 0, 0, chart.Data.Tag};
        engine.Editor().SetCellBindings({binding}, 1, before);
    } else {
        engine.Editor().UnbindTags(QStringList{chart.Data.Tag}, 0, before);
    }
    // They step the counter back for a later change of their own; the
    // sheet's step stays the open one.
    history.step = std::max(history.step, sheetStep);
}

// A chart fed row by row from the main data uses no shift columns any more.
void resetShiftColumns(CShowCtrl &engine, const CGraphObj &chart, QWidget *parent)
{
    const GRAPH_SETTING &s = chart.Setting();
    if (s.DataDirection != 1 || !chart.Data.GridName.isEmpty() || s.TableSelect != 0
        || s.FromSubCsv != 0)
        return;
    std::array<int, 4> &columns = engine.m_doc.data.m_nDistSlide;
    const QString text = ShiftColumnResetText(columns);
    if (text.isEmpty())
        return;
    ShowPageMessage(parent, text);
    const int step = engine.UndoList().step;
    for (int &column : columns) {
        engine.Editor().State().m_undo.RecordInt(kUndoDistributeSetting, &column, nullptr, step);
        column = -1;
    }
}

} // namespace

} // namespace chartpages

using namespace chartpages;

int LaunchChartSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *chart = dynamic_cast<CGraphObj *>(request.object);
    if (!chart || !request.engine || request.multi)
        return 0;
    CShowCtrl &engine = *request.engine;
    UndoHistory &history = engine.UndoList();
    // After a kind change the step it opened stays the sheet's: one Undo
    // takes back both.
    const int kindStepBase = history.dialogBaseStep;
    UndoDialogSession session(history);
    if (request.chartKindFlag)
        history.dialogBaseStep = kindStepBase;

    std::vector<int> ids = ChartPageIds(chart->Setting());
    if (SheetShowsDisplayPage(engine, false))
        ids.insert(ids.begin() + 1, kDispPage);
    for (int id : ids)
        if (CPropPage *page = MakePage(sheet, id))
            sheet.AddPage(page);
    EditSheetValues &values = sheet.Values();
    values.engine = &engine;
    values.object = chart;
    values.multiSelection = 0;
    values.justCreated = request.justCreated;
    sheet.setWindowTitle(ChartSheetTitle(chart->Setting()));
    seedShared(sheet, *chart, engine);
    for (int i = 0; i < sheet.PageCount(); ++i)
        sheet.PageAt(i)->Seed(chart);
    if (auto *disp = dynamic_cast<CComnDispPagePropPage *>(sheet.Page(kDispPage))) {
        SetDispPageData(*disp, chart->Setting().TablePosition, engine.m_doc.layout.m_nSheetType);
        values.objectDispType = values.chosenDispType = chart->Setting().TablePosition;
        values.dispPage = chart->Setting().PageDisplayMode;
        values.dataSetMethod = chart->Setting().PerRecordData;
    }
    // A Pareto chart shows its two series, bars without a right axis none
    // there: on the sheet's copy, so that Cancel leaves the chart as it was.
    if (auto *series = dynamic_cast<CGraphSubsidiPropPage *>(sheet.Page(kSeriesPage)))
        PresetSeriesForKind(chart->Setting().GraphType, series->Logic().series);
    const std::vector<int> reopen{1, 8, 16, 17, 18, 19, 20, 21};
    if (std::find(reopen.begin(), reopen.end(), LastPageCode(engine)) != reopen.end())
        sheet.SetActivePageByCode(LastPageCode(engine));
    if (!sheet.Run())
        return 0;

    StoreLastPageCode(engine, sheet.GetLastPageCode());
    GRAPH_DATASET working = chart->Data;
    for (int i = 0; i < sheet.PageCount(); ++i)
        if (auto *page = dynamic_cast<ChartPage *>(sheet.PageAt(i)))
            page->Store(working);
    {
        // The sheet's writes share the dialog's step (opened here unless the
        // kind change opened it).
        UndoStep step(history);
        int dataSet = values.dataSetMethod;
        if (working.Setting.TableSelect == 1)
            dataSet = 0;
        if (engine.Editor().IsSelected(chart))
            ApplyChartDisplayToSelection(engine, values.dispPage, values.chosenDispType, dataSet);
        switchSubCsv(engine, *chart, chart->Setting().FromSubCsv, working.Setting.FromSubCsv);
        chart->ApplySettings(working);
        chart->ApplySeries(working.Series);
        chart->ApplyItems(working.Items);
        resetShiftColumns(engine, *chart, &sheet);
    }
    if (session.End(kMarkerPropertySheet, chart)) {
        // The design view's sample values follow the new definitions.
        if (!chart->m_bDataReceived) {
            chart->Data.YValues[0].clear();
            chart->SetDefaultSampleData();
        }
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
        if (DesignHost *view = engine.DesignView()) {
            view->SetModified();
            view->InvalidateAll();
        }
    }
    return 1;
}
