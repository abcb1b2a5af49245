// CShowCtrl: opening the property sheet of the selection. The engine picks
// the sheet from the selection's print types and does what follows every
// sheet; the designer's runner builds, runs and applies the sheets.

#include "engine/run/showctrl.h"

#include "engine/crosstable/crossobj.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/sheetrunner.h"

#include <type_traits>

#include <algorithm>

namespace {

constexpr int kMarkerMixedSelection = 110;

// Print types whose selection of several objects opens that type's launcher
// in multi-selection mode (page numbers, images, texts, barcodes, grids).
bool IsSameTypeSheetType(int printType)
{
    return printType >= kPrintPage && printType <= kPrintGrid;
}

// The table-placement flag after a sheet: set when the object is placed
// relative to the table (a page number: at the table's right end).
void RecomputeTablePlacement(CShowCtrl &engine, CDrawObj *object)
{
    // A grid: placed after or before the table, or aligned to its edges; its
    // column-handle flag follows its place, the area or column picked in it
    // is let go, and the form is laid out again.
    if (auto *grid = dynamic_cast<CGridObj *>(object)) {
        grid->UpdatePlacementFlags();
        grid->ClearTableLink();
        engine.SetFormChanged();
        return;
    }
    VisitPrintObject(object, [&](auto &o) {
        if constexpr (requires { o.m_data.m_nTablePos; })
            o.m_bTableAnchored = o.m_data.m_nTablePos != 0 ? 1 : 0;
    });
}

// An image, barcode or stamp drawn as a single point gets its default size
// (image 100 x 100, barcode and stamp 400 x 100; 0.1 mm, y up), recorded
// under the step that made it.
void GiveDefaultSize(CShowCtrl &engine, CDrawObj *object)
{
    int width = 0;
    if (object->m_nPrintType == kPrintBitmap)
        width = 100;
    else if (object->m_nPrintType == kPrintBarcode || object->m_nPrintType == kPrintStamp)
        width = 400;
    if (width == 0)
        return;
    const RECT *print = PrintRectOf(object);
    if (!print)
        return;
    const RECT r = *print;
    if (r.left != r.right || r.top != r.bottom)
        return;
    PROPVALUE p;
    p.id = int(PropertyId::Rect);
    p.subId = -1;
    p.rect = RECT{r.left, r.top, r.left + width, r.top - 100};
    engine.Editor().ApplyPropertyToObject(object, p);
}

// After a cross table's sheet, whatever it ended with: the main table breaks
// its page for a sub table linked under it, and the form is drawn again; OK
// laid the table out anew, so its pages are counted again on the next draw.
void AfterCrossTableSheet(CShowCtrl &engine, CClossTblObj &cross, int result)
{
    if (result == 1)
        engine.SetDataReloadNeeded();
    cross.m_nPageBreak = cross.s.ClossNo == 0 && cross.s.SubLinkMode != 0 ? 1 : 0;
    engine.SetFormChanged();
}

} // namespace

void CShowCtrl::OpenPropertySheet(PropertySheetRunner &runner, int chartKindFlag)
{
    const std::vector<CDrawObj *> selection = m_editor.Selection();
    if (selection.empty())
        return;
    if (selection.size() == 1) {
        CDrawObj *object = selection.front();
        const int type = object->m_nPrintType;
        if (type == kPrintTile || type == kPrintData)
            return;
        const int result = runner.RunLauncher(*this, type, object, 0, chartKindFlag);
        // A launcher may take a new object away again (a cancelled set-up
        // undoes its creation): nothing more is done to it then.
        const std::vector<CDrawObj *> objects = FormObjects().pointers();
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
            runner.SelectionInfoChanged();
            return;
        }
        if (auto *cross = dynamic_cast<CClossTblObj *>(object))
            AfterCrossTableSheet(*this, *cross, result);
        // Whatever the user chose: the placement and a usable size.
        RecomputeTablePlacement(*this, object);
        GiveDefaultSize(*this, object);
        runner.SelectionInfoChanged();
        return;
    }
    // Several objects: one step for the whole sheet, marked for the Undo
    // command's question when anything changed.
    UndoDialogSession session(UndoList());
    int type = selection.front()->m_nPrintType;
    bool chartSelected = false;
    for (CDrawObj *object : selection) {
        if (object->m_nPrintType != type)
            type = -1;
        if (object->m_nPrintType == kPrintChart)
            chartSelected = true;
    }
    if (type != -1 && IsSameTypeSheetType(type)) {
        runner.RunLauncher(*this, type, selection.front(), 1, chartKindFlag);
        for (CDrawObj *object : m_editor.Selection())
            RecomputeTablePlacement(*this, object);
    } else {
        runner.RunMixedSheet(*this, chartSelected);
    }
    session.End(kMarkerMixedSelection);
    runner.SelectionInfoChanged();
}
