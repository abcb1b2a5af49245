// Chart drawing: the axis step and wall shade rules, the page draw's copies,
// pies and doughnuts on the recording device, and the fixture form rendered
// with its data.

#include "charttesting.h"

#include "engine/chart/chartkind.h"
#include "engine/chart/chartsteps.h"
#include "engine/model/printinfo.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A pie chart of one series with items A, B, C and the values fed as one line.
std::unique_ptr<CGraphObj> pie(std::initializer_list<const char *> numbers, int strap = 2)
{
    auto g = std::make_unique<CGraphObj>(nullptr);
    GRAPH_SETTING &s = g->Data.Setting;
    s.GraphType = chart::kPie;
    s.Hanrei = 0;
    // The strap type picks the parts of a slice's label: 2 is the percentage alone, 3 name and
    // value, 4 name and percentage, 5 value and percentage, and 6 all three.
    s.StrapType = std::int8_t(strap);
    // The middle of this rectangle is (1700, -600), which is also the centre of the circles
    // expected below.
    s.RectSetting = {1300, -300, 2100, -900};
    g->Data.Series.resize(1);
    g->Data.Items.clear();
    for (const char *name : {"A", "B", "C"})
        g->Data.Items.push_back({0, std::int32_t(RGB(255, 0, 0)), QString::fromUtf8(name)});
    std::vector<QString> f;
    for (const char *n : numbers)
        f.push_back(QString::fromUtf8(n));
    PrintInfo info;
    // All numbers go in as the fields of a single record, one field per slice. An empty list feeds
    // a record of 0 fields, for which data() may be null.
    g->AddDataRecord(0, 1, 0, 0, f.data(), int(f.size()), &info, 1);
    g->m_bDataReceived = 1;
    return g;
}

} // namespace

// A step set by the user wins, as 3 does over a range of 100, unless the range is 0. Otherwise the
// step depends on range and axis length: 25 gets steps of 5 on a length of 450 but 10 on 350, and
// -25 is treated like 25.
TEST(ChartSteps, AxisStepChoosesRoundSteps)
{
    struct Case {
        double user, range, length, step;
    };
    const Case cases[] = {
        {0, 100, 600, 10},  {0, 100, 500, 10}, {0, 30, 200, 10}, {0, 7, 600, 1},
        {0, 0.7, 600, 0.1}, {0, 25, 450, 5},   {0, 25, 350, 10}, {0, -25, 450, 5},
        {3, 100, 600, 3},   {3, 0, 600, 1},    {0, 0, 100, 1},   {0, 1e300, 600, 1e299},
    };
    // The tolerance is a fraction of the step, because the expected steps run from 0.1 to 1e299
    // and no fixed tolerance would suit both.
    for (const Case &c : cases)
        EXPECT_NEAR(AxisStep(c.user, c.range, c.length), c.step, c.step * 1e-9)
            << c.range << " over " << c.length;
    // A range that is not a number fails every comparison, so it must end in the fallback step of
    // 1 and not in a NaN step.
    EXPECT_EQ(AxisStep(0, std::nan(""), 600), 1);
}

// The cases fit a darkening of 136 * sin(126 - 0.4 * angle) degrees. Angle 0 gives 136 * sin 126 =
// 110, so white becomes 145, and 270 gives 136 * sin 18 = 42. Without the stop at 270, an angle of
// 400 would give a negative sine and lighten the wall.
TEST(ChartSteps, DarkenByAngleShadesWallsByTheirDirection)
{
    struct Case {
        COLORREF colour;
        double angle;
        COLORREF shade;
    };
    const Case cases[] = {
        {0xFFFFFF, 0, RGB(145, 145, 145)},       // sin 126 degrees: 110 darker
        {kColorNotSet, 270, RGB(213, 213, 213)}, // none counts as white; sin 18: 42
        {RGB(10, 200, 50), 90, RGB(0, 64, 0)},   // sin 90: 136, not below 0
        {0xFFFFFF, 400, RGB(213, 213, 213)},     // angles above 270 shade as 270
    };
    for (const Case &c : cases)
        EXPECT_EQ(DarkenByAngle(c.colour, c.angle), c.shade) << c.angle;
}

