// Ladder forms: bands of the objects, pagination of the records over ladder
// pages (overflow, page breaks, group headers and footers, report footer,
// continuous output), running aggregates and the page variables of ladder runs.
#include "engine/device/fdc.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"
#include "platform/dc/recordingdc.h"
#include "tests/support/runrows.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using testsupport::RunRows;

// Page header from the top to 30 mm, detail rows of 5 mm down to the lower
// limit at `limit` (0.01 mm), detail footer to 190 mm, page footer below;
// later pages start 10 mm down; a report footer of 20 mm.
std::array<int, 9> ladderValues(int limit = -18000, int reportFooter = -2000)
{
    // All values are 0.01 mm and grow more negative down the page. The detail row is the gap
    // between -3000 and -3500, so its pitch is 500, and with the default limit (18000 - 3000) /
    // 500 = 30 rows fit on the first page. The detail footer takes the 1000 between the limit and
    // the page footer's start.
    return {0, 20000, 0, -3000, -3500, limit, limit - 1000, -1000, reportFooter};
}

// The rectangle is in 0.1 mm, ten times coarser than the ladder values, so a top of -300 is the
// boundary -3000. The returned pointer is the very object in the engine's list, which lets a test
// change its data or read its band later.
CStrPrntObj *addField(CShowCtrl &engine, const QString &tag, RECT rect)
{
    STR_PRNT_DATA d;
    d.m_strTag = tag;
    d.m_rcPrint = rect;
    d.m_nPageDisp = 4;
    auto *field = new CStrPrntObj(d, &engine);
    engine.m_doc.m_objects.push_back(field);
    return field;
}

// An aggregating field: `kind` of 金額 (0 sum, 1 average, 2 count, 3 maximum,
// 4 minimum).
CStrPrntObj *addTotal(CShowCtrl &engine, RECT rect, int kind = 0, int repeat = 0)
{
    // The tag is built from the rectangle's top, for example "計-260", so totals in one form need
    // different tops to be told apart by name.
    CStrPrntObj *field = addField(engine, QStringLiteral("計%1").arg(rect.top), rect);
    field->m_data.m_strSumTags = QStringLiteral("金額");
    field->m_data.m_nSumKind = std::int8_t(kind);
    // A repeat of 1 makes a page band show the total of its whole break block instead of its own
    // page, as PageBandsAggregatePerPageOrPerBreakBlock checks.
    field->m_data.m_nDataSet = std::int8_t(repeat);
    return field;
}

// Heights are 0.01 mm and negative like the ladder values, so the defaults give bands of 5 mm. The
// other members are 0 or 1 switches, all off by default.
struct GroupSpec {
    int headerHeight = -500;
    int footerHeight = -500;
    int repeatHeader = 0;
    int footerFirst = 0;
    int pageBreak = 0;
};

// A ladder form: 品名 and 金額 in the detail band, bound to the data's first
// two columns, and a group that breaks on 部門 (the third column) when given.
std::unique_ptr<CShowCtrl> ladderEngine(std::array<int, 9> values = ladderValues(),
                                        const std::vector<GroupSpec> &groups = {})
{
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->OpenForm(nullptr, QString());
    LayoutSettings &l = engine->m_doc.layout;
    l.m_nSheetType = 2;
    l.m_nLadderValues = values;
    // Groups are numbered by their place in this vector: the first becomes group 1 with bands 501
    // and 601. Each breaks on the same field, so with two groups both break at the same record.
    for (const GroupSpec &spec : groups) {
        auto group = std::make_unique<CRaderGroup>();
        group->m_nHeaderHeight = spec.headerHeight;
        group->m_nFooterHeight = spec.footerHeight;
        group->m_bHeaderEachPage = spec.repeatHeader;
        group->m_bFooterFirst = spec.footerFirst;
        group->m_bPageBreak = spec.pageBreak;
        group->m_strBreakTags[0] = QStringLiteral("部門");
        l.m_ladderGroups.push_back(std::move(group));
    }
    // The group bands are laid out from the heights just stored, so this has to follow the loop
    // above.
    engine->LayoutLadderGroups();
    engine->AppendFont(new CFont());
    const int top = groups.empty() ? -300 : -300;
    // The three fields are 45 units high from -300, which keeps them inside the detail band from
    // -300 to -350.
    addField(*engine, QStringLiteral("品名"), RECT{100, top, 800, top - 45});
    addField(*engine, QStringLiteral("金額"), RECT{900, top, 1400, top - 45});
    addField(*engine, QStringLiteral("部門"), RECT{1500, top, 1900, top - 45});
    const QStringList header{QStringLiteral("品名"), QStringLiteral("金額"),
                             QStringLiteral("部門")};
    // Binds the columns by position; feed() must therefore give its values in this same order:
    // name, amount, part.
    engine->ParseDistributeHeader(DataFields(header.constData(), size_t(header.size())),
                                  {-1, -1, -1, -1}, {-1, -1, -1, -1});
    return engine;
}

// Call this after the last field or total has been added and before the first record: the bands
// are assigned from the objects present at that moment, and the reset begins a new run.
void startRun(CShowCtrl &engine)
{
    engine.ResetRun();
    engine.AssignSections();
}

// The name repeats the amount, so the drawn text "品100" identifies the record with amount 100. An
// empty amount makes a record without a value, and a change of part from one record to the next is
// what breaks a group.
void feed(CShowCtrl &engine, const QString &amount, const QString &part = QStringLiteral("A"))
{
    const QStringList record{QStringLiteral("品") + amount, amount, part};
    engine.PutDistributedRecord(0, DataFields(record.constData(), size_t(record.size())));
}

// Record n gets the amount n * 100 as long as `first` carries on the numbering: after five
// records, feedAmounts(engine, 3, 6) adds 600, 700 and 800.
void feedAmounts(CShowCtrl &engine, int count, int first = 1)
{
    for (int i = first; i < first + count; ++i)
        feed(engine, QString::number(i * 100));
}

