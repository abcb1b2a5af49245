// The sample set's page images read back: the known pixels of each row's first
// page, its bar codes decoded by an independent reader, and the README's
// gallery compared with fresh renders so that it never drifts. The images are
// those scripts/run-sample-set.sh --kind png writes (CTest runs it first).

#include "tests/support/golden.h"
#include "tests/support/rowname.h"
#include "tests/support/samplemanifest.h"
#include "tests/support/testpaths.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef NORVALE_HAVE_ZXING
#include <ReadBarcode.h>
#endif

namespace {

using testsupport::ProjectPath;
using testsupport::SampleRow;

QString pageImagePath(const SampleRow &row)
{
    return QDir::cleanPath(testsupport::ToolPath("/../out/samples/png/") + row.page
                           + QStringLiteral(".png"));
}

const std::vector<SampleRow> &manifest()
{
    static const std::vector<SampleRow> rows = testsupport::ReadSampleManifest();
    return rows;
}

// The page image of a row; a failure that says how to make it when it is missing.
::testing::AssertionResult loadPage(const SampleRow &row, QImage *image)
{
    const QString path = pageImagePath(row);
    if (!image->load(path))
        return ::testing::AssertionFailure()
            << path.toStdString()
            << " cannot be read: run scripts/run-sample-set.sh --kind png first";
    *image = image->convertToFormat(QImage::Format_RGB32);
    return ::testing::AssertionSuccess();
}

class SampleRows : public ::testing::TestWithParam<size_t> {
protected:
    const SampleRow &row() const { return manifest()[GetParam()]; }
};

TEST(SampleManifest, RowsHaveElevenColumns)
{
    const QStringList lines = testsupport::SampleManifestLines();
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        EXPECT_EQ(fields.size(), testsupport::kManifestColumns) << line.toStdString();
        for (const QString &field : fields)
            EXPECT_FALSE(field.isEmpty()) << "empty field (\"-\" stands for none): "
                                          << line.toStdString();
    }
    // One row per sample page.
    EXPECT_EQ(lines.size(), 25);
}

// Paper, rules and fills where the row says: a page whose rows lie under a
// white fill still reads back as text, but not as these pixels.
TEST_P(SampleRows, KnownPixelsOfPageOne)
{
    QImage image;
    ASSERT_TRUE(loadPage(row(), &image));
    const QStringList points = row().pixels.split(u';', Qt::SkipEmptyParts);
    ASSERT_GE(points.size(), 2) << row().page.toStdString() << ": too few known pixels";
    for (const QString &point : points) {
        const QStringList place = point.section(u'=', 0, 0).split(u',');
        ASSERT_EQ(place.size(), 2) << point.toStdString();
        const int x = place[0].toInt();
        const int y = place[1].toInt();
        const QColor want(u'#' + point.section(u'=', 1));
        ASSERT_TRUE(want.isValid()) << point.toStdString();
        ASSERT_TRUE(image.rect().contains(x, y)) << point.toStdString();
        const QColor got = image.pixelColor(x, y);
        const int delta = std::max({std::abs(got.red() - want.red()),
                                    std::abs(got.green() - want.green()),
                                    std::abs(got.blue() - want.blue())});
        EXPECT_LE(delta, 24) << row().page.toStdString() << " at " << x << "," << y << ": "
                             << got.name().toStdString() << ", expected "
                             << want.name().toStdString();
    }
}

TEST_P(SampleRows, BarcodesOfPageOneDecode)
{
    if (row().barcodes == u"-")
        return;
#ifndef NORVALE_HAVE_ZXING
    GTEST_SKIP() << "zxing-cpp is not installed: the bar codes are not read back";
#else
    QImage image;
    ASSERT_TRUE(loadPage(row(), &image));
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    for (const QString &expected : row().barcodes.split(u'|')) {
        // One symbology at a time: the decoder's search for several symbols
        // of mixed kinds in one call asserts on one-dimensional results.
        const ZXing::BarcodeFormat format =
            ZXing::BarcodeFormatFromString(expected.section(u':', 0, 0).toStdString());
        ASSERT_NE(format, ZXing::BarcodeFormat::None) << expected.toStdString();
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        hints.setFormats(format);
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        EXPECT_TRUE(result.isValid()) << row().page.toStdString() << ": no "
                                      << expected.section(u':', 0, 0).toStdString()
                                      << " symbol decoded";
        EXPECT_EQ(result.text(), expected.section(u':', 1).toStdString())
            << row().page.toStdString();
    }
#endif
}

// The README's pictures are page 1 as rendered now; NORVALE_UPDATE_GOLDEN=1
// (or scripts/run-sample-set.sh --gallery) writes them anew.
TEST_P(SampleRows, GalleryMatchesAFreshRender)
{
    if (row().gallery == u"-")
        return;
    QImage image;
    ASSERT_TRUE(loadPage(row(), &image));
    testsupport::GoldenPlaces places;
    places.goldenDir = ProjectPath(QStringLiteral("/samples/gallery"));
    places.outputDir = testsupport::OutputPath("/samples");
    EXPECT_TRUE(testsupport::matchesGoldenImage(image, row().gallery, {32, 0.002}, places));
}

std::vector<size_t> rowIndexes()
{
    std::vector<size_t> indexes;
    for (size_t i = 0; i < manifest().size(); ++i)
        indexes.push_back(i);
    return indexes;
}

INSTANTIATE_TEST_SUITE_P(Manifest, SampleRows, ::testing::ValuesIn(rowIndexes()),
                         [](const auto &info) {
                             // The page names are Japanese; the form keeps its
                             // ASCII prefix, the index tells the rows apart.
                             const std::string form =
                                 testsupport::RowName(manifest()[info.param].form.toStdString());
                             const std::string row = "row" + std::to_string(info.param + 1);
                             return form == "empty" ? row : row + "_" + form;
                         });

} // namespace
