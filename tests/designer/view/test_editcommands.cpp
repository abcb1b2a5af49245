/*
 * Drives the editor's commands through a real view and document, then checks the object list, the
 * undo position, the modified flag and the events sent to the frame. Most tests build a
 * CommandView, which opens a form and connects the view's callbacks to the document, then select
 * an object and send a key, a click or a command id. Dialogs are answered by hooks that receive
 * the built dialog, fill its fields and return whether it was accepted. The Excel hooks and the
 * system clipboard are shared by the whole process, so tests that set those hooks must clear them
 * afterwards.
 */
#include "designer/view/controlformdialog.h"
#include "designer/view/editmenus.h"
#include "designer/view/fukusyadialog.h"
#include "designer/view/kqeditorview.h"

#include "designer/app/kqeditordoc.h"
#include "engine/base/diagnostics.h"
#include "engine/model/drawobj.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/gui.h"
#include "ui/excel/exceldialogs.h"
#include "ui/run/controlformdialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using designer::CKQEditorView;
using designer::ContextSituation;
namespace Menu = designer::ContextMenu;

// Command ids as RunCommand and CommandEnabled take them. They are written out here, so a change
// of an id in the view has to be repeated in this list.
constexpr int kDelete = 57632;
constexpr int kCopy = 57634;
constexpr int kPaste = 57637;
constexpr int kDuplicate = 32948;
constexpr int kSave = 57603;
constexpr int kClose = 57602;
constexpr int kAlignRight = 32808;
// Codes the view passes as the first argument of notifyFrame; CommandView records them in events.
constexpr int kEventPasted = 2;
constexpr int kEventClosed = 16;
constexpr int kEventRefreshFolder = 17;

// Objects of the in-place fixture, bottom first.
enum Place { Heading, TwoLines, Sum, Price, Total };

// The in-place fixture in a document, the view wired to it as the frame wires it.
struct CommandView {
    QTemporaryDir dir;
    // The order of these members matters: the view is built on the engine that doc provides, so
    // doc has to be declared above it and is destroyed after it. The folder stands first and
    // therefore outlasts both.
    designer::CKQEditorDoc doc;
    CKQEditorView view{doc.engine()};
    // What the engine has to say goes here, not to a message box.
    CollectingDiagnostics said;
    // A constructor cannot use the ASSERT macros, so the outcome of opening is kept here and each
    // test asserts it before touching an object.
    bool opened = false;
    std::vector<int> events;
    QStringList questions;
    // The reply given to every question: true is yes, false is no. Set it before running the
    // command that asks.
    bool answer = true;

    // Diagnostics are redirected before the form opens, so that messages from reading it are
    // caught too. The callbacks come last, after the first paint, which leaves events empty of
    // anything the set-up itself reports.
    CommandView()
    {
        engine().SetDiagnostics(&said);
        view.resize(600, 500);
        opened = testsupport::OpenFormFixture(engine(), dir, "forms/inplace.txt") == 1;
        doc.setFormPath(dir.filePath(QStringLiteral("fixture.qvf")));
        view.SetPaper();
        view.setZoom(100);
        view.show();
        view.renderViewport();
        view.notifyFrame = [this](int code, int) { events.push_back(code); };
        view.modified = [this] { doc.SetModifiedFlag(true); };
        view.saveDocument = [this] { return doc.OnSaveDocument(doc.formPath()); };
        view.documentModified = [this] { return doc.isModified(); };
        view.documentPath = [this] { return doc.formPath(); };
        // Plays the frame's part in closing: without it the document would keep its path and
        // modified flag after the view has let go of the form.
        view.documentClosed = [this] {
            doc.SetModifiedFlag(false);
            doc.setFormPath(QString());
        };
        // Caption and text are joined with a bar, so one string comparison checks both.
        view.answerQuestion = [this](const QString &caption, const QString &text) {
            questions << caption + u'|' + text;
            return answer;
        };
    }
    CShowCtrl &engine() { return doc.engine(); }
    // The index is not checked and must be below count(). New objects go to the end, so
    // at(before), with before taken from count() ahead of a command, is the first object that
    // command added.
    CDrawObj *at(int index) { return engine().FormObjects().pointers()[size_t(index)]; }
    size_t count() { return engine().FormObjects().size(); }
    // The current position in the undo list; a command that makes one step raises it by one,
    // however many objects it adds.
    int steps() { return engine().UndoList().step; }
    void select(Place place) { engine().Editor().Select(at(place), 0); }
    // Takes form coordinates and clicks the pixel they map to, so the point the view stores can
    // differ slightly from the one given here.
    void rightClick(QPoint form)
    {
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.formToClient(form));
    }
};

