// Native charts: chart objects handed to the Excel device become data blocks
// on data sheets and chart parts that refer to them; the parts are compared
// with golden files under deterministic output and checked for the shapes
// each chart kind must take.

#include "output/excel/excelbackend.h"
#include "output/excel/exceldevice.h"
#include "output/excel/xlschart.h"
#include "output/excel/xlsmodel.h"

#include "engine/chart/graphrecords.h"
#include "engine/base/sinks/deterministic.h"
#include "tests/output/excel/xlstesting.h"
#include "tests/support/golden.h"
#include "tests/support/officeprogram.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using excel::ExcelDevice;
using excel::ModelWorkbook;

// A device on the workbook model whose save dialog answers with a path in a
// temporary folder.
struct ChartBook {
    // Members are destroyed in reverse order, so the folder outlives the device. It is removed
    // with the ChartBook, so a saved workbook must be read or copied before the book goes out of
    // scope.
    QTemporaryDir dir;
    ModelWorkbook *model = nullptr;
    std::unique_ptr<ExcelDevice> dc;
    EXCELDEVINFO info;

    // The count given as `charts` limits how many different chart names the device registers: with
    // 1, a second name is refused, while a repeated name adds a block to the chart already known.
    explicit ChartBook(int charts, int sheetPerPage = 0)
    {
        auto owned = std::make_unique<ModelWorkbook>();
        // Taken before the move, because `owned` is null once the device has been given the model.
        model = owned.get();
        dc = std::make_unique<ExcelDevice>(std::move(owned));
        info.nChartCount = charts;
        info.nSheetPerPage = sheetPerPage;
        info.ConvInfo.nCellStdHeight = 100;
        const QString path = dir.filePath(QStringLiteral("charts.xlsx"));
        // The path is captured by value, since the callback is called after this constructor has
        // returned. The suggested name is ignored, so the save goes to the temporary folder.
        info.chooseSavePath = [path](const QString &) { return path; };
        dc->OpenWorkbook(info);
    }

    // Passes one chart through the device calls in order: headers, categories, series values, then
    // one record per series. Feeding the same name again makes a second block and a further chart
    // part. The default rectangle is 800 wide and 600 high, with y running negative downwards.
    void feed(const QString &name, const QStringList &series, const QStringList &categories,
              const std::vector<QStringList> &values, const std::vector<GRAPHEXCELINF> &records,
              RECT rect = {100, -100, 900, -700})
    {
        dc->BeginChart(name, series);
        // With no categories the call is left out altogether, rather than made with an empty list.
        if (!categories.isEmpty())
            dc->PutChartData(name, categories);
        for (size_t i = 0; i < values.size(); ++i)
            dc->PutChartSeries(1, int(i), name, 0, values[i]);
        // A record's index is the index of its series, so records and values must be given in the
        // same order. They all share one rectangle.
        for (size_t i = 0; i < records.size(); ++i)
            dc->AddChartData(1, int(i), records[i], name, rect);
    }

