// The chart's pages in a property sheet on a saved form, through the design
// view: the pages a chart shows, a walk through all of them, a renamed
// series and a new kind written back as one undo step, and Cancel.

#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/pages/chart/chartpages.h"
#include "designer/props/textwidgets.h"
#include "engine/chart/graphobj.h"
#include "engine/edit/formeditor.h"
#include "tests/designer/props/pages/chart/kinddialog.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"
#include "ui/chart/graphselectdlg.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace chartpages;

// Drives a chart's property sheet on forms loaded from test data and checks what reaches the
// chart, the form text and the undo list. A test picks a chart, installs a hook that plays the
// user on the open sheet, then runs the sheet through launch() or a view command; the launch gives
// 1 after OK and 0 after a cancel. The hooks are shared state outside the tests, so they are set
// before the sheet runs and cleared after it. Changes made in the sheet are judged after it
// closes, first as written and then as undone.
CGraphObj *firstChart(testsupport::SheetView &f, int skip = 0)
{
    // The chart test comes first in the condition, so skip counts down on charts and ignores other
    // objects. With skip 1 the first chart compares 1 with 0 and is passed over, and the second
    // compares 0 with 0 and is returned.
    for (CDrawObj *object : f.engine.FormObjects().pointers())
        if (auto *chart = dynamic_cast<CGraphObj *>(object); chart && skip-- == 0)
            return chart;
    return nullptr;
}

// The chart's sheet through its launcher, the chart selected as the view
// selects it.
int launch(testsupport::SheetView &f, CGraphObj *chart, int chartKindFlag = 0)
{
    f.engine.Editor().Select(chart, 0);
    CEditPropSheet sheet(&f.view, &f.engine);
    return LaunchChartSheet(sheet, LaunchRequest{&f.engine, chart, 0, chartKindFlag, false});
}

TEST(ChartSheet, PagesByKind)
{
    // A row pairs a GraphType and a Disp3DType with the page ids in list order. In these rows
    // kinds 5 and 7 lack 207 and 231, kinds 3 and 8 gain 232, and mode 1 adds 305 for kinds 0 and
    // 5 but not for kind 3.
    struct Row {
        int kind, mode;
        std::vector<int> ids;
    } rows[] = {
        {0, 0, {370, 207, 208, 205, 231}},
        {0, 1, {370, 207, 208, 205, 231, 305}},
        {3, 0, {370, 207, 208, 205, 231, 232}},
        {8, 0, {370, 207, 208, 205, 231, 232}},
        {5, 1, {370, 208, 205, 305}},
        {7, 0, {370, 208, 205}},
        {3, 1, {370, 207, 208, 205, 231, 232}},
    };
    for (const Row &r : rows) {
        GRAPH_SETTING s;
        s.GraphType = std::int16_t(r.kind);
        s.Disp3DType = r.mode;
        EXPECT_EQ(ChartPageIds(s), r.ids) << r.kind << " " << r.mode;
    }
}

TEST(ChartSheet, ARenamedSeriesAndANewKindAreOneUndoStep)
{
    testsupport::SheetView f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    CGraphObj *chart = firstChart(f);
    ASSERT_NE(chart, nullptr);
    ASSERT_FALSE(chart->Data.Series.empty());
    const std::vector<SUBSIDI> before = chart->Data.Series;
    // Made before the sheet runs, so that its starting point is the unedited form. Check() leaves
    // the step undone, which is why the lines after it expect the old values.
    testsupport::UndoRoundTrip trip(f.engine);
    QStringList said;
    SetPageDialogHooksForTests([&](const QString &text) { said << text; }, {});
    const QString grabs = testsupport::OutputPath("/chartpages");
    QDir().mkpath(grabs);
    // The hook runs inside launch(), while the sheet still exists. An ASSERT in it leaves just the
    // lambda, not the test; PressOk is then not reached, and the check of the launch result
    // catches that.
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        sheet.resize(900, 680);
        sheet.show();
        // Every page once, as a user clicking down the list.
        for (int i = 0; i < sheet.PageCount(); ++i) {
            ASSERT_TRUE(sheet.SetActivePage(i)) << i;
            sheet.grab().save(QStringLiteral("%1/page_%2.png").arg(grabs).arg(sheet.PageAt(i)->DialogId()));
        }
        auto *source = dynamic_cast<CGraphPropPage *>(sheet.Page(370));
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(0));
        // The answer is prepared before the click, because click() returns only after the button's
        // handler has run, and the kind dialog opens within it.
        charttest::AnswerKindDialog(11);  // prism bars
        source->findChild<QPushButton *>(QStringLiteral("chooseKind"))->click();
        EXPECT_EQ(source->Logic().f.kindName, QStringLiteral("縦棒_3D角柱"));
        auto *series = dynamic_cast<CGraphSubsidiPropPage *>(sheet.Page(207));
        ASSERT_NE(series, nullptr);
        ASSERT_TRUE(sheet.SetActivePageByCode(17));
        QListWidgetItem *first = series->List()->item(0);
        ASSERT_NE(first, nullptr);
        series->List()->setCurrentRow(0);
        series->List()->editItem(first);
        first->setText(QStringLiteral("売上高"));
        // The new name has to be in the page's working series as soon as the item's text changes,
        // before OK and without leaving the page.
        EXPECT_EQ(series->Logic().series[0].Name, QStringLiteral("売上高"));
        sheet.PressOk();
    });
    const int ran = launch(f, chart);
    // Cleared ahead of the ASSERT below: the lambdas hold references to this test's locals, and an
    // early return would leave them installed after those are gone.
    CEditPropSheet::SetRunHookForTests({});
    SetPageDialogHooksForTests({}, {});
    ASSERT_EQ(ran, 1);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    EXPECT_EQ(chart->Data.Series[0].Name, QStringLiteral("売上高"));
    // The chosen entry 11 is stored as two values, GraphType 0 with Disp3DType 1. The kind and the
    // new name together must add a single SeriesUndo entry.
    EXPECT_EQ(chart->Setting().GraphType, 0);
    EXPECT_EQ(chart->Setting().Disp3DType, 1);
    EXPECT_EQ(chart->SeriesUndo.size(), 1u);
    f.view.renderViewport();
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(chart->Data.Series, before);
    EXPECT_EQ(chart->Setting().Disp3DType, 0);
}

