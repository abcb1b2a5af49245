// Objects made with the drawing tools: the tool of each kind, defaults and
// tags by kind, the display page a new object gets, the end of a tool's
// drawing and the group frame; each creation undone in one step.

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/drawtools.h"
#include "engine/edit/objectfields.h"
#include "engine/grid/gridobj.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/recordedpage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Relies on new objects being appended to the list. A table breaks that rule because it goes to
// the front, so CreateTable looks there instead. An empty list gives null, which the callers catch
// after their cast.
CDrawObj *newest(CShowCtrl &engine)
{
    return engine.m_doc.m_objects.empty() ? nullptr : engine.m_doc.m_objects.back();
}

// ---- tools

TEST(DrawTools, OneToolPerDrawableKindInTheOrderTheyAreMade)
{
    // The numbers are compared by position, so moving a tool in the list fails the test even if
    // the set of tools stays the same.
    const int kinds[] = {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 7, 16, 15, 19};
    // The fatal size check comes first because the loop indexes DrawTools() by the length of this
    // array and would run past the end of a shorter list.
    ASSERT_EQ(DrawTools().size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(DrawTools()[i].objectKind, kinds[i]) << "tool " << i;
    EXPECT_EQ(FindDrawTool(kKindPolyLine)->family, DrawTool::Family::Poly);
    EXPECT_EQ(FindDrawTool(kKindChart)->family, DrawTool::Family::Graph);
    EXPECT_EQ(FindDrawTool(kKindSelect)->family, DrawTool::Family::Select);
    EXPECT_EQ(FindDrawTool(kKindText)->family, DrawTool::Family::Rect);
    EXPECT_EQ(FindDrawTool(kKindData), nullptr);
    EXPECT_EQ(FindDrawTool(kKindTile), nullptr);
    CShowCtrl engine;  // registers the kinds
    for (const DrawTool &tool : DrawTools()) {
        // A tool with a negative print type has no registry entry to look for and is skipped.
        if (tool.printType >= 0) {
            EXPECT_NE(engine.Kinds().Find(tool.printType), nullptr);
        }
    }
}

// ---- tags

struct TagCase {
    const char *name;
    std::vector<const char *> tags;  // text fields already in the form
    const char *expected;
};

class UniqueTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(UniqueTag, ANewTextFieldTakesTheNextNumber)
{
    CShowCtrl engine;
    // No file is read here. The flag marks the empty document as loaded, and the test fills it by
    // hand.
    engine.m_doc.header.m_bFormLoaded = 1;
    for (const char *tag : GetParam().tags) {
        auto *field = new CStrPrntObj(&engine);
        field->m_data.m_strTag = QString::fromUtf8(tag);
        // The field is put into the list directly and not through the editor, so its tag stays
        // exactly as the case spells it.
        engine.m_doc.m_objects.push_back(field);
    }
    engine.Editor().CreateObjectOfShape(kKindText, POINT{100, -100});
    auto *made = dynamic_cast<CStrPrntObj *>(newest(engine));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_data.m_strTag, QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(engine.Editor().Selection(), std::vector<CDrawObj *>{made});
}

// The new number is one above the highest in use and gaps are not filled: Text1 and Text7 give
// Text8, not Text2. A bare "Text" counts as 1. A number too long for an int ends at 2147483647,
// the largest 32-bit value, instead of wrapping to a negative one.
const TagCase kTagCases[] = {
    {"first_field", {}, "Text1"},
    {"after_Text1_and_Text7", {"Text1", "Text7"}, "Text8"},
    {"after_the_bare_base", {"Text"}, "Text2"},
    {"letters_count_as_zero", {"TEXT", "TextA"}, "Text1"},
    {"digits_past_an_int", {"Text99999999999999"}, "Text2147483647"},
};

// The case name becomes part of the test's name, so it must be unique in its table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edit, UniqueTag, ::testing::ValuesIn(kTagCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- creation by kind, undone in one step

struct KindCase {
    const char *name;
    int kind;
    int printType;
    const char *tag;        // "" for untagged kinds
    int sheetRequest;       // the property sheet opens at the release
    const char *formText;   // a piece of the saved form
};

class CreateByKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(CreateByKind, MakesTheKindWithItsDefaultsInOneStep)
{
    const KindCase &c = GetParam();
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "edit/tags.txt"), 1);
    const size_t before = engine.m_doc.m_objects.size();
    // The round trip is set up before the creation so that it has the untouched form to compare
    // with. Its Check belongs at the end of a test, because it takes the step back and leaves the
    // form undone.
    testsupport::UndoRoundTrip trip(engine);
    EXPECT_EQ(engine.Editor().CreateObjectOfShape(c.kind, POINT{300, -700}), 1);
    // The return value of 1 does not prove that an object was made, since kinds that make nothing
    // return 1 too. The count does.
    ASSERT_EQ(engine.m_doc.m_objects.size(), before + 1);
    CDrawObj *made = newest(engine);
    EXPECT_EQ(made->m_nPrintType, c.printType);
    EXPECT_EQ(made->m_nObjectKind, c.kind);
    const QString *tag = editfields::TagOf(made);
    // A null from TagOf is read as an empty tag, so untagged kinds can be written as "" in the
    // table.
    EXPECT_EQ(tag ? *tag : QString(), QString::fromUtf8(c.tag));
    EXPECT_EQ(engine.Editor().State().m_nOpenPropertiesRequest, c.sheetRequest);
    EXPECT_EQ(engine.Editor().Selection(), std::vector<CDrawObj *>{made});
    EXPECT_TRUE(testsupport::FormTextOf(engine).contains(QString::fromUtf8(c.formText)))
        << testsupport::FormTextOf(engine).toStdString();
    EXPECT_TRUE(trip.Check());
}

