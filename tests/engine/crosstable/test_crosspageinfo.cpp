// Output pages of cross tables: a sheet of the run as its row page and its
// place there, and back; the engine's answer for output runs, and the draw of
// a row page with that answer kept, which must be the draw of the sheet.

#include "engine/device/fdc.h"
#include "platform/dc/recordingdc.h"
#include "tests/engine/crosstable/crosstesting.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

namespace {

// Three row pages of two rows on five column pages folded onto sheets: page
// 1 takes two folds a sheet (3 sheets), later pages four (2 sheets each).
std::unique_ptr<CClossTblObj> foldedTable()
{
    CrossSettings s;
    s.Orikaesi = 1;
    auto t = crosstest::plainTable(s);
    t->s.TytlHi = 100;
    t->s.Taile_High = 60;
    t->s.pnt.y = -300;
    t->s.endline = 800;       // area 500, with the tail 560: two blocks of 250
    t->s.nextpnt.y = -100;
    t->s.nextendline = 1100;  // area 1000, with the tail 1060: four blocks
    t->RowPitch = 45;
    t->ColumnPageCount = 5;
    t->PageList = {CClossTblObj::PAGEINF{0, 2, 0, 1, 0}, CClossTblObj::PAGEINF{2, 2, 0, 1, 0},
                   CClossTblObj::PAGEINF{4, 2, 0, 1, 1}};
    return t;
}

struct SheetCase {
    const char *name;
    int sheet;
    int page;   // the row page handed back
    int index;  // the sheet's place in it
};

class CrossSheets : public ::testing::TestWithParam<SheetCase>
{
};

} // namespace

