/*
 * Pins the texts that FormatItemInfo puts into the four information panes. The first tests fill an
 * ItemInfoInput by hand, so wording and case choice are checked without an engine. The later ones
 * open a form fixture, select an object through the engine's editor and let CollectItemInfo fill
 * the input, which covers the way from engine values to pane text. A pane is an optional string:
 * one without a value was not produced by the call, which differs from an empty text, and several
 * checks depend on that difference.
 */
#include "designer/view/iteminfo.h"

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using designer::FormatItemInfo;
using designer::ItemInfoInput;
using designer::ItemInfoTexts;

// Base input for the rows: one selected object whose fields all hold something recognisable. Page
// display 4 reads 全頁, and section 502 stays invisible until a row sets layout mode 2, so a row
// states just the fields it is about.
ItemInfoInput one(int kind)
{
    ItemInfoInput in;
    in.selected = 1;
    in.kind = kind;
    in.tag = QStringLiteral("Tag1");
    in.secondText = QStringLiteral("second");
    in.pageDisplay = 4;
    in.section = 502;
    return in;
}

ItemInfoTexts panes(const char16_t *a, const char16_t *b, const char16_t *c, const char16_t *d)
{
    // fromUtf16 without a length reads up to the terminating zero. An empty literal still gives a
    // pane that has a value, so the expected side is never a missing optional.
    return {QString::fromUtf16(a), QString::fromUtf16(b), QString::fromUtf16(c),
            QString::fromUtf16(d)};
}

