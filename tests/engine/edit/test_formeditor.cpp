// The editor's operations on a form: object-level undo, the selection, and
// undo round trips of whole user actions.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"
#include "tests/engine/edit/moverecorded.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A copy of an object made by its own class, for comparing after an undo.
std::unique_ptr<CDrawObj> snapshot(CShowCtrl *engine, CDrawObj *object)
{
    // Stays null for a class without CopyFrom; expectUnchanged then fails instead of passing over
    // the object.
    std::unique_ptr<CDrawObj> copy;
    VisitPrintObject(object, [&](auto &original) {
        using T = std::remove_reference_t<decltype(original)>;
        // The lambda is compiled for every class the visitor knows, and this test drops the body
        // for those that have no CopyFrom and would not compile.
        if constexpr (requires { original.CopyFrom(original); }) {
            auto made = std::make_unique<T>(engine);
            made->CopyFrom(original);
            copy = std::move(made);
        }
    });
    return copy;
}

// A property sheet's requests: all of one dialog session join one step.
void submit(CShowCtrl &engine, PROPVALUE request)
{
    UndoHistory &history = engine.m_doc.m_undoHistory;
    // A step above the base means that an earlier request of this dialog already opened one. The
    // caller must set dialogBaseStep before the first request.
    const bool reopened = history.step != history.dialogBaseStep;
    // Stepping back lets the next request open the same number again: with base 0 and step 1 the
    // counter goes to 0, and the request records under 1 once more.
    if (reopened)
        --history.step;
    // A request that changes nothing gives its step back, which would leave the counter below the
    // records already written. Raising it again keeps them within reach of the undo.
    if (!engine.Editor().ApplyPropertyToSelection(&request) && reopened)
        ++history.step;
}

PROPVALUE request(int id, int value = 0, int subId = 0, int colour = 0)
{
    PROPVALUE p;
    p.id = id;
    p.value = value;
    p.subId = subId;
    p.colour = colour;
    return p;
}

PROPVALUE textRequest(int id, const QString &text)
{
    // Text travels in its own member, so value, subId and colour stay 0.
    PROPVALUE p = request(id);
    p.text = text;
    return p;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests compare absolute step numbers, so the history must start at step 0.
        engine.ClearUndoHistory();
        engine.m_doc.header.m_bFormLoaded = 1;
    }

    template <class T>
    T *place(T *object, RECT rect)
    {
        // The stored rectangle and the one on the page are set alike, which is right only while no
        // table shift applies. The object goes straight into the list, so unlike AddObject this
        // leaves no undo record.
        object->m_data.m_rcPrint = rect;
        object->m_rect = rect;
        engine.m_doc.m_objects.push_back(object);
        return object;
    }

    std::vector<std::unique_ptr<CDrawObj>> snapshotAll()
    {
        std::vector<std::unique_ptr<CDrawObj>> copies;
        // The copies keep list order, because expectUnchanged pairs them with the objects by
        // position.
        for (CDrawObj *object : engine.m_doc.m_objects)
            copies.push_back(snapshot(&engine, object));
        return copies;
    }

    void expectUnchanged(const std::vector<std::unique_ptr<CDrawObj>> &copies)
    {
        // The loop indexes both lists with one counter, so their lengths must agree first. A
        // failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_EQ(copies.size(), engine.m_doc.m_objects.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            ASSERT_TRUE(copies[i]);
            EXPECT_TRUE(SameObjectContent(*engine.m_doc.m_objects[i], *copies[i])) << "object " << i;
        }
    }

    CShowCtrl engine;
};

} // namespace

