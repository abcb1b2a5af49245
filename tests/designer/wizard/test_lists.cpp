// The grouping and area pages' plain logic: split patterns, base names,
// repeats, drops and moves, neighbours, the hand-over lists and the order
// in which rows were picked.

#include "tests/designer/wizard/wizardfixture.h"

#include <gtest/gtest.h>

using namespace wizard;

namespace {

// Reduces items to their column numbers in list order, so an expectation can be written as a plain
// vector. Order and duplicates survive, and a failed comparison prints readable numbers.
std::vector<int> Columns(const std::vector<GRPCSVDATA> &items)
{
    std::vector<int> out;
    for (const auto &i : items)
        out.push_back(i.column);
    return out;
}

// Looks the captions up in the order of `rows`, so entry i of the result belongs to `rows[i]`. The
// drop methods take rows and captions as two parallel lists.
QStringList CaptionsOf(const DataItemList &list, const std::vector<int> &rows)
{
    QStringList out;
    for (int r : rows)
        out << list.row(r).caption;
    return out;
}

// A flow with the grouping page set up for a single sheet over `title`.
struct GroupFixture : wizardtest::FlowFixture {
    // Counts the calls of `askQuestion`, so a test can tell a refusal made by the page itself from
    // one that followed a declined question.
    int questions = 0;
    // The reply given to each question. It starts as "no", so a drop that asks unexpectedly is
    // declined and shows up as a failure.
    bool answer = false;
    explicit GroupFixture(const QString &titleLine, int formType = kSingleSheet, int orientation = 0)
    {
        // Form type, orientation, file name and sample lines are stored before the two
        // `Initialise` calls. The tests read groups, title and columns right after construction,
        // and a label sheet must already have its single group by then.
        flow.step3.formType = formType;
        flow.step3.orientation = orientation;
        flow.step0.fileName = QStringLiteral("abc.qvf");
        flow.sampleLines = {titleLine, QString()};
        // The callback holds `this`, so the fixture has to stay where it was built: a copy of the
        // callback would go on counting in the first object.
        flow.askQuestion = [this](const QString &, const QString &) {
            ++questions;
            return answer;
        };
        flow.step7.Initialise();
        flow.step8.Initialise();
    }
    Step7Logic &g() { return flow.step7; }
    Step8Logic &a() { return flow.step8; }
    // Takes the captions from the page's own data list, so they match the rows. Tests that pass
    // other captions call `DropItems` directly.
    bool Drop(const std::vector<int> &rows, int p)
    {
        return g().DropItems(rows, CaptionsOf(g().dataItems, rows), p);
    }
};

// Builds a title line whose caption number equals the column index: `Numbered(3)` gives
// 項目0,項目1,項目2.
QString Numbered(int count)
{
    QStringList t;
    for (int i = 0; i < count; ++i)
        t << QStringLiteral("項目%1").arg(i);
    return t.join(u',');
}

} // namespace

