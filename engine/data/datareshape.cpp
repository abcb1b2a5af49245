// Read-time reshaping of data files: sorting, transposing, packing and
// unpacking. Each pass rebuilds lines in the reader's own dialect and hands
// them to ProcessDataLine with fresh line numbers, so commands, distribution
// and the error list work on them as on plain lines. Rebuilt lines are kept
// whole at any length.

#include "engine/data/datafilereader.h"

#include "engine/data/csvsplit.h"
#include "engine/data/datafilereader_p.h"
#include "platform/cnumber.h"

#include <algorithm>
#include <vector>

namespace {

// Repetitions of a packed group the form may ask for.
constexpr int kMaxRepetitions = 300;

// A value of two backslashes marks an empty cell of an unpacked group.
bool isEmptyCell(const QString &value)
{
    return value.isEmpty() || value == QStringLiteral("\\\\");
}

// A line too short for the index reads as empty there, so the passes can copy fixed column ranges
// without testing each line's length.
QString fieldAt(const QStringList &fields, qsizetype index)
{
    return index >= 0 && index < fields.size() ? fields[index] : QString();
}

struct SortKey {
    int field = 0;       // from 0
    int kind = 0;        // 0 text, 1 number, other: ignored
    bool descending = false;
};

// Key values are read once per line, so comparing needs no more splitting or parsing. Both vectors
// run parallel to the key list; keys that are not number keys hold 0.0 to keep the indexes equal.
struct SortRow {
    QString line;
    std::vector<QString> texts;   // one per key
    std::vector<double> numbers;  // one per key, read for number keys only
};

} // namespace

// The sort and swap passes use this; pack and unpack read headingLineCount directly. In layout
// mode 4 the cross heading rows stay with the data: 3 heading lines with 1 cross row set 2 aside.
// A control form of type 1 to 3 whose skip count is above 0 but not above the cross rows gives 0,
// whatever the heading count.
int CTestDataDlg::HeadingLinesSetAside() const
{
    const int crossRows = m_settings.layoutMode == 4 ? m_settings.crossHeadingRows : 0;
    int aside = m_settings.headingLineCount - crossRows;
    // A control form's own skip count decides whether there are heading lines.
    if (m_settings.controlFormType >= 1 && m_settings.controlFormType <= 3
        && m_settings.controlFormSkipCount > 0
        && m_settings.controlFormSkipCount - crossRows <= 0)
        aside = 0;
    return std::max(0, aside);
}

// Pack and unpack rely on these bounds without testing them: the end is not before the start, so
// the group is at least 1 field wide, and unpacking divides by that width. Both passes cut the
// repetitions to kMaxRepetitions themselves.
bool CTestDataDlg::ReshapeGroupValid() const
{
    const int s = m_settings.groupStart;
    const int e = m_settings.groupEnd;
    return s >= 1 && e >= s && e <= csvsplit::kMaxDataFields && m_settings.maxRepetitions >= 1;
}

