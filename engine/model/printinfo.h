#pragma once
// The engine's run-state block: the page information the engine fills before
// a page's objects are drawn, and the row bookkeeping that feeding data into
// objects reads and writes. Objects receive it by reference.

#include <cstdint>

struct PrintInfo {
    int nTotalPages = 0;
    int nPage = 0;                 // from 1
    std::uint8_t nLayout = 0;      // 0 normal, 1 sticker, 2 ladder, 4 cross tabulation
    int bBreakPages = 0;
    int nDataRow = 0;              // index of the current data row (row number = index + 1)
    int nLastAppendedRow = 0;      // the last row any object appended
    int nDataObjectCount = 0;      // counter used by hidden data objects of kind 1
    int bBreakEnd = 0;
    int bBreakStart = 0;
    int nTableEndShift = 0;        // 0.1 mm
    int nTableHeadShift = 0;       // 0.1 mm
    int nLadderFootEdge = 0;
    int bPageArray = 0;
    int nPageArrayPitch = 0;
    int nPageArrayShiftY = 0;
    std::int16_t nStickerCols = 0;
    std::int16_t nStickerRows = 0;
    int nStickerPitchX = 0;        // 0.01 mm
    int nStickerPitchY = 0;        // 0.01 mm
};
