// Print-object classes: defaults, copies, per-row values, sample rows,
// printing rectangles and tiles.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns rows into "row:value" texts, so that one comparison covers number, value and order.
QStringList rowTexts(const RowVector<STR_ITEM> &rows)
{
    QStringList texts;
    for (const STR_ITEM &row : rows)
        texts << QStringLiteral("%1:%2").arg(row.nRow).arg(row.strValue);
    return texts;
}

} // namespace

TEST(PrintObjects, EngineConstructorsSetTheClassDefaults)
{
    CShowCtrl engine;
    CPagePrntObj page(&engine);
    EXPECT_EQ(page.m_nPrintType, kPrintPage);
    EXPECT_EQ(page.m_nObjectKind, kKindPage);
    EXPECT_EQ(page.m_data.m_nShowMode, 11);
    EXPECT_EQ(page.m_data.m_nFormat, 3);
    // The default text has two number fields, for the page and the number of pages.
    EXPECT_EQ(page.m_data.m_strFormat, QStringLiteral("PAGE = %d/%d"));
    EXPECT_EQ(page.m_data.m_pFont, engine.DefaultFont()) << "empty palette: the default font";

    CLinePrntObj line(&engine);
    EXPECT_EQ(line.m_data.m_crFill, kColorNotSet);
    EXPECT_EQ(line.m_data.m_crPattern, kColorNotSet);
    EXPECT_EQ(line.m_data.m_nLineWidth, 1);

    CBarCodePrntObj barcode(&engine);
    EXPECT_EQ(barcode.m_data.m_nDataLen, 4);
    // Find does not create an entry. Run values live in the engine's m_rowValues and not in the
    // object, so a new object has none.
    EXPECT_EQ(engine.m_rowValues.Find(barcode), nullptr) << "a new object holds no run values";

    CStampPrntObj stamp(&engine);
    EXPECT_EQ(stamp.m_data.m_crSeal, kColorNotSet);
    EXPECT_EQ(stamp.m_data.m_strFontFace, QStringLiteral("ＭＳ Ｐゴシック"));

    CStrPrntObj text(&engine);
    EXPECT_EQ(text.m_data.m_crBack, kColorNotSet);
    EXPECT_EQ(engine.m_rowValues.Find(text), nullptr);

    // A data object is built without an engine, unlike the others here.
    CDataObj data;
    EXPECT_EQ(data.m_nPrintType, kPrintData);
    EXPECT_EQ(data.m_nObjectKind, kKindData);
    EXPECT_EQ(data.m_nBand, 2);

    CPolyLinePrntObj poly(&engine);
    EXPECT_EQ(poly.m_bBrush, 0) << "a free line is not filled";
}

TEST(PrintObjects, FormFileConstructorSetsRectangleAndAnchor)
{
    CShowCtrl engine;
    STATIC_PRNT_DATA record;
    // The y axis points up: the top -20 is greater than the bottom -60.
    record.m_rcPrint = RECT{10, -20, 110, -60};
    record.m_nTablePos = 1;
    record.m_strText = QStringLiteral("請求書");
    CStaticPrntObj text(record, &engine);
    EXPECT_EQ(text.m_rect, record.m_rcPrint);
    // The table position of the record also sets the anchor flag of the object.
    EXPECT_EQ(text.m_bTableAnchored, 1);
    EXPECT_EQ(text.m_data, record);

    LINE_PRNT_DATA shape;
    shape.m_nShape = 1;
    shape.m_nCornerSize = 40;
    CLinePrntObj round(shape, &engine);
    // Shape 1 turns the line object into a round rectangle, and the single corner size 40 is used
    // in both directions.
    EXPECT_EQ(round.m_nObjectKind, kKindRoundRect);
    EXPECT_EQ(round.m_roundness, (SIZE{40, 40}));

    POLYLINE_PRNT_DATA poly;
    poly.m_aPoints = {POINT{0, 0}, POINT{30, -40}, POINT{60, 10}};
    poly.m_nLineWidth = 3;
    CPolyLinePrntObj line(poly, &engine);
    EXPECT_EQ(line.m_points, poly.m_aPoints);
    // The rectangle is worked out from the points: x runs from 0 to 60, and y from 10 at the top
    // to -40 at the bottom.
    EXPECT_EQ(line.m_rect, (RECT{0, 10, 60, -40}));
    EXPECT_EQ(line.m_penWidth.x, 3);
}

