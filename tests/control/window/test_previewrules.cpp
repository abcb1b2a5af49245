// The rules of the preview and its toolbar, without widgets: zoom steps,
// fits, the page counter's text, the close button's place, the page bar's
// moves and the zoom and report buttons.

#include "control/window/previewgeometry.h"
#include "control/window/toolbar.h"

#include <gtest/gtest.h>

namespace {

using namespace preview;
using toolbar::BarMove;

// The first three columns are positions in kZoomSteps, not percents. ZoomInIndex gives the first
// step strictly above the zoom and ZoomOutIndex the last one strictly below, each wrapping to the
// other end when there is none; ZoomIndex gives the last step at or below, or 0 under the
// smallest.
struct StepCase {
    const char *name;
    int zoom;
    int inIndex;   // ZoomIn's answer
    int outIndex;  // ZoomOut's answer
    int index;     // GetZoomIndex's answer
};

TEST(PreviewRules, ZoomSteps)
{
    // A zoom of 250 lies between step 6 and step 7: in goes to 7, while out and the plain index
    // both give 6. On an exact step they differ: 100 is index 4, but out gives 3.
    const StepCase cases[] = {
        {"60 steps to 75 and 50", 60, 3, 2, 2},
        {"300 wraps in to 25", 300, 0, 6, 7},
        {"25 wraps out to 300", 25, 1, 7, 0},
        {"100 steps to 150 and 75", 100, 5, 3, 4},
        {"below the steps", 10, 0, 7, 0},
        {"between 200 and 300", 250, 7, 6, 6},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZoomInIndex(c.zoom), c.inIndex);
        EXPECT_EQ(ZoomOutIndex(c.zoom), c.outIndex);
        EXPECT_EQ(ZoomIndex(c.zoom), c.index);
    }
    // Ties the indexes to real percents, so a step added to or removed from the table cannot pass
    // unnoticed.
    EXPECT_EQ(kZoomSteps[size_t(ZoomInIndex(60))], 75);
    EXPECT_EQ(kZoomSteps[size_t(ZoomInIndex(300))], 25);
    EXPECT_EQ(kZoomSteps[size_t(ZoomOutIndex(25))], 300);
    // A fit command shows the last step below the zoom it leaves.
    EXPECT_EQ(LastStepBelow(100), 3);
    // Nothing lies below 25, and here the answer stays at 0 where ZoomOutIndex wraps to 7.
    EXPECT_EQ(LastStepBelow(25), 0);
}

struct FitCase {
    const char *name;
    int zoom;          // before
    QSize client;
    int barWidth;
    // A percent, or the unchanged fit code when the fit comes out above 300 %.
    int zoomAfter;
    int viewport;      // pixels per inch after
};

TEST(PreviewRules, Fits)
{
    // A4 portrait: the page rectangle is 2100 + 1 % wide, 2970 + 1 % high.
    const FitCase cases[] = {
        // (600 - 16) * 254 / 2998 = 49 pixels per inch, 51 % at 96 dpi.
        {"fit height", kFitHeight, QSize(800, 600), 16, 51, 49},
        // (800 - 16) * 254 / 2120 = 93, 96 %.
        {"fit width", kFitWidth, QSize(800, 600), 16, 96, 93},
        {"automatic takes the tighter fit (height)", kZoomAutomatic, QSize(800, 600), 16, 51,
         49},
        {"automatic takes the tighter fit (width)", kZoomAutomatic, QSize(400, 2000), 16, 47,
         46},
        // (12000 - 16) * 254 / 2998 = 1015 per inch: above 300 %, the code stays.
        {"a fit above 300 % keeps fit height", kFitHeight, QSize(800, 12000), 16, kFitHeight,
         1015},
        {"a fit above 300 % keeps fit width", kFitWidth, QSize(9000, 600), 16, kFitWidth, 1076},
        {"a percent is kept", 150, QSize(800, 600), 16, 150, 144},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh geometry for each case, because Resolve overwrites the fit code in zoom with the
        // percent it found.
        PreviewGeometry g;
        g.paperWidth = 2100;
        g.paperHeight = 2970;
        g.zoom = c.zoom;
        g.Resolve(c.client, c.barWidth);
        EXPECT_EQ(g.zoom, c.zoomAfter);
        // Both axes get the same scale, also when only the height or the width decided the fit, so
        // the page keeps its proportions.
        EXPECT_EQ(g.viewportY, c.viewport);
        EXPECT_EQ(g.viewportX, c.viewport);
    }
}

