// Ruled lines of a table page on the recording device: lines between rows
// with their per-row overrides and the every-N line, caption bands of the
// title, the frame's gaps at erased slots, and the clip of the rounded frame.

#include "salesrun.h"
#include "tabletesting.h"

#include "engine/table/tabledraw.h"
#include "engine/table/tabletitles.h"
#include "tests/engine/drawers/drawertesting.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

using namespace tabletest;

namespace {

// One straight piece drawn, with the width of the pen it was drawn in.
struct Piece {
    int x1, y1, x2, y2, width;
    bool horizontal() const { return y1 == y2 && x1 != x2; }
    bool vertical() const { return x1 == x2 && y1 != y2; }
};

std::vector<Piece> pieces(const RecordedPage &page)
{
    static const QRegularExpression point(QStringLiteral("\\((-?\\d+),(-?\\d+)\\)"));
    static const QRegularExpression width(QStringLiteral("width=(\\d+)"));
    static const QRegularExpression numbers(QStringLiteral("-?\\d+"));
    std::vector<Piece> out;
    int pen = 1;
    QPoint at;
    for (const QString &call : page.rec.calls()) {
        if (call.startsWith(QStringLiteral("SelectObject(pen:"))) {
            const auto m = width.match(call);
            pen = m.hasMatch() ? m.captured(1).toInt() : 1;
        } else if (call.startsWith(QStringLiteral("SelectStockObject("))) {
            pen = call.contains(QStringLiteral("(8)")) ? 0 : call.contains(QStringLiteral("(7)")) ? 1 : pen;
        } else if (call.startsWith(QStringLiteral("Polyline("))) {
            std::vector<QPoint> points;
            for (auto it = point.globalMatch(call); it.hasNext();) {
                const auto m = it.next();
                points.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
            }
            for (size_t i = 1; i < points.size(); ++i)
                out.push_back({points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), pen});
        } else if (call.startsWith(QStringLiteral("MoveTo("))) {
            auto it = numbers.globalMatch(call);
            const int x = it.next().captured().toInt();
            at = QPoint(x, it.next().captured().toInt());
        } else if (call.startsWith(QStringLiteral("LineTo("))) {
            auto it = numbers.globalMatch(call);
            const int x = it.next().captured().toInt();
            const QPoint to(x, it.next().captured().toInt());
            out.push_back({at.x(), at.y(), to.x(), to.y(), pen});
            at = to;
        }
    }
    return out;
}

// Widths of the full-width horizontal lines at y (empty: none drawn there).
std::vector<int> rowLinesAt(const std::vector<Piece> &all, const TablePageGeometry &g, int y)
{
    std::vector<int> widths;
    for (const Piece &p : all)
        if (p.horizontal() && p.y1 == y && std::min(p.x1, p.x2) == g.left
            && std::max(p.x1, p.x2) == g.right)
            widths.push_back(p.width);
    return widths;
}

struct RowLineCase {
    const char *name;
    std::vector<HORIZINFO> widths;
    std::vector<HORIZINFO> styles;
    std::array<int, 3> every;   // NGyoCnt: N, width, kind
    int row;                    // the line under this row of page 1
    std::vector<int> expected;  // widths of the lines drawn at its place
    int offset = 0;             // y of those lines above the row's bottom
};

class TableRowLines : public ::testing::TestWithParam<RowLineCase> {};

TEST_P(TableRowLines, TheRowsOverrideDecidesTheLineUnderIt)
{
    const RowLineCase &c = GetParam();
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<std::vector<HORIZINFO>> widths(run.table->m_rowLineWidths, c.widths);
    Setting<std::vector<HORIZINFO>> styles(run.table->m_rowLineStyles, c.styles);
    Setting<std::array<int, 3>> every(run.table->s.NGyoCnt, c.every);
    RecordedPage page;
    TestHost host;
    CPen *before = page.rec.GetCurrentPen();
    DrawTablePage(*run.table, &page.dc, host, 1);
    const TablePageGeometry g = TablePageLayout(*run.table, 1);
    const int y = g.titleBottom - (c.row + 1) * g.slotHeight + c.offset;
    EXPECT_EQ(rowLinesAt(pieces(page), g, y), c.expected) << c.name;
    // The rules keep their pens between them; the page's pen comes back after.
    EXPECT_EQ(page.rec.GetCurrentPen(), before) << c.name;
}

