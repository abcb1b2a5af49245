// The sub cross table's CSV: the preview split, the layout guess, the checks
// of the four numbers and the set-up they give.

#include "engine/crosstable/design/crosscsv.h"
#include "tests/engine/crosstable/crosstesting.h"

#include <gtest/gtest.h>

namespace {

using namespace crossdesign;

// A title line of `pairs` repeats of a caption pair after two key captions,
// above five detail lines whose first two fields are texts.
QStringList pairFile(int pairs)
{
    // Two key captions and the pairs make 2 + 2 x `pairs` fields, so four pairs give ten.
    QString title = QStringLiteral("地区,支店");
    for (int i = 0; i < pairs; ++i)
        title += QStringLiteral(",売上,数量");
    QStringList lines{title};
    const char16_t *areas[] = {u"東", u"東", u"西", u"西", u"北"};
    for (int r = 0; r < 5; ++r) {
        QString line = QString::fromUtf16(areas[r]) + QStringLiteral(",店") + QString::number(r);
        // The values are plain numbers that differ within a line: the first detail line has 10,
        // 11, 12 and so on, the second starts at 20. Only the first two fields are texts, which
        // sets the key columns apart from the data.
        for (int i = 0; i < pairs * 2; ++i)
            line += u',' + QString::number((r + 1) * 10 + i);
        lines << line;
    }
    return lines;
}

TEST(CrossCsv, LinesSplitIntoFieldsAsThePreviewShowsThem)
{
    // Quotation marks protect a comma, and one that is never closed runs to the end of the line. A
    // backslash and n become a line break, blanks behind a field are dropped, and an empty line is
    // still one empty field.
    const struct {
        const char *line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"one\\ntwo\",3", {"one\ntwo", "3"}},
        {"a  ,b   \t", {"a", "b"}},
        {"", {""}},
        {"a,,", {"a", "", ""}},
        {"\"open", {"open"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitCsvPreviewLine(QString::fromUtf8(c.line)), c.fields) << c.line;
    // Fields past the split's limit are not split off at all.
    const QString wide = QString(u',').repeated(5000);
    EXPECT_EQ(SplitCsvPreviewLine(wide).size(), CsvPreview::kMaxFields);
}

TEST(CrossCsv, ThePreviewHoldsTwoHundredLinesOf256Fields)
{
    QStringList lines;
    // Fifty lines more than the preview holds, so the last one kept is k199.
    for (int i = 0; i < 250; ++i)
        lines << QStringLiteral("k%1,%2").arg(i).arg(i);
    const CsvPreview preview = MakeCsvPreview(lines);
    EXPECT_EQ(preview.cells.size(), 200u);
    EXPECT_EQ(preview.cells.back()[0], QStringLiteral("k199"));
    EXPECT_EQ(preview.widest, 2);
    // 401 commas make 402 fields. `widest` counts the fields kept, not those in the line.
    QStringList wide{QStringLiteral("a,") + QString(u',').repeated(400) + QStringLiteral("z")};
    const CsvPreview cut = MakeCsvPreview(wide);
    EXPECT_EQ(cut.widest, CsvPreview::kKeptFields);
    EXPECT_EQ(cut.cells[0].size(), size_t(CsvPreview::kKeptFields));
}

TEST(CrossCsv, TheLayoutGuessFindsKeysTitlesAndTheRepeatingPair)
{
    // Four repeats of the pair are enough for it to be seen as two items per group; with two
    // repeats the guess stays at one.
    const struct {
        int pairs;
        int items;
    } cases[] = {{4, 2}, {2, 1}};
    for (const auto &c : cases) {
        const CsvLayoutGuess g = GuessCsvLayout(MakeCsvPreview(pairFile(c.pairs)), 0);
        EXPECT_EQ(g.fixedColumns, 2) << c.pairs;
        EXPECT_EQ(g.dataItems, c.items) << c.pairs;
        // Rows are counted from 1, while the total column is a 0-based index with -1 for none.
        EXPECT_EQ(g.detailRow, 2) << c.pairs;
        EXPECT_EQ(g.titleRow, 1) << c.pairs;
        EXPECT_EQ(g.totalColumn, -1) << c.pairs;
    }
}

TEST(CrossCsv, AGroupOfSevenItemsIsTakenForOne)
{
    // The group of seven captions is repeated three times, which makes the 21 values of each
    // detail line.
    QString title = QStringLiteral("地区,支店");
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 7; ++i)
            title += QStringLiteral(",項目%1").arg(i);
    QStringList lines{title};
    for (int r = 0; r < 5; ++r)
        lines << QStringLiteral("東,店%1").arg(r) + QStringLiteral(",1").repeated(21);
    EXPECT_EQ(GuessCsvLayout(MakeCsvPreview(lines), 0).dataItems, 1);
}

TEST(CrossCsv, ATotalInAFixedColumnIsFound)
{
    QStringList lines = pairFile(4);
    // Entry 0 is the title, so entry 4 is the fourth detail line. Its first field becomes the
    // total caption, hence column 0.
    lines[4].replace(QStringLiteral("西"), QStringLiteral("合計"));
    EXPECT_EQ(GuessCsvLayout(MakeCsvPreview(lines), 0).totalColumn, 0);
}

TEST(CrossCsv, TheNumbersAreCheckedInOrder)
{
    // The first failing check gives the message. 1001 over title row 1 also breaks the limit on
    // the distance, yet the limit of 1000 is reported; 11 and 20 pass singly and fail only as the
    // sum 31. An empty message means the numbers are accepted.
    const struct {
        int detail, title, items, fixed;
        bool file;
        const char *message;
    } cases[] = {
        {1001, 1, 1, 1, true, "明細行位置は 1000 以下に設定してください"},
        {1, 2, 1, 1, true, "明細行位置はタイトル行位置より下側に設定してください"},
        {8, 1, 1, 1, true, "明細行位置　－　タイトル行位置は 5 以下にしてください"},
        {2, 1, 30, 1, true, "ﾃﾞｰﾀｱｲﾃﾑ数は 29 以下にしてください"},
        {2, 1, 1, 30, true, "固定列数は 29 以下にしてください"},
        {2, 1, 11, 20, true, "固定列数＋ﾃﾞｰﾀｱｲﾃﾑ数 は 30 以下にしてください"},
        {2, 1, 2, 2, false, "CSVファイルが設定されていません。"},
        {2, 1, 2, 2, true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckCsvNumbers(c.detail, c.title, c.items, c.fixed, c.file),
                  QString::fromUtf8(c.message));
}

TEST(CrossCsv, TheSubTableIsSetUpFromTheNumbers)
{
    CrossSettings s;
    CsvSetUp u;
    // The title runs from row 2 up to the detail row 4, which gives two title rows, each 65 high
    // and 130 together.
    u.detailRow = 4;
    u.titleRow = 2;
    u.dataItems = 2;
    u.fixedColumns = 2;
    u.totalColumn = 1;
    u.widest = 6;
    u.nonNumeric = {true, true, false, true, false, false};
    SetUpSubCrossTable(s, u);
    EXPECT_EQ(s.ClossNo, 1);
    EXPECT_EQ(s.TitleRows, 2);
    EXPECT_EQ(s.TytlHi, 130);
    EXPECT_EQ(s.Tytl_1_Hi, (std::array<int, 2>{65, 65}));
    EXPECT_EQ(s.SumLabel, QStringLiteral("総合計"));
    EXPECT_EQ(s.len[5], 10);
    ASSERT_EQ(s.Cntrol.size(), 3u);  // two fixed, one numeric item
    EXPECT_EQ(s.Cntrol[0].nKind, 6);
    // Columns count from 0, so 2 is the first data item behind the two fixed columns. The item at
    // index 3 is marked as not numeric and gets no control.
    EXPECT_EQ(s.Cntrol[2].nColumn, 2);
    EXPECT_EQ(s.Cntrol[2].text, QStringLiteral(","));
    EXPECT_EQ(s.appos[3], 2);
    EXPECT_EQ(s.Marg[1], 1);
    EXPECT_EQ(s.sumRows[0].text, QStringLiteral("合計"));
    EXPECT_EQ(s.sumRows[0].column, 1);
    EXPECT_EQ(s.sumRows[0].bandColor, COLORREF(0xD9D9D9));
    // The block reads back as written.
    const CrossSettings read = crosstest::readLines(CrossBlockText(s).split(u'\n', Qt::SkipEmptyParts));
    EXPECT_EQ(CrossBlockText(read), CrossBlockText(s));
}

} // namespace
