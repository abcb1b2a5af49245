#pragma once
// The data sets that grids and charts of a control form's stretch read from
// files beside the run's data file ("data_@2@.csv", or "data_@name@.csv"),
// kept per stretch so that the forms can be fed again when their pages are
// drawn.

#include "engine/data/dataengine.h"

#include <QStringList>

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

// The data sets of one stretch of pages.
struct ADDCSVDATINFO {
    static constexpr int kMaxEntries = 5;
    static constexpr int kMaxLineLength = 4000;
    int nFirstPage = 1;
    std::vector<SubDataEntry> entries;
};
