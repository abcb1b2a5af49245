// The selection lock and its password, the kind locks of the object lock
// dialog, tile mode, and the Undo command's markers and view settings.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/base/printpassword.h"
#include "engine/edit/lockdialogs.h"
#include "engine/model/printobjs.h"

#include <optional>

namespace {

using testsupport::EditCoreTest;
using testsupport::UndoRoundTrip;

// Places in forms/editcore.txt, bottom first.
enum Place { RectA, RectB, Filled1, Filled2, Filled3, Line, Static, Text };

const QString kWrong = QStringLiteral("パスワードが違います");
const QString kAsk = QStringLiteral("ロックパスワードが設定されています。\n実行しますか？");

enum class LockCommand { Lock, Add, Unlock };

// One lock command with the state before it, the scripted replies and the state after it. An empty
// optional in typed stands for a password prompt that was cancelled.
struct LockCase {
    const char *name;
    const char *password;  // "" none; stored as a verifier unless `plain`
    bool plain;
    std::vector<int> lockedBefore;
    LockCommand command;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> typed;
    int result;
    std::vector<int> lockedAfter;
    bool wrongMessage;
    bool asked;     // the OK/Cancel question was asked
    bool prompted;  // the password was asked for
};

class SelectionLock : public EditCoreTest, public ::testing::WithParamInterface<LockCase> {};

// Runs one command with the bottom rectangle selected and compares the lock list, the messages and
// the prompts. The lists are compared in order, so an added object has to come after those already
// locked.
TEST_P(SelectionLock, AsksForThePasswordWhereOneIsSet)
{
    const LockCase &c = GetParam();
    Open("forms/editcore.txt");
    const QString password = QString::fromUtf8(c.password);
    // The password is normally stored as a verifier. The plain form is kept for the case of an
    // older file, where the typed text must still match what is stored.
    engine.m_doc.locks.m_strSelectLockPassword =
        password.isEmpty() || c.plain ? password : MakePasswordVerifier(password);
    for (int place : c.lockedBefore)
        engine.m_doc.locks.m_lockedObjects.push_back(At(place));
    Editor().Select(At(RectA), 0);
    host.answers = c.answers;
    host.passwords = c.typed;
    int result = 0;
    switch (c.command) {
    case LockCommand::Lock: result = Editor().LockSelectionCommand(); break;
    case LockCommand::Add: result = Editor().AddSelectionToLockCommand(); break;
    case LockCommand::Unlock: result = Editor().UnlockAllCommand(); break;
    }
    EXPECT_EQ(result, c.result);
    std::vector<int> locked;
    for (CDrawObj *object : engine.m_doc.locks.m_lockedObjects)
        locked.push_back(PlaceOf(object));
    EXPECT_EQ(locked, c.lockedAfter);
    EXPECT_EQ(host.MessageTexts(), c.wrongMessage ? std::vector<QString>{kWrong}
                                                  : std::vector<QString>{});
    // An ASSERT, because the first question is read right below and must exist.
    ASSERT_EQ(host.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(host.questions[0].text, kAsk);
        EXPECT_EQ(host.questions[0].buttons, QuestionButtons::OkCancel);
    }
    EXPECT_EQ(host.passwordCaptions.size(), c.prompted ? 1u : 0u);
    // Checked for a lock or an add that succeeded. A refused command returns 0, and unlocking
    // makes no promise here about the selection.
    if (result && c.command != LockCommand::Unlock) {
        EXPECT_TRUE(Editor().Selection().empty()) << "locked objects leave the selection";
    }
}

// Which prompt appears depends on the command and on what is locked already. With a password set,
// Lock asks for it if something is locked and otherwise just for OK; Add asks for OK and not for
// the password; Unlock asks for the password. Lock replaces the old list, so RectB gives way to
// RectA, while Add extends it. A cancelled prompt changes nothing and shows no message, unlike a
// wrong password. Matching is exact: neither "ABC" nor "abcd" passes for "abc".
const LockCase kLockCases[] = {
    {"lock_without_password", "", false, {RectB}, LockCommand::Lock, {}, {}, 1, {RectA},
     false, false, false},
    {"lock_with_the_right_password", "abc", false, {RectB}, LockCommand::Lock, {}, {"abc"}, 1,
     {RectA}, false, false, true},
    {"lock_with_a_wrong_password", "abc", false, {RectB}, LockCommand::Lock, {}, {"ABC"}, 0,
     {RectB}, true, false, true},
    {"lock_password_cancelled", "abc", false, {RectB}, LockCommand::Lock, {}, {std::nullopt}, 0,
     {RectB}, false, false, true},
    {"first_lock_with_a_password_asks", "abc", false, {}, LockCommand::Lock, {true}, {}, 1,
     {RectA}, false, true, false},
    {"first_lock_cancelled", "abc", false, {}, LockCommand::Lock, {false}, {}, 0, {}, false,
     true, false},
    {"add_asks_with_a_password", "abc", false, {RectB}, LockCommand::Add, {true}, {}, 1,
     {RectB, RectA}, false, true, false},
    {"add_cancelled", "abc", false, {RectB}, LockCommand::Add, {false}, {}, 0, {RectB}, false,
     true, false},
    {"add_without_password", "", false, {RectB}, LockCommand::Add, {}, {}, 1, {RectB, RectA},
     false, false, false},
    {"unlock_without_password", "", false, {RectB}, LockCommand::Unlock, {}, {}, 1, {}, false,
     false, false},
    {"unlock_with_a_wrong_password", "abc", false, {RectB, Line}, LockCommand::Unlock, {},
     {"abcd"}, 0, {RectB, Line}, true, false, true},
    {"unlock_with_the_right_password", "abc", false, {RectB}, LockCommand::Unlock, {}, {"abc"},
     1, {}, false, false, true},
    {"unlock_with_the_plain_password_of_an_older_file", "abc", true, {RectB},
     LockCommand::Unlock, {}, {"abc"}, 1, {}, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, SelectionLock, ::testing::ValuesIn(kLockCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- kind locks

TEST(LockDialog, AllFollowsTheSixKindBoxesBothWays)
{
    LockDlgLogic dialog({});
    const KindLock kinds[] = {KindLock::Rect, KindLock::Line, KindLock::FreeLine,
                              KindLock::Static, KindLock::Text, KindLock::Other};
    // The combined box must stay off through five clicks and turn on with the sixth, so it is read
    // before each click and once after the loop.
    for (KindLock kind : kinds) {
        EXPECT_FALSE(dialog.All());
        dialog.ClickKind(kind, true);
    }
    EXPECT_TRUE(dialog.All()) << "the sixth box checks 全て";
    dialog.ClickKind(KindLock::Static, false);
    EXPECT_FALSE(dialog.All());
    dialog.ClickAll(true);
    EXPECT_EQ(dialog.Flags(), (std::array<int, kKindLockCount>{1, 1, 1, 1, 1, 1}));
    dialog.ClickAll(false);
    EXPECT_EQ(dialog.Flags(), (std::array<int, kKindLockCount>{}));
    EXPECT_EQ(LockDlgLogic::KindCaption(KindLock::Other), QStringLiteral("それ以外"));
    EXPECT_EQ(LockDlgLogic::Title(), QStringLiteral("オブジェクトロック設定"));
}

// The combined box is not worked out from the flags the dialog starts with: six set flags still
// leave it off until a click changes it.
TEST(LockDialog, StartsFromTheEditorsFlagsWithAllUnchecked)
{
    LockDlgLogic dialog({1, 1, 1, 1, 1, 1});
    EXPECT_FALSE(dialog.All());
    EXPECT_TRUE(dialog.Kind(KindLock::FreeLine));
}

// The flags are in the order rectangle, line, free line, static, text, other. Starting from 1 0 1
// 0 0 1, the three clicks give 0 1 1 1 0 1.
TEST_F(EditCoreTest, TheLockDialogsOkIsOneStepThatGivesEachFlagBack)
{
    Open("forms/editcore.txt");
    const std::array<int, kKindLockCount> before{1, 0, 1, 0, 0, 1};
    // Set directly and with mixed values, so that an Undo which wrote one value to every flag
    // would be noticed.
    Editor().State().m_kindLocks = before;
    LockDlgLogic dialog(Editor().KindLocks());
    dialog.ClickKind(KindLock::Rect, false);
    dialog.ClickKind(KindLock::Line, true);
    dialog.ClickKind(KindLock::Static, true);
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    ASSERT_EQ(dialog.Apply(Editor()), 1);
    EXPECT_EQ(Editor().KindLocks(), (std::array<int, kKindLockCount>{0, 1, 1, 1, 0, 1}));
    // Three flags changed, but six entries are written: Apply records the whole set once anything
    // differs, and Undo accordingly returns 6.
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries + 6) << "all six recorded";
    EXPECT_EQ(Editor().IsObjectHidden(At(Line)), 1);
    EXPECT_EQ(Editor().IsObjectHidden(At(RectA)), 0);
    EXPECT_EQ(Editor().UndoLastStep(), 6);
    EXPECT_EQ(Editor().KindLocks(), before) << "each flag as it was, not one value for all";
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);

    LockDlgLogic unchanged(Editor().KindLocks());
    EXPECT_EQ(unchanged.Apply(Editor()), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries) << "no step for no change";
}

TEST_F(EditCoreTest, ThePasswordDialogChecksAgainstTheStoredVerifier)
{
    Open("forms/editcore.txt");
    engine.m_doc.locks.m_strSelectLockPassword = MakePasswordVerifier(QStringLiteral("鍵12"));
    PasswardLogic dialog;
    EXPECT_EQ(dialog.Caption(), QStringLiteral("パスワード"));
    EXPECT_EQ(PasswardLogic::Prompt(), QStringLiteral("設定しているパスワードを入力してください"));
    // The first part of the password must not pass for the whole.
    dialog.SetTyped(QStringLiteral("鍵1"));
    EXPECT_FALSE(dialog.Matches(Editor()));
    dialog.SetTyped(QStringLiteral("鍵12"));
    EXPECT_TRUE(dialog.Matches(Editor()));
    EXPECT_EQ(PasswardLogic(QStringLiteral("パスワード変更")).Caption(),
              QStringLiteral("パスワード変更"));
    engine.m_doc.locks.m_strSelectLockPassword.clear();
    // An empty stored password is no match for any typed text, so a caller has to skip the dialog
    // when none is set, as the lock commands do in the rows without a password.
    EXPECT_FALSE(dialog.Matches(Editor())) << "no password set matches nothing";
}

// ---------------------------------------------------------------- tiles

class Tiles : public EditCoreTest {
protected:
    // Places three tiles of 200 by 200 at x 100, 400 and 700, all with their top at -2000, with
    // gaps of 100 between them. The tests below count on these positions and on the numbers 0, 1
    // and 2.
    void SetUp() override
    {
        Open("forms/editcore.txt");
        engine.m_doc.options.m_bTileMode = 1;  // the form has a tile layout
        for (int i = 0; i < 3; ++i)
            Editor().AddTile(POINT{100 + 300 * i, -2000});
    }
    // Lists the number of each tile in the order of m_tiles. The order commands change the numbers
    // and leave the tiles in their places in that list.
    std::vector<int> Orders()
    {
        std::vector<int> orders;
        for (CTyleObject *tile : engine.m_doc.m_tiles)
            orders.push_back(tile->m_nTileNo);
        return orders;
    }
};

// Twenty millimetres are 200 units, so the tile spans 1000 to 1200 and -500 to -700. Its number is
// the count of tiles before it, 3.
TEST_F(Tiles, AddingATileGivesItTheNextOrderAndTwentyMillimetres)
{
    EXPECT_EQ(Editor().AddTile(POINT{1000, -500}), 1);
    CTyleObject *tile = engine.m_doc.m_tiles.back();
    EXPECT_EQ(tile->m_rcTile, (RECT{1000, -500, 1200, -700}));
    EXPECT_EQ(tile->m_nTileNo, 3);
}

TEST_F(Tiles, RemovingATileRenumbersTheOnesAbove)
{
    Editor().AddTile(POINT{1000, -500});
    // The caller receives ownership of the tile, which keeps its old number 1, while the two after
    // it drop from 2 and 3 to 1 and 2. An index outside the list, such as 7, gives back an empty
    // pointer.
    std::unique_ptr<CTyleObject> removed = Editor().RemoveTile(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->m_nTileNo, 1);
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(Editor().RemoveTile(7));
}

// Edges belong to the tile: x 300 and y -2200 still hit the first one, while a point one unit past
// both misses. A miss also clears an earlier pick, since the fourth row follows one that picked
// tile 1.
TEST_F(Tiles, APressOnAnEdgePicksTheTile)
{
    const struct {
        POINT point;
        int tile;
    } rows[] = {{{300, -2100}, 0},   // right edge
                {{200, -2200}, 0},   // bottom edge
                {{400, -2000}, 1},   // top-left corner of the second
                {{301, -2201}, -1},  // just outside
                {{50, -2100}, -1}};
    for (const auto &row : rows) {
        Editor().HitTestTile(row.point);
        EXPECT_EQ(Editor().State().m_nSelectedTile, row.tile) << row.point.x << "," << row.point.y;
    }
}

TEST_F(Tiles, TileModeNeedsATileLayoutAndHitTestsAnswerWithTiles)
{
    // Takes away the layout that SetUp switched on; without it, tile edit mode is refused with 0.
    engine.m_doc.options.m_bTileMode = 0;
    EXPECT_EQ(Editor().SetTileEditMode(1), 0);
    engine.m_doc.options.m_bTileMode = 1;
    ASSERT_EQ(Editor().SetTileEditMode(1), 1);
    // The point lies inside the second tile, which spans 400 to 600. The tile comes back through
    // the same pointer type as a form object, so callers tell it apart by its print type.
    CDrawObj *hit = Editor().HitTest(POINT{450, -2100});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->m_nPrintType, kPrintTile);
    EXPECT_EQ(Editor().HitTest(POINT{200, -200}), nullptr) << "objects are not tested";
}

// The pick is an index into m_tiles, and a command exchanges the numbers of the tiles. Bringing
// the first tile forward swaps 0 and 1 and gives 1 0 2; sending the third to the back gives it 0
// and raises the others, 2 1 0; sending the second backward swaps 1 and 0, 2 0 1. A command that
// changes something sets the pick to -1, so the test picks again each time.
TEST_F(Tiles, OrderCommandsReorderTilesAndClearThePickOnlyWhenTheyChangeSomething)
{
    ASSERT_EQ(Editor().SetTileEditMode(1), 1);
    // A form object is selected as well, to show that in tile mode the commands leave it alone.
    Editor().Select(At(RectA), 0);

    Editor().State().m_nSelectedTile = 2;
    Editor().BringToFront();
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Editor().State().m_nSelectedTile, 2) << "nothing changed: the pick stays";

