// The subsetter: a face cut to some glyphs keeps every glyph's number, the
// kept glyphs' outlines and advances as the whole face has them, the
// characters drawn in its map, and only the tables asked for.

#include "platform/fontinfo.h"
#include "platform/fontsubset.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TAGS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <vector>

namespace {

const std::vector<QByteArray> kTables{"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                      "hmtx", "loca", "maxp", "name", "post", "prep"};

struct FreeType {
    FreeType() { FT_Init_FreeType(&library); }
    ~FreeType()
    {
        for (FT_Face f : faces)
            FT_Done_Face(f);
        FT_Done_FreeType(library);
    }
    FT_Face open(const QByteArray &bytes)
    {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(bytes.constData()),
                               FT_Long(bytes.size()), 0, &face)
            != 0)
            return nullptr;
        faces.push_back(face);
        return face;
    }
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
};

// A glyph's outline in font units and its advance, as FreeType reads them.
struct Outline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    FT_Pos advance = 0;
    bool operator==(const Outline &o) const
    {
        const auto samePoints = [&] {
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].x != o.points[i].x || points[i].y != o.points[i].y)
                    return false;
            return true;
        };
        return points.size() == o.points.size() && samePoints() && tags == o.tags
               && contours == o.contours && advance == o.advance;
    }
};

Outline outlineOf(FT_Face face, unsigned gid)
{
    Outline o;
    if (FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return o;
    const FT_Outline &out = face->glyph->outline;
    o.points.assign(out.points, out.points + out.n_points);
    o.tags.assign(out.tags, out.tags + out.n_points);
    o.contours.assign(out.contours, out.contours + out.n_contours);
    o.advance = face->glyph->advance.x;
    return o;
}

QByteArray gothicFile()
{
    const platform::InstalledFontFace face =
        platform::matchInstalledFont(QStringLiteral("IPAGothic"), 400, false);
    QFile file(face.file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// IPAGothic whole, and FreeType's reading of it.
class FontSubset : public ::testing::Test {
protected:
    void SetUp() override
    {
        whole = gothicFile();
        ASSERT_GT(whole.size(), 1000000) << "IPAGothic is not installed";
        original = ft.open(whole);
        ASSERT_NE(original, nullptr);
    }

    QByteArray whole;
    FreeType ft;  // after `whole`: its faces read those bytes
    FT_Face original = nullptr;
};

TEST_F(FontSubset, KeptGlyphsDrawAsInTheWholeFaceAndTheOthersAreEmpty)
{
    const std::u32string drawn = U"請求書A1ｱ、－";
    std::vector<unsigned> glyphs;
    std::vector<char32_t> codes;
    for (char32_t c : drawn) {
        glyphs.push_back(FT_Get_Char_Index(original, c));
        codes.push_back(c);
        ASSERT_NE(glyphs.back(), 0u) << unsigned(c);
    }
    QString error;
    const QByteArray cut = platform::SubsetTrueTypeFace(whole, 0, glyphs, codes, kTables, &error);
    ASSERT_FALSE(cut.isEmpty()) << error.toStdString();
    EXPECT_LT(cut.size(), whole.size() / 20);
    FT_Face subset = ft.open(cut);
    ASSERT_NE(subset, nullptr);
    // Numbered as before: up to the last glyph kept (the empty ones after it go).
    EXPECT_EQ(subset->num_glyphs, *std::max_element(glyphs.begin(), glyphs.end()) + 1);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Outline kept = outlineOf(subset, glyphs[i]);
        EXPECT_FALSE(kept.points.empty()) << unsigned(drawn[i]);
        EXPECT_TRUE(kept == outlineOf(original, glyphs[i])) << unsigned(drawn[i]);
        EXPECT_EQ(FT_Get_Char_Index(subset, drawn[i]), glyphs[i]) << unsigned(drawn[i]);
    }
    // Glyph 0 keeps its box; a glyph not asked for is empty.
    EXPECT_TRUE(outlineOf(subset, 0) == outlineOf(original, 0));
    const unsigned other = FT_Get_Char_Index(original, U'龍');
    ASSERT_NE(other, 0u);
    EXPECT_FALSE(outlineOf(original, other).points.empty());
    EXPECT_TRUE(outlineOf(subset, other).points.empty());
    // Only the tables asked for: the layout tables of the whole face go.
    const auto hasTable = [](FT_Face face, FT_ULong tag) {
        FT_ULong length = 0;  // 0: only the table's length is asked for
        return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
    };
    EXPECT_TRUE(hasTable(original, TTAG_GSUB));
    EXPECT_FALSE(hasTable(subset, TTAG_GSUB));
    EXPECT_TRUE(hasTable(subset, TTAG_fpgm));
}

TEST_F(FontSubset, AGlyphNoDrawnCharacterMapsToIsKeptByItsNumber)
{
    // A vertical form or any glyph reached other than through the character
    // map is asked for by number only; the characters' own glyphs beside it
    // are kept too, and what neither asks for stays empty.
    const unsigned a = FT_Get_Char_Index(original, U'A');
    const unsigned byNumber = FT_Get_Char_Index(original, U'龍');
    const unsigned neither = FT_Get_Char_Index(original, U'鳥');
    ASSERT_NE(a, 0u);
    ASSERT_NE(byNumber, 0u);
    ASSERT_NE(neither, 0u);
    QString error;
    const QByteArray cut =
        platform::SubsetTrueTypeFace(whole, 0, {a, byNumber}, {U'A'}, kTables, &error);
    ASSERT_FALSE(cut.isEmpty()) << error.toStdString();
    FT_Face subset = ft.open(cut);
    ASSERT_NE(subset, nullptr);
    EXPECT_TRUE(outlineOf(subset, a) == outlineOf(original, a));
    EXPECT_FALSE(outlineOf(subset, byNumber).points.empty());
    EXPECT_TRUE(outlineOf(subset, byNumber) == outlineOf(original, byNumber));
    if (neither < unsigned(subset->num_glyphs)) {
        EXPECT_TRUE(outlineOf(subset, neither).points.empty());
    }
}

TEST_F(FontSubset, WhatIsNoFaceIsRefusedWithOneLine)
{
    ASSERT_FALSE(whole.isEmpty());
    struct Case {
        const char *name;
        QByteArray bytes;
        int index;
    } cases[] = {
        {"no bytes", QByteArray(), 0},
        {"text", QByteArray("this is not a font at all, only words"), 0},
        {"the header alone", whole.left(12), 0},
        {"a face the file does not hold", whole, 3},
        {"a negative face", whole, -1},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(platform::SubsetTrueTypeFace(c.bytes, c.index, {1, 2}, {U'A'}, kTables,
                                                 &error)
                        .isEmpty())
            << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_FALSE(error.contains(u'\n')) << c.name;
    }
}

} // namespace
