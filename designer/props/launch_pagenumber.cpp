// The sheet of page numbers (print type 3), for one or several.

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/pages53launchers.h"

namespace {

enum : int { kPagePage = 148, kPositionPage = 320 };

} // namespace

int LaunchPageNumberSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    SheetSpec spec;
    spec.title = request.multi ? QStringLiteral("複数選択ページプロパティ")
                               : QStringLiteral("ページプロパティ");
    spec.pages.push_back(kPagePage);
    if (!request.multi)
        spec.pages.push_back(kPositionPage);
    spec.reopenCodes = {2, 8};
    // A page number has no display type: its rectangle is applied as the
    // position page holds it. The page-number requests come first, then the
    // position, which is page order.
    spec.seed = [](CEditPropSheet &s) { s.Values().chosenDispType = -1; };
    return RunSheetProtocol(sheet, request, spec);
}