    Editor().State().m_nSelectedTile = 0;
    Editor().BringForward();
    EXPECT_EQ(Orders(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Editor().State().m_nSelectedTile, -1);

    Editor().State().m_nSelectedTile = 2;
    Editor().SendToBack();
    EXPECT_EQ(Orders(), (std::vector<int>{2, 1, 0}));

    Editor().State().m_nSelectedTile = 1;
    Editor().SendBackward();
    EXPECT_EQ(Orders(), (std::vector<int>{2, 0, 1}));

    Editor().SendBackward();  // no tile picked
    EXPECT_EQ(Orders(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(PlaceOf(At(RectA)), RectA) << "objects keep their order in tile mode";
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty()) << "tile reorders record no undo";
}

// ---------------------------------------------------------------- undo command

class ScriptedViewRecorder : public ViewUndoRecorder {
public:
    // Notes the kind it is asked to pop and reports success without restoring anything.
    bool PopViewSetting(int kind) override
    {
        popped.push_back(kind);
        return true;
    }
    std::vector<int> popped;
};

// Two property changes made within one dialog session form one step, closed by marker 100. Undo
// asks a single question for that step and then either restores both changes or keeps them and the
// marker.
TEST_F(EditCoreTest, APropertySheetStepAsksOnceAndNoKeepsItWhole)
{
    Open("forms/editcore.txt");
    CDrawObj *rect = At(RectA);
    Editor().Select(rect, 0);
    const QString before = testsupport::FormTextOf(engine);
    {
        // The braces end the session before Undo runs, as closing the dialog would.
        UndoDialogSession session(engine.m_doc.m_undoHistory);
        PROPVALUE width;
        width.id = int(PropertyId::LineWidth);
        width.value = 7;
        ASSERT_EQ(Editor().ApplyPropertyToSelection(&width), 1);
        PROPVALUE colour;
        colour.id = int(PropertyId::Color);
        colour.subId = 2;
        colour.colour = int(RGB(10, 200, 30));
        ASSERT_EQ(Editor().ApplyPropertyToSelection(&colour), 1);
        // End returns 1 when it has written its marker; the object passed along lets the question
        // name its kind, here a rectangle.
        EXPECT_EQ(session.End(100, rect), 1);
    }
    const QString changed = testsupport::FormTextOf(engine);
    ASSERT_NE(changed, before);
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();

    DesignHostUndoAsker asker(host);
    host.answers = {false};
    EXPECT_EQ(Editor().UndoCommand(FormEditor::kDrawShapeSelect, &asker), 0);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].caption, QStringLiteral("UNDO"));
    EXPECT_EQ(host.questions[0].buttons, QuestionButtons::YesNo);
    EXPECT_EQ(host.questions[0].text,
              QStringLiteral("四角　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？"));
    EXPECT_EQ(testsupport::FormTextOf(engine), changed) << "No keeps both changes";
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.back().kind, 100) << "and the marker";

    host.answers = {true};
    // At least the two changed properties are restored. CanUndo being false afterwards shows that
    // the marker left the history with them.
    EXPECT_GE(Editor().UndoCommand(FormEditor::kDrawShapeSelect, &asker), 2);
    EXPECT_EQ(host.questions.size(), 2u) << "asked again, once";
    EXPECT_EQ(testsupport::FormTextOf(engine), before) << "Yes restores both";
    EXPECT_FALSE(Editor().CanUndo());
}

