#pragma once
// The values a property sheet shares among its pages and its launcher while
// it is open: plain data, so that page logic and launchers can be tested
// without widgets. "Unchanged" in a sheet for several objects is -1 for
// numbers and choices, 0xFF for one-byte codes, an empty text or no font.

#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>

class CDrawObj;
class CShowCtrl;

struct EditSheetValues {
    CShowCtrl *engine = nullptr;
    CDrawObj *object = nullptr;      // the edited object; the first selected for several
    int multiSelection = 0;          // several objects are edited together
    int updateOffsets = 0;           // the decoration page changed the text offsets
    int mixed = 0;                   // the sheet of a mixed selection
    int dataSetMethod = -1;          // data set-up after a page break; -1 unchanged
    int dispPage = -1;               // page-display mode (signed 8-bit); -1 unchanged
    int crossDisp = -1;              // cross-table display; -1 unchanged
    int lastPageCode = -1;           // code of the page active last
    // The display type chosen on the display page (-1: unchanged or no page);
    // the launchers convert the position page's rectangle to it.
    int chosenDispType = -1;
    // The object's display type when the sheet was seeded (-1 for several).
    int objectDispType = -1;
    int dataSetChoice = -1;          // the display page's data set-up, -1 unchanged
    int objectKind = 0;              // kinds 3-7 of a line or free line; static text, chart
    int shapeCode = 0;               // kinds 3-6: shape; free line: open flag
    std::uint8_t sharpJoin = 0;
    int joinsAllowed = 0;            // the line page shows the sharp-join box
    QString condition;               // display-time macro; lines: the tag text
    QString loadMacro;               // a text field's load-time macro
    QString evenSpacing;             // count as decimal text; "NotSelect" in the mixed sheet
    QString rotation;                // whole degrees as decimal text
    int htmlTags = -1;
    int kinsoku = -1;
    struct Offset {
        std::uint8_t update = 0;
        std::uint8_t set = 0;        // 0: automatic
        std::int16_t x = 0;          // 0.1 mm
        std::int16_t y = 0;
    } offset;
    int fontHeight = 0;              // 0.1 mm; the grid's height for grids
    int fontWidth = 0;               // the grid's width
    QString accumulationTags;
    bool justCreated = false;        // opened right after the object was drawn
    // The design view's display offsets (0.1 mm) while it shows the page
    // shifted, else 0: the position and point pages show coordinates as the
    // rulers measure them.
    int viewOffsetX = 0;
    int viewOffsetY = 0;
    // What the chart pages pass one another while the chart's sheet is open.
    struct Chart {
        int kind = 0;                // GraphType
        int stockVariant = 0;        // KabukaType
        int upperLine = 0;           // the control-line page's flags, read by the series page
        int lowerLine = 0;
        // x, y and y2 minimum, maximum and step of the chart's last drawing.
        std::array<double, 9> autoScale{};
        int barColorType = 0;        // the plot-area page's bar colours, 1 item colours
        int anyBars = 0;             // some series is drawn as bars
        int colourType = 0;          // the designer's chart colour type: 0 17 colours, 1 5 colours
    } chart;
};