// ChooseContextMenu depends on the situation passed in, so no view is needed. The combined rows
// fix which condition wins when two of them hold.
TEST(ContextMenu, TheSituationChoosesTheMenu)
{
    auto one = [](int printType) {
        ContextSituation s;
        s.selected = 1;
        s.printType = printType;
        return s;
    };
    auto none = [](int layout, bool tiles) {
        ContextSituation s;
        s.layoutMode = layout;
        s.tileMode = tiles;
        return s;
    };
    // A shape is selected as well, which alone would give the object menu; the row shows that
    // drawing a free line overrides the selection.
    ContextSituation drawing = one(1);
    drawing.freeLineDrawing = true;
    ContextSituation hand = none(0, false);
    hand.handOrZoomTool = true;
    // The type says grid, but with three objects selected the count decides and the object menu is
    // chosen.
    ContextSituation several = one(8);
    several.selected = 3;
    const struct Row {
        const char *name;
        ContextSituation situation;
        int menu;
    } rows[] = {
        {"free line being drawn", drawing, Menu::kNone},
        {"hand or zoom tool", hand, Menu::kHandZoom},
        {"a data object", one(0), Menu::kNone},
        {"a shape", one(1), Menu::kObjects},
        {"a static", one(5), Menu::kObjects},
        {"a stamp", one(13), Menu::kObjects},
        {"a grid", one(8), Menu::kGrid},
        {"a table", one(9), Menu::kTable},
        {"a cross table", one(11), Menu::kTable},
        {"a chart", one(10), Menu::kChart},
        {"a tile", one(12), Menu::kTile},
        {"several objects, a grid among them", several, Menu::kObjects},
        {"nothing, tile mode", none(2, true), Menu::kTile},
        {"nothing, ladder form", none(2, false), Menu::kLadder},
        {"nothing, sticker form", none(1, false), Menu::kSticker},
        {"nothing, normal form", none(0, false), Menu::kForm},
        {"nothing, cross-tab form", none(4, false), Menu::kForm},
    };
    for (const Row &row : rows) {
        // Adds the row's name to a failure, since the compared menu numbers alone would not tell
        // which case broke.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(designer::ChooseContextMenu(row.situation), row.menu);
    }
}

// Menus are compared by command id. 32838 is on the ladder menu but not the sticker one, 32822 is
// the reverse, and 32800 is on the sticker and plain menus but not on the ladder menu.
TEST(ContextMenu, FormMenusDifferByLayout)
{
    auto ids = [](int menu) {
        std::vector<int> found;
        for (const designer::MenuItem &item : designer::ContextMenuItems(menu))
            found.push_back(item.id);
        return found;
    };
    auto has = [](const std::vector<int> &list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    const auto ladder = ids(Menu::kLadder);
    const auto sticker = ids(Menu::kSticker);
    const auto plain = ids(Menu::kForm);
    EXPECT_TRUE(has(ladder, 32838) && has(ladder, 7001) && !has(ladder, 32822));
    EXPECT_FALSE(has(ladder, 32800));
    EXPECT_TRUE(has(sticker, 32822) && has(sticker, 32800) && !has(sticker, 32838));
    EXPECT_TRUE(!has(plain, 32822) && has(plain, 32800) && has(plain, 32864));
    // The group frame is the ribbon's; the object menu does not offer it.
    EXPECT_FALSE(has(ids(Menu::kObjects), 133));
    EXPECT_FALSE(has(ladder, 32805));
    // Compares the whole list, so an added entry or a changed order fails as well.
    EXPECT_EQ(ids(Menu::kTile), (std::vector<int>{kDelete, 32967}));
}

TEST(ContextMenu, ARightClickShowsTheObjectMenuWithUnbuiltCommandsDisabled)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.select(Price);
    std::map<int, bool> shown;
    // Receives the finished menu in place of showing it. The enabled states are copied into a map
    // by the command id kept in each action's data, because the menu need not outlive this call;
    // separators carry no command and are left out.
    v.view.showContextMenu = [&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (!action->isSeparator())
                shown[action->data().toInt()] = action->isEnabled();
        }
    };
    const QPoint at = v.view.formToClient(QPoint(300, -1050));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, v.view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(v.view.viewport(), &event);
    EXPECT_EQ(v.view.lastContextMenu(), Menu::kObjects);
    // at() throws for an id that is not on the menu, so these lines check that the entry is
    // present as well as its state.
    EXPECT_TRUE(shown.at(kCopy));
    EXPECT_TRUE(shown.at(kDelete));
    EXPECT_FALSE(shown.at(kPaste));      // nothing copied yet
    EXPECT_TRUE(shown.at(32801));        // the property sheet
    EXPECT_EQ(shown.count(133), 0u);     // the group frame is not on this menu
}