// Line, rectangle and ellipse share one print type and differ in the saved text by the number
// after the points: 0, 1 and 2. Start and end are the same point, because a new shape has no size
// until it is dragged. The text field gets Text8 by the numbering rule tested above, counted from
// the fields in the fixture.
const KindCase kKindCases[] = {
    {"line", kKindLine, kPrintLine, "", 0, "300,-700,300,-700,0,"},
    {"rectangle", kKindRect, kPrintLine, "", 0, "300,-700,300,-700,1,"},
    {"rounded_rectangle", kKindRoundRect, kPrintLine, "", 0, ",R15ABCD"},
    {"ellipse", kKindEllipse, kPrintLine, "", 0, "300,-700,300,-700,2,"},
    {"page_number", kKindPage, kPrintPage, "", 0, "@Page"},
    {"image", kKindBitmap, kPrintBitmap, "BitMap1", 1, "\"BitMap1\""},
    {"static_text", kKindStatic, kPrintStatic, "", 0, "\"Static\",300,-700"},
    {"text_field", kKindText, kPrintText, "Text8", 0, "\"Text8\",300,-700"},
    {"barcode", kKindBarcode, kPrintBarcode, "BarCode1", 1, "\"CODE39\",\"BarCode1\""},
    {"grid", kKindGrid, kPrintGrid, "Grid1", 1, "Grid1"},
    {"chart", kKindChart, kPrintChart, "Graph1", 0, "Graph1"},
    {"stamp", kKindStamp, kPrintStamp, "Stamp1", 1, "\"Stamp1\""},
};

