#pragma once
// The launchers of the object property sheet, one per print type, and the
// page factories by dialog id; both tables live in launchers.cpp (one line
// per launcher or page). How to add either: designer/props/proppage.h.

#include "platform/wintypes.h"

#include <QString>

#include <functional>
#include <vector>

class CDrawObj;
class CEditPropSheet;
class CPropPage;
class CShowCtrl;

struct LaunchRequest {
    CShowCtrl *engine = nullptr;
    CDrawObj *object = nullptr;   // the first selected object for several
    int multi = 0;                // several objects of the launcher's type
    int chartKindFlag = 0;
    bool justCreated = false;     // the object was drawn just before
    // The view's display offsets (0.1 mm) while they are on: position pages
    // show X and Y as the rulers measure them.
    POINT displayOffset{};
};

using SheetLauncher = int (*)(CEditPropSheet &sheet, const LaunchRequest &request);
using PageFactory = CPropPage *(*)(CEditPropSheet &sheet);

// The launcher of a print type, or null (tiles, data objects, kinds whose
// sheet has not landed).
SheetLauncher FindSheetLauncher(int printType);
// Makes the page of a dialog id for a sheet; null when none is registered.
CPropPage *MakePage(CEditPropSheet &sheet, int dialogId);

// One launcher's sheet: what RunSheetProtocol needs of a kind.
struct SheetSpec {
    QString title;
    std::vector<int> pages;        // dialog ids in page order (already filtered)
    std::vector<int> reopenCodes;  // page codes the sheet reopens on
    bool mayReopen = true;         // false: opened right after creation (images, barcodes)
    bool storeLastPage = true;     // false: a barcode sheet right after creation
    // Seeding of the sheet values before the pages seed themselves (one object).
    std::function<void(CEditPropSheet &)> seed;
    // What OK applies, in the kind's order; default: each page's Apply in page order.
    std::function<void(CEditPropSheet &)> apply;
    // One object: OK answers 1 only when the step recorded a change.
    bool resultOnChangeOnly = false;
};

// The launcher protocol: pages built and added, the dialog step opened, the
// title set, the last page reopened, the pages seeded (one object) or set to
// "unchanged" (several), the sheet run; on OK the last page code stored, the
// changes applied and, for one object, the step marked with marker 100 when
// it changed anything. Cancel records nothing. 1 on OK.
int RunSheetProtocol(CEditPropSheet &sheet, const LaunchRequest &request, const SheetSpec &spec);

// The display page is left out of sticker forms (layout mode 1); `unlessOneLabel`
// keeps it when the sticker sheet holds more than one label.
bool SheetShowsDisplayPage(const CShowCtrl &engine, bool unlessOneLabel);

// The launchers of this folder.
int LaunchLineSheet(CEditPropSheet &sheet, const LaunchRequest &request);
