// Saving the workbook: the package's parts and their order, well-formed XML
// carrying the values, styles, drawings, deterministic bytes, safe replacing,
// and a spreadsheet program reading the file back where one is installed.

#include "output/excel/xlsmodel.h"
#include "xlstesting.h"

#include "engine/device/dibhelpers.h"
#include "engine/base/sinks/deterministic.h"
#include "tests/support/officeprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace output::excel;
using xlstesting::attributes;
using xlstesting::texts;

namespace {

// Every test starts from a new workbook with its first sheet, fills it through the model's calls,
// saves it into a temporary folder of its own and then checks the package that was read back. The
// checks look at the written parts themselves. Only the last two tests hand the file to another
// program.
class XlsSave : public ::testing::Test
{
protected:
    // Fixed output is what lets the tests compare exact values, such as the creation time
    // 2000-01-01T00:00:00Z, and whole files byte for byte.
    void SetUp() override { output::setDeterministicOutput(true); }
    // The setting lives outside the fixture, so it is cleared here to keep it from reaching tests
    // that run later in the same process.
    void TearDown() override { output::setDeterministicOutput(std::nullopt); }

    // The order of these members matters: book is made from app and sheet from book, and members
    // are initialised in the order they are declared. The fixture never deletes the two pointers.
    XlsApplication app;
    XlsWorkbook *book = app.Workbooks.Add(0);
    XlsWorksheet *sheet = book->Worksheets.Item(1);
    QTemporaryDir dir;

    // Saves the book, reads the file back from disk and parses each XML part, so every test that
    // calls this also checks well-formedness. The checks are EXPECTs: after a failure the test
    // goes on with whatever was read.
    xlstesting::ZipContents save(const QString &name = QStringLiteral("out.xlsx"))
    {
        const QString path = dir.filePath(name);
        EXPECT_EQ(book->SaveAs(path), 0) << book->LastError().toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        xlstesting::ZipContents zip = xlstesting::readZip(file.readAll());
        EXPECT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
        for (const QString &part : zip.order) {
            // Pictures are binary, so only the parts ending in .xml or .rels go through the XML
            // parser.
            if (part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels"))) {
                EXPECT_EQ(xlstesting::xmlError(zip.bytes[part]), QString())
                    << part.toStdString();
            }
        }
        return zip;
    }

    // A small invoice-like sheet: values, a merged title, borders and fills.
    void fillSheet()
    {
        sheet->UsedColumns = 4;
        // This covers columns A to E, one more than UsedColumns, and the saved sheet is expected
        // to list all five widths. CellName takes the column first and counts from 0, while
        // SetValue takes the row first and counts from 1.
        for (int c = 0; c < 5; ++c) {
            XlsRange *r = sheet->Range(CellName(c, 0));
            r->PendingColumnWidth = 12.5f;
        }
        XlsRange *r = sheet->RangeArea(QStringLiteral("A1"), QStringLiteral("C1"));
        r->MergePending = 1;
        r->HorizontalAlignment = 1;
        r->Font.bold = 1;
        r->Font.size = 14;
        // The angle brackets and the ampersand are there to make the writer escape cell text.
        sheet->Cells.SetValue(1, 1, QStringLiteral("請求書 <御中> & 控"));
        // The values are given as text, and the kind of cell follows from how they look: "1,234"
        // is saved as the number 1234, "12.5%" as 0.125 and "\1,500" as 1500, each with a matching
        // number format. "0123" stays text, so its leading zero survives.
        sheet->Cells.SetValue(3, 1, QStringLiteral("1,234"));
        sheet->Cells.SetValue(3, 2, QStringLiteral("12.5%"));
        sheet->Cells.SetValue(3, 3, QStringLiteral("0123"));
        sheet->Cells.SetValue(3, 4, QStringLiteral("\\1,500"));
        // The area includes row 4, which has no values. Its cells A4 to D4 must still be written
        // because they carry borders and a fill.
        r = sheet->RangeArea(QStringLiteral("A3"), QStringLiteral("D4"));
        r->SetAllEdges(0, 1);
        // Red is in the lowest byte: 0x00FFFF has red FF, green FF and blue 00, which is yellow
        // and appears in the styles as FFFFFF00.
        r->Interior.colour = 0x00FFFF;
        r->Interior.SetPattern(0);
        sheet->Range(QStringLiteral("A1"));
        sheet->PageSetup.paperKind = 1;
        sheet->PageSetup.CenterHeader = QStringLiteral("&P/&N");
        sheet->PageSetup.leftMargin = 28.35;
        // The 2 counts rows from 0, so the name is written as Sheet1!$A$3.
        book->AddName(QStringLiteral("合計"), 0, 0, 2, -1, 0);
    }

