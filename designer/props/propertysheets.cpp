// The designer's sheet runner: the engine picks the sheet, the runner builds
// it from the launcher table and runs it.

#include "designer/props/propertysheets.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/proppage.h"
#include "engine/edit/formeditor.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/sheetrunner.h"
#include "engine/run/showctrl.h"
#include "ui/chart/graphselectdlg.h"

namespace {

// The pages of the mixed sheet: display page, character count, text
// settings, display condition.
constexpr int kDispPage = 335;
constexpr int kLenSetPage = 253;
constexpr int kHukuSelPage = 362;
constexpr int kConditionPage = 146;

// One runner serves one opening of a sheet: OpenPropertySheetFor makes it, and the engine calls
// back into it. It keeps only what the opening passes in; each run builds its own sheet as a
// local, so no page or value carries over to the next opening.
class DesignerSheetRunner : public PropertySheetRunner {
public:
    DesignerSheetRunner(QWidget *parent, bool justCreated, POINT displayOffset)
        : m_parent(parent), m_justCreated(justCreated), m_displayOffset(displayOffset)
    {
    }

    int RunLauncher(CShowCtrl &engine, int printType, CDrawObj *object, int multi,
                    int chartKindFlag) override
    {
        const SheetLauncher launcher = FindSheetLauncher(printType);
        // A print type without a launcher gives -1 before any sheet is built, which keeps it apart
        // from the 0 that RunMixedSheet returns for a cancelled sheet.
        if (!launcher)
            return -1;
        CEditPropSheet sheet(m_parent, &engine);
        // This must come before the launcher, because pages read these values while seeding; the
        // position page, for one, takes its view offsets from them.
        initSheet(sheet, engine);
        LaunchRequest request{&engine, object, multi, chartKindFlag, m_justCreated,
                              m_displayOffset};
        return launcher(sheet, request);
    }

    int RunMixedSheet(CShowCtrl &engine, bool chartSelected) override
    {
        CEditPropSheet sheet(m_parent, &engine);
        initSheet(sheet, engine);
        EditSheetValues &values = sheet.Values();
        values.mixed = 1;
        values.multiSelection = 1;
        std::vector<int> ids;
        // The order of the ids is both the order of the pages in the sheet and the order in which
        // they apply after OK.
        if (SheetShowsDisplayPage(engine, false))
            ids.push_back(kDispPage);
        ids.push_back(kLenSetPage);
        if (!chartSelected) {
            ids.push_back(kHukuSelPage);
            ids.push_back(kConditionPage);
        }
        for (int id : ids) {
            if (CPropPage *page = MakePage(sheet, id))
                sheet.AddPage(page);
        }
        // These go in after initSheet, which writes some of the same values, and before
        // SeedUnchanged, so that a page can rely on them while seeding.
        values.dispPage = -1;
        values.dataSetMethod = -1;
        values.crossDisp = -1;
        values.offset.set = 0;
        values.offset.x = 0;
        values.evenSpacing = QStringLiteral("NotSelect");
        // Pages get SeedUnchanged instead of Seed here, since no single object can supply the
        // values to show.
        for (int i = 0; i < sheet.PageCount(); ++i)
            sheet.PageAt(i)->SeedUnchanged();
        sheet.setWindowTitle(QStringLiteral("複数選択プロパティ"));
        // Cancelling returns before the first Apply, so the pages send nothing.
        if (!sheet.Run())
            return 0;
        // The pages apply in sheet order: display page, character settings,
        // display condition.
        for (int i = 0; i < sheet.PageCount(); ++i)
            sheet.PageAt(i)->Apply();
        return 1;
    }

private:
    // Gives both kinds of sheet the same start. It clears the mixed flag, so RunMixedSheet has to
    // set its own flags after this call.
    void initSheet(CEditPropSheet &sheet, CShowCtrl &engine) const
    {
        EditSheetValues &values = sheet.Values();
        values.viewOffsetX = m_displayOffset.x;
        values.viewOffsetY = m_displayOffset.y;
        values.dataSetMethod = -1;
        values.mixed = 0;
        values.fontHeight = CShowCtrl::FontHeightOf(engine.PaletteFont());
    }

    QWidget *m_parent;
    bool m_justCreated;
    POINT m_displayOffset;
};

} // namespace

void OpenPropertySheetFor(CShowCtrl &engine, QWidget *parent, int chartKindFlag, bool justCreated,
                          POINT displayOffset)
{
    DesignerSheetRunner runner(parent, justCreated, displayOffset);
    engine.OpenPropertySheet(runner, chartKindFlag);
}

int RunChartKindCommand(CShowCtrl &engine, QWidget *parent)
{
    // The callback presets the dialog with the values it receives and writes them back only on
    // acceptance; on cancel it returns false with both untouched.
    return engine.Editor().ChooseChartKind([parent](int &choice, int &variant) {
        uichart::CGraphSelectDlg dialog(parent);
        dialog.SetChoice(choice, variant);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.GetChoice(choice, variant);
        return true;
    });
}
