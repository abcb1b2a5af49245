#pragma once
// The column working copy of a property sheet: the settings of a table,
// grid or cross table that their pages edit while the sheet is open, for at
// most 70 columns, with the set-up operations that fill it and the rule that
// keeps title-row and summary widths in step with the detail columns. Also
// the small shared set-up helpers of the sheets: the label placement, the
// PDF417 ranges of the barcode page and the chart's series flag.

#include "engine/run/crosspagedata.h"
#include "engine/table/tablerecords.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct SUBSIDI;

struct SheetColumnCopy {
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

    CrossPageData cross;

    // ---- set-up operations (counts above 70 are cut to 70)
    void SetSheetTableBasics(const std::array<int, 7> &values) { tableValues = values; }
    void SetSheetColumnTitles(int count, const QString *titleTexts, const std::uint8_t *first,
                              const std::uint8_t *second, const std::int16_t *widths);
    void SetSheetColumnFlags(int count, const std::uint8_t *first, const std::int16_t *widths,
                             const std::uint8_t *second);
    // which 0, 1 or 2; any other copies nothing. Returns the length.
    int SetSheetByteArray(int which, int length, const std::uint8_t *bytes);
    void SetSheetShortArrays(int count, const std::int16_t *list, int count2,
                             const std::int16_t *list2a, const std::int16_t *list2b);
    void SetSheetMergeData(int start, int end, int interval, int lineKind, int width,
                           int start2, int end2);
    void SetColumnTexts(int column, const QString &first, const QString &second,
                        const QString &third, const QString &fourth, int value);

    // A detail column's width changed from `oldWidth` to `newWidth`: the
    // title-row and summary columns whose right edge first reaches the
    // changed column's right edge change by the same amount.
    void PropagateColumnWidth(int column, int oldWidth, int newWidth);
};

// PDF417 values as the barcode page shows them: rows outside 3-30 become 3,
// columns outside 1-90 become 1, a level of 9 or more 0; -1 stays -1.
void ClampPdf417Values(int *rows, int *columns, int *level);
// 1 when any series carries its first flag (the marker field) set to 1.
int HasSeriesFirstFlag(const std::vector<SUBSIDI> &series);
// R placed against Q by modes 1-15 (form units, y up); other modes leave R.
RECT ComputeLabelRect(const RECT &r, const RECT &q, int mode);
