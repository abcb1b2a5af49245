#include "designer/view/paperdraw.h"
#include "designer/view/snapgrid.h"
#include "designer/view/viewsettings.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace designer;

struct IniCase {
    const char *text;
    ViewSettings expected;
};

class ViewSettingsLines : public ::testing::TestWithParam<IniCase> {};

TEST_P(ViewSettingsLines, ReadAsTheCLibraryReadsThem)
{
    EXPECT_EQ(ParseViewSettings(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ViewSettingsLines,
    ::testing::Values(
        IniCase{"1,1\n1,2\n255,\n1,\n1\n", {1, 1, 1, 2, 255, 1, 1}},
        IniCase{"0,1\n0,0\n-1,\n0,\n0\n", {0, 1, 0, 0, -1, 0, 0}},
        // Missing lines keep -1, 0, 0 for the grid colour, style and binding.
        IniCase{"1,0\n", {1, 0, 0, 0, -1, 0, 0}},
        IniCase{"", {}},
        // Blanks and text after the number are ignored; no number reads 0.
        IniCase{"  7 ,x\r\n3\n 0x10,\nabc\n+5 trailing\n", {7, 0, 3, 0, 0, 0, 5}},
        IniCase{"99999999999,1\n", {2147483647, 1, 0, 0, -1, 0, 0}}));

TEST(ViewSettings, WrittenLinesReadBackTheSame)
{
    const ViewSettings s{1, 0, 1, 3, 0x123456, 1, 1};
    EXPECT_EQ(FormatViewSettings(s), QByteArray("1,0\n1,3\n1193046,\n1,\n1\n"));
    EXPECT_EQ(ParseViewSettings(FormatViewSettings(s)), s);
}

// The view writes its settings when it goes: a file that already holds them
// is left as it is (no new file, no write to disk), any other is replaced.
TEST(ViewSettings, AFileHoldingTheSettingsIsNotWrittenAgain)
{
    const QString path = ViewSettingsWritePath();
    const auto fileNumber = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const auto text = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const ViewSettings s{1, 0, 1, 3, 0x123456, 1, 1};
    ASSERT_TRUE(WriteViewSettings(s));
    const ino_t written = fileNumber();
    ASSERT_NE(written, ino_t(0));
    ASSERT_TRUE(WriteViewSettings(s));
    EXPECT_EQ(fileNumber(), written);

    ViewSettings other = s;
    other.gridStyle = 0;
    ASSERT_TRUE(WriteViewSettings(other));
    EXPECT_NE(fileNumber(), written);
    EXPECT_EQ(text(), FormatViewSettings(other));

    // Other bytes of the same length are replaced too.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray changed = FormatViewSettings(s);
        changed[0] = '7';
        file.write(changed);
    }
    ASSERT_TRUE(WriteViewSettings(s));
    EXPECT_EQ(text(), FormatViewSettings(s));
    WriteViewSettings(ViewSettings{});
}

TEST(ViewSettings, GridColourMinusOneShowsTheDefaultGrey)
{
    EXPECT_EQ(ParseViewSettings("0,0\n0,0\n-1,\n1,\n").gridColourShown(), 0xAAAAAAu);
    EXPECT_EQ(ParseViewSettings("0,0\n0,0\n-1,\n1,\n").gridStyle, 1);
    EXPECT_EQ(ParseViewSettings("0,0\n0,0\n255,\n").gridColourShown(), 0xFFu);
}

TEST(SnapGrid, PitchLinesWithinThePrintableArea)
{
    GridInput in;
    in.pitchX = 50;   // 500 units
    in.pitchY = 100;  // 1000 units
    in.printable = RECT{50, 50, 2050, 2920};
    const GridLines lines = BuildGridLines(in);
    // Pitch positions below the printable right edge (2050 from the paper's).
    EXPECT_EQ(lines.xs, (std::vector<int>{0, 500, 1000, 1500, 2000}));
    EXPECT_EQ(lines.ys, (std::vector<int>{0, 1000}));
    EXPECT_EQ(lines.width, 2000);
    EXPECT_EQ(lines.height, 2870);
}

TEST(SnapGrid, ColumnBoundariesAreSolidAndPushNearPitchLinesOut)
{
    GridInput in;
    in.pitchX = 10;   // 100 units
    in.printable = RECT{50, 50, 600, 600};
    in.columnBoundaries = {240, 330};
    const GridLines lines = BuildGridLines(in);
    // 200 lies 40 before 240 and 300 30 before 330: within half a pitch, dropped.
    EXPECT_EQ(lines.xs, (std::vector<int>{0, 100, 240, 330, 400, 500}));
    EXPECT_EQ(lines.solid, (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 0}));
}

TEST(SnapGrid, InchPitchIsInTenthsOfAnInch)
{
    // A pitch of 1 in tenths of an inch: 25.4 units, truncated to 25.
    GridInput in;
    in.pitchX = 1;
    in.unit = 1;
    in.printable = RECT{50, 50, 150, 650};
    const GridLines lines = BuildGridLines(in);
    EXPECT_EQ(lines.xs, (std::vector<int>{0, 25, 50, 75, 100, 125}));
}

struct SpanCase {
    int width;
    int further;
    int start;
    int end;
    int x1;
    int x2;
};

class Outline : public ::testing::TestWithParam<SpanCase> {};

TEST_P(Outline, SpansThePrintableWidthOrTheFirstPage)
{
    const auto [x1, x2] =
        OutlineSpan(GetParam().width, GetParam().further, GetParam().start, GetParam().end);
    EXPECT_EQ(x1, GetParam().x1);
    EXPECT_EQ(x2, GetParam().x2);
}

INSTANTIATE_TEST_SUITE_P(Cases, Outline,
                         ::testing::Values(SpanCase{1900, 0, 0, 0, 0, 1900},
                                           SpanCase{1900, 3, 0, 0, 0, 475},
                                           SpanCase{1900, 1, 100, 900, 100, 900}));

} // namespace