TEST(PrintObjects, CopyingAStampKeepsTheCopysOwnSealFontAndTitle)
{
    CShowCtrl engine;
    CStampPrntObj original(&engine);
    original.m_data.m_strTag = QStringLiteral("Approver");
    original.m_data.m_strFontFace = QStringLiteral("ＭＳ 明朝");
    original.m_data.m_strTitle = QStringLiteral("検印");
    original.m_data.m_strPerson = QStringLiteral("佐藤");
    original.m_data.m_strCondition = QStringLiteral("[Approver]<>\"\"");
    original.m_data.m_nSealKind = 1;
    original.m_rect = RECT{0, 0, 100, -100};
    // Sample rows belong to the object and are copied, while the run values set on the next line
    // belong to the engine and are not.
    original.m_aSampleRows = {STAMP_ITEM{1, QStringLiteral("鈴木"), QStringLiteral("6.1")}};
    engine.m_rowValues.Of(original).lastRow = 1;

    CStampPrntObj copy(&engine);
    EXPECT_EQ(copy.CopyFrom(original), 1);
    // The copy keeps the font set by its own constructor, and its title stays empty. These two
    // fields are the exceptions in a record that is otherwise taken over.
    EXPECT_EQ(copy.m_data.m_strFontFace, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_TRUE(copy.m_data.m_strTitle.isEmpty());
    EXPECT_EQ(copy.m_data.m_strTag, original.m_data.m_strTag);
    EXPECT_EQ(copy.m_data.m_strPerson, original.m_data.m_strPerson);
    EXPECT_EQ(copy.m_data.m_strCondition, original.m_data.m_strCondition);
    EXPECT_EQ(copy.m_data.m_nSealKind, 1);
    EXPECT_EQ(copy.m_rect, original.m_rect);
    EXPECT_EQ(copy.m_aSampleRows, original.m_aSampleRows);
    EXPECT_EQ(engine.m_rowValues.Find(copy), nullptr) << "the run state stays the original's";
}

TEST(PrintObjects, CopyingATextFieldLeavesItsSampleAndRunState)
{
    CShowCtrl engine;
    CStrPrntObj original(&engine);
    original.m_data.m_strTag = QStringLiteral("Total");
    original.m_strSample = QStringLiteral("12,345");
    engine.m_rowValues.Of(original).lastRow = 7;
    engine.m_rowValues.Of(original).single = 1;
    CStrPrntObj copy(&engine);
    copy.CopyFrom(original);
    EXPECT_EQ(copy.m_data, original.m_data);
    // The sample text lies outside m_data, so copying the record does not carry it over.
    EXPECT_TRUE(copy.m_strSample.isEmpty());
    EXPECT_EQ(engine.m_rowValues.Find(copy), nullptr);
    // The original is marked as single, but the copy has no entry and therefore counts as not
    // single.
    EXPECT_FALSE(SingleRowValue(engine.m_rowValues, copy));
}

// ---------------------------------------------------------------- per-row values

namespace {

// One row of the table below: the settings of a text field, the data rows fed to it, and what must
// be kept and returned.
struct RowCase {
    const char *what;
    // The case names give the layouts: 0 is the normal form, 1 the sticker and 2 the ladder.
    int layout;
    // Goes into m_nBand. In the ladder cases 1 is the header, 2 the detail and 3 the footer area.
    int area;
    int dataSet;
    int single;
    std::vector<int> rows;      // data row indexes fed, in order
    QStringList expected;       // "row:value" entries
    std::vector<int> results;   // AddRowValue result per call
};

} // namespace

// A field keeps either one value or one per data row, depending on layout, area, data set and the
// single argument. Data rows count from 0 and kept rows from 1, so value v4 of row 4 is stored as
// "5:v4". With one value, rows 0, 1 and 2 leave "1:v2".
TEST(RowValues, AddRowValueRules)
{
    // A result of 1 reports a new entry and 0 a replaced one. The exception is a single value
    // first fed on a later row: it is stored as "1:v2" but answers 0.
    const RowCase cases[] = {
        {"normal form keeps the last value", 0, 2, 0, 0, {0, 1, 2},
         {QStringLiteral("1:v2")}, {1, 0, 0}},
        {"normal form, data set 1, one value a row", 0, 2, 1, 0, {0, 1, 2},
         {QStringLiteral("1:v0"), QStringLiteral("2:v1"), QStringLiteral("3:v2")}, {1, 1, 1}},
        {"single argument forces one value", 0, 2, 1, 1, {0, 1},
         {QStringLiteral("1:v1")}, {1, 0}},
        {"ladder detail area, one value a row", 2, 2, 0, 0, {0, 1},
         {QStringLiteral("1:v0"), QStringLiteral("2:v1")}, {1, 1}},
        {"ladder header area keeps one value", 2, 1, 0, 0, {0, 1},
         {QStringLiteral("1:v1")}, {1, 0}},
        {"ladder header with data set 1", 2, 1, 1, 0, {0, 1},
         {QStringLiteral("1:v0"), QStringLiteral("2:v1")}, {1, 1}},
        {"ladder footer needs data set 2", 2, 3, 2, 0, {4, 5},
         {QStringLiteral("5:v4"), QStringLiteral("6:v5")}, {1, 1}},
        {"sticker group band", 1, 501, 0, 0, {0, 2},
         {QStringLiteral("1:v0"), QStringLiteral("3:v2")}, {1, 1}},
        {"single value first fed on row 3 does not count as new", 0, 2, 0, 0, {2},
         {QStringLiteral("1:v2")}, {0}},
        {"same row replaces", 2, 2, 0, 0, {0, 0, 1},
         {QStringLiteral("1:v0"), QStringLiteral("2:v1")}, {1, 0, 1}},
    };
    for (const RowCase &c : cases) {
        // A new engine and field for each case, so that no values carry over from the case before.
        CShowCtrl engine;
        CStrPrntObj text(&engine);
        text.m_bDataReceived = 1;
        text.m_nBand = c.area;
        text.m_data.m_nDataSet = std::int8_t(c.dataSet);
        PrintInfo info;
        info.nLayout = std::uint8_t(c.layout);
        std::vector<int> results;
        for (int row : c.rows) {
            info.nDataRow = row;
            // The value is named after its data row, so the expected text shows which call it came
            // from.
            results.push_back(text.AddRowValue(engine.m_rowValues,
                                               QStringLiteral("v%1").arg(row), info, c.single));
        }
        EXPECT_EQ(rowTexts(ShownRows(engine.m_rowValues, text)), c.expected) << c.what;
        EXPECT_EQ(results, c.results) << c.what;
    }
}

TEST(RowValues, SameRowValueReplacesWithoutANewEntry)
{
    CShowCtrl engine;
    CStrPrntObj text(&engine);
    text.m_nBand = 2;
    text.m_data.m_nDataSet = 1;
    PrintInfo info;
    info.nLayout = 2;
    info.nDataRow = 4;
    EXPECT_EQ(text.AddRowValue(engine.m_rowValues, QStringLiteral("a"), info, 0), 1);
    // Data row 4 becomes row 5, and the caller's PrintInfo is updated with the number of the row
    // just added.
    EXPECT_EQ(info.nLastAppendedRow, 5);
    // The same data row is fed again: the value is replaced, the list does not grow and the result
    // is 0.
    EXPECT_EQ(text.AddRowValue(engine.m_rowValues, QStringLiteral("b"), info, 0), 0);
    EXPECT_EQ(rowTexts(ShownRows(engine.m_rowValues, text)), QStringList{QStringLiteral("5:b")});
    EXPECT_EQ(engine.m_rowValues.Find(text)->rowNo, 5);
}

TEST(RowValues, TextFieldRoundsNumbersWhenAskedTo)
{
    CShowCtrl engine;
    CStrPrntObj text(&engine);
    text.m_data.m_nConvert = 1;
    text.m_data.m_nRoundMode = 2;
    text.m_data.m_nDigits = 1;
    PrintInfo info;
    // Rounded to one digit, 12.35 must give 12.4, although the nearest double lies slightly below
    // 12.35 and would round down if taken as it is.
    text.AddRowValue(engine.m_rowValues, QStringLiteral("12.35"), info, 0);
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 1, 0), QStringLiteral("12.4"));
    // A text that is not a number passes through unrounded.
    text.AddRowValue(engine.m_rowValues, QStringLiteral("abc"), info, 0);
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 1, 0), QStringLiteral("abc"));
}

