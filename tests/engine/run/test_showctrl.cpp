// The engine object: owning and resetting a form, fonts and run state.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Drives CShowCtrl directly, without opening a form file. Apart from the RecordMarks bit test and
// the PickAggregate test, which need no engine, the tests build an engine, fill its font table,
// document or row values by hand, call an operation such as ClearForm, ResetRun or
// LayoutLadderGroups, and check the state left behind. Fonts and objects made with new are handed
// to the engine and not deleted here. Fonts are reached by table number, while objects hold
// references to them, and the last tests check that the two views agree across engines and after
// the table is emptied.
TEST(EngineFonts, ClearFormKeepsFontsOnlyForOutsideDataForms)
{
    // A fresh engine for each type, so the one appended font is the whole table: types 0 and 1
    // must end with 0 fonts and type 4 with 1.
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
    // On an empty table -1 is a valid index that means the default font, whereas 0 (not filled
    // yet) and -2 give null. Callers cannot treat every negative index alike.
    EXPECT_EQ(engine.PaletteFont(), engine.DefaultFont());
    EXPECT_EQ(engine.FontAt(-1), engine.DefaultFont());
    EXPECT_EQ(engine.FontAt(0), nullptr);
    EXPECT_EQ(engine.FontAt(-2), nullptr);
    // Fills every slot and passes the slot number as second argument, so that each slot can be
    // recognised later. ASSERT is used because the lookups below need the full table.
    for (int i = 0; i < CShowCtrl::kMaxFonts; ++i)
        ASSERT_EQ(engine.AppendFont(new CFont, i), i);
    EXPECT_EQ(engine.AppendFont(new CFont), -1) << "the table is full";
    // The second argument of AppendFont comes back as the leading: slot 255 was appended with 255.
    // Index 256 lies past the last slot and answers 0.
    EXPECT_EQ(engine.FontLeading(255), 255);
    EXPECT_EQ(engine.FontLeading(256), 0);
    EXPECT_EQ(engine.FindFontIndex(engine.FontAt(7)), 7);
    // The default font lives outside the table, so the search answers -1, the same index for which
    // FontAt returns the default font.
    EXPECT_EQ(engine.FindFontIndex(engine.DefaultFont()), -1);
    EXPECT_EQ(CShowCtrl::FontHeightOf(engine.DefaultFont()), 39);
}

TEST(EngineState, PaperSizeWithoutAName)
{
    CShowCtrl engine;
    QString name;
    // Starts at -1, a value the checks do not expect, so an output that is never written shows up.
    std::int16_t orientation = -1;
    int height = -1, width = -1;
    engine.GetPaperSize(&name, &orientation, &height, &width);
    EXPECT_EQ(name, QStringLiteral("A4"));
    // A4 is 297 mm high, so the size is in tenths of a millimetre.
    EXPECT_EQ(height, 2970);
    // With no paper name in the document, height and width are written as 0, replacing the 2970 of
    // the first call, while the orientation is still taken from the document.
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
    // Any page other than -999 will do: the reset has to replace it, which a fresh engine might
    // not show.
    engine.m_nStartingPage = 3;
    engine.m_doc.layout.m_nSheetType = 2;  // ladder: counted by the record counter
    engine.ResetRun();
    ASSERT_EQ(engine.m_recordMarks.size(), 10000u);
    EXPECT_EQ(std::count(engine.m_recordMarks.begin(), engine.m_recordMarks.end(), 0), 10000);
    EXPECT_EQ(engine.m_nStartingPage, -999);
    EXPECT_EQ(engine.m_bDataReloadNeeded, 1);

    // Set close to the end of the first 10000 marks, so the growth below has content to preserve.
    engine.m_recordMarks[9989] = 0x81;
    engine.m_nRecordCounter = 9989;
    engine.GrowRecordMarks();
    EXPECT_EQ(engine.m_recordMarks.size(), 10000u) << "11 bytes left: no growth yet";
    // 10000 - 9990 leaves 10 entries, and that is where the list grows to 20000. One record
    // earlier, with 11 left, it stays as it is.
    engine.m_nRecordCounter = 9990;
    engine.GrowRecordMarks();
    ASSERT_EQ(engine.m_recordMarks.size(), 20000u);
    EXPECT_EQ(engine.m_recordMarks[9989], 0x81);
    // The added half must read as zero, or records not yet reached would seem to carry marks.
    EXPECT_EQ(engine.m_recordMarks[19999], 0);
}

