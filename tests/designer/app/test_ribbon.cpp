/*
 * Checks the designer's ribbon at two levels. Functions that turn combo entries, palette fonts and
 * selections into plain values are tested first, without a window. The remaining tests build a
 * CMainFrame through RibbonFrame, load a form where they need objects, and drive the ribbon
 * through its actions, combos and menus. SyncFontCombos carries a selection made through the
 * engine's editor over to the ribbon, and a user's choice in a combo is imitated by setting its
 * index and then emitting activated. Effects are read back from the widgets, the frame's colours,
 * the form's objects and the undo list's step count.
 */
#include "designer/app/colourbuttons.h"
#include "designer/view/commandids.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/ribbon.h"
#include "designer/app/ribboncombos.h"
#include "designer/props/fontpalette.h"
#include "designer/view/kqeditorview.h"
#include "engine/edit/formeditor.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/gui.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace designer;

// Collects command ids in menu order, so comparing the vectors checks the order too. Separators,
// entries that open a submenu and actions without data are left out; a submenu has to be checked
// through its own actions.
std::vector<int> idsOf(const QList<QAction *> &actions)
{
    std::vector<int> ids;
    for (QAction *a : actions) {
        if (!a->isSeparator() && !a->menu() && a->data().isValid())
            ids.push_back(a->data().toInt());
    }
    return ids;
}

// Unlike idsOf this keeps entries that open a submenu, which is why the menu bar and the fold
// menu, whose entries have menus of their own, are compared by text.
QStringList textsOf(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

// ---- combo mappings

TEST(RibbonCombos, LineTypeEntriesAndStylesBothWays)
{
    EXPECT_EQ(LineTypeItems(), (QStringList{u"実線"_qs, u"点線"_qs, u"破線"_qs, u"帯"_qs}));
    // Each row is a combo index and the line style stored for it. The last row, 3 and 10, shows
    // that the two are not interchangeable.
    const std::pair<int, int> rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 10}};
    for (const auto &[entry, style] : rows) {
        EXPECT_EQ(LineStyleOfEntry(entry), style);
        EXPECT_EQ(LineTypeEntryOf(style), entry);
    }
    // Entry 4 is one past the end, and style 3 has no entry although index 3 exists; both
    // directions answer -1 for what they can't map.
    EXPECT_EQ(LineStyleOfEntry(4), -1);
    EXPECT_EQ(LineTypeEntryOf(3), -1);
}

TEST(RibbonCombos, LineWidthEntriesAndWidthsBothWays)
{
    // Index and width agree from 0 to 5 and part after that: index 6 is width 7, 7 is 10, 8 is 15,
    // 9 is 30 and 10 is 40. Passing one for the other would go unnoticed with small widths.
    EXPECT_EQ(LineWidthItems(), (QStringList{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs,
                                             u"5"_qs, u"7"_qs, u"10"_qs, u"15"_qs, u"30"_qs,
                                             u"40"_qs}));
    EXPECT_EQ(LineWidthOfEntry(7), 10);
    EXPECT_EQ(LineWidthEntryOf(10), 7);
    EXPECT_EQ(LineWidthEntryOf(30), 9);
    EXPECT_EQ(LineWidthEntryOf(5), 5);
    EXPECT_EQ(LineWidthEntryOf(40), 10);
    // Any other width leaves the combo as it is.
    EXPECT_EQ(LineWidthEntryOf(6), -1);
    EXPECT_EQ(LineWidthEntryOf(41), -1);
    // The list has eleven entries, so 11 is the first index out of range.
    EXPECT_EQ(LineWidthOfEntry(11), -1);
}

TEST(RibbonCombos, ZoomEntries)
{
    // The first two entries are not percentages, so an index can't be turned into a zoom factor by
    // position alone; "100%" is at index 4.
    EXPECT_EQ(ZoomItems(), (QStringList{u"縦幅倍率"_qs, u"横幅倍率"_qs, u"200%"_qs, u"150%"_qs,
                                        u"100%"_qs, u"75%"_qs, u"50%"_qs, u"25%"_qs}));
}

