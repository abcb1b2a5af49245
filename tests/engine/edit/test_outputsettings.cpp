// The file output settings' store (one step on the view's recorder, the CSV
// refusal, the Excel switch) and the cell overlap check's pairs.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/edit/outputsettings.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two rectangles with their kinds, and whether the pair should be found. Overlapping cells count
// when the kinds are equal or when either one is 4; cells that only share an edge, such as x = 100
// in one row, do not.
struct OverlapRow {
    const char *name;
    RECT a;
    int kindA;
    RECT b;
    int kindB;
    bool selected;
};

// Cells run y down, already shrunk; the check only intersects and compares.
const OverlapRow kOverlapRows[] = {
    {"EqualKindsOverlap", {0, 0, 100, 50}, 1, {50, 20, 150, 80}, 1, true},
    {"OtherKindsDoNot", {0, 0, 100, 50}, 0, {50, 20, 150, 80}, 1, false},
    {"ALineMeetsAnyKind", {0, 0, 100, 50}, 4, {50, 20, 150, 80}, 2, true},
    {"AnyKindMeetsALine", {0, 0, 100, 50}, 0, {50, 20, 150, 80}, 4, true},
    {"TouchingEdgesAreApart", {0, 0, 100, 50}, 1, {100, 0, 200, 50}, 1, false},
    {"FarApart", {0, 0, 100, 50}, 1, {500, 500, 600, 550}, 1, false},
    {"OneInsideTheOther", {0, 0, 300, 300}, 2, {10, 10, 20, 20}, 2, true},
};

class OverlapPairs : public ::testing::TestWithParam<OverlapRow> {};

