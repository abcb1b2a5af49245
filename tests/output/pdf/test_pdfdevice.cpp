#include "tests/output/pdf/pdftesting.h"

#include "engine/device/fontanalyze.h"
#include "engine/base/sinks/deterministic.h"
#include "output/pdf/ucs2cmaps.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <hpdf_doc.h>
#include <hpdf_pages.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>

#include <array>
#include <clocale>
#include <map>
#include <set>
#include <string>

using pdftest::Document;
using pdftest::runTool;

namespace {

LOGFONT faceFont(const QString &face, int height = 50)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    platform::setFaceName(lf, face);
    return lf;
}

// Selects `face` with the Japanese script into the document's device.
// A Japanese face's font record, its fields to be changed before it is selected.
GDIOBJINFO japaneseFont(const QString &face)
{
    GDIOBJINFO font;
    font.kind = 3;
    font.font = faceFont(face);
    font.face.scripts = 2;
    return font;
}

void selectJapaneseFace(Document &doc, const QString &face)
{
    doc.device->SelectObject(japaneseFont(face));
}

struct PageCase {
    const char *name;
    int width, height, orientation;
    const char *expected;  // pdfinfo's page size
};

TEST(PdfDevice, PageSizesFromThePaper)
{
    REQUIRE_TOOL("pdfinfo");
    const PageCase cases[] = {
        {"A4 portrait", 2100, 2970, 0, "595.276 x 841.89"},
        {"A4 given turned is still the library's A4", 2970, 2100, 0, "595.276 x 841.89"},
        {"A4 landscape by orientation", 2100, 2970, 1, "841.89 x 595.276"},
        {"Letter from 0.1 mm", 2159, 2794, 0, "612 x 792"},
        {"B5 landscape", 1760, 2500, 1, "708.661 x 498.898"},
    };
    PDFDOCINFO info;
    Document doc(info);
    for (const PageCase &c : cases) {
        doc.dc.SetPdfPageSize(c.width, c.height, c.orientation);
        doc.page();
        doc.dc.EndPdfPage();
    }
    ASSERT_FALSE(doc.save().isEmpty());
    const QString out = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("9"),
                                                            doc.path()});
    int page = 1;
    for (const PageCase &c : cases) {
        const QRegularExpression re(QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+ x [0-9.]+)").arg(page++));
        EXPECT_EQ(re.match(out).captured(1), QLatin1String(c.expected)) << c.name;
    }
}

TEST(PdfDevice, LogicalOriginLandsFiveMillimetresIn)
{
    Document doc;
    doc.page();
    EXPECT_NEAR(doc.device->pageX(0), 118.1, 0.05);
    EXPECT_NEAR(doc.device->pageY(0), 6897.6, 0.05);
    // Every page starts with the 72/dpi scale.
    EXPECT_TRUE(doc.device->pageContent().startsWith("0.12 0 0 0.12 0 0 cm\n"));
}

TEST(PdfDevice, ClipBoxIsThePaperInTenthsOfAMillimetre)
{
    PDFDOCINFO info;
    info.nPaperWidth = 1760;
    info.nPaperHeight = 2500;
    info.nOrientation = 1;
    Document doc(info);
    RECT box{};
    doc.dc.GetClipBox(&box);
    EXPECT_EQ(box.right, 2500);
    EXPECT_EQ(box.bottom, -1760);
}

TEST(PdfDevice, RestoreDcTakesTheNamedEntry)
{
    output::pdf::PdfDevice device;
    device.SetMapMode(MM_TEXT);
    device.SaveDC();
    device.SetMapMode(MM_LOMETRIC);
    device.SaveDC();
    device.SetMapMode(MM_HIMETRIC);
    EXPECT_EQ(device.RestoreDC(-1), 1);
    EXPECT_EQ(device.GetMapMode(), MM_LOMETRIC);
    EXPECT_EQ(device.RestoreDC(1), 1);
    EXPECT_EQ(device.GetMapMode(), MM_TEXT);
    EXPECT_EQ(device.RestoreDC(1), 0) << "nothing left to restore";
}

TEST(PdfDevice, ObjectTableSharesEqualObjects)
{
    output::pdf::PdfDevice device;
    GDIOBJINFO pen;
    pen.kind = 2;
    pen.pen.lopnStyle = PS_USERSTYLE;
    pen.styleEntries = {4, 2};
    GDIOBJINFO brush;
    brush.kind = 1;
    brush.brush.lbColor = 0x336699;
    device.SelectObject(pen);
    device.SelectObject(pen);
    EXPECT_EQ(device.objectCount(), 1) << "an equal pen is one entry";
    device.SelectObject(brush);
    device.SelectObject(brush);
    EXPECT_EQ(device.objectCount(), 2);
    EXPECT_EQ(device.currentIndex(1), 1);
    GDIOBJINFO unselected = brush;
    unselected.used = 0;
    device.SelectObject(unselected);
    EXPECT_EQ(device.objectCount(), 3) << "a brush that is not made current is appended";
    GDIOBJINFO quietPen = pen;
    quietPen.used = 0;
    device.SelectObject(quietPen);
    device.SelectObject(quietPen);
    EXPECT_EQ(device.objectCount(), 4) << "a pen is appended once";
    EXPECT_EQ(device.currentIndex(2), 0) << "the current pen stays";
}

// What one drawing writes on a fresh page.
struct OpCase {
    const char *name;
    std::function<void(CFDC &)> draw;
    std::vector<const char *> present;
    std::vector<const char *> absent;
};

TEST(PdfDevice, PathOperatorsOfThePrimitives)
{
    CPen dotPen, nullPen, solidPen;
    dotPen.CreatePen(PS_DOT, 0, 0x0000FF);
    nullPen.CreatePen(PS_NULL, 0, COLORREF(0));
    solidPen.CreatePen(PS_SOLID, 5, COLORREF(0));
    CBrush solid, hatch, hollow, white;
    solid.CreateSolidBrush(0x00FF00);
    white.CreateSolidBrush(0xFFFFFF);
    hatch.CreateHatchBrush(HS_CROSS, 0xFF0000);
    LOGBRUSH lb{BS_NULL, 0, 0};
    hollow.CreateBrushIndirect(&lb);
    const POINT triangle[3] = {{0, 0}, {100, 0}, {50, -80}};
    const std::vector<OpCase> cases = {
        {"two joined LineTo make one path",
         [&](CFDC &dc) {
             dc.SelectPen(&solidPen);
             dc.SelectBrush(&hollow);
             dc.MoveTo(0, 0);
             dc.LineTo(100, 0);
             dc.LineTo(100, -100);
         },
         {"118.11 6897.64 m\n354.33 6897.64 l\n \n354.33 6661.42 l\nS\n"},
         {}},
        {"four joined sides with a white brush selected are stroked, never filled",
         [&](CFDC &dc) {
             dc.SelectPen(&solidPen);
             dc.SelectBrush(&white);
             dc.MoveTo(0, 0);
             dc.LineTo(100, 0);
             dc.LineTo(100, -100);
             dc.LineTo(0, -100);
             dc.LineTo(0, 0);
         },
         {" l\nS\n"},
         {"\nB\n", "\nf\n", "1 1 1 rg"}},
        {"a line with a null pen draws nothing",
         [&](CFDC &dc) {
             dc.SelectPen(&nullPen);
             dc.SelectBrush(&solid);
             dc.MoveTo(0, 0);
             dc.LineTo(100, 0);
         },
         {},
         {" l\n", " m\n"}},
        {"a dotted pen of width 0",
         [&](CFDC &dc) {
             dc.SelectPen(&dotPen);
             dc.SelectBrush(&hollow);
             dc.MoveTo(0, 0);
             dc.LineTo(100, 0);
         },
         {"0 w\n", "[7 3] 0 d\n", "1 0 0 RG\n"},
         {}},
        {"null pen and solid brush fill without stroke",
         [&](CFDC &dc) {
             dc.SelectPen(&nullPen);
             dc.SelectBrush(&solid);
             RECT r{0, 0, 100, -100};
             dc.Rectangle(&r);
         },
         {" re\nf\n", "0 1 0 rg\n"},
         {"\nB\n", "\nS\n"}},
        {"null pen and null brush draw nothing",
         [&](CFDC &dc) {
             dc.SelectPen(&nullPen);
             dc.SelectBrush(&hollow);
             RECT r{0, 0, 100, -100};
             dc.Rectangle(&r);
         },
         {},
         {" re\n"}},
        {"a hatched polygon uses the cross pattern and the even-odd rule",
         [&](CFDC &dc) {
             dc.SelectPen(&solidPen);
             dc.SelectBrush(&hatch);
             dc.Polygon(triangle, 3);
         },
         {"/CS1 cs\n0 0 1 /P2 scn\n", "\nB*\n"},
         {}},
        {"a polyline is one path of m and l in two-place numbers",
         [&](CFDC &dc) {
             dc.SelectPen(&solidPen);
             const POINT corner[] = {{0, 0}, {100, 0}, {100, -100}};
             dc.Polyline(corner, 3);
         },
         {"118.11 6897.64 m\n354.33 6897.64 l\n354.33 6661.42 l\nS\n"},
         {}},
        {"a solid fill in the colour asked for",
         [&](CFDC &dc) { dc.FillSolidRect(0, 0, 10, 10, 0xFFFFFF); },
         {"1 1 1 rg\n"},
         {"0 0 0 rg\n"}},
    };
    for (const OpCase &c : cases) {
        Document doc;
        doc.page();
        c.draw(doc.dc);
        const QByteArray content = doc.device->pageContent();
        for (const char *p : c.present)
            EXPECT_TRUE(content.contains(p)) << c.name << ": lacks " << p << "\n" << content.constData();
        for (const char *a : c.absent)
            EXPECT_FALSE(content.contains(a)) << c.name << ": has " << a << "\n" << content.constData();
    }
}

TEST(PdfDevice, ClipRegionIsSavedAndReleased)
{
    Document doc;
    doc.page();
    CRgn region;
    RECT r{0, 0, 100, -100};
    doc.dc.LPtoDPRect(&r);
    region.CreateRectRgnIndirect(&r);
    doc.dc.SelectClipRgn(&region);
    const QByteArray clipped = doc.device->pageContent();
    EXPECT_TRUE(clipped.contains("q\n118.11 6897.64 236 -236 re\nW n\n")) << clipped.constData();
    doc.dc.SelectClipRgn(nullptr);
    EXPECT_TRUE(doc.device->pageContent().endsWith("W n\nQ\n"));
    doc.dc.SelectClipRgn(nullptr);
    EXPECT_TRUE(doc.device->pageContent().endsWith("W n\nQ\n")) << "no clip: nothing written";
}