// Band codes are 1 page header, 2 detail, 3 detail footer, 4 page footer and 5 report footer; 500
// + n and 600 + n are the header and footer of group n. The elements keep their order on the page,
// so index 0 is the topmost detail row.
std::vector<LADERELEMENT> bandsOf(const CLaderPage &page, int band)
{
    std::vector<LADERELEMENT> found;
    for (const LADERELEMENT &e : page.elements) {
        if (e.nBand == band)
            found.push_back(e);
    }
    return found;
}

// Pairs each shown value with its row key. What the key means depends on the band: the first
// record of the group for a group header, the last for a group footer, the page number for a page
// footer and 1 for the report footer.
std::vector<std::pair<int, QString>> entries(CShowCtrl &engine, const CStrPrntObj *field)
{
    std::vector<std::pair<int, QString>> out;
    for (const STR_ITEM &item : ShownRows(RunRows(engine), *field))
        out.emplace_back(item.nRow, item.strValue);
    return out;
}

using Entries = std::vector<std::pair<int, QString>>;

} // namespace

TEST(Ladder, ThirtyRowsFillPageOneAndTheRestFollowFromTheLaterPageStart)
{
    auto engine = ladderEngine();
    startRun(*engine);
    feedAmounts(*engine, 40);
    engine->CountPages(nullptr, 1);
    ASSERT_EQ(engine->GetPageCount(0), 2);
    const CLaderPage &first = engine->m_ladderPages[0];
    const CLaderPage &second = engine->m_ladderPages[1];
    const auto rows1 = bandsOf(first, 2);
    ASSERT_EQ(rows1.size(), 30u);
    EXPECT_EQ(first.nRows, 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(rows1[size_t(i)].nRow, i + 1);
        EXPECT_EQ(rows1[size_t(i)].nY, -300 - 50 * i);
    }
    EXPECT_EQ(bandsOf(first, 3).size(), 1u) << "detail footer";
    EXPECT_EQ(bandsOf(first, 4).size(), 1u) << "page footer";
    EXPECT_TRUE(bandsOf(first, 5).empty());

    const auto rows2 = bandsOf(second, 2);
    ASSERT_EQ(rows2.size(), 10u);
    ASSERT_EQ(bandsOf(second, 1).size(), 1u);
    EXPECT_EQ(bandsOf(second, 1)[0].nY, -100) << "the page header at the later page start";
    // Records are numbered through the whole run, not per page, so page 2 opens with 31.
    EXPECT_EQ(rows2[0].nRow, 31);
    // The page header is 300 high and starts at -100 here, so the first row lies at -100 - 300 =
    // -400, one header start lower than on page 1.
    EXPECT_EQ(rows2[0].nY, -400);
    EXPECT_EQ(rows2[9].nRow, 40);
    ASSERT_EQ(bandsOf(second, 5).size(), 1u);
    // Ten rows end at -400 - 10 * 50 = -900 and the detail footer takes 100 more, which gives
    // -1000. The report footer needs 200 from there and so stays above the page footer's start at
    // -1900.
    EXPECT_EQ(bandsOf(second, 5)[0].nY, -1000) << "the report footer after the detail footer";
    EXPECT_TRUE(bandsOf(second, 4).empty())
        << "a report footer that fits takes the page footer's place";
    // No break was inserted: the end of the data closes the last page just as a break does.
    EXPECT_EQ(second.bEndsAtBreak, 1);
}

// Each case pairs the same 40 records with a grid of its own length. From -1000 down to -1900
// there are 900 units; by the pitches set below, 40 grid rows reach 50 + 65 + 40 * 45 = 1915 and
// cannot fit, while 5 rows reach 340 and do.
TEST(Ladder, ReportFooterGridsThatGrowWithTheirRowsLengthenTheFooter)
{
    // 40 records leave page 2 at y -1000 after its detail footer; the page
    // footer begins at -1900, so a report footer lower than 90 mm moves on.
    struct Case {
        int rows;          // grid rows fed
        int fixedRows;     // the grid's Rows with RowExpFG 0 (0: variable length)
        int printPage;     // -3: the grid belongs to the report footer
        int fineUnit;      // the 0.01 mm running unit
        int pages;
        int footerY;       // the report footer's band row on the last page
    } const cases[] = {
        {0, 0, -3, 0, 2, -1000},
        {5, 0, -3, 0, 2, -1000},    // about -50 - 65 - 5 rows: fits
        {40, 0, -3, 0, 3, -100},    // 40 rows reach below -1000: on to page 3
        {40, 0, -3, 1, 3, -100},    // the extent in 0.1 mm read in the finer unit
        {40, 40, -3, 0, 2, -1000},  // a fixed number of rows does not grow
        {40, 0, 3, 0, 2, -1000},    // a page-header grid lengthens nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "rows " << c.rows << " fixed " << c.fixedRows
                                          << " page rule " << c.printPage << " fine "
                                          << c.fineUnit);
        auto engine = ladderEngine();
        engine->m_doc.options.m_bLadderHeightError = c.fineUnit;
        GRIDDEFAULT d;
        d.Tag = QStringLiteral("G");
        d.colmCnt = 1;
        d.len[0] = 10;
        d.CharPitch = 20;
        d.RowPitch = 45;
        d.TytlHi = 65;
        // Both counts are 0 for a variable grid, whose length then comes only from the rows fed to
        // it.
        d.Rows = c.fixedRows;
        d.CurRows = c.fixedRows;
        d.PRINTPAGE = c.printPage;
        d.pnt = POINT{100, -50};
        auto *grid = new CGridObj(d, engine.get());
        engine->m_doc.m_objects.push_back(grid);
        startRun(*engine);
        feedAmounts(*engine, 40);
        // The grid's rows are put in directly and apart from the records: feedAmounts fills the
        // detail band, this loop only decides how long the grid is. Both must be done before
        // CountPages, which places the footer by the grid's extent.
        grid->ClearRowData();
        GridFeedState run;
        for (int r = 0; r < c.rows; ++r)
            grid->EvaluateCells({QString::number(r)}, run, 0, 0, -1, nullptr);
        grid->m_bDataReceived = c.rows > 0 ? 1 : 0;
        engine->CountPages(nullptr, 1);
        // A grid that is not tied to the report footer takes its band from its position: y -50
        // lies in the page header, which reaches down to -300.
        EXPECT_EQ(grid->m_nBand, c.printPage == -3 ? 5 : 1);
        // The row pitch is the fitted font's: the bottom follows it.
        EXPECT_EQ(grid->DataBottom(),
                  -50 - grid->d.TytlHi - (c.fixedRows ? c.fixedRows : c.rows) * grid->d.RowPitch);
        ASSERT_EQ(engine->GetPageCount(0), c.pages);
        const CLaderPage &last = engine->m_ladderPages.back();
        const auto footers = bandsOf(last, 5);
        ASSERT_EQ(footers.size(), 1u);
        // On page 3 the footer stands at -100, where later pages begin, because no page header is
        // placed above it.
        EXPECT_EQ(footers[0].nY, c.footerY);
        if (c.pages == 3) {
            EXPECT_EQ(bandsOf(engine->m_ladderPages[1], 4).size(), 1u)
                << "the page the footer left keeps its page footer";
            EXPECT_TRUE(bandsOf(last, 1).empty()) << "no page header above the report footer";
        }
    }
}

