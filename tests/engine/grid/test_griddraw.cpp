// Drawing of grids on the recording device and on page images: the fixtures
// run through the engine, and the rules of the draw (pages, rows, separators,
// grouped row lines, joined cells, insets).

#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/grid/design/gridsample.h"
#include "engine/model/printinfo.h"
#include "engine/run/drawloop.h"
#include "engine/table/tabledraw.h"
#include "engine/table/tblprtobj.h"
#include "platform/dc/recordingdc.h"
#include "tests/engine/grid/gridtesting.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/guiapp.h"
#include "tests/support/pagepixels.h"
#include "tests/support/testpaths.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using gridtest::plainGrid;

namespace {

// One text output taken from the recorded calls, in logical units. The mapping mode has y growing
// upwards, so places below the origin are negative.
struct DrawnText {
    QString text;   // without the blanks a picture pads with
    QPoint at;
    int clipTop = 0;  // the top of the cell's text rectangle
};

std::vector<DrawnText> texts(const platform::RecordingDC &gdi)
{
    // The numbers of a recorded call are x, y, options and the clip rectangle as left, top, right
    // and bottom; the third capture is the rectangle's top. The text pattern steps over backslash
    // escapes, so an escaped quote does not end it early.
    static const QRegularExpression call(QStringLiteral(
        R"(^ExtTextOut\((-?\d+),(-?\d+),\d+,-?\d+,(-?\d+),-?\d+,-?\d+,"((?:[^"\\]|\\.)*)\")"));
    std::vector<DrawnText> out;
    for (const QString &line : gdi.calls()) {
        const auto m = call.match(line);
        if (m.hasMatch())
            out.push_back({m.captured(4).trimmed(),
                           QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                           m.captured(3).toInt()});
    }
    return out;
}

bool drew(const std::vector<DrawnText> &all, const QString &text)
{
    // Compares whole texts, and the collected ones are trimmed, so the text asked for must have no
    // blanks at its ends either.
    return std::any_of(all.begin(), all.end(), [&](const DrawnText &t) { return t.text == text; });
}

// Points of the line calls: MoveTo/LineTo pairs and two-point polylines.
std::vector<std::array<int, 4>> lineCalls(const platform::RecordingDC &gdi)
{
    static const QRegularExpression point(QStringLiteral(R"(^(MoveTo|LineTo)\((-?\d+),(-?\d+)\))"));
    // The closing bracket straight after the second point keeps longer polylines out.
    static const QRegularExpression poly(
        QStringLiteral(R"(^Polyline\(\[\((-?\d+),(-?\d+)\) \((-?\d+),(-?\d+)\)\]\))"));
    std::vector<std::array<int, 4>> out;
    // The current position as GDI keeps it: MoveTo and LineTo both move it, and a LineTo gives a
    // line from the position before. Polyline neither uses nor moves it, which is why that branch
    // continues without touching x and y.
    int x = 0, y = 0;
    for (const QString &line : gdi.calls()) {
        if (const auto p = poly.match(line); p.hasMatch()) {
            out.push_back({p.captured(1).toInt(), p.captured(2).toInt(), p.captured(3).toInt(),
                           p.captured(4).toInt()});
            continue;
        }
        const auto m = point.match(line);
        if (!m.hasMatch())
            continue;
        const int nx = m.captured(2).toInt(), ny = m.captured(3).toInt();
        if (m.captured(1) == u"LineTo")
            out.push_back({x, y, nx, ny});
        x = nx;
        y = ny;
    }
    return out;
}

// Straight lines along one axis: horizontal as (y, left x, right x),
// vertical as (x, upper y, lower y).
std::vector<std::array<int, 3>> straightLines(const platform::RecordingDC &gdi, bool horizontal)
{
    // The ends are put in order, so it does not matter in which direction a line was drawn. Since
    // y grows upwards, the larger y is the upper end. Slanted lines and lines of no length are
    // left out.
    std::vector<std::array<int, 3>> out;
    for (const auto &[x0, y0, x1, y1] : lineCalls(gdi)) {
        if (horizontal && y0 == y1 && x0 != x1)
            out.push_back({y0, std::min(x0, x1), std::max(x0, x1)});
        else if (!horizontal && x0 == x1 && y0 != y1)
            out.push_back({x0, std::max(y0, y1), std::min(y0, y1)});
    }
    return out;
}

std::vector<std::array<int, 3>> horizontalLines(const platform::RecordingDC &gdi)
{
    return straightLines(gdi, true);
}

std::vector<std::array<int, 3>> verticalLines(const platform::RecordingDC &gdi)
{
    return straightLines(gdi, false);
}

std::set<int> lineYs(const platform::RecordingDC &gdi)
{
    std::set<int> ys;
    for (const auto &l : horizontalLines(gdi))
        ys.insert(l[0]);
    return ys;
}

// Draws a grid alone on the recording device as output.
struct Drawing {
    // The device is declared before the dc attached to it, so it is destroyed later. A device
    // passed in by the caller must likewise outlive this object.
    platform::RecordingDC gdi;
    CFDC dc;
    DrawerHost host;
    PrintInfo info;
    int lowest = 0;

    // Draws on `device` instead of the own recording when one is given.
    explicit Drawing(CDC *device = nullptr)
    {
        dc.AttachDC(device ? device : &gdi);
        // Units are tenths of a millimetre with y upwards, so a grid at the origin runs down into
        // negative values: title 0 to -65, first row -65 to -110.
        dc.SetMapMode(MM_LOMETRIC);
        host.m_bPrinting = 1;
        info.nPage = 1;
        info.nTotalPages = 1;
    }
    void draw(CGridObj &grid, int previewDraw = 0)
    {
        // Keeps the y of the grid's lower edge, which the tests use to count rows. A value of 0
        // means that the grid was not drawn on this page.
        lowest = grid.Draw(&dc, info, host, previewDraw);
    }
};

// Draws page `page` of the engine's run as output on the recording device.
void recordPage(CShowCtrl &engine, int page, platform::RecordingDC &gdi)
{
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_LOMETRIC);
    engine.DrawPage(&dc, 100, page, 0);
    // The engine outlives both the dc and the recording, so its pens are dropped while the device
    // they were used on still exists.
    engine.m_pens.Clear();
}

void feedRows(CGridObj &grid, const std::vector<std::vector<QString>> &rows)
{
    // All the rows go in under one state and so belong to one record. The flag set at the end is
    // the one PutGridRecordByTag sets when data comes through the engine; feeding the cells
    // directly leaves it to the caller.
    GridFeedState run;
    for (const auto &row : rows)
        grid.EvaluateCells(row, run, 0, 0, -1, nullptr);
    grid.m_bDataReceived = 1;
}

} // namespace

TEST(GridDraw, TheDetailFormRecordsItsFrameLinesAndCells)
{
    auto engine = gridtest::openForm(QStringLiteral("meisai.qvf"));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->LoadDataFile(gridtest::dataPath(QStringLiteral("meisai.csv"))));
    // The data is loaded before the pages are counted, and the pages are counted before one is
    // drawn.
    engine->CountPages(nullptr, 1);
    EXPECT_EQ(engine->GetPageCount(0), 1);
    CGridObj *grid = gridtest::firstGrid(*engine);
    ASSERT_TRUE(grid);
    // The total comes back as a bare number although the cells of that column are shown with
    // thousands separators.
    EXPECT_EQ(grid->GetColumnSum(QStringLiteral(u"明細.sum(4)"), 1), QStringLiteral("11600"));

    platform::RecordingDC gdi;
    recordPage(*engine, 1, gdi);

    const QStringList frames = gdi.callsStartingWith(QStringLiteral("Polygon("));
    // The height of 290 is the title of 65 plus five rows of 45, so the frame covers all five rows
    // although only three hold data.
    EXPECT_TRUE(frames.contains(
        QStringLiteral("Polygon([(190,-300) (1070,-300) (1070,-590) (190,-590)])")))
        << frames.join(u'\n').toStdString();
    const std::set<int> ys = lineYs(gdi);
    // The first line is the title's lower edge and the other four separate the rows at a distance
    // of 45. The lower edge at -590 belongs to the frame polygon.
    for (int y : {-365, -410, -455, -500, -545})
        EXPECT_TRUE(ys.count(y)) << y;
    const auto all = texts(gdi);
    for (const char16_t *text : {u"品名", u"りんご", u"1,200", u"3,600", u"ぶどう", u"5,000"})
        EXPECT_TRUE(drew(all, QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    // The first row's cells stand in the band of row 1 (-365 to -410), the
    // rows after the third hold nothing.
    for (const DrawnText &t : all) {
        if (t.text == u"りんご" || t.text == u"3,600") {
            EXPECT_TRUE(t.at.y() <= -365 && t.at.y() >= -410) << t.text.toStdString();
        }
        // Three filled rows end at -365 - 3 x 45 = -500, so no text may start at or below that.
        EXPECT_GT(t.at.y(), -500) << t.text.toStdString();
    }
}

TEST(GridDraw, StickerCellsShowTheirRecordsRows)
{
    auto engine = gridtest::openForm(QStringLiteral("label-grid.qvf"));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->LoadDataFile(gridtest::dataPath(QStringLiteral("label-grid.csv"))));
    engine->CountPages(nullptr, 1);
    ASSERT_EQ(engine->GetPageCount(0), 2);
    auto page = [&](int n) {
        platform::RecordingDC gdi;
        recordPage(*engine, n, gdi);
        return texts(gdi);
    };
    auto find = [](const std::vector<DrawnText> &all, const char16_t *text) {
        for (const DrawnText &t : all) {
            if (t.text == QString::fromUtf16(text))
                return t.at;
        }
        // A point far off any page stands for a missing text. Only the first lookup is asserted
        // against it; the other texts are compared with that place, so a missing one fails there.
        return QPoint(-99999, -99999);
    };
    const auto first = page(1);
    const QPoint apple = find(first, u"りんご");
    const QPoint orange = find(first, u"みかん");
    const QPoint grape = find(first, u"ぶどう");
    ASSERT_NE(apple.x(), -99999);
    EXPECT_EQ(orange.x(), apple.x());
    EXPECT_LT(orange.y(), apple.y()) << "record 1's second row under its first";
    // The cells are compared by the distance between the same row in both, 900 units or 90 mm to
    // the right, so the check does not depend on where in the cell the text stands.
    EXPECT_EQ(grape - apple, QPoint(900, 0)) << "record 2 in the next cell";
    EXPECT_FALSE(drew(first, QStringLiteral(u"もも")));
    const auto second = page(2);
    EXPECT_EQ(find(second, u"もも"), apple);
    EXPECT_EQ(find(second, u"なし"), orange);
}

TEST(GridDraw, PageRules)
{
    struct Case {
        int printPage;
        int page;
        bool shown;
    };
    // With three pages in total, 0 shows the grid on page 1 and not on page 2, 2 shows it on the
    // last page only, and 3 shows it on both pages tried.
    const Case cases[] = {{0, 1, true}, {0, 2, false}, {2, 2, false},
                          {2, 3, true}, {3, 2, true},  {3, 3, true}};
    for (const Case &c : cases) {
        auto grid = plainGrid(2, 3);
        grid->d.PRINTPAGE = c.printPage;
        // No rows are fed here. FRAMEDIDP is set in each of the tests in this group that draws a
        // grid without data.
        grid->d.FRAMEDIDP = 1;
        Drawing d;
        d.info.nPage = c.page;
        d.info.nTotalPages = 3;
        d.draw(*grid);
        EXPECT_EQ(d.lowest != 0, c.shown) << c.printPage << " page " << c.page;
    }
}

TEST(GridDraw, RowsLaidOut)
{
    struct Case {
        const char *name;
        int rows;
        int rowExp;
        int stored;
        int emptyAtEnd;
        int laidOut;
    };
    // Three rules decide the number of rows: fixed grids use Rows, growing ones the stored rows,
    // and a grid with Rows = 0 ends at the last row that has a text. Seven stored rows with two
    // blank ones at the end give five.
    const Case cases[] = {
        {"fixed rows", 5, 0, 3, 0, 5},
        {"rows that follow the data", 5, 1, 3, 0, 3},
        {"variable length ends at the last row with data", 0, 1, 7, 2, 5},
    };
    for (const Case &c : cases) {
        auto grid = plainGrid(2, c.rows);
        grid->d.RowExpFG = c.rowExp;
        std::vector<std::vector<QString>> rows;
        for (int i = 0; i < c.stored; ++i) {
            const bool empty = i >= c.stored - c.emptyAtEnd;
            rows.push_back({empty ? QString() : QStringLiteral("x"), QString()});
        }
        feedRows(*grid, rows);
        Drawing d;
        d.draw(*grid);
        const int top = grid->d.pnt.y;
        // Turns the lower edge back into a number of rows: title 65 and 45 per row, so five rows
        // end 65 + 225 = 290 below the grid's point.
        EXPECT_EQ(d.lowest, top - 65 - c.laidOut * 45) << c.name;
    }
}

TEST(GridDraw, SeparatorsOfAnAmountColumn)
{
    struct Case {
        int first;
        std::vector<int> digits;  // separators, counted in digits from the right
    };
    // The second value of the entry is the number of digits before the first separator, and each
    // further one follows three digits later: 2, 5, 8, 11. A value of 0 starts at 3, and in a
    // column of 12 characters 9 is the last.
    const Case cases[] = {{2, {2, 5, 8, 11}}, {0, {3, 6, 9}}};
    for (const Case &c : cases) {
        auto grid = plainGrid(1, 2, 12);
        grid->d.Kugiri = {{0, c.first, 0, 0}};
        grid->d.FRAMEDIDP = 1;
        Drawing d;
        d.draw(*grid);
        // Separators run from the title's bottom to one unit above the grid's bottom.
        std::set<int> xs;
        for (const auto &l : verticalLines(d.gdi)) {
            if (l[1] == -65 && l[2] == d.lowest - 1)
                xs.insert(l[0]);
        }
        const int left = -10;                 // x - pitch / 2
        // The column is 12 + 1 characters wide, 260 units, and its digits end one pitch before its
        // right edge: -10 + 10 + 260 - 20 = 240. Two digits further left the line stands at 240 -
        // 40 - 0.5, cut to 199.
        const int end = left + 10 + 13 * 20 - 20;
        std::set<int> expected;
        for (int k : c.digits)
            expected.insert(int(end - k * 20 - 0.5));
        EXPECT_EQ(xs, expected) << "first position " << c.first;
    }
}

TEST(GridDraw, GroupedRowLinesCrossTheGroupedColumnsEveryThirdRow)
{
    auto grid = plainGrid(4, 7);
    grid->d.Marg = {1, 2, 3, 0, 1};
    grid->d.FRAMEDIDP = 1;
    Drawing d;
    d.draw(*grid);
    // Columns are 11 pitches wide, so the second starts at -10 + 220 = 210 and the third ends at
    // -10 + 660 = 650. Only a line with exactly these ends counts as crossing the grouped columns.
    const int xa = -10 + 11 * 20;
    const int xb = -10 + 33 * 20;
    std::vector<int> crossing;
    for (const auto &l : horizontalLines(d.gdi)) {
        if (l[1] == xa && l[2] == xb)
            crossing.push_back((-65 - l[0]) / 45);
    }
    EXPECT_EQ(crossing, (std::vector<int>{3, 6}));
}

TEST(GridDraw, AJoinLeavesOutTheVerticalLinesOfItsRowOnly)
{
    auto grid = plainGrid(4, 2);
    // The kind-9 macro is evaluated for each row: "j" in row 1 joins its columns 1 to 3, and "k"
    // in row 2 joins nothing.
    grid->d.Cntrol = {{0, 9, 0, 0, 0, QStringLiteral("if [1] = 'j' then ColmJoin(3)")}};
    grid->PrepareColumnAttributes();
    feedRows(*grid, {{QStringLiteral("j"), {}, {}, {}}, {QStringLiteral("k"), {}, {}, {}}});
    Drawing d;
    d.draw(*grid);
    // Inner edges of columns 1, 2 and 3: beside row 1 only the one after column 3.
    int beside1 = 0, beside2 = 0;
    for (const auto &l : verticalLines(d.gdi)) {
        // Row 1 spans -65 to -110 and row 2 spans -110 to -155. Matching both ends picks the
        // pieces that stand beside a single row and leaves out lines that run the full height.
        if (l[1] == -65 && l[2] == -110)
            ++beside1;
        if (l[1] == -110 && l[2] == -155)
            ++beside2;
    }
    EXPECT_EQ(beside1, 1);
    EXPECT_EQ(beside2, 3);
}

TEST(GridDraw, CellsWithoutAnOffsetAreInsetByAPartOfTheRow)
{
    auto grid = plainGrid(1, 1);
    // The row pitch is the font height plus twice SpDot, 30 + 2 x 15 = 60. The three values have
    // to agree, because drawing works the pitch out again, and the assertion after the draw makes
    // sure that it is still 60.
    grid->d.SpDot = 15;  // row pitch 60 with a 30-unit font
    grid->d.RowPitch = 60;
    grid->d.appos[0] = 0;
    grid->d.ColmVpos = {{0, 2}};
    feedRows(*grid, {{QStringLiteral("A")}});
    LOGFONT lf;
    lf.lfHeight = 30;
    CFont font;
    font.CreateFontIndirect(&lf);
    // The grid borrows the font and does not delete it, so the local font has to stay alive until
    // the draw is over.
    grid->d.DetailFont = FontRef::Unowned(&font);
    Drawing d;
    d.draw(*grid);
    ASSERT_EQ(grid->d.RowPitch, 60);
    for (const DrawnText &t : texts(d.gdi)) {
        if (t.text == u"A") {
            // The inset is a twelfth of the row pitch: 60 / 12 = 5 below the title's edge at -65.
            EXPECT_EQ(t.clipTop, -65 - 5) << "the text 5 below the row's top";
        }
    }
}

// A data text that names shapes is drawn as them, never written; one that
// starts with "@" but names no shape is written as it stands.
TEST(GridDraw, DataTextsNamingShapesAreNotWritten)
{
    for (const auto &[text, written] :
         {std::pair{QStringLiteral("@Rect:0,0,10,10,0,1,000000"), false},
          std::pair{QStringLiteral("@Note"), true}}) {
        auto grid = plainGrid(1, 1);
        feedRows(*grid, {{text}});
        Drawing d;
        d.draw(*grid);
        EXPECT_EQ(drew(texts(d.gdi), text), written) << text.toStdString();
    }
}

TEST(GridDraw, FormtoolRendersTheGridAt300Dpi)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = testsupport::RunFormtool(
        {QStringLiteral("render"), gridtest::dataPath(QStringLiteral("meisai.qvf")), png,
         QStringLiteral("--data"), gridtest::dataPath(QStringLiteral("meisai.csv")),
         QStringLiteral("--dpi"), QStringLiteral("300")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QByteArray("pages: 1\n"));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The frame's corners, 5 mm from the paper's edge to the form origin.
    auto inkNear = [&](double xmm, double ymm) {
        // Looks in a square of 7 x 7 pixels, about 0.6 mm wide at 300 dpi, so that rounding and
        // the width of the line do not decide the result.
        const int cx = testsupport::pixelAt(xmm, 300), cy = testsupport::pixelAt(ymm, 300);
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x)
                if (testsupport::isInk(image.pixel(x, y)))
                    return true;
        return false;
    };
    // The corners are those of the recorded frame in millimetres: x 190 and 1070 become 19 and
    // 107, y -300 and -590 become 30 and 59, each with the 5 mm added.
    EXPECT_TRUE(inkNear(5 + 19.0, 5 + 30.0));
    EXPECT_TRUE(inkNear(5 + 107.0, 5 + 30.0));
    EXPECT_TRUE(inkNear(5 + 107.0, 5 + 59.0));
    EXPECT_TRUE(inkNear(5 + 19.0, 5 + 59.0));
    EXPECT_FALSE(inkNear(5 + 60.0, 5 + 70.0)) << "nothing below the frame";

    // Without data the tool shows sample rows.
    const QString sample = dir.filePath(QStringLiteral("sample.png"));
    const auto plain = testsupport::RunFormtool(
        {QStringLiteral("render"), gridtest::dataPath(QStringLiteral("meisai.qvf")), sample,
         QStringLiteral("--dpi"), QStringLiteral("300")});
    ASSERT_EQ(plain.exitCode, 0) << plain.errors.toStdString();
    const QImage shown(sample);
    ASSERT_FALSE(shown.isNull());
    bool ink = false;
    // The first detail row lies between 36.5 and 41 mm. The scan covers 37 to 40.5 mm and starts
    // to the right of the frame at 19 mm, so neither the row lines nor the frame's side can pass
    // for a sample text.
    for (int y = testsupport::pixelAt(5 + 37.0, 300); y < testsupport::pixelAt(5 + 40.5, 300); ++y)
        for (int x = testsupport::pixelAt(5 + 20.0, 300); x < testsupport::pixelAt(5 + 50.0, 300); ++x)
            ink = ink || testsupport::isInk(shown.pixel(x, y));
    EXPECT_TRUE(ink) << "a sample row in the first detail row";
}

TEST(GridDraw, RoundedCornersClipThePassAndFrameTheGrid)
{
    struct Case {
        int round;
        int corners;
        bool clipped;
        bool plainFrame;
    };
    // Rounded corners clip the drawing and replace the polygon frame. The bit 0x10 with no
    // rounding also replaces the polygon but needs no clip, and with both values 0 the plain
    // polygon is drawn.
    const Case cases[] = {{30, 0x3, true, false}, {0, 0x10, false, false}, {0, 0, false, true}};
    for (const Case &c : cases) {
        auto grid = plainGrid(2, 2);
        grid->d.round = c.round;
        grid->d.RoundCorners = c.corners;
        grid->d.Keisendot = 2;
        grid->d.FRAMEDIDP = 1;
        Drawing d;
        d.draw(*grid);
        const QStringList clips = d.gdi.callsStartingWith(QStringLiteral("SelectClipRgn("));
        const bool region = std::any_of(clips.begin(), clips.end(), [](const QString &call) {
            return call.startsWith(QStringLiteral("SelectClipRgn(rgn["));
        });
        EXPECT_EQ(region, c.clipped) << c.corners;
        if (c.clipped) {
            // The last clip call must select null, since a clip region left in place would also
            // cut whatever is drawn afterwards.
            EXPECT_TRUE(clips.last().startsWith(QStringLiteral("SelectClipRgn(null")))
                << "the clip is removed before the frame";
        }
        const bool polygonFrame = d.gdi.callsStartingWith(QStringLiteral("Polygon(")).size() > 0;
        EXPECT_EQ(polygonFrame, c.plainFrame) << c.corners;
    }
}

TEST(GridDraw, TheEngineAnswersGridReferencesAndTakesRunTitles)
{
    auto engine = gridtest::openForm(QStringLiteral("meisai.qvf"));
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->LoadDataFile(gridtest::dataPath(QStringLiteral("meisai.csv"))));
    EXPECT_EQ(engine->FindTagOwner(QStringLiteral(u"明細"), 0), 2);
    EXPECT_EQ(engine->FindTagOwner(QStringLiteral(u"明細"), 1), 5);
    struct Case {
        const char16_t *name;
        const char16_t *answer;
    };
    const Case cases[] = {{u"明細.sum(4)", u"11600"}, {u"明細(1:2)", u"みかん"},
                          {u"明細(4:3)", u"5,000"}, {u"明細(5:1)", u""}};
    for (const Case &c : cases) {
        MacroVariableRequest request;
        request.name = QString::fromUtf16(c.name);
        request.row = 1;
        // The call answers 1 even for column 5 of a four-column grid: the name is recognised as a
        // grid reference, and its value is an empty text.
        EXPECT_EQ(engine->ExpandSystemVariables(request), 1);
        EXPECT_EQ(request.result.trimmed(), QString::fromUtf16(c.answer)) << request.name.toStdString();
    }
    // Title indexes count from 0; the grid's four columns take 0 to 3.
    EXPECT_EQ(engine->SetGridTitleByTag(QStringLiteral(u"明細"), 0, QStringLiteral(u"商品")), 1);
    EXPECT_EQ(engine->SetGridTitleByTag(QStringLiteral(u"明細"), 4, QStringLiteral("x")), 0);
    EXPECT_EQ(engine->SetGridTitleByTag(QStringLiteral(u"明細"), -1, QStringLiteral("x")), 0);
    // The title is set before the pages are counted and drawn. The page then shows the new title,
    // and the old one must no longer appear.
    engine->CountPages(nullptr, 1);
    platform::RecordingDC gdi;
    recordPage(*engine, 1, gdi);
    const auto all = texts(gdi);
    EXPECT_TRUE(drew(all, QStringLiteral(u"商品")));
    EXPECT_FALSE(drew(all, QStringLiteral(u"品名")));
}

