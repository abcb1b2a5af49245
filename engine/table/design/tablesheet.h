#pragma once
// The table property sheet's working copy and its write-back after OK.
// The sheet's pages edit a full copy of the table's settings plus the few
// values they need to show them; nothing reaches the table before OK. The
// write-back compares every setting with the table's own and records each
// one that differs under the open step, so that one undo gives the table
// back. Plain C++: the pages and the write-back are tested without widgets.

#include "engine/table/tblprtobj.h"

#include <functional>
#include <vector>

namespace tabledesign {

// One entry of the detail-column page's log: the insertions and deletions
// the form's bindings must follow after OK (operation 0 insert, 1 delete).
struct ColumnLogEntry {
    int operation = 0;
    int column = 0;
};

struct TableSheetCopy {
    TBLSETTING s;                // every setting, as the pages leave it
    int printType = 9;           // 11 when a cross table's sheet shows the pages
    int halfPitch = 0;           // half the character pitch
    POINT viewOffset{};          // the design view's display offsets
    int rowPitch = 0;            // the detail font height + 2 x SpDot
    int fittedFontHeight = 0;    // the detail font height at the last fit
    int detailFontChanged = 0;   // a detail font was chosen on the character page
    int crossTabForm = 0;        // the form is a cross-tab form (layout mode 4)
    int crossWrap = 0;           // the cross setting that wraps splits in the page
    int dataBreak = 0;           // the form breaks by its data (the totals page's page break)
    std::vector<ColumnLogEntry> columnLog;
    // A column page inserted or deleted a column: the form's test data no
    // longer fits and goes once the sheet closes with OK.
    bool columnsChanged = false;
};

// The working copy of a table as the sheet opens on it.
TableSheetCopy CopyTableForSheet(const CTblPrtObj &table, POINT viewOffset, int crossTabForm);

// ---- write-back setters: each compares with the table's values and records
// the old value of each one that differs under the current step; 1 when the
// table changed.
int SetAreaPositions(CTblPrtObj &table, POINT pnt, POINT nextpnt, int endline, int nextendline,
                     int samePg);
// A changed detail font (detailChanged) records the detail font number and
// calls flagGrids, which marks the selected grids and tables for re-layout.
int SetAreaFonts(CTblPrtObj &table, int titleFont, int detailFont, int detailChanged,
                 int summaryFont, const std::function<void()> &flagGrids);
int SetTextLayout(CTblPrtObj &table, int titleDrawType, int titleVpos, int detailDrawType,
                  int detailVpos, int addSpace, int summaryDrawType, int summaryVpos);
int SetTitleColors(CTblPrtObj &table, COLORREF u, COLORREF t, COLORREF y);
int SetDetailColors(CTblPrtObj &table, COLORREF c, COLORREF p, COLORREF f, COLORREF v,
                    COLORREF h, COLORREF band, int bandStart);
int SetSummaryColors(CTblPrtObj &table, COLORREF b, COLORREF m, COLORREF w);
int SetFillPatterns(CTblPrtObj &table, int title, int detail, int summary, int band);
int SetHideColumns(CTblPrtObj &table, int hide);
int SetKeiSkipSame(CTblPrtObj &table, int first, int second);
int SetSecondLineSplit(CTblPrtObj &table, int count, const std::array<int, 2> &positions,
                       const std::array<int, 2> &indents);
int SetKubunSyukei(CTblPrtObj &table, const TBLSETTING &wanted);

// What the write-back asks of the form around the table.
struct TableWriteBackHooks {
    std::function<void()> applyRound;         // the corner page's requests
    std::function<void()> applyMargins;       // the margin page's requests
    std::function<void(int)> renumberInsert;  // bindings follow an inserted column
    std::function<void(int)> renumberDelete;  // bindings follow a deleted column
    std::function<void()> flagGrids;          // the selection is laid out again
    std::function<void()> resetPageCount;     // pages are counted again
};

// Writes the working copy back in the sheet's order; 1 when anything was
// recorded. The table's link state is cleared in every case.
int WriteBackTableSheet(CTblPrtObj &table, const TableSheetCopy &copy,
                        const TableWriteBackHooks &hooks);

} // namespace tabledesign