TEST(PieChart, SlicesRunClockwiseFromTwelveWithPercentLabels)
{
    auto g = pie({"1", "1", "2"});
    charttest::Drawing d;
    d.draw(*g);
    const QStringList pies = d.calls("Pie(");
    ASSERT_EQ(pies.size(), 3) << d.gdi.calls().join('\n').toStdString();
    // Pie takes the box and then the start and end points, and runs anticlockwise between them. A
    // slice that goes clockwise from twelve to three is therefore passed with three o'clock first.
    // The box is the centre (1700, -600) with a radius of 203.
    EXPECT_EQ(pies[0], "Pie(1497,-397,1903,-803,1903,-600,1700,-397)");
    EXPECT_EQ(pies[1], "Pie(1497,-397,1903,-803,1700,-802,1903,-600)");
    // The value 2 of 4 takes half the disc: anticlockwise from the top to the bottom, which is the
    // left side.
    EXPECT_EQ(pies[2], "Pie(1497,-397,1903,-803,1700,-397,1700,-802)");
    EXPECT_EQ(charttest::drawnTexts(d.gdi, QStringLiteral("25.0％")), 2)
        << d.gdi.calls().filter(QStringLiteral("％")).join('\n').toStdString();
    EXPECT_EQ(charttest::drawnTexts(d.gdi, QStringLiteral("50.0％")), 1);
}

// A label of two or three parts shows each part on a line of its own and
// nothing else on it: lines broken by a LF alone leave no CR behind.
TEST(PieChart, LabelPartsAreLinesOfTheirOwn)
{
    const struct {
        int strap;
        std::vector<QString> lines;  // of the first slice's label
    } cases[] = {
        {3, {QStringLiteral("A"), QStringLiteral("1")}},
        {4, {QStringLiteral("A"), QStringLiteral("25.0％")}},
        {5, {QStringLiteral("1"), QStringLiteral("25.0％")}},
        {6, {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("25.0％")}},
    };
    for (const auto &c : cases) {
        auto g = pie({"1", "1", "2"}, c.strap);
        charttest::Drawing d;
        d.draw(*g);
        const QString calls = d.gdi.calls().join(u'\n');
        // The text is searched with its quotation marks, so it must be the whole of a drawn
        // string. A name and value drawn together in one string would not match.
        for (const QString &line : c.lines)
            EXPECT_GE(charttest::drawnTexts(d.gdi, u'"' + line + u'"'), 1)
                << c.strap << ": " << line.toStdString() << "\n" << calls.toStdString();
        EXPECT_EQ(charttest::drawnTexts(d.gdi, QStringLiteral("\r")), 0)
            << c.strap << "\n" << calls.toStdString();
    }
}

TEST(PieChart, EdgeCasesOfValues)
{
    // A slice and its label are decided separately, so both are counted. In the last case 1 of
    // 10002 is about 0.01 percent: too thin to draw, yet it keeps its label.
    struct Case {
        std::initializer_list<const char *> values;
        int pies;
        int labels;  // texts holding "％"
    };
    const Case cases[] = {
        {{"5"}, 1, 1},              // one value: a whole disc
        {{"0", "0"}, 0, 0},         // zero total: nothing
        {{"1", "0", "1"}, 2, 2},    // a zero value: no slice, no label
        {{"10000", "1", "1"}, 1, 3}, // below 0.1 %: no slice, still labelled
    };
    for (const Case &c : cases) {
        auto g = pie(c.values);
        charttest::Drawing d;
        d.draw(*g);
        EXPECT_EQ(d.calls("Pie(").size(), c.pies) << *c.values.begin();
        // The default strap type writes nothing but percentages, so counting the percent sign
        // counts the labels.
        EXPECT_EQ(charttest::drawnTexts(d.gdi, QStringLiteral("％")), c.labels)
            << *c.values.begin();
    }
}

TEST(PieChart, ADoughnutClipsItsHoleAndOutlinesBothRings)
{
    // The same values as in the plain pie are used, so the outer ring and the three slices must
    // match it, and only the hole is new.
    auto g = pie({"1", "1", "2"});
    g->Data.Setting.GraphType = chart::kDoughnut;
    charttest::Drawing d;
    d.draw(*g);
    EXPECT_EQ(d.calls("Pie(").size(), 3);
    const QStringList ellipses = d.calls("Ellipse(");
    ASSERT_EQ(ellipses.size(), 2);
    EXPECT_EQ(ellipses[0], "Ellipse(1497,-397,1903,-803)");
    // The hole shares the pie's centre: 1700 less and plus 85 gives 1615 and 1785, and -600 gives
    // -515 and -685.
    EXPECT_EQ(ellipses[1], "Ellipse(1615,-515,1785,-685)");  // 0.42 of 203 = 85
}

TEST(PieChart, AThreeDimensionalPieDrawsWallsAndTheFrontArc)
{
    auto g = pie({"1", "1", "2"});
    g->Data.Setting.Disp3DType = 1;
    g->Data.Setting.RotateY = 30;
    g->Data.Setting.Height3D = 50;
    charttest::Drawing d;
    d.draw(*g);
    // The top face is still one Pie per slice. The depth adds to these calls and does not replace
    // them, and the front edge is a single arc however many slices meet it.
    EXPECT_EQ(d.calls("Pie(").size(), 3);
    EXPECT_EQ(d.calls("Arc(").size(), 1);
}

