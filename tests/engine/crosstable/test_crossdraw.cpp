// Drawing of cross tables on the recording device: the fixture run through
// the engine sheet by sheet, the title rows and their insets, and formtool's
// listing and page count of the fixture.

#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "platform/dc/recordingdc.h"
#include "tests/engine/crosstable/crosstesting.h"
#include "tests/support/editundo.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/guiapp.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One ExtTextOut call of the recording: the text, the point it is drawn at and the top edge of its
// clipping rectangle, in the logical units of the device context.
struct DrawnText {
    QString text;
    QPoint at;
    int clipTop = 0;
};

std::vector<DrawnText> texts(const platform::RecordingDC &gdi)
{
    // The groups are x, y, the second of the four rectangle numbers, which is the top, and the
    // quoted text. The text part steps over escaped characters, so an escaped quotation mark does
    // not end it; the escapes themselves stay in the result.
    static const QRegularExpression call(QStringLiteral(
        R"(^ExtTextOut\((-?\d+),(-?\d+),\d+,-?\d+,(-?\d+),-?\d+,-?\d+,"((?:[^"\\]|\\.)*)\")"));
    std::vector<DrawnText> out;
    for (const QString &line : gdi.calls()) {
        const auto m = call.match(line);
        // Calls of other kinds do not match and are passed over. Trimming lets the tests name a
        // text without the blanks that may pad it.
        if (m.hasMatch())
            out.push_back({m.captured(4).trimmed(),
                           QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                           m.captured(3).toInt()});
    }
    return out;
}

QStringList textsOf(const platform::RecordingDC &gdi)
{
    QStringList out;
    for (const DrawnText &t : texts(gdi))
        out << t.text;
    return out;
}

void recordPage(CShowCtrl &engine, int page, platform::RecordingDC &gdi)
{
    CFDC dc;
    dc.AttachDC(&gdi);
    // In this mode a unit is a tenth of a millimetre and y grows upwards, so places further down
    // the page have smaller, negative values.
    dc.SetMapMode(MM_LOMETRIC);
    engine.DrawPage(&dc, 100, page, 0);
    // The engine lives on and draws later pages on other devices, so the pens it holds are dropped
    // after each page.
    engine.m_pens.Clear();
}

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Opens the fixture, loads its data and counts the pages, so that a caller can ask for the page
// count and draw at once. Gives null when the form or the data does not load, which the tests
// check before going on.
std::unique_ptr<CShowCtrl> fixtureRun()
{
    auto engine = crosstest::openForm(QStringLiteral("cross.qvf"));
    if (!engine || !engine->LoadDataFile(crosstest::dataPath(QStringLiteral("cross.csv"))))
        return nullptr;
    engine->CountPages(nullptr, 1);
    return engine;
}

} // namespace

// The fixture's table on a normal form: the run feeds it, closes its groups
// and gives it the pages its rows need, as a cross-tab form does.
TEST(CrossDraw, ACrossTableOnANormalFormShowsEveryRowOfItsData)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "crosstable/crossnormal.txt"), 1);
    // Makes sure the fixture really is a normal form, since the test would otherwise repeat the
    // cross-tab case.
    ASSERT_EQ(engine.m_doc.layout.m_nSheetType, 0);
    ASSERT_TRUE(engine.LoadDataFile(crosstest::dataPath(QStringLiteral("cross.csv"))));
    engine.CountPages(nullptr, 1);
    ASSERT_EQ(engine.GetPageCount(0), 2);
    platform::RecordingDC first;
    recordPage(engine, 1, first);
    const QStringList page1 = textsOf(first);
    // April and June stand on the same page here, while the cross-tab fixture moves June to a
    // sheet of its own.
    for (const QString &text : {q(u"4月"), q(u"6月"), q(u"東 計"), QStringLiteral("3,000")})
        EXPECT_TRUE(page1.contains(text)) << text.toStdString();
    platform::RecordingDC second;
    recordPage(engine, 2, second);
    const QStringList page2 = textsOf(second);
    // The grand total of 3,533 is the 33 of the first area and the 3,500 of the second, so both
    // groups were closed before it.
    for (const QString &text : {QStringLiteral("D"), q(u"西 計"), q(u"総合計"),
                                QStringLiteral("3,533")})
        EXPECT_TRUE(page2.contains(text)) << text.toStdString();
}