TEST(RibbonCombos, FontNamesOnceEachOtherLast)
{
    // The repeated face has two heights, as a palette holds one font per size. The expected names
    // follow the order of first appearance, not the alphabet.
    const std::vector<PaletteFont> palette = {{u"ＭＳ 明朝"_qs, 35, 0, nullptr},
                                              {u"Arial"_qs, 35, 0, nullptr},
                                              {u"ＭＳ 明朝"_qs, 42, 0, nullptr}};
    EXPECT_EQ(FontNameItems(palette), (QStringList{u"ＭＳ 明朝"_qs, u"Arial"_qs, u"その他"_qs}));
    // An empty palette still offers the last entry, so a first font can be picked.
    EXPECT_EQ(FontNameItems({}), QStringList{u"その他"_qs});
}

TEST(RibbonCombos, SizesArePointsOfTheHeightLessItsAdjustmentSorted)
{
    // 0.1 mm heights: 42 is 11.9 points, 35 less 3 is 9.07, 35 is 9.92.
    const std::vector<PaletteFont> palette = {{u"A"_qs, 42, 0, nullptr},
                                              {u"A"_qs, 35, 3, nullptr},
                                              {u"B"_qs, 35, 0, nullptr}};
    // Points are (height - adjustment) * 72 / 254, rounded: (35 - 3) * 72 / 254 = 9.07 gives 9.
    // The item keeps the unadjusted height 35, because the palette font is looked up again by that
    // height. The 9 comes first although its font is second in the palette.
    EXPECT_EQ(FontSizeItems(palette, u"A"_qs),
              (std::vector<FontSizeItem>{{9, 35}, {12, 42}}));
    EXPECT_EQ(FontSizeItems(palette, u"B"_qs), (std::vector<FontSizeItem>{{10, 35}}));
    EXPECT_TRUE(FontSizeItems(palette, u"C"_qs).empty());
    // 127 * 72 / 254 is exactly 36, and the sign carries through. Division by zero yields -1
    // instead of trapping.
    EXPECT_EQ(MulDiv(127, 72, 254), 36);
    EXPECT_EQ(MulDiv(-127, 72, 254), -36);
    EXPECT_EQ(MulDiv(1, 1, 2), 1);   // halves away from zero
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// One case for ChooseFontSizeItem: the sizes on offer in points, and the size the user had before.
struct SizeRow {
    const char *name;
    std::vector<int> points;
    // In points; 0 means that no size is remembered.
    int remembered;
    // An index into points, not a size; -1 when there is nothing to choose.
    int expected;
};

class SizeSelection : public testing::TestWithParam<SizeRow> {};

TEST_P(SizeSelection, PicksTheRememberedOrTheLastWithinTwoPoints)
{
    std::vector<FontSizeItem> items;
    // The heights are the reverse of the point conversion, cut to whole units: 10 points give 2540
    // / 72 = 35. The expected result depends on the points.
    for (int p : GetParam().points)
        items.push_back({p, p * 254 / 72});
    EXPECT_EQ(ChooseFontSizeItem(items, GetParam().remembered), GetParam().expected);
}

// With 9, 10 and 12 on offer, all three lie within two points of 10, yet the exact match at index
// 1 wins over the last one. For 11 there is no exact match, so the last within two, index 2, is
// taken. For 14 just 12 is near enough, and 20 has no neighbour and falls back to index 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, SizeSelection,
    testing::Values(SizeRow{"Remembered", {9, 10, 12}, 10, 1},
                    SizeRow{"LastWithinTwo", {9, 10, 12}, 11, 2},
                    SizeRow{"OnlyOneWithinTwo", {9, 10, 12}, 14, 2},
                    SizeRow{"NoneNearTakesTheFirst", {9, 10, 12}, 20, 0},
                    SizeRow{"NothingRemembered", {9, 10, 12}, 0, 0},
                    SizeRow{"Empty", {}, 10, -1}),
    [](const testing::TestParamInfo<SizeRow> &info) { return std::string(info.param.name); });

TEST(RibbonCombos, PaletteFontByFaceAndHeight)
{
    // Both fonts share a face, so the height has to decide between them.
    const std::vector<PaletteFont> palette = {{u"A"_qs, 35, 0, nullptr},
                                              {u"A"_qs, 42, 0, nullptr}};
    EXPECT_EQ(FindPaletteFont(palette, u"A"_qs, 42), 1);
    // The lookup wants the height, not the point size: the font of height 42 is shown as 12
    // points, but asking for 12 finds nothing.
    EXPECT_EQ(FindPaletteFont(palette, u"A"_qs, 12), -1);
    EXPECT_EQ(FindPaletteFont(palette, u"B"_qs, 35), -1);
}