INSTANTIATE_TEST_SUITE_P(Edit, CreateByKind, ::testing::ValuesIn(kKindCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- tables and cross tables, undone in one step

struct TableCase {
    const char *name;
    const char *fixture;
    int kind;
    int slot;              // the cross-table slot taken; -1 for the table
    int sheetRequest;
    int addedCsvFiles;     // the two-data-files flag afterwards
    const char *formText;  // a piece of the saved form
};

class CreateTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(CreateTable, ComesWithItsDefinitionInOneStep)
{
    const TableCase &c = GetParam();
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, c.fixture), 1);
    const size_t before = engine.m_doc.m_objects.size();
    testsupport::UndoRoundTrip trip(engine);
    EXPECT_EQ(engine.Editor().CreateObjectOfShape(c.kind, POINT{300, -700}), 1);
    ASSERT_EQ(engine.m_doc.m_objects.size(), before + 1);
    // The table is inserted at the front of the object list while a cross table is appended, so
    // the place to look depends on the slot.
    CDrawObj *made = c.slot < 0 ? engine.m_doc.m_objects.front() : newest(engine);
    EXPECT_EQ(made->m_nObjectKind, c.kind);
    if (c.slot < 0)
        EXPECT_EQ(engine.m_doc.m_pTable, made);
    else
        EXPECT_EQ(engine.m_doc.m_pCrossTables[size_t(c.slot)], made);
    // The flag is set for a cross table as well, not just for the plain table that m_pTable points
    // to.
    EXPECT_EQ(engine.m_doc.m_bHasTable, 1);
    EXPECT_EQ(engine.Editor().State().m_nOpenPropertiesRequest, c.sheetRequest);
    EXPECT_EQ(engine.Editor().Selection(), std::vector<CDrawObj *>{made});
    EXPECT_EQ(engine.m_doc.data.m_nAddCsvCount, c.addedCsvFiles);
    const QString text = testsupport::FormTextOf(engine);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.formText))) << text.toStdString();
    EXPECT_TRUE(trip.Check()) << "the table, and a sub table's data setting, in one step";
    // This holds because Check has just undone the step. The flag raised by the sub table must
    // fall back to 0 together with the table itself.
    EXPECT_EQ(engine.m_doc.data.m_nAddCsvCount, 0);
}

// The third case opens a form that already has a main cross table. The same tool then takes slot 1
// instead of 0 and raises the flag for a second data file. Cross tables leave sheet request 2 and
// the plain table 1, a difference that the release of the tool acts on.
const TableCase kTableCases[] = {
    {"table", "edit/tags.txt", kKindTable, -1, 1, 0, "!\"len\",15,15,15,15"},
    {"main_cross_table", "edit/tags.txt", kKindCrossTable, 0, 2, 0, "!\"len\",15,10"},
    {"sub_cross_table", "edit/crossmain.txt", kKindCrossTable, 1, 2, 1,
     "!\"ClossNo\",1,1"},
};

INSTANTIATE_TEST_SUITE_P(Edit, CreateTable, ::testing::ValuesIn(kTableCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The cross-table tool on a normal form, then a run with data: the new table
// shows the records in place of its sample rows.
TEST(CreateCrossTable, OnANormalFormItDrawsTheRunsData)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "edit/blank.txt"), 1);
    ASSERT_EQ(engine.Editor().CreateObjectOfShape(kKindCrossTable, POINT{200, -300}), 1);
    ASSERT_TRUE(engine.m_doc.m_pCrossTables[0]);
    // The engine is put into its printing state before the data is loaded, and the pages are
    // recorded after both.
    engine.m_bPrinting = 1;
    ASSERT_TRUE(engine.LoadDataFile(testsupport::DataPath("/crosstable/cross.csv")));
    const QStringList calls = testsupport::RecordedCalls(engine, 100, 1);
    // The quotes are part of the searched text, so "A" has to be a whole drawn string and cannot
    // match a letter inside another one.
    for (const char *text : {"\"A\"", "\"D\"", "\"3000\""})
        EXPECT_TRUE(calls.join(u'\n').contains(QString::fromUtf8(text))) << text;
}

TEST(InitTableDefinition, FourColumnsAtThePoint)
{
    CShowCtrl engine;
    TBLDEFINE table;
    // The -1 is not a failure here: the definition is filled in all the same, as the next lines
    // check. Both definitions are locals of the test, so nothing is added to the form.
    EXPECT_EQ(engine.Editor().InitTableDefinition(table, 120, -340), -1);
    EXPECT_EQ(table.COLMCNT, 4);
    EXPECT_EQ(table.PNT, (POINT{120, -340}));
    EXPECT_EQ(table.ENDLINE, 1040);
    CrossSettings cross;
    engine.Editor().InitCrossTableDefinition(cross, 120, -340);
    EXPECT_EQ(cross.FixedColumns, 1);
    EXPECT_EQ(cross.RepeatColumns, 1);
    EXPECT_EQ(cross.pnt, (POINT{120, -340}));
}

