/*
 * Checks, against the fonts installed on the machine, that a face name leads to the right font
 * file and face index. Expected families come from the substitution table, and expected files from
 * a separate fontconfig query built here, which serves as the reference for matchInstalledFont.
 * The results depend on the system: IPA Gothic and the substitutes for the Windows faces must be
 * installed, or the tests fail.
 */
#include "platform/fontinfo.h"
#include "platform/fontsubst.h"

#include <QFileInfo>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// Every face the substitution table names must be installed under exactly that
// family, or drawing silently falls back to another font.
TEST(FontInfo, EveryWindowsFaceResolvesToItsInstalledSubstitute)
{
    // The names mix full-width and ASCII letters, and one has the "@" prefix that Windows uses for
    // vertical writing; each must be spelled exactly so.
    const char16_t *faces[] = {u"ＭＳ 明朝", u"ＭＳ Ｐ明朝", u"ＭＳ ゴシック", u"ＭＳ Ｐゴシック",
                               u"MS UI Gothic", u"@ＭＳ 明朝", u"Arial", u"Times New Roman",
                               u"Courier New"};
    for (const char16_t *f : faces) {
        const QString face = QString::fromUtf16(f);
        const QString family = platform::substituteFontFamily(face);
        // The match is asked for the Windows name, not for the substitute, so the substitution has
        // to happen on the way to the match.
        const platform::InstalledFontFace match = platform::matchInstalledFont(face, 400, false);
        EXPECT_TRUE(match.families.contains(family))
            << face.toStdString() << " -> " << family.toStdString() << " got "
            << match.families.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(QFileInfo(match.file).isFile());
    }
}

TEST(FontInfo, BoldLatinFaceMatchesTheBoldFile)
{
    // Boldness is judged by the file's name, so the substitute's bold file must have "Bold" in it,
    // in this case.
    const auto match = platform::matchInstalledFont(QStringLiteral("Arial"), 700, false);
    EXPECT_TRUE(match.file.contains(QStringLiteral("Bold"))) << match.file.toStdString();
}

// fontconfig's full match, substitution rules and all: file and face index.
std::pair<QString, int> fullMatch(const QByteArray &family, int weight, bool italic)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    // Fontconfig has its own weight scale, so the weight is reduced to two steps: 400 becomes
    // regular, 700 bold.
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch, which expects a pattern with the configured
    // rules applied and the defaults filled in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::pair<QString, int> found{QString(), 0};
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *file = nullptr;
        // The string belongs to the match, so it is copied into a QString before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found.first = QString::fromUtf8(reinterpret_cast<const char *>(file));
        FcPatternGetInteger(match, FC_INDEX, 0, &found.second);
        // The upper bits of the index select a named instance of a variable font; only the face
        // number in the low 16 bits is compared, so 0x20001 becomes 1.
        found.second &= 0xFFFF;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Families of one face are listed rather than matched; the face must be the
// one fontconfig's full match gives, for every name of every installed
// family, in each weight and slant a form asks for.
TEST(FontInfo, EveryInstalledFamilyMatchesAsFontconfigMatchesIt)
{
    // Several faces can share a family name, so each name is kept once to avoid repeating its four
    // matches.
    QStringList families;
    for (const auto &face : platform::installedFontFaces())
        for (const QString &family : face.families)
            if (!families.contains(family))
                families.append(family);
    // Keeps the loop from passing on an empty or nearly empty list.
    ASSERT_TRUE(families.contains(QStringLiteral("IPAゴシック")));
    for (const QString &family : families) {
        for (const int weight : {400, 700}) {
            for (const bool italic : {false, true}) {
                const platform::InstalledFontFace ours =
                    platform::matchInstalledFont(family, weight, italic);
                const auto theirs = fullMatch(family.toUtf8(), weight, italic);
                EXPECT_EQ(ours.file, theirs.first)
                    << family.toStdString() << " " << weight << (italic ? " italic" : "");
                // Faces of one collection file share its path and differ only by index.
                EXPECT_EQ(ours.index, theirs.second) << family.toStdString();
            }
        }
    }
}

TEST(FontInfo, ListsInstalledFacesInStableOrderWithAllFamilyNames)
{
    const auto faces = platform::installedFontFaces();
    ASSERT_FALSE(faces.isEmpty());
    bool sawIpaGothic = false;
    for (qsizetype i = 1; i < faces.size(); ++i) {
        // The strict comparison also rules out the same file and index being listed twice.
        EXPECT_TRUE(faces[i - 1].file < faces[i].file
                    || (faces[i - 1].file == faces[i].file && faces[i - 1].index < faces[i].index));
    }
    for (const auto &face : faces) {
        // The English and the Japanese name must be found on the same face, and the flag makes
        // sure that at least one such face was seen.
        if (face.families.contains(QStringLiteral("IPAGothic"))) {
            sawIpaGothic = true;
            EXPECT_TRUE(face.families.contains(QStringLiteral("IPAゴシック")));
        }
    }
    EXPECT_TRUE(sawIpaGothic);
    EXPECT_FALSE(platform::fontDirectories().isEmpty());
}

} // namespace