// ---- context tabs

TEST(RibbonContext, EachPrintTypeAlone)
{
    // Pairs of print type and context id. They agree for types 0 to 2 and 8 to 10 and differ in
    // between, so a type must go through the mapping. Types 11 and 12 have no context and give 0.
    const std::pair<int, int> rows[] = {{0, 0}, {1, 1},  {2, 2},   {3, 7},  {4, 6},
                                        {5, 3}, {6, 4},  {7, 5},   {8, 8},  {9, 9},
                                        {10, 10}, {11, 0}, {12, 0}, {13, 11}};
    for (const auto &[type, context] : rows)
        EXPECT_EQ(ContextIdForSelection(1, type, 0), context) << type;
    // An empty selection has count 0 and type -1, and gives context 0, which stands for no context
    // tab.
    EXPECT_EQ(ContextIdForSelection(0, -1, 0), 0);
}

TEST(RibbonContext, SeveralByTheirCommonType)
{
    // With a third argument of 0 several objects get the context of one object of that type: type
    // 5 gives 3 here as it does alone. With 1 the result is 12, whatever context the type has by
    // itself.
    EXPECT_EQ(ContextIdForSelection(2, 5, 0), 3);   // two statics
    EXPECT_EQ(ContextIdForSelection(3, 3, 0), 7);   // page numbers
    EXPECT_EQ(ContextIdForSelection(2, 9, 1), 12);  // a table and a text field
    EXPECT_EQ(ContextIdForSelection(2, 1, 1), 12);  // shapes are never "common"
}

// ---- the frame's ribbon

struct RibbonFrame {
    // The window is built but not shown. Tests that depend on layout or key input show it
    // themselves and wait until it is exposed.
    explicit RibbonFrame()
    {
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(1200, 800);
    }
    CRibbonBar *ribbon() const { return frame->ribbon(); }
    CKQEditorView *view() const { return frame->FindDesignView(); }
    // Prepares the fixture in the temporary directory and has the view open it from there under
    // the fixed name fixture.qvf. Callers must stop on false, because at() needs the loaded
    // objects.
    bool open(const char *fixture)
    {
        if (testsupport::OpenFormFixture(doc.engine(), dir, fixture) != 1)
            return false;
        return view()->OpenDocumentForm(dir.filePath(QStringLiteral("fixture.qvf")));
    }
    // Indexes the form's objects without a range check, so it needs a successful open() first. In
    // designer/ribbon.txt objects 0 and 1 are lines and 2 and 3 are statics; the static_casts
    // below rely on that order.
    CDrawObj *at(int i) const { return doc.engine().FormObjects().pointers()[size_t(i)]; }

    QTemporaryDir dir;
    // Changed by a test after the frame is built, which works because the frame reads this same
    // object.
    UserSettings settings;
    CKQEditorDoc doc;
    // Declared last so that it is destroyed first, while the document and settings it was built on
    // still exist.
    std::unique_ptr<CMainFrame> frame;
};

TEST(Ribbon, CategoriesInTabOrderWithTheirPanels)
{
    RibbonFrame f;
    EXPECT_EQ(f.ribbon()->tabCaptions(), RibbonCategoryNames());
    EXPECT_EQ(f.ribbon()->panelNames(u"ホーム"_qs),
              (QStringList{u"よく使う設定"_qs, u"拡張機能"_qs, u"フォントと罫線"_qs,
                           u"文字配置"_qs, u"文字折返"_qs, u"配置"_qs, u"サイズ"_qs,
                           u"格子"_qs, u"補助"_qs}));
    // Ids come in the order of the layout, not by number; rearranging a panel changes these lists.
    EXPECT_EQ(f.ribbon()->panelIds(u"ホーム"_qs, u"配置"_qs),
              (std::vector<int>{4301, 4305, 4302, 4303, 4306, 4304, 4310, 4311, 4312, 4313}));
    EXPECT_EQ(f.ribbon()->panelIds(u"ホーム"_qs, u"フォントと罫線"_qs),
              (std::vector<int>{4801, 4802, 129, 130, 32811, 32812, 32813, 32814, 149, 150,
                                151, 4701, 133}));
    EXPECT_EQ(f.ribbon()->panelIds(u"編集"_qs, u"重ね順"_qs),
              (std::vector<int>{32786, 32787, 32784, 32785}));
    EXPECT_EQ(f.ribbon()->panelIds(u"運用設定"_qs, u"出力"_qs), (std::vector<int>{32837, 32841}));
    EXPECT_EQ(f.ribbon()->item(u"ホーム"_qs, 4309)->text(), u"全体"_qs);
    EXPECT_EQ(f.ribbon()->item(u"ホーム"_qs, 4309)->statusTip(),
              u"コントロールのサイズを合わせる"_qs);
    // The combos have their starting values before any form is opened: eleven widths as in
    // LineWidthItems, with "1" chosen.
    EXPECT_EQ(f.ribbon()->combo(130)->count(), 11);
    EXPECT_EQ(f.ribbon()->combo(130)->currentText(), u"1"_qs);
    EXPECT_EQ(f.ribbon()->combo(129)->currentText(), u"実線"_qs);
    EXPECT_EQ(f.ribbon()->combo(131)->currentText(), u"100%"_qs);
}