TEST_P(CrossSheets, AreFoundInTheirRowPageAndBack)
{
    const SheetCase &c = GetParam();
    auto t = foldedTable();
    ASSERT_EQ(t->CountSheets(), 7);
    int page = c.sheet;
    EXPECT_EQ(t->GetClossTablePageInfo(&page), c.index);
    EXPECT_EQ(page, c.page);
    if (c.sheet >= 1) {
        EXPECT_EQ(t->SheetOfPage(page, c.index), c.sheet);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrossSheets,
    ::testing::Values(SheetCase{"sheet 1 opens page 1", 1, 1, 0},
                      SheetCase{"sheet 3 ends page 1", 3, 1, 2},
                      SheetCase{"sheet 4 opens page 2", 4, 2, 0},
                      SheetCase{"sheet 5 ends page 2", 5, 2, 1},
                      SheetCase{"sheet 7 is the last", 7, 3, 1},
                      SheetCase{"past the end the sheet stays", 8, 8, 0},
                      SheetCase{"a sheet below 1 counts as 1", 0, 1, 0}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(CrossSheets, AnIndexStaysInItsPageAndPagesPastTheEndDrawNothing)
{
    auto t = foldedTable();
    EXPECT_EQ(t->SheetOfPage(1, 9), 3) << "page 1 has three sheets";
    EXPECT_EQ(t->SheetOfPage(2, -1), 4);
    EXPECT_EQ(t->SheetOfPage(4, 0), 8) << "beyond the 7 sheets";
    EXPECT_EQ(t->SheetOfPage(6, 0), 10);
    EXPECT_EQ(t->SheetOfPage(9, 0), 9) << "a sheet past the end handed back";
    EXPECT_EQ(t->SheetOfPage(0, 0), 1);
    int none = 3;
    CClossTblObj empty;
    EXPECT_EQ(empty.GetClossTablePageInfo(&none), 0);
    EXPECT_EQ(none, 3) << "a table without pages holds no sheet";
}

namespace {

std::unique_ptr<CShowCtrl> fixtureRun()
{
    auto engine = crosstest::openForm(QStringLiteral("cross.qvf"));
    if (!engine || !engine->LoadDataFile(crosstest::dataPath(QStringLiteral("cross.csv"))))
        return nullptr;
    return engine;
}

QStringList drawn(CShowCtrl &engine, int page)
{
    return crosstest::recordedPage(engine, page);
}

} // namespace

TEST(CrossOutputPages, TheEngineAnswersBeforeItHasCountedItsPages)
{
    // Two row pages, each on two sheets (months 4-5, then 6).
    auto engine = fixtureRun();
    ASSERT_TRUE(engine);
    const int expected[][2] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {5, 0}};
    for (int sheet = 1; sheet <= 5; ++sheet) {
        int page = sheet;
        EXPECT_EQ(engine->GetClossTablePageInfo(&page), expected[sheet - 1][1]) << sheet;
        EXPECT_EQ(page, expected[sheet - 1][0]) << sheet;
    }
}

TEST(CrossOutputPages, ARowPageWithItsPlaceKeptDrawsTheSheet)
{
    auto engine = fixtureRun();
    ASSERT_TRUE(engine);
    engine->CountPages(nullptr, 1);
    for (int sheet = 1; sheet <= 4; ++sheet) {
        const QStringList bySheet = drawn(*engine, sheet);
        int page = sheet;
        engine->m_nCrossTablePage = engine->GetClossTablePageInfo(&page);
        const QStringList byRowPage = drawn(*engine, page);
        engine->m_nCrossTablePage = -1;
        EXPECT_EQ(byRowPage, bySheet) << "sheet " << sheet << " as row page " << page;
        EXPECT_FALSE(bySheet.filter(QStringLiteral("ExtTextOut")).isEmpty());
    }
    // Without a kept place page 2 is the second sheet again.
    EXPECT_TRUE(drawn(*engine, 2).join(u'\n').contains(QString::fromUtf16(u"6月")));
}

TEST(CrossOutputPages, FormsWhosePagesDrawThemselvesAnswerMinusOne)
{
    auto engine = fixtureRun();
    ASSERT_TRUE(engine);
    engine->CountPages(nullptr, 1);
    int page = 3;
    engine->m_doc.layout.m_nSheetType = 0;
    EXPECT_EQ(engine->GetClossTablePageInfo(&page), -1);
    EXPECT_EQ(page, 3);
    engine->m_nCrossTablePage = 1;
    EXPECT_EQ(engine->CrossTabSheetOfPage(3), 3) << "only cross-tab forms go by sheets";
    engine->m_doc.layout.m_nSheetType = 4;
    EXPECT_EQ(engine->CrossTabSheetOfPage(2), 4);
    EXPECT_EQ(engine->CrossTabSheetOfPage(10000001), 10000001) << "the last-page code stays";
    EXPECT_EQ(engine->GetClossTablePageInfo(nullptr), -1);
}

TEST(CrossOutputPages, AControlFormsPageIsTakenWithinItsStretch)
{
    // Two stretches of the fixture's four sheets: run pages 1-4 and 5-8, the
    // second one's form open.
    auto engine = fixtureRun();
    ASSERT_TRUE(engine);
    engine->CountPages(nullptr, 1);
    CShowCtrl::ControlRun &run = engine->m_ctrl;
    run.active = 1;
    for (int first : {1, 5}) {
        CTRLFORMINFO stretch;
        stretch.nFirstPage = first;
        stretch.nLastPage = first + 3;
        stretch.strForm = QStringLiteral("cross.qvf");
        run.pages.push_back(stretch);
    }
    run.openEntry = 1;
    const int expected[][3] = {{5, 5, 0}, {6, 5, 1}, {7, 6, 0}, {8, 6, 1}};
    for (const auto &e : expected) {
        int page = e[0];
        EXPECT_EQ(engine->GetClossTablePageInfo(&page), e[2]) << e[0];
        EXPECT_EQ(page, e[1]) << e[0];
    }
    // Run page 7 is sheet 3 of its form, drawn as row page 2 + 4 with place 0.
    const QStringList bySheet = drawn(*engine, 7);
    int page = 7;
    engine->m_nCrossTablePage = engine->GetClossTablePageInfo(&page);
    EXPECT_EQ(drawn(*engine, page), bySheet);
    EXPECT_TRUE(bySheet.join(u'\n').contains(QString::fromUtf16(u"西 計")));
    EXPECT_FALSE(bySheet.join(u'\n').contains(QString::fromUtf16(u"6月")));
}
