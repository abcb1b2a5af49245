#pragma once
// Property-change requests of the property sheets: how one request is
// submitted inside the sheet's undo step, the conversion of a rectangle to
// another display type, and the apply operations that turn a page's values
// into requests on the selection. Each apply operation sends its requests in
// a fixed order; "unless -1" means the request is skipped when its value is
// -1 (for byte-sized values when the low byte is 0xFF).

#include "engine/model/propaccess.h"
#include "platform/wintypes.h"

#include <QString>

class CDrawObj;
class CShowCtrl;

// Submits one request to every selected object inside the open dialog step
// (the first change opens it, later ones join it); a request that changes
// nothing leaves the step counter as it was. 1 when anything changed.
int SubmitPropertyRequest(CShowCtrl &engine, PROPVALUE request);
// A request with only an id and a value (selector -1).
int SubmitValue(CShowCtrl &engine, PropertyId id, int value);
int SubmitText(CShowCtrl &engine, PropertyId id, const QString &text);
int SubmitColour(CShowCtrl &engine, int selector, COLORREF colour);

// Before a direct object operation that opens a step of its own: steps the
// counter back by one when the dialog's step is already open, so that the
// operation's new step is the dialog's step.
void JoinDialogStep(CShowCtrl &engine);

// The rectangle moved from one display type (0 as placed, 1 after the table's
// end, 2 before its start) to another: top and bottom shift by the table band
// offsets, left and right stay. Any other pair changes nothing.
RECT ShiftRectBySection(const CShowCtrl &engine, RECT rect, int oldType, int newType);
// The same with explicit band offsets (end A, start B), 0.1 mm.
RECT ShiftRectBySection(RECT rect, int oldType, int newType, int tableEnd, int tableStart);

// The display type (table position) of an object, -1 for a kind without one.
int DisplayTypeOf(const CDrawObj *object);

// ---- apply operations (requests in the listed order)
// 1, 2, 85, each unless -1.
void ApplyDisplayPageToSelection(CShowCtrl &engine, int pageDisp, int dispType, int crossDisp);
// 5.
void ApplyPositionToSelection(CShowCtrl &engine, int left, int top, int right, int bottom);
// 8, 9 (corner diameter, rounding flags byte).
void ApplyTwoPropsToSelection(CShowCtrl &engine, int diameter, int flags);
// 18, 19, 4, 69.
void ApplyLineStyleToSelection(CShowCtrl &engine, int lineKind, int width, int sharpJoins,
                               int arrows);
// 0 selector 2 (fill), 0 selector 3 (second), 0 selector 1 (line), 17.
void ApplyLineColorsToSelection(CShowCtrl &engine, COLORREF fill, COLORREF second,
                                COLORREF line, int pattern);
// 27, also with an empty text.
void ApplyTagToSelection(CShowCtrl &engine, const QString &text);
// 66.
void ApplyConditionToSelection(CShowCtrl &engine, const QString &text);

// ---- a multiple selection
// Moves every selected image, static text, text field and barcode for a new
// display type (position requests straight to each object), inside the
// dialog's step. -1 changes nothing.
void ShiftSelectionForDisplayType(CShowCtrl &engine, int newType);
// The mixed sheet's display page: 1, 41, 85 unless -1; then, for a new
// display type, every shape, image, text and barcode is moved and retyped and
// a chart retyped (page numbers, tables, cross tables, tiles and stamps stay).
void ApplyMixedDisplayPageToSelection(CShowCtrl &engine, int pageDisp, int dataSet,
                                      int newType, int crossDisp);