// A polygon clips as its outline: a few path points whatever its size and
// the page's resolution, never the rectangle per row its region would make;
// the even-odd rule as W*, winding as W.
TEST(PdfDevice, APolygonClipIsItsOutline)
{
    for (int mode : {WINDING, ALTERNATE}) {
        Document doc;
        doc.page();
        // A triangle spanning far more device rows than the page has.
        POINT web[] = {{0, 0}, {2000, -30000}, {-2000, -30000}};
        doc.dc.LPtoDP(web, 3);
        CRgn region;
        region.CreatePolygonRgn(web, 3, mode);
        const qsizetype before = doc.device->pageContent().size();
        doc.dc.SelectClipRgn(&region);
        const QByteArray clip = doc.device->pageContent().mid(before);
        EXPECT_FALSE(clip.contains(" re\n")) << clip.left(300).constData();
        EXPECT_EQ(clip.count(" m\n"), 1) << clip.constData();
        EXPECT_EQ(clip.count(" l\n"), 2) << clip.constData();
        EXPECT_TRUE(clip.endsWith(mode == WINDING ? "h W n\n" : "h W* n\n")) << clip.constData();
        EXPECT_LT(clip.size(), 200);
        doc.dc.SelectClipRgn(nullptr);
        EXPECT_TRUE(doc.device->pageContent().endsWith("W n\nQ\n")
                    || doc.device->pageContent().endsWith("W* n\nQ\n"));
    }
}

QByteArray dib24(int w, int h, COLORREF colour)
{
    BITMAPINFOHEADER hdr;
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biBitCount = 24;
    const int stride = ((w * 24 + 31) / 32) * 4;
    QByteArray dib(reinterpret_cast<const char *>(&hdr), sizeof hdr);
    QByteArray row(stride, '\0');
    for (int x = 0; x < w; ++x) {
        row[3 * x] = char(GetBValue(colour));
        row[3 * x + 1] = char(GetGValue(colour));
        row[3 * x + 2] = char(GetRValue(colour));
    }
    for (int y = 0; y < h; ++y)
        dib += row;
    return dib;
}

void drawDib(CFDC &dc, const QByteArray &dib, COLORREF key)
{
    const auto *info = reinterpret_cast<const BITMAPINFO *>(dib.constData());
    dc.StretchDIBits(dc.m_hDC, 0, 0, 200, -200, 0, 0, info->bmiHeader.biWidth,
                     info->bmiHeader.biHeight, dib.constData() + sizeof(BITMAPINFOHEADER), info,
                     DIB_RGB_COLORS, SRCCOPY, key);
}

TEST(PdfDevice, OneLogoOnFiftyPagesIsOneImage)
{
    REQUIRE_TOOL("pdfimages");
    Document doc;
    const QByteArray logo = dib24(100, 100, 0x2040C0);
    for (int page = 0; page < 50; ++page) {
        doc.page();
        drawDib(doc.dc, logo, CLR_INVALID);
        doc.dc.EndPdfPage();
    }
    ASSERT_FALSE(doc.save().isEmpty());
    const QString list = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), doc.path()});
    const QStringList rows = list.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2 + 50) << list.toStdString();
    // Every page shows the same object.
    QSet<QString> objects;
    for (qsizetype i = 2; i < rows.size(); ++i)
        objects.insert(rows[i].simplified().section(u' ', 10, 10));
    EXPECT_EQ(objects.size(), 1);
    EXPECT_TRUE(rows[2].contains(QStringLiteral("rgb"))) << rows[2].toStdString();
}

TEST(PdfDevice, WhiteKeyMasksWhite)
{
    REQUIRE_TOOL("qpdf");
    Document doc;
    doc.page();
    drawDib(doc.dc, dib24(4, 4, 0xFFFFFF), 0xFFFFFF);
    ASSERT_FALSE(doc.save().isEmpty());
    EXPECT_TRUE(doc.decoded().simplified().contains("/Mask [ 255 255 255 255 255 255 ]"));
}

TEST(PdfDevice, KeyIsTheColourrefRedInItsLowByte)
{
    REQUIRE_TOOL("qpdf");
    Document doc;
    doc.page();
    drawDib(doc.dc, dib24(4, 4, 0x0000FF), 0x0000FF);  // pure red
    ASSERT_FALSE(doc.save().isEmpty());
    EXPECT_TRUE(doc.decoded().simplified().contains("/Mask [ 255 255 0 0 0 0 ]"));
}

TEST(PdfDevice, GradientInTwoHalvesIsOneStitchedShading)
{
    REQUIRE_TOOL("qpdf");
    Document doc;
    doc.page();
    TRIVERTEX v[4];
    v[0].x = 0; v[0].y = 0; v[0].Red = 0xFF00;
    v[1].x = 100; v[1].y = -100; v[1].Blue = 0xFF00;
    v[2].x = 100; v[2].y = 0; v[2].Blue = 0xFF00;
    v[3].x = 200; v[3].y = -100; v[3].Green = 0xFF00;
    GRADIENT_RECT first{0, 1}, second{2, 3};
    doc.dc.GradientFill(doc.dc.m_hDC, v, 4, &first, 1, GRADIENT_FILL_RECT_H);
    doc.dc.GradientFill(doc.dc.m_hDC, v, 4, &second, 1, GRADIENT_FILL_RECT_H);
    EXPECT_FALSE(doc.device->pageContent().contains("scn")) << "nothing until the next fill";
    CBrush brush;
    brush.CreateSolidBrush(0);
    doc.dc.SelectBrush(&brush);
    RECT r{0, 0, 200, -100};
    doc.dc.Rectangle(&r);
    EXPECT_TRUE(doc.device->pageContent().contains("/Pattern cs /P7 scn\n"));
    ASSERT_FALSE(doc.save().isEmpty());
    const QByteArray pdf = doc.decoded().simplified();
    EXPECT_TRUE(pdf.contains("/Bounds [ 0.5 ]")) << pdf.constData();
    EXPECT_TRUE(pdf.contains("/Encode [ 0 1 0 1 ]"));
    EXPECT_TRUE(pdf.contains("/FunctionType 3"));
}

TEST(PdfDevice, EveryPageCarriesTheHatchPatterns)
{
    REQUIRE_TOOL("qpdf");
    Document doc;
    doc.page();
    ASSERT_FALSE(doc.save().isEmpty());
    const QByteArray pdf = doc.decoded().simplified();
    EXPECT_TRUE(pdf.contains("/ColorSpace << /CS1"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(pdf.contains("/P" + QByteArray::number(i) + ' ')) << i;
}

TEST(PdfDevice, TemplateImageGoesToTheOptionalLayer)
{
    REQUIRE_TOOL("qpdf");
    PDFDOCINFO info;
    info.nTemplateLayer = 1;
    Document doc(info);
    doc.page();
    doc.device->BeginTemplateLayer();
    drawDib(doc.dc, dib24(8, 8, 0x808080), CLR_INVALID);
    doc.device->EndTemplateLayer();
    const QByteArray bytes = doc.save();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith("%PDF-1.5"));
    const QByteArray pdf = doc.decoded().simplified();
    EXPECT_EQ(pdf.count("/Type /OCG"), 1);
    EXPECT_TRUE(pdf.contains("/Name (PageLayer)"));
    EXPECT_TRUE(pdf.contains("/OCProperties"));
    EXPECT_EQ(pdf.count("/Event /"), 3) << "View, Print and Export usage";
    EXPECT_TRUE(pdf.contains("/PrintState /OFF"));
}

struct TextCase {
    const char *name;
    QString face;
    BYTE scripts;
    bool embed;
    QString text;
    const char *fontLine;  // in pdffonts' output
    bool embedded;
};

TEST(PdfDevice, TextFontsAndCMaps)
{
    REQUIRE_TOOL("pdffonts");
    REQUIRE_TOOL("pdftotext");
    const TextCase cases[] = {
        {"Japanese face", QStringLiteral("ＭＳ 明朝"), 2, false, QStringLiteral("請求書 Invoice"),
         "UniJIS-UCS2-H", false},
        {"vertical face", QStringLiteral("@ＭＳ 明朝"), 2, false, QStringLiteral("縦書き"),
         "UniJIS-UCS2-V", false},
        {"Korean face", QStringLiteral("ＭＳ 明朝"), 8, false, QStringLiteral("ABC"),
         "UniKS-UCS2-H", false},
        {"embedded on request", QStringLiteral("ＭＳ ゴシック"), 2, true,
         QStringLiteral("埋め込み"), "UniJIS-UCS2-H", true},
    };
    for (const TextCase &c : cases) {
        PDFDOCINFO info;
        info.nFontEmbedded = c.embed ? 1 : 0;
        Document doc(info);
        doc.page();
        FontAnalyzeResolver resolver;
        GDIOBJINFO font;
        font.kind = 3;
        font.font = faceFont(c.face);
        resolver.describeFace(font.font, &font.face);
        ASSERT_FALSE(font.face.filePath.isEmpty()) << c.name << ": the IPA fonts are missing";
        font.face.scripts = c.scripts;
        doc.device->SelectObject(font);
        doc.dc.TextOut(100, -200, c.text);
        ASSERT_FALSE(doc.save().isEmpty()) << c.name;
        const QString fonts = runTool(QStringLiteral("pdffonts"), {doc.path()});
        const QString line = fonts.split(u'\n').filter(QLatin1String(c.fontLine)).value(0);
        ASSERT_FALSE(line.isEmpty()) << c.name << "\n" << fonts.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("CID TrueType")));
        EXPECT_EQ(line.simplified().section(u' ', 4, 4), c.embedded ? "yes" : "no")
            << c.name << ": " << line.toStdString();
        if (c.scripts == 2) {
            QString text = runTool(QStringLiteral("pdftotext"),
                                         {doc.path(), QStringLiteral("-")});
            EXPECT_TRUE(text.remove(u'\n').remove(u' ').contains(QString(c.text).remove(u' ')))
                << c.name << ": " << text.toStdString();
        }
    }
}