TEST(Ladder, APageBreakClosesThePageAndOptionTStartsTheNextAtTheTop)
{
    for (const int optionT : {0, 1}) {
        auto engine = ladderEngine();
        engine->m_doc.layout.m_bLadderT = optionT;
        startRun(*engine);
        feedAmounts(*engine, 5);
        // The break falls after the records fed so far, so its place between the two feeds
        // matters: record 5 ends page 1 and record 6 opens page 2.
        engine->InsertPageBreak();
        feedAmounts(*engine, 3, 6);
        engine->CountPages(nullptr, 1);
        ASSERT_EQ(engine->m_ladderPages.size(), 2u) << optionT;
        const CLaderPage &first = engine->m_ladderPages[0];
        EXPECT_EQ(bandsOf(first, 2).size(), 5u);
        EXPECT_EQ(first.bEndsAtBreak, 1);
        // A page cut short by a break still gets its detail footer and page footer.
        EXPECT_EQ(bandsOf(first, 3).size(), 1u);
        EXPECT_EQ(bandsOf(first, 4).size(), 1u);
        const CLaderPage &second = engine->m_ladderPages[1];
        // Page numbers within a block start again at 1 after a break, although this is the second
        // page of the run.
        EXPECT_EQ(second.nPageInBlock, 1);
        EXPECT_EQ(bandsOf(second, 1)[0].nY, optionT ? 0 : -100) << optionT;
        EXPECT_EQ(bandsOf(second, 2)[0].nRow, 6);
    }
}

// All 40 records have the same part, so the group never breaks between them. A header on page 2
// can therefore come only from the repeat switch, and the expected count equals the switch itself:
// 0 or 1.
TEST(Ladder, OnlyRepeatingGroupsPrintTheirHeaderAgainAfterAnOverflow)
{
    for (const int repeat : {0, 1}) {
        GroupSpec spec;
        spec.repeatHeader = repeat;
        auto engine = ladderEngine(ladderValues(), {spec});
        startRun(*engine);
        feedAmounts(*engine, 40);
        engine->CountPages(nullptr, 1);
        ASSERT_GE(engine->m_ladderPages.size(), 2u);
        EXPECT_EQ(bandsOf(engine->m_ladderPages[0], 501).size(), 1u);
        EXPECT_EQ(bandsOf(engine->m_ladderPages[1], 501).size(), size_t(repeat)) << repeat;
    }
}

TEST(Ladder, AFooterFirstFooterEndsAtTheLowerLimitWhenPrintingAndFollowsTheRowsOnScreen)
{
    GroupSpec spec;
    spec.footerFirst = 1;
    for (const int printing : {1, 0}) {
        auto engine = ladderEngine(ladderValues(), {spec});
        startRun(*engine);
        feedAmounts(*engine, 3);
        // The two switches are set by hand and PaginateLadder is called directly with the number
        // of records fed, so the same three records can be laid out for printing and for the
        // screen. The switches must be set first, as the footer's place depends on them.
        engine->m_bPrinting = printing;
        engine->m_bDesignDisplay = printing ? 0 : 1;
        engine->PaginateLadder(3);
        const auto footer = bandsOf(engine->m_ladderPages[0], 601);
        // Printing puts the 5 mm footer's lower edge on the limit: (-18000 + 500) / 10 = -1750,
        // ending at -1800. On screen it follows the third row at -300 - 150 = -450.
        ASSERT_EQ(footer.size(), 1u);
        // Rows start under the page header and the group header at 30 mm.
        EXPECT_EQ(footer[0].nY, printing ? (-18000 + 500) / 10 : -300 - 3 * 50) << printing;
    }
}

TEST(Ladder, TheLastPageGetsThePageFooterOnlyWithoutAReportFooter)
{
    struct Case {
        int reportFooter;
        size_t pageFooters;
        size_t reportFooters;
    };
    // A report footer of height 0 still gets its band element, so a maintainer must not take that
    // element as a sign of a visible footer. It leaves the page footer in place; a footer of 20 mm
    // replaces it.
    for (const Case c : {Case{0, 1, 1}, Case{-2000, 0, 1}}) {
        auto engine = ladderEngine(ladderValues(-18000, c.reportFooter));
        startRun(*engine);
        feedAmounts(*engine, 3);
        engine->CountPages(nullptr, 1);
        ASSERT_EQ(engine->m_ladderPages.size(), 1u);
        EXPECT_EQ(bandsOf(engine->m_ladderPages[0], 4).size(), c.pageFooters) << c.reportFooter;
        EXPECT_EQ(bandsOf(engine->m_ladderPages[0], 5).size(), c.reportFooters);
    }
}

