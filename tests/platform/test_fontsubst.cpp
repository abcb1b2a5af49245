#include "platform/fontsubst.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

struct SubstCase {
    const char *why;
    const char16_t *face;
    const char *family;
};

const SubstCase kCases[] = {
    {"mincho full-width", u"ＭＳ 明朝", "IPAMincho"},
    {"mincho ideographic space", u"ＭＳ　明朝", "IPAMincho"},
    {"mincho ascii", u"MS Mincho", "IPAMincho"},
    {"p-mincho full-width", u"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"p-mincho ascii", u"MS PMincho", "IPAPMincho"},
    {"gothic full-width", u"ＭＳ ゴシック", "IPAGothic"},
    {"gothic ascii", u"MS Gothic", "IPAGothic"},
    {"gothic half-width ms", u"MS ゴシック", "IPAGothic"},
    {"p-gothic full-width", u"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"p-gothic ascii any case", u"ms pgothic", "IPAPGothic"},
    {"ui gothic", u"MS UI Gothic", "IPAPGothic"},
    {"vertical mincho", u"@ＭＳ 明朝", "IPAMincho"},
    {"vertical p-gothic ascii", u"@MS PGothic", "IPAPGothic"},
    {"arial", u"Arial", "Liberation Sans"},
    {"times", u"Times New Roman", "Liberation Serif"},
    {"courier", u"Courier New", "Liberation Mono"},
    {"unknown face kept", u"IPAexGothic", "IPAexGothic"},
    {"unknown vertical face loses @", u"@Noto Sans CJK JP", "Noto Sans CJK JP"},
    {"empty", u"", ""},
    {"only the mark", u"@", ""},
};

class FontSubstitution : public ::testing::TestWithParam<SubstCase> {};

TEST_P(FontSubstitution, MapsFaceToInstalledFamily)
{
    const SubstCase &c = GetParam();
    EXPECT_EQ(platform::substituteFontFamily(QString::fromUtf16(c.face)),
              QString::fromUtf8(c.family))
        << c.why;
}

std::string caseName(const ::testing::TestParamInfo<SubstCase> &info)
{
    std::string name = info.param.why;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, FontSubstitution, ::testing::ValuesIn(kCases), caseName);

TEST(FontSubstitutionMark, TellsVerticalFaces)
{
    EXPECT_TRUE(platform::isVerticalFaceName(QStringLiteral("@ＭＳ 明朝")));
    EXPECT_FALSE(platform::isVerticalFaceName(QStringLiteral("ＭＳ 明朝")));
    EXPECT_FALSE(platform::isVerticalFaceName(QString()));
}

TEST(FontSubstitutionMark, NamesThatOnlyResembleAreNotMapped)
{
    // A face that merely contains a known name is a different face.
    EXPECT_EQ(platform::substituteFontFamily(QStringLiteral("Arial Black")),
              QStringLiteral("Arial Black"));
    EXPECT_EQ(platform::substituteFontFamily(QStringLiteral("ＭＳ 明朝体")),
              QStringLiteral("ＭＳ 明朝体"));
}

} // namespace
