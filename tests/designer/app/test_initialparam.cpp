// The designer's settings sheet: its working copy without widgets (load,
// page switches, store, font packing), the typed fields' ranges, the sheet's
// pages offscreen, the sample chooser and the About box.

#include "designer/app/aboutdlg.h"
#include "designer/app/initialparamsheet.h"
#include "designer/app/samplelistdlg.h"
#include "designer/view/settingfield.h"
#include "platform/version.h"
#include "tests/support/testpaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace designer;

using Names = std::array<QString, 4>;

// Gives a logic object filled from the settings. The default arguments are temporaries that end
// with the call, so the tests rely on LoadValues keeping copies and not references.
InitialParamLogic loaded(const UserSettings &user = {}, const ViewSettings &view = {})
{
    InitialParamLogic logic;
    logic.LoadValues(user, view);
    return logic;
}

TEST(InitialParamLogic, StartPageNumbersOneToFour)
{
    // The numbers are not tab positions. 1 to 4 each have a page, and the others tried, -1 and 5,
    // fall back to the dock page. No number here leads to the font page.
    const struct {
        int number;
        int page;
    } cases[] = {{2, InitialParamLogic::PaperDisplayPage}, {-1, InitialParamLogic::DockPanePage},
                 {1, InitialParamLogic::DockPanePage}, {3, InitialParamLogic::UserColourPage},
                 {4, InitialParamLogic::NewFormPage}, {5, InitialParamLogic::DockPanePage}};
    for (const auto &c : cases) {
        InitialParamLogic logic = loaded();
        logic.SetStartPage(c.number);
        EXPECT_EQ(logic.activePage(), c.page) << c.number;
    }
    EXPECT_EQ(InitialParamLogic::PageCaption(InitialParamLogic::PaperDisplayPage),
              QStringLiteral("作成時の用紙表示"));
}

// Values move from the members to the store only for pages that were shown. The dock page is
// activated and the new-form page is switched to, so 5 and 1 arrive. The font page never opens, so
// clearing its names in the members has no effect on the result.
TEST(InitialParamLogic, APageNeverShownKeepsItsValues)
{
    UserSettings user;
    user.initialFontsOn = 1;
    user.initialFonts = {QStringLiteral("A"), QString(), QStringLiteral("C"), QString()};
    user.dockPaneMode = 3;
    ViewSettings view;
    view.gridStyle = 1;
    InitialParamLogic logic = loaded(user, view);
    logic.Activate(InitialParamLogic::DockPanePage);
    logic.userMembers().dockPaneMode = 5;
    // The font page's members change only while it is shown.
    logic.userMembers().initialFonts = {};
    // Switching takes the dock page's members over before the next page becomes active, so its
    // change is not lost when another page is on show at Accept.
    ASSERT_TRUE(logic.SwitchTo(InitialParamLogic::NewFormPage));
    logic.userMembers().macroRecursive = 1;
    ASSERT_TRUE(logic.Accept());
    UserSettings outUser = user;
    ViewSettings outView = view;
    logic.StoreValues(outUser, outView);
    EXPECT_EQ(outUser.dockPaneMode, 5);
    EXPECT_EQ(outUser.macroRecursive, 1);
    EXPECT_EQ(outUser.initialFontsOn, 1);
    // Even names that were not touched are packed on the way out: A, empty, C, empty is stored as
    // A, C and two empty names.
    EXPECT_EQ(outUser.initialFonts, (Names{QStringLiteral("A"), QStringLiteral("C"), {}, {}}));
    EXPECT_EQ(outView.gridStyle, 1);
    EXPECT_TRUE(logic.pageShown(InitialParamLogic::NewFormPage));
    EXPECT_FALSE(logic.pageShown(InitialParamLogic::FontPage));
}

// Gaps close and the order stays: empty, A, empty, B becomes A, B and two empty names. As some
// names remain, the switch stays at 1.
TEST(InitialParamLogic, FontNamesArePackedToTheFront)
{
    UserSettings user;
    user.initialFontsOn = 1;
    InitialParamLogic logic = loaded(user);
    logic.Activate(InitialParamLogic::FontPage);
    const Names typed{QString(), QStringLiteral("A"), QString(), QStringLiteral("B")};
    for (int i = 0; i < 4; ++i)
        logic.SetFontName(i, typed[size_t(i)]);
    ASSERT_TRUE(logic.Accept());
    UserSettings out;
    ViewSettings view;
    logic.StoreValues(out, view);
    EXPECT_EQ(out.initialFonts, (Names{QStringLiteral("A"), QStringLiteral("B"), {}, {}}));
    EXPECT_EQ(out.initialFontsOn, 1);
}

