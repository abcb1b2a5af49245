/*
 * Checks the values the designer computes or keeps outside its panes: user settings, start
 * arguments, save names, dock layouts and slider zoom. The settings tests write through one
 * QSettings object and read back through the ini file in a temporary folder, so key names are
 * checked along with values. The others call plain functions whose results depend on the
 * arguments, mostly from tables in which each row gives the input and the expected answer. A new
 * rule or special case therefore usually needs just another row.
 */
#include "designer/app/docklayout.h"
#include "designer/app/savepath.h"
#include "designer/app/startpaths.h"
#include "designer/app/statuspanes.h"
#include "designer/app/usersettings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace designer;

// Each call opens the same settings.ini anew, so a second call acts as the next program start. The
// folder must outlive the store, because QSettings may still write when it is destroyed; the tests
// declare it first for that reason.
std::unique_ptr<QSettings> storeIn(const QTemporaryDir &dir)
{
    return std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                       QSettings::IniFormat);
}

TEST(UserSettings, FirstStartHasTheDefaults)
{
    QTemporaryDir dir;
    auto store = storeIn(dir);
    UserSettings s;
    s.Load(*store);
    // A COLORREF keeps red in its lowest byte and blue in its third, so 0x800000 is dark blue and
    // 0x000080 dark red, the reverse of the usual RGB notation.
    const COLORREF first[] = {0x800000, 0x808000, 0x000080, 0x800080, 0x008000, 0x808080};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.customColours[size_t(i)], first[i]) << i;
    for (int i = 6; i < 16; ++i)
        EXPECT_EQ(s.customColours[size_t(i)], 0xFFFFFFu) << i;
    EXPECT_EQ(s.paneWidth, 150);
    EXPECT_EQ(s.stepWizard, 0);
    EXPECT_EQ(s.fontSizeOriented, 2);
    EXPECT_EQ(s.ladderHeightFine, 1);
    EXPECT_EQ(s.wizardLabelColour, 0xE1E1E1u);
    EXPECT_EQ(s.initialFonts[0], QStringLiteral("MS 明朝"));
    EXPECT_EQ(s.initialFonts[1], QStringLiteral("MS ゴシック"));
}

TEST(UserSettings, ValuesSurviveARestartUnderTheirOwnNames)
{
    QTemporaryDir dir;
    {
        auto store = storeIn(dir);
        UserSettings s;
        s.Load(*store);
        s.customColours[12] = 0x123456;
        s.customColours[13] = 0x654321;
        s.dockPaneMode = 4;
        s.paneWidth = 222;
        s.lastFolder = QStringLiteral("/forms/estimates");
        s.Save(*store);
    }
    // The first store has been destroyed with its scope, which writes out pending changes, so what
    // follows reads a finished run.
    auto store = storeIn(dir);
    // The stored names count from 1 and the array from 0: index 12 is UserCustomColor13. The two
    // neighbouring colours differ, so a shift by one would give 0x654321 here.
    EXPECT_EQ(store->value(QStringLiteral("TavrinDezo/8/UserCustomColor13")).toUInt(), 0x123456u);
    EXPECT_EQ(store->value(QStringLiteral("TavrinDezo/8/SubViewWidth")).toString(),
              QStringLiteral("222"));
    UserSettings s;
    s.Load(*store);
    EXPECT_EQ(s.customColours[12], 0x123456u);
    EXPECT_EQ(s.customColours[13], 0x654321u);
    EXPECT_EQ(s.dockPaneMode, 4);
    EXPECT_EQ(s.paneWidth, 222);
    EXPECT_EQ(s.lastFolder, QStringLiteral("/forms/estimates"));
}

TEST(UserSettings, InitialFontsAreReadOnlyWhenSwitchedOn)
{
    QTemporaryDir dir;
    auto store = storeIn(dir);
    store->setValue(QStringLiteral("TavrinDezo/8/InitialMainFontName"), QStringLiteral("Arial"));
    store->setValue(QStringLiteral("TavrinDezo/8/InitialFontName3"), QStringLiteral("Courier New"));
    UserSettings off;
    off.Load(*store);
    // With InitialFontFg unset, the stored Arial is passed over and slot 0 keeps its default, yet
    // slot 2 takes Courier New all the same. The switch does not govern every slot.
    EXPECT_EQ(off.initialFonts[0], QStringLiteral("MS 明朝"));
    EXPECT_EQ(off.initialFonts[2], QStringLiteral("Courier New"));
    store->setValue(QStringLiteral("TavrinDezo/8/InitialFontFg"), 1);
    UserSettings on;
    on.Load(*store);
    EXPECT_EQ(on.initialFonts[0], QStringLiteral("Arial"));
    // Once switched on, a slot without a stored name loads as empty and does not fall back to its
    // default font.
    EXPECT_EQ(on.initialFonts[1], QString());
}

struct ArgumentCase {
    QStringList arguments;
    QString form;
    QString data;
};

class StartArguments : public ::testing::TestWithParam<ArgumentCase> {};

// An argument that fits neither role is ignored without an error, so the error must stay empty
// even in rows that expect no paths.
TEST_P(StartArguments, NameTheFormAndTheData)
{
    const StartPaths paths = ParseStartArguments(GetParam().arguments);
    EXPECT_EQ(paths.form, GetParam().form);
    EXPECT_EQ(paths.data, GetParam().data);
    EXPECT_TRUE(paths.error.isEmpty());
}

