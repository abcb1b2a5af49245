#pragma once
// The column working copy: the column settings of a table, grid or cross
// table as a property sheet's pages or a column command edit them, for at
// most 70 columns, and the rule that keeps the title-row and summary widths
// in step with the detail columns. Plain data, so that the table's own
// operations reach what the sheet holds; the sheet adds its set-up calls.

#include "engine/table/tablerecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct ColumnWorkCopy {
    static constexpr int kColumns = 70;
    static constexpr int kLongText = 500;
    static constexpr int kShortText = 50;
    static constexpr int kMiddleText = 255;

    // Per-column texts (cut to their limits by SetColumnTexts).
    struct ColumnTexts {
        QString first;       // at most 500 characters
        QString second;      // at most 500
        QString third;       // at most 50
        QString fourth;      // at most 255
        int value = 0;
    };
    std::array<ColumnTexts, kColumns> texts;

    // Record lists copied from the object.
    std::array<std::vector<VERCOLORINFO>, 6> colours;
    std::array<std::vector<FONTINFO>, 3> fonts;
    std::array<std::vector<COLMKAZARI>, 9> decorations;
    std::vector<SYOUKEI> subtotals;
    std::vector<TYTLKEISENINFO> titleLines;
    std::vector<CNTROL> controls;
    std::vector<KUGIRI> separators;
    std::vector<COLMOFFSET> offsets;

    struct TitleColumn {
        QString title;
        int width = 0;
        std::uint8_t first = 0;
        std::uint8_t second = 0;
    };
    int titleCount = 0;
    std::array<TitleColumn, kColumns> titles;

    struct DetailColumn {
        std::uint8_t first = 0;
        std::int16_t width = 0;
        std::uint8_t second = 0;
    };
    int detailCount = 0;
    std::array<DetailColumn, kColumns> details;

    std::array<std::array<std::uint8_t, kColumns>, 3> byteLists{};

    int positionCount = 0;
    std::array<std::int16_t, kColumns> positions{};
    int positionCount2 = 0;
    std::array<std::int16_t, kColumns> positions2a{};
    std::array<std::int16_t, kColumns> positions2b{};

    struct SummaryColumn {
        QString text;
        std::uint8_t first = 0;
        std::int16_t width = 0;
        std::uint8_t second = 0;
        int number = 0;
        QString recordText;
        int number2 = 0;
        int number3 = 0;
        QString recordText2;
    };
    int summaryCount = 0;
    std::array<SummaryColumn, kColumns> summaries;

    std::array<int, 7> tableValues{};

    // Merged display: columns 1-based; interval -1 off, 0 variable, n fixed.
    struct Merge {
        int start = 0;
        int end = 0;
        int interval = 0;
        int lineKind = 0;
        QString width;      // empty when not set
        int start2 = 0;
        int end2 = 0;
    } merge;

    // A detail column's width changed from `oldWidth` to `newWidth`: the
    // title-row and summary columns whose right edge first reaches the
    // changed column's right edge change by the same amount.
    void PropagateColumnWidth(int column, int oldWidth, int newWidth);
};
