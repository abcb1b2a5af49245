// A chart's clip polygon (the radar chart's web) from outside values: huge
// coordinates are cut to the device's surface (and any clip in force) before
// they become a region, and an ordinary polygon clips exactly as it is.

#include "engine/chart/axischart.h"
#include "engine/device/fdc.h"
#include "platform/dc/recordingdc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The cut: the recording device's surface (A4 at 254 dpi) and a unit more
// on each side.
constexpr LONG kLow = -1;
constexpr LONG kRight = 2101;
constexpr LONG kBottom = 2971;

struct ClipRig {
    platform::RecordingDC gdi;
    CFDC dc;
    ClipRig()
    {
        dc.AttachDC(&gdi);
        dc.SetMapMode(MM_TEXT);
        // A clip in force larger than the device: the device's surface
        // alone bounds these polygons.
        CRgn wide;
        wide.CreateRectRgn(-4096, -4096, 60000, 60000);
        gdi.SelectClipRgn(&wide);
    }
    // The device clip box after clipping to the polygon (logical units).
    RECT clipBoxAfter(std::vector<POINT> polygon)
    {
        axischart::ClipSaver clip(&dc);
        clip.clipToPolygon(polygon.data(), int(polygon.size()));
        RECT box{};
        gdi.GetClipBox(&box);
        return box;
    }
};

struct ClipCase {
    const char *name;
    std::vector<POINT> polygon;
    RECT expected;  // the device clip box
};

const ClipCase kCases[] = {
    // The region's scan conversion leaves the top-left edges' first pixels out.
    {"OrdinaryTriangleClipsAsItIs", {{100, 50}, {400, 80}, {250, 300}}, {101, 51, 400, 300}},
    {"HugeVertexIsCutAtTheBound",
     {{0, 0}, {999999999, 0}, {0, 999999999}},
     {0, 0, kRight, kBottom}},
    {"PolygonAroundTheBoundFillsIt",
     {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
      {-2000000000, 2000000000}},
     {kLow, kLow, kRight, kBottom}},
    {"PolygonWhollyOutsideClipsEverything",
     {{kRight + 10, 0}, {kRight + 500, 0}, {kRight + 200, 900}},
     {0, 0, 0, 0}},
};

class ChartClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ChartClip, PolygonBecomesABoundedRegion)
{
    const ClipCase &c = GetParam();
    ClipRig rig;
    const RECT box = rig.clipBoxAfter(c.polygon);
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.right, c.expected.right);
    EXPECT_EQ(box.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(Polygons, ChartClip, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// On a page, a web far larger than the page becomes a region no larger than
// the clip in force (the page): a huge chart rectangle costs what the page does.
TEST(ChartClipOnAPage, AHugeWebIsCutToTheClipInForce)
{
    platform::RecordingDC gdi;  // A4 at 254 dpi: 2100 x 2970
    CFDC dc;
    dc.AttachDC(&gdi);
    dc.SetMapMode(MM_TEXT);
    const std::vector<POINT> web = {
        {1000, -999999}, {999999, 1000}, {1000, 999999}, {-999999, 1000}};
    {
        axischart::ClipSaver clip(&dc);
        clip.clipToPolygon(web.data(), int(web.size()));
        RECT box{};
        gdi.GetClipBox(&box);
        EXPECT_GE(box.left, -1);
        EXPECT_GE(box.top, -1);
        EXPECT_LE(box.right, 2102);
        EXPECT_LE(box.bottom, 2972);
        // The page's corners lie inside the web: the whole page is covered.
        EXPECT_GE(box.right - box.left, 2100);
        EXPECT_GE(box.bottom - box.top, 2970);
    }
    // An ordinary web on the page clips as it is.
    const std::vector<POINT> small = {{100, 50}, {400, 80}, {250, 300}};
    axischart::ClipSaver clip(&dc);
    clip.clipToPolygon(small.data(), int(small.size()));
    RECT box{};
    gdi.GetClipBox(&box);
    EXPECT_EQ(box.left, 101);
    EXPECT_EQ(box.top, 51);
    EXPECT_EQ(box.right, 400);
    EXPECT_EQ(box.bottom, 300);
}

} // namespace