// The command buttons on a ribbon page (a tool bar has buttons of its own).
QList<QToolButton *> commandButtons(QWidget *page)
{
    // The search goes through all descendants, so buttons nested in a panel are found. The name
    // prefix drops buttons such as qt_toolbar_ext_button, which would upset the counts.
    QList<QToolButton *> buttons;
    for (QToolButton *button : page->findChildren<QToolButton *>())
        if (button->objectName().startsWith(u"button"_qs))
            buttons << button;
    return buttons;
}

// A page's buttons are made when its tab is first shown, and then follow the
// state their commands have reached meanwhile.
TEST(Ribbon, PagesAreMadeWhenFirstShownWithTheirCommandsState)
{
    RibbonFrame f;
    const QString name = u"運用設定"_qs;
    QTabWidget *tabs = f.ribbon()->tabs();
    const int tab = int(f.ribbon()->tabCaptions().indexOf(name));
    // Besides a missing caption (-1) this rules out tab 0, which is shown from the start and so
    // already has its buttons.
    ASSERT_GE(tab, 1);
    QWidget *page = tabs->widget(tab);
    EXPECT_TRUE(commandButtons(page).isEmpty());
    EXPECT_FALSE(commandButtons(tabs->widget(0)).isEmpty());
    // Opened while the page has no buttons yet, so any command state that changes here must be
    // picked up when the buttons are made.
    ASSERT_TRUE(f.open("designer/ribbon.txt"));

    tabs->setCurrentIndex(tab);
    std::vector<int> shown;
    for (QToolButton *button : commandButtons(page)) {
        // The button carries an action of its own, tied to the frame's action by the id in its
        // data. Comparing the enabled states checks that the two are kept in step.
        QAction *proxy = button->defaultAction();
        ASSERT_NE(proxy, nullptr);
        const int id = proxy->data().toInt();
        shown.push_back(id);
        ASSERT_NE(f.frame->action(id), nullptr) << id;
        EXPECT_EQ(proxy->isEnabled(), f.frame->action(id)->isEnabled()) << id;
    }
    std::vector<int> listed;
    for (const QString &panel : f.ribbon()->panelNames(name))
        for (int id : f.ribbon()->panelIds(name, panel))
            listed.push_back(id);
    // Compares order as well as content. It works for this page because each listed id has a
    // button; a panel with combos, such as the font panel, lists ids that commandButtons would not
    // return.
    EXPECT_EQ(shown, listed);
    // Shown again, the page keeps the buttons it has.
    tabs->setCurrentIndex(0);
    // Leaving and returning would double the count if the page were filled each time it is shown.
    tabs->setCurrentIndex(tab);
    EXPECT_EQ(commandButtons(page).size(), qsizetype(listed.size()));
}

