// Tags, fonts and data bindings kept by the editor: tag lookups and the tag
// search, font numbers after a font left the table, the designer's small
// queries, the data settings set with undo, and the bindings that follow a
// copied, renamed or deleted tag. Every change is one step that one undo
// takes back to the form text.

#include "engine/crosstable/crossobj.h"
#include "engine/data/taglists.h"
#include "engine/edit/formeditor.h"
#include "engine/edit/objectfields.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/model/propaccess.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"

#include <gtest/gtest.h>

namespace {

// One form loaded into an engine of its own, with shortcuts to the parts the tests look at. dir is
// declared before engine and so destroyed after it: the folder outlives the engine.
struct BindingsForm {
    QTemporaryDir dir;
    CShowCtrl engine;
    // A constructor cannot use ASSERT, so the result is kept here and each test checks it before
    // touching the form.
    bool opened = false;

    explicit BindingsForm(const char *fixture = "forms/bindings.txt")
    {
        opened = testsupport::OpenFormFixture(engine, dir, fixture) == 1;
    }
    FormEditor &editor() { return engine.Editor(); }
    DataSettings &data() { return engine.m_doc.data; }
    UndoHistory &history() { return engine.m_doc.m_undoHistory; }
    CDrawObj *byTag(const char *tag) { return editor().FindObjectByTag(QString::fromUtf8(tag)); }
    CGridObj *grid() { return dynamic_cast<CGridObj *>(byTag("Grid1")); }
    QStringList headerLines() { return SplitDistributeText(data().m_strDistHeader); }
    QStringList dbTags(size_t field)
    {
        return field < data().m_dbFields.size() ? data().m_dbFields[field].m_tags : QStringList();
    }
    // Entries of the newest step with that kind.
    int entriesOfKind(int kind)
    {
        int count = 0;
        const int step = history().LastStep();
        for (const UNDOINDEX &entry : history().entries)
            count += entry.step == step && entry.kind == kind;
        return count;
    }
};

// ---- tags

TEST(TagBookkeeping, TagInUseSkipsOneDataObjectOnly)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    ASSERT_EQ(f.engine.m_doc.m_dataObjects.size(), 4u);
    f.engine.m_doc.m_dataObjects[2]->m_data.m_strText = QStringLiteral("D3");
    struct Row {
        const char *tag;
        int skip, flag, expected;
    } rows[] = {
        {"D3", 2, 1, 1},      // the duplicate at 3 is still found
        {"D3", 3, 1, 1},      // and the one at 2
        {"D1", 1, 1, 0},      // the only one is skipped
        {"D1", -1, 0, 0},     // data objects not asked
        {"Text2", -1, 0, 1},  // another object
        {"", -1, 1, 0},
    };
    CDrawObj *text1 = f.byTag("Text1");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(f.editor().IsTagUsedByOther(text1, QString::fromUtf8(row.tag), row.skip, row.flag),
                  row.expected);
    }
    EXPECT_EQ(f.editor().IsTagUsedByOther(text1, QStringLiteral("Text1"), -1, 1), 0);
}

// A result of 1 means the tag cannot serve as a target. The target's band decides, not that of the
// asking object: Text2 in band 2 is accepted, Text1 in band 1 is not. An object cannot name
// itself, even from band 2, while a data object is accepted.
TEST(TagBookkeeping, AccumulationTargetMustBeADetailFieldOrDataObject)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    CDrawObj *text1 = f.byTag("Text1");
    CDrawObj *text2 = f.byTag("Text2");
    text1->m_nBand = 1;
    text2->m_nBand = 2;
    struct Row {
        const char *name;
        CDrawObj *object;
        const char *tag;
        int expected;
    } rows[] = {
        {"field in band 2", text1, "Text2", 0},
        {"field in band 1", text2, "Text1", 1},
        {"the object itself", text2, "Text2", 1},
        {"data object", text1, "D2", 0},
        {"nothing", text1, "None", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(f.editor().IsUnknownAccumulationTag(row.object, QString::fromUtf8(row.tag)),
                  row.expected);
    }
    EXPECT_EQ(FormEditor::UnknownAccumulationMessage(),
              QStringLiteral("積算該当タグが有効なタグではありません。積算該当タグは解除されました。"));
}

