#include "platform/dc/fontcell.h"

#include "platform/dc/gdiobjects.h"
#include "platform/fontsubst.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

unsigned readUnsigned16(const QByteArray &table, qsizetype at)
{
    return (unsigned(quint8(table[at])) << 8) | unsigned(quint8(table[at + 1]));
}

// Offsets inside the OpenType tables (big-endian).
constexpr qsizetype kHeadUnitsPerEm = 18;
constexpr qsizetype kOs2AverageWidth = 2;
constexpr qsizetype kOs2WinAscent = 74;
constexpr qsizetype kOs2WinDescent = 76;

} // namespace

FontCell fontCellFromTables(const QByteArray &os2, const QByteArray &head)
{
    if (head.size() < kHeadUnitsPerEm + 2 || os2.size() < kOs2WinDescent + 2)
        return {};
    const unsigned unitsPerEm = readUnsigned16(head, kHeadUnitsPerEm);
    const unsigned ascent = readUnsigned16(os2, kOs2WinAscent);
    const unsigned descent = readUnsigned16(os2, kOs2WinDescent);
    if (unitsPerEm == 0 || ascent + descent == 0)
        return {};
    const auto average = qint16(readUnsigned16(os2, kOs2AverageWidth));
    return FontCell{double(ascent) / unitsPerEm, double(descent) / unitsPerEm,
                    average > 0 ? double(average) / unitsPerEm : 0};
}

FontCell fontCellOf(const QFont &font)
{
    // The cell is a property of the face, not of the size: ask at one size.
    QFont probe = font;
    probe.setPixelSize(1000);
    probe.setStretch(QFont::Unstretched);
    probe.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QString key = probe.key();
    static QMutex mutex;
    static QHash<QString, FontCell> cache;
    {
        QMutexLocker lock(&mutex);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
    }
    const QRawFont raw = QRawFont::fromFont(probe);
    FontCell cell;
    if (raw.isValid())
        cell = fontCellFromTables(raw.fontTable("OS/2"), raw.fontTable("head"));
    const QFontMetricsF metrics(probe);
    if (cell.height() <= 0)
        cell = FontCell{metrics.ascent() / 1000.0, metrics.descent() / 1000.0, 0};
    if (cell.averageWidth <= 0)
        cell.averageWidth = metrics.averageCharWidth() / 1000.0;
    QMutexLocker lock(&mutex);
    cache.insert(key, cell);
    return cell;
}

double emHeightOf(double height, const FontCell &cell)
{
    if (height < 0)
        return -height;
    if (cell.height() <= 0)
        return height;
    return height / cell.height();
}

QFont faceFontOf(const LOGFONT &font)
{
    QFont face(substituteFontFamily(faceName(font)));
    const int weight = font.lfWeight <= 0 ? FW_NORMAL : std::clamp(int(font.lfWeight), 1, 1000);
    face.setWeight(QFont::Weight(weight));
    face.setItalic(font.lfItalic != 0);
    return face;
}

double widthScaleOf(double width, double height, const FontCell &cell)
{
    const double natural = cell.averageWidth * emHeightOf(height, cell);
    if (width == 0 || natural <= 0)
        return 1.0;
    return std::clamp(std::abs(width) / natural, 0.01, 40.0);
}

double widthScaleOf(const LOGFONT &font)
{
    if (font.lfWidth == 0 || font.lfHeight == 0)
        return 1.0;
    return widthScaleOf(font.lfWidth, font.lfHeight, fontCellOf(faceFontOf(font)));
}

} // namespace platform