// Group bits and the page bit kept apart, blocks made only for marks set:
// every mark reads back as set, across blocks, shrinking and growing again.
TEST(EngineState, RecordMarksKeepTheirBitsAcrossBlocks)
{
    RecordMarks marks;
    marks.assign(200000, 0);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 200000);
    // The indexes sit on edges: 0 and 199999 are the ends of the list, 65535 and 65536 are
    // neighbours across a multiple of 65536, and 131071 is the last index before the next
    // multiple. 0x1FF needs nine bits, so a mark cut to a byte would fail.
    const std::vector<std::pair<size_t, std::uint16_t>> set = {
        {0, 0x01}, {65535, 0x80}, {65536, RecordMarks::kPageBit}, {131071, 0x1FF},
        {150000, 0x03 | RecordMarks::kPageBit}, {199999, 0xFF}};
    for (const auto &[i, mark] : set)
        marks[i] |= mark;
    // Read back only after all marks are written, so a write that disturbs another entry is
    // noticed too.
    for (const auto &[i, mark] : set)
        EXPECT_EQ(std::uint16_t(marks[i]), mark) << i;
    // Six entries are non-zero, which leaves 199994 zeros among 200000.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 200000 - int(set.size()));
    // Plain assignment replaces the whole mark, unlike |= above: 0x03 with the page bit becomes
    // exactly 0x02, so the page bit has to go as well.
    marks[150000] = 0x02;
    EXPECT_EQ(std::uint16_t(marks[150000]), 0x02);
    // Dropped marks do not come back when the list grows again.
    marks.resize(140000, 0);
    marks.resize(200000, 0);
    EXPECT_EQ(std::uint16_t(marks[150000]), 0);
    EXPECT_EQ(std::uint16_t(marks[199999]), 0);
    EXPECT_EQ(std::uint16_t(marks[131071]), 0x1FF);
    // Cuts off exactly one entry: at size 131071 the last index is 131070. Growing by one must
    // bring index 131071 back as 0, not as its former 0x1FF.
    marks.resize(131071, 0);
    marks.resize(131072, 0);
    EXPECT_EQ(std::uint16_t(marks[131071]), 0);
    marks.clear();
    EXPECT_TRUE(marks.empty());
}

TEST(EngineState, ResetRunClearsRowValuesOfEveryDataBoundObject)
{
    CShowCtrl engine;
    auto *field = new CStrPrntObj(&engine);
    field->m_bDataReceived = 1;
    // Row values are held by the engine and looked up by object, so resetting a run has to empty
    // them there as well as clear the flag on the field.
    engine.m_rowValues.Of(*field).texts = {STR_ITEM{1, QStringLiteral("x")}};
    engine.m_doc.m_objects.push_back(field);
    // Data objects are kept in a list of their own, so the reset must go through m_dataObjects as
    // well as m_objects.
    auto *data = new CDataObj;
    engine.m_rowValues.Of(*data).texts = {STR_ITEM{1, QStringLiteral("y")}};
    engine.m_doc.m_dataObjects.push_back(data);
    engine.ResetRun();
    EXPECT_TRUE(ShownRows(engine.m_rowValues, *field).empty());
    EXPECT_EQ(field->m_bDataReceived, 0);
    EXPECT_TRUE(ShownRows(engine.m_rowValues, *data).empty());
}

TEST(EngineState, Aggregates)
{
    // The first argument picks the result: 0 gives the second argument, 1 divides it by the third
    // (10 / 4 = 2.5), 2 to 4 return the third to fifth, and an unknown code such as 5 gives 0.
    EXPECT_EQ(PickAggregate(0, 10, 4, 7, 1), 10);
    EXPECT_EQ(PickAggregate(1, 10, 4, 7, 1), 2.5);
    // A zero count gives 0 instead of a division by zero.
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
    // Blanks and the line end are ignored. Objects 7 and -1 do not exist and x is no number, so
    // these are skipped, and 1 and 0 are kept in the order written: b, then a.
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral(" 1, 7,-1,x,0 \r\n"), 0), 1);
    EXPECT_EQ(engine.m_doc.groups.m_groupSelect[0], (std::vector<CDrawObj *>{b, a}));
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral("9"), 1), 0);
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral("0"), 200), 0) << "only 200 lists";
    EXPECT_EQ(engine.AddGroupSelectLine(QStringLiteral("0"), -1), 0);
    // The three refused lines must not raise the count.
    EXPECT_EQ(engine.m_doc.groups.m_nGroupSelectCount, 1);
    // The group's rectangle encloses both members. Heights run downwards into negatives, so the
    // top is the larger value, 5 of 0 and 5, and the bottom the smaller, -30 of -10 and -30.
    EXPECT_EQ(engine.m_doc.groups.m_groupMoves[0].rect, (RECT{0, 5, 40, -30}));
}

