#pragma once
// The image object's own part of the object drawing frame (the frame runs the
// page tests, the condition and the layout moves common to every drawer):
//  - which copies an image object draws on normal and cross-tab forms,
//  - the picture name of each copy: a fixed file, the condition's text, or
//    the value of the copy's data row,
//  - the drawing of one copy: the size mode, rounded corners as a clip that
//    follows the drawn picture, and the dotted mark of a print-only image.
// Rectangles are in 0.1 mm with y growing upwards.

#include "engine/device/imagesource.h"
#include "platform/wintypes.h"

#include <QString>

class CBitmapPrntObj;
class CFDC;
class ItemShapeHost;
struct PrintInfo;

// The frame's entry work for an image: both corner sizes of the object are its
// corner diameter.
void BeginImageObject(CBitmapPrntObj &object);

struct ImageCopyPlan {
    int copies = 0;         // 0: nothing is drawn
    int firstRow = 0;       // the data row of the first copy
    int elementNumber = 0;  // HTML element number of the first copy
};

// Copies on normal and cross-tab forms (layouts 0 and 4): one copy for a fixed
// file (first row 0, element 0); otherwise one copy when the object holds row
// values (first row 1, element 1), none without. With data set 1 the value of
// the page's data row is drawn (its place in the list is the element number);
// a page without one draws nothing unless the object holds a single value.
ImageCopyPlan PlanImageCopies(const CBitmapPrntObj &object, const PrintInfo &info);

// The picture name of a copy, the first that applies: the text the display
// condition returned (conditionName not null), the fixed file, nothing for
// first row -1, the single value, the value of the copy's data row. Texts of
// 512 characters or more become empty. With value display mode 2 an object
// that received no data shows nothing unless it has a fixed file or the
// condition named a picture.
QString ImageNameForCopy(const CBitmapPrntObj &object, const QString *conditionName,
                         int firstRow, int dataRow, int valueDisplayMode);

struct ImageCopyContext {
    const ImageDrawContext *images = nullptr;
    ItemShapeHost *pens = nullptr;  // the engine's pen cache, for the print-only mark
    bool printing = false;          // the engine's printing switch
    int layout = 0;                 // pInfo's nLayout
    int copyIndex = 0;              // k, from 0
    int elementNumber = 0;          // HTML element number of this copy
};

// Draws one copy into copyRect. Size mode 2 records the drawn area as the
// object's rectangle (every copy on normal forms, the first on sticker and
// ladder forms). Returns true when the copy has square corners, so that the
// frame draws the object frame around it.
bool DrawImageCopy(CFDC *dc, CBitmapPrntObj &object, const QString &name, RECT copyRect,
                   const ImageCopyContext &context);