// The copy goes to the latest right click, and the paste uses that point up. A further paste
// therefore has nothing to aim at and is placed relative to the previous copy.
TEST(EditCommands, TwoRightClicksAndOnePastePasteAtTheSecondPointSnapped)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.view.setGridShown(true);
    v.view.renderViewport();  // the snap lines come from the painted grid
    v.select(Heading);
    QTest::keyClick(&v.view, Qt::Key_C, Qt::ControlModifier);
    v.rightClick(QPoint(300, -1600));
    v.rightClick(QPoint(1012, -1789));
    // The point of the second click, as far as pixels tell it.
    const QPoint second = v.view.clientToForm(v.view.formToClient(QPoint(1012, -1789)));
    EXPECT_EQ(v.view.lastRightClickPoint(), second);
    const size_t before = v.count();
    const int steps = v.steps();
    QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(v.count(), before + 1);
    // The copy's top-left corner on the nearest 5 mm line of each axis.
    EXPECT_EQ(v.at(int(before))->NormalRect().left, 1000);
    EXPECT_EQ(v.at(int(before))->NormalRect().top, -1800);
    EXPECT_EQ(v.steps(), steps + 1);
    EXPECT_EQ(v.events.back(), kEventPasted);
    EXPECT_TRUE(v.doc.isModified());
    EXPECT_EQ(v.view.lastRightClickPoint(), QPoint());
    // The next paste has no point: it cascades 4 mm right and down of the last.
    QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(v.count(), before + 2);
    // 4 mm is 40 units: 1000 + 40 = 1040, and downwards -1800 - 40 = -1840.
    EXPECT_EQ(v.at(int(before) + 1)->NormalRect().left, 1040);
    EXPECT_EQ(v.at(int(before) + 1)->NormalRect().top, -1840);
}

TEST(EditCommands, DeleteThenCtrlZBringsTheObjectBack)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.select(Price);
    CDrawObj *price = v.at(Price);
    const size_t before = v.count();
    QTest::keyClick(&v.view, Qt::Key_Delete);
    EXPECT_EQ(v.count(), before - 1);
    EXPECT_TRUE(v.doc.isModified());
    QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(v.count(), before);
    // Compares addresses, not contents: undo has to put back the same object, at its old place in
    // the drawing order, so the deleted object must stay alive while the undo list can still
    // restore it.
    EXPECT_EQ(v.at(Price), price);
}

TEST(EditCommands, DeleteWaitsWhileAFreeLineIsDrawn)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.select(Price);
    v.engine().Editor().State().m_nDrawShape = FormEditor::kDrawShapeFreeLine;
    EXPECT_FALSE(v.view.CommandEnabled(kDelete));
    const size_t before = v.count();
    // Runs the command although it is reported as disabled, because a key or a caller can reach it
    // without asking first; the command itself has to refuse too.
    v.view.RunCommand(kDelete);
    EXPECT_EQ(v.count(), before);
}