TEST(PdfDevice, VerticalTextIsShownCharacterByCharacter)
{
    Document doc;
    doc.page();
    selectJapaneseFace(doc, QStringLiteral("@ＭＳ 明朝"));
    doc.dc.TextOut(0, 0, QStringLiteral("縦書"));
    const QByteArray content = doc.device->pageContent();
    EXPECT_TRUE(content.contains("(~&) Tj\n0 -")) << content.constData();
    EXPECT_TRUE(content.contains(" TD\n(f\xF8) Tj")) << content.constData();
}

TEST(PdfDevice, MissingFontFileDrawsWithTheBuiltInMincho)
{
    REQUIRE_TOOL("pdffonts");
    Document doc;
    doc.page();
    GDIOBJINFO font;
    font.kind = 3;
    font.font = faceFont(QStringLiteral("存在しない書体"));
    font.face.filePath = QStringLiteral("/nonexistent/font.ttf");
    font.face.scripts = 2;
    doc.device->SelectObject(font);
    doc.dc.TextOut(0, 0, QStringLiteral("代替"));
    ASSERT_FALSE(doc.save().isEmpty());
    EXPECT_TRUE(runTool(QStringLiteral("pdffonts"), {doc.path()}).contains(QStringLiteral("MS-Mincyo")));
}

// Referenced and embedded faces are read by different loaders (the bytes in
// memory, the library's file reader): both take a whole font file and both
// turn a broken one into the built-in Mincho with one problem noted.
TEST(PdfDevice, FontFilesReadWholeOrFallBackToTheBuiltInMincho)
{
    FontAnalyzeResolver resolver;
    LOGFONT ipa = faceFont(QStringLiteral("ＭＳ 明朝"));
    GDIOBJINFO::FontFace real;
    resolver.describeFace(ipa, &real);
    ASSERT_FALSE(real.filePath.isEmpty()) << "the IPA fonts are missing";
    QFile source(real.filePath);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        int embed;
        const char *font;  // the base font written
    } cases[] = {
        {"a whole copy", whole, 0, "IPAMincho"},
        {"a whole copy, embedded", whole, 1, "IPAMincho"},
        {"cut in its glyph index", whole.left(whole.size() / 2), 0, "MS-Mincyo"},
        {"cut in its glyph index, embedded", whole.left(whole.size() / 2), 1, "MS-Mincyo"},
        {"cut in its table directory", whole.left(40), 0, "MS-Mincyo"},
        {"empty", QByteArray(), 0, "MS-Mincyo"},
        {"not a font", QByteArray("not a font at all\n"), 0, "MS-Mincyo"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ttf"));
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(c.bytes);
        copy.close();
        PDFDOCINFO info;
        info.nFontEmbedded = c.embed;
        Document doc(info);
        doc.page();
        GDIOBJINFO font;
        font.kind = 3;
        font.font = faceFont(QStringLiteral("試験書体"));
        font.face = real;
        font.face.filePath = path;
        font.face.scripts = 2;
        doc.device->SelectObject(font);
        doc.dc.TextOut(0, 0, QStringLiteral("請求書"));
        const QByteArray bytes = doc.save();
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        EXPECT_TRUE(bytes.contains(QByteArray("/BaseFont /") + c.font)
                    || bytes.contains(QByteArray("+") + c.font))
            << c.name;
        const bool broken = QLatin1String(c.font) == QLatin1String("MS-Mincyo");
        // A broken file: what was drawn instead, after the library's error if it gave one.
        const QStringList problems = doc.device->Problems();
        EXPECT_EQ(problems.isEmpty(), !broken)
            << c.name << ": " << problems.join(u'|').toStdString();
        if (broken && !problems.isEmpty()) {
            EXPECT_TRUE(problems.last().contains(QLatin1String("not readable as a TrueType font")))
                << c.name;
        }
    }
}

TEST(PdfDevice, PrivateUseCharactersAreRunsOfTheirOwn)
{
    PDFDOCINFO info;
    Document doc(info);
    doc.page();
    // The device splits only when told (the run clears it without a font for them).
    PDFDOCINFO on = info;
    on.nUseEudc = 1;
    doc.device->BeginDocument(on);
    selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
    doc.dc.TextOut(0, 0, QStringLiteral(u"A\uE000B"));
    EXPECT_EQ(doc.device->pageContent().count("BT\n"), 3);
    EXPECT_EQ(doc.device->pageContent().count(" Td\n"), 3);
}

// An upright text is placed by a move (Td) from its text object's start, its
// font's width given as the horizontal scaling, written once for the texts of
// one stretch; a turned or slanted text keeps its whole text matrix, which
// carries the stretch itself, under a scaling of 100.
TEST(PdfDevice, UprightTextsMoveAndStretchByTheHorizontalScaling)
{
    const struct {
        const char *name;
        LONG width, orientation;
        BYTE italic;
        bool hundred;         // "100 Tz" in force
        const char *placing;  // the operator that places each text
    } cases[] = {
        {"natural width", 0, 0, 0, true, " Td\n"},
        {"narrowed by the font's width", 30, 0, 0, false, " Td\n"},
        {"turned", 0, 900, 0, true, " Tm\n"},
        {"slanted", 0, 0, 1, true, " Tm\n"},
    };
    for (const auto &c : cases) {
        Document doc;
        doc.page();
        GDIOBJINFO font = japaneseFont(QStringLiteral("ＭＳ 明朝"));
        font.font.lfWidth = c.width;
        font.font.lfEscapement = c.orientation;
        font.font.lfOrientation = c.orientation;
        font.font.lfItalic = c.italic;
        doc.device->SelectObject(font);
        doc.dc.TextOut(0, 0, QStringLiteral("請求書"));
        doc.dc.TextOut(0, -100, QStringLiteral("請求書"));
        const QByteArray content = doc.device->pageContent();
        EXPECT_EQ(content.count(" Tz\n"), 1) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.contains("\n100 Tz\n"), c.hundred) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.count(c.placing), 2) << c.name << "\n" << content.constData();
    }
}

TEST(PdfDevice, BoldFromSemiBoldUp)
{
    const struct {
        LONG weight;
        bool bold;
    } cases[] = {{400, false}, {599, false}, {600, true}, {700, true}};
    for (const auto &c : cases) {
        Document doc;
        doc.page();
        GDIOBJINFO font = japaneseFont(QStringLiteral("ＭＳ 明朝"));
        font.font.lfWeight = c.weight;
        doc.device->SelectObject(font);
        doc.dc.TextOut(0, 0, QStringLiteral("字"));
        const QByteArray content = doc.device->pageContent();
        // Only a stroked outline needs the stroke's colour and width.
        EXPECT_TRUE(content.contains(c.bold ? "2 Tr\n" : "0 Tr\n"))
            << c.weight << "\n" << content.constData()
            << doc.device->Problems().join(u'|').toStdString();
        EXPECT_EQ(content.contains("\n2 w\n"), c.bold) << c.weight << "\n" << content.constData();
        EXPECT_EQ(content.contains(" RG\n"), c.bold) << c.weight << "\n" << content.constData();
    }
}

// Glyphs that all move by the same amount from their own widths to the
// layout's advances are one string under a character spacing; a run of
// unequal moves keeps its per-glyph adjustments with no spacing in force.
TEST(PdfDevice, EvenAdvancesBecomeCharacterSpacing)
{
    Document doc;
    doc.page();
    selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
    const int even[] = {40, 40, 40};
    const int mixed[] = {40, 40, 40};
    doc.dc.ExtTextOut(0, 0, 0, nullptr, QStringLiteral("請求書"), even);
    doc.dc.ExtTextOut(0, -100, 0, nullptr, QStringLiteral("請求書"), even);
    doc.dc.ExtTextOut(0, -200, 0, nullptr, QStringLiteral("請A求"), mixed);
    const QByteArray content = doc.device->pageContent();
    EXPECT_EQ(content.count("(\x8A\xCBlBf\xF8) Tj\n"), 2) << content.constData();
    // Written once for both even texts, then taken back for the mixed one.
    EXPECT_EQ(content.count(" Tc\n"), 2) << content.constData();
    EXPECT_TRUE(content.contains("0 Tc\nBT\n")) << content.constData();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\[\\(\u008A\u00CB\\)-?\\d+\\.\\d{3}"
                                                 "\\(\\x{0}A\\)-?\\d+\\.\\d{3}\\(lB\\)\\] TJ"))
                    .match(QString::fromLatin1(content)).hasMatch())
        << content.constData();
}

// A text whose glyph cells lie inside its clip rectangle needs no clip group;
// one that reaches out of it keeps it (q, the rectangle, W n ... Q).
TEST(PdfDevice, ClipGroupOnlyForTextThatLeavesItsCell)
{
    const struct {
        const char *name;
        RECT clip;
        bool grouped;
    } cases[] = {
        {"roomy cell", {-100, 100, 2000, -200}, false},
        {"cell lower than the font", {0, -10, 2000, -40}, true},
        {"cell narrower than the text", {-100, 100, 60, -200}, true},
    };
    for (const auto &c : cases) {
        Document doc;
        doc.page();
        selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
        doc.dc.ExtTextOut(0, 0, ETO_CLIPPED, &c.clip, QStringLiteral("請求書"), nullptr);
        const QByteArray content = doc.device->pageContent();
        EXPECT_EQ(content.contains("re W n\n"), c.grouped) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.count("\nq\n") + content.startsWith("q\n"), c.grouped ? 1 : 0) << c.name;
        EXPECT_TRUE(content.contains("BT\n")) << c.name;
    }
}

