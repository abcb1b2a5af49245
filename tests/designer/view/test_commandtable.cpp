/*
 * Checks which state each editor command gets (enabled, checkable, checked, radio) from a plain
 * CommandState value. The parameterised part builds such states by hand and passes them to
 * EvaluateCommandRule, so those rules run with neither an engine nor a view. A separate test
 * checks the command table behind the ids for duplicates, prompts and lookup. The last two tests
 * load a real form, select, group and edit in it, and take a SnapshotCommandState after each
 * change. They tie the hand-made states to what the engine and the view really report.
 */
#include "designer/view/commandtable.h"

#include "designer/view/kqeditorview.h"
#include "engine/edit/formeditor.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/gui.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace designer;

SelectedObject object(int printType, int objectKind, bool grouped = false)
{
    SelectedObject o;
    o.printType = printType;
    o.objectKind = objectKind;
    o.grouped = grouped;
    return o;
}

// Only formOpen is set. Everything else keeps its default, so a case spells out just the fields it
// depends on, and some cases rest on the defaults themselves.
CommandState openForm()
{
    CommandState s;
    s.formOpen = true;
    return s;
}

// One row is one state tried against several ids that must all give the same result. The state is
// a function, so it is built afresh when the case runs.
struct RuleCase {
    const char *name;
    std::function<CommandState()> state;
    std::vector<int> ids;
    CommandUi expected;
};

// The arguments follow the field order of CommandUi. With the defaults, ui(true) means a plain
// enabled command without check mark or radio behaviour.
CommandUi ui(bool enabled, bool checkable = false, bool checked = false, bool radio = false)
{
    return CommandUi{enabled, checkable, checked, radio};
}

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, GiveTheStateOfEachCommand)
{
    const RuleCase &c = GetParam();
    const CommandState state = c.state();
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every id
    // of the row that is wrong.
    for (int id : c.ids)
        EXPECT_EQ(EvaluateCommandRule(id, state), c.expected) << c.name << ": " << id;
}

