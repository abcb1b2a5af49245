#pragma once
// Drawing one output page of the table through the drawing device.

#include <QString>

class CFDC;
class CTblPrtObj;
class DrawerHost;

// Where the table lies on one output page (0.1 mm, y up).
struct TablePageGeometry {
    int page = 0;          // 1-based; 0 when the page holds nothing of the table
    int firstRow = 0;
    int rows = 0;
    int pitch = 1;         // half-width character pitch
    int slotHeight = 1;         // height of one line slot: (split marks + 1) x row pitch
    int lineSlots = 0;        // line slots the detail area shows
    int linesUsed = 0;
    int x = 0;             // pnt or nextpnt x
    int left = 0;          // x - pitch / 2
    int right = 0;
    int top = 0;
    int titleBottom = 0;
    int detailBottom = 0;
    int bottom = 0;        // frame bottom, the summary area included when shown
    bool summaryHere = false;
    bool lastTablePage = false;
    bool lastOfGroup = false;
    bool firstOfGroup = false;
    bool firstArea = false;    // drawn in the page-1 area
};

TablePageGeometry TablePageLayout(const CTblPrtObj &table, int page);
// Only the page's place of the table: the page and its rows, the area it
// starts in, the pitches, and x, top, left and right (the rest left as made).
TablePageGeometry TablePagePlace(const CTblPrtObj &table, int page);
// Draws page `page` (1-based; 0 counts as 1): fills, titles, rows, summary
// area and ruled lines, moved right by `shiftX` (a later page of a sheet of
// several pages stands to the right of the one before). 1 when nothing was
// drawn or the page is the table's last, else 0.
int DrawTablePage(CTblPrtObj &table, CFDC *dc, DrawerHost &host, int page, int shiftX = 0);
// The outer frame: rounded corners (letters A-D) and switched-off sides (E-H).
void DrawTableFrame(const CTblPrtObj &table, CFDC *dc, DrawerHost &host,
                    const TablePageGeometry &geometry);
// The run-time title or summary text of a column, else the form's.
QString TableTitleText(const CTblPrtObj &table, int column);
QString TableSummaryText(const CTblPrtObj &table, int column);