TEST(TagBookkeeping, TagSearchSelectsTheObjectOrHighlightsATableColumn)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    // The cell part in brackets does not narrow the result: the whole grid is selected.
    f.editor().SelectByTag(QStringLiteral("Grid1(1:3)"));
    ASSERT_EQ(f.editor().Selection().size(), 1u);
    EXPECT_EQ(f.editor().Selection().front(), f.grid());
    f.editor().SelectByTag(QStringLiteral("Nothing"));
    EXPECT_TRUE(f.editor().Selection().empty());

    BindingsForm table("forms/objects.txt");
    ASSERT_TRUE(table.opened);
    auto *t = dynamic_cast<CTblPrtObj *>(table.engine.m_doc.m_pTable);
    ASSERT_NE(t, nullptr);
    // Two columns and a pitch of 10 fix the arithmetic below. Column 2 begins after column 1,
    // which takes (len[0] + 1) * 10 units, so a length of 4 would put it 50 to the right of the
    // table's edge.
    t->s.colmCnt = 2;
    t->m_nCharPitch = 10;
    table.editor().SelectByTag(QStringLiteral("@T@(2)"));
    const RECT area = t->NormalRect();
    EXPECT_EQ(t->m_rcTableLink.left, area.left + (t->s.len[0] + 1) * 10);
    EXPECT_EQ(t->m_rcTableLink.right, t->m_rcTableLink.left + (t->s.len[1] + 1) * 10);
    EXPECT_EQ(t->m_rcTableLink.top, area.top);
    EXPECT_EQ(t->m_rcTableLink.bottom, area.bottom);
    // With colmCnt at 2 there is no column 3. The highlight has to collapse to an empty rectangle,
    // or the mark of column 2 would stay.
    table.editor().SelectByTag(QStringLiteral("@T@(3)"));
    EXPECT_EQ(t->m_rcTableLink.left, t->m_rcTableLink.right);
    EXPECT_EQ(t->m_rcTableLink.top, t->m_rcTableLink.bottom);
    EXPECT_TRUE(table.editor().Selection().empty());

    BindingsForm cross("forms/crossreport.txt");
    ASSERT_TRUE(cross.opened);
    ASSERT_NE(cross.engine.m_doc.m_pCrossTables[0], nullptr);
    // A cross table is selected like an object, unlike the plain table above, which is highlighted
    // and stays unselected.
    cross.editor().SelectByTag(QStringLiteral("@C@(1)"));
    ASSERT_EQ(cross.editor().Selection().size(), 1u);
    EXPECT_EQ(cross.editor().Selection().front(), cross.engine.m_doc.m_pCrossTables[0]);
}

// ---- fonts

TEST(FontBookkeeping, DeletedFontLowersTheNumbersAboveItInOneUndoableStep)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    CGridObj *grid = f.grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->d.TitleFontNo, 1);
    ASSERT_EQ(grid->d.DetailFontNo, 4);
    const CFont *named = f.engine.m_doc.FontAt(4);
    {
        testsupport::UndoRoundTrip trip(f.engine);
        {
            UndoStep step(f.history());
            EXPECT_EQ(f.editor().AdjustFontIndexesAfterDelete(2), 1);
        }
        EXPECT_EQ(grid->d.DetailFontNo, 3);
        EXPECT_EQ(grid->d.TitleFontNo, 1);
        EXPECT_TRUE(trip.Check());
        EXPECT_EQ(grid->d.DetailFontNo, 4);
    }
    // The palette takes the font out of the table: the saved form names the
    // same font as before.
    {
        UndoStep step(f.history());
        // Check has undone the first adjustment, so it is made again before the erase; without it
        // the grid would still say 4, one place past its font.
        ASSERT_EQ(f.editor().AdjustFontIndexesAfterDelete(2), 1);
    }
    f.engine.m_doc.m_fontTable.erase(f.engine.m_doc.m_fontTable.begin() + 2);
    EXPECT_EQ(f.engine.m_doc.FontAt(grid->d.DetailFontNo), named);
    EXPECT_TRUE(testsupport::FormTextOf(f.engine).contains(QStringLiteral("!\"font\",1,3")));
    EXPECT_EQ(f.editor().AdjustFontIndexesAfterDelete(9), 0);
}

