#pragma once
// One table column's settings held apart from the table: what the column
// move takes from one detail column to put into another. Every value that is
// not found keeps its "not set" mark: -1 for numbers, 255 for the byte
// attributes, no entries for the per-column lists.

#include "engine/table/tablerecords.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class FormDocument;

// The title column above detail column `column`, from the columns' widths
// (spans): the detail columns before it start at S = sum of (span + 1); the
// title columns are walked adding (span + 1) to a running end E: E equal to
// S after title i gives i + 1, E beyond S gives i. When the title columns
// run out first, `column` itself.
int TitleColumnAbove(const std::vector<int> &detailSpans, const std::vector<int> &titleSpans,
                     int column);

struct TableColumnBuffer {
    // The per-column value lists of the table (COLMKAZARI entries), in order.
    enum ValueList { TitleVpos, TitleDrawType, Vpos, DrawType, Vertical, DrawMode, Kinsoku,
                     ValueListCount };

    int column = -1;              // the detail column captured
    int dataColumn = -1;          // bound data column (0-based), -1 none
    int width = -1;               // half-width characters
    int align = -1;
    std::uint8_t verticalLine = 255;
    std::uint8_t fontDecoration = 255;
    std::uint8_t breakFlag = 255;
    int titleColumn = -1;
    QString titleText;
    std::uint8_t titleAlign = 255;
    std::uint8_t titleVerticalLine = 255;
    std::uint8_t titleFontDecoration = 255;
    // The lists' values for the column (-1 none).
    std::array<int, ValueListCount> values{-1, -1, -1, -1, -1, -1, -1};
    COLORREF textColour = kNoColour;
    COLORREF backColour = kNoColour;
    std::vector<FONTINFO> fonts;           // detail fonts of the column
    std::vector<KUGIRI> separators;
    std::vector<CNTROL> controls;          // every text entry of the column
    std::vector<COLMOFFSET> offsets;

    static constexpr COLORREF kNoColour = 0xFFFFFFFF;
};

// Column `column` of the form's table (an empty buffer without a table or
// for a column outside it).
TableColumnBuffer CaptureTableColumn(const FormDocument &doc, int column);
