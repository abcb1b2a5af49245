#pragma once
// Small image files made byte by byte for the image tests, so that each test
// states exactly which header field it sets or breaks.

#include <QBuffer>
#include <QFile>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fixtures {

// "(left,top,right,bottom)", for comparing rectangles in test messages.
template <typename Rect>
QString rectText(const Rect &r)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

inline void putLe16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
inline void putLe32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
inline void appendLe16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
inline void appendLe32(QByteArray &b, quint32 v)
{
    appendLe16(b, quint16(v & 0xFFFF));
    appendLe16(b, quint16(v >> 16));
}
inline void appendBe32(QByteArray &b, quint32 v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// 24-bit bottom-up BMP with a 40-byte header; pixel (x, y) from the top is
// colour(x, y) as 0xRRGGBB.
template <typename Colour>
QByteArray makeBmp24(int width, int height, int ppm, Colour colour)
{
    const int stride = ((width * 24 + 31) / 32) * 4;
    QByteArray b;
    b.append("BM");
    appendLe32(b, quint32(54 + stride * height));
    appendLe32(b, 0);
    appendLe32(b, 54);
    appendLe32(b, 40);
    appendLe32(b, quint32(width));
    appendLe32(b, quint32(height));
    appendLe16(b, 1);
    appendLe16(b, 24);
    appendLe32(b, 0);
    appendLe32(b, quint32(stride * height));
    appendLe32(b, quint32(ppm));
    appendLe32(b, quint32(ppm));
    appendLe32(b, 0);
    appendLe32(b, 0);
    for (int row = height - 1; row >= 0; --row) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const quint32 c = colour(x, row);
            line[3 * x] = char(c & 0xFF);
            line[3 * x + 1] = char((c >> 8) & 0xFF);
            line[3 * x + 2] = char((c >> 16) & 0xFF);
        }
        b.append(line);
    }
    return b;
}

inline QByteArray makeBmp24(int width, int height, int ppm = 0)
{
    return makeBmp24(width, height, ppm, [](int x, int y) { return quint32(x * 16 + y); });
}

// Offsets of BMP header fields used by the corruption tests.
enum BmpField {
    kBmpOffBits = 10,
    kBmpHeaderSize = 14,
    kBmpWidth = 18,
    kBmpHeight = 22,
    kBmpPlanes = 26,
    kBmpBitCount = 28,
    kBmpCompression = 30,
    kBmpXppm = 38,
    kBmpYppm = 42,
    kBmpClrUsed = 46,
};

inline QByteArray encodeQImage(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline QImage solidImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// PNG with a pHYs chunk of `ppm` pixels per metre (0: no chunk).
inline QByteArray makePng(int width, int height, int ppm, QRgb colour = qRgb(10, 20, 30))
{
    QImage image = solidImage(width, height, colour);
    if (ppm > 0) {
        image.setDotsPerMeterX(ppm);
        image.setDotsPerMeterY(ppm);
    }
    return encodeQImage(image, "PNG");
}

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void appendPngChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBe32(png, quint32(data.size()));
    QByteArray body(type, 4);
    body.append(data);
    png.append(body);
    appendBe32(png, crc32(body));
}

// A PNG whose IHDR claims `width` × `height`, followed by an empty IDAT.
inline QByteArray makePngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    appendBe32(ihdr, width);
    appendBe32(ihdr, height);
    ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    appendPngChunk(png, "IHDR", ihdr);
    appendPngChunk(png, "IDAT", QByteArray());
    appendPngChunk(png, "IEND", QByteArray());
    return png;
}

// JPEG written by Qt (JFIF, unit 1 = dots per inch) with its density
// patched: unit 0, 1 or 2 and the horizontal and vertical densities.
inline QByteArray makeJpeg(int width, int height, int unit, int xDensity, int yDensity)
{
    QByteArray jpeg = encodeQImage(solidImage(width, height, qRgb(200, 100, 50)), "JPG", 90);
    // SOI, APP0 marker, length, "JFIF\0", version: the unit byte is at 13.
    if (jpeg.size() > 17 && jpeg.mid(6, 5) == QByteArray("JFIF\0", 5)) {
        jpeg[13] = char(unit);
        jpeg[14] = char(xDensity >> 8);
        jpeg[15] = char(xDensity & 0xFF);
        jpeg[16] = char(yDensity >> 8);
        jpeg[17] = char(yDensity & 0xFF);
    }
    return jpeg;
}