TEST(CreateObjectOfShape, FreeLinesTilesAndKind17MakeNothing)
{
    CShowCtrl engine;
    engine.m_doc.header.m_bFormLoaded = 1;
    // The enum values are cast to int because the braced list needs one element type. A return of
    // 1 with no object made is the expected result for these kinds.
    for (int kind : {int(kKindPolyLine), 17, int(kKindTile), int(kKindData), 0, 99})
        EXPECT_EQ(engine.Editor().CreateObjectOfShape(kind, POINT{0, 0}), 1);
    EXPECT_TRUE(engine.m_doc.m_objects.empty());
    // An undo entry without an object would cost the user one undo that changes nothing.
    EXPECT_TRUE(engine.m_doc.m_undoHistory.entries.empty());
}

TEST(CreateObjectOfShape, ARoundedRectangleHasRoundCornersOf15)
{
    CShowCtrl engine;
    engine.m_doc.header.m_bFormLoaded = 1;
    engine.Editor().CreateObjectOfShape(kKindRoundRect, POINT{10, -10});
    auto *line = dynamic_cast<CLinePrntObj *>(newest(engine));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_data.m_nShape, 1);
    EXPECT_EQ(line->m_data.m_nCornerSize, 15);
    // The two 15s are different things. The size is a length, while the flags are binary 1111,
    // four bits set, which the saved text of the KindCase table shows as ABCD after R15.
    EXPECT_EQ(line->m_data.m_nCornerFlags, 15);
    // The corner size is held a second time as a width and height pair, and the two must agree.
    EXPECT_EQ(line->m_roundness.cx, 15);
    EXPECT_EQ(line->m_roundness.cy, 15);
}

TEST(CreateObjectOfShape, AChartIsAPointOrA50mmSquareByTheExcelSetting)
{
    for (int setting : {0, 1}) {
        CShowCtrl engine;
        engine.m_doc.header.m_bFormLoaded = 1;
        // The setting is written before the creation, because the chart's rectangle is decided
        // when the object is made.
        engine.m_doc.output.m_excelConv[8] = setting;
        engine.Editor().CreateObjectOfShape(kKindChart, POINT{100, -200});
        auto *chart = dynamic_cast<CGraphObj *>(newest(engine));
        ASSERT_NE(chart, nullptr);
        // One unit is 0.1 mm, so 50 mm is 500 units. The y axis points up, which puts the bottom
        // edge at -200 - 500 = -700.
        const RECT expected = setting ? RECT{100, -200, 600, -700} : RECT{100, -200, 100, -200};
        EXPECT_EQ(chart->m_rect, expected) << "setting " << setting;
        // The rectangle is kept both in the object and in the chart's setting, and code that
        // changes one has to keep the other in step.
        EXPECT_EQ(chart->Setting().RectSetting, expected) << "setting " << setting;
    }
}

TEST(CreateObjectOfShape, AGridTakesTheFirstFontTheAnchorAndColumnsOfWidth10)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "edit/tags.txt"), 1);
    engine.Editor().CreateObjectOfShape(kKindGrid, POINT{250, -450});
    auto *grid = dynamic_cast<CGridObj *>(newest(engine));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->d.DetailFontNo, 0);
    // Comparing pointers shows that the grid uses the document's own font object and not an equal
    // copy.
    EXPECT_EQ(grid->d.DetailFont.get(), engine.m_doc.FontAt(0));
    EXPECT_EQ(grid->d.TitleFont.get(), engine.m_doc.FontAt(0));
    // The x of the anchor depends on TSIDE: a positive value puts it at 0, otherwise it stays
    // where the tool was placed.
    EXPECT_EQ(grid->d.pnt.x, grid->d.TSIDE > 0 ? 0 : 250);
    for (int column = 0; column < grid->d.colmCnt; ++column)
        EXPECT_EQ(grid->d.len[size_t(column)], 10) << "column " << column;
    EXPECT_EQ(grid->d.PRINTPAGE, 0);
}