TEST(RowValues, StampPartsAndSingleOverwrite)
{
    CShowCtrl engine;
    CStampPrntObj stamp(&engine);
    PrintInfo info;
    info.nLayout = 2;
    stamp.m_nBand = 2;
    // Part 1 is the name and part 2 the date. The first part creates the row, and the second
    // completes it, so it returns 0.
    EXPECT_EQ(stamp.AddRowValue(engine.m_rowValues, 1, QStringLiteral("田中"), info, 0), 1);
    EXPECT_EQ(stamp.AddRowValue(engine.m_rowValues, 2, QStringLiteral("6.4.1"), info, 0), 0);
    ASSERT_EQ(ShownRows(engine.m_rowValues, stamp).size(), 1u);
    EXPECT_EQ(ShownRows(engine.m_rowValues, stamp)[0],
              (STAMP_ITEM{1, QStringLiteral("田中"), QStringLiteral("6.4.1")}));
    EXPECT_EQ(stamp.AddRowValue(engine.m_rowValues, 3, QStringLiteral("x"), info, 0), 0)
        << "no such part";

    CStampPrntObj single(&engine);
    PrintInfo normal;
    single.AddRowValue(engine.m_rowValues, 1, QStringLiteral("田中"), normal, 0);
    normal.nDataRow = 1;
    // This field keeps one value, and the data row has moved on from 0 to 1. The entry is started
    // afresh: the name from row 0 is dropped and does not end up beside a date from another row.
    single.AddRowValue(engine.m_rowValues, 2, QStringLiteral("6.4.2"), normal, 0);
    ASSERT_EQ(ShownRows(engine.m_rowValues, single).size(), 1u);
    EXPECT_EQ(ShownRows(engine.m_rowValues, single)[0],
              (STAMP_ITEM{1, QString(), QStringLiteral("6.4.2")}));
    // The name is empty now, and the date is not given in its place.
    EXPECT_EQ(single.GetRowText(engine.m_rowValues, -1), QString());
}