    xlstesting::ZipContents save()
    {
        // Finishing comes before saving. The checks here do not stop the function, because it
        // returns a value and gtest's fatal assertions need a void function.
        dc->FinishWorkbook();
        EXPECT_EQ(dc->SaveXlsx(QStringLiteral("charts")), 1);
        QFile f(dir.filePath(QStringLiteral("charts.xlsx")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return xlstesting::readZip(f.readAll());
    }
};

// Golden files are compared byte by byte, so the parts must come out the same on every run. The
// switch is set before each test and taken back after it, so it does not reach tests that do not
// use this fixture.
class DeterministicCharts : public ::testing::Test
{
protected:
    void SetUp() override { output::setDeterministicOutput(true); }
    void TearDown() override { output::setDeterministicOutput(std::nullopt); }
};

// The base record the tests start from. Colours keep red in the low byte, so 0x0000FF is red and
// 0xFF0000 is blue.
GRAPHEXCELINF record(int kind)
{
    GRAPHEXCELINF d;
    d.GraphType = kind;
    d.Hanrei = 1;
    d.LegendFace = QStringLiteral("ＭＳ ゴシック");
    d.LegendHeight = 35;
    // Kinds 4 to 7 carry -1 instead of a colour here; the other kinds carry a light grey.
    d.PastColor = kind >= 4 && kind <= 7 ? -1 : 0xF0F0F0;
    d.FrameLineWidth = 3;
    d.MainLineWidth = 2;
    d.MainLineColor = 0x808080;
    d.YGridLine = 1;
    d.YAuto = 1;
    d.YFace = QStringLiteral("ＭＳ ゴシック");
    d.YHeight = 30;
    d.XFace = QStringLiteral("ＭＳ ゴシック");
    d.XHeight = 30;
    d.XDataType = 1;
    d.LineWidth = 3;
    d.LineColor = 0x000000;
    d.FillColor = 0x0000FF;
    // recordsOf replaces this with the real count; tests that call record directly keep 2.
    d.SeriesCount = 2;
    return d;
}

// The records of one chart of each kind: two series (four for the stock
// chart), some of them with the settings that make the kind's shape.
std::vector<GRAPHEXCELINF> recordsOf(int kind)
{
    std::vector<GRAPHEXCELINF> list;
    // The stock chart needs four series because each one plays a different role, set from kRoles
    // below.
    const int count = kind == 11 ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        GRAPHEXCELINF d = record(kind);
        d.SeriesCount = count;
        d.FillColor = i == 0 ? 0x0000FF : 0xFF0000;
        // Just two cases get a pattern: the second series of kind 1 takes 3 and the second series
        // of kind 9 takes 12. With the first series left plain, one part holds both forms of fill.
        d.FillPattern = std::int8_t(kind == 1 && i == 1 ? 3 : kind == 9 && i == 1 ? 12 : 0);
        // Kinds 3 and 4 draw lines, so their two series get different markers, 2 and 3.
        d.Marker = kind == 3 || kind == 4 ? 2 + i : 0;
        switch (kind) {
        case 0: d.Disp3DType = 1; d.Angle1 = 30; d.Angle2 = 40; d.Depth3D = 100; break;
        case 3: d.SeriesGraph = std::int8_t(i == 0 ? 1 : 0); break;  // columns and a line
        case 4: d.RadarUnfilled = 1; break;
        // There are three item colours because chartOfKind feeds three categories; the pie test
        // counts three data points from them.
        case 5: case 6:
            d.ItemColours = 1;
            d.ItemFillColors = {0x0000FF, 0x00FF00, 0xFF0000};
            d.StrapType = 5;  // values and percentages
            break;
        case 7: d.StrapType = 4; d.YAxisDisp = 3; break;
        case 8:  // Pareto: bars, and the running share on a right axis
            d.SeriesGraph = std::int8_t(i == 0 ? 1 : 0);
            d.YAxisDisp = 2;
            d.ScaleSide = std::int8_t(i == 1);
            // Automatic scaling is off for the right axis, so the fixed range 0 to 100 must appear
            // in the part as its minimum and maximum.
            d.Y2Auto = 0; d.Y2Min = 0; d.Y2Max = 100; d.Y2Step = 20;
            break;
        case 10: d.ValueDisp = 1; d.ValueDispUse = 2; break;
        case 11: {
            // The roles follow the series index, and 2 is not used. The resulting part has one
            // series in a bar chart and the other three in the stock chart.
            static const int kRoles[4] = {1, 3, 4, 5};
            d.StockRole = kRoles[i];
            break;
        }
        default: break;
        }
        list.push_back(d);
    }
    return list;
}

// The chart part of a chart of this kind; with `keep`, the workbook is
// copied there too.
QByteArray chartOfKind(int kind, const QString &keep = QString())
{
    // The book is local, so its temporary folder is gone when the function returns. The copy for
    // `keep` therefore has to be made before that.
    ChartBook book(1);
    const std::vector<GRAPHEXCELINF> records = recordsOf(kind);
    QStringList names;
    std::vector<QStringList> values;
    for (size_t i = 0; i < records.size(); ++i) {
        names << QStringLiteral("系列%1").arg(i + 1);
        // Series i gets 10 * (i + 1), 5 + i and 2.5: the first is 10, 5, 2.5 and the second 20, 6,
        // 2.5. The series differ, and a fraction is covered as well.
        values.push_back({QString::number(10 * (i + 1)), QString::number(5 + i),
                          QStringLiteral("2.5")});
    }
    // One category holds an ampersand so that the escaping of cached texts is exercised in every
    // kind.
    book.feed(QStringLiteral("グラフ"), names, {QStringLiteral("4月"), QStringLiteral("A&B"),
                                                  QStringLiteral("6月")},
              values, records);
    const auto zip = book.save();
    EXPECT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    if (!keep.isEmpty())
        QFile::copy(book.dir.filePath(QStringLiteral("charts.xlsx")), keep);
    // A missing part gives an empty array instead of the exception that at() would throw, so the
    // caller can report which kind failed.
    return zip.bytes.count("xl/charts/chart1.xml") ? zip.bytes.at("xl/charts/chart1.xml")
                                                   : QByteArray();
}

// Collects local names in document order, without the namespace prefix, so c:valAx is listed as
// valAx. On malformed XML the reader stops and the names read so far are returned, so this does
// not prove that a part is well formed.
QStringList elementNames(const QByteArray &xml)
{
    QStringList names;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement)
            names << r.name().toString();
    }
    return names;
}

