// What the engine does for charts: "[@GraphData]" lines of a data file to the
// chart of that tag, and the grid group a grid-linked chart is refilled from.

#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/objectowner.h"
#include "engine/run/showctrl.h"
#include "engine/run/subdata.h"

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