TEST(InitGridDefinition, FiveColumnsOfWidth10OnTheDefaultFont)
{
    CShowCtrl engine;
    GRIDDEFAULT d;
    // The old column count and tag are put in first to show that the initialisation overwrites a
    // definition already in use.
    d.colmCnt = 9;
    d.Tag = QStringLiteral("Old");
    engine.Editor().InitGridDefinition(d);
    EXPECT_EQ(d.Tag, QStringLiteral("Grid"));
    EXPECT_EQ(d.colmCnt, 5);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(d.len[i], 10);
    // Widths stop after the fifth column, and the next entry is 0.
    EXPECT_EQ(d.len[5], 0);
    EXPECT_EQ(d.Keisendot, 2);
    EXPECT_EQ(d.GYODOT, 4);
    EXPECT_EQ(d.SpDot, 5);
    EXPECT_EQ(d.TytlHi, 50);
    EXPECT_EQ(d.TytlKeisendot[0], 3);
    EXPECT_EQ(d.VDOT[49], -1);
    EXPECT_EQ(d.Color[GRIDDEFAULT::Y], grid::kNoColor);
    EXPECT_EQ(d.Marg[2], -1);
    EXPECT_EQ(d.DetailFont.get(), engine.m_doc.DefaultFont());
}

// ---- the display page of a new object

struct PageCase {
    const char *name;
    int layout;
    int hasTable;
    int editedPage;
    int reportFooter;
    // Checked twice, first as the answer of DefaultDisplayPage and then as the page stored in a
    // newly made text field.
    int expected;
    int pageNumberCode;  // the new page number's code, as its byte is written
};

class DisplayPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(DisplayPage, FollowsTheLayoutAndTheEditedPage)
{
    const PageCase &c = GetParam();
    CShowCtrl engine;
    engine.m_doc.header.m_bFormLoaded = 1;
    engine.m_doc.layout.m_nSheetType = std::uint8_t(c.layout);
    engine.m_doc.m_bHasTable = c.hasTable;
    EditState &state = engine.Editor().State();
    // The edited page and the footer flag live in the editor's state, not in the document, and
    // must be set before the page is asked for.
    state.m_nEditedPage = c.editedPage;
    state.m_bReportFooterEdit = c.reportFooter;
    EXPECT_EQ(engine.Editor().DefaultDisplayPage(), c.expected);

    engine.Editor().CreateObjectOfShape(kKindText, POINT{0, 0});
    auto *field = dynamic_cast<CStrPrntObj *>(newest(engine));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_data.m_nPageDisp, c.expected);
    EXPECT_EQ(field->m_data.m_bReportFooter, c.reportFooter);

    engine.Editor().CreateObjectOfShape(kKindPage, POINT{0, 0});
    auto *page = dynamic_cast<CPagePrntObj *>(newest(engine));
    ASSERT_NE(page, nullptr);
    // A code of -1 in the table means that the page number's code is not checked for that case.
    if (c.pageNumberCode >= 0) {
        // The code is compared as an unsigned byte, so the display page -3 of the report footer
        // reads as 256 - 3 = 253.
        EXPECT_EQ(std::uint8_t(page->m_data.m_nShowMode), c.pageNumberCode);
    }
}

// On the normal layout the edited page matters once there is a table: page 2 gives 1 and page 3
// gives 3. Sheet types 1 and 2 give 4 even without a table, and editing the report footer turns
// that into -3.
const PageCase kPageCases[] = {
    {"normal", 0, 0, 1, 0, 0, -1},
    {"sticker", 1, 0, 1, 0, 4, 11},
    {"normal_table_second_page", 0, 1, 2, 0, 1, -1},
    {"normal_table_last_page", 0, 1, 3, 0, 3, -1},
    {"cross_tab_table_fourth_view", 4, 1, 4, 0, 0, 11},
    {"ladder", 2, 0, 1, 0, 4, 11},
    {"ladder_report_footer", 2, 0, 4, 1, -3, 253},
};

