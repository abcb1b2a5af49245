#pragma once
// Comparisons of writer output with golden files under tests/data/golden/.
//
// A mismatch leaves what the test made under the build's test-output folder
// (same relative name, ".actual" before the extension) and says where, so it
// can be inspected or copied over the golden file. With NORVALE_UPDATE_GOLDEN=1
// the golden files are rewritten from the output instead, and the checks pass.

#include "tests/support/testpaths.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace testsupport {

struct GoldenPlaces {
    QString goldenDir = testsupport::DataPath("/golden");
    QString outputDir = OutputPath();
};

// How far a rendered image may stray from its golden image. Each back end
// has its own: anti-aliasing and font hinting differ between devices.
struct ImageTolerance {
    int maxChannelDifference = 0;  // 0..255; a pixel differing by more "differs"
    double maxDifferingFraction = 0.0;  // share of pixels that may differ, 0..1
};

inline bool updatingGoldenFiles()
{
    return qEnvironmentVariableIntValue("NORVALE_UPDATE_GOLDEN") == 1;
}

// "a/b.zip" with tag "actual" becomes "<folder>/a/b.actual.zip".
inline QString goldenSidePath(const QString &folder, const QString &name, const QString &tag)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    QString file = info.completeBaseName() + QLatin1Char('.') + tag;
    if (!suffix.isEmpty())
        file += QLatin1Char('.') + suffix;
    const QString sub = info.path() == QLatin1String(".") ? QString() : info.path();
    return QDir(QDir(folder).filePath(sub)).filePath(file);
}

inline bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool saveTestImage(const QString &path, const QImage &image)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, "PNG");
}

