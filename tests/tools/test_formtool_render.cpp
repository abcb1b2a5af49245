// formtool render over a data file: the page count it prints, the page it
// draws and its one-line refusals.

#include "tests/support/formtoolrun.h"
#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/silentserver.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::RunFormtool;

constexpr int kDpi = 100;

// Whether any pixel of the paper area (mm from the top-left corner) is ink.
bool inkIn(const QImage &image, double left, double top, double right, double bottom)
{
    return testsupport::inkIn(image, kDpi, left, top, right, bottom);
}

// Packs a text fixture into a form file in `dir`.
QString packed(const QTemporaryDir &dir, const QString &name)
{
    const QString out = dir.filePath(name + QStringLiteral(".qvf"));
    const auto run = RunFormtool({QStringLiteral("pack"),
                                  testsupport::DataPath("/forms/") + name
                                      + QStringLiteral(".txt"),
                                  out});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return out;
}

// The ladder form of the run fixtures (40 rows of 5 mm under a 30 mm page
// header) packed into `dir`; empty when packing failed.
QString packedLadder(const QTemporaryDir &dir)
{
    const QString form = dir.filePath(QStringLiteral("ladder.qvf"));
    const auto run = RunFormtool(
        {QStringLiteral("pack"), testsupport::DataPath("/run/ladder.txt"), form});
    return run.exitCode == 0 ? form : QString();
}

QString data(const char *name)
{
    return testsupport::DataPath("/data/") + QString::fromUtf8(name);
}