INSTANTIATE_TEST_SUITE_P(Edit, DisplayPage, ::testing::ValuesIn(kPageCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the release of a tool

struct ReleaseCase {
    const char *name;
    int shape;
    int request;
    int keepTool;
    bool runTool;
    bool openSheet;
    int shapeAfter;
};

class ToolRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ToolRelease, OpensTheSheetWhenAskedAndReturnsToSelection)
{
    const ReleaseCase &c = GetParam();
    CShowCtrl engine;
    EditState &state = engine.Editor().State();
    // The state is written by hand to what a tool would have left at the mouse button's release,
    // so no drawing is needed.
    state.m_nDrawShape = c.shape;
    state.m_nOpenPropertiesRequest = c.request;
    state.m_bKeepTool = c.keepTool;
    const FormEditor::ToolRelease release = engine.Editor().ToolMouseUp(0, POINT{0, 0});
    EXPECT_EQ(release.runToolRelease, c.runTool);
    EXPECT_EQ(release.openPropertySheet, c.openSheet);
    // The release uses the request up. Left standing, it would open the sheet again at the next
    // release.
    EXPECT_EQ(state.m_nOpenPropertiesRequest, 0);
    EXPECT_EQ(state.m_nDrawShape, c.shapeAfter);
}

// Request 0 runs the tool's release, 1 opens the sheet without it, and 2 does both. The free line
// keeps its tool although m_bKeepTool is 0, while the text tool keeps it because the flag is 1.
const ReleaseCase kReleaseCases[] = {
    {"line_back_to_selection", kKindLine, 0, 0, true, false, kKindSelect},
    {"image_opens_its_sheet", kKindBitmap, 1, 0, false, true, kKindSelect},
    {"cross_table_finishes_then_opens", kKindCrossTable, 2, 0, true, true, kKindSelect},
    {"command_139_keeps_the_tool", kKindText, 0, 1, true, false, kKindText},
    {"free_line_ends_its_own_drawing", kKindPolyLine, 0, 0, true, false, kKindPolyLine},
};

INSTANTIATE_TEST_SUITE_P(Edit, ToolRelease, ::testing::ValuesIn(kReleaseCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ToolRelease, ADrawnImageAsksForItsSheetADrawnLineDoesNot)
{
    CShowCtrl engine;
    engine.m_doc.header.m_bFormLoaded = 1;
    EditState &state = engine.Editor().State();
    state.m_nDrawShape = kKindBitmap;
    engine.Editor().CreateObjectOfShape(kKindBitmap, POINT{0, 0});
    EXPECT_TRUE(engine.Editor().ToolMouseUp(0, POINT{50, -50}).openPropertySheet);
    // The first release has put the tool back to selection, so the shape is set again. The line
    // must not inherit the request that the image left behind.
    state.m_nDrawShape = kKindLine;
    engine.Editor().CreateObjectOfShape(kKindLine, POINT{0, 0});
    EXPECT_FALSE(engine.Editor().ToolMouseUp(0, POINT{50, -50}).openPropertySheet);
}

// ---- group frame

TEST(AddGroupFrame, DrawsARectangleOfWidth4AroundTheSelectionInOneStep)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "edit/tags.txt"), 1);
    // The second argument 1 adds to the selection. With 0, as in the next test, the object becomes
    // the sole selection and no frame would be drawn.
    for (CDrawObj *object : engine.m_doc.m_objects)
        engine.Editor().Select(object, 1);
    testsupport::UndoRoundTrip trip(engine);
    engine.Editor().AddGroupFrame();
    auto *frame = dynamic_cast<CLinePrntObj *>(newest(engine));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nObjectKind, kKindRect);
    // The frame is the outer bounds of the selected objects. As y points up, the top is the larger
    // value, -100, and the bottom is -400.
    EXPECT_EQ(frame->m_data.m_rcPrint, (RECT{100, -100, 500, -400}));
    EXPECT_EQ(frame->m_data.m_nLineWidth, 4);
    EXPECT_TRUE(trip.Check());
}

TEST(AddGroupFrame, NeedsTwoSelectedObjects)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "edit/tags.txt"), 1);
    engine.Editor().Select(engine.m_doc.m_objects.front(), 0);
    const size_t before = engine.m_doc.m_objects.size();
    engine.Editor().AddGroupFrame();
    EXPECT_EQ(engine.m_doc.m_objects.size(), before);
}

} // namespace
