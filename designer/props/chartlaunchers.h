#pragma once
// The factories of the chart's pages (designer/props/pages/chart),
// registered in the page table of launchers.cpp.

class CEditPropSheet;
class CPropPage;

namespace chartpages {
CPropPage *MakeGraphPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphPastPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphSubsidiPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphItemPropPage(CEditPropSheet &sheet);
CPropPage *MakeRangePropPage(CEditPropSheet &sheet);
CPropPage *MakeGraphOresenKanriPropPage(CEditPropSheet &sheet);
CPropPage *MakeGraph3DPropPage(CEditPropSheet &sheet);
} // namespace chartpages
