// The Excel device on a recording workbook: texts into cells, borders from
// rules and boxes, pictures, finishing and saving.

#include "output/excel/exceldevice.h"

#include "recordingbook.h"

#include "platform/dc/dib.h"
#include "platform/dc/gdiobjects.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using excel::ExcelDevice;
using exceltest::RecordingBook;

namespace {

// A device on a recording workbook. The device owns the book, and book is only a view into it. The
// book writes to log, so log is declared first: members are destroyed in reverse order, and the
// log then outlives the book.
struct Device {
    QStringList log;
    RecordingBook *book = nullptr;
    std::unique_ptr<ExcelDevice> dc;

    // Opening leaves entries in the log, which are cleared so that a test sees only its own calls.
    // Tests that check the opening itself call OpenWorkbook a second time.
    explicit Device(EXCELDEVINFO info = {})
    {
        // Rows of 10 mm between the test pages' edges.
        if (info.ConvInfo.nCellStdHeight == 0)
            info.ConvInfo.nCellStdHeight = 100;
        // The raw pointer is taken before the move, because owned is empty afterwards.
        auto owned = std::make_unique<RecordingBook>(&log);
        book = owned.get();
        dc = std::make_unique<ExcelDevice>(std::move(owned));
        dc->OpenWorkbook(info);
        log.clear();
    }
    // A page whose grid has columns at 0, 100, 200, 300 and rows of 10 mm.
    void page(std::vector<RECT> rects = {})
    {
        // Three squares on a diagonal are enough: their corners give each column and row boundary
        // of a 3 by 3 grid.
        if (rects.empty())
            rects = {RECT{0, 0, 100, -100}, RECT{100, -100, 200, -200}, RECT{200, -200, 300, -300}};
        // The order matters: rectangles first, then the column grid, then the page. A rectangle
        // with a tag or a lock has to be added by the test before it calls page, so that it
        // belongs to the same grid.
        for (const RECT &r : rects)
            dc->AddGridRect(&r, 0, 0, 0, {}, 0, {});
        dc->BuildColumnGrid();
        dc->StartPage();
    }
    // Picks the entries of one kind in the order they were logged; the prefix edge takes all edge
    // numbers.
    QStringList lines(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : log)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
};

EXCELDEVINFO withNumberMode(int mode)
{
    EXCELDEVINFO info;
    info.ConvInfo.nNumberMode = mode;
    return info;
}

// In a sheet a text that starts with an equals sign would be read as a formula, so the value is
// stored with an asterisk in front.
TEST(ExcelText, FormulaLikeTextsAreKeptAsText)
{
    Device d;
    d.page();
    RECT r{0, 0, 100, -100};
    EXPECT_EQ(d.dc->DrawText(QStringLiteral("==合計"), &r, 0x20), 1);
    EXPECT_EQ(d.book->cells.value({0, 0}).value, QStringLiteral("*==合計"));
}

// All three rectangles lie in one row. The left text may run on over its neighbours and needs no
// merge, now or at the page end. The centred one needs the merged width to be centred in, so it
// merges at once.
TEST(ExcelText, OneLineLeftTextRunsOnCentredTextMerges)
{
    Device d;
    d.page({RECT{0, 0, 100, -100}, RECT{100, 0, 200, -100}, RECT{200, 0, 300, -100}});
    RECT r{0, 0, 300, -100};
    d.dc->DrawText(QStringLiteral("見出し"), &r, 0x20);
    EXPECT_TRUE(d.lines(QStringLiteral("merge")).isEmpty());
    d.dc->FinishSheetLayout();
    EXPECT_TRUE(d.lines(QStringLiteral("merge")).isEmpty()) << "one row: never merged";

    Device centred;
    centred.page({RECT{0, 0, 100, -100}, RECT{100, 0, 200, -100}, RECT{200, 0, 300, -100}});
    centred.dc->DrawText(QStringLiteral("見出し"), &r, 0x20 | 0x1);
    EXPECT_EQ(centred.lines(QStringLiteral("merge")), QStringList{QStringLiteral("merge 0,0-2,0")});
    EXPECT_EQ(centred.book->cells.value({0, 0}).hAlign, excel::HAlign::Centre);
}

// The second rectangle is 300 deep, so its 200 below the first boundary is split at -200 and the
// page has three rows. The word from -100 to -300 therefore covers rows 1 and 2 of column 1, and
// its merge waits for FinishSheetLayout.
TEST(ExcelText, NumbersMergeAtOnceWordsOverRowsAtPageEnd)
{
    Device d(withNumberMode(1));
    d.page({RECT{0, 0, 100, -100}, RECT{100, 0, 200, -300}});
    RECT wide{0, 0, 200, -100};
    d.dc->DrawText(QStringLiteral("1,234"), &wide, 0x20);
    EXPECT_EQ(d.lines(QStringLiteral("merge")), QStringList{QStringLiteral("merge 0,0-1,0")});
    EXPECT_EQ(d.book->cells.value({0, 0}).value, QStringLiteral("1234"));
    EXPECT_EQ(d.book->cells.value({0, 0}).numberFormat, QStringLiteral("#,##0;-#,##0"));
    d.log.clear();
    RECT tall{100, -100, 200, -300};
    d.dc->DrawText(QStringLiteral("ABC"), &tall, 0x20);
    EXPECT_TRUE(d.lines(QStringLiteral("merge")).isEmpty());
    d.dc->FinishSheetLayout();
    EXPECT_EQ(d.lines(QStringLiteral("merge")), QStringList{QStringLiteral("merge 1,1-1,2")});
}

// Modes 0 and 1 guess a number from the text, while mode 2 keeps 1,234 as it stands under the
// format @. Each case takes a new device, so no cell is left over from the one before.
TEST(ExcelText, ModesDecideValueAndFormat)
{
    struct Case {
        int mode;
        const char16_t *text, *value, *format;
    } cases[] = {{0, u"12.5%", u"0.125", u"0.0%"},  {1, u"12.5%", u"0.125", u"0.0%"},
                 {0, u"0123", u"0123", u"@"},       {2, u"1,234", u"1,234", u"@"},
                 {0, u"ABC", u"ABC", u""},          {1, u"-", u"-", u""}};
    for (const Case &c : cases) {
        Device d(withNumberMode(c.mode));
        d.page();
        RECT r{0, 0, 100, -100};
        d.dc->DrawText(QString::fromUtf16(c.text), &r, 0x20);
        const excel::CellText cell = d.book->cells.value({0, 0});
        EXPECT_EQ(cell.value, QString::fromUtf16(c.value)) << c.mode;
        EXPECT_EQ(cell.numberFormat, QString::fromUtf16(c.format)) << c.mode;
    }
}

// 32767 characters are the most an Excel cell holds. A rectangle that begins left of the first
// column, or has no height, is refused with 0.
TEST(ExcelText, LongTextsAreCutAndOutsideTextsDropped)
{
    Device d;
    d.page();
    RECT r{0, 0, 100, -100};
    d.dc->DrawText(QString(40000, u'x'), &r, 0);
    EXPECT_EQ(d.book->cells.value({0, 0}).value.size(), 32767);
    RECT outside{-10, 0, 100, -100};
    EXPECT_EQ(d.dc->DrawText(QStringLiteral("a"), &outside, 0), 0);
    RECT empty{0, -100, 100, -100};
    EXPECT_EQ(d.dc->DrawText(QStringLiteral("a"), &empty, 0), 0);
}

// The font height is in 0.1 mm: 254 are one inch, so 72 points. The colour has red in its low byte
// and reaches the cell as the same number. The flags ask for right, bottom and vertical text, and
// without the one-line flag 0x20 the text wraps.
TEST(ExcelText, FontAndAlignmentReachTheCell)
{
    Device d;
    d.page();
    LOGFONT font;
    font.lfHeight = 254;  // 72 points
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    const QString face = QStringLiteral("ＭＳ 明朝");
    std::copy(face.utf16(), face.utf16() + face.size(), font.lfFaceName);
    d.dc->SetFontRecord(font);
    d.dc->SetTextColor(0x0000FF);
    RECT r{0, 0, 100, -100};
    d.dc->DrawText(QStringLiteral("a"), &r, 0x2 | 0x8 | 0x1000);
    const excel::CellText cell = d.book->cells.value({0, 0});
    EXPECT_EQ(cell.fontPoints, 72);
    EXPECT_TRUE(cell.bold);
    EXPECT_TRUE(cell.italic);
    EXPECT_EQ(cell.fontName, face);
    EXPECT_EQ(cell.fontColour, 0x0000FFu);
    EXPECT_EQ(cell.hAlign, excel::HAlign::Right);
    EXPECT_EQ(cell.vAlign, excel::VAlign::Bottom);
    EXPECT_TRUE(cell.vertical);
    EXPECT_TRUE(cell.wrap);
}

// Edge 0 is the top, 1 the left and 2 the bottom of a cell range, and ranges are written column
// first. A rule between two rows is set on both of them, as bottom of the upper and top of the
// lower. At the outer boundaries one of the two rows does not exist, so one edge is left.
TEST(ExcelBorders, LevelRuleBordersRowsAboveAndBelow)
{
    Device d;
    d.page();
    d.dc->SelectStockObject(7);  // black pen
    d.dc->MoveTo(0, -100);
    d.dc->LineTo(300, -100, 2);
    EXPECT_EQ(d.lines(QStringLiteral("edge")),
              (QStringList{QStringLiteral("edge2 0,0-2,0 style 0 weight 1 colour 000000"),
                           QStringLiteral("edge0 0,1-2,1 style 0 weight 1 colour 000000")}));
    d.log.clear();
    d.dc->MoveTo(0, 0);
    d.dc->LineTo(300, 0, 2);
    EXPECT_EQ(d.lines(QStringLiteral("edge")),
              QStringList{QStringLiteral("edge0 0,0-2,0 style 0 weight 1 colour 000000")})
        << "the top boundary: only a top border";
    d.log.clear();
    d.dc->MoveTo(0, -300);
    d.dc->LineTo(300, -300, 2);
    EXPECT_EQ(d.lines(QStringLiteral("edge")),
              QStringList{QStringLiteral("edge2 0,2-2,2 style 0 weight 1 colour 000000")})
        << "the last boundary: only a bottom border";
    d.log.clear();
    // A vertical rule on the first boundary has no column to its left, so it gives only the left
    // edge of column 0 over all three rows.
    d.dc->MoveTo(0, 0);
    d.dc->LineTo(0, -300, 2);
    EXPECT_EQ(d.lines(QStringLiteral("edge")),
              QStringList{QStringLiteral("edge1 0,0-0,2 style 0 weight 1 colour 000000")});
    d.log.clear();
    d.dc->MoveTo(0, 0);
    d.dc->LineTo(300, -300, 2);
    EXPECT_TRUE(d.lines(QStringLiteral("edge")).isEmpty()) << "slanted lines draw nothing";
}

// 200 by 200 units cover columns 0 to 1 and rows 0 to 1. The checks compare the ends of the four
// edge entries, so the order of the sides is left open. Pen and brush work apart: a hollow brush
// leaves the edges without a fill, a null pen the fill without edges.
TEST(ExcelBorders, RectanglesGiveEdgesAndFills)
{
    Device d;
    d.page();
    CPen red(PS_DASH, 3, 0x0000FF);
    d.dc->SelectPen(&red);
    d.dc->SelectStockObject(5);  // hollow brush
    RECT r{0, 0, 200, -200};
    d.dc->RectangleRect(&r);
    const QStringList edges = d.lines(QStringLiteral("edge"));
    ASSERT_EQ(edges.size(), 4);
    for (const QString &e : edges)
        EXPECT_TRUE(e.endsWith(QStringLiteral("0,0-1,1 style -4115 weight 1 colour 0000ff")))
            << e.toStdString();
    EXPECT_TRUE(d.lines(QStringLiteral("fill")).isEmpty());

    d.log.clear();
    d.dc->SelectStockObject(8);  // null pen
    d.dc->SelectStockObject(1);  // light grey brush
    d.dc->RectangleRect(&r);
    EXPECT_TRUE(d.lines(QStringLiteral("edge")).isEmpty());
    EXPECT_EQ(d.lines(QStringLiteral("fill")),
              QStringList{QStringLiteral("fill 0,0-1,1 pattern 0 colour cccccc")});
}

// With the null pen the ellipse is refused although a brush is selected; only the pen changes
// before the second call.
TEST(ExcelShapes, EllipsesNeedAPenAndPicturesAnchorAtCells)
{
    Device d;
    d.page();
    d.dc->SelectStockObject(8);
    d.dc->SelectStockObject(4);
    RECT r{110, -110, 200, -200};
    EXPECT_EQ(d.dc->EllipseRect(&r), 0);
    d.dc->SelectStockObject(7);
    EXPECT_EQ(d.dc->EllipseRect(&r), 1);
    // The ellipse starts 10 units inside cell 1,1, which is 2.8 points and is logged as 3. Its
    // width of 90 units is 25.5 points, logged as 26, and the height comes out one point larger.
    EXPECT_EQ(d.lines(QStringLiteral("ellipse")),
              QStringList{QStringLiteral("ellipse 1,1 +3,3 26x27")});

    // The image is 4 by 2 pixels, but the logged size follows the destination of 100 by 100 units.
    // Its corner lies on a cell corner, so the offset is 0.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray dib = platform::imageToPackedDib(image);
    const RECT dest{100, -100, 200, -200};
    d.dc->StretchDIBitsCell(nullptr, &dest, &dest, dib, CLR_INVALID);
    EXPECT_EQ(d.lines(QStringLiteral("picture")),
              QStringList{QStringLiteral("picture 1,1 +0,0 28x29 dib 1")});
}

// Each page has three rows, so the second begins at row 3 and the third at row 6, counted from 0.
// No break is set at 9, as no page follows there. The row base moves on by a page's rows each time
// the layout is finished.
TEST(ExcelFinish, PageBreaksAboveLaterPagesAndRowBases)
{
    EXCELDEVINFO info;
    info.nPageBreakOutput = 1;
    Device d(info);
    for (int page = 0; page < 3; ++page) {
        d.page();
        d.dc->FinishSheetLayout();
    }
    d.dc->FinishWorkbook();
    EXPECT_EQ(d.lines(QStringLiteral("break")),
              (QStringList{QStringLiteral("break 3"), QStringLiteral("break 6")}));
    EXPECT_EQ(d.dc->rowBase(), 9);
    EXPECT_EQ(d.book->heights.size(), 9);
    // Each finished page's rows are handed over: the workbook need not hold them.
    EXPECT_EQ(d.lines(QStringLiteral("finished")),
              (QStringList{QStringLiteral("finished 3"), QStringLiteral("finished 6"),
                           QStringLiteral("finished 9")}));
}

// Runs whose finished rows are still read (chart data) or drawn on again
// (sticker layouts keep their grid) hand none over.
TEST(ExcelFinish, ChartAndStickerRunsKeepTheirRows)
{
    EXCELDEVINFO charts;
    charts.nChartCount = 1;
    EXCELDEVINFO stickers;
    stickers.nLayoutMode = 1;
    for (const EXCELDEVINFO &info : {charts, stickers}) {
        Device d(info);
        d.page();
        d.dc->FinishSheetLayout();
        EXPECT_TRUE(d.lines(QStringLiteral("finished")).isEmpty());
    }
}

// The same tag is registered on both pages and must give a single name, at cell 1,1 of the first.
// In the logged text the second corner is -1,-1, which puts two hyphens in a row.
TEST(ExcelFinish, NamesAreGivenWhereATagIsFirstMet)
{
    Device d;
    for (int page = 0; page < 2; ++page) {
        const RECT tagged{100, -100, 200, -200};
        d.dc->AddGridRect(&tagged, 0, 0, 0, {}, 0, QStringLiteral("total"));
        d.page();
        d.dc->FinishSheetLayout();
    }
    EXPECT_EQ(d.lines(QStringLiteral("name")),
              QStringList{QStringLiteral("name total sheet 0 1,1--1,-1")});
}

// The 1 passed to AddGridRect marks the rectangle as locked. With protection on and no password
// given, the sheet gets a generated one of more than 10 characters; a given password is passed on
// unchanged, even on a page without a locked rectangle.
TEST(ExcelFinish, LockedCellsAndARandomPasswordWithoutOne)
{
    EXCELDEVINFO info;
    info.nProtect = 1;
    Device d(info);
    const RECT locked{100, -100, 200, -200};
    d.dc->AddGridRect(&locked, 0, 0, 0, {}, 1, {});
    d.page();
    d.dc->FinishSheetLayout();
    EXPECT_EQ(d.lines(QStringLiteral("lock")), QStringList{QStringLiteral("lock 1,1")});
    EXPECT_EQ(d.lines(QStringLiteral("protect")).size(), 1);
    EXPECT_GT(d.book->lastPassword.size(), 10);

    info.szSheetPassword = QStringLiteral("secret");
    Device given(info);
    given.page();
    given.dc->FinishSheetLayout();
    EXPECT_EQ(given.book->lastPassword, QStringLiteral("secret"));
}

// The workbook is opened again with the settings, so the entries made while opening stay in the
// log. The header is written at that point, the page setup only once the workbook is finished. Top
// 28 is the raised 1 cm, and left 12 is the default of an unset margin.
TEST(ExcelFinish, PageSetupFromTheSettings)
{
    EXCELDEVINFO info;
    info.szPaperName = QStringLiteral("A3");
    info.nOrientation = 1;
    info.ConvInfo.szHeaderCenter = QStringLiteral("&[ページ番号]/&[総ページ数]");
    info.ConvInfo.dMarginTop = 5;  // 0.5 cm, raised to 1 cm under a header
    Device d;
    d.dc->OpenWorkbook(info);
    EXPECT_TRUE(d.log.contains(QStringLiteral("headerfooter 1 &P/&N")));
    d.page();
    d.dc->FinishSheetLayout();
    d.dc->FinishWorkbook();
    EXPECT_EQ(d.lines(QStringLiteral("pagesetup")),
              QStringList{QStringLiteral("pagesetup paper 0 top 28 left 12 landscape 1")});
}

// The proposed name loses its folders first and then everything from the first point on. In the
// other order the path with y.v1 would give y instead of z. Square brackets refuse a path even
// when they stand in a folder name.
TEST(ExcelSave, ProposedNamesAndRefusedPaths)
{
    EXPECT_EQ(ExcelDevice::DefaultFileName(QStringLiteral("請求書.form.qvf")),
        QStringLiteral("請求書.xlsx"));
    EXPECT_EQ(
        ExcelDevice::DefaultFileName(QStringLiteral("../../etc/a.b")), QStringLiteral("a.xlsx"));
    EXPECT_EQ(ExcelDevice::DefaultFileName(QStringLiteral("C:\\x\\y.v1\\z.qvf")),
        QStringLiteral("z.xlsx"));
    EXPECT_FALSE(ExcelDevice::IsValidExcelFileName(QStringLiteral("C:\\[old]\\out.xlsx")));

    QTemporaryDir dir;
    EXCELDEVINFO info;
    QStringList messages;
    QStringList offered;
    const QString good = dir.filePath(QStringLiteral("out.xlsx"));
    // The first answer is refused and the second accepted, so one save call runs through the
    // question twice. The callbacks refer to these lists, so refilling them later changes what the
    // second device is told.
    QStringList answers{dir.filePath(QStringLiteral("[bad].xlsx")), good};
    info.chooseSavePath = [&](const QString &proposed) {
        offered << proposed;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    info.showMessage = [&](const QString &text) { messages << text; };
    Device d;
    d.dc->OpenWorkbook(info);
    EXPECT_EQ(d.dc->SaveXlsx(QStringLiteral("請求書.form.qvf")), 1);
    EXPECT_EQ(offered.first(), QStringLiteral("請求書.xlsx"));
    EXPECT_EQ(messages,
        QStringList {
            QStringLiteral("保存できません、ファイル名に不正な文字が含まれていませんか。") });
    EXPECT_EQ(d.dc->GetFileName(), good);

    // A failed save tells the user and asks again; cancelling then gives 0.
    Device failing;
    failing.book->failSave = true;
    messages.clear();
    // One answer only: after the failed save the next question gets an empty path, which counts as
    // cancelling and brings no further message.
    answers = QStringList{good};
    failing.dc->OpenWorkbook(info);
    EXPECT_EQ(failing.dc->SaveXlsx(QStringLiteral("a")), 0);
    EXPECT_EQ(messages, QStringList { QStringLiteral("保存できません、使用中では有りませんか。") });
}

// Pages that run past the sheet's last row would lose cells: the workbook is
// refused with a message instead of being saved without them.
TEST(ExcelSave, PagesPastTheSheetsLastRowAreRefused)
{
    // Both sides of the limit: two pages need 6 of the 8 rows, three would need 9. The refusal
    // must come before the user is asked for a path, which the count of questions shows.
    for (int pages : {2, 3}) {
        QTemporaryDir dir;
        EXCELDEVINFO info;
        QStringList messages;
        int asked = 0;
        info.chooseSavePath = [&](const QString &) {
            ++asked;
            return dir.filePath(QStringLiteral("out.xlsx"));
        };
        info.showMessage = [&](const QString &text) { messages << text; };
        Device d(info);
        d.dc->SetSheetRows(8);  // three rows a page: two pages fit, three do not
        for (int p = 0; p < pages; ++p) {
            d.page();
            d.dc->FinishSheetLayout();
        }
        d.dc->FinishWorkbook();
        const bool fits = pages == 2;
        EXPECT_EQ(d.dc->SaveXlsx(QStringLiteral("a")), fits ? 1 : 0) << pages;
        EXPECT_EQ(asked, fits ? 1 : 0) << pages;
        EXPECT_EQ(messages, fits ? QStringList{}
                                 : QStringList{QStringLiteral(
                                       "保存できません、出力がシートの最大行数（8行）を超えています。")})
            << pages;
    }
}

// A sheet-per-page run with more pages than a workbook has sheets would write
// the later pages over the last sheet: the workbook is refused instead.
TEST(ExcelSave, PagesPastTheLastSheetAreRefused)
{
    // The loop starts at 1, so 256 pages make 255 new sheets beside the first. No page is drawn,
    // as the number of sheets alone decides.
    for (int pages : {256, 257}) {
        QTemporaryDir dir;
        EXCELDEVINFO info;
        info.nSheetPerPage = 1;
        QStringList messages;
        info.chooseSavePath = [&](const QString &) {
            return dir.filePath(QStringLiteral("out.xlsx"));
        };
        info.showMessage = [&](const QString &text) { messages << text; };
        Device d(info);
        // The first sheet is the workbook's own; each later page begins one.
        for (int p = 1; p < pages; ++p)
            d.dc->BeginSheet(info);
        const bool fits = pages == 256;
        EXPECT_EQ(d.dc->SaveXlsx(QStringLiteral("a")), fits ? 1 : 0) << pages;
        EXPECT_EQ(messages, fits ? QStringList{}
                                 : QStringList{QStringLiteral(
                                       "保存できません、出力がシートの最大数（256枚）を超えています。")})
            << pages;
    }
}

// Two chart sheets and the data sheet make three, and the last is selected for output. A sheet
// begun for a later page must get its footer again, since headers and footers belong to a single
// sheet. The log is cleared after opening so the whole of it, with its order, can be compared.
TEST(ExcelSheets, ChartSheetsInFrontAndSheetPerPage)
{
    EXCELDEVINFO info;
    info.nChartCount = 2;
    Device d;
    d.dc->OpenWorkbook(info);
    EXPECT_EQ(d.book->sheetCount(), 3);
    EXPECT_TRUE(d.log.contains(QStringLiteral("select 3")));

    EXCELDEVINFO perPage;
    perPage.nSheetPerPage = 1;
    perPage.ConvInfo.szFooterCenter = QStringLiteral("&[ページ番号]");
    Device p;
    p.dc->OpenWorkbook(perPage);
    p.log.clear();
    p.dc->BeginSheet(perPage);
    EXPECT_EQ(p.log, (QStringList{QStringLiteral("addSheet"), QStringLiteral("select 1"),
                                  QStringLiteral("headerfooter 4 &P")}));
}

} // namespace