// A data file of `records` lines, the numbers 1 to `records`, for the form of
// one record a page.
QString numbers(const QTemporaryDir &dir, int records)
{
    const QString path = dir.filePath(QStringLiteral("numbers.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray lines;
    for (int n = 1; n <= records; ++n)
        lines += QByteArray::number(n) + "\r\n";
    file.write(lines);
    return path;
}

} // namespace

TEST(FormtoolRender, LabelSheetTwoHoldsTheLastTwoRecords)
{
    QTemporaryDir dir;
    const QString form = packed(dir, QStringLiteral("label"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = RunFormtool({QStringLiteral("render"), form, png, QStringLiteral("--data"),
                                  data("label.csv"), QStringLiteral("--page"),
                                  QStringLiteral("2"), QStringLiteral("--dpi"),
                                  QString::number(kDpi)});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QByteArray("pages: 2\n"));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Cells are 90 x 50 mm from the form origin 5 mm inside the paper; the
    // names stand 10 mm in and down of their cell.
    EXPECT_TRUE(inkIn(image, 15, 15, 60, 22)) << "record 7 in the first cell";
    EXPECT_TRUE(inkIn(image, 105, 15, 150, 22)) << "record 8 in the second cell";
    EXPECT_FALSE(inkIn(image, 15, 65, 150, 72)) << "the second row stays empty";
}

TEST(FormtoolRender, InvoiceShowsTheNameAndThePicturedAmount)
{
    QTemporaryDir dir;
    const QString form = packed(dir, QStringLiteral("invoice"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = RunFormtool({QStringLiteral("render"), form, png, QStringLiteral("--data"),
                                  data("invoice.csv"), QStringLiteral("--dpi"),
                                  QString::number(kDpi)});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QByteArray("pages: 1\n"));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(inkIn(image, 15, 15, 100, 24));
    EXPECT_TRUE(inkIn(image, 15, 35, 95, 44));
    EXPECT_FALSE(inkIn(image, 15, 50, 150, 200));
}

TEST(FormtoolRender, RefusalsAreOneLine)
{
    QTemporaryDir dir;
    const QString form = packed(dir, QStringLiteral("label"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    struct Case {
        QStringList extra;
        const char *says;
    };
    const Case cases[] = {
        {{QStringLiteral("--data"), data("label.csv"), QStringLiteral("--page"),
          QStringLiteral("3")},
         "the run has 2 page(s)"},
        {{QStringLiteral("--data"), data("label.csv"), QStringLiteral("--page"),
          QStringLiteral("0")},
         "--page takes a whole number"},
        {{QStringLiteral("--page"), QStringLiteral("1")}, "--page needs --data"},
        {{QStringLiteral("--data"), data("label.csv"), QStringLiteral("--test-data")},
         "cannot be used together"},
        {{QStringLiteral("--data"), dir.filePath(QStringLiteral("missing.csv"))}, "not read"},
    };
    for (const Case &c : cases) {
        const auto run = RunFormtool(QStringList{QStringLiteral("render"), form, png} + c.extra);
        EXPECT_NE(run.exitCode, 0) << c.says;
        EXPECT_EQ(testsupport::FormtoolMessageLines(run.errors), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.says))) << run.errors.toStdString();
    }
}

TEST(FormtoolRender, ThePaperColourFillsThePageWhenDrawnAsOutput)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("coloured.txt"));
    {
        QFile file(testsupport::DataPath("/forms/invoice.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray form = file.readAll();
        form.replace("A4,0,2970,2100,0", "A4,0,2970,2100,0,C000000");
        QFile out(text);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(form);
    }
    const QString form = dir.filePath(QStringLiteral("coloured.qvf"));
    ASSERT_EQ(RunFormtool({QStringLiteral("pack"), text, form}).exitCode, 0);
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = RunFormtool({QStringLiteral("render"), form, png, QStringLiteral("--data"),
                                  data("invoice.csv"), QStringLiteral("--dpi"),
                                  QString::number(kDpi)});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(testsupport::isInk(image.pixel(testsupport::pixelAt(100, kDpi),
                                               testsupport::pixelAt(200, kDpi))));
    EXPECT_TRUE(testsupport::isPaper(image.pixel(2, 2))) << "the 5 mm margin stays white";
}

namespace {

// The invoice form with its "@PaperSize" line replaced, packed into `dir`.
QString invoiceOnPaper(const QTemporaryDir &dir, const QByteArray &paperLine)
{
    QFile file(testsupport::DataPath("/forms/invoice.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray form = file.readAll();
    form.replace("A4,0,2970,2100,0", paperLine);
    const QString text = dir.filePath(QStringLiteral("paper.txt"));
    QFile out(text);
    if (!out.open(QIODevice::WriteOnly) || out.write(form) != form.size())
        return QString();
    out.close();
    const QString packedForm = dir.filePath(QStringLiteral("paper.qvf"));
    if (RunFormtool({QStringLiteral("pack"), text, packedForm}).exitCode != 0)
        return QString();
    return packedForm;
}

} // namespace

// The paper decides what can be drawn: a user paper without a size is no
// size (not "too large"); an unknown paper name is drawn on A4 and said so;
// the resolution is limited by what the paper's image may hold, and from
// below by a pixel on its shorter side; a small paper is small, not large.
TEST(FormtoolRender, PaperProblemsAreNamed)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QByteArray paperLine;
        QString dpi;
        int exitCode;
        const char *says;  // on stderr; null: nothing
        QSize image;       // drawn
    };
    const Case cases[] = {
        {"user paper of no size", QByteArray("ユーザー,0,0,0,0"), QStringLiteral("100"), 1,
         "must be above 0", {}},
        {"user paper of negative size", QByteArray("ユーザー,0,-10,2100,0"),
         QStringLiteral("100"), 1, "must be above 0", {}},
        {"unknown name", QByteArray("Q7,0,2970,2100,0"), QStringLiteral("100"), 0,
         "paper \"Q7\" is not known; drawn on A4", QSize(827, 1169)},
        {"A4 beyond its limit", QByteArray("A4,0,2970,2100,0"), QStringLiteral("900"), 1,
         "--dpi 900 is too high for this paper (210 x 297 mm): at most 833", {}},
        // 0.5 mm is 1.97 pixels at 100 dpi; 2 mm is 0.39 of a pixel at 5 dpi
        // and first reaches one (0.55) at 7.
        {"user paper of half a millimetre", QByteArray("ユーザー,0,5,5,0"),
         QStringLiteral("100"), 0, nullptr, QSize(2, 2)},
        {"user paper under a pixel", QByteArray("ユーザー,0,20,20,0"), QStringLiteral("5"), 1,
         "--dpi 5 is too low for this paper (2 x 2 mm): at least 7", {}},
    };
    for (const Case &c : cases) {
        const QString form = invoiceOnPaper(dir, c.paperLine);
        ASSERT_FALSE(form.isEmpty()) << c.what;
        const QString png = dir.filePath(QStringLiteral("out.png"));
        QFile::remove(png);
        const auto run = RunFormtool({QStringLiteral("render"), form, png, QStringLiteral("--dpi"),
                                      c.dpi});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.errors.toStdString();
        EXPECT_EQ(testsupport::FormtoolMessageLines(run.errors), c.says ? 1 : 0)
            << c.what << ": " << run.errors.toStdString();
        if (c.says) {
            EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.says)))
                << c.what << ": " << run.errors.toStdString();
        }
        EXPECT_EQ(QFile::exists(png), c.exitCode == 0) << c.what;
        if (c.exitCode == 0) {
            EXPECT_EQ(QImage(png).size(), c.image) << c.what;
        }
    }
    // A PDF holds vectors: a paper under a pixel at the lowest resolution is
    // a page of its own size.
    const QString tiny = invoiceOnPaper(dir, QByteArray("ユーザー,0,20,20,0"));
    const QString pdf = dir.filePath(QStringLiteral("tiny.pdf"));
    const auto run = RunFormtool({QStringLiteral("render"), tiny, pdf});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("/MediaBox [ 0 0 5.66929 5.66929 ]"));
    // Beyond the sizes a PDF page may take, on either side, no document of
    // another paper is written in its place: the run fails and says why.
    for (const char *paper : {"ユーザー,0,60000,60000,0", "ユーザー,0,5,5,0"}) {
        SCOPED_TRACE(paper);
        const QString form = invoiceOnPaper(dir, QByteArray(paper));
        const QString out = dir.filePath(QStringLiteral("outside.pdf"));
        const auto refused = RunFormtool({QStringLiteral("render"), form, out});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.errors.contains(
            QStringLiteral("is outside the sizes a PDF page may take (1.06 to 5080 mm a side)")))
            << refused.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A landscape page is the paper turned, whatever the paper's own shape: a
