// The internal clipboard (copy, paste, duplicate), delete, and the paste of
// clipboard text; every editing row is undone in one step.

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/clipboardtext.h"
#include "engine/edit/duplicatedialog.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/fakedesignhost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each test its own form, engine and fake view, with helpers that find objects by tag or
// type. The tests select objects, run an editor command and compare the document before and after,
// mostly through an UndoRoundTrip built just before the command.
class ClipboardTest : public ::testing::Test {
protected:
    void open(const char *fixture)
    {
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, fixture), 1);
        // The view stands in for the design window; the messages the editor shows can be read back
        // from it.
        engine.m_doc.m_pView = &view;
    }
    // Members are destroyed in reverse order, so `view` goes before `engine`; the pointer is
    // cleared first so that the document does not outlive its view with a dangling pointer.
    void TearDown() override { engine.m_doc.m_pView = nullptr; }

    // Returns the first object of exactly this tag that casts to T, or null. Tests also use the
    // null to show that an object is gone.
    template <class T>
    T *find(const char *tag)
    {
        for (CDrawObj *object : engine.m_doc.m_objects) {
            auto *typed = dynamic_cast<T *>(object);
            if (typed && typed->m_data.m_strTag == QString::fromUtf8(tag))
                return typed;
        }
        return nullptr;
    }

    // Keeps the order of the document's object list, which the duplicate tests need to pair an
    // object with its copies.
    std::vector<CLinePrntObj *> lines()
    {
        std::vector<CLinePrntObj *> out;
        for (CDrawObj *object : engine.m_doc.m_objects) {
            if (auto *line = dynamic_cast<CLinePrntObj *>(object))
                out.push_back(line);
        }
        return out;
    }

    void selectAll(const std::vector<CLinePrntObj *> &objects)
    {
        // Selecting null with 0 empties the selection; the 1 in the loop then adds to it instead
        // of replacing it.
        engine.Editor().Select(nullptr, 0);
        for (CDrawObj *object : objects)
            engine.Editor().Select(object, 1);
    }

    QTemporaryDir dir;
    CShowCtrl engine;
    testsupport::FakeDesignHost view;
};

// ---- paste

TEST_F(ClipboardTest, TwoPastesLand4mmThen8mmRightAndDown)
{
    open("edit/paste.txt");
    auto *text = find<CStrPrntObj>("Text2");
    ASSERT_NE(text, nullptr);
    engine.Editor().Select(text, 0);
    engine.Editor().CopySelection();
    {
        // Check undoes this paste, so `first` is confined to the block and not used again
        // afterwards.
        testsupport::UndoRoundTrip trip(engine);
        engine.Editor().PasteObjects(0, 0);
        auto *first = find<CStrPrntObj>("Text3");
        ASSERT_NE(first, nullptr);
        // Coordinates are tenths of a millimetre and y falls down the page, so 4 mm right and down
        // is +40 in x and -40 in y.
        EXPECT_EQ(first->m_data.m_rcPrint, (RECT{140, -340, 540, -440}));
        EXPECT_EQ(engine.Editor().Selection(), std::vector<CDrawObj *>{first});
        EXPECT_TRUE(trip.Check());
    }
    // The undone paste still counts for the offset: these two land 80 and 120 units away from
    // Text2. The tag is free again, though, so they become Text3 and Text4.
    engine.Editor().PasteObjects(0, 0);
    engine.Editor().PasteObjects(0, 0);
    auto *second = find<CStrPrntObj>("Text4");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_data.m_rcPrint, (RECT{220, -420, 620, -520}))
        << "the third paste cascades on from where the undone one stood";
}