TEST(RowValues, DataObjectOfKindOneAppendsEveryValue)
{
    RowValues values;
    CDataObj data;
    data.m_data.m_nKind = 1;
    PrintInfo info;
    // For kind 1 the row number comes from this count and not from the data row, so both values
    // get number 3. They are appended even though the number is the same, and the result stays 0.
    info.nDataObjectCount = 3;
    EXPECT_EQ(data.AddRowValue(values, QStringLiteral("a"), info), 0);
    EXPECT_EQ(data.AddRowValue(values, QStringLiteral("b"), info), 0);
    EXPECT_EQ(rowTexts(ShownRows(values, data)),
              (QStringList{QStringLiteral("3:a"), QStringLiteral("3:b")}));
    // Row -1 asks for the last value.
    EXPECT_EQ(data.GetDataText(values, -1), QStringLiteral("b"));

    CDataObj plain;
    // An object of the default kind uses the data row again: index 1 is kept as row 2, and a
    // second value for it replaces the first. Row 1 was never fed and gives an empty text.
    info.nDataRow = 1;
    EXPECT_EQ(plain.AddRowValue(values, QStringLiteral("x"), info), 1);
    EXPECT_EQ(plain.AddRowValue(values, QStringLiteral("y"), info), 0);
    EXPECT_EQ(plain.GetDataText(values, 2), QStringLiteral("y"));
    EXPECT_EQ(plain.GetDataText(values, 1), QString());
    plain.ClearRowValues(values);
    EXPECT_TRUE(ShownRows(values, plain).empty());
    // Clearing empties the rows but keeps the entry, with lastRow set to -1. Forget, used further
    // below, removes the entry itself.
    EXPECT_EQ(values.Find(plain)->lastRow, -1);
}

