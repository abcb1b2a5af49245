// The chart's sheet through its launcher: the title by kind, the pages by
// kind, a Pareto chart's series preset on the sheet's copy, OK without
// edits, and the chart kind command followed by the sheet as one undo step.

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/propertysheets.h"
#include "engine/chart/graphobj.h"
#include "engine/edit/formeditor.h"
#include "tests/designer/props/pages/chart/kinddialog.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"
#include "ui/chart/graphselectdlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace chartpages;

// Both numbers go through the view's RunCommand, so the last test takes the path of a real
// command, with its dialog, its sheet and its undo step.
constexpr int kChartKindCommand = 32849;
constexpr int kUndo = 57643;

// Gives the form's chart after passing over `skip` earlier ones, or null when the form has fewer.
// With 0 it is the first chart in object order.
CGraphObj *chartAt(testsupport::SheetView &f, int skip)
{
    // The cast stands before `skip-- == 0`, so an object that is no chart ends the condition early
    // and does not use up a skip.
    for (CDrawObj *object : f.engine.FormObjects().pointers())
        if (auto *chart = dynamic_cast<CGraphObj *>(object); chart && skip-- == 0)
            return chart;
    return nullptr;
}

// Runs the launcher on a new sheet and gives back its result: 0 after the sheet was rejected, 1
// after OK. The tests set an onSheet handler first, because that handler is what closes the sheet.
int launch(testsupport::SheetView &f, CGraphObj *chart)
{
    f.engine.Editor().Select(chart, 0);
    CEditPropSheet sheet(&f.view, &f.engine);
    return LaunchChartSheet(sheet, LaunchRequest{&f.engine, chart, 0, 0, false});
}

// The solid value picks the wording by kind: for bars 1 gives 角柱 and 2 gives 円柱, a pie gets a
// plain 3D, and kind 6 has no 3D in its title even with 1.
TEST(ChartLauncher, TitlesByKindAndSolid)
{
    struct Row {
        int kind, solid;
        const char16_t *title;
    } rows[] = {
        {0, 0, u"棒グラフ プロパティ"},
        {0, 1, u"3D 角柱 棒グラフ複数 プロパティ"},
        {1, 1, u"3D 角柱 棒グラフ積み上げ プロパティ"},
        {9, 2, u"3D 円柱 横棒グラフ複数 プロパティ"},
        {10, 2, u"3D 円柱 横棒グラフ積み上げ プロパティ"},
        {5, 1, u"円グラフ 3D プロパティ"},
        {5, 0, u"円グラフ プロパティ"},
        {6, 1, u"ドーナツグラフ プロパティ"},
        {8, 0, u"パレート図 プロパティ"},
        {11, 0, u"株価 プロパティ"},
    };
    for (const Row &r : rows) {
        GRAPH_SETTING s;
        s.GraphType = std::int16_t(r.kind);
        s.Disp3DType = r.solid;
        EXPECT_EQ(ChartSheetTitle(s), QString::fromUtf16(r.title)) << r.kind << " " << r.solid;
    }
}

TEST(ChartLauncher, ParetoSeriesAndHorizontalBarsWithoutARightAxis)
{
    SUBSIDI a, b, c;
    a.Name = QStringLiteral("a");
    b.Name = QStringLiteral("b");
    b.Marker = 1;
    c.Name = QStringLiteral("c");
    std::vector<SUBSIDI> three{a, b, c};
    // `b` comes in with Marker 1 and must leave with 0, so the markers follow the place in the
    // list and are not kept from the series.
    PresetSeriesForKind(8, three);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].Marker, 1);
    EXPECT_EQ(three[1].Marker, 0);
    std::vector<SUBSIDI> none;
    // An empty list is the other way into the preset: two series are made from nothing, the second
    // with ScaleSide 1.
    PresetSeriesForKind(8, none);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].Name, QStringLiteral("項目"));
    EXPECT_EQ(none[0].LineColor, 0x00FF00u);
    EXPECT_EQ(none[0].Marker, 1);
    EXPECT_EQ(none[1].Name, QStringLiteral("比率"));
    EXPECT_EQ(none[1].LineColor, 0x00FFFFu);
    EXPECT_EQ(none[1].Marker, 16);
    EXPECT_EQ(none[1].ScaleSide, 1);
    std::vector<SUBSIDI> right{a};
    right[0].ScaleSide = 1;
    // Kind 9 has no right axis, so a series that was on side 1 must come back to side 0.
    PresetSeriesForKind(9, right);
    EXPECT_EQ(right[0].ScaleSide, 0);
    // Columns are stored from 0 and shown from 1, with -1 for none. The first set entry is 4 and
    // reads as 5; the 2 after it is not in the text.
    EXPECT_EQ(ShiftColumnResetText({-1, 4, 2, -1}),
              QStringLiteral("ｼﾌﾄｶﾗﾑの設定を解除します。必要なら再設定してください\n設定値->5 "));
    EXPECT_TRUE(ShiftColumnResetText({-1, -1, -1, -1}).isEmpty());
}