TEST_F(EngineTest, UndoOfADialogStepRestoresEveryFieldOfEveryObject)
{
    auto *line = place(new CLinePrntObj(&engine), RECT{0, 0, 300, -200});
    line->m_nObjectKind = kKindRect;
    line->m_data.m_nShape = 1;
    auto *text = place(new CStaticPrntObj(&engine), RECT{10, -10, 200, -60});
    text->m_data.m_strText = QStringLiteral("御請求書");
    text->m_data.m_nFrameKind = 1;
    auto *field = place(new CStrPrntObj(&engine), RECT{20, -100, 400, -140});
    field->m_data.m_strTag = QStringLiteral("Amount");
    field->m_data.m_nStyle = 2;
    auto *barcode = place(new CBarCodePrntObj(&engine), RECT{50, -300, 350, -400});
    auto *stamp = place(new CStampPrntObj(&engine), RECT{400, -10, 500, -110});
    // Taken after the fields above are set by hand, so those values are what the undo has to bring
    // back.
    const auto before = snapshotAll();

    for (CDrawObj *object : engine.m_doc.m_objects)
        engine.Editor().Select(object, 1);
    // Marks where the dialog begins; submit compares the current step with it to join the later
    // requests.
    engine.m_doc.m_undoHistory.dialogBaseStep = engine.m_doc.m_undoHistory.step;
    submit(engine, request(0, 0, 1, int(RGB(0, 128, 255))));  // frame and line colours
    submit(engine, request(1, 4));                              // page display
    submit(engine, request(85, 2));                             // cross-tab display
    submit(engine, request(19, 5));                             // line widths
    submit(engine, request(12, 1));                             // bold toggle
    submit(engine, textRequest(66, QStringLiteral("[Amount] > 0")));
    submit(engine, request(41, 1));                             // data set-up
    // An unknown property in mid-dialog takes the path in submit that has to restore the step
    // number.
    submit(engine, request(999, 1));                            // nobody has it
    PROPVALUE rect = request(5);
    rect.rect = RECT{5, -5, 95, -45};
    submit(engine, rect);

    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 1) << "one dialog, one step";
    EXPECT_EQ(line->m_data.m_crLine, RGB(0, 128, 255));
    EXPECT_EQ(text->m_data.m_crFrame, RGB(0, 128, 255));
    // The field began with style 2; the bold toggle adds 1 and leaves the other bit, giving 3.
    EXPECT_EQ(field->m_data.m_nStyle, 3);
    EXPECT_EQ(stamp->m_data.m_strCondition, QStringLiteral("[Amount] > 0"));
    EXPECT_EQ(barcode->m_rect, (RECT{5, -5, 95, -45}));
    const size_t recorded = engine.m_doc.m_undoHistory.entries.size();
    // One request writes a record for each object it changes, so a few requests on five objects
    // add up quickly.
    EXPECT_GT(recorded, 20u);

    // The result is the number of records undone, so equality shows that no record of the dialog
    // was left in another step.
    EXPECT_EQ(engine.Editor().UndoLastStep(), int(recorded));
    expectUnchanged(before);
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
}

TEST_F(EngineTest, UndoOfAMoveRestoresTableAnchoredRectangles)
{
    engine.pInfo.nTableEndShift = -500;
    auto *line = place(new CLinePrntObj(&engine), RECT{0, -520, 100, -560});
    line->m_nObjectKind = kKindRect;
    line->m_data.m_nTablePos = 1;
    line->m_bTableAnchored = 1;
    // Turns the page position into one relative to the table end: -520 - (-500) = -20. place() had
    // stored the page position unchanged, so this must come before the snapshot.
    line->SetPrintRect(0, -520, 100, -560, engine.pInfo);
    EXPECT_EQ(line->m_data.m_rcPrint, (RECT{0, -20, 100, -60}));
    auto *text = place(new CStrPrntObj(&engine), RECT{200, -10, 300, -50});
    const auto before = snapshotAll();

    engine.m_doc.m_undoHistory.OpenStep();
    testsupport::MoveRecorded(engine, engine.m_doc.m_objects, 40, -30);
    // The move is added to the relative position: -20 - 30 = -50. The field below is not anchored
    // and goes from -10 to -40.
    EXPECT_EQ(line->m_data.m_rcPrint, (RECT{40, -50, 140, -90}));
    EXPECT_EQ(text->m_data.m_rcPrint, (RECT{240, -40, 340, -80}));

    engine.Editor().UndoLastStep();
    expectUnchanged(before);
    // The page rectangle needs the shift added again: -20 - 500 = -520.
    EXPECT_EQ(line->m_rect, (RECT{0, -520, 100, -560}));
}