TEST(RowValues, TextFieldLookupModes)
{
    CShowCtrl engine;
    CStrPrntObj text(&engine);
    // Rows 2 and 5 are set directly, leaving gaps before, between and after them for the lookups.
    engine.m_rowValues.Of(text).texts = {STR_ITEM{2, QStringLiteral("two")},
                                         STR_ITEM{5, QStringLiteral("five")}};
    // Modes 0 and 7 are tried on exact rows, and mode 0 gives nothing for the missing row 3. Mode
    // 5 takes the nearest row at or before the one asked for, or the first row if there is none: 3
    // and 1 both give "two". Mode 6 takes the next row at or after: 3 gives "five" and 6 gives
    // nothing.
    const struct {
        int row, mode;
        const char *expected;
    } cases[] = {
        {5, 0, "five"}, {3, 0, ""},    {3, 5, "two"},  {1, 5, "two"}, {9, 5, "five"},
        {3, 6, "five"}, {6, 6, ""},    {-1, 6, "two"}, {2, 7, "two"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text.GetRowText(engine.m_rowValues, c.row, c.mode),
                  QString::fromUtf8(c.expected))
            << c.row << " mode " << c.mode;
}

TEST(RowValues, ARefillOfTheSamplesOutranksTheRunsClearedValues)
{
    CShowCtrl engine;
    CStrPrntObj text(&engine);
    text.m_data.m_strTag = QStringLiteral("Total");
    text.FillSampleRows();
    // Clearing leaves an empty run entry, which hides the sample rows: an emptied field must not
    // show its samples during a run.
    text.ClearRowValues(engine.m_rowValues);
    EXPECT_TRUE(ShownRows(engine.m_rowValues, text).empty()) << "a cleared field shows nothing";
    // A later fill makes the samples visible again, until the run feeds a value of its own.
    text.FillSampleRows();
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 1, 0), QStringLiteral("!Total"));
    PrintInfo info;
    text.AddRowValue(engine.m_rowValues, QStringLiteral("v"), info, 0);
    EXPECT_EQ(text.GetRowText(engine.m_rowValues, 1, 0), QStringLiteral("v"));
    EXPECT_EQ(text.m_aSampleRows.front().strValue, QStringLiteral("!Total"))
        << "the run's value stays out of the object";
}

TEST(RowValues, EveryObjectKeepsItsOwnEntry)
{
    // More objects than the run keeps at hand, looked up in turns.
    RowValues values;
    // Pointers are stored so that each object keeps its address while the vector grows. Run values
    // are looked up by object.
    std::vector<std::unique_ptr<CDataObj>> objects;
    for (int i = 0; i < 300; ++i)
        objects.push_back(std::make_unique<CDataObj>());
    PrintInfo info;
    // The first round feeds data row 0 to all objects and the second feeds row 1. Each object is
    // thus visited again after 299 others.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            info.nDataRow = round;
            // The value names its owner and round: object 8 gets 80 and then 81.
            objects[size_t(i)]->AddRowValue(values, QString::number(i * 10 + round), info);
        }
    }
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(objects[size_t(i)]->GetDataText(values, 1), QString::number(i * 10)) << i;
        EXPECT_EQ(objects[size_t(i)]->GetDataText(values, 2), QString::number(i * 10 + 1)) << i;
    }
    // Forgetting one object must leave its neighbour's values in place, while Clear removes them
    // all.
    values.Forget(*objects[7]);
    EXPECT_EQ(values.Find(*objects[7]), nullptr);
    EXPECT_EQ(objects[8]->GetDataText(values, 2), QStringLiteral("81"));
    values.Clear();
    EXPECT_EQ(values.Find(*objects[8]), nullptr);
}

TEST(SampleRows, TextFieldRowsFollowTheTag)
{
    CShowCtrl engine;
    CStrPrntObj text(&engine);
    text.m_data.m_strTag = QStringLiteral("Total");
    text.FillSampleRows();
    ASSERT_EQ(text.m_aSampleRows.size(), 51u);
    EXPECT_EQ(text.m_aSampleRows[0], (STR_ITEM{1, QStringLiteral("!Total")}));
    // The first row carries the bare tag. The following ones add their row number in two digits.
    EXPECT_EQ(text.m_aSampleRows[1], (STR_ITEM{2, QStringLiteral("!Total_02")}));
    EXPECT_EQ(text.m_aSampleRows[9], (STR_ITEM{10, QStringLiteral("!Total_10")}));
    EXPECT_EQ(text.m_aSampleRows[50], (STR_ITEM{51, QStringLiteral("!Total_51")}));

    text.m_strSample = QStringLiteral("見本");
    text.FillSampleRows();
    // A sample text set on the field takes the place of the tag in the first row.
    EXPECT_EQ(text.m_aSampleRows[0].strValue, QStringLiteral("見本"));

    text.m_bDataReceived = 1;
    // One row of run data stands against 51 sample rows, so a count of 1 shows that the fill did
    // not cover it.
    engine.m_rowValues.Of(text).texts = {STR_ITEM{1, QStringLiteral("real")}};
    text.FillSampleRows();
    EXPECT_EQ(ShownRows(engine.m_rowValues, text).size(), 1u) << "real data stays";
}

