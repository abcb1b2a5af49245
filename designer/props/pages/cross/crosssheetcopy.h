#pragma once
// The cross table's sheet copy: the cross settings for the cross page and,
// for the table pages, a table working copy made from the same settings;
// after OK the table pages' values go back into the cross settings.

#include "engine/crosstable/crosssettings.h"

class CClossTblObj;
class CShowCtrl;
struct SheetColumnCopy;
namespace tabledesign {
struct TableSheetCopy;
}

namespace crosssheet {

// Fills the sheet's copies from the cross table and the form around it.
void SeedCrossSheet(SheetColumnCopy &copy, CShowCtrl &engine, const CClossTblObj &cross);
// The table pages' values taken into `wanted`; `current` holds the table's
// settings (values the pages left alone stay as they are).
void TakeTablePages(const tabledesign::TableSheetCopy &table, const CrossSettings &current,
                    CrossSettings &wanted);

} // namespace crosssheet