const std::array<int, 3> kNoEvery{0, 255, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, TableRowLines,
    ::testing::Values(
        RowLineCase{"no override", {}, {}, kNoEvery, 2, {1}},
        RowLineCase{"width 5 under row 2", {{2, 5}}, {}, kNoEvery, 2, {5}},
        RowLineCase{"the row below keeps the default", {{2, 5}}, {}, kNoEvery, 3, {1}},
        RowLineCase{"a second entry for the row wins", {{2, 5}, {2, 7}}, {}, kNoEvery, 2, {7}},
        RowLineCase{"a third entry is not read", {{2, 5}, {2, 7}, {2, 9}}, {}, kNoEvery, 2, {7}},
        RowLineCase{"width 0 takes the line away", {{2, 0}}, {}, kNoEvery, 2, {}},
        RowLineCase{"every fifth line 3 wide", {}, {}, {5, 3, 0}, 4, {3}},
        RowLineCase{"the fourth stays 1 wide", {}, {}, {5, 3, 0}, 3, {1}},
        RowLineCase{"the tenth again 3 wide", {}, {}, {5, 3, 0}, 9, {3}},
        RowLineCase{"a double line: upper half", {}, {{2, 9}}, kNoEvery, 2, {1}, 3},
        RowLineCase{"a double line: lower half", {}, {{2, 9}}, kNoEvery, 2, {1}, -3},
        RowLineCase{"a double line leaves its middle", {}, {{2, 9}}, kNoEvery, 2, {}}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// A table of four columns whose second column's decoration macro asks for
// `macro` in the rows whose second cell is "w", drawn on one page.
struct DecoratedTable {
    BuiltTable built;
    RecordedPage page;
    TablePageGeometry g;
    DecoratedTable(const QString &macro, const std::vector<HORIZINFO> &commandWidths)
        : built(tableFromLines(
              {QStringLiteral("!\"colmCnt\",4"), QStringLiteral("!\"len\",4,6,8,10"),
               QStringLiteral("!\"GYODOT\",1"), QStringLiteral("!\"pnt\",100,-200"),
               QStringLiteral("!\"endline\",600"), QStringLiteral("!\"TytlHi\",80"),
               QStringLiteral("!\"CNTROL\",1,9,0,\"if [2] = 'w' then %1 return [2]\"").arg(macro)}))
    {
        CTblPrtObj &t = *built.table;
        storeRowsOnOnePage(t, {{"a", "n"}, {"b", "w"}, {"c", "n"}, {"d", "n"}});
        t.m_rowLineWidths = commandWidths;
        TestHost host;
        DrawTablePage(t, &page.dc, host, 1);
        g = TablePageLayout(t, 1);
    }
};

struct DecorationLineCase {
    const char *name;
    const char *macro;
    std::vector<HORIZINFO> commandWidths;  // [@TableLineThick] entries
    int row;                               // the line under this row
    std::vector<int> expected;             // widths of the lines drawn at its place
    int offset = 0;                        // y of those lines above the row's bottom
};

class TableDecorationLines : public ::testing::TestWithParam<DecorationLineCase> {};

TEST_P(TableDecorationLines, TheCellsMacroDecidesTheLineUnderItsRow)
{
    const DecorationLineCase &c = GetParam();
    DecoratedTable drawn(QString::fromUtf8(c.macro), c.commandWidths);
    const int y = drawn.g.titleBottom - (c.row + 1) * drawn.g.slotHeight + c.offset;
    EXPECT_EQ(rowLinesAt(pieces(drawn.page), drawn.g, y), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableDecorationLines,
    ::testing::Values(
        DecorationLineCase{"width 8 under the row", "LineWidth(8)", {}, 1, {8}},
        DecorationLineCase{"the other rows keep theirs", "LineWidth(8)", {}, 2, {1}},
        DecorationLineCase{"a data command wins", "LineWidth(8)", {{1, 6}}, 1, {6}},
        DecorationLineCase{"width 0 takes the line away", "LineWidth(0)", {}, 1, {}},
        DecorationLineCase{"a double line: upper half", "LineStyle('double')", {}, 1, {1}, 3},
        DecorationLineCase{"a double line: lower half", "LineStyle('double')", {}, 1, {1}, -3},
        DecorationLineCase{"a double line leaves its middle", "LineStyle('double')", {}, 1, {}}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// A cell's ColmJoin(2) joins it with the next column in its row: the vertical
// line between them is left out there and drawn in the other rows.
TEST(TableLines, AMacrosJoinTakesTheColumnLineAwayInItsRow)
{
    DecoratedTable drawn(QStringLiteral("ColmJoin(2)"), {});
    const TablePageGeometry &g = drawn.g;
    const int x = g.left + (5 + 7) * 20;  // right of the second column
    std::vector<std::pair<int, int>> spans;
    for (const Piece &p : pieces(drawn.page))
        if (p.vertical() && p.x1 == x)
            spans.emplace_back(std::max(p.y1, p.y2), std::min(p.y1, p.y2));
    // Whether the line passes through the middle of row n.
    const auto across = [&](int n) {
        const int y = g.titleBottom - n * g.slotHeight - g.slotHeight / 2;
        return std::any_of(spans.begin(), spans.end(),
                           [y](const auto &span) { return span.first > y && span.second < y; });
    };
    EXPECT_TRUE(across(0));
    EXPECT_FALSE(across(1));
    EXPECT_TRUE(across(2));
    EXPECT_TRUE(across(3));
}

TYTLKEISENINFO captionBand(int column, int count, int height, int width, const QString &text)
{
    TYTLKEISENINFO band;
    band.nColumn = column;
    band.nCount = count;
    band.nHeight = height;
    band.nWidth = width;
    band.color = kNoColor;
    band.text = text;
    return band;
}

// The line between the detail rows and the summary area is drawn in its own
// kind: a double line (9) is two lines of the width about the boundary.
TEST(TableLines, TheSummaryLineIsDrawnInItsKind)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    const int summaryPage = 4;
    const TablePageGeometry g = TablePageLayout(*run.table, summaryPage);
    ASSERT_TRUE(g.summaryHere);
    Setting<int> width(run.table->s.BottomKeisendot, 3);
    for (const int kind : {0, 9}) {
        Setting<int> style(run.table->s.BottomKeisensyu, kind);
        RecordedPage page;
        TestHost host;
        DrawTablePage(*run.table, &page.dc, host, summaryPage);
        const std::vector<Piece> all = pieces(page);
        const int y = g.detailBottom;
        if (kind == 0) {
            EXPECT_EQ(rowLinesAt(all, g, y), std::vector<int>{3});
        } else {
            EXPECT_TRUE(rowLinesAt(all, g, y).empty());
            EXPECT_EQ(rowLinesAt(all, g, y + 3), std::vector<int>{3});
            EXPECT_EQ(rowLinesAt(all, g, y - 3), std::vector<int>{3});
        }
    }
}

// The carry-forward band's column lines take each column's own width, -1 as
// 1, where the detail's column lines below take the default width for -1.
TEST(TableLines, TheCarryForwardBandTakesTheColumnsOwnWidth)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<int> kind(run.table->s.KurikosiKind, 1);
    Setting<int> column(run.table->s.KurikosiColumn, 0);
    auto unset = run.table->s.VDOT;
    unset.fill(-1);
    Setting<decltype(unset)> widths(run.table->s.VDOT, unset);
    Setting<int> byDefault(run.table->s.DefVerDot, 3);
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 2);
    const TablePageGeometry g = TablePageLayout(*run.table, 2);
    int band = 0, detail = 0;
    for (const Piece &p : pieces(page)) {
        if (!p.vertical())
            continue;
        const int low = std::min(p.y1, p.y2), high = std::max(p.y1, p.y2);
        if (low == g.titleBottom && high > g.titleBottom) {
            ++band;
            EXPECT_EQ(p.width, 1) << "the band's line at x " << p.x1;
        } else if (high == g.titleBottom && low > g.detailBottom - 1 && p.x1 > g.left
                   && p.x1 < g.right) {
            ++detail;
            EXPECT_EQ(p.width, 3) << "the detail's line at x " << p.x1;
        }
    }
    EXPECT_GT(band, 0);
    EXPECT_GT(detail, 0);
}

// Grouped display with a second range (columns 2 and 3 beside 0 and 1): under
// each row the line leaves out, in each range on its own, the columns the next
// row repeats.
TEST(TableLines, EachMergeRangeLeavesOutItsOwnRepeats)
{
    BuiltTable built = tableFromLines(
        {QStringLiteral("!\"colmCnt\",4"), QStringLiteral("!\"len\",4,6,8,10"),
         QStringLiteral("!\"Marg\",0,1,0,-1,-1"), QStringLiteral("!\"SinglMarg\",2,3"),
         QStringLiteral("!\"GYODOT\",1"), QStringLiteral("!\"pnt\",100,-200"),
         QStringLiteral("!\"endline\",600"), QStringLiteral("!\"TytlHi\",80")});
    CTblPrtObj &t = *built.table;
    storeRowsOnOnePage(t, {{"A", "x", "1", "10"},
                           {"A", "x", "1", "10"},
                           {"A", "y", "1", "20"},
                           {"B", "y", "2", "20"}});
    RecordedPage page;
    TestHost host;
    DrawTablePage(t, &page.dc, host, 1);
    const TablePageGeometry g = TablePageLayout(t, 1);
    // Column edges: (len + 1) pitches each.
    const int c1 = g.left + 5 * 20, c2 = c1 + 7 * 20, c3 = c2 + 9 * 20;
    const auto under = [&](int row) {
        std::vector<std::pair<int, int>> spans;
        const int y = g.titleBottom - (row + 1) * g.slotHeight;
        for (const Piece &p : pieces(page))
            if (p.horizontal() && p.y1 == y)
                spans.emplace_back(std::min(p.x1, p.x2), std::max(p.x1, p.x2));
        std::sort(spans.begin(), spans.end());
        return spans;
    };
    using Spans = std::vector<std::pair<int, int>>;
    EXPECT_EQ(under(0), Spans{});  // the next row repeats both ranges whole
    EXPECT_EQ(under(1), (Spans{{c1, c2}, {c3, g.right}}));
    EXPECT_EQ(under(2), (Spans{{g.left, c2}, {c2, g.right}}));
}

TEST(TableLines, CaptionBandShortensTheTitleLinesUnderIt)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<std::vector<TYTLKEISENINFO>> bands(run.table->s.tytlkeisen,
                                               {captionBand(0, 2, 40, 2, QStringLiteral("販売"))});
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    const TablePageGeometry g = TablePageLayout(*run.table, 1);
    const int p = g.pitch;
    const int x1 = g.left, x2 = g.left + (8 + 1 + 16 + 1) * p, inner = g.left + 9 * p;
    const std::vector<Piece> all = pieces(page);
    // The band's lower line runs over its two columns, 40 below the top.
    bool bandLine = false;
    for (const Piece &piece : all)
        bandLine |= piece.horizontal() && piece.y1 == g.top - 40 && std::min(piece.x1, piece.x2) == x1
                    && std::max(piece.x1, piece.x2) == x2 && piece.width == 2;
    EXPECT_TRUE(bandLine);
    // Inside the band the title line starts below it; at the band's edge at the top.
    auto titleLineTop = [&](int x) {
        int top = INT_MIN;
        for (const Piece &piece : all)
            if (piece.vertical() && piece.x1 == x && std::min(piece.y1, piece.y2) >= g.titleBottom)
                top = std::max(top, std::max(piece.y1, piece.y2));
        return top;
    };
    EXPECT_EQ(titleLineTop(inner), g.top - 40);
    EXPECT_EQ(titleLineTop(x2), g.top);
    EXPECT_FALSE(page.calls(QStringLiteral("TextOut")).filter(QStringLiteral("販売")).isEmpty()
                 && page.calls(QStringLiteral("ExtTextOut")).filter(QStringLiteral("販売")).isEmpty());
}

TEST(TableLines, CaptionWithLineMarksIsDrawnOnThreeLinesAboveTheBandLine)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<int> height(run.table->s.TytlHi, 250);
    Setting<std::vector<TYTLKEISENINFO>> bands(
        run.table->s.tytlkeisen, {captionBand(1, 3, 180, 1, QStringLiteral("上\\n中\\n下"))});
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    const TablePageGeometry g = TablePageLayout(*run.table, 1);
    static const QRegularExpression numbers(QStringLiteral("-?\\d+"));
    auto yOf = [&](const QString &text) {
        for (const QString &call : page.drawing()) {
            if (!call.contains(u'"' + text + u'"'))
                continue;
            auto it = numbers.globalMatch(call);
            it.next();
            return it.next().captured().toInt();
        }
        return INT_MIN;
    };
    const int top = yOf(QStringLiteral("上")), middle = yOf(QStringLiteral("中")),
              bottom = yOf(QStringLiteral("下"));
    ASSERT_NE(top, INT_MIN);
    ASSERT_NE(bottom, INT_MIN);
    EXPECT_GT(top, middle);
    EXPECT_GT(middle, bottom);
    // Bottom-aligned above the band line, below the top of the title.
    EXPECT_GT(bottom, g.top - 180 - 5);
    EXPECT_LE(top, g.top);
}

