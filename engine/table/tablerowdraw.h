#pragma once
// The detail rows, their special cells, the digit marks, the carry-forward
// line and the breakdown caption of one output page of the table.

#include "engine/device/fdctextdevice.h"
#include "engine/table/tabledraw.h"
#include "engine/table/tablerecords.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class CFDC;
class CFont;
class CTblPrtObj;
class DrawerHost;
class MacroHost;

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
    // The same for a cell in its column's own font and decoration (the same
    // for every row of the page): found once for the column.
    void useColumn(int column, CFont *font, int decoration)
    {
        if (size_t(column) < m_columnFonts.size() && m_columnFonts[size_t(column)])
            select(m_columnFonts[size_t(column)]);
        else
            findColumnFont(column, font, decoration);
    }
    // Draws a cell's text in the font selected last (borrowed: see OneLineTexts::draw).
    void drawText(QString &text, RECT &box, UINT flags, bool borrowed)
    {
        // Every font this selects lives as long as the page's cells.
        m_texts.draw(text, box, flags, borrowed, m_selected);
    }
    // The same for characters the caller owns only for the call.
    void drawBorrowed(QStringView text, RECT &box, UINT flags)
    {
        m_texts.drawBorrowed(text, box, flags, m_selected);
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
    // The font use() selects for `font` and `decoration`, null for none.
    CFont *wanted(CFont *font, int decoration);
    void findColumnFont(int column, CFont *font, int decoration);
    void select(CFont *wanted)
    {
        if (wanted && wanted != m_selected)
            selectOther(wanted);
    }
    void selectOther(CFont *wanted);

    CFDC *m_dc;
    CFont *m_detail;
    CFont *m_selected;
    std::vector<Resolved> m_resolved;
    std::vector<std::unique_ptr<CFont>> m_made;
    OneLineTexts m_texts;
    // What useColumn() found for each column, null until asked.
    std::array<CFont *, tablelimits::kColumns> m_columnFonts{};
};

// What a page's detail cells take from their column alone (alignment, draw
// type, offsets, colour, font and decoration, and whether the column shows
// its stored text, an object or a merged range), found once a page, not at
// every cell of every row.
class TableColumnPlan
{
public:
    TableColumnPlan(const CTblPrtObj &table, const TablePageGeometry &g);
    struct Column {
        int indent = -1;       // the indent of a second-line split starting here, else -1
        int width = 0;         // in half-width characters
        int align = 0;         // the column's alignment code
        int type = 0;          // its draw type
        UINT typeFlags = 0;    // the draw type's text flags
        int v = 0;             // its vertical position code
        bool offset = false;   // the column has offsets of its own
        int dx = 0;
        int dy = 0;
        bool storedText = false;  // see CTblPrtObj::ShowsStoredText
        bool inFirstRange = false;
        bool inSingle = false;
        bool object = false;      // shows an image, a barcode or a diagonal
        bool totalled = false;
        COLORREF textColour = 0;
        CFont *font = nullptr;    // the column's font, null for the detail font
        int decoration = 0;
        int vertical = -1;     // the column's vertical writing value, -1 for none
        bool shrink = false;   // the font shrinks when the text does not fit
        bool fitted = false;   // ... and is fitted to the box, not shrunk once
        int tags = 0;          // the text's tags are read
        int kinsoku = 0;       // line-break rules apply
        // A cell of a row with nothing of its own is drawn from the row's
        // stored texts with what its column alone decides: a single-line
        // stored text, neither an object nor a repeat of the row above,
        // aligned and placed by these flags.
        bool plain = false;
        UINT cellFlags = 0;
        // Where the column's text lies across the page in a row without
        // joins, offsets applied, and where the next column starts.
        int textLeft = 0;
        int textRight = 0;
        int next = 0;
    };
    int count() const { return int(m_columns.size()); }
    const Column &operator[](int column) const { return m_columns[size_t(column)]; }

private:
    std::vector<Column> m_columns;
};

// Fills the cell backgrounds of one stored row (filler: an empty slot below
// the rows, one line high).
void FillTableRowBackground(CTblPrtObj &table, CFDC *dc, const TablePageGeometry &g, int row,
                            bool filler, int lineOffset, MacroHost *macros);
// Draws the cells of one stored row, `lineOffset` lines below the detail top.
void DrawTableRowBlock(CTblPrtObj &table, CFDC *dc, DrawerHost &host, const TablePageGeometry &g,
                       int row, int lineOffset, TableCellFonts &fonts,
                       const TableColumnPlan &columns);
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