TEST(GridDraw, FormtoolResaveKeepsTheGrid)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("again.qvf"));
    const auto run = testsupport::RunFormtool(
        {QStringLiteral("resave"), gridtest::dataPath(QStringLiteral("meisai.qvf")), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // A new engine opens the written file, so the checks see what the file holds and nothing left
    // over from the first load.
    auto engine = std::make_unique<CShowCtrl>();
    engine->m_bControlHost = 1;
    engine->m_bCheckMacrosOnOpen = 0;
    ASSERT_TRUE(engine->OpenForm(nullptr, out));
    const CGridObj *grid = gridtest::firstGrid(*engine);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->d.Tag, QStringLiteral(u"明細"));
    EXPECT_EQ(grid->d.Cntrol.size(), 3u);
    EXPECT_EQ(grid->d.WIDTH, 20);
}

TEST(GridDraw, LadderPagesPlaceOneCopyPerDetailRow)
{
    auto grid = plainGrid(2, 1);
    grid->m_nBand = 2;
    GridFeedState run;
    run.layout = 2;
    // The three records go in with layout 2 and the grid on band 2, which gives three groups with
    // the keys 1 to 3. The ladder pages below refer to these keys.
    for (int r = 0; r < 3; ++r) {
        run.recordPosition = r;
        grid->EvaluateCells({QStringLiteral("row%1").arg(r + 1), QString()}, run, 0, 0, -1,
                            nullptr);
    }
    grid->m_bDataReceived = 1;
    Drawing d;
    d.info.nLayout = 2;
    d.info.nPage = 2;
    d.info.nTotalPages = 2;
    // Page 2 holds the detail rows of records 2 and 3.
    d.host.m_ladderPages = {CLaderPage{1, {{2, -100, 1}}},
                            CLaderPage{2, {{1, -50, 0}, {2, -400, 2}, {2, -700, 3}}}};
    d.draw(*grid);
    const auto all = texts(d.gdi);
    ASSERT_EQ(all.size(), 2u) << "one row in each copy";
    EXPECT_FALSE(drew(all, QStringLiteral("row1")));
    for (const DrawnText &t : all) {
        if (t.text == u"row2") {
            // In each copy the title of 65 comes first and the row of 45 follows, so the text of
            // record 2 lies between -465 and -510.
            EXPECT_LT(t.at.y(), -400 - 65);
            EXPECT_GT(t.at.y(), -400 - 65 - 45);
        }
        if (t.text == u"row3") {
            EXPECT_LT(t.at.y(), -700 - 65);
            EXPECT_GT(t.at.y(), -700 - 65 - 45);
        }
    }
    // The lower edge reported is that of the last copy: -700 - 65 - 45 = -810.
    EXPECT_EQ(d.lowest, -700 - 65 - 45);
}