TEST(TableLines, ErasedSlotLeavesAGapInTheFrameAndTheColumnLines)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<std::vector<int>> erased(run.table->m_erasedVertLineRows, {3});
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    const TablePageGeometry g = TablePageLayout(*run.table, 1);
    const std::vector<Piece> all = pieces(page);
    // Whether a vertical line at x covers the middle of slot k.
    auto covers = [&](int x, int k) {
        const int y = g.titleBottom - k * g.slotHeight - g.slotHeight / 2;
        for (const Piece &p : all)
            if (p.vertical() && p.x1 == x && std::min(p.y1, p.y2) < y && std::max(p.y1, p.y2) > y)
                return true;
        return false;
    };
    const int column = g.left + 9 * g.pitch;
    for (int x : {g.left, g.right, column}) {
        EXPECT_TRUE(covers(x, 2)) << x;
        EXPECT_FALSE(covers(x, 3)) << x;
        EXPECT_TRUE(covers(x, 4)) << x;
    }
    // The title area's sides stay whole.
    bool titleSide = false;
    for (const Piece &p : all)
        titleSide |= p.vertical() && p.x1 == g.left && std::max(p.y1, p.y2) == g.top
                     && std::min(p.y1, p.y2) == g.titleBottom;
    EXPECT_TRUE(titleSide);
}