// The second data set past its header rows: the sub cross table reads it
// when the set is not fed into the objects; fed into them, it goes to the
// main cross table. Before, the first case dropped every record.
TEST(CrossFeed, TheSecondDataSetReachesItsCrossTablePastTheHeaderRows)
{
    const QString header[] = {QStringLiteral("地区"), QStringLiteral("支店")};
    const QString record[] = {QStringLiteral("東"), QStringLiteral("A"), QStringLiteral("10")};
    // Each value of the flag gets its own engine, because rows left from the first round would
    // spoil the counts of the second.
    for (const int feed : {0, 1}) {
        QTemporaryDir dir;
        CShowCtrl engine;
        engine.m_bControlHost = 1;
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "edit/crosssub.txt"), 1);
        engine.m_doc.data.m_nAddCsvS[0] = 1;  // one header row, as the designer sets it
        engine.m_doc.data.m_nAddCsvT[0] = std::uint8_t(feed);
        CClossTblObj *mainTable = engine.FormCrossTable(0);
        CClossTblObj *subTable = engine.FormCrossTable(1);
        ASSERT_TRUE(mainTable && subTable);
        // The first argument counts data sets from 0, so 1 is the second set. This first record is
        // used up as the single header row; only the two that follow become rows.
        ASSERT_EQ(engine.PutDistributedRecord(1, DataFields(header, 2)), 1);
        ASSERT_EQ(engine.PutDistributedRecord(1, DataFields(record, 3)), 1);
        ASSERT_EQ(engine.PutDistributedRecord(1, DataFields(record, 3)), 1);
        // The flag decides which table has to hold the rows. The other one is checked too, so a
        // record that went to both would fail.
        CClossTblObj *reader = feed == 0 ? subTable : mainTable;
        CClossTblObj *other = feed == 0 ? mainTable : subTable;
        EXPECT_TRUE(reader->HoldsData) << "feed flag " << feed;
        EXPECT_EQ(reader->Rows.size(), 2u) << "feed flag " << feed;
        EXPECT_FALSE(other->HoldsData) << "feed flag " << feed;
    }
}

TEST(CrossDraw, SheetTwoShowsTheLastMonthOfTheFirstRows)
{
    auto engine = fixtureRun();
    ASSERT_TRUE(engine);
    // The seven rows take two pages and the months take two sheets across, which makes four. Sheet
    // 2 is therefore the first four rows with the last month.
    EXPECT_EQ(engine->GetPageCount(0), 4);
    platform::RecordingDC gdi;
    recordPage(*engine, 2, gdi);
    const QStringList drawn = textsOf(gdi);
    // The fixed columns and their captions are repeated on this sheet. The 33 is the June total of
    // the first area, 30 + 3.
    for (const char16_t *t : {u"地区", u"支店", u"6月", u"東", u"A", u"30", u"B", u"3", u"東 計",
                              u"33", u"西", u"C", u"3,000"})
        EXPECT_TRUE(drawn.contains(q(t))) << q(t).toStdString() << " in "
                                          << drawn.join(u' ').toStdString();
    // The first two months and A's value 20 for May belong to sheet 1, and row D to the next page
    // of rows.
    for (const char16_t *t : {u"4月", u"5月", u"D", u"20"})
        EXPECT_FALSE(drawn.contains(q(t))) << q(t).toStdString();
    const QStringList frames = gdi.callsStartingWith(QStringLiteral("Polygon("));
    // The frame encloses a title 100 high and four rows of 45, so it ends at -300 - 100 - 180 =
    // -580.
    EXPECT_TRUE(frames.contains(
        QStringLiteral("Polygon([(190,-300) (610,-300) (610,-580) (190,-580)])")))
        << frames.join(u'\n').toStdString();
}

