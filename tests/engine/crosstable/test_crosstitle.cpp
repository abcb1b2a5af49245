// Title rows of a cross table over several header lines, drawn on the
// recording device: where each title's text box lies (joined rows, merged
// columns, carried titles) and which title lines are drawn.

#include "tests/engine/crosstable/crosstesting.h"
#include "tests/support/guiapp.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

struct Box {
    QString text;
    QRect box;  // left, top, right, bottom as drawn (y up: top above bottom)
};

// A straight line: x1 == x2 or y1 == y2, endpoints in either order.
struct Segment {
    int x1, y1, x2, y2;
};

struct Drawing {
    std::vector<Box> boxes;
    std::vector<Segment> lines;
};

Drawing parse(const platform::RecordingDC &gdi)
{
    static const QRegularExpression text(QStringLiteral(
        R"(^ExtTextOut\(-?\d+,-?\d+,\d+,(-?\d+),(-?\d+),(-?\d+),(-?\d+),"((?:[^"\\]|\\.)*)\")"));
    static const QRegularExpression point(QStringLiteral(R"(^(MoveTo|LineTo)\((-?\d+),(-?\d+)\))"));
    Drawing out;
    QPoint at;
    for (const QString &line : gdi.calls()) {
        if (const auto m = text.match(line); m.hasMatch()) {
            QRect r;
            r.setCoords(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                        m.captured(4).toInt());
            out.boxes.push_back({m.captured(5).trimmed(), r});
        } else if (const auto p = point.match(line); p.hasMatch()) {
            const QPoint to(p.captured(2).toInt(), p.captured(3).toInt());
            if (p.captured(1) == u"LineTo")
                out.lines.push_back({at.x(), at.y(), to.x(), to.y()});
            at = to;
        }
    }
    return out;
}

// Whether the drawn lines along x = `x` (vertical) or y = `y` (horizontal)
// cover the open stretch from a to b, or touch it at all.
bool horizontalCovers(const Drawing &d, int y, int a, int b, bool whole)
{
    std::vector<std::pair<int, int>> spans;
    for (const Segment &s : d.lines) {
        if (s.y1 == y && s.y2 == y && s.x1 != s.x2)
            spans.push_back({std::min(s.x1, s.x2), std::max(s.x1, s.x2)});
    }
    if (!whole) {
        return std::any_of(spans.begin(), spans.end(),
                           [&](const auto &s) { return s.first < b && s.second > a; });
    }
    std::sort(spans.begin(), spans.end());
    int reached = a;
    for (const auto &[from, to] : spans) {
        if (from <= reached)
            reached = std::max(reached, to);
    }
    return reached >= b;
}

bool verticalCovers(const Drawing &d, int x, int a, int b, bool whole)
{
    Drawing turned;
    for (const Segment &s : d.lines)
        turned.lines.push_back({s.y1, s.x1, s.y2, s.x2});
    return horizontalCovers(turned, x, std::min(a, b), std::max(a, b), whole);
}

struct Line {
    bool vertical;
    int at, from, to;  // x of a vertical line (y from..to), else y (x from..to)
};

struct TitleCase {
    const char *name;
    int fixed = 2;
    int titleRows = 2;
    int titleHeight = 100;            // rows of 50 from the bottom
    std::vector<QStringList> header;  // the data's header lines, top one first
    QStringList formTitles;           // the form's titles of the first columns
    std::vector<int> widths;          // column widths in cells where not 6
    QString sumLabel;
    int sumLabelMode = 0;
    int pageSplit = 0;                // last column (1-based) of column page 1
    int sheet = 1;
    std::vector<Box> boxes;
    std::vector<Line> drawn;
    std::vector<Line> notDrawn;
};

void PrintTo(const TitleCase &c, std::ostream *os)
{
    *os << c.name;
}

// Columns are 140 wide from x 190 (six cells of 20 and one between), the
// title band runs from y -300 down; a text box is inset by a tenth of its
// row's height (5) and half a cell (10) on each side.
Box box(const char16_t *text, int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return {q(text), r};
}

class CrossTitleRows : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(CrossTitleRows, DrawTheirTextsAndLines)
{
    const TitleCase &c = GetParam();
    CrossSettings s;
    s.FixedColumns = c.fixed;
    s.RepeatColumns = 1;
    s.TitleRows = c.titleRows;
    s.Tytl_1_Hi = {50, 50};
    s.SumLabel = c.sumLabel;
    s.SumLabelMode = c.sumLabelMode;
    s.FixColumnMode = 1;
    if (c.pageSplit)
        s.PageSepaClm[0] = c.pageSplit;
    auto t = crosstest::plainTable(s);
    t->s.TytlHi = c.titleHeight;
    t->s.endline = 2000;
    for (int i = 0; i < 3; ++i)
        t->s.txt[size_t(i)] = i < c.formTitles.size() ? c.formTitles[i] : QString();
    for (size_t i = 0; i < c.widths.size(); ++i)
        t->s.len[i] = c.widths[i];
    for (const QStringList &line : c.header)
        t->HeaderLines.push_back(std::vector<QString>(line.begin(), line.end()));
    std::vector<QString> record(size_t(c.header.front().size()), QStringLiteral("1"));
    crosstest::feed(*t, {record});
    t->Layout(0);

    platform::RecordingDC gdi;
    crosstest::recordSheet(*t, c.sheet, gdi);
    const Drawing d = parse(gdi);

    for (const Box &want : c.boxes) {
        const auto found = std::find_if(d.boxes.begin(), d.boxes.end(),
                                        [&](const Box &b) { return b.text == want.text; });
        ASSERT_NE(found, d.boxes.end()) << want.text.toStdString();
        EXPECT_EQ(found->box, want.box) << want.text.toStdString();
    }
    for (const Line &l : c.drawn) {
        const bool covered = l.vertical ? verticalCovers(d, l.at, l.from, l.to, true)
                                        : horizontalCovers(d, l.at, l.from, l.to, true);
        EXPECT_TRUE(covered) << (l.vertical ? "x " : "y ") << l.at << " from " << l.from
                             << " to " << l.to;
    }
    for (const Line &l : c.notDrawn) {
        const bool touched = l.vertical ? verticalCovers(d, l.at, l.from, l.to, false)
                                        : horizontalCovers(d, l.at, l.from, l.to, false);
        EXPECT_FALSE(touched) << (l.vertical ? "x " : "y ") << l.at << " from " << l.from
                              << " to " << l.to;
    }
}

// Two rows: -400..-350 (row 0) and -350..-300 (row 1).
const QStringList kYearRow = {q(u"地区"), q(u"支店"), q(u"2026年"), {}, {}, q(u"合計")};
const QStringList kMonthRow = {{}, {}, q(u"4月"), q(u"5月"), q(u"6月"), {}};

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTitleRows,
    ::testing::Values(
        // Fixed titles without a title below run down; the year spans its
        // months with a line under it; the lone total runs down over its
        // empty bottom cell with no line under it.
        TitleCase{"YearOverMonthsAndALoneTotal", 2, 2, 100, {kYearRow, kMonthRow}, {}, {}, {}, 0,
                  0, 1,
                  {box(u"地区", 200, -305, 320, -395), box(u"支店", 340, -305, 460, -395),
                   box(u"2026年", 480, -305, 880, -345), box(u"4月", 480, -355, 600, -395),
                   box(u"6月", 760, -355, 880, -395), box(u"合計", 900, -305, 1020, -395)},
                  {{false, -350, 470, 890},
                   {true, 330, -300, -400},
                   {true, 470, -300, -400},
                   {true, 610, -350, -400},
                   {true, 890, -300, -400}},
                  {{false, -350, 190, 470},
                   {false, -350, 890, 1030},
                   {true, 610, -300, -350},
                   {true, 750, -300, -350}}},
        // A total label bound to the bottom row: the total title above keeps
        // to its own row and is closed below.
        TitleCase{"TotalLabelOfTheBottomRow", 2, 2, 100, {kYearRow, kMonthRow}, {}, {}, {}, 1,
                  0, 1,
                  {box(u"合計", 900, -305, 1020, -345)},
                  {{false, -350, 890, 1030}},
                  {}},
        // The same label bound to the upper row runs down again.
        TitleCase{"TotalLabelOfTheUpperRow", 2, 2, 100, {kYearRow, kMonthRow}, {}, {}, {}, 2, 0,
                  1,
                  {box(u"合計", 900, -305, 1020, -395)},
                  {},
                  {{false, -350, 890, 1030}}},
        // With a total label, a title that is no total stays in its row.
        TitleCase{"ATitleThatIsNoTotalStaysInItsRow", 2, 2, 100,
                  {{{}, {}, q(u"上期"), {}, {}, q(u"売上計")}, kMonthRow}, {q(u"地区"), q(u"支店")},
                  {}, q(u"計"), 0, 0, 1,
                  {box(u"上期", 480, -305, 880, -345), box(u"売上計", 900, -305, 1020, -395),
                   box(u"地区", 200, -355, 320, -395)},
                  {{false, -350, 190, 890}},
                  {{false, -350, 890, 1030}, {true, 330, -300, -350}}},
        // Three rows (-450..-400, -400..-350, -350..-300): an empty cell under
        // the total title "小計" is not merged into "下期" to its left; the
        // total runs down one row.
        TitleCase{"AnEmptyCellUnderATotalStaysApart", 2, 3, 150,
                  {{q(u"地区"), q(u"支店"), q(u"2026年"), {}, {}, q(u"小計")},
                   {{}, {}, q(u"上期"), {}, q(u"下期"), {}},
                   {{}, {}, q(u"4月"), q(u"5月"), q(u"6月"), {}}},
                  {}, {}, {}, 0, 0, 1,
                  {box(u"2026年", 480, -305, 880, -345), box(u"上期", 480, -355, 740, -395),
                   box(u"下期", 760, -355, 880, -395), box(u"小計", 900, -305, 1020, -395),
                   box(u"地区", 200, -305, 320, -395)},
                  {{false, -350, 470, 890},
                   {false, -400, 470, 890},
                   {true, 890, -300, -450},
                   {true, 750, -350, -450}},
                  {{false, -350, 890, 1030},
                   {false, -400, 890, 1030},
                   {false, -350, 190, 470},
                   {true, 750, -300, -350},
                   {true, 610, -300, -400}}},
        // The second column page starts inside the year: its first column
        // carries the year and joins the next column.
        TitleCase{"ACarriedTitleOnTheNextColumnPage", 2, 2, 100,
                  {{{}, {}, q(u"2026年"), {}, {}, {}},
                   {{}, {}, q(u"4月"), q(u"5月"), q(u"6月"), q(u"7月")}},
                  {q(u"地区"), q(u"支店")}, {}, {}, 0, 4, 2,
                  {box(u"2026年", 480, -305, 740, -345), box(u"6月", 480, -355, 600, -395),
                   box(u"地区", 200, -355, 320, -395)},
                  {{false, -350, 190, 750}, {true, 330, -350, -400}, {true, 470, -300, -400}},
                  {{true, 330, -300, -350}, {true, 610, -300, -350}}},
        // On the first column page the year joins its two months only.
        TitleCase{"TheYearOnTheFirstColumnPage", 2, 2, 100,
                  {{{}, {}, q(u"2026年"), {}, {}, {}},
                   {{}, {}, q(u"4月"), q(u"5月"), q(u"6月"), q(u"7月")}},
                  {q(u"地区"), q(u"支店")}, {}, {}, 0, 4, 1,
                  {box(u"2026年", 480, -305, 740, -345)},
                  {},
                  {}},
        // A narrow fixed column's title reaches up through the empty row
        // above; its lines rise with it.
        TitleCase{"ANarrowFixedColumnReachesUp", 2, 2, 100,
                  {{{}, {}, q(u"2026年"), {}, {}, {}},
                   {{}, {}, q(u"4月"), q(u"5月"), q(u"6月"), q(u"7月")}},
                  {q(u"No"), q(u"支店")}, {2}, {}, 0, 0, 1,
                  {box(u"No", 200, -305, 240, -395)},
                  {{true, 250, -300, -400}, {false, -300, 190, 250}},
                  {{false, -350, 190, 250}}}),
    [](const ::testing::TestParamInfo<TitleCase> &info) { return std::string(info.param.name); });

TEST(CrossTitleTexts, TheFormsTitleRepeatsOverEveryColumnOfTheGroup)
{
    auto t = crosstest::plainTable();
    t->s.TitleRows = 2;
    t->s.txt[2] = q(u"金額");
    t->HeaderLines = {{{}, {}, q(u"4月"), q(u"5月")}, {{}, {}, QStringLiteral("a"), QStringLiteral("b")}};
    EXPECT_EQ(t->GetTitleText(0, 3), q(u"金額"));
    EXPECT_EQ(t->GetTitleText(1, 3), q(u"5月"));
    EXPECT_EQ(t->TitleRowToHeaderLine(1), 0);
    EXPECT_EQ(t->TitleRowToHeaderLine(2), -1);
}

} // namespace

TEST(CrossTitleTexts, AColumnsOwnVerticalPositionPlacesItsBottomTitle)
{
    auto t = crosstest::plainTable();
    ReadCrossBlockLine(QStringLiteral(R"(!"TYTLCOLMVPOS",0,1)"), t->s, 0, 0);
    for (int i = 0; i < 3; ++i)
        t->s.txt[size_t(i)].clear();
    t->HeaderLines = {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("m")}};
    crosstest::feed(*t, {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
    t->Layout(0);
    platform::RecordingDC gdi;
    crosstest::recordSheet(*t, 1, gdi);
    static const QRegularExpression call(QStringLiteral(R"(^ExtTextOut\(-?\d+,(-?\d+),.*,"([ab])\")"));
    std::map<QString, int> ys;
    for (const QString &line : gdi.calls()) {
        if (const auto m = call.match(line); m.hasMatch())
            ys[m.captured(2)] = m.captured(1).toInt();
    }
    ASSERT_EQ(ys.size(), 2u);
    // Column 0 stands at the bottom of the title, column 1 in its middle.
    EXPECT_LT(ys[QStringLiteral("a")], ys[QStringLiteral("b")]);
}

// Title row tops from the form's own heights: ordinary heights place the
// rows, heights far past any page (a hostile form) stay within the page.
struct RowTopCase {
    const char *name;
    int rows, band, first, second;
    std::vector<int> tops;  // TitleRowTop(0), (1), ...
};

class CrossTitleRowTop : public ::testing::TestWithParam<RowTopCase>
{
};

TEST_P(CrossTitleRowTop, LiesWithinThePage)
{
    const RowTopCase &c = GetParam();
    auto t = crosstest::plainTable();
    t->s.TitleRows = c.rows;
    t->s.TytlHi = c.band;
    t->s.Tytl_1_Hi = {c.first, c.second};
    for (size_t row = 0; row < c.tops.size(); ++row)
        EXPECT_EQ(t->TitleRowTop(int(row)), c.tops[row]) << "row " << row;
}

constexpr int kDeepest = crosslimits::kMaxPaperDepth;
constexpr int kHuge = 2147483647;

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTitleRowTop,
    ::testing::Values(RowTopCase{"one_row_is_the_band", 1, 90, -1, -1, {90}},
                      RowTopCase{"unset_heights_share_the_band", 3, 90, -1, -1, {30, 60, 90}},
                      RowTopCase{"set_heights", 4, 100, 20, 30, {20, 50, 75, 100}},
                      RowTopCase{"both_heights_past_any_page", 3, 100, kHuge, kHuge,
                                 {kDeepest, kDeepest, 100}},
                      RowTopCase{"the_rest_far_below", 5, 100, kHuge, 10,
                                 {kDeepest, kDeepest, kDeepest, kDeepest, 100}},
                      RowTopCase{"a_huge_second_row_leaves_the_rest_negative", 4, 100, 10,
                                 kHuge, {10, kDeepest, kDeepest, 100}}),
    [](const auto &info) { return std::string(info.param.name); });