TEST_F(DeterministicCharts, EveryKindMatchesItsGoldenChartPart)
{
    for (int kind = 0; kind <= 11; ++kind) {
        SCOPED_TRACE(kind);
        const QByteArray part = chartOfKind(kind);
        // A fatal check: without a part there is nothing to compare, and the loop ends at this
        // kind.
        ASSERT_FALSE(part.isEmpty());
        // Checked apart from the golden comparison, so a broken part is reported as bad XML and
        // not just as a difference.
        const QString error = xlstesting::xmlError(part);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // The kind is padded to two digits, so kind 3 is compared with chart-kind-03.xml.
        EXPECT_TRUE(testsupport::matchesGoldenBytes(
            part, QStringLiteral("output/excel/chart-kind-%1.xml")
                      .arg(kind, 2, 10, QLatin1Char('0'))));
    }
}

// The shapes each kind must take, independent of the golden files.
TEST_F(DeterministicCharts, KindsTakeTheirChartShapes)
{
    // The axis and series numbers are totals over the whole part, not per chart element. A
    // combined chart with one series in each of its two elements therefore counts 2.
    struct Case {
        int kind;
        QStringList elements;  // chart-type elements in order
        int valueAxes;
        int categoryAxes;
        int series;
    };
    // Some rows do not follow from the two records fed: pie and doughnut keep one series and have
    // no axes, kind 7 ends with three series, and kind 8 has a second pair of axes. Kind 11 is fed
    // four records.
    const Case cases[] = {
        {0, {"bar3DChart"}, 1, 1, 2},
        {1, {"barChart"}, 1, 1, 2},
        {2, {"areaChart"}, 1, 1, 2},
        {3, {"barChart", "lineChart"}, 1, 1, 2},
        {4, {"radarChart"}, 1, 1, 2},
        {5, {"pieChart"}, 0, 0, 1},
        {6, {"doughnutChart"}, 0, 0, 1},
        {7, {"barChart"}, 1, 1, 3},
        {8, {"barChart", "lineChart"}, 2, 2, 2},
        {9, {"barChart"}, 1, 1, 2},
        {10, {"barChart"}, 1, 1, 2},
        {11, {"barChart", "stockChart"}, 1, 1, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QByteArray part = chartOfKind(c.kind);
        QStringList elements;
        for (const QString &n : elementNames(part)) {
            // The comparison is case-sensitive, so barChart passes while the enclosing chart
            // element does not.
            if (n.endsWith(QLatin1String("Chart")) && n != QLatin1String("chart"))
                elements << n;
        }
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(elementNames(part).count(QStringLiteral("valAx")), c.valueAxes);
        EXPECT_EQ(elementNames(part).count(QStringLiteral("catAx")), c.categoryAxes);
        EXPECT_EQ(elementNames(part).count(QStringLiteral("ser")), c.series);
        // Every series refers to the data sheet.
        for (const QString &f : xlstesting::texts(part, QStringLiteral("f")))
            EXPECT_TRUE(f.startsWith(QLatin1String("Sheet2!$"))) << f.toStdString();
    }
}

TEST_F(DeterministicCharts, CombinedGroupsShareAxisIdsAndASecondaryAxisStandsRight)
{
    // Column-and-line: both elements name the same two axes.
    const QByteArray combo = chartOfKind(3);
    // The ids come in document order: two references from barChart, two from lineChart, then the
    // axes' own ids. That makes six, and the slices below rely on this order.
    const QStringList ids =
        xlstesting::attributes(combo, QStringLiteral("axId"), QStringLiteral("val"));
    ASSERT_EQ(ids.size(), 6);  // barChart, lineChart, catAx, valAx
    EXPECT_EQ(ids.mid(0, 2), ids.mid(2, 2));
    EXPECT_NE(ids[0], ids[1]);
    // Eight digits, which is also the range the id drawing is tested for further down.
    EXPECT_EQ(ids[0].size(), 8);
    EXPECT_EQ(ids.mid(4, 2), ids.mid(0, 2));

    const QByteArray pareto = chartOfKind(8);
    // In document order these are the bottom category axis, the left value axis, the right value
    // axis and a second category axis. The `delete` list below runs in the same order, so its last
    // entry, 1, hides that second category axis.
    EXPECT_EQ(xlstesting::attributes(pareto, QStringLiteral("axPos"), QStringLiteral("val")),
              (QStringList{"b", "l", "r", "b"}));
    EXPECT_EQ(xlstesting::attributes(pareto, QStringLiteral("delete"), QStringLiteral("val")),
              (QStringList{"0", "0", "0", "1"}));
    // Crossing at the maximum puts the second value axis at the far end of its category axis,
    // which is the right side.
    EXPECT_TRUE(pareto.contains("<c:crosses val=\"max\"/>"));
    EXPECT_TRUE(pareto.contains("<c:max val=\"100\"/><c:min val=\"0\"/>"));
}

TEST_F(DeterministicCharts, RoundChartsAndStockFirstSeries)
{
    const QByteArray doughnut = chartOfKind(6);
    EXPECT_FALSE(doughnut.contains("axId"));
    // The blanks inside this element belong to the expected bytes.
    EXPECT_TRUE(doughnut.contains(" <c:holeSize val=\"42\" />"));
    const QByteArray pie = chartOfKind(5);
    // Only the first series; one data point per category in the item colours.
    EXPECT_EQ(elementNames(pie).count(QStringLiteral("dPt")), 3);
    // Label setting 5 turns on values and percentages together and leaves category and series
    // names off.
    EXPECT_TRUE(pie.contains("<c:showVal val=\"1\"/><c:showCatName val=\"0\"/>"
                             "<c:showSerName val=\"0\"/><c:showPercent val=\"1\"/>"));
    const QByteArray stock = chartOfKind(11);
    const qsizetype bar = stock.indexOf("<c:barChart>");
    const qsizetype hiLow = stock.indexOf("<c:stockChart>");
    // indexOf answers -1 for a missing element. With `bar` known to be at least 0, the next check
    // proves both that the stock chart exists and that it follows the bars.
    ASSERT_GE(bar, 0);
    EXPECT_GT(hiLow, bar);
    EXPECT_TRUE(stock.contains("<c:hiLowLines/>"));
    // Categories with "&" are cached escaped.
    EXPECT_TRUE(stock.contains("<c:v>A&amp;B</c:v>"));
}

// Every kind reads as a chart in openpyxl and converts with its chart in a
// spreadsheet program.
TEST_F(DeterministicCharts, EveryKindOpensInOtherPrograms)
{
    QTemporaryDir dir;
    QStringList files;
    for (int kind = 0; kind <= 11; ++kind) {
        files << dir.filePath(QStringLiteral("k%1.xlsx").arg(kind, 2, 10, QLatin1Char('0')));
        chartOfKind(kind, files.last());
    }
    // Prints one line per workbook: the class of the first chart, its number of series, and the
    // sheet its values come from. A reference such as Sheet2!$B$2:$B$4 is cut at the exclamation
    // mark.
    const QString script = QStringLiteral(R"py(
import sys, openpyxl
for f in sys.argv[1:]:
    c = openpyxl.load_workbook(f).worksheets[0]._charts
    print(type(c[0]).__name__, len(c[0].series), c[0].series[0].val.numRef.f.split("!")[0])
)py");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script} + files);
    if (py.waitForFinished(120000) && py.exitCode() == 0) {
        const QStringList lines = QString::fromUtf8(py.readAllStandardOutput())
                                      .split(u'\n', Qt::SkipEmptyParts);
        // Kinds 3, 8 and 11 show a BarChart with one series, because only the first chart element
        // of a combined chart is printed.
        EXPECT_EQ(lines, (QStringList{"BarChart3D 2 Sheet2", "BarChart 2 Sheet2",
                                      "AreaChart 2 Sheet2", "BarChart 1 Sheet2",
                                      "RadarChart 2 Sheet2", "PieChart 1 Sheet2",
                                      "DoughnutChart 1 Sheet2", "BarChart 3 Sheet2",
                                      "BarChart 1 Sheet2", "BarChart 2 Sheet2", "BarChart 2 Sheet2",
                                      "BarChart 1 Sheet2"}));
    } else if (!py.readAllStandardError().contains("No module named")) {
        ADD_FAILURE() << "openpyxl did not read the workbooks";
    }

    const QString soffice = testsupport::OfficeProgram();
    // Skipping here leaves out the conversion alone; the openpyxl comparison above has already
    // run.
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QProcess convert;
    convert.start(soffice, testsupport::OfficeArguments(dir.filePath("profile"))
                              + QStringList{"--convert-to", "ods", "--outdir", dir.filePath("ods")}
                              + files);
    // One process converts all twelve workbooks, so the limit of five minutes covers the whole
    // batch.
    ASSERT_TRUE(convert.waitForFinished(300000));
    QStringList classes;
    for (int kind = 0; kind <= 11; ++kind) {
        QFile ods(dir.filePath(QStringLiteral("ods/k%1.ods").arg(kind, 2, 10, QLatin1Char('0'))));
        if (!ods.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "soffice cannot convert spreadsheets here";
        const auto zip = xlstesting::readZip(ods.readAll());
        // Stays in the list when no chart is found, so that a lost chart shows as a difference at
        // its own position.
        QString found = QStringLiteral("none");
        for (const auto &[name, bytes] : zip.bytes) {
            const auto m = QRegularExpression(QStringLiteral("chart:class=\"chart:(\\w+)\""))
                               .match(QString::fromUtf8(bytes));
            // An embedded chart has a content.xml in its own folder of the ODS package. Asking for
            // the slash leaves out the spreadsheet's main content.xml, which lies at the top.
            if (name.endsWith(QLatin1String("/content.xml")) && m.hasMatch())
                found = m.captured(1);
        }
        classes << found;
    }
    // Combined kinds 3 and 8 are expected as bar, and the stock chart as stock in spite of its
    // bars. Pie and doughnut are named circle and ring.
    EXPECT_EQ(classes, (QStringList{"bar", "bar", "area", "bar", "radar", "circle", "ring", "bar",
                                    "bar", "bar", "bar", "stock"}));
}

TEST(ChartBuilders, FillsLinesMarkersAndTexts)
{
    using namespace output::excel;
    // The low byte is red, so 0x00336699 is written as 99, 66, 33.
    EXPECT_EQ(ChartColourText(0x00336699), QStringLiteral("996633"));
    EXPECT_EQ(ChartColourText(-1), QStringLiteral("FFFFFF"));
    EXPECT_EQ(ChartLineText(1.0, 0, 0), QStringLiteral("<a:ln w=\"12710\"><a:solidFill><a:srgbClr "
                                                       "val=\"000000\"/></a:solidFill><a:prstDash "
                                                       "val=\"solid\"/></a:ln>"));
    // A width of zero means no line at all: the width attribute is dropped and the colour is not
    // written.
    EXPECT_EQ(ChartLineText(0, 0, 0), QStringLiteral("<a:ln><a:noFill/></a:ln>"));
    const QString three = ChartFillText(3, 0, 0xFF, 0xFFFFFF, 2, 3);
    EXPECT_EQ(three.count(QStringLiteral("<a:gs ")), 3);
    // Positions count in thousandths of a percent, so 50000 is the middle, where the second colour
    // stands between two other stops.
    EXPECT_TRUE(three.contains(QStringLiteral("<a:gs pos=\"50000\"><a:srgbClr val=\"FFFFFF\"/>")));
    EXPECT_TRUE(ChartFillText(2, 10, 0xFF, 0xFFFFFF, 0, 0)
                    .contains(QStringLiteral("prst=\"smGrid\"")));
    EXPECT_EQ(ChartMarkerText(0, 0),
              QStringLiteral("<c:marker><c:symbol val=\"none\"/></c:marker>"));
    for (int style = 10; style <= 18; ++style)
        EXPECT_TRUE(ChartMarkerText(style, 0).contains(QStringLiteral("<c:size val=\"3\"/>")));
    EXPECT_TRUE(ChartMarkerText(5, 0).contains(QStringLiteral("<c:spPr><a:noFill/>")));
    XlsChartFont font;
    font.Init(QStringLiteral("A&B"), 9);
    font.bold = 1;
    const QString text = ChartTextProperties(font, 0, -450);
    // The angle is given in tenths of a degree and written in 60000ths: -450 is -45 degrees, and
    // -45 * 60000 is -2700000.
    EXPECT_TRUE(text.contains(QStringLiteral("<a:bodyPr rot=\"-2700000\"/>")));
    // Nine points are written as 900 hundredths. The double blank before the bold attribute is
    // part of the expected text.
    EXPECT_TRUE(text.contains(QStringLiteral("<a:defRPr sz=\"900\"  b=\"1\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("typeface=\"A&amp;B\"")));

    // A fixed seed makes the 200 pairs the same on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 200; ++i) {
        const ChartAxisIds ids = DrawChartAxisIds(random);
        EXPECT_NE(ids.first, ids.second);
        // The two ids share all but their last four digits. Together with the bounds checked on
        // the first id, this keeps the second at eight digits too.
        EXPECT_EQ(ids.first / 10000, ids.second / 10000);
        EXPECT_GE(ids.first, 10000000);
        EXPECT_LE(ids.first, 99999999);
    }
}

TEST_F(DeterministicCharts, DataSheetsAndBlocks)
{
    ChartBook book(2);
    GRAPHEXCELINF bar = record(0);
    // The first chart on two pages: a second block to the right of the first.
    book.feed(QStringLiteral("a"), {"s1", "s2"}, {"x", "y"}, {{"1", "2"}, {"3", "4"}}, {bar, bar});
    // Chart b is fed between the two pages of chart a. Parts are numbered in feeding order, so
    // chart1 and chart3 belong to a and chart2 to b.
    book.feed(QStringLiteral("b"), {"t"}, {"p", "q", "r"}, {{"5", "6", "7"}}, {bar});
    book.feed(QStringLiteral("a"), {"s1", "s2"}, {"z"}, {{"8"}, {"9"}}, {bar, bar});
    const auto &infos = book.dc->chartRecords().infos;
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].blockCount, 2);
    // Columns count from 1 here, so 4 is column D, which holds the second block's categories; its
    // series follow in E and F.
    EXPECT_EQ(infos[0].blockColumns[1], 4);  // one column after the last header column (C)
    const auto zip = book.save();
    ASSERT_TRUE(zip.error.isEmpty());
    ASSERT_EQ(zip.bytes.count("xl/charts/chart3.xml"), 1u);
    // Chart "a" reads Sheet2, chart "b" the sheet after it; block 2 starts at column D.
    EXPECT_EQ(xlstesting::texts(zip.bytes.at("xl/charts/chart1.xml"), "f").first(),
              QStringLiteral("Sheet2!$B$1"));
    // The first reference is the series header, so the slice starts after it. Three categories
    // fill rows 2 to 4 below the header row.
    EXPECT_EQ(xlstesting::texts(zip.bytes.at("xl/charts/chart2.xml"), "f").mid(1, 2),
              (QStringList{"Sheet3!$A$2:$A$4", "Sheet3!$B$2:$B$4"}));
    EXPECT_EQ(xlstesting::texts(zip.bytes.at("xl/charts/chart3.xml"), "f").mid(0, 3),
              (QStringList{"Sheet2!$E$1", "Sheet2!$D$2:$D$3", "Sheet2!$E$2:$E$3"}));
    // The cached values are those of the data sheet.
    EXPECT_EQ(xlstesting::texts(zip.bytes.at("xl/charts/chart2.xml"), "v"),
              (QStringList{"t", "p", "q", "r", "5", "6", "7"}));
    const QByteArray types = zip.bytes.at("[Content_Types].xml");
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(types.contains(QStringLiteral("/xl/charts/chart%1.xml").arg(k).toUtf8()));
}