TEST(TableLines, RoundedFrameClipsTheFillsAndTextsButNotTheLines)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<int> radius(run.table->s.round, 30);
    Setting<int> letters(run.table->s.roundLetters, 0x1 | 0x4);  // A and C
    Setting<COLORREF> titleFill(run.table->s.colorY, RGB(200, 220, 255));
    RecordedPage page;
    TestHost host;
    DrawTablePage(*run.table, &page.dc, host, 1);
    const QStringList calls = page.rec.calls();
    auto firstIndex = [&](const QString &prefix) {
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].startsWith(prefix))
                return int(i);
        return -1;
    };
    const int clipOn = firstIndex(QStringLiteral("SelectClipRgn(rgn"));
    const int clipOff = firstIndex(QStringLiteral("SelectClipRgn(null"));
    const int fill = firstIndex(QStringLiteral("FillSolidRect("));
    const int arc = firstIndex(QStringLiteral("Arc("));
    ASSERT_GE(clipOn, 0);
    ASSERT_GE(clipOff, 0);
    EXPECT_LT(clipOn, fill);
    EXPECT_LT(fill, clipOff);
    EXPECT_LT(clipOff, arc);
    // No clip without rounded corners.
    run.table->s.roundLetters = 0;
    RecordedPage square;
    DrawTablePage(*run.table, &square.dc, host, 1);
    EXPECT_TRUE(square.calls(QStringLiteral("SelectClipRgn(")).isEmpty());
}