// Compares bytes with the golden file `name` (relative to the golden folder).
inline ::testing::AssertionResult matchesGoldenBytes(const QByteArray &actual,
                                                     const QString &name,
                                                     const GoldenPlaces &places = {})
{
    const QString goldenPath = QDir(places.goldenDir).filePath(name);
    if (updatingGoldenFiles()) {
        if (writeTestFile(goldenPath, actual)) {
            std::cerr << "golden file updated: " << goldenPath.toStdString() << '\n';
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
            << "cannot write golden file " << goldenPath.toStdString();
    }
    const QString actualPath = goldenSidePath(places.outputDir, name, QStringLiteral("actual"));
    QFile file(goldenPath);
    if (!file.open(QIODevice::ReadOnly)) {
        writeTestFile(actualPath, actual);
        return ::testing::AssertionFailure()
            << "golden file " << goldenPath.toStdString()
            << " cannot be read; output written to " << actualPath.toStdString()
            << " (NORVALE_UPDATE_GOLDEN=1 creates the golden file)";
    }
    const QByteArray golden = file.readAll();
    if (actual == golden)
        return ::testing::AssertionSuccess();

    const qsizetype common = std::min(actual.size(), golden.size());
    qsizetype offset = 0;
    while (offset < common && actual[offset] == golden[offset])
        ++offset;
    auto byteText = [](const QByteArray &bytes, qsizetype at) {
        if (at >= bytes.size())
            return std::string("end of data");
        return "0x" + QByteArray::number(uchar(bytes[at]), 16).rightJustified(2, '0')
                          .toStdString();
    };
    const bool written = writeTestFile(actualPath, actual);
    return ::testing::AssertionFailure()
        << "output differs from golden file " << goldenPath.toStdString() << " at offset "
        << offset << " (actual " << byteText(actual, offset) << ", golden "
        << byteText(golden, offset) << "; sizes " << actual.size() << " and " << golden.size()
        << "); output " << (written ? "written to " : "could not be written to ")
        << actualPath.toStdString();
}

// Compares two images pixel by pixel within `tolerance`. On failure writes
// <stem>.actual.png, <stem>.expected.png and <stem>.diff.png (stem relative
// to the output folder) and names them. In the difference image, equal
// pixels are white, pixels within the tolerance grey, the others red, darker
// the more they differ.
inline ::testing::AssertionResult imagesMatch(const QImage &actualImage,
                                              const QImage &expectedImage,
                                              const ImageTolerance &tolerance,
                                              const QString &stem,
                                              const GoldenPlaces &places = {})
{
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32);
    const QString name = stem + QStringLiteral(".png");
    const QString actualPath = goldenSidePath(places.outputDir, name, QStringLiteral("actual"));
    const QString expectedPath =
        goldenSidePath(places.outputDir, name, QStringLiteral("expected"));
    const QString diffPath = goldenSidePath(places.outputDir, name, QStringLiteral("diff"));

    if (actual.size() != expected.size()) {
        saveTestImage(actualPath, actual);
        saveTestImage(expectedPath, expected);
        return ::testing::AssertionFailure()
            << "image sizes differ: actual " << actual.width() << "x" << actual.height()
            << ", expected " << expected.width() << "x" << expected.height() << "; written "
            << actualPath.toStdString() << " and " << expectedPath.toStdString();
    }
    QImage diff(actual.size(), QImage::Format_RGB32);
    qint64 differing = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        auto *d = reinterpret_cast<QRgb *>(diff.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int delta = std::max({std::abs(qRed(a[x]) - qRed(e[x])),
                                        std::abs(qGreen(a[x]) - qGreen(e[x])),
                                        std::abs(qBlue(a[x]) - qBlue(e[x])),
                                        std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            worst = std::max(worst, delta);
            const int shade = 255 - std::min(255, 64 + delta);
            if (delta == 0) {
                d[x] = qRgb(255, 255, 255);
            } else if (delta <= tolerance.maxChannelDifference) {
                d[x] = qRgb(shade + 32, shade + 32, shade + 32);
            } else {
                d[x] = qRgb(255, shade, shade);
                ++differing;
            }
        }
    }
    const qint64 pixels = qint64(actual.width()) * actual.height();
    const double fraction = pixels == 0 ? 0.0 : double(differing) / double(pixels);
    if (fraction <= tolerance.maxDifferingFraction)
        return ::testing::AssertionSuccess();
    saveTestImage(actualPath, actual);
    saveTestImage(expectedPath, expected);
    saveTestImage(diffPath, diff);
    return ::testing::AssertionFailure()
        << differing << " of " << pixels << " pixels differ by more than "
        << tolerance.maxChannelDifference << " (largest difference " << worst
        << ", allowed share " << tolerance.maxDifferingFraction << "); written "
        << actualPath.toStdString() << ", " << expectedPath.toStdString() << " and "
        << diffPath.toStdString();
}

// Compares an image with the golden PNG `name` (relative to the golden folder).
inline ::testing::AssertionResult matchesGoldenImage(const QImage &actual, const QString &name,
                                                     const ImageTolerance &tolerance,
                                                     const GoldenPlaces &places = {})
{
    const QString goldenPath = QDir(places.goldenDir).filePath(name);
    if (updatingGoldenFiles()) {
        if (saveTestImage(goldenPath, actual)) {
            std::cerr << "golden file updated: " << goldenPath.toStdString() << '\n';
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
            << "cannot write golden file " << goldenPath.toStdString();
    }
    const QFileInfo info(name);
    const QString stem = info.path() == QLatin1String(".")
        ? info.completeBaseName()
        : info.path() + QLatin1Char('/') + info.completeBaseName();
    QImage golden;
    if (!golden.load(goldenPath)) {
        const QString actualPath =
            goldenSidePath(places.outputDir, stem + ".png", QStringLiteral("actual"));
        saveTestImage(actualPath, actual);
        return ::testing::AssertionFailure()
            << "golden image " << goldenPath.toStdString()
            << " cannot be read; output written to " << actualPath.toStdString()
            << " (NORVALE_UPDATE_GOLDEN=1 creates the golden file)";
    }
    return imagesMatch(actual, golden, tolerance, stem, places);
}

} // namespace testsupport