TEST_F(DeterministicCharts, RecordLimitsAreKept)
{
    ChartBook book(1);
    // A series beyond the record's 50 is refused.
    book.dc->BeginChart(QStringLiteral("a"), {"h"});
    // Series indexes start at 0, so 50 would be the 51st series. Neither this call nor the one
    // with -1 may change the count.
    book.dc->PutChartSeries(1, 50, QStringLiteral("a"), 0, {"1"});
    book.dc->PutChartSeries(1, -1, QStringLiteral("a"), 0, {"1"});
    EXPECT_EQ(book.dc->chartRecords().infos[0].seriesCount, 0);
    // Blocks stop at the record's 1000; the chart is full after them.
    for (int i = 0; i < 1200; ++i)
        book.dc->BeginChart(QStringLiteral("a"), {"h"});
    // One block exists before the loop, so 999 of the 1200 calls add a block and the other 201 are
    // refused.
    EXPECT_EQ(book.dc->chartRecords().infos[0].blockCount, 1000);
    // The field holds one more than the limit and does not count the refused calls.
    EXPECT_EQ(book.dc->chartRecords().infos[0].full, 1001);
    // A chart beyond the reserved data sheets is not registered.
    book.dc->BeginChart(QStringLiteral("b"), {"h"});
    EXPECT_EQ(book.dc->chartRecords().infos.size(), 1u);
}

