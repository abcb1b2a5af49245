#include "platform/fontsubst.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace platform {

namespace {

struct Substitute {
    const char16_t *key;    // folded spelling (see foldFaceName)
    const char *family;     // installed family
};

// The fixed-pitch Windows faces map to the fixed-pitch IPA faces and the
// proportional ones to the proportional IPA faces, so that text widths keep
// their character. MS UI Gothic is proportional as well.
constexpr std::array kSubstitutes{
    Substitute{u"ms明朝", "IPAMincho"},
    Substitute{u"msmincho", "IPAMincho"},
    Substitute{u"msp明朝", "IPAPMincho"},
    Substitute{u"mspmincho", "IPAPMincho"},
    Substitute{u"msゴシック", "IPAGothic"},
    Substitute{u"msgothic", "IPAGothic"},
    Substitute{u"mspゴシック", "IPAPGothic"},
    Substitute{u"mspgothic", "IPAPGothic"},
    Substitute{u"msuigothic", "IPAPGothic"},
    Substitute{u"arial", "Liberation Sans"},
    Substitute{u"timesnewroman", "Liberation Serif"},
    Substitute{u"couriernew", "Liberation Mono"},
};

QString stripVerticalMark(const QString &faceName)
{
    return isVerticalFaceName(faceName) ? faceName.mid(1) : faceName;
}

// Full-width Latin letters become ASCII, letters lower case, and blanks of any
// width disappear, so that every spelling of a face gives one key.
QString foldFaceName(const QString &faceName)
{
    QString key;
    key.reserve(faceName.size());
    for (QChar c : faceName) {
        char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            u = char16_t(u - 0xFEE0);
        if (u == u' ' || u == 0x3000 || u == u'\t')
            continue;
        key.append(QChar(u).toLower());
    }
    return key;
}

} // namespace

bool isVerticalFaceName(const QString &faceName)
{
    return faceName.startsWith(QLatin1Char('@'));
}

bool turnsInVerticalFace(char16_t c)
{
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F) || (c >= 0x2500 && c <= 0x257F))
        return true;
    // Sorted, for the binary search: lines, dots, arrows and brackets, whose
    // vertical forms are the horizontal ones turned.
    static constexpr char16_t kTurned[] = {
        0x2013, 0x2014, 0x2015, 0x2025, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2225,
        0x3008, 0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011,
        0x3013, 0x3014, 0x3015, 0x3016, 0x3017, 0x301C, 0x30FC, 0xFF08, 0xFF09, 0xFF3B,
        0xFF3D, 0xFF3F, 0xFF5B, 0xFF5C, 0xFF5D, 0xFF5E, 0xFFE3};
    static_assert(std::is_sorted(std::begin(kTurned), std::end(kTurned)));
    return std::binary_search(std::begin(kTurned), std::end(kTurned), c);
}

char16_t verticalFormOf(char16_t c)
{
    switch (c) {
    case 0x3001: return 0xFE11;  // 、
    case 0x3002: return 0xFE12;  // 。
    case 0xFF0C: return 0xFE10;  // ，
    default: return c;
    }
}

QString substituteFontFamily(const QString &faceName)
{
    const QString face = stripVerticalMark(faceName);
    const QString key = foldFaceName(face);
    for (const Substitute &s : kSubstitutes) {
        if (key == QStringView(s.key))
            return QString::fromLatin1(s.family);
    }
    return face;
}

} // namespace platform
