// formtool render of a form holding a radar and a stock chart fed by its data
// file: the page drawn at 300 dpi shows the radar's filled area on the left,
// the stock chart's rising and falling bodies in their fills on the right.

#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::RunFormtool;

bool isPure(QRgb p, int r, int g, int b)
{
    return std::abs(qRed(p) - r) < 40 && std::abs(qGreen(p) - g) < 40 && std::abs(qBlue(p) - b) < 40;
}

// The leftmost column in [from, to) holding a pixel of the colour; -1 for none.
int firstColumn(const QImage &image, int from, int to, int r, int g, int b)
{
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isPure(image.pixel(x, y), r, g, b))
                return x;
        }
    }
    return -1;
}

TEST(FormtoolRenderCharts, RadarAndStockChartsDrawTheirData)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto run = RunFormtool({QStringLiteral("render"),
                                  testsupport::DataPath("/chart/radarstock.qvf"), png,
                                  QStringLiteral("--data"),
                                  testsupport::DataPath("/chart/radarstock.csv"),
                                  QStringLiteral("--dpi"), QStringLiteral("300")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QByteArray("pages: 1\n"));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The charts meet at 105 mm of the 210 mm page (plus the 5 mm origin).
    const int middle = image.width() * 1100 / 2100;
    // The first pupil's area is green, only in the radar.
    EXPECT_GE(firstColumn(image, 0, middle, 0, 255, 0), 0) << "radar area";
    EXPECT_EQ(firstColumn(image, middle, image.width(), 0, 255, 0), -1);
    // Day 1 rises (the open's red fill), day 2 falls (the close's blue fill).
    const int red = firstColumn(image, middle, image.width(), 255, 0, 0);
    const int blue = firstColumn(image, middle, image.width(), 0, 0, 255);
    ASSERT_GE(red, 0) << "a rising body";
    ASSERT_GE(blue, 0) << "a falling body";
    EXPECT_LT(red, blue);
}

// A radar chart clips each filled area with its web's outline, on every
// device: a chart rectangle a metre wide writes a PDF page about as large as
// the ordinary chart's (the web's region at the PDF's 600 dpi was a
// rectangle per row for every area, most of a megabyte a page).
TEST(FormtoolRenderCharts, AHugeRadarChartWritesAPageAsSmallAsAnOrdinaryOne)
{
    QTemporaryDir dir;
    QFile form(testsupport::DataPath("/chart/radarstock.qvf"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const QByteArray ordinary = form.readAll();
    QByteArray huge = ordinary;
    huge.replace("!\"RECT\",200,-300,1000,-1100", "!\"RECT\",200,-300,10200,-10300");
    ASSERT_NE(huge, ordinary);
    qint64 sizes[2] = {0, 0};
    int i = 0;
    for (const QByteArray &text : {ordinary, huge}) {
        const QString path = dir.filePath(QStringLiteral("radar%1.qvf").arg(i));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        const QString pdf = dir.filePath(QStringLiteral("radar%1.pdf").arg(i));
        const auto run = RunFormtool({QStringLiteral("render"), path, pdf,
                                      QStringLiteral("--data"),
                                      testsupport::DataPath("/chart/radarstock.csv")});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        sizes[i++] = QFileInfo(pdf).size();
    }
    ASSERT_GT(sizes[0], 0);
    EXPECT_LT(sizes[1], 2 * sizes[0] + 20000) << sizes[0] << " " << sizes[1];
}

} // namespace