TEST(EditCommands, CopyAndPasteGoToAnOpenEditBox)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.select(Heading);
    v.view.EditInPlace(5, 0);
    ASSERT_NE(v.view.inPlaceEditBox(), nullptr);
    const size_t before = v.count();
    // The whole text is selected: Copy takes the characters, not the object.
    EXPECT_TRUE(v.view.CommandEnabled(kPaste));
    v.view.RunCommand(kCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("見出し"));
    // The editor keeps copied objects in a clipboard of its own, apart from the system's. It stays
    // empty because the characters were taken, not the object.
    EXPECT_TRUE(v.engine().Editor().State().m_clipboard.empty());
    v.view.RunCommand(kPaste);
    EXPECT_EQ(v.count(), before);
    ASSERT_NE(v.view.inPlaceEditBox(), nullptr);
    // The pasted text replaces the selected whole text, so the box reads the same as before
    // instead of holding the heading twice.
    EXPECT_EQ(v.view.inPlaceEditBox()->text(), QStringLiteral("見出し"));
}

TEST(EditCommands, AFormatCommandEndsTheEditAndMarksTheDocument)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.select(Sum);
    v.view.EditInPlace(5, 0);
    ASSERT_NE(v.view.inPlaceEditBox(), nullptr);
    // The command has to close the edit box before it changes the object, and the alignment is
    // then read from the object itself, where 2 means right.
    v.view.RunCommand(kAlignRight);
    EXPECT_EQ(v.view.inPlaceEditBox(), nullptr);
    EXPECT_EQ(static_cast<CStaticPrntObj *>(v.at(Sum))->m_data.m_nHAlign, 2);
    EXPECT_TRUE(v.doc.isModified());
}

TEST(EditCommands, DuplicateShowsTheDialogAndKeepsItsSettings)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.select(Price);
    int opened = 0;
    // Runs for the first duplication: it finds 3 copies offered, sets 2 and the right-hand
    // direction, and accepts. The view must keep these values for the next opening.
    v.view.runDuplicateDialog = [&](designer::CFukusya &dialog) {
        ++opened;
        // A text field: the link box shows, checked; one object: no step radios.
        EXPECT_TRUE(dialog.textLinkBox()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.textLinkBox()->isChecked());
        EXPECT_FALSE(dialog.areaButton()->isEnabled());
        if (opened == 1) {
            EXPECT_EQ(dialog.copiesBox()->value(), 3);
            dialog.copiesBox()->setValue(2);
            dialog.rightButton()->setChecked(true);
        } else {
            EXPECT_EQ(dialog.copiesBox()->value(), 2);
            EXPECT_TRUE(dialog.rightButton()->isChecked());
        }
        return true;
    };
    const size_t before = v.count();
    const int steps = v.steps();
    v.view.RunCommand(kDuplicate);
    EXPECT_EQ(v.count(), before + 2);
    // Two copies, but one undo step, so a single undo removes both.
    EXPECT_EQ(v.steps(), steps + 1);
    EXPECT_EQ(v.view.duplicateSettings().copies, 2);
    EXPECT_EQ(v.view.duplicateSettings().direction, 1);
    // Selects the one field again, so the second run does not depend on what the first left
    // selected.
    v.select(Price);
    v.view.runDuplicateDialog = [&](designer::CFukusya &dialog) {
        ++opened;
        EXPECT_EQ(dialog.copiesBox()->value(), 2);
        return false;
    };
    v.view.RunCommand(kDuplicate);
    EXPECT_EQ(opened, 2);
    // The cancelled run adds nothing: the count still shows the two copies from the accepted one.
    EXPECT_EQ(v.count(), before + 2);
}

TEST(FukusyaDialog, SpinsStayInRangeAndDefaultsRestore)
{
    DuplicateValues last;
    last.copies = 1;
    last.offset = 99;
    // Opened for three objects and without text linking, the opposite of the duplicate test: the
    // link box is hidden and the area button can be used.
    designer::CFukusya dialog(last, 3, false);
    EXPECT_FALSE(dialog.textLinkBox()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.areaButton()->isEnabled());
    // The dialog starts at the lower limit for copies, 1, and the upper limit for the offset, 99;
    // a step outwards leaves each value where it is.
    dialog.copiesBox()->stepDown();
    EXPECT_EQ(dialog.copiesBox()->value(), 1);
    dialog.offsetBox()->stepUp();
    EXPECT_EQ(dialog.offsetBox()->value(), 99);
    dialog.largestButton()->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("defaults")),
                      Qt::LeftButton);
    // Compares with freshly built values, so the button has to restore the radio choice along with
    // both numbers.
    EXPECT_EQ(dialog.values(), DuplicateValues{});
}