// A narrow window folds a page's last panels into the page's menu and back:
// each panel and each of its buttons stays one, on its page.
TEST(Ribbon, FoldingAPageKeepsOneOfEachPanel)
{
    RibbonFrame f;
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    const QString name = u"ホーム"_qs;
    QWidget *page = f.ribbon()->tabs()->widget(0);
    const qsizetype buttons = commandButtons(page).size();
    // Guards the loop below against comparing one empty page with another.
    ASSERT_GT(buttons, 20);
    // Narrow and wide widths alternate so that panels are folded, brought back and folded again; a
    // panel lost or doubled on the way shows in the next round.
    for (int width : {500, 1200, 420, 900, 1200}) {
        f.frame->resize(width, 800);
        // Lets the layout that follows the resize run before the children are counted.
        QApplication::processEvents();
        QStringList panels;
        // Direct children are enough and stricter: a panel moved out of the page into a menu would
        // be missing here. The name after the six characters of "panel:" is the caption.
        for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->objectName().startsWith(u"panel:"_qs))
                panels << child->objectName().mid(6);
        EXPECT_EQ(panels, f.ribbon()->panelNames(name)) << width;
        EXPECT_EQ(commandButtons(page).size(), buttons) << width;
    }
    // Folded, the page's menu lists the panels it hides by their captions,
    // each with its buttons' commands.
    f.frame->resize(600, 800);
    QApplication::processEvents();
    // This is the object name Qt gives a tool bar's extension button, which appears when the bar
    // has more than it can show.
    auto *fold = page->findChild<QToolButton *>(u"qt_toolbar_ext_button"_qs);
    ASSERT_NE(fold, nullptr);
    ASSERT_TRUE(fold->isVisible());
    ASSERT_NE(fold->menu(), nullptr);
    const QStringList folded = textsOf(fold->menu()->actions());
    ASSERT_FALSE(folded.isEmpty());
    const QStringList panels = f.ribbon()->panelNames(name);
    // Folding takes panels from the end. If four of the nine are folded, mid(5) gives the last
    // four, in page order.
    EXPECT_EQ(folded, panels.mid(panels.size() - folded.size()));
    // This is the sixth of nine panels, so at 600 pixels at least the last four must be folded.
    // The check also makes sure the loop below finds its panel.
    ASSERT_TRUE(folded.contains(u"配置"_qs));
    for (QAction *panel : fold->menu()->actions())
        if (panel->text() == u"配置"_qs) {
            ASSERT_NE(panel->menu(), nullptr);
            EXPECT_EQ(idsOf(panel->menu()->actions()), f.ribbon()->panelIds(name, u"配置"_qs));
        }
}

TEST(Ribbon, ApplicationMenuQuickAccessAndHelp)
{
    RibbonFrame f;
    QMenu *menu = f.ribbon()->applicationMenu();
    EXPECT_EQ(f.ribbon()->applicationButton()->text(), u"ファイル"_qs);
    EXPECT_EQ(idsOf(menu->actions()),
              (std::vector<int>{57600, 57601, 57603, 57604, 32935, 140, 32937, 57602, 57665}));
    EXPECT_EQ(textsOf(menu->actions()).front(), u"&新規作成"_qs);
    EXPECT_EQ(textsOf(menu->actions()).back(), u"アプリケーションの終了"_qs);
    EXPECT_EQ(idsOf(f.ribbon()->printMenu()->actions()),
              (std::vector<int>{57607, 57608, 57609, 57606, 32832}));
    EXPECT_EQ(f.ribbon()->printMenu()->title(), u"&印刷"_qs);
    // Undo is the last entry here; the undo test reaches it with back().
    EXPECT_EQ(idsOf(f.ribbon()->quickAccess()->actions()),
              (std::vector<int>{57603, 57607, 57609, 57643}));
    EXPECT_EQ(idsOf(f.ribbon()->helpButton()->menu()->actions()),
              (std::vector<int>{32828, 32857, 32860, 32859, 32858, 57664}));
    // The existing menus keep their commands.
    EXPECT_NE(f.frame->action(cmd::kSave), nullptr);
    EXPECT_TRUE(f.frame->action(cmd::kSave)->isEnabled());
}

TEST(Ribbon, MenuBarFromFileToHelp)
{
    RibbonFrame f;
    EXPECT_EQ(textsOf(f.frame->menuBar()->actions()),
              (QStringList{u"ファイル"_qs, u"編集"_qs, u"表示"_qs, u"ヘルプ"_qs}));
}

