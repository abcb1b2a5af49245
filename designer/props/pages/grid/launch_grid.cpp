// The grid's sheet (print type 8): "グリッドプロパティ" for one grid,
// "複数選択グリッドプロパティ" with the general page only for several. The
// pages work on the sheet's grid values and its one column copy (the title
// and column pages and the shared data control, separator and group title
// pages); OK applies them in page order: the general page's requests, then
// the position, lines, corners, characters and colours through the grid's
// setters, the column copy with the bindings that follow its inserts and
// deletes, and the merged display.

#include "designer/props/editpropsheet.h"
#include "designer/props/gridlaunchers.h"
#include "designer/props/launchers.h"
#include "designer/props/pages/grid/gridpagelogic.h"
#include "designer/props/proppage.h"
#include "designer/props/rectpage.h"
#include "designer/props/sheetworkcopy.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The pages in tab order; the column pages and the common column pages join
// the sheet once they are registered.
constexpr int kMainPage = 143, kPositionPage = 304, kLinePage = 195, kRoundPage = 334,
              kCharacterPage = 163, kColourPage = 284, kTitleColumnPage = 307,
              kTitleLinePage = 150, kDetailColumnPage = 199, kSeparatorPage = 149,
              kControlPage = 344, kMarginPage = 329;

// The shared column pages (data controls, separators, group titles) pointed
// at the column copy's lists, which an insert or delete on the column page
// moves with their columns, in grid mode, with the grid's merged display and
// title height. The column page writes the copy back after OK.
void bindColumnPages(CEditPropSheet &sheet, CGridObj &grid)
{
    SheetColumnCopy &c = sheet.Columns();
    GridColumnCopy &columns = c.grid.columns;
    const auto &m = grid.d.Marg;
    c.SetSheetMergeData(m[0] + 1, m[1] + 1, m[2], m[3], m[4], 0, 0);
    SheetColumnCopy::CommonBinding &b = c.common;
    b = {};
    b.controls = &columns.Cntrol;
    b.separators = &columns.Kugiri;
    b.titleLines = &columns.TytlKeisen;
    b.columnCount = &c.grid.colmCnt;
    b.titleHeight = &grid.d.TytlHi;
    b.editsGrid = 1;
}

} // namespace

int LaunchGridSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *grid = dynamic_cast<CGridObj *>(request.object);
    if (!grid || !request.engine)
        return 0;
    CShowCtrl &engine = *request.engine;
    SheetSpec spec;
    if (request.multi) {
        spec.title = QStringLiteral("複数選択グリッドプロパティ");
        spec.pages = {kMainPage};
    } else {
        spec.title = QStringLiteral("グリッドプロパティ");
        spec.pages = {kMainPage,        kPositionPage,  kLinePage,         kRoundPage,
                      kCharacterPage,   kColourPage,    kTitleColumnPage,  kTitleLinePage,
                      kDetailColumnPage, kSeparatorPage, kControlPage,     kMarginPage};
    }
    spec.reopenCodes = {3, 4, 5, 6, 7, 8, 15, 26, 27, 28, 29, 30};
    // A grid just drawn opens on its general page.
    spec.mayReopen = !request.justCreated;
    spec.seed = [grid, &engine, offset = request.displayOffset](CEditPropSheet &s) {
        gridpages::SeedGridCopy(s.Columns().grid, *grid, engine);
        s.Columns().grid.viewOffset = offset;
        // The shared column pages edit the column copy's lists.
        bindColumnPages(s, *grid);
        s.Values().dispPage = grid->d.PRINTPAGE;
        s.Values().crossDisp = grid->d.SEPARATEPAGEPRT;
        // The corners are bounded by the grid's height.
        if (auto *round = dynamic_cast<CComnRoundPropPage *>(s.Page(kRoundPage))) {
            const RECT r = grid->m_rect;
            SetRoundPageData(*round, std::uint16_t(grid->d.round),
                             std::uint8_t(grid->d.RoundCorners), std::abs(r.top - r.bottom));
        }
    };
    spec.apply = [grid, &engine, multi = request.multi](CEditPropSheet &s) {
        for (int i = 0; i < s.PageCount(); ++i)
            s.PageAt(i)->Apply();
        if (multi)
            return;
        grid->MakeSampleData();
        engine.SetFormChanged();
        engine.SetDataReloadNeeded();
    };
    return RunSheetProtocol(sheet, request, spec);
}