TEST(SplitPatterns, TablesAndCaptions)
{
    // `count` is the number of areas a pattern must yield, and `first` is compared with the front
    // area in full, so a shifted edge fails as well as a missing area.
    struct Case {
        int index, variant;
        size_t count;
        PTNDATA first;
    };
    const Case cases[] = {
        {0, 0, 4, {37, 31, 146, 74, 0, 0}}, {1, 0, 5, {37, 31, 146, 74, 0, 0}},
        {2, 0, 3, {37, 31, 146, 74, 0, 0}}, {3, 0, 4, {37, 31, 89, 74, 0, 0}},
        {4, 0, 3, {37, 31, 146, 74, 0, 0}}, {5, 0, 4, {37, 31, 146, 74, 0, 0}},
        {6, 0, 6, {37, 31, 89, 74, 0, 0}},  {7, 0, 9, {37, 31, 70, 74, 0, 0}},
        {7, 1, 9, {11, 56, 60, 82, 0, 0}},  {6, 1, 6, {11, 56, 60, 97, 0, 0}},
        {0, 1, 4, {11, 56, 170, 82, 0, 0}},
    };
    for (const Case &c : cases) {
        const auto areas = PatternAreas(c.index, c.variant);
        // An assertion, not an expectation, because the next line calls `front()`, which is
        // undefined on an empty vector.
        ASSERT_EQ(areas.size(), c.count) << c.index << "/" << c.variant;
        EXPECT_EQ(areas.front(), c.first) << c.index << "/" << c.variant;
    }
    EXPECT_EQ(PatternCaption(4), QStringLiteral("明細2分割\n(フッターなし)"));
    EXPECT_EQ(PatternCaption(7), QStringLiteral("9分割"));
    // Pattern 4 is captioned as having no footer, so none of its areas may carry band 2, upright
    // or landscape. Pattern 7 has to end with an area in that band.
    for (int variant : {0, 1}) {
        for (const PTNDATA &a : PatternAreas(4, variant))
            EXPECT_NE(a.band, 2);
        EXPECT_EQ(PatternAreas(7, variant).back().band, 2);
    }
    // Index 7 is the last one in the table above. One past it, and a negative index, give an empty
    // list, so callers must not take the front area unchecked.
    EXPECT_TRUE(PatternAreas(8, 0).empty());
    EXPECT_TRUE(PatternAreas(-1, 1).empty());
    // Landscape six and nine areas: the bands run as columns.
    EXPECT_EQ(PatternAreas(7, 1)[3].band, 1);
    EXPECT_EQ(PatternAreas(7, 1)[3].left, 66);
}

// Marks are removed wherever they stand, not just at the end: half-width, full-width, circled and
// kanji digits, 前, underscore, hyphen and full stop. So 第三四半期 loses its two middle characters, and
// a caption made of marks alone becomes empty.
TEST(StripSequenceMarks, Table)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"金額_1", u"金額"}, {u"金額２", u"金額"}, {u"前年売上", u"年売上"}, {u"１２３", u""},
        {u"①", u""}, {u"前", u""}, {u"品名", u"品名"}, {u"A-1.b", u"Ab"}, {u"第三四半期", u"第半期"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(StripSequenceMarks(QString::fromUtf16(in)), QString::fromUtf16(out));
}

TEST(SelectionOrder, CtrlShiftAndReconcile)
{
    // `Press` takes the row hit, the list's selection after the click, then the Ctrl and Shift
    // states. The selection comes in list order; the object's task is to remember the order of
    // picking.
    SelectionOrder o;
    // Ctrl: C (2), A (0), B (1).
    o.Press(2, {2}, true, false);
    o.Press(0, {0, 2}, true, false);
    o.Press(1, {0, 1, 2}, true, false);
    EXPECT_EQ(o.rows(), (std::vector<int>{2, 0, 1}));
    // The selection holds the same rows as the remembered order, so reconciling must leave 2, 0, 1
    // alone and not sort it.
    o.Reconcile({0, 1, 2});
    EXPECT_EQ(o.rows(), (std::vector<int>{2, 0, 1}));
    // Ctrl on a picked row takes it out.
    o.Press(0, {1, 2}, true, false);
    EXPECT_EQ(o.rows(), (std::vector<int>{2, 1}));
    // Shift after Ctrl: the range from the last picked row towards the hit.
    o.Press(4, {1, 2, 3, 4}, false, true);
    // The last picked row was 1, so the range adds 2, 3 and 4 behind it. Row 2 was picked before
    // and now stands twice; `Press` does not remove it, which is why reconciling has to follow.
    EXPECT_EQ(o.rows(), (std::vector<int>{2, 1, 2, 3, 4}));
    // A selection that disagrees drops in list order.
    o.Reconcile({1, 2, 3, 4});
    // Five remembered entries against four selected rows: the remembered order is given up and the
    // selection itself is taken over.
    EXPECT_EQ(o.rows(), (std::vector<int>{1, 2, 3, 4}));
    // A click that hits no row, without Ctrl or Shift, empties the order.
    o.Press(-1, {}, false, false);
    EXPECT_TRUE(o.rows().empty());
    o.Press(3, {3}, false, false);
    EXPECT_EQ(o.rows(), (std::vector<int>{3}));
}

