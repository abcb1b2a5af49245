/*
 * Checks the arithmetic that places a picture inside a box: fitting it by aspect ratio or physical
 * size, centring it, and converting pixels to tenths of a millimetre. The fitting cases are table
 * rows; a parameterised test copies the row's box, passes it with a size mode to FitImageRect and
 * compares the result as text. Modes 1 and 3 keep the proportions, 2 and 4 take the physical size,
 * and 3 and 4 also centre; the other modes tested leave the box alone.
 */
#include "engine/image/imagegeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct FitCase {
    const char *what;
    RECT rect;
    int mode;
    int propWidth;
    int propHeight;
    int physWidth;
    int physHeight;
    RECT expected;
};

// Comparing strings makes a failed check print all four edges.
std::string text(const RECT &r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", "
        + std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in FitCase's namespace.
void PrintTo(const FitCase &c, std::ostream *os) { *os << c.what; }

class FitImageRectTest : public ::testing::TestWithParam<FitCase> {};

constexpr LONG kMax = std::numeric_limits<LONG>::max();

} // namespace

TEST_P(FitImageRectTest, GivesTheDrawnArea)
{
    const FitCase &c = GetParam();
    RECT rect = c.rect;
    imagegeometry::FitImageRect(&rect, c.mode, c.propWidth, c.propHeight, c.physWidth,
                                c.physHeight);
    EXPECT_EQ(text(rect), text(c.expected)) << c.what;
}

// Mode 4 with 254 × 254 in the box 100..900 by 1000..0 leaves (800 - 254) / 2 = 273 at the sides
// and 373 above and below, hence 373, 627, 627, 373. The huge box is 4,000,000,000 wide, more than
// a 32-bit LONG holds, so its size needs a wider type.
INSTANTIATE_TEST_SUITE_P(
    SizeModes, FitImageRectTest,
    ::testing::Values(
        FitCase {"stretch leaves the rectangle", {0, 1000, 1000, 0}, 0, 200, 100, 254, 254,
                 {0, 1000, 1000, 0}},
        FitCase {"wide picture, aspect at top left", {0, 1000, 1000, 0}, 1, 200, 100, 0, 0,
                 {0, 1000, 1000, 500}},
        FitCase {"wide picture, aspect centred", {0, 1000, 1000, 0}, 3, 200, 100, 0, 0,
                 {0, 750, 1000, 250}},
        FitCase {"tall picture, aspect at top left", {0, 1000, 1000, 0}, 1, 100, 200, 0, 0,
                 {0, 1000, 500, 0}},
        FitCase {"tall picture, aspect centred", {0, 1000, 1000, 0}, 3, 100, 200, 0, 0,
                 {250, 1000, 750, 0}},
        FitCase {"y-down rectangle keeps its direction", {0, 0, 1000, 1000}, 1, 200, 100, 0, 0,
                 {0, 0, 1000, 500}},
        FitCase {"odd sizes centre with truncated halves", {0, 10, 11, 0}, 3, 1, 1, 0, 0,
                 {0, 10, 10, 0}},
        FitCase {"physical size at top left", {100, 1000, 900, 0}, 2, 100, 100, 254, 254,
                 {100, 1000, 354, 746}},
        FitCase {"physical size centred", {100, 1000, 900, 0}, 4, 100, 100, 254, 254,
                 {373, 627, 627, 373}},
        FitCase {"physical size larger than the box", {0, 100, 100, 0}, 2, 10, 10, 500, 300,
                 {0, 100, 500, -200}},
        FitCase {"unknown physical size stretches", {100, 1000, 900, 0}, 2, 100, 100, 0, 0,
                 {100, 1000, 900, 0}},
        FitCase {"one physical size unknown stretches", {100, 1000, 900, 0}, 4, 100, 100, 254,
                 0, {100, 1000, 900, 0}},
        FitCase {"no proportions: unchanged", {0, 1000, 1000, 0}, 3, 0, 100, 0, 0,
                 {0, 1000, 1000, 0}},
        FitCase {"mode 5 draws nothing and changes nothing", {0, 1000, 1000, 0}, 5, 200, 100,
                 254, 254, {0, 1000, 1000, 0}},
        FitCase {"negative mode changes nothing", {0, 1000, 1000, 0}, -1, 200, 100, 254, 254,
                 {0, 1000, 1000, 0}},
        FitCase {"huge rectangle computed without overflow", {-2000000000, 2000000000,
                 2000000000, -2000000000}, 1, 1, 1, 0, 0,
                 {-2000000000, 2000000000, 2000000000, -2000000000}},
        FitCase {"far right edge is clamped", {2147483000, 1000, 2147483600, 0}, 2, 1, 1,
                 1000000, 10, {2147483000, 1000, kMax, 990}}),
    [](const ::testing::TestParamInfo<FitCase> &info) {
        std::string name = info.param.what;
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(CentreImageRect, OnlyModesThreeAndFour)
{
    for (int mode = -1; mode <= 5; ++mode) {
        RECT r {0, 100, 100, 0};
        // The height is negative because top lies above bottom here: 100 - (100 - 10) / 2 = 55 for
        // the top, then 55 - 10 = 45.
        imagegeometry::CentreImageRect(&r, 20, -10, mode);
        const bool centres = mode == 3 || mode == 4;
        const RECT expected = centres ? RECT {40, 55, 60, 45} : RECT {0, 100, 100, 0};
        EXPECT_EQ(text(r), text(expected)) << mode;
    }
}

TEST(ScreenSize, PicturesWithoutResolutionAreTakenAt96Dpi)
{
    EXPECT_EQ(imagegeometry::screenSizeTenthMm(96), 254);
    EXPECT_EQ(imagegeometry::screenSizeTenthMm(0), 0);
    // 65535 * 254 / 96 is 173394.69; the fraction is dropped, not rounded.
    EXPECT_EQ(imagegeometry::screenSizeTenthMm(65535), 173394);
}