TEST(Ribbon, RecentFolderMenuListsTheDocumentsFolders)
{
    RibbonFrame f;
    for (const char *folder : {"/a", "/b", "/c", "/d", "/e"})
        f.doc.AddRecentFolder(QString::fromUtf8(folder));
    f.frame->FillRecentFolderMenu();
    const QList<QAction *> entries = f.ribbon()->recentFolderMenu()->actions();
    // The first id belongs to the heading, which leaves four for the five folders added. The
    // folder added last, "/e", comes directly below the heading.
    EXPECT_EQ(idsOf(entries), (std::vector<int>{4101, 4102, 4103, 4104, 4105}));
    EXPECT_EQ(entries.front()->text(), u"最近使用したフォルダ"_qs);
    EXPECT_EQ(entries[1]->text(), u"/e"_qs);
    EXPECT_EQ(entries[1]->statusTip(), u"指定のディレクトリを開く"_qs);
}

TEST(Ribbon, ContextTabFollowsActivation)
{
    RibbonFrame f;
    // The number of fixed categories, and so also the index of a context tab, which is appended
    // after them.
    const int six = int(RibbonCategoryNames().size());
    f.frame->ActivateContext(9);
    ASSERT_EQ(f.ribbon()->tabs()->count(), six + 1);
    EXPECT_EQ(f.ribbon()->tabs()->tabText(six), u"チュートリアル"_qs);
    EXPECT_EQ(f.ribbon()->tabs()->tabToolTip(six), u"テーブル"_qs);
    f.frame->ActivateContext(12);
    // The count stays the same: a new context replaces the tab of the previous one. The caption is
    // shared, and the tool tip tells the contexts apart.
    ASSERT_EQ(f.ribbon()->tabs()->count(), six + 1);
    EXPECT_EQ(f.ribbon()->tabs()->tabToolTip(six), u"複数選択"_qs);
    f.frame->ActivateContext(11);   // the stamp has no category
    EXPECT_EQ(f.ribbon()->tabs()->count(), six);
    EXPECT_EQ(f.ribbon()->shownContext(), 0);
}

TEST(Ribbon, SelectionShowsItsContextTab)
{
    RibbonFrame f;
    ASSERT_TRUE(f.open("designer/ribbon.txt"));
    FormEditor &editor = f.doc.engine().Editor();
    // A second argument of 0 selects the object alone, 1 adds it to the selection, and a null
    // object with 0 clears it. Line and static together therefore give the mixed context 12.
    editor.Select(f.at(2), 0);
    f.view()->SyncFontCombos();
    EXPECT_EQ(f.ribbon()->shownContext(), 3);
    editor.Select(f.at(0), 1);
    f.view()->SyncFontCombos();
    EXPECT_EQ(f.ribbon()->shownContext(), 12);
    editor.Select(nullptr, 0);
    f.view()->SyncFontCombos();
    EXPECT_EQ(f.ribbon()->shownContext(), 0);
}

TEST(Ribbon, ColourButtonsOfferAutomaticStandardCustomAndOther)
{
    RibbonFrame f;
    ColourButton *fill = f.ribbon()->colourButton(cmd::kFillButton);
    ColourButton *text = f.ribbon()->colourButton(cmd::kTextColourButton);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(f.ribbon()->colourButton(cmd::kLineColourButton), nullptr);
    // Opened as the user opens it, the drop-down shows its boxes at once.
    QMenu *dropDown = f.ribbon()->colourButton(cmd::kLineColourButton)->menu();
    ASSERT_NE(dropDown, nullptr);
    dropDown->popup(QPoint(10, 10));
    EXPECT_TRUE(dropDown->isVisible());
    EXPECT_GE(dropDown->actions().size(), 3);  // automatic, the boxes, other colours
    EXPECT_GT(dropDown->sizeHint().height(), 4 * ColourButton::kBoxSize);
    dropDown->close();
    EXPECT_EQ(fill->automaticAction()->text(), u"塗りつぶしなし"_qs);
    EXPECT_EQ(text->automaticAction()->text(), u"&自動"_qs);
    EXPECT_EQ(text->otherAction()->text(), u"&その他の色"_qs);
    EXPECT_EQ(text->otherAction()->toolTip(), u"その他の色"_qs);
    ASSERT_EQ(text->standardActions().size(), 10u);
    EXPECT_EQ(text->standardActions().front()->toolTip(), u"Dark Red"_qs);
    EXPECT_EQ(text->standardActions().back()->toolTip(), u"Purple"_qs);
    // Colours are COLORREF values, 0x00BBGGRR: 0x1814FF is red 255, green 20 and blue 24.
    EXPECT_EQ(text->standardActions()[1]->data().toLongLong(), 0x1814FF);
    EXPECT_EQ(text->customActions().size(), 16u);

    fill->automaticAction()->trigger();
    // Automatic differs by button: for the fill it is COLORREF(-1), which is no colour at all, for
    // text it is 0, black. The text colour is set to a standard one first, so that the later 0
    // proves a change.
    EXPECT_EQ(f.frame->fillColour(), COLORREF(-1));
    text->standardActions()[5]->trigger();
    EXPECT_EQ(f.frame->textColour(), 0x54AF00u);
    text->automaticAction()->trigger();
    EXPECT_EQ(f.frame->textColour(), 0u);

    // A changed custom colour shows after the buttons are set up again.
    f.settings.customColours[3] = 0x123456;
    f.frame->ResetColorButtons();
    EXPECT_EQ(f.ribbon()->colourButton(cmd::kLineColourButton)->customActions()[3]
                  ->data().toLongLong(),
              0x123456);
}