TEST(SampleRows, BarcodeImageAndStamp)
{
    CShowCtrl engine;
    CBarCodePrntObj barcode(&engine);
    barcode.m_data.m_nDataLen = 6;
    barcode.FillSampleRows();
    ASSERT_EQ(barcode.m_aSampleRows.size(), 51u);
    // The first sample is the digits counted up from 0 to the data length. Later ones are the row
    // number padded with zeros.
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 1), QStringLiteral("012345"));
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 2), QStringLiteral("000002"));
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 51), QStringLiteral("000051"));
    // A length below zero is replaced by 4, so the first sample is 0123. A very large one is cut
    // to 100 characters.
    barcode.m_data.m_nDataLen = -7;  // from a damaged file
    barcode.FillSampleRows();
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 1), QStringLiteral("0123"));
    barcode.m_data.m_nDataLen = 32000;
    barcode.FillSampleRows();
    EXPECT_EQ(barcode.GetRowText(engine.m_rowValues, 2).size(), 100);

    CBitmapPrntObj image(&engine);
    image.FillSampleRows();
    ASSERT_EQ(image.m_aSampleRows.size(), 50u);
    // Image samples have 50 rows, one fewer than the other kinds, and this text is 253 characters
    // long.
    EXPECT_EQ(image.GetRowText(engine.m_rowValues, 50).size(), 253);
    EXPECT_TRUE(image.GetRowText(engine.m_rowValues, 1)
                    .startsWith(QStringLiteral("[Default_ImageDraw\\")));

    CStampPrntObj stamp(&engine);
    stamp.FillSampleRows();
    stamp.FillSampleRows();
    EXPECT_EQ(stamp.m_aSampleRows.size(), 51u) << "a second fill does not grow the list";
    EXPECT_FALSE(stamp.GetRowText(engine.m_rowValues, 1).isEmpty());
}

TEST(SampleRows, EachObjectOwnsItsRows)
{
    // Objects of the same kind start from the same sample texts; changing the
    // rows of one must not show in another.
    CShowCtrl engine;
    CBarCodePrntObj first(&engine), second(&engine), other(&engine);
    // The first two share a length and so start from equal samples. The third has another length
    // and must not receive their texts: its last row is 051, not 00051.
    first.m_data.m_nDataLen = second.m_data.m_nDataLen = 5;
    other.m_data.m_nDataLen = 3;
    first.FillSampleRows();
    other.FillSampleRows();
    // Both a character and the number of rows are changed before the second object is filled, so
    // that a shared list would show up in it.
    first.m_aSampleRows[1].strValue[0] = u'X';
    first.m_aSampleRows.pop_back();
    second.FillSampleRows();
    ASSERT_EQ(second.m_aSampleRows.size(), 51u);
    EXPECT_EQ(second.GetRowText(engine.m_rowValues, 2), QStringLiteral("00002"));
    EXPECT_EQ(second.GetRowText(engine.m_rowValues, 51), QStringLiteral("00051"));
    EXPECT_EQ(other.GetRowText(engine.m_rowValues, 51), QStringLiteral("051"));

    CStampPrntObj stamp(&engine), stamp2(&engine);
    stamp.FillSampleRows();
    stamp.m_aSampleRows[0].strName = QStringLiteral("changed");
    stamp2.FillSampleRows();
    // Row 0 is compared with row 50, which the first stamp did not touch.
    EXPECT_EQ(stamp2.m_aSampleRows[0].strName, stamp2.m_aSampleRows[50].strName);
    EXPECT_NE(stamp2.GetRowText(engine.m_rowValues, 1), QStringLiteral("changed"));
}

// ---------------------------------------------------------------- printing rectangles

TEST(PrintRect, TablePositionMakesTheRecordRelative)
{
    CShowCtrl engine;
    PrintInfo info;
    info.nTableEndShift = -800;
    info.nTableHeadShift = -300;
    CLinePrntObj line(&engine);
    line.m_data.m_nTablePos = 2;
    line.SetPrintRect(10, -350, 60, -400, info);
    // Position 2 subtracts the table head shift: -350 becomes -50 and -400 becomes -100. The x
    // values stay as they are.
    EXPECT_EQ(line.m_data.m_rcPrint, (RECT{10, -50, 60, -100}));
    line.m_data.m_nTablePos = 1;
    line.SetPrintRect(10, -850, 60, -900, info);
    // Position 1 subtracts the table end shift of -800 instead, so -850 also gives -50.
    EXPECT_EQ(line.m_data.m_rcPrint, (RECT{10, -50, 60, -100}));
}

