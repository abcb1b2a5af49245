/*
 * Checks how numbers become the text shown on a form and how such text is read back: digit
 * strings, rounding by mode, number pictures and parsing. Most tests run a table of inputs through
 * one function and name the failing row in the message. Where a function has a quick way, its
 * result is held against the general way: TextToNumber against platform::parseLeadingDouble, and
 * the picture "," against ", ". The tests share no variables, but formatted amounts may reuse
 * strings kept by the thread, so one test checks that held results stay unchanged.
 */
#include "engine/base/numtext.h"
#include "platform/cnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {
// Takes UTF-16 literals so that marks such as ▲ and 円 arrive unchanged. The text has to end with a
// zero, because no length is passed.
QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}
} // namespace

TEST(NumText, SafeFcvtDigitStrings)
{
    // The digits come without a point, and decpt says where it belongs. 0.05 with 3 decimals is
    // 0.050: leading zeros are dropped, leaving "50", and decpt -1 puts one zero between the point
    // and the digits. 1234567890123.456 with 10 decimals would need 23 digits, so it is rounded to
    // 15 and ends in 46.
    struct Case {
        double x;
        int decimals;
        const char *digits;
        int decpt;
        int sign;
    } cases[] = {
        {3.1415926535, 7, "31415927", 1, 0},
        {0.05, 3, "50", -1, 0},
        {0.0, 3, "000", 0, 0},
        {-2.5, 1, "25", 1, 1},
        {1234567890123.456, 10, "123456789012346", 13, 0},  // 15 digits at most
        {1e20, 10, "100000000000000000000", 21, 0},
    };
    for (const auto &c : cases) {
        // No row expects -99 or -1 here, so an output the function forgot to set shows up.
        int decpt = -99;
        int sign = -1;
        EXPECT_EQ(SafeFcvt(c.x, c.decimals, &decpt, &sign), QByteArray(c.digits)) << c.x;
        EXPECT_EQ(decpt, c.decpt) << c.x;
        EXPECT_EQ(sign, c.sign) << c.x;
    }
    int decpt = 0;
    int sign = 0;
    // Infinity has no digits. Callers get an empty string and must allow for it.
    EXPECT_TRUE(SafeFcvt(INFINITY, 10, &decpt, &sign).isEmpty());
}

