// Drawing leaves the form as it is: the same document drawn as a run page, as
// the design view and as the run page again gives the same page both times,
// and a whole run leaves the form's text byte for byte as it was.

#include "engine/run/runner.h"
#include "engine/run/showctrl.h"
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

INSTANTIATE_TEST_SUITE_P(
    Forms, DrawOrder,
    ::testing::Values(DrawOrderCase{"normal", "forms/invoice.txt", "data/invoice.csv"},
                      DrawOrderCase{"sticker", "forms/label.txt", "data/label.csv"},
                      DrawOrderCase{"ladder", "run/ladder.txt", "run/ladder.csv"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
