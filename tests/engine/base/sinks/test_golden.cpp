/*
 * Tests the golden-file helpers themselves, using throwaway folders for the golden files and for
 * the output. A mismatch has to leave the actual result in the output folder and name its path in
 * the message, while a match leaves nothing there. An environment variable switches from comparing
 * to rewriting the golden files. The image tests build small grey pictures with a known number of
 * altered pixels, so the tolerance and the difference image can be checked exactly.
 */
#include "tests/engine/base/sinks/sinktesting.h"
#include "tests/support/golden.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

using sinktest::EnvironmentScope;
using testsupport::GoldenPlaces;
using testsupport::ImageTolerance;

namespace {

// Both folders are deleted with this object, so the paths from places() are good only while it
// lives. A new one per case keeps leftovers out.
struct GoldenFolders {
    QTemporaryDir golden;
    QTemporaryDir output;
    GoldenPlaces places() const { return {golden.path(), output.path()}; }
};

std::string text(const ::testing::AssertionResult &result)
{
    return result.message();
}

TEST(GoldenBytes, MismatchNamesTheFirstDifferingOffsetAndKeepsTheOutput)
{
    // A run that has the update variable set would rewrite the golden file and pass, so the
    // mismatch tests clear it first.
    EnvironmentScope noUpdate("NORVALE_UPDATE_GOLDEN", std::nullopt);
    const QByteArray golden = "0123456789";
    // When one side is a prefix of the other, the first difference lies at the shorter length: 4
    // for "0123", 10 for the longer text. The blank that ends each offset string keeps "at offset
    // 1 " from matching offset 10.
    const struct {
        const char *name;
        QByteArray actual;
        const char *offset;
    } cases[] = {
        {"changed byte", "01234X6789", "at offset 5 "},
        {"cut short", "0123", "at offset 4 "},
        {"longer", "0123456789+", "at offset 10 "},
        {"first byte", "x123456789", "at offset 0 "},
    };
    for (const auto &c : cases) {
        GoldenFolders folders;
        ASSERT_TRUE(sinktest::writeFile(folders.golden.filePath("sample.pdf"), golden));
        const auto result =
            testsupport::matchesGoldenBytes(c.actual, "sample.pdf", folders.places());
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(text(result).find(c.offset), std::string::npos)
            << c.name << ": " << text(result);
        const QString actualPath = folders.output.filePath("sample.actual.pdf");
        EXPECT_EQ(sinktest::fileBytes(actualPath), c.actual) << c.name;
        EXPECT_NE(text(result).find(actualPath.toStdString()), std::string::npos) << c.name;
        EXPECT_EQ(sinktest::fileBytes(folders.golden.filePath("sample.pdf")), golden);
    }
}

TEST(GoldenBytes, EqualBytesPassAndAMissingGoldenFails)
{
    EnvironmentScope noUpdate("NORVALE_UPDATE_GOLDEN", std::nullopt);
    GoldenFolders folders;
    ASSERT_TRUE(QDir(folders.golden.path()).mkpath("sub"));
    ASSERT_TRUE(sinktest::writeFile(folders.golden.filePath("sub/a.zip"), "PK\x05\x06"));
    EXPECT_TRUE(testsupport::matchesGoldenBytes("PK\x05\x06", "sub/a.zip", folders.places()));
    EXPECT_TRUE(sinktest::folderEntries(folders.output.path()).isEmpty());

    const auto missing = testsupport::matchesGoldenBytes("new", "sub/b.zip", folders.places());
    EXPECT_FALSE(missing);
    // The test makes no "sub" folder on the output side; the helper has to create it before it
    // saves.
    EXPECT_EQ(sinktest::fileBytes(folders.output.filePath("sub/b.actual.zip")), "new");
    EXPECT_FALSE(QFile::exists(folders.golden.filePath("sub/b.zip")));
}

TEST(GoldenBytes, UpdateModeRewritesTheGoldenFile)
{
    EnvironmentScope update("NORVALE_UPDATE_GOLDEN", QByteArray("1"));
    GoldenFolders folders;
    ASSERT_TRUE(sinktest::writeFile(folders.golden.filePath("a.html"), "old"));
    EXPECT_TRUE(testsupport::matchesGoldenBytes("new", "a.html", folders.places()));
    EXPECT_TRUE(testsupport::matchesGoldenBytes("made", "deep/b.html", folders.places()));
    EXPECT_EQ(sinktest::fileBytes(folders.golden.filePath("a.html")), "new");
    EXPECT_EQ(sinktest::fileBytes(folders.golden.filePath("deep/b.html")), "made");
}

QImage grey(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(128, 128, 128));
    return image;
}