const RuleCase kRuleCases[] = {
    {"NoFormDrawingToolsStayOnAsRadioItems", [] { return CommandState{}; },
     {32772, 32773, 32774, 32775, 32776, 32777, 32778, 32779}, ui(true, true, false, true)},
    {"NoFormSelectToolIsOnAndMarked", [] { return CommandState{}; }, {32770},
     ui(true, true, true, true)},
    {"ControlFormTurnsTheToolsOff",
     [] {
         // Only the enabled flag drops. The tools stay checkable radio items, so their look in the
         // menu does not change with the form type.
         CommandState s = openForm();
         s.controlFormType = 2;
         return s;
     },
     {32772, 32773, 32774, 32775, 32776, 32777, 32778, 32779}, ui(false, true, false, true)},
    {"ControlFormTurnsTheSelectToolOff",
     [] {
         // toolKind keeps its default here, so the select tool is still marked as current although
         // it is disabled.
         CommandState s = openForm();
         s.controlFormType = 1;
         return s;
     },
     {32770}, ui(false, true, true, true)},
    {"CurrentToolIsMarked",
     [] {
         // Tool kind 10 belongs to id 32778. The mark comes from toolKind alone, whereas the
         // default kind marks 32770.
         CommandState s = openForm();
         s.toolKind = 10;
         return s;
     },
     {32778}, ui(true, true, true, true)},
    {"GridAndChartToolsOffInPageDisplayMode2",
     [] {
         CommandState s = openForm();
         s.pageDisplayMode = 2;
         return s;
     },
     {32781, 32847}, ui(false, true, false, true)},
    {"GridAndChartToolsOnInPageDisplayMode1", [] { return openForm(); }, {32781, 32847},
     ui(true, true, false, true)},
    // "プロパティ": one object, several grids (their sheet for several), or
    // several objects none of which is a grid, table, chart or cross table.
    {"PropertiesForSeveralGrids",
     [] {
         // Activation is needed as well as the right selection: the last test in this file shows
         // 32801 off for a selected object until the view has been shown.
         CommandState s = openForm();
         s.activated = true;
         s.selection = {object(8, 13), object(8, 13)};
         return s;
     },
     {32801}, ui(true)},
    {"PropertiesForSeveralTexts",
     [] {
         CommandState s = openForm();
         s.activated = true;
         s.selection = {object(6, 11), object(5, 10)};
         return s;
     },
     {32801}, ui(true)},
    {"NoPropertiesForAGridAndAText",
     [] {
         CommandState s = openForm();
         s.activated = true;
         s.selection = {object(8, 13), object(6, 11)};
         return s;
     },
     {32801}, ui(false)},
    {"NoPropertiesForAGridAndATable",
     [] {
         CommandState s = openForm();
         s.activated = true;
         s.selection = {object(8, 13), object(9, 14)};
         return s;
     },
     {32801}, ui(false)},
    {"NoPropertiesForTwoCharts",
     [] {
         // Two objects of one kind are not enough. Grids are the exception that has a shared
         // sheet, while a pair of charts is refused.
         CommandState s = openForm();
         s.activated = true;
         s.selection = {object(10, 15), object(10, 15)};
         return s;
     },
     {32801}, ui(false)},
    {"OneGroupedObjectCannotBeDeleted",
     [] {
         CommandState s = openForm();
         s.selection = {object(1, 4, true)};
         return s;
     },
     {57632}, ui(false)},
    {"TwoObjectsOneGroupedCanBeDeleted",
     [] {
         // The grouped flag blocks deletion only when that object is the whole selection. Adding
         // an ungrouped second object turns 57632 on again.
         CommandState s = openForm();
         s.selection = {object(1, 4, true), object(5, 10)};
         return s;
     },
     {57632}, ui(true)},
    {"OneTableCannotBeDeleted",
     [] {
         // Blocked without any grouped flag: for a table selected alone, its type decides.
         CommandState s = openForm();
         s.selection = {object(9, 14)};
         return s;
     },
     {57632}, ui(false)},
    {"SameSizeOffWithALine",
     [] {
         // The next case uses this same pair and expects 4307 and 4308 to be on, so the line rules
         // out only 4309.
         CommandState s = openForm();
         s.selection = {object(1, 3), object(1, 4)};
         return s;
     },
     {4309}, ui(false)},
    {"SameWidthAndHeightOnWithALine",
     [] {
         CommandState s = openForm();
         s.selection = {object(1, 3), object(1, 4)};
         return s;
     },
     {4307, 4308}, ui(true)},
    {"SameSizeOffWithAGrid",
     [] {
         CommandState s = openForm();
         s.selection = {object(8, 13), object(1, 4)};
         return s;
     },
     {4307, 4308, 4309}, ui(false)},
    {"TextFormatOffAndUncheckedWhenStaticsDisagree",
     [] {
         // The value -1 stands for statics that disagree. It disables all three alignment commands
         // as well as clearing their marks.
         CommandState s = openForm();
         s.selection = {object(5, 10), object(5, 10)};
         s.hAlign = -1;
         return s;
     },
     {32806, 32807, 32808}, ui(false, true, false)},
    {"TextFormatCheckedWhenStaticsAgree",
     [] {
         CommandState s = openForm();
         s.hAlign = 1;
         return s;
     },
     {32807}, ui(true, true, true)},
    {"TextFormatOnUncheckedForAnotherAlignment",
     [] {
         // Same hAlign as the case above. The value 1 marks 32807 alone, and the other two stay
         // enabled so the user can switch to them.
         CommandState s = openForm();
         s.hAlign = 1;
         return s;
     },
     {32806, 32808}, ui(true, true, false)},
    {"ArrangementNeedsTwoObjects",
     [] {
         CommandState s = openForm();
         s.selection = {object(1, 4)};
         return s;
     },
     {4301, 4305, 4302, 4303, 4306, 4304, 4310, 4311}, ui(false)},
    {"ArrangementRefusedByTheEngine",
     [] {
         // Two objects already meet the count the previous case lacks, so 4303 is off here only
         // because its id is in the refused list.
         CommandState s = openForm();
         s.selection = {object(1, 4), object(3, 8)};
         s.arrangementRefused = {4303};
         return s;
     },
     {4303}, ui(false)},
    {"GroupOffWhileAGroupIsSelected",
     [] {
         CommandState s = openForm();
         s.selection = {object(1, 4, true), object(1, 4, true)};
         s.selectedGroups = 1;
         return s;
     },
     {32852}, ui(false)},
    {"UngroupOnWithOneGroup",
     [] {
         // The selection is left empty on purpose: the group count alone is enough to turn 32854
         // on.
         CommandState s = openForm();
         s.selectedGroups = 1;
         return s;
     },
     {32854}, ui(true)},
    {"OrdinaryFormCommandsOffForAControlForm",
     [] {
         CommandState s = openForm();
         s.controlFormType = 3;
         return s;
     },
     {32791, 228, 32802, 32809, 7004, 201, 7002, 7003, 32833, 32837, 32794, 32870},
     ui(false)},
    {"FormCommandsOffWithoutAForm", [] { return CommandState{}; },
     {32791, 57607, 57609, 57602, 32841, 4110, 131}, ui(false)},
    {"UndoFollowsTheHistory",
     [] {
         CommandState s = openForm();
         s.undoAvailable = true;
         return s;
     },
     {57643}, ui(true)},
    {"UndoOffWithAnEmptyHistory", [] { return openForm(); }, {57643}, ui(false)},
    {"ColumnsOffInACrossTabForm",
     [] {
         CommandState s = openForm();
         s.layoutMode = 4;
         return s;
     },
     {152, 153, 157, 158, 32945}, ui(false)},
    {"RecentFolderEntriesFollowTheList",
     [] {
         // No form is open, and none is needed. With two folders, 4101 and 4102 are on, and the
         // next case checks that 4103 to 4105 are off.
         CommandState s;
         s.recentFolders = 2;
         return s;
     },
     {4101, 4102}, ui(true)},
    {"RecentFolderEntriesPastTheList",
     [] {
         CommandState s;
         s.recentFolders = 2;
         return s;
     },
     {4103, 4104, 4105}, ui(false)},
    {"BoldOffForAStyleThatDoesNotApply", [] { return openForm(); }, {32811, 32812, 32814},
     ui(false, true, false)},
    {"UnderlineOffForAControlForm",
     [] {
         // The style bit for 32813 is set, yet the expected mark is cleared: a control form
         // overrides both the enabled and the checked flag.
         CommandState s = openForm();
         s.style = 4;
         s.controlFormType = 1;
         return s;
     },
     {32813}, ui(false, true, false)},
    {"UnderlineCheckedByItsBit",
     [] {
         // 4 | 1 gives 5, which holds both bits: 4 checks 32813 and 1 checks 32811, independently
         // of each other.
         CommandState s = openForm();
         s.style = 4 | 1;
         return s;
     },
     {32813, 32811}, ui(true, true, true)},
    {"DataWindowsCheckedWhileTheFrameShowsThem",
     [] {
         // Two pairs of fields work separately: the data fields enable the commands, and the
         // window fields check them. The next two cases set one pair at a time.
         CommandState s = openForm();
         s.dataHasHeader = s.secondCsvInUse = true;
         s.headerWindowShown = s.addedCsvWindowShown = true;
         return s;
     },
     {1409, 1423}, ui(true, true, true)},
    {"DataWindowsUncheckedWhileHidden",
     [] {
         CommandState s = openForm();
         s.dataHasHeader = s.secondCsvInUse = true;
         return s;
     },
     {1409, 1423}, ui(true, true, false)},
    {"DataWindowsOffWithoutHeaderRowsOrASecondCsv",
     [] {
         // The marks stay on while the commands are off, because a shown window is reported
         // whether or not its data exists.
         CommandState s = openForm();
         s.headerWindowShown = s.addedCsvWindowShown = true;
         return s;
     },
     {1409, 1423}, ui(false, true, true)},
};

