#pragma once
// Registration of a page's cells for Excel output: before a page is drawn in
// output mode 3, the rectangles of its objects are handed to the Excel device,
// which makes the sheet's column and row boundaries from their corners.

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

// One placement of the page design on the sheet.
struct ExcelSlot {
    int x = 0;     // 0.1 mm, added to every rectangle registered for the slot
    int y = 0;
    int band = 0;  // the band of the form the slot holds
};

// Slots of a sticker sheet: columns x rows, column by column when the print
// direction is 1; sizes in 0.01 mm as the form holds them.
std::vector<ExcelSlot> MakeStickerSlots(int columns, int rows, int width, int height,
                                        int direction);

// Whether an object of the display-page condition is drawn on this page of the
// run; breakFlags bit 1: the page starts a break, bit 2: the next page does.
int IsOnOutputPage(const CShowCtrl &engine, int runIndex, int page, int breakFlags,
                   int condition);

// Registers the page's rectangles with the Excel device and builds its grid;
// listForm 1 for the list form. Returns 1.
int RegisterExcelCells(CFDC *device, CShowCtrl &engine, int page, int runIndex, int listForm,
                       const ExcelTagLists &tags);