    // The invoice sheet with a picture and a shape, saved as invoice.xlsx.
    void saveInvoice()
    {
        fillSheet();
        // AddPicture takes no cell, so this call is what names the place, and it has to come
        // first. SetLastAnchor then applies to the picture or shape just added, so it must follow
        // directly after each one.
        sheet->Range(QStringLiteral("B6"));
        sheet->Pictures()->AddPicture(redDib(8, 8), -1);
        sheet->Pictures()->SetLastAnchor(0, 0, 30, 30);
        sheet->Shapes()->AddShape(3, 6, 0, 1, 0, -1);
        sheet->Shapes()->SetLastAnchor(0, 0, 40, 20);
        save(QStringLiteral("invoice.xlsx"));
    }

    // Builds a bitmap of one colour from tightly packed pixels of three bytes, the first of which
    // is 0xFF. An 8 by 8 picture takes 192 bytes, with no padding at the row ends. Equal sizes
    // give equal bytes, which the test for shared image parts relies on.
    static QByteArray redDib(int width, int height)
    {
        QByteArray pixels(width * height * 3, 0);
        for (int i = 0; i < width * height; ++i)
            pixels[i * 3] = char(0xFF);
        QByteArray dib;
        MakeRgbDib(&dib, width, height, reinterpret_cast<const BYTE *>(pixels.constData()),
                   width, height, 3, 1);
        return dib;
    }
};

TEST_F(XlsSave, OneSheetIsTenPartsInOrder)
{
    sheet->Cells.SetValue(1, 1, QStringLiteral("x"));
    const auto zip = save();
    // The lists are compared as a whole, so a part that is added, dropped or moved fails the test.
    const QStringList expected = {
        "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "_rels/.rels",
        "docProps/app.xml", "docProps/core.xml", "xl/_rels/workbook.xml.rels",
        "xl/theme/theme1.xml", "[Content_Types].xml", "xl/workbook.xml"};
    EXPECT_EQ(zip.order, expected);
    const QByteArray &rels = zip.bytes.at(QStringLiteral("xl/_rels/workbook.xml.rels"));
    // This list and the targets below pair up by position: rId2 is the theme, rId1 the sheet, rId4
    // the shared strings and rId3 the styles. The ids therefore do not follow the order in which
    // the entries are written.
    EXPECT_EQ(attributes(rels, "Relationship", "Id"),
              QStringList({"rId2", "rId1", "rId4", "rId3"}));
    EXPECT_EQ(attributes(rels, "Relationship", "Target"),
              QStringList({"theme/theme1.xml", "worksheets/sheet1.xml", "sharedStrings.xml",
                           "styles.xml"}));
    const QByteArray &types = zip.bytes.at(QStringLiteral("[Content_Types].xml"));
    // Without pictures or shapes the content types must not mention them.
    EXPECT_FALSE(types.contains("image/png"));
    EXPECT_FALSE(types.contains("drawing"));
    const QByteArray &core = zip.bytes.at(QStringLiteral("docProps/core.xml"));
    EXPECT_EQ(texts(core, "created"), QStringList({"2000-01-01T00:00:00Z"}));
    EXPECT_EQ(texts(core, "modified"), texts(core, "created"));
}

TEST_F(XlsSave, JapaneseNamesAndZipVersionsAsWritten)
{
    sheet->Cells.SetValue(1, 1, QStringLiteral("x"));
    const auto zip = save();
    // The built-in cell style and the theme carry their Japanese names as
    // UTF-8 characters.
    EXPECT_EQ(attributes(zip.bytes.at(QStringLiteral("xl/styles.xml")), "cellStyle", "name"),
              QStringList({QStringLiteral("標準")}));
    // The raw bytes are searched because a parser would turn a numeric character reference into
    // the same text. Only this check shows that the name is stored as UTF-8.
    EXPECT_TRUE(zip.bytes.at(QStringLiteral("xl/styles.xml")).contains("name=\"\xE6\xA8\x99\xE6\xBA\x96\""));
    EXPECT_EQ(attributes(zip.bytes.at(QStringLiteral("xl/theme/theme1.xml")), "theme", "name"),
              QStringList({QStringLiteral("Office テーマ")}));

    // Every central header: version made by 20, version needed 20; every local
    // header: version needed 20.
    QFile file(dir.filePath(QStringLiteral("out.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The end record closes the archive, so the search runs backwards. It gives the number of
    // entries at offset 10 and the start of the central directory at offset 16.
    const qsizetype eocd = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(eocd, 0);
    const int count = int(xlstesting::le(bytes, eocd + 10, 2));
    EXPECT_EQ(count, 10);
    qsizetype at = qsizetype(xlstesting::le(bytes, eocd + 16, 4));
    for (int i = 0; i < count; ++i) {
        // An ASSERT, because a wrong step would make all later reads meaningless.
        ASSERT_EQ(xlstesting::le(bytes, at, 4), 0x02014B50u);
        EXPECT_EQ(xlstesting::le(bytes, at + 4, 2), 20u) << "made by, entry " << i;
        EXPECT_EQ(xlstesting::le(bytes, at + 6, 2), 20u) << "needed, entry " << i;
        // The central header holds the offset of the entry's local header, whose own version field
        // is checked next.
        const qsizetype local = xlstesting::le(bytes, at + 42, 4);
        EXPECT_EQ(xlstesting::le(bytes, local + 4, 2), 20u) << "local needed, entry " << i;
        // A central header is 46 fixed bytes followed by the name, the extra field and the
        // comment. Their three lengths must be added to reach the next header.
        at += 46 + xlstesting::le(bytes, at + 28, 2) + xlstesting::le(bytes, at + 30, 2)
              + xlstesting::le(bytes, at + 32, 2);
    }
}

TEST_F(XlsSave, PartsCarryValuesStylesAndLayout)
{
    fillSheet();
    const auto zip = save();
    const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    // B1 and C1 lie under the merged title and have neither a value nor a cell element here. Row 2
    // is absent as well.
    EXPECT_EQ(attributes(ws, "c", "r"),
              QStringList({"A1", "A3", "B3", "C3", "D3", "A4", "B4", "C4", "D4"}));
    const QStringList values = texts(ws, "v");
    // The five values belong to A1 and to A3 to D3. Entries 0 and 3 are text cells, which hold an
    // index into the shared strings and not their text, so only the three numbers are compared
    // here.
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values[1], QStringLiteral("1234"));
    EXPECT_EQ(values[2], QStringLiteral("0.125"));
    EXPECT_EQ(values[4], QStringLiteral("1500"));
    EXPECT_EQ(attributes(ws, "mergeCell", "ref"), QStringList({"A1:C1"}));
    EXPECT_EQ(attributes(ws, "pageSetup", "paperSize"), QStringList({"9"}));
    // The centre section is marked by the &C that the writer puts before the given text.
    EXPECT_EQ(texts(ws, "oddHeader"), QStringList({"&C&P/&N"}));
    // The text lies slightly above 28.35 / 72 = 0.39375, so this check pins the exact factor and
    // rounding of the conversion.
    EXPECT_EQ(attributes(ws, "pageMargins", "left"), QStringList({"0.393753"}));
    EXPECT_EQ(attributes(ws, "col", "width").size(), 5);

    const QByteArray &sst = zip.bytes.at(QStringLiteral("xl/sharedStrings.xml"));
    // Only the title and "0123" are shared strings. The other three entries became numbers and
    // must not appear here.
    EXPECT_EQ(texts(sst, "t"), QStringList({"請求書 <御中> & 控", "0123"}));
    EXPECT_EQ(attributes(sst, "sst", "count"), QStringList({"2"}));

    const QByteArray &styles = zip.bytes.at(QStringLiteral("xl/styles.xml"));
    const QStringList codes = attributes(styles, "numFmt", "formatCode");
    EXPECT_TRUE(codes.contains("#,##0;-#,##0"));
    EXPECT_TRUE(codes.contains("0.0%"));
    EXPECT_TRUE(codes.contains("\"\\\"#,##0;\"\\\"-#,##0"));
    EXPECT_TRUE(attributes(styles, "left", "style").contains("thin"));
    EXPECT_TRUE(attributes(styles, "fgColor", "rgb").contains("FFFFFF00"));

    const QByteArray &wb = zip.bytes.at(QStringLiteral("xl/workbook.xml"));
    EXPECT_EQ(attributes(wb, "definedName", "name"), QStringList({"合計"}));
    EXPECT_EQ(texts(wb, "definedName"), QStringList({"Sheet1!$A$3"}));
}

TEST_F(XlsSave, CellFormatIdsPointIntoTheWrittenLists)
{
    fillSheet();
    const auto zip = save();
    const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray &styles = zip.bytes.at(QStringLiteral("xl/styles.xml"));
    // A missing count attribute reads as 0, which makes the index checks below fail instead of
    // passing unnoticed. Ids count from 0, so each must be strictly less than its count.
    const int xfs = attributes(styles, "cellXfs", "count").value(0).toInt();
    // Every xf but the one cell style lists a cell format.
    EXPECT_EQ(xfs + 1, attributes(styles, "xf", "xfId").size());
    for (const QString &s : attributes(ws, "c", "s"))
        EXPECT_LT(s.toInt(), xfs);
    const int fonts = attributes(styles, "fonts", "count").value(0).toInt();
    const int borders = attributes(styles, "borders", "count").value(0).toInt();
    const int fills = attributes(styles, "fills", "count").value(0).toInt();
    for (const QString &f : attributes(styles, "xf", "fontId"))
        EXPECT_LT(f.toInt(), fonts);
    for (const QString &b : attributes(styles, "xf", "borderId"))
        EXPECT_LT(b.toInt(), borders);
    for (const QString &f : attributes(styles, "xf", "fillId"))
        EXPECT_LT(f.toInt(), fills);
}

// Merges of plain cell names are written from their corners; a reference
// given otherwise is written as given, in the merges' order.
TEST_F(XlsSave, MergesAreWrittenAsGivenInTheirOrder)
{
    // The numbers are the first column and row, then the last column and row, all from 0: 0, 5, 1,
    // 5 becomes A6:B6.
    sheet->AddMergedArea({QString(), 0, 5, 1, 5});
    // The corners alone would give D9:E9. The dollar signs in the result show that the given text
    // wins.
    sheet->AddMergedArea({QStringLiteral("$D$9:E9"), 3, 8, 4, 8});
    // Column 27 is AB, and row 1048575 becomes 1048576, the last row a sheet can have.
    sheet->AddMergedArea({QString(), 27, 1048575, 28, 1048575});
    sheet->Cells.SetValue(1, 1, QStringLiteral("x"));
    const auto zip = save();
    const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(attributes(ws, "mergeCell", "ref"),
              QStringList({"A6:B6", "$D$9:E9", "AB1048576:AC1048576"}));
}

TEST_F(XlsSave, ProtectionLockedCellsAndPaperCodes)
{
    sheet->Cells.SetValue(1, 1, QStringLiteral("x"));
    XlsRange *r = sheet->Range(QStringLiteral("B2"));
    r->Locked = 1;
    sheet->Range(QStringLiteral("A1"));
    sheet->Protect(QStringLiteral("password"));
    const struct {
        int kind;
        const char *code;
    } papers[] = {{0, "8"}, {1, "9"}, {5, "1"}, {6, "5"}, {8, "17"}, {42, "1"}};
    // The same book is saved six times, each time to its own file. Password, permissions and
    // styles must come out the same every time, so saving may not pile up entries in the model.
    for (const auto &p : papers) {
        sheet->PageSetup.paperKind = p.kind;
        const auto zip = save(QStringLiteral("p%1.xlsx").arg(p.kind));
        const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_EQ(attributes(ws, "pageSetup", "paperSize"), QStringList({p.code})) << p.kind;
        // The file holds a 16-bit hash of the password as four hex digits, not the password
        // itself.
        EXPECT_EQ(attributes(ws, "sheetProtection", "password"), QStringList({"83AF"}));
        EXPECT_EQ(attributes(ws, "sheetProtection", "formatCells"), QStringList({"0"}));
        const QByteArray &styles = zip.bytes.at(QStringLiteral("xl/styles.xml"));
        EXPECT_EQ(attributes(styles, "protection", "locked").size(), 2);
    }
}

TEST_F(XlsSave, RuledRowsBelowTheLastValueKeepTheirLines)
{
    sheet->UsedColumns = 3;
    sheet->Cells.SetValue(1, 1, QStringLiteral("x"));
    XlsRange *r = sheet->RangeArea(QStringLiteral("A5"), QStringLiteral("C6"));
    r->SetAllEdges(0, 2);
    sheet->Range(QStringLiteral("A1"));
    const auto zip = save();
    const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    // Rows 2 to 4 have neither values nor lines and are left out, while rows 5 and 6 are kept for
    // their borders alone.
    EXPECT_EQ(attributes(ws, "row", "r"), QStringList({"1", "5", "6"}));
    EXPECT_EQ(attributes(ws, "c", "r"), QStringList({"A1", "A5", "B5", "C5", "A6", "B6", "C6"}));
}

TEST_F(XlsSave, ControlCharactersAndMarkupStayValid)
{
    // The literal is split after \x01 because the b that follows is a hex digit and would
    // otherwise be read as part of the escape.
    sheet->Cells.SetValue(1, 1, QStringLiteral("a\x01" "b\x1F<&>\"'"));
    sheet->PageSetup.LeftFooter = QStringLiteral("<社名> & \"部\"");
    XlsRange *r = sheet->Range(QStringLiteral("A2"));
    r->Font.name = QStringLiteral("Font <&> \"x\"");
    sheet->Cells.SetValue(2, 1, QStringLiteral("y"));
    const auto zip = save();
    const QByteArray &sst = zip.bytes.at(QStringLiteral("xl/sharedStrings.xml"));
    // XML 1.0 cannot hold these control characters even as references, so each is written as
    // _xHHHH_: 0x1F becomes _x001F_. The markup characters come back unchanged once parsed.
    EXPECT_EQ(texts(sst, "t").value(0), QStringLiteral("a_x0001_b_x001F_<&>\"'"));
    const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(texts(ws, "oddFooter"), QStringList({"&L<社名> & \"部\""}));
    const QByteArray &styles = zip.bytes.at(QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(attributes(styles, "name", "val").contains("Font <&> \"x\""));
}

TEST_F(XlsSave, CellNamesPastTheSingleLettersAndFarRows)
{
    // Cells at the letter carries (Z to AA, ZZ to AAA) and far down the sheet:
    // the row element and each cell name as the A1 names give them.
    const struct {
        // The table must stay sorted by row and then by column, because the expected names are
        // taken from it in this order and compared with the order in the file.
        int row, column;  // 1-based
        const char *name;
    } cells[] = {{1, 26, "Z1"}, {1, 27, "AA1"}, {1, 702, "ZZ1"}, {1, 703, "AAA1"},
                 {12345, 1, "A12345"}, {12345, 28, "AB12345"}};
    // The used width reaches the farthest column in the table. 702 is 26 * 26 + 26, the last
    // two-letter name ZZ, so 703 is AAA.
    sheet->UsedColumns = 703;
    for (const auto &c : cells)
        sheet->Cells.SetValue(c.row, c.column, QStringLiteral("7"));
    const auto zip = save();
    const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    QStringList names;
    for (const auto &c : cells)
        names << QLatin1String(c.name);
    EXPECT_EQ(attributes(ws, "c", "r"), names);
    EXPECT_EQ(attributes(ws, "row", "r"), QStringList({"1", "12345"}));
    // Each span runs from the first to the last column written in that row.
    EXPECT_EQ(attributes(ws, "row", "spans"), QStringList({"26:703", "1:28"}));
    EXPECT_EQ(texts(ws, "v"), QStringList(6, QStringLiteral("7")));
}

TEST_F(XlsSave, PicturesAndShapesMakeOneDrawing)
{
    fillSheet();
    const QByteArray dib = redDib(8, 6);
    // The same bitmap on two pages: one image part, both pictures embed it.
    for (const char *cell : {"B6", "B40"}) {
        sheet->Range(QLatin1String(cell));
        ASSERT_TRUE(sheet->Pictures()->AddPicture(dib, -1));
        sheet->Pictures()->SetLastAnchor(2, 3, 40, 30);
    }
    sheet->Range(QStringLiteral("D6"));
    ASSERT_TRUE(sheet->Pictures()->AddPicture(redDib(3, 3), 0xFFFFFF));
    sheet->Shapes()->AddShape(1, 10, 2, 1, 0x0000FF, -1);
    sheet->Shapes()->SetLastAnchor(0, 0, 50, 20);
    // Data that is no bitmap is refused and leaves nothing behind: the book still has two images,
    // one for the repeated bitmap and one for the 3 by 3 one.
    EXPECT_FALSE(sheet->Pictures()->AddPicture(QByteArray("junk"), -1));
    EXPECT_EQ(book->images.size(), 2u);

    const auto zip = save();
    EXPECT_TRUE(zip.order.contains("xl/media/image1.png"));
    EXPECT_TRUE(zip.order.contains("xl/media/image2.png"));
    EXPECT_FALSE(zip.order.contains("xl/media/image3.png"));
    EXPECT_TRUE(zip.bytes.at("xl/media/image1.png").startsWith("\x89PNG"));
    const QByteArray &drawing = zip.bytes.at(QStringLiteral("xl/drawings/drawing1.xml"));
    // Both uses of the first bitmap point to the same relationship, and the other picture gets the
    // second.
    EXPECT_EQ(attributes(drawing, "blip", "r:embed"), QStringList({"rId1", "rId1", "rId2"}));
    EXPECT_EQ(attributes(drawing, "cNvPr", "id"), QStringList({"2", "3", "4", "5"}));
    // Ids start at 2 and the number in the name is one less than the id, so the fourth object has
    // id 5 and the name ends in 4.
    EXPECT_EQ(attributes(drawing, "cNvPr", "name").last(), QStringLiteral("円/楕円 4"));
    EXPECT_EQ(attributes(drawing, "prstDash", "val"), QStringList({"dash"}));
    // Sizes are written in EMU, 12700 to the point: the first picture's width of 40 gives 508000.
    EXPECT_EQ(attributes(drawing, "ext", "cx").value(0), QStringLiteral("508000"));
    const QByteArray &drels = zip.bytes.at(QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"));
    EXPECT_EQ(attributes(drels, "Relationship", "Target"),
              QStringList({"../media/image1.png", "../media/image2.png"}));
    const QByteArray &srels = zip.bytes.at(QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"));
    EXPECT_EQ(attributes(srels, "Relationship", "Target"),
              QStringList({"../drawings/drawing1.xml"}));
    const QByteArray &ws = zip.bytes.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    // The drawing is expected under rId2 although it is the only relationship of this sheet.
    EXPECT_EQ(attributes(ws, "drawing", "r:id"), QStringList({"rId2"}));
    const QByteArray &types = zip.bytes.at(QStringLiteral("[Content_Types].xml"));
    EXPECT_EQ(attributes(types, "Default", "Extension").value(0), QStringLiteral("png"));
    EXPECT_TRUE(attributes(types, "Override", "PartName").contains("/xl/drawings/drawing1.xml"));
}

TEST_F(XlsSave, DrawingNumbersSkipSheetsWithoutDrawings)
{
    // Each new sheet goes in front of the others, so the fixture's own sheet ends up as
    // sheet3.xml.
    XlsWorksheet *second = book->Worksheets.Add();
    XlsWorksheet *third = book->Worksheets.Add();
    // Order now: third, second, first.
    third->Shapes()->AddShape(0, 0, 0, 1, 0, -1);
    sheet->Shapes()->AddShape(0, 0, 0, 1, 0, -1);
    second->Cells.SetValue(1, 1, QStringLiteral("1"));
    const auto zip = save();
    EXPECT_TRUE(zip.order.contains("xl/drawings/drawing1.xml"));
    EXPECT_TRUE(zip.order.contains("xl/drawings/drawing2.xml"));
    // Only shapes: no drawing relationship part.
    EXPECT_FALSE(zip.order.contains("xl/drawings/_rels/drawing1.xml.rels"));
    // The middle sheet has no drawing and uses up no number, so sheet3 points to drawing2 and not
    // to drawing3.
    EXPECT_EQ(attributes(zip.bytes.at("xl/worksheets/_rels/sheet3.xml.rels"), "Relationship",
                         "Target"),
              QStringList({"../drawings/drawing2.xml"}));
    const QByteArray &rels = zip.bytes.at(QStringLiteral("xl/_rels/workbook.xml.rels"));
    // With three sheets the sheets take rId1 to rId3, and the theme, styles and shared strings
    // move up to rId4, rId5 and rId6.
    EXPECT_EQ(attributes(rels, "Relationship", "Id"),
              QStringList({"rId4", "rId3", "rId2", "rId1", "rId6", "rId5"}));
    const QByteArray &views = zip.bytes.at(QStringLiteral("xl/worksheets/sheet2.xml"));
    EXPECT_TRUE(attributes(views, "sheetView", "tabSelected").value(0).isEmpty());
}

TEST_F(XlsSave, DeterministicSavesAreIdentical)
{
    fillSheet();
    sheet->Range(QStringLiteral("B6"));
    sheet->Pictures()->AddPicture(redDib(4, 4), -1);
    // Two saves of one book under different names must match in every byte, so neither the file
    // name, the clock nor an earlier save may leave a trace in the output.
    save(QStringLiteral("a.xlsx"));
    save(QStringLiteral("b.xlsx"));
    QFile a(dir.filePath("a.xlsx")), b(dir.filePath("b.xlsx"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(XlsSave, FailedSaveKeepsTheOldFile)
{
    sheet->Cells.SetValue(1, 1, QStringLiteral("x"));
    // The folder does not exist and saving does not create it. The caller gets -1 and a message in
    // LastError.
    EXPECT_EQ(book->SaveAs(dir.filePath("missing/out.xlsx")), -1);
    EXPECT_FALSE(book->LastError().isEmpty());
    // A folder in the way is refused and stays.
    QDir(dir.path()).mkdir("taken.xlsx");
    EXPECT_EQ(book->SaveAs(dir.filePath("taken.xlsx")), -1);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.xlsx")).isDir());
    // A package without any parts is refused too, and no empty file may be left at the target.
    XlsxPackage empty;
    EXPECT_EQ(empty.WriteZip(dir.filePath("empty.xlsx")), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.xlsx")));
}

// A python with openpyxl, or empty.
QString openpyxlPython()
{
    // The system's python is tried before the one on the search path. findExecutable gives an
    // empty string when it finds nothing, hence the check below.
    for (const QString &candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (candidate.isEmpty() || !QFileInfo::exists(candidate))
            continue;
        QProcess probe;
        probe.start(candidate, {"-c", "import openpyxl"});
        // All three conditions are needed: the wait fails when the program cannot start or hangs
        // for 30 seconds, and the exit code means something only after a normal exit.
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return candidate;
    }
    return {};
}

TEST_F(XlsSave, OpenpyxlReadsValuesFormatsMergesAndBorders)
{
    const QString python = openpyxlPython();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    saveInvoice();
    // The script's lines must start at the left margin, since Python reads their indentation.
    // defined_names is a mapping in some openpyxl releases and an object with a definedName list
    // in others, so both forms are handled.
    const char *script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
for ref in ("A1", "A3", "B3", "C3", "D3"):
    c = ws[ref]
    print(ref, type(c.value).__name__, c.value, c.number_format, c.border.left.style,
          c.fill.fgColor.rgb, c.font.b, sep="|")
print("merged", *[str(r) for r in ws.merged_cells.ranges], sep="|")
print("header", ws.oddHeader.center.text, sep="|")
print("paper", ws.page_setup.paperSize, sep="|")
names = wb.defined_names
items = names.items() if hasattr(names, "items") else [(n.name, n) for n in names.definedName]
print("names", *["%s=%s" % (k, v.attr_text) for k, v in items], sep="|")
)";
    QProcess run;
    run.start(python, {"-c", QString::fromUtf8(script), dir.filePath("invoice.xlsx")});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The lines follow the script's print order. Only A3 has a left border, because SetAllEdges
    // put none on the left of the inner cells B3 to D3. The numbers must come back as int or
    // float, and "0123" as str.
    const QStringList expected = {
        "A1|str|請求書 <御中> & 控|General|None|00000000|True",
        "A3|int|1234|#,##0;-#,##0|thin|FFFFFF00|False",
        "B3|float|0.125|0.0%|None|FFFFFF00|False",
        "C3|str|0123|@|None|FFFFFF00|False",
        "D3|int|1500|\"\\\"#,##0;\"\\\"-#,##0|None|FFFFFF00|False",
        "merged|A1:C1",
        "header|&P/&N",
        "paper|9",
        "names|合計=Sheet1!$A$3",
    };
    EXPECT_EQ(lines, expected);
}

// A spreadsheet program opens the file and shows the values as formatted.
TEST_F(XlsSave, SpreadsheetProgramReadsTheValues)
{
    // An absent program skips the test, so machines without an office suite still pass.
    const QString soffice = testsupport::OfficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    saveInvoice();
    QProcess run;
    // Working folder, profile and result all lie in the temporary folder and disappear with it.
    run.setWorkingDirectory(dir.path());
    // UTF-8, cells as shown.
    run.start(soffice, testsupport::OfficeArguments(dir.filePath("profile"))
                           + QStringList{"--convert-to",
                                         "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
                                         "true,true",
                                         "--outdir", dir.path(), dir.filePath("invoice.xlsx")});
    ASSERT_TRUE(run.waitForFinished(180000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QFile csv(dir.filePath("invoice.csv"));
    // The program can exit with 0 and still have written nothing. Only the known load message
    // leads to a skip, and any other missing result fails at the open below.
    if (!csv.exists() && run.readAllStandardError().contains("could not be loaded"))
        GTEST_SKIP() << "soffice cannot load spreadsheets here (no calc component)";
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Row 2 is empty but still yields a line of commas, so dropping empty lines does not shift the
    // indexes and entry 2 is row 3.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("請求書 <御中> & 控,,,"));
    // The cells appear as formatted, and those containing a comma are quoted: 1234 is shown as
    // "1,234".
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("\"1,234\",12.5%,0123,\"\\1,500\""));
}

} // namespace