TEST(FileCommands, SavingANewFileRefreshesTheFolderOnce)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    // Points the document at a name that is not on disk yet, which is what makes the first save
    // count as a new file.
    v.doc.setFormPath(v.dir.filePath(QStringLiteral("new.qvf")));
    v.doc.SetModifiedFlag(true);
    v.view.RunCommand(kSave);
    EXPECT_TRUE(QFile::exists(v.dir.filePath(QStringLiteral("new.qvf"))));
    EXPECT_FALSE(v.doc.isModified());
    EXPECT_EQ(std::count(v.events.begin(), v.events.end(), kEventRefreshFolder), 1);
    v.view.RunCommand(kSave);
    // Still 1 after the second save: the file now exists, the folder's list has not changed, and
    // no further refresh is sent.
    EXPECT_EQ(std::count(v.events.begin(), v.events.end(), kEventRefreshFolder), 1);
}

TEST(FileCommands, CloseAsksOnlyForAChangedForm)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.view.RunCommand(kClose);
    // The freshly opened fixture is unmodified, so closing goes through without a question.
    EXPECT_TRUE(v.questions.isEmpty());
    EXPECT_FALSE(v.view.formLoaded());
    EXPECT_EQ(v.events.back(), kEventClosed);
    EXPECT_TRUE(v.doc.formPath().isEmpty());
}

TEST(FileCommands, CloseAnsweredNoDiscardsTheChanges)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.doc.SetModifiedFlag(true);
    v.answer = false;
    v.view.RunCommand(kClose);
    EXPECT_EQ(v.questions, QStringList{QStringLiteral(
                               "データの更新|データが変更されています。保存してもいいですか？")});
    EXPECT_FALSE(v.view.formLoaded());
    // The fixture's documentClosed callback clears the flag, so false here shows that the close
    // was carried through and not broken off.
    EXPECT_FALSE(v.doc.isModified());
}

TEST(FileCommands, ACloseWhoseSaveFailsKeepsTheFormOpenAndModified)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    // A folder that cannot be written: read-only, and for a user who may
    // write anyway (root) a plain file standing where the folder should be.
    const QString folder = v.dir.filePath(QStringLiteral("locked"));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile::setPermissions(folder, QFile::ReadOwner);
    v.doc.setFormPath(folder + QStringLiteral("/form.qvf"));
    v.doc.SetModifiedFlag(true);
    v.answer = true;
    v.view.RunCommand(kClose);
    EXPECT_EQ(v.questions.size(), 1);
    EXPECT_TRUE(v.view.formLoaded());
    EXPECT_TRUE(v.doc.isModified());
    // The close stops at the failed save: no closed event may go out, or the frame would drop a
    // form whose changes exist nowhere else.
    EXPECT_EQ(std::count(v.events.begin(), v.events.end(), kEventClosed), 0);
    EXPECT_EQ(v.doc.formPath(), folder + QStringLiteral("/form.qvf"));
}

} // namespace

