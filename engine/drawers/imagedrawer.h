#pragma once
// The drawer of the image object (print type 4), run through the object
// drawing frame (drawers/drawframe.h) like the other drawers, with the image's
// own rules:
//  - copies: a fixed file is drawn once; otherwise one copy per row value the
//    page shows (per data row on normal forms with data set 1, per sticker or
//    ladder row as the frame plans them);
//  - the picture name of each copy: the condition's text, the fixed file, or
//    the value of the copy's data row;
//  - each copy by its size mode, with rounded corners as a clip that follows
//    the drawn picture, and a dotted mark on print-only images off the printer.
// Rectangles are in 0.1 mm with y growing upwards.

#include "engine/drawers/drawframe.h"
#include "engine/image/imagesource.h"
#include "platform/wintypes.h"

#include <QString>

class CBitmapPrntObj;
class RowValues;
class CFDC;
class DrawerHost;
struct PrintInfo;

// Print type 4: draws the image object's copies on the page; returns the
// lowest y reached (sticker and ladder forms; 0 on normal forms).
int DrawImageObject(CBitmapPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host);

// ---- the steps, exposed for tests --------------------------------------------------------

// The frame's entry work for an image: both corner sizes of the object are its
// corner diameter.
void BeginImageObject(CBitmapPrntObj &object);

// The copies of the page and the HTML element number of the first. Normal and
// cross-tab forms: a fixed file is one copy (first row 0, element 0); without
// one, one copy when the object holds row values (element 1) and none
// without; with data set 1 the value of the page's data row, whose place in
// the list is the element number, and nothing when the page has none unless
// the object holds a single value. Sticker and ladder forms: the frame's data
// copies, elements from 0 (from 1 for a sticker object outside the repeated
// band without a data set). False: nothing is drawn.
bool PlanImageCopies(const CBitmapPrntObj &object, const PrintInfo &info,
                     const DrawerHost &host, FrameCopies *copies, int *elementNumber);

// The picture name of a copy, the first that applies: the text the display
// condition returned (conditionName not null), the fixed file, nothing for
// first row -1, the single value, the value of the copy's data row. Texts of
// 512 characters or more become empty. With value display mode 2 an object
// that received no data shows nothing unless it has a fixed file or the
// condition named a picture.
QString ImageNameForCopy(const CBitmapPrntObj &object, const RowValues &values,
                         const QString *conditionName, int firstRow, int dataRow,
                         int valueDisplayMode);

struct ImageCopyContext {
    const ImageDrawContext *images = nullptr;
    int layout = 0;         // pInfo's nLayout
    int copyIndex = 0;      // k, from 0
    int elementNumber = 0;  // HTML element number of this copy
};

// Draws one copy into copyRect (in place: afterwards the drawn area). Size
// mode 2 records the drawn area as the object's rectangle (every copy on
// normal forms, the first on sticker and ladder forms). Returns true when the
// copy has square corners, so that the object frame goes around it.
bool DrawImageCopy(CFDC *dc, CBitmapPrntObj &object, const QString &name, RECT *copyRect,
                   const ImageCopyContext &context);

// "印刷時のみ表示" off the printer: a dotted black frame around the copy (null
// brush, the engine's pen of width 1, kind 1); the previous brush is selected
// back, the pen stays.
void DrawPrintOnlyMark(CFDC *dc, DrawerHost &host, const RECT &copyRect);