TEST(TableLines, LineOverridesAnswerThePageOnly)
{
    SalesRun &run = salesRun();
    ASSERT_NE(run.table, nullptr);
    Setting<std::vector<HORIZINFO>> widths(run.table->m_rowLineWidths, {{4, 6}, {7, 2}, {7, 3}});
    struct Case { int row, last, expected; };
    for (const Case &c : {Case{4, 10, 6}, Case{7, 10, 3}, Case{5, 10, -1}, Case{7, 6, -1}})
        EXPECT_EQ(run.table->GetRowLineThick(c.row, c.last), c.expected) << c.row << "/" << c.last;
    EXPECT_EQ(run.table->GetRowLineStyle(4, 10), -1);
}

struct TitleCase {
    const char *name;
    std::vector<int> titleWidths;          // tytllen; the detail widths are 8, 16, 8, 12
    std::vector<std::pair<int, int>> bound;  // (table column, data column) of "@T@" entries
    std::vector<const char16_t *> expected;  // title texts, empty: the form's
};

class TableTitlesFromData : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TableTitlesFromData, TitleCellsStartingWithAColumnTakeItsData)
{
    const TitleCase &c = GetParam();
    BuiltTable built = tableFromLines(salesBlock());
    CTblPrtObj &t = *built.table;
    t.s.TytlcolmCnt = int(c.titleWidths.size());
    t.s.titleTexts.assign(c.titleWidths.size(), QStringLiteral("form"));
    for (size_t i = 0; i < c.titleWidths.size(); ++i)
        t.s.tytllen[i] = c.titleWidths[i];
    std::vector<DistributeList> bindings;
    for (const auto &[column, data] : c.bound) {
        DistributeList d;
        d.m_strTag = QStringLiteral("@T@");
        d.m_nItem = short(column);
        d.m_nColumn = short(data);
        bindings.push_back(d);
    }
    const std::vector<QString> record{QStringLiteral("甲"), QStringLiteral("乙"),
                                      QStringLiteral("丙"), QStringLiteral("丁")};
    TakeTableTitlesFromRecord(t, bindings, record.data(), int(record.size()), 1);
    // A second fixed row of the same key replaces the text, not adds one.
    TakeTableTitlesFromRecord(t, bindings, record.data(), int(record.size()), 1);
    QStringList titles;
    for (int i = 0; i < t.s.TytlcolmCnt; ++i)
        titles << TableTitleText(t, i);
    QStringList expected;
    for (const char16_t *e : c.expected)
        expected << (*e ? QString::fromUtf16(e) : QStringLiteral("form"));
    EXPECT_EQ(titles, expected) << c.name;
    EXPECT_LE(int(t.m_pageTitleTexts.size()), t.s.TytlcolmCnt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableTitlesFromData,
    ::testing::Values(
        TitleCase{"one title per column", {8, 16, 8, 12}, {}, {u"甲", u"乙", u"丙", u"丁"}},
        TitleCase{"a title over two columns", {25, 8, 12}, {}, {u"甲", u"丙", u"丁"}},
        TitleCase{"columns starting inside titles", {12, 30}, {}, {u"甲", u""}},
        TitleCase{"bound columns", {8, 16, 8, 12}, {{1, 3}, {3, 0}}, {u"", u"丁", u"", u"甲"}},
        TitleCase{"a binding beyond the record", {8, 16, 8, 12}, {{0, 7}}, {u"", u"", u"", u""}}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

TEST(TableTitlesFromData, TheLastFixedRowOfTheRunNamesTheTitles)
{
    SalesRun run;
    ASSERT_NE(run.table, nullptr);
    run.engine.m_doc.data.m_nDistSkipLines = 2;
    run.engine.m_doc.data.m_bDistTitleRows = 1;
    run.engine.ResetRun();
    const std::vector<std::vector<QString>> records{
        {QStringLiteral("表題"), QString(), QString(), QString()},
        {QStringLiteral("店"), QStringLiteral("商品"), QStringLiteral("個数"), QStringLiteral("売上")},
        {QStringLiteral("支店1"), QStringLiteral("品名1"), QStringLiteral("1"), QStringLiteral("100")}};
    for (const auto &r : records)
        run.engine.PutDistributedRecord(0, DataFields(r.data(), r.size()));
    EXPECT_EQ(TableTitleText(*run.table, 0), QStringLiteral("店"));
    EXPECT_EQ(TableTitleText(*run.table, 3), QStringLiteral("売上"));
    // The fixed rows are not table rows.
    EXPECT_EQ(run.table->RowCount(), 1);
    // Without the switch the form's titles stay.
    SalesRun plain;
    plain.engine.m_doc.data.m_nDistSkipLines = 2;
    plain.engine.ResetRun();
    for (const auto &r : records)
        plain.engine.PutDistributedRecord(0, DataFields(r.data(), r.size()));
    EXPECT_EQ(TableTitleText(*plain.table, 0), QStringLiteral("支店"));
}

TEST(TableRowHeights, WrappingCellsAreMeasuredInTheirBox)
{
    SalesRun run;
    ASSERT_NE(run.table, nullptr);
    CTblPrtObj &t = *run.table;
    t.s.DRAWCOLMTYP = {{1, 2}};   // 品名 (16 wide) wraps at words
    const QString longText(40, QChar(u'あ'));
    // Measured on the recording device: a full-width character is as wide as
    // the font is high (50), so the 400 wide box holds 8 of them.
    struct Case {
        QString text;
        int atLeast, atMost;
    } cases[] = {
        {QStringLiteral("品名"), 1, 1},
        {QString(8, QChar(u'あ')), 1, 1},
        {QString(9, QChar(u'あ')), 2, 2},
        {longText, 5, 5},
        {QStringLiteral("上段\\n下段"), 2, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        t.m_rows[i].set(1, cases[i].text);
    // A single-line column beside them never grows a row.
    t.m_rows[5].set(0, longText);
    RecordedPage page;
    t.CalcRowLineCounts(&page.dc);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_GE(t.m_lineCounts[i], cases[i].atLeast) << cases[i].text.toStdString();
        EXPECT_LE(t.m_lineCounts[i], cases[i].atMost) << cases[i].text.toStdString();
    }
    EXPECT_EQ(t.m_lineCounts[5], 1);
    // The split takes the taller rows: page 1 holds fewer rows.
    const int before = run.table->m_pages.front().nRows;
    run.engine.CountPages(&page.dc, 0);
    EXPECT_EQ(run.table->m_pages.front().nRows, before - (1 + 4 + 1));
    // Without a device to measure on (no GUI here) the texts' own line
    // breaks count.
    t.CalcRowLineCounts();
    EXPECT_EQ(t.m_lineCounts[3], 1);
    EXPECT_EQ(t.m_lineCounts[4], 2);
}

} // namespace
