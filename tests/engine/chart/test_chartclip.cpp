// A chart's clip polygon (the radar chart's web) from outside values: huge
// coordinates are cut to a square far beyond any device before they become a
// region, and an ordinary polygon clips exactly as it is.

#include "engine/chart/axischart.h"
#include "engine/device/fdc.h"
#include "platform/dc/recordingdc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The cut square, in device units.
constexpr LONG kLow = -4096;
constexpr LONG kHigh = 57343;

struct ClipRig {
    platform::RecordingDC gdi;
    CFDC dc;
    ClipRig()
    {
        dc.AttachDC(&gdi);
        dc.SetMapMode(MM_TEXT);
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
     {0, 0, kHigh, kHigh}},
    {"PolygonAroundTheBoundFillsIt",
     {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
      {-2000000000, 2000000000}},
     {kLow, kLow, kHigh, kHigh}},
    {"PolygonWhollyOutsideClipsEverything",
     {{kHigh + 10, 0}, {kHigh + 500, 0}, {kHigh + 200, 900}},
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

} // namespace
