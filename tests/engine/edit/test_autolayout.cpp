// The automatic layout of a new form, measured with fixed widths: the
// worked examples as rows, and the object lists of a normal, a ladder and a
// two-group set-mode sticker form against golden files.

#include "engine/edit/autolayout.h"

#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crosssettings.h"
#include "engine/edit/formeditor.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

namespace {

using namespace autolayout;

GRPCSVDATA item(int column, const QString &caption, int width, const QString &base = QString())
{
    return GRPCSVDATA{column, width, caption, base};
}

NewFormRecord a4Portrait()
{
    NewFormRecord r;
    r.paperName = QStringLiteral("A4");
    r.paperSide1 = 2970;
    r.paperSide2 = 2100;
    return r;
}

// Portrait zone pictures of two groups: the left and right halves below the
// title line, and the upper and lower halves.
const std::vector<QRect> kSideBySide{QRect(QPoint(37, 31), QPoint(88, 169)),
                                     QRect(QPoint(94, 31), QPoint(145, 169))};
const std::vector<QRect> kOneAboveTheOther{QRect(QPoint(37, 31), QPoint(145, 97)),
                                           QRect(QPoint(37, 103), QPoint(145, 169))};

// A portrait A4 sticker form of these groups in these zones.
NewFormRecord stickerForm(std::vector<GRPDATA> groups, const std::vector<QRect> &zones)
{
    NewFormRecord r = a4Portrait();
    r.formType = 1;
    r.groups = std::move(groups);
    r.groupAreas = zones;
    return r;
}

const LayoutObject *findKind(const LayoutResult &layout, int kind, int nth = 0)
{
    for (const LayoutObject &o : layout.objects)
        if (o.kind == kind && nth-- == 0)
            return &o;
    return nullptr;
}

QByteArray objectList(const LayoutResult &layout)
{
    QByteArray out;
    for (const LayoutObject &o : layout.objects)
        out += QStringLiteral("%1 %2,%3,%4,%5 font %6 [%7] %8\n")
                   .arg(o.kind).arg(o.rect.left).arg(o.rect.top).arg(o.rect.right).arg(o.rect.bottom)
                   .arg(o.fontEntry).arg(o.kind == kText ? o.tag : o.text)
                   .arg(o.columns.join(u'|'))
                   .toUtf8();
    out += "tags " + layout.tags.join(u',').toUtf8() + '\n';
    return out;
}

TEST(AutoLayout, WidthsAndSnappingFollowTheFormulas)
{
    // ⌊cx ÷ 34 × 2 × chars + 0.9999⌋, framed adds 2 × (height ÷ 3).
    const struct {
        int cx;
        int chars;
        bool framed;
        int points;
        int width;
    } rows[] = {
        {340, 5, false, 11, 100},
        {341, 1, false, 11, 21},     // 20.06 rounds up
        {340, 2, true, 11, 40 + 2 * (39 / 3)},
        {0, 3, false, 11, 0},
    };
    for (const auto &row : rows) {
        const TextMeasurer fixed = [&](int) { return row.cx; };
        EXPECT_EQ(TextWidth(fixed, row.points, row.chars, row.framed), row.width) << row.cx;
    }
    const std::pair<int, int> snaps[] = {{-2920, -2900}, {-2925, -2900}, {-2975, -2950},
                                         {25, 50}, {24, 0}, {-250, -250}, {1033, 1050}};
    for (const auto &[value, snapped] : snaps)
        EXPECT_EQ(Snap50(value), snapped) << value;
}

TEST(AutoLayout, SetsStandTogetherUnderTheirFirstKey)
{
    std::vector<GRPCSVDATA> items{item(0, "商品名1", 4, "商品名"), item(1, "数量1", 2, "数量"),
                                  item(2, "商品名2", 4, "商品名"), item(3, "数量2", 2, "数量")};
    OrderSets(items);
    QStringList order;
    for (const GRPCSVDATA &i : items)
        order << i.caption;
    EXPECT_EQ(order, QStringList({"商品名1", "商品名2", "数量1", "数量2"}));
}

TEST(AutoLayout, NormalFormTitlePageDateHeaderAndTable)
{
    NewFormRecord r = a4Portrait();
    r.layoutTitle = QStringLiteral("請求書");
    r.pageNumber = 1;
    r.printDate = 1;
    r.headerLabels = 1;
    r.tableTitle = 1;
    r.areaItems[0] = {item(0, QStringLiteral("取引先名称コード番号"), 2)};  // 10 characters
    for (int i = 0; i < 6; ++i)
        r.areaItems[1].push_back(item(1 + i, QStringLiteral("明細%1").arg(i + 1), 4));
    const LayoutResult layout = AutoLayoutForm(r, 8, {}, FixedExtent);
    const int W = 2100;
    const int half = FixedExtent(11) / 34;  // one half-width character at 11 pt

    const LayoutObject *title = findKind(layout, kStatic, 0);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, QStringLiteral("請求書"));
    EXPECT_EQ(title->fontEntry, kTitleFontEntry);
    EXPECT_EQ(title->rect.top, -10);
    EXPECT_EQ(title->rect.bottom, -110);
    EXPECT_EQ(title->rect.left, (W - (title->rect.right - title->rect.left) - 80) / 2);