// With the face's own file at hand the glyphs' outline boxes decide: digits
// sit well inside a cell lower than the font's cell, descenders do not; a
// font width narrows the outlines as it narrows the advances.
TEST(PdfDevice, ClipGroupFromTheGlyphsOwnBoxes)
{
    const struct {
        const char *name;
        QString text;
        RECT clip;
        bool grouped;
        LONG width;  // the font's, 0 for its natural width
    } cases[] = {
        {"digits in a cell lower than the font", QStringLiteral("123"), {-100, -2, 2000, -44},
         false, 0},
        {"descenders in the same cell", QStringLiteral("gyp"), {-100, -2, 2000, -44}, true, 0},
        {"digits whose tops are cut", QStringLiteral("123"), {-100, -20, 2000, -44}, true, 0},
        {"digits in a cell narrower than their ink", QStringLiteral("123"), {-100, -2, 40, -44},
         true, 0},
        {"digits narrowed by their font's width into that cell", QStringLiteral("123"),
         {-100, -2, 40, -44}, false, 12},
    };
    for (const auto &c : cases) {
        Document doc;
        doc.page();
        FontAnalyzeResolver resolver;
        GDIOBJINFO font;
        font.kind = 3;
        font.font = faceFont(QStringLiteral("ＭＳ 明朝"));
        font.font.lfWidth = c.width;
        resolver.describeFace(font.font, &font.face);
        ASSERT_FALSE(font.face.filePath.isEmpty()) << c.name << ": the IPA fonts are missing";
        font.face.scripts = 2;
        doc.device->SelectObject(font);
        doc.dc.SetBkMode(TRANSPARENT);
        doc.dc.ExtTextOut(0, 0, ETO_CLIPPED, &c.clip, c.text, nullptr);
        const QByteArray content = doc.device->pageContent();
        EXPECT_EQ(content.contains("re W n\n"), c.grouped) << c.name << "\n" << content.constData();
        EXPECT_TRUE(content.contains("BT\n")) << c.name;
    }
}

// The mappings of a file in this process.
int mappingsOf(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    return int(maps.readAll().count(QFile::encodeName(path)));
}

// A clipped text in an embedded face takes its glyphs' boxes from the face's
// file as the device mapped it to embed the face (the face is cut from those
// same pages at the save), not from a second mapping of the file.
TEST(PdfDevice, GlyphBoxesOfAnEmbeddedFaceReadItsOneMapping)
{
    PDFDOCINFO info;
    info.nFontEmbedded = 1;
    FontAnalyzeResolver resolver;
    GDIOBJINFO font;
    font.kind = 3;
    font.font = faceFont(QStringLiteral("ＭＳ 明朝"));
    resolver.describeFace(font.font, &font.face);
    ASSERT_FALSE(font.face.filePath.isEmpty()) << "the IPA fonts are missing";
    font.face.scripts = 2;
    const int before = mappingsOf(font.face.filePath);
    ASSERT_GE(before, 0);
    {
        Document doc(info);
        doc.page();
        doc.device->SelectObject(font);
        doc.dc.SetBkMode(TRANSPARENT);
        const RECT clip{-100, -2, 2000, -44};
        doc.dc.ExtTextOut(0, 0, ETO_CLIPPED, &clip, QStringLiteral("gyp"), nullptr);
        // The descenders leave the cell: the boxes were read.
        EXPECT_TRUE(doc.device->pageContent().contains("re W n\n"));
        EXPECT_EQ(mappingsOf(font.face.filePath), before + 1);
        EXPECT_FALSE(doc.save().isEmpty());
    }
    EXPECT_EQ(mappingsOf(font.face.filePath), before);
}

// "ＭＳ 明朝" (the IPA Mincho face) of a width and weight, described as the
// screens describe it, Japanese; its file path is empty where the IPA fonts
// are missing.
GDIOBJINFO describedMincho(LONG width, LONG weight)
{
    FontAnalyzeResolver resolver;
    GDIOBJINFO font;
    font.kind = 3;
    font.font = faceFont(QStringLiteral("ＭＳ 明朝"));
    font.font.lfWidth = width;
    font.font.lfWeight = weight;
    resolver.describeFace(font.font, &font.face);
    font.face.scripts = 2;
    return font;
}

// An upright text (the most of a page) is written in one pass over its
// glyphs: the content must be the general way's to the byte, clipped or not,
// with even or uneven advances, narrowed, bold, one glyph or many.
TEST(PdfDevice, OnePassTextWritesWhatTheGeneralWayWrites)
{
    const struct {
        const char *name;
        QString text;
        bool clipped;
        RECT clip;
        std::vector<int> advances;  // empty: none given
        LONG width, weight;
    } cases[] = {
        {"no clip", QStringLiteral("請求書"), false, {}, {}, 0, 400},
        {"roomy cell", QStringLiteral("請求書"), true, {-100, 100, 2000, -200}, {}, 0, 400},
        {"cell that cuts the ink", QStringLiteral("ボールペン（黒）"), true, {0, -10, 2000, -40},
         {}, 0, 400},
        {"the empty clip", QStringLiteral("123"), true, {0, 0, -1, -1}, {}, 0, 400},
        {"even advances", QStringLiteral("請求書"), true, {-100, 100, 2000, -200}, {40, 40, 40},
         0, 400},
        {"uneven advances", QStringLiteral("請A求"), true, {-100, 100, 2000, -200}, {40, 30, 40},
         0, 400},
        {"narrowed digits", QStringLiteral("1,234"), true, {-100, -2, 40, -44}, {}, 12, 400},
        {"bold descenders", QStringLiteral("gyp"), true, {-100, -2, 2000, -44}, {}, 0, 700},
        {"one glyph", QStringLiteral("字"), true, {-100, 100, 2000, -200}, {50}, 0, 400},
        {"blanks only", QStringLiteral("  "), true, {0, 0, 10, -10}, {}, 0, 400},
    };
    for (const auto &c : cases) {
        QByteArray written[2];
        for (const bool plain : {true, false}) {
            Document doc;
            doc.page();
            doc.device->setPlainTextPath(plain);
            const GDIOBJINFO font = describedMincho(c.width, c.weight);
            ASSERT_FALSE(font.face.filePath.isEmpty()) << c.name << ": the IPA fonts are missing";
            doc.device->SelectObject(font);
            doc.dc.SetBkMode(TRANSPARENT);
            doc.dc.SetTextColor(0x0000C0);
            // Twice: the second text finds the state the first one wrote.
            for (int i = 0; i < 2; ++i)
                doc.dc.ExtTextOut(0, -60 * i, c.clipped ? ETO_CLIPPED : 0,
                                  c.clipped ? &c.clip : nullptr, c.text,
                                  c.advances.empty() ? nullptr : c.advances.data());
            written[plain ? 0 : 1] = doc.device->pageContent();
        }
        EXPECT_EQ(written[0], written[1]) << c.name;
        EXPECT_TRUE(written[0].contains("BT\n")) << c.name;
    }
}

// The content `draw` writes on a page the one-pass way and the general way,
// the texts without background.
template <typename Draw>
std::array<QByteArray, 2> contentBothWays(Draw draw)
{
    std::array<QByteArray, 2> written;
    for (const bool plain : {true, false}) {
        Document doc;
        doc.page();
        doc.device->setPlainTextPath(plain);
        doc.dc.SetBkMode(TRANSPARENT);
        draw(doc);
        written[plain ? 0 : 1] = doc.device->pageContent();
    }
    return written;
}

// A column's texts repeat: a text met again is written from what was kept
// of it. The same codes with other advances, in a narrowed font or unclipped
// are other texts: each is written as the general way writes it.
TEST(PdfDevice, TextsMetAgainWriteWhatTheGeneralWayWrites)
{
    const GDIOBJINFO font = describedMincho(0, 400);
    const GDIOBJINFO narrowed = describedMincho(12, 400);
    ASSERT_FALSE(font.face.filePath.isEmpty()) << "the IPA fonts are missing";
    const RECT cell{-100, 100, 2000, -200};
    const std::vector<int> uneven{40, 30, 40, 30}, other{40, 30, 30, 40};
    const QString text = QStringLiteral("請A求B");
    const auto written = contentBothWays([&](Document &doc) {
        int y = 0;
        const auto draw = [&](const GDIOBJINFO &f, bool clipped, const std::vector<int> *advances) {
            doc.device->SelectObject(f);
            doc.dc.ExtTextOut(0, y, clipped ? ETO_CLIPPED : 0, clipped ? &cell : nullptr, text,
                              advances ? advances->data() : nullptr);
            y -= 60;
        };
        for (int round = 0; round < 3; ++round) {
            draw(font, true, &uneven);
            draw(font, true, &other);
            draw(font, false, &uneven);
            draw(narrowed, true, &uneven);
            draw(font, true, nullptr);
        }
    });
    EXPECT_EQ(written[0], written[1]);
    EXPECT_TRUE(written[0].contains("TJ\n"));
}

// Whether a clipped text's ink lies across its cell is first told from the
// least left and greatest right of its glyphs' outlines, placed at the
// text's first and last pen; where that cannot tell (or an advance goes
// back), the outlines are placed glyph by glyph. The cell's edges swept
// across the ink of texts whose widest glyph comes first or last: every
// decision is the general way's.
TEST(PdfDevice, OnePassTextTellsTheClipAsTheGeneralWay)
{
    const GDIOBJINFO font = describedMincho(0, 400);
    ASSERT_FALSE(font.face.filePath.isEmpty()) << "the IPA fonts are missing";
    const std::vector<int> forward{60, 4, 4}, back{60, -30, 4}, narrowFirst{4, 4, 60};
    const auto written = contentBothWays([&](Document &doc) {
        doc.device->SelectObject(font);
        const struct {
            QString text;
            const std::vector<int> *advances;
        } texts[] = {{QStringLiteral("字ii"), &forward},
                     {QStringLiteral("字ii"), &back},
                     {QStringLiteral("ii字"), &narrowFirst}};
        for (const auto &t : texts) {
            for (LONG edge = -40; edge <= 160; edge += 2) {
                const RECT right{-10, 100, edge, -200}, left{edge - 80, 100, 400, -200};
                for (const RECT *clip : {&right, &left})
                    doc.dc.ExtTextOut(0, 0, ETO_CLIPPED, clip, t.text, t.advances->data());
            }
        }
    });
    EXPECT_EQ(written[0], written[1]);
    // Texts were cut and texts were not: both answers were met.
    EXPECT_TRUE(written[0].contains("re W n\n"));
    EXPECT_GT(written[0].count("BT\n"), written[0].count("re W n\n"));
}

