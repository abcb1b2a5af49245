// Runs checked from outside through formtool: each fixture folder under
// tests/data/run holds forms written as text, packed here, and their data;
// the PDF is read back with pdftotext and the pages are looked at as images.

#include "tests/support/formtoolrun.h"
#include "tests/support/pagepixels.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::RunFormtool;
using testsupport::UnpackRunFixture;

constexpr int kDpi = 100;

constexpr auto &pdfText = testsupport::PdfPageText;
constexpr auto &havePdfText = testsupport::HavePdfText;
constexpr auto &lines = testsupport::PageLines;

// Whether any pixel of the paper area (mm from the top-left corner) is ink.
bool inkIn(const QImage &image, double left, double top, double right, double bottom)
{
    return testsupport::inkIn(image, kDpi, left, top, right, bottom);
}

class FormtoolRuns : public ::testing::Test
{
protected:
    // Renders `form` of the fixture with `data` into out.pdf; the tool's
    // "pages: n" line is kept.
    bool renderPdf(const QString &form, const QString &data)
    {
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        const auto run = RunFormtool({QStringLiteral("--deterministic"), QStringLiteral("render"),
                                      dir.filePath(form), pdf, QStringLiteral("--data"),
                                      dir.filePath(data)});
        output = QString::fromUtf8(run.output);
        errors = run.errors;
        return run.exitCode == 0 && QFile::exists(pdf);
    }

    // The lines of the first page of `form` in fixture `folder`, drawn with
    // `data` (both named without their extension).
    QStringList firstPageLines(const QString &folder, const QString &form, const QString &data)
    {
        if (!UnpackRunFixture(folder, dir)
            || !renderPdf(form + QStringLiteral(".qvf"), data + QStringLiteral(".csv")))
            return {QStringLiteral("no run: ") + errors};
        return lines(pdfText(pdf, 1));
    }

    QImage renderPng(const QString &form, const QString &data, int page)
    {
        const QString png = dir.filePath(QStringLiteral("page%1.png").arg(page));
        const auto run = RunFormtool({QStringLiteral("render"), dir.filePath(form), png,
                                      QStringLiteral("--data"), dir.filePath(data),
                                      QStringLiteral("--page"), QString::number(page),
                                      QStringLiteral("--dpi"), QString::number(kDpi)});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return QImage(png);
    }

    QTemporaryDir dir;
    QString pdf;
    QString output;
    QString errors;
};

} // namespace

// A switch form's page is its stretch's form drawn as that form's own run:
// the caption at its size and the field with the stretch's last value.
TEST_F(FormtoolRuns, SwitchFormPagesDrawTheirFormWithTheirValues)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("switchform"), dir));
    ASSERT_TRUE(renderPdf(QStringLiteral("ctrl.qvf"), QStringLiteral("data.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 3")));
    const struct {
        int page;
        QStringList text;
    } expected[] = {
        {1, {QStringLiteral("FORM-A"), QStringLiteral("2")}},
        {2, {QStringLiteral("FORM-B"), QStringLiteral("3")}},
        {3, {QStringLiteral("FORM-A"), QStringLiteral("4")}},
    };
    for (const auto &page : expected)
        EXPECT_EQ(lines(pdfText(pdf, page.page)), page.text) << "page " << page.page;

    // The same page as an image: the caption's band and the value's band
    // hold ink, at the places a.qvf puts them (5 mm printable margin).
    const QImage first = renderPng(QStringLiteral("ctrl.qvf"), QStringLiteral("data.csv"), 1);
    ASSERT_FALSE(first.isNull());
    const QImage own = renderPng(QStringLiteral("a.qvf"), QStringLiteral("data.csv"), 1);
    EXPECT_TRUE(inkIn(first, 15, 15, 95, 25)) << "the caption";
    EXPECT_TRUE(inkIn(first, 15, 35, 95, 45)) << "the value";
    // The caption is as tall as in the form's own run.
    const auto inkRows = [](const QImage &image) {
        int rows = 0;
        for (int y = testsupport::pixelAt(15, kDpi); y <= testsupport::pixelAt(25, kDpi); ++y) {
            for (int x = testsupport::pixelAt(15, kDpi); x <= testsupport::pixelAt(95, kDpi);
                 ++x) {
                if (testsupport::isInk(image.pixel(x, y))) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    EXPECT_EQ(inkRows(first), inkRows(own));
}

// A multi-page form's pages alike: every group on both forms.
// A switch form none of whose forms can be opened has no page: drawing or
// printing it fails in one line and leaves no file (a PDF of no pages is no
// document, and a blank job is no print).
TEST_F(FormtoolRuns, ASwitchFormWhoseFormsAreMissingHasNothingToDrawOrPrint)
{
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("switchform"), dir));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("a.qvf"))));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("b.qvf"))));
    EXPECT_FALSE(renderPdf(QStringLiteral("ctrl.qvf"), QStringLiteral("data.csv")));
    EXPECT_TRUE(errors.contains(QStringLiteral("data.csv: the run has no pages\n")))
        << errors.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    const auto run = RunFormtool({QStringLiteral("print"), dir.filePath(QStringLiteral("ctrl.qvf")),
                                  QStringLiteral("--data"), dir.filePath(QStringLiteral("data.csv")),
                                  QStringLiteral("--pdf"), printed});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("the run has no pages\n")))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(printed));
}

