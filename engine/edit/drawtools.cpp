// The drawing tools, one per drawable object kind.

#include "engine/edit/drawtools.h"

#include "engine/model/drawobj.h"

const std::vector<DrawTool> &DrawTools()
{
    using F = DrawTool::Family;
    // The order is the order the tools are made in; a lookup takes the first.
    static const std::vector<DrawTool> tools{
        {F::Select, kKindSelect, -1},
        {F::Rect, kKindLine, kPrintLine},
        {F::Rect, kKindRect, kPrintLine},
        {F::Rect, kKindRoundRect, kPrintLine},
        {F::Rect, kKindEllipse, kPrintLine},
        {F::Rect, kKindPage, kPrintPage},
        {F::Rect, kKindBitmap, kPrintBitmap},
        {F::Rect, kKindStatic, kPrintStatic},
        {F::Rect, kKindText, kPrintText},
        {F::Rect, kKindBarcode, kPrintBarcode},
        {F::Rect, kKindGrid, kPrintGrid},
        {F::Rect, kKindTable, kPrintTable},
        {F::Poly, kKindPolyLine, kPrintPolyLine},
        {F::Rect, kKindCrossTable, kPrintCrossTable},
        {F::Graph, kKindChart, kPrintChart},
        {F::Rect, kKindStamp, kPrintStamp},
    };
    return tools;
}

const DrawTool *FindDrawTool(int objectKind)
{
    for (const DrawTool &tool : DrawTools()) {
        if (tool.objectKind == objectKind)
            return &tool;
    }
    return nullptr;
}
