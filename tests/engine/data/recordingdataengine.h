/*
 * Each overridden operation turns its arguments into strings and hands them to record(), which
 * appends one line to calls and answers 1, or 0 for a name listed in refuse. The queries work
 * differently: they answer straight from the public fields and leave no line in calls. A test
 * therefore fills settings, folders, subTargets and refuse before it runs the code that uses the
 * engine, and afterwards compares calls, or callsOf() for a single operation. RunState() is the
 * one query that hands out a reference, so changes made through it can be read back from state.
 */
#pragma once
// A DataEngine that writes every call it receives as one line of text, so
// that reader tests compare what reached the engine. Operations named in
// `refuse` report failure; heading lines are counted like the record
// feeder's fixed rows.

#include "engine/data/dataengine.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class RecordingDataEngine : public DataEngine {
public:
    // ReadSettings() returns a copy, so a change made here is seen from the next call on. Its
    // headingLineCount is also the upper limit for headingRowsStored.
    DataReadSettings settings;
    DataRunState state;
    // In order of arrival, across all operations. Refused operations are in it too.
    QStringList calls;
    QSet<QString> refuse;                // operation names that return 0
    QMap<int, SubDataTarget> subTargets; // by data set
    imagepath::ImageFolders folders;
    // Only PutDistributedRecord() raises it, and nothing here sets it back, so a test that reuses
    // the engine has to reset it.
    int headingRowsStored = 0;

    // Calls of one operation only, without its name.
    QStringList callsOf(const QString &operation) const
    {
        QStringList out;
        // The blank belongs to the prefix: without it, asking for "SetTableColumnFont" would also
        // return the lines of "SetTableColumnFontStyle".
        const QString prefix = operation + u' ';
        for (const QString &call : calls) {
            // A line that is the bare operation name gives an empty string, so the size of the
            // result is still the number of calls.
            if (call.startsWith(prefix))
                out.append(call.mid(prefix.size()));
            else if (call == operation)
                out.append(QString());
        }
        return out;
    }

    DataReadSettings ReadSettings() const override { return settings; }
    DataRunState &RunState() override { return state; }
    int HeadingLinesPassed() const override { return headingRowsStored; }
    std::optional<SubDataTarget> FindSubDataTarget(int dataSet) const override
    {
        // value() alone would return a default-constructed target for an unknown data set, which
        // the caller could not tell from a real one.
        if (!subTargets.contains(dataSet))
            return std::nullopt;
        return subTargets.value(dataSet);
    }
    imagepath::ImageFolders ImageFolders() const override { return folders; }

    int ParseDistributeHeader(DataFields fields, const std::array<int, 4> &breaks,
                              const std::array<int, 4> &slides) override
    {
        // Breaks 1, 0, 0, 2 appear as "1,0,0,2", so the two arrays stay apart from each other and
        // from the fields joined by "|".
        return record("ParseDistributeHeader", {join(fields), numbers(breaks), numbers(slides)});
    }
    int ParseTagList(DataFields fields) override
    {
        return record("ParseTagList", {join(fields)});
    }
    int BuildDistributeListsFromForm() override
    {
        // An empty argument list is recorded as the name alone, without a blank after it.
        return record("BuildDistributeListsFromForm", {});
    }
    int PutDistributedRecord(int dataSet, DataFields fields) override
    {
        // Only records of data set 0 count as heading rows. With headingLineCount 2, three such
        // records leave the counter at 2. The counter moves before record() looks at refuse, so a
        // refused record counts as well.
        if (dataSet == 0 && headingRowsStored < settings.headingLineCount)
            ++headingRowsStored;
        return record("PutDistributedRecord", {QString::number(dataSet), join(fields)});
    }
    int PutDbCsvRecord(DataFields fields) override
    {
        return record("PutDbCsvRecord", {join(fields)});
    }
    int PutTagListData(DataFields fields) override
    {
        return record("PutTagListData", {join(fields)});
    }
    int AdvanceRecord() override { return record("AdvanceRecord", {}); }
    int InsertPageBreak() override { return record("InsertPageBreak", {}); }

    int SetTagData(const QString &tag, const QString &value) override
    {
        return record("SetTagData", {tag, value});
    }
    int SetTextDataByTag(const QString &tag, const QString &text) override
    {
        return record("SetTextDataByTag", {tag, text});
    }
    int SetTextDataAt(int index, const QString &text) override
    {
        return record("SetTextDataAt", {QString::number(index), text});
    }
    int SetBitmapDataByTag(const QString &tag, const QString &name) override
    {
        return record("SetBitmapDataByTag", {tag, name});
    }
    int SetBarcodeDataByTag(const QString &tag, const QString &data) override
    {
        return record("SetBarcodeDataByTag", {tag, data});
    }
    int SetStampDataByTag(const QString &tag, int kind, const QString &text) override
    {
        return record("SetStampDataByTag", {tag, QString::number(kind), text});
    }

    int PutTableRecord(DataFields fields) override
    {
        return record("PutTableRecord", {join(fields)});
    }
    int SetTableCellText(int row, int column, const QString &text) override
    {
        return record("SetTableCellText", {QString::number(row), QString::number(column), text});
    }
    int SetTableColumnFont(int column, int font) override
    {
        return record("SetTableColumnFont", {QString::number(column), QString::number(font)});
    }
    int SetTableColumnFontStyle(int column, int style) override
    {
        return record("SetTableColumnFontStyle",
                      {QString::number(column), QString::number(style)});
    }
    int SetTableLineThick(int width) override
    {
        return record("SetTableLineThick", {QString::number(width)});
    }
    int SetTableLineStyle(int style) override
    {
        return record("SetTableLineStyle", {QString::number(style)});
    }
    int SetTableTitleColumnFont(int column, int font) override
    {
        return record("SetTableTitleColumnFont", {QString::number(column), QString::number(font)});
    }
    int SetTableBottomFont(int column, int font) override
    {
        return record("SetTableBottomFont", {QString::number(column), QString::number(font)});
    }
    int SetTableTitleText(int index, const QString &text) override
    {
        return record("SetTableTitleText", {QString::number(index), text});
    }
    int SetTableSummaryText(int index, const QString &text) override
    {
        return record("SetTableSummaryText", {QString::number(index), text});
    }
    int SetTableColumnTextColor(int column, unsigned colour) override
    {
        return record("SetTableColumnTextColor", {QString::number(column), hex(colour)});
    }
    int SetTableColumnFillColor(int column, unsigned colour) override
    {
        return record("SetTableColumnFillColor", {QString::number(column), hex(colour)});
    }
    int JoinTableColumns(int column, int count, std::uint8_t value, unsigned colour1,
                         unsigned colour2) override
    {
        // The 8-bit value is promoted to int before it is formatted, so 65 is written as "65" and
        // not as a letter.
        return record("JoinTableColumns", {QString::number(column), QString::number(count),
                                           QString::number(value), hex(colour1), hex(colour2)});
    }
    int HideTableCell(const std::array<std::uint8_t, 70> &flags) override
    {
        // Lists the positions of the nonzero flags: flags set at 0 and 3 give "HideTableCell 0 3".
        // With no flag set, the list still holds one empty argument, so the line is the name
        // followed by a blank.
        QStringList hidden;
        for (size_t i = 0; i < flags.size(); ++i) {
            if (flags[i])
                hidden.append(QString::number(i));
        }
        return record("HideTableCell", {hidden.join(u' ')});
    }
    int EraseTableVertLine() override { return record("EraseTableVertLine", {}); }

    int PutGridRecordByTag(const QString &tag, DataFields fields) override
    {
        return record("PutGridRecordByTag", {tag, join(fields)});
    }
    int SetGridTitleByTag(const QString &tag, int index, const QString &text) override
    {
        return record("SetGridTitleByTag", {tag, QString::number(index), text});
    }
    int SetGridTitlesByTag(const QString &tag, DataFields titles) override
    {
        return record("SetGridTitlesByTag", {tag, join(titles)});
    }
    int SetGraphDataFromCommand(const QString &name, bool vertical, bool axisLabels,
                                bool tickLabels, int axisMode, DataFields fields) override
    {
        // The three bools are written as 1 or 0.
        return record("SetGraphDataFromCommand", {name, QString::number(vertical),
                                                  QString::number(axisLabels),
                                                  QString::number(tickLabels),
                                                  QString::number(axisMode), join(fields)});
    }

    void SetStartingPage(int page) override
    {
        // This operation returns nothing, so naming it in refuse has no effect on the caller; the
        // call is recorded all the same.
        record("SetStartingPage", {QString::number(page)});
    }
    int SetDataMargin(int x, int y) override
    {
        return record("SetDataMargin", {QString::number(x), QString::number(y)});
    }

private:
    // "Name a b c": arguments separated by blanks, fields of a record by "|".
    int record(const char *name, const QStringList &arguments)
    {
        const QString operation = QString::fromLatin1(name);
        // Arguments are written as they are, without quoting: a tag "a" with the text "b c" gives
        // "SetTagData a b c".
        calls.append(arguments.isEmpty() ? operation
                                         : operation + u' ' + arguments.join(u' '));
        // Looked up after the line is appended, so a test can see that a refused operation was
        // tried.
        return refuse.contains(operation) ? 0 : 1;
    }
    static QString join(DataFields fields)
    {
        // An empty last field stays visible: the fields "a" and "" give "a|". A record without
        // fields and one with a single empty field both give an empty string.
        QStringList parts(fields.begin(), fields.end());
        return parts.join(u'|');
    }
    static QString numbers(const std::array<int, 4> &values)
    {
        return QStringLiteral("%1,%2,%3,%4").arg(values[0]).arg(values[1]).arg(values[2])
            .arg(values[3]);
    }
    // Lower-case digits without prefix or padding: 0xFF8000 is written as "ff8000" and 0x0000FF as
    // "ff".
    static QString hex(unsigned value) { return QString::number(value, 16); }
};