// A grid counts when it uses that font number and the new description differs from the current
// one. The description is face name, space and height, as in "Other 1". The same text gives 0, and
// so does font 3, which the grid does not use.
TEST(FontBookkeeping, ChangedFontMarksTheGridsThatUseIt)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    const LOGFONT &logical = f.engine.m_doc.FontAt(4)->description();
    const QString now = QStringLiteral("%1 %2").arg(QString::fromUtf16(logical.lfFaceName),
                                                   QString::number(logical.lfHeight));
    EXPECT_EQ(f.editor().MarkFontUsers(4, now), 0);
    EXPECT_EQ(f.editor().MarkFontUsers(4, QStringLiteral("Other 1")), 1);
    EXPECT_EQ(f.editor().MarkFontUsers(3, QStringLiteral("Other 1")), 0);
}

// ---- queries

TEST(DesignerQueries, ContextCodeByLayoutAndControlForm)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    struct Row {
        int layout, control, fold, expected;
    } rows[] = {
        {0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 2}, {4, 0, 0, 4}, {0, 0, 1, 0},
        {0, 1, 0, 3}, {0, 2, 0, 5}, {2, 3, 0, 6}, {0, 4, 1, 8},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.layout << "/" << row.control << "/" << row.fold);
        f.engine.m_doc.layout.m_nSheetType = std::uint8_t(row.layout);
        f.engine.m_doc.control.m_nCtrlFormType = row.control;
        f.engine.m_doc.paper.m_nFoldCount = row.fold;
        EXPECT_EQ(f.editor().GetContextCode(), row.expected);
    }
}

// With the flag off the answer is the page less one: 2 gives 1, and 1 gives 0. With it on, the
// form with a table keeps 3 as it is, while the one without turns 2 into 4.
TEST(DesignerQueries, DisplayPageOfANewObjectWithDataShown)
{
    BindingsForm plain;
    ASSERT_TRUE(plain.opened);
    EXPECT_EQ(plain.editor().DefaultDisplayPage(FormEditor::InPlacePage{2, true}), 4);
    BindingsForm table("forms/objects.txt");
    ASSERT_TRUE(table.opened);
    EXPECT_EQ(table.editor().DefaultDisplayPage(FormEditor::InPlacePage{3, true}), 3);
    EXPECT_EQ(table.editor().DefaultDisplayPage(FormEditor::InPlacePage{2, false}), 1);
    EXPECT_EQ(table.editor().DefaultDisplayPage(FormEditor::InPlacePage{1, false}), 0);
}

// The list gets the current number first, if there is one, and then the lowest free one: with 2
// and 3 taken and 5 current that is 5, 4. The result is the length of the list.
TEST(DesignerQueries, FreeSourceNumbers)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    CGridObj *grid = f.grid();
    auto *other = new CGridObj(grid->d, &f.engine);
    f.engine.m_doc.m_objects.push_back(other);
    auto *third = new CGridObj(grid->d, &f.engine);
    f.engine.m_doc.m_objects.push_back(third);
    struct Row {
        const char *name;
        int first, second, third, current;
        std::vector<int> expected;
        int result;
    } rows[] = {
        {"grids on 2 and 3: a new chart 4", 2, 3, 0, 0, {4}, 1},
        {"a chart on 5: 5 then 4", 2, 3, 0, 5, {5, 4}, 2},
        {"none used: 2", 0, 0, 0, 0, {2}, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        grid->d.AddCsvNo = row.first;
        other->d.AddCsvNo = row.second;
        third->d.AddCsvNo = row.third;
        std::vector<int> out;
        EXPECT_EQ(f.editor().ListFreeSourceNumbers(out, row.current, nullptr), row.result);
        EXPECT_EQ(out, row.expected);
    }
    // Every one of 2 to 6 taken by others: -1.
    f.data().m_nAddCsvCount = 1;  // 2 is the second CSV file
    // The four grids take 3 to 6 while the CSV file holds 2. A full range is reported as -1, and
    // the list stays empty.
    grid->d.AddCsvNo = 3;
    other->d.AddCsvNo = 4;
    third->d.AddCsvNo = 5;
    auto *fourth = new CGridObj(grid->d, &f.engine);
    fourth->d.AddCsvNo = 6;
    f.engine.m_doc.m_objects.push_back(fourth);
    std::vector<int> out;
    EXPECT_EQ(f.editor().ListFreeSourceNumbers(out, 0, nullptr), -1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(f.editor().CountSourceUsers(0, nullptr), 4);
    EXPECT_EQ(f.editor().CountSourceUsers(1, nullptr), 1);
    // The object passed in is left out of the count, so four users become three.
    EXPECT_EQ(f.editor().CountSourceUsers(0, fourth), 3);
}

// Key 3 is there twice, and the first entry wins: 30, not 31. A missing key gives -1.
TEST(DesignerQueries, ColumnSettingLookup)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    f.editor().ColumnSettings() = {{3, 30}, {5, 50}, {3, 31}};
    EXPECT_EQ(f.editor().LookupColumnSetting(3), 30);
    EXPECT_EQ(f.editor().LookupColumnSetting(5), 50);
    EXPECT_EQ(f.editor().LookupColumnSetting(4), -1);
}