TEST_P(OverlapPairs, SelectsBothOfAPairOrNeither)
{
    const OverlapRow &row = GetParam();
    // The objects stay as constructed. The check works on the rectangles and kinds of the
    // candidates, and the pointers only say which object to report.
    CDrawObj a, b;
    const std::vector<ExcelCellCandidate> candidates{{&a, row.a, row.kindA},
                                                     {&b, row.b, row.kindB}};
    const std::vector<CDrawObj *> found = FindExcelCellOverlaps(candidates);
    // A hit brings back both objects in the order of the candidates, never just one of them.
    if (row.selected)
        EXPECT_EQ(found, (std::vector<CDrawObj *>{&a, &b}));
    else
        EXPECT_TRUE(found.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, OverlapPairs, ::testing::ValuesIn(kOverlapRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ExcelOverlap, AnObjectInTwoPairsIsSelectedOnce)
{
    CDrawObj a, b, c;
    // The first meets the second in the square from 50 to 100, and the third between x 80 and 100.
    // The other two miss each other, since one starts at y 50 and the other ends at 40. The first
    // is thus in two pairs but listed once.
    const std::vector<ExcelCellCandidate> candidates{
        {&a, {0, 0, 100, 100}, 1}, {&b, {50, 50, 150, 150}, 1}, {&c, {80, 0, 120, 40}, 1}};
    EXPECT_EQ(FindExcelCellOverlaps(candidates), (std::vector<CDrawObj *>{&a, &b, &c}));
}

TEST(FileOutputTitle, PortraitTakesAnIdeographicSpaceLandscapeATab)
{
    EXPECT_EQ(FileOutputTitle(QStringLiteral("A4"), 0), QStringLiteral("A4　縦"));
    EXPECT_EQ(FileOutputTitle(QStringLiteral("B5"), 1), QStringLiteral("B5\t横"));
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class FileOutputStore : public testsupport::EditCoreTest {};

TEST_F(FileOutputStore, OneStepOnTheViewRecorderThatOneUndoRestores)
{
    Open("forms/normal.txt");
    // Started before the settings are prepared, so Check goes back to the form as it was opened.
    testsupport::UndoRoundTrip roundTrip(engine);
    const FileOutputInput in = PrepareFileOutputSettings(Editor(), engine.m_doc);
    // Only copies are edited. Everything not touched here goes back as it was prepared.
    EXCELCONVINFO conv = in.conv;
    conv.nScaleX = 90;
    conv.szHeaderLeft = QStringLiteral("見出し");
    HTMLCONVINFO html = in.html;
    html.nImageResolution = 200;
    const FileOutputOutcome outcome =
        ApplyFileOutputSettings(Editor(), engine.m_doc, conv, in.excelSwitch, html, in.csvMode);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(ExcelConvInfoOf(engine.m_doc.output).nScaleX, 90);
    EXPECT_EQ(HtmlConvInfoOf(engine.m_doc.output).nImageResolution, 200);
    // The step ends with the dialog's marker.
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.back().kind, 111);
    EXPECT_TRUE(roundTrip.Check());
}

TEST_F(FileOutputStore, NothingChangedMakesNoStep)
{
    Open("forms/normal.txt");
    const FileOutputInput in = PrepareFileOutputSettings(Editor(), engine.m_doc);
    // Counted after the preparation, so only entries made by the store itself would show.
    const size_t entries = engine.m_doc.m_undoHistory.entries.size();
    // The values come straight from the form and not from the prepared ones, because preparing can
    // alter them: negative margins, for instance, are replaced by 0.6.
    const FileOutputOutcome outcome = ApplyFileOutputSettings(
        Editor(), engine.m_doc, ExcelConvInfoOf(engine.m_doc.output), in.excelSwitch,
        HtmlConvInfoOf(engine.m_doc.output), in.csvMode);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(engine.m_doc.m_undoHistory.entries.size(), entries);
}

TEST_F(FileOutputStore, CsvOutputWithoutDistributorKeepsTheOldChoice)
{
    Open("forms/normal.txt");
    // With an empty header there is no distributor, which is the condition for refusing CSV
    // output.
    engine.m_doc.data.m_strDistHeader.clear();
    engine.m_doc.options.m_bCsvOut = 0;
    const FileOutputInput in = PrepareFileOutputSettings(Editor(), engine.m_doc);
    HTMLCONVINFO html = in.html;
    // Flipped rather than set, so it differs from the form whatever the form holds.
    html.nDrawMode = html.nDrawMode ? 0 : 1;
    const FileOutputOutcome outcome = ApplyFileOutputSettings(
        Editor(), engine.m_doc, ExcelConvInfoOf(engine.m_doc.output), in.excelSwitch, html, 1);
    // Only the CSV choice is turned down. The call does not give up as a whole, as the draw mode
    // below shows.
    EXPECT_TRUE(outcome.csvRefused);
    EXPECT_EQ(engine.m_doc.options.m_bCsvOut, 0);
    // The other changes stay stored.
    EXPECT_EQ(HtmlConvInfoOf(engine.m_doc.output).nDrawMode, html.nDrawMode);
}

TEST_F(FileOutputStore, ExcelNewlyOnIsReported)
{
    Open("forms/normal.txt");
    EXCELCONVINFO conv = ExcelConvInfoOf(engine.m_doc.output);
    conv.nExcelOutput = 0;
    // Stored as off first, so that the switch really goes from off to on whatever the form file
    // says.
    StoreExcelConvInfo(conv, &engine.m_doc.output);
    // The conversion values still say off while the separate switch argument says 1. The stored 1
    // shows that the argument decides.
    const FileOutputOutcome outcome = ApplyFileOutputSettings(
        Editor(), engine.m_doc, conv, 1, HtmlConvInfoOf(engine.m_doc.output),
        engine.m_doc.options.m_bCsvOut);
    EXPECT_TRUE(outcome.excelSwitchedOn);
    EXPECT_EQ(ExcelConvInfoOf(engine.m_doc.output).nExcelOutput, 1);
    EXPECT_EQ(ExcelLayoutAdvice(false),
              QStringLiteral("「編集外枠」+「格子モード」でオブジェクトを配置することをお勧めします。"));
    // With true the advice gains a closing sentence about tables, on a line of its own.
    EXPECT_TRUE(ExcelLayoutAdvice(true).endsWith(
        QStringLiteral("\n又、テーブルの1ページ目と２ページ目とのX軸開始位置を同じにするとをお勧めします。")));
}

TEST_F(FileOutputStore, NegativeRealSettingsOpenAs06)
{
    Open("forms/normal.txt");
    engine.m_doc.output.m_excelOptionValues[0] = -1;
    // A value just below zero is replaced as well as -1, so the rule is the sign and not one
    // special number.
    engine.m_doc.output.m_excelOptionValues[1] = -0.1;
    const FileOutputInput in = PrepareFileOutputSettings(Editor(), engine.m_doc);
    EXPECT_DOUBLE_EQ(in.conv.dHeaderMargin, 0.6);
    EXPECT_DOUBLE_EQ(in.conv.dFooterMargin, 0.6);
}

} // namespace