TEST(GridModel, GridsAfterTheTableOnTheLastPageReportTheirDepth)
{
    struct Case {
        int printAt;
        int printPage;
        int rows;
        int depth;
    };
    // (font height 35 + 2 x 5) x rows + title 65 - y of pnt (-100)
    const Case cases[] = {{1, 2, 3, 45 * 3 + 65 + 100}, {3, 2, 0, 45 * 2 + 65 + 100},
                          {1, 3, 3, 0}, {0, 2, 3, 0}};
    for (const Case &c : cases) {
        auto grid = plainGrid(2, c.rows);
        grid->d.PrintAt = c.printAt;
        grid->d.PRINTPAGE = c.printPage;
        grid->d.pnt = POINT{0, -100};
        GridFeedState run;
        grid->EvaluateCells({QStringLiteral("a")}, run, 0, 0, -1, nullptr);
        grid->EvaluateCells({QStringLiteral("b")}, run, 0, 0, -1, nullptr);
        EXPECT_EQ(grid->PrepareLayout(nullptr), c.depth) << c.printAt << "/" << c.printPage;
    }
}

namespace {

struct SymbolCall {
    QString type, data;
    int x, y, w, h, length;
};

// Records the symbols a grid asks its host for instead of drawing them.
class SymbolHost : public DrawerHost
{
public:
    std::vector<SymbolCall> calls;
    // What the host reports back to the grid: 1 means that the symbol was drawn, 0 that it was
    // refused, and then the grid writes the cell's text itself.
    int answer = 1;
    int DrawBarcodeSymbol(CFDC *, const QString &type, const QString &data, int x, int y, int w,
                          int h, int length) override
    {
        calls.push_back({type, data, x, y, w, h, length});
        return answer;
    }
};

} // namespace