TEST(NumText, NumberToTextHasNoNoise)
{
    // 0.1 + 0.2 is stored as 0.30000000000000004 and becomes 0.3 once it is held to 15 digits. In
    // 1234567890123456789 the 16th digit is 6, so the 15th goes from 5 to 6 and zeros fill the
    // rest. With 9999999999999999 the carry runs through all the nines and makes the text one
    // digit longer. A value too small to show gives "0" without a minus sign.
    struct Case {
        double x;
        const char *text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {1234567.0, "1234567"},
        {-0.0000001, "0"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {0.0, "0"},
        {1e20, "100000000000000000000"},
        {1234567890123456789.0, "1234567890123460000"},
        // 15 significant digits, rounded half up at the 16th.
        {1e15 + 1, "1000000000000000"},
        {9999999999999999.0, "10000000000000000"},
        {-1234567890123456789.0, "-1234567890123460000"},
        // Whole numbers below 15 digits take the short way with the same text.
        {-0.0, "0"},
        {-6080.0, "-6080"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e14, "100000000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberToText(c.x), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(NumberToTextBiased(2.6749999), QStringLiteral("2.675"));
}

TEST(NumText, RoundingModes)
{
    // The last argument is the mode: 0 leaves the value alone, 1 cuts, 2 rounds half up and 3
    // rounds up whenever something is left over. Signs are set aside, so -2.345 in mode 3 moves
    // away from zero to -2.35.
    EXPECT_DOUBLE_EQ(RoundByMode(2.345, 2, 2), 2.35);
    EXPECT_DOUBLE_EQ(RoundByMode(-2.345, 2, 3), -2.35);
    EXPECT_DOUBLE_EQ(RoundByMode(2.349, 2, 1), 2.34);
    EXPECT_DOUBLE_EQ(RoundByMode(2.345, 2, 0), 2.345);
    EXPECT_DOUBLE_EQ(RoundByMode(2.349, 2, 7), 2.34);  // unknown codes truncate
    // 2.675 is stored slightly below its written value, and 2.675 * 100 gives 267.49999999999994.
    // Plain half rounding would return 2.67, so the function has to make up for that error.
    EXPECT_DOUBLE_EQ(RoundByMode(2.675, 2, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundByMode(0.1 + 0.2, 1, 1), 0.3);
    EXPECT_DOUBLE_EQ(RoundByMode(0.1 + 0.2, 1, 3), 0.3);  // noise does not round up
    // Negative decimals round to the left of the point: -1 means tens and -2 hundreds, so 1201 in
    // mode 3 becomes 1300.
    EXPECT_DOUBLE_EQ(RoundByMode(125, -1, 2), 130);
    EXPECT_DOUBLE_EQ(RoundByMode(1249, -2, 2), 1200);
    EXPECT_DOUBLE_EQ(RoundByMode(1201, -2, 3), 1300);
    const double negativeZero = RoundByMode(-0.4, 0, 2);
    EXPECT_EQ(negativeZero, 0.0);
    // -0.0 compares equal to 0.0, so the line above can't tell them apart. The sign bit is what
    // would bring a minus sign into a text.
    EXPECT_FALSE(std::signbit(negativeZero));
    // Scaling by 100 would give 1e309, which is beyond the range of a double, and the result would
    // turn into infinity.
    EXPECT_DOUBLE_EQ(RoundByMode(1e307, 2, 2), 1e307);  // too large to scale: unchanged
    EXPECT_DOUBLE_EQ(RoundByMode(12345678901.5, 0, 2), 12345678902.0);

    double x = 2.000001;
    // This one changes its argument in place. The first number is the rounding limit: 9 lifts any
    // real remainder, so 2.000001 becomes 3, while 5 rounds half up. The last number counts the
    // whole digits to clear, so 12345 with 3 becomes 12000.
    RoundAtDigit(9, x, 0);
    EXPECT_DOUBLE_EQ(x, 3);
    // A remainder of 1e-10 counts as noise, so even the limit 9 does not lift the value.
    x = 2.0000000001;
    RoundAtDigit(9, x, 0);
    EXPECT_DOUBLE_EQ(x, 2);
    x = 125;
    RoundAtDigit(5, x, 1);
    EXPECT_DOUBLE_EQ(x, 130);
    x = 1250;
    RoundAtDigit(5, x, 2);
    EXPECT_DOUBLE_EQ(x, 1300);
    x = 12345;
    RoundAtDigit(5, x, 3);
    EXPECT_DOUBLE_EQ(x, 12000);
}

TEST(NumText, LargeAmountsAreNotRoundedUpWhenCutOrHalfRounded)
{
    // Above two billion the digits kept after the point are few; a fraction
    // just under 1 at the cutting digit must still be cut, not carried.
    struct Case {
        double x;
        int decimals;
        int code;
        double expected;
    };
    // Near 3000000009 neighbouring doubles lie about 0.0000005 apart, so .999999 is only two steps
    // below the next whole number. A tolerance that grows with the amount would soon swallow that
    // gap and turn a cut into a carry. 2500000000.12 has no exact double either, and mode 3 still
    // has to see it as a multiple of 0.01.
    const Case cases[] = {
        {3000000009.999999, 0, 1, 3000000009.0},
        {3000000009.4999, 0, 2, 3000000009.0},
        {2500000000.129999, 2, 1, 2500000000.12},
        {-2500000000.129999, 2, 1, -2500000000.12},
        {250000000000.9999, 0, 1, 250000000000.0},
        {987654321098.765, -3, 1, 987654321000.0},
        {3000000009.5, 0, 2, 3000000010.0},
        {3000000009.25, 0, 3, 3000000010.0},
        // Rounding up leaves an amount that is already a multiple alone.
        {3000000000.0, 0, 3, 3000000000.0},
        {2500000000.12, 2, 3, 2500000000.12},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundByMode(c.x, c.decimals, c.code), c.expected)
            << QString::number(c.x, 'f', 6).toStdString() << " code " << c.code;
}

TEST(NumText, SmallNumberHelpers)
{
    // The sign is dropped, so -7.5 gives 7, and a value a hair below a whole number counts as that
    // number.
    EXPECT_DOUBLE_EQ(IntegerPartOf(2.99999999999), 3);
    EXPECT_DOUBLE_EQ(IntegerPartOf(-7.5), 7);
    EXPECT_DOUBLE_EQ(IntegerPartOf(0.4), 0);
    // The input is the nearest double below 3. Only such noise is lifted and the sign is kept; 2.5
    // goes to 2, so this is no half rounding.
    EXPECT_EQ(RoundWithEpsilon(2.9999999999999996), 3);
    EXPECT_EQ(RoundWithEpsilon(-2.9999999999999996), -3);
    EXPECT_EQ(RoundWithEpsilon(2.5), 2);
    EXPECT_EQ(RoundWithEpsilon(0), 0);
    // Returns what has to be added to close a run of nines: 12345.6789999999 + 1e-10 is 12345.679.
    // The result carries the sign of the value and is 0 where there is no such run.
    EXPECT_DOUBLE_EQ(RoundingEpsilon(12345.6789999999), 1e-10);
    EXPECT_DOUBLE_EQ(RoundingEpsilon(-12345.6789999999), -1e-10);
    EXPECT_DOUBLE_EQ(RoundingEpsilon(1.5), 0);

    // The units stay within 0 to 9 for negative input too, so the tens are rounded down: -8 is -1
    // * 10 + 2. The C++ operators alone would give 0 and -8.
    struct Split {
        int packed;
        int tens;
        int units;
    } splits[] = {{-8, -1, 2}, {23, 2, 3}, {-10, -1, 0}, {0, 0, 0}, {-1, -1, 9}, {127, 12, 7}};
    for (const Split &s : splits) {
        int tens = 99;
        int units = 99;
        SplitDigitPair(tens, units, s.packed);
        EXPECT_EQ(tens, s.tens) << s.packed;
        EXPECT_EQ(units, s.units) << s.packed;
    }

    QString t = QStringLiteral("12.500 ");
    // The string is shortened in place and the new length is returned. The blank at the end has to
    // go before the zeros can be reached.
    EXPECT_EQ(TrimFractionZeros(t), 4);
    EXPECT_EQ(t, QStringLiteral("12.5"));
    t = QStringLiteral("100");
    // Without a point the zeros belong to the whole number and must stay.
    EXPECT_EQ(TrimFractionZeros(t), 3);
    t = QStringLiteral("100.000");
    TrimFractionZeros(t);
    EXPECT_EQ(t, QStringLiteral("100"));

    EXPECT_EQ(FormatZeroPadded(7, 3), QStringLiteral("007"));
    // The width is exact, so higher digits are lost: 12345 keeps 345. A minus sign takes one of
    // the places, which makes -5 come out as -05.
    EXPECT_EQ(FormatZeroPadded(12345, 3), QStringLiteral("345"));
    EXPECT_EQ(FormatZeroPadded(-5, 3), QStringLiteral("-05"));
    EXPECT_EQ(FormatZeroPadded(0, 2), QStringLiteral("00"));
    EXPECT_EQ(FormatZeroPadded(5, 0), QString());
}

TEST(NumText, TextToNumber)
{
    // A triangle in front means minus, with or without a blank after it, and the wide blank U+3000
    // counts as one. Thousands commas are skipped. Reading stops at the first character that can't
    // continue the number, so "1-2" gives 1, and a text without a number gives 0.
    struct Case {
        const char16_t *text;
        double value;
    } cases[] = {
        {u"1,234", 1234},
        {u"▲ 500", -500},
        {u"△\u3000500", -500},
        {u"▲1,234", -1234},  // a digit right after the mark is kept
        {u"  12.5 kg", 12.5},
        {u"\\1,000", 1000},
        {u"abc", 0},
        {u"", 0},
        {u"   ", 0},
        {u"1-2", 1},
        {u"-0.25", -0.25},
        {u"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(TextToNumber(u(c.text)), c.value) << u(c.text).toStdString();
    // Thirty digits are still read, as the last row of the table shows. One more and the result is
    // 0.
    EXPECT_EQ(TextToNumber(QString(31, u'1')), 0);
}

// Texts of digits, signs and points are read bit for bit as the general
// number reader reads them, on both sides of the quick way's limits (19
// digits, 2^53, 22 decimals).
TEST(NumText, TextToNumberMatchesTheGeneralReader)
{
    // The texts come in pairs around each limit. 9007199254740993 is 2^53 + 1, which no double can
    // hold, and 10^22 is the largest power of ten that a double holds exactly.
    const char16_t *texts[] = {
        u"0.1", u"0.3", u"2.675", u"1234567.891", u"-0", u"-0.000", u".5", u"5.", u"-",
        u".", u"--5", u"1.2.3", u"-.25", u"9007199254740992", u"9007199254740993",
        u"-9007199254740993", u"1234567890123456789", u"12345678901234567890",
        u"123.4567890123456789", u"0.0000000000000000000001", u"0.00000000000000000000001",
        u"4.35", u"0.1234567890123456", u"99999999999999999.5", u"000000000000000000001.5",
        u"0", u"000120", u"48000", u"999999999999999", u"1234567890123456",
        u"000000000000012", u"0000000000000012"};
    for (const char16_t *text : texts) {
        const double expected = platform::parseLeadingDouble(u(text));
        const double got = TextToNumber(u(text));
        // Bytes are compared because == takes -0.0 for 0.0, and "-0" has to keep its sign.
        // EXPECT_DOUBLE_EQ would also let neighbouring values pass.
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
            << u(text).toStdString() << ": " << got << " against " << expected;
    }
}

// The thousands picture "," on whole numbers has a quick way; ", " takes the
// general one (its trailing blank is trimmed) and must give the same text.
TEST(NumText, ThousandsPictureMatchesTheGeneralWay)
{
    const double values[] = {0,       -0.0,     1,         -1,       999,         1000,
                             -1000,   12345,    123456,    1234567,  -98765432,  1e14 - 1,
                             -1e14,   999999999999999, -999999999999999, 1e15, 2.5, -0.5,
                             1234.75, 1e20};
    for (double x : values)
        EXPECT_EQ(FormatNumberUsing(x, QStringLiteral(",")), FormatNumberUsing(x, QStringLiteral(", ")))
            << x;
    // The loop above only shows that the two ways agree. This fixed text shows that what they
    // agree on is right.
    EXPECT_EQ(FormatNumberUsing(-1234567, QStringLiteral(",")), QStringLiteral("-1,234,567"));
    // Every count of digits up to fifteen, groups of zeros and of nines
    // among them, both signs, in place as through a string.
    for (double power = 1; power < 1e15; power *= 10) {
        // For 1000 this gives 1000, 999, 1001, 7005 and 1011. At power 1 the second value is 0, so
        // its negation tries negative zero as well.
        for (double x : {power, power - 1, power + 1, power * 7 + 5, std::floor(power * 1.001) + 10}) {
            if (x >= 1e15)
                continue;
            for (double v : {x, -x}) {
                const QString general = FormatNumberUsing(v, QStringLiteral(", "));
                char16_t out[kFormattedNumberRoom];
                const int length = FormatNumberInto(v, QStringLiteral(","), out);
                // A negative length means that nothing was written, and no view can be made from
                // it, so the test stops here.
                ASSERT_GE(length, 0) << v;
                EXPECT_EQ(QStringView(out, length), general) << v;
            }
        }
    }
}

// An amount written into the caller's room where its picture allows.
TEST(NumText, AmountsWrittenInPlace)
{
    struct Case {
        double x;
        const char16_t *picture;
        const char16_t *text;  // nullptr: left to FormatNumberUsing
    } cases[] = {
        {1234567, u",", u"1,234,567"},
        {-1000, u",", u"-1,000"},
        {0, u",", u"0"},
        {-999999999999999, u",", u"-999,999,999,999,999"},
        {2.5, u",", nullptr},
        {1e15, u",", nullptr},
        {1234, u", ", nullptr},
        {1234, u"#,##0", nullptr},
    };
    for (const Case &c : cases) {
        char16_t out[kFormattedNumberRoom];
        const int length = FormatNumberInto(c.x, u(c.picture), out);
        // The quick way takes only the exact picture "," with a whole number below 1e15. For the
        // rest it returns -1, and the caller has to turn to FormatNumberUsing.
        if (!c.text) {
            EXPECT_EQ(length, -1) << c.x;
            continue;
        }
        EXPECT_EQ(QStringView(out, length), u(c.text)) << c.x;
    }
}

// Amounts are written into strings a thread hands out again: amounts kept
// while more are made (more than it keeps at once, of every length) stay as
// they were made, and one changed by its holder changes no later one.
TEST(NumText, KeptAmountsStayAsMade)
{
    const double values[] = {1, 22, 333, 4444, 55555, 666666, 7777777, -1, -1234, 1e14 - 1};
    std::vector<QString> kept;
    for (int pass = 0; pass < 3; ++pass) {
        for (double x : values) {
            // This string is released at the end of each round while the next one is kept, so the
            // thread's store sees released and held strings in turn.
            const QString dropped = FormatNumberUsing(x, QStringLiteral(","));
            EXPECT_EQ(dropped, FormatNumberUsing(x, QStringLiteral(", "))) << x;
            kept.push_back(FormatNumberUsing(x, QStringLiteral(",")));
        }
    }
    // Each pass added one string per value, so the index modulo the table size finds the value
    // again. The expected text is made by the general way.
    for (size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept[k], FormatNumberUsing(values[k % std::size(values)], QStringLiteral(", ")))
            << k;
    QString changed = FormatNumberUsing(4444, QStringLiteral(","));
    // If the holder's string were still the stored one, this write would show in the next result,
    // and 4444 would come out as 9,444.
    changed[0] = u'9';
    EXPECT_EQ(FormatNumberUsing(4444, QStringLiteral(",")), QStringLiteral("4,444"));
    EXPECT_EQ(changed, QStringLiteral("9,444"));
}

struct PictureCase {
    const char16_t *picture;
    double x;
    const char16_t *result;
};

// The array is taken by reference so that its length is known to the loop; a plain pointer would
// lose it.
template <size_t N>
void expectPictures(const PictureCase (&cases)[N])
{
    for (const PictureCase &c : cases) {
        EXPECT_EQ(FormatNumberUsing(c.x, u(c.picture)), u(c.result))
            << u(c.picture).toStdString() << " with " << c.x;
    }
}

TEST(NumText, NumberPictures)
{
    // Each # holds its place, so 12 in "#,###" is padded to five characters, but after a leading
    // backslash the blanks close up. Decimals are cut: 1234.567 shows .56. "(-)" puts brackets
    // around negative amounts only, "(*)" around positive ones too. In "05" the number is a
    // minimum width with zeros in front; the minus sign comes on top, and longer numbers stay
    // whole. B shows the decimals without a point and turns their closing zeros into blanks, and Z
    // leaves a zero amount empty.
    const PictureCase cases[] = {
        {u"#,###,###", 1234567, u"1,234,567"},
        {u"#,###", 12, u"   12"},
        {u"#,###", 0, u"    0"},
        {u"\\#,###", 1000, u"\\1,000"},
        {u"\\#,###", 10, u"\\10"},
        {u"##,###.##", 1234.5, u" 1,234.50"},
        {u"##,###.##", 1234.567, u" 1,234.56"},
        {u"##,###.##", 0.1 + 0.2, u"     0.30"},
        {u"####.####", 0.05, u"   0.0500"},
        {u"##.##", -0.5, u"-0.50"},
        {u"##,###", -123, u"  -123"},
        {u"###,###△", -1234, u"△1,234"},
        {u"##,###▲", -1234, u"▲1,234"},
        {u"###,###△", 1234, u"  1,234"},
        {u"(-)##,###", -1234, u"(1,234)"},
        {u"(-)##,###", -12, u"  (12)"},
        {u"(-)##,###", 12, u"    12"},
        {u"(-)\\##,###", -1234, u"(\\1,234)"},
        {u"(*)#,###", 1234, u"(1,234)"},
        {u"(*)\\#,###", 1234, u"(\\1,234)"},
        {u"#,###円", 1234, u"1,234円"},
        {u"05", 42.9, u"00042"},
        {u"0#5", -42, u"-00042"},
        {u"0#5", 42, u"00042"},
        {u"03", 12345, u"12345"},
        {u",.2", 1234.5, u"1,234.50"},
        {u",.B2", 1234.5, u"1,2345 "},
        {u",.B2", 1234, u"1,234  "},
        {u".b2", 1234, u"1234   "},
        {u".2", 3.14159, u"3.14"},
        {u".3", 0.1 + 0.2, u"0.300"},
        {u",", 1234567.891, u"1,234,567.891"},
        {u",", -1234567, u"-1,234,567"},
        {u"円", 5, u"円5"},
        {u"(-)", -5, u"-5"},
        {u"", 0.1 + 0.2, u"0.3"},
        {u"   ", 12, u"12"},
        {u"\\", 1234, u"\\1234"},
        {u"ZZZ#", 0, u""},
        {u"ZZZ#", 7, u"   7"},
        {u"Z", 0, u""},
        {u"Z,.2", 0, u""},
        {u"0#5Z", 0, u""},
    };
    expectPictures(cases);
    // A picture of 31 characters gives an empty text, the same length at which TextToNumber gives
    // 0.
    EXPECT_EQ(FormatNumberUsing(1, QString(31, u'#')), QString());
}

TEST(NumText, OverflowingPicturesShowMarksInsteadOfAnotherAmount)
{
    // The marks fill the number part of the picture, commas and point included. In "#,###" the
    // four places are all needed for 1234, so without the marks -1234 would read as a positive
    // amount.
    const PictureCase cases[] = {
        {u"#,###", 1234567, u"*****"},        // high digits do not fit
        {u"#,###", -1234, u"*****"},          // no position left for the minus sign
        {u"#,###,###", -1234567, u"*********"},
        {u"#.##", -0.5, u"****"},
        {u"\\#,###", 12345, u"******"},
        {u"#,###円", 123456, u"*****円"},     // the rest of the picture stays
        {u"(-)#,###", -1234, u"*****"},
        {u"###,###△", -1234567, u"*******"},
    };
    expectPictures(cases);
    EXPECT_EQ(FormatPictureDigits(INFINITY, QStringLiteral("##")), QStringLiteral("**"));
}

TEST(NumText, PictureDigitsDirectly)
{
    // For a zero amount the last letter decides what is shown: P a dot, B a dash, Z a blank and #
    // the digit 0. A value as small as 1e-9 already counts as zero.
    EXPECT_EQ(FormatPictureDigits(0, QStringLiteral("ZZP")), u(u"  ･"));
    EXPECT_EQ(FormatPictureDigits(1e-9, QStringLiteral("ZZB")), QStringLiteral("  -"));
    EXPECT_EQ(FormatPictureDigits(0, QStringLiteral("ZZZ")), QStringLiteral("   "));
    EXPECT_EQ(FormatPictureDigits(0, QStringLiteral("###")), QStringLiteral("  0"));
    // Decimals past the tenth position read as zeros; the fraction is cut.
    EXPECT_EQ(FormatPictureDigits(1.23456789012345, QStringLiteral("#.############")),
              QStringLiteral("1.234567890100"));
    EXPECT_EQ(FormatPictureDigits(2.9999999999999996, QStringLiteral("#.##")),
              QStringLiteral("3.00"));
    // Three billion is more than a signed 32-bit integer can hold, so the whole part must not pass
    // through one.
    EXPECT_EQ(FormatPictureDigits(3e9, QStringLiteral("#,###,###,###")),
              QStringLiteral("3,000,000,000"));
    EXPECT_EQ(FormatPictureDigits(-3e9, QStringLiteral("##,###,###,###")),
              QStringLiteral("-3,000,000,000"));
}

TEST(NumText, CarriedIntegerIsNotFollowedByTheOldFraction)
{
    // A value within 1e-9 under a whole number is taken as that number: the
    // decimals after it are zeros, not the nines of the value (which would
    // print almost one more than the amount).
    struct Case {
        double x;
        const char *picture;
        const char *expected;
    };
    // 41.9999999995 lies 5e-10 below 42 and becomes 42.000. 9.99999 is a hundred thousandth short
    // of 10, far more than the tolerance, so it is cut to 9.99.
    const Case cases[] = {
        {0.999999999, "###.##", "  1.00"},
        {-0.999999999, "###.##", " -1.00"},
        {9.9999999999, "###.##", " 10.00"},
        {41.9999999995, "#,###.###", "   42.000"},
        {0.99, "###.##", "  0.99"},
        {9.99999, "###.##", "  9.99"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatPictureDigits(c.x, QString::fromLatin1(c.picture)),
                  QString::fromLatin1(c.expected))
            << c.picture << " " << c.x;
}
