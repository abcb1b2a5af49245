// One table column captured for the column move: the title above it and
// the column's own settings.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/edit/columncapture.h"
#include "engine/model/formdocument.h"
#include "engine/table/tblprtobj.h"

namespace {

using testsupport::EditCoreTest;

// Column and expected both count from 0. With titles {1, 0} over three details, column 2 lies past
// the two details of the first title and so gives title 1.
struct TitleCase {
    const char *name;
    std::vector<int> detail;
    std::vector<int> titles;
    int column;
    int expected;
};

TEST(TitleColumnAbove, WalksTheTitlesByTheirSpans)
{
    // The last two rows pin the fallback. When the titles do not reach a detail column, the result
    // is that column's own number, so column 3 over a single title gives 3 and not the last title.
    const TitleCase cases[] = {
        {"the first title spans detail columns 0 and 1", {0, 0, 0}, {1, 0}, 1, 0},
        {"the second title starts over detail column 2", {0, 0, 0}, {1, 0}, 2, 1},
        {"detail column 0 under the first title", {0, 0, 0}, {1, 0}, 0, 0},
        {"titles as wide as the details", {8, 24, 6}, {8, 24, 6}, 2, 2},
        {"no titles: the detail column's number", {0, 0, 0}, {}, 2, 2},
        {"titles running out", {0, 0, 0, 0}, {0}, 3, 3},
    };
    for (const TitleCase &c : cases)
        EXPECT_EQ(TitleColumnAbove(c.detail, c.titles, c.column), c.expected) << c.name;
}

class ColumnCapture : public EditCoreTest {
protected:
    void SetUp() override
    {
        Open("forms/objects.txt");
        // The cast gives null for an object of another type as well as for a missing table. The
        // fatal check in SetUp then keeps the test body from running on a null pointer.
        table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
        ASSERT_NE(table, nullptr);
    }
    CTblPrtObj *table = nullptr;
};

TEST_F(ColumnCapture, TwoTitlesTheFirstOverTwoDetailColumns)
{
    // The loaded table is changed in place to the spans of the {1, 0} case above.
    TBLSETTING &s = table->s;
    s.colmCnt = 3;
    s.len[0] = s.len[1] = s.len[2] = 0;
    s.TytlcolmCnt = 2;
    s.tytllen[0] = 1;
    s.tytllen[1] = 0;
    s.titleTexts = {QStringLiteral("品目"), QStringLiteral("金額")};
    EXPECT_EQ(CaptureTableColumn(engine.m_doc, 1).titleText, QStringLiteral("品目"));
    EXPECT_EQ(CaptureTableColumn(engine.m_doc, 2).titleText, QStringLiteral("金額"));
    // titleColumn is an index among the titles, so detail column 2 reports 1 here.
    EXPECT_EQ(CaptureTableColumn(engine.m_doc, 2).titleColumn, 1);
}

TEST_F(ColumnCapture, TakesTheColumnsOwnSettings)
{
    // Column 3 ("金額", width 12, right aligned) of the fixture's table;
    // its one control entry is column 3's picture.
    const TableColumnBuffer buffer = CaptureTableColumn(engine.m_doc, 3);
    EXPECT_EQ(buffer.column, 3);
    EXPECT_EQ(buffer.width, 12);
    EXPECT_EQ(buffer.align, 2);
    EXPECT_EQ(buffer.titleText, QStringLiteral("金額"));
    ASSERT_EQ(buffer.controls.size(), 1u);
    EXPECT_EQ(buffer.controls.front().text, QStringLiteral("#,##0"));
    EXPECT_EQ(buffer.values[TableColumnBuffer::DrawType], -1);
    EXPECT_EQ(buffer.textColour, TableColumnBuffer::kNoColour);
}

TEST_F(ColumnCapture, AColumnOutsideTheTableLeavesTheBufferUnset)
{
    // Column 3 is captured in the test above, so 4 is the first number past the end. A refused
    // column leaves -1 in the buffer, which cannot be mistaken for a captured column.
    for (const int column : {-1, 4, 1000}) {
        const TableColumnBuffer buffer = CaptureTableColumn(engine.m_doc, column);
        EXPECT_EQ(buffer.column, -1) << column;
        EXPECT_EQ(buffer.width, -1) << column;
        EXPECT_EQ(buffer.fontDecoration, 255) << column;
        EXPECT_TRUE(buffer.controls.empty()) << column;
    }
}

} // namespace
