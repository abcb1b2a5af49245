// The chart's data feeds: every value, label and name that reaches a chart
// passes AddDataRecord, SetSeriesName or SetItemLabels; a grid-linked chart
// is refilled from its grid's group each time it is drawn (LoadGridData).

#include "engine/chart/graphobj.h"

#include "engine/base/numtext.h"
#include "engine/model/printinfo.h"

#include <algorithm>

namespace {

// A grid cell longer than this is no value (the link's text buffers).
constexpr int kGridCellLimit = 20;
// The grid link reads at most this many cells of a row or, in direction 2,
// of a whole group.
constexpr int kGridCellBuffers = 50;

// The bound end is inclusive: first 1 and end 3 add three labels. New labels go to the back of the
// list, so labels of different keys don't stand in key order.
void replaceLabels(std::vector<LABEL_ITEM> &labels, int key, const QString *fields, int first,
                   int end)
{
    // The run of labels under the key, from the first one found, goes.
    auto start = std::find_if(labels.begin(), labels.end(),
                              [key](const LABEL_ITEM &l) { return l.Key == key; });
    if (start != labels.end()) {
        auto stop = std::find_if(start, labels.end(),
                                 [key](const LABEL_ITEM &l) { return l.Key != key; });
        labels.erase(start, stop);
    }
    for (int i = first; i <= end; ++i)
        labels.push_back({key, fields[i]});
}

} // namespace