TEST_F(EngineTest, FreeLineMovesAndPointEditsUndo)
{
    POLYLINE_PRNT_DATA record;
    record.m_aPoints = {POINT{0, 0}, POINT{100, -50}, POINT{30, -90}};
    auto *line = new CPolyLinePrntObj(record, &engine);
    engine.m_doc.m_objects.push_back(line);
    const auto before = snapshotAll();

    engine.m_doc.m_undoHistory.OpenStep();
    // Recorded before the move, while the old position is still there to be kept.
    engine.Editor().RecordObjectChange(line, kUndoRectMoved, 0);
    line->MoveToRect(RECT{10, 10, 110, -80}, &engine);
    // The target has the size of the points' bounds, 100 by 90, so the line only shifts by 10 both
    // ways: (100, -50) becomes (110, -40).
    EXPECT_EQ(line->m_data.m_aPoints[1], (POINT{110, -40}));
    // Base and current step are made equal, so the point edit counts as the first write of a new
    // dialog and gets step 2.
    engine.m_doc.m_undoHistory.dialogBaseStep = engine.m_doc.m_undoHistory.step;
    line->SetPoints(&engine, {POINT{5, 5}, POINT{6, 6}});  // opens its own step
    EXPECT_EQ(line->m_data.m_aPoints.size(), 2u);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 2);

    engine.Editor().UndoLastStep();
    // The first undo takes back only the point edit: the shape has its three points again but is
    // still moved.
    EXPECT_EQ(line->m_data.m_aPoints[1], (POINT{110, -40}));
    engine.Editor().UndoLastStep();
    expectUnchanged(before);
    // Undoing must also use up the saved point lists, or they would pile up on the object.
    EXPECT_TRUE(line->m_pointSnapshots.empty());
}

TEST_F(EngineTest, TileMoveTakesItsMembersAlongAndUndoesTogether)
{
    auto *tile = new CTyleObject(0, 0, 0, 1000, -1000);
    // The constructor is given no engine, so it is set by hand.
    tile->m_pEngine = &engine;
    engine.m_doc.m_tiles.push_back(tile);
    auto *field = place(new CStrPrntObj(&engine), RECT{100, -100, 300, -150});
    auto *outside = place(new CStaticPrntObj(&engine), RECT{1100, -100, 1300, -150});
    // The field lies within the tile's 0 to 1000; the other object starts at 1100 and is not taken
    // in.
    tile->CollectMembers();
    ASSERT_EQ(tile->m_members, std::vector<CDrawObj *>{field});
    const auto before = snapshotAll();

    engine.m_doc.m_undoHistory.OpenStep();
    // Only the tile is recorded here, yet one undo has to return its member as well.
    engine.Editor().RecordObjectChange(tile, kUndoRectMoved, 0);
    tile->MoveToRect(RECT{200, -50, 1200, -1050}, &engine);
    // The tile moved by 200 and -50, and the member follows: 100 becomes 300, -100 becomes -150.
    EXPECT_EQ(field->m_data.m_rcPrint, (RECT{300, -150, 500, -200}));
    EXPECT_EQ(outside->m_data.m_rcPrint, (RECT{1100, -100, 1300, -150}));

    engine.Editor().UndoLastStep();
    expectUnchanged(before);
    // The snapshots cover m_objects only, and the tile is kept in m_tiles, so its rectangles are
    // compared separately.
    EXPECT_EQ(tile->m_rcTile, (RECT{0, 0, 1000, -1000}));
    EXPECT_EQ(tile->m_rect, tile->m_rcTile);
}