// Two ways to end up without a marker: End after no change returns 0, and a session that goes out
// of scope without End still closes the dialog state. In the second case the change already made
// stays in the history as an ordinary entry.
TEST_F(EditCoreTest, ACancelledOrUnchangedDialogLeavesNoMarker)
{
    Open("forms/editcore.txt");
    UndoHistory &history = engine.m_doc.m_undoHistory;
    {
        UndoDialogSession session(history);
        EXPECT_EQ(session.End(102), 0) << "nothing written: no marker";
    }
    {
        UndoDialogSession cancelled(history);
        Editor().Select(At(RectA), 0);
        PROPVALUE width;
        width.id = int(PropertyId::LineWidth);
        width.value = 9;
        ASSERT_EQ(Editor().ApplyPropertyToSelection(&width), 1);
    }
    EXPECT_FALSE(history.dialogOpen);
    ASSERT_FALSE(history.entries.empty());
    EXPECT_FALSE(UndoHistory::IsDialogMarker(history.entries.back().kind));
}

// Marker 100 takes its wording from the object, and an object without a kind name leaves that part
// of the sentence empty. The questions for 102, 109 and 113 depend on the number alone, so no
// object is passed.
TEST(UndoQuestions, NameTheDialogOrTheObjectKind)
{
    CStrPrntObj field(nullptr);
    field.m_nObjectKind = kKindText;
    EXPECT_EQ(UndoMarkerQuestion(100, &field),
              QStringLiteral("テキスト　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？"));
    CDataObj data;
    EXPECT_TRUE(UndoMarkerQuestion(100, &data).startsWith(QStringLiteral("　プロパティ")));
    EXPECT_EQ(UndoMarkerQuestion(102, nullptr),
              QStringLiteral("用紙設定でセットしたデータをUNDOで戻してよいですか？"));
    EXPECT_EQ(UndoMarkerQuestion(113, nullptr),
              QStringLiteral("格子設定でセットしたデータをUNDOで戻してよいですか？"));
    EXPECT_EQ(UndoMarkerQuestion(109, nullptr),
              QStringLiteral("DBとの繋ぎ設定でセットしたデータをUNDOで戻してよいですか？"));
}