// Stores fields under a data key. Series -1 means item labels; otherwise set 0 goes to the X
// values and any other set to the Y values. Depending on take, the call either replaces the whole
// run of the key or appends a single field to it. Returns 0 when the input is refused and 1 when
// it was stored.
int CGraphObj::AddDataRecord(int series, int set, int first, int, const QString *fields,
                             int fieldCount, PrintInfo *runState, int mode, int keyOverride)
{
    GRAPH_SETTING &s = Data.Setting;
    if (!fields || first < 0 || first >= fieldCount)
        return 0;
    // With SeriesByName the series number passed in is ignored: the text in the name column
    // selects the first series of that name, and a record with an unknown name is refused.
    if (s.SeriesByName) {
        const int column = s.SeriesNameColumn;
        if (column < 0 || column >= fieldCount)
            return 0;
        auto it = std::find_if(Data.Series.begin(), Data.Series.end(),
                               [&](const SUBSIDI &e) { return e.Name == fields[column]; });
        if (it == Data.Series.end())
            return 0;
        series = int(it - Data.Series.begin());
    }
    if (series >= chart::kMaxSeries || series < -1)
        return 0;
    const int kind = s.GraphType;
    if (series > 0 && (kind == chart::kPie || kind == chart::kDoughnut || kind == chart::kBand))
        return 0;
    // MaxSeries is the highest index seen, not a count; PrepareBarData uses it as a bound for its
    // loops.
    MaxSeries = std::max(MaxSeries, series);

    const int recordIndex = runState ? runState->nDataRow : 0;
    const int layout = runState ? runState->nLayout : 0;
    // An explicit override wins, then CsvAddType 2 or more puts all records under key 1. Otherwise
    // charts on a layout other than 0, or with data per record, use the record number plus one:
    // record 0 has key 1.
    int key = 1;
    if (keyOverride != -1)
        key = keyOverride;
    else if (s.CsvAddType >= 2)
        key = 1;
    else if (layout != 0 || s.PerRecordData)
        key = recordIndex + 1;
    s.DataKey = std::int16_t(key);

    // A grid-linked chart takes its values from the grid, so feeds with a mode above 0, such as
    // the single fields from SetItemLabels, are turned away.
    const bool gridLinked = !Data.GridName.isEmpty();
    if (gridLinked && mode > 0)
        return 0;

    // The number of fields that make up a complete run; 0 means that just the field at first is
    // appended.
    int take = 0;
    if (mode == 0) {
        if (gridLinked)
            take = fieldCount;
        else if (s.DataDirection == 1)
            take = s.ValueLimit > 0 && s.ValueLimit < fieldCount ? s.ValueLimit : fieldCount;
    } else if (mode == 1) {
        take = fieldCount;
    }
    // The last index, inclusive and kept within the record: first 1, take 3 and ten fields give 3,
    // so fields 1 to 3 are read.
    const int end = take > 0 ? std::min(first + take, fieldCount) - 1 : first;

    if (series == -1) {
        if (take > 0)
            replaceLabels(Data.ItemLabels, key, fields, first, end);
        else
            Data.ItemLabels.push_back({key, fields[first]});
        return 1;
    }

    std::vector<GRAPHDATA_ITEM> &runs =
        (set == 0 ? Data.XValues : Data.YValues)[size_t(series)];
    if (take > 0) {
        GRAPHDATA_ITEM run;
        run.Key = key;
        for (int i = first; i <= end; ++i) {
            // An empty field still takes a slot. The fields 5, empty, 7 become three slots, and 7
            // stays at the third item.
            if (fields[i].isEmpty())
                run.Values.emplace_back();
            else
                run.Values.emplace_back(TextToNumber(fields[i]));
        }
        run.Count = std::int16_t(run.Values.size());
        // A run of the same key is replaced, not added to, so feeding the same record again
        // doesn't double its values.
        auto same = std::find_if(runs.begin(), runs.end(),
                                 [key](const GRAPHDATA_ITEM &r) { return r.Key == key; });
        if (same != runs.end())
            *same = std::move(run);
        else
            runs.push_back(std::move(run));
        // The X values of the first series also serve as the item labels, as text. The
        // single-field path below does the same.
        if (set == 0 && series == 0)
            replaceLabels(Data.ItemLabels, key, fields, first, end);
        return 1;
    }

    const QString &field = fields[first];
    if (set == 0 && series == 0)
        Data.ItemLabels.push_back({key, field});
    // Kept apart for X and Y and for each series, it remembers the key of the last appended value.
    // A different key starts a new run; the same key extends the existing one.
    int &last = LastKey[size_t(set == 0 ? 0 : 1)][size_t(series)];
    // When a run is extended, an empty X field counts as 0, while an empty Y field leaves a gap.
    auto value = [&]() -> std::optional<double> {
        if (field.isEmpty())
            return set == 0 ? std::optional<double>(0.0) : std::nullopt;
        return TextToNumber(field);
    };
    if (last != key) {
        GRAPHDATA_ITEM run;
        run.Key = key;
        run.Count = 1;
        // The run is given a block of slots at once and Count says how many are in use, so the
        // size of Values is not the number of values here.
        run.Values.resize(chart::kRunSlots);
        run.Values[0] = field.isEmpty() ? std::nullopt : std::optional<double>(TextToNumber(field));
        runs.push_back(std::move(run));
        last = key;
        return 1;
    }
    for (GRAPHDATA_ITEM &run : runs) {
        if (run.Key != key)
            continue;
        // Count is 16 bits wide: a run stops growing at its largest count.
        if (run.Count >= INT16_MAX)
            continue;
        // The slots grow by another block before the write; without this the index Count would lie
        // past the end.
        if (run.Count >= run.Capacity())
            run.Values.resize(size_t(run.Capacity() + chart::kRunSlots));
        run.Values[size_t(run.Count)] = value();
        ++run.Count;
    }
    return 1;
}

// Names are kept by series index without holes. With two names present, naming series 4 first adds
// placeholders for series 2 and 3, numbered 3 and 4. A name that extends the list by exactly one
// is also stored under its key. An index out of range changes nothing, yet the result is 1 here
// too.
int CGraphObj::SetSeriesName(int series, const QString &name, int key)
{
    if (series < 0 || series >= chart::kMaxSeries)
        return 1;
    const int n = int(SeriesNames.size());
    if (series == n) {
        SeriesNames.push_back(name);
        KeyedSeriesNames.push_back({key, series, name});
    } else if (series < n) {
        SeriesNames[size_t(series)] = name;
    } else {
        for (int i = n; i < series; ++i)
            SeriesNames.push_back(QStringLiteral("系列_%1").arg(i + 1));
        SeriesNames.push_back(name);
    }
    return 1;
}