TEST(CrossDraw, TheLastSheetFillsItsGroupWithEmptyRows)
{
    auto engine = fixtureRun();
    ASSERT_TRUE(engine);
    platform::RecordingDC gdi;
    recordPage(*engine, 4, gdi);
    const QStringList drawn = textsOf(gdi);
    // D is the first row of its page, and its area is written again there although the area began
    // on the page before.
    for (const char16_t *t : {u"西", u"D", u"500", u"西 計", u"3,500", u"総合計", u"3,533"})
        EXPECT_TRUE(drawn.contains(q(t))) << q(t).toStdString();
    EXPECT_FALSE(drawn.contains(q(u"東")));
    // Three rows and five empty ones: the frame reaches -100 - 100 - 8 x 45.
    const QStringList frames = gdi.callsStartingWith(QStringLiteral("Polygon("));
    EXPECT_TRUE(frames.contains(
        QStringLiteral("Polygon([(190,-100) (610,-100) (610,-560) (190,-560)])")))
        << frames.join(u'\n').toStdString();
}

// One title layout: the height of the whole title, the heights set for its lowest rows and the
// number of rows. A row height of -1 is unset, and rows without a height share what is left of the
// title.
struct TitleCase {
    const char *name;
    int titleHeight;
    std::array<int, 2> rowHeights;
    int titleRows;
    std::vector<int> clipTops;  // of the title texts, bottom row first
};

class CrossTitles : public ::testing::TestWithParam<TitleCase>
{
};