// A cross-tab form's chart switched to the sub CSV made for it: the fixed
// cell of the main data bound to it gives way to the binding of the first sub
// data set, whose rows the chart takes whole, in the sheet's one undo step.
// Switched off again, the chart's fixed-cell line goes.
TEST(ChartSheet, ASubCsvChartIsBoundToItsDataSetInTheSheetsStep)
{
    testsupport::SheetView f("chart/subcsv.txt");
    ASSERT_TRUE(f.opened);
    CGraphObj *chart = firstChart(f);
    ASSERT_NE(chart, nullptr);
    // A reference into the document, so the later checks read the current binding and not a copy
    // from the start.
    const QString &cells = f.engine.m_doc.data.m_strDistSetting;
    ASSERT_EQ(cells, QStringLiteral("2:3:売上"));
    QStringList said;
    SetPageDialogHooksForTests([&](const QString &text) { said << text; },
                               [](const QString &) { return true; });
    // Toggles the check box rather than setting it, so the result depends on the state before the
    // call. It reports whether the box was visible; if an ASSERT in the sheet handler fails early,
    // shown stays false and the caller's check fails too.
    const auto switchSubCsv = [&f] {
        bool shown = false;
        f.onSheet([&shown](CEditPropSheet &sheet) {
            auto *source = dynamic_cast<CGraphPropPage *>(sheet.Page(370));
            ASSERT_NE(source, nullptr);
            ASSERT_TRUE(sheet.SetActivePageByCode(8));
            auto *subCsv = source->findChild<QCheckBox *>(QStringLiteral("1448"));
            ASSERT_NE(subCsv, nullptr);
            // Read after the page is made active, since a Qt widget on a hidden page reports
            // itself as not visible.
            shown = subCsv->isVisible();
            subCsv->click();
            EXPECT_TRUE(sheet.PressOk());
        });
        f.engine.Editor().Select(firstChart(f), 0);
        EXPECT_TRUE(f.view.RunCommand(32801));
        return shown;
    };
    testsupport::UndoRoundTrip trip(f.engine);
    EXPECT_TRUE(switchSubCsv());
    EXPECT_EQ(chart->Setting().FromSubCsv, 1);
    EXPECT_EQ(cells, QStringLiteral("1:1:1.売上"));
    EXPECT_TRUE(testsupport::FormTextOf(f.engine).contains(QStringLiteral("\nH1:1:1.売上")));
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(cells, QStringLiteral("2:3:売上"));

    // The undo above put the chart back to the main data, so this click switches on again and the
    // next one off. Switching off empties the binding; it was the undo that brought back "2:3:売上".
    EXPECT_TRUE(switchSubCsv());
    ASSERT_EQ(chart->Setting().FromSubCsv, 1);
    EXPECT_TRUE(switchSubCsv());
    EXPECT_EQ(chart->Setting().FromSubCsv, 0);
    EXPECT_TRUE(cells.isEmpty());
    SetPageDialogHooksForTests({}, {});
    EXPECT_TRUE(said.contains(QStringLiteral(
        "読み込むCSVの系列数を予定値まで増やしておいてください。\nプロパティー：「系列設定」->「追加」")));
}