// ---- data settings

TEST(DataSettingsUndo, DistributorValuesAndCsvColumnsRecordOnlyChanges)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    f.data().m_nDistMode = 1;
    f.data().m_nDistModeValues = {1, 2, 3};
    const size_t entries = f.history().entries.size();
    int step = f.history().step;
    EXPECT_EQ(f.editor().SetDistributorValues({1, 2, 3}, step), 0);
    EXPECT_EQ(f.history().entries.size(), entries);
    EXPECT_EQ(f.history().step, step);
    {
        testsupport::UndoRoundTrip trip(f.engine);
        EXPECT_EQ(f.editor().SetDistributorValues({1, 5, 6}, f.history().step), 1);
        EXPECT_EQ(f.entriesOfKind(28), 2);
        EXPECT_TRUE(trip.Check());
    }
    std::array<std::array<std::int16_t, 6>, 3> csv{};
    EXPECT_EQ(f.editor().SetCsvColumnValues(csv, f.history().step), 0);
    // This value ends at flat place 1 of m_nDistTriples, not 6: the first index of csv runs
    // fastest there.
    csv[1][0] = 7;
    csv[0][0] = 2;
    testsupport::UndoRoundTrip trip(f.engine);
    EXPECT_EQ(f.editor().SetCsvColumnValues(csv, f.history().step), 1);
    EXPECT_EQ(f.entriesOfKind(30), 2);
    EXPECT_EQ(f.data().m_nDistTriples[0], 2);
    EXPECT_EQ(f.data().m_nDistTriples[1], 7);
    EXPECT_TRUE(trip.Check());
    // One value: one entry.
    csv = {};
    // Written straight to the document, without undo, to leave a single difference: 2 stored
    // against 3 asked for.
    f.data().m_nDistTriples[0] = 2;
    csv[0][0] = 3;
    EXPECT_EQ(f.editor().SetCsvColumnValues(csv, f.history().step), 1);
    EXPECT_EQ(f.entriesOfKind(30), 1);
}

TEST(DataSettingsUndo, LinkValueIsAStepOfItsOwn)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    // A dialog's step is open and holds a change already.
    const int dialogStep = ++f.history().step;
    f.editor().SetDistributorValues({0, 4, 0}, dialogStep - 1);
    f.data().m_nDistMode = 2;  // keeps the values in the form text
    testsupport::UndoRoundTrip trip(f.engine);
    f.editor().SetDistributorLink(1);
    // Had the link value joined the open step, LastStep would still be dialogStep, and one undo
    // would take the dialog's change along.
    EXPECT_EQ(f.history().LastStep(), dialogStep + 1);
    EXPECT_EQ(f.entriesOfKind(21), 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(f.data().m_nDistMode, 2);
    const int last = f.history().LastStep();
    // Undo has put the mode back to 2, so this asks for what is there and adds no step.
    f.editor().SetDistributorLink(2);
    EXPECT_EQ(f.history().LastStep(), last);
}

