// The sheet of the free line (print type 2; one object only).

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/pages53launchers.h"
#include "designer/props/proppage.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

namespace {

// Dialog ids, which MakePage turns into pages and Page() looks up again when applying.
enum : int { kDispPage = 335, kPolyPage = 314, kPointsPage = 272, kLinePage = 321,
             kColorPage = 322, kConditionPage = 146 };

} // namespace

// Returns 0 without opening a sheet if the object is no free line or several are selected.
int LaunchPolyLineSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *line = dynamic_cast<CPolyLinePrntObj *>(request.object);
    if (!line || request.multi)
        return 0;
    SheetSpec spec;
    spec.title = QStringLiteral("自由線プロパティ");
    spec.pages.push_back(kPolyPage);
    // With false, a form of sheet type 1 gets no display page, however many columns and rows it
    // has.
    if (SheetShowsDisplayPage(*request.engine, false))
        spec.pages.push_back(kDispPage);
    for (int id : {kPointsPage, kLinePage, kColorPage, kConditionPage})
        spec.pages.push_back(id);
    spec.reopenCodes = {1, 8, 9, 10, 11, 12};
    // Runs before the pages are seeded. It holds the object's pointer, so the line must outlive
    // the running sheet.
    spec.seed = [line](CEditPropSheet &s) {
        EditSheetValues &v = s.Values();
        v.dispPage = line->m_data.m_nPageDisp;
        v.crossDisp = line->m_data.m_nCrossDisp;
        v.chosenDispType = line->m_data.m_nTablePos;
        v.shapeCode = line->m_data.m_bOpen;
        v.objectKind = kKindPolyLine;
        v.sharpJoin = std::uint8_t(line->m_data.m_bSharpCorner);
        // A closed line gets 1 and an open one 0.
        v.joinsAllowed = line->m_data.m_bOpen ? 0 : 1;
        v.accumulationTags.clear();
        v.condition = line->m_data.m_strCondition;
    };
    // Open flag, display requests, line and colour requests, the points
    // (placed for the display type just set), and the condition tag.
    spec.apply = [](CEditPropSheet &s) {
        // The protocol's default would follow page order and send the points before line and
        // colour, hence the explicit list. The display page may have been left out, which is why
        // each lookup is checked for null.
        for (int id : {kPolyPage, kDispPage, kLinePage, kColorPage, kPointsPage,
                       kConditionPage}) {
            if (CPropPage *page = s.Page(id))
                page->Apply();
        }
    };
    return RunSheetProtocol(sheet, request, spec);
}
