#pragma once
// The drawing settings of a cross table that have lines of their own in its
// block, as the drawing uses them: rounded frame, per-column fonts,
// decorations, vertical writing, per-column draw types and vertical
// positions, fill patterns, title column colours, every-n-th row lines and the
// single merge column. Taken once per drawing from the settings' fields.

#include "engine/base/formgrammar.h"
#include "engine/crosstable/crosssettings.h"

#include <array>
#include <vector>

struct CrossStyle {
    // "round": corner size, then bits 0x01-0x08 round the corners (top-left,
    // top-right, bottom-right, bottom-left) and 0x10-0x80 leave out the top,
    // right, bottom and left sides.
    int round = 0;
    int roundFlags = 0;
    std::vector<CrossColumnValue> titleFonts;       // "TytlFont": column, font number
    std::vector<CrossColumnValue> bodyFonts;        // "MeiFont"
    std::vector<CrossColumnValue> vertical;         // "MojiTate" (not multiples of 10)
    std::vector<CrossColumnValue> richText;         // "DrawMode" (> 0)
    std::vector<CrossColumnValue> lineRules;        // "Kinsok" (> 0)
    std::vector<CrossColumnValue> titleDrawTypes;   // "TYTLDRAWCOLMTYP"
    std::vector<CrossColumnValue> drawTypes;        // "DRAWCOLMTYP"
    std::vector<CrossColumnValue> vpos;             // "COLMVPOS"
    std::vector<CrossColumnValue> titleVpos;        // "TYTLCOLMVPOS"
    int titleMainStyle = 0;                         // "TytlMainFontKazari"
    // "tytlFontKazari" and "FontKazari": style bits per column, -1 = the font's own.
    std::array<int, crosslimits::kSlots> titleStyles;
    std::array<int, crosslimits::kSlots> bodyStyles;
    int titleFill = 0, detailFill = 0, bandFill = 0;  // "TYTLAMI", "AMI", "BANDAMI"
    std::vector<CrossColorPair> titleTextColors;    // "TytlClmTxColor"
    std::vector<CrossColorPair> titleFillColors;    // "TytlClmPsColor"
    // "NGyoCnt": every n-th row separator takes this width and kind (255 = unset).
    int everyN = 0, everyNWidth = 255, everyNKind = 255;
    int singleMerge = 0;                            // "SinglMarg"
    int samePages = 0;                              // "SamePg": one area for every page

    CrossStyle();
};

CrossStyle CrossStyleOf(const CrossSettings &settings);

// The values of a kept line after its key ("//" or nothing: none); they
// point into `line`.
std::vector<formfile::RecordValue> CrossKeptLineValues(const QString &line);

// The value of the first entry of the column, else `fallback`.
int CrossColumnLookup(const std::vector<CrossColumnValue> &list, int column, int fallback);