// Paged, this run would need more than one page twice over: the break after record 20 would close
// the page, and 50 rows exceed the 30 that fit. All of them on one page shows that neither rule
// applies in modes 1 and 2.
TEST(Ladder, ContinuousOutputNeverOverflowsAndIgnoresPageBreaks)
{
    for (const int mode : {1, 2}) {
        auto engine = ladderEngine();
        startRun(*engine);
        feedAmounts(*engine, 20);
        engine->InsertPageBreak();
        feedAmounts(*engine, 30, 21);
        engine->m_nContinuousOutput = mode;
        engine->CountPages(nullptr, 1);
        EXPECT_EQ(engine->GetPageCount(0), 1) << mode;
        EXPECT_EQ(bandsOf(engine->m_ladderPages[0], 2).size(), 50u);
    }
}

// Reaching the end at all is the main check, as a layout loop that makes no progress would hang
// here. The first layout has its limit at the detail's top, the second has a detail row of height
// 0, and both carry a group header of 500 mm, longer than the page.
TEST(Ladder, EveryLoopEndsWithAZeroPitchOrBandsTooLargeForAPage)
{
    // No room between the detail boundary and the limit; a zero pitch.
    for (const auto &values : {std::array<int, 9>{0, 20000, 0, -3000, -3500, -3000, -3100,
                                                  -1000, -2000},
                               std::array<int, 9>{0, 20000, 0, -3000, -3000, -18000, -19000,
                                                  -1000, -2000}}) {
        GroupSpec huge;
        huge.headerHeight = -50000;
        auto engine = ladderEngine(values, {huge});
        startRun(*engine);
        feedAmounts(*engine, 10);
        engine->CountPages(nullptr, 1);
        EXPECT_GE(engine->GetPageCount(0), 1);
        // The bound allows one page for each of the ten records and one more.
        EXPECT_LE(engine->GetPageCount(0), 11);
    }
}

