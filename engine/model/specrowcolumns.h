#pragma once
// The column row groups of the report that grids, tables and cross tables
// share: column fonts, detail offsets, character counts, per-column text
// options, thousands separators, merging and column display kinds. Each
// kind hands its own records over in these neutral shapes.

#include "engine/model/specrows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CDrawObj;
class CFont;

namespace specreport {

// The three kinds spell a few labels differently.
enum class ColumnStyle { Grid, Table, Cross };

struct ColumnFont {
    int column = 0;  // from 0
    const CFont *font = nullptr;
};

struct ColumnOffset {
    int column = 0;
    bool set = false;
    int x = 0;
    int y = 0;
};

// Per-column values of vertical writing, rich-text tags and line-break rules.
struct TextOptions {
    int columns = 0;
    std::function<int(int column)> vertical, richText, lineRules;
};

struct MergeSetting {
    int start = 0;
    int end = 0;
    int interval = -1;   // below 0: no merging
    int secondStart = 0; // tables: a second merge when above 0
    int secondEnd = 0;
    int single = -1;     // cross tables: an individual merge column when 0 or more
};

// A column control: 1 number, 2 date, 3 barcode, 4 image, 5 mark when empty,
// 6 shrink, 7 row link, 8 load macro, 9 draw macro, 10 running total.
struct ColumnControl {
    int column = 0;
    int kind = 0;
    int digits = 0;      // number: the digit byte (position * 10 + rounding)
    QString text;
    bool shrinkToFrame = false;
};

// The digit byte split into its position (tens) and rounding (units).
struct DigitSetting {
    int tens = 0;
    int units = 0;
};
DigitSetting splitDigits(int value);

QString columnFontsText(const QString &label, const std::vector<ColumnFont> &fonts);
QString detailOffsetText(const std::vector<ColumnOffset> &offsets);
QString characterCountsText(const int *lengths, int count);
QStringList textOptionRows(const QString &prefix, const TextOptions &options, ColumnStyle style);
QString thousandsText(const std::vector<int> &columns);
QString mergeText(const MergeSetting &merge, ColumnStyle style);
QStringList controlRows(const QString &prefix, const std::vector<ColumnControl> &controls,
                        ColumnStyle style);

// The value of the first entry of a per-column list for `column`, else 0.
template <class List, class Column, class Value>
int firstValueOf(const List &list, int column, Column columnOf, Value valueOf)
{
    for (const auto &entry : list)
        if (columnOf(entry) == column)
            return valueOf(entry);
    return 0;
}

// "%06x" of a colour as stored (an unset colour prints all its bits).
QString hex6(qint64 colour);

} // namespace specreport