// With the user's own fonts chosen and all four names empty, both ways out of the page are barred:
// SwitchTo fails, gives its reason and stays on the page, and Accept fails too.
TEST(InitialParamLogic, FourEmptyNamesRefuseToLeave)
{
    UserSettings user;
    user.initialFontsOn = 1;
    InitialParamLogic logic = loaded(user);
    logic.Activate(InitialParamLogic::FontPage);
    logic.ChooseUserFonts();
    QString refusal;
    EXPECT_FALSE(logic.SwitchTo(InitialParamLogic::DockPanePage, &refusal));
    EXPECT_EQ(refusal, QStringLiteral("フォントの設定がありません！"));
    EXPECT_EQ(logic.activePage(), InitialParamLogic::FontPage);
    EXPECT_FALSE(logic.Accept());
    // The font button writes into the box that had the focus, none before.
    EXPECT_FALSE(logic.ChooseFont(QStringLiteral("IPAGothic")));
    // Boxes count from 0, so this is the third. One name in any box is enough for Accept to pass,
    // wherever it stands.
    logic.FocusFontBox(2);
    EXPECT_TRUE(logic.ChooseFont(QStringLiteral("IPAGothic")));
    EXPECT_TRUE(logic.Accept());
}

// Going back to the normal fonts drops the user's three names, C included: the standard two are
// stored with two empty places and the switch at 0. It also forgets the focused box (target -1),
// so the font button no longer has a box to write to.
TEST(InitialParamLogic, NormalFontsStoreTheStandardTwo)
{
    UserSettings user;
    user.initialFontsOn = 1;
    user.initialFonts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), {}};
    InitialParamLogic logic = loaded(user);
    logic.Activate(InitialParamLogic::FontPage);
    EXPECT_TRUE(logic.fontBoxesEnabled());
    logic.FocusFontBox(0);
    logic.ChooseNormalFonts();
    EXPECT_FALSE(logic.fontBoxesEnabled());
    EXPECT_EQ(logic.fontTarget(), -1);
    ASSERT_TRUE(logic.Accept());
    UserSettings out;
    ViewSettings view;
    logic.StoreValues(out, view);
    EXPECT_EQ(out.initialFontsOn, 0);
    EXPECT_EQ(out.initialFonts,
              (Names{QStringLiteral("MS 明朝"), QStringLiteral("MS ゴシック"), {}, {}}));
}

// While the switch is off, only the first two names are replaced for display. X and Y give way to
// the standard pair, but the C in third place stays.
TEST(InitialParamLogic, FontPageShowsTheStandardTwoWhileOff)
{
    UserSettings user;
    user.initialFontsOn = 0;
    user.initialFonts = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("C"), {}};
    InitialParamLogic logic = loaded(user);
    logic.Activate(InitialParamLogic::FontPage);
    EXPECT_EQ(logic.fontNames(),
              (Names{QStringLiteral("MS 明朝"), QStringLiteral("MS ゴシック"), QStringLiteral("C"), {}}));
    // A name that is too long is cut to kMaxFontName and not refused: 300 letters go in and the
    // limit comes out.
    logic.SetFontName(3, QString(300, u'F'));
    EXPECT_EQ(logic.fontNames()[3].size(), kMaxFontName);
}

// PackFontNames changes both of its arguments. It has no refusal of its own: when nothing is left
// after packing, it turns the switch off and puts in the standard two, so "on" never goes with
// four empty names.
TEST(InitialParamLogic, PackingAllEmptyTurnsTheNamesOff)
{
    Names names{};
    int on = 1;
    InitialParamLogic::PackFontNames(names, on);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(names, (Names{QStringLiteral("MS 明朝"), QStringLiteral("MS ゴシック"), {}, {}}));
}