namespace {

// The dialog hooks are shared: each test puts them back.
struct ExcelHooksReset {
    // A destructor also runs when an ASSERT leaves the test early. The hooks capture local
    // variables by reference, so one left in place would refer to dead variables when a later test
    // opens the same dialog.
    ~ExcelHooksReset()
    {
        designer::ExcelDialogHooks::runPasteCellSize = nullptr;
        designer::ExcelDialogHooks::runExcelTemplate = nullptr;
        designer::ExcelDialogHooks::runSwitchForm = nullptr;
        designer::ExcelDialogHooks::runMultiPage = nullptr;
    }
};

TEST(EditCommands, ClipboardTextLandsAtTheRightClickPointInOneStep)
{
    ExcelHooksReset reset;
    CommandView v;
    ASSERT_TRUE(v.opened);
    QGuiApplication::clipboard()->setText(QStringLiteral("品名\t数量\r\n"));
    v.rightClick(QPoint(200, -1600));
    // Read before the first run and compared after the second: a cancelled paste must leave the
    // click point for the next attempt.
    const QPoint point = v.view.lastRightClickPoint();
    const size_t before = v.count();
    const int steps = v.steps();
    // The cell size is asked first: Cancel pastes nothing and makes no step.
    int asked = 0;
    designer::ExcelDialogHooks::runPasteCellSize = [&](CExcelPastIni &dialog) {
        ++asked;
        EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("8"));
        return false;
    };
    v.view.RunCommand(32864);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(v.count(), before);
    EXPECT_EQ(v.steps(), steps);
    EXPECT_FALSE(v.doc.isModified());
    // Width 2 (the chequer button) and height 20 points: 40 by 71 units.
    designer::ExcelDialogHooks::runPasteCellSize = [&](CExcelPastIni &dialog) {
        ++asked;
        QTest::mouseClick(dialog.chequerButton(), Qt::LeftButton);
        dialog.heightEdit()->setText(QStringLiteral("20"));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    v.view.RunCommand(32864);
    EXPECT_EQ(asked, 2);
    // The line holds two cells separated by a tab, which gives two objects; the line break at the
    // end adds no empty third one.
    ASSERT_EQ(v.count(), before + 2);
    const RECT cell = v.at(int(before))->NormalRect();
    EXPECT_EQ(cell.left, point.x());
    EXPECT_EQ(cell.top, point.y());
    EXPECT_EQ(cell.right - cell.left, 40);
    // 20 points are 20/72 inch, or 7.06 mm, which is 70.6 units of 0.1 mm and rounds to 71. The
    // top is the larger number because y falls down the page.
    EXPECT_EQ(cell.top - cell.bottom, 71);
    EXPECT_EQ(v.steps(), steps + 1);
    EXPECT_TRUE(v.doc.isModified());
}

// Text copied from a spreadsheet on Linux ends its rows with LF, from one on
// Windows with CR LF: either gives one static per cell, row under row.
TEST(EditCommands, ClipboardRowsEndAtLfAsAtCrLf)
{
    ExcelHooksReset reset;
    designer::ExcelDialogHooks::runPasteCellSize = [](CExcelPastIni &dialog) {
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    // The third text mixes both endings, so the row end has to be recognised line by line and not
    // once for the whole text. Each pass builds a new view and starts from the same form.
    for (const char *text : {"品名\t数量\n鉛筆\t3\n", "品名\t数量\r\n鉛筆\t3\r\n",
                             "品名\t数量\r\n鉛筆\t3\n"}) {
        SCOPED_TRACE(text);
        CommandView v;
        ASSERT_TRUE(v.opened);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        v.rightClick(QPoint(200, -1600));
        const size_t before = v.count();
        v.view.RunCommand(32864);
        // Two rows of two cells; the final line end must not add a row.
        ASSERT_EQ(v.count(), before + 4);
        QStringList texts;
        for (size_t i = before; i < v.count(); ++i)
            if (const auto *text = dynamic_cast<const CStaticPrntObj *>(v.at(int(i))))
                texts << text->m_data.m_strText;
        EXPECT_EQ(texts, (QStringList{"品名", "数量", "鉛筆", "3"}));
        EXPECT_EQ(v.at(int(before))->NormalRect().top, v.at(int(before) + 1)->NormalRect().top);
        // Lower on the page means a smaller y, so the second row's top is less than the first's.
        EXPECT_LT(v.at(int(before) + 2)->NormalRect().top, v.at(int(before))->NormalRect().top);
    }
}

TEST(EditCommands, DoubleClickOnAnExcelTemplateFormOpensItsDialog)
{
    ExcelHooksReset reset;
    QTemporaryDir dir;
    designer::CKQEditorDoc doc;
    CKQEditorView view{doc.engine()};
    view.resize(600, 500);
    // CommandView opens a different form, so this test builds its own document and view and
    // connects just the callback it checks.
    ASSERT_EQ(testsupport::OpenFormFixture(doc.engine(), dir, "forms/exceltemplate.txt"), 1);
    doc.setFormPath(dir.filePath(QStringLiteral("fixture.qvf")));
    view.SetPaper();
    view.setZoom(100);
    view.show();
    view.modified = [&] { doc.SetModifiedFlag(true); };
    int opened = 0;
    bool accept = false;
    designer::ExcelDialogHooks::runExcelTemplate = [&](CExcelTempDlg &dialog) {
        ++opened;
        EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("請求書.xlsx"));
        EXPECT_EQ(dialog.sheetCombo()->currentText(), QStringLiteral("2"));
        if (accept) {
            dialog.productionEdit()->setText(QStringLiteral("/srv/templates"));
            dialog.accept();
        }
        return accept;
    };
    const QPoint at = view.formToClient(QPoint(300, -300));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(doc.isModified());
    // The hook holds this variable by reference, so the same double click is now answered with OK.
    accept = true;
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.engine().m_doc.control.m_strXslTmpOperatPath, QStringLiteral("/srv/templates"));
    // Accepting does more than mark the document: the engine is also told that its data have to be
    // loaded again.
    EXPECT_EQ(doc.engine().m_bDataReloadNeeded, 1);
}

