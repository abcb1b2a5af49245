#include "tests/output/pdf/pdftesting.h"

#include "engine/run/showctrl.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

using pdftest::runTool;

namespace {

const QString kFormtool = testsupport::ToolPath("/formtool");
const QString kSample = testsupport::DataPath("/../../samples/estimate.qvf");

TEST(PdfRun, TermBecomesAValidityWindow)
{
    const QDateTime start(QDate(2030, 1, 31), QTime(22, 30, 5));
    const struct {
        const char *term;
        bool ok;
        const char *untilDate, *untilTime;
    } cases[] = {
        {"30Day", true, "2030/03/02", "22:30:05"},
        {"2Hour", true, "2030/02/01", "00:30:05"},
        {"90Min", true, "2030/02/01", "00:00:05"},
        {"55Sec", true, "2030/01/31", "22:31:00"},
        {"Day", true, "2030/01/31", "22:30:05"},
        {"30Weeks", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto &c : cases) {
        QString fd, ft, ud, ut;
        EXPECT_EQ(output::pdf::FormatDateTimeText(QLatin1String(c.term), start, &fd, &ft, &ud, &ut),
                  c.ok) << c.term;
        if (!c.ok)
            continue;
        EXPECT_EQ(fd, QStringLiteral("2030/01/31")) << c.term;
        EXPECT_EQ(ft, QStringLiteral("22:30:05")) << c.term;
        EXPECT_EQ(ud, QLatin1String(c.untilDate)) << c.term;
        EXPECT_EQ(ut, QLatin1String(c.untilTime)) << c.term;
    }
}

TEST(PdfRun, SecurityOfTheDataReachesTheDocument)
{
    CShowCtrl engine;
    engine.m_doc.paper.m_nPaperWidth = 2100;
    engine.m_doc.paper.m_nPaperHeight = 2970;
    engine.m_doc.paper.m_nOrientation = 1;
    PdfSecurityChoice security;
    security.ownerPassword = QStringLiteral("o");
    security.permissions = 4;
    security.term = QStringLiteral("10Day");
    engine.RunState().security.setByData(security);
    output::pdf::PdfRunOptions options;
    options.dpi = 300;
    options.embedFonts = true;
    const PDFDOCINFO info = output::pdf::MakePdfDocInfo(engine, QStringLiteral("/x.pdf"), options);
    EXPECT_EQ(info.nDpi, 300);
    EXPECT_EQ(info.nFontEmbedded, 1);
    EXPECT_EQ(info.nOrientation, 1);
    EXPECT_EQ(info.szOwnerPassword, QStringLiteral("o"));
    EXPECT_EQ(info.nPermission, 4);
    EXPECT_EQ(info.nTemplateLayer, 1);
    EXPECT_EQ(info.nEncryptMode, 3);
    EXPECT_FALSE(info.szOpenUntilDate.isEmpty());
    EXPECT_EQ(info.szOpenFromAlert,
              QStringLiteral("オープンできません！有効期限から外れています。"));
}

TEST(PdfRun, FormtoolWritesTheFormAsPdf)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdffonts");
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    const struct {
        const char *name;
        QStringList extra;
        const char *embedded;
    } cases[] = {
        {"CID fonts by default", {}, "no"},
        {"fonts embedded on request", {QStringLiteral("--embed-fonts")}, "yes"},
    };
    for (const auto &c : cases) {
        const QString out = dir.filePath(QStringLiteral("estimate.pdf"));
        int code = -1;
        const QString log = runTool(kFormtool, QStringList{QStringLiteral("render"), kSample, out}
                                                   + c.extra, &code);
        ASSERT_EQ(code, 0) << c.name << ": " << log.toStdString();
        runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), out}, &code);
        EXPECT_EQ(code, 0) << c.name;
        const QString info = runTool(QStringLiteral("pdfinfo"), {out});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Producer:        Norvale PDF Library")));
        const QString text = runTool(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        for (const char *expected : {"御見積書", "株式会社サンプル商事", "合計（税込）", "PAGE"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << c.name << ": " << expected;
        const QStringList fonts = runTool(QStringLiteral("pdffonts"), {out})
                                      .split(u'\n', Qt::SkipEmptyParts)
                                      .mid(2);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString &line : fonts) {
            EXPECT_TRUE(line.contains(QStringLiteral("UniJIS-UCS2-H"))) << line.toStdString();
            EXPECT_EQ(line.simplified().section(u' ', 4, 4), QLatin1String(c.embedded))
                << c.name << ": " << line.toStdString();
        }
    }
}

TEST(PdfRun, FormtoolRunsOverDataIntoOnePdf)
{
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("invoice.pdf"));
    // The fixture is form text in UTF-8: packed first, as a plain form must be Shift-JIS.
    const QString form = dir.filePath(QStringLiteral("invoice.qvf"));
    int code = -1;
    runTool(kFormtool, {QStringLiteral("pack"), testsupport::DataPath("/forms/invoice.txt"),
                        form}, &code);
    ASSERT_EQ(code, 0);
    const QString log = runTool(kFormtool, {QStringLiteral("render"), form, out,
                                            QStringLiteral("--data"),
                                            testsupport::DataPath("/data/invoice.csv")},
                                &code);
    ASSERT_EQ(code, 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("pages: 1")));
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {out}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