TEST(Ladder, BandOffsetsAndSectionsFollowTheAreaSettings)
{
    GroupSpec spec;
    // Two groups of 5 mm stack outwards from the detail row. Headers go up: group 1 starts at -250
    // and group 2 at -200. Footers go down: group 1 at -350 and group 2 at -400. There is no third
    // group, so 603 answers 0.
    auto engine = ladderEngine(ladderValues(), {spec, spec});
    const struct {
        int code;
        int offset;
    } cases[] = {{1, 0},    {2, -300},   {3, -1800}, {4, -1900}, {501, -250},
                 {502, -200}, {601, -350}, {602, -400}, {603, 0},  {5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(engine->GetBandOffset(c.code), c.offset) << c.code;

    // Reference points in each band; an object on the detail's lower edge
    // that reaches down belongs to the first group footer.
    const struct {
        RECT rect;
        int band;
    } objects[] = {
        {{100, -100, 500, -150}, 1},   {{100, -210, 500, -240}, 502},
        {{100, -260, 500, -290}, 501}, {{100, -300, 500, -340}, 2},
        {{100, -350, 500, -380}, 601}, {{100, -410, 500, -440}, 602},
        {{100, -1850, 500, -1880}, 3}, {{100, -2500, 500, -2540}, 4},
    };
    // The form's own three fields leave the list first, so that index i in the engine matches
    // index i in the table above.
    engine->m_doc.m_objects.clear();
    for (const auto &o : objects)
        addField(*engine, QStringLiteral("x"), o.rect);
    engine->AssignLadderSections(1);
    for (size_t i = 0; i < std::size(objects); ++i)
        EXPECT_EQ(engine->ObjectAt(int(i))->m_nBand, objects[i].band) << i;

    // The designer names the band under a point the same way (0.01 mm); the
    // object-only rules (the detail's lower edge, the report footer) aside.
    // A bare point on the detail's lower edge is in the detail.
    constexpr size_t kOnDetailEdge = 4;
    for (size_t i = 0; i < std::size(objects); ++i) {
        const RECT &r = objects[i].rect;
        // The rectangles are in 0.1 mm and this call takes 0.01 mm, hence the factor of 10.
        // Leaving it out would put the points near the top of the page header.
        EXPECT_EQ(engine->GetLadderSectionAt(qint64(r.left) * 10, qint64(r.top) * 10),
                  i == kOnDetailEdge ? 2 : objects[i].band)
            << i;
    }
    EXPECT_EQ(engine->GetLadderSectionAt(-10, -1000), 4) << "left of the paper";
}

// The 40 records still make two ladder pages, but GetPageCount counts sheets once pages are folded
// together, so it answers 1. Code that needs the ladder pages themselves must use m_ladderPages.
TEST(Ladder, TwoPagesShareASheetTheSecondShiftedByTheComputedPitch)
{
    auto engine = ladderEngine();
    engine->m_doc.paper.m_nFoldCount = 1;
    startRun(*engine);
    feedAmounts(*engine, 40);
    engine->CountPages(nullptr, 1);
    ASSERT_EQ(engine->GetPageCount(0), 1) << "two ladder pages on one sheet";
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    // In MM_LOMETRIC one unit is 0.1 mm and y grows upwards, which is why positions down the page
    // are negative and why the recorded x values can be compared with 1000 directly.
    dc.SetMapMode(MM_LOMETRIC);
    engine->DrawPage(&dc, 100, 1, 0);
    engine->m_pens.Clear();
    // The names of rows 1 and 31 stand at the same place of their pages,
    // the second page 1000 further right.
    static const QRegularExpression call(QStringLiteral(R"(^(?:Ext)?TextOut\((-?\d+),(-?\d+),)"));
    std::map<QString, QPoint> at;
    for (const QString &line : gdi.calls()) {
        const auto match = call.match(line);
        if (!match.hasMatch())
            continue;
        // The quotes belong to the search text: without the closing one, "品100" would also match
        // the name "品1000" of record 10.
        for (const char *amount : {"\"品100\"", "\"品3100\""}) {
            if (line.contains(QString::fromUtf8(amount)))
                at[QString::fromUtf8(amount)] =
                    QPoint(match.captured(1).toInt(), match.captured(2).toInt());
        }
    }
    // Both names must have been found before their positions are compared, since operator[] on the
    // map would quietly create a missing entry at 0,0.
    ASSERT_EQ(at.size(), 2u);
    // Only x is compared, because the shift between the two pages is sideways.
    EXPECT_EQ(at[QStringLiteral("\"品3100\"")].x() - at[QStringLiteral("\"品100\"")].x(), 1000);
    EXPECT_EQ(engine->pInfo.nPageArrayPitch, 1000);
}

TEST(LadderAggregates, GroupBandsSumTheirSegmentsKeyedByFirstAndLastRecord)
{
    GroupSpec spec;
    auto engine = ladderEngine(ladderValues(), {spec});
    // The tops choose the bands: -260 lies in the group header (-250 to -300) and -360 in the
    // group footer (-350 to -400).
    CStrPrntObj *header = addTotal(*engine, RECT{900, -260, 1400, -290});
    CStrPrntObj *footer = addTotal(*engine, RECT{900, -360, 1400, -390});
    CStrPrntObj *report = addTotal(*engine, RECT{900, -50, 1400, -95});
    // By its position at -50 this field would belong to the page header; the flag moves it to the
    // report footer, band 5.
    report->m_data.m_bReportFooter = 1;
    startRun(*engine);
    // Records 1 to 3 are group A with 100 + 200 + 300 = 600, records 4 and 5 group B with 400 +
    // 500 = 900, together 1500. The header shows its total ahead of the rows it sums, so the
    // values are read only after the whole run is in and counted.
    for (int i = 1; i <= 5; ++i)
        feed(*engine, QString::number(i * 100),
             i <= 3 ? QStringLiteral("A") : QStringLiteral("B"));
    engine->CountPages(nullptr, 1);
    EXPECT_EQ(header->m_nBand, 501);
    EXPECT_EQ(footer->m_nBand, 601);
    EXPECT_EQ(report->m_nBand, 5);
    EXPECT_EQ(entries(*engine, footer),
              (Entries{{3, QStringLiteral("600")}, {5, QStringLiteral("900")}}));
    EXPECT_EQ(entries(*engine, header),
              (Entries{{1, QStringLiteral("600")}, {4, QStringLiteral("900")}}));
    EXPECT_EQ(entries(*engine, report), (Entries{{1, QStringLiteral("1500")}}));

    // A group footer refers to its own group's aggregate for the row.
    MacroVariableRequest request;
    request.name = footer->m_data.m_strTag;
    // Row 2 is neither the first nor the last record of its group, yet it must find the total of
    // records 1 to 3. Row 4 then moves the same request into group B.
    request.row = 2;
    request.bandCode = 601;
    ASSERT_EQ(engine->ExpandSystemVariables(request), 1);
    EXPECT_EQ(request.result, QStringLiteral("600"));
    request.row = 4;
    engine->ExpandSystemVariables(request);
    EXPECT_EQ(request.result, QStringLiteral("900"));
}

TEST(LadderAggregates, KindsOverNoValuesAndRounding)
{
    struct Case {
        int kind;
        int digitsAndMode;  // digits * 10 + mode
        QString first;      // records 1 and 2: 1.2 and 1.3
        QString second;     // records 3 and 4: no values
    };
    // Sum and count answer "0" for a group without values, while average, maximum and minimum
    // answer an empty string, so that no value is not mistaken for a real 0.
    const Case cases[] = {
        {0, 0, QStringLiteral("2.5"), QStringLiteral("0")},
        {2, 0, QStringLiteral("2"), QStringLiteral("0")},
        {1, 0, QStringLiteral("1.25"), QString()},
        {1, 12, QStringLiteral("1.3"), QString()},
        {3, 0, QStringLiteral("1.3"), QString()},
        {4, 0, QStringLiteral("1.2"), QString()},
    };
    for (const Case &c : cases) {
        GroupSpec spec;
        auto engine = ladderEngine(ladderValues(), {spec});
        CStrPrntObj *footer = addTotal(*engine, RECT{900, -360, 1400, -390}, c.kind);
        // The case packs two settings into one number: 12 gives 1 digit and mode 2, which rounds
        // the average 1.25 to 1.3. With 0 the value stays unrounded, although the digits are 0
        // too: 1.25 and 2.5 keep their decimals.
        footer->m_data.m_nDigits = std::int8_t(c.digitsAndMode / 10);
        footer->m_data.m_nRoundMode = std::int8_t(c.digitsAndMode % 10);
        startRun(*engine);
        feed(*engine, QStringLiteral("1.2"));
        feed(*engine, QStringLiteral("1.3"));
        // The new part closes the first group at record 2, so the totals are keyed 2 and 4.
        feed(*engine, QString(), QStringLiteral("B"));
        feed(*engine, QString(), QStringLiteral("B"));
        engine->CountPages(nullptr, 1);
        EXPECT_EQ(entries(*engine, footer), (Entries{{2, c.first}, {4, c.second}})) << c.kind;
    }
}

TEST(LadderAggregates, PageBandsAggregatePerPageOrPerBreakBlock)
{
    // Two rows a page (later pages start at the top too); a page break after
    // record 4 makes blocks of pages 1-2 and 3-5.
    const struct {
        int repeat;
        Entries expected;
    } cases[] = {
        {0,
         {{1, QStringLiteral("300")},
          {2, QStringLiteral("700")},
          {3, QStringLiteral("1100")},
          {4, QStringLiteral("1500")},
          {5, QStringLiteral("1900")}}},
        {1,
         {{1, QStringLiteral("1000")},
          {2, QStringLiteral("1000")},
          {3, QStringLiteral("4500")},
          {4, QStringLiteral("4500")},
          {5, QStringLiteral("4500")}}},
    };
    for (const auto &c : cases) {
        // The detail area is 1000 high and a row 500, hence two rows a page. The later page start
        // and the report footer are both 0, so each page has the same room and the last one keeps
        // its page footer, which the expected fifth entry needs.
        auto engine = ladderEngine({0, 20000, 0, -3000, -3500, -4000, -5000, 0, 0});
        // The page footer starts at -500 in this layout, so a top of -600 puts the total into band
        // 4.
        CStrPrntObj *pageFooter = addTotal(*engine, RECT{900, -600, 1400, -640}, 0, c.repeat);
        startRun(*engine);
        feedAmounts(*engine, 4);
        engine->InsertPageBreak();
        feedAmounts(*engine, 6, 5);
        engine->CountPages(nullptr, 1);
        ASSERT_EQ(engine->GetPageCount(0), 5);
        EXPECT_EQ(pageFooter->m_nBand, 4);
        // Per page the sums run 100 + 200 = 300, 300 + 400 = 700 and so on. Per block, records 1
        // to 4 give 1000 and records 5 to 10 give 4500, repeated on each page of the block.
        EXPECT_EQ(entries(*engine, pageFooter), c.expected) << c.repeat;
    }
}

TEST(LadderVariables, PagePositionsGroupPositionsAndBreakStatus)
{
    auto engine = ladderEngine({0, 20000, 0, -3000, -3500, -4000, -5000, 0, 0});
    startRun(*engine);
    feedAmounts(*engine, 4);
    engine->InsertPageBreak();
    feedAmounts(*engine, 6, 5);
    engine->CountPages(nullptr, 1);
    ASSERT_EQ(engine->GetPageCount(0), 5);
    MacroVariableRequest request;
    // Page variables are answered for the engine's current page and row variables for the
    // request's row, so both are set before asking. Clearing the result keeps an answer left from
    // the previous question from passing as the new one.
    const auto ask = [&](const QString &name, int page, int row = 1) {
        engine->m_nCurrentPage = page;
        request.name = name;
        request.row = row;
        request.result.clear();
        EXPECT_EQ(engine->ExpandSystemVariables(request), 1) << name.toStdString();
        return request.result;
    };
    // Page 2 holds records 3 and 4, so record 3 is the first on its page and record 4 the second.
    EXPECT_EQ(ask(QStringLiteral("@P№"), 2, 3), QStringLiteral("1"));
    EXPECT_EQ(ask(QStringLiteral("@P№"), 2, 4), QStringLiteral("2"));
    // Page numbers within the break blocks of pages 1-2 and 3-5.
    const struct {
        int page;
        const char *number;
        const char *total;
    } pages[] = {{1, "1", "2"}, {2, "2", "2"}, {3, "1", "3"}, {5, "3", "3"}};
    for (const auto &p : pages) {
        EXPECT_EQ(ask(QStringLiteral("@PageN"), p.page), QString::fromUtf8(p.number)) << p.page;
        EXPECT_EQ(ask(QStringLiteral("@TotalPageN"), p.page), QString::fromUtf8(p.total));
    }
    engine->m_nFormPosition = 2;
    EXPECT_EQ(ask(QStringLiteral("@MultiformNo"), 1), QStringLiteral("2"));
    // The status adds up two flags: a break on this page counts 1 and one on the previous page 2,
    // so both together give 3.
    engine->m_bBreakPage = 1;
    engine->m_bPreviousBreakPage = 0;
    EXPECT_EQ(ask(QStringLiteral("@BreakStatus"), 1), QStringLiteral("1"));
    engine->m_bPreviousBreakPage = 1;
    EXPECT_EQ(ask(QStringLiteral("@BreakStatus"), 1), QStringLiteral("3"));
    // The second block opens with the third page, yet 2 answers 1 and 3 answers 0: the argument is
    // not the number of the page as @PageN counts it. A value past the last page, such as 9, also
    // answers 1.
    EXPECT_EQ(engine->IsPageStartOfBreak(2), 1);
    EXPECT_EQ(engine->IsPageStartOfBreak(3), 0);
    EXPECT_EQ(engine->IsPageStartOfBreak(9), 1);
}

TEST(LadderVariables, GroupPositionCountsFromTheLastBreakOfTheGroup)
{
    GroupSpec spec;
    auto engine = ladderEngine(ladderValues(), {spec});
    startRun(*engine);
    for (int i = 1; i <= 5; ++i)
        feed(*engine, QString::number(i),
             i <= 3 ? QStringLiteral("A") : QStringLiteral("B"));
    MacroVariableRequest request;
    // The parts run A, A, A, B, B, so the count starts again at record 4.
    const int expected[] = {1, 2, 3, 1, 2};
    for (int row = 1; row <= 5; ++row) {
        request.name = QStringLiteral("@G№(1)");
        request.row = row;
        ASSERT_EQ(engine->ExpandSystemVariables(request), 1);
        EXPECT_EQ(request.result, QString::number(expected[row - 1])) << row;
    }
    request.name = QStringLiteral("@G№(0)");
    request.row = 4;
    engine->ExpandSystemVariables(request);
    EXPECT_EQ(request.result, QStringLiteral("4")) << "no group bit: the row itself";
}

namespace {

// Runs `draw` on a device that only writes down its calls, with units of 0.1 mm. `gdi` is declared
// before `dc` so that it outlives the device attached to it.
QStringList recorded(const std::function<void(CFDC *)> &draw)
{
    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    draw(&dc);
    return gdi.calls();
}

// Turns TextOut and ExtTextOut calls into "x,y,text" in drawing order and drops the others,
// DrawText included. The pattern is greedy and takes what stands between the last two quotes of
// the call, so a drawn text that contains a quote would come back shortened.
QStringList textsOf(const QStringList &calls)
{
    QStringList texts;
    static const QRegularExpression call(
        QStringLiteral(R"(^(?:Ext)?TextOut\((-?\d+),(-?\d+),.*\"(.*)\")"));
    for (const QString &line : calls) {
        const auto match = call.match(line);
        if (match.hasMatch())
            texts << match.captured(1) + u',' + match.captured(2) + u',' + match.captured(3);
    }
    return texts;
}

} // namespace

TEST(Annotations, ASwitchFormSummaryListsItsSettingsAndEntries)
{
    CShowCtrl engine;
    ControlFormSettings &c = engine.m_doc.control;
    c.m_nCtrlFormType = 1;
    // The column is stored from 0 and shown from 1, so 2 appears as 3 in the summary below.
    c.m_nFormColm = 2;
    c.m_nSpoolTyp = 2;
    CTRLFORM a;
    a.data = QStringLiteral("A");
    a.formFile = QStringLiteral("a.qvf");
    c.m_ctrlForms = {a};
    const QStringList texts = textsOf(recorded([&](CFDC *dc) { engine.DrawCtrlFormSummary(dc); }));
    ASSERT_EQ(texts.size(), 4) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("30,-100,<ｽﾌﾟｰﾙﾀｲﾌﾟ ： 選択フォームで１スプール> "));
    EXPECT_EQ(texts[1], QStringLiteral("30,-190,<CSVﾌｧｲﾙのﾌｫｰﾑ指定列 ： 3 >"));
    EXPECT_EQ(texts[2], QStringLiteral("30,-240,<ﾃﾞｰﾀ ：　対応フォーム>"));
    EXPECT_EQ(texts[3], QStringLiteral("50,-330,A  :　a.qvf"));
}

TEST(Annotations, AnExcelTemplateControlFormPrintsOnlyItsTwoGuidanceLines)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    engine.OpenForm(nullptr, QString());
    engine.m_doc.control.m_nCtrlFormType = 3;
    // The template has a name here, yet neither of the two expected lines mentions it.
    engine.m_doc.control.m_strExcelTmpName = QStringLiteral("t.xlsx");
    const QStringList calls = recorded([&](CFDC *dc) { engine.DrawPage(dc, 100, 1, 0); });
    engine.m_pens.Clear();
    EXPECT_EQ(textsOf(calls),
              (QStringList{QStringLiteral("30,-100,テンプレートでEXCELファイルを作成"),
                           QStringLiteral("30,-190,「出力」->「エクセルファイル出力」でファイルが作成できます。")}));
}

