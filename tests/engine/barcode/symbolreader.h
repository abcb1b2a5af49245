#pragma once
// Test helper: paints an encoder's output into an image with plain
// rectangles (generous quiet zone, whole pixels per module) and reads it back
// with an independent decoder, so that a test compares decoded text rather
// than our own bit patterns.

#include "engine/barcode/barlist.h"
#include "engine/barcode/modulematrix.h"

#include <QImage>
#include <QPainter>

#include <string>

#ifdef NORVALE_HAVE_ZXING
#include <ReadBarcode.h>
#endif

struct ReadSymbol {
    bool valid = false;
    std::string text;           // UTF-8
    std::string bytes;          // the raw content
    std::string identifier;     // "]C1", "]d2", ...
};

// A bar list in modules as black rectangles, `pixels` per module, with a
// quiet zone of 12 modules on both ends.
inline QImage PaintBars(const BarList &bars, int pixels = 4, int height = 120)
{
    const int quiet = 12 * pixels;
    double length = 0.0;
    for (const BARCODEDATA &e : bars)
        length += e.width;
    const int width = int(length * pixels + 0.5) + 2 * quiet;
    QImage image(width, height + 2 * quiet, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    double x = quiet;
    for (const BARCODEDATA &e : bars) {
        const double w = e.width * pixels;
        if (e.bar)
            painter.fillRect(QRectF(x, quiet, w, height), Qt::black);
        x += w;
    }
    return image;
}

// A module matrix, `pixels` per module across and `rowPixels` down, with a
// quiet zone of `quiet` modules.
inline QImage PaintModules(const ModuleMatrix &m, int pixels = 4, int rowPixels = 4,
                           int quiet = 6)
{
    const int qx = quiet * pixels;
    const int qy = quiet * rowPixels;
    QImage image(m.columns * pixels + 2 * qx, m.rows * rowPixels + 2 * qy,
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns; ++c) {
            if (m.dark(r, c))
                painter.fillRect(qx + c * pixels, qy + r * rowPixels, pixels, rowPixels,
                                 Qt::black);
        }
    }
    return image;
}

#ifdef NORVALE_HAVE_ZXING
inline ReadSymbol ReadImage(const QImage &picture, ZXing::BarcodeFormat format)
{
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                          ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setReturnCodabarStartEnd(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    ReadSymbol read;
    read.valid = result.isValid();
    if (read.valid) {
        read.text = result.text();
        const ZXing::ByteArray &bytes = result.bytes();
        read.bytes.assign(bytes.begin(), bytes.end());
        read.identifier = result.symbologyIdentifier();
    }
    return read;
}
#define REQUIRE_DECODER() (void)0
#else
#define REQUIRE_DECODER() GTEST_SKIP() << "no decoder installed"
#endif