// A switch form whose forms take different papers: each page of the PDF (and
// a page drawn as an image) is in the paper of the form it is drawn with, not in the paper of the form the
// run happened to open last. The sample's guide form is made B5 here; its
// detail form stays A4.
TEST(PdfRun, EachPageOfASwitchFormTakesItsFormsPaper)
{
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    const QString samples = testsupport::DataPath("/../../samples/forms/");
    const QString base = QStringLiteral("SW_スイッチフォーム混合");
    int code = -1;
    for (const QString &suffix : {QString(), QStringLiteral("_案内"), QStringLiteral("_明細")}) {
        QFile in(samples + base + suffix + QStringLiteral(".txt"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << in.fileName().toStdString();
        QString text = QString::fromUtf8(in.readAll());
        if (suffix == QStringLiteral("_案内")) {
            const qsizetype at = text.indexOf(QStringLiteral("@PaperSize\n"));
            ASSERT_GE(at, 0);
            const qsizetype line = at + QStringLiteral("@PaperSize\n").size();
            text.replace(line, text.indexOf(u'\n', line) - line, QStringLiteral("B5,0,2570,1820,0"));
        }
        const QString plain = dir.filePath(base + suffix + QStringLiteral(".txt"));
        QFile out(plain);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        out.close();
        runTool(kFormtool, {QStringLiteral("pack"), plain,
                            dir.filePath(base + suffix + QStringLiteral(".qvf"))},
                &code);
        ASSERT_EQ(code, 0);
    }
    // The form column picks the guide, the detail, the guide.
    const QString data = dir.filePath(QStringLiteral("rows.csv"));
    QFile rows(data);
    ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
    rows.write(QStringLiteral(u"案内,a,b,c\n明細,d,e,f\n案内,g,h,i\n").toUtf8());
    rows.close();
    const QString pdf = dir.filePath(QStringLiteral("mixed.pdf"));
    const QString log = runTool(kFormtool, {QStringLiteral("render"),
                                            dir.filePath(base + QStringLiteral(".qvf")), pdf,
                                            QStringLiteral("--data"), data},
                                &code);
    ASSERT_EQ(code, 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("pages: 3"))) << log.toStdString();
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"),
                                                             QStringLiteral("1"),
                                                             QStringLiteral("-l"),
                                                             QStringLiteral("3"), pdf});
    // B5 is 182 x 257 mm, A4 210 x 297 mm, in points.
    for (const auto &[page, size] : {std::pair{1, "515.906 x 728.504"},
                                     std::pair{2, "595.276 x 841.89"},
                                     std::pair{3, "515.906 x 728.504"}})
        EXPECT_TRUE(info.contains(QStringLiteral("Page    %1 size:  %2").arg(page).arg(
            QLatin1String(size))))
            << "page " << page << "\n" << info.toStdString();

    // A page drawn as an image is in its form's paper too (150 dpi).
    for (const auto &[page, size] :
         {std::pair{1, QSize(1075, 1518)}, std::pair{2, QSize(1240, 1754)}}) {
        const QString png = dir.filePath(QStringLiteral("page%1.png").arg(page));
        runTool(kFormtool, {QStringLiteral("render"), dir.filePath(base + QStringLiteral(".qvf")),
                            png, QStringLiteral("--data"), data, QStringLiteral("--page"),
                            QString::number(page)},
                &code);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(QImage(png).size(), size) << "page " << page;
    }
}

// The table's title fill (light blue ffe0c0 under the headings) is drawn in
// the PDF as on a page image: read back from the rendered PDF page.
TEST(PdfRun, TableTitleFillReachesThePdf)
{
    REQUIRE_TOOL("pdftoppm");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("banded.pdf"));
    int code = -1;
    const QString log = runTool(kFormtool, {QStringLiteral("render"),
                                            testsupport::DataPath("/table/banded.qvf"), out,
                                            QStringLiteral("--data"),
                                            testsupport::DataPath("/table/sales.csv")},
                                &code);
    ASSERT_EQ(code, 0) << log.toStdString();
    const QImage page = pdftest::FirstPageImage(out, dir.path());
    ASSERT_FALSE(page.isNull());
    // One pixel a 0.1 mm. The title area runs from 35 mm to 47 mm below the
    // paper's top and from 13.75 mm in; 16 mm in and 44 mm down is fill only.
    const QColor fill(0xc0, 0xe0, 0xff);
    int filled = 0;
    for (int y = 435; y < 445; ++y) {
        for (int x = 155; x < 165; ++x) {
            const QColor c = page.pixelColor(x, y);
            filled += std::abs(c.red() - fill.red()) < 8 && std::abs(c.green() - fill.green()) < 8
                      && std::abs(c.blue() - fill.blue()) < 8;
        }
    }
    EXPECT_EQ(filled, 100);
    // Right of the table, at the same height, the paper stays white.
    EXPECT_EQ(page.pixelColor(1500, 440), QColor(Qt::white));
}

