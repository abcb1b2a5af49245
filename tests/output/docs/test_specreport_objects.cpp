// Report rows of grids, tables, cross tables and charts, and the database
// binding list: whole rows compared as texts.

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "output/docs/specreport.h"
#include "platform/codepage.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace specreport;

namespace {

// Runs a fresh Writer over the form for each call. The other fields of Options keep their
// defaults, so tests that need withBindings fill in an Options of their own instead of calling
// this.
QString build(const FormDocument &doc, DetailMode mode = DetailMode::Normal,
              ReportKind kind = ReportKind::Basic)
{
    Options options;
    options.kind = kind;
    options.mode = mode;
    return Writer(doc, options).build();
}

// Rows as one text, so that a failure shows them readably.
std::string lines(const QStringList &rows)
{
    return rows.join(u'\n').toStdString();
}

// Picks the report's lines of one row kind, whole and in report order. The comma is part of the
// match, so a kind that is only the beginning of a longer kind name does not pull in that kind's
// rows.
QStringList rowsOf(const QString &report, const QString &kind)
{
    QStringList rows;
    for (const QString &line : report.split(u'\n'))
        if (line.startsWith(kind + u','))
            rows << line;
    return rows;
}

// The fixture form read as the designer reads it.
struct FixtureForm {
    // Declared before engine and so destroyed after it, since members go in reverse order: the
    // form file stays on disk for as long as the engine lives.
    QTemporaryDir dir;
    CShowCtrl engine;
    // The checks are EXPECT because a gtest ASSERT returns from its function and cannot be used in
    // a constructor. A failed open or read therefore marks the test as failed but lets its body
    // run on.
    explicit FixtureForm(const char *name)
    {
        QFile fixture(testsupport::DataPath("/forms/") + QLatin1String(name));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly)) << name;
        const QString path = dir.filePath(QStringLiteral("objects.qvf"));
        QFile form(path);
        EXPECT_TRUE(form.open(QIODevice::WriteOnly));
        // The fixture is stored as UTF-8 and turned into Shift-JIS here, so ReadFormFile meets the
        // bytes of a Shift-JIS form file.
        form.write(platform::encodeText(QString::fromUtf8(fixture.readAll()),
                                        platform::TextCode::ShiftJis));
        // Closing flushes buffered bytes to disk. ReadFormFile gets only the path, so without this
        // it could find the file empty or cut short.
        form.close();
        EXPECT_TRUE(engine.ReadFormFile(path, nullptr, 0)) << name;
        engine.m_doc.header.m_strFormPath = path;
    }
};

} // namespace

TEST(SpecReportObjects, GridRowsInNormalMode)
{
    FixtureForm f("objects.txt");
    // The order counts as well as the text, because the rows are compared as one joined string.
    // Trailing blanks belong to the rows and must stay.
    const QStringList expected = {
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,,列数 行数,colms:4 rows:5 "),
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,,ﾀｲﾄﾙ欄,<品名> <数量> <単価> <金額> "),
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,明細欄,文字数,<1:16> <2:6> <3:8> <4:10> "),
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,,固定ﾏｰｼﾞ,開始列=0 終了列=1 行間隔=2"),
        // Digit byte -5: units 5 (half up), tens -1; nothing to quote.
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,,1 数値処理,-1位 四捨五入"),
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,,3 数値処理,\"<##,###>  \""),
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,,4 読込時ﾏｸﾛ,\"[2]*[3]\""),
        QStringLiteral("ｸﾞﾘｯﾄﾞ,明細,トップ頁,,4 数値処理,\"<##,###>  \""),
    };
    EXPECT_EQ(lines(rowsOf(build(f.engine.m_doc), QStringLiteral("ｸﾞﾘｯﾄﾞ"))), lines(expected));
}