TEST(GridDraw, BarcodeCellsAskForASymbolPlacedInTheCell)
{
    // One column of 10 characters (pitch 20), one row 300 high below a title of 65:
    // the cell runs from -65 to -365, shrunk by 8 to -73 .. -357.
    struct Case {
        const char *type;
        int vpos;
        const char *cell;
        int flag;
        int symbolTop, symbolHeight;
        const char *data;
    } const cases[] = {
        {"CODE39", 0, "1234567890AB", 0, -165, 100, "12345678"},
        {"CODE39", 1, "12345678", 0, -257, 100, "12345678"},
        {"CODE39", 2, "AB  ", 0, -73, 100, "AB"},
        {"CODE39", 2, "AB  ", 1, -73, 100, "AB      "},
        {"QR-Model2", 0, "ABC", 0, -73, 284, "ABC"},
        {"QR-Model2", 1, "ABC", 0, -73, 284, "ABC"},
    };
    LOGFONT lf;
    lf.lfHeight = 30;
    CFont font;
    font.CreateFontIndirect(&lf);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " vpos " + std::to_string(c.vpos) + " " + c.cell);
        auto grid = plainGrid(1, 1);
        // 30 + 2 x 135 = 300, so the row pitch worked out during the draw agrees with the RowPitch
        // set next.
        grid->d.SpDot = 135;
        grid->d.RowPitch = 300;
        grid->d.Vpos = c.vpos;
        grid->d.DetailFont = FontRef::Unowned(&font);
        grid->d.Cntrol = {{0, 3, 8, c.flag, 0, QString::fromLatin1(c.type)}};
        grid->PrepareColumnAttributes();
        feedRows(*grid, {{QString::fromLatin1(c.cell)}});
        Drawing d;
        SymbolHost host;
        host.m_bPrinting = 1;
        // The recording host is passed in place of the one in Drawing; dc and page information
        // still come from there.
        grid->Draw(&d.dc, d.info, host, 0);
        ASSERT_EQ(grid->d.RowPitch, 300);
        ASSERT_EQ(host.calls.size(), 1u);
        const SymbolCall &call = host.calls[0];
        EXPECT_EQ(call.type, QString::fromLatin1(c.type));
        EXPECT_EQ(call.data, QString::fromLatin1(c.data));
        EXPECT_EQ(call.length, 8);
        EXPECT_EQ(call.y, c.symbolTop);
        // The height is negative because y grows upwards and the symbol extends down from its top.
        EXPECT_EQ(call.h, -c.symbolHeight);
        EXPECT_EQ(call.w, 10 * 20 - 40) << "20 in from both sides of the cell";
        EXPECT_FALSE(drew(texts(d.gdi), QString::fromLatin1(c.cell).trimmed()))
            << "a drawn symbol replaces the text";
    }
}

