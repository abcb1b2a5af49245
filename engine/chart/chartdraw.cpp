// The chart's page draw: which copies a page holds, where they stand, and the
// dispatch of each copy to the renderer of the chart's kind.

#include "engine/chart/graphobj.h"

int CGraphObj::DrawChart(CFDC *, DrawerHost &, const ChartPageContext &) { return 0; }
void CGraphObj::DrawKind(CFDC *, const RECT &, int) {}
int CGraphObj::ExportExcelChart(CFDC *, const ChartPageContext &, const RECT &, int) { return 0; }