// A page number placed by the table (position 1 or 2) stands just above the
// table's head as drawn (the form's origin lies 5 mm inside the paper; the
// head 20 mm below it), not at the form's top edge nor where it was designed.
TEST_F(FormtoolRuns, APageNumberPlacedByTheTableStandsAboveItsHead)
{
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("pagenumber"), dir));
    const QImage page = renderPng(QStringLiteral("table.qvf"), QStringLiteral("table.csv"), 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(inkIn(page, 5, 19.8, 100, 24.6)) << "the two numbers above the head";
    EXPECT_FALSE(inkIn(page, 0, 0, 209, 19)) << "nothing above them";
    EXPECT_FALSE(inkIn(page, 0, 280, 209, 296)) << "nothing where they were designed";
}

// Kinsoku: an opening bracket whose next character would not fit moves to the
// next line with it, with word wrap and in a text that breaks only at line
// ends alike; a one-line text keeps it where it is.
TEST_F(FormtoolRuns, AnOpeningBracketAtTheEdgeMovesDownUnlessTheTextIsOneLine)
{
    EXPECT_EQ(firstPageLines(QStringLiteral("kinsoku"), QStringLiteral("bracket"),
                             QStringLiteral("bracket")),
              (QStringList{QStringLiteral("あいう"), QStringLiteral("「えお"),
                           QStringLiteral("あいう"), QStringLiteral("「えお"),
                           QStringLiteral("あいう「えお")}));
}

// A table's drawing-time column macros read the rows on either side of their
// own: the first row has a row after it, the last none.
TEST_F(FormtoolRuns, TableRowMacrosReadTheRowsBeforeAndAfter)
{
    EXPECT_EQ(firstPageLines(QStringLiteral("rowmacros"), QStringLiteral("neighbours"),
                             QStringLiteral("neighbours")),
              (QStringList{QStringLiteral("code qty before after"), QStringLiteral("A 2 b a3"),
                           QStringLiteral("B 3 b2 a4"), QStringLiteral("C 4 b3 a")}));
}

// The HTML list form (the second "@HtmlConvInfo" value 1) lays a table's and a
// ladder's records out on one page without page breaks, and the page is as
// high as what was drawn on it; the same form paged keeps its pages.
TEST_F(FormtoolRuns, AnHtmlListFormIsOnePageHoldingEveryRecord)
{
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("htmllist"), dir));
    // The page blocks' heights and every placed element's bottom, in pt.
    struct Page {
        int blocks = 0;
        double height = 0;
        double lowest = 0;
    };
    const auto html = [this](const QString &name, const QString &form) {
        const QString folder = dir.filePath(QStringLiteral("html-") + form);
        const auto run = RunFormtool({QStringLiteral("html"), dir.filePath(form + QStringLiteral(".qvf")),
                                      folder, QStringLiteral("--data"),
                                      dir.filePath(name + QStringLiteral(".csv"))});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QFile file(folder + u'/' + form + u'/' + form + QStringLiteral(".html"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        Page page;
        page.blocks = int(text.count(QStringLiteral("class=\"selection\" id=\"page-")));
        static const QRegularExpression block(QStringLiteral("id=\"page-1\"[^>]*height:([0-9.]+)pt"));
        page.height = block.match(text).captured(1).toDouble();
        static const QRegularExpression placed(
            QStringLiteral("position:absolute; left:[0-9.]+pt; top:([0-9.]+)pt; width:[0-9.]+pt; "
                           "height:([0-9.]+)pt"));
        for (auto it = placed.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            page.lowest = std::max(page.lowest, m.captured(1).toDouble() + m.captured(2).toDouble());
        }
        return page;
    };
    for (const QString &name : {QStringLiteral("ladder"), QStringLiteral("table")}) {
        const Page list = html(name, name);
        EXPECT_EQ(list.blocks, 1) << name.toStdString();
        EXPECT_GT(list.lowest, 0) << name.toStdString();
        EXPECT_LE(list.lowest, list.height) << name.toStdString();
        // Paged (form kind 0), the same data take three pages.
        QFile text(testsupport::DataPath("/run/htmllist/") + name + QStringLiteral(".txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        QString paged = QString::fromUtf8(text.readAll());
        paged.replace(QStringLiteral("1,1,100,0"), QStringLiteral("1,0,100,0"));
        const QString pagedText = dir.filePath(name + QStringLiteral("-paged.txt"));
        QFile out(pagedText);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(paged.toUtf8());
        out.close();
        ASSERT_EQ(RunFormtool({QStringLiteral("pack"), pagedText,
                               dir.filePath(name + QStringLiteral("-paged.qvf"))})
                      .exitCode,
                  0);
        EXPECT_EQ(html(name, name + QStringLiteral("-paged")).blocks, 3) << name.toStdString();
    }
}

TEST_F(FormtoolRuns, MultiPageFormPagesDrawTheirFormWithTheirValues)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("switchform"), dir));
    ASSERT_TRUE(renderPdf(QStringLiteral("multi.qvf"), QStringLiteral("data.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 6"))) << output.toStdString();
    const char *expected[][2] = {{"FORM-A", "2"}, {"FORM-B", "2"}, {"FORM-A", "3"},
                                 {"FORM-B", "3"}, {"FORM-A", "4"}, {"FORM-B", "4"}};
    for (int page = 1; page <= 6; ++page) {
        EXPECT_EQ(lines(pdfText(pdf, page)),
                  (QStringList{QString::fromUtf8(expected[page - 1][0]),
                               QString::fromUtf8(expected[page - 1][1])}))
            << "page " << page;
    }
}

