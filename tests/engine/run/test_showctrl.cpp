// The engine object: owning and resetting a form, object-level undo, and
// undo round trips of whole user actions.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A copy of an object made by its own class, for comparing after an undo.
std::unique_ptr<CDrawObj> snapshot(CShowCtrl *engine, CDrawObj *object)
{
    std::unique_ptr<CDrawObj> copy;
    VisitPrintObject(object, [&](auto &original) {
        using T = std::remove_reference_t<decltype(original)>;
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
    const bool reopened = history.step != history.dialogBaseStep;
    if (reopened)
        --history.step;
    if (!engine.ApplyPropertyToSelection(&request) && reopened)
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
    PROPVALUE p = request(id);
    p.text = text;
    return p;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.ClearUndoHistory();
        engine.m_doc.header.m_bFormLoaded = 1;
    }

    template <class T>
    T *place(T *object, RECT rect)
    {
        object->m_data.m_rcPrint = rect;
        object->m_rect = rect;
        engine.m_doc.m_objects.push_back(object);
        return object;
    }

    std::vector<std::unique_ptr<CDrawObj>> snapshotAll()
    {
        std::vector<std::unique_ptr<CDrawObj>> copies;
        for (CDrawObj *object : engine.m_doc.m_objects)
            copies.push_back(snapshot(&engine, object));
        return copies;
    }

    void expectUnchanged(const std::vector<std::unique_ptr<CDrawObj>> &copies)
    {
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
    const auto before = snapshotAll();

    for (CDrawObj *object : engine.m_doc.m_objects)
        engine.Select(object, 1);
    engine.m_doc.m_undoHistory.dialogBaseStep = engine.m_doc.m_undoHistory.step;
    submit(engine, request(0, 0, 1, int(RGB(0, 128, 255))));  // frame and line colours
    submit(engine, request(1, 4));                              // page display
    submit(engine, request(85, 2));                             // cross-tab display
    submit(engine, request(19, 5));                             // line widths
    submit(engine, request(12, 1));                             // bold toggle
    submit(engine, textRequest(66, QStringLiteral("[Amount] > 0")));
    submit(engine, request(41, 1));                             // data set-up
    submit(engine, request(999, 1));                            // nobody has it
    PROPVALUE rect = request(5);
    rect.rect = RECT{5, -5, 95, -45};
    submit(engine, rect);

    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 1) << "one dialog, one step";
    EXPECT_EQ(line->m_data.m_crLine, RGB(0, 128, 255));
    EXPECT_EQ(text->m_data.m_crFrame, RGB(0, 128, 255));
    EXPECT_EQ(field->m_data.m_nStyle, 3);
    EXPECT_EQ(stamp->m_data.m_strCondition, QStringLiteral("[Amount] > 0"));
    EXPECT_EQ(barcode->m_rect, (RECT{5, -5, 95, -45}));
    const size_t recorded = engine.m_doc.m_undoHistory.entries.size();
    EXPECT_GT(recorded, 20u);

    EXPECT_EQ(engine.UndoLastStep(), int(recorded));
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
    line->SetPrintRect(0, -520, 100, -560, engine.pInfo);
    EXPECT_EQ(line->m_data.m_rcPrint, (RECT{0, -20, 100, -60}));
    auto *text = place(new CStrPrntObj(&engine), RECT{200, -10, 300, -50});
    const auto before = snapshotAll();

    engine.m_doc.m_undoHistory.OpenStep();
    for (CDrawObj *object : engine.m_doc.m_objects) {
        engine.RecordObjectChange(object, kUndoRectMoved, 0);
        RECT moved = object->m_rect;
        moved.left += 40;
        moved.right += 40;
        moved.top -= 30;
        moved.bottom -= 30;
        object->MoveToRect(moved, &engine);
    }
    EXPECT_EQ(line->m_data.m_rcPrint, (RECT{40, -50, 140, -90}));
    EXPECT_EQ(text->m_data.m_rcPrint, (RECT{240, -40, 340, -80}));

    engine.UndoLastStep();
    expectUnchanged(before);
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
    engine.RecordObjectChange(line, kUndoRectMoved, 0);
    line->MoveToRect(RECT{10, 10, 110, -80}, &engine);
    EXPECT_EQ(line->m_data.m_aPoints[1], (POINT{110, -40}));
    engine.m_doc.m_undoHistory.dialogBaseStep = engine.m_doc.m_undoHistory.step;
    line->SetPoints(&engine, {POINT{5, 5}, POINT{6, 6}});  // opens its own step
    EXPECT_EQ(line->m_data.m_aPoints.size(), 2u);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 2);

    engine.UndoLastStep();
    EXPECT_EQ(line->m_data.m_aPoints[1], (POINT{110, -40}));
    engine.UndoLastStep();
    expectUnchanged(before);
    EXPECT_TRUE(line->m_pointSnapshots.empty());
}