// The form's ending matches in any letter case, but it must be the last one: a.qvf.bak is no form.
// A .txt file counts as data when it follows a form, while alone it is dropped; a lone .csv is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartArguments,
    ::testing::Values(
        ArgumentCase{{"/f/a.qvf", "/d/b.csv"}, "/f/a.qvf", "/d/b.csv"},
        ArgumentCase{{"/my forms/A.QVF"}, "/my forms/A.QVF", ""},
        ArgumentCase{{"/f/a.Qvf", "/d/data.txt"}, "/f/a.Qvf", "/d/data.txt"},
        ArgumentCase{{"/d/b.csv"}, "", "/d/b.csv"},
        ArgumentCase{{"/d/b.CSV"}, "", "/d/b.CSV"},
        ArgumentCase{{"/f/a.qvf.bak"}, "", ""},
        ArgumentCase{{"/f/notes.txt"}, "", ""},
        ArgumentCase{{}, "", ""}));

TEST(StartArguments, RefuseAnOverlongPath)
{
    // The name ends in .qvf, so only its length can cause the refusal: with the four characters of
    // the ending it is five over the limit.
    const StartPaths paths =
        ParseStartArguments({QString(kMaxStartPathLength + 1, u'a') + QStringLiteral(".qvf")});
    EXPECT_TRUE(paths.form.isEmpty());
    EXPECT_FALSE(paths.error.isEmpty());
}

struct NameCase {
    QString given;
    QString saved;
    QString title;
};

class SaveNames : public ::testing::TestWithParam<NameCase> {};

// The title is taken from the saved path, not from the given one. Only .qvf and .QVF count as
// endings already there; invoice.Qvf gains a second one, and its title then keeps the first:
// invoice.Qvf.
TEST_P(SaveNames, EndInQvfInAnyCase)
{
    EXPECT_EQ(FormSavePath(GetParam().given), GetParam().saved);
    EXPECT_EQ(FormTitle(GetParam().saved), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveNames,
                         ::testing::Values(NameCase{"/f/invoice", "/f/invoice.qvf", "invoice"},
                                           NameCase{"/f/invoice.QVF", "/f/invoice.QVF", "invoice"},
                                           NameCase{"/f/invoice.Qvf", "/f/invoice.Qvf.qvf", "invoice.Qvf"},
                                           NameCase{"/f/x.y.qvf", "/f/x.y.qvf", "x.y"},
                                           NameCase{"/f/my.qvf.old", "/f/my.qvf.old.qvf",
                                                    "my.qvf.old"}));

struct SwapCase {
    int setting;
    int current;
    int swapped;
};

class DockSwap : public ::testing::TestWithParam<SwapCase> {};

// While the current layout equals the setting, the swap goes to the partner: 0 to 3 go to 6 or 7,
// 4 to 7 go to 0 or 1, odd staying odd. From any other layout in the table it returns to the
// setting, as with setting 7 and current 3, which gives 7.
TEST_P(DockSwap, GoesToThePartnerAndBack)
{
    EXPECT_EQ(SwappedDockLayout(GetParam().setting, GetParam().current), GetParam().swapped);
}

INSTANTIATE_TEST_SUITE_P(Table, DockSwap,
                         ::testing::Values(SwapCase{0, 0, 6}, SwapCase{0, 6, 0}, SwapCase{1, 1, 7},
                                           SwapCase{1, 7, 1}, SwapCase{2, 2, 6}, SwapCase{3, 3, 7},
                                           SwapCase{4, 4, 0}, SwapCase{4, 0, 4}, SwapCase{5, 5, 1},
                                           SwapCase{6, 6, 0}, SwapCase{7, 7, 1},
                                           SwapCase{7, 3, 7}));

TEST(DockPlaces, LayoutsPutThePanesOnTheirSides)
{
    EXPECT_EQ(DockPlacesOf(0).filePane, Qt::LeftDockWidgetArea);
    EXPECT_EQ(DockPlacesOf(0).dataPane, Qt::BottomDockWidgetArea);
    EXPECT_EQ(DockPlacesOf(3).filePane, Qt::RightDockWidgetArea);
    EXPECT_EQ(DockPlacesOf(3).dataPane, Qt::TopDockWidgetArea);
    EXPECT_EQ(DockPlacesOf(5).dataPane, Qt::LeftDockWidgetArea);
    EXPECT_TRUE(DockPlacesOf(6).dataAsTab);
    EXPECT_TRUE(DockPlacesOf(7).dataAsTab);
    EXPECT_FALSE(DockPlacesOf(4).dataAsTab);
}

struct SliderCase {
    int position;
    int zoom;
    int result;
};

class Slider : public ::testing::TestWithParam<SliderCase> {};

// A zoom already on a multiple of ten takes the slider position as it is, even an uneven one such
// as 33.
TEST_P(Slider, OffTheTensLandsOnThem)
{
    EXPECT_EQ(SliderZoom(GetParam().position, GetParam().zoom), GetParam().result);
}

// From 87 %: the minus button (77) gives 80, the plus button (97) 90.
INSTANTIATE_TEST_SUITE_P(Cases, Slider,
                         ::testing::Values(SliderCase{77, 87, 80}, SliderCase{97, 87, 90},
                                           SliderCase{110, 100, 110}, SliderCase{33, 100, 33}));

TEST(Slider, ZoomText)
{
    EXPECT_EQ(ZoomText(87), QStringLiteral("87%"));
}

} // namespace
