// The rulers' rules without widgets: the scale, the markers a press picks,
// the limits of a drag, snapping to the canvas's grid and the status text.

#include "designer/view/rulermodel.h"

#include <gtest/gtest.h>

#include <algorithm>

using designer::RulerGeometry;
using designer::RulerModel;
using designer::RulerSnap;

namespace {

// A4 portrait at `ppc` pixels per centimetre, the paper's edge at pixel 10
// and the zero point 5 mm inside it.
RulerGeometry a4(double ppc)
{
    RulerGeometry g;
    g.paperWidth = int(21.0 * ppc);
    g.paperHeight = int(29.7 * ppc);
    g.leftMargin = g.topMargin = g.rightMargin = g.bottomMargin = int(0.5 * ppc);
    g.pixelsPerCm = ppc;
    g.paperX = 10;
    g.paperY = 10;
    g.valid = 1;
    return g;
}

TEST(RulerModel, NumbersAtEvenCentimetresBetween10And20PixelsPerCm)
{
    RulerModel ruler(RulerModel::kHorizontal);
    ruler.SetGeometry(a4(15));
    const auto numbers = ruler.Numbers(400);
    ASSERT_FALSE(numbers.empty());
    for (const auto &n : numbers)
        EXPECT_EQ(n.label % 2, 0) << n.label;
    // The odd centimetres get ticks instead.
    const auto ticks = ruler.Ticks(400);
    const int oneCm = int(ruler.Zero() + 15);
    EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [&](const auto &t) {
        return t.pixel == oneCm && t.from == 12;
    }));
    ruler.SetGeometry(a4(10));
    EXPECT_TRUE(ruler.Numbers(400).empty());
    ruler.SetGeometry(a4(30));
    EXPECT_EQ(ruler.Numbers(400)[1].label, 1);
}

TEST(RulerModel, MillimetreTicksFrom50PixelsPerCm)
{
    RulerModel ruler(RulerModel::kHorizontal);
    ruler.SetGeometry(a4(60));
    const auto ticks = ruler.Ticks(1000);
    const int zero = int(ruler.Zero());
    auto small = [&](int pixel) {
        return std::any_of(ticks.begin(), ticks.end(), [&](const auto &t) {
            return t.pixel == pixel && t.from == 16;
        });
    };
    for (int mm : {1, 2, 3, 4, 6, 9})
        EXPECT_TRUE(small(zero + 6 * mm)) << mm;
    EXPECT_FALSE(small(zero + 30));  // the half centimetre is a long tick
    ruler.SetGeometry(a4(40));
    const auto coarse = ruler.Ticks(1000);
    // Below 50 pixels per centimetre: quarter centimetres.
    EXPECT_TRUE(std::any_of(coarse.begin(), coarse.end(), [&](const auto &t) {
        return t.pixel == int(ruler.Zero() + 10) && t.from == 16;
    }));
}

TEST(RulerModel, ModeFlags)
{
    RulerModel h(RulerModel::kHorizontal);
    RulerModel v(RulerModel::kVertical);
    struct Case {
        int mode, page;
        bool startEnd, ladder, footer, cross;
    };
    for (const Case c : {Case{1, 1, true, false, false, false}, Case{2, 1, false, true, false, false},
                         Case{2, 4, false, false, true, false}, Case{4, 1, false, false, false, true},
                         Case{0, 1, false, false, false, false}}) {
        h.SetMode(c.mode, c.page);
        EXPECT_EQ(h.startEndShown(), c.startEnd) << c.mode;
        EXPECT_EQ(h.ladderShown(), c.ladder) << c.mode;
        EXPECT_EQ(h.reportFooterShown(), c.footer) << c.mode;
        EXPECT_EQ(h.crossShown(), c.cross) << c.mode;
    }
    // Several pages per sheet: the horizontal ruler only.
    h.SetMode(9, 1);
    v.SetMode(9, 1);
    EXPECT_TRUE(h.startEndShown());
    EXPECT_FALSE(v.startEndShown());
    h.SetMode(5, 1);
    EXPECT_TRUE(h.startEndShown());
}

TEST(RulerModel, DraggingTheStartPushesTheEndToTheMargin)
{
    RulerModel ruler(RulerModel::kHorizontal);
    ruler.SetStartValues(1000, 0);
    ruler.SetEndValues(8000, 0);
    ruler.SetGeometry(a4(40));
    ruler.SetMode(1, 1);
    const int grab = int(ruler.ValueToPixel(1000)) + 12;
    ASSERT_TRUE(ruler.Press(grab, 8, 2000));
    ASSERT_EQ(ruler.dragCode(), 101);
    // 30 cm to the right: the end stops at the printable extent (20 cm),
    // the start 2.5 mm before it.
    const auto reports = ruler.Release(grab + 1200);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, 101);
    EXPECT_EQ(reports[1].first, 102);
    EXPECT_EQ(reports[1].second, 20000);
    EXPECT_EQ(reports[0].second, 20000 - RulerModel::kMinimumGap);
    // A release where it was pressed reports nothing.
    ASSERT_TRUE(ruler.Press(int(ruler.ValueToPixel(ruler.Value(101))) + 12, 8, 2000));
    EXPECT_TRUE(ruler.Release(int(ruler.ValueToPixel(ruler.Value(101))) + 12).empty());
}