// Data that give no record print none: no sample cells of a sticker sheet,
// no sample rows of a ladder form (whose page count stays 1).
TEST_F(FormtoolRuns, DataWithoutRecordsPrintNoSampleRecords)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("norecords"), dir));
    ASSERT_TRUE(renderPdf(QStringLiteral("sticker.qvf"), QStringLiteral("tagonly.csv")))
        << errors.toStdString();
    EXPECT_EQ(lines(pdfText(pdf, 1)), QStringList{});

    ASSERT_TRUE(renderPdf(QStringLiteral("ladder.qvf"), QStringLiteral("tagonly.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 1")));
    // The page header, the report footer's caption and "page / pages".
    EXPECT_EQ(lines(pdfText(pdf, 1)),
              (QStringList{QStringLiteral("明細一覧"), QStringLiteral("総合計"),
                           QStringLiteral("1 / 1")}));
}

// The rows a table takes: database rows given as "[@DbCsv]" by the form's
// "@T@(n)" database bindings, distributed rows by the header's bindings
// (column n of the table from the bound data column), unbound forms in the
// order of the file.
TEST(FormtoolTableRuns, RowsReachTheTableByTheirBindings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("tablerows"), dir));
    const struct {
        const char *form;
        const char *data;
        const char *rows;
    } cases[] = {
        {"table.qvf", "rows.csv",
         "rows: 2\n1\tdetail\t1\tA|x|1|10\n2\tdetail\t1\tB|y|2|20\n"},
        {"dbtable.qvf", "dbcsv.csv",
         "rows: 2\n1\tdetail\t1\tA|x|1|10\n2\tdetail\t1\tB|y|2|20\n"},
        {"bound.qvf", "rows.csv",
         "rows: 2\n1\tdetail\t1\tx|A|1|10\n2\tdetail\t1\ty|B|2|20\n"},
    };
    for (const auto &c : cases) {
        const auto run = RunFormtool(
            {QStringLiteral("table"), dir.filePath(QString::fromUtf8(c.form)),
             QStringLiteral("--data"), dir.filePath(QString::fromUtf8(c.data))});
        EXPECT_EQ(run.exitCode, 0) << c.form << run.errors.toStdString();
        EXPECT_TRUE(run.output.startsWith(c.rows)) << c.form << "\n" << run.output.toStdString();
    }
}

// A break column ends the table's group where its key changes; a record too
// short to hold the column ends the keyed group before it once, and the
// next key starts a group again.
TEST(FormtoolTableRuns, ARecordWithoutTheBreakColumnEndsTheKeyedGroup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("tablerows"), dir));
    const QString data = dir.filePath(QStringLiteral("breaks.csv"));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[@Distribute],Break=4\n@T@(1),@T@(2),@T@(3),@T@(4)\n"
               "A,x,1,10,k\nB,y,2,20\nC,z,3,30\nD,w,4,40,m\n");
    file.close();
    const auto run = RunFormtool({QStringLiteral("table"), dir.filePath(QStringLiteral("table.qvf")),
                                  QStringLiteral("--data"), data});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.startsWith("rows: 6\n1\tdetail\t1\tA|x|1|10\n2\tbreak\t0\t"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("3\tdetail\t2\tB|y|2|20\n4\tdetail\t2\tC|z|3|30\n5\tbreak"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("6\tdetail\t3\tD|w|4|40\n")) << run.output.toStdString();
}