TEST(ChartDraw, KindsBeyondElevenDrawNothing)
{
    auto g = pie({"1", "2"});
    // Twelve is the first kind past the last one drawn. Neither slices nor a frame may appear,
    // although the chart has data.
    g->Data.Setting.GraphType = 12;
    charttest::Drawing d;
    d.draw(*g);
    EXPECT_TRUE(d.calls("Pie(").isEmpty());
    EXPECT_TRUE(d.calls("Rectangle(").isEmpty());
}

TEST(ChartDraw, PageDisplayModeHidesTheChartOnPagesItDoesNotBelongTo)
{
    auto g = pie({"1", "2"});
    g->Data.Setting.PageDisplayMode = 3;  // last page only
    charttest::Drawing d;
    ChartPageContext page;
    // Page 2 of 3 is not the last one. The draw must then return 0 and leave the chart unmarked,
    // so that it does not count as drawn.
    page.info.nPage = 2;
    page.info.nTotalPages = 3;
    EXPECT_EQ(g->DrawChart(&d.dc, d.host, page), 0);
    EXPECT_TRUE(d.calls("Pie(").isEmpty());
    EXPECT_FALSE(d.host.Marks().Drawn(*g));
}

TEST(ChartDraw, StickerPagesDrawOneCopyPerLabelWithItsKey)
{
    auto g = pie({"1", "2"});
    g->m_nBand = 2;
    PrintInfo info;
    std::vector<QString> f{QStringLiteral("3"), QStringLiteral("1")};
    // Twelve records of two values are fed under layout 1, the same layout the page names below.
    // The row number is what tells the records apart.
    for (int record = 0; record < 12; ++record) {
        info.nLayout = 1;
        info.nDataRow = record;
        g->AddDataRecord(0, 1, 0, 0, f.data(), 2, &info, 1);
    }
    for (int perRecord : {0, 1}) {
        g->Data.Setting.PerRecordData = std::int8_t(perRecord);
        charttest::Drawing d;
        ChartPageContext page;
        page.layout = 1;
        page.info.nLayout = 1;
        page.info.nPage = 1;
        page.info.nTotalPages = 1;
        // The twelve labels fill a grid of 3 columns by 4 rows, starting at the first record.
        page.stickerFirst = 0;
        page.stickerCount = 12;
        page.stickerColumns = 3;
        page.stickerRows = 4;
        page.stickerPitchX = 7000;
        page.stickerPitchY = 7000;
        g->DrawChart(&d.dc, d.host, page);
        // Without data per record, twelve labels of two slices each make 24. With it, the expected
        // total is the two slices of a single copy.
        EXPECT_EQ(d.calls("Pie(").size(), perRecord ? 2 : 24) << perRecord;
    }
}