TEST(ItemInfo, EachKindFillsThePanesItsWay)
{
    struct Row {
        const char *name;
        ItemInfoInput input;
        ItemInfoTexts expected;
    };
    // Takes the input by value, so the change is made to a copy that is then returned. That lets a
    // row be written as one expression inside the array.
    auto with = [](ItemInfoInput in, auto change) {
        change(in);
        return in;
    };
    // Kinds 3 to 8, 10, 14 and 16 show a fixed name in the first pane, the others here show the
    // tag. The base input sets the second text for all of them, so the empty third pane of kinds 8
    // and 19 shows that they ignore it.
    const Row rows[] = {
        {"line", one(3), panes(u"線", u"全頁", u"second", u"")},
        {"rectangle", one(4), panes(u"四角", u"全頁", u"second", u"")},
        {"rounded rectangle", one(5), panes(u"角丸四角", u"全頁", u"second", u"")},
        {"ellipse", one(6), panes(u"楕円", u"全頁", u"second", u"")},
        {"free line", one(7), panes(u"自由線", u"全頁", u"second", u"")},
        {"page number", one(8), panes(u"ページ", u"", u"", u"")},
        {"image", one(9), panes(u"Tag1", u"全頁", u"second", u"")},
        {"static", one(10), panes(u"スタティック", u"全頁", u"second", u"")},
        {"text field on the top page",
         with(one(11), [](ItemInfoInput &in) { in.pageDisplay = 0; }),
         panes(u"Tag1", u"トップ頁のみ", u"second", u"")},
        {"barcode, last page before a break",
         with(one(12), [](ItemInfoInput &in) { in.pageDisplay = 7; }),
         panes(u"Tag1", u"改頁最終頁の前まで", u"second", u"")},
        {"grid",
         with(one(13), [](ItemInfoInput &in) {
             // A grid takes its page text from gridPage: the page display is still 4, which would
             // read 全頁, yet 1 gives 改頁毎. Rows and columns replace the second text.
             in.gridRows = 5;
             in.gridColumns = 3;
             in.gridPage = 1;
         }),
         panes(u"Tag1", u"改頁毎", u"5行×3列", u"")},
        {"hidden grid packing empty rows",
         with(one(13), [](ItemInfoInput &in) {
             in.gridRows = 5;
             in.gridColumns = 3;
             in.gridPage = 3;
             // Hiding adds a suffix to the page text, while packing empty rows has the fourth pane
             // to itself, so both flags can be seen at once.
             in.gridHidden = true;
             in.gridPacksRows = true;
         }),
         panes(u"Tag1", u"全頁 (非表示)", u"5行×3列", u"空白行を詰めて表示")},
        {"grid on a sticker form is on every page",
         with(one(13), [](ItemInfoInput &in) {
             // Layout mode 1 decides the page text here, with gridPage left at 0. The row and
             // column counts are not set and are printed as zeros, not left out.
             in.layoutMode = 1;
             in.gridPage = 0;
         }),
         panes(u"Tag1", u"全頁", u"0行×0列", u"")},
        {"table, every page, a detail column picked",
         with(one(14), [](ItemInfoInput &in) {
             // totalArea picks the total row's wording: 1 is every page, 2 is breaks and the last
             // page. columnArea picks title (0), detail (1) or total (2), and columnNumber is
             // printed as given, so it already counts from 1.
             in.totalArea = 1;
             in.columns = 6;
             in.columnArea = 1;
             in.columnNumber = 2;
         }),
         panes(u"テーブル", u"集計欄:毎頁", u"列数6", u"明細 2 列目")},
        {"table, breaks and the last page, a title column",
         with(one(14), [](ItemInfoInput &in) {
             in.totalArea = 2;
             in.columns = 4;
             in.columnArea = 0;
             in.columnNumber = 1;
         }),
         panes(u"テーブル", u"集計欄:改頁・最終頁のみ", u"列数4", u"ﾀｲﾄﾙ 1 列目")},
        {"main cross table",
         with(one(16), [](ItemInfoInput &in) { in.columns = 2; }),
         panes(u"ｸﾛｽﾃｰﾌﾞﾙ(ﾒｲﾝ)", u"", u"列数2", u"")},
        {"sub cross table with a total column",
         with(one(16), [](ItemInfoInput &in) {
             in.subCrossTable = true;
             in.columns = 3;
             in.columnArea = 2;
             in.columnNumber = 3;
         }),
         panes(u"ｸﾛｽﾃｰﾌﾞﾙ(ｻﾌﾞ)", u"", u"列数3", u"集計 3 列目")},
        {"chart by columns",
         with(one(15), [](ItemInfoInput &in) { in.chartDataName = QStringLiteral("Grid1"); }),
         panes(u"Tag1", u"全頁", u"Grid1/列データ", u"")},
        {"chart by rows without a name",
         with(one(15), [](ItemInfoInput &in) {
             // The row variant carries its number in brackets. With no data name the slash goes
             // too: 行データ(2) here, against Grid1/列データ in the row before.
             in.chartByRows = true;
             in.chartRow = 2;
         }),
         panes(u"Tag1", u"全頁", u"行データ(2)", u"")},
        {"stamp", one(19), panes(u"Tag1", u"全頁", u"", u"")},
        {"text field in group header 2 of a ladder form",
         with(one(11), [](ItemInfoInput &in) { in.layoutMode = 2; }),
         panes(u"Tag1", u"全頁", u"second", u"グループヘッダー2")},
        {"two objects", with(one(11), [](ItemInfoInput &in) { in.selected = 2; }),
         panes(u"", u"", u"", u"")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ItemInfoTexts got = FormatItemInfo(row.input);
        for (size_t i = 0; i < 4; ++i) {
            // An assertion, because the next line dereferences the optional and reading one
            // without a value is undefined. It ends the whole test, so later rows do not run after
            // such a failure.
            ASSERT_TRUE(got[i].has_value()) << "pane " << i + 1;
            EXPECT_EQ(*got[i], *row.expected[i]) << "pane " << i + 1;
        }
    }
}

TEST(ItemInfo, NothingSelectedDescribesTheDataOptions)
{
    // A default input has nothing selected and no data options set: the panes must then hold an
    // empty text and not be missing, because an optional without a value does not equal QString().
    ItemInfoInput none;
    ItemInfoTexts empty = FormatItemInfo(none);
    for (const auto &pane : empty)
        EXPECT_EQ(pane, QString());

    ItemInfoInput in;
    // A list ends at its first -1. The 7 behind the -1 is therefore not shown and the text reads
    // [2/5]; the break columns give [1].
    in.shiftColumns = {2, 5, -1, 7};
    in.breakColumns = {1, -1, -1, -1};
    in.stickerCountColumn = 4;
    in.topFormEveryBreak = true;
    in.skippedRows = 3;
    in.firstRowTitles = true;
    in.importMacro = QStringLiteral("Pick");
    const ItemInfoTexts got = FormatItemInfo(in);
    // Options that share a pane are joined with " / " in a fixed order, and an option that is not
    // set leaves no gap.
    EXPECT_EQ(*got[0], QStringLiteral("ｼﾌﾄｶﾗﾑ = [2/5] / ﾌﾞﾚｲｸｶﾗﾑ = [1] / ｼｰﾙ印刷枚数指定列[4]"));
    EXPECT_EQ(*got[1], QStringLiteral("改ﾍﾟｰｼﾞ毎にﾄｯﾌﾟﾌｫｰﾑ / 3行ﾃﾞｰﾀｽｷｯﾌﾟ / 1行目ﾃﾞｰﾀをﾃｰﾌﾞﾙﾀｲﾄﾙ"));
    EXPECT_EQ(*got[2], QStringLiteral("ﾃﾞｰﾀ取込時選択ﾏｸﾛ[Pick]"));
    EXPECT_EQ(*got[3], QString());
    // Only the rows skipped: no separator in front.
    ItemInfoInput skip;
    skip.skippedRows = 1;
    EXPECT_EQ(*FormatItemInfo(skip)[1], QStringLiteral("1行ﾃﾞｰﾀｽｷｯﾌﾟ"));
}

TEST(ItemInfo, APartialRefreshTouchesOnlyTheLadderSection)
{
    ItemInfoInput in = one(11);
    in.layoutMode = 2;
    in.section = 601;
    // The second argument asks for the partial refresh. Section 601 is group footer 1, as 502 was
    // group header 2: the hundreds tell footer from header and the rest is the group number.
    ItemInfoTexts got = FormatItemInfo(in, 1);
    // This tests whether the optionals hold a value, not whether their texts are empty. An empty
    // string in one of the first three panes would fail here.
    EXPECT_FALSE(got[0] || got[1] || got[2]);
    EXPECT_EQ(got[3], QStringLiteral("グループフッター1"));
    // Tables show nothing new.
    got = FormatItemInfo(one(14), 1);
    EXPECT_FALSE(got[0] || got[1] || got[2] || got[3]);
}

TEST(ItemInfo, DisplayAndSectionNames)
{
    EXPECT_EQ(designer::PageDisplayName(0), QStringLiteral("トップ頁のみ"));
    EXPECT_EQ(designer::PageDisplayName(8), QStringLiteral("改頁最終頁"));
    // Values outside the known range give an empty name: 9 follows the last page display 8, and
    // 607 lies past the groups although 506 is still header 6.
    EXPECT_EQ(designer::PageDisplayName(9), QString());
    EXPECT_EQ(designer::GroupPositionName(2), QStringLiteral("明細"));
    EXPECT_EQ(designer::GroupPositionName(506), QStringLiteral("グループヘッダー6"));
    EXPECT_EQ(designer::GroupPositionName(607), QString());
}

CDrawObj *firstOfType(CShowCtrl &engine, int printType, int nth = 0)
{
    for (CDrawObj *object : engine.m_doc.m_objects) {
        // The type is compared first, so nth drops on matching objects alone. With nth 1 the first
        // match lowers it to 0 and the second match is returned; with too few matches the result
        // is null.
        if (object->m_nPrintType == printType && nth-- == 0)
            return object;
    }
    return nullptr;
}

// The panes of a fixture's object (none: nothing selected), after `prepare`.
TEST(ItemInfo, TheEnginesValuesReachThePanes)
{
    struct Row {
        const char *name;
        const char *fixture;
        int printType;      // -1 nothing selected
        int nth;
        void (*prepare)(CDrawObj &object);
        int pane;           // 0 to 3
        const char16_t *expected;
    };
    auto none = [](CDrawObj &) {};
    // Makes a function that puts an object into the state of having a column picked. Relations 2,
    // 3 and 4 come out as title, detail and total. The column counts from 0 here and from 1 in the
    // pane, so (3, 1) reads 明細 2 列目.
    auto pickColumn = [](int relation, int column) {
        return [relation, column](CDrawObj &object) {
            object.m_nLinkKind = 2;
            object.m_nLinkRelation = relation;
            object.m_nLinkColumn = column;
        };
    };
    // Row::prepare is a plain function pointer, and a lambda with captures does not convert to
    // one. Being static, these can be called from the captureless lambdas in the rows.
    static auto titleColumn = pickColumn(2, 0);
    static auto detailColumn = pickColumn(3, 1);
    static auto totalColumn = pickColumn(4, 1);
    static auto crossDetail = pickColumn(3, 2);
    const Row rows[] = {
        {"sticker print-count column", "forms/sticker.txt", -1, 0, none, 0,
         u"ｼｰﾙ印刷枚数指定列[4]"},
        {"break columns", "forms/iteminfo.txt", -1, 0, none, 0, u"ﾌﾞﾚｲｸｶﾗﾑ = [1/3]"},
        {"reading options", "forms/iteminfo.txt", -1, 0, none, 1,
         u"改ﾍﾟｰｼﾞ毎にﾄｯﾌﾟﾌｫｰﾑ / 2行ﾃﾞｰﾀｽｷｯﾌﾟ"},
        {"selection expression", "forms/iteminfo.txt", -1, 0, none, 2,
         u"ﾃﾞｰﾀ取込時選択ﾏｸﾛ[[2]=10]"},
        {"chart by rows", "forms/iteminfo.txt", kPrintChart, 0, none, 2, u"売上表：行データ(6)"},
        {"main cross table", "forms/crossreport.txt", kPrintCrossTable, 0, none, 0,
         u"ｸﾛｽﾃｰﾌﾞﾙ(ﾒｲﾝ)"},
        {"main cross table's columns", "forms/crossreport.txt", kPrintCrossTable, 0, none, 2,
         u"列数3"},
        {"sub cross table's columns", "forms/crossreport.txt", kPrintCrossTable, 1, none, 2,
         u"列数2"},
        {"cross table detail column", "forms/crossreport.txt", kPrintCrossTable, 0,
         [](CDrawObj &o) { crossDetail(o); }, 3, u"明細 3 列目"},
        {"table's columns", "forms/objects.txt", kPrintTable, 0, none, 2, u"列数4"},
        {"table without a column picked", "forms/objects.txt", kPrintTable, 0, none, 3, u""},
        {"table title column", "forms/objects.txt", kPrintTable, 0,
         [](CDrawObj &o) { titleColumn(o); }, 3, u"ﾀｲﾄﾙ 1 列目"},
        {"table detail column", "forms/objects.txt", kPrintTable, 0,
         [](CDrawObj &o) { detailColumn(o); }, 3, u"明細 2 列目"},
        {"table total column", "forms/objects.txt", kPrintTable, 0,
         [](CDrawObj &o) { totalColumn(o); }, 3, u"集計 2 列目"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new engine for each row, since prepare changes the object. The directory is declared
        // first and so outlives the engine that opened a form in it.
        QTemporaryDir dir;
        CShowCtrl engine;
        ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, row.fixture), 1);
        // Rows with print type -1 stop at this empty selection, which makes the panes describe the
        // form's data options.
        engine.Editor().Select(nullptr, 0);
        if (row.printType >= 0) {
            CDrawObj *object = firstOfType(engine, row.printType, row.nth);
            ASSERT_NE(object, nullptr);
            row.prepare(*object);
            engine.Editor().Select(object, 0);
        }
        const ItemInfoTexts got = FormatItemInfo(designer::CollectItemInfo(engine));
        ASSERT_TRUE(got[size_t(row.pane)].has_value());
        EXPECT_EQ(*got[size_t(row.pane)], QString::fromUtf16(row.expected));
    }
}