// The case name becomes part of the test name, so each must be unique and contain only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, Rules, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CommandTable, EveryIdOnceWithItsPrompt)
{
    std::set<int> seen;
    for (const CommandRow &row : CommandTable()) {
        // insert reports false in second when the id is already in the set, which is how a
        // duplicate row is caught.
        EXPECT_TRUE(seen.insert(row.id).second) << row.id;
        EXPECT_NE(row.prompt, nullptr) << row.id;
        // Addresses are compared, so the lookup must return the table's own row and not an equal
        // copy.
        EXPECT_EQ(FindCommandRow(row.id), &row) << row.id;
    }
    for (int id : {32770, 4309, 57632, 57643, 129, 130, 131, 4801, 4802, 149, 150, 151, 4101,
                   4105, 9000, 9079, 32935, 57603})
        EXPECT_TRUE(seen.count(id)) << id;
    EXPECT_EQ(CommandPrompt(32776), QStringLiteral("線の新規作成"));
    EXPECT_EQ(CommandPrompt(57643), QStringLiteral("直前に行った動作を元に戻す"));
    for (int absent : {1, 0, -1, 99999})
        EXPECT_EQ(FindCommandRow(absent), nullptr) << absent;
    // An unknown id gets the default CommandUi, even with a form open.
    EXPECT_EQ(EvaluateCommandRule(1, openForm()), CommandUi{});
}