TEST(ChartSheet, CancelChangesNothingAndThePieShowsItsPages)
{
    testsupport::SheetView f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    CGraphObj *pie = firstChart(f, 1);
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->Setting().GraphType, 5);
    // Set directly on the chart before the form text is taken, so the comparison at the end covers
    // just what the sheet did.
    pie->Setting().Disp3DType = 1;
    pie->Setting().RotateY = 30;
    const QString before = testsupport::FormTextOf(f.engine);
    QString title;
    std::vector<int> ids;
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        sheet.show();
        title = sheet.windowTitle();
        for (int i = 0; i < sheet.PageCount(); ++i) {
            ids.push_back(sheet.PageAt(i)->DialogId());
            sheet.SetActivePage(i);
        }
        // The form has no table: its totals cannot be chosen.
        EXPECT_FALSE(CGraphPropPage::ContextOf(f.engine).hasTable);
        EXPECT_FALSE(sheet.Page(370)->findChild<QRadioButton *>(QStringLiteral("1385"))->isEnabled());
        EXPECT_FALSE(sheet.Page(370)->findChild<QPushButton *>(QStringLiteral("1021"))->isEnabled());
        // A pie turns up to 90 degrees and has no depth.
        auto *solid = sheet.Page(305);
        ASSERT_NE(solid, nullptr);
        sheet.SetActivePage(sheet.PageCount() - 1);
        auto *rotation = solid->findChild<QSpinBox *>(QStringLiteral("1591"));
        rotation->setValue(60);
        EXPECT_EQ(rotation->value(), 60);
        // QSpinBox stops at its minimum, so 0 shows how large a step is: steps of 5 give 60 - 65 =
        // -5, held at 0, while steps of 4 would end at 8.
        rotation->stepBy(-13);
        EXPECT_EQ(rotation->value(), 0);
        EXPECT_FALSE(solid->findChild<QSpinBox *>(QStringLiteral("1600"))->isEnabled());
        sheet.resize(900, 680);
        sheet.grab().save(testsupport::OutputPath("/chartpages/page_305.png"));
        auto *items = dynamic_cast<CGraphItemPropPage *>(sheet.Page(208));
        ASSERT_NE(items, nullptr);
        for (int i = 0; i < sheet.PageCount(); ++i)
            if (sheet.PageAt(i) == items)
                sheet.SetActivePage(i);
        // While a name is edited the list's buttons rest; an edit left
        // unchanged gives them back.
        auto *append = items->findChild<QPushButton *>(QStringLiteral("1066"));
        QListWidgetItem *first = items->List()->item(0);
        ASSERT_NE(first, nullptr);
        items->List()->setCurrentItem(first);
        // Emitting the signal by hand opens no editor, so editItem has to follow it to create the
        // line edit that is looked up below.
        emit items->List()->itemDoubleClicked(first);
        items->List()->editItem(first);
        EXPECT_TRUE(items->Logic().editing);
        EXPECT_FALSE(append->isEnabled());
        auto *editor = items->List()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Escape closes the editor without changing the item, so no itemChanged arrives and the
        // page must notice the end of editing in another way.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(items->Logic().editing);
        EXPECT_TRUE(append->isEnabled());
        items->findChild<QPushButton *>(QStringLiteral("1066"))->click();
        // The new row is in the page's list while the chart's own Items keep their size, which
        // shows that the page works on a copy until OK.
        EXPECT_EQ(items->List()->count(), int(pie->Data.Items.size()) + 1);
        sheet.reject();
    });
    const int ran = launch(f, pie);
    CEditPropSheet::SetRunHookForTests({});
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(title, QStringLiteral("円グラフ 3D プロパティ"));
    EXPECT_EQ(ids, (std::vector<int>{370, 335, 208, 205, 305}));
    EXPECT_EQ(testsupport::FormTextOf(f.engine), before);
}

TEST(ChartSheet, AnUpperLimitLineEnablesTheSeriesOutOfLimitMark)
{
    testsupport::SheetView f("chart/chart.qvf");
    ASSERT_TRUE(f.opened);
    CGraphObj *chart = firstChart(f);
    ASSERT_NE(chart, nullptr);
    // Page 232 belongs to kind 3 and not to kind 0. The undo check is created after this
    // assignment, so kind 3 is part of its starting point.
    chart->Setting().GraphType = 3;
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        sheet.resize(900, 680);
        sheet.show();
        CPropPage *lines = sheet.Page(232);
        ASSERT_NE(lines, nullptr);
        auto *series = sheet.Page(207);
        ASSERT_TRUE(sheet.SetActivePageByCode(17));
        EXPECT_FALSE(series->findChild<QCheckBox *>(QStringLiteral("1314"))->isEnabled());
        for (int i = 0; i < sheet.PageCount(); ++i)
            if (sheet.PageAt(i) == lines) {
                ASSERT_TRUE(sheet.SetActivePage(i));
            }
        // The click on this page must reach the series page through the open sheet, before OK
        // writes anything to the chart.
        lines->findChild<QCheckBox *>(QStringLiteral("1301"))->click();
        sheet.grab().save(testsupport::OutputPath("/chartpages/page_232.png"));
        ASSERT_TRUE(sheet.SetActivePageByCode(17));
        EXPECT_TRUE(series->findChild<QCheckBox *>(QStringLiteral("1314"))->isEnabled());
        sheet.PressOk();
    });
    testsupport::UndoRoundTrip trip(f.engine);
    ASSERT_EQ(launch(f, chart), 1);
    CEditPropSheet::SetRunHookForTests({});
    EXPECT_EQ(chart->Setting().UclDisp, 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(chart->Setting().UclDisp, 0);
}

} // namespace