TEST(EditCommands, DoubleClickOnASwitchOrMultiPageFormOpensItsDialog)
{
    ExcelHooksReset reset;
    int switchRuns = 0, multiRuns = 0;
    bool accept = false;
    designer::ExcelDialogHooks::runSwitchForm = [&](rundialogs::CSwitchFormDlg &dialog) {
        ++switchRuns;
        if (accept) {
            dialog.state().defaultForm = QStringLiteral("b");
            dialog.defaultBox()->setEditText(QStringLiteral("b"));
            dialog.accept();
        }
        return accept;
    };
    designer::ExcelDialogHooks::runMultiPage = [&](rundialogs::CMultiPageFormDlg &) {
        ++multiRuns;
        return false;
    };
    // Both forms get the same double click, and the two counters show which dialog it opened. The
    // document and view are built anew in each pass.
    for (const char *fixture : {"hosts/switch.txt", "run/switchform/multi.txt"}) {
        QTemporaryDir dir;
        designer::CKQEditorDoc doc;
        CKQEditorView view{doc.engine()};
        view.resize(600, 500);
        ASSERT_EQ(testsupport::OpenFormFixture(doc.engine(), dir, fixture), 1) << fixture;
        doc.setFormPath(dir.filePath(QStringLiteral("fixture.qvf")));
        view.SetPaper();
        view.setZoom(100);
        view.show();
        view.modified = [&] { doc.SetModifiedFlag(true); };
        const QPoint at = view.formToClient(QPoint(300, -300));
        accept = false;
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(doc.isModified()) << fixture;
        // Type 1 is the switch form, whose hook can accept. The multi-page form is tested with
        // Cancel alone.
        if (doc.engine().m_doc.control.m_nCtrlFormType == 1) {
            accept = true;
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(doc.isModified());
            // The name was entered as b; the form extension is added when the dialog's values are
            // stored.
            EXPECT_EQ(doc.engine().m_doc.control.m_strDefaultForm, QStringLiteral("b.qvf"));
            EXPECT_EQ(doc.engine().m_bDataReloadNeeded, 1);
        }
    }
    // Two runs for the switch form, one cancelled and one accepted, and a single cancelled run for
    // the multi-page form.
    EXPECT_EQ(switchRuns, 2);
    EXPECT_EQ(multiRuns, 1);
}

TEST(EditCommands, GroupFrameOpenAndImport)
{
    CommandView v;
    ASSERT_TRUE(v.opened);
    v.select(Heading);
    // One object is not enough for a group frame; the command works once Sum is added to the
    // selection.
    EXPECT_FALSE(v.view.CommandEnabled(133));
    v.engine().Editor().Select(v.at(Sum), 1);
    const size_t before = v.count();
    v.view.RunCommand(133);
    ASSERT_EQ(v.count(), before + 1);
    // The frame is appended as the last object. It spans -200 to -800, which is 600 units or 60 mm
    // in height.
    const RECT frame = v.at(int(before))->NormalRect();
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, -200);
    EXPECT_EQ(frame.bottom, -800);
    // Open and import ask the folder pane (event 20), with or without a form.
    for (int id : {57601, 32819}) {
        // Cleared for each command, so the comparison below demands exactly one event from it and
        // nothing left from the group frame.
        v.events.clear();
        EXPECT_TRUE(v.view.CommandEnabled(id));
        v.view.RunCommand(id);
        EXPECT_EQ(v.events, std::vector<int>{20});
    }
}

} // namespace