// Reads the whole data set before handing on a line, since the last line may sort first. Headings
// go out first, then the rows, numbered together from 1; the result is the last number used.
int CTestDataDlg::RunSortPass(LineSource &source, int dataSet)
{
    std::vector<SortKey> keys;
    // Six triples of column, kind and descending flag. The first column of 0 or less ends the
    // list, so a key after a gap is not used. The triple 3, 1, 1 becomes field 2, by number,
    // descending.
    for (size_t k = 0; k < 6; ++k) {
        const int column = m_settings.sortKeys[k * 3];
        if (column <= 0)
            break;
        keys.push_back({column - 1, m_settings.sortKeys[k * 3 + 1],
                        m_settings.sortKeys[k * 3 + 2] != 0});
    }
    const int aside = HeadingLinesSetAside();
    QStringList headings;
    std::vector<SortRow> rows;
    // Split here, not in the reader's record: processing a line refills that.
    QStringList fields;
    QString line;
    int readCount = 0;
    while (NextDataLine(source, dataSet, line, readCount)) {
        if (headings.size() < aside) {
            headings.append(line);
            continue;
        }
        QString work = line;
        if (SplitDataLine(fields, csvsplit::kMaxDataFields, work) == 0)
            continue;
        SortRow row;
        row.line = std::move(line);
        row.texts.reserve(keys.size());
        row.numbers.reserve(keys.size());
        for (const SortKey &key : keys) {
            row.texts.push_back(fieldAt(fields, key.field));
            row.numbers.push_back(key.kind == 1 ? platform::parseLeadingDouble(row.texts.back())
                                                : 0.0);
        }
        rows.push_back(std::move(row));
    }
    // A stable sort keeps lines with equal keys in file order.
    std::stable_sort(rows.begin(), rows.end(), [&](const SortRow &a, const SortRow &b) {
        // The first key that differs decides. With no keys this returns false for each pair, and
        // the file order stays.
        for (size_t k = 0; k < keys.size(); ++k) {
            int cmp = 0;
            if (keys[k].kind == 0) {
                // Text compares by character code: "10" comes before "9" and "B" before "a". Under
                // a number key, 10 comes after 9.
                const int c = QStringView(a.texts[k]).compare(b.texts[k], Qt::CaseSensitive);
                cmp = c < 0 ? -1 : (c > 0 ? 1 : 0);
            } else if (keys[k].kind == 1) {
                cmp = a.numbers[k] < b.numbers[k] ? -1 : (a.numbers[k] > b.numbers[k] ? 1 : 0);
            }
            if (cmp != 0)
                return keys[k].descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    int number = 0;
    for (QString &heading : headings)
        ProcessDataLine(++number, dataSet, std::move(heading));
    for (SortRow &row : rows)
        ProcessDataLine(++number, dataSet, std::move(row.line));
    return number;
}

// Turns columns into lines: the rows a,b then 1,2 then 3,4 go out as a,1,3 and b,2,4. Headings go
// out first, unturned. The rows are all held in memory, because each output line needs a field
// from each of them.
int CTestDataDlg::RunSwapPass(LineSource &source, int dataSet)
{
    const int aside = HeadingLinesSetAside();
    QStringList headings;
    std::vector<QStringList> rows;
    qsizetype width = -1;
    // Split here, not in the reader's record: processing a line refills that.
    QStringList fields;
    QString line;
    int readCount = 0;
    while (NextDataLine(source, dataSet, line, readCount)) {
        if (headings.size() < aside) {
            headings.append(line);
            continue;
        }
        const int count = SplitDataLine(fields, csvsplit::kMaxDataFields, line);
        if (count == 0)
            continue;
        // The first data line with fields sets the width. Longer lines are cut to it and shorter
        // ones padded, so rows[r][column] below exists for each row.
        if (width < 0)
            width = count;
        QStringList row = fields.mid(0, width);
        while (row.size() < width)
            row.append(QString());
        rows.push_back(std::move(row));
    }
    int number = 0;
    for (QString &heading : headings)
        ProcessDataLine(++number, dataSet, std::move(heading));
    for (qsizetype column = 0; column < width; ++column) {
        QString out;
        for (size_t r = 0; r < rows.size(); ++r)
            AppendField(out, r == 0, rows[r][column], m_bTsv);
        ProcessDataLine(++number, dataSet, std::move(out));
    }
    return number;
}

// Joins neighbouring lines with equal break values. With group 2 to 3, break column 1 and 3
// repetitions, the lines A,x,1 then A,y,2 then B,z,3 give A,x,1,y,2,, and B,z,3,,,, as output.
// Without break columns, only the repetition limit ends a packed line.
int CTestDataDlg::RunPackPass(LineSource &source, int dataSet)
{
    const int headings = m_settings.headingLineCount;
    const qsizetype groupFirst = m_settings.groupStart - 1;
    const qsizetype groupEnd = m_settings.groupEnd;  // one past the group's last field
    const int maxReps = std::min(m_settings.maxRepetitions, kMaxRepetitions);
    std::vector<qsizetype> breaks;
    for (int column : m_settings.reshapeBreaks) {
        if (column <= 0)
            break;
        breaks.push_back(column - 1);
    }

    // Split here, not in the reader's record: processing a line refills that.
    QStringList fields;
    // The packed line in progress: its head, its groups so far and its tail.
    QStringList head;
    QStringList groups;
    QStringList tail;
    int reps = 0;
    std::vector<QString> stored(breaks.size());
    int number = 0;

    const auto range = [&](QStringList &out, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            out.append(fieldAt(fields, i));
    };
    const auto storeBreaks = [&]() {
        for (size_t k = 0; k < breaks.size(); ++k)
            stored[k] = fieldAt(fields, breaks[k]);
    };
    // Must run after emitLine, which still needs the previous head, groups and tail.
    const auto startFrom = [&]() {
        head.clear();
        groups.clear();
        tail.clear();
        range(head, 0, groupFirst);
        range(groups, groupFirst, groupEnd);
        range(tail, groupEnd, fields.size());
        reps = 1;
    };
    const auto emitLine = [&](bool fill) {
        QString out;
        bool first = true;
        const auto add = [&](const QString &value) {
            AppendField(out, first, value, m_bTsv);
            first = false;
        };
        for (const QString &value : std::as_const(head))
            add(value);
        for (const QString &value : std::as_const(groups))
            add(value);
        // Empty groups fill up to maxReps, so the tail starts at the same column in short and full
        // lines.
        for (int r = reps; fill && r < maxReps; ++r) {
            for (qsizetype i = groupFirst; i < groupEnd; ++i)
                add(QString());
        }
        for (const QString &value : std::as_const(tail))
            add(value);
        ProcessDataLine(++number, dataSet, std::move(out));
    };

    QString line;
    int readCount = 0;
    while (NextDataLine(source, dataSet, line, readCount)) {
        if (readCount < headings) {
            ProcessDataLine(++number, dataSet, std::move(line));
            continue;
        }
        if (SplitDataLine(fields, csvsplit::kMaxDataFields, line) == 0) {
            // With skipSpace at 1, a line without fields counts as one empty field; otherwise it
            // is left out.
            if (m_settings.skipSpace != 1)
                continue;
            fields.append(QString());
        }
        if (headings > 0 && readCount == headings) {
            // The group's titles once unchanged, then "title-2", "title-3" ...
            QStringList titles;
            range(titles, 0, groupFirst);
            // The titles Item,Qty with 3 repetitions become Item,Qty,Item-2,Qty-2,Item-3,Qty-3,
            // matching the columns of a filled packed line.
            for (int r = 1; r <= maxReps; ++r) {
                for (qsizetype i = groupFirst; i < groupEnd; ++i) {
                    const QString title = fieldAt(fields, i);
                    titles.append(r == 1 ? title : QStringLiteral("%1-%2").arg(title).arg(r));
                }
            }
            range(titles, groupEnd, fields.size());
            QString out;
            for (qsizetype i = 0; i < titles.size(); ++i)
                AppendField(out, i == 0, titles[i], m_bTsv);
            ProcessDataLine(++number, dataSet, std::move(out));
            continue;
        }
        if (reps == 0) {
            storeBreaks();
            startFrom();
            continue;
        }
        bool changed = false;
        for (size_t k = 0; k < breaks.size(); ++k) {
            // A line too short for this break column does not end the packed line, but it clears
            // the stored value, so a later line with text there does.
            if (breaks[k] >= fields.size())
                stored[k].clear();
            else if (fields[breaks[k]] != stored[k])
                changed = true;
        }
        if (!changed && reps < maxReps) {
            range(groups, groupFirst, groupEnd);
            ++reps;
        } else if (!changed) {
            // Full: the next packed line keeps this one's head and tail.
            emitLine(false);
            storeBreaks();
            // Only the groups restart. Head and tail stay those of the line that began the run;
            // the current line's own are not read.
            groups.clear();
            range(groups, groupFirst, groupEnd);
            reps = 1;
        } else {
            storeBreaks();
            emitLine(true);
            startFrom();
        }
    }
    // No later line pushes out the last packed line, so it goes out here. reps is still 0 if there
    // was no data line.
    if (reps >= 1)
        emitLine(true);
    return number;
}

// The reverse of packing: each group becomes its own line, with the head and tail fields repeated.
// With group 2 to 3, A,x,1,y,2 gives A,x,1 and A,y,2.
int CTestDataDlg::RunUnpackPass(LineSource &source, int dataSet)
{
    const int headings = m_settings.headingLineCount;
    const qsizetype groupFirst = m_settings.groupStart - 1;
    const qsizetype width = m_settings.groupEnd - m_settings.groupStart + 1;
    qsizetype maxReps = std::min(m_settings.maxRepetitions, kMaxRepetitions);
    int number = 0;
    // Split here, not in the reader's record: processing a line refills that.
    QStringList fields;

    const auto build = [&](qsizetype repFirst, qsizetype tailFirst) {
        QString out;
        bool first = true;
        const auto add = [&](qsizetype i) {
            AppendField(out, first, fieldAt(fields, i), m_bTsv);
            first = false;
        };
        for (qsizetype i = 0; i < groupFirst; ++i)
            add(i);
        for (qsizetype i = repFirst; i < repFirst + width; ++i)
            add(i);
        for (qsizetype i = tailFirst; i < fields.size(); ++i)
            add(i);
        return out;
    };

    QString line;
    int readCount = 0;
    while (NextDataLine(source, dataSet, line, readCount)) {
        if (readCount < headings) {
            ProcessDataLine(++number, dataSet, std::move(line));
            continue;
        }
        if (SplitDataLine(fields, csvsplit::kMaxDataFields, line) == 0) {
            if (m_settings.skipSpace != 1)
                continue;
            fields.append(QString());
        }
        // A line with fewer complete groups lowers M for the rest of the file.
        const qsizetype complete = std::max<qsizetype>(0, (fields.size() - groupFirst) / width);
        maxReps = std::min(maxReps, complete);
        // With group 2 to 3 and 6 fields, (6 - 1) / 2 gives 2 complete groups; the tail then
        // starts at index 5 and takes the odd field.
        const qsizetype tailFirst = groupFirst + maxReps * width;
        if (headings > 0 && readCount == headings) {
            ProcessDataLine(++number, dataSet, build(groupFirst, tailFirst));
            continue;
        }
        // Searches from the right for the last group with a filled cell. Empty groups after it are
        // dropped, but those before it still go out: for x,1 then an empty group, then y,2, then
        // an empty group, last is 3 and three lines result.
        qsizetype last = 0;
        for (qsizetype r = maxReps; r >= 1 && last == 0; --r) {
            const qsizetype from = groupFirst + (r - 1) * width;
            for (qsizetype i = from; i < from + width; ++i) {
                if (!isEmptyCell(fieldAt(fields, i))) {
                    last = r;
                    break;
                }
            }
        }
        // When no group has a filled cell, nothing is dropped: one line goes out for each of the
        // maxReps groups.
        if (last == 0)
            last = maxReps;
        for (qsizetype r = 1; r <= last; ++r)
            ProcessDataLine(++number, dataSet, build(groupFirst + (r - 1) * width, tailFirst));
    }
    return number;
}
