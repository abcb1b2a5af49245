// The tables of launchers and pages, and the protocol every launcher follows.

#include "designer/props/launchers.h"

#include "designer/props/barcodepage.h"
#include "designer/props/chartlaunchers.h"
#include "designer/props/commoncolumnpages.h"
#include "designer/props/conditionpage.h"
#include "designer/props/crosslaunchers.h"
#include "designer/props/dispage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/freelinepages.h"
#include "designer/props/gridlaunchers.h"
#include "designer/props/imagepage.h"
#include "designer/props/linepages.h"
#include "designer/props/pagenumberpage.h"
#include "designer/props/pages53launchers.h"
#include "designer/props/proppage.h"
#include "designer/props/rectpage.h"
// text, static text and stamp sheets
#include "designer/props/mixedtextpages.h"
#include "designer/props/stamppage.h"
#include "designer/props/strsenpage.h"
#include "designer/props/tablelaunchers.h"
#include "designer/props/textlaunchers.h"
#include "designer/props/textpages.h"
#include "designer/props/txtdecpage.h"
#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/model/undo.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Marks the undo step when the session of a single object ends.
constexpr int kMarkerPropertySheet = 100;

// ---- launchers by print type (one line each)
const std::pair<int, SheetLauncher> kLaunchers[] = {
    {kPrintLine, &LaunchLineSheet},
    {kPrintPolyLine, &LaunchPolyLineSheet},
    {kPrintPage, &LaunchPageNumberSheet},
    {kPrintBitmap, &LaunchImageSheet},
    {kPrintBarcode, &LaunchBarcodeSheet},
    {kPrintStatic, &LaunchStaticSheet},
    {kPrintText, &LaunchTextSheet},
    {kPrintStamp, &LaunchStampSheet},
    {kPrintTable, &LaunchTableSheet},
    {kPrintGrid, &LaunchGridSheet},
    {kPrintChart, &LaunchChartSheet},
    {kPrintCrossTable, &LaunchCrossSheet},
};

// ---- page factories by dialog id (one line each; the factories are
// declared in their pages' headers)
const std::pair<int, PageFactory> kPages[] = {
    {335, &MakeDispPage},
    {320, &MakeRectPage},
    {334, &MakeRoundPage},
    {321, &MakeLineSenPropPage},
    {322, &MakeLineColorPropPage},
    {146, &MakeLineTagPropPage},
    {314, &MakePolyPropPage},
    {272, &MakePolyDotPropPage},
    {148, &MakePagePropPage},
    {194, &MakeTextPage},
    {136, &MakeStaticPage},
    {323, &MakeStrSenPage},
    {332, &MakeTxtDecPage},
    {362, &MakeMixedTextPage},
    {253, &MakeCharCountPage},
    {480, &MakeStampPage},
    {308, &tablepages::MakeTablePosPage},
    {309, &tablepages::MakeTableLinePage},
    {164, &tablepages::MakeTableStrPage},
    {288, &tablepages::MakeTableColorPage},
    {310, &tablepages::MakeTableTytlPage},
    {196, &tablepages::MakeTableColmPage},
    {313, &tablepages::MakeTableBtmColmPage},
    {181, &tablepages::MakeTableKeiPage},
    {256, &crosspages::MakeCrossSettingsPage},
    {143, &gridpages::MakeGridPage},
    {304, &gridpages::MakeGridPosPage},
    {195, &gridpages::MakeGridSenPage},
    {163, &gridpages::MakeGridStrPage},
    {284, &gridpages::MakeGridColorPage},
    {307, &gridpages::MakeGridTytlPage},
    {199, &gridpages::MakeGridColmPage},
    {144, &MakeImagePage},
    {380, &MakeBarcodePage},
    {370, &chartpages::MakeGraphPropPage},
    {205, &chartpages::MakeGraphPastPropPage},
    {207, &chartpages::MakeGraphSubsidiPropPage},
    {208, &chartpages::MakeGraphItemPropPage},
    {231, &chartpages::MakeRangePropPage},
    {232, &chartpages::MakeGraphOresenKanriPropPage},
    {305, &chartpages::MakeGraph3DPropPage},
    {344, &commonpages::MakeComnCntrlPage},
    {149, &commonpages::MakeComnKugiriPage},
    {150, &commonpages::MakeComnTytlKeisenPage},
    {329, &commonpages::MakeComnMargPage},
};

} // namespace