// An entry of kind 11 has its saved value in the view's recorder. Popping the engine's recorder
// for it would consume the value that belongs to the older step, so both recorders are checked.
TEST_F(EditCoreTest, AKindElevenEntryPopsTheViewRecorderOnly)
{
    Open("forms/editcore.txt");
    EditState &state = Editor().State();
    UndoHistory &history = engine.m_doc.m_undoHistory;
    // An older step on the engine's own recorder must stay.
    {
        UndoStep older(history);
        state.m_undo.RecordInt(13, &engine.m_doc.paper.m_nFirstPageNumber, nullptr,
                               older.Number());
    }
    // The scripted recorder restores nothing, so the view is given beforehand the paper that a
    // real pop would have left there. Undo then has to copy it into the document.
    state.m_view.m_strPaperName = QStringLiteral("B5");
    state.m_view.m_nPaperWidth = 1820;
    {
        UndoStep paper(history);
        history.AddIndex(11, nullptr, paper.Number());  // the view's recorder saved its paper
    }
    // Cleared so that the 1 checked below can come from nothing but the Undo.
    engine.m_bLayoutChanged = 0;
    ScriptedViewRecorder view;
    DesignHostUndoAsker asker(host);
    EXPECT_EQ(Editor().UndoCommand(FormEditor::kDrawShapeSelect, &asker, &view), 1);
    EXPECT_EQ(view.popped, (std::vector<int>{11}));
    EXPECT_EQ(state.m_undo.Count(), 1) << "the engine's recorder is untouched";
    EXPECT_EQ(engine.m_doc.paper.m_szPaperName, QStringLiteral("B5")) << "the paper applies";
    EXPECT_EQ(engine.m_doc.paper.m_nPaperWidth, 1820);
    EXPECT_EQ(engine.m_bLayoutChanged, 1);
    // The older step's entry is still there, matching the one value left in the engine's recorder.
    EXPECT_EQ(history.entries.size(), 1u);
}

