#pragma once
// Strings a thread hands out again: a short text made, returned and dropped
// at once (a cell read to be drawn, an amount formatted to be stored) is
// written into one of the thread's few strings that nothing else holds any
// more, without an allocation. Returning the string shares it; while a
// holder keeps it, the thread writes into another.

#include <QString>

// A string of n units (n > 0) for the caller to fill at once through data()
// and return: one of the thread's strings that only the thread holds and
// whose room fits n (with little to spare, for a caller may keep it), else a
// new one that takes the place of one of them.
QString &ReusableString(qsizetype n);
