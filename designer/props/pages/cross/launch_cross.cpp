// The cross table's sheet (print type 11): the cross settings page beside
// the table pages, on a working copy of the cross table, written back with
// undo after OK. A sub cross table just drawn is set up from its CSV first.

#include "designer/props/crosslaunchers.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/pages/cross/crosssheetcopy.h"
#include "designer/props/proppage.h"
#include "designer/props/sheetworkcopy.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/design/crosssheet.h"
#include "engine/edit/formeditor.h"
#include "engine/run/crosspagedata.h"
#include "engine/run/showctrl.h"
#include "ui/table/crosscsvdialog.h"

#include <functional>

namespace {

// The pages in tab order.
constexpr int kCrossPage = 256, kPositionPage = 308, kLinePage = 309, kRoundPage = 334,
              kCharacterPage = 164, kColourPage = 288, kDetailColumnPage = 196,
              kControlPage = 344, kMarginPage = 329;

void applyPage(CEditPropSheet &sheet, int dialogId)
{
    if (CPropPage *page = sheet.Page(dialogId))
        page->Apply();
}

// The test hook of the CSV dialog: runs in place of the modal loop.
std::function<int(CSelectClossCsvDlg &)> &csvDialogRunner()
{
    static std::function<int(CSelectClossCsvDlg &)> runner;
    return runner;
}

// A sub cross table just drawn: its CSV sets it up; cancel takes the new
// table away again.
int runCsvSelection(CEditPropSheet &sheet, CShowCtrl &engine, CClossTblObj &cross)
{
    CSelectClossCsvDlg dialog(sheet.parentWidget(), engine.m_doc.header.m_strFormPath);
    const int result = csvDialogRunner() ? csvDialogRunner()(dialog) : dialog.exec();
    if (result != QDialog::Accepted) {
        engine.Editor().UndoLastStep();
        return 0;
    }
    const crossdesign::CsvSetUp setUp = dialog.Logic().SetUp();
    UndoDialogSession session(engine.UndoList());
    CrossSettings wanted = cross.s;
    crossdesign::SetUpSubCrossTable(wanted, setUp);
    crossdesign::SetAllSettings(cross, wanted);
    engine.Editor().SetSubCsvLeadingLines(setUp.detailRow - 1);
    cross.PreparePages();
    session.End(100, &cross);
    return 1;
}

} // namespace

void SetCrossCsvDialogRunnerForTests(std::function<int(CSelectClossCsvDlg &)> runner)
{
    csvDialogRunner() = std::move(runner);
}

int LaunchCrossSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *cross = dynamic_cast<CClossTblObj *>(request.object);
    if (!cross || !request.engine)
        return 0;
    CShowCtrl &engine = *request.engine;
    if (request.justCreated && !request.multi && cross->s.ClossNo == 1)
        return runCsvSelection(sheet, engine, *cross);
    SheetSpec spec;
    spec.title = cross->s.ClossNo == 1 ? QStringLiteral("サブ＿クロステーブルプロパティ")
                                       : QStringLiteral("クロステーブルプロパティ");
    spec.pages = {kCrossPage,  kPositionPage,     kLinePage,   kRoundPage, kCharacterPage,
                  kColourPage, kDetailColumnPage, kControlPage, kMarginPage};
    spec.reopenCodes = {25, 22, 26, 3, 27, 28, 30, 6, 7};
    // OK answers 1 only when the sheet changed the table.
    spec.resultOnChangeOnly = true;
    spec.seed = [cross, &engine, offset = request.displayOffset](CEditPropSheet &s) {
        crosssheet::SeedCrossSheet(s.Columns(), engine, *cross);
        // The position page shows X and Y as the view's rulers measure them.
        s.Columns().table.viewOffset = offset;
    };
    spec.apply = [cross, &engine](CEditPropSheet &s) {
        SheetColumnCopy &copy = s.Columns();
        crossdesign::CrossSheetState &state = copy.crossSheet;
        // The table pages' values join the cross page's in one copy.
        const QString before = CrossBlockText(cross->s);
        CrossSettings wanted = state.s;
        crosssheet::TakeTablePages(copy.table, cross->s, wanted, &engine.m_doc);
        using namespace crossdesign;
        SetAreaPositions(*cross, wanted);
        SetLineSettings(*cross, wanted);
        SetFonts(*cross, wanted, [&engine] { engine.Editor().FlagSelectedGrids(); });
        SetDrawTypes(*cross, wanted);
        applyPage(s, kRoundPage);
        SetTitleColors(*cross, wanted);
        SetBodyColors(*cross, wanted);
        SetShading(*cross, wanted);
        // The form's bindings follow the columns inserted and deleted.
        for (const tabledesign::ColumnLogEntry &entry : copy.table.columnLog) {
            if (entry.operation == 1)
                engine.Editor().RenumberBindingsForDelete(entry.column);
            else
                engine.Editor().RenumberBindingsForInsert(entry.column, 1);
        }
        SetColumns(*cross, wanted);
        SetSkipSameLines(*cross, wanted);
        ReplaceColorLists(*cross, wanted);
        ReplaceColumnStyleLists(*cross, wanted);
        ReplaceCntrolList(*cross, wanted);
        applyPage(s, kControlPage);
        SetTitleControlText(*cross, state.titleControlText);
        ReplaceSyoukeiList(*cross, wanted);
        applyPage(s, kMarginPage);
        ApplyCrossTablePropsToSelection(engine, CrossPageDataFromSettings(wanted));
        SetSumTexts(*cross, wanted);
        SetExtraTotalRows(*cross, wanted);
        engine.ResetPageCount();
        engine.SetFormChanged();  // counted again at the next draw
        FinishSheetWriteBack(*cross, before);
    };
    return RunSheetProtocol(sheet, request, spec);
}