// Loading treats each kind of field in its own way: a choice or colour out of range becomes its
// default, a switch keeps its number, and a long name is cut.
TEST(SettingFields, ValuesOutsideTheirRangesLoadAsDefaults)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    store.beginGroup(QLatin1String(kUserSettingsGroup));
    store.setValue(QStringLiteral("DockPaneMode"), 9);
    store.setValue(QStringLiteral("StepWzard"), 1);
    store.setValue(QStringLiteral("UserCustomColor03"), -5);
    store.setValue(QStringLiteral("UserCustomColor04"), 0x123456);
    store.setValue(QStringLiteral("InitWzdLblColor"), 0xFFFFFFFFu);
    store.setValue(QStringLiteral("FontSizeOriented"), 7);
    store.setValue(QStringLiteral("GraphColorType"), 5);
    store.setValue(QStringLiteral("InitialFontFg"), 1);
    store.setValue(QStringLiteral("InitialMainFontName"), QString(150, u'M'));
    // Load and Save open the group themselves, so it has to be closed here. Left open, their keys
    // would be looked up one level too deep.
    store.endGroup();
    UserSettings s;
    s.Load(store);
    EXPECT_EQ(s.dockPaneMode, 0);
    EXPECT_EQ(s.stepWizard, 1);
    // The keys count from 1 and the array from 0: UserCustomColor03 is customColours[2], where -5
    // is no colour and the default comes back. UserCustomColor04 is in range and is kept.
    EXPECT_EQ(s.customColours[2], UserSettings::DefaultCustomColours()[2]);
    EXPECT_EQ(s.customColours[3], 0x123456u);
    EXPECT_EQ(s.wizardLabelColour, kColorNotSet);
    // A switch keeps any number (nonzero is on); a choice outside its
    // choices reads as its default.
    EXPECT_EQ(s.fontSizeOriented, 7);
    EXPECT_EQ(s.graphColorType, 0);
    EXPECT_EQ(s.initialFonts[0].size(), kMaxFontName);
    // "None" goes back as it came.
    s.Save(store);
    EXPECT_EQ(store.value(QStringLiteral("TavrinDezo/8/InitWzdLblColor")).toUInt(), 0xFFFFFFFFu);

    // The view settings come as lines of comma-separated numbers, some of them left empty, and
    // follow the same rules. The 7 is a switch and stays. 16777216 is 0x1000000, one above the
    // largest colour 0xFFFFFF, so the grid colour reads as -1.
    const ViewSettings view = ParseViewSettings("7,1\n1,5\n16777216,\n3,\n1\n");
    EXPECT_EQ(view.rulersFromPaperEdge, 7);
    EXPECT_EQ(view.bindingHoleEdge, 0);
    EXPECT_EQ(view.gridColour, -1);
    EXPECT_EQ(view.gridStyle, 0);
    EXPECT_EQ(view.dropBinding, 1);
}

// ---------------------------------------------------------------- the sheet

struct SheetFixture {
    // The sheet is built on these two and writes into them on accept, so they have to be declared
    // before it and outlive it.
    UserSettings user;
    ViewSettings view;
    CInitialParamPropSheet sheet{user, view};
    QStringList refusals;
    // Refusals are collected in a list in place of a message to the user. The callback holds this,
    // so a fixture must not be copied or moved.
    SheetFixture() { sheet.refusalShown = [this](const QString &t) { refusals << t; }; }
    // The id is used twice: first to find the field that contains the button, then to pick the
    // button within it, as one field may hold several. The id must exist, since the field is used
    // unchecked.
    QAbstractButton *button(int id) { return sheet.fieldWidget(id)->button(id); }
};

TEST(InitialParamSheet, StartPageTwoShowsThePaperDisplay)
{
    SheetFixture f;
    EXPECT_EQ(f.sheet.windowTitle(), QStringLiteral("環境設定"));
    ASSERT_EQ(f.sheet.tabs()->count(), 5);
    f.sheet.SetStartPage(2);
    EXPECT_EQ(f.sheet.tabs()->tabText(f.sheet.tabs()->currentIndex()),
              QStringLiteral("作成時の用紙表示"));
    // A fresh sheet for the second number, so that the first page cannot come from the earlier
    // SetStartPage(2).
    SheetFixture g;
    g.sheet.SetStartPage(-1);
    EXPECT_EQ(g.sheet.tabs()->tabText(g.sheet.tabs()->currentIndex()), QStringLiteral("画面表示"));
}

TEST(InitialParamSheet, GridColourStandardHidesTheButtonAndChangeKeepsIt)
{
    SheetFixture f;
    f.view.gridColour = -1;
    // The fixture's own sheet was built before the grid colour was set, and a sheet takes its
    // values when it is made. So a second one is built here over the same settings.
    CInitialParamPropSheet sheet(f.user, f.view);
    sheet.SetStartPage(2);
    FieldWidget *grid = sheet.fieldWidget(1265);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->button(1265)->isChecked());
    EXPECT_FALSE(grid->colourControlsShown());
    // Choosing a colour of one's own only brings up the controls. As no colour is picked
    // afterwards, accept stores the -1 that was there before.
    grid->button(1266)->click();
    EXPECT_TRUE(grid->colourControlsShown());
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(f.view.gridColour, -1);
}

