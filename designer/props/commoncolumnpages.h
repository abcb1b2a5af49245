#pragma once
// The factories of the column pages that the grid, table and cross-table
// sheets share (designer/props/pages/common), registered in the page table
// of launchers.cpp: column data control (344), column separators (149),
// title ruled lines (150), merged display (329).

class CEditPropSheet;
class CPropPage;

namespace commonpages {
CPropPage *MakeComnCntrlPage(CEditPropSheet &sheet);
CPropPage *MakeComnKugiriPage(CEditPropSheet &sheet);
CPropPage *MakeComnTytlKeisenPage(CEditPropSheet &sheet);
CPropPage *MakeComnMargPage(CEditPropSheet &sheet);
} // namespace commonpages