TEST(GroupingPage, InitialGroupsAndLabelSheet)
{
    GroupFixture f(QStringLiteral("品名1,数量1"));
    EXPECT_EQ(f.g().groups.size(), 4u);
    // `TabText` takes an index from zero and shows a number from one.
    EXPECT_EQ(f.g().TabText(1), QStringLiteral("ｸﾞﾙｰﾌﾟ 2"));
    EXPECT_EQ(f.g().title, QStringLiteral("abc.qvf"));
    EXPECT_EQ(f.g().currentGroup, 0);
    EXPECT_EQ(f.g().groups[0]->outerFrame, 1);

    // A label sheet differs from the other forms in three ways checked here: one group, a tab text
    // without a number, and an empty title although the fixture sets a file name.
    GroupFixture label(QStringLiteral("a,b"), kLabelSheet, 1);
    ASSERT_EQ(label.g().groups.size(), 1u);
    EXPECT_EQ(label.g().TabText(0), QStringLiteral("ﾗﾍﾞﾙ"));
    EXPECT_TRUE(label.g().title.isEmpty());
    EXPECT_EQ(label.g().areas.front(), (PTNDATA{11, 56, 170, 144, 0, 0}));
    std::vector<GRPDATA *> out;
    std::vector<QRect> rects;
    // Starts with text so that the empty result proves `CopyGroupData` wrote to it. An empty start
    // would pass even if the title were left untouched.
    QString title = QStringLiteral("x");
    label.g().CopyGroupData(out, rects, title);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(rects.size(), 1u);
    EXPECT_TRUE(title.isEmpty());
}

TEST(GroupingPage, DataLineFieldsBeyondTheTitlesAreIgnored)
{
    wizardtest::FlowFixture f;
    f.flow.sampleLines = {QStringLiteral("a,bbb"), QStringLiteral("1,22222,3,4")};
    DataItemList list;
    list.Fill(f.flow.sampleLines, false);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.row(1).value, QStringLiteral("22222"));
    // The widths come to two units per character of the longer text in a column: "a" and "1" give
    // 2, while "22222" beats "bbb" and gives 10.
    EXPECT_EQ(list.textWidths(), (std::vector<int>{2, 10}));
}