// The box and the stored number run opposite ways: stepWizard 0 shows as checked, and clearing the
// box stores 1. The second button, 1039, stands for dock mode 4.
TEST(InitialParamSheet, ClearingTheStepGuideStoresOne)
{
    SheetFixture f;
    ASSERT_EQ(f.user.stepWizard, 0);
    EXPECT_TRUE(f.button(1043)->isChecked());
    f.button(1043)->click();
    f.button(1039)->click();
    f.sheet.accept();
    EXPECT_EQ(f.user.stepWizard, 1);
    EXPECT_EQ(f.user.dockPaneMode, 4);
}

TEST(InitialParamSheet, FontPageRefusesFourEmptyNames)
{
    SheetFixture f;
    f.sheet.tabs()->setCurrentIndex(InitialParamLogic::FontPage);
    EXPECT_TRUE(f.sheet.fontButton()->isVisibleTo(&f.sheet));
    EXPECT_EQ(f.sheet.fontBox(0)->text(), QStringLiteral("MS 明朝"));
    EXPECT_FALSE(f.sheet.fontBox(0)->isEnabled());
    // The user's own fonts are switched on: the boxes become editable, and the standard name that
    // was only on display disappears from the first box.
    f.button(1683)->click();
    EXPECT_TRUE(f.sheet.fontBox(0)->isEnabled());
    EXPECT_TRUE(f.sheet.fontBox(0)->text().isEmpty());
    // The refused switch has to put the tab bar back as well, so that the tab and the logic agree
    // on the current page.
    f.sheet.tabs()->setCurrentIndex(InitialParamLogic::DockPanePage);
    EXPECT_EQ(f.sheet.tabs()->currentIndex(), int(InitialParamLogic::FontPage));
    // A refused accept leaves the dialog open, with its result still the initial Rejected. This is
    // the second refusal, after the tab switch, hence the same text twice in the list.
    f.sheet.accept();
    EXPECT_EQ(f.sheet.result(), QDialog::Rejected);
    EXPECT_EQ(f.refusals, (QStringList{QStringLiteral("フォントの設定がありません！"),
                                       QStringLiteral("フォントの設定がありません！")}));
    // A face from the font button goes to the box last focused.
    f.sheet.chooseFont = [](QString *face) {
        *face = QStringLiteral("IPAGothic");
        return true;
    };
    // Names the second box as the target directly, so the test does not depend on real keyboard
    // focus.
    f.sheet.logic().FocusFontBox(1);
    f.sheet.fontButton()->click();
    EXPECT_EQ(f.sheet.fontBox(1)->text(), QStringLiteral("IPAGothic"));
    f.sheet.accept();
    // The name was put in the second box, yet it is stored first: accept packs the names to the
    // front.
    EXPECT_EQ(f.user.initialFonts, (Names{QStringLiteral("IPAGothic"), {}, {}, {}}));
    EXPECT_EQ(f.user.initialFontsOn, 1);
}

TEST(InitialParamSheet, UserColourChooserAndLabelColour)
{
    SheetFixture f;
    f.sheet.SetStartPage(3);
    std::vector<COLORREF> rows;
    f.sheet.chooseColour = [&](COLORREF *colour, const std::array<COLORREF, 16> &row) {
        rows.push_back(row[0]);
        *colour = RGB(1, 2, 3);
        return true;
    };
    // The chooser is handed the row of custom colours along with the colour to change. Its answer
    // goes to the fourth place, customColours[3].
    f.button(1342)->click();  // colour 4
    EXPECT_EQ(rows, std::vector<COLORREF>{0xFFFFFF});
    f.button(1656)->click();  // no label colour
    EXPECT_FALSE(f.button(1343)->isEnabled());
    // Turning the label colour off and on again enables its button, but no colour is picked. What
    // is stored is then white, 0xFFFFFF, and not the "none" value.
    f.button(1657)->click();
    EXPECT_TRUE(f.button(1343)->isEnabled());
    f.button(1060)->click();
    f.sheet.accept();
    EXPECT_EQ(f.user.customColours[3], RGB(1, 2, 3));
    EXPECT_EQ(f.user.wizardLabelColour, 0xFFFFFFu);
    EXPECT_EQ(f.user.graphColorType, 1);
}

