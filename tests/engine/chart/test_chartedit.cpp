// The chart's canvas edits: a move or a resize records the place the chart
// has, in its settings, and undo puts it back; creation, deletion and order
// changes keep only the index entry.

#include "engine/model/undo.h"
#include "tests/engine/chart/charttesting.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartEdit, AMoveOrAResizeRecordsThePlaceAndIsUndone)
{
    for (const int kind : {3, 4}) {
        CGraphObj chart;
        UndoHistory history;
        chart.Undo.SetHistory(&history);
        const RECT place{200, -300, 1200, -900};
        chart.Data.Setting.RectSetting = place;
        chart.m_rect = place;
        history.OpenStep();
        chart.RecordUndo(kind, 0);
        EXPECT_EQ(chart.Undo.Count(), 1);
        ASSERT_EQ(history.entries.size(), 1u);
        EXPECT_EQ(history.entries.back().kind, kind);
        // The editor's move, then what the kind writes back.
        chart.m_rect = RECT{180, -320, 1180, kind == 3 ? -920 : -1000};
        chart.Data.Setting.RectSetting = chart.m_rect;
        EXPECT_GE(chart.Undo.UndoLast(), 0);
        EXPECT_EQ(chart.Data.Setting.RectSetting, place);
    }
}

TEST(ChartEdit, CreationDeletionAndOrderKeepOnlyTheIndexEntry)
{
    for (const int kind : {1, 2, 12}) {
        CGraphObj chart;
        UndoHistory history;
        chart.Undo.SetHistory(&history);
        history.OpenStep();
        chart.RecordUndo(kind, 5);
        EXPECT_EQ(chart.Undo.Count(), 0);
        ASSERT_EQ(history.entries.size(), 1u);
        EXPECT_EQ(history.entries.back().kind, kind);
        EXPECT_EQ(history.entries.back().value, 5);
    }
}

TEST(ChartEdit, OtherKindsRecordNothing)
{
    CGraphObj chart;
    UndoHistory history;
    chart.Undo.SetHistory(&history);
    chart.RecordUndo(7, 0);
    EXPECT_EQ(chart.Undo.Count(), 0);
    EXPECT_TRUE(history.entries.empty());
}

} // namespace