// Control forms 1 and 2 get cells of 50 by 50, the other rows a width of 500. On a ladder the
// height follows the detail band: 300 gives 30, a tenth of it, while 800 gives 50 rather than 80.
// Slots 3 to 6 are the same in every row.
TEST(DataSettingsUndo, DefaultOutputCellsByContextCode)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    auto &excel = f.engine.m_doc.output.m_excelConv;
    auto &layout = f.engine.m_doc.layout;
    struct Row {
        const char *name;
        int sheet, control, fold, detailBelow;
        int width, height;
    } rows[] = {
        {"ladder, 8 mm", 2, 0, 0, 800, 500, 50},
        {"ladder, 3 mm", 2, 0, 0, 300, 500, 30},
        {"normal without a table", 0, 0, 0, 0, 500, 50},
        {"pages per sheet", 0, 0, 1, 0, 500, 50},
        {"switch form", 0, 1, 0, 0, 50, 50},
        {"multi-page form", 0, 2, 0, 0, 50, 50},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        layout.m_nSheetType = std::uint8_t(row.sheet);
        f.engine.m_doc.control.m_nCtrlFormType = row.control;
        f.engine.m_doc.paper.m_nFoldCount = row.fold;
        layout.m_nLadderValues[2] = -3000;
        layout.m_nLadderValues[3] = -3000 - row.detailBelow;
        // Cleared so that no value can be left over from the row before.
        excel = {};
        f.editor().SetDefaultOutputCells();
        EXPECT_EQ(excel[1], row.width);
        EXPECT_EQ(excel[2], row.height);
        EXPECT_EQ(excel[3], 20);
        EXPECT_EQ(excel[4], 10);
        EXPECT_EQ(excel[5], 100);
        EXPECT_EQ(excel[6], 100);
    }
    BindingsForm table("forms/objects.txt");
    ASSERT_TRUE(table.opened);
    auto *t = dynamic_cast<CTblPrtObj *>(table.engine.m_doc.m_pTable);
    t->m_nRowPitch = 43;
    t->m_nCharPitch = 10;
    table.engine.m_doc.paper.m_nFoldCount = 1;
    table.editor().SetDefaultOutputCells();
    EXPECT_EQ(table.engine.m_doc.output.m_excelConv[2], 50);
    // With this table the width comes from its second column, its length plus one times the pitch,
    // in place of 500.
    EXPECT_EQ(table.engine.m_doc.output.m_excelConv[1], (t->s.len[1] + 1) * 10);
}

// ---- bindings

TEST(TagBindings, CopiedTagJoinsTheBareBindingOnly)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    testsupport::UndoRoundTrip trip(f.engine);
    f.editor().BindCopiedTag(QStringLiteral("Text1"), QStringLiteral("Text2"));
    EXPECT_EQ(f.headerLines(), (QStringList{"Text1/Text2", "Grid1(1:3)", "Text1(2)/Other"}));
    EXPECT_TRUE(trip.Check());
}

// The rename goes through the general property call, which works on the selection, so the grid is
// selected first. The part in brackets is kept: Grid1(1:3) becomes Grid2(1:3) in the header and in
// the database field. Both are back after Check, so they share the rename's step.
TEST(TagBindings, RenamedGridFollowsInHeaderAndDatabaseFieldsInOneStep)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    CGridObj *grid = f.grid();
    testsupport::UndoRoundTrip trip(f.engine);
    PROPVALUE request;
    request.id = int(PropertyId::ConditionOrTag);
    request.text = QStringLiteral("Grid2");
    f.editor().Select(grid, 0);
    ASSERT_EQ(f.editor().ApplyPropertyToSelection(&request), 1);
    EXPECT_EQ(grid->d.Tag, QStringLiteral("Grid2"));
    EXPECT_EQ(f.headerLines().value(1), QStringLiteral("Grid2(1:3)"));
    EXPECT_EQ(f.dbTags(1), (QStringList{"Grid2(1:3)"}));
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(f.dbTags(1), (QStringList{"Grid1(1:3)"}));
    EXPECT_EQ(f.headerLines().value(1), QStringLiteral("Grid1(1:3)"));
}