TEST(InitialParamSheet, EveryPageShowsItsControls)
{
    SheetFixture f;
    f.sheet.resize(560, 520);
    // isVisible() is true only if the window and every parent are shown, so the sheet must really
    // be on show for the checks below.
    f.sheet.show();
    const QString grabs = testsupport::OutputPath("/settingsheet");
    QDir().mkpath(grabs);
    // Each page in turn: its controls are laid out inside the sheet, and
    // its picture is kept for a look.
    const int firstIds[] = {1035, 1168, 1327, 1269, 1682};
    for (int page = 0; page < InitialParamLogic::kPages; ++page) {
        f.sheet.tabs()->setCurrentIndex(page);
        ASSERT_EQ(f.sheet.tabs()->currentIndex(), page);
        QAbstractButton *first = f.button(firstIds[page]);
        ASSERT_NE(first, nullptr) << page;
        EXPECT_TRUE(first->isVisible()) << page;
        // The button's lower right corner is mapped into the sheet's coordinates. A page too tall
        // or too wide for 560 by 520 would push it outside.
        EXPECT_TRUE(f.sheet.rect().contains(first->mapTo(&f.sheet, first->rect().bottomRight())))
            << page;
        f.sheet.grab().save(grabs + QStringLiteral("/page_%1.png").arg(page));
    }
}

// The click changes only the sheet's working copy. Without accept nothing is written back, so the
// setting stays 0.
TEST(InitialParamSheet, CancelLeavesTheValues)
{
    SheetFixture f;
    f.button(1043)->click();
    f.sheet.reject();
    EXPECT_EQ(f.user.stepWizard, 0);
}

// ---------------------------------------------------------- samples, About

TEST(SampleList, NamesDropOnlyTheFinalExtension)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Template"));
    // Three kinds of name: a plain form, one with a second dot, and a file that is no form. Only
    // the last ".qvf" may go, so the second is listed as "請求.rev", and notes.txt is left out,
    // which makes two entries.
    for (const char *name : {"見積.qvf", "請求.rev.qvf", "notes.txt"}) {
        QFile file(dir.filePath(QStringLiteral("Template/") + QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Kept for the comparison below: listing the folder must not change the process's current
    // directory, since relative paths elsewhere depend on it.
    const QString before = QDir::currentPath();
    // The Template folder under the first path wins when it exists, and the second path is only
    // the fallback. The next test has no such folder and gets the fallback as it was given.
    const QString folder = SampleListLogic::SampleFolder(dir.path(), QStringLiteral("/nowhere"));
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("Template")));
    CSampleListDlg dialog(folder);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("サンプル選択"));
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.logic().names(),
              (QStringList{QStringLiteral("見積"), QStringLiteral("請求.rev")}));
    EXPECT_EQ(QDir::currentPath(), before);
    // OK without a choice gives -1; with one, its name.
    dialog.accept();
    EXPECT_EQ(dialog.logic().chosenIndex(), -1);
    dialog.list()->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.logic().chosenIndex(), 1);
    EXPECT_EQ(dialog.logic().chosenName(), QStringLiteral("請求.rev"));
}

// A folder that cannot be listed does not stop the dialog from being made. The list is empty,
// error() holds the refusal text with the path, and accept reports no choice.
TEST(SampleList, AMissingFolderListsNothing)
{
    QTemporaryDir dir;
    EXPECT_EQ(SampleListLogic::SampleFolder(dir.path(), QStringLiteral("/fallback")),
              QStringLiteral("/fallback"));
    CSampleListDlg dialog(dir.filePath(QStringLiteral("none")));
    EXPECT_EQ(dialog.list()->count(), 0);
    EXPECT_EQ(dialog.error(), SampleListLogic::FolderRefusal(dir.filePath(QStringLiteral("none"))));
    dialog.accept();
    EXPECT_EQ(dialog.logic().chosenIndex(), -1);
}

TEST(AboutBox, ShowsTheVersionLine)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("タヴリンエディターのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(about.versionLabel()->text(),
              QStringLiteral("Tavrin Editor  Version ") + platform::productVersionText());
    // The size is measured after show(), when the layout has been applied. Before that, width()
    // need not be the final one.
    about.show();
    // Wide enough for the whole caption beside the title bar's buttons.
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
    // The title bar may use another font than the dialog's own, so the caption is measured in
    // both, each time with kTitleBarRoom added for the buttons.
    EXPECT_GE(about.width(), caption.horizontalAdvance(about.windowTitle()) + CAboutDlg::kTitleBarRoom);
    EXPECT_GE(about.width(), about.fontMetrics().horizontalAdvance(about.windowTitle()) + CAboutDlg::kTitleBarRoom);
    about.accept();
    EXPECT_FALSE(about.isVisible());
}

} // namespace
