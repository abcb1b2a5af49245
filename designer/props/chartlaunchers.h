#pragma once
// The chart sheet's launcher and the factories of the chart's pages
// (designer/props/pages/chart), registered in the tables of launchers.cpp.

#include <functional>

class CEditPropSheet;
class CPropPage;
struct LaunchRequest;

// The chart's sheet: pages by kind, written back as one step.
int LaunchChartSheet(CEditPropSheet &sheet, const LaunchRequest &request);

namespace chartpages {
// The designer's chart colour type (a user setting) for new series and items.
void SetChartColourTypeSource(std::function<int()> source);

CPropPage *MakeGraphPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphPastPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphSubsidiPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphItemPropPage(CEditPropSheet &sheet);
CPropPage *MakeRangePropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphOresenKanriPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraph3DPropPage(CEditPropSheet &sheet);
} // namespace chartpages