// A text is inset by a tenth of its row's height, but by no more than 10. With four rows the title
// reaches from -300 to -600: the bottom row, 100 high, begins at -500 and its text at -510; the
// next, 80 high, begins at -420 and its text at -428.
TEST_P(CrossTitles, StandInTheirRowsInsetByATenth)
{
    const TitleCase &c = GetParam();
    CrossSettings s;
    s.TitleRows = c.titleRows;
    s.Tytl_1_Hi = c.rowHeights;
    s.FixedColumns = 1;
    s.RepeatColumns = 1;
    auto t = crosstest::plainTable(s);
    // plainTable sets its own title height and end line, so the values of the case have to be put
    // in after the call.
    t->s.TytlHi = c.titleHeight;
    t->s.endline = 2000;
    // The captions of the two columns are emptied, leaving the labels from the header lines as the
    // title texts.
    t->s.txt[0].clear();
    t->s.txt[1].clear();
    // Header lines are added from the top row down while R0 names the bottom row, so the loop
    // counts backwards. That makes r the index into clipTops as well.
    for (int r = c.titleRows - 1; r >= 0; --r)
        t->HeaderLines.push_back({QStringLiteral("R%1").arg(r), QString()});
    crosstest::feed(*t, {{QStringLiteral("v"), QStringLiteral("1")}});
    t->Layout(0);
    platform::RecordingDC gdi;
    crosstest::recordSheet(*t, 1, gdi);
    for (int r = 0; r < c.titleRows; ++r) {
        const QString label = QStringLiteral("R%1").arg(r);
        // Without this flag a label that was never drawn would go unnoticed, because nothing would
        // be compared.
        bool found = false;
        for (const DrawnText &d : texts(gdi)) {
            if (d.text == label) {
                found = true;
                EXPECT_EQ(d.clipTop, c.clipTops[size_t(r)]) << label.toStdString();
            }
        }
        EXPECT_TRUE(found) << label.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTitles,
    ::testing::Values(
        // pnt.y -300: one row 50 high is inset by 5, one 300 high by 10.
        TitleCase{"LowTitle", 50, {-1, -1}, 1, {-305}},
        TitleCase{"HighTitle", 300, {-1, -1}, 1, {-310}},
        // 300 over four rows: 100, 80, 60 and 60 from the bottom.
        TitleCase{"FourRows", 300, {100, 80}, 4, {-510, -428, -366, -306}}),
    [](const ::testing::TestParamInfo<TitleCase> &info) { return std::string(info.param.name); });

TEST(CrossDraw, ATitleMacroThatFailsLeavesTheTitle)
{
    CrossSettings s;
    // Kind 9 runs the text as a macro. This one fails, and the draw has to go on with the plain
    // caption and the rows below it.
    s.tytlCntrolKind = 9;
    s.tytlCntrolText = QStringLiteral("round(1)");
    auto t = crosstest::plainTable(s);
    t->s.txt[0] = QStringLiteral("K");
    crosstest::feed(*t, {{QStringLiteral("v"), QStringLiteral("w"), QStringLiteral("1")}});
    t->Layout(0);
    platform::RecordingDC gdi;
    crosstest::recordSheet(*t, 1, gdi, false);
    const QStringList drawn = textsOf(gdi);
    EXPECT_TRUE(drawn.contains(QStringLiteral("K"))) << drawn.join(u' ').toStdString();
    // The value from the second fixed column shows that the rows are drawn too, not just the
    // title.
    EXPECT_TRUE(drawn.contains(QStringLiteral("w"))) << drawn.join(u' ').toStdString();
}

TEST(CrossTool, ListsTheFixtureRunAndCountsItsSheets)
{
    const testsupport::FormtoolRun run = testsupport::RunFormtool(
        {QStringLiteral("cross"), crosstest::dataPath(QStringLiteral("cross.qvf")),
         QStringLiteral("--data"), crosstest::dataPath(QStringLiteral("cross.csv"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString out = QString::fromUtf8(run.output);
    // Rows 1 to 4 make the first page and rows 5 to 7 the second. The columns 3 and 4 go on the
    // first sheet across and column 5 on the second, so two pages become four sheets.
    for (const char16_t *line :
         {u"rows: 7\n", u"3\ttotal1\t0\t|東 計|　11|　22|　33\n",
          u"6\ttotal1\t0\t|西 計|　1,500|　2,500|　3,500\n",
          u"7\ttotal2\t0\t総合計||　1,511|　2,522|　3,533\n", u"pages: 2\n", u"1\t1\t4\t1\t0\n",
          u"2\t5\t3\t1\t1\n", u"3\t1\n", u"4\t1\n", u"5\t2\n", u"sheets: 4\n"})
        EXPECT_TRUE(out.contains(q(line))) << q(line).toStdString() << "\n" << out.toStdString();

    QTemporaryDir dir;
    const testsupport::FormtoolRun render = testsupport::RunFormtool(
        {QStringLiteral("render"), crosstest::dataPath(QStringLiteral("cross.qvf")),
         dir.filePath(QStringLiteral("s.png")), QStringLiteral("--data"),
         crosstest::dataPath(QStringLiteral("cross.csv")), QStringLiteral("--page"),
         QStringLiteral("2")});
    ASSERT_EQ(render.exitCode, 0) << render.errors.toStdString();
    // The count is searched for in both outputs together, so the test does not depend on which of
    // them the tool writes it to.
    EXPECT_TRUE(QString::fromUtf8(render.output + render.errors.toUtf8())
                    .contains(QStringLiteral("pages: 4")))
        << render.output.toStdString() << render.errors.toStdString();
}

TEST(CrossTool, ResaveKeepsTheMainAndTheSubTableApart)
{
    QTemporaryDir dir;
    QFile fixture(crosstest::dataPath(QStringLiteral("cross.qvf")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray form = fixture.readAll();
    // A sub table after the main one.
    const QByteArray sub = "\n@ClossTable\n!\"ClossNo\",1,0\n!\"colmCnt\",1\n!\"len\",4\n"
                           "!\"ClossInf\",1,1,1,0,0,0,-1,0,0,0\n";
    const QString in = dir.filePath(QStringLiteral("two.qvf"));
    QFile out(in);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(form + sub);
    // The tool runs on this path next, so the file has to be written out completely first.
    out.close();
    const QString saved = dir.filePath(QStringLiteral("saved.qvf"));
    const testsupport::FormtoolRun run =
        testsupport::RunFormtool({QStringLiteral("resave"), in, saved});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The saved form is packed; its text is what unpack writes.
    const QString plain = dir.filePath(QStringLiteral("saved.txt"));
    const testsupport::FormtoolRun unpack =
        testsupport::RunFormtool({QStringLiteral("unpack"), saved, plain});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.errors.toStdString();
    QFile result(plain);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QByteArray text = result.readAll();
    // Two headers alone could still be the same table written twice; the two numbers checked below
    // show that the main table 0 and the sub table 1 are both there.
    EXPECT_EQ(text.count("@ClossTable"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("!\"ClossNo\",1,0")) << text.toStdString();
    EXPECT_TRUE(text.contains("!\"ClossNo\",0,0")) << text.toStdString();
}