TEST(Annotations, BandsLowerThanTheDesignFontGetTheirLineButNoName)
{
    GroupSpec spec;
    // 3 mm is less than the design font's height of 3.9 mm, so the header's name has no room,
    // while the 5 mm footer has. The header's upper edge moves with its height: -300 + 30 = -270,
    // the line looked for below.
    spec.headerHeight = -300;
    spec.footerHeight = -500;
    auto engine = ladderEngine(ladderValues(), {spec});
    engine->m_bDesignDisplay = 1;
    const QStringList calls = recorded([&](CFDC *dc) { engine->DrawLadderBandNames(dc); });
    const QString texts = textsOf(calls).join(u'|');
    EXPECT_FALSE(texts.contains(QStringLiteral("ｸﾞﾙｰﾌﾟﾍｯﾀﾞｰ 1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ｸﾞﾙｰﾌﾟﾌｯﾀｰ 1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("明細")));
    // The group header's edge is drawn across the band and in the margin.
    EXPECT_FALSE(calls.filter(QStringLiteral("LineTo(2000,-270)")).isEmpty())
        << calls.join(u'|').toStdString();
}

TEST(Annotations, ThePageFooterBandEndsAtThePageAsItLies)
{
    // A4 is 210 x 297 mm; landscape lays it 297 mm wide and 210 mm long. The
    // page-footer band runs from its boundary (-1900) to 10 mm above the
    // page's foot, its name in the middle; the line where later pages begin
    // reaches 10 mm short of the page's right edge.
    struct Case {
        int orientation;
        const char *footerName;
        const char *laterPagesLine;
    } const cases[] = {
        {0, "-320,-2366,ﾍﾟｰｼﾞﾌｯﾀ", "LineTo(2000,-100)"},
        {1, "-320,-1931,ﾍﾟｰｼﾞﾌｯﾀ", "LineTo(2870,-100)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        auto engine = ladderEngine();
        engine->m_doc.paper.m_nOrientation = std::int16_t(c.orientation);
        engine->m_bDesignDisplay = 1;
        const QStringList calls = recorded([&](CFDC *dc) { engine->DrawLadderBandNames(dc); });
        // Upright, the band runs from -1900 to -2970 + 100 = -2870 with its middle at -2385; the
        // text starts 19 above that, about half the font's height, at -2366. Landscape ends at
        // -2000, so the middle is -1950 and the text starts at -1931.
        EXPECT_TRUE(textsOf(calls).contains(QString::fromUtf8(c.footerName)))
            << textsOf(calls).join(u'|').toStdString();
        EXPECT_FALSE(calls.filter(QString::fromUtf8(c.laterPagesLine)).isEmpty())
            << calls.join(u'|').toStdString();
    }
}

TEST(Annotations, BandNamesAreWhiteLettersOnTheGreyMargin)
{
    // "ﾍﾟｰｼﾞﾍｯﾀﾞｰ" in the margin at x -320, in the middle of the page-header
    // band (0 to -300), in the design font: its letters are white, the grey
    // margin shows between them. A page of 0.1 mm pixels, x -400 at its left
    // edge.
    auto engine = ladderEngine();
    engine->m_bDesignDisplay = 1;
    QImage page(500, 400, QImage::Format_RGB32);
    const QRgb grey = qRgb(136, 136, 136);
    page.fill(grey);
    {
        // 254 dots per inch are 10 pixels per millimetre, so one unit of 0.1 mm is one pixel. With
        // the origin at -400, the name at x -320 begins at pixel 80, and y -150 in the middle of
        // the band is pixel row 150, inside the rows scanned below.
        platform::PainterDC painter(&page, 254, 254);
        painter.SetMapMode(MM_LOMETRIC);
        painter.SetWindowOrg(-400, 0);
        CFDC device;
        device.AttachDC(&painter);
        engine->DrawLadderBandNames(&device);
        // The drawing has to reach the image before its pixels are read; closing the block also
        // ends the painter's hold on the page.
        painter.flush();
    }
    // The name's extent: every pixel that is not the margin's grey, left of
    // the band's edge lines.
    QRect name;
    for (int y = 100; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (page.pixel(x, y) != grey)
                name |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(name.isEmpty()) << "no name drawn";
    int margin = 0;
    for (int y = name.top(); y <= name.bottom(); ++y) {
        for (int x = name.left(); x <= name.right(); ++x)
            margin += page.pixel(x, y) == grey;
    }
    // More than a third of the name's rectangle must still be grey. A filled white box behind the
    // letters would leave next to none.
    EXPECT_GT(margin * 3, name.width() * name.height()) << "a white box, not letters";
    // In the design font, 3.9 mm high: the kana's marks and bars reach more
    // than half of it.
    EXPECT_GT(name.height(), 39 / 2) << "the name's height";
}

TEST(Annotations, AlternateRowsFromStartZeroFillTheSecondAndFourthRowAlsoWhenPrinting)
{
    auto engine = ladderEngine();
    LayoutSettings &l = engine->m_doc.layout;
    l.m_bLadderStripe = 1;
    l.m_bLadderStripeStart = 0;
    l.m_clrLadderStripe = RGB(0x12, 0x34, 0x56);
    startRun(*engine);
    // Rows 2 and 4 lie at -350 to -400 and -450 to -500. With a start of 0 the first row stays
    // plain, and five records leave no third row to fill.
    feedAmounts(*engine, 5);
    const QStringList calls = recorded([&](CFDC *dc) { engine->DrawPage(dc, 100, 1, 0); });
    engine->m_pens.Clear();
    const QStringList solid = calls.filter(QStringLiteral("FillSolidRect("));
    // A COLORREF holds blue in its high byte, so RGB(0x12, 0x34, 0x56) is written as 563412.
    const QStringList fills = solid.filter(QStringLiteral("563412"), Qt::CaseInsensitive);
    ASSERT_EQ(fills.size(), 2) << solid.join(u'|').toStdString();
    EXPECT_TRUE(fills[0].contains(QStringLiteral("0,-350,2000,-400"))) << fills[0].toStdString();
    EXPECT_TRUE(fills[1].contains(QStringLiteral("0,-450,2000,-500"))) << fills[1].toStdString();
}

TEST(Annotations, TheDesignViewShadesTheDetailRowsOrTheReportFooter)
{
    // Detail rows of 5 mm from -350 (the row under the first) down to the
    // thirtieth row; the report footer 20 mm from the top in its own view.
    struct Case {
        int pageKind;  // 4: the report-footer view
        int mode;      // 0 screen, 1 preview
        int templateShown;
        const char *area;  // the shaded rectangle, empty for none
        const char *brush;
        int rowLines;
    } const cases[] = {
        {1, 0, 0, "Rectangle(0,-350,2000,-1800)", "brush:pattern=8x8", 30},
        {1, 1, 0, "", "", 0},
        {1, 0, 1, "", "", 30},
        {4, 0, 0, "Rectangle(0,0,2000,-200)", "brush:solid,color=0x888888", 0},
        {4, 1, 0, "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.pageKind << " mode " << c.mode
                                          << " template " << c.templateShown);
        auto engine = ladderEngine();
        // Only the bands are assigned: the design view needs no records, and its thirty rows come
        // from the layout alone.
        engine->AssignSections();
        engine->m_bDesignDisplay = 1;
        engine->m_nPageKind = c.pageKind;
        engine->m_doc.underlay.m_bTemplateLoaded = c.templateShown;
        engine->m_doc.paper.m_nTemplateShow = c.templateShown;
        const QStringList calls =
            recorded([&](CFDC *dc) { engine->DrawLadderDesignArea(dc, c.mode); });
        engine->m_pens.Clear();
        const QStringList rectangles = calls.filter(QStringLiteral("Rectangle("));
        if (*c.area) {
            ASSERT_EQ(rectangles.size(), 1) << calls.join(u'|').toStdString();
            EXPECT_TRUE(rectangles[0].startsWith(QString::fromLatin1(c.area)))
                << rectangles[0].toStdString();
            // The brush that fills the rectangle is the last one selected before it, so only the
            // calls ahead of it are searched.
            const qsizetype at = calls.indexOf(rectangles[0]);
            const QStringList brushes =
                calls.mid(0, at).filter(QStringLiteral("SelectObject(brush:"));
            ASSERT_FALSE(brushes.isEmpty());
            EXPECT_TRUE(brushes.last().contains(QString::fromLatin1(c.brush), Qt::CaseInsensitive))
                << brushes.last().toStdString();
        } else {
            EXPECT_TRUE(rectangles.isEmpty()) << rectangles.join(u'|').toStdString();
        }
        int lines = 0;
        // From -350 to -1800 in steps of 50 there are 1450 / 50 + 1 = 30 lines, one under each
        // row. A shown template removes the shading but keeps these lines; the preview has
        // neither.
        for (int y = -350; y >= -1800; y -= 50)
            lines += calls.contains(QStringLiteral("LineTo(2000,%1)").arg(y)) ? 1 : 0;
        EXPECT_EQ(lines, c.rowLines);
    }
}
