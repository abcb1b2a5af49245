#include "platform/fontinfo.h"
#include "platform/fontsubst.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Every face the substitution table names must be installed under exactly that
// family, or drawing silently falls back to another font.
TEST(FontInfo, EveryWindowsFaceResolvesToItsInstalledSubstitute)
{
    const char16_t *faces[] = {u"ＭＳ 明朝", u"ＭＳ Ｐ明朝", u"ＭＳ ゴシック", u"ＭＳ Ｐゴシック",
                               u"MS UI Gothic", u"@ＭＳ 明朝", u"Arial", u"Times New Roman",
                               u"Courier New"};
    for (const char16_t *f : faces) {
        const QString face = QString::fromUtf16(f);
        const QString family = platform::substituteFontFamily(face);
        const platform::InstalledFontFace match = platform::matchInstalledFont(face, 400, false);
        EXPECT_TRUE(match.families.contains(family))
            << face.toStdString() << " -> " << family.toStdString() << " got "
            << match.families.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(QFileInfo(match.file).isFile());
    }
}

TEST(FontInfo, BoldLatinFaceMatchesTheBoldFile)
{
    const auto match = platform::matchInstalledFont(QStringLiteral("Arial"), 700, false);
    EXPECT_TRUE(match.file.contains(QStringLiteral("Bold"))) << match.file.toStdString();
}

TEST(FontInfo, ListsInstalledFacesInStableOrderWithAllFamilyNames)
{
    const auto faces = platform::installedFontFaces();
    ASSERT_FALSE(faces.isEmpty());
    bool sawIpaGothic = false;
    for (qsizetype i = 1; i < faces.size(); ++i) {
        EXPECT_TRUE(faces[i - 1].file < faces[i].file
                    || (faces[i - 1].file == faces[i].file && faces[i - 1].index < faces[i].index));
    }
    for (const auto &face : faces) {
        if (face.families.contains(QStringLiteral("IPAGothic"))) {
            sawIpaGothic = true;
            EXPECT_TRUE(face.families.contains(QStringLiteral("IPAゴシック")));
        }
    }
    EXPECT_TRUE(sawIpaGothic);
    EXPECT_FALSE(platform::fontDirectories().isEmpty());
}

} // namespace