// A record filter with a mistake in it is said in one line, once per run,
// instead of taking every record or none without a word.
TEST(FormtoolTableRuns, ABrokenRecordFilterIsSaidInOneLine)
{
    QTemporaryDir dir;
    const struct {
        const char *filter;
        int lines;
    } cases[] = {{"[3] = 2", 0}, {"[3] != 2", 1}, {"[3] = foo(2)", 1}, {"[3] > x", 1},
                 {"[3] = (2", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        const QString data = dir.filePath(QStringLiteral("filter.csv"));
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[@SelectExpression],\"" + QByteArray(c.filter) + "\"\n"
                   "A,x,1,10\nB,y,2,20\nC,z,3,30\n");
        file.close();
        const auto run = RunFormtool({QStringLiteral("table"),
                                      testsupport::DataPath("/table/sales.qvf"),
                                      QStringLiteral("--data"), data});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(testsupport::FormtoolMessageLines(run.errors), c.lines) << run.errors.toStdString();
        if (c.lines > 0) {
            EXPECT_TRUE(run.errors.contains(QStringLiteral("[SelectExpression]のマクロエラー")))
                << run.errors.toStdString();
        }
    }
}

// A new-sheet mark on the first record leaves the first sheet empty.
TEST_F(FormtoolRuns, AMarkOnTheFirstStickerRecordLeavesTheFirstSheetEmpty)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("stickermark"), dir));
    ASSERT_TRUE(renderPdf(QStringLiteral("sticker.qvf"), QStringLiteral("markfirst.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 2"))) << output.toStdString();
    EXPECT_EQ(lines(pdfText(pdf, 1)), QStringList{});
    EXPECT_EQ(lines(pdfText(pdf, 2)), (QStringList{QStringLiteral("Ann Bob")}));
}

// A first page number beyond 8 digits is held at the largest of 8 digits:
// the page number stays on the page; one below the first page prints none.
TEST_F(FormtoolRuns, TheStartingPageIsBounded)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("startpage"), dir));
    const struct {
        const char *data;
        QStringList page;
    } cases[] = {
        {"fortyone.csv", {QStringLiteral("Ann"), QStringLiteral("No. 41")}},
        {"huge.csv", {QStringLiteral("Ann"), QStringLiteral("No. 99999999")}},
        {"negative.csv", {QStringLiteral("Ann")}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(renderPdf(QStringLiteral("form.qvf"), QString::fromUtf8(c.data)))
            << errors.toStdString();
        EXPECT_EQ(lines(pdfText(pdf, 1)), c.page) << c.data;
    }
}

// A grid printed after the table on the last page that does not fit under
// it on the paper gets a page of its own, and the table's summary closes the
// page before it; a grid that fits follows the table's frame on its page.
TEST_F(FormtoolRuns, AGridAfterTheTableTakesAPageOfItsOwnWhenItDoesNotFit)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("gridpage"), dir));
    const auto listing =
        RunFormtool({QStringLiteral("table"), dir.filePath(QStringLiteral("table.qvf")),
                     QStringLiteral("--data"), dir.filePath(QStringLiteral("data.csv"))});
    EXPECT_TRUE(listing.output.endsWith("pages: 2\n1\t1\t3\t0\t1\t1\n2\t4\t0\t2\t1\t1\n"))
        << listing.output.toStdString();

    ASSERT_TRUE(renderPdf(QStringLiteral("table.qvf"), QStringLiteral("data.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 2"))) << output.toStdString();
    EXPECT_EQ(lines(pdfText(pdf, 1)),
              (QStringList{QStringLiteral("code name amount"), QStringLiteral("A apple 100"),
                           QStringLiteral("B banana 200"), QStringLiteral("C cherry 300"),
                           QStringLiteral("TOTAL 600")}));
    EXPECT_EQ(lines(pdfText(pdf, 2)),
              (QStringList{QStringLiteral("NOTE MEMO"), QStringLiteral("first-note m1"),
                           QStringLiteral("second-note m2")}));
    // The grid's page: its title row stands where the table's later pages
    // begin (15 mm down, 5 mm printable margin), its rows reach far down.
    const QImage gridPage = renderPng(QStringLiteral("table.qvf"), QStringLiteral("data.csv"), 2);
    EXPECT_TRUE(inkIn(gridPage, 25, 20, 105, 26)) << "the grid's title row";
    EXPECT_TRUE(inkIn(gridPage, 25, 250, 105, 270)) << "the grid's last rows";

    // The grid that fits: one page, the grid 5 mm under the table's summary
    // row (which ends 64 mm down), nothing above the table.
    ASSERT_TRUE(renderPdf(QStringLiteral("fits.qvf"), QStringLiteral("data.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 1"))) << output.toStdString();
    const QImage onePage = renderPng(QStringLiteral("fits.qvf"), QStringLiteral("data.csv"), 1);
    EXPECT_TRUE(inkIn(onePage, 25, 69, 105, 73)) << "the grid's title row under the table";
    EXPECT_FALSE(inkIn(onePage, 0, 0, 210, 30)) << "nothing above the table";

    // A grid kept inside the frame at the table's end: the frame's slots end
    // above it, and the grid ends at the area's end (235 mm down).
    const QImage inside = renderPng(QStringLiteral("inside.qvf"), QStringLiteral("data.csv"), 1);
    EXPECT_TRUE(inkIn(inside, 25, 226, 105, 234)) << "the grid's last rows";
    EXPECT_FALSE(inkIn(inside, 112, 190, 131, 240)) << "no frame beside the grid";
    EXPECT_FALSE(inkIn(inside, 0, 237, 210, 297)) << "nothing below the area";
}