TEST(SpecReportObjects, TableRowsInNormalMode)
{
    FixtureForm f("objects.txt");
    // The "\\n" between the two page areas is a backslash and an n, not a line break. The row thus
    // stays on one line and survives the split in rowsOf.
    const QStringList expected = {
        QStringLiteral("ﾃｰﾌﾞﾙ,,,,列数=4 ,"),
        QStringLiteral("ﾃｰﾌﾞﾙ,,,,ﾃｰﾌﾞﾙ位置,1ﾍﾟｰｼﾞ目 (top=330  bottom=2300)\\n2ﾍﾟｰｼﾞ目 (top=100  bottom=2500)"),
        QStringLiteral("ﾃｰﾌﾞﾙ,,,ﾀｲﾄﾙ欄,ﾀｲﾄﾙ,<品番> <品名> <数量> <金額> "),
        QStringLiteral("ﾃｰﾌﾞﾙ,,,明細欄,文字数,<1:8> <2:24> <3:6> <4:12> "),
        QStringLiteral("ﾃｰﾌﾞﾙ,,,集計欄,列:1,<合計> "),
        QStringLiteral("ﾃｰﾌﾞﾙ,,,集計欄,列:2,明細列 3 の合計"),
        // A variable merge prints its columns plus 1, the second merge too.
        QStringLiteral("ﾃｰﾌﾞﾙ,,,マージ,変動ﾏｰｼﾞ,開始列=1 終了列=2 第二ﾏｰｼﾞ開始列=3 終了列=4"),
        QStringLiteral("ﾃｰﾌﾞﾙ,,,ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,4 数値処理,\"<#,##0>  2位 四捨五入\""),
        QStringLiteral("ﾃｰﾌﾞﾙ,,,ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,2 日付処理,\"YYYY/MM/DD\""),
    };
    EXPECT_EQ(lines(rowsOf(build(f.engine.m_doc), QStringLiteral("ﾃｰﾌﾞﾙ"))), lines(expected));
}

TEST(SpecReportObjects, SpecialModeKeepsOnlyTheAlwaysRows)
{
    FixtureForm f("objects.txt");
    const QString report = build(f.engine.m_doc, DetailMode::Special);
    // These are the last three of the nine rows that Normal mode gives for the same table; the
    // count, position, title and total rows drop out.
    EXPECT_EQ(lines(rowsOf(report, QStringLiteral("ﾃｰﾌﾞﾙ"))),
              lines(QStringList{
                  QStringLiteral("ﾃｰﾌﾞﾙ,,,マージ,変動ﾏｰｼﾞ,開始列=1 終了列=2 第二ﾏｰｼﾞ開始列=3 終了列=4"),
                  QStringLiteral("ﾃｰﾌﾞﾙ,,,ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,4 数値処理,\"<#,##0>  2位 四捨五入\""),
                  QStringLiteral("ﾃｰﾌﾞﾙ,,,ｺﾝﾄﾛｰﾙﾃﾞｰﾀ,2 日付処理,\"YYYY/MM/DD\"")}));
    // A chart keeps only its type row here, and the two charts come out one after the other, each
    // with its own name in the second field.
    EXPECT_EQ(lines(rowsOf(report, QStringLiteral("ｸﾞﾗﾌ"))),
              lines(QStringList{QStringLiteral("ｸﾞﾗﾌ,売上,トップ頁,,ｸﾞﾗﾌﾀｲﾌﾟ,棒グラフ "),
                           QStringLiteral("ｸﾞﾗﾌ,構成,トップ頁,,ｸﾞﾗﾌﾀｲﾌﾟ,円グラフ ")}));
}

