// The engine's side of the property sheets: which sheet the selection opens,
// what follows every sheet, the request protocol, the apply operations, the
// requests each kind takes, and the tag check.

#include "engine/crosstable/crossobj.h"
#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/crosspagedata.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/sheetrunner.h"
#include "engine/run/showctrl.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using P = PropertyId;

// A runner that records what the engine asked and answers like a user.
struct FakeRunner : PropertySheetRunner {
    // One launch of a sheet for a single kind: the print type asked for and whether several
    // objects were selected.
    struct Call {
        int printType;
        int multi;
        // Needed so that whole lists of calls can be compared with EXPECT_EQ.
        friend bool operator==(const Call &, const Call &) = default;
    };
    // Launches in call order. Mixed sheets are not listed here but counted in mixed, so a test can
    // tell the two ways apart.
    std::vector<Call> launched;
    int mixed = 0;
    bool chartSelected = false;
    int answer = 0;  // 1 OK, 0 Cancel
    // Stands for what the user changes in the sheet. It runs before the sheet returns and only
    // when the answer is not 0; it may be left empty.
    std::function<void(CShowCtrl &)> onOk;

    // The object and the last number are ignored, so tests that use this runner prove nothing
    // about them.
    int RunLauncher(CShowCtrl &engine, int printType, CDrawObj *, int multi, int) override
    {
        launched.push_back({printType, multi});
        if (answer && onOk)
            onOk(engine);
        return answer;
    }
    int RunMixedSheet(CShowCtrl &engine, bool chart) override
    {
        ++mixed;
        chartSelected = chart;
        if (answer && onOk)
            onOk(engine);
        return answer;
    }
};

// An empty loaded form and helpers to add objects by kind.
struct SheetEngine {
    CShowCtrl engine;
    // Sets the loaded flag directly, which spares the tests opening a form.
    SheetEngine() { engine.m_doc.header.m_bFormLoaded = 1; }
    // Creates the object through the editor, as a user's action would, so the creation is also an
    // undo step. The result is the last object of the list, which relies on new objects being
    // appended.
    CDrawObj *make(int kind, POINT at = POINT{100, -100})
    {
        engine.Editor().CreateObjectOfShape(kind, at);
        return engine.m_doc.m_objects.pointers().back();
    }
    void select(std::vector<CDrawObj *> objects)
    {
        // A null object with 0 empties the selection; the calls with 1 then add to it. Without the
        // first call, objects selected earlier would stay in.
        engine.Editor().Select(nullptr, 0);
        for (CDrawObj *o : objects)
            engine.Editor().Select(o, 1);
    }
    // A new grid, the only object selected.
    CGridObj *selectedGrid()
    {
        CDrawObj *made = make(kKindGrid);
        select({made});
        // Null if the editor made something else, so callers check the pointer first.
        return dynamic_cast<CGridObj *>(made);
    }
    // Runs the given operation and returns the ids of its requests in the order they were sent.
    std::vector<int> sent(const std::function<void()> &apply)
    {
        std::vector<int> ids;
        SetRequestObserver([&](const PROPVALUE &p) { ids.push_back(p.id); });
        apply();
        // The observer is not bound to an engine and holds a reference to the local list. Left in
        // place, it would write into a dead list at the next request.
        SetRequestObserver({});
        return ids;
    }
};

// ---- dispatch

TEST(OpenPropertySheet, NothingSelectedRunsNothing)
{
    SheetEngine s;
    s.make(kKindRect);
    // The form has an object, so it is the empty selection and not an empty form that keeps the
    // sheets closed.
    s.engine.Editor().Select(nullptr, 0);
    FakeRunner runner;
    s.engine.OpenPropertySheet(runner);
    EXPECT_TRUE(runner.launched.empty());
    EXPECT_EQ(runner.mixed, 0);
}

// A selection given by object kinds and the sheet it must open. At most one of launched and mixed
// is filled, because a selection opens one sheet.
struct DispatchCase {
    const char *name;
    std::vector<int> kinds;
    std::vector<FakeRunner::Call> launched;
    int mixed;
    bool chart;
};

class SheetDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(SheetDispatch, PicksTheSheetByThePrintTypes)
{
    SheetEngine s;
    std::vector<CDrawObj *> objects;
    int y = -100;
    for (int kind : GetParam().kinds) {
        objects.push_back(s.make(kind, POINT{100, y}));
        // Each object goes 300 further down, so that they are created at different places.
        y -= 300;
    }
    s.select(objects);
    FakeRunner runner;
    s.engine.OpenPropertySheet(runner);
    EXPECT_EQ(runner.launched, GetParam().launched);
    EXPECT_EQ(runner.mixed, GetParam().mixed);
    EXPECT_EQ(runner.chartSelected, GetParam().chart);
}

// One object opens the sheet of its kind. Two text fields or two images share that sheet with
// multi set to 1. Other groups get the mixed sheet, even when all are of one kind, such as two
// rectangles. The chart flag needs only one chart in the group.
const DispatchCase kDispatchCases[] = {
    {"one_rectangle", {kKindRect}, {{kPrintLine, 0}}, 0, false},
    {"one_stamp", {kKindStamp}, {{kPrintStamp, 0}}, 0, false},
    {"two_text_fields", {kKindText, kKindText}, {{kPrintText, 1}}, 0, false},
    {"two_images", {kKindBitmap, kKindBitmap}, {{kPrintBitmap, 1}}, 0, false},
    {"three_stamps", {kKindStamp, kKindStamp, kKindStamp}, {}, 1, false},
    {"two_rectangles", {kKindRect, kKindRect}, {}, 1, false},
    {"text_and_line", {kKindText, kKindLine}, {}, 1, false},
    {"chart_among_them", {kKindText, kKindChart}, {}, 1, true},
};