TEST(Ribbon, UndoIsReachedFromQuickAccessHomeAndItsKeys)
{
    RibbonFrame f;
    QAction *undo = f.frame->action(cmd::kUndo);
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(u"Ctrl+Z"_qs)));
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(u"Alt+Backspace"_qs)));
    QAction *hidden = f.ribbon()->item(u"ホーム"_qs, cmd::kUndo);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->text(), u"Undo"_qs);
    EXPECT_FALSE(hidden->isEnabled());
    ASSERT_TRUE(f.open("designer/ribbon.txt"));
    f.doc.engine().Editor().Select(f.at(0), 0);
    // Leaves a single step on the undo list, so the one undo below must both restore the width and
    // disable the command again.
    ASSERT_TRUE(f.view()->ApplyRibbonProperty(19, 4));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(hidden->isEnabled());
    EXPECT_TRUE(f.ribbon()->quickAccess()->actions().back()->isEnabled());
    f.ribbon()->quickAccess()->actions().back()->trigger();
    EXPECT_EQ(static_cast<CLinePrntObj *>(f.at(0))->m_data.m_nLineWidth, 1);
    EXPECT_FALSE(undo->isEnabled());
}

TEST(Ribbon, FontCombosShowTheSelectedStaticsFont)
{
    RibbonFrame f;
    ASSERT_TRUE(f.open("designer/ribbon.txt"));
    QComboBox *names = f.ribbon()->combo(4801);
    QComboBox *sizes = f.ribbon()->combo(4802);
    QStringList faces;
    for (int i = 0; i < names->count(); ++i)
        faces << names->itemText(i);
    EXPECT_EQ(faces, (QStringList{u"ＭＳ ゴシック"_qs, u"ＭＳ 明朝"_qs, u"その他"_qs}));
    f.doc.engine().Editor().Select(f.at(2), 0);
    f.view()->SyncFontCombos();
    EXPECT_EQ(names->currentText(), u"ＭＳ ゴシック"_qs);
    EXPECT_EQ(sizes->count(), 3);
    EXPECT_EQ(sizes->currentText(), u"10"_qs);
    EXPECT_TRUE(f.frame->action(4802)->isEnabled());
    // The frame finds the palette font by face and the size item's height.
    sizes->setCurrentIndex(2);
    CFont *twelve = f.frame->ApplyRibbonFont();
    ASSERT_NE(twelve, nullptr);
    // Pointers are compared: objects share the palette's font, so an equal copy would not do.
    EXPECT_EQ(twelve, static_cast<CStaticPrntObj *>(f.at(3))->m_data.m_pFont.get());
    // Choosing it in the combo gives the static that font in one step.
    const int step = f.doc.engine().UndoList().step;
    emit sizes->activated(2);
    EXPECT_EQ(static_cast<CStaticPrntObj *>(f.at(2))->m_data.m_pFont.get(), twelve);
    EXPECT_EQ(f.doc.engine().UndoList().step, step + 1);
}