TEST(PreviewRules, PageRectangleHasHalfAPercentMarginsAroundThePaper)
{
    // Lengths are tenths of a millimetre with y growing upwards, and the paper's corner lies at
    // (-50, 50). The margins are cut to whole units: 2970 / 200 = 14.85 becomes 14, so the page is
    // 2970 + 28 = 2998 high.
    PreviewGeometry g;
    g.paperWidth = 2100;
    g.paperHeight = 2970;
    EXPECT_EQ(g.PageLeft(), -50 - 10);
    EXPECT_EQ(g.PageRight(), -50 + 2110);
    EXPECT_EQ(g.PageTop(), 50 + 14);
    EXPECT_EQ(g.PageBottom(), 50 - 2984);
    g.zoom = 100;
    // PagePixels depends on the scale set here. 2120 * 96 / 254 = 801.3 and 2998 * 96 / 254 =
    // 1133.1 are both cut down.
    g.Resolve(QSize(800, 600), 16);
    // 2120 units at 96 pixels per 254 units.
    EXPECT_EQ(g.PagePixels(), QSize(801, 1133));
}

TEST(PreviewRules, PageCounterTexts)
{
    // The text shortens as the numbers grow: the spaces go for a four-digit count, and from page
    // 10001 the count goes too.
    const struct {
        int page, count;
        const char *text;
    } cases[] = {
        {5, 12, "5 / 12"},
        {1, 999, "1 / 999"},
        {5, 1200, "5/1200"},
        {10000, 12000, "10000/12000"},
        {10001, 12000, "10001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolbar::PageCounterText(c.page, c.count), QString::fromUtf8(c.text));
}

TEST(PreviewRules, CloseButtonPlace)
{
    // From 763 on the button keeps 41 pixels from its left edge to the window's right: 800 - 41 =
    // 759. At 762 and below it stays at 737, however narrow the window.
    const struct {
        int width, x;
    } cases[] = {{800, 759}, {763, 722}, {762, 737}, {400, 737}, {1200, 1159}};
    for (const auto &c : cases)
        EXPECT_EQ(toolbar::CloseButtonX(c.width), c.x) << c.width;
}

TEST(PreviewRules, PageBarMoves)
{
    // A page move covers about a hundredth of the report, at least one page: 250 pages give 2, 12
    // pages give 1. Results are held within 1 and the count, so 249 + 2 ends at 250. The thumb
    // column matters only to Thumb.
    const struct {
        const char *name;
        BarMove move;
        int page, count, thumb, target;
    } cases[] = {
        {"line back", BarMove::LineBack, 5, 12, 0, 4},
        {"line back stops at 1", BarMove::LineBack, 1, 12, 0, 1},
        {"line on", BarMove::LineOn, 5, 12, 0, 6},
        {"line on stops at the count", BarMove::LineOn, 12, 12, 0, 12},
        {"page back of 250 moves 2", BarMove::PageBack, 100, 250, 0, 98},
        {"page on of 12 moves 1", BarMove::PageOn, 5, 12, 0, 6},
        {"page on stops at the count", BarMove::PageOn, 249, 250, 0, 250},
        {"page back stops at 1", BarMove::PageBack, 1, 250, 0, 1},
        {"thumb", BarMove::Thumb, 1, 250, 77, 77},
        {"top", BarMove::Top, 40, 250, 0, 1},
        {"bottom", BarMove::Bottom, 40, 250, 0, 250},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toolbar::PageBarTarget(c.move, c.page, c.count, c.thumb), c.target);
    }
}

TEST(PreviewRules, ZoomButtons)
{
    using Pair = std::pair<bool, bool>;  // zoom in, zoom out
    // ZoomInIndex and ZoomOutIndex wrap, but at the first and last step the button that would wrap
    // is disabled.
    EXPECT_EQ(toolbar::ZoomButtonsEnabled(0), Pair(true, false));
    for (int step = 1; step <= 6; ++step)
        EXPECT_EQ(toolbar::ZoomButtonsEnabled(step), Pair(true, true)) << step;
    EXPECT_EQ(toolbar::ZoomButtonsEnabled(7), Pair(false, true));
    // A value that is no step yields no pair at all, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(toolbar::ZoomButtonsEnabled(-2).has_value());
}

TEST(PreviewRules, ReportButtons)
{
    // The current report counts from 1. With fewer than two reports both buttons are hidden as
    // well as disabled.
    const struct {
        const char *name;
        int count, current;
        bool shown, previous, next;
    } cases[] = {
        {"one report: hidden", 1, 1, false, false, false},
        {"no report: hidden", 0, 0, false, false, false},
        {"first of three: next only", 3, 1, true, false, true},
        {"second of three: both", 3, 2, true, true, true},
        {"last of three: previous only", 3, 3, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const toolbar::ReportButtons state = toolbar::ReportButtonsFor(c.count, c.current);
        EXPECT_EQ(state.shown, c.shown);
        EXPECT_EQ(state.previousEnabled, c.previous);
        EXPECT_EQ(state.nextEnabled, c.next);
    }
}

TEST(PreviewRules, ToolbarTable)
{
    // Rows stand in the order of toolbar::Buttons(), which is neither id order nor strictly left
    // to right, since they are compared by position.
    const struct {
        int id;
        const char *tooltip;
        QRect rect;
        bool visible;
    } cases[] = {
        {103, "バージョン情報", QRect(3, 3, 100, 26), true},
        {123, "マージン", QRect(106, 3, 79, 26), true},
        {125, "PDF", QRect(188, 3, 26, 26), false},
        {128, "出力", QRect(217, 3, 26, 26), true},
        {108, "印刷", QRect(248, 3, 25, 26), true},
        {106, "拡大", QRect(463, 3, 25, 26), true},
        {107, "縮小", QRect(491, 3, 25, 26), true},
        {114, "縦高さに合わせる", QRect(519, 3, 25, 26), true},
        {115, "横幅に合わせる", QRect(547, 3, 25, 26), true},
        {110, "次ﾚﾎﾟｰﾄ", QRect(580, 3, 67, 26), false},
        {109, "前ﾚﾎﾟｰﾄ", QRect(650, 3, 67, 26), false},
        {122, "終了", QRect(0, 3, 26, 26), false},
    };
    // Must stop the test on a mismatch, as the loop below indexes Buttons() once per row and would
    // run past a shorter table.
    ASSERT_EQ(toolbar::Buttons().size(), std::size(cases));
    size_t i = 0;
    for (const auto &c : cases) {
        const toolbar::ButtonSpec &spec = toolbar::Buttons()[i++];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(spec.id, c.id);
        EXPECT_EQ(QString::fromUtf16(spec.caption), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(spec.rect(), c.rect);
        EXPECT_EQ(spec.visibleAtStart, c.visible);
    }
    // FindButton answers null for an id without a button, so its result needs a check before use.
    EXPECT_EQ(toolbar::FindButton(104), nullptr) << "next page has no button";
    EXPECT_EQ(toolbar::FindButton(105), nullptr) << "previous page has no button";
}

} // namespace