TEST_F(EngineTest, TileMoveTakesItsMembersAlongAndUndoesTogether)
{
    auto *tile = new CTyleObject(0, 0, 0, 1000, -1000);
    tile->m_pEngine = &engine;
    engine.m_doc.m_tiles.push_back(tile);
    auto *field = place(new CStrPrntObj(&engine), RECT{100, -100, 300, -150});
    auto *outside = place(new CStaticPrntObj(&engine), RECT{1100, -100, 1300, -150});
    tile->CollectMembers();
    ASSERT_EQ(tile->m_members, std::vector<CDrawObj *>{field});
    const auto before = snapshotAll();

    engine.m_doc.m_undoHistory.OpenStep();
    engine.RecordObjectChange(tile, kUndoRectMoved, 0);
    tile->MoveToRect(RECT{200, -50, 1200, -1050}, &engine);
    EXPECT_EQ(field->m_data.m_rcPrint, (RECT{300, -150, 500, -200}));
    EXPECT_EQ(outside->m_data.m_rcPrint, (RECT{1100, -100, 1300, -150}));

    engine.UndoLastStep();
    expectUnchanged(before);
    EXPECT_EQ(tile->m_rcTile, (RECT{0, 0, 1000, -1000}));
    EXPECT_EQ(tile->m_rect, tile->m_rcTile);
}

TEST_F(EngineTest, CreationDeletionAndOrderUndo)
{
    auto *a = new CLinePrntObj(&engine);
    auto *b = new CStaticPrntObj(&engine);
    auto *c = new CStrPrntObj(&engine);
    engine.AddObject(a);
    engine.AddObject(b);
    engine.AddObject(c);
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b, c}));
    EXPECT_EQ(engine.m_selection, std::vector<CDrawObj *>{c});

    // Delete b: removed, kept for the undo.
    engine.m_doc.m_undoHistory.OpenStep();
    const int index = engine.RemoveObject(b);
    EXPECT_EQ(index, 1);
    engine.RecordObjectChange(b, kUndoDeleted, index);
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, c}));
    engine.UndoLastStep();
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b, c}));

    // Bring a to the top, then undo the order change.
    engine.m_doc.m_undoHistory.OpenStep();
    engine.RecordObjectChange(a, kUndoZOrder, 0);
    engine.m_doc.m_objects.release(a).release();  // taken out, then put on top
    engine.m_doc.m_objects.push_back(a);
    engine.UndoLastStep();
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b, c}));

    // Undo the creations, newest first.
    engine.UndoLastStep();
    EXPECT_EQ(engine.m_doc.m_objects, (std::vector<CDrawObj *>{a, b}));
    EXPECT_TRUE(engine.m_selection.empty());
    engine.UndoLastStep();
    engine.UndoLastStep();
    EXPECT_TRUE(engine.m_doc.m_objects.empty());
    EXPECT_EQ(engine.UndoLastStep(), 0);
}

