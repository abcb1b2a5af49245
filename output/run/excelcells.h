#pragma once
// Registration of a page's cells for Excel output: before a page is drawn in
// output mode 3, the rectangles of its objects are handed to the Excel device,
// which makes the sheet's column and row boundaries from their corners. Each
// object registers through its kind's descriptor.

#include "engine/device/excelcellsink.h"
#include "platform/wintypes.h"

#include <QStringList>

#include <vector>

class CFDC;
class CShowCtrl;

// The tag lists of one Excel run: cells of text fields with these tags are
// locked, or named after their tag (exact comparison).
struct ExcelTagLists {
    QStringList lockTags;
    QStringList nameTags;
};

// Slots of a sticker sheet: columns x rows, column by column when the print
// direction is 1; sizes in 0.01 mm as the form holds them.
std::vector<ExcelSlot> MakeStickerSlots(int columns, int rows, int width, int height,
                                        int direction);

// Slots of a ladder page: each band row placed on the page, and on the pages
// that share its sheet (at most folds + 1 of them, each `pitch` further
// right), at the band row's offset from its design position. *lowest takes
// the lowest band row's y (never above 0).
std::vector<ExcelSlot> MakeLadderSlots(const CShowCtrl &engine, int page, int folds, int pitch,
                                       int *lowest);

// The shift of an object placed by position type: after the table's end (1)
// moves with the table's end offset when the form has a table or a cross
// table; anything else stays.
POINT GetTableEndShift(CShowCtrl &engine, int positionType);

// The distinct absolute values of a cross table's non-zero row marks, in
// ascending order, at most 100: the outline levels of its rows.
class CClossTblObj;
std::vector<int> CollectDistinctLevels(const CClossTblObj &table);

// Whether an object of the display-page condition is drawn on this page of the
// run; breakFlags bit 1: the page starts a break, bit 2: the next page does.
int IsOnOutputPage(const CShowCtrl &engine, int runIndex, int page, int breakFlags,
                   int condition);

// Registers the page's rectangles with the Excel device and builds its grid;
// listForm 1 for the list form. Returns 1.
int RegisterExcelCells(CFDC *device, CShowCtrl &engine, int page, int runIndex, int listForm,
                       const ExcelTagLists &tags);