TEST_F(ClipboardTest, APasteAtAPointPutsTheTopLeftOnIt)
{
    open("edit/paste.txt");
    // The flag 1 adds each object, so the whole form ends up on the clipboard.
    for (CDrawObj *object : engine.m_doc.m_objects)
        engine.Editor().Select(object, 1);
    engine.Editor().CopySelection();
    const size_t before = engine.m_doc.m_objects.size();
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().PasteObjects(1000, -1000);
    ASSERT_EQ(engine.m_doc.m_objects.size(), 2 * before);
    // Only left and top are used. They start far outside the form so that the first object
    // replaces them; top takes the maximum because a higher place has a larger y.
    RECT bounds{1000000, -1000000, 0, 0};
    for (CDrawObj *object : engine.Editor().Selection()) {
        bounds.left = std::min(bounds.left, object->m_rect.left);
        bounds.top = std::max(bounds.top, object->m_rect.top);
    }
    // The point applies to the group as a whole: the leftmost edge and the highest edge may belong
    // to different objects.
    EXPECT_EQ(bounds.left, 1000);
    EXPECT_EQ(bounds.top, -1000);
    EXPECT_EQ(engine.Editor().Selection().size(), before);
    EXPECT_TRUE(trip.Check()) << "every pasted object and binding in one step";
}

// One way of pasting Text1, given by its key flags, and the distributor header expected after it.
struct TagPasteCase {
    const char *name;
    int keyFlags;
    const char *header;
};

class PasteTag : public ClipboardTest, public ::testing::WithParamInterface<TagPasteCase> {};

TEST_P(PasteTag, APastedText1BecomesText3AndShiftBindsItBesideText1)
{
    open("edit/paste.txt");
    engine.Editor().Select(find<CStrPrntObj>("Text1"), 0);
    engine.Editor().CopySelection();
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().PasteObjects(0, 0, GetParam().keyFlags);
    ASSERT_NE(find<CStrPrntObj>("Text3"), nullptr);
    // The header has one line for each data column, and a slash separates the fields bound to the
    // same column. A plain paste leaves the new field unbound; with Shift it joins the line of the
    // field it was copied from. The new tag is Text3 because Text2 is already taken.
    EXPECT_EQ(engine.m_doc.data.m_strDistHeader, QString::fromUtf8(GetParam().header));
    EXPECT_TRUE(trip.Check());
}

const TagPasteCase kTagPasteCases[] = {
    {"plain", 0, "Text1\r\nOther"},
    {"with_shift", kModShift, "Text1/Text3\r\nOther"},
};