TEST_F(EngineTest, RemovedObjectLeavesTheReferenceLists)
{
    auto *a = new CLinePrntObj(&engine);
    engine.m_doc.m_objects.push_back(a);
    engine.m_doc.locks.m_lockedObjects.push_back(a);
    engine.AddGroupSelectItems(QStringLiteral("0"), 3);
    engine.Select(a, 0);
    EXPECT_EQ(engine.RemoveObject(a), 0);
    EXPECT_TRUE(engine.m_doc.locks.m_lockedObjects.empty());
    EXPECT_TRUE(engine.m_doc.groups.m_groupSelect[3].empty());
    EXPECT_TRUE(engine.m_selection.empty());
    EXPECT_EQ(engine.RemoveObject(a), -1);
    delete a;
}

TEST_F(EngineTest, PropertyRequestThatChangesNothingGivesTheStepBack)
{
    auto *line = place(new CLinePrntObj(&engine), RECT{0, 0, 10, -10});
    engine.Select(line, 0);
    PROPVALUE same = request(19, 1);  // the width is already 1
    EXPECT_EQ(engine.ApplyPropertyToSelection(&same), 0);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 0);
    PROPVALUE wider = request(19, 3);
    EXPECT_EQ(engine.ApplyPropertyToSelection(&wider), 1);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 1);
}

TEST_F(EngineTest, ClearingTheFormEmptiesHistoryAndRecorders)
{
    auto *text = place(new CStaticPrntObj(&engine), RECT{0, 0, 10, -10});
    engine.m_doc.m_undoHistory.OpenStep();
    text->SetProperty(request(13, 2));
    EXPECT_EQ(text->m_undo.Count(), 1);
    engine.ClearUndoHistory();
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, 0);
    EXPECT_EQ(text->m_undo.Count(), 0);
    engine.ClearForm();
    EXPECT_TRUE(engine.m_doc.m_objects.empty());
    EXPECT_EQ(engine.m_doc.header.m_bFormLoaded, 0);
}

TEST(EngineFonts, ClearFormKeepsFontsOnlyForOutsideDataForms)
{
    for (int type : {0, 1, 4}) {
        CShowCtrl engine;
        engine.AppendFont(new CFont);
        engine.m_doc.control.m_nCtrlFormType = type;
        engine.ClearForm();
        EXPECT_EQ(engine.FontCount(), type == 4 ? 1 : 0) << "control-form type " << type;
    }
}

TEST(EngineFonts, TableIndexesAreChecked)
{
    CShowCtrl engine;
    EXPECT_EQ(engine.PaletteFont(), engine.DefaultFont());
    EXPECT_EQ(engine.FontAt(-1), engine.DefaultFont());
    EXPECT_EQ(engine.FontAt(0), nullptr);
    EXPECT_EQ(engine.FontAt(-2), nullptr);
    for (int i = 0; i < CShowCtrl::kMaxFonts; ++i)
        ASSERT_EQ(engine.AppendFont(new CFont, i), i);
    EXPECT_EQ(engine.AppendFont(new CFont), -1) << "the table is full";
    EXPECT_EQ(engine.FontLeading(255), 255);
    EXPECT_EQ(engine.FontLeading(256), 0);
    EXPECT_EQ(engine.FindFontIndex(engine.FontAt(7)), 7);
    EXPECT_EQ(engine.FindFontIndex(engine.DefaultFont()), -1);
    EXPECT_EQ(CShowCtrl::FontHeightOf(engine.DefaultFont()), 39);
}

TEST(EngineState, PaperSizeWithoutAName)
{
    CShowCtrl engine;
    QString name;
    std::int16_t orientation = -1;
    int height = -1, width = -1;
    engine.GetPaperSize(&name, &orientation, &height, &width);
    EXPECT_EQ(name, QStringLiteral("A4"));
    EXPECT_EQ(height, 2970);
    engine.m_doc.paper.m_szPaperName.clear();
    engine.m_doc.paper.m_nOrientation = 1;
    engine.GetPaperSize(&name, &orientation, &height, &width);
    EXPECT_EQ(name, QStringLiteral("A4"));
    EXPECT_EQ(orientation, 1);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
}

