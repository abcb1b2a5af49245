#pragma once
// The detail rows, their special cells, the digit marks, the carry-forward
// line and the breakdown caption of one output page of the table.

#include "engine/device/fdctextdevice.h"
#include "engine/table/tabledraw.h"
#include "platform/wintypes.h"

#include <QString>

#include <memory>
#include <vector>

class CFDC;
class CFont;
class CTblPrtObj;
class DrawerHost;

// The fonts of one page's detail cells. A cell's font (its own, its
// column's, else the detail font, with the cell's or the column's
// decoration) is made once a page, not once a cell, and is selected only
// where it differs from the font in force; the detail font in force when the
// page's rows began is selected again at the end. The cells' one-line texts
// are drawn through it with the widths of those fonts (OneLineTexts).
class TableCellFonts
{
public:
    explicit TableCellFonts(CFDC *dc);
    ~TableCellFonts();
    TableCellFonts(const TableCellFonts &) = delete;
    TableCellFonts &operator=(const TableCellFonts &) = delete;

    // Selects `font` (null: the detail font) with the style bits of
    // `decoration` applied.
    void use(CFont *font, int decoration);
    // Draws a cell's text in the font selected last (borrowed: see OneLineTexts::draw).
    void drawText(QString &text, RECT &box, UINT flags, bool borrowed)
    {
        // Every font this selects lives as long as the page's cells.
        m_texts.draw(text, box, flags, borrowed, m_selected);
    }

private:
    // The font a cell asks for resolved to the font it selects: one object
    // for every description, so that fonts are told apart by their address.
    struct Resolved {
        CFont *source;
        int decoration;
        CFont *font;
    };
    CFont *resolve(CFont *source, int decoration);

    CFDC *m_dc;
    CFont *m_detail;
    CFont *m_selected;
    std::vector<Resolved> m_resolved;
    std::vector<std::unique_ptr<CFont>> m_made;
    OneLineTexts m_texts;
};

// Fills the cell backgrounds of one stored row (filler: an empty slot below
// the rows, one line high).
void FillTableRowBackground(CTblPrtObj &table, CFDC *dc, const TablePageGeometry &g, int row,
                            bool filler, int lineOffset);
// Draws the cells of one stored row, `lineOffset` lines below the detail top.
void DrawTableRowBlock(CTblPrtObj &table, CFDC *dc, DrawerHost &host, const TablePageGeometry &g,
                       int row, int lineOffset, TableCellFonts &fonts);
// Draws what a cell shows other than text: the shapes a text starting with
// "@" names (the cell's data, or a decoration macro's drawing text, which
// is nothing else: drawingText), a barcode, an image or the diagonal of an
// empty cell. Non-zero when something was drawn in place of the text.
int DrawTableCellObject(CTblPrtObj &table, int column, CFDC *dc, DrawerHost &host,
                        const RECT &box, int lineHeight, int pitch, const QString &text,
                        bool offset, bool drawingText);
// The box of an image or barcode: the cell's top line when the cell is
// taller than 1.2 lines, else the cell.
RECT TableObjectBox(const RECT &box, int lineHeight);
// The data of a barcode cell: the text cut or padded to `length` display
// columns (at most 100), trailing blanks removed again unless kept.
QString TableBarcodeData(const QString &text, int length, bool keepTrailing);
// The symbol rectangle (x, y, w, h with h negative) of a barcode cell.
struct BarcodePlace {
    int x = 0, y = 0, w = 0, h = 0;
};
BarcodePlace TableBarcodePlace(const RECT &objectBox, bool offset, const QString &typeName);
// The x positions (device form units) of the digit marks of a column whose
// right edge is `right` and left edge `left`: solid marks first flagged.
struct DigitMark {
    int x = 0;
    bool solid = false;
};
std::vector<DigitMark> TableDigitMarks(double right, double left, double pitch, int decimals,
                                       int offset);
void DrawTableDigitMarks(CTblPrtObj &table, CFDC *dc, DrawerHost &host,
                         const TablePageGeometry &g);
void DrawTableCarryForward(CTblPrtObj &table, CFDC *dc, const TablePageGeometry &g, int restart);
void DrawTableBreakdownCaption(CTblPrtObj &table, CFDC *dc, DrawerHost &host,
                               const TablePageGeometry &g, int rowsDepth);
