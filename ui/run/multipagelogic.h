#pragma once
// The multi-page form dialog's logic ("マルチページフォーム"), without
// widgets: its ten rows as the list shows them, the multi-row flag, when the
// one-page box may be set, and the form entries OK builds from the rows.

#include "engine/model/formrecords.h"

#include <QString>

#include <array>
#include <vector>

namespace rundialogs {

struct MultiPageRow {
    QString name;          // empty: an empty row
    bool single = false;   // "単票"
    bool onePage = false;  // "○"
};

class MultiPageLogic {
public:
    static constexpr int kRows = 10;
    static QString Title() { return QStringLiteral("マルチページフォーム"); }
    static QString SingleText() { return QStringLiteral("単票"); }
    static QString OnePageText() { return QStringLiteral("○"); }
    static QString NoSetNote() { return QStringLiteral("設定無しは１行毎で表示"); }

    // The rows the engine's entries show (a kind -1 entry as single sheet),
    // filled up to ten.
    static std::array<MultiPageRow, kRows> RowsOf(const std::vector<CTRLFORM> &entries);
    // 1 when a row with a form name is not a single sheet.
    static int MultiRowFlag(const std::array<MultiPageRow, kRows> &rows);
    // The one-page box of a row may be set only on a single sheet, and only
    // with several rows per form or a break column.
    static bool OnePageEnabled(const MultiPageRow &row, int multiRow, bool breakColumnSet);
    // What OK keeps: one entry per named row, numbered from 1 in row order,
    // ".qvf" added to a name without a dot; kind 2 one page, 1 single
    // sheet, 0 otherwise.
    static std::vector<CTRLFORM> Entries(const std::array<MultiPageRow, kRows> &rows);
};

}  // namespace rundialogs
