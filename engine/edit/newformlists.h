#pragma once
// The lists the new-form wizard hands to the loader's auto-layout: data
// items (columns of the test data file) and the groups of a single sheet.
// Plain data, no widgets.

#include <QString>

#include <array>
#include <vector>

// One data item.
struct GRPCSVDATA {
    int column = 0;     // 0-based field of a data line
    int textWidth = 0;  // twice the characters of the longer of caption and first value
    QString caption;    // the title line's text of the column
    QString baseName;   // the caption without sequence marks (grouping page only)
    bool operator==(const GRPCSVDATA &) const = default;
};

// One group of a single sheet, in tab order.
struct GRPDATA {
    int labelDisplay = 0;
    int outerFrame = 0;
    int tileMode = 0;       // shared by all groups
    int method = 0;         // 0 single, 1 set
    int arrangement = 0;    // 0 one below the other, 1 side by side
    std::array<int, 4> layoutWork{};  // the auto-layout's own
    int left = -1;          // neighbour group indexes, -1 none
    int right = -1;
    int upper = -1;
    int lower = -1;
    std::array<int, 4> reserved{};
    std::vector<GRPCSVDATA> items;
};