TEST(PrintRect, LineCornerIsLimitedByItsSize)
{
    CShowCtrl engine;
    CLinePrntObj line(&engine);
    line.m_roundness = SIZE{50, 50};
    line.SetPrintRect(0, 0, 30, -100, PrintInfo{});
    // The corner of 50 is cut to the shorter side: the rectangle is 30 wide and 100 high.
    EXPECT_EQ(line.m_data.m_nCornerSize, 30);
    EXPECT_EQ(line.m_roundness, (SIZE{30, 30}));
    line.SetPrintRect(100, 0, 0, -100, PrintInfo{});  // mirrored
    // With right and left exchanged the width is negative, and the corner becomes 0 instead of
    // following it below zero.
    EXPECT_EQ(line.m_data.m_nCornerSize, 0);
}

TEST(PrintRect, PageNumberAnchoredAtTheTableKeepsItsEdges)
{
    CShowCtrl engine;
    CPagePrntObj page(&engine);
    page.m_data.m_rcPrint = RECT{100, -100, 300, -150};
    page.m_data.m_nTablePos = 1;
    page.SetPrintRect(500, -500, 580, -520, PrintInfo{});
    // At position 1 only the size of the new rectangle counts, 80 by 20. The right edge 300 and
    // the bottom -150 stay, so left becomes 220 and top -130.
    EXPECT_EQ(page.m_data.m_rcPrint, (RECT{220, -130, 300, -150}));
    page.m_data.m_nTablePos = 2;
    page.SetPrintRect(0, 0, 40, -10, PrintInfo{});
    // At position 2 the left edge stays instead of the right: 220 plus 40 gives 260. The bottom is
    // still fixed.
    EXPECT_EQ(page.m_data.m_rcPrint, (RECT{220, -140, 260, -150}));
    page.m_data.m_nTablePos = 0;
    page.SetPrintRect(1, 2, 3, 4, PrintInfo{});
    // Without a table position the rectangle is stored as given.
    EXPECT_EQ(page.m_data.m_rcPrint, (RECT{1, 2, 3, 4}));
}

TEST(PrintRect, FreeLinePointsFollowTheEditor)
{
    CShowCtrl engine;
    CPolyLinePrntObj line(&engine);
    line.m_data.m_nTablePos = 1;
    // The record starts with four points and the editor has two. The old points must be replaced
    // as a whole, with none left over.
    line.m_data.m_aPoints = {POINT{0, 0}, POINT{1, 1}, POINT{2, 2}, POINT{3, 3}};
    line.m_points = {POINT{10, -110}, POINT{20, -120}};
    PrintInfo info;
    info.nTableEndShift = -100;
    line.SetPrintPoints(info);
    // The table end shift of -100 is taken off, so y = -110 is stored as -10.
    EXPECT_EQ(line.m_data.m_aPoints, (std::vector<POINT>{POINT{10, -10}, POINT{20, -20}}));
    EXPECT_EQ(line.AdjustPointForArea(5, -10, 0, -100, -40, 0), (POINT{5, -110}));
    // Area 2 moves by the difference of the two shifts: -100 minus -40 is -60, so -10 becomes -70.
    EXPECT_EQ(line.AdjustPointForArea(5, -10, 2, -100, -40, 0), (POINT{5, -70}));
    // With the last argument set the shift is taken off again, from -110 back to -10.
    EXPECT_EQ(line.AdjustPointForArea(5, -110, 1, -100, -40, 1), (POINT{5, -10}));
    // An area number without a rule leaves the point alone.
    EXPECT_EQ(line.AdjustPointForArea(5, -10, 7, -100, -40, 0), (POINT{5, -10}));
}

// ---------------------------------------------------------------- tiles

namespace {

// A document with one tile of 1000 by 1000, whose top left corner is at the origin and which
// extends down to y = -1000.
struct TileForm {
    CShowCtrl engine;
    CTyleObject *tile = nullptr;

