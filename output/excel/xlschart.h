#pragma once
// Native chart parts of a workbook: the DrawingML chart text of one XlsChart,
// with its series data cached from the cells of the chart's data sheet, and
// the small builders (fills, lines, markers, text properties, data labels,
// axes) it is composed of. Every builder returns text; none changes the model.

#include "output/excel/xlsmodel.h"

#include <QRandomGenerator>
#include <QString>

namespace output::excel {

// Six upper-case hex digits, red first; -1 gives "FFFFFF".
QString ChartColourText(int colour);
// kind 0 none, 1 solid, 2 pattern, 3 gradient.
QString ChartFillText(int kind, int pattern, int colour, int colour2, int direction, int variant);
QString ChartLineText(double widthPoints, int dashKind, int colour);
QString ChartMarkerText(int style, int colour);
// orientation 0 horizontal, 1 stacked, 2 turned; rotation in tenths of a degree.
QString ChartTextProperties(const XlsChartFont &font, int orientation, int rotation);

// The pair of axis ids of one axis group, drawn from the save's random source.
struct ChartAxisIds {
    int first = 0;   // category or X value axis
    int second = 0;  // value axis
};
ChartAxisIds DrawChartAxisIds(QRandomGenerator &random);

// The whole chart part of `chart`; data cells are read from `book`.
QString ChartPartText(XlsWorkbook &book, const XlsChart &chart, QRandomGenerator &random);

// Adds "xl\charts\chart<number>.xml" for every chart frame of every sheet,
// numbered across the workbook in sheet order, and sets each sheet's
// chartPartBase. Returns the number of parts written.
int WriteChartParts(XlsWorkbook &book, QRandomGenerator &random);

} // namespace output::excel
