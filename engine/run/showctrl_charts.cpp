// What the engine does for charts: "[@GraphData]" lines of a data file to the
// chart of that tag, and the grid group a grid-linked chart is refilled from.

#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/objectowner.h"
#include "engine/run/showctrl.h"
#include "engine/run/subdata.h"

#include "engine/base/texthelpers.h"

#include <algorithm>

int CShowCtrl::SetGraphDataFromCommand(const QString &name, bool vertical, bool axisLabels,
                                       bool tickLabels, int axisMode, DataFields fields)
{
    for (CDrawObj *object : m_doc.m_objects) {
        auto *chart = dynamic_cast<CGraphObj *>(object);
        if (!chart || chart->Data.Tag != name)
            continue;
        // A grid-linked chart takes its data from the grid only.
        if (!chart->Data.GridName.isEmpty())
            return 0;
        const int taken = chart->SetItemLabels(name, vertical, axisLabels, tickLabels, axisMode,
                                               int(fields.size()), fields.data(), &pInfo);
        if (taken)
            chart->m_bDataReceived = 1;
        return taken;
    }
    return 0;
}

int CShowCtrl::SetGraphDataByTag(const QString &name, int series, int set, int first,
                                 int reserved, DataFields fields, int mode, int key)
{
    CGraphObj *chart = findChart(name);
    if (!chart)
        return 0;
    const int taken = chart->AddDataRecord(series, set, first, reserved, fields.data(),
                                           int(fields.size()), &pInfo, mode, key);
    if (taken) {
        m_bRecordOpen = 1;
        chart->m_bDataReceived = 1;
    }
    m_bHasData = 1;
    return taken;
}

void CShowCtrl::FeedChartFromSubCsv(const QString &name, int dataSet)
{
    CGraphObj *chart = findChart(name);
    if (!chart || dataSet < 0 || dataSet >= kDataSets)
        return;
    const FixedRows &table = m_fixedRows[size_t(dataSet)];
    const int rows = table.count();
    int width = table.widest;
    for (int i = 0; i < rows; ++i)
        width = std::max(width, int(table.rows[size_t(i)].size()));
    // Names: a first column (or row) whose last filled cell is not a number.
    const auto namesIn = [&](bool column) {
        for (int k = (column ? rows : width) - 1; k >= 1; --k) {
            const QString cell = column ? table.cell(k, 0) : table.cell(0, k);
            if (!cell.isEmpty())
                return !IsNumericText(cell);
        }
        return false;
    };
    // Names in the first column (a) and in the first row (b); the rows go to
    // the chart as the lines of a "[@GraphData]" block do: a series per
    // column (item names down the first column, series names along the
    // first row) or, when the chart's data run along rows, a series per row.
    const bool a = namesIn(true);
    const bool b = namesIn(false);
    const bool byColumn = chart->Data.Setting.DataDirection == 0;
    m_bRecordOpen = 1;
    chart->GraphDataLineCount = 0;
    chart->GraphDataRecord = pInfo.nDataRow;
    for (int i = 0; i < rows; ++i) {
        std::vector<QString> cells;
        for (int j = 0; j < width; ++j)
            cells.push_back(table.cell(i, j));
        chart->SetItemLabels(name, byColumn, byColumn ? b : a, byColumn ? a : b, 0,
                             int(cells.size()), cells.data(), &pInfo);
    }
    chart->m_bDataReceived = 1;
    m_bHasData = 1;
}

CGraphObj *CShowCtrl::findChart(const QString &name) const
{
    for (CDrawObj *object : m_doc.m_objects) {
        if (auto *chart = dynamic_cast<CGraphObj *>(object);
            chart && !name.isEmpty() && chart->Data.Tag == name)
            return chart;
    }
    return nullptr;
}

bool EngineChartGrid(const FormObjectOwner *engine, const QString &name, int key, bool design,
                     ChartGridSource &out)
{
    if (!engine)
        return false;
    for (CDrawObj *object : engine->FormObjects()) {
        auto *grid = dynamic_cast<CGridObj *>(object);
        if (!grid || object->m_nPrintType != kPrintGrid || grid->d.Tag != name)
            continue;
        for (const grid::GRIDDATA_ITEM &group : grid->DataGroups) {
            if (group.key != key)
                continue;
            const int columns = std::clamp(grid->d.colmCnt, 0, grid::kMaxColumns);
            int rows = group.rowCount();
            if (!design && grid->d.RowExpFG == 1) {
                // Trailing rows without text in the grid's columns are not data.
                while (rows > 0) {
                    const std::vector<QString> &cells = group.rows[size_t(rows - 1)];
                    bool any = false;
                    for (int c = 0; c < columns && c < int(cells.size()); ++c)
                        any |= !cells[size_t(c)].isEmpty();
                    if (any)
                        break;
                    --rows;
                }
            }
            if (grid->d.Rows > 0)
                rows = std::min(rows, grid->d.Rows);
            out.columnCount = columns;
            if (grid->d.existColmLine && grid->UsedColumns > 0)
                out.columnCount = std::min(columns, grid->UsedColumns);
            out.titles.clear();
            for (int c = 0; c < columns; ++c) {
                const QString &run = grid->RunTitles[size_t(c)];
                out.titles.push_back(run.isEmpty() ? grid->d.titles[size_t(c)] : run);
            }
            out.rows.assign(group.rows.begin(), group.rows.begin() + rows);
            return true;
        }
        return false;
    }
    return false;
}

std::optional<SubDataSource> ChartSubDataSource(const CGraphObj &chart)
{
    const GRAPH_SETTING &s = chart.Data.Setting;
    if (s.CsvAddType < 1)
        return std::nullopt;
    SubDataSource source;
    source.kind = 2;
    source.number = s.CsvAddType;
    SubDataTarget &target = source.target;
    target.kind = SubDataTarget::Kind::Chart;
    target.tag = chart.Data.Tag;
    target.dataName = chart.Data.AddCsvName;
    target.skipFirstLine = s.AddCsvSkipFirst == 1;
    target.vertical = s.DataDirection == 0;
    target.axisLabels = s.AddCsvSeriesNames == 1;
    target.tickLabels = s.AddCsvItemNames == 1;
    return source;
}