TEST(EngineState, RecordMarksStartZeroedAndGrowKeepingTheirContent)
{
    CShowCtrl engine;
    engine.m_nStartingPage = 3;
    engine.m_doc.layout.m_nSheetType = 2;  // ladder: counted by the record counter
    engine.ResetRun();
    ASSERT_EQ(engine.m_recordMarks.size(), 10000u);
    EXPECT_EQ(std::count(engine.m_recordMarks.begin(), engine.m_recordMarks.end(), 0), 10000);
    EXPECT_EQ(engine.m_nStartingPage, -999);
    EXPECT_EQ(engine.m_bDataReloadNeeded, 1);

    engine.m_recordMarks[9989] = 0x81;
    engine.m_nRecordCounter = 9989;
    engine.GrowRecordMarks();
    EXPECT_EQ(engine.m_recordMarks.size(), 10000u) << "11 bytes left: no growth yet";
    engine.m_nRecordCounter = 9990;
    engine.GrowRecordMarks();
    ASSERT_EQ(engine.m_recordMarks.size(), 20000u);
    EXPECT_EQ(engine.m_recordMarks[9989], 0x81);
    EXPECT_EQ(engine.m_recordMarks[19999], 0);
}

TEST(EngineState, ResetRunClearsRowValuesOfEveryDataBoundObject)
{
    CShowCtrl engine;
    auto *field = new CStrPrntObj(&engine);
    field->m_bDataReceived = 1;
    field->m_aRowValues = {STR_ITEM{1, QStringLiteral("x")}};
    engine.m_doc.m_objects.push_back(field);
    auto *data = new CDataObj;
    data->m_aRowValues = {STR_ITEM{1, QStringLiteral("y")}};
    engine.m_doc.m_dataObjects.push_back(data);
    engine.ResetRun();
    EXPECT_TRUE(field->m_aRowValues.empty());
    EXPECT_EQ(field->m_bDataReceived, 0);
    EXPECT_TRUE(data->m_aRowValues.empty());
}

TEST(EngineState, Aggregates)
{
    EXPECT_EQ(PickAggregate(0, 10, 4, 7, 1), 10);
    EXPECT_EQ(PickAggregate(1, 10, 4, 7, 1), 2.5);
    EXPECT_EQ(PickAggregate(1, 10, 0, 7, 1), 0);
    EXPECT_EQ(PickAggregate(2, 10, 4, 7, 1), 4);
    EXPECT_EQ(PickAggregate(3, 10, 4, 7, 1), 7);
    EXPECT_EQ(PickAggregate(4, 10, 4, 7, 1), 1);
    EXPECT_EQ(PickAggregate(5, 10, 4, 7, 1), 0);
}

TEST(EngineState, GroupSelectionLinesNameOnlyExistingObjects)
{
    CShowCtrl engine;
    auto *a = new CLinePrntObj(&engine);
    auto *b = new CStaticPrntObj(&engine);
    a->m_rect = RECT{0, 0, 10, -10};
    b->m_rect = RECT{20, 5, 40, -30};
    engine.m_doc.m_objects.push_back(a);
    engine.m_doc.m_objects.push_back(b);
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral(" 1, 7,-1,x,0 \r\n"), 0), 1);
    EXPECT_EQ(engine.m_doc.groups.m_groupSelect[0], (std::vector<CDrawObj *>{b, a}));
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral("9"), 1), 0);
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral("0"), 200), 0) << "only 200 lists";
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral("0"), -1), 0);
    EXPECT_EQ(engine.m_doc.groups.m_nGroupSelectCount, 1);
    EXPECT_EQ(engine.m_doc.groups.m_groupMoves[0].rect, (RECT{0, 5, 40, -30}));
}

