// Placement of cross-table pages: the first page of a page group laid out
// like page 1 when the form asks for it (rows, depth, origin, sheets), and
// pages printed side by side on one paper sheet (the paper sheets of a run,
// the row page an output run is told, each page's place on the paper), and
// the page a total line's forced break ends.

#include "tests/engine/crosstable/crosstesting.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/guiapp.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Rows of one line each; 0 is a marker row (a forced break).
std::unique_ptr<CClossTblObj> pagedTable(const std::vector<int> &rows, bool groupsLikePage1)
{
    auto t = crosstest::plainTable();
    t->s.OutlineType = 0;  // a group's last page fills its area with empty rows
    t->CalcVisibleRange();
    crosstest::addRows(*t, rows);
    t->FieldCount = 1;
    t->ShiftRepeatColumns(0);
    t->GroupStartsLikePage1 = groupsLikePage1;
    t->Paginate(groupsLikePage1 ? 1 : 0);
    return t;
}

struct GroupCase {
    const char *name;
    bool groupsLikePage1;
    std::vector<int> rows;
    std::vector<int> pageRows;
    std::vector<int> firstLayout;  // row pages laid out like page 1
    std::vector<int> positions;    // row positions each page draws
};

class CrossGroupStarts : public ::testing::TestWithParam<GroupCase>
{
};

TEST_P(CrossGroupStarts, TakeThePageOneRowsAndDepth)
{
    // Page 1 holds 4 rows ("pnt" -300, "endline" 600), later pages 8.
    const GroupCase &c = GetParam();
    auto t = pagedTable(c.rows, c.groupsLikePage1);
    ASSERT_EQ(t->Page1Rows, 4);
    ASSERT_EQ(t->NextPageRows, 8);
    std::vector<int> rows, first, positions;
    for (int page = 1; page <= int(t->PageList.size()); ++page) {
        rows.push_back(t->PageList[size_t(page - 1)].RowCount);
        if (t->UsesFirstLayout(page))
            first.push_back(page);
        positions.push_back(t->PagePositions(page));
    }
    EXPECT_EQ(rows, c.pageRows);
    EXPECT_EQ(first, c.firstLayout);
    EXPECT_EQ(positions, c.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossGroupStarts,
    ::testing::Values(
        // A break after two rows: the second group starts with page 1's four rows.
        GroupCase{"BreakStartsLikePage1", true, {1, 1, 0, 1, 1, 1, 1, 1, 1}, {2, 4, 2},
                  {1, 2}, {4, 4, 8}},
        GroupCase{"WithoutTheSwitchLaterPagesStay", false, {1, 1, 0, 1, 1, 1, 1, 1, 1},
                  {2, 6}, {1}, {4, 8}},
        // Page 1 ends full just before the break: the break still starts the group.
        GroupCase{"FullPageBeforeTheBreak", true, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}, {4, 4, 1},
                  {1, 2}, {4, 4, 8}},
        // The group's later pages take the later-page rows again.
        GroupCase{"LaterPagesOfTheGroup", true, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                  {1, 4, 8, 1}, {1, 2}, {4, 4, 8, 8}}),
    [](const ::testing::TestParamInfo<GroupCase> &info) { return std::string(info.param.name); });

TEST(CrossGroupStarts, FoldsOfAGroupStartUseThePageOneArea)
{
    // Page 1's area holds two blocks, a later page's one: a group's first
    // page folds like page 1 and so needs fewer sheets.
    auto t = crosstest::plainTable();
    t->s.Orikaesi = 1;
    t->s.endline = 900;             // area 600
    t->s.nextpnt = POINT{200, -600};
    t->s.nextendline = 900;         // area 300
    t->CalcVisibleRange();
    crosstest::addRows(*t, {1, 0, 1, 0, 1});
    t->FieldCount = 3;
    t->ShiftRepeatColumns(0);
    t->ColumnPageCount = 4;
    for (bool like : {false, true}) {
        t->GroupStartsLikePage1 = like;
        t->Paginate(like ? 1 : 0);
        ASSERT_EQ(t->PageList.size(), 3u);
        const int height = t->GetPageHeight(2);  // title 100, tail 45, one row
        ASSERT_EQ(height, 190);
        EXPECT_EQ(t->RowsPerPage(2, height), like ? 3 : 1) << like;
        EXPECT_EQ(t->CountSheets(), like ? 2 + 2 + 2 : 2 + 4 + 4) << like;
        int sheet = like ? 5 : 7;  // the first sheet of row page 3
        EXPECT_EQ(t->GetClossTablePageInfo(&sheet), 0);
        EXPECT_EQ(sheet, 3);
    }
}