// Two pages on a sheet: with the header-break option each forced break of
// the table ends the sheet, so three pages split by two breaks take three
// sheets; without breaks the sheets take two pages each.
TEST_F(FormtoolRuns, ATablesForcedBreaksEndTheSheetWithTheHeaderBreakOption)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("tablesheets"), dir));
    ASSERT_TRUE(renderPdf(QStringLiteral("table.qvf"), QStringLiteral("breaks.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 3"))) << output.toStdString();
    const QStringList sheets[] = {
        {QStringLiteral("code name"), QStringLiteral("A apple"), QStringLiteral("B banana")},
        {QStringLiteral("code name"), QStringLiteral("C cherry")},
        {QStringLiteral("code name"), QStringLiteral("D date")},
    };
    for (int sheet = 1; sheet <= 3; ++sheet)
        EXPECT_EQ(lines(pdfText(pdf, sheet)), sheets[sheet - 1]) << "sheet " << sheet;
}

// A table column that shows a text field which changes at each page break:
// each row shows the value of its own record, the next record after a break.
TEST_F(FormtoolRuns, ATableRowShowsTheTextFieldOfItsRecord)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("tablefield"), dir));
    ASSERT_TRUE(renderPdf(QStringLiteral("table.qvf"), QStringLiteral("data.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 2"))) << output.toStdString();
    EXPECT_EQ(lines(pdfText(pdf, 1)),
              (QStringList{QStringLiteral("code name memo"), QStringLiteral("A apple second"),
                           QStringLiteral("B banana second")}));
    EXPECT_EQ(lines(pdfText(pdf, 2)),
              (QStringList{QStringLiteral("code name memo"), QStringLiteral("C cherry third")}));
}

// The wizard's invoice over three invoices, its pages broken at each new
// invoice number: every page of the PDF names its own invoice and customer
// above the table, the second invoice's second page too.
TEST_F(FormtoolRuns, EachInvoicePageNamesItsOwnCustomer)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(UnpackRunFixture(QStringLiteral("invoice"), dir));
    ASSERT_TRUE(renderPdf(QStringLiteral("invoice.qvf"), QStringLiteral("invoice.csv")))
        << errors.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("pages: 4"))) << output.toStdString();
    const QStringList customers{QStringLiteral("株式会社さくら設計事務所"),
                                QStringLiteral("有限会社かもめ工務店"),
                                QStringLiteral("青葉法律事務所")};
    const struct {
        int page;
        const char *number;
        int customer;
    } pages[] = {{1, "INV-2024-001", 0}, {2, "INV-2024-002", 1}, {3, "INV-2024-002", 1},
                 {4, "INV-2024-020", 2}};
    for (const auto &p : pages) {
        const QString text = pdfText(pdf, p.page).remove(u' ');
        EXPECT_TRUE(text.contains(QString::fromUtf8(p.number))) << p.page << text.toStdString();
        for (int c = 0; c < int(customers.size()); ++c)
            EXPECT_EQ(text.count(customers[c]), c == p.customer ? 3 : 0)
                << "page " << p.page << ": " << customers[c].toStdString();
    }
}