TEST(EngineState, LadderGroupsStackTheirBands)
{
    CShowCtrl engine;
    engine.m_doc.layout.m_nLadderValues[3] = -5000;
    engine.m_doc.layout.m_nLadderValues[4] = -20000;
    for (int i = 0; i < 3; ++i) {
        auto group = std::make_unique<CRaderGroup>();
        group->m_nHeaderHeight = 500 * (i + 1);
        group->m_nFooterHeight = 300;
        group->m_bHeaderEachPage = i != 1;
        group->m_strBreakTags[0] = QStringLiteral("Dept");
        if (i == 2)
            group->m_strBreakTags[1] = QStringLiteral("Section");
        group->m_strBreakTags[3] = QStringLiteral("after a gap");
        engine.m_doc.layout.m_ladderGroups.push_back(std::move(group));
    }
    EXPECT_EQ(engine.LayoutLadderGroups(), 3);
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[0]->m_nHeaderBottom, -5500);
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[2]->m_nHeaderBottom, -8000);
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[2]->m_nFooterTop, -19100);
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[2]->m_nBreakTagCount, 2);
    EXPECT_EQ(engine.GetLadderGroup(-1), nullptr);
    EXPECT_EQ(engine.GetLadderGroup(9), engine.m_doc.layout.m_ladderGroups[2].get());
    EXPECT_EQ(engine.CollectGroupBits(0, 1), 0b101);
    EXPECT_EQ(engine.CollectGroupBits(16, 1), 0b10101);
    EXPECT_EQ(engine.CollectGroupBits(16, 2), 5);
    EXPECT_EQ(engine.CollectGroupBits(16, 3), 21);
}

TEST(EngineModel, ObjectsOfTwoEnginesCompareByFontNumber)
{
    CShowCtrl first;
    CShowCtrl second;
    for (CShowCtrl *engine : {&first, &second}) {
        engine->AppendFont(new CFont);
        engine->AppendFont(new CFont);
    }
    CStaticPrntObj a(&first);
    CStaticPrntObj b(&second);
    a.m_data.m_pFont = first.FontRefAt(1);
    b.m_data.m_pFont = second.FontRefAt(1);
    EXPECT_FALSE(SameObjectContent(a, b)) << "different font objects";
    EXPECT_TRUE(SameObjectContent(a, first, b, second));
    b.m_data.m_pFont = second.FontRefAt(0);
    EXPECT_FALSE(SameObjectContent(a, first, b, second));
    b.m_data.m_pFont = second.FontRefAt(1);
    b.m_data.m_strText = QStringLiteral("違う");
    EXPECT_FALSE(SameObjectContent(a, first, b, second));
    CLinePrntObj line(&first);
    EXPECT_FALSE(SameObjectContent(line, first, b, second)) << "different classes";
}

// Records share their fonts with the table: emptying the table (another form's
// fonts, the designer's font list) never leaves a record or an undo step
// holding a deleted font.
TEST(EngineFonts, RecordsAndUndoKeepTheirFontsPastATableReset)
{
    CShowCtrl engine;
    for (int height : {35, 47}) {
        LOGFONT description{};
        description.lfHeight = height;
        auto *made = new CFont;
        made->CreateFontIndirect(&description);
        engine.AppendFont(made);
    }
    auto *field = new CStrPrntObj(&engine);  // takes the palette font, the first
    engine.m_doc.m_objects.push_back(field);
    engine.m_doc.m_undoHistory.OpenStep();
    PROPVALUE request;
    request.id = int(PropertyId::Font);
    request.font = engine.FontAt(1);
    ASSERT_EQ(engine.ApplyPropertyToObject(field, request), 1);
    const CFont *kept = field->m_data.m_pFont;

    engine.DeleteFonts();
    ASSERT_EQ(engine.FontCount(), 0);
    EXPECT_EQ(field->m_data.m_pFont, kept);
    EXPECT_EQ(CShowCtrl::FontHeightOf(field->m_data.m_pFont), 47) << "still a live font";

    // The font held before the change comes back alive too.
    EXPECT_EQ(engine.UndoLastStep(), 1);
    EXPECT_EQ(CShowCtrl::FontHeightOf(field->m_data.m_pFont), 35);
}
