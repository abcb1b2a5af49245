/*
 * Pins down how characters are classified, how many columns text takes, and how strings convert
 * between widths and kana, using the Win32 CT_CTYPE, C1, C3 and LCMAP names. Single characters go
 * through charType1 and charType3 as UTF-32 values, while getStringTypes fills one word per UTF-16
 * unit. One test runs the same characters through both routes and requires equal answers. The
 * tests share no state, so their order does not matter.
 */
#include "platform/chartype.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

using platform::charType1;
using platform::charType3;
using platform::displayWidth;
using platform::mapString;

// The character is a char32_t so that a row can hold one beyond U+FFFF, such as U+20B9F, without
// splitting it into surrogates.
struct WidthCase {
    const char *name;
    char32_t c;
    bool half;
};

TEST(CharType, HalfAndFullWidthFollowJapaneseDisplay)
{
    const WidthCase cases[] = {
        {"ascii letter", U'A', true},
        {"ascii space", U' ', true},
        {"tab is a half-width control", U'\t', true},
        {"yen sign", 0x00A5, true},
        {"half-width katakana ka", 0xFF76, true},
        {"half-width voiced mark", 0xFF9E, true},
        {"half-width ideographic full stop", 0xFF61, true},
        {"half-width forms light vertical", 0xFFE8, true},
        {"half-width white circle", 0xFFEE, true},
        {"hiragana", U'あ', false},
        {"katakana", U'ゲ', false},
        {"kanji", U'漢', false},
        {"ideographic space", 0x3000, false},
        {"full-width digit", U'１', false},
        {"ambiguous white circle", U'○', false},
        {"ambiguous reference mark", U'※', false},
        {"greek alpha", 0x0391, false},
        {"latin e acute", 0x00E9, false},
        {"private use (user-defined kanji)", 0xE000, false},
        {"thai vowel (neutral)", 0x0E31, false},
        {"supplementary kanji", 0x20B9F, false},
    };
    for (const WidthCase &c : cases) {
        const WORD t = charType3(c.c);
        EXPECT_EQ((t & C3_HALFWIDTH) != 0, c.half) << c.name;
        // Only half-width rows can check the other flag: half being false covers both full-width
        // and neutral characters, and the Thai vowel row carries neither flag.
        if (c.half) {
            EXPECT_EQ(t & C3_FULLWIDTH, 0) << c.name;
        }
    }
    EXPECT_TRUE(charType3(U'漢') & C3_FULLWIDTH);
    EXPECT_TRUE(charType3(U'○') & C3_FULLWIDTH);
    // Neutral characters are neither; Thai marks keep exactly their mark flags.
    EXPECT_EQ(charType3(0x0E31), C3_NONSPACING | C3_VOWELMARK);
    EXPECT_EQ(charType3(0x0E48), C3_NONSPACING | C3_DIACRITIC);
}

TEST(CharType, KanaIdeographAndSymbolClasses)
{
    EXPECT_TRUE(charType3(U'ア') & C3_KATAKANA);
    EXPECT_TRUE(charType3(0xFF71) & C3_KATAKANA);  // ｱ
    EXPECT_TRUE(charType3(0xFF70) & C3_KATAKANA);  // ｰ
    EXPECT_FALSE(charType3(U'ア') & C3_HIRAGANA);
    EXPECT_TRUE(charType3(U'あ') & C3_HIRAGANA);
    EXPECT_TRUE(charType3(U'漢') & C3_IDEOGRAPH);
    // The iteration mark is U+3005, outside the main kanji block, yet it has to count as an
    // ideograph.
    EXPECT_TRUE(charType3(U'々') & C3_IDEOGRAPH);
    EXPECT_TRUE(charType3(U'○') & C3_SYMBOL);
    EXPECT_TRUE(charType3(U'|') & C3_SYMBOL);
    EXPECT_TRUE(charType3(0xFF5C) & C3_SYMBOL);  // ｜
    EXPECT_FALSE(charType3(U'-') & C3_SYMBOL);   // the customer barcode takes "-"
    EXPECT_FALSE(charType3(U'A') & C3_SYMBOL);
}

TEST(CharType, Type1Classes)
{
    // Comparing the masked value with both bits requires both; a plain truth test would pass with
    // just one of them set.
    EXPECT_EQ(charType1(U'7') & (C1_DIGIT | C1_XDIGIT), C1_DIGIT | C1_XDIGIT);
    EXPECT_TRUE(charType1(U'７') & C1_DIGIT);
    EXPECT_TRUE(charType1(U'f') & C1_XDIGIT);
    EXPECT_FALSE(charType1(U'g') & C1_XDIGIT);
    EXPECT_TRUE(charType1(U'A') & C1_UPPER);
    EXPECT_TRUE(charType1(U'a') & C1_LOWER);
    EXPECT_TRUE(charType1(U'あ') & C1_ALPHA);
    EXPECT_TRUE(charType1(U'\n') & C1_CNTRL);
    EXPECT_TRUE(charType1(U'\n') & C1_SPACE);
    EXPECT_TRUE(charType1(U'\t') & C1_BLANK);
    EXPECT_TRUE(charType1(0x3000) & C1_SPACE);
    EXPECT_TRUE(charType1(U',') & C1_PUNCT);
    // The whole word is compared, so no class bit at all may be set.
    EXPECT_EQ(charType1(0x0378), 0);  // unassigned
}

