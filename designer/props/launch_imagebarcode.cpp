// The sheets of images (print type 4) and barcodes (7), for one or several.

#include "designer/props/barcodepage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/imagepage.h"
#include "designer/props/launchers.h"
#include "designer/props/pages53launchers.h"
#include "designer/props/proppage.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

namespace {

enum : int { kImagePage = 144, kBarcodePage = 380, kDispPage = 335, kPositionPage = 320,
             kCornerPage = 334, kConditionPage = 146 };

template <class Obj>
void seedRectKind(EditSheetValues &v, const Obj &object)
{
    v.dataSetMethod = object.m_data.m_nDataSet;
    v.dispPage = object.m_data.m_nPageDisp;
    v.crossDisp = object.m_data.m_nCrossDisp;
    v.chosenDispType = object.m_data.m_nTablePos;
    v.accumulationTags.clear();
    v.condition = object.m_data.m_strCondition;
}

void applyPage(CEditPropSheet &sheet, int dialogId)
{
    if (CPropPage *page = sheet.Page(dialogId))
        page->Apply();
}

// The kind page's tag goes in after the position, as request 27.
void applyTag(CEditPropSheet &sheet, const QString &tag)
{
    if (CShowCtrl *engine = sheet.Values().engine)
        ApplyTagToSelection(*engine, tag);
}

// Several objects: the selection moves for a changed display type first,
// then every page applies in page order.
void applySeveral(CEditPropSheet &sheet)
{
    if (CShowCtrl *engine = sheet.Values().engine)
        ShiftSelectionForDisplayType(*engine, sheet.Values().chosenDispType);
    for (int i = 0; i < sheet.PageCount(); ++i)
        sheet.PageAt(i)->Apply();
}

} // namespace

int LaunchImageSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *image = dynamic_cast<CBitmapPrntObj *>(request.object);
    if (!image)
        return 0;
    SheetSpec spec;
    spec.title = request.multi ? QStringLiteral("複数選択イメージプロパティ")
                               : QStringLiteral("イメージプロパティ");
    spec.pages.push_back(kImagePage);
    if (SheetShowsDisplayPage(*request.engine, true))
        spec.pages.push_back(kDispPage);
    if (!request.multi) {
        spec.pages.push_back(kPositionPage);
        spec.pages.push_back(kCornerPage);
    }
    spec.pages.push_back(kConditionPage);
    spec.reopenCodes = {1, 2, 3, 8, 11};
    // Right after drawing an image the sheet opens on its first page.
    spec.mayReopen = !request.justCreated;
    spec.seed = [image](CEditPropSheet &s) { seedRectKind(s.Values(), *image); };
    if (request.multi) {
        spec.apply = applySeveral;
    } else {
        // Image requests, display, position, the tag, corners, condition.
        spec.apply = [](CEditPropSheet &s) {
            applyPage(s, kImagePage);
            applyPage(s, kDispPage);
            applyPage(s, kPositionPage);
            if (auto *page = dynamic_cast<CImagePropPage *>(s.Page(kImagePage)))
                applyTag(s, page->Logic().tag);
            applyPage(s, kCornerPage);
            applyPage(s, kConditionPage);
        };
    }
    return RunSheetProtocol(sheet, request, spec);
}

int LaunchBarcodeSheet(CEditPropSheet &sheet, const LaunchRequest &request)
{
    auto *barcode = dynamic_cast<CBarCodePrntObj *>(request.object);
    if (!barcode)
        return 0;
    SheetSpec spec;
    spec.title = request.multi ? QStringLiteral("複数選択バーコードプロパティ")
                               : QStringLiteral("バーコードプロパティ");
    spec.pages.push_back(kBarcodePage);
    if (SheetShowsDisplayPage(*request.engine, true))
        spec.pages.push_back(kDispPage);
    if (!request.multi)
        spec.pages.push_back(kPositionPage);
    spec.pages.push_back(kConditionPage);
    spec.reopenCodes = {1, 2, 8, 11};
    // Right after drawing a barcode the sheet neither reopens a page nor
    // remembers the one it closed on.
    spec.mayReopen = !request.justCreated;
    spec.storeLastPage = !request.justCreated;
    spec.seed = [barcode](CEditPropSheet &s) { seedRectKind(s.Values(), *barcode); };
    spec.apply = [multi = request.multi](CEditPropSheet &s) {
        auto *page = dynamic_cast<CBarCodePropPage *>(s.Page(kBarcodePage));
        CShowCtrl *engine = s.Values().engine;
        if (multi) {
            // Barcode requests, display, fonts, condition.
            if (engine)
                ShiftSelectionForDisplayType(*engine, s.Values().chosenDispType);
            if (page)
                page->ApplyBarcode();
            applyPage(s, kDispPage);
            if (page)
                page->ApplyFont();
            applyPage(s, kConditionPage);
            return;
        }
        // Barcode requests, fonts, display, position, the tag, condition.
        if (page)
            page->Apply();
        applyPage(s, kDispPage);
        applyPage(s, kPositionPage);
        if (page)
            applyTag(s, page->Logic().tag);
        applyPage(s, kConditionPage);
    };
    return RunSheetProtocol(sheet, request, spec);
}