struct PaperCase {
    const char *name;
    int perPaper;
    int sheetsPerPage;
    std::vector<int> groups;  // page group of each row page
    std::vector<std::pair<int, int>> papers;
};

class CrossPaperSheets : public ::testing::TestWithParam<PaperCase>
{
};

TEST_P(CrossPaperSheets, FillUpAndEndAtGroups)
{
    const PaperCase &c = GetParam();
    auto t = crosstest::plainTable();
    t->CalcVisibleRange();
    t->ColumnPageCount = c.sheetsPerPage;
    for (int g : c.groups) {
        CClossTblObj::PAGEINF p;
        p.RowCount = 1;
        p.GroupNo = g;
        t->PageList.push_back(p);
    }
    std::vector<std::pair<int, int>> papers;
    for (const SEELPAGEINFO &e : t->SideBySideSheets(c.perPaper))
        papers.emplace_back(e.nFirst, e.nCount);
    EXPECT_EQ(papers, c.papers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossPaperSheets,
    ::testing::Values(PaperCase{"TwoUp", 2, 1, {1, 1, 1}, {{0, 2}, {2, 1}}},
                      PaperCase{"AWideTableGoesOnToTheRight", 2, 2, {1, 1}, {{0, 2}, {2, 2}}},
                      PaperCase{"ANewGroupTakesANewPaper", 3, 1, {1, 2, 2, 2, 2},
                                {{0, 1}, {1, 3}, {4, 1}}},
                      PaperCase{"SheetsOfAPageCrossPapers", 2, 3, {1, 1}, {{0, 2}, {2, 2}, {4, 2}}},
                      PaperCase{"NoPagesNoPapers", 2, 1, {}, {}}),
    [](const ::testing::TestParamInfo<PaperCase> &info) { return std::string(info.param.name); });

// ---- the fixtures through the engine

struct Frame {
    int left, top, right, bottom;
    bool operator==(const Frame &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Frame &f)
{
    return os << '(' << f.left << ',' << f.top << ")-(" << f.right << ',' << f.bottom << ')';
}

struct Drawn {
    std::vector<Frame> frames;
    QStringList texts;
    std::vector<QPoint> at;
};

Drawn drawPage(CShowCtrl &engine, int page)
{
    Drawn out;
    static const QRegularExpression polygon(QStringLiteral(
        R"(^Polygon\(\[\((-?\d+),(-?\d+)\) \((-?\d+),-?\d+\) \(-?\d+,(-?\d+)\) \(-?\d+,-?\d+\)\]\))"));
    static const QRegularExpression text(
        QStringLiteral(R"(^ExtTextOut\((-?\d+),(-?\d+),\d+,[^"]*"((?:[^"\\]|\\.)*)\")"));
    for (const QString &line : crosstest::recordedPage(engine, page)) {
        if (const auto m = polygon.match(line); m.hasMatch())
            out.frames.push_back({m.captured(1).toInt(), m.captured(2).toInt(),
                                  m.captured(3).toInt(), m.captured(4).toInt()});
        if (const auto m = text.match(line); m.hasMatch()) {
            out.texts << m.captured(3).trimmed();
            out.at.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
        }
    }
    return out;
}

std::unique_ptr<CShowCtrl> run(const char *form, const char *data)
{
    auto engine = crosstest::openForm(QString::fromUtf8(form));
    if (!engine || !engine->LoadDataFile(crosstest::dataPath(QString::fromUtf8(data))))
        return nullptr;
    engine->CountPages(nullptr, 1);
    return engine;
}

} // namespace