// The texts of a row whose descenders the row cuts share one clip group as
// wide as the page; what is drawn between them, or a text of another row,
// closes it. The colour in force at each text, read back through the
// content's q and Q, is the one the text asked for, either way of writing.
TEST(PdfDevice, TextsOfARowShareOneClipBand)
{
    // The fill colour in force at each text's show, following q and Q.
    const auto coloursAtShows = [](const QByteArray &content) {
        std::vector<std::string> stack{"none"};
        std::vector<std::string> shown;
        std::vector<int> depths;
        for (const QByteArray &line : content.split('\n')) {
            if (line == "q") {
                stack.push_back(stack.back());
            } else if (line == "Q") {
                stack.pop_back();
            } else if (line.endsWith(" rg")) {
                stack.back() = line.toStdString();
            } else if (line.endsWith("Tj") || line.endsWith("TJ")) {
                shown.push_back(stack.back());
            } else if (line == "S" || line.endsWith(" S")) {
                depths.push_back(int(stack.size()) - 1);
            }
        }
        return std::make_pair(shown, depths);
    };
    const RECT firstCell{-100, -2, 1000, -44}, secondCell{1000, -2, 2000, -44},
        thirdCell{2000, -2, 3000, -44};
    const RECT nextRow{-100, -44, 1000, -86};
    for (const bool plain : {true, false}) {
        for (const bool lineBetween : {false, true}) {
            Document doc;
            doc.page();
            doc.device->setPlainTextPath(plain);
            FontAnalyzeResolver resolver;
            GDIOBJINFO font = japaneseFont(QStringLiteral("ＭＳ 明朝"));
            resolver.describeFace(font.font, &font.face);
            ASSERT_FALSE(font.face.filePath.isEmpty()) << "the IPA fonts are missing";
            doc.device->SelectObject(font);
            doc.dc.SetBkMode(TRANSPARENT);
            doc.dc.SetTextColor(0x0000C0);
            doc.dc.ExtTextOut(0, 0, ETO_CLIPPED, &firstCell, QStringLiteral("gyp"), nullptr);
            if (lineBetween) {
                doc.dc.MoveTo(0, -44);
                doc.dc.LineTo(2000, -44);
            }
            doc.dc.SetTextColor(0xC00000);
            doc.dc.ExtTextOut(1100, 0, ETO_CLIPPED, &secondCell, QStringLiteral("gyp"), nullptr);
            doc.dc.ExtTextOut(2100, 0, ETO_CLIPPED, &thirdCell, QStringLiteral("gyp"), nullptr);
            // Another row: the band is closed before it, its colour written again.
            doc.dc.ExtTextOut(0, -42, ETO_CLIPPED, &nextRow, QStringLiteral("gyp"), nullptr);
            const QByteArray content = doc.device->pageContent();
            const auto [shown, depths] = coloursAtShows(content);
            const char *name = lineBetween ? "a line between" : "side by side";
            EXPECT_EQ(content.count("re W n\n"), lineBetween ? 3 : 2) << name << "\n"
                                                                     << content.constData();
            EXPECT_EQ(content.count("\nq\n"), content.count("\nQ\n")) << name;
            const std::vector<std::string> asked{"0.753 0 0 rg", "0 0 0.753 rg", "0 0 0.753 rg",
                                                "0 0 0.753 rg"};
            EXPECT_EQ(shown, asked) << name << "\n" << content.constData();
            // The rule is drawn outside every clip group.
            for (const int depth : depths)
                EXPECT_EQ(depth, 0) << name << "\n" << content.constData();
            EXPECT_EQ(depths.size(), lineBetween ? 1u : 0u) << name;
        }
    }
}

// A page's content is compressed when the page ends, and the file reads
// back the same content (unencrypted and encrypted).
TEST(PdfDevice, PageContentIsCompressedWhenThePageEnds)
{
    REQUIRE_TOOL("qpdf");
    for (const bool encrypted : {false, true}) {
        PDFDOCINFO info;
        if (encrypted)
            info.szOwnerPassword = QStringLiteral("owner");
        Document doc(info);
        doc.page();
        selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
        for (int row = 0; row < 40; ++row)
            doc.dc.TextOut(100, -100 - 50 * row, QStringLiteral("行 %1 の品名").arg(row));
        const QByteArray raw = doc.device->pageContent();
        const QByteArray file = doc.save();
        ASSERT_FALSE(file.isEmpty());
        // The content stream: "/Length N 0 R" and the filter, then the bytes.
        const qsizetype filter = file.indexOf("/Filter /FlateDecode\n>>\nstream\r\n");
        ASSERT_GE(filter, 0) << encrypted;
        const qsizetype from = file.indexOf("stream\r\n", filter) + 8;
        const qsizetype to = file.indexOf("\nendstream", from);
        EXPECT_GT(to - from, 0) << encrypted;
        EXPECT_LT(to - from, raw.size() / 3) << encrypted;
        int code = -1;
        const QString check = runTool(QStringLiteral("qpdf"),
                                      {QStringLiteral("--check"), doc.path()}, &code);
        EXPECT_EQ(code, 0) << check.toStdString();
        if (!encrypted) {
            const QByteArray decoded = doc.decoded();
            // qpdf rewrites strings and spaces out arrays; every other line
            // reads back as written.
            for (const QByteArray &line : raw.split('\n').mid(0, 40)) {
                if (!line.startsWith('[') && !line.startsWith('(')) {
                    EXPECT_TRUE(decoded.contains(line)) << line.constData();
                }
            }
        }
    }
}

namespace {

// The objects of a PDF file by number, each from "N 0 obj" to its
// "endobj", found through the cross-reference table; empty when the table
// cannot be read.
std::map<int, QByteArray> objectsByNumber(const QByteArray &file)
{
    std::map<int, QByteArray> objects;
    const qsizetype startxref = file.lastIndexOf("startxref\n");
    if (startxref < 0)
        return objects;
    const qsizetype table = file.mid(startxref + 10).split('\n').value(0).toLongLong();
    const QList<QByteArray> lines = file.mid(table).split('\n');
    const int count = lines.value(1).split(' ').value(1).toInt();
    for (int id = 1; id < count; ++id) {
        const QByteArray line = lines.value(2 + id);
        if (!line.contains(" n"))
            continue;
        const qsizetype at = line.left(10).toLongLong();
        const qsizetype end = file.indexOf("endobj\n", at);
        if (at <= 0 || end < 0)
            return {};
        objects[id] = file.mid(at, end + 7 - at);
    }
    return objects;
}

// A document of `pages` pages of text in two faces, saved with finished
// pages held (0: every page written as it ends).
QByteArray pagesOfText(int pages, qint64 held, bool *ahead, PDFDOCINFO info = PDFDOCINFO())
{
    Document doc(info);
    doc.device->setHeldPageBytes(held);
    for (int n = 1; n <= pages; ++n) {
        doc.page();
        selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
        doc.dc.TextOut(100, -100, QStringLiteral("頁%1の品名").arg(n));
        selectJapaneseFace(doc, QStringLiteral("ＭＳ ゴシック"));
        doc.dc.TextOut(100, -200, QStringLiteral("合計 %1 円").arg(n * 1000));
        doc.dc.EndPdfPage();
    }
    *ahead = doc.device->pagesWrittenAhead();
    return doc.save();
}

} // namespace

// A long run writes each page to the file when it ends: the file then holds
// the same objects, under the same numbers, as one whose pages were held to
// the end and written in the order of their numbers; only their places differ.
TEST(PdfDevice, PagesWrittenAsTheyEndAreTheSameObjects)
{
    output::setDeterministicOutput(true);
    bool heldAhead = true, writtenAhead = false;
    const QByteArray held = pagesOfText(3, output::pdf::DocumentFile::kHeldBytes, &heldAhead);
    const QByteArray ahead = pagesOfText(3, 0, &writtenAhead);
    output::setDeterministicOutput(std::nullopt);
    EXPECT_FALSE(heldAhead) << "three pages are held";
    EXPECT_TRUE(writtenAhead);
    ASSERT_FALSE(held.isEmpty());
    ASSERT_NE(held, ahead) << "the pages come first, the fonts after them";
    const std::map<int, QByteArray> a = objectsByNumber(held), b = objectsByNumber(ahead);
    ASSERT_GT(a.size(), 12u);
    EXPECT_EQ(a, b);
    // Held, the objects stand in the order of their numbers.
    qsizetype last = 0;
    for (const auto &[id, text] : a) {
        const qsizetype at = held.indexOf(text);
        EXPECT_GT(at, last) << "object " << id;
        last = at;
    }
}

// Pages written as they end read back page by page, encrypted where asked;
// the library never holds a page of its own.
TEST(PdfDevice, FinishedPagesLeaveTheLibraryAsTheyEnd)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    constexpr int kPages = 3;
    for (const bool encrypted : {false, true}) {
        PDFDOCINFO info;
        if (encrypted) {
            info.szOwnerPassword = QStringLiteral("owner");
            info.szUserPassword = QStringLiteral("user");
        }
        Document doc(info);
        doc.device->setHeldPageBytes(0);
        for (int n = 1; n <= kPages; ++n) {
            doc.page();
            selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
            doc.dc.TextOut(100, -100, QStringLiteral("頁%1の品名").arg(n));
            doc.dc.EndPdfPage();
            EXPECT_EQ(HPDF_GetCurrentPage(doc.device->document()), nullptr) << "page " << n;
        }
        ASSERT_EQ(doc.dc.SavePdf(), 1) << encrypted;
        QStringList check{QStringLiteral("--check"), doc.path()};
        if (encrypted)
            check.prepend(QStringLiteral("--password=user"));
        int code = -1;
        const QString checked = runTool(QStringLiteral("qpdf"), check, &code);
        EXPECT_EQ(code, 0) << checked.toStdString();
        for (int n = 1; n <= kPages; ++n) {
            QStringList args{QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                             QString::number(n)};
            if (encrypted)
                args << QStringLiteral("-upw") << QStringLiteral("user");
            args << doc.path() << QStringLiteral("-");
            const QString text = runTool(QStringLiteral("pdftotext"), args);
            EXPECT_TRUE(text.contains(QStringLiteral("頁%1の品名").arg(n)))
                << "page " << n << (encrypted ? " (encrypted)" : "") << ": "
                << text.toStdString();
        }
    }
}