    const LayoutObject *page = findKind(layout, kPageNumber);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rect.left, W - 360);
    EXPECT_EQ(page->rect.top, -10);
    const LayoutObject *date = findKind(layout, kStatic, 1);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->dateFormat, QStringLiteral("和暦y年mm月dd日"));
    EXPECT_EQ(date->rect.left, W - 440);
    EXPECT_EQ(date->rect.top, -110);

    // A long title gets a 5-character caption, a value width of 2 a
    // 2-character field.
    const LayoutObject *caption = findKind(layout, kStatic, 2);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->rect.right - caption->rect.left, 2 * 5 * half);
    const LayoutObject *field = findKind(layout, kText, 0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->rect.right - field->rect.left, 2 * 2 * half);
    EXPECT_EQ(field->rect.left, caption->rect.right);

    // Six detail items: a six-column table bound as @T@(1) to @T@(6).
    const LayoutObject *table = findKind(layout, kTable);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns.size(), 6);
    EXPECT_EQ(table->columns.front(), QStringLiteral("明細1"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layout.tags[1 + i], QStringLiteral("@T@(%1)").arg(i + 1));
    EXPECT_EQ(layout.tags[0], QStringLiteral("取引先名称コード番号"));
    EXPECT_EQ(layout.tags[7], QString::fromUtf16(kNoTag));
    EXPECT_EQ(DataRecordText(layout.tags).split(QStringLiteral("\r\n")).size(), 8);
    EXPECT_TRUE(DataRecordText(layout.tags).endsWith(QStringLiteral("@T@(6)\r\n")));
    EXPECT_TRUE(testsupport::matchesGoldenBytes(objectList(layout), "autolayout/normal.txt"));
}

TEST(AutoLayout, WithoutHeaderItemsTheTableTopIsMinus250)
{
    NewFormRecord r = a4Portrait();
    r.areaItems[1] = {item(0, "品名", 4), item(1, "数量", 2)};
    const LayoutResult layout = AutoLayoutForm(r, 2, {}, FixedExtent);
    const LayoutObject *table = findKind(layout, kTable);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rect.top, -250);
    EXPECT_EQ(table->columns.size(), 4);  // at least the default four
}

TEST(AutoLayout, LadderFormBandsFollowTitleAndDetailLines)
{
    NewFormRecord r = a4Portrait();
    r.formType = 2;
    r.ladderSet = true;
    // The wizard's defaults for A4 (0.01 mm).
    r.ladderPaperRight = 20000;
    r.ladderReportHeader = -3960;
    r.ladderDetail = -5940;
    r.ladderLowerData = -9900;
    r.ladderDetailLowerLimit = -19800;
    r.ladderFooter = -21780;
    r.tableTitle = 1;
    r.areaItems[0] = {item(0, "得意先", 4)};
    r.areaItems[1] = {item(1, "品名", 4), item(2, "数量", 2)};
    r.areaItems[4] = {item(3, "合計", 4)};
    const LayoutResult layout = AutoLayoutForm(r, 4, {0, 0, 1, 1}, FixedExtent);
    // Each band ends at the foot of its line: the title line from -450
    // (-396 less 6 mm, snapped) to -500, the detail line from -550 (-500
    // less 6 mm, snapped) to -600.
    EXPECT_EQ(layout.ladder[3], -5000);
    EXPECT_EQ(layout.ladder[4], -6000);
    EXPECT_TRUE(testsupport::matchesGoldenBytes(objectList(layout), "autolayout/ladder.txt"));
    const QString text = NewFormText(r, layout, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("@LadderType\n0,20000,-3960,-5000,-6000,")));
}

