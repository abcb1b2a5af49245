/*
 * Lets a data reader run with nothing behind it and shows afterwards how much it delivered. The
 * caller fills the public settings and state before a run and reads the two counters after it.
 * Calls that deliver a distributed record raise one counter; the remaining setters end in a shared
 * helper or raise the other counter themselves. Questions about a form get an empty or zero
 * answer. The counters are not reset here, so a second run on the same object adds to the first.
 */
#pragma once
// A DataEngine without a form: every setter accepts its value and drops it,
// records are only counted. For checking data files on their own, for the
// reader's benchmark and for fuzzing.

#include "engine/data/dataengine.h"

class NullDataEngine : public DataEngine {
public:
    DataReadSettings settings;
    DataRunState state;
    // Covers both overloads, one per call, whatever the number of fields, even none.
    long long records = 0;   // records handed to PutDistributedRecord
    // Database, table and grid records are counted here too, not in records.
    long long calls = 0;     // every other setter call

    DataReadSettings ReadSettings() const override { return settings; }
    // Hands out the member itself, not a copy, so what the reader changes in it stays visible in
    // state after the run.
    DataRunState &RunState() override { return state; }
    int HeadingLinesPassed() const override { return 0; }
    // No number has a target, so a caller must handle the empty result.
    std::optional<SubDataTarget> FindSubDataTarget(int) const override { return std::nullopt; }
    imagepath::ImageFolders ImageFolders() const override { return {}; }

    int ParseDistributeHeader(DataFields, const std::array<int, 4> &,
                              const std::array<int, 4> &) override { return other(); }
    int ParseTagList(DataFields) override { return other(); }
    int BuildDistributeListsFromForm() override { return other(); }

    int PutDistributedRecord(int, DataFields) override
    {
        ++records;
        return 1;
    }
    int PutDistributedRecord(int, DataFieldViews) override
    {
        ++records;
        return 1;
    }
    int PutDbCsvRecord(DataFields) override { return other(); }
    int PutTagListData(DataFields) override { return other(); }
    int AdvanceRecord() override { return other(); }
    int InsertPageBreak() override { return other(); }

    int SetTagData(const QString &, const QString &) override { return other(); }
    int SetTextDataByTag(const QString &, const QString &) override { return other(); }
    int SetTextDataAt(int, const QString &) override { return other(); }
    int SetBitmapDataByTag(const QString &, const QString &) override { return other(); }
    int SetBarcodeDataByTag(const QString &, const QString &) override { return other(); }
    int SetStampDataByTag(const QString &, int, const QString &) override { return other(); }

    int PutTableRecord(DataFields) override { return other(); }
    int SetTableCellText(int, int, const QString &) override { return other(); }
    int SetTableColumnFont(int, int) override { return other(); }
    int SetTableColumnFontStyle(int, int) override { return other(); }
    int SetTableLineThick(int) override { return other(); }
    int SetTableLineStyle(int) override { return other(); }
    int SetTableTitleColumnFont(int, int) override { return other(); }
    int SetTableBottomFont(int, int) override { return other(); }
    int SetTableTitleText(int, const QString &) override { return other(); }
    int SetTableSummaryText(int, const QString &) override { return other(); }
    int SetTableColumnTextColor(int, unsigned) override { return other(); }
    int SetTableColumnFillColor(int, unsigned) override { return other(); }
    int JoinTableColumns(int, int, std::uint8_t, unsigned, unsigned) override { return other(); }
    int HideTableCell(const std::array<std::uint8_t, 70> &) override { return other(); }
    int EraseTableVertLine() override { return other(); }

    int PutGridRecordByTag(const QString &, DataFields) override { return other(); }
    int SetGridTitleByTag(const QString &, int, const QString &) override { return other(); }
    int SetGridTitlesByTag(const QString &, DataFields) override { return other(); }
    int SetGraphDataFromCommand(const QString &, bool, bool, bool, int, DataFields) override
    {
        return other();
    }

    // Returns nothing, so it counts directly instead of going through other().
    void SetStartingPage(int) override { ++calls; }
    int SetDataMargin(int, int) override { return other(); }

private:
    // The shared end of the setters: the result is 1 whatever the arguments were, so no setter
    // here can be used to test a failure path.
    int other()
    {
        ++calls;
        return 1;
    }
};