TEST(GroupingPage, RepeatsOfSetDrops)
{
    // `method` 1 drops the rows as a set and 0 singly. `repeat` 0 lets the page find the number of
    // repeats; any other value is the total number of sets, so 2 gives the dropped set and one
    // more.
    struct Case {
        const char *name;
        int method, repeat;
        std::vector<int> rows, expected;
    };
    // With six columns in three pairs, automatic repeat turns {0, 1} into all three pairs. A
    // single row does not repeat automatically. With a count of 3 it takes the next columns in
    // line, 0, 1, 2, whatever their captions.
    const Case cases[] = {
        {"set auto", 1, 0, {0, 1}, {0, 1, 2, 3, 4, 5}},
        {"set once", 1, 2, {0, 1}, {0, 1, 2, 3}},
        {"set none", 1, 1, {0, 1}, {0, 1}},
        {"single", 0, 0, {0, 1}, {0, 1}},
        {"single row auto", 1, 0, {0}, {0}},
        {"single row twice", 1, 3, {0}, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        GroupFixture f(QStringLiteral("品名1,数量1,品名2,数量2,品名3,数量3"));
        f.g().method = c.method;
        f.g().repeatChoice = c.repeat;
        ASSERT_TRUE(f.Drop(c.rows, 0)) << c.name;
        EXPECT_EQ(Columns(f.g().current()->items), c.expected) << c.name;
        // The base name of 品名1 loses its digit in each case, also when the rows are dropped singly
        // and no repeat is looked for.
        EXPECT_EQ(f.g().current()->items.front().baseName, QStringLiteral("品名")) << c.name;
    }
}

TEST(GroupingPage, DropsAndMoves)
{
    GroupFixture f(QStringLiteral("a,b,c,d,e,f"));
    ASSERT_TRUE(f.Drop({0, 1, 2, 3}, 0));
    // Rows 0 and 2 onto row 3, and onto row 0 (the first picked).
    f.g().MoveRows({0, 2}, 3, 0);
    // Without the picked rows, columns 1 and 3 remain. The target, column 3, lay below the first
    // picked row, so the pair lands behind it, in the order in which it was picked.
    EXPECT_EQ(Columns(f.g().current()->items), (std::vector<int>{1, 3, 0, 2}));
    // Rebuilds the list so that position and column number agree again; otherwise the rows of the
    // next move would refer to the order left by the last one.
    f.g().current()->items = {f.g().MakeGroupItem(0, "a"), f.g().MakeGroupItem(1, "b"),
                              f.g().MakeGroupItem(2, "c"), f.g().MakeGroupItem(3, "d")};
    f.g().MoveRows({0, 2}, 0, 0);
    EXPECT_EQ(Columns(f.g().current()->items), (std::vector<int>{0, 2, 1, 3}));
    // Shift-drop of two on row 1 replaces items 1 and 2; they lose their marks.
    f.g().current()->items = {f.g().MakeGroupItem(0, "a"), f.g().MakeGroupItem(1, "b"),
                              f.g().MakeGroupItem(2, "c"), f.g().MakeGroupItem(3, "d")};
    ASSERT_TRUE(f.g().DropItemsOverwrite({4, 5}, {"e", "f"}, 1));
    EXPECT_EQ(Columns(f.g().current()->items), (std::vector<int>{0, 4, 5, 3}));
    EXPECT_FALSE(f.g().IsMarked(1));
    EXPECT_TRUE(f.g().IsMarked(4));
    // Dropping on the blank end row appends.
    ASSERT_TRUE(f.Drop({1}, 4));
    // Position 4 equals the size of the list, which makes it the blank end row. Column 1 was free
    // to be dropped again because the overwrite had released it.
    EXPECT_EQ(Columns(f.g().current()->items), (std::vector<int>{0, 4, 5, 3, 1}));
    // An item of another group moves: it leaves that group.
    f.g().SelectTab(1);
    ASSERT_TRUE(f.Drop({4}, 0));
    EXPECT_EQ(Columns(f.g().groups[0]->items), (std::vector<int>{0, 5, 3, 1}));
    EXPECT_EQ(Columns(f.g().groups[1]->items), (std::vector<int>{4}));
    EXPECT_TRUE(f.g().IsMarked(4));
    // Shift-move: picked rows written over the others from the drop row.
    f.g().SelectTab(0);
    f.g().MoveRowsOverwrite({0}, 2);
    // From {0, 5, 3, 1}, column 0 leaves its place and is written over column 3, which stood on
    // the drop row. The list ends up one item shorter.
    EXPECT_EQ(Columns(f.g().current()->items), (std::vector<int>{5, 0, 1}));
    // "解除" and "全解除".
    f.g().RemoveItem(-1);
    EXPECT_EQ(f.LastMessage(), QStringLiteral("解除する項目が選択されていません。"));
    // Row 3 equals the size of the list. Unlike -1, it stands for the blank row and must remove
    // nothing.
    f.g().RemoveItem(3);  // the blank end row
    EXPECT_EQ(f.g().current()->items.size(), 3u);
    f.g().RemoveItem(0);
    EXPECT_EQ(Columns(f.g().current()->items), (std::vector<int>{0, 1}));
    f.g().RemoveAll();
    EXPECT_TRUE(f.g().current()->items.empty());
}

TEST(GroupingPage, PatternChangeDropsEverything)
{
    GroupFixture f(QStringLiteral("a,b,c"));
    ASSERT_TRUE(f.Drop({0, 1}, 0));
    // Leaves the first tab on purpose, so that the later check of `currentGroup` shows that the
    // pattern change resets it.
    f.g().SelectTab(2);
    f.g().ChoosePattern(7, PatternAreas(7, 0));
    EXPECT_EQ(f.g().groups.size(), 9u);
    EXPECT_EQ(f.g().currentGroup, 0);
    EXPECT_FALSE(f.g().IsMarked(0));
    EXPECT_FALSE(f.g().IsMarked(1));
}

TEST(GroupingPage, TileModeReachesEveryGroup)
{
    GroupFixture f(QStringLiteral("a"));
    f.g().SetTileMode(1);
    for (const auto &g : f.g().groups)
        EXPECT_EQ(g->tileMode, 1);
}

TEST(GroupingPage, DropOnThePicture)
{
    GroupFixture f(QStringLiteral("a,b,c"));
    ASSERT_TRUE(f.Drop({0}, 0));
    // The point lies below the first area, whose lower edge is at 74 in the pattern table, and so
    // falls in the second. A point outside the areas gives -1.
    EXPECT_EQ(f.g().AreaAt(40, 90), 1);
    EXPECT_EQ(f.g().AreaAt(0, 0), -1);
    // Stands in for dragging over the picture, which leaves the box under the pointer here. The
    // drop uses this value up and sets it back to -1.
    f.g().dropTargetBox = 2;
    // Column 0 already belongs to the first group and column 2 to none. Both must end in the third
    // group, which also becomes the current one.
    ASSERT_TRUE(f.g().DropOnPreviewGroup({0, 2}, {"a", "c"}));
    EXPECT_TRUE(f.g().groups[0]->items.empty());
    EXPECT_EQ(Columns(f.g().groups[2]->items), (std::vector<int>{0, 2}));
    EXPECT_EQ(f.g().currentGroup, 2);
    EXPECT_EQ(f.g().dropTargetBox, -1);
    // Nothing without a target box.
    EXPECT_FALSE(f.g().DropOnPreviewGroup({1}, {"b"}));
}

// The question has to be settled before an item is taken from its old group. Column 5 sits in the
// second group while it is dropped on the first, so a late refusal would lose it there.
TEST(GroupingPage, DeclinedItemCountChangesNothing)
{
    GroupFixture f(Numbered(12));
    f.g().maxItems = 4;
    f.g().SelectTab(1);
    ASSERT_TRUE(f.Drop({5}, 0));
    f.g().SelectTab(0);
    ASSERT_TRUE(f.Drop({7, 8}, 0));
    // Three more on row 2: beyond four, asked and declined.
    f.answer = false;
    // Two items plus three make five, one more than `maxItems`, so the page asks. `maxItems` is a
    // threshold for the question, not a hard limit: with "yes" the same drop goes through.
    EXPECT_FALSE(f.Drop({0, 1, 5}, 2));
    EXPECT_EQ(f.questions, 1);
    EXPECT_EQ(Columns(f.g().groups[1]->items), (std::vector<int>{5}));
    EXPECT_EQ(Columns(f.g().groups[0]->items), (std::vector<int>{7, 8}));
    f.answer = true;
    EXPECT_TRUE(f.Drop({0, 1, 5}, 2));
    EXPECT_EQ(Columns(f.g().groups[0]->items), (std::vector<int>{7, 8, 0, 1, 5}));
    EXPECT_TRUE(f.g().groups[1]->items.empty());
    // The same on the picture.
    f.answer = false;
    f.g().dropTargetBox = 1;
    EXPECT_FALSE(f.g().DropOnPreviewGroup({2, 3, 4, 6, 9}, {"2", "3", "4", "6", "9"}));
    // One question for the declined drop, one for the accepted drop and one for the picture, where
    // five rows meet an empty group.
    EXPECT_EQ(f.questions, 3);
    EXPECT_TRUE(f.g().groups[1]->items.empty());
}

TEST(GroupingPage, Neighbours)
{
    struct Case {
        int pattern, index;
        int left, right, upper, lower;
    };
    // -1 means no neighbour on that side. In pattern 0, areas 1 and 2 stand side by side between 0
    // and 3: going down from 0 gives 1, and going up from 3 gives 2. In pattern 7, index 4 is the
    // centre of a three by three grid.
    const Case cases[] = {
        {0, 0, -1, -1, -1, 1}, {0, 1, -1, 2, 0, 3}, {0, 2, 1, -1, 0, 3}, {0, 3, -1, -1, 2, -1},
        {7, 4, 3, 5, 1, 7},
    };
    for (const Case &c : cases) {
        GroupFixture f(QStringLiteral("a"));
        f.g().ChoosePattern(c.pattern, PatternAreas(c.pattern, 0));
        GRPDATA g;
        f.g().FindNeighbourGroups(g, c.index);
        EXPECT_EQ(std::vector<int>({g.left, g.right, g.upper, g.lower}),
                  std::vector<int>({c.left, c.right, c.upper, c.lower}))
            << c.pattern << "/" << c.index;
    }
    GroupFixture f(QStringLiteral("a"));
    f.g().ChoosePattern(7, PatternAreas(7, 0));
    // Two areas set corner to corner. Their ranges, 0 to 10 and 20 to 30, overlap on neither axis,
    // so neither counts as a neighbour of the other.
    f.g().areas = {PTNDATA{0, 0, 10, 10, 0, 0}, PTNDATA{20, 20, 30, 30, 0, 1}};
    GRPDATA g;
    f.g().FindNeighbourGroups(g, 0);
    EXPECT_EQ(std::vector<int>({g.left, g.right, g.upper, g.lower}), std::vector<int>({-1, -1, -1, -1}));
}

TEST(AreaPage, ColumnLimitOnFreeSpaceAndOnCells)
{
    GroupFixture f(Numbered(80), kSummary);
    f.a().highlightedArea = Step8Logic::kDetail1;
    f.a().targetBand = Step8Logic::kDetail1;
    std::vector<int> rows;
    for (int i = 0; i < 75; ++i)
        rows.push_back(i);
    // On free space the drop is cut short instead of refused: the first 70 of the 75 rows are
    // taken, one message appears and the call still returns true.
    EXPECT_TRUE(f.a().DropOnArea(rows, CaptionsOf(f.a().dataItems, rows), -1));
    EXPECT_EQ(f.a().areas[1].size(), 70u);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.LastMessage(), QStringLiteral("集計表のテーブル列には71列以上データは設定出来ません。"));
    // Rows beyond the 70 taken must stay unmarked, or the data list would show them as used.
    EXPECT_FALSE(f.a().IsMarked(72));
    // A refused drop on a cell leaves lists and marks as they were.
    f.a().areas[0] = {f.a().MakeAreaItem(78, "x")};
    // Column 78 sits in the header and would have to leave it for this drop. The detail list is
    // already full, so the drop on a cell is refused as a whole, and the comparison covers the
    // header as well.
    const auto before = f.a().areas;
    EXPECT_FALSE(f.a().DropItems({78, 79}, {"x", "y"}, 3));
    EXPECT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.a().areas, before);
    EXPECT_TRUE(f.a().IsMarked(78));
    // A ladder form has no limit.
    GroupFixture ladder(Numbered(80), kLadder);
    ladder.a().detailRows = 3;
    ladder.a().highlightedArea = ladder.a().targetBand = Step8Logic::kDetail1;
    EXPECT_TRUE(ladder.a().DropOnArea(rows, CaptionsOf(ladder.a().dataItems, rows), -1));
    EXPECT_EQ(ladder.a().areas[1].size(), 75u);
}

