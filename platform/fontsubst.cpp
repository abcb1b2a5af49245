#include "platform/fontsubst.h"

#include <array>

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