TEST(SpecReportObjects, PieChartRowsOfTheFixture)
{
    FixtureForm f("objects.txt");
    QStringList pie;
    // Both charts of the fixture share the row kind, so the name field is needed to separate the
    // pie's rows from those of the other chart.
    for (const QString &row : rowsOf(build(f.engine.m_doc), QStringLiteral("ｸﾞﾗﾌ")))
        if (row.startsWith(QStringLiteral("ｸﾞﾗﾌ,構成,")))
            pie << row;
    const QString s = QStringLiteral("ｸﾞﾗﾌ,構成,トップ頁,,");
    // Must stop the test when it fails: first() and last() below may not be called on an empty
    // list.
    ASSERT_GE(pie.size(), 5);
    // Only the first and last rows are tied to a place. The rows checked with contains may stand
    // anywhere between them, but must match in full.
    EXPECT_EQ(pie.first(), s + QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ,円グラフ "));
    EXPECT_TRUE(pie.contains(s + QStringLiteral("凡例,表示なし")));
    EXPECT_TRUE(pie.contains(s + QStringLiteral("項目1ﾃﾞｰﾀ,<A> 塗つぶしﾊﾟﾀｰﾝ:0 塗つぶし色:0000ff\\n")));
    EXPECT_TRUE(pie.contains(s + QStringLiteral("項目3ﾃﾞｰﾀ,<C> 塗つぶしﾊﾟﾀｰﾝ:0 塗つぶし色:ff0000\\n")));
    // Kinds above 4 report how values are shown and no axis rows: this pie
    // labels its slices with percentages (STRAPTYPE 2).
    EXPECT_EQ(pie.last(), s + QStringLiteral("ﾃﾞｰﾀ表示ﾀｲﾌﾟ,％"));
}

// The value display row names what the pie's, doughnut's or band's segments
// show, by the chart's eight codes: item name, value, percentage, name and
// value, name and percentage, value and percentage, all three, none.
TEST(SpecReportObjects, ValueDisplayRowNamesWhatTheSegmentsShow)
{
    // The index is the code: code 0 expects the item name, code 5 value and percentage, code 7
    // none.
    const char *const expected[] = {"項目名",   "数値",     "％",           "項目＋数値",
                                    "項目＋％", "数値＋％", "項目＋数値＋％", "なし"};
    for (int code = 0; code < 8; ++code) {
        // Every code is tried with each of the three kinds, 24 documents in all, as the wording
        // must not depend on the kind.
        for (int kind : {5, 6, 7}) {
            GRAPH_DATASET data;
            data.Tag = QStringLiteral("g");
            data.Setting.GraphType = std::int16_t(kind);
            data.Setting.StrapType = std::int8_t(code);
            FormDocument doc;
            doc.m_objects.push_back(new CGraphObj(data, nullptr));
            const QStringList rows = rowsOf(build(doc), QStringLiteral("ｸﾞﾗﾌ"));
            // QStringList::contains compares whole rows. That matters here, since the text for
            // code 1 is also the beginning of the text for code 5 and a substring test would
            // accept either.
            EXPECT_TRUE(rows.contains(QStringLiteral("ｸﾞﾗﾌ,g,トップ頁,,ﾃﾞｰﾀ表示ﾀｲﾌﾟ,")
                                      + QString::fromUtf8(expected[code])))
                << "kind " << kind << " code " << code << "\n" << lines(rows);
        }
    }
}

TEST(SpecReportObjects, ChartThreeDimensionalAndAxisCases)
{
    // One case of the table below: present holds complete rows that must occur, absent holds mere
    // fragments that may not occur in any row of the chart.
    struct Row {
        const char *name;
        int kind;
        int mode3d;
        bool yAuto;
        QStringList present;
        QStringList absent;
    };
    // The fields shared by the rows of a chart tagged "g". Used alone as an expected row, it
    // stands for one with nothing after these fields, as in the case of the horizontal bars.
    const QString s = QStringLiteral("ｸﾞﾗﾌ,g,トップ頁,,");
    // All cases share the settings filled in below and differ only in kind, 3-D mode and y scale.
    // So the pie's 3-D row shows rotation 30 and height 40, while the prism bars show rotations 30
    // and 20 and depth 50 from the same data.
    const Row rows[] = {
        {"3-D pie", 5, 1, true,
         {s + QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ,円グラフ (立体) "), s + QStringLiteral("3D,X軸回転:30 高さ:40 ")},
         {}},
        {"3-D horizontal bars: no suffix, an empty 3-D text", 9, 1, true,
         {s + QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ,横棒グラフ複数 "), s},
         {}},
        {"3-D bars as prisms", 0, 1, true,
         {s + QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ,棒グラフ (立体棒) "),
          s + QStringLiteral("3D,X軸回転:30 Y軸回転:20 深さ:50 ")},
         {}},
        {"radar: no value display and no axis rows", 4, 0, false,
         {s + QStringLiteral("ｸﾞﾗﾌﾀｲﾌﾟ,レーダーチャート ")},
         {QStringLiteral("ﾃﾞｰﾀ表示ﾀｲﾌﾟ"), QStringLiteral("枠種別"), QStringLiteral("Y目盛設定")}},
        {"automatic y scale: no right scale row", 3, 0, true,
         {s + QStringLiteral("Y軸目盛,<目盛自動計算> 左目盛表示内部罫線無軸細分ﾒﾓﾘなし")},
         {QStringLiteral("右Y目盛設定"), QStringLiteral("Y目盛設定")}},
        {"fixed y scale: both y rows", 3, 0, false,
         {s + QStringLiteral("Y目盛設定,min=0 max=100 dev=20"),
          s + QStringLiteral("右Y目盛設定,min=-1.5 max=2 dev=0.5")},
         {}},
    };
    for (const Row &row : rows) {
        GRAPH_DATASET data;
        data.Tag = QStringLiteral("g");
        data.Setting.GraphType = std::int16_t(row.kind);
        data.Setting.Disp3DType = row.mode3d;
        data.Setting.RotateX = 30;
        data.Setting.RotateY = 20;
        data.Setting.Height3D = 40;
        data.Setting.Depth3D = 50;
        data.Setting.XAuto = 1;
        data.Setting.YAuto = row.yAuto ? 1 : 0;
        // YMin is not set here, so the min=0 of the fixed scale row comes from the default of the
        // settings.
        data.Setting.YMax = 100;
        data.Setting.YStep = 20;
        data.Setting.Y2Min = -1.5;
        data.Setting.Y2Max = 2;
        data.Setting.Y2Step = 0.5;
        FormDocument doc;
        doc.m_objects.push_back(new CGraphObj(data, nullptr));
        const QStringList rowsMade = rowsOf(build(doc), QStringLiteral("ｸﾞﾗﾌ"));
        for (const QString &line : row.present)
            EXPECT_TRUE(rowsMade.contains(line))
                << row.name << ": " << line.toStdString() << "\n" << rowsMade.join(u'\n').toStdString();
        // Fragments are searched within each line. "Y目盛設定" is also part of "右Y目盛設定", so ruling out
        // the shorter one rules out the right scale row too.
        for (const QString &word : row.absent)
            for (const QString &line : rowsMade)
                EXPECT_FALSE(line.contains(word)) << row.name << ": " << line.toStdString();
    }
}

TEST(SpecReportObjects, OnlyTheSubCrossTableReportsItsCsvNumber)
{
    // The number alone decides the row kind: 0 is reported as the main cross table, 1 as the sub
    // table. The other settings are equal, so the remaining differences come from it.
    for (const int number : {0, 1}) {
        CrossSettings settings;
        settings.ClossNo = number;
        settings.FixedColumns = 2;
        settings.TitleRows = 1;
        settings.RepeatColumns = 1;
        FormDocument doc;
        doc.m_objects.push_back(new CClossTblObj(settings));
        const QString kind = number ? QStringLiteral("ｻﾌﾞ_ｸﾛｽ") : QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ");
        const QStringList rows = rowsOf(build(doc), kind);
        ASSERT_FALSE(rows.isEmpty()) << number;
        // Guards at(0) and at(1) below, which need two rows.
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows.at(0), kind + QStringLiteral(",,,,,CSV読込開始列:1 "));
        EXPECT_EQ(rows.at(1), kind + QStringLiteral(",,,,,固定列数=2 ﾀｲﾄﾙ行数=1 繰返基本数=1 "));
        // Comparing with number == 1 tests both directions: the row must be there for 1 and must
        // be missing for 0.
        EXPECT_EQ(rows.contains(kind + QStringLiteral(",,,,,CSVﾌｧｲﾙ番号=1 ,")), number == 1)
            << rows.join(u'\n').toStdString();
        // Looks for the label in any form, so that for 0 a row with another number or ending, such
        // as "=0", would be caught as well.
        const bool anyNumber = std::any_of(rows.begin(), rows.end(), [](const QString &r) {
            return r.contains(QStringLiteral("CSVﾌｧｲﾙ番号"));
        });
        EXPECT_EQ(anyNumber, number == 1);
    }
}

namespace {

// Main and sub tables have row kinds of their own, so rowsOf can split one report into the two
// lists.
const QString kMain = QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ");
const QString kSub = QStringLiteral("ｻﾌﾞ_ｸﾛｽ");

// The normal-mode rows of the fixture's main cross table.
QStringList mainCrossRows()
{
    // The prefixes differ in how many fields they leave empty. After k3 the text begins in the
    // fourth field, the area name; after k4 in the fifth; and k4 followed by a comma leaves the
    // fifth empty and begins in the sixth.
    const QString k4 = QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ,,,,");
    const QString k3 = QStringLiteral("ｸﾛｽﾃｰﾌﾞﾙ,,,");
    return {
        // The key "@C@" is bound to the second data column.
        k4 + QStringLiteral(",CSV読込開始列:2 "),
        k4 + QStringLiteral(",固定列数=2 ﾀｲﾄﾙ行数=2 繰返基本数=1 "),
        // "@ClossType" 28000 (0.01 mm).
        k4 + QStringLiteral(",ページ分割位置 280 mm"),
        k4 + QStringLiteral(",ﾀｲﾄﾙ分割指定行=1 ,"),
        k4 + QStringLiteral(",分割部分の折り返し表示,"),
        k4 + QStringLiteral(",固定列を分割ﾍﾟｰｼﾞにも表示,"),
        k4 + QStringLiteral(",表示位置をｻﾌﾞｸﾛｽﾃｰﾌﾞﾙに連動,"),
        k4 + QStringLiteral("ﾃｰﾌﾞﾙ位置,1ﾍﾟｰｼﾞ目 (top=***  bottom=1500)\\n2ﾍﾟｰｼﾞ目以降 (top=100  bottom=1800)"),
        k4 + QStringLiteral("ﾀｲﾄﾙ名,<colm:1 地区> <colm:2 支店> <colm:3 売上> "),
        k3 + QStringLiteral("明細欄,HtmlTagﾓｰﾄﾞ,1列,"),
        k3 + QStringLiteral("明細欄,禁則,2列,"),
        k3 + QStringLiteral("明細欄,縦文字,3列,"),
        k3 + QStringLiteral("合計列判定,判定行,1行"),
        k3 + QStringLiteral("合計列判定,判定文字,計"),
        k3 + QStringLiteral("合計列判定,列幅拡張,2文字"),
        k3 + QStringLiteral("列強調判定,判定行,2行"),
        k3 + QStringLiteral("列強調判定,列強調,線の太さ=3(両側)　塗潰色 = 0000ff"),
        k3 + QStringLiteral("ﾀｲﾄﾙ欄,縦文字指定,○"),
    };
}

} // namespace

TEST(SpecReportObjects, CrossTableRowsOfTheFixture)
{
    FixtureForm f("crossreport.txt");
    const QString report = build(f.engine.m_doc);
    EXPECT_EQ(lines(rowsOf(report, kMain)), lines(mainCrossRows()));
    const QString k4 = kSub + QStringLiteral(",,,,");
    const QString k3 = kSub + QStringLiteral(",,,");
    // The sub table is compared as a complete list, so an extra row fails the test just as a
    // missing one does. The empty text after the last 合計列判定 label is expected as it stands.
    const QStringList sub = {
        k4 + QStringLiteral(",CSV読込開始列:1 "),
        k4 + QStringLiteral(",固定列数=1 ﾀｲﾄﾙ行数=1 繰返基本数=1 "),
        // Split columns print as stored (the last column of a page, from 1).
        k4 + QStringLiteral(",強制分割列 1 2,"),
        k4 + QStringLiteral(",明細分割列=2 ,"),
        k4 + QStringLiteral(",CSVﾌｧｲﾙ番号=1 ,"),
        // One area for every page ("SamePg").
        k4 + QStringLiteral("ﾃｰﾌﾞﾙ位置,top=1700  bottom=2000 "),
        k3 + QStringLiteral("合計列判定,判定行,全行"),
        k3 + QStringLiteral("合計列判定,判定文字,"),
        k3 + QStringLiteral("マージ,変動ﾏｰｼﾞ,開始列=1 終了列=1 個別ﾏｰｼﾞ=2 "),
    };
    EXPECT_EQ(lines(rowsOf(report, kSub)), lines(sub));
}

TEST(SpecReportObjects, CrossTableFullAndSpecialModes)
{
    FixtureForm f("crossreport.txt");
    const QString k4 = kMain + QStringLiteral(",,,,");
    // Full mode is checked as the Normal list plus additions: one position row and four font rows.
    QStringList full = rowsOf(build(f.engine.m_doc, DetailMode::Full), kMain);
    // The position row's rectangle is the object's; it is checked apart.
    const qsizetype position = full.indexOf(QRegularExpression(
        QRegularExpression::escape(k4 + QStringLiteral("表示位置,Z層= ")) + QStringLiteral("\\d+ .*")));
    // indexOf gives -1 when no row matches, and removeAt needs a valid index, so the test has to
    // end here in that case.
    ASSERT_GE(position, 0) << lines(full);
    full.removeAt(position);
    QStringList expected = mainCrossRows();
    // The indexes rise by one because each insert shifts the rest. The four font rows land
    // together after the first six Normal rows, ahead of the row that links the position to the
    // sub table.
    expected.insert(6, k4 + QStringLiteral("ﾀｲﾄﾙ標準 ﾌｫﾝﾄ,<ＭＳ ゴシック> 10ﾎﾟｲﾝﾄ"));
    expected.insert(7, k4 + QStringLiteral("ﾀｲﾄﾙ　列ﾌｫﾝﾄ,2列<ＭＳ 明朝> 12ﾎﾟｲﾝﾄ "));
    expected.insert(8, k4 + QStringLiteral("ﾃｰﾌﾞﾙ標準 ﾌｫﾝﾄ,<ＭＳ ゴシック> 10ﾎﾟｲﾝﾄ"));
    expected.insert(9, k4 + QStringLiteral("明細　列ﾌｫﾝﾄ,3列<ＭＳ 明朝> 12ﾎﾟｲﾝﾄ "));
    EXPECT_EQ(lines(full), lines(expected));
    // Taken before the removal: the position row directly follows the first six rows, and the font
    // rows come right after it.
    EXPECT_EQ(position, 6);

    const QString special = build(f.engine.m_doc, DetailMode::Special);
    EXPECT_EQ(lines(rowsOf(special, kMain)),
              lines({kMain + QStringLiteral(",,,ﾀｲﾄﾙ欄,縦文字指定,○")}));
    EXPECT_EQ(lines(rowsOf(special, kSub)),
              lines({kSub + QStringLiteral(",,,マージ,変動ﾏｰｼﾞ,開始列=1 終了列=1 個別ﾏｰｼﾞ=2 ")}));
}

TEST(SpecReportObjects, SecondCsvEntriesOfTheFixture)
{
    FixtureForm f("crossreport.txt");
    // Gives everything that follows the heading line, up to the end of the report, so unexpected
    // lines after the list fail too. If the heading is missing, the result is "no" and the
    // heading, which makes the failure explain itself.
    const auto listAfter = [&](ReportKind kind, const QString &head) {
        Options options;
        options.kind = kind;
        options.withBindings = true;
        const QStringList all = Writer(f.engine.m_doc, options).build().split(u'\n', Qt::SkipEmptyParts);
        const qsizetype at = all.indexOf(head);
        return at < 0 ? QStringList{QStringLiteral("no ") + head} : all.mid(at + 1);
    };
    // Three across in the basic report: the main table's key, then the sub
    // table's fixed line and the second data file's entries.
    EXPECT_EQ(lines(listAfter(ReportKind::Basic, QStringLiteral("[@GridData],DistGrid"))),
              lines({QStringLiteral("2,ｸﾛｽ_T,ｸﾛｽﾃｰﾌﾞﾙ,"), QStringLiteral(",■ 第二CSV ■,"),
                     QStringLiteral("1,ｸﾛｽ_T(1),ｻﾌﾞｸﾛｽ_T"),
                     QStringLiteral("1:2,明細,ｸﾞﾘｯﾄﾞ,2:5,単価,,7:0,,")}));
    // One a line in the CSV list, where "@C@" stays as bound.
    EXPECT_EQ(lines(listAfter(ReportKind::CsvBindings, QStringLiteral("[@DistributeData]"))),
              lines({QStringLiteral("2,@C@,ｸﾛｽﾃｰﾌﾞﾙ"), QStringLiteral(",■ 第二CSV ■,"),
                     QStringLiteral("1,ｸﾛｽ_T(1),ｻﾌﾞｸﾛｽ_T"), QStringLiteral("1:2,明細,ｸﾞﾘｯﾄﾞ"),
                     QStringLiteral("2:5,単価,"), QStringLiteral("7:0,,")}));
}

TEST(SpecReportObjects, ResavedCrossFormReportsTheSame)
{
    // Everything the report reads of the cross tables and the second CSV
    // survives a save and a new read.
    FixtureForm f("crossreport.txt");
    // A directory apart from the fixture's, so the saved form does not overwrite the file it was
    // read from.
    QTemporaryDir again;
    ASSERT_TRUE(again.isValid());
    const QString path = again.filePath(QStringLiteral("objects.qvf"));
    // As "formtool resave" saves a form it has read.
    ASSERT_FALSE(f.engine.m_doc.header.m_bUnsupportedContent);
    f.engine.m_doc.header.m_bFormLoaded = 1;
    ASSERT_TRUE(f.engine.WriteFormFile(path));
    // A new engine, so nothing can be carried over in memory from the first read.
    CShowCtrl reread;
    ASSERT_TRUE(reread.ReadFormFile(path, nullptr, 0));
    // The two paths differ in directory but share the file name, so the reports can only be equal
    // if the directory does not show in them.
    reread.m_doc.header.m_strFormPath = path;
    for (const DetailMode mode : {DetailMode::Full, DetailMode::Normal, DetailMode::Special}) {
        Options options;
        options.mode = mode;
        options.withBindings = true;
        EXPECT_EQ(Writer(reread.m_doc, options).build().toStdString(),
                  Writer(f.engine.m_doc, options).build().toStdString())
            << int(mode);
    }
}

TEST(SpecReportObjects, DatabaseBindingListNamesTheFieldTwice)
{
    FormDocument doc;
    doc.data.m_strConnect = QStringLiteral("Driver=x;PWD=secret;Server=s");
    doc.data.m_strSql = QStringLiteral("select code, name from items");
    // Each entry pairs a field name with the tags of the objects bound to it. The second has no
    // name, and its tag gets no object below, so its row shows the tag alone.
    doc.data.m_dbFields = {{QStringLiteral("CODE"), {QStringLiteral("code")}},
                           {QString(), {QStringLiteral("unnamed")}},
                           {QStringLiteral("NAME"), {QStringLiteral("name1"), QStringLiteral("name2")}}};
    for (const char *tag : {"code", "name1", "name2"}) {
        STR_PRNT_DATA text;
        text.m_strTag = QString::fromLatin1(tag);
        doc.m_objects.push_back(new CStrPrntObj(text, nullptr));
    }
    // This local list hides the helper lines(), so the lists are compared directly below.
    const QStringList lines = build(doc, DetailMode::Normal, ReportKind::DbBindings)
                                  .split(u'\n', Qt::SkipEmptyParts);
    const qsizetype list = lines.indexOf(QStringLiteral("[@DistributeData]"));
    ASSERT_GE(list, 0);
    // Entries of one field come in the reverse of their order.
    EXPECT_EQ(lines.mid(list + 1),
              (QStringList{QStringLiteral("CODE,CODE,code,ﾃｷｽﾄ"), QStringLiteral(",unnamed,"),
                           QStringLiteral("NAME,NAME,name2,ﾃｷｽﾄ"),
                           QStringLiteral("NAME,NAME,name1,ﾃｷｽﾄ")}));
    // The PWD part of the connection string is left out of the report, while the parts on either
    // side keep their order.
    EXPECT_TRUE(lines.contains(QStringLiteral("接続文字,Driver=x;Server=s")));
}