// GoogleTest allows only letters, digits and underscores in these names, so the `name` of a case
// must keep to them.
INSTANTIATE_TEST_SUITE_P(Edit, PasteTag, ::testing::ValuesIn(kTagPasteCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, APastedStampShowsInMsPGothic)
{
    open("edit/paste.txt");
    auto *stamp = find<CStampPrntObj>("Stamp1");
    ASSERT_NE(stamp, nullptr);
    // Checked first, so that the face found on the copy must have been set by the paste and cannot
    // come from the fixture.
    ASSERT_EQ(stamp->m_data.m_strFontFace, QStringLiteral("Arial"));
    engine.Editor().Select(stamp, 0);
    engine.Editor().CopySelection();
    engine.Editor().PasteObjects(0, 0);
    auto *pasted = find<CStampPrntObj>("Stamp2");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_data.m_strFontFace, QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST_F(ClipboardTest, APastedFontIsFoundAgainByFaceAndHeightInAnotherForm)
{
    open("edit/paste.txt");
    auto *text = find<CStrPrntObj>("Text1");
    // The field uses entry 1 of its own form's font table; the copy must later point into the
    // target's table instead.
    ASSERT_EQ(text->m_data.m_pFont.get(), engine.m_doc.FontAt(1));
    engine.Editor().Select(text, 0);
    engine.Editor().CopySelection();

    // The clipboard outlives the form: the copy goes into a form whose font
    // table holds the same font at another place, and one without it.
    QTemporaryDir other;
    CShowCtrl target;
    ASSERT_EQ(testsupport::OpenFormFixture(target, other, "edit/tags.txt"), 1);
    target.Editor().State().m_clipboard.clear();
    // The copies are moved, not cloned, so the first engine's clipboard holds only emptied entries
    // from here on.
    for (auto &copy : engine.Editor().State().m_clipboard)
        target.Editor().State().m_clipboard.push_back(std::move(copy));
    // The fonts have to travel with the copies, because the paste matches them by face and height
    // against the target's table.
    target.Editor().State().m_copiedFonts = engine.Editor().State().m_copiedFonts;
    target.Editor().PasteObjects(0, 0);
    auto *pasted = dynamic_cast<CStrPrntObj *>(target.m_doc.m_objects.back());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_data.m_pFont.get(), target.m_doc.FontAt(1));
    // A pasted object must belong to the form it went into; a pointer to the source engine would
    // dangle once that form is closed.
    EXPECT_EQ(pasted->m_pEngine, static_cast<FormObjectOwner *>(&target));
    EXPECT_TRUE(target.Editor().UndoLastStep() > 0) << "the paste is on the target's list";
}

TEST_F(ClipboardTest, APastedGridKeepsItsMainAndColumnFontsAndAChartItsFonts)
{
    open("edit/tags.txt");
    // The fixture's own objects are not used here; a new object is appended to the list, so back()
    // finds it.
    engine.Editor().CreateObjectOfShape(kKindGrid, POINT{100, -600});
    auto *grid = dynamic_cast<CGridObj *>(engine.m_doc.m_objects.back());
    ASSERT_NE(grid, nullptr);
    // The title font is set both as a reference and as a table number, so that the two agree when
    // the grid is copied. The detail font keeps what creation gave it, which is entry 0.
    grid->d.TitleFont = engine.m_doc.FontRefAt(1);
    grid->d.TitleFontNo = 1;
    grid::FONTINFO column;
    column.column = 2;
    column.fontNo = 1;
    column.font = engine.m_doc.FontRefAt(1);
    grid->d.MeiFont.push_back(column);
    engine.Editor().CreateObjectOfShape(kKindChart, POINT{100, -1200});
    auto *chart = dynamic_cast<CGraphObj *>(engine.m_doc.m_objects.back());
    ASSERT_NE(chart, nullptr);
    chart->Setting().LegendFont = engine.m_doc.FontRefAt(1);
    // The order matters: the paste selects its copies in clipboard order, so the grid is expected
    // at index 0 and the chart at index 1 below.
    engine.Editor().Select(grid, 0);
    engine.Editor().Select(chart, 1);
    engine.Editor().CopySelection();
    // Started only after both objects exist, so the round trip covers the paste and not their
    // creation.
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().PasteObjects(0, 0);
    ASSERT_EQ(engine.Editor().Selection().size(), 2u);
    auto *pastedGrid = dynamic_cast<CGridObj *>(engine.Editor().Selection()[0]);
    auto *pastedChart = dynamic_cast<CGraphObj *>(engine.Editor().Selection()[1]);
    ASSERT_NE(pastedGrid, nullptr);
    ASSERT_NE(pastedChart, nullptr);
    EXPECT_EQ(pastedGrid->d.Tag, QStringLiteral("Grid2"));
    EXPECT_EQ(pastedGrid->d.DetailFont.get(), engine.m_doc.FontAt(0));
    EXPECT_EQ(pastedGrid->d.TitleFont.get(), engine.m_doc.FontAt(1));
    ASSERT_EQ(pastedGrid->d.MeiFont.size(), 1u) << "the column fonts stay";
    EXPECT_EQ(pastedGrid->d.MeiFont[0].font.get(), engine.m_doc.FontAt(1));
    EXPECT_EQ(pastedGrid->d.MeiFont[0].column, 2);
    EXPECT_EQ(pastedChart->Data.Tag, QStringLiteral("Graph2"));
    EXPECT_EQ(pastedChart->Setting().LegendFont.get(), engine.m_doc.FontAt(1));
    EXPECT_TRUE(trip.Check());
}

TEST_F(ClipboardTest, PastingAnEmptyClipboardMakesNothing)
{
    open("edit/paste.txt");
    // An object is selected on purpose: pasting nothing still clears the selection, though it adds
    // no object and no undo entry.
    engine.Editor().Select(engine.m_doc.m_objects.front(), 0);
    const size_t before = engine.m_doc.m_objects.size();
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    engine.Editor().PasteObjects(0, 0);
    EXPECT_EQ(engine.m_doc.m_objects.size(), before);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_TRUE(engine.Editor().Selection().empty());
}

// ---- duplicate

struct DuplicateCase {
    const char *name;
    const char *fixture;
    int mode;
    int direction;
    int spacing;
    int keyFlags;
    // The second copy needs no field of its own, since the test derives its place from this one.
    RECT firstCopy;  // the copy of the first object
};

class Duplicate : public ClipboardTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(Duplicate, StepsByTheWholeRowOrByTheLargestObject)
{
    const DuplicateCase &c = GetParam();
    open(c.fixture);
    std::vector<CLinePrntObj *> originals = lines();
    ASSERT_EQ(originals.size() >= 3, true);
    // Only the first three lines take part, so the expected steps depend on those three alone.
    originals.resize(3);
    selectAll(originals);
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().CopySelection();
    // The arguments are step method, copies, direction (0 down, 1 right), spacing, text link and
    // key flags.
    engine.Editor().DuplicateSelection(c.mode, 2, c.direction, c.spacing, 0, c.keyFlags);
    const std::vector<CLinePrntObj *> after = lines();
    ASSERT_EQ(after.size(), lines().size());
    // Three objects with two copies each make six, and only the copies are selected.
    EXPECT_EQ(engine.Editor().Selection().size(), 6u);
    // The copies come in clipboard order, count copies of each object.
    auto *firstCopy = dynamic_cast<CLinePrntObj *>(engine.Editor().Selection()[0]);
    auto *secondCopy = dynamic_cast<CLinePrntObj *>(engine.Editor().Selection()[1]);
    ASSERT_NE(firstCopy, nullptr);
    EXPECT_EQ(firstCopy->m_data.m_rcPrint, c.firstCopy);
    // The step is the distance from the object to its first copy, applied once more. With a step
    // of 600 from x = 0, the copies stand at 600 and 1200.
    RECT next = c.firstCopy;
    next.OffsetRect(c.firstCopy.left - originals[0]->m_data.m_rcPrint.left,
                    c.firstCopy.top - originals[0]->m_data.m_rcPrint.top);
    EXPECT_EQ(secondCopy->m_data.m_rcPrint, next) << "the second copy steps on from the first";
    EXPECT_TRUE(trip.Check()) << "all copies of all objects in one step";
}

// The first line of the row stands at {0, -100, 200, -200}. Stepping right by the whole row of
// three is 600, and a spacing of 50 makes it 650; method 2 steps by the largest object, 200. Down,
// the row is 100 high. The stacked lines are 300 wide at most, so a step right is 300 with or
// without Shift, while the three together are 300 high, which takes the first from -100 to -400.
const DuplicateCase kDuplicateCases[] = {
    {"row_of_three_right", "edit/row.txt", 0, 1, 0, 0, RECT{600, -100, 800, -200}},
    {"row_of_three_down", "edit/row.txt", 0, 0, 0, 0, RECT{0, -200, 200, -300}},
    {"row_largest_size_mode", "edit/row.txt", 2, 1, 0, 0, RECT{200, -100, 400, -200}},
    {"stacked_right_by_widest", "edit/stacked.txt", 0, 1, 0, 0, RECT{300, -100, 400, -200}},
    {"stacked_down_whole_column", "edit/stacked.txt", 0, 0, 0, 0, RECT{0, -400, 100, -500}},
    {"stacked_right_shift_whole", "edit/stacked.txt", 0, 1, 0, kModShift,
     RECT{300, -100, 400, -200}},
    {"row_right_with_spacing", "edit/row.txt", 0, 1, 50, 0, RECT{650, -100, 850, -200}},
};

INSTANTIATE_TEST_SUITE_P(Edit, Duplicate, ::testing::ValuesIn(kDuplicateCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, DuplicateWithTheLinkBindsEveryCopyToTheColumn)
{
    open("edit/paste.txt");
    engine.Editor().Select(find<CStrPrntObj>("Text1"), 0);
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().CopySelection();
    // Three copies go downward without spacing and with the text link on. Each copy stands 100
    // below the one before, so the third, Text5, has its top at -400.
    engine.Editor().DuplicateSelection(1, 3, 0, 0, 1);
    // The link adds the copies to the line of Text1 in the order they were made, and the line of
    // the other column is not touched.
    EXPECT_EQ(engine.m_doc.data.m_strDistHeader, QStringLiteral("Text1/Text3/Text4/Text5\r\nOther"));
    EXPECT_EQ(find<CStrPrntObj>("Text5")->m_data.m_rcPrint, (RECT{100, -400, 500, -500}));
    EXPECT_TRUE(trip.Check());
}

TEST(DuplicateDialog, OpensWithTheLastValuesAndTheTextLinkForTextFields)
{
    DuplicateValues last;
    last.copies = 7;
    last.direction = 1;
    // The second argument is the number of selected objects and the third tells whether text
    // fields are among them.
    const DuplicateDialogLogic plain(last, 1, false);
    EXPECT_EQ(plain.Values(), last);
    EXPECT_FALSE(plain.StepMethodEnabled()) << "one object: no step method";
    EXPECT_FALSE(plain.TextLinkVisible());
    const DuplicateDialogLogic withText(last, 3, true);
    EXPECT_TRUE(withText.StepMethodEnabled());
    EXPECT_TRUE(withText.TextLinkVisible());
    // `last` never set the link, so the 1 comes from the dialog itself and not from the remembered
    // values.
    EXPECT_EQ(withText.Values().textLink, 1) << "checked even when it was not last time";
}

TEST(DuplicateDialog, SpinsStayInRangeAndResetGivesTheDefaults)
{
    DuplicateDialogLogic dialog(DuplicateValues{}, 2, false);
    dialog.Values().copies = 1;
    // Already at the lower limit, so spinning down has no effect.
    dialog.SpinCopies(-1);
    EXPECT_EQ(dialog.Values().copies, 1);
    // Adding 1 to the largest int would overflow, so the spin has to bring the value into range
    // without computing that sum; it ends at the upper limit of 99.
    dialog.Values().copies = 2147483647;  // typed, not checked
    dialog.SpinCopies(1);
    EXPECT_EQ(dialog.Values().copies, 99);
    dialog.Values().offset = 99;
    dialog.SpinOffset(1);
    EXPECT_EQ(dialog.Values().offset, 99);
    // The offset runs from 0 to 99, unlike the copies, which start at 1; a step far past the end
    // stops at 0.
    dialog.SpinOffset(-200);
    EXPECT_EQ(dialog.Values().offset, 0);
    // The fields are step method, copies, direction, offset and text link. Each differs from its
    // default, so a reset that misses one is noticed.
    dialog.Values() = DuplicateValues{2, 12, 1, 40, 1};
    dialog.ResetToDefaults();
    EXPECT_EQ(dialog.Values(), (DuplicateValues{1, 3, 0, 0, 0}));
    // A spin cannot reach 0 copies but typing can, so the dialog has to refuse the value when it
    // is accepted.
    dialog.Values().copies = 0;
    EXPECT_FALSE(dialog.Accepts());
}

// ---- delete

TEST_F(ClipboardTest, DeletingABoundTextFieldUnbindsItAndUndoRestoresBoth)
{
    open("edit/tags.txt");
    auto *text = find<CStrPrntObj>("Text1");
    auto *fixed = find<CStrPrntObj>("Text7");
    // The bound field and a second one are deleted together, so one undo has to restore both of
    // them and the binding.
    engine.Editor().Select(text, 0);
    engine.Editor().Select(fixed, 1);
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().DeleteSelection();
    EXPECT_EQ(find<CStrPrntObj>("Text1"), nullptr);
    EXPECT_EQ(find<CStrPrntObj>("Text7"), nullptr);
    EXPECT_EQ(engine.m_doc.data.m_strDistHeader, QStringLiteral("\r\nOther"))
        << "the column's line stays, empty";
    EXPECT_TRUE(engine.m_doc.data.m_strDistSetting.isEmpty());
    EXPECT_TRUE(engine.Editor().Selection().empty());
    EXPECT_TRUE(trip.Check());
    // Looked up again by tag, because `text` was taken before the delete and may no longer be
    // valid.
    EXPECT_NE(find<CStrPrntObj>("Text1"), nullptr);
}

TEST_F(ClipboardTest, DeleteWithNothingSelectedMakesNoStep)
{
    open("edit/tags.txt");
    // Both the number of entries and the position in the history are kept, since either could
    // reveal an unwanted step.
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    const int step = engine.m_doc.m_undoHistory.step;
    engine.Editor().DeleteSelection();
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(engine.m_doc.m_undoHistory.step, step);
}

// Delete by what is selected: a sub cross table's data settings go back to
// one data file, the main cross table stays, a tile leaves the order, the
// selection's groups are dissolved; one Undo brings back what it can.
struct DeleteCase {
    const char *name;
    const char *fixture;
    // The checks take the engine as an argument because the table is built before any test has
    // opened a form.
    std::function<void(CShowCtrl &)> select;
    std::function<void(CShowCtrl &)> deleted;   // checks after the Delete
    std::function<void(CShowCtrl &)> restored;  // checks after its Undo; none: no step
    bool textBack = true;  // the Undo gives back the form's text (dissolved groups stay)
};

class DeleteBySelection : public ClipboardTest,
                          public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteBySelection, ChangesWhatTheSelectionHoldsInOneStep)
{
    const DeleteCase &c = GetParam();
    open(c.fixture);
    // Runs before the entries are counted and the round trip starts, so entering tile mode or
    // selecting is not taken for part of the delete.
    c.select(engine);
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().DeleteSelection();
    c.deleted(engine);
    EXPECT_TRUE(engine.Editor().Selection().empty());
    // An empty function marks a delete that must be refused: the entry count has to stay the same,
    // and there is no step to undo.
    if (!c.restored) {
        EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
        return;
    }
    // Check compares the whole form text, which cannot match when a dissolved group stays
    // dissolved. Such a row undoes the step directly and leaves the comparison to `restored`.
    if (c.textBack)
        EXPECT_TRUE(trip.Check());
    else
        EXPECT_GT(engine.Editor().UndoLastStep(), 0);
    c.restored(engine);
}

// Gives null for an empty slot as well as for an object of another type, so callers test the
// result before using it.
CClossTblObj *crossSlot(CShowCtrl &engine, size_t slot)
{
    return dynamic_cast<CClossTblObj *>(engine.m_doc.m_pCrossTables[slot]);
}

// In the cross table fixture slot 0 is the main table and slot 1 its sub table.
const DeleteCase kDeleteCases[] = {
    {"sub_cross_table", "edit/crosssub.txt",
     [](CShowCtrl &e) { e.Editor().Select(e.m_doc.m_pCrossTables[1], 0); },
     [](CShowCtrl &e) {
         // The slot itself is emptied, not just the object list. The main table gives up its link
         // mode, and the added data file entry goes from 0 back to 999 with a count of 0.
         EXPECT_EQ(e.m_doc.m_pCrossTables[1], nullptr);
         ASSERT_NE(crossSlot(e, 0), nullptr);
         EXPECT_EQ(crossSlot(e, 0)->s.SubLinkMode, 0);
         EXPECT_EQ(e.m_doc.data.m_nAddCsvCount, 0);
         EXPECT_EQ(e.m_doc.data.m_nAddCsvS[0], 999);
     },
     [](CShowCtrl &e) {
         // The undo has to restore the pieces together: the table in its slot, the main table's
         // link mode, and the added data file's count and entry.
         ASSERT_NE(crossSlot(e, 1), nullptr);
         EXPECT_EQ(crossSlot(e, 1)->s.ClossNo, 1);
         EXPECT_EQ(crossSlot(e, 0)->s.SubLinkMode, 1);
         EXPECT_EQ(e.m_doc.data.m_nAddCsvCount, 1);
         EXPECT_EQ(e.m_doc.data.m_nAddCsvS[0], 0);
     }},
    {"main_cross_table_stays", "edit/crosssub.txt",
     [](CShowCtrl &e) { e.Editor().Select(e.m_doc.m_pCrossTables[0], 0); },
     [](CShowCtrl &e) {
         // The table has to remain both in its slot and in the object list, with the added data
         // file still counted.
         ASSERT_NE(crossSlot(e, 0), nullptr);
         EXPECT_TRUE(e.m_doc.m_objects.contains(crossSlot(e, 0)));
         EXPECT_EQ(e.m_doc.data.m_nAddCsvCount, 1);
     },
     nullptr},
    {"tile", "edit/tiles.txt",
     [](CShowCtrl &e) {
         // A tile is deleted only through tile edit mode and its own selection index; no object is
         // selected here.
         ASSERT_EQ(e.Editor().SetTileEditMode(1), 1);
         e.Editor().State().m_nSelectedTile = 0;
     },
     [](CShowCtrl &e) {
         // The tops tell the two tiles apart: tile 0 has its top at 100, the other at 0. A
         // remaining top of 0 with number 0 therefore shows that the right tile went and the other
         // was renumbered. The three objects stay.
         ASSERT_EQ(e.m_doc.m_tiles.size(), 1u);
         EXPECT_EQ(e.m_doc.m_tiles[0]->m_nTileNo, 0) << "the second tile moves up";
         EXPECT_EQ(e.m_doc.m_tiles[0]->m_rcTile.top, 0);
         EXPECT_EQ(e.m_doc.m_objects.size(), 3u);
     },
     [](CShowCtrl &e) {
         ASSERT_EQ(e.m_doc.m_tiles.size(), 2u);
         EXPECT_EQ(e.m_doc.m_tiles[0]->m_nTileNo, 0);
         EXPECT_EQ(e.m_doc.m_tiles[0]->m_rcTile.top, 100);
         EXPECT_EQ(e.m_doc.m_tiles[1]->m_nTileNo, 1);
     }},
    {"group_dissolved", "edit/tiles.txt",
     [](CShowCtrl &e) {
         // Only object 0 is selected for deletion, while the selected group 0 also holds object 1.
         e.Editor().Select(e.m_doc.m_objects[0], 0);
         ASSERT_EQ(e.Editor().GroupOf(e.m_doc.m_objects[1]), 0);
         e.Editor().State().m_selectedGroups[0] = 1;
     },
     [](CShowCtrl &e) {
         // One of three objects is gone, so index 0 now holds the former object 1, which was not
         // deleted but has lost its group.
         ASSERT_EQ(e.m_doc.m_objects.size(), 2u);
         EXPECT_EQ(e.Editor().GroupOf(e.m_doc.m_objects[0]), -1)
             << "the member left behind is in no group";
     },
     [](CShowCtrl &e) {
         // The undo returns the deleted object but not the group, so no object belongs to one;
         // this is why the row's last value is false.
         ASSERT_EQ(e.m_doc.m_objects.size(), 3u);
         for (CDrawObj *object : e.m_doc.m_objects)
             EXPECT_EQ(e.Editor().GroupOf(object), -1);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Edit, DeleteBySelection, ::testing::ValuesIn(kDeleteCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- clipboard text

TEST(ClipboardTextLayout, ALongFirstTextWidensOverEmptyCellsAndANumberTakesOneCell)
{
    // The row height is negative because y falls down the page; adding it to a top gives the
    // bottom.
    const int w = ClipboardCellWidth(8);
    const int h = ClipboardRowHeight(14);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, -49);
    // Three tabs put the number in the fourth cell and leave two empty cells for the long text to
    // spread over.
    const QString text = QStringLiteral("御請求金額の合計です\t\t\t1,200\r\n");
    const std::vector<ClipboardStatic> statics =
        LayOutClipboardText(text, POINT{100, -100}, w, h);
    ASSERT_EQ(statics.size(), 2u);
    // Ten characters at 45 units need 450: three cells of 160 cover it.
    EXPECT_EQ(statics[0].rect, (RECT{100, -100, 100 + 3 * w, -100 + h}));
    EXPECT_FALSE(statics[0].number);
    EXPECT_TRUE(statics[0].wrap);
    // The number starts where the widened text ends and keeps a single cell.
    EXPECT_EQ(statics[1].rect, (RECT{100 + 3 * w, -100, 100 + 4 * w, -100 + h}));
    EXPECT_TRUE(statics[1].number);
}

struct LayoutCase {
    const char *name;
    const char *text;
    std::vector<RECT> rects;
};

class ClipboardLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ClipboardLayout, PlacesCellsByTheSpanRules)
{
    const LayoutCase &c = GetParam();
    const std::vector<ClipboardStatic> statics =
        LayOutClipboardText(QString::fromUtf8(c.text), POINT{0, 0}, 100, -50);
    ASSERT_EQ(statics.size(), c.rects.size());
    for (size_t i = 0; i < statics.size(); ++i)
        EXPECT_EQ(statics[i].rect, c.rects[i]) << "static " << i;
}

// A character counts as 45 units. The ten letters in the second case need 450, so that cell widens
// to five cells, from 100 to 600. Two leading tabs move the x to 200 without making statics. Text
// without a closing line break does not widen: "rest" would need 180 and "xyz" 135, yet both get
// 100.
const LayoutCase kLayoutCases[] = {
    // "ab" needs 90 of a 100 cell; the next cell is filled: one cell.
    {"two_short_cells", "ab\tcd\r\n", {{0, 0, 100, -50}, {100, 0, 200, -50}}},
    // The last filled cell may widen as far as its text needs, up to 20 cells.
    {"last_cell_widens", "a\tabcdefghij\r\n", {{0, 0, 100, -50}, {100, 0, 600, -50}}},
    {"two_rows", "a\r\nb\r\n", {{0, 0, 100, -50}, {0, -50, 100, -100}}},
    {"empty_cells_advance", "\t\tx\r\n", {{200, 0, 300, -50}}},
    // A last line without a line break: one static the width of the last cell.
    {"trailing_text", "a\tb\r\nrest", {{0, 0, 100, -50}, {100, 0, 200, -50},
                                       {0, -50, 100, -100}}},
    {"text_only", "xyz", {{0, 0, 100, -50}}},
};

INSTANTIATE_TEST_SUITE_P(Edit, ClipboardLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ClipboardTextLayout, OutsideTextStaysWithinItsBounds)
{
    QString line;
    // Far more filled cells than one row may hold; the surplus is dropped and not moved to another
    // row.
    for (int i = 0; i < 5000; ++i)
        line += QStringLiteral("x\t");
    const auto wide = LayOutClipboardText(line + QStringLiteral("\r\n"), POINT{0, 0}, 100, -50);
    EXPECT_EQ(wide.size(), size_t(kMaxClipboardCells));
    // A single cell of 30000 characters is cut to 10000 but still gives one static.
    const auto longCell =
        LayOutClipboardText(QString(30000, u'a') + QStringLiteral("\r\n"), POINT{0, 0}, 100, -50);
    ASSERT_EQ(longCell.size(), 1u);
    EXPECT_EQ(longCell[0].text.size(), 10000);
    QString many;
    // Ten rows more than the limit on statics, each with one cell, so the total is capped as well
    // as the row.
    for (int i = 0; i < kMaxClipboardStatics + 10; ++i)
        many += QStringLiteral("1\r\n");
    EXPECT_EQ(LayOutClipboardText(many, POINT{0, 0}, 100, -50).size(),
              size_t(kMaxClipboardStatics));
    // Sizes out of range are taken within it.
    EXPECT_EQ(LayOutClipboardText(QStringLiteral("a"), POINT{0, 0}, -5, 1000)[0].rect,
              (RECT{0, 0, 0, 0}));
}

TEST_F(ClipboardTest, PastedTextIsOneStepOfSelectedStatics)
{
    open("edit/tags.txt");
    const size_t before = engine.m_doc.m_objects.size();
    testsupport::UndoRoundTrip trip(engine);
    EXPECT_EQ(engine.Editor().PasteClipboardText(
                  100, -1000, QStringLiteral("御請求金額の合計です\t\t\t1,200\r\n")),
              1);
    // The two empty cells between the text and the number make no objects.
    ASSERT_EQ(engine.m_doc.m_objects.size(), before + 2);
    // Statics are appended in cell order, so the last object is the number.
    auto *number = dynamic_cast<CStaticPrntObj *>(engine.m_doc.m_objects.back());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_data.m_strText, QStringLiteral("1,200"));
    // A number gets its own alignment and display type, and its text keeps the thousands comma.
    EXPECT_EQ(number->m_data.m_nHAlign, 2);
    EXPECT_EQ(number->m_data.m_nDispType, 2);
    EXPECT_EQ(number->m_data.m_pFont.get(), engine.m_doc.FontAt(0));
    EXPECT_EQ(engine.Editor().Selection().size(), 2u);
    EXPECT_TRUE(trip.Check());
}

TEST_F(ClipboardTest, NoTextShowsTheMessageAndMakesNothing)
{
    open("edit/tags.txt");
    const size_t before = engine.m_doc.m_objects.size();
    // A null string stands for a clipboard without text; the command returns 0 and shows one
    // message through the view.
    EXPECT_EQ(engine.Editor().PasteClipboardText(0, 0, QString()), 0);
    EXPECT_EQ(view.MessageTexts(),
              std::vector<QString>{QStringLiteral("ﾃｷｽﾄﾃﾞｰﾀ以外は取り込めません")});
    EXPECT_EQ(engine.m_doc.m_objects.size(), before);
}

} // namespace