TEST_F(EditCoreTest, UndoDoesNothingWhileAFreeLineIsDrawnAndNothingAfterASave)
{
    Open("forms/editcore.txt");
    Editor().Select(At(Text), 0);
    {
        UndoStep step(engine.m_doc.m_undoHistory);
        Editor().MoveSelectionBy(0, 25);
    }
    ASSERT_TRUE(Editor().CanUndo());
    DesignHostUndoAsker asker(host);
    // The same step is refused under the free line tool and remains available, so the tool passed
    // in decides, not the history.
    EXPECT_EQ(Editor().UndoCommand(FormEditor::kDrawShapeFreeLine, &asker), 0);
    EXPECT_TRUE(Editor().CanUndo());
    engine.ClearUndoHistory();  // what writing the form does
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(Editor().UndoCommand(FormEditor::kDrawShapeSelect, &asker), 0);
}

// ---------------------------------------------------------------- tables

TEST_F(EditCoreTest, UndoingANewMainCrossTableLetsTheFormTakeATableAgain)
{
    Open("crosstable/cross.qvf");
    CDrawObj *cross = engine.m_doc.m_pCrossTables[0];
    ASSERT_TRUE(cross);
    // The table is taken out but not destroyed: the same pointer is added again below.
    ASSERT_GE(Editor().RemoveObject(cross), 0);
    // Forgets the removal, so that adding the table is the one step left to undo.
    engine.ClearUndoHistory();
    {
        UndoStep step(engine.m_doc.m_undoHistory);
        Editor().AddCrossTable(cross, 0);
    }
    EXPECT_EQ(engine.m_doc.m_bHasTable, 1);
    EXPECT_EQ(Editor().UndoLastStep(), 1);
    EXPECT_EQ(engine.m_doc.m_pCrossTables[0], nullptr);
    // The table flag has to fall back to 0 together with the pointer. Otherwise the form would
    // still count as having a table, and the table tool's press below could not go through without
    // a message.
    EXPECT_EQ(engine.m_doc.m_bHasTable, 0);
    int shape = FormEditor::kDrawShapeTable;
    POINT point{100, -100};
    EXPECT_TRUE(Editor().ToolMouseDown(shape, point));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EditCoreTest, ANewTableGoesToTheBottomAndItsUndoTakesItFromThere)
{
    Open("forms/objects.txt");
    CDrawObj *table = engine.m_doc.m_pTable;
    ASSERT_TRUE(table);
    // The answer 0 is the place the table was taken from, the bottom of the list.
    ASSERT_EQ(Editor().RemoveObject(table), 0);
    engine.ClearUndoHistory();
    UndoRoundTrip trip(engine);
    // No step is opened around this call, unlike AddCrossTable in the test above, and one Undo
    // still takes the table back.
    Editor().AddTable(table);
    EXPECT_EQ(At(0), table);
    EXPECT_EQ(engine.m_doc.m_pTable, table);
    EXPECT_EQ(engine.m_doc.m_bHasTable, 1);
    EXPECT_TRUE(trip.Check());
    // Check has undone the step by now, so the pointer and the flag must both be back to empty.
    EXPECT_EQ(engine.m_doc.m_pTable, nullptr);
    EXPECT_EQ(engine.m_doc.m_bHasTable, 0);
    EXPECT_EQ(FormEditor::TableCaptions(3), (QStringList{"1", "2", "3"}));
}

} // namespace