TEST(EngineState, LadderGroupsStackTheirBands)
{
    CShowCtrl engine;
    // Headers stack downwards from value 3 and footers upwards from value 4.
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
        // Tag 2 stays empty, so counting stops there and this tag is not counted: the last group
        // has 2 break tags, not 3.
        group->m_strBreakTags[3] = QStringLiteral("after a gap");
        engine.m_doc.layout.m_ladderGroups.push_back(std::move(group));
    }
    EXPECT_EQ(engine.LayoutLadderGroups(), 3);
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[0]->m_nHeaderBottom, -5500);
    // -5000 less the headers of 500, 1000 and 1500 gives -8000. The middle group takes up its
    // height although its each-page flag is off.
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[2]->m_nHeaderBottom, -8000);
    // Three footers of 300 above -20000 put the top of the last group's footer at -19100.
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[2]->m_nFooterTop, -19100);
    EXPECT_EQ(engine.m_doc.layout.m_ladderGroups[2]->m_nBreakTagCount, 2);
    EXPECT_EQ(engine.GetLadderGroup(-1), nullptr);
    // An index past the end answers with the last group, while a negative one gives null.
    EXPECT_EQ(engine.GetLadderGroup(9), engine.m_doc.layout.m_ladderGroups[2].get());
    // One bit per group whose header repeats on each page: groups 0 and 2 give 0b101.
    EXPECT_EQ(engine.CollectGroupBits(0, 1), 0b101);
    EXPECT_EQ(engine.CollectGroupBits(16, 1), 0b10101);
    // With 2 as second argument the 16 passed in is left out of the result. With 1 or 3 it is
    // kept: 16 + 5 = 21.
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
    // Given the engines, each font is compared by its number in its own table, so font 1 of one
    // matches font 1 of the other although the objects differ.
    EXPECT_TRUE(SameObjectContent(a, first, b, second));
    b.m_data.m_pFont = second.FontRefAt(0);
    EXPECT_FALSE(SameObjectContent(a, first, b, second));
    // Puts the matching font back, so that the text is the only difference left.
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
    // Two different heights let the checks tell which font a record holds once the table is gone.
    for (int height : {35, 47}) {
        LOGFONT description{};
        description.lfHeight = height;
        auto *made = new CFont;
        made->CreateFontIndirect(&description);
        engine.AppendFont(made);
    }
    auto *field = new CStrPrntObj(&engine);  // takes the palette font, the first
    engine.m_doc.m_objects.push_back(field);
    // The step must be open before the change, so that the undo at the end has the font change to
    // take back.
    engine.m_doc.m_undoHistory.OpenStep();
    PROPVALUE request;
    request.id = int(PropertyId::Font);
    request.font = engine.FontAt(1);
    ASSERT_EQ(engine.Editor().ApplyPropertyToObject(field, request), 1);
    // Remembered before the table is emptied: the record must go on holding this very font, not a
    // replacement of equal height.
    const CFont *kept = field->m_data.m_pFont;

    engine.DeleteFonts();
    ASSERT_EQ(engine.FontCount(), 0);
    EXPECT_EQ(field->m_data.m_pFont, kept);
    EXPECT_EQ(CShowCtrl::FontHeightOf(field->m_data.m_pFont), 47) << "still a live font";

    // The font held before the change comes back alive too.
    EXPECT_EQ(engine.Editor().UndoLastStep(), 1);
    // 35 is the first font, which the field took when it was made. By now it is neither in the
    // table nor, until the undo, in the record.
    EXPECT_EQ(CShowCtrl::FontHeightOf(field->m_data.m_pFont), 35);
}