TEST(CrossGroupStarts, TheFixturesSecondGroupStandsWherePageOneDoes)
{
    // Rows: 東 A, B, 東 計, a break, 西 C-F, 西 計, 総合計. Groups start like
    // page 1, whose four rows stand at (200, -300); later pages hold eight at
    // (300, -100).
    auto engine = run("crossgroups.qvf", "crossgroups.csv");
    ASSERT_TRUE(engine);
    const CClossTblObj *cross = engine->FormCrossTable(0);
    ASSERT_TRUE(cross);
    ASSERT_EQ(cross->PageList.size(), 3u);
    EXPECT_EQ(cross->PageList[1].RowCount, 4);
    EXPECT_EQ(cross->PageList[2].RowCount, 2);
    EXPECT_EQ(engine->GetPageCount(0), 6);

    // Sheet 3 (row page 2, months 4-5): at "pnt", four rows deep.
    const Drawn groupStart = drawPage(*engine, 3);
    EXPECT_EQ(groupStart.frames, (std::vector<Frame>{{190, -300, 750, -580}}));
    for (const char16_t *t : {u"西", u"C", u"D", u"E", u"F", u"1,000"})
        EXPECT_TRUE(groupStart.texts.contains(q(t))) << q(t).toStdString();
    EXPECT_FALSE(groupStart.texts.contains(q(u"西 計")));
    // Sheet 6 (row page 3, month 6): a later page of the group, at "nextpnt",
    // filled with empty rows to its eight.
    const Drawn later = drawPage(*engine, 6);
    EXPECT_EQ(later.frames, (std::vector<Frame>{{290, -100, 710, -560}}));
    EXPECT_TRUE(later.texts.contains(q(u"総合計")));

    // The output run is told the same row pages and draws the same sheets.
    for (int sheet = 1; sheet <= 6; ++sheet) {
        int page = sheet;
        engine->m_nCrossTablePage = engine->GetClossTablePageInfo(&page);
        EXPECT_EQ(page, (sheet + 1) / 2) << sheet;
        EXPECT_EQ(engine->m_nCrossTablePage, (sheet - 1) % 2) << sheet;
        const Drawn byRowPage = drawPage(*engine, page);
        engine->m_nCrossTablePage = -1;
        EXPECT_EQ(byRowPage.frames, drawPage(*engine, sheet).frames) << sheet;
    }

    // Without the switch the second group stands at "nextpnt" with eight rows.
    engine->m_doc.layout.m_bTblHedCr = 0;
    engine->SetFormChanged();
    engine->CountPages(nullptr, 1);
    EXPECT_EQ(engine->GetPageCount(0), 4);
    EXPECT_EQ(drawPage(*engine, 3).frames, (std::vector<Frame>{{290, -100, 850, -560}}));
}

