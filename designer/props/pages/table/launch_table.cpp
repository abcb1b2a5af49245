// The table's sheet (print type 9): "テーブルプロパティ", thirteen pages on
// a working copy of the table, written back with undo after OK.

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/proppage.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/tablelaunchers.h"
#include "engine/data/testdatafiles.h"
#include "engine/edit/formeditor.h"
#include "engine/run/showctrl.h"
#include "engine/table/design/tablesheet.h"

namespace {

// The pages in tab order, and the page codes the sheet reopens on.
constexpr int kPositionPage = 308, kLinePage = 309, kRoundPage = 334, kCharacterPage = 164,
              kColourPage = 288, kTitleColumnPage = 310, kTitleLinePage = 150,
              kDetailColumnPage = 196, kSeparatorPage = 149, kControlPage = 344,
              kTotalsPage = 181, kSummaryColumnPage = 313, kMarginPage = 329;
constexpr int kCrossTabForm = 4;

void applyPage(CEditPropSheet &sheet, int dialogId)
{
    if (CPropPage *page = sheet.Page(dialogId))
        page->Apply();
}

} // namespace

int LaunchTableSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *table = dynamic_cast<CTblPrtObj *>(request.object);
    if (!table || !request.engine)
        return 0;
    CShowCtrl &engine = *request.engine;
    SheetSpec spec;
    spec.title = QStringLiteral("テーブルプロパティ");
    spec.pages = {kPositionPage,  kLinePage,         kRoundPage,     kCharacterPage,
                  kColourPage,    kTitleColumnPage,  kTitleLinePage, kDetailColumnPage,
                  kSeparatorPage, kControlPage,      kTotalsPage,    kSummaryColumnPage,
                  kMarginPage};
    spec.reopenCodes = {22, 26, 3, 27, 28, 29, 4, 30, 5, 6, 23, 24, 7};
    // A table just drawn opens on its position.
    spec.mayReopen = !request.justCreated;
    spec.seed = [table, &engine, offset = request.displayOffset](CEditPropSheet &s) {
        // The position page shows X and Y as the view's rulers measure them.
        const bool crossTab = engine.m_doc.layout.m_nSheetType == kCrossTabForm;
        s.Columns().table = tabledesign::CopyTableForSheet(*table, offset, crossTab ? 1 : 0);
        // The detail page keeps a cross-tab form's columns within the cross settings.
        if (crossTab)
            s.SetCrossTablePageData(engine, 0);
        s.Columns().table.dataBreak = engine.HasDataBreak(3) ? 1 : 0;
        // The shared column pages edit the copy's lists.
        s.Columns().BindCommonPagesToTable();
    };
    spec.apply = [table, &engine](CEditPropSheet &s) {
        tabledesign::TableWriteBackHooks hooks;
        hooks.applyRound = [&s] { applyPage(s, kRoundPage); };
        hooks.applyMargins = [&s] { applyPage(s, kMarginPage); };
        hooks.renumberInsert = [&engine](int column) {
            engine.Editor().RenumberBindingsForInsert(column, 1);
        };
        hooks.renumberDelete = [&engine](int column) {
            engine.Editor().RenumberBindingsForDelete(column);
        };
        hooks.flagGrids = [&engine] { engine.Editor().FlagSelectedGrids(); };
        // The pages are counted again at the next draw, not left at 0
        // until the next change.
        hooks.resetPageCount = [&engine] {
            engine.ResetPageCount();
            engine.SetFormChanged();
        };
        tabledesign::WriteBackTableSheet(*table, s.Columns().table, hooks);
        // Columns inserted or deleted on the pages: the test data no longer fits.
        if (s.Columns().table.columnsChanged)
            DeleteTestDataFile(engine.m_doc.header.m_strFormPath);
    };
    return RunSheetProtocol(sheet, request, spec);
}