TEST(AreaPage, DropsMovesAndBands)
{
    GroupFixture f(QStringLiteral("a,b,c,d,e,f,g"), kSummary);
    Step8Logic &a = f.a();
    // `targetBand` chooses the list that `DropItems` and `MoveRows` work on, so it must be set
    // before each change of band.
    a.targetBand = Step8Logic::kHeader;
    ASSERT_TRUE(a.DropItems({0, 1, 2, 3}, {"a", "b", "c", "d"}, 0));
    // Shift-drop of two on cell 1 replaces items 1 and 2.
    ASSERT_TRUE(a.DropItemsOverwrite({4, 5}, {"e", "f"}, 1));
    EXPECT_EQ(Columns(a.areas[0]), (std::vector<int>{0, 4, 5, 3}));
    EXPECT_FALSE(a.IsMarked(1));
    // The blank end cell appends.
    ASSERT_TRUE(a.DropItems({6}, {"g"}, 4));
    EXPECT_EQ(Columns(a.areas[0]), (std::vector<int>{0, 4, 5, 3, 6}));
    // A header item dropped on the footer's free space moves to its end.
    a.highlightedArea = a.targetBand = Step8Logic::kFooter;
    // The last argument, -1, says that the rows come from the data list. Column 3 is already
    // placed in the header, so it is moved and not placed twice.
    ASSERT_TRUE(a.DropOnArea({3}, {"d"}, -1));
    EXPECT_EQ(Columns(a.areas[0]), (std::vector<int>{0, 4, 5, 6}));
    EXPECT_EQ(Columns(a.areas[4]), (std::vector<int>{3}));
    EXPECT_EQ(a.highlightedArea, -1);
    // Header cells 0 and 1 dragged onto the footer: they move.
    a.highlightedArea = Step8Logic::kFooter;
    // With a band as the last argument, the rows are cells of that band, not data columns. Header
    // cells 0 and 1 hold columns 0 and 4, which explains the captions "a" and "e".
    ASSERT_TRUE(a.DropOnArea({0, 1}, {"a", "e"}, Step8Logic::kHeader));
    EXPECT_EQ(Columns(a.areas[0]), (std::vector<int>{5, 6}));
    EXPECT_EQ(Columns(a.areas[4]), (std::vector<int>{3, 0, 4}));
    // Moves within an area.
    a.targetBand = Step8Logic::kFooter;
    a.MoveRows({0}, 2, 0);
    // From {3, 0, 4}, cell 0 is dropped on cell 2 and lands behind it, by the same rule as on the
    // grouping page.
    EXPECT_EQ(Columns(a.areas[4]), (std::vector<int>{0, 4, 3}));
    // "解除" and "全解除".
    a.RemoveItem(4, -1);
    EXPECT_EQ(f.LastMessage(), QStringLiteral("解除する項目が選択されていません。"));
    a.RemoveItem(4, 0);
    EXPECT_EQ(Columns(a.areas[4]), (std::vector<int>{4, 3}));
    // Hand-over: independent copies.
    std::array<std::vector<GRPCSVDATA>, 5> out;
    QString title;
    // Start values that differ from the expected 0 and 1, so that a value left unwritten is
    // noticed.
    int date = -1, page = -1, table = -1, head = -1, foot = -1;
    a.CopyItemGroups(out, title, date, page, table, head, foot);
    // Clearing the page between copying and checking is what proves the copies independent: the
    // footer in `out` must still hold {4, 3}.
    a.RemoveAll();
    EXPECT_EQ(Columns(out[4]), (std::vector<int>{4, 3}));
    EXPECT_TRUE(out[4][0].baseName.isEmpty());
    EXPECT_EQ(title, QStringLiteral("abc.qvf"));
    EXPECT_EQ(std::vector<int>({date, page, table, head, foot}), std::vector<int>({0, 0, 1, 1, 1}));
    for (int r = 0; r < 7; ++r)
        EXPECT_FALSE(a.IsMarked(r));
    // Bands by the bottoms of the lists.
    const std::array<int, 5> bottoms{100, 150, 200, 250, 300};
    // The header list ends at 100, yet 103 still counts as header: a band reaches a little way
    // past the bottom of its list.
    EXPECT_EQ(a.BandAt(103, bottoms), 0);
    EXPECT_EQ(a.BandAt(151, bottoms), 1);
    EXPECT_EQ(a.BandAt(180, bottoms), 1);
    EXPECT_EQ(a.BandAt(260, bottoms), 4);
    // With three detail rows, the second and third detail lists take part. The same point at 180
    // then changes from band 1 to 2, and the one at 260 from 4 to 3.
    a.detailRows = 3;
    EXPECT_EQ(a.BandAt(180, bottoms), 2);
    EXPECT_EQ(a.BandAt(260, bottoms), 3);
    EXPECT_EQ(a.BandAt(270, bottoms), 4);
}