TEST_F(EngineTest, CreationDeletionAndOrderUndo)
{
    auto *a = new CLinePrntObj(&engine);
    auto *b = new CStaticPrntObj(&engine);
    auto *c = new CStrPrntObj(&engine);
    // Each AddObject opens a step of its own, which is why three undos are needed at the end.
    engine.Editor().AddObject(a);
    engine.Editor().AddObject(b);
    engine.Editor().AddObject(c);
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b, c}));
    EXPECT_EQ(engine.Editor().Selection(), std::vector<CDrawObj *>{c});

    // Delete b: removed, kept for the undo.
    engine.m_doc.m_undoHistory.OpenStep();
    const int index = engine.Editor().RemoveObject(b);
    EXPECT_EQ(index, 1);
    // RemoveObject writes no record itself. The index it returned goes into this one, so that the
    // undo can put b back between a and c; b must not be deleted meanwhile.
    engine.Editor().RecordObjectChange(b, kUndoDeleted, index);
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, c}));
    engine.Editor().UndoLastStep();
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b, c}));

    // Bring a to the top, then undo the order change.
    engine.m_doc.m_undoHistory.OpenStep();
    // The old position 0 is recorded before the list changes.
    engine.Editor().RecordObjectChange(a, kUndoZOrder, 0);
    // The inner release takes a off the list and the outer one gives up ownership without deleting
    // it, so the same object can be added again.
    engine.m_doc.m_objects.release(a).release();  // taken out, then put on top
    engine.m_doc.m_objects.push_back(a);
    engine.Editor().UndoLastStep();
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b, c}));

    // Undo the creations, newest first.
    engine.Editor().UndoLastStep();
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b}));
    // The undone object was the selected one and must not stay in the selection.
    EXPECT_TRUE(engine.Editor().Selection().empty());
    engine.Editor().UndoLastStep();
    engine.Editor().UndoLastStep();
    EXPECT_TRUE(engine.m_doc.m_objects.empty());
    EXPECT_EQ(engine.Editor().UndoLastStep(), 0);
}

TEST_F(EngineTest, RemovedObjectLeavesTheReferenceLists)
{
    auto *a = new CLinePrntObj(&engine);
    engine.m_doc.m_objects.push_back(a);
    engine.m_doc.locks.m_lockedObjects.push_back(a);
    // Puts the object with index 0 into group 3, so that the lock list, a group and the selection
    // all refer to it before the removal.
    engine.AddGroupSelectItems(QStringLiteral("0"), 3);
    engine.Editor().Select(a, 0);
    EXPECT_EQ(engine.Editor().RemoveObject(a), 0);
    EXPECT_TRUE(engine.m_doc.locks.m_lockedObjects.empty());
    EXPECT_TRUE(engine.m_doc.groups.m_groupSelect[3].empty());
    EXPECT_TRUE(engine.Editor().Selection().empty());
    // An object that is no longer in the list gives -1, where 0 would be a valid index.
    EXPECT_EQ(engine.Editor().RemoveObject(a), -1);
    // No undo record was written for the removal, so the test itself has to free the object.
    delete a;
}

TEST_F(EngineTest, PropertyRequestThatChangesNothingGivesTheStepBack)
{
    auto *line = place(new CLinePrntObj(&engine), RECT{0, 0, 10, -10});
    engine.Editor().Select(line, 0);
    PROPVALUE same = request(19, 1);  // the width is already 1
    EXPECT_EQ(engine.Editor().ApplyPropertyToSelection(&same), 0);
    // The step opened for the request is given back, so the user meets no undo that does nothing.
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 0);
    PROPVALUE wider = request(19, 3);
    EXPECT_EQ(engine.Editor().ApplyPropertyToSelection(&wider), 1);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 1);
}

TEST_F(EngineTest, ClearingTheFormEmptiesHistoryAndRecorders)
{
    auto *text = place(new CStaticPrntObj(&engine), RECT{0, 0, 10, -10});
    engine.m_doc.m_undoHistory.OpenStep();
    text->SetProperty(request(13, 2));
    // The old value sits in the object's own recorder while the history holds the index to it.
    // Clearing must empty both, or one would be left without the other.
    EXPECT_EQ(text->m_undo.Count(), 1);
    engine.ClearUndoHistory();
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 0);
    EXPECT_EQ(text->m_undo.Count(), 0);
    engine.ClearForm();
    EXPECT_TRUE(engine.m_doc.m_objects.empty());
    EXPECT_EQ(engine.m_doc.header.m_bFormLoaded, 0);
}


TEST(UndoStepProtocol, AStepThatRecordsNothingIsGivenBack)
{
    UndoHistory history;
    {
        UndoStep step(history);
        // The number is taken at once, on construction; the end of the block gives it back because
        // nothing was recorded.
        EXPECT_EQ(step.Number(), 1);
        EXPECT_FALSE(step.Recorded());
    }
    EXPECT_EQ(history.step, 0);
    {
        UndoStep step(history);
        // One record is enough to keep the step after the object goes out of scope.
        history.AddIndex(1, nullptr, step.Number());
        EXPECT_TRUE(step.Recorded());
    }
    EXPECT_EQ(history.step, 1);
    UndoStep none(nullptr);
    EXPECT_EQ(none.Number(), 0) << "no form, nothing to record";
}