TEST(PdfDevice, NumbersStayInTheCLocale)
{
    const char *comma[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char *set = nullptr;
    for (const char *name : comma)
        if ((set = std::setlocale(LC_NUMERIC, name)))
            break;
    if (!set)
        GTEST_SKIP() << "no decimal-comma locale is installed";
    Document doc;
    doc.page();
    CPen pen;
    pen.CreatePen(PS_SOLID, 3, 0x123456);
    doc.dc.SelectPen(&pen);
    doc.dc.MoveTo(1, 1);
    doc.dc.LineTo(333, -17);
    const QByteArray content = doc.device->pageContent();
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_FALSE(content.contains(',')) << content.constData();
}

// The CIDs a descendant font's /W array gives widths for, read from the
// decoded file: "/W [ c [ w ... ] c [ ... ] ]".
std::set<int> widthCids(const QByteArray &decoded)
{
    std::set<int> cids;
    const qsizetype at = decoded.indexOf("/W [");
    if (at < 0)
        return cids;
    const QList<QByteArray> tokens = decoded.mid(at + 4).simplified().split(' ');
    int depth = 1, start = 0;
    for (const QByteArray &token : tokens) {
        if (token == "[") {
            ++depth;
        } else if (token == "]") {
            if (--depth == 0)
                break;
        } else if (depth == 1) {
            start = token.toInt();
        } else {
            cids.insert(start++);
        }
    }
    return cids;
}

// Dark pixels of page 1 rendered at 254 dpi.
int darkPixels(const QString &pdf)
{
    QTemporaryDir dir;
    const QImage page = pdftest::FirstPageImage(pdf, dir.path());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// A TrueType font's widths cover the codes drawn, not every code its CMap
// maps; with the face embedded, the glyph map takes those codes to their
// glyphs, so the page looks as with the face installed; and the CMap, named,
// is not also written out.
TEST(PdfDevice, TrueTypeWidthsCoverTheCodesDrawn)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftoppm");
    const QString text = QStringLiteral("Ab請求");
    const output::pdf::Ucs2CMap *map = output::pdf::findUcs2CMap(QStringLiteral("UniJIS-UCS2-H"));
    ASSERT_NE(map, nullptr);
    // The half-width letters are half an em; the default width is a whole one.
    const std::set<int> expected = {map->cids[u'A'], map->cids[u'b']};
    int dark[2] = {0, 0};
    for (int embed : {0, 1}) {
        PDFDOCINFO info;
        info.nFontEmbedded = embed;
        Document doc(info);
        doc.page();
        CFont font;
        font.CreateFont(100, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                        QStringLiteral("ＭＳ ゴシック"));
        doc.dc.SelectFont(&font);
        doc.dc.TextOut(300, -300, text);
        ASSERT_FALSE(doc.save().isEmpty()) << embed;
        const QByteArray decoded = doc.decoded();
        EXPECT_EQ(widthCids(decoded), expected) << embed;
        // The font names the predefined CMap: no copy of it is written.
        EXPECT_FALSE(decoded.contains("begincidrange")) << embed;
        dark[embed] = darkPixels(doc.path());
        QString read = runTool(QStringLiteral("pdftotext"), {doc.path(), QStringLiteral("-")});
        EXPECT_EQ(read.simplified(), text) << embed;
    }
    ASSERT_GT(dark[0], 500);
    EXPECT_NEAR(dark[1], dark[0], dark[0] / 20);
}

// An embedded face is cut to the glyphs drawn: its program is a small part
// of the face's file (the whole face is some megabytes), and the page, its
// text and its fonts' names are what the face installed gives.
TEST(PdfDevice, AnEmbeddedFaceIsCutToTheGlyphsDrawn)
{
    REQUIRE_TOOL("pdftoppm");
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdffonts");
    // Characters whose codes the CMap and a reader's way back to the
    // installed face's glyphs agree on (a fullwidth minus, for one, comes
    // back as the minus sign's glyph when the face is not embedded).
    const QString lines[] = {QStringLiteral("請求書 No.12345 ｱｲｳｴｵ"),
                             QStringLiteral("御中　合計金額 1,234,567円")};
    QImage pages[2];
    QString texts[2];
    for (int embed : {0, 1}) {
        PDFDOCINFO info;
        info.nFontEmbedded = embed;
        Document doc(info);
        doc.page();
        int y = -200;
        for (const QString &face : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")}) {
            CFont font;
            font.CreateFont(80, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
            doc.dc.SelectFont(&font);
            for (const QString &line : lines) {
                doc.dc.TextOut(200, y, line);
                y -= 120;
            }
        }
        const QByteArray pdf = doc.save();
        ASSERT_FALSE(pdf.isEmpty()) << embed;
        QTemporaryDir dir;
        pages[embed] = pdftest::FirstPageImage(doc.path(), dir.path(), 150);
        texts[embed] = runTool(QStringLiteral("pdftotext"), {doc.path(), QStringLiteral("-")});
        if (embed == 0)
            continue;
        const QString fonts = runTool(QStringLiteral("pdffonts"), {doc.path()});
        EXPECT_EQ(fonts.count(QStringLiteral("CID TrueType")), 2) << fonts.toStdString();
        for (const QString &line : fonts.split(u'\n').filter(QStringLiteral("CID TrueType"))) {
            EXPECT_TRUE(line.section(u' ', 0, 0).contains(u'+')) << line.toStdString();
            EXPECT_EQ(line.simplified().section(u' ', 4, 5), QStringLiteral("yes yes"))
                << line.toStdString();
        }
        // Each face's program: the face cut, its glyph numbers kept.
        const QRegularExpression length(QStringLiteral("/Length1 (\\d+)"));
        int programs = 0;
        for (const QRegularExpressionMatch &m : length.globalMatch(QString::fromLatin1(pdf))) {
            ++programs;
            EXPECT_LT(m.captured(1).toInt(), 160000) << m.captured(0).toStdString();
        }
        EXPECT_EQ(programs, 2);
    }
    // A reader draws the installed face through its own font loading, so the
    // pages differ in the shades of some edge pixels (as with the whole face
    // embedded); a glyph missing from the cut face would leave ink out.
    ASSERT_FALSE(pages[0].isNull());
    ASSERT_EQ(pages[1].size(), pages[0].size());
    int ink = 0, inkOnlyOnOnePage = 0;
    for (int y = 0; y < pages[0].height(); ++y) {
        for (int x = 0; x < pages[0].width(); ++x) {
            const int a = qGray(pages[0].pixel(x, y)), b = qGray(pages[1].pixel(x, y));
            ink += a < 128 ? 1 : 0;
            inkOnlyOnOnePage += (a < 96 && b > 200) || (b < 96 && a > 200) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 2000);
    EXPECT_EQ(inkOnlyOnOnePage, 0) << "of " << ink << " ink pixels";
    EXPECT_EQ(texts[1], texts[0]);
}


// Fonts selected again and again, as a table's column fonts are at every
// cell, are chosen by their places in the device's table: each text is
// written in the font selected for it, a font object made again with another
// size among them, and the table holds one entry for each description.
TEST(PdfDevice, FontsSelectedAgainWriteTheirOwnSizes)
{
    Document doc;
    doc.page();
    doc.dc.SetBkMode(TRANSPARENT);
    const auto make = [](CFont &font, int height) {
        font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                        QStringLiteral("ＭＳ ゴシック"));
    };
    CFont small, large;
    make(small, 100);
    make(large, 150);
    const int before = doc.device->objectCount();
    int y = 0;
    const auto draw = [&](CFont &font) {
        doc.dc.SelectFont(&font);
        doc.dc.TextOut(0, y, QStringLiteral("請求"));
        y -= 200;
    };
    draw(small);
    draw(large);
    draw(small);
    draw(large);
    EXPECT_EQ(doc.device->objectCount(), before + 2) << "one entry for each description";
    make(small, 200);  // the same object, described anew
    draw(small);
    draw(large);
    const QByteArray content = doc.device->pageContent();
    QList<QByteArray> sizes;
    static const QRegularExpression tf(QStringLiteral("/F\\d+ ([0-9.]+) Tf"));
    for (auto it = tf.globalMatch(QString::fromLatin1(content)); it.hasNext();)
        sizes.append(it.next().captured(1).toLatin1());
    ASSERT_EQ(sizes.size(), 6) << content.constData();
    EXPECT_EQ(sizes[0], sizes[2]);
    EXPECT_EQ(sizes[1], sizes[3]);
    EXPECT_EQ(sizes[1], sizes[5]);
    EXPECT_NE(sizes[0], sizes[1]);
    EXPECT_NE(sizes[4], sizes[0]);
    EXPECT_NE(sizes[4], sizes[1]);
    EXPECT_GT(sizes[4].toDouble(), sizes[1].toDouble()) << "the font made again is the largest";
}

// What a page's graphics state holds is written only when something asks
// for another value: path operators between two texts leave the font, its
// size, Tc and Tz in force, a rule's pen leaves the text's fill colour, and a
// clip set and released (q ... Q) gives back all that was in force before it.
// A fill's colour is the text's no more, so the text writes it again.
TEST(PdfDevice, TextStateKeptAcrossPathOperators)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 5, 0x0000FF);
    CBrush brush;
    brush.CreateSolidBrush(0x00FF00);
    const struct {
        const char *name;
        std::function<void(CFDC &)> between;
        int colours;  // the text's "0 0 0 rg"
    } cases[] = {
        {"nothing", [](CFDC &) {}, 1},
        {"a rule",
         [&](CFDC &dc) {
             dc.SelectPen(&pen);
             dc.MoveTo(0, -50);
             dc.LineTo(500, -50);
         },
         1},
        {"a filled box",
         [&](CFDC &dc) {
             dc.SelectBrush(&brush);
             dc.RectangleXY(0, -40, 500, -60);
         },
         2},
        {"a clip set and released",
         [&](CFDC &dc) {
             CRgn region;
             RECT r{0, 0, 100, -100};
             dc.LPtoDPRect(&r);
             region.CreateRectRgnIndirect(&r);
             dc.SelectClipRgn(&region);
             dc.SelectClipRgn(nullptr);
         },
         1},
    };
    for (const auto &c : cases) {
        Document doc;
        doc.page();
        selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
        doc.dc.SetBkMode(TRANSPARENT);
        doc.dc.TextOut(0, 0, QStringLiteral("請求書"));
        c.between(doc.dc);
        doc.dc.TextOut(0, -100, QStringLiteral("請求書"));
        const QByteArray content = doc.device->pageContent();
        EXPECT_EQ(content.count(" Tf\n"), 1) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.count(" Tz\n"), 1) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.count("0 0 0 rg\n"), c.colours) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.count("BT\n"), 2) << c.name;
    }
}