TEST(CrossGroupStarts, FormtoolListsTheRowPagesLaidOutLikePageOne)
{
    const testsupport::FormtoolRun result = testsupport::RunFormtool(
        {QStringLiteral("cross"), crosstest::dataPath(QStringLiteral("crossgroups.qvf")),
         QStringLiteral("--data"), crosstest::dataPath(QStringLiteral("crossgroups.csv"))});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QString out = QString::fromUtf8(result.output);
    for (const char *line : {"pages: 3\n", "1\t1\t3\t1\t1\n", "2\t5\t4\t2\t0\n",
                             "3\t9\t2\t2\t1\n", "sheets: 6\n", "page 1 layout: 1 2\n"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line << out.toStdString();
}

TEST(CrossForcedBreaks, ATotalLineThatBreaksEndsThePageAfterItsTotalRow)
{
    // The fixture's area totals ask for a new page after each of their rows.
    QByteArray form = crosstest::fixtureText(QStringLiteral("cross.qvf"));
    ASSERT_TRUE(form.contains("\",01,1,0,0\n"));
    form.replace("\",01,1,0,0\n", "\",01,1,0,0,B1\n");
    QTemporaryDir dir;
    const auto engine = crosstest::runFormText(dir, form);
    ASSERT_TRUE(engine);
    const CClossTblObj *cross = engine->FormCrossTable(0);
    ASSERT_TRUE(cross);
    // Each page's rows, by their first two cells.
    QStringList pages;
    for (const CClossTblObj::PAGEINF &p : cross->PageList) {
        QStringList rows;
        for (int r = p.FirstRow; r < p.FirstRow + p.RowCount; ++r) {
            const CClossTblObj::Row &row = cross->Rows[size_t(r)];
            rows << (row.marker ? QStringLiteral("break") : row.cells[0] + row.cells[1]);
        }
        pages << rows.join(u',');
    }
    EXPECT_EQ(pages, QStringList({q(u"東A,東B,東 計"), q(u"西C,西D,西 計"), q(u"総合計")}));
    // Three row pages over two column pages.
    EXPECT_EQ(engine->GetPageCount(0), 6);
}

TEST(CrossSideBySide, TwoSheetsShareAPaperEachAtItsPlace)
{
    // Two pages to a paper of A4 width: the second stands 1000 to the right.
    auto engine = run("crosspair.qvf", "cross.csv");
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->GetPageCount(0), 2);
    const Drawn first = drawPage(*engine, 1);
    EXPECT_EQ(first.frames,
              (std::vector<Frame>{{190, -300, 750, -580}, {1190, -300, 1610, -580}}));
    for (const char16_t *t : {u"4月", u"5月", u"6月", u"30", u"1,000", u"3,000"})
        EXPECT_TRUE(first.texts.contains(q(t))) << q(t).toStdString();
    const Drawn second = drawPage(*engine, 2);
    EXPECT_EQ(second.frames,
              (std::vector<Frame>{{190, -100, 750, -560}, {1190, -100, 1610, -560}}));
    EXPECT_TRUE(second.texts.contains(q(u"3,533")));

    // An output run is told the row page of each paper's first sheet, and
    // drawing it with the place kept draws the whole paper.
    const int expected[][3] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {5, 5, 0}};
    for (const auto &e : expected) {
        int page = e[0];
        engine->m_nCrossTablePage = engine->GetClossTablePageInfo(&page);
        EXPECT_EQ(engine->m_nCrossTablePage, e[2]) << e[0];
        EXPECT_EQ(page, e[1]) << e[0];
        EXPECT_EQ(engine->CrossTabSheetOfPage(page), e[0]) << "back to paper " << e[0];
    }
    engine->m_nCrossTablePage = 0;
    EXPECT_EQ(drawPage(*engine, 2).frames, second.frames);
    engine->m_nCrossTablePage = -1;
}

TEST(CrossSideBySide, AGroupStartStandsLikePageOneOnItsPaper)
{
    // The group fixture two pages to a paper: row page 1 fills paper 1;
    // paper 2 holds row page 2 at "pnt" (it starts a group), its month 6
    // beside it; paper 3 the group's later page at "nextpnt".
    auto engine = crosstest::openForm(QStringLiteral("crossgroups.qvf"));
    ASSERT_TRUE(engine);
    engine->m_doc.paper.m_nFoldCount = 1;
    engine->m_doc.paper.m_nFoldPitch = 1000;
    ASSERT_TRUE(engine->LoadDataFile(crosstest::dataPath(QStringLiteral("crossgroups.csv"))));
    engine->CountPages(nullptr, 1);
    EXPECT_EQ(engine->GetPageCount(0), 3);
    EXPECT_EQ(drawPage(*engine, 2).frames,
              (std::vector<Frame>{{190, -300, 750, -580}, {1190, -300, 1610, -580}}));
    EXPECT_EQ(drawPage(*engine, 3).frames,
              (std::vector<Frame>{{290, -100, 850, -560}, {1290, -100, 1710, -560}}));
    int page = 2;
    EXPECT_EQ(engine->GetClossTablePageInfo(&page), 0);
    EXPECT_EQ(page, 2);
}

TEST(CrossSideBySide, FormtoolRendersThePapers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const testsupport::FormtoolRun result = testsupport::RunFormtool(
        {QStringLiteral("render"), crosstest::dataPath(QStringLiteral("crosspair.qvf")),
         dir.filePath(QStringLiteral("s.png")), QStringLiteral("--data"),
         crosstest::dataPath(QStringLiteral("cross.csv")), QStringLiteral("--page"),
         QStringLiteral("2")});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(QString::fromUtf8(result.output).contains(QStringLiteral("pages: 2")))
        << result.output.toStdString();
}