// Takes one line of a data table and passes it to AddDataRecord. GraphDataLineCount is the number
// of the line within the record and decides its part: names, labels, X or Y values. Horizontally a
// line is one series; vertically each field belongs to a different column and the series grow by a
// value per line.
int CGraphObj::SetItemLabels(const QString &, bool vertical, bool axisLabels, bool tickLabels,
                             int axisMode, int fieldCount, const QString *fields,
                             PrintInfo *runState)
{
    // Trailing empty fields are cut off, while empty ones between values count. A line with
    // nothing in it returns 0 and doesn't advance the line number.
    int n = 0;
    for (int i = 0; i < fieldCount; ++i) {
        if (!fields[i].isEmpty())
            n = i + 1;
    }
    if (n == 0)
        return 0;
    const int recordIndex = runState ? runState->nDataRow : 0;
    if (Data.Setting.CsvAddType < 2 && recordIndex != GraphDataRecord) {
        GraphDataLineCount = 0;
        GraphDataRecord = recordIndex;
    }
    const int c = GraphDataLineCount;
    if (!vertical) {
        int series = c;
        int set = 1;
        if (axisMode == 1) {
            series = c == 0 ? 0 : c - 1;
            set = c == 0 ? 0 : 1;
        } else if (axisMode == 2) {
            series = c / 2;
            set = c % 2 == 0 ? 0 : 1;
        } else if (tickLabels) {
            series = c - 1;
        }
        // With axis labels the first field is the series name, so the values start at field 1.
        const int first = axisLabels ? 1 : 0;
        AddDataRecord(series, set, first, 0, fields, n, runState, 0, -1);
        if (axisLabels && series >= 0)
            KeyedSeriesNames.push_back({recordIndex + 1, series, fields[0]});
    } else {
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const QString &v = fields[i];
            // The first line of a vertical table names the series. Its first field is the corner
            // above the label column and is passed over, so field 1 names series 0.
            if (axisLabels && c == 0) {
                if (i == 0)
                    continue;
                KeyedSeriesNames.push_back({recordIndex + 1, k, v});
                ++k;
                continue;
            }
            int series;
            int set;
            // k advances only on a Y value. In mode 2 the fields 0 to 3 are therefore X and Y of
            // series 0, then X and Y of series 1.
            if (axisMode == 1 && i == 0) {
                series = 0;
                set = 0;
            } else if (axisMode == 2 && i % 2 == 0) {
                series = k;
                set = 0;
            } else if (tickLabels && i == 0) {
                series = -1;
                set = 0;
            } else {
                series = k++;
                set = 1;
            }
            // Mode 2 leaves take at 0, so each field is appended to its series' run and the column
            // builds up line by line.
            AddDataRecord(series, set, 0, 1, &v, 1, runState, 2, -1);
        }
    }
    ++GraphDataLineCount;
    return 1;
}