TEST_F(DeterministicCharts, SheetPerPageNumbersChartsAcrossTheWorkbook)
{
    ChartBook book(1, 1);
    GRAPHEXCELINF pie = record(5);
    book.feed(QStringLiteral("p"), {"s"}, {"a", "b"}, {{"1", "2"}}, {pie});
    // Starts the next output sheet. The chart name stays the same, so its data goes on in the same
    // data sheet as a second block.
    book.dc->BeginSheet(book.info);
    book.feed(QStringLiteral("p"), {"s"}, {"c", "d"}, {{"3", "4"}}, {pie});
    const auto zip = book.save();
    ASSERT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    ASSERT_EQ(zip.bytes.count("xl/charts/chart2.xml"), 1u);
    // Each output sheet's drawing shows its own chart part.
    QStringList targets;
    for (const auto &[name, bytes] : zip.bytes) {
        // The relationship parts of the drawings tell which chart part each drawing shows.
        if (name.startsWith(QLatin1String("xl/drawings/_rels/")))
            targets << xlstesting::attributes(bytes, "Relationship", "Target");
    }
    // Sorting makes the comparison independent of the order in which the drawings are listed.
    targets.sort();
    EXPECT_EQ(targets, (QStringList{"../charts/chart1.xml", "../charts/chart2.xml"}));
    // The second page's chart reads the second block of the data sheet.
    EXPECT_TRUE(xlstesting::texts(zip.bytes.at("xl/charts/chart2.xml"), "f")
                    .contains(QStringLiteral("Sheet2!$C$2:$C$3")));
}

} // namespace
