#pragma once
// What the Excel device collects of the chart objects of the pages it draws:
// per chart name the column blocks of its data sheet, per series the place and
// description of the chart, from which the workbook's native charts are built
// when the workbook is finished.

#include "engine/chart/graphrecords.h"

#include <QString>

#include <array>
#include <vector>

namespace output::excel {
struct XlsChartFont;
}

namespace excel {

// One chart name: its data blocks on its own data sheet.
struct GRAPHINF {
    static constexpr int kMaxSeries = 50;
    static constexpr int kMaxBlocks = 1000;

    int blockCount = 1;
    int headerCount = 0;
    int rowCount = 0;
    int firstColumn = 1;  // 1-based, of the current block
    int firstRow = 0;
    int reserved = 0;
    int seriesCount = 0;
    std::array<int, kMaxSeries> valueCounts{};
    std::array<int, kMaxBlocks> blockColumns{};  // 1-based first column of block 1, 2, ...
    int full = 0;          // 0, or the first block number that got no room
    int registration = 0;  // 0-based: the data sheet's number among the charts
    QString name;
};

// One series of one chart placement.
struct GRAPHPOS {
    int block = 0;   // from 1
    int series = 0;  // from 1; 1 starts a chart
    GRAPHEXCELINF description;
    int firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;  // sheet cells, 0-based
    // The output sheet, counted from the last one (sheets are added in front).
    int sheetFromEnd = 1;
    QString name;
};

struct ChartRecords {
    std::vector<GRAPHINF> infos;
    std::vector<GRAPHPOS> positions;
    int reservedSheets = 0;  // data sheets the workbook was opened with
    int columnLimit = 16383;
    int seriesCounter = 0;
    int headerCount = 0;

    GRAPHINF *find(const QString &name);
};

// A font of a chart from a chart object's font fields: height in 0.1 mm,
// flags 1 bold, 2 italic, 4 underline, 8 strike.
void SetChartFont(output::excel::XlsChartFont &font, const QString &face, int height,
                  int colour, int flags);

} // namespace excel