// Returns null for a print type without a table entry, so callers have to check before calling the
// result.
SheetLauncher FindSheetLauncher(int printType)
{
    for (const auto &[type, launcher] : kLaunchers) {
        if (type == printType)
            return launcher;
    }
    return nullptr;
}

// Builds a new page on each call and returns null for an id the table does not hold. A new page
// needs its entry in kPages before a launcher can list its id.
CPropPage *MakePage(CEditPropSheet &sheet, int dialogId)
{
    for (const auto &[id, factory] : kPages) {
        if (id == dialogId && factory)
            return factory(sheet);
    }
    return nullptr;
}

// Sheet types other than 1 show the page in every case. For type 1 it takes both the flag and more
// than one cell: 2 columns by 5 rows give 10 and show it, 1 by 1 does not.
bool SheetShowsDisplayPage(const CShowCtrl &engine, bool unlessOneLabel)
{
    const LayoutSettings &layout = engine.m_doc.layout;
    if (layout.m_nSheetType != 1)
        return true;
    return unlessOneLabel && layout.m_nStickerCols * layout.m_nStickerRows > 1;
}

// Runs one sheet from building its pages to closing the undo step. The order is fixed: pages, undo
// step, shared values, seeding, the dialog, then applying. Returns 0 on Cancel. The request must
// carry an engine, as it is dereferenced at once.
int RunSheetProtocol(CEditPropSheet &sheet, const LaunchRequest &request, const SheetSpec &spec)
{
    CShowCtrl &engine = *request.engine;
    // An id without a factory is skipped, so a launcher must not assume that each listed page
    // exists.
    for (int id : spec.pages) {
        if (CPropPage *page = MakePage(sheet, id))
            sheet.AddPage(page);
    }
    // One object: the launcher's own step; several: the dispatcher's session
    // is open already and marks the step itself.
    std::optional<UndoDialogSession> session;
    // The session opens before seeding and the dialog, so it spans everything the pages do.
    if (!request.multi)
        session.emplace(engine.UndoList());
    else
        CopyStepToDialogBase(engine);
    EditSheetValues &values = sheet.Values();
    // Set before any seeding, since both the launcher's seed and the pages may read these.
    values.object = request.object;
    values.multiSelection = request.multi;
    values.justCreated = request.justCreated;
    sheet.setWindowTitle(spec.title);
    if (!request.multi) {
        // The launcher's shared values go in before the pages take theirs from the object. This
        // seed is not called for several objects; a launcher that needs other unchanged values
        // there writes them before calling this function, as the text sheets do.
        if (spec.seed)
            spec.seed(sheet);
        for (int i = 0; i < sheet.PageCount(); ++i)
            sheet.PageAt(i)->Seed(request.object);
        // Shown only once seeded: the page fills its controls when shown.
        const int last = LastPageCode(engine);
        const auto &codes = spec.reopenCodes;
        // A remembered code counts only if this kind lists it: with {2, 8} a last code of 11 is
        // ignored and the active page is left alone.
        if (spec.mayReopen && std::find(codes.begin(), codes.end(), last) != codes.end())
            sheet.SetActivePageByCode(last);
    } else {
        // -1 stands for "unchanged", because the selected objects may differ.
        values.dispPage = -1;
        values.crossDisp = -1;
        for (int i = 0; i < sheet.PageCount(); ++i)
            sheet.PageAt(i)->SeedUnchanged();
    }
    // Cancel leaves before anything is stored or applied, and the session is destroyed without
    // End.
    if (!sheet.Run())
        return 0;
    // Several objects never change the remembered page, just as they never reopen on it.
    if (!request.multi && spec.storeLastPage)
        StoreLastPageCode(engine, sheet.GetLastPageCode());
    // A launcher's own apply replaces the loop entirely: a page it does not name is not applied.
    // Without one, page order is the order of the requests.
    if (spec.apply) {
        spec.apply(sheet);
    } else {
        for (int i = 0; i < sheet.PageCount(); ++i)
            sheet.PageAt(i)->Apply();
    }
    // End is called after applying, so the step takes in all requests. Several objects have no
    // session here and count as 1.
    const int marked = session ? session->End(kMarkerPropertySheet, request.object) : 1;
    // Normally OK returns 1 even if nothing changed; with resultOnChangeOnly the caller gets what
    // End reported.
    return spec.resultOnChangeOnly ? marked : 1;
}
