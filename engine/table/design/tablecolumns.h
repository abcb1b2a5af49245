#pragma once
// Column insert, delete and move of a table, worked on a copy of its
// settings (the column working copy) and written back as one undo step, and
// the renumbering of the column references in column macros.

#include "engine/base/columnrefs.h"
#include "engine/table/tblprtobj.h"

#include <QString>

namespace tabledesign {

// Areas never hold more columns than this; an insert that would reach it stops.
constexpr int kMaxAreaColumns = tablelimits::kColumns;
constexpr int kDefaultColumnWidth = 10;

// The column macros' references follow the columns (engine/base/columnrefs.h).
using ::RenumberMacroColumns;

// The six operations on the working copy. Callers keep each area within
// kMaxAreaColumns and never delete an area's last column.
void InsertWorkTitleColumn(TBLSETTING &s, int position, bool wide);
void DeleteWorkTitleColumn(TBLSETTING &s, int column);
void InsertWorkSummaryColumn(TBLSETTING &s, int position);
void DeleteWorkSummaryColumn(TBLSETTING &s, int column);
void InsertWorkDetailColumn(TBLSETTING &s, int position, int width);
// The number of column macros that referred to the deleted column (none
// counted while the deletion is the first half of a move).
int DeleteWorkDetailColumn(TBLSETTING &s, int column, bool move);
// Moves detail column `from` to `to` (0-based, its place once moved) with
// everything that belongs to it: its widths, alignment, lines, lists,
// macros, totals and the title and summary columns over it alone; every
// reference to a column follows.
void MoveWorkDetailColumn(TBLSETTING &s, int from, int to);

// Whole-area setters of the write-back: each compares the area with the
// values wanted (one per column) and, when they differ, records the old
// values of every column of the old and new count and the count under the
// open step, then sets them; 1 when the table changed. Detail counts are
// 1-70, title and summary counts 0-70.
int SetDetailColumns(CTblPrtObj &table, int count, const TBLSETTING::Cols<int> &alignments,
                     const TBLSETTING::Cols<int> &widths, const TBLSETTING::Cols<int> &vlines);
// The old heading texts go to an undo snapshot as a list.
int SetTitleColumns(CTblPrtObj &table, int count, const std::vector<QString> &texts,
                    const TBLSETTING::Cols<int> &alignments, const TBLSETTING::Cols<int> &widths,
                    const TBLSETTING::Cols<int> &vlines);
// With the summary calculations; a count of 0 also sets the summary height to 0.
int SetSummaryColumns(CTblPrtObj &table, int count, const std::vector<QString> &texts,
                      const TBLSETTING::Cols<int> &alignments, const TBLSETTING::Cols<int> &widths,
                      const TBLSETTING::Cols<int> &vlines, const TBLSETTING::Cols<BOTTOMSUM> &sums);
// Area 1 title, 2 detail, 3 summary: the decoration bits of the first
// `count` columns, each recorded only when it differs.
int SetFontDecorations(CTblPrtObj &table, int area, int count, const TBLSETTING::Cols<int> &bits);
// The property sheet's column pages, read from `wanted`: the three areas'
// counts, texts, alignments, widths and line widths, the summary
// calculations and BottomType. An unchanged count is compared column by
// column; a changed one replaces its area (all three when the detail count
// changed). A summary without a font takes the detail font.
int ApplyColumnLayout(CTblPrtObj &table, const TBLSETTING &wanted);

// Writes a changed working copy back in the order detail, title, summary:
// each area's setter, its decorations and its lists, only what differs
// recorded, all under the open step; 1 when the table changed.
int WriteBackColumnLayout(CTblPrtObj &table, const TBLSETTING &wanted);

// After a width or column change: the table's width again and the canvas
// frame's right edge on it, so that a move or resize before the next
// drawing starts from the columns as they are.
void FrameFollowsColumns(CTblPrtObj &table);

// The widest sample text of a detail column in cells (display width + 1),
// marker rows left out.
int WidestSampleText(const CTblPrtObj &table, int column);

} // namespace tabledesign
