#pragma once
// The cross table's sheet copy: the cross settings for the cross page and,
// for the table pages, a table working copy made from the same settings;
// after OK the table pages' values go back into the cross settings.

#include "engine/crosstable/crosssettings.h"

class CClossTblObj;
class CShowCtrl;
class FormDocument;
struct SheetColumnCopy;
namespace tabledesign {
struct TableSheetCopy;
}

namespace crosssheet {

// Fills the sheet's copies from the cross table and the form around it.
void SeedCrossSheet(SheetColumnCopy &copy, CShowCtrl &engine, const CClossTblObj &cross);
// The table pages' values taken into `wanted`; `current` holds the table's
// settings (values the pages left alone stay as they are, kept lines keep
// their text). `doc` turns the fonts of the column lists into form font
// numbers; without it those lists stay as they are.
void TakeTablePages(const tabledesign::TableSheetCopy &table, const CrossSettings &current,
                    CrossSettings &wanted, const FormDocument *doc = nullptr);
// Columns deleted on the detail page that the cross page's counts still
// hold come off the fixed columns or the repeated group they were in.
void ReconcileColumnCounts(const tabledesign::TableSheetCopy &table, CrossSettings &wanted);

} // namespace crosssheet