// A pen's width, caps and joins, dash and colour are written once while
// they stay in force: texts between rules take nothing of them back, and a
// pen that differs in its colour alone writes its colour alone.
TEST(PdfDevice, PenStateWrittenOnlyWhenItChanges)
{
    CPen blue;
    blue.CreatePen(PS_SOLID, 5, 0xFF0000);
    CPen red;
    red.CreatePen(PS_SOLID, 5, 0x0000FF);
    Document doc;
    doc.page();
    selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
    doc.dc.SetBkMode(TRANSPARENT);
    for (int row = 0; row < 3; ++row) {
        doc.dc.TextOut(0, -100 * row, QStringLiteral("請求書"));
        doc.dc.SelectPen(&blue);
        doc.dc.MoveTo(0, -100 * row - 50);
        doc.dc.LineTo(500, -100 * row - 50);
    }
    doc.dc.SelectPen(&red);
    doc.dc.MoveTo(0, -400);
    doc.dc.LineTo(500, -400);
    const QByteArray content = doc.device->pageContent();
    EXPECT_EQ(content.count(" w\n"), 1) << content.constData();
    EXPECT_EQ(content.count("1 J\n1 j\n"), 1) << content.constData();
    EXPECT_EQ(content.count("] 0 d\n"), 1) << content.constData();
    EXPECT_EQ(content.count("0 0 1 RG\n"), 1) << content.constData();
    EXPECT_EQ(content.count("1 0 0 RG\n"), 1) << content.constData();
    EXPECT_EQ(content.count("0 0 0 rg\n"), 1) << content.constData();
}

// An opaque text's background box is filled in the background colour; the
// text itself is filled in its own colour again, written after the box and
// before the text object, once per text.
TEST(PdfDevice, OpaqueTextFilledInItsOwnColourAfterTheBox)
{
    const struct {
        const char *name;
        int mode;
        int texts;
        int textColours;       // "1 0 0 rg"
        int backgrounds;       // "1 1 0 rg"
        bool colourAfterBox;   // "\nf\n1 0 0 rg\n"
    } cases[] = {
        {"transparent", TRANSPARENT, 2, 1, 0, false},
        {"one opaque text", OPAQUE, 1, 2, 1, true},
        {"two opaque texts", OPAQUE, 2, 3, 2, true},
    };
    for (const auto &c : cases) {
        Document doc;
        doc.page();
        selectJapaneseFace(doc, QStringLiteral("ＭＳ 明朝"));
        doc.dc.SetBkMode(c.mode);
        doc.dc.SetBkColor(0x00FFFF);
        doc.dc.SetTextColor(0x0000FF);
        for (int i = 0; i < c.texts; ++i)
            doc.dc.TextOut(0, -100 * i, QStringLiteral("請求書"));
        const QByteArray content = doc.device->pageContent();
        EXPECT_EQ(content.count("1 0 0 rg\n"), c.textColours) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.count("1 1 0 rg\n"), c.backgrounds) << c.name << "\n" << content.constData();
        EXPECT_EQ(content.contains("\nf\n1 0 0 rg\n"), c.colourAfterBox)
            << c.name << "\n" << content.constData();
        EXPECT_EQ(content.count("BT\n"), c.texts) << c.name;
    }
}

// A vertical line (U+007C) is drawn whole and read back as itself, and a
// broken bar (U+00A6) drawn broken and read as itself, with a Japanese face
// named or embedded.
TEST(PdfDevice, VerticalLineAndBrokenBarKeepTheirOwnShapesAndCodes)
{
    REQUIRE_TOOL("pdftoppm");
    REQUIRE_TOOL("pdftotext");
    const struct {
        QString text;
        bool broken;  // a gap between the two halves of its ink
    } bars[] = {{QStringLiteral("|"), false}, {QStringLiteral(u"\u00A6"), true}};
    for (const int embed : {0, 1}) {
        for (const auto &bar : bars) {
            const std::string name =
                (embed ? "embedded " : "named ") + bar.text.toStdString();
            PDFDOCINFO info;
            info.nFontEmbedded = embed;
            Document doc(info);
            doc.page();
            FontAnalyzeResolver resolver;
            GDIOBJINFO font = japaneseFont(QStringLiteral("ＭＳ ゴシック"));
            font.font = faceFont(QStringLiteral("ＭＳ ゴシック"), 100);
            resolver.describeFace(font.font, &font.face);
            font.face.scripts = 2;
            doc.device->SelectObject(font);
            doc.dc.TextOut(100, -100, QStringLiteral("A") + bar.text + QStringLiteral("B"));
            ASSERT_FALSE(doc.save().isEmpty()) << name;
            const QString text = runTool(QStringLiteral("pdftotext"), {doc.path(), QStringLiteral("-")});
            EXPECT_TRUE(text.contains(QStringLiteral("A") + bar.text + QStringLiteral("B")))
                << name << ": " << text.toStdString();
            // At 254 dpi a pixel a unit, the text's top-left corner at (150,
            // 150): the bar stands between x 205 and 240, clear of A and B.
            QTemporaryDir folder;
            const QImage page = pdftest::FirstPageImage(doc.path(), folder.path());
            ASSERT_FALSE(page.isNull()) << name;
            std::vector<bool> inked;
            for (int y = 150; y < 250; ++y) {
                bool any = false;
                for (int x = 205; x < 240 && !any; ++x)
                    any = qGray(page.pixel(x, y)) < 128;
                inked.push_back(any);
            }
            const auto first = std::find(inked.begin(), inked.end(), true);
            const auto last = std::find(inked.rbegin(), inked.rend(), true).base();
            ASSERT_TRUE(first < last) << name << ": no ink";
            EXPECT_EQ(std::find(first, last, false) != last, bar.broken) << name;
        }
    }
}

// A fill under the mask pen lies over what is drawn before it as the AND of
// the colours (a light fill over another, over black, over white); the next
// fill after the copy pen is back covers as before. Other mix modes draw as
// a plain copy.
TEST(PdfDevice, MaskPenFillsCombineWithWhatIsUnderThem)
{
    REQUIRE_TOOL("pdftoppm");
    CPen nullPen, black;
    nullPen.CreatePen(PS_NULL, 0, COLORREF(0));
    black.CreatePen(PS_SOLID, 10, COLORREF(0));
    CBrush pink, green, blue;
    pink.CreateSolidBrush(0xC0C0FF);
    green.CreateSolidBrush(0xC0FFC0);
    blue.CreateSolidBrush(0xFF0000);
    const struct {
        const char *name;
        int mode;
        QRgb overPink, overBlack, overWhite;
    } cases[] = {
        {"mask pen", R2_MASKPEN, qRgb(0xC0, 0xC0, 0xC0), qRgb(0, 0, 0), qRgb(0xC0, 0xFF, 0xC0)},
        {"copy pen", R2_COPYPEN, qRgb(0xC0, 0xFF, 0xC0), qRgb(0xC0, 0xFF, 0xC0),
         qRgb(0xC0, 0xFF, 0xC0)},
        {"xor pen, a plain copy", R2_XORPEN, qRgb(0xC0, 0xFF, 0xC0), qRgb(0xC0, 0xFF, 0xC0),
         qRgb(0xC0, 0xFF, 0xC0)},
    };
    for (const auto &c : cases) {
        Document doc;
        doc.page();
        // Pink from x 0 to 200, a black line down x 300; the fill spans both
        // and white beyond, from x 0 to 500.
        doc.dc.SelectPen(&nullPen);
        doc.dc.SelectBrush(&pink);
        const RECT pinkBox{0, 0, 200, -200};
        doc.dc.Rectangle(&pinkBox);
        doc.dc.SelectPen(&black);
        doc.dc.MoveTo(300, 0);
        doc.dc.LineTo(300, -200);
        doc.dc.SelectPen(&nullPen);
        doc.dc.SelectBrush(&green);
        const int previous = doc.dc.SetROP2(c.mode);
        const RECT fill{0, 0, 500, -100};
        doc.dc.Rectangle(&fill);
        doc.dc.SetROP2(previous);
        // Blue over pink after the mode is back: it covers.
        doc.dc.SelectBrush(&blue);
        const RECT blueBox{0, -150, 200, -200};
        doc.dc.Rectangle(&blueBox);
        ASSERT_FALSE(doc.save().isEmpty()) << c.name;
        QTemporaryDir folder;
        const QImage page = pdftest::FirstPageImage(doc.path(), folder.path(), 127);
        ASSERT_FALSE(page.isNull()) << c.name;
        // A pixel two units: logical (x, y) at ((50 + x) / 2, (50 - y) / 2).
        const auto at = [&](int x, int y) {
            return page.pixel((50 + x) / 2, (50 - y) / 2) & 0xFFFFFF;
        };
        EXPECT_EQ(at(100, -50), c.overPink & 0xFFFFFF) << c.name;
        EXPECT_EQ(at(300, -50), c.overBlack & 0xFFFFFF) << c.name;
        EXPECT_EQ(at(450, -50), c.overWhite & 0xFFFFFF) << c.name;
        EXPECT_EQ(at(100, -130), 0xFFC0C0u) << c.name << ": pink outside the fill";
        EXPECT_EQ(at(100, -180), 0x0000FFu) << c.name << ": blue after the mode is back";
    }
}

