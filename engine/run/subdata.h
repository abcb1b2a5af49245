#pragma once
// The data sets that grids and charts of a control form's stretch read from
// files beside the run's data file ("data_@2@.csv", or "data_@name@.csv"),
// kept per stretch so that the forms can be fed again when their pages are
// drawn.

#include "engine/data/dataengine.h"

#include <QStringList>

#include <optional>
#include <vector>

// What an object reads: its data-source number and its options and names.
struct SubDataSource {
    int kind = 1;          // 1 grid, 2 chart
    int number = 0;        // the data-source number
    SubDataTarget target;  // tag, data name and the reading options
};

// One object's data set as read.
struct SubDataEntry {
    SubDataSource source;
    QStringList lines;     // the file's lines, trailing blanks cut
};

class CGraphObj;

// The data set a chart reads: its additional-CSV number (CsvAddType above 0)
// with its file name (AddCsvName) and options; none for number 0. Lines of
// the set are items when the chart takes its series by column
// (DataDirection 0), series otherwise; the CSV's item and series names
// become the tick-label and axis-label options of the chart's data lines.
std::optional<SubDataSource> ChartSubDataSource(const CGraphObj &chart);

// Rows and columns exchanged: line j holds field j of every line, as wide
// as the first line (shorter lines give empty fields).
std::vector<QStringList> SwapSubDataAxes(const std::vector<QStringList> &rows);

// The data sets of one stretch of pages.
struct ADDCSVDATINFO {
    static constexpr int kMaxEntries = 5;
    static constexpr int kMaxLineLength = 4000;
    int nFirstPage = 1;
    std::vector<SubDataEntry> entries;
};