TEST(AreaPage, SchematicBoxes)
{
    // Header list at (100, 80)–(399, 99), row height 20; detail list at
    // (100, 110)–(399, 129) for a summary table, (100, 170)–(399, 189) as a
    // ladder form's third row.
    const QRect header(QPoint(100, 80), QPoint(399, 99));
    // `box` is the detail part of the sketch. Its top lies two above the bottom of the detail
    // list, 129 to 127 and 189 to 187. The summary table extends it 50 below the list, while the
    // ladder form ends it at the list's bottom.
    struct Case {
        int detailRows;
        QRect detail;
        QRect box;
        int grey;
        size_t lines;
    };
    const Case cases[] = {
        {1, QRect(QPoint(100, 110), QPoint(399, 129)), QRect(QPoint(100, 127), QPoint(399, 179)), 245, 8},
        {3, QRect(QPoint(100, 170), QPoint(399, 189)), QRect(QPoint(100, 187), QPoint(399, 189)), 220, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.detailRows);
        GroupFixture f(QStringLiteral("a,b"), c.detailRows == 3 ? kLadder : kSummary);
        f.a().detailRows = c.detailRows;
        const Step8Schematic s = f.a().Schematic(header, c.detail, 20);
        // Title and page stand out 5 on both sides of the header list, 100 to 95 and 399 to 404.
        // They are the same in both cases although the detail lists differ.
        EXPECT_EQ(s.title, QRect(QPoint(95, 42), QPoint(404, 64)));
        EXPECT_EQ(s.page, QRect(QPoint(95, 54), QPoint(404, 299)));
        EXPECT_EQ(s.detail, c.box);
        EXPECT_EQ(s.detailGrey, c.grey);
        ASSERT_EQ(s.lines.size(), c.lines);
    }
    // The summary table's rules: rows half a list height apart, columns at fifths.
    GroupFixture f(QStringLiteral("a,b"), kSummary);
    const Step8Schematic s = f.a().Schematic(header, QRect(QPoint(100, 110), QPoint(399, 129)), 20);
    // Row height 20 gives steps of 10 from the top of the box at 127, so the four horizontal rules
    // run from 137 to 167.
    EXPECT_EQ(s.lines[0], QLine(100, 137, 399, 137));
    EXPECT_EQ(s.lines[3], QLine(100, 167, 399, 167));
    // The list is 300 wide with both edges counted, so a fifth is 60: the upright rules run from
    // 100 + 60 = 160 to 100 + 240 = 340.
    EXPECT_EQ(s.lines[4], QLine(160, 127, 160, 179));
    EXPECT_EQ(s.lines[7], QLine(340, 127, 340, 179));
}