// A line-break character inside a line (the CR a CR LF leaves before the
// break, a LF of a one-line text) draws nothing, as on the raster devices:
// the page reads as the same text without it, each other character in its
// place, by either way of the text (the background makes the general one).
TEST(PdfDevice, LineBreakCharactersInALineDrawNoGlyph)
{
    REQUIRE_TOOL("pdftoppm");
    struct Text {
        QString text;
        std::vector<int> advances;  // empty: the font's widths
    };
    const struct {
        const char *name;
        int mode;
        Text drawn, same;
    } cases[] = {
        {"CR at the end", TRANSPARENT, {QStringLiteral("A\r"), {}}, {QStringLiteral("A"), {}}},
        {"CR LF inside", TRANSPARENT, {QStringLiteral("A\r\nB"), {}}, {QStringLiteral("AB"), {}}},
        {"placed by advances", TRANSPARENT, {QStringLiteral("A\rB"), {30, 20, 40}},
         {QStringLiteral("AB"), {50, 40}}},
        {"on a background", OPAQUE, {QStringLiteral("12\r"), {}}, {QStringLiteral("12"), {}}},
    };
    for (const auto &c : cases) {
        std::array<QImage, 2> pages;
        std::array<QString, 2> texts;
        std::array<QTemporaryDir, 2> folders;
        for (size_t k = 0; k < 2; ++k) {
            const Text &t = k == 0 ? c.drawn : c.same;
            Document doc;
            doc.page();
            selectJapaneseFace(doc, QStringLiteral("ＭＳ ゴシック"));
            doc.dc.SetBkMode(c.mode);
            doc.dc.SetBkColor(0x00FFFF);
            doc.dc.ExtTextOut(100, -100, 0, nullptr, t.text,
                              t.advances.empty() ? nullptr : t.advances.data());
            ASSERT_FALSE(doc.save().isEmpty()) << c.name;
            pages[k] = pdftest::FirstPageImage(doc.path(), folders[k].path(), 127);
            texts[k] = runTool(QStringLiteral("pdftotext"), {doc.path(), QStringLiteral("-")});
        }
        ASSERT_FALSE(pages[0].isNull()) << c.name;
        EXPECT_TRUE(pages[0] == pages[1]) << c.name << ": the page differs from that of "
                                          << c.same.text.toStdString();
        EXPECT_EQ(texts[0], texts[1]) << c.name;
    }
}

namespace {

// What the library writes of an object's value.
std::string libraryText(HPDF_MMgr mmgr, void *object)
{
    HPDF_Stream stream = HPDF_MemStream_New(mmgr, 0);
    std::string text;
    if (HPDF_Obj_WriteValue(object, stream, nullptr) == HPDF_OK) {
        for (HPDF_UINT i = 0; i < HPDF_MemStream_GetBufCount(stream); ++i) {
            HPDF_UINT length = 0;
            const HPDF_BYTE *part = HPDF_MemStream_GetBufPtr(stream, i, &length);
            text.append(reinterpret_cast<const char *>(part), length);
        }
    }
    HPDF_Stream_Free(stream);
    return text;
}

} // namespace

// A dictionary's text as the plain writer gives it equals the library's own,
// for every kind of value it takes; what it does not take it leaves alone.
TEST(PdfDevice, PlainDictTextEqualsTheLibrarys)
{
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    ASSERT_NE(doc, nullptr);
    HPDF_MMgr mmgr = doc->mmgr;
    HPDF_Dict target = HPDF_Dict_New(mmgr);
    HPDF_Xref_Add(doc->xref, target);  // an indirect object: written as a reference
    const struct {
        const char *name;
        std::function<void(HPDF_Dict)> fill;
        bool plain;
    } cases[] = {
        {"empty", [](HPDF_Dict) {}, true},
        {"names and numbers",
         [](HPDF_Dict d) {
             HPDF_Dict_AddName(d, "Type", "Page");
             HPDF_Dict_AddNumber(d, "Count", -42);
             HPDF_Dict_AddNumber(d, "Zero", 0);
         },
         true},
        {"reals and booleans",
         [](HPDF_Dict d) {
             HPDF_Dict_AddReal(d, "A", 841.89f);
             HPDF_Dict_AddReal(d, "B", -0.5f);
             HPDF_Dict_AddReal(d, "C", 595.276f);
             HPDF_Dict_AddReal(d, "D", 0.0f);
             HPDF_Dict_AddBoolean(d, "E", HPDF_TRUE);
         },
         true},
        {"arrays, a nested dictionary and references",
         [&](HPDF_Dict d) {
             HPDF_Array box = HPDF_Array_New(mmgr);
             HPDF_Array_AddNumber(box, 0);
             HPDF_Array_AddReal(box, 595.276f);
             HPDF_Array_AddName(box, "PDF");
             HPDF_Array_Add(box, target);
             HPDF_Dict_Add(d, "MediaBox", box);
             HPDF_Dict inner = HPDF_Dict_New(mmgr);
             HPDF_Dict_Add(inner, "F1", target);
             HPDF_Dict_Add(d, "Font", inner);
             HPDF_Dict_Add(d, "Parent", target);
         },
         true},
        {"a string", [&](HPDF_Dict d) { HPDF_Dict_Add(d, "T", HPDF_String_New(mmgr, "x", nullptr)); },
         false},
        {"a name to escape", [](HPDF_Dict d) { HPDF_Dict_AddName(d, "N", "a b"); }, false},
    };
    for (const auto &c : cases) {
        HPDF_Dict dict = HPDF_Dict_New(mmgr);
        c.fill(dict);
        std::string plain = "kept";
        const bool taken = output::pdf::appendPlainObject(dict, plain);
        EXPECT_EQ(taken, c.plain) << c.name;
        if (taken)
            EXPECT_EQ(plain, "kept" + libraryText(mmgr, dict)) << c.name;
        else
            EXPECT_EQ(plain, "kept") << c.name;
        HPDF_Dict_Free(dict);
    }
    HPDF_Free(doc);
}

// A page's objects and the page tree's nodes, written without the library's
// page, have the text the library writes of its own, across a node
// boundary: sizes, resources of every kind in the order asked, content.
TEST(PdfDevice, PagesWrittenDirectlyAreTheLibrarysPages)
{
    const auto textOf = [](HPDF_Doc doc, void *object) { return libraryText(doc->mmgr, object); };
    // Three numbered objects a page names, made alike in both documents.
    const auto resources = [](HPDF_Doc doc) {
        std::vector<HPDF_Dict> made;
        for (int i = 0; i < 3; ++i) {
            made.push_back(HPDF_Dict_New(doc->mmgr));
            HPDF_Xref_Add(doc->xref, made.back());
        }
        return made;
    };
    constexpr int kPages = 3;
    const QByteArray contents[kPages] = {"0 0 m 10 10 l S\n", "BT ET\n", "q Q\n"};

    HPDF_Doc library = HPDF_New(nullptr, nullptr);
    ASSERT_NE(library, nullptr);
    HPDF_SetPagesConfiguration(library, 2);
    const std::vector<HPDF_Dict> libraryObjects = resources(library);
    std::vector<HPDF_Page> libraryPages;
    for (int n = 0; n < kPages; ++n) {
        HPDF_Page page = HPDF_AddPage(library);
        ASSERT_NE(page, nullptr);
        if (n == 1) {
            HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_B5, HPDF_PAGE_LANDSCAPE);
        } else if (n == 2) {
            HPDF_Page_SetWidth(page, 500.5f);
            HPDF_Page_SetHeight(page, 1.0f);  // refused: out of range
            HPDF_ResetError(library);
        }
        HPDF_Page_GetLocalFontName(page, libraryObjects[0]);
        if (n != 1) {
            HPDF_Page_GetXObjectName(page, libraryObjects[1]);
            HPDF_Page_GetLocalFontName(page, libraryObjects[2]);
        }
        HPDF_Page_GetLocalFontName(page, libraryObjects[0]);
        HPDF_Stream_Write(static_cast<HPDF_PageAttr>(page->attr)->stream,
                          reinterpret_cast<const HPDF_BYTE *>(contents[n].constData()),
                          HPDF_UINT(contents[n].size()));
        libraryPages.push_back(page);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    ASSERT_NE(doc, nullptr);
    HPDF_SetPagesConfiguration(doc, 2);
    const std::vector<HPDF_Dict> objects = resources(doc);
    std::vector<HPDF_UINT> ids;
    {
        output::pdf::DocumentFile file(doc);
        file.setPath(path);
        for (int n = 0; n < kPages; ++n) {
            output::pdf::DocumentFile::Page *page = file.beginPage();
            ASSERT_NE(page, nullptr);
            ids.push_back(page->id);
            if (n == 1) {
                file.setPageSize(HPDF_PAGE_SIZE_B5, HPDF_PAGE_LANDSCAPE);
            } else if (n == 2) {
                file.setPageWidth(500.5f);
                file.setPageHeight(1.0f);
                EXPECT_EQ(HPDF_GetError(doc), HPDF_STATUS(HPDF_PAGE_INVALID_SIZE));
                HPDF_ResetError(doc);
            }
            EXPECT_STREQ(page->resources.nameOf("Font", 'F', objects[0]), "F1");
            if (n != 1) {
                EXPECT_STREQ(page->resources.nameOf("XObject", 'X', objects[1]), "X1");
                EXPECT_STREQ(page->resources.nameOf("Font", 'F', objects[2]), "F2");
            }
            EXPECT_STREQ(page->resources.nameOf("Font", 'F', objects[0]), "F1");
            ASSERT_TRUE(file.endPage(contents[n].constData(), size_t(contents[n].size()), false));
        }
        const bool spoiled = false;
        ASSERT_GT(file.finish(&spoiled), 0) << file.error().toStdString();
        file.release();
    }
    HPDF_Free(doc);

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const auto objectText = [&](HPDF_UINT id) {
        const QByteArray head = QByteArray::number(id) + " 0 obj\n";
        const qsizetype at = bytes.indexOf("\n" + head);
        const qsizetype end = at < 0 ? -1 : bytes.indexOf("\nendobj\n", at);
        return end < 0 ? std::string() : bytes.mid(at + 1 + head.size(), end - at - 1 - head.size()).toStdString();
    };
    for (int n = 0; n < kPages; ++n) {
        HPDF_Page page = libraryPages[size_t(n)];
        auto *attr = static_cast<HPDF_PageAttr>(page->attr);
        ASSERT_EQ(page->header.obj_id & 0x00FFFFFF, ids[size_t(n)]) << "page " << n;
        EXPECT_EQ(objectText(ids[size_t(n)]), textOf(library, page)) << "page " << n;
        // The stream first: writing it gives its length its value.
        EXPECT_EQ(objectText(ids[size_t(n)] + 1), textOf(library, attr->contents)) << "page " << n;
        auto *length = HPDF_Dict_GetItem(attr->contents, "Length", HPDF_OCLASS_NUMBER);
        EXPECT_EQ(objectText(ids[size_t(n)] + 2), textOf(library, length)) << "page " << n;
    }
    // The root and its two nodes, the second begun by the third page.
    for (HPDF_Pages node : {library->root_pages,
                            static_cast<HPDF_Pages>(HPDF_Dict_GetItem(libraryPages[0], "Parent",
                                                                      HPDF_OCLASS_DICT)),
                            library->cur_pages}) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(objectText(node->header.obj_id & 0x00FFFFFF), textOf(library, node));
    }
    HPDF_Free(library);
}

} // namespace