// A chart of one data set per record on a normal form: each page draws the
// record the page shows (a table's break group, from 1), none named the first.
TEST(ChartDraw, ANormalPageDrawsItsOwnRecordsData)
{
    auto g = pie({});
    g->Data.Setting.PerRecordData = 1;
    // The helper has already fed one empty record. The data is cleared after the switch to one set
    // per record and before the real records are fed.
    g->ClearData();
    PrintInfo feed;
    // The records have two and three values, so the number of slices tells which one was drawn.
    const std::vector<std::vector<QString>> records{
        {QStringLiteral("3"), QStringLiteral("1")},
        {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")}};
    for (int record = 0; record < int(records.size()); ++record) {
        feed.nDataRow = record;
        // The record is copied because the list is const and the call is given a writable array of
        // fields.
        std::vector<QString> f = records[size_t(record)];
        g->AddDataRecord(0, 1, 0, 0, f.data(), int(f.size()), &feed, 1);
    }
    // Records are fed from row 0 but pages name them from 1: page record 2 is row 1 with three
    // slices, and page record 1 is row 0 with two. Page record 0 names none and falls back to the
    // first.
    const struct {
        int pageRecord;
        qsizetype slices;
    } pages[] = {{0, 2}, {1, 2}, {2, 3}};
    for (const auto &p : pages) {
        charttest::Drawing d;
        PrintInfo info;
        info.nPage = 1;
        info.nTotalPages = 1;
        info.nDataRow = p.pageRecord;
        g->DrawChart(&d.dc, d.host, MakeChartPageContext(info, d.host, 0));
        EXPECT_EQ(d.calls("Pie(").size(), p.slices) << "page record " << p.pageRecord;
    }
}

TEST(ChartForm, TheFixtureRendersItsBarsAndPieWithTheirData)
{
    auto engine = charttest::openForm(QStringLiteral("chart.qvf"));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->LoadDataFile(charttest::dataPath(QStringLiteral("chart.csv"))));
    engine->CountPages(nullptr, 1);
    EXPECT_EQ(engine->GetPageCount(0), 1);
    CGraphObj *bar = charttest::chartTagged(*engine, QStringLiteral("売上"));
    CGraphObj *round = charttest::chartTagged(*engine, QStringLiteral("構成"));
    ASSERT_TRUE(bar && round);
    ASSERT_EQ(bar->Data.YValues[0].size(), 1u);
    // The four lines of data must arrive as one run of four values, not as four runs of one.
    EXPECT_EQ(bar->Data.YValues[0][0].Count, 4);
    ASSERT_EQ(bar->Data.ItemLabels.size(), 4u);
    EXPECT_EQ(bar->Data.ItemLabels[0].Text, QStringLiteral("4月"));

    platform::RecordingDC gdi;
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    engine->DrawPage(&dc, 100, 1, 0);
    const QStringList pies = gdi.callsStartingWith("Pie(");
    ASSERT_EQ(pies.size(), 3);
    // The form's pie has the size, place and proportions of the hand-built one, so the call is the
    // same as in the slice test above.
    EXPECT_EQ(pies[0], "Pie(1497,-397,1903,-803,1903,-600,1700,-397)");
    EXPECT_EQ(charttest::drawnTexts(gdi, QStringLiteral("25.0％")), 2);
}

TEST(BandChart, SegmentsShareTheBandByValue)
{
    auto g = pie({"1", "1", "2"});
    g->Data.Setting.GraphType = chart::kBand;
    // A copy of 500 x 600: the band runs from x 50 + 50 to 450 (400 wide).
    g->Data.Setting.RectSetting = {0, 0, 500, -600};
    charttest::Drawing d;
    d.draw(*g);
    const QStringList rects = d.calls("Rectangle(");
    ASSERT_GE(rects.size(), 3) << d.gdi.calls().join('\n').toStdString();
    // The values 1, 1 and 2 share a width of 400 as 100, 100 and 200. Each segment starts where
    // the one before it ends, from 50 to 450 without gaps.
    EXPECT_EQ(rects[0], "Rectangle(50,-30,150,-360)");
    EXPECT_EQ(rects[1], "Rectangle(150,-30,250,-360)");
    EXPECT_EQ(rects[2], "Rectangle(250,-30,450,-360)");
    EXPECT_EQ(charttest::drawnTexts(d.gdi, QStringLiteral("25.0％")), 2);
    EXPECT_EQ(charttest::drawnTexts(d.gdi, QStringLiteral("50.0％")), 1);
}

TEST(BandChart, NarrowSegmentsSendTheirLabelsBelowTheBand)
{
    // Of the total of 103, a value of 1 gets about 4 of the 400 units, far too narrow for a label
    // of name, value and percentage. The 100 gets about 388.
    auto g = pie({"1", "1", "100", "1"}, 6);
    g->Data.Setting.GraphType = chart::kBand;
    // The helper sets up only three items, and the fourth value needs one of its own.
    g->Data.Items.push_back({0, 0xFF, QStringLiteral("D")});
    g->Data.Setting.RectSetting = {0, 0, 500, -600};
    charttest::Drawing d;
    d.draw(*g);
    EXPECT_EQ(g->BandRenderer.OutsideLabelCount, 1);  // the wide third segment reset the count
}

// The designer's item label: a chart shows the hidden-object mark at its
// corner on the canvas, never on paper.
TEST(ChartDraw, ItemLabelShowsTheHiddenMarkOnTheCanvasOnly)
{
    // This host reports every object as hidden, so whether the mark shows depends only on the
    // canvas and printing settings made below.
    struct HidingHost : DrawerHost {
        int IsObjectHidden(const CDrawObj *) override { return 2; }
    };
    auto g = pie({"1", "2"});
    g->Data.Setting.RectSetting = {100, -100, 600, -700};
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing);
        charttest::Drawing d;
        HidingHost host;
        host.m_bPrinting = printing;
        host.m_nItemLabelOption = 5;
        host.m_nItemLabelMode = 8;
        ChartPageContext page;
        page.info.nPage = 1;
        page.info.nTotalPages = 1;
        // The page's design flag and the host's printing flag are kept opposite, so that both say
        // the same about where the chart is drawn.
        page.design = !printing;
        g->DrawChart(&d.dc, host, page);
        // The mark is found by its position, (100, -100), which is the left top corner of the
        // rectangle set above.
        const QStringList marks = d.calls(QStringLiteral(u"ExtTextOut(100,-100"));
        if (printing) {
            EXPECT_TRUE(marks.isEmpty());
        } else {
            ASSERT_EQ(marks.size(), 1);
            EXPECT_TRUE(marks[0].contains(QStringLiteral(u"\"■\"")));
        }
    }
}