// A cross-tab form: the cross table from the wizard's cross-tab page where a
// table would stand, the form's cross width, the lines above the detail skipped.
TEST(AutoLayout, CrossTabFormGetsItsCrossTableFromTheTemplate)
{
    NewFormRecord r = a4Portrait();
    r.formType = 4;
    r.crossTableRequest = 1;
    r.crossFixedColumnCount = 2;
    r.crossDataItemCount = 3;
    r.crossTitleRow = 1;
    r.crossDetailRow = 3;
    r.crossTotalColumn = 4;
    const LayoutResult layout = AutoLayoutForm(r, 5, {0, 0, 1, 1, 1}, FixedExtent);
    ASSERT_TRUE(layout.crossTable);
    // The cross table reads the data from column 1 on.
    EXPECT_EQ(layout.tags.front(), QStringLiteral("@C@(1)"));
    EXPECT_TRUE(testsupport::matchesGoldenBytes(objectList(layout), "autolayout/cross.txt"));
    EXPECT_EQ(layout.crossAt.x, 10);
    EXPECT_EQ(layout.crossAt.y, -250);
    EXPECT_EQ(CrossSkipLines(r), 2);

    CShowCtrl engine;
    CrossSettings cross;
    engine.Editor().InitCrossTableDefinition(cross, layout.crossAt.x, layout.crossAt.y);
    SetUpNewFormCross(cross, r);
    QTemporaryDir dir;
    ASSERT_EQ(testsupport::OpenFormText(engine, dir, NewFormText(r, layout, CrossSkipLines(r), &cross)), 1);
    EXPECT_EQ(engine.m_doc.layout.m_nSheetType, 4);
    EXPECT_EQ(engine.m_doc.layout.m_nCrossWidth, 10 * 2100 - 1000);
    auto *table = dynamic_cast<CClossTblObj *>(engine.m_doc.m_pCrossTables[0]);
    ASSERT_NE(table, nullptr);
    const CrossSettings &s = table->s;
    EXPECT_EQ(s.FixedColumns, 2);
    EXPECT_EQ(s.RepeatColumns, 3);
    EXPECT_EQ(s.TitleRows, 2);
    EXPECT_EQ(s.TytlHi, 2 * 65);
    EXPECT_EQ(s.ClossNo, 0);
    EXPECT_EQ(s.SumLabel, QStringLiteral("計"));
    EXPECT_EQ(s.SumClmInf5, 3);
    EXPECT_EQ(s.SumColumnWiden, 1);
    EXPECT_EQ(s.sumRows[0].text, QStringLiteral("合計"));
    EXPECT_EQ(s.sumRows[0].column, 4);
    EXPECT_EQ(s.sumRows[0].bandColor, COLORREF(0xD9D9D9));
    EXPECT_EQ(s.Marg[1], 1);
    EXPECT_EQ(s.pnt.x, 10);
    EXPECT_EQ(s.pnt.y, -250);
    EXPECT_EQ(s.endline, 2970 - 100);
    // Two key columns, then a number picture for each data item.
    ASSERT_EQ(s.Cntrol.size(), 5u);
    EXPECT_EQ(s.Cntrol[0].nKind, 6);
    EXPECT_EQ(s.Cntrol[1].nKind, 6);
    EXPECT_EQ(s.Cntrol[2].nKind, 1);
    EXPECT_EQ(s.Cntrol[2].text, QStringLiteral(","));
    // The form's data-record text names the cross table in its first column.
    ASSERT_FALSE(engine.m_doc.data.m_strDistHeader.isEmpty());
    EXPECT_TRUE(engine.m_doc.data.m_strDistHeader.startsWith(QStringLiteral("@C@(1)")));

    // Without the cross-table request nothing is placed.
    r.crossTableRequest = 0;
    EXPECT_FALSE(AutoLayoutForm(r, 5, {0, 0, 1, 1, 1}, FixedExtent).crossTable);
}