// Unlike copying, deleting takes the bracketed form too: "Text1(2)/Other" becomes "Other". The
// first header line stays as an empty one, so the lines after it keep their places.
TEST(TagBindings, DeletedObjectLeavesHeaderAndDatabaseFields)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    testsupport::UndoRoundTrip trip(f.engine);
    f.editor().Select(f.byTag("Text1"), 0);
    f.editor().DeleteSelection();
    EXPECT_EQ(f.headerLines(), (QStringList{"", "Grid1(1:3)", "Other"}));
    // The tags after it move down; the field keeps an empty last tag.
    EXPECT_EQ(f.dbTags(0), (QStringList{"Other", ""}));
    const QString saved = testsupport::FormTextOf(f.engine);
    EXPECT_FALSE(saved.contains(QStringLiteral("a,Text1")));
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(f.dbTags(0), (QStringList{"Text1", "Other"}));
}

// A line is written with the two numbers swapped and counted from one: {2, 4} becomes 5:3. A data
// set other than 0 goes before the tag, as in 2.T. When dropping, -1 for both numbers matches the
// tag whatever its cell, and set 0 finds the line of set 2 as well.
TEST(TagBindings, FixedCellLines)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    struct Row {
        const char *name;
        int dataSet;
        const char *expected;
    } rows[] = {{"set 0", 0, "5:3:T"}, {"set 2", 2, "5:3:2.T"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        f.data().m_strDistSetting.clear();
        EXPECT_EQ(f.editor().AppendCellBindings({{row.dataSet, 2, 4, QStringLiteral("T")}}), 1);
        EXPECT_EQ(f.data().m_strDistSetting, QString::fromUtf8(row.expected));
        EXPECT_EQ(f.editor().DropCellBindings({{0, -1, -1, QStringLiteral("T")}}), 1);
        EXPECT_EQ(f.data().m_strDistSetting, QString());
    }
    // More lines than the fixed cells take are no lines; nothing is rebuilt
    // from them (the text stays whole).
    QStringList many;
    for (int i = 0; i < 1001; ++i)
        many.push_back(QStringLiteral("1:%1:T%1").arg(i + 1));
    QStringList lines;
    EXPECT_EQ(SplitDataRecordLines(many.join(QStringLiteral("\r\n")), lines), 0);
    EXPECT_TRUE(lines.isEmpty());
    f.data().m_strDistSetting = many.join(QStringLiteral("\r\n"));
    // T1 is in the text, yet nothing is dropped: the split gave no lines, and rebuilding from none
    // would wipe the whole setting.
    EXPECT_EQ(f.editor().DropCellBindings({{0, -1, -1, QStringLiteral("T1")}}), 0);
    EXPECT_EQ(f.data().m_strDistSetting, many.join(QStringLiteral("\r\n")));
}

// The cell {1, 0} becomes 1:2 and is added at the end, although Fix1 is bound to the same cell.
// Bare Text1 leaves the header while Text1(2) stays. Both changes share the step after the number
// passed in.
TEST(TagBindings, FixedCellTakesTheTagOutOfTheHeaderInOneStep)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    testsupport::UndoRoundTrip trip(f.engine);
    const int step = f.history().step;
    EXPECT_EQ(f.editor().SetCellBindings({{0, 1, 0, QStringLiteral("Text1")}}, 1, step), 1);
    EXPECT_EQ(f.data().m_strDistSetting, QStringLiteral("1:2:Fix1\r\n3:4:Text2\r\n1:2:Text1"));
    EXPECT_EQ(f.headerLines(), (QStringList{"", "Grid1(1:3)", "Text1(2)/Other"}));
    EXPECT_EQ(f.history().step, step + 1);
    EXPECT_TRUE(trip.Check());
}

// Here the counter ends at the number passed in, whereas SetCellBindings above moves it on by one.
// The change is recorded all the same, since Check can take it back.
TEST(TagBindings, UnbindTagsFromFixedCellsSetsTheCounterBack)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    testsupport::UndoRoundTrip trip(f.engine);
    const int step = f.history().step;
    f.editor().UnbindTags({QStringLiteral("Fix1")}, 0, step);
    EXPECT_EQ(f.data().m_strDistSetting, QStringLiteral("3:4:Text2"));
    EXPECT_EQ(f.history().step, step);
    EXPECT_TRUE(trip.Check());
}

