// A metafile from a real writer: LibreOffice converts a drawing the test
// writes as SVG into EMF, and the player draws it. The shapes' places are
// checked against each other (the converter chooses its own frame and
// margins), which catches misread coordinates, scales and mirroring that
// the tests' own writer could share with the player.
//
// Skipped when soffice (Debian: libreoffice-draw-nogui) is not installed.

#include "platform/dc/emfplayer.h"
#include "platform/dc/painterdc.h"
#include "tests/support/officeprogram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace platform;

namespace {

// The box around the pixels a test picks.
QRect boundsOf(const QImage &image, const std::function<bool(QRgb)> &match)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y)))
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

bool near(double actual, double expected, double tolerance = 2.5)
{
    return std::abs(actual - expected) <= tolerance;
}

} // namespace

TEST(EmfLibreOffice, ADrawingConvertedBySofficeKeepsItsShapesInPlace)
{
    const QString soffice = testsupport::OfficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString svgPath = dir.filePath(QStringLiteral("drawing.svg"));
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    // Millimetres throughout: a red square, a green triangle beside it, a blue
    // circle below the triangle and a line of Japanese text under the square.
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm"
         viewBox="0 0 100 100">
  <rect x="5" y="5" width="40" height="40" fill="#ff0000"/>
  <path d="M 55 5 L 95 5 L 95 45 Z" fill="#00ff00"/>
  <circle cx="75" cy="75" r="20" fill="#0000ff"/>
  <text x="5" y="80" font-size="12" font-family="IPAGothic" fill="#000000">請求書</text>
</svg>)");
    svg.close();

    QProcess convert;
    convert.setProgram(soffice);
    convert.setArguments(testsupport::OfficeArguments(dir.filePath(QStringLiteral("profile")))
                         + QStringList{QStringLiteral("--convert-to"), QStringLiteral("emf"),
                                       QStringLiteral("--outdir"), dir.path(), svgPath});
    convert.start();
    ASSERT_TRUE(convert.waitForFinished(180000)) << "soffice did not finish";
    const QString emfPath = dir.filePath(QStringLiteral("drawing.emf"));
    ASSERT_TRUE(QFile::exists(emfPath)) << convert.readAllStandardError().toStdString();

    EmfError error = EmfError::CannotOpen;
    const EnhMetaFile emf = GetEnhMetaFileW(emfPath, &error);
    ASSERT_FALSE(emf.isNull()) << int(error);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QString problem;
    {
        PainterDC dc(&image, 96, 96);
        EXPECT_TRUE(PlayEnhMetaFile(dc, emf, RECT{0, 0, 300, 300}, &problem))
            << problem.toStdString();
    }

    const QRect red = boundsOf(image, [](QRgb c) { return (c & 0xFFFFFF) == 0xFF0000; });
    const QRect green = boundsOf(image, [](QRgb c) { return (c & 0xFFFFFF) == 0x00FF00; });
    const QRect blue = boundsOf(image, [](QRgb c) { return (c & 0xFFFFFF) == 0x0000FF; });
    const QRect text = boundsOf(image, [](QRgb c) {
        return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
    });
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(green.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    ASSERT_FALSE(text.isEmpty());

    // The square fixes the scale (pixels per millimetre) and the origin.
    const double scale = red.width() / 40.0;
    const double x0 = red.left() - 5 * scale, y0 = red.top() - 5 * scale;
    EXPECT_GT(scale, 2.0);
    EXPECT_TRUE(near(red.height(), red.width())) << red.height() << " x " << red.width();
    EXPECT_TRUE(near(green.left(), x0 + 55 * scale)) << green.left();
    EXPECT_TRUE(near(green.top(), y0 + 5 * scale)) << green.top();
    EXPECT_TRUE(near(green.width(), 40 * scale)) << green.width();
    EXPECT_TRUE(near(green.height(), 40 * scale)) << green.height();
    // The triangle's right angle is at the top right: its lower left is empty.
    const QPoint lowerLeft(green.left() + green.width() / 4, green.bottom() - green.height() / 4);
    EXPECT_NE(image.pixel(lowerLeft) & 0xFFFFFF, 0x00FF00u);
    EXPECT_TRUE(near(blue.center().x(), x0 + 75 * scale)) << blue.center().x();
    EXPECT_TRUE(near(blue.center().y(), y0 + 75 * scale)) << blue.center().y();
    EXPECT_TRUE(near(blue.width(), 40 * scale)) << blue.width();
    // Text: three characters of about 12 mm from x 5, on a baseline at y 80.
    EXPECT_TRUE(near(text.left(), x0 + 5 * scale, 2 * scale)) << text.left();
    EXPECT_TRUE(near(text.bottom(), y0 + 80 * scale, 3 * scale)) << text.bottom();
    EXPECT_GT(text.width(), 30 * scale);
    EXPECT_LT(text.width(), 40 * scale);
    if (::testing::Test::HasFailure())
        image.save(QDir::temp().filePath(QStringLiteral("emf_libreoffice.png")));
}
