// The workbook model: cell names, number-format guessing, value storage,
// commits, borders, merges, interning, anchors and the chart object tree.

#include "output/excel/xlsmodel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace output::excel;

namespace {

// One application with one workbook, made afresh for each case so that no selection or pending
// change carries over. The two pointers are borrowed and not deleted here.
struct Book {
    XlsApplication app;
    XlsWorkbook *book = nullptr;
    XlsWorksheet *sheet = nullptr;
    Book()
    {
        app.SetName(QStringLiteral("Excel.Application"));
        book = app.Workbooks.Add(0);
        // Sheets are counted from 1, so this is the first sheet.
        sheet = book->Worksheets.Item(1);
    }
};

TEST(XlsCellNames, ColumnsInBijectiveBase26)
{
    // Columns count from 0, and the letters have no zero digit. Z is 25 and AA is 26; the 26
    // single letters and 676 pairs end at 701, so 702 is the first name with three letters.
    const struct {
        int column;
        const char *letters;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto &c : cases)
        EXPECT_EQ(ColumnLetters(c.column), QLatin1String(c.letters)) << c.column;
    // The row is written one higher than given, so column 2, row 4 is C5. A negative column gives
    // no letters, negative rows are still written out, and the largest int becomes 2147483648, so
    // the addition must not wrap.
    const struct {
        int column, row;
        const char *name;
    } names[] = {{2, 4, "C5"},
                 {0, 0, "A1"},
                 {16383, 1048575, "XFD1048576"},
                 {2147483647, 2147483647, "FXSHRXX2147483648"},
                 {-1, 9, "10"},
                 {0, -5, "A-4"},
                 {1, -2147483647 - 1, "B-2147483647"}};
    for (const auto &c : names)
        EXPECT_EQ(CellName(c.column, c.row), QLatin1String(c.name)) << c.name;
    EXPECT_EQ(ColumnLetters(-1), QString());
    EXPECT_EQ(ColumnLetters(2147483647), QStringLiteral("FXSHRXX"));
    // A negative second column means there is no second corner, and the result is a single cell
    // name.
    EXPECT_EQ(AbsoluteRangeName(2, 4, -1, 0), QStringLiteral("$C$5"));
    EXPECT_EQ(AbsoluteRangeName(0, 0, 27, 9), QStringLiteral("$A$1:$AB$10"));
}

// Selecting cells by number is selecting them by name, on the sheet and off it.
TEST(XlsCellNames, CellsByNumberSelectAsByName)
{
    // Besides ordinary areas and a single cell, these cover the last cell of the sheet, corners
    // given in reverse order, a negative column, and columns and rows past the sheet's end.
    const struct {
        int c1, r1, c2, r2;
    } cases[] = {{0, 0, 2, 1}, {3, 7, 3, 7}, {16383, 1048575, 16383, 1048575},
                 {2, 5, 0, 1}, {-1, 4, 2, 4}, {16384, 0, 16385, 2}, {0, 1048576, 1, 1048577}};
    // Gathers what both ways of selecting must leave equal, in text form so that a failure prints
    // it. The address texts are included, so equal coordinates alone do not suffice.
    const auto state = [](const XlsRange &r, const XlsWorksheet &s) {
        return QStringList{r.Address, r.Address2, QString::number(r.FirstColumn),
                           QString::number(r.FirstRow), QString::number(r.LastColumn),
                           QString::number(r.LastRow), QString::number(r.Width),
                           QString::number(r.Height), QString::number(r.PendingKind),
                           QString::number(s.MaxColumn)};
    };
    for (const auto &c : cases) {
        // Two separate books go through the same steps, so a difference can come only from the way
        // the cells were selected.
        Book byName, byNumber;
        for (Book *b : {&byName, &byNumber}) {
            // Leaves a row height and then a column width pending, so the selections compared
            // below start from a range with unfinished work.
            b->sheet->Range(CellName(1, 2))->PendingRowHeight = 20.0f;
            b->sheet->Range(CellName(4, 0))->PendingColumnWidth = 30.0f;
        }
        const XlsRange *named = byName.sheet->Range(CellName(c.c1, c.r1));
        const XlsRange *numbered = byNumber.sheet->RangeCell(c.c1, c.r1);
        EXPECT_EQ(state(*numbered, *byNumber.sheet), state(*named, *byName.sheet)) << c.c1;
        // The area is selected after the single cell in both books, so the second comparison also
        // covers moving on from an earlier selection.
        named = byName.sheet->RangeArea(CellName(c.c1, c.r1), CellName(c.c2, c.r2));
        numbered = byNumber.sheet->RangeCells(c.c1, c.r1, c.c2, c.r2);
        EXPECT_EQ(state(*numbered, *byNumber.sheet), state(*named, *byName.sheet)) << c.c1;
    }
}

TEST(XlsCellNames, ParseCellNameReadsAnyLetterCount)
{
    // Dollar signs are skipped, and the row-column form comes out one lower than the A1 form: R4C2
    // gives column 1, row 3, where B4 would give 2 and 4. The two zeros for RA1 are placeholders
    // that the loop does not compare.
    const struct {
        const char *text;
        int column, row;  // 1-based as parsed
    } cases[] = {
        {"B3", 2, 3},       {"Z1", 26, 1},     {"AA7", 27, 7},  {"ZZ2", 702, 2},
        {"AAA1", 703, 1},   {"XFD9", 16384, 9}, {"$C$5", 3, 5},  {"a1", 80, 60},
        {"A0", 1, 60},      {"R4C2", 1, 3},     {"R0C0", 10, 60}, {"RA1", 0, 0},
    };
    for (const auto &c : cases) {
        // Starting from -1 shows that the parser has written both results.
        int column = -1, row = -1;
        ParseCellName(QLatin1String(c.text), column, row);
        // R also begins the row-column form, so this name shows that the parser looks at what
        // follows the R. R is the 18th letter, which makes RA column 18 * 26 + 1 = 469.
        if (QLatin1String(c.text) == QLatin1String("RA1")) {
            // An R followed by a letter is an A1 name: column RA.
            EXPECT_EQ(column, 18 * 26 + 1) << c.text;
            EXPECT_EQ(row, 1) << c.text;
            continue;
        }
        EXPECT_EQ(column, c.column) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
    }
}

TEST(XlsCellNames, ParseAbsoluteRangeAcceptsOnlyTheFullShape)
{
    // The results come as row before column for each corner. Columns count from 0, so B is 1 and
    // AA is 26, while rows keep the number in the text.
    int r1 = -1, c1 = -1, r2 = -1, c2 = -1;
    ASSERT_TRUE(ParseAbsoluteRange(QStringLiteral("$B$3:$AA$10"), r1, c1, r2, c2));
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(r1, 3);
    EXPECT_EQ(c2, 26);
    EXPECT_EQ(r2, 10);
    // These lack the dollar signs, the second corner, a row number or a column letter, or carry a
    // character too many.
    for (const char *bad : {"B3:C4", "$B$3", "$B$3:$C", "$B$3:$C$4x", "$$3:$C$4"}) {
        // An unlikely value is set first, so that the check below shows a refused text leaves the
        // result as it was.
        r1 = c1 = r2 = c2 = -7;
        EXPECT_FALSE(ParseAbsoluteRange(QLatin1String(bad), r1, c1, r2, c2)) << bad;
        EXPECT_EQ(r1, -7) << bad;
    }
}

TEST(XlsColours, HexIsRedGreenBlue)
{
    // The low byte is red, so 0x0000FF is pure red. With true, an opaque FF is put in front for
    // the alpha part.
    EXPECT_EQ(ColorToHex(0x0000FF, true), QStringLiteral("FFFF0000"));
    EXPECT_EQ(ColorToHex(0x0000FF, false), QStringLiteral("FF0000"));
    // Three different bytes show the reversal: 12, 34, 56 come out as 56, 34, 12.
    EXPECT_EQ(ColorToHex(0x123456, false), QStringLiteral("563412"));
}

TEST(XlsXml, ControlCharactersBecomeEscapes)
{
    // The less-than sign ends the hexadecimal escape. A letter from a to f in its place would be
    // read as part of the character number.
    EXPECT_EQ(XlsXmlText(QStringLiteral("a\x01<b>&\"")),
              QStringLiteral("a_x0001_&lt;b&gt;&amp;&quot;"));
    // A text that already looks like an escape has its first underscore escaped, so that a reader
    // gets the same text back and not the letter A.
    EXPECT_EQ(XlsXmlText(QStringLiteral("_x0041_")), QStringLiteral("_x005F_x0041_"));
    EXPECT_EQ(XlsXmlText(QStringLiteral("tab\there")), QStringLiteral("tab\there"));
}

TEST(XlsGuess, NumberFormatsFromTexts)
{
    // The currency sign stands in quotes that are already in their XML form, because the guessed
    // format holds them that way.
    const QString yen = QStringLiteral("&quot;\\&quot;");
    // The format copies the shape of the text: a comma asks for grouping, the digits after the
    // point set the decimals, and the negative sign found is used for the negative half. So
    // -1,234.50 gives #,##0.00;-#,##0.00. A leading zero gives C, which keeps 0123 as text when it
    // is stored. An empty format means the text is no number.
    const struct {
        QString text;
        QString format;
    } cases[] = {
        {QStringLiteral("1234"), QStringLiteral("0;-0")},
        {QStringLiteral("-1,234.50"), QStringLiteral("#,##0.00;-#,##0.00")},
        {QStringLiteral("12.5%"), QStringLiteral("0.0%")},
        {QStringLiteral("\\1,000"), yen + QStringLiteral("#,##0;") + yen + QStringLiteral("-#,##0")},
        {QStringLiteral("▲500"), QStringLiteral("0;▲0")},
        {QStringLiteral("△5"), QStringLiteral("0;△0")},
        {QStringLiteral("2024/01/31"), QStringLiteral("/")},
        {QStringLiteral("0123"), QStringLiteral("C")},
        {QStringLiteral("  42"), QStringLiteral("0;-0")},
        {QStringLiteral("12a"), QString()},
        {QStringLiteral("1-2"), QString()},
        // No digit, or slashes mixed with a sign, point or currency: not a number.
        {QStringLiteral("-"), QString()},
        {QStringLiteral("%"), QString()},
        {QStringLiteral("\\"), QString()},
        {QStringLiteral("-1/2"), QString()},
        {QStringLiteral("1.5/2"), QString()},
        {QStringLiteral("1.2.3"), QString()},
        {QStringLiteral("5%5"), QString()},
        {QStringLiteral("123456789012345678901"), QString()},
        {QStringLiteral("   "), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsCells::GuessNumberFormat(c.text), c.format) << c.text.toStdString();
}

// A cell with a number format takes a text as a number only when the number
// reader reads all of it as a finite number; plain decimals are answered
// without the reader, and must agree with it.
TEST(XlsCells, FormattedCellsTakeWhatTheNumberReaderTakes)
{
    // Signs, lone points, exponents, blanks and wide digits are mixed with very long numbers. 300
    // nines still fit a double, whose limit is about 1.8e308, while 400 nines do not.
    const QString texts[] = {
        QStringLiteral("0"), QStringLiteral("007"), QStringLiteral("-12"), QStringLiteral("12.50"),
        QStringLiteral("-0.5"), QStringLiteral("1."), QStringLiteral(".5"), QStringLiteral("-"),
        QStringLiteral("."), QStringLiteral("+5"), QStringLiteral("1e3"), QStringLiteral(" 42 "),
        QStringLiteral("1.2.3"), QStringLiteral("--1"), QStringLiteral("12a"),
        QStringLiteral("１２"), QString(300, u'9'), QString(400, u'9'),
        QStringLiteral("9") + QString(299, u'0') + QStringLiteral(".5")};
    for (const QString &text : texts) {
        Book b;
        // CellName counts from 0 and SetValue from 1, so both lines mean C2. The format has to be
        // on the range before the value is written.
        b.sheet->Range(CellName(2, 1))->NumberFormat.text = QStringLiteral("0");
        b.sheet->Cells.SetValue(2, 3, text);
        ASSERT_EQ(b.sheet->cellRecords.size(), 1u) << text.toStdString();
        bool ok = false;
        // The expected kind is worked out by Qt's own number reader, so the list needs no answers
        // of its own. The text is trimmed first, which makes the padded 42 a number.
        const double value = text.trimmed().toDouble(&ok);
        EXPECT_EQ(b.sheet->cellRecords.front().valueKind, ok && std::isfinite(value) ? 0 : 1)
            << text.toStdString();
    }
}

TEST(XlsCells, ValuesAreStoredAsNumbersOrSharedStrings)
{
    const QString yen = QStringLiteral("&quot;\\&quot;");
    // The stored value can differ from the text: separators and currency are dropped, 12% becomes
    // 0.12, and the triangle becomes a minus sign.
    const struct {
        QString text;
        int kind;  // 0 literal, 1 shared string
        QString value;
        QString format;
    } cases[] = {
        {QStringLiteral("0123"), 1, QStringLiteral("0123"), QStringLiteral("C")},
        {QStringLiteral("123"), 0, QStringLiteral("123"), QStringLiteral("0;-0")},
        {QStringLiteral("1,234"), 0, QStringLiteral("1234"), QStringLiteral("#,##0;-#,##0")},
        {QStringLiteral("12%"), 0, QStringLiteral("0.12"), QStringLiteral("0%")},
        {QStringLiteral("12.5%"), 0, QStringLiteral("0.125"), QStringLiteral("0.0%")},
        {QStringLiteral("▲1,000"), 0, QStringLiteral("-1000"), QStringLiteral("#,##0;▲#,##0")},
        {QStringLiteral("\\1,500"), 0, QStringLiteral("1500"),
         yen + QStringLiteral("#,##0;") + yen + QStringLiteral("-#,##0")},
        {QStringLiteral("請求書"), 1, QStringLiteral("請求書"), QString()},
        {QStringLiteral("-1/2"), 1, QStringLiteral("-1/2"), QString()},
        {QStringLiteral("-"), 1, QStringLiteral("-"), QString()},
    };
    for (const auto &c : cases) {
        Book b;
        // Row and column count from 1 here, whereas the record holds them from 0. Row 2, column 3
        // is therefore found at 1 and 2.
        b.sheet->Cells.SetValue(2, 3, c.text);
        ASSERT_EQ(b.sheet->cellRecords.size(), 1u) << c.text.toStdString();
        const XlsCellRecord &r = b.sheet->cellRecords.front();
        EXPECT_EQ(r.row, 1);
        EXPECT_EQ(r.column, 2);
        EXPECT_EQ(r.valueKind, c.kind) << c.text.toStdString();
        EXPECT_EQ(r.numberFormat, c.format) << c.text.toStdString();
        QString text, format;
        // The return value is the kind of storage. For a shared string the text itself comes back,
        // not its place in the table.
        EXPECT_EQ(b.book->GetCellText(text, format, 1, 1, 2), c.kind) << c.text.toStdString();
        EXPECT_EQ(text, c.value) << c.text.toStdString();
    }
}

TEST(XlsCells, SharedStringsCountReferences)
{
    Book b;
    b.sheet->Cells.SetValue(1, 1, QStringLiteral("abc"));
    b.sheet->Cells.SetValue(2, 1, QStringLiteral("abc"));
    // Equal texts share one entry, while the reference count grows with each cell that uses it.
    EXPECT_EQ(b.book->sharedStrings.size(), 1);
    EXPECT_EQ(b.book->SharedStringRefs, 2);
    EXPECT_EQ(b.sheet->cellRecords.size(), 2u);
}

TEST(XlsCells, RangeFormatDecidesStorage)
{
    Book b;
    // A reference to the current range. The format is set on it again before each write that
    // depends on it.
    XlsRange &range = b.sheet->CurrentRange();
    // The text format wins over the content, so 42 is kept as a shared string.
    range.NumberFormat.text = QStringLiteral("@");
    b.sheet->Cells.SetValue(1, 1, QStringLiteral("42"));
    EXPECT_EQ(b.sheet->cellRecords.back().valueKind, 1);
    range.NumberFormat.text = QStringLiteral("#,##0");
    b.sheet->Cells.SetValue(2, 1, QStringLiteral("42"));
    EXPECT_EQ(b.sheet->cellRecords.back().valueKind, 0);
    // A text that is no number never becomes a literal, whatever the format says.
    range.NumberFormat.text = QStringLiteral("#,##0");
    b.sheet->Cells.SetValue(3, 1, QStringLiteral("abc"));
    EXPECT_EQ(b.sheet->cellRecords.back().valueKind, 1);
    // An empty text stores nothing.
    b.sheet->Cells.SetValue(4, 1, QString());
    // Four writes leave three records, since the last one was empty.
    EXPECT_EQ(b.sheet->cellRecords.size(), 3u);
}

TEST(XlsRange, AreaTextKeepsOneCellSelectedButMeasuresTheArea)
{
    Book b;
    // Each width and height is different, so the sums below show which entries were added up.
    for (int k = 0; k < 5; ++k) {
        b.sheet->columnWidths.push_back({k, float(10 + k)});
        b.sheet->rowHeights.push_back({k, float(20 + k)});
    }
    XlsRange *range = b.sheet->Range(QStringLiteral("B2:D4"));
    range->Interior.colour = 0xFF;
    EXPECT_EQ(range->PendingKind, 1);
    // Widths of entries 0..2 (the column before the first one onwards).
    EXPECT_DOUBLE_EQ(range->Width, 10 + 11 + 12);
    // The heights are those of entries 0 to 2, which gives 63.
    EXPECT_DOUBLE_EQ(range->Height, 20 + 21 + 22);
    range->Commit();
    ASSERT_EQ(b.sheet->cellRecords.size(), 1u);
    // The colour goes to a single cell record for B2, and nothing is stored for the area as a
    // whole.
    EXPECT_TRUE(b.sheet->areaRecords.empty());
    EXPECT_EQ(b.sheet->cellRecords[0].row, 1);
    EXPECT_EQ(b.sheet->cellRecords[0].column, 1);
}

TEST(XlsRange, RowHeightCommitsBeforeTheValue)
{
    Book b;
    XlsRange *range = b.sheet->Range(QStringLiteral("A1"));
    // The height is left pending on A1, with no commit before the value is written elsewhere.
    range->PendingRowHeight = 30.0f;
    b.sheet->Cells.SetValue(5, 2, QStringLiteral("x"));
    ASSERT_EQ(b.sheet->rowHeights.size(), 1u);
    // The value write moved the selection: the height lands on its row.
    EXPECT_EQ(b.sheet->rowHeights[0].index, 4);
    // That write committed the height alone; the value is still waiting on the range.
    EXPECT_TRUE(b.sheet->cellRecords.empty());
    // Selecting another cell commits what is pending, and now the value reaches its record in row
    // 5.
    b.sheet->Range(QStringLiteral("A1"));
    ASSERT_EQ(b.sheet->cellRecords.size(), 1u);
    EXPECT_EQ(b.sheet->cellRecords[0].row, 4);
}

TEST(XlsRange, OverlappingMergeIsDropped)
{
    Book b;
    XlsRange *range = b.sheet->RangeArea(QStringLiteral("A1"), QStringLiteral("C2"));
    // Merges are stored on commit, and selecting the next area commits the one before. The second
    // area shares C2 with the first and is dropped, so two of the three remain.
    range->MergePending = 1;
    range = b.sheet->RangeArea(QStringLiteral("C2"), QStringLiteral("D3"));
    range->MergePending = 1;
    range = b.sheet->RangeArea(QStringLiteral("E1"), QStringLiteral("E2"));
    range->MergePending = 1;
    // No further selection follows, so the last area needs an explicit commit.
    range->Commit();
    ASSERT_EQ(b.sheet->mergedAreas.size(), 2u);
    EXPECT_EQ(b.sheet->MergeReference(0), QStringLiteral("A1:C2"));
    EXPECT_EQ(b.sheet->MergeReference(1), QStringLiteral("E1:E2"));
    // An absolute or row-column address is written as it was given.
    range = b.sheet->RangeArea(QStringLiteral("$G$1"), QStringLiteral("H2"));
    range->MergePending = 1;
    range->Commit();
    ASSERT_EQ(b.sheet->mergedAreas.size(), 3u);
    EXPECT_EQ(b.sheet->MergeReference(2), QStringLiteral("$G$1:H2"));
    // A list emptied behind the sheet's back forgets the references given.
    b.sheet->mergedAreas.clear();
    // Three are added so that index 2 is used again, which belonged to $G$1:H2 before the list was
    // emptied. The reference must now come from the new coordinates: columns 0 to 1 in row 7 are
    // A8:B8.
    b.sheet->AddMergedArea({QString(), 0, 5, 1, 5});
    b.sheet->AddMergedArea({QString(), 0, 6, 1, 6});
    b.sheet->AddMergedArea({QString(), 0, 7, 1, 7});
    EXPECT_EQ(b.sheet->MergeReference(2), QStringLiteral("A8:B8"));
}

// Merges are found by their rows however many the sheet holds; tall ones,
// and a list emptied behind the index, are still tested.
TEST(XlsWorksheet, MergeOverlapsFindsEveryKindOfEarlierMerge)
{
    Book b;
    XlsWorksheet &sheet = *b.sheet;
    // Makes 10000 merges, each two rows tall in columns B to D, which fill rows 0 to 19999 without
    // a gap.
    for (int r = 0; r < 20000; r += 2)
        sheet.AddMergedArea({QString(), 1, r, 3, r + 1});
    sheet.AddMergedArea({QString(), 10, 0, 10, 500});   // taller than the index takes
    sheet.AddMergedArea({QString(), 12, 30000, 13, 30000});
    // Corners count from 0 and include both ends. The queries test the columns as well as the
    // rows, because a match in rows alone is no overlap.
    struct Case {
        int c1, r1, c2, r2;
        bool overlaps;
    } cases[] = {
        {0, 19999, 1, 19999, true},   // the last indexed merge
        {4, 0, 9, 20000, false},      // beside them all
        {10, 400, 10, 400, true},     // inside the tall one
        {11, 400, 11, 400, false},
        {13, 30000, 20, 30001, true}, // added after the tall one
        {0, 20000, 9, 29999, false},
        {0, 100, 2, 200, true},       // a tall query
    };
    for (const Case &c : cases)
        EXPECT_EQ(sheet.MergeOverlaps(c.c1, c.r1, c.c2, c.r2), c.overlaps)
            << c.c1 << "," << c.r1 << " " << c.c2 << "," << c.r2;
    // Emptying the list directly goes past AddMergedArea. The search must then neither report the
    // old merges nor miss the one added next.
    sheet.mergedAreas.clear();
    EXPECT_FALSE(sheet.MergeOverlaps(1, 0, 3, 1));
    sheet.AddMergedArea({QString(), 1, 0, 3, 1});
    EXPECT_TRUE(sheet.MergeOverlaps(2, 1, 2, 1));
}

TEST(XlsRange, GradientAreasMergeAtSaveUnlessTheyHoldACell)
{
    Book b;
    XlsRange *range = b.sheet->RangeArea(QStringLiteral("A1"), QStringLiteral("B2"));
    range->Interior.colour = 0xFF;
    // The two areas differ in their gradient pattern, 10 and 11, so that the cell inside the
    // second is not tied to one pattern.
    range->Interior.SetPattern(10);
    range = b.sheet->RangeArea(QStringLiteral("D1"), QStringLiteral("E2"));
    range->Interior.colour = 0xFF;
    range->Interior.SetPattern(11);
    b.sheet->Cells.SetValue(2, 5, QStringLiteral("x"));  // E2
    // Called directly here, so the merging done at save can be tested without writing a workbook.
    b.sheet->MergePendingAreas();
    ASSERT_EQ(b.sheet->mergedAreas.size(), 1u);
    EXPECT_EQ(b.sheet->MergeReference(0), QStringLiteral("A1:B2"));
}

TEST(XlsRange, NeighbouringBordersShareOneSlot)
{
    Book b;
    b.sheet->UsedColumns = 4;
    XlsRange *range = b.sheet->Range(QStringLiteral("B2"));
    // The right side of B2 and the left side of C2 are the same line, so the two settings compete
    // for one slot. The second, heavier and red, is committed later and must win.
    range->Borders[XlsBorders::Right] = {0, 1, 0};
    range = b.sheet->Range(QStringLiteral("C2"));
    range->Borders[XlsBorders::Left] = {0, 2, 0x0000FF};
    range->Commit();
    const XlsBorderEdge &slot = b.sheet->verticalEdges[1][2];
    EXPECT_EQ(slot.weight, 2);
    EXPECT_EQ(slot.colour, 0x0000FF);
    // Both cells see the shared edge.
    const int left = b.sheet->BorderId(1, 1);
    const int right = b.sheet->BorderId(1, 2);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // The ids differ although the line is shared, because one cell has it on its right and the
    // other on its left.
    EXPECT_NE(left, right);
    // Ids start at 1, so the matching entry in the workbook's list is one lower.
    EXPECT_EQ(b.book->borders[size_t(left) - 1].edges[XlsBorders::Right].weight, 2);
    EXPECT_EQ(b.book->borders[size_t(right) - 1].edges[XlsBorders::Left].weight, 2);
    // D2 touches no line that was set, and -1 says that it has no border.
    EXPECT_EQ(b.sheet->BorderId(1, 3), -1);
}

TEST(XlsRange, BordersBeyondTheGridWidthGrowIt)
{
    Book b;
    // The grid starts one column wide, while the area below reaches column J and row 2600, so it
    // has to grow both ways.
    b.sheet->UsedColumns = 1;
    XlsRange *range = b.sheet->RangeArea(QStringLiteral("A1500"), QStringLiteral("J2600"));
    range->SetAllEdges(0, 1);
    range->Commit();
    // A grid of lines needs one more than the rows it encloses: 2600 rows have 2601 horizontal
    // lines.
    EXPECT_EQ(b.sheet->GridRows, 2601);
    EXPECT_GE(b.sheet->RowCapacity, 2601);
    // The bottom right and top left corners of the area are checked, so a grid that moved its
    // contents while growing would be noticed.
    EXPECT_GT(b.sheet->BorderId(2599, 9), 0);
    EXPECT_GT(b.sheet->BorderId(1499, 0), 0);
}

TEST(XlsInterning, NumberFormatsAndFonts)
{
    Book b;
    EXPECT_EQ(b.sheet->NumberFormatId(QString()), -1);
    EXPECT_EQ(b.sheet->NumberFormatId(QStringLiteral("%")), 9);
    // 9 and 10 are the built-in percentage formats, without and with two decimals, and need no
    // entry of their own.
    EXPECT_EQ(b.sheet->NumberFormatId(QStringLiteral("0.00%;-0.00%")), 10);
    // Custom formats are numbered from 176 in the order they are first asked for, and asking again
    // gives the same number.
    EXPECT_EQ(b.sheet->NumberFormatId(QStringLiteral("#,##0")), 176);
    EXPECT_EQ(b.sheet->NumberFormatId(QStringLiteral("0.0")), 177);
    EXPECT_EQ(b.sheet->NumberFormatId(QStringLiteral("#,##0")), 176);
    XlsFontRecord font;
    EXPECT_EQ(b.sheet->FontIndex(font), -1);
    font.name = QStringLiteral("ＭＳ 明朝");
    EXPECT_EQ(b.sheet->FontIndex(font), 1);
    font.bold = 1;
    EXPECT_EQ(b.sheet->FontIndex(font), 2);
    // An unset byte counts as not bold, so the first font is found again and no third one is made.
    font.bold = kXlsUnsetByte;
    EXPECT_EQ(b.sheet->FontIndex(font), 1);
}

TEST(XlsProtection, PasswordVerifier)
{
    // The result is a 16-bit hash written as four upper-case hexadecimal digits.
    EXPECT_EQ(XlsWorksheet::PasswordHash(QStringLiteral("password")), QStringLiteral("83AF"));
    EXPECT_EQ(XlsWorksheet::PasswordHash(QString()), QStringLiteral("CE4B"));
}

TEST(XlsWorkbook, SheetsAndNames)
{
    Book b;
    XlsWorksheet *first = b.sheet;
    // The book begins with one sheet, so 255 additions reach the limit of 256. The next one is
    // refused with null.
    for (int i = 1; i < 256; ++i)
        ASSERT_NE(b.book->Worksheets.Add(), nullptr);
    EXPECT_EQ(b.book->Worksheets.Add(), nullptr);
    EXPECT_EQ(b.book->Worksheets.Count(), 256);
    // Added sheets come first; Move puts the first-made sheet in front.
    EXPECT_EQ(b.book->Worksheets.Item(256), first);
    XlsWorksheet *top = b.book->Worksheets.Item(1);
    first->Move(top);
    EXPECT_EQ(b.book->Worksheets.Item(2), first);
    // Positions run from 1 to the count; outside that range the answer is null.
    EXPECT_EQ(b.book->Worksheets.Item(0), nullptr);
    EXPECT_EQ(b.book->Worksheets.Item(257), nullptr);

    EXPECT_TRUE(b.book->AddName(QStringLiteral("合計"), 1, 2, 4, -1, 0));
    // Names are unique in the whole workbook, so the same name for another sheet is refused and
    // the first entry stays as it was.
    EXPECT_FALSE(b.book->AddName(QStringLiteral("合計"), 0, 0, 0, -1, 0));
    EXPECT_EQ(b.book->names.size(), 1u);
    EXPECT_EQ(b.book->names[0].sheetIndex, 1);
    // Refused are texts that read as a cell address in either form, a lone r, characters a name
    // may not hold, a leading digit, a blank inside, and an empty name.
    for (const char *bad : {"ABC1", "R1C1", "r", "A&B", "1abc", "a b", ""})
        EXPECT_FALSE(b.book->AddName(QLatin1String(bad), 0, 0, 0, -1, 0)) << bad;
    // Four letters lie past XFD, the last column, so this text cannot be a cell address and is
    // allowed.
    EXPECT_TRUE(b.book->AddName(QStringLiteral("ABCD1"), 0, 0, 0, -1, 0));
}

TEST(XlsAnchors, PicturesStayInAFilledCellChartFramesMoveOn)
{
    Book b;
    for (int k = 0; k < 4; ++k) {
        b.sheet->columnWidths.push_back({k, 10.0f});
        b.sheet->rowHeights.push_back({k, 20.0f});
    }
    const double columnPoints = XlsWidthToPoints(10.0);
    // A shape whose right edge falls on a column boundary.
    b.sheet->Shapes()->AddShape(0, 0, 0, 1, 0, -1);
    // Two rows of 20 points hold the height of 40 exactly, so the end could be written as row 1
    // with offset 20 or as row 2 with offset 0. Shapes take the first form.
    b.sheet->Shapes()->SetLastAnchor(0, 0, int(columnPoints * 2) + 0, 40);
    const XlsShapeRecord &s = b.sheet->shapes.back();
    EXPECT_EQ(s.toRow, 1);  // 40 points fill rows 0 and 1 exactly
    EXPECT_EQ(s.toRowOffset, 20);

    // The same kind of boundary for a chart frame, which takes the other form: 20 wide over
    // columns of 10 ends at column 2, offset 0.
    XlsChartObject *chart = b.sheet->ChartObjects()->Add(0, 0, 20, 40);
    ASSERT_NE(chart, nullptr);
    const XlsDrawingAnchor &c = b.sheet->chartFrames.back();
    EXPECT_EQ(c.toColumn, 2);
    EXPECT_EQ(c.toColumnOffset, 0);
    EXPECT_EQ(c.toRow, 2);
    EXPECT_EQ(c.toRowOffset, 0);

    // A negative size is turned round, so the frame runs from 15 to 25 across and from 5 to 30
    // down. 15 is one column of 10 plus 5, and 5 lies in the first row.
    b.sheet->ChartObjects()->Add(25, 30, -10, -25);
    const XlsDrawingAnchor &n = b.sheet->chartFrames.back();
    EXPECT_EQ(n.fromColumn, 1);
    EXPECT_EQ(n.fromColumnOffset, 5);
    EXPECT_EQ(n.fromRow, 0);
    EXPECT_EQ(n.fromRowOffset, 5);
    EXPECT_EQ(n.width, 10);
    EXPECT_EQ(n.height, 25);
    // The shape added first is not counted among the chart objects.
    EXPECT_EQ(b.sheet->ChartObjects()->Count(), 2);
}

TEST(XlsCharts, SeriesCollectionOperations)
{
    Book b;
    XlsChart *chart = b.sheet->ChartObjects()->Add(0, 0, 10, 10)->Chart();
    chart->SetSourceRange(1, 0, 3, 0, 0, 1, 1);  // one row, by rows: none
    EXPECT_EQ(chart->SeriesCall(QStringLiteral("Count")), QStringLiteral("0"));
    // Columns 0 to 3 and rows 0 to 2 are given. One column and one row go to the labels, which
    // leaves three series of two points.
    chart->SetSourceRange(1, 0, 3, 0, 2, 0, 0);  // three columns of two points
    EXPECT_EQ(chart->SeriesCall(QStringLiteral("Count")), QStringLiteral("3"));
    EXPECT_EQ(chart->Series(1)->PointsCall(QStringLiteral("Count")), QStringLiteral("2"));
    // An unknown name gives an empty answer and leaves the series alone.
    EXPECT_EQ(chart->SeriesCall(QStringLiteral("Other")), QString());
    EXPECT_EQ(chart->SeriesCall(QStringLiteral("NewSeries")), QStringLiteral("OK"));
    EXPECT_NE(chart->SeriesCollection(0), nullptr);
    // Three series come from the source range, one from NewSeries and one from asking the
    // collection for index 0.
    EXPECT_EQ(chart->series.size(), 5u);
    // Unlike index 0 of the collection, an index past the end gives null and adds nothing.
    EXPECT_EQ(chart->Series(6), nullptr);
    EXPECT_EQ(chart->Series(1)->Points(3), nullptr);
    ASSERT_NE(chart->Axis(1, 1), nullptr);
    EXPECT_EQ(chart->Axis(1, 1)->tickLabelFont.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(chart->Axis(2, 0), nullptr);
    // Any non-zero value such as 7 must be stored as plain 1.
    chart->SetHasDataLabels(7);
    EXPECT_EQ(chart->hasDataLabels, 1);
}

} // namespace
