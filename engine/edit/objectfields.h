#pragma once
// The few record fields that creation, copy, paste, duplicate and delete set on
// objects of any kind: the tag, the display page, the report-footer mark, the
// font and the sticker page-break flag. Each answers null for a kind without
// the field, so the operations stay free of switches on the print type.

#include "engine/model/fontref.h"

#include <QString>

#include <cstdint>

class CDrawObj;
class FormObjectOwner;
struct UndoHistory;

namespace editfields {

// The tag of images, text fields, barcodes, stamps, grids and charts.
QString *TagOf(CDrawObj *object);
// The display-page code of the kinds that keep it as one byte.
std::int8_t *PageDisplayOf(CDrawObj *object);
// The report-footer mark of every kind that has one; sets it.
void SetReportFooterMark(CDrawObj *object, int mark);
// The one font of page numbers, statics, text fields and barcodes.
FontRef *FontOf(CDrawObj *object);
// Sticker forms: the page-break data flag (",R") that a copy clears.
void ClearStickerPageBreak(CDrawObj *object);
// Fills the design view's sample rows of the kinds that show them.
void FillSample(CDrawObj *object);
// A table's detail column (from 0) takes the alignment (the display format
// a data column's kind proposes), recorded for undo under the open step
// whatever area the canvas has picked in the table. 1 when it changed; 0
// for no table, a column outside the table or the same value.
int SetTableColumnAlignment(CDrawObj *table, int column, int value);
// Points the object at the form that now holds it (its owner and its
// recorder's list), after a copy made from another form's object.
void Rehome(CDrawObj *object, FormObjectOwner *owner, UndoHistory *history);

} // namespace editfields
