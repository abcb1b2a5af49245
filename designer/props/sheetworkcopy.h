#pragma once
// The property sheet's working copy: the column working copy of the engine
// (engine/table/design/columnworkcopy.h) with the set-up operations that
// fill it and the cross-table page block beside it. Also the small shared
// set-up helpers of the sheets: the label placement, the
// PDF417 ranges of the barcode page and the chart's series flag.

#include "designer/props/gridsheetcopy.h"
#include "engine/crosstable/design/crosssheet.h"
#include "engine/run/crosspagedata.h"
#include "engine/table/design/columnworkcopy.h"
#include "engine/table/design/tablesheet.h"
#include "platform/wintypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct SUBSIDI;

struct SheetColumnCopy : ColumnWorkCopy {
    CrossPageData cross;
    // The table sheet's copy of every table setting (the table and cross
    // table sheets' position, line, character and colour pages edit it).
    tabledesign::TableSheetCopy table;
    // The grid sheet's general, line, colour and text values.
    GridSheetCopy grid;
    // Where the shared column pages (data control, separators, title lines,
    // merged display) find their lists and facts: the record lists above
    // unless a launcher points them into its own copy (the table sheet does).
    struct CommonBinding {
        std::vector<CNTROL> *controls = nullptr;
        std::vector<KUGIRI> *separators = nullptr;
        std::vector<TYTLKEISENINFO> *titleLines = nullptr;
        std::vector<COLMKAZARI> *textDisplay = nullptr;  // none: no link column code
        const int *columnCount = nullptr;                // none: detailCount
        const int *titleHeight = nullptr;
        const int *splitCount = nullptr;                 // multi-row detail when above 0
        int editsGrid = 0;
    } common;
    // The cross table sheet's settings (its cross settings page edits them).
    crossdesign::CrossSheetState crossSheet;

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
    // Points the shared column pages at the table copy's lists (`table.s`)
    // and loads its merged display: the table and cross-table sheets.
    void BindCommonPagesToTable();
    void SetColumnTexts(int column, const QString &first, const QString &second,
                        const QString &third, const QString &fourth, int value);
};

// PDF417 values as the barcode page shows them and the encoder takes them:
// rows outside 3-90 become 3, columns outside 1-30 become 1, a level of 9 or
// more 0; -1 stays -1.
void ClampPdf417Values(int *rows, int *columns, int *level);
// 1 when any series carries its first flag (the marker field) set to 1.
int HasSeriesFirstFlag(const std::vector<SUBSIDI> &series);
// R placed against Q by modes 1-15 (form units, y up); other modes leave R.
RECT ComputeLabelRect(const RECT &r, const RECT &q, int mode);