// GIF89a with a four-colour global palette and, when `transparentIndex` is
// 0..3, a graphic control extension marking that entry transparent. The
// pixels are palette indexes, row by row. The LZW stream clears its table
// after every two codes so that every code is 3 bits wide.
inline QByteArray makeGif(int width, int height, const std::vector<int> &pixels,
                          const QRgb palette[4], int transparentIndex,
                          int screenWidth = -1, int screenHeight = -1)
{
    QByteArray g("GIF89a");
    appendLe16(g, quint16(screenWidth < 0 ? width : screenWidth));
    appendLe16(g, quint16(screenHeight < 0 ? height : screenHeight));
    g.append(char(0x80 | 0x01)); // global table of 2^(1+1) = 4 entries
    g.append(char(0));           // background index
    g.append(char(0));           // aspect
    for (int i = 0; i < 4; ++i)
        g.append(char(qRed(palette[i]))).append(char(qGreen(palette[i])))
            .append(char(qBlue(palette[i])));
    if (transparentIndex >= 0) {
        g.append(char(0x21)).append(char(0xF9)).append(char(4));
        g.append(char(0x01)); // transparent colour flag
        appendLe16(g, 0);
        g.append(char(transparentIndex)).append(char(0));
    }
    g.append(char(0x2C));
    appendLe16(g, 0);
    appendLe16(g, 0);
    appendLe16(g, quint16(width));
    appendLe16(g, quint16(height));
    g.append(char(0));
    g.append(char(2)); // LZW minimum code size: clear 4, end 5

    std::vector<int> codes;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(pixels[i]);
    }
    codes.push_back(5);
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    for (int code : codes) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        data.append(char(acc & 0xFF));
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        g.append(char(block.size()));
        g.append(block);
    }
    g.append(char(0));
    g.append(char(0x3B));
    return g;
}

// Little-endian grey TIFF, 8 bits per pixel, one strip. Resolution tags are
// written when xRes and yRes are above 0 (as rationals res/1); `unit` is the
// ResolutionUnit (0: tag absent).
struct TiffSpec {
    quint32 width = 4;
    quint32 height = 2;
    quint32 xRes = 0;
    quint32 yRes = 0;
    int unit = 0;
    quint32 stripOffsetOverride = 0; // non-zero: point the strip elsewhere
};

inline QByteArray makeTiff(const TiffSpec &spec)
{
    struct Entry {
        quint16 tag;
        quint16 type;
        quint32 count;
        quint32 value;
    };
    std::vector<Entry> entries;
    const quint32 pixelBytes = spec.width * spec.height;
    const bool res = spec.xRes > 0 && spec.yRes > 0;
    // Layout: header (8), pixels, rationals, IFD.
    const quint32 pixelsAt = 8;
    const quint32 rationalsAt = pixelsAt + ((pixelBytes + 1) & ~1u);
    const quint32 ifdAt = rationalsAt + (res ? 16 : 0);
    entries.push_back({256, 4, 1, spec.width});
    entries.push_back({257, 4, 1, spec.height});
    entries.push_back({258, 3, 1, 8});
    entries.push_back({259, 3, 1, 1});
    entries.push_back({262, 3, 1, 1});
    entries.push_back({273, 4, 1, spec.stripOffsetOverride ? spec.stripOffsetOverride : pixelsAt});
    entries.push_back({277, 3, 1, 1});
    entries.push_back({278, 4, 1, spec.height});
    entries.push_back({279, 4, 1, pixelBytes});
    if (res) {
        entries.push_back({282, 5, 1, rationalsAt});
        entries.push_back({283, 5, 1, rationalsAt + 8});
    }
    if (spec.unit)
        entries.push_back({296, 3, 1, quint32(spec.unit)});

    QByteArray t("II*\0", 4);
    appendLe32(t, ifdAt);
    for (quint32 i = 0; i < pixelBytes; ++i)
        t.append(char((i * 37) & 0xFF));
    while (quint32(t.size()) < rationalsAt)
        t.append(char(0));
    if (res) {
        appendLe32(t, spec.xRes);
        appendLe32(t, 1);
        appendLe32(t, spec.yRes);
        appendLe32(t, 1);
    }
    appendLe16(t, quint16(entries.size()));
    for (const Entry &e : entries) {
        appendLe16(t, e.tag);
        appendLe16(t, e.type);
        appendLe32(t, e.count);
        if (e.type == 3) {
            appendLe16(t, quint16(e.value));
            appendLe16(t, 0);
        } else {
            appendLe32(t, e.value);
        }
    }
    appendLe32(t, 0);
    return t;
}

// Sets the value of a LONG tag of the first IFD of a little-endian TIFF.
inline void patchTiffTag(QByteArray &tiff, quint16 tag, quint32 value)
{
    const auto *d = reinterpret_cast<const uchar *>(tiff.constData());
    const quint32 ifd = qFromLittleEndian<quint32>(d + 4);
    const quint16 count = qFromLittleEndian<quint16>(d + ifd);
    for (quint16 i = 0; i < count; ++i) {
        const int at = int(ifd + 2 + 12 * i);
        if (qFromLittleEndian<quint16>(d + at) == tag)
            putLe32(tiff, at + 8, value);
    }
}

} // namespace fixtures
