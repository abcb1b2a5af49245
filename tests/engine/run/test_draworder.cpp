// Drawing leaves the form as it is: the same document drawn as a run page, as
// the design view and as the run page again gives the same page both times,
// and a whole run leaves the form's text byte for byte as it was.

#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/edit/formeditor.h"
#include "engine/model/objectkind.h"
#include "engine/run/objectkinds.h"
#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/editundo.h"
#include "tests/support/recordedpage.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DrawOrderCase {
    const char *name;
    const char *form;  // under tests/data
    const char *data;
};

class DrawOrder : public ::testing::TestWithParam<DrawOrderCase> {
protected:
    void open()
    {
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, GetParam().form), 1);
        formBefore = testsupport::FormTextOf(engine);
        const QString data = testsupport::DataPath("/") + QString::fromUtf8(GetParam().data);
        ASSERT_EQ(LoadData(engine, data, DataLoadOptions{}).read, 1);
        engine.CountPages(nullptr, 1);
        ASSERT_GE(engine.GetPageCount(0), 1);
    }
    QStringList runPage(int page) { return testsupport::RecordedCalls(engine, 100, page); }
    // The designer's canvas: screen mode.
    QStringList designView() { return testsupport::RecordedCalls(engine, 0, 1); }

    QTemporaryDir dir;
    CShowCtrl engine;
    QString formBefore;
};

TEST_P(DrawOrder, ARunPageIsTheSameBeforeAndAfterTheDesignView)
{
    open();
    const QStringList first = runPage(1);
    ASSERT_FALSE(first.isEmpty());
    const QStringList design = designView();
    EXPECT_FALSE(design.isEmpty());
    const QStringList again = runPage(1);
    EXPECT_EQ(first, again);
    EXPECT_EQ(designView(), design) << "the design view after the run page is the same too";
    // What the pages drew is marked in the run, for the designer's rubber band.
    size_t marked = 0;
    for (const CDrawObj *object : engine.m_doc.m_objects)
        marked += engine.m_drawMarks.Drawn(*object) ? 1 : 0;
    EXPECT_GT(marked, 0u);
}

TEST_P(DrawOrder, AWholeRunLeavesTheFormTextAsItWas)
{
    open();
    for (int page = 1; page <= engine.GetPageCount(0); ++page)
        runPage(page);
    designView();
    EXPECT_EQ(testsupport::FormTextOf(engine), formBefore);
}

// The objects of the form drawn one by one with a host of their own (no run):
// what a view that shares the document but not the run sees.
QStringList drawnWithoutARun(const CShowCtrl &engine)
{
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    DrawerHost host;
    PrintInfo info;
    info.nPage = 1;
    info.nTotalPages = 1;
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (const ObjectKindDescriptor *kind = kinds.Find(object); kind && kind->draw)
            kind->draw(*object, &dc, info, host, 0);
    }
    return gdi.calls();
}

// The texts, pictures, barcodes and seals of a sticker sheet take a value per
// record; the run keeps them, and the document keeps only its sample rows.
TEST(RunRowValues, LiveInTheRunAndNotInTheDocument)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "run/rowvalues/sticker.txt"), 1);
    const QStringList before = drawnWithoutARun(engine);
    ASSERT_FALSE(before.isEmpty());
    const QString data = testsupport::DataPath("/run/rowvalues/sticker.csv");
    ASSERT_EQ(LoadData(engine, data, DataLoadOptions{}).read, 1);
    engine.CountPages(nullptr, 1);
    for (int page = 1; page <= engine.GetPageCount(0); ++page)
        testsupport::RecordedCalls(engine, 100, page);

    // Every object kind holds the run's values for the records fed...
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    QStringList runValues, withoutRun;
    for (CDrawObj *object : engine.m_doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        ASSERT_TRUE(kind && kind->rowText);
        runValues << kind->rowText(*object, engine.m_rowValues, 2);
        withoutRun << kind->rowText(*object, RowValues{}, 2);
    }
    EXPECT_EQ(runValues,
              (QStringList{QStringLiteral("鈴木花子"), QStringLiteral("missing-b.png"),
                           QStringLiteral("234567"), QStringLiteral("鈴木")}));
    // ...while the objects answer with their samples and draw as before the run.
    EXPECT_EQ(withoutRun.front(), QStringLiteral("!name_02"));
    EXPECT_EQ(drawnWithoutARun(engine), before);
}

// The designer's light frames (pen 0xaaaaff) of tables, charts and cross
// tables: one per object on the design canvas while switched on, none when
// switched off, none on an output page.
TEST(ObjectFramePens, OnTheDesignCanvasOnlyWhileSwitchedOn)
{
    struct Row {
        const char *form;
        int framed;  // framed objects on page 1
    } rows[] = {
        // A table and two charts; the grid, fed no data here, draws nothing.
        {"forms/objects.txt", 3},
        {"crosstable/crossnormal.txt", 1},  // a cross table
    };
    const auto framePens = [](const QStringList &calls) {
        return int(calls.filter(QStringLiteral("color=0xaaaaff")).size());
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.form);
        QTemporaryDir dir;
        CShowCtrl engine;
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, row.form), 1);
        EXPECT_EQ(framePens(testsupport::RecordedCalls(engine, 0, 1)), 0);
        engine.Editor().SetObjectFrameDisplay(1);
        EXPECT_EQ(framePens(testsupport::RecordedCalls(engine, 0, 1)), row.framed);
        EXPECT_EQ(framePens(testsupport::RecordedCalls(engine, 100, 1)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DrawOrder,
    ::testing::Values(DrawOrderCase{"normal", "forms/invoice.txt", "data/invoice.csv"},
                      DrawOrderCase{"sticker", "forms/label.txt", "data/label.csv"},
                      DrawOrderCase{"ladder", "run/ladder.txt", "run/ladder.csv"},
                      DrawOrderCase{"rowValued", "run/rowvalues/sticker.txt",
                                    "run/rowvalues/sticker.csv"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