TEST(AutoLayout, StickerGroupsInSetModeTakeTheirZones)
{
    GRPDATA left;
    left.labelDisplay = 1;
    left.method = 1;
    left.items = {item(0, "商品名1", 4, "商品名"), item(1, "数量1", 2, "数量"),
                  item(2, "商品名2", 4, "商品名"), item(3, "数量2", 2, "数量")};
    GRPDATA right;
    right.labelDisplay = 1;
    right.outerFrame = 1;
    right.items = {item(4, "備考", 5)};
    const LayoutResult layout = AutoLayoutForm(stickerForm({left, right}, kSideBySide), 5, {}, FixedExtent);
    ASSERT_EQ(layout.regions.size(), 2u);
    EXPECT_EQ(layout.regions[0], (std::array<int, 4>{50, -100, 1000, -2900}));
    EXPECT_EQ(layout.regions[1], (std::array<int, 4>{1100, -100, 1950, -2900}));
    EXPECT_EQ(layout.sizeStep, 0);
    // 商品名1 and 商品名2 in one column, 数量1 and 数量2 in the next.
    const LayoutObject *name2 = nullptr;
    const LayoutObject *count1 = nullptr;
    for (const LayoutObject &o : layout.objects) {
        if (o.tag == QStringLiteral("商品名2"))
            name2 = &o;
        if (o.tag == QStringLiteral("数量1"))
            count1 = &o;
    }
    ASSERT_TRUE(name2 && count1);
    EXPECT_EQ(name2->rect.left, 50);
    EXPECT_GT(count1->rect.left, 50);
    EXPECT_EQ(count1->rect.top, -100 - 50);
    EXPECT_TRUE(testsupport::matchesGoldenBytes(objectList(layout), "autolayout/sticker.txt"));
}

TEST(AutoLayout, CrowdedGroupShrinksEveryGroupToOneStep)
{
    NewFormRecord r = a4Portrait();
    r.formType = 1;
    GRPDATA crowded;
    crowded.labelDisplay = 1;
    for (int i = 0; i < 29; ++i)
        crowded.items.push_back(item(i, QStringLiteral("項目%1").arg(i), 5));
    GRPDATA small;
    small.items = {item(29, "備考", 2)};
    r.groups = {crowded, small};
    // A region half the page high and a third wide (one column): 29 rows of
    // 50 do not fit, of 45 they do.
    r.groupAreas = {QRect(QPoint(37, 31), QPoint(69, 97)), QRect(QPoint(37, 103), QPoint(145, 169))};
    const LayoutResult layout = AutoLayoutForm(r, 30, {}, FixedExtent);
    EXPECT_EQ(layout.sizeStep, 1);
    for (const LayoutObject &o : layout.objects) {
        EXPECT_EQ(o.fontEntry, kSizeSteps[1].fontEntry);
        EXPECT_EQ(o.rect.top - o.rect.bottom, 45);
    }
}

// Two sticker groups one above the other (portrait zones: the upper half
// and the lower half below the title line): the lower group's 40 rows
// overflow its half; when the upper group is its neighbour and fits, the
// upper group's spare room moves the shared edge up. A neighbour that
// overflows itself lends nothing, and groups without links keep their zones.
struct LendRow {
    const char *name;
    bool linked;
    int upperItems;
    std::array<int, 4> upper;
    std::array<int, 4> lower;
};

class NeighbourLending : public ::testing::TestWithParam<LendRow>
{
};

TEST_P(NeighbourLending, UpperGroupLendsItsSpareHeight)
{
    const LendRow &row = GetParam();
    GRPDATA upper;
    GRPDATA lower;
    for (int i = 0; i < row.upperItems; ++i)
        upper.items.push_back(item(i, QStringLiteral("上%1").arg(i), 2));
    for (int i = 0; i < 40; ++i)
        lower.items.push_back(item(100 + i, QStringLiteral("下%1").arg(i), 2));
    if (row.linked) {
        upper.lower = 1;
        lower.upper = 0;
    }
    const LayoutResult layout =
        AutoLayoutForm(stickerForm({upper, lower}, kOneAboveTheOther), 140, {}, FixedExtent);
    ASSERT_EQ(layout.regions.size(), 2u);
    EXPECT_EQ(layout.regions[0], row.upper);
    EXPECT_EQ(layout.regions[1], row.lower);
    // The lower group's first field stands at its region's top.
    const LayoutObject *first = nullptr;
    for (const LayoutObject &o : layout.objects)
        if (!first && o.tag == QStringLiteral("下0"))
            first = &o;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect.top, row.lower[1]);
}