// The snapshot of a loaded form: what the rules read comes from the engine.
TEST(CommandTable, SnapshotReadsTheSelectionAndGroups)
{
    // Locals are destroyed in reverse order: the view goes before the engine it refers to, and the
    // folder goes last.
    QTemporaryDir dir;
    CShowCtrl engine;
    CKQEditorView view(engine);
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "designer/ribbon.txt"), 1);
    FormEditor &editor = engine.Editor();
    const auto objects = engine.FormObjects().pointers();
    CommandState s = SnapshotCommandState(view);
    EXPECT_TRUE(s.formOpen);
    EXPECT_TRUE(s.selection.empty());
    EXPECT_FALSE(EvaluateCommandRule(57632, s).enabled);

    // 0 starts a new selection and 1 adds to it, so the first two objects are grouped. Selecting
    // one of them afresh then leaves a selection of one object that carries the grouped flag.
    editor.Select(objects[0], 0);
    editor.Select(objects[1], 1);
    ASSERT_EQ(editor.GroupSelection(-1), 1);
    editor.Select(objects[0], 0);
    s = SnapshotCommandState(view);
    ASSERT_EQ(s.selection.size(), 1u);
    EXPECT_TRUE(s.selection[0].grouped);
    EXPECT_EQ(s.selection[0].objectKind, 3);
    EXPECT_FALSE(EvaluateCommandRule(57632, s).enabled);
    EXPECT_TRUE(s.lineWidthEnabled);

    // Adding a third, ungrouped object makes the selection two, so deletion comes on. Object kind
    // 3 is still among them, which keeps 4309 off and 4307 on.
    editor.Select(objects[2], 1);
    s = SnapshotCommandState(view);
    EXPECT_TRUE(EvaluateCommandRule(57632, s).enabled);
    EXPECT_FALSE(EvaluateCommandRule(4309, s).enabled);
    EXPECT_TRUE(EvaluateCommandRule(4307, s).enabled);
    // Grouping directly through the editor has not made an undo available, so the ribbon change
    // below supplies the first one.
    EXPECT_FALSE(EvaluateCommandRule(57643, s).enabled);

    // A width from the ribbon is one step that the Undo rule then offers.
    EXPECT_TRUE(view.ApplyRibbonProperty(19, 10));
    // A snapshot is a value taken at one moment, so it has to be taken again before the rules can
    // see the new step.
    s = SnapshotCommandState(view);
    EXPECT_TRUE(EvaluateCommandRule(57643, s).enabled);
}


// The view's own state: an open edit box, and whether the view was shown.
TEST(CommandTable, SnapshotReadsTheEditBoxAndTheActivation)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    CKQEditorView view(engine);
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "designer/ribbon.txt"), 1);
    const auto objects = engine.FormObjects().pointers();
    engine.Editor().Select(objects.back(), 0);
    // Checked first because the in-place editing below relies on the selected object being a
    // static text.
    ASSERT_EQ(objects.back()->m_nPrintType, kPrintStatic);
    CommandState s = SnapshotCommandState(view);
    // The view has not been shown yet, and that alone keeps 32801 off although one object is
    // selected.
    EXPECT_FALSE(s.activated);
    EXPECT_FALSE(EvaluateCommandRule(32801, s).enabled);
    EXPECT_FALSE(s.editBoxOpen);
    EXPECT_TRUE(EvaluateCommandRule(57642, s).enabled);

    view.resize(400, 300);
    view.show();
    s = SnapshotCommandState(view);
    EXPECT_TRUE(s.activated);
    EXPECT_TRUE(EvaluateCommandRule(32801, s).enabled);
    EXPECT_TRUE(EvaluateCommandRule(32849, s).enabled);

    view.EditInPlace(5, 0);
    // Asserted so that the checks below test the snapshot and not a box that failed to open.
    ASSERT_NE(view.inPlaceEditBox(), nullptr);
    s = SnapshotCommandState(view);
    EXPECT_TRUE(s.editBoxOpen);
    // The same command was on before the box opened with the same object selected, so the open box
    // is what turns it off.
    EXPECT_FALSE(EvaluateCommandRule(57642, s).enabled);
    view.EndInPlaceEdit();
    EXPECT_FALSE(SnapshotCommandState(view).editBoxOpen);
}

} // namespace