TEST(Ribbon, OtherFontAsksForASetOfSizes)
{
    RibbonFrame f;
    ASSERT_TRUE(f.open("designer/ribbon.txt"));
    // The picker is global to the program, so it is reset with nullptr before the assertion below,
    // which could end the test early. An empty optional means cancelled.
    QStringList asked;
    // The font dialog is cancelled: nothing is added.
    designer::SetFontPicker([](QWidget *) { return std::optional<designer::PickedFont>(); });
    // Replaces the question box, which would otherwise wait for a user. The answer is 0 for No and
    // 1 for Yes.
    f.frame->askFontSet = [&](const QString &question) {
        asked << question;
        return 0;
    };
    QComboBox *names = f.ribbon()->combo(4801);
    f.doc.engine().Editor().Select(f.at(2), 0);
    names->setCurrentIndex(names->count() - 1);
    emit names->activated(names->count() - 1);
    designer::SetFontPicker(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], u"フォントサイズを一式作成 「はい」）\n１サイズのみ作成         「いいえ」"_qs);
}

// "その他" answered No: the one size picked joins the palette and the
// selected static takes it; Yes adds the set of sixteen sizes.
TEST(Ribbon, OtherFontAddsThePickedFontAndAppliesIt)
{
    RibbonFrame f;
    ASSERT_TRUE(f.open("designer/ribbon.txt"));
    designer::SetFontPicker([](QWidget *) {
        return std::optional<designer::PickedFont>({QStringLiteral("IPAGothic"), 20});
    });
    // Captured by reference, so the second round changes its answer without setting the hook
    // again.
    int answer = 0;
    f.frame->askFontSet = [&](const QString &) { return answer; };
    CShowCtrl &engine = f.doc.engine();
    // The count before adding is also the index at which the new font will stand, as
    // FontAt(before) uses below.
    const int before = engine.FontCount();
    QComboBox *names = f.ribbon()->combo(4801);
    auto *text = dynamic_cast<CStaticPrntObj *>(f.at(2));
    ASSERT_NE(text, nullptr);
    engine.Editor().Select(text, 0);
    names->setCurrentIndex(names->count() - 1);
    emit names->activated(names->count() - 1);
    EXPECT_EQ(engine.FontCount(), before + 1);
    EXPECT_EQ(text->m_data.m_pFont.get(), engine.FontAt(before));
    EXPECT_EQ(names->currentText(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(f.ribbon()->combo(4802)->currentText(), QStringLiteral("20"));
    answer = 1;
    designer::SetFontPicker([](QWidget *) {
        return std::optional<designer::PickedFont>({QStringLiteral("IPAMincho"), 10});
    });
    // The index is worked out anew because the first pick added a face to the combo; the entry for
    // other fonts is still last.
    names->setCurrentIndex(names->count() - 1);
    emit names->activated(names->count() - 1);
    // One font from the first round and sixteen from the second.
    EXPECT_EQ(engine.FontCount(), before + 17);
    designer::SetFontPicker(nullptr);
}

// Two lines of width 1 selected, width entry 7 clicked: both become width 10
// in one step; Ctrl+Z restores both and the combo shows entry 1 again.
TEST(Ribbon, LineWidthComboIsOneStepAndCtrlZTakesItBack)
{
    RibbonFrame f;
    ASSERT_TRUE(f.open("designer/ribbon.txt"));
    // Shown and activated so that the Ctrl+Z key press below is handled as a shortcut of the
    // active window.
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->activateWindow();
    FormEditor &editor = f.doc.engine().Editor();
    editor.Select(f.at(0), 0);
    editor.Select(f.at(1), 1);
    f.view()->SyncFontCombos();
    QComboBox *width = f.ribbon()->combo(130);
    ASSERT_TRUE(width->isEnabled());
    EXPECT_EQ(width->currentIndex(), 1);
    auto widthOf = [&](int i) {
        return static_cast<CLinePrntObj *>(f.at(i))->m_data.m_nLineWidth;
    };

    const int step = f.doc.engine().UndoList().step;
    width->setCurrentIndex(7);
    emit width->activated(7);
    EXPECT_EQ(widthOf(0), 10);
    EXPECT_EQ(widthOf(1), 10);
    // Two objects change but the count rises by one, so a single undo must restore both.
    EXPECT_EQ(f.doc.engine().UndoList().step, step + 1);
    EXPECT_EQ(width->currentIndex(), 7);
    EXPECT_TRUE(f.doc.isModified());

    // SyncFontCombos is not called after this; undo itself has to bring the combo back to entry 1.
    QTest::keyClick(f.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(widthOf(0), 1);
    EXPECT_EQ(widthOf(1), 1);
    EXPECT_EQ(width->currentIndex(), 1);
}

} // namespace