    TileForm()
    {
        tile = new CTyleObject(0, 0, 0, 1000, -1000);
        // The constructor takes no engine, so it is set by hand before the tile is used.
        tile->m_pEngine = &engine;
        engine.m_doc.m_tiles.push_back(tile);
    }
    template <class T>
    T *add(T *object)
    {
        // Puts the object into the document and returns the same pointer with its own type, so
        // that a test can set it up and compare it later.
        engine.m_doc.m_objects.push_back(object);
        return object;
    }
};

CPolyLinePrntObj *freeLine(CShowCtrl *engine, std::vector<POINT> points)
{
    POLYLINE_PRNT_DATA record;
    record.m_aPoints = std::move(points);
    // The constructor for form records is used because it also sets the editor points and the
    // surrounding rectangle.
    return new CPolyLinePrntObj(record, engine);
}

} // namespace

TEST(Tile, MembersAreTheObjectsWhollyInside)
{
    TileForm form;
    auto *inside = form.add(new CLinePrntObj(&form.engine));
    inside->m_data.m_rcPrint = RECT{0, 0, 1000, -1000};  // borders count as inside
    auto *across = form.add(new CStaticPrntObj(&form.engine));
    across->m_data.m_rcPrint = RECT{900, -10, 1100, -50};
    auto *lineIn = form.add(freeLine(&form.engine, {POINT{10, -10}, POINT{990, -990}}));
    // One point lies a single unit past the right border, which is enough to leave the whole line
    // out.
    auto *lineOut = form.add(freeLine(&form.engine, {POINT{10, -10}, POINT{1001, -990}}));
    // A line without points has no position and must not count as inside.
    auto *noPoints = form.add(new CPolyLinePrntObj(&form.engine));
    // The table lies wholly within the tile and is still left out, because of its type.
    auto *table = form.add(new CDrawRect(RECT{0, 0, 500, -500}));
    table->m_nPrintType = kPrintTable;
    table->m_nObjectKind = kKindTable;
    (void)across;
    (void)lineOut;
    (void)noPoints;

    form.tile->CollectMembers();
    // The members keep the order in which the objects were added to the document.
    EXPECT_EQ(form.tile->m_members, (std::vector<CDrawObj *>{inside, lineIn}));
}

TEST(Tile, MovingTheTileMovesItsMembers)
{
    TileForm form;
    auto *text = form.add(new CStrPrntObj(&form.engine));
    text->m_data.m_rcPrint = RECT{100, -100, 200, -150};
    // Both rectangles are set, because the move has to change the record and the editor's
    // rectangle alike.
    text->m_rect = text->m_data.m_rcPrint;
    auto *line = form.add(freeLine(&form.engine, {POINT{10, -10}, POINT{20, -30}}));
    // The members are collected while the tile is still at its old place, and the move then acts
    // on that list.
    form.tile->CollectMembers();
    ASSERT_EQ(form.tile->m_members.size(), 2u);

    // The tile moves by 50 and -20 with its size unchanged. The same step applied to the text
    // turns 100, -100 into 150, -120.
    form.tile->SetPrintRect(50, -20, 1050, -1020);
    EXPECT_EQ(form.tile->m_rcTile, (RECT{50, -20, 1050, -1020}));
    EXPECT_EQ(text->m_data.m_rcPrint, (RECT{150, -120, 250, -170}));
    EXPECT_EQ(text->m_rect, text->m_data.m_rcPrint);
    // A free line moves point by point, and its surrounding rectangle has to follow.
    EXPECT_EQ(line->m_data.m_aPoints, (std::vector<POINT>{POINT{60, -30}, POINT{70, -50}}));
    EXPECT_EQ(line->m_rect, (RECT{60, -30, 70, -50}));
}

TEST(Geometry, RectInsideRectIncludesBorders)
{
    // The order is left, top, right, bottom with y pointing up, so the top is 100 and the bottom
    // 0. Each refused rectangle below passes one border by a single unit.
    const RECT outer{0, 100, 100, 0};
    EXPECT_TRUE(RectInsideRect(outer, outer));
    EXPECT_TRUE(RectInsideRect(outer, RECT{10, 90, 90, 10}));
    EXPECT_FALSE(RectInsideRect(outer, RECT{-1, 90, 90, 10}));
    EXPECT_FALSE(RectInsideRect(outer, RECT{10, 101, 90, 10}));
    EXPECT_FALSE(RectInsideRect(outer, RECT{10, 90, 90, -1}));
}