// double postcard (200 x 148 mm) and continuous paper 15 x 11 inches
// (381 x 279.4 mm) stand upright in landscape. The PNG and the PDF have the
// same page, and a box 25 mm in from its right and bottom edges lies on both.
TEST(FormtoolRender, LandscapeTurnsAPaperWiderThanLong)
{
    if (!testsupport::HavePdfRasteriser())
        GTEST_SKIP() << "pdftoppm (poppler-utils) reads the PDF back";
    struct Case {
        const char *paper;  // the "@PaperSize" line
        double width, height;  // the page as it lies, mm
    };
    const Case cases[] = {
        {"往復はがき,0,0,0,0", 200, 148},
        {"往復はがき,1,0,0,0", 148, 200},
        {"連続紙 15x11 ｲﾝﾁ,1,0,0,0", 279.4, 381},
        {"A4,1,2970,2100,0", 297, 210},
    };
    QTemporaryDir dir;
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paper);
        // The box: 15 mm wide, 10 mm high, its bottom-right corner 25 mm in
        // from the page's; form units are 0.1 mm from 5 mm inside the paper.
        const int right = int(std::lround((c.width - 25 - 5) * 10));
        const int bottom = -int(std::lround((c.height - 25 - 5) * 10));
        const QByteArray text = QByteArray("@EditorVer\n8.0.0\n\n@PaperSize\n") + c.paper
                                + "\n\n@Font\n\"ＭＳ ゴシック\",10,P\n\n@Line\n"
                                + QByteArray::number(right - 150) + ','
                                + QByteArray::number(bottom + 100) + ',' + QByteArray::number(right)
                                + ',' + QByteArray::number(bottom) + ",1,0,3,4\n";
        const QString name = QStringLiteral("paper%1").arg(++serial);
        QFile file(dir.filePath(name + QStringLiteral(".txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const QString form = dir.filePath(name + QStringLiteral(".qvf"));
        ASSERT_EQ(RunFormtool({QStringLiteral("pack"), file.fileName(), form}).exitCode, 0);
        for (const char *kind : testsupport::kPngAndPdf) {
            SCOPED_TRACE(kind);
            const bool png = QByteArray(kind) == "png";
            const testsupport::RenderedPage page = testsupport::RenderPage(
                form, dir, name + u'.' + QLatin1String(kind), kDpi,
                png ? QStringList{QStringLiteral("--dpi"), QString::number(kDpi)}
                    : QStringList{});
            ASSERT_FALSE(page.image.isNull()) << page.run.errors.toStdString();
            EXPECT_NEAR(page.image.width(), testsupport::pixelAt(c.width, kDpi), 1);
            EXPECT_NEAR(page.image.height(), testsupport::pixelAt(c.height, kDpi), 1);
            // The box's top and bottom edges, and bare paper inside it.
            const double left = c.width - 40, top = c.height - 35;
            EXPECT_TRUE(inkIn(page.image, left + 5, top - 0.5, left + 10, top + 0.5));
            EXPECT_TRUE(inkIn(page.image, left + 5, top + 9.5, left + 10, top + 10.5));
            EXPECT_FALSE(inkIn(page.image, left + 5, top + 3, left + 10, top + 7));
        }
    }
}

// The output is what its name says: another extension is refused, never
// PNG bytes under another name.
TEST(FormtoolRender, OutputNameMustNameTheFormat)
{
    QTemporaryDir dir;
    const QString form = packed(dir, QStringLiteral("label"));
    for (const char *name : {"out.jpg", "out.svg", "out"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const auto run = RunFormtool({QStringLiteral("render"), form, path});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("must end in .png, .pdf, .html")))
            << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
    const QString upper = dir.filePath(QStringLiteral("OUT.PNG"));
    EXPECT_EQ(RunFormtool({QStringLiteral("render"), form, upper}).exitCode, 0);
    EXPECT_FALSE(QImage(upper).isNull());
}

// Run without a desktop session, the tool prints its own lines only: no
// warning about XDG_RUNTIME_DIR on every run.
TEST(FormtoolRender, NoRuntimeFolderWarningWithoutASession)
{
    QTemporaryDir dir;
    const QString form = packed(dir, QStringLiteral("label"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/formtool"),
                  {QStringLiteral("render"), form, dir.filePath(QStringLiteral("out.png"))});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_FALSE(errors.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << errors.toStdString();
}

TEST(FormtoolRender, LadderPageTwoHoldsTheLastTenRowsThenTheReportFooter)
{
    QTemporaryDir dir;
    const QString form = packedLadder(dir);
    ASSERT_FALSE(form.isEmpty());
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = RunFormtool({QStringLiteral("render"), form, png, QStringLiteral("--data"),
                                  testsupport::DataPath("/run/ladder.csv"),
                                  QStringLiteral("--page"), QStringLiteral("2"),
                                  QStringLiteral("--dpi"), QString::number(kDpi)});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QByteArray("pages: 2\n"));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The form origin lies 5 mm inside the paper. The page header starts 10 mm
    // down on later pages, the rows 30 mm under it, 5 mm apart.
    EXPECT_TRUE(inkIn(image, 15, 25, 60, 29)) << "the page header";
    EXPECT_TRUE(inkIn(image, 15, 45, 60, 49)) << "row 31";
    EXPECT_TRUE(inkIn(image, 15, 90, 60, 94)) << "row 40";
    EXPECT_FALSE(inkIn(image, 15, 95.5, 60, 99)) << "no row 41";
    // The detail footer (10 mm, empty) comes before the report footer.
    EXPECT_TRUE(inkIn(image, 95, 110, 145, 114)) << "the report footer's total";
    EXPECT_FALSE(inkIn(image, 10, 120, 200, 280)) << "no page footer on the last page";
}

TEST(FormtoolRender, AStickerFormWithoutDataShowsASheetOfSamples)
{
    QTemporaryDir dir;
    const QString form = packed(dir, QStringLiteral("label"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = RunFormtool({QStringLiteral("render"), form, png, QStringLiteral("--dpi"),
                                  QString::number(kDpi)});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Every cell of the 2 x 3 sheet holds a sample name 10 mm in and down.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            const double left = 15 + 90 * column, top = 15 + 50 * row;
            EXPECT_TRUE(inkIn(image, left, top, left + 45, top + 7)) << row << "," << column;
        }
    }
}

TEST(FormtoolRender, TestDataDrawsTheFormsTestFile)
{
    QTemporaryDir dir;
    const QString form = testsupport::DataPath("/testdata/f.qvf");
    const QString withData = dir.filePath(QStringLiteral("with.png"));
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    const auto run = RunFormtool({QStringLiteral("render"), form, withData,
                                  QStringLiteral("--test-data")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(RunFormtool({QStringLiteral("render"), form, plain}).exitCode, 0);
    const QImage a(withData);
    const QImage b(plain);
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(inkIn(a, 10, 10, 90, 30));
    EXPECT_NE(a, b);  // the test file's value, not the sample
}

// A fixed cell of an added data file bound to a grid's sub-item 0 fills the
// grid's title row: the page equals one whose grid has that title designed
// in (an empty run title keeps the designed one).
TEST(FormtoolRender, AFixedCellBoundToAGridsTitleRowTitlesTheColumn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto form = [](const QByteArray &distribute, const QByteArray &titles) {
        return "@EditorVer\r\n8.0.0\r\n\r\n@PaperSize\r\nA4,0,2970,2100,0\r\n\r\n"
               "@Font\r\n\"ＭＳ ゴシック\",10,P\r\n\r\n@Distribute\r\nc1,c2\r\n"
               + distribute + "\r\n\r\n@CSVADD\r\nC1,S5,T0\r\n\r\n@Grid\r\n!\"Tag\",\"G\"\r\n"
               "!\"WIDTH\",20\r\n!\"colmCnt\",3\r\n!\"txt\"," + titles + "\r\n"
               "!\"len\",10,10,10\r\n!\"font\",0,0\r\n!\"pnt\",200,-300\r\n!\"Rows\",5\r\n"
               "!\"TytlHi\",65\r\n\r\n@Text\r\n\"c1\",100,-100,400,-145,0,0,0,0,0,0,4,0\r\n"
               "\"c2\",420,-100,720,-145,0,0,0,0,0,0,4,0\r\n";
    };
    const QByteArray cells = "H1:1:1.G(1:1),2:1:1.G(2:1)";
    ASSERT_TRUE(write(QStringLiteral("bound.txt"),
                      form(cells + ",3:1:1.G(3:0)", "\"TA\",\"TB\",\"TC\"")));
    ASSERT_TRUE(write(QStringLiteral("designed.txt"), form(cells, "\"TA\",\"TB\",\"s02\"")));
    for (const char *name : {"bound", "designed"}) {
        ASSERT_TRUE(write(QStringLiteral("TestData/%1.csv").arg(name), "m1,m2\r\n"));
        ASSERT_TRUE(write(QStringLiteral("TestData/%1_@2@.CSV").arg(name),
                          "s00,s01,s02,s03\r\ns10,s11,s12\r\n"));
        ASSERT_TRUE(write(QStringLiteral("TestData/%1.inf").arg(name), "0,2\r\n"));
    }
    QImage pages[2];
    for (int i = 0; i < 2; ++i) {
        const QString name = QString::fromUtf8(i == 0 ? "bound" : "designed");
        const QString qvf = dir.filePath(name + QStringLiteral(".qvf"));
        ASSERT_EQ(RunFormtool({QStringLiteral("pack"), dir.filePath(name + QStringLiteral(".txt")),
                               qvf})
                      .exitCode,
                  0);
        const QString png = dir.filePath(name + QStringLiteral(".png"));
        const auto run = RunFormtool({QStringLiteral("render"), qvf, png,
                                      QStringLiteral("--test-data"), QStringLiteral("--dpi"),
                                      QString::number(kDpi)});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        pages[i] = QImage(png);
        ASSERT_FALSE(pages[i].isNull());
    }
    EXPECT_TRUE(pages[0] == pages[1]) << "the bound title differs from the designed one";
}

// A table cell's shape text ends its shapes at the cell's x2 on a form with
// "@DrawLineNew", half a character pitch past it on one without.
TEST(FormtoolRender, DrawLineNewEndsCellShapesAtTheirOwnRightEdge)
{
    QTemporaryDir dir;
    const QByteArray table =
        "@PaperSize\r\nA4,0,2970,2100,0\r\n\r\n@Font\r\n\"ＭＳ ゴシック\",10,P\r\n\r\n"
        "@Table\r\n!\"colmCnt\",2\r\n!\"TytlcolmCnt\",2\r\n!\"txt\",\"CODE\",\"SHAPE\"\r\n"
        "!\"len\",8,30\r\n!\"tytllen\",8,30\r\n!\"font\",0,0,0\r\n!\"SpDot\",5\r\n"
        "!\"pnt\",100,-300\r\n!\"endline\",880\r\n!\"nextpnt\",100,-300\r\n"
        "!\"nextendline\",880\r\n!\"TytlHi\",80\r\n";
    const QString csv = dir.filePath(QStringLiteral("shape.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("C07,\"@Rect:0,0,100,40,0,1,0000ff\"\r\n");
    }
    // The blue rectangle's width in 0.1 mm (one pixel at 254 dpi).
    const auto span = [&](bool lineNew) {
        const QString name = lineNew ? QStringLiteral("new") : QStringLiteral("old");
        const QString text = dir.filePath(name + QStringLiteral(".txt"));
        QFile file(text);
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        file.write("@EditorVer\r\n8.0.0\r\n\r\n");
        if (lineNew)
            file.write("@DrawLineNew\r\n1\r\n\r\n");
        file.write(table);
        file.close();
        const QString qvf = dir.filePath(name + QStringLiteral(".qvf"));
        const QString png = dir.filePath(name + QStringLiteral(".png"));
        if (RunFormtool({QStringLiteral("pack"), text, qvf}).exitCode != 0
            || RunFormtool({QStringLiteral("render"), qvf, png, QStringLiteral("--data"), csv,
                            QStringLiteral("--dpi"), QStringLiteral("254")})
                       .exitCode
                   != 0)
            return -1;
        const QImage image(png);
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 80 && c.green() < 80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right < 0 ? -1 : right - left;
    };
    const int lineNew = span(true);
    const int old = span(false);
    EXPECT_GE(lineNew, 98);
    EXPECT_LE(lineNew, 101);
    // The table's character pitch is some 1.7 mm: half of it on each side.
    EXPECT_GE(old - lineNew, 10);
}

// A table's fills at 254 dpi (a pixel is 0.1 mm; the page is drawn 5 mm in):
// the title in its fill code with a title column's own colour over it, and
// bands that cover whole rows however many lines they take.
TEST(FormtoolRender, TableFillsTakeTheirCodesColumnsAndWholeRows)
{
    QTemporaryDir dir;
    const auto render = [&](const char *name) {
        const QString form = testsupport::PackedFixture(
            dir, QStringLiteral("/table/%1.txt").arg(QString::fromUtf8(name)).toUtf8().constData());
        const QString png = dir.filePath(QString::fromUtf8(name) + QStringLiteral(".png"));
        const auto run = RunFormtool(
            {QStringLiteral("render"), form, png, QStringLiteral("--data"),
             testsupport::DataPath("/table/") + QString::fromUtf8(name) + QStringLiteral(".csv"),
             QStringLiteral("--dpi"), QStringLiteral("254")});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return QImage(png);
    };
    const QImage title = render("titlefills");
    ASSERT_FALSE(title.isNull());
    // The second title column (x 400 to 675) is green; the first is hatched:
    // red lines on white, not a solid red block.
    EXPECT_EQ(title.pixelColor(550, 400), QColor(0, 255, 0));
    int red = 0, white = 0;
    for (int x = 170; x < 360; ++x) {
        const QColor c = title.pixelColor(x, 400);
        red += c == QColor(255, 0, 0) ? 1 : 0;
        white += c == QColor(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(white, 50);

    const QImage bands = render("bandrows");
    ASSERT_FALSE(bands.isNull());
    // Line slots of 3.7 mm from y 478: rows of 1, 3, 1 and 1 lines, the
    // first and third rows banded (a band start of 1 shades the 1st, 3rd ...).
    const bool banded[] = {true, false, false, false, true, false};
    for (int slot = 0; slot < 6; ++slot) {
        const QColor c = bands.pixelColor(900, 478 + 37 * slot);
        EXPECT_EQ(c == QColor(0, 0, 255), banded[slot]) << "slot " << slot;
    }
}

TEST(FormtoolRender, LadderTestDataLaysOutOneDetailRowPerRecord)
{
    QTemporaryDir dir;
    const QString form = packedLadder(dir);
    ASSERT_FALSE(form.isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(QStringLiteral("TestData/ladder.csv"),
                      "r1,100\r\nr2,200\r\nr3,300\r\nr4,400\r\nr5,500\r\n"));
    ASSERT_TRUE(write(QStringLiteral("TestData/ladder.inf"), "0,2\r\n"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = RunFormtool({QStringLiteral("render"), form, png,
                                  QStringLiteral("--test-data"), QStringLiteral("--dpi"),
                                  QString::number(kDpi)});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The form origin lies 5 mm inside the paper; the detail rows start 30 mm
    // under it, 5 mm apart: one for each of the five records, then none.
    for (int row = 0; row < 5; ++row) {
        const double top = 35 + 5 * row;
        EXPECT_TRUE(inkIn(image, 15, top + 0.5, 60, top + 4)) << "row " << row + 1;
    }
    EXPECT_FALSE(inkIn(image, 15, 60.5, 60, 64)) << "no sixth row";
    // The page footer's text stays at its place, 195 mm under the origin.
    EXPECT_TRUE(inkIn(image, 15, 200.5, 60, 204)) << "the page footer";
}

TEST(FormtoolRender, APdfRunPastAHundredThousandPagesHoldsEveryPage)
{
    // One page past where every output run used to stop without a word,
    // with the run reported as done.
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the run takes many minutes; the plain pass holds
    // it, and shorter PDF runs check the writer's memory here.
    GTEST_SKIP() << "a 100,001-page run is left to the plain pass";
#endif
    constexpr int kPages = 100001;
    QTemporaryDir dir;
    const QString form = packed(dir, QStringLiteral("onerecord"));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const auto run = RunFormtool({QStringLiteral("render"), form, pdf, QStringLiteral("--data"),
                                  numbers(dir, kPages)},
                                 QString(), 500000);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QByteArray("pages: 100001\n"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Page dictionaries are written uncompressed, one entry a line.
    EXPECT_EQ(bytes.count("/Type /Page\n"), kPages);
    EXPECT_TRUE(bytes.contains("/Count 100001\n")) << "the page tree's root counts every page";
}

// A form whose test data come from a database server that takes the
// connection and never answers: the run ends within the connect timeout (2 s
// here, well before the server lets go) with one warning line saying so and a
// failing status; the page is drawn as the designer shows it.
TEST(FormtoolRender, ASilentDatabaseServerEndsTheTestDataRunWithinItsTimeout)
{
    testsupport::SilentServer server(30000);
    ASSERT_GT(server.port(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("config/Norvale")));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(QStringLiteral("config/Norvale/Norvale.ini"),
                      "[Database]\nConnectTimeout=2\n"));
    ASSERT_TRUE(write(QStringLiteral("TestData/F.inf"), "0,4\r\n"));
    ASSERT_TRUE(write(QStringLiteral("F.qvf"),
                      QStringLiteral("@EditorVer\r\n8.0.0\r\n\r\n"
                                     "@DBSet\r\nConnect:Provider=PostgreSQL OLE DB Provider;"
                                     "Data Source=127.0.0.1;Port=%1;location=forms;User ID=reader\r\n"
                                     "sql:select name from vals\r\nname,Name\r\n\r\n"
                                     "@Font\r\n\"Arial\",9,P\r\n\r\n"
                                     "@Text\r\n\"Name\",100,-100,500,-200,0,0,0,0,0,0,0,0\r\n\r\n")
                          .arg(server.port())
                          .toUtf8()));
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    tool.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    tool.start(testsupport::ToolPath("/formtool"),
               {QStringLiteral("render"), dir.filePath(QStringLiteral("F.qvf")),
                dir.filePath(QStringLiteral("out.png")), QStringLiteral("--test-data")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_LT(timer.elapsed(), 20000);
    const QString log = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 1) << log.toStdString();
    const QStringList warnings = log.split(u'\n').filter(QStringLiteral("database not read"));
    ASSERT_EQ(warnings.size(), 1) << log.toStdString();
    EXPECT_TRUE(warnings[0].endsWith(
        QStringLiteral("database not read: the database server did not answer within 2 s")))
        << log.toStdString();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("out.png"))).isNull());
}

// In the HTML page (SVG mode) an open free line is a polyline through its
// points without fill, even drawn after a filled figure; a closed one is a
// polygon with its fill colour.
TEST(FormtoolHtml, OpenFreeLineStaysOpenAndUnfilled)
{
    QTemporaryDir dir;
    const QString form = testsupport::PackedFixture(dir, "/forms/freelines.txt");
    ASSERT_FALSE(form.isEmpty());
    const QString out = dir.filePath(QStringLiteral("out"));
    const auto run = RunFormtool({QStringLiteral("html"), form, out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile page(out + QStringLiteral("/freelines/freelines.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << run.output.toStdString();
    const QByteArray html = page.readAll();
    // Points from the box's top-left corner (x 100, y -100) in pixels at 96
    // per inch: 20 mm right and 10 mm down is 75.59055, 37.79528.
    EXPECT_TRUE(html.contains("<polyline points=\"0.00000,0.00000,75.59055,37.79528,"
                              "151.18111,0.00000\" stroke=\"#FF0000\" fill=\"none\" "))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<polygon points=\"0.00000,0.00000,75.59055,37.79528,"
                              "151.18111,0.00000\" stroke=\"#000000\" fill=\"#00FF00\" "));
    EXPECT_EQ(html.count("<polyline"), 1);
}
