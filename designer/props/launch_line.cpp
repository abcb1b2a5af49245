// The sheet of the line family: lines, rectangles, rounded rectangles and
// ellipses (print type 1; one object only).

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/proppage.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

namespace {

QString lineSheetTitle(int kind)
{
    switch (kind) {
    case kKindLine: return QStringLiteral("線プロパティ");
    case kKindEllipse: return QStringLiteral("楕円プロパティ");
    case kKindRoundRect: return QStringLiteral("角丸四角プロパティ");
    default: return QStringLiteral("四角プロパティ");
    }
}

} // namespace

int LaunchLineSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *line = dynamic_cast<CLinePrntObj *>(request.object);
    if (!line)
        return 0;
    const int kind = line->m_nObjectKind;
    SheetSpec spec;
    spec.title = lineSheetTitle(kind);
    // Display, position, line, corners (rounded rectangles), colour, condition.
    if (SheetShowsDisplayPage(*request.engine, false))
        spec.pages.push_back(335);
    spec.pages.push_back(320);
    spec.pages.push_back(321);
    if (kind == kKindRoundRect)
        spec.pages.push_back(334);
    spec.pages.push_back(322);
    spec.pages.push_back(146);
    spec.reopenCodes = {1, 2, 3, 9, 10, 11};
    spec.seed = [line, kind](CEditPropSheet &s) {
        EditSheetValues &v = s.Values();
        v.dispPage = line->m_data.m_nPageDisp;
        v.crossDisp = line->m_data.m_nCrossDisp;
        v.chosenDispType = line->m_data.m_nTablePos;
        v.sharpJoin = std::uint8_t(line->m_data.m_bSharpCorner);
        v.joinsAllowed = kind == kKindRect ? 1 : 0;
        v.shapeCode = line->m_data.m_nShape;
        v.objectKind = kind;
        v.accumulationTags.clear();
        v.condition = line->m_data.m_strCondition;
    };
    // The pages apply in page order, which is the line family's order:
    // display requests, position, line, corners, colours, condition tag.
    return RunSheetProtocol(sheet, request, spec);
}