INSTANTIATE_TEST_SUITE_P(Sheets, SheetDispatch, ::testing::ValuesIn(kDispatchCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct DefaultSizeCase {
    const char *name;
    int kind;
    RECT expected;
};

class PointSized : public ::testing::TestWithParam<DefaultSizeCase> {};

// An object made with a mere click has no extent. Opening its sheet must give it a usable size
// even when the user cancels.
TEST_P(PointSized, GetsItsDefaultSizeAfterCancel)
{
    SheetEngine s;
    CDrawObj *object = s.make(GetParam().kind);
    // Points into the object itself, so writing through it below shrinks the object to the single
    // point (200, -300).
    RECT *rect = PrintRectOf(object);
    ASSERT_NE(rect, nullptr);
    *rect = RECT{200, -300, 200, -300};
    s.select({object});
    FakeRunner runner;
    runner.answer = 0;
    s.engine.OpenPropertySheet(runner);
    EXPECT_EQ(*PrintRectOf(object), GetParam().expected);
}

// The point stays the top left corner. An image becomes 100 x 100, a barcode or stamp 400 x 100:
// 200 + 400 = 600 on the right and -300 - 100 = -400 at the bottom.
const DefaultSizeCase kDefaultSizes[] = {
    {"image", kKindBitmap, RECT{200, -300, 300, -400}},
    {"barcode", kKindBarcode, RECT{200, -300, 600, -400}},
    {"stamp", kKindStamp, RECT{200, -300, 600, -400}},
};

INSTANTIATE_TEST_SUITE_P(Sheets, PointSized, ::testing::ValuesIn(kDefaultSizes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OpenPropertySheet, SeveralObjectsMarkTheirStepWith110OnlyAfterAChange)
{
    SheetEngine s;
    CDrawObj *a = s.make(kKindText, POINT{100, -100});
    CDrawObj *b = s.make(kKindRect, POINT{100, -500});
    s.select({a, b});
    FakeRunner runner;
    runner.answer = 1;
    // The list's length is compared, not just the step, so a marker written without a change would
    // be noticed too.
    const auto entries = s.engine.UndoList().entries.size();
    s.engine.OpenPropertySheet(runner);
    EXPECT_EQ(s.engine.UndoList().entries.size(), entries);  // OK without change
    // Two separate operations on both objects; by themselves they could make several steps. The
    // values of -1 leave a setting as it is.
    runner.onOk = [](CShowCtrl &engine) {
        ApplyDisplayPageToSelection(engine, 3, -1, -1);
        ApplyConditionToSelection(engine, QStringLiteral("x"));
    };
    const int step = s.engine.UndoList().step;
    s.engine.OpenPropertySheet(runner);
    // Two changes, one step, closed by the marker.
    EXPECT_EQ(s.engine.UndoList().step, step + 1);
    EXPECT_EQ(s.engine.UndoList().entries.back().kind, 110);
    // The marker carries the number of the step it closes, so it belongs to the same step as the
    // changes.
    EXPECT_EQ(s.engine.UndoList().entries.back().step, step + 1);
    // On Cancel the runner does not call onOk, so nothing may be added, not even a marker.
    runner.answer = 0;
    const auto afterOk = s.engine.UndoList().entries.size();
    s.engine.OpenPropertySheet(runner);
    EXPECT_EQ(s.engine.UndoList().entries.size(), afterOk);
}

// ---- the request protocol

TEST(SubmitPropertyRequest, TwoChangesOfOneDialogShareOneStep)
{
    SheetEngine s;
    CDrawObj *rect = s.make(kKindRect);
    s.select({rect});
    // While the session lives, all requests write into one step, which is opened by the first real
    // change.
    UndoDialogSession session(s.engine.UndoList());
    const int step = s.engine.UndoList().step;
    EXPECT_EQ(SubmitValue(s.engine, P::LineWidth, 7), 1);
    EXPECT_EQ(SubmitValue(s.engine, P::LineWidth, 7), 0);  // no change, no step
    EXPECT_EQ(SubmitValue(s.engine, P::Pattern, 3), 1);
    EXPECT_EQ(s.engine.UndoList().step, step + 1);
    for (const UNDOINDEX &e : s.engine.UndoList().entries) {
        // Entries from the rectangle's creation have step numbers up to the one noted before, so
        // they are left out.
        if (e.object == rect && e.step > step) {
            EXPECT_EQ(e.step, step + 1);
        }
    }
    // End answers 1 when something was changed during the session and 0 when nothing was.
    EXPECT_EQ(session.End(100, rect), 1);
}

TEST(SubmitPropertyRequest, NothingChangedLeavesTheCounter)
{
    SheetEngine s;
    CDrawObj *rect = s.make(kKindRect);
    s.select({rect});
    UndoDialogSession session(s.engine.UndoList());
    const int step = s.engine.UndoList().step;
    // Sends back the value that the object holds already. Reading it here keeps the test
    // independent of the default line width.
    SubmitValue(s.engine, P::LineWidth, dynamic_cast<CLinePrntObj *>(rect)->m_data.m_nLineWidth);
    EXPECT_EQ(s.engine.UndoList().step, step);
    EXPECT_EQ(session.End(100, rect), 0);
}

// A move between table positions: 0 is placed on the page, 1 after the table, 2 before the table.
// A target of -1 means that no position was chosen.
struct ShiftCase {
    const char *name;
    int from;
    int to;
    int shift;
};

class ShiftRect : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftRect, MovesTopAndBottomByTheBandOffsets)
{
    // Table end A = 500, table start B = 200.
    const RECT r{10, -100, 90, -200};
    // Only the vertical edges may move. For a move from 0 to 1 the top goes from -100 to -601 and
    // the bottom from -200 to -701, so the height is kept.
    const RECT moved = ShiftRectBySection(r, GetParam().from, GetParam().to, 500, 200);
    EXPECT_EQ(moved.left, 10);
    EXPECT_EQ(moved.right, 90);
    EXPECT_EQ(moved.top, -100 + GetParam().shift);
    EXPECT_EQ(moved.bottom, -200 + GetParam().shift);
}

// Leaving "placed" costs A + 1 = 501 for position 1 and B - 1 = 199 for position 2; going back
// adds the same. A move between 1 and 2 goes by way of "placed": 501 - 199 = 302, and the reverse
// gives -302.
const ShiftCase kShifts[] = {
    {"placed_to_after_table", 0, 1, -501}, {"placed_to_before_table", 0, 2, -199},
    {"after_table_to_placed", 1, 0, 501},  {"after_to_before", 1, 2, 302},
    {"before_table_to_placed", 2, 0, 199}, {"before_to_after", 2, 1, -302},
    {"same_type", 1, 1, 0},                {"unchanged", 0, -1, 0},
};

INSTANTIATE_TEST_SUITE_P(Sheets, ShiftRect, ::testing::ValuesIn(kShifts),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- apply operations

TEST(ApplyOperations, RotationSends300AndForcesLayoutAndAlignmentToZero)
{
    SheetEngine s;
    s.select({s.make(kKindStatic)});
    std::vector<PROPVALUE> seen;
    SetRequestObserver([&](const PROPVALUE &p) { seen.push_back(p); });
    // The angle is typed in degrees and sent in tenths, so "30" becomes 300. The empty texts and
    // the -1 values send nothing.
    ApplyStaticPropsToSelection(s.engine, QStringLiteral("30"), QString(), -1, QString(), -1);
    TextDecorationValues deco;
    deco.rotation = QStringLiteral("30");
    // Layout 2 and alignment 1 are chosen on purpose: with a rotation given, both must go out as 0
    // and not as chosen.
    deco.layout = 2;
    deco.hAlign = 1;
    ApplyTextDecorationToSelection(s.engine, deco);
    SetRequestObserver({});
    // Exactly three requests from the two calls together. This must hold before the elements are
    // read by index.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, int(P::Angle));
    EXPECT_EQ(seen[0].value, 300);
    EXPECT_EQ(seen[1].id, int(P::DispType));
    EXPECT_EQ(seen[1].value, 0);
    EXPECT_EQ(seen[2].id, int(P::HAlign));
    EXPECT_EQ(seen[2].value, 0);
}

// The text of the even-spacing box and the ids expected from it. The order counts, because the
// lists are compared element by element.
struct EvenSpacingCase {
    const char *name;
    const char *text;
    std::vector<int> ids;
};

class MixedEvenSpacing : public ::testing::TestWithParam<EvenSpacingCase> {};

TEST_P(MixedEvenSpacing, SendsTheSpacingAndWhatItImplies)
{
    SheetEngine s;
    // Two different kinds, so the settings pass through a mixed selection.
    s.select({s.make(kKindText), s.make(kKindStatic, POINT{100, -500})});
    CharacterSettings v;
    v.evenSpacing = QString::fromUtf8(GetParam().text);
    v.shrink = 1;      // chosen, yet not sent with even spacing
    v.direction = 1;
    const std::vector<int> ids = s.sent([&] { ApplyCharacterSettingsToSelection(s.engine, v); });
    EXPECT_EQ(ids, GetParam().ids);
}

// "5" sends 10 and three ids that come with a fixed spacing. "-1" sends 10 and then the same 26
// and 16 that go out alone when the box is left at "NotSelect".
const EvenSpacingCase kEvenSpacing[] = {
    {"five", "5", {10, 13, 14, 21}},
    {"all_characters", "-1", {10, 26, 16}},
    {"not_selected", "NotSelect", {26, 16}},
};

INSTANTIATE_TEST_SUITE_P(Sheets, MixedEvenSpacing, ::testing::ValuesIn(kEvenSpacing),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ApplyOperations, QrMaskMinusOneIsSentMinusTwoIsNot)
{
    SheetEngine s;
    s.select({s.make(kKindBarcode)});
    // Untouched values send nothing, so the mask is the only possible source of a request here.
    BarcodeValues v;
    // For the mask -1 is a real choice, unlike in most other settings, so -2 has to serve as "not
    // chosen".
    v.qrMask = -1;
    EXPECT_EQ(s.sent([&] { ApplyBarcodePropsToSelection(s.engine, v); }),
              std::vector<int>{int(P::QrMask)});
    v.qrMask = -2;
    EXPECT_TRUE(s.sent([&] { ApplyBarcodePropsToSelection(s.engine, v); }).empty());
}

TEST(ApplyOperations, EmptyFileNameKeepsEveryImagesFileInAMultipleSelection)
{
    SheetEngine s;
    CDrawObj *a = s.make(kKindBitmap, POINT{100, -100});
    CDrawObj *b = s.make(kKindBitmap, POINT{100, -500});
    // The names are written directly into the data, so no request or undo entry comes before the
    // operation.
    dynamic_cast<CBitmapPrntObj *>(a)->m_data.m_strFile = QStringLiteral("a.png");
    dynamic_cast<CBitmapPrntObj *>(b)->m_data.m_strFile = QStringLiteral("b.png");
    s.select({a, b});
    // The last argument of 1 marks a multiple selection. There an empty name means "leave alone";
    // sending it would wipe the file of every selected image.
    EXPECT_TRUE(s.sent([&] {
        ApplyImagePropsToSelection(s.engine, QString(), -1, -1, -1, 1);
    }).empty());
    EXPECT_EQ(dynamic_cast<CBitmapPrntObj *>(a)->m_data.m_strFile, QStringLiteral("a.png"));
    EXPECT_EQ(dynamic_cast<CBitmapPrntObj *>(b)->m_data.m_strFile, QStringLiteral("b.png"));
    // One image: the empty name is sent, clearing the file.
    s.select({a});
    EXPECT_EQ(s.sent([&] { ApplyImagePropsToSelection(s.engine, QString(), -1, -1, -1, 0); }),
              std::vector<int>{int(P::ImageFile)});
}

// ---- display type of a mixed selection

TEST(MixedDisplayPage, FreeLineKeepsItsPlaceUnderTheNewDisplayType)
{
    SheetEngine s;
    // Sets where the table ends, so a position after the table differs from a placed one by a
    // known distance.
    s.engine.pInfo.nTableEndShift = -500;
    auto *line = new CPolyLinePrntObj(&s.engine);
    line->m_data.m_aPoints = {POINT{100, -100}, POINT{300, -200}, POINT{200, -400}};
    s.engine.Editor().AddObject(line);
    CDrawObj *rect = s.make(kKindRect);
    s.select({line, rect});
    // Drops the steps made by creating the objects, so the count below starts at 0.
    s.engine.ClearUndoHistory();
    const std::vector<POINT> before = line->m_data.m_aPoints;
    CopyStepToDialogBase(s.engine);
    // Only the third value is chosen, the table position 1; the others stay as they are.
    ApplyMixedDisplayPageToSelection(s.engine, -1, -1, 1, -1);
    EXPECT_EQ(line->m_data.m_nTablePos, 1);
    // Stored after the table's end: 500 higher, the same place on the page.
    const std::vector<POINT> moved = {POINT{100, 400}, POINT{300, 300}, POINT{200, 100}};
    // Only y changes, by +500 on each point: -100 becomes 400, -200 becomes 300 and -400 becomes
    // 100.
    EXPECT_EQ(line->m_data.m_aPoints, moved);
    EXPECT_EQ(s.engine.UndoList().step, 1) << "one step for the whole page";
    // Position and points must come back together. Undoing only one of them would make the line
    // jump on the page.
    s.engine.Editor().UndoLastStep();
    EXPECT_EQ(line->m_data.m_nTablePos, 0);
    EXPECT_EQ(line->m_data.m_aPoints, before);
}

TEST(OpenPropertySheet, GridPlacementFlagFollowsItsPosition)
{
    struct Case {
        int printAt;
        int side;
        int anchored;
    };
    // The flag is 0 only when both PrintAt and the side are 0; either one alone is enough to set
    // it.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {2, 2, 1}};
    for (const Case &c : cases) {
        SheetEngine s;
        CGridObj *grid = s.selectedGrid();
        ASSERT_NE(grid, nullptr);
        grid->d.PrintAt = c.printAt;
        grid->d.TSIDE = c.side;
        // Starts from the opposite value, so the check passes only if opening the sheet really
        // writes the flag.
        grid->m_bTableAnchored = 1 - c.anchored;
        FakeRunner runner;
        // The runner answers Cancel by default, so the flag is brought up to date without an OK.
        s.engine.OpenPropertySheet(runner);
        EXPECT_EQ(grid->m_bTableAnchored, c.anchored) << c.printAt << " " << c.side;
    }
}

// ---- which kinds take the new ids

struct KindIdCase {
    int id;
    // The complete set: every other print type in the tested range must refuse the id.
    std::set<int> printTypes;
};

TEST(PropertyIds, EachNewIdReachesExactlyItsKinds)
{
    const std::set<int> grid{kPrintGrid};
    const std::set<int> gridTableCross{kPrintGrid, kPrintTable, kPrintCrossTable};
    const std::set<int> cross{kPrintCrossTable};
    const KindIdCase cases[] = {
        {42, grid},           {43, grid},           {44, gridTableCross},
        {45, gridTableCross}, {46, gridTableCross}, {47, gridTableCross},
        {48, gridTableCross}, {49, {kPrintTable, kPrintCrossTable}},
        {50, {kPrintTable, kPrintCrossTable}},
        {56, grid},           {76, cross},          {77, cross},
        {78, cross},          {79, cross},          {80, cross},
        {81, cross},          {82, cross},          {84, cross},
        {86, cross},          {87, cross},          {88, cross},
        {89, grid},           {90, cross},          {91, cross},
        {92, cross},          {93, cross},          {95, grid},
        {100, grid},          {101, grid},          {102, grid},
        {103, grid},          {104, grid},          {105, grid},
        {106, grid},          {107, grid},          {108, grid},
        // older ids the grid, table and cross table take as well
        {0, {kPrintLine, kPrintPolyLine, kPrintPage, kPrintStatic, kPrintText, kPrintGrid,
             kPrintTable, kPrintCrossTable, kPrintStamp}},
        {39, {kPrintStatic, kPrintText, kPrintGrid, kPrintTable, kPrintCrossTable}},
    };
    CShowCtrl engine;
    // The loop skips print types without a descriptor. Without these checks a kind that was not
    // registered would be passed over and the test would prove nothing about it.
    ASSERT_NE(engine.Kinds().Find(kPrintGrid), nullptr);
    ASSERT_NE(engine.Kinds().Find(kPrintCrossTable), nullptr);
    ASSERT_NE(engine.Kinds().Find(kPrintLine), nullptr);
    for (const KindIdCase &c : cases) {
        // Runs up to and including kPrintStamp; a kind with a higher number would not be covered.
        for (int type = 0; type <= kPrintStamp; ++type) {
            const ObjectKindDescriptor *kind = engine.Kinds().Find(type);
            if (!kind)
                continue;
            // Checks both directions: a listed kind must take the id, and a kind not listed must
            // not.
            EXPECT_EQ(kind->takes(PropertyId(c.id)), c.printTypes.count(type) == 1)
                << "id " << c.id << " print type " << type;
        }
    }
}

TEST(PropertyIds, GridColourCornerAndVerticalSettersRecordAndUndo)
{
    SheetEngine s;
    CGridObj *grid = s.selectedGrid();
    ASSERT_NE(grid, nullptr);
    // A full copy of the settings, against which the undo is checked at the end.
    const GRIDDEFAULT before = grid->d;
    const int created = s.engine.UndoList().step;
    // As a sheet does: the writes share one step of their own.
    auto session = std::make_unique<UndoDialogSession>(s.engine.UndoList());
    // The first number selects the colour: 2 is written to P and 5 to C. Number 3 has no
    // counterpart in a grid and answers 0.
    EXPECT_EQ(SubmitColour(s.engine, 2, RGB(10, 20, 30)), 1);
    EXPECT_EQ(grid->d.Color[GRIDDEFAULT::P], RGB(10, 20, 30));
    EXPECT_EQ(SubmitColour(s.engine, 5, RGB(1, 2, 3)), 1);
    EXPECT_EQ(grid->d.Color[GRIDDEFAULT::C], RGB(1, 2, 3));
    // A pattern's second colour: grids have none.
    EXPECT_EQ(SubmitColour(s.engine, 3, RGB(1, 2, 3)), 0);
    // One call sets two members, the radius and the set of corners. 0x15 has bits 0, 2 and 4 set,
    // so a mix-up of the two arguments would show.
    ApplyTwoPropsToSelection(s.engine, 40, 0x15);
    EXPECT_EQ(grid->d.round, 40);
    EXPECT_EQ(grid->d.RoundCorners, 0x15);
    EXPECT_EQ(SubmitValue(s.engine, P::VAlign, 2), 1);
    EXPECT_EQ(grid->d.Vpos, 2);
    // The same value again changes nothing.
    EXPECT_EQ(SubmitValue(s.engine, P::VAlign, 2), 0);
    // Ends the session before the step is read and undone. It is held by a pointer so that it can
    // end here and not at the end of the test.
    session.reset();
    EXPECT_EQ(s.engine.UndoList().step, created + 1);
    // One Undo goes back to the grid's creation, which stays.
    s.engine.Editor().UndoLastStep();
    // The undo took back exactly one step: the creation is the last step again, so the grid still
    // exists and may be read below.
    ASSERT_EQ(s.engine.UndoList().LastStep(), created);
    EXPECT_EQ(grid->d.Color, before.Color);
    EXPECT_EQ(grid->d.round, before.round);
    EXPECT_EQ(grid->d.RoundCorners, before.RoundCorners);
    EXPECT_EQ(grid->d.Vpos, before.Vpos);
}

TEST(PropertyIds, GridSettersRecordAndUndo)
{
    SheetEngine s;
    CGridObj *grid = s.selectedGrid();
    ASSERT_NE(grid, nullptr);
    const int rows = grid->d.Rows;
    const int created = s.engine.UndoList().step;
    auto session = std::make_unique<UndoDialogSession>(s.engine.UndoList());
    // Sets four members in one call; each -1 leaves its setting alone.
    ApplyGridMainToSelection(s.engine, 12, 1, -1, -1, 1, -1, 1, -1);
    EXPECT_EQ(grid->d.Rows, 12);
    EXPECT_EQ(grid->d.RowExpFG, 1);
    EXPECT_EQ(grid->d.packLine, 1);
    EXPECT_EQ(grid->d.existColmLine, 1);
    // Out of range: refused.
    EXPECT_EQ(SubmitValue(s.engine, P::GridRows, 100), 0);
    session.reset();
    EXPECT_EQ(s.engine.UndoList().step, created + 1);
    // One Undo goes back to the grid's creation, which stays.
    s.engine.Editor().UndoLastStep();
    // Must hold before the grid is read: if the creation had been undone as well, the pointer
    // could not be relied on.
    ASSERT_EQ(s.engine.UndoList().LastStep(), created);
    EXPECT_EQ(grid->d.Rows, rows);
    EXPECT_EQ(grid->d.packLine, 0);
}

// ---- tags

struct TagNameCase {
    const char *name;
    const char *tag;
    // The exact text shown to the user, or empty when the tag is accepted.
    const char *message;
};

class TagName : public ::testing::TestWithParam<TagNameCase> {};

TEST_P(TagName, RefusesWithTheMessage)
{
    SheetEngine s;
    CDrawObj *a = s.make(kKindText, POINT{100, -100});
    CDrawObj *b = s.make(kKindText, POINT{100, -500});
    *PrintRectOf(a) = RECT{100, -100, 300, -200};
    // Gives the second field the tag that the duplicate case tries to use for the first.
    dynamic_cast<CStrPrntObj *>(b)->m_data.m_strTag = QStringLiteral("Other");
    // The problem text and the yes-or-no answer come from two functions and must agree. An empty
    // message goes with 1, any other with 0.
    EXPECT_EQ(TagNameProblem(s.engine, a, QString::fromUtf8(GetParam().tag)),
              QString::fromUtf8(GetParam().message));
    EXPECT_EQ(ValidateTagName(s.engine, a, QString::fromUtf8(GetParam().tag)),
              *GetParam().message ? 0 : 1);
}

// There are three different messages: for an empty tag, for a tag in use, and for a forbidden
// character. In the control case the literal is split after \x01, since "\x01b" would be read as
// the single character 0x1B.
const TagNameCase kTagNames[] = {
    {"empty", "", "タグ名を入力してください。"},
    {"another_objects", "Other", "重複しているタグのためタグが変更できません。"},
    {"parenthesis", "a(b", "禁則文字が入っています。"},
    {"comma", "a,b", "禁則文字が入っています。"},
    {"at_sign", "a@b", "禁則文字が入っています。"},
    {"quote", "a\"b", "禁則文字が入っています。"},
    {"slash", "a/b", "禁則文字が入っています。"},
    {"colon", "a:b", "禁則文字が入っています。"},
    {"tab", "a\tb", "禁則文字が入っています。"},
    {"line_break", "a\nb", "禁則文字が入っています。"},
    {"control", "a\x01" "b", "禁則文字が入っています。"},
    {"fine", "金額1", ""},
};

INSTANTIATE_TEST_SUITE_P(Sheets, TagName, ::testing::ValuesIn(kTagNames),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(ApplyOperations, CrossTablePageSendsItsRequestsInOrder)
{
    SheetEngine s;
    // A rectangle takes none of the cross table ids above 75, yet the requests are still seen: the
    // observer is told of each request whether or not the object accepts it.
    s.select({s.make(kKindRect)});
    // Only three members are set; the rest of the requests carry the defaults, so the page sends
    // its whole list each time.
    CrossPageData d;
    d.splitTitleRow = 1;
    d.columnLineWidth = QStringLiteral("0");
    d.wrapGap = QStringLiteral("-5");
    std::vector<PROPVALUE> seen;
    SetRequestObserver([&](const PROPVALUE &p) { seen.push_back(p); });
    ApplyCrossTablePropsToSelection(s.engine, d);
    SetRequestObserver({});
    std::vector<int> ids;
    for (const PROPVALUE &p : seen)
        ids.push_back(p.id);
    // The order is part of the check, and the indexes below depend on it: 5 is id 80, 8 is id 82,
    // 13 is id 88 and 14 is id 81.
    EXPECT_EQ(ids, (std::vector<int>{86, 76, 77, 78, 79, 80, 93, 91, 82, 84, 92, 87, 90, 88, 81}));
    EXPECT_EQ(seen[5].value, 0);    // the stored row minus 1
    EXPECT_EQ(seen[8].value, -1);   // a width of 0 is none
    EXPECT_EQ(seen[13].value, -1);  // a negative gap is none
    EXPECT_EQ(seen[14].value, -1);  // no split column
}

// After a cross table's sheet, OK or Cancel: the page-break flag is on only
// for the main table with a sub table linked under it, and the form is
// drawn again; only OK asks for the data again.
struct CrossBreakRow {
    const char *name;
    // 0 is the main table, 1 a sub table.
    int clossNo;
    int subLinkMode;
    int answer;
    int pageBreak;
};

class CrossSheetPageBreak : public ::testing::TestWithParam<CrossBreakRow>
{
};

TEST_P(CrossSheetPageBreak, FollowsTheSubTableLink)
{
    const CrossBreakRow &row = GetParam();
    SheetEngine s;
    auto *cross = dynamic_cast<CClossTblObj *>(s.make(kKindCrossTable));
    ASSERT_NE(cross, nullptr);
    cross->s.ClossNo = row.clossNo;
    cross->s.SubLinkMode = row.subLinkMode;
    cross->m_nPageBreak = 1 - row.pageBreak;  // the flag is set, not kept
    s.select({cross});
    // Creating and selecting the table may have raised these flags, so they are cleared to show
    // only what the sheet leaves behind.
    s.engine.m_bLayoutChanged = 0;
    s.engine.m_bDataReloadNeeded = 0;
    FakeRunner runner;
    runner.answer = row.answer;
    s.engine.OpenPropertySheet(runner);
    // A single cross table gets its own sheet, opened once.
    ASSERT_EQ(runner.launched, (std::vector<FakeRunner::Call>{{kPrintCrossTable, 0}}));
    EXPECT_EQ(cross->m_nPageBreak, row.pageBreak);
    EXPECT_EQ(s.engine.m_bLayoutChanged, 1);
    // The answer is 1 for OK and 0 for Cancel, so it can serve directly as the expected flag.
    EXPECT_EQ(s.engine.m_bDataReloadNeeded, row.answer);
}

// The main table with a link is tried with both answers, because the page break must not depend on
// OK. The other two rows each take away one condition, the link or being the main table, and
// expect 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, CrossSheetPageBreak,
    ::testing::Values(CrossBreakRow{"main_linked_ok", 0, 1, 1, 1},
                      CrossBreakRow{"main_linked_cancel", 0, 1, 0, 1},
                      CrossBreakRow{"main_unlinked_ok", 0, 0, 1, 0},
                      CrossBreakRow{"sub_linked_ok", 1, 1, 1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