// Refills a grid-linked chart for one key; a chart without a grid name keeps its data. The old
// data is cleared before the source is asked, so a missing grid leaves the chart empty instead of
// showing the values of the previous copy.
void CGraphObj::LoadGridData(const ChartPageContext &page, int key)
{
    if (Data.GridName.isEmpty())
        return;
    ClearData();
    ChartGridSource grid;
    if (!page.gridSource || !page.gridSource(Data.GridName, key, grid))
        return;
    const GRAPH_SETTING &s = Data.Setting;
    const int direction = s.DataDirection;
    auto cell = [&](int row, int column) -> QString {
        if (row < 0 || row >= int(grid.rows.size()))
            return {};
        const std::vector<QString> &cells = grid.rows[size_t(row)];
        if (column < 0 || column >= int(cells.size()))
            return {};
        const QString &text = cells[size_t(column)];
        // Direction 2 accepts cells of up to 20 characters, the others up to 19. A longer cell
        // reads as empty and so becomes a gap that keeps its position.
        const bool tooLong = direction == 2 ? text.size() > kGridCellLimit
                                            : text.size() >= kGridCellLimit;
        return tooLong ? QString() : text;
    };
    auto title = [&](int column) {
        return column >= 0 && column < int(grid.titles.size()) ? grid.titles[size_t(column)]
                                                               : QString();
    };
    const int rows = int(grid.rows.size());
    const int columns = std::max(0, grid.columnCount);
    const int skip = s.SkipFirstColumn ? 1 : 0;
    std::vector<QString> buffer;

    // Direction 0 makes every column a series. In header mode the first column read gives the X
    // values, or just the item labels when a column was skipped, and the following column is then
    // series 0.
    if (direction == 0) {
        for (int column = skip; column < columns; ++column) {
            const int position = column - skip;
            int series = position;
            int set = 1;
            if (s.HeaderMode) {
                if (position == 0) {
                    series = skip ? -1 : 0;
                    set = 0;
                } else {
                    series = position - 1;
                }
            }
            int start = 0;
            if (s.TakeSeriesNames && !(s.HeaderMode && position == 0)) {
                const int nameColumn = column;
                QString name;
                if (s.NamesFromGridTitles) {
                    name = title(nameColumn);
                } else {
                    name = cell(0, nameColumn);
                    start = 1;
                }
                KeyedSeriesNames.push_back({key, series, name});
            }
            buffer.clear();
            for (int row = start; row < rows && int(buffer.size()) < kGridCellBuffers; ++row)
                buffer.push_back(cell(row, column));
            // The key is passed as an override because there is no run state from which a record
            // number could be taken.
            if (!buffer.empty())
                AddDataRecord(series, set, 0, 0, buffer.data(), int(buffer.size()), nullptr, 0,
                              key);
        }
    } else if (direction == 1) {
        // Direction 1 makes every row a series. The columns before the values are added to the
        // limit: with a skipped column, a name column and ValueLimit 12, last is at most 14 and
        // columns 2 to 13 are read.
        const int nameShift = s.TakeSeriesNames ? 1 : 0;
        int last = columns;
        if (s.ValueLimit > 0)
            last = std::min(last, skip + nameShift + s.ValueLimit);
        last = std::min(last, skip + nameShift + kGridCellBuffers);
        // Here the grid's titles stand in for a header row; series -1 stores them as item labels
        // without creating X values.
        if (s.NamesFromGridTitles && s.HeaderMode) {
            buffer.clear();
            for (int column = skip + nameShift; column < last; ++column)
                buffer.push_back(title(column));
            if (!buffer.empty())
                AddDataRecord(-1, 0, 0, 0, buffer.data(), int(buffer.size()), nullptr, 0, key);
        }
        // Counted apart from the row, since a header row takes no series number: with a header,
        // row 1 is series 0.
        int series = 0;
        for (int row = 0; row < rows; ++row) {
            const bool header = row == 0 && s.HeaderMode && !s.NamesFromGridTitles;
            if (s.TakeSeriesNames && !header)
                KeyedSeriesNames.push_back({key, series, cell(row, skip)});
            buffer.clear();
            for (int column = skip + nameShift; column < last; ++column)
                buffer.push_back(cell(row, column));
            if (buffer.empty())
                continue;
            if (header) {
                AddDataRecord(0, 0, 0, 0, buffer.data(), int(buffer.size()), nullptr, 0, key);
            } else {
                AddDataRecord(series, 1, 0, 0, buffer.data(), int(buffer.size()), nullptr, 0,
                              key);
                ++series;
            }
        }
    } else if (direction == 2) {
        // Direction 2 reads the whole group into series 0, column by column: with three rows, the
        // first cell of the second column becomes item 4. Cells past the fiftieth are left out.
        buffer.clear();
        for (int column = skip; column < columns; ++column) {
            for (int row = 0; row < rows && int(buffer.size()) < kGridCellBuffers; ++row)
                buffer.push_back(cell(row, column));
        }
        if (!buffer.empty())
            AddDataRecord(0, 1, 0, 0, buffer.data(), int(buffer.size()), nullptr, 0, key);
    }
}