// The settings are recorded as one entry of kind 26, however many of them differ. A header that is
// too long does not fail the call: it is left out, the rest is stored, and the result is still 1.
TEST(TagBindings, DistributorSettingsAndTheHeaderBound)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    FormEditor::DistributorSettings settings = f.editor().CurrentDistributorSettings();
    EXPECT_EQ(f.editor().SetDataRecordText(settings, f.history().step), 0);
    settings.skipLines = 2;
    settings.titleRows = 1;
    settings.breaks = {1, 2, -1, -1};
    settings.header = QStringLiteral("A\r\nB");
    {
        testsupport::UndoRoundTrip trip(f.engine);
        EXPECT_EQ(f.editor().SetDataRecordText(settings, f.history().step), 1);
        EXPECT_EQ(f.entriesOfKind(26), 1);
        EXPECT_EQ(f.data().m_strDistHeader, QStringLiteral("A\r\nB"));
        EXPECT_TRUE(trip.Check());
    }
    const QString header = f.data().m_strDistHeader;
    // One character below kMaxHeaderText is already too long.
    settings.header = QString(FormEditor::kMaxHeaderText - 1, u'a');
    EXPECT_EQ(f.editor().SetDataRecordText(settings, f.history().step), 1);
    EXPECT_EQ(f.data().m_strDistHeader, header);
    EXPECT_EQ(f.data().m_nDistSkipLines, 2);
    EXPECT_EQ(f.data().m_nDistBreak, (std::array<int, 4>{1, 2, -1, -1}));
    EXPECT_EQ(FormEditor::DataTooLongMessage(),
              QStringLiteral("データが長すぎます。修正は受け付けません"));
}

TEST(TagBindings, DatabaseColumnListsAndFields)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    std::vector<DBFIELD> fields = f.data().m_dbFields;
    EXPECT_EQ(f.editor().SetDbColumnLists(f.history().step, f.data().m_nDbBreak,
                                          f.data().m_nDbSlide, fields),
              0);
    // The list handed in is emptied even when nothing changes, so it has to be filled again before
    // the next call.
    EXPECT_TRUE(fields.empty());
    fields = f.data().m_dbFields;
    fields[1].m_tags.push_back(QStringLiteral("Text2"));
    testsupport::UndoRoundTrip trip(f.engine);
    EXPECT_EQ(f.editor().SetDbColumnLists(f.history().step, {0, -1, -1, -1},
                                          f.data().m_nDbSlide, fields),
              1);
    // Four entries of kind 22 and one of kind 14 share a step, so a single undo takes back the
    // break list and the field tags together.
    EXPECT_EQ(f.entriesOfKind(22), 4);
    EXPECT_EQ(f.entriesOfKind(14), 1);
    EXPECT_EQ(f.dbTags(1), (QStringList{"Grid1(1:3)", "Text2"}));
    EXPECT_TRUE(trip.Check());
}

// New tags are added behind what the list already holds, and the result counts just the added
// ones: 8, with 9 in the list. Grid1 alone carries a size, 3 columns and 5 rows; the data objects
// come last.
TEST(TagBindings, ListTags)
{
    BindingsForm f;
    ASSERT_TRUE(f.opened);
    std::vector<FormEditor::TagInfo> list{{9, 0, 0, QStringLiteral("kept")}};
    EXPECT_EQ(f.editor().ListTags(list), 8);
    QStringList tags;
    for (const FormEditor::TagInfo &info : list)
        tags.push_back(QStringLiteral("%1:%2:%3:%4").arg(info.kind).arg(info.columns)
                           .arg(info.rows).arg(info.tag));
    EXPECT_EQ(tags, (QStringList{"9:0:0:kept", "1:0:0:Text1", "1:0:0:Text2", "1:0:0:Fix1",
                                 "2:3:5:Grid1", "1:0:0:D0", "1:0:0:D1", "1:0:0:D2",
                                 "1:0:0:D3"}));
}

} // namespace