TEST(GridDraw, ARefusedSymbolLeavesTheCellText)
{
    auto grid = plainGrid(1, 1);
    grid->d.Cntrol = {{0, 3, 8, 0, 0, QStringLiteral("JAN13")}};
    grid->PrepareColumnAttributes();
    feedRows(*grid, {{QStringLiteral("X1")}});
    Drawing d;
    SymbolHost host;
    // The refusal happens after the request, so there is one call to the host and the text appears
    // as well.
    host.answer = 0;
    host.m_bPrinting = 1;
    grid->Draw(&d.dc, d.info, host, 0);
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(drew(texts(d.gdi), QStringLiteral("X1")));
}

TEST(GridDraw, TableSidesPlaceTheGridAgainstTheTablesEdges)
{
    // Two columns of 10 characters at pitch 20: 440 wide, the frame half a
    // pitch left of the point.
    struct Case {
        int side;
        bool hasTable;
        int frameLeft;
    } const cases[] = {
        {0, true, 90},
        {1, true, 100 + 1500 - 440 - 10},  // right edge on the table's right edge
        {2, true, 100 + 500 - 10},         // point relative to the table's left edge
        {2, false, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("TSIDE " + std::to_string(c.side) + (c.hasTable ? " table" : " none"));
        auto grid = plainGrid(2, 2);
        grid->d.pnt = POINT{100, -300};
        grid->d.TSIDE = c.side;
        grid->d.Keisendot = 1;
        grid->d.FRAMEDIDP = 1;
        Drawing d;
        d.host.m_bHasTable = c.hasTable ? 1 : 0;
        d.host.m_nTableLeft = 500;
        d.host.m_nTableRight = 1500;
        d.draw(*grid);
        // Only the two upper corners are compared: they fix the position and the width of 440, and
        // the height may differ.
        const QString frame = QStringLiteral("Polygon([(%1,-300) (%2,-300)")
                                  .arg(c.frameLeft)
                                  .arg(c.frameLeft + 440);
        const QStringList polygons = d.gdi.callsStartingWith(QStringLiteral("Polygon("));
        EXPECT_TRUE(std::any_of(polygons.begin(), polygons.end(),
                                [&](const QString &p) { return p.startsWith(frame); }))
            << polygons.join(u'\n').toStdString();
    }
}

TEST(GridDraw, TheEnginesHostCarriesTheTablesEdgesOfThePageDrawn)
{
    CShowCtrl engine;
    engine.m_bControlHost = 1;
    ASSERT_TRUE(engine.OpenForm(nullptr, testsupport::DataPath("/table/sales.qvf")));
    auto *table = engine.FormTable();
    ASSERT_NE(table, nullptr);
    engine.CountPages(nullptr, 0);
    ASSERT_FALSE(table->m_pages.empty());
    // The third value lies past the table's last page, where the host must keep the edges of the
    // last page; the min() below makes the same step for the expected values.
    for (int page : {1, int(table->m_pages.size()), int(table->m_pages.size()) + 3}) {
        // The page is set before the host is built, and each page gets a new host, so that the
        // edges belong to that page.
        engine.m_nCurrentPage = page;
        const ShowCtrlDrawerHost host(engine);
        const TablePageGeometry g =
            TablePageLayout(*table, std::min(page, int(table->m_pages.size())));
        EXPECT_EQ(host.m_bHasTable, 1);
        EXPECT_EQ(host.m_nTableLeft, g.left) << page;
        EXPECT_EQ(host.m_nTableRight, g.right) << page;
        EXPECT_GT(host.m_nTableRight, host.m_nTableLeft) << page;
    }
}

namespace {

// A print preview on a screen of half the printer's resolution.
class HalfScalePreview : public platform::RecordingDC
{
public:
    bool IsPrintPreview() const override { return true; }
    POINT PrinterDPtoScreenDP(POINT point) const override
    {
        // Halving both coordinates makes it visible whether a value was converted: one left in
        // printer units comes out twice as large as expected.
        return POINT{point.x / 2, point.y / 2};
    }
};

// The box of the rounded-frame clip a grid selected.
QString roundClip(platform::RecordingDC &gdi, int previewDraw)
{
    auto grid = plainGrid(2, 2);
    grid->d.pnt = POINT{100, -300};
    grid->d.round = 40;
    grid->d.RoundCorners = 0xF;
    grid->d.FRAMEDIDP = 1;
    // Drawing records on the device handed in, so the same grid can be sent to a printer and to a
    // preview. If no region was selected, the empty text returned fails the comparison.
    Drawing d(&gdi);
    d.draw(*grid, previewDraw);
    const QStringList clips = gdi.callsStartingWith(QStringLiteral("SelectClipRgn(rgn["));
    return clips.isEmpty() ? QString() : clips.first();
}

} // namespace

TEST(GridDraw, TheRoundedFrameClipOfAPreviewIsInScreenPixels)
{
    // The frame runs from (90, -300) to (530, -455): 440 x 155 device units.
    platform::RecordingDC printer;
    // A region leaves out its right and bottom edge, so the box ends one past the frame: 530
    // becomes 531 and 455 becomes 456.
    EXPECT_EQ(roundClip(printer, 0), QStringLiteral("SelectClipRgn(rgn[90,300,531,456])"));
    HalfScalePreview preview;
    // The corners are halved first and the extra unit is added afterwards: 530 / 2 + 1 = 266 and
    // 455 / 2 + 1 = 228. Halving the finished 531 would give 265 and lose the last column of the
    // frame.
    EXPECT_EQ(roundClip(preview, 1), QStringLiteral("SelectClipRgn(rgn[45,150,266,228])"));
}