TEST(UndoStepProtocol, ADialogSessionJoinsItsWritesAndMarksThemOnce)
{
    UndoHistory history;
    // An earlier step 1 with a record, so the dialog that follows must get number 2.
    history.OpenStep();
    history.AddIndex(3, nullptr, 1);
    history.BeginDialog();
    EXPECT_EQ(history.EndDialog(100), 0) << "a dialog that wrote nothing leaves no marker";
    history.BeginDialog();
    // Three separate UndoStep objects stand for three writes of one dialog, and each is given the
    // same number.
    for (int write = 0; write < 3; ++write) {
        UndoStep step(history);
        EXPECT_EQ(step.Number(), 2);
        history.AddIndex(9, nullptr, step.Number());
    }
    EXPECT_EQ(history.DialogStep(), 2);
    EXPECT_EQ(history.EndDialog(113), 1);
    // The marker comes last, after the writes, and carries their step number 2 with 113 as its
    // code.
    EXPECT_EQ(history.entries.back(), (UNDOINDEX{2, 113, 0, nullptr}));
    EXPECT_EQ(history.EndDialog(99), 0) << "only 100-113 are markers";
    UndoStep after(history);
    EXPECT_EQ(after.Number(), 3) << "outside a dialog each action opens its own step";
}

TEST(EditorViewSettings, UndoOfThePaperStepPutsTheViewsPaperBackOnTheForm)
{
    CShowCtrl engine;
    engine.m_doc.header.m_bFormLoaded = 1;
    EditViewSettings &view = engine.Editor().State().m_view;
    view.m_strPaperName = QStringLiteral("A4");
    view.m_nPaperWidth = 2100;
    view.m_nPaperHeight = 2970;
    {
        UndoStep step(engine.m_doc.m_undoHistory);
        // Both records must be made before the values change and share the step number, so that
        // one undo returns name and width together.
        view.m_undo.RecordString(11, &view.m_strPaperName, nullptr, step.Number());
        view.m_undo.RecordInt(11, &view.m_nPaperWidth, nullptr, step.Number());
        view.m_strPaperName = QStringLiteral("B5");
        view.m_nPaperWidth = 1820;
        // The form's copy is changed without a record of its own, so the undo can restore it only
        // from the view.
        engine.m_doc.paper.m_szPaperName = view.m_strPaperName;
        engine.m_doc.paper.m_nPaperWidth = view.m_nPaperWidth;
    }
    // Cleared first, so that the value 1 at the end can only come from the undo.
    engine.m_bLayoutChanged = 0;
    EXPECT_EQ(engine.Editor().UndoLastStep(), 2);
    EXPECT_EQ(engine.m_doc.paper.m_szPaperName, QStringLiteral("A4"));
    EXPECT_EQ(engine.m_doc.paper.m_nPaperWidth, 2100);
    EXPECT_EQ(engine.m_bLayoutChanged, 1);
}

// The rubber band finds only objects that the page shown drew; drawing marks
// them in the run, never in the form.
TEST(EditorHits, AnObjectNotDrawnOnThePageShownNeverIntersects)
{
    CShowCtrl engine;
    auto *shape = new CLinePrntObj(&engine);
    shape->m_nObjectKind = kKindRect;
    // The vertical axis points up, so the top, 500, is greater than the bottom, 100.
    shape->m_rect = RECT{100, 500, 300, 100};
    engine.m_doc.m_objects.push_back(shape);
    const RECT box = shape->m_rect;
    EXPECT_TRUE(shape->IntersectsRect(box, true)) << "the shape itself is hit";
    EXPECT_FALSE(engine.Editor().IntersectsOnPage(shape, box, true));
    // Sets the mark that drawing would set, so no page has to be painted here.
    engine.m_drawMarks.SetDrawn(*shape, true);
    EXPECT_TRUE(engine.Editor().IntersectsOnPage(shape, box, true));
    engine.m_drawMarks.SetDrawn(*shape, false);
    EXPECT_FALSE(engine.Editor().IntersectsOnPage(shape, box, true));
    // A null object counts as not hit.
    EXPECT_FALSE(engine.Editor().IntersectsOnPage(nullptr, box, true));
}