TEST(ItemInfo, TheSelectionOfAFormIsReadFromTheEngine)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/inplace.txt"), 1);
    // The test relies on the fixture's object order: index 3 is the text field tagged Price, index
    // 0 a static text.
    const auto objects = engine.FormObjects().pointers();
    engine.Editor().Select(objects[3], 0);
    ItemInfoInput in = designer::CollectItemInfo(engine);
    EXPECT_EQ(in.selected, 1);
    EXPECT_EQ(in.kind, 11);
    EXPECT_EQ(in.tag, QStringLiteral("Price"));
    EXPECT_EQ(*FormatItemInfo(in)[0], QStringLiteral("Price"));
    engine.Editor().Select(objects[0], 0);
    EXPECT_EQ(*FormatItemInfo(designer::CollectItemInfo(engine))[0],
              QStringLiteral("スタティック"));
    engine.Editor().Select(nullptr, 0);
    // Written straight into the document after earlier calls to CollectItemInfo: the new value has
    // to show, so nothing may be kept from one call to the next.
    engine.m_doc.data.m_nDistSkipLines = 2;
    EXPECT_EQ(*FormatItemInfo(designer::CollectItemInfo(engine))[1],
              QStringLiteral("2行ﾃﾞｰﾀｽｷｯﾌﾟ"));
}

} // namespace