// Zones: upper -100 .. -1450, lower -1550 .. -2900. One row of 50 leaves the
// upper group 1,300 of room.
INSTANTIATE_TEST_SUITE_P(
    Rows, NeighbourLending,
    ::testing::Values(LendRow{"linked", true, 1, {50, -100, 1950, -150}, {50, -250, 1950, -2900}},
                      LendRow{"unlinked", false, 1, {50, -100, 1950, -1450}, {50, -1550, 1950, -2900}},
                      LendRow{"lender_overflows", true, 40, {50, -100, 1950, -1450},
                              {50, -1550, 1950, -2900}}),
    [](const auto &info) { return std::string(info.param.name); });

// Side by side, items to the right: the left group's 30 fields overflow its
// half; its right neighbour keeps just its one field's width.
TEST(AutoLayout, RightNeighbourLendsItsSpareWidth)
{
    GRPDATA left;
    left.arrangement = 1;
    left.right = 1;
    for (int i = 0; i < 30; ++i)
        left.items.push_back(item(i, QStringLiteral("左%1").arg(i), 2));
    GRPDATA right;
    right.arrangement = 1;
    right.left = 0;
    right.items = {item(30, "右", 2)};
    const LayoutResult layout = AutoLayoutForm(stickerForm({left, right}, kSideBySide), 31, {}, FixedExtent);
    // A 2-character field is 76 wide at 11 pt: 1950 - 1100 - 76 = 774 to lend.
    const int field = TextWidth(FixedExtent, 11, 2, false);
    ASSERT_EQ(field, 76);
    ASSERT_EQ(layout.regions.size(), 2u);
    EXPECT_EQ(layout.regions[0], (std::array<int, 4>{50, -100, 1000 + 774, -2900}));
    EXPECT_EQ(layout.regions[1], (std::array<int, 4>{1100 + 774, -100, 1950, -2900}));
}

// A repeated group gets a tile over its region; the new form opens in tile
// mode with that tile.
TEST(AutoLayout, RepeatedGroupsGetTheirTiles)
{
    GRPDATA once;
    once.items = {item(0, "宛名", 4)};
    GRPDATA repeated;
    repeated.tileMode = 1;
    repeated.items = {item(1, "品名", 4), item(2, "数量", 2)};
    NewFormRecord r = stickerForm({once, repeated}, kOneAboveTheOther);
    const LayoutResult layout = AutoLayoutForm(r, 3, {}, FixedExtent);
    ASSERT_EQ(layout.tiles.size(), 1u);
    EXPECT_TRUE(layout.tileMode);
    EXPECT_EQ(layout.tiles[0].number, 1);
    EXPECT_EQ(layout.tiles[0].rect.left, 50);
    EXPECT_EQ(layout.tiles[0].rect.top, -1550);
    EXPECT_EQ(layout.tiles[0].rect.right, 1950);
    EXPECT_EQ(layout.tiles[0].rect.bottom, -2900);

    CShowCtrl engine;
    QTemporaryDir dir;
    ASSERT_EQ(testsupport::OpenFormText(engine, dir, NewFormText(r, layout, 1)), 1);
    EXPECT_EQ(engine.m_doc.options.m_bTileMode, 1);
    ASSERT_EQ(engine.m_doc.m_tiles.size(), 1u);
    const CTyleObject *tile = engine.m_doc.m_tiles.pointers().front();
    EXPECT_EQ(tile->m_nTileNo, 1);
    EXPECT_EQ(tile->m_rcTile.top, -1550);
    EXPECT_EQ(tile->m_rcTile.left, 50);
    EXPECT_EQ(tile->m_rcTile.bottom, -2900);
    EXPECT_EQ(tile->m_rcTile.right, 1950);

    // Without a repeated group: no tile, no tile mode.
    r.groups[1].tileMode = 0;
    const LayoutResult plain = AutoLayoutForm(r, 3, {}, FixedExtent);
    EXPECT_TRUE(plain.tiles.empty());
    EXPECT_FALSE(plain.tileMode);
    EXPECT_FALSE(NewFormText(r, plain, 1).contains(QStringLiteral("@TyleMode")));
}

} // namespace
