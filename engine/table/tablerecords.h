#pragma once
// The records of the table object: per-column settings, break levels, summary
// cells, the run-time overrides of data commands and the output pages. Columns
// are 0-based everywhere except the break columns of SYOUKEI (1-based).

#include "engine/model/fontref.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tablelimits {
constexpr int kColumns = 70;        // columns of each area
constexpr int kLevels = 8;          // break levels
constexpr int kSpareCells = 8;      // cells a row keeps after its detail columns
constexpr int kCells = kColumns + kSpareCells;
constexpr int kSegments = 4;        // segments of a break level
constexpr int kRatios = 10;         // ratio entries of a break level
constexpr int kBreakColumns = 8;    // break columns of a break level
constexpr int kMaxRows = 2100000000;
constexpr int kRowStep = 10000;     // the row store grows by this many rows
constexpr int kMaxAddSpace = 10;
constexpr int kCellTextLimit = 99;  // characters of a total-row cell
} // namespace tablelimits

// The unset colour of the records.
constexpr COLORREF kNoColor = COLORREF(-1);

struct FONTINFO {
    int nColumn = 0;
    FontRef font;
};

struct VERCOLORINFO {
    int nColumn = 0;
    COLORREF color = 0;
};

struct COLMKAZARI {
    int nColumn = 0;
    int nValue = 0;
};

struct COLMOFFSET {
    int nColumn = 0;
    int bInUse = 1;
    int x = 0;  // 0.1 mm
    int y = 0;
};

struct KUGIRI {
    int nColumn = 0;
    int nDigits = 0;   // decimal digits
    int nOffset = 0;   // offset from the right edge, in digits
    COLORREF color = 0;
};

struct TYTLKEISENINFO {
    int nColumn = 0;   // first title column
    int nCount = 0;    // title columns the caption spans
    int nHeight = 0;   // band height (0.1 mm)
    int nWidth = 0;    // line width
    COLORREF color = 0;
    QString text;
};

struct CNTROL {
    int nColumn = 0;
    int nKind = 0;     // 1 picture, 2 date, 3 barcode, ... 10 running total, 11
    int nNumber = 0;   // rounding code of a picture: digits * 10 + mode
    int bT = 0;
    int bZ = 0;
    QString text;
};

// One ratio entry of a break level: columns 1-based, 0 ends the list.
struct RATIOENTRY {
    int nTotalColumn = 0;
    int nRatioColumn = 0;
    int nBase = 0;     // 0 the level's own total, other values the grand total
    int nRule = 0;     // remainder: 0 none, 1 the largest ratio, 2 the last row
};

// One break level.
struct SYOUKEI {
    int nLevel = 0;
    std::array<int, tablelimits::kBreakColumns> breakColumns{};  // 1-based, 0 ends
    QString caption;           // "%s" receives the key of the last break column
    int nCaptionColumn = 9999; // 9999 = not set
    int nCaptionWidth = 0;     // cells the caption joins
    int nCaptionAlign = 0;
    int nCaptionFont = -1;     // G
    int nCaptionDeco = 0;      // H
    COLORREF textColor = kNoColor;  // T
    COLORREF fillColor = kNoColor;  // P
    int nRowFont = -1;         // F
    int nRowDeco = 0;          // K
    int nSegmentCount = 0;     // S % 100; 0 counts as 1
    int nSegmentColumn = 0;    // S / 100
    std::array<std::int8_t, tablelimits::kColumns> calc{};  // 0 none, 1 sum ... 5 minimum
    int nCalcKind = 0;         // Y: 0 sum ... 4 minimum, 9 per column
    int nLineWidth = -1;       // D
    int bPageBreak = 0;        // B
    std::array<RATIOENTRY, tablelimits::kRatios> ratios{};
    friend bool operator==(const SYOUKEI &, const SYOUKEI &) = default;
};
inline bool operator==(const RATIOENTRY &a, const RATIOENTRY &b)
{
    return a.nTotalColumn == b.nTotalColumn && a.nRatioColumn == b.nRatioColumn
           && a.nBase == b.nBase && a.nRule == b.nRule;
}

// One summary cell's calculation.
struct BOTTOMSUM {
    int nKind = 0;     // 0 none, 1 sum of a detail column, 2 expression
    int nColumn = 0;   // source column
    QString format;
    int nRound = 0;
    double pageSum = 0;
    double totalSum = 0;
    double groupSum = 0;
    QString expression;
};

// Run-time overrides (data commands, column macros, total rows).
struct COLMCOLORINFO {
    int nColumn = -1;  // -1 every column of the row
    int nExtra = -1;
    int nRow = 0;
    COLORREF color = 0;
};

struct HORIZINFO {
    int nRow = 0;
    int nValue = 0;
};

struct COLMKETUGO {
    int nRow = 0;
    int nFirst = 0;
    int nCount = 0;
    COLORREF textColor = kNoColor;
    COLORREF fillColor = kNoColor;
    int nAlign = -1;
    int nOrigin = 0;   // 1 caption of a total row
};

struct TABLEFONTITEM {
    int nColumn = -1;
    int nRow = 0;
    int nValue = 0;
};

struct TEXT_ITEM {
    int nKey = 0;
    int nColumn = 0;
    QString text;
};

struct HIDECOLM {
    int nFirstRow = 0;
    std::array<std::uint8_t, tablelimits::kColumns> flags{};
};

// Closed totals of a "Table.sum(" reference group.
struct SUMMACRO {
    int nKind = 1;
    int nColumn = 0;
    int nGroup = 0;
    int nCount = 0;
    double sum = 0;
    double max = 0;
    double min = 0;
};
