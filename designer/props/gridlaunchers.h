#pragma once
// The grid sheet's launcher and the factories of its own pages
// (designer/props/pages/grid), registered in the tables of launchers.cpp.

class CEditPropSheet;
class CPropPage;
struct LaunchRequest;

int LaunchGridSheet(CEditPropSheet &sheet, const LaunchRequest &request);

namespace gridpages {
CPropPage *MakeGridPage(CEditPropSheet &sheet);
CPropPage *MakeGridPosPage(CEditPropSheet &sheet);
CPropPage *MakeGridSenPage(CEditPropSheet &sheet);
CPropPage *MakeGridStrPage(CEditPropSheet &sheet);
CPropPage *MakeGridColorPage(CEditPropSheet &sheet);
CPropPage *MakeGridTytlPage(CEditPropSheet &sheet);
CPropPage *MakeGridColmPage(CEditPropSheet &sheet);
} // namespace gridpages