TEST(RulerModel, GroupFooterStaysBetweenTheInnerFooterAndTheDetailEnd)
{
    RulerModel ruler(RulerModel::kVertical);
    // 201, 202, 211-216 as the rulers show them (growing downwards).
    ruler.SetLadderValues({0, 20000, 2000, 6000, 6500, 20000, 24000, 0});
    ruler.SetGroupValues({5500, 7000, 5000, 7500, 0, 0, 0, 0, 0, 0, 0, 0}, 2);
    ruler.SetGeometry(a4(40));
    ruler.SetMode(2, 1);
    // Group 1's footer in its column.
    const int at = int(ruler.ValueToPixel(7500)) - 2;
    ASSERT_TRUE(ruler.Press(at, 22, 2000));
    ASSERT_EQ(ruler.dragCode(), 602);
    EXPECT_EQ(ruler.Move(at - 400), 7000);   // not above group 0's footer
    EXPECT_EQ(ruler.Move(at + 1000), 20000); // not below 214
    ruler.Release(at);
    // Outside the group columns the boundary markers are picked.
    const int header = int(ruler.ValueToPixel(6000)) - 9;
    ASSERT_TRUE(ruler.Press(header, 2, 2000));
    EXPECT_EQ(ruler.dragCode(), 212);
    ruler.Release(header);
}

TEST(RulerModel, DataBoundaryKeepsItsGap)
{
    RulerModel ruler(RulerModel::kVertical);
    ruler.SetLadderValues({0, 20000, 2000, 6000, 6500, 20000, 24000, 0});
    ruler.SetGeometry(a4(40));
    ruler.SetMode(2, 1);
    const int at = int(ruler.ValueToPixel(6500)) - 9;
    ASSERT_TRUE(ruler.Press(at, 2, 2000));
    ASSERT_EQ(ruler.dragCode(), 213);
    EXPECT_EQ(ruler.Move(at - 200), 6000 + RulerModel::kMinimumGap);
    const auto reports = ruler.Release(at - 200);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(213, 6250));
}

TEST(RulerModel, SnappingToTenMillimetreLines)
{
    const std::vector<int> lines{0, 100, 200, 300};
    EXPECT_EQ(RulerModel::SnapToLines(1150, lines, false), 1000);  // 1.5 mm
    EXPECT_EQ(RulerModel::SnapToLines(1850, lines, false), 2000);
    EXPECT_EQ(RulerModel::SnapToLines(1300, lines, false), 1300);  // 3 mm stays
    EXPECT_EQ(RulerModel::SnapToLines(1300, lines, true), 1000);   // cell mode
    EXPECT_EQ(RulerModel::SnapToLines(1700, lines, true), 2000);
    EXPECT_EQ(RulerModel::SnapToLines(3500, lines, true), 3500);   // beyond the last
    // The display offset is taken off before and put back after.
    RulerModel ruler(RulerModel::kVertical);
    RulerSnap snap;
    snap.snapOn = true;
    snap.offsetY = 500;
    snap.ys = lines;
    ruler.SetSnap(snap);
    EXPECT_EQ(ruler.SnapValue(212, 1650), 1500);
    EXPECT_EQ(ruler.SnapValue(212, 1800), 1800);
    snap.snapOn = false;
    ruler.SetSnap(snap);
    EXPECT_EQ(ruler.SnapValue(212, 1650), 1650);
}

TEST(RulerModel, StatusText)
{
    RulerModel h(RulerModel::kHorizontal);
    EXPECT_TRUE(h.StatusText(50, 400).isEmpty());
    h.SetGeometry(a4(40));
    const int zero = int(h.Zero());
    EXPECT_EQ(h.StatusText(zero + 40, 400), QStringLiteral("X=10.0 [mm]"));
    EXPECT_TRUE(h.StatusText(390, 400).isEmpty());
    RulerModel v(RulerModel::kVertical);
    v.SetGeometry(a4(40));
    EXPECT_EQ(v.StatusText(int(v.Zero()) + 20, 400), QStringLiteral("Y=5.0 [mm]"));
}

TEST(RulerModel, ValueSettersClearTheGeometry)
{
    RulerModel ruler(RulerModel::kHorizontal);
    ruler.SetGeometry(a4(40));
    EXPECT_FALSE(ruler.SetGeometry(a4(40)));
    ruler.SetStartValues(100, 0);
    EXPECT_TRUE(ruler.geometry().empty());
    EXPECT_TRUE(ruler.VisibleMarkers(400).empty());
    EXPECT_TRUE(ruler.SetGeometry(a4(40)));
}

} // namespace
