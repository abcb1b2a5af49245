#pragma once
// The write-back of the cross table's property sheet. The sheet's pages edit
// a copy of the settings; after OK each setter below compares its group of
// settings with the table's own and, when any differs, saves the table's
// settings once for undo (CClossTblObj::RecordSettingsSnapshot) and takes
// the group over. One undo of the step gives the table back as it was.
// Plain C++: tested without widgets.

#include "engine/crosstable/crossobj.h"

#include <functional>

namespace crossdesign {

// "pnt", "nextpnt", "endline", "nextendline", "SamePg" and SubLinkMode.
int SetAreaPositions(CClossTblObj &cross, const CrossSettings &wanted);
// The frame and title lines, "OutlineType", "TytlHi", the row lines,
// "SpDot", "DefVerDot" and the every-n-th row line ("NGyoCnt").
int SetLineSettings(CClossTblObj &cross, const CrossSettings &wanted);
// The title and detail font numbers; a changed detail font calls flagGrids
// (the selection is laid out again).
int SetFonts(CClossTblObj &cross, const CrossSettings &wanted,
             const std::function<void()> &flagGrids);
// The title and detail draw types and vertical positions.
int SetDrawTypes(CClossTblObj &cross, const CrossSettings &wanted);
// The T and Y colours; the C, P, F, V and H colours with the band colour and size.
int SetTitleColors(CClossTblObj &cross, const CrossSettings &wanted);
int SetBodyColors(CClossTblObj &cross, const CrossSettings &wanted);
// "TYTLAMI", "AMI", "BANDAMI".
int SetShading(CClossTblObj &cross, const CrossSettings &wanted);
// Widths, alignments, vertical lines and title texts of the columns.
int SetColumns(CClossTblObj &cross, const CrossSettings &wanted);
int SetSkipSameLines(CClossTblObj &cross, const CrossSettings &wanted);
// The column lists as wholes: the two colour lists, the field controls, the totals.
int ReplaceColorLists(CClossTblObj &cross, const CrossSettings &wanted);
int ReplaceCntrolList(CClossTblObj &cross, const CrossSettings &wanted);
// The per-column fonts, title colours, draw types, vertical positions,
// vertical writing, rich text, line rules and decorations (kept lines).
int ReplaceColumnStyleLists(CClossTblObj &cross, const CrossSettings &wanted);
int ReplaceSyoukeiList(CClossTblObj &cross, const CrossSettings &wanted);
// The title-control text: a text typed while the table has no kind-9 entry
// creates one (the text would be lost otherwise); an empty text removes it.
int SetTitleControlText(CClossTblObj &cross, const QString &text);
// SumLabel and SumKey (at most 10 characters each), "TytlZoom", "PageSepaClm".
int SetSumTexts(CClossTblObj &cross, const CrossSettings &wanted);
// The five extra total rows (texts at most 10 characters) and SlideSetColm.
int SetExtraTotalRows(CClossTblObj &cross, const CrossSettings &wanted);

// The table takes `next` when the block it writes differs: the settings are
// saved once for undo before; 1 when the table changed.
int TakeSettings(CClossTblObj &cross, CrossSettings next);

// The kept block lines the sheet edits as values: replaces the line of the
// key (any case) or appends one; an empty value text removes it.
void SetKeptLine(CrossSettings &settings, const QString &key, const QString &values);

} // namespace crossdesign

namespace crossdesign {

// The sheet's copy of a cross table with what its pages need around it.
struct CrossSheetState {
    CrossSettings s;            // the working settings
    int dataSource = 0;         // 0 the distributor's data, 1 an additional CSV
    int dataSkipRows = 0;       // the distributor's data-skip rows
    int detailStartRow = 0;     // the additional CSV's detail start row
    bool showLinkCheck = false; // the page offers linking under the sub table
    QString titleControlText;
    bool active = false;        // a cross table's sheet is open
};

} // namespace crossdesign

namespace crossdesign {

// Takes every setting of `wanted` over (a new sub cross table set up from
// its CSV); 1 when the table changed.
int SetAllSettings(CClossTblObj &cross, const CrossSettings &wanted);
// After the sheet's write-back: when the block differs from `before`, the
// sample rows and the pages follow the new settings. The table link goes.
void FinishSheetWriteBack(CClossTblObj &cross, const QString &before);

} // namespace crossdesign
