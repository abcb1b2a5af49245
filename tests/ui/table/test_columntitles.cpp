// The column-title reference window: which heading each column number
// shows, the texts as listed, and the window itself beside its owner.

#include "ui/table/columnreference.h"
#include "ui/table/columntitles.h"
#include "tests/support/guiapp.h"

#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using columntitles::ColumnTitleList;

// Flattens the rows to "number:heading" texts so that one EXPECT_EQ compares a whole list; a
// column without a heading still gives an entry, such as "2:".
QStringList headingsOf(const ColumnTitleList &list)
{
    QStringList out;
    for (const columntitles::Row &row : list.Rows())
        out << row.number + QLatin1Char(':') + row.heading;
    return out;
}

TEST(ColumnTitles, HeadingsStandOverTheColumnsTheyStartAt)
{
    // The widths add up with one unit between neighbours. In the first case A is 21 wide, two
    // columns of 10 and the unit between them, so B starts at 22, just where column 3 starts. In
    // the skipped case b starts at 6, inside column 1, while c starts at 5+1+15+1 = 22, again
    // column 3.
    struct Case {
        const char *name;
        int rows, headings;
        std::vector<int> widths, headingWidths;
        QStringList texts, expected;
    } cases[] = {
        {"two headings over five columns", 5, 2, {10, 10, 10, 10, 10}, {21, 32},
         {QStringLiteral("A"), QStringLiteral("B")},
         {"1:A", "2:", "3:B", "4:", "5:"}},
        {"one heading per column", 3, 3, {8, 24, 6}, {8, 24, 6},
         {QStringLiteral("品番"), QStringLiteral("品名"), QStringLiteral("数量")},
         {"1:品番", "2:品名", "3:数量"}},
        {"a heading starting inside a column is skipped", 3, 3, {10, 10, 10}, {5, 15, 8},
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         {"1:a", "2:", "3:c"}},
        {"more columns than headings", 3, 1, {4, 4, 4}, {14},
         {QStringLiteral("all")}, {"1:all", "2:", "3:"}},
        {"no columns", 0, 0, {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ColumnTitleList list;
        list.SetColumns(c.rows, c.headings, c.widths, c.headingWidths, c.texts);
        EXPECT_EQ(headingsOf(list), c.expected);
    }
}

TEST(ColumnTitles, TextsLoseLineBreakCodesAndLeadingBlanks)
{
    EXPECT_EQ(ColumnTitleList::Listed(QStringLiteral("  売上\\n金額")), QStringLiteral("売上金額"));
    // The blank becomes a leading one only once the code in front of it is gone, so trimming
    // before removing the code would leave it in the text.
    EXPECT_EQ(ColumnTitleList::Listed(QStringLiteral("\\n 税")), QStringLiteral("税"));
    ColumnTitleList list;
    list.SetColumnsFromData({QStringLiteral(" 得意先"), QStringLiteral("金額\\n")});
    // Data texts keep their codes; only leading blanks go.
    EXPECT_EQ(headingsOf(list), (QStringList{"1:得意先", "2:金額\\n"}));
}

TEST(ColumnTitles, AGridListsOneTextPerRow)
{
    ColumnTitleList list;
    // Text i belongs to number i + 1 here; the widths 16, 6 and 8 move no text to another row.
    list.SetColumnsFromList(3, {16, 6, 8},
                            {QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("単価")});
    EXPECT_EQ(headingsOf(list), (QStringList{"1:品名", "2:数量", "3:単価"}));
}

TEST(ColumnTitles, TheWindowListsItsRowsBesideItsOwner)
{
    QWidget owner;
    // Leaves 600 pixels free on the left, where ShowBeside is expected to put the window.
    owner.setGeometry(600, 200, 300, 300);
    owner.show();
    CTableColmAsign window(&owner);
    window.SetColumns(5, 2, {10, 10, 10, 10, 10}, {21, 32},
                      {QStringLiteral("売上\\n金額"), QStringLiteral("税")});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("列 － ﾀｲﾄﾙ 参照"));
    EXPECT_FALSE(window.isModal());
    QTreeWidget *list = window.List();
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("列番号"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("タイトル"));
    EXPECT_EQ(list->columnWidth(0), 25);
    EXPECT_EQ(list->columnWidth(1), 85);
    ASSERT_EQ(window.ColumnCount(), 5);
    // TitleAt counts from 0, so index 2 below is column 3. The line break code is already removed
    // from the shown text.
    EXPECT_EQ(window.TitleAt(0), QStringLiteral("売上金額"));
    EXPECT_EQ(window.TitleAt(2), QStringLiteral("税"));
    EXPECT_EQ(list->selectedItems().size(), 5);
    window.ShowBeside(&owner);
    EXPECT_TRUE(window.isVisible());
    // QRect::right() is left + width - 1, so adding 1 gives the first pixel outside the frame: the
    // two frames touch without a gap or an overlap.
    EXPECT_EQ(window.frameGeometry().right() + 1, owner.frameGeometry().left());
    EXPECT_EQ(window.frameGeometry().top(), owner.frameGeometry().top());
}

} // namespace
