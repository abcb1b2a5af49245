#pragma once
// The table sheet's launcher and the factories of its own pages
// (designer/props/pages/table), registered in the tables of launchers.cpp.
// The cross table's sheet reuses the position, line, character and colour
// pages on the same working copy.

class CEditPropSheet;
class CPropPage;
struct LaunchRequest;

int LaunchTableSheet(CEditPropSheet &sheet, const LaunchRequest &request);

namespace tablepages {
CPropPage *MakeTablePosPage(CEditPropSheet &sheet);
CPropPage *MakeTableLinePage(CEditPropSheet &sheet);
CPropPage *MakeTableStrPage(CEditPropSheet &sheet);
CPropPage *MakeTableColorPage(CEditPropSheet &sheet);
CPropPage *MakeTableTytlPage(CEditPropSheet &sheet);
CPropPage *MakeTableColmPage(CEditPropSheet &sheet);
CPropPage *MakeTableBtmColmPage(CEditPropSheet &sheet);
CPropPage *MakeTableKeiPage(CEditPropSheet &sheet);
} // namespace tablepages