TEST(PdfRun, FormtoolRefusesWhatAPdfCannotTake)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.pdf"));
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--dpi"), QStringLiteral("50")}, "--dpi of a PDF"},
        {{QStringLiteral("--data"), testsupport::DataPath("/data/invoice.csv"),
          QStringLiteral("--page"), QStringLiteral("2")}, "--page is for images"},
    };
    for (const auto &c : cases) {
        int code = 0;
        const QString log = runTool(kFormtool, QStringList{QStringLiteral("render"), kSample, out}
                                                   + c.args, &code);
        EXPECT_NE(code, 0);
        EXPECT_TRUE(log.contains(QLatin1String(c.message))) << log.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// The form's underlay image is drawn on every printed page; when the data asks
// for it to be hidden in PDF output ("[@HideTemplate],PdfToOutput"), it goes to
// the optional layer that readers can switch off, else onto the page itself.
TEST(PdfRun, UnderlayImageGoesToTheOptionalLayerWhenDataAsks)
{
    REQUIRE_TOOL("qpdf");
    QTemporaryDir dir;
    // A 16 x 16 red BMP beside the form.
    QByteArray bmp("BM");
    const QByteArray pixels = QByteArray("\x00\x00\xff", 3).repeated(16 * 16);
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    bmp += le32(54 + pixels.size()) + le32(0) + le32(54);
    bmp += le32(40) + le32(16) + le32(16) + le16(1) + le16(24) + le32(0) + le32(pixels.size())
           + le32(2835) + le32(2835) + le32(0) + le32(0) + pixels;
    QFile image(dir.filePath(QStringLiteral("under.bmp")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(bmp);
    image.close();

    QFile source(testsupport::DataPath("/forms/invoice.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    ASSERT_TRUE(text.contains("A4,0,2970,2100,0"));
    text.replace("A4,0,2970,2100,0", "A4,0,2970,2100,0,M2");  // shown on every page
    text += "\n\n@TemplateFile\n\"under.bmp\",1,0,0\n\n";
    QFile formText(dir.filePath(QStringLiteral("under.txt")));
    ASSERT_TRUE(formText.open(QIODevice::WriteOnly));
    formText.write(text);
    formText.close();
    const QString form = dir.filePath(QStringLiteral("under.qvf"));
    int code = -1;
    runTool(kFormtool, {QStringLiteral("pack"), formText.fileName(), form}, &code);
    ASSERT_EQ(code, 0);

    QFile records(testsupport::DataPath("/data/invoice.csv"));
    ASSERT_TRUE(records.open(QIODevice::ReadOnly));
    const QByteArray rows = records.readAll();
    // The layer follows "[@HideTemplate],PdfToOutput" alone: a document
    // locked by "[@Security]" keeps its template on the page, printed.
    const struct {
        bool hide, secure;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("hide ") + (c.hide ? "yes" : "no") + ", security "
                     + (c.secure ? "yes" : "no"));
        const QString data = dir.filePath(QStringLiteral("data.csv"));
        QFile out(data);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((c.secure ? QByteArray("[@Security],UserPasswd=reader\r\n") : QByteArray())
                  + (c.hide ? QByteArray("[@HideTemplate],PdfToOutput\r\n") : QByteArray())
                  + rows);
        out.close();
        const QString pdf = dir.filePath(QStringLiteral("under.pdf"));
        const QString log = runTool(kFormtool, {QStringLiteral("render"), form, pdf,
                                                QStringLiteral("--data"), data}, &code);
        ASSERT_EQ(code, 0) << log.toStdString();
        QStringList qpdf{QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable")};
        if (c.secure)
            qpdf << QStringLiteral("--password=reader") << QStringLiteral("--decrypt");
        const QString qdf = runTool(QStringLiteral("qpdf"), qpdf + QStringList{pdf, QStringLiteral("-")});
        const QString form = qdf.simplified();
        EXPECT_EQ(form.contains(QStringLiteral("/OC <<")) || form.contains(QRegularExpression(QStringLiteral("/OC \\d+ 0 R"))),
                  c.hide);
        EXPECT_EQ(form.contains(QStringLiteral("/OCProperties")), c.hide);
        EXPECT_TRUE(form.contains(QStringLiteral("/Subtype /Image"))) << "the underlay is drawn";
        const QString shown = runTool(QStringLiteral("qpdf"),
                                      {QStringLiteral("--show-encryption"),
                                       QStringLiteral("--password=reader"), pdf});
        EXPECT_EQ(shown.contains(QStringLiteral("R = 3")), c.secure) << shown.toStdString();
    }
}

} // namespace
