#include "platform/dc/fontcell.h"

#include "platform/dc/gdiobjects.h"
#include "platform/fontinfo.h"
#include "platform/fontsubst.h"

#include <QFile>
#include <QGuiApplication>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstring>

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

quint32 readUnsigned32(const QByteArray &bytes, qsizetype at)
{
    return (quint32(readUnsigned16(bytes, at)) << 16) | readUnsigned16(bytes, at + 2);
}

// One table of face `index` of a font file (a collection or a plain file);
// empty when the file or the table cannot be read.
QByteArray fileTable(QFile &file, int index, const char tag[4])
{
    constexpr qsizetype kMaxTables = 512;
    file.seek(0);
    const QByteArray header = file.read(12);
    if (header.size() < 12)
        return {};
    qint64 start = 0;
    if (header.startsWith("ttcf")) {
        const quint32 faces = readUnsigned32(header, 8);
        if (index < 0 || quint32(index) >= faces || !file.seek(12 + 4LL * index))
            return {};
        const QByteArray at = file.read(4);
        if (at.size() < 4)
            return {};
        start = readUnsigned32(at, 0);
    }
    if (!file.seek(start))
        return {};
    const QByteArray offsets = file.read(12);
    if (offsets.size() < 12)
        return {};
    const qsizetype tables = std::min<qsizetype>(readUnsigned16(offsets, 4), kMaxTables);
    const QByteArray records = file.read(16 * tables);
    for (qsizetype i = 0; i + 16 <= records.size(); i += 16) {
        if (std::memcmp(records.constData() + i, tag, 4) != 0)
            continue;
        const quint32 offset = readUnsigned32(records, i + 8);
        const quint32 length = std::min<quint32>(readUnsigned32(records, i + 12), 4096);
        if (!file.seek(offset))
            return {};
        return file.read(length);
    }
    return {};
}

// The cell of the file fontconfig picks for the face. With `installedOnly`
// only a face of the family asked for counts (a fallback may be chosen
// otherwise by Qt than by fontconfig), and only a cell read whole.
FontCell cellFromInstalledFile(const QFont &font, bool installedOnly)
{
    const InstalledFontFace face =
        matchInstalledFont(font.family(), font.weight() >= QFont::Bold ? 700 : 400,
                           font.italic());
    if (face.file.isEmpty())
        return {};
    if (installedOnly && !face.families.contains(font.family(), Qt::CaseInsensitive))
        return {};
    const FontCell cell = fontCellOfFile(face.file, face.index);
    if (installedOnly && cell.averageWidth <= 0)
        return {};
    return cell;
}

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

FontCell fontCellOfFile(const QString &path, int faceIndex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fontCellFromTables(fileTable(file, faceIndex, "OS/2"),
                              fileTable(file, faceIndex, "head"));
}

// A font engine (about 1.5 M instructions): only asked for faces the
// installed files do not answer for.
FontCell fontCellOfFontEngine(const QFont &font)
{
    QFont probe = font;
    probe.setPixelSize(1000);
    probe.setStretch(QFont::Unstretched);
    probe.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    FontCell cell;
    const QRawFont raw = QRawFont::fromFont(probe);
    if (raw.isValid())
        cell = fontCellFromTables(raw.fontTable("OS/2"), raw.fontTable("head"));
    const QFontMetricsF metrics(probe);
    if (cell.height() <= 0)
        cell = FontCell{metrics.ascent() / 1000.0, metrics.descent() / 1000.0, 0};
    if (cell.averageWidth <= 0)
        cell.averageWidth = metrics.averageCharWidth() / 1000.0;
    return cell;
}

FontCell fontCellOf(const QFont &font)
{
    // The cell is a property of the face, not of the size: ask at one size.
    QFont probe = font;
    probe.setPixelSize(1000);
    probe.setStretch(QFont::Unstretched);
    probe.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QString key = probe.family() + QLatin1Char('/') + QString::number(probe.weight())
                        + (probe.italic() ? QStringLiteral("/i") : QString());
    static QMutex mutex;
    static QHash<QString, FontCell> cache;
    {
        QMutexLocker lock(&mutex);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
    }
    FontCell cell;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // An installed face of the family asked for, normal or bold, is the
        // one Qt draws with: its file answers without a font engine. Other
        // weights Qt and fontconfig may match to different styles of a family.
        if (probe.weight() == QFont::Normal || probe.weight() == QFont::Bold)
            cell = cellFromInstalledFile(probe, true);
        if (cell.height() <= 0)
            cell = fontCellOfFontEngine(probe);
    } else {
        // Programs without a GUI application (console hosts) cannot ask
        // Qt's font database.
        cell = cellFromInstalledFile(probe, false);
    }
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

namespace {

// Whether Qt measures with the faces' unhinted advances on this desktop, as it
// does under light hinting or none: then the application font's advances
// fall between pixels, where hinted ones would be whole pixels. Asked once,
// of a font already in use.
bool desktopMeasuresUnhinted()
{
    static const bool unhinted = [] {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return false;
        const QFontMetricsF metrics(QGuiApplication::font());
        for (const char16_t c : {u'a', u'0', u'W', u'g'}) {
            const double advance = metrics.horizontalAdvance(QChar(c));
            if (advance != std::floor(advance))
                return true;
        }
        return false;
    }();
    return unhinted;
}

} // namespace

QFont measuringFontOf(const QFont &font)
{
    if (!desktopMeasuresUnhinted())
        return font;
    QFont plain = font;
    plain.setHintingPreference(QFont::PreferNoHinting);
    return plain;
}

bool hasBoldFace(const QFont &font)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QString family = QFontInfo(font).family();
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    bool bold = false;
    for (const QString &style : QFontDatabase::styles(family))
        bold = bold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
    known.insert(family, bold);
    return bold;
}

FontDecoration fontDecorationOf(const LOGFONT &font)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QFont face = faceFontOf(font);
    // A bold the device makes is drawn from the regular face.
    if (font.lfWeight >= 600 && !hasBoldFace(face))
        face.setWeight(QFont::Normal);
    constexpr double kEm = 1000.0;
    face.setPixelSize(int(kEm));
    const QFontMetricsF metrics(face);
    return {metrics.underlinePos() / kEm, metrics.strikeOutPos() / kEm,
            metrics.lineWidth() / kEm};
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
