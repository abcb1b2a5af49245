#pragma once
// The chart's descriptor for the object-kind registry.

#include "engine/chart/graphobj.h"
#include "engine/model/objectkind.h"

#include <functional>

// How the chart reaches a grid of its form: fills `out` with the group of the
// grid tagged `name` for a data key; false when there is none. The engine
// provides it (the chart folder does not see grids).
using ChartGridLookup = bool (*)(const FormObjectOwner *engine, const QString &name, int key,
                                 bool design, ChartGridSource &out);

ObjectKindDescriptor ChartKind(ChartGridLookup grids = nullptr);

// The page state a chart's page draw reads, from the run state and the drawer host.
ChartPageContext MakeChartPageContext(const PrintInfo &info, const DrawerHost &host,
                                      int pageIndex);

namespace specreport {
// The object's rows in the form's specification report; 1 when it counts.
int chartReportRows(const CDrawObj &object, ObjectRows &w);
} // namespace specreport