// A 10x10 grey image with the first `pixels` pixels brightened by `delta`.
QImage changed(int pixels, int delta)
{
    // Pixels are counted row by row: i = 12 is x 2, y 1, and 30 pixels fill three rows. delta can
    // be 127 at most, or the red value no longer fits its byte.
    QImage image = grey(10, 10);
    for (int i = 0; i < pixels; ++i)
        image.setPixel(i % 10, i / 10, qRgb(128 + delta, 128, 128));
    return image;
}

TEST(GoldenImages, ToleranceDecides)
{
    // The first tolerance number is the channel difference still taken as equal, the second the
    // share of pixels that may exceed it. One pixel of 100 is 0.01 and just passes, two are 0.02
    // and fail; 30 pixels off by 4 with 4 allowed count as none. Another size fails even at the
    // widest tolerance.
    const struct {
        const char *name;
        QImage actual;
        ImageTolerance tolerance;
        bool passes;
    } cases[] = {
        {"identical, exact", grey(10, 10), {0, 0.0}, true},
        {"one step off, exact", changed(1, 1), {0, 0.0}, false},
        {"within the channel difference", changed(30, 4), {4, 0.0}, true},
        {"just beyond the channel difference", changed(1, 5), {4, 0.0}, false},
        {"far off on 1 %, 1 % allowed", changed(1, 120), {0, 0.01}, true},
        {"far off on 2 %, 1 % allowed", changed(2, 120), {0, 0.01}, false},
        {"other size", grey(10, 11), {255, 1.0}, false},
    };
    for (const auto &c : cases) {
        GoldenFolders folders;
        const auto result = testsupport::imagesMatch(c.actual, grey(10, 10), c.tolerance, "page",
                                                     folders.places());
        EXPECT_EQ(bool(result), c.passes) << c.name << ": " << text(result);
        // Files are left only when the comparison failed.
        EXPECT_EQ(QFile::exists(folders.output.filePath("page.actual.png")), !c.passes) << c.name;
    }
}

TEST(GoldenImages, FailureWritesAndNamesActualExpectedAndDifference)
{
    EnvironmentScope noUpdate("NORVALE_UPDATE_GOLDEN", std::nullopt);
    GoldenFolders folders;
    ASSERT_TRUE(QDir(folders.golden.path()).mkpath("pages"));
    ASSERT_TRUE(grey(10, 10).save(folders.golden.filePath("pages/p1.png")));
    const QImage actual = changed(3, 40);
    const auto result =
        testsupport::matchesGoldenImage(actual, "pages/p1.png", {10, 0.0}, folders.places());
    ASSERT_FALSE(result);
    for (const char *file :
         {"pages/p1.actual.png", "pages/p1.expected.png", "pages/p1.diff.png"}) {
        const QString path = folders.output.filePath(file);
        EXPECT_NE(text(result).find(path.toStdString()), std::string::npos) << file;
        EXPECT_TRUE(QFile::exists(path)) << file;
    }
    // A PNG may load in another pixel format, so it is converted back before the comparison with
    // the ARGB32 original.
    EXPECT_EQ(QImage(folders.output.filePath("pages/p1.actual.png"))
                  .convertToFormat(QImage::Format_ARGB32),
              actual);
    // The difference image marks exactly the three changed pixels.
    const QImage diff(folders.output.filePath("pages/p1.diff.png"));
    int marked = 0;
    for (int y = 0; y < diff.height(); ++y) {
        for (int x = 0; x < diff.width(); ++x) {
            if (diff.pixel(x, y) != qRgb(255, 255, 255)) {
                ++marked;
                // This is the same row-by-row index that changed() uses, so the marked pixels must
                // be 0, 1 and 2. Together with the count below, that fixes the exact set.
                EXPECT_LT(y * 10 + x, 3) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(marked, 3);
    // The original picture still matches with no tolerance, so the failed comparison did not touch
    // the golden file.
    EXPECT_TRUE(testsupport::matchesGoldenImage(grey(10, 10), "pages/p1.png", {0, 0.0},
                                                folders.places()));
}

} // namespace
