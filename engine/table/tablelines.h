#pragma once
// The ruled lines of one output page of the table that depend on the rows:
// the lines between rows with their per-row overrides and grouped display,
// the caption bands of the title area, the frame with gaps at erased slots,
// and the clip region the fills and texts are drawn in.

#include "engine/table/tabledraw.h"
#include "platform/dc/gdiobjects.h"
#include "platform/wintypes.h"

#include <vector>

class CFDC;
class CTblPrtObj;
class DrawerHost;

// The stored rows of one page as drawn: row index and top y of each, and
// the y below the last.
struct TablePageRows {
    std::vector<int> rows;
    std::vector<int> tops;
    std::vector<int> lines;   // line count of each
    int end = 0;
};

// Draws the lines between the rows from the detail top down to the detail
// bottom; returns the number of slots the walk passed.
int DrawTableRowLines(CTblPrtObj &table, CFDC *dc, DrawerHost &host, const TablePageGeometry &g,
                      const TablePageRows &rows);
// The vertical lines of the title area, shortened under caption bands, then
// the caption bands with their texts and lower lines. titleEdges are the x of
// the title column boundaries on this page.
void DrawTableTitleLines(const CTblPrtObj &table, CFDC *dc, DrawerHost &host,
                         const TablePageGeometry &g, const std::vector<int> &titleEdges);
// The outer frame when the page has erased slots: the sides are left out at
// each erased slot.
void DrawTableFrameWithGaps(const CTblPrtObj &table, CFDC *dc, const TablePageGeometry &g,
                            const TablePageRows &rows, int slotsWalked);

// Keeps the fills and texts of a page inside the table's rounded frame (or,
// with second-line splits, its rectangle); the device's clip in force before
// comes back when this ends.
class TableClip {
public:
    TableClip(const CTblPrtObj &table, CFDC *dc, const TablePageGeometry &g);
    ~TableClip() { release(); }
    TableClip(const TableClip &) = delete;
    TableClip &operator=(const TableClip &) = delete;
    void release();
    bool active() const { return m_active; }

private:
    CFDC *m_dc;
    CRgn m_saved;
    bool m_hadClip = false;
    bool m_active = false;
};

// The pens of a run of rules drawn one after another with nothing else
// between them: the engine's pen for a width, kind and colour is selected
// only when it differs from the last rule's, and the pen selected before the
// run comes back when the run ends (a page has some forty rules, most in one
// pen).
class TableRulePens {
public:
    TableRulePens(CFDC *dc, DrawerHost &host) : m_dc(dc), m_host(host) {}
    ~TableRulePens();
    TableRulePens(const TableRulePens &) = delete;
    TableRulePens &operator=(const TableRulePens &) = delete;
    // Selects the pen for the next rule.
    void use(int width, int kind, COLORREF colour);
    // Ends the run now: the pen selected before it comes back.
    void release();

private:
    CFDC *m_dc;
    DrawerHost &m_host;
    CPen *m_previous = nullptr;
    bool m_selected = false;
    int m_width = 0;
    int m_kind = 0;
    COLORREF m_colour = 0;
};
