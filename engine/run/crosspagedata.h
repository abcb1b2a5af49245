#pragma once
// The values of the cross-table page while a sheet is open: filled from a
// cross table (CrossPageDataOf) and sent back as requests
// (ApplyCrossTablePropsToSelection). Texts are what the page's edit boxes
// show; an empty text means "not set".

#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>

class CShowCtrl;
struct CrossSettings;

struct CrossPageData {
    int wrapParts = 0;          // split parts wrapped within the page
    int fixedEveryPage = 0;     // fixed part shown on every page
    int fixedColumns = 0;
    int titleRows = 0;
    int repeatColumns = 0;
    int splitTitleRow = 0;      // stored plus 1
    QString groupColumn;        // 1-based; empty when none
    struct Split {
        QString title;
        int column = -1;        // plus 1; -1 not set
        int textColour = 0;
        int bandColour = 0;
        std::uint8_t lineWidth = 0;
        std::uint8_t linePosition = 0;
        std::uint8_t mark = 0;
    };
    std::array<Split, 5> splits;
    int splitCount = 0;         // entries whose column is set
    int totalTitleRow = 0;
    QString totalEndText;
    QString columnLineWidth;    // empty when 0 or less, or none
    int lineBothEnds = 0;
    int widen = 0;
    COLORREF emphasisColour = COLORREF(-1);
    int emphasisTitleRow = 0;
    int verticalTitle = 0;
    QString emphasisEndText;
    std::array<std::uint8_t, 3> bytes{};
    std::array<std::int16_t, 10> shorts{};
    QString wrapGap;            // 0.1 mm; empty when below 0
};

// The page's values from cross table `index` (0 main, 1 sub); defaults when
// the form has none.
CrossPageData CrossPageDataOf(CShowCtrl &engine, int index);
// The page's values of a cross table's settings.
CrossPageData CrossPageDataFromSettings(const CrossSettings &settings);
// 86, 76, 77, 78, 79, 80 (row minus 1), 93, 91, 82 (-1 when empty or 0), 84,
// 92, 87, 90, 88 (-1 when empty or negative), 81 (column minus 1, -1 when empty).
void ApplyCrossTablePropsToSelection(CShowCtrl &engine, const CrossPageData &data);