// The rows change the same chart in place, and whole page lists are compared, so the order of the
// pages counts too. Kinds 5 and 6 lack 207, 231 and the closing 232 or 305.
TEST(ChartLauncher, PagesByKindWithTheDisplayPage)
{
    testsupport::SheetView f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    CGraphObj *chart = chartAt(f, 0);
    ASSERT_NE(chart, nullptr);
    struct Row {
        int kind, solid;
        std::vector<int> pages;
    } rows[] = {
        {3, 0, {370, 335, 207, 208, 205, 231, 232}},
        {5, 0, {370, 335, 208, 205}},
        {6, 1, {370, 335, 208, 205}},
        {0, 1, {370, 335, 207, 208, 205, 231, 305}},
    };
    for (const Row &r : rows) {
        chart->Setting().GraphType = std::int16_t(r.kind);
        chart->Setting().Disp3DType = r.solid;
        f.onSheet([](CEditPropSheet &sheet) { sheet.reject(); });
        EXPECT_EQ(launch(f, chart), 0);
        EXPECT_EQ(f.pages, r.pages) << r.kind << " " << r.solid;
    }
}

TEST(ChartLauncher, AParetoChartsSeriesAreCutOnTheSheetAndCommittedOnOk)
{
    testsupport::SheetView f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    CGraphObj *chart = chartAt(f, 0);
    ASSERT_NE(chart, nullptr);
    chart->Setting().GraphType = 8;
    // The new places are filled with copies of the first series, so the test form's chart needs at
    // least one. Three is one more than a Pareto chart keeps, which gives the preset something to
    // cut.
    chart->Data.Series.resize(3, chart->Data.Series[0]);
    // Both snapshots are taken after the direct changes above, so the later comparisons show what
    // the sheet did and nothing else.
    const std::vector<SUBSIDI> before = chart->Data.Series;
    const QString text = testsupport::FormTextOf(f.engine);
    f.onSheet([](CEditPropSheet &sheet) {
        auto *series = dynamic_cast<CGraphSubsidiPropPage *>(sheet.Page(207));
        ASSERT_NE(series, nullptr);
        // The page already has two series while the chart still has three. The reject that follows
        // must leave those three as they were.
        EXPECT_EQ(series->Logic().series.size(), 2u);
        sheet.reject();
    });
    EXPECT_EQ(launch(f, chart), 0);
    EXPECT_EQ(chart->Data.Series, before);
    EXPECT_EQ(testsupport::FormTextOf(f.engine), text);

    // Starts after the cancelled run and before OK, so the round trip covers the committed edit
    // alone.
    testsupport::UndoRoundTrip trip(f.engine);
    f.onSheet([](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); });
    EXPECT_EQ(launch(f, chart), 1);
    ASSERT_EQ(chart->Data.Series.size(), 2u);
    EXPECT_EQ(chart->Data.Series[0].Marker, 1);
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.back().kind, 100);
    // Comes after the checks of the committed series, because Check leaves the step undone: the
    // next line finds the three old series again.
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(chart->Data.Series, before);
}

TEST(ChartLauncher, OkWithoutEditsAddsNoMarker)
{
    testsupport::SheetView f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    CGraphObj *chart = chartAt(f, 0);
    const size_t entries = f.engine.m_doc.m_undoHistory.entries.size();
    const int step = f.engine.m_doc.m_undoHistory.step;
    const QString text = testsupport::FormTextOf(f.engine);
    f.onSheet([](CEditPropSheet &sheet) {
        // Visiting all the pages makes them load and give up their values, so a page that changes
        // something on a mere visit would show in the undo entries or the form text.
        for (int i = 0; i < sheet.PageCount(); ++i)
            ASSERT_TRUE(sheet.SetActivePage(i)) << i;
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(launch(f, chart), 1);
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.step, step);
    EXPECT_EQ(testsupport::FormTextOf(f.engine), text);
}

TEST(ChartLauncher, TheKindCommandOpensTheSheetAndOneUndoTakesBackBoth)
{
    testsupport::SheetView f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    CGraphObj *chart = chartAt(f, 0);
    ASSERT_NE(chart, nullptr);
    f.engine.Editor().Select(chart, 0);
    const QString before = testsupport::FormTextOf(f.engine);
    f.onSheet([](CEditPropSheet &sheet) {
        auto *series = dynamic_cast<CGraphSubsidiPropPage *>(sheet.Page(207));
        ASSERT_NE(series, nullptr);
        // The edit goes straight into the page's logic, and PressOk has to carry it to the chart,
        // where the name is read again below.
        series->Logic().series[0].Name = QStringLiteral("売上");
        EXPECT_TRUE(sheet.PressOk());
    });
    // The answer is queued before the command runs, because the dialog is modal and RunCommand
    // comes back after it and the sheet are closed.
    charttest::AnswerKindDialog(3);
    EXPECT_TRUE(f.view.RunCommand(kChartKindCommand));
    EXPECT_EQ(f.titles, QStringList{QStringLiteral("折れ線グラフ プロパティ")});
    EXPECT_EQ(chart->Setting().GraphType, 3);
    EXPECT_EQ(chart->Data.Series[0].Name, QStringLiteral("売上"));
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.back().kind, 100);
    // A single undo has to bring back both the kind, from 3 to 0, and the series name. Two
    // separate steps would leave the new kind in the form text.
    EXPECT_TRUE(f.view.RunCommand(kUndo));
    EXPECT_EQ(testsupport::FormTextOf(f.engine), before);
    EXPECT_EQ(chart->Setting().GraphType, 0);

    // Cancel in the dialog: no change and no sheet.
    f.titles.clear();
    // The zero timer fires inside the dialog's own event loop. A sheet opened after the cancel
    // would put its title into the list cleared just above.
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_TRUE(f.view.RunCommand(kChartKindCommand));
    EXPECT_TRUE(f.titles.isEmpty());
    EXPECT_EQ(testsupport::FormTextOf(f.engine), before);
}

} // namespace