TEST(CharType, StringTypesOneWordPerUnit)
{
    const QString text = QStringLiteral("aｶ漢") + QString::fromUcs4(U"\U00020B9F");
    // getStringTypes writes through a bare pointer, so the buffer needs a word for each UTF-16
    // unit. Here that is five: three single units, then the two halves of U+20B9F at indexes 3 and
    // 4.
    std::vector<WORD> types(size_t(text.size()));
    ASSERT_TRUE(platform::getStringTypes(CT_CTYPE3, text, types.data()));
    EXPECT_TRUE(types[0] & C3_HALFWIDTH);
    EXPECT_TRUE(types[1] & C3_HALFWIDTH);
    EXPECT_TRUE(types[1] & C3_KATAKANA);
    EXPECT_TRUE(types[2] & C3_FULLWIDTH);
    EXPECT_TRUE(types[3] & C3_HIGHSURROGATE);
    EXPECT_TRUE(types[4] & C3_LOWSURROGATE);
    // The high half also carries the class of the character that the pair forms, not just its
    // surrogate flag.
    EXPECT_TRUE(types[3] & C3_IDEOGRAPH);
    EXPECT_FALSE(platform::getStringTypes(2, text, types.data()));
}

// A string's types come from the same table as each character's, whichever
// block of the table the characters before it were in.
TEST(CharType, StringTypesEqualEachCharactersAcrossBlocks)
{
    QString text;
    for (char32_t low = 0; low < 0x100; ++low) {
        // A step of 0x11 gives 16 blocks for each low byte and moves to another block with each
        // character. For low 0 the text starts U+0000, U+1100, U+2200.
        for (char32_t block = 0; block < 0x100; block += 0x11) {
            // The sum wraps within one byte: block 0xFF with low 1 gives high byte 0, so U+0001.
            const char32_t c = (((block + low) & 0xFF) << 8) | low;
            // Surrogates are left out because in a string they are halves of a pair. Each
            // remaining unit is then one character, which lets the loop below compare by index.
            if (c < 0xD800 || c > 0xDFFF)
                text.append(QChar(char16_t(c)));
        }
    }
    std::vector<WORD> type1(size_t(text.size())), type3(size_t(text.size()));
    ASSERT_TRUE(platform::getStringTypes(CT_CTYPE1, text, type1.data()));
    ASSERT_TRUE(platform::getStringTypes(CT_CTYPE3, text, type3.data()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].unicode();
        ASSERT_EQ(type1[size_t(i)], charType1(c)) << std::hex << unsigned(c);
        ASSERT_EQ(type3[size_t(i)], charType3(c)) << std::hex << unsigned(c);
    }
}

TEST(CharType, DisplayWidthCountsColumns)
{
    EXPECT_EQ(displayWidth(u""), 0);
    EXPECT_EQ(displayWidth(u"abc"), 3);
    // The voiced mark is a character of its own in half-width text and takes a column: four units,
    // four columns.
    EXPECT_EQ(displayWidth(u"ｹﾞｰﾑ"), 4);
    EXPECT_EQ(displayWidth(u"ゲーム"), 6);
    // The two symbols take two columns each: 1 + 2 + 2 + 1 = 6.
    EXPECT_EQ(displayWidth(u"a○※b"), 6);
    // A surrogate pair is one full-width character.
    EXPECT_EQ(displayWidth(QString::fromUcs4(U"\U00020B9Fa")), 3);
}

// Both strings end at their null character, since QString::fromUtf16 is called without a length.
struct MapCase {
    const char16_t *in;
    DWORD flags;
    const char16_t *out;
};

TEST(CharType, MapStringWidthAndKana)
{
    // Going to half width splits a voiced kana into its base and a mark, so three characters of
    // ゲーム become four. Width and kana flags combine in one call, and kanji, having no half-width
    // form, come through unchanged.
    const MapCase cases[] = {
        {u"ABC xyz 019", LCMAP_FULLWIDTH, u"ＡＢＣ　ｘｙｚ　０１９"},
        {u"-~\\", LCMAP_FULLWIDTH, u"－～＼"},
        {u"ｹﾞｰﾑ", LCMAP_FULLWIDTH, u"ケ゛ーム"},  // no joining here
        {u"｢ｱ｣､｡･", LCMAP_FULLWIDTH, u"「ア」、。・"},
        {u"ＡＢＣ　１２", LCMAP_HALFWIDTH, u"ABC 12"},
        {u"ゲーム", LCMAP_HALFWIDTH, u"ｹﾞｰﾑ"},
        {u"パヴ", LCMAP_HALFWIDTH, u"ﾊﾟｳﾞ"},
        {u"がっこう", LCMAP_HALFWIDTH | LCMAP_KATAKANA, u"ｶﾞｯｺｳ"},
        {u"がっこう", LCMAP_KATAKANA, u"ガッコウ"},
        {u"ガッコウ", LCMAP_HIRAGANA, u"がっこう"},
        {u"ｶﾀｶﾅ", LCMAP_FULLWIDTH | LCMAP_HIRAGANA, u"かたかな"},
        {u"漢字", LCMAP_HALFWIDTH, u"漢字"},
    };
    for (const MapCase &c : cases) {
        EXPECT_EQ(mapString(QString::fromUtf16(c.in), c.flags), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    }
}
