// The chart's data feeds: every value, label and name that reaches a chart.

#include "engine/chart/graphobj.h"

int CGraphObj::AddDataRecord(int, int, int, int, const QString *, int, PrintInfo *, int, int)
{
    return 0;
}
int CGraphObj::SetSeriesName(int, const QString &, int) { return 1; }
int CGraphObj::SetItemLabels(const QString &, bool, bool, bool, int, int, const QString *,
                             PrintInfo *)
{
    return 0;
}
void CGraphObj::LoadGridData(const ChartPageContext &, int) {}
