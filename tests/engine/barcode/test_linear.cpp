// EAN/JAN, UPC, ITF, NW7 and CODE39: what is refused, the texts and module
// counts the drawers get, and the symbols read back by a decoder.

#include "symbolreader.h"

#include "engine/barcode/eanupc.h"
#include "engine/barcode/twowidth.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Encoder = std::function<BarSymbol(const QString &, int)>;

// The wrappers fix the last argument so that encoders with different parameter lists share the one
// plain function pointer type stored in the case tables. The JAN and UPC wrappers pass a flag; the
// two-width ones pass a wide-to-narrow ratio of 3.0, on which the expected module counts below
// depend.
BarSymbol Jan13(const QString &d, int p) { return EncodeJan13(d, p, true); }
BarSymbol Jan13Flat(const QString &d, int p) { return EncodeJan13(d, p, false); }
BarSymbol Jan8(const QString &d, int p) { return EncodeJan8(d, p, true); }
BarSymbol UpcA(const QString &d, int p) { return EncodeUpcA(d, p, true); }
BarSymbol UpcE(const QString &d, int p) { return EncodeUpcE(d, p, true); }
BarSymbol Itf(const QString &d, int p) { return EncodeITF(d, p, 3.0); }
BarSymbol Nw7(const QString &d, int p) { return EncodeNW7(d, p, 3.0); }
BarSymbol Code39(const QString &d, int p) { return EncodeCode39(d, p, 3.0); }

// A refused row ends after its refusal and leaves the last two members at their defaults, which
// the test must not read as expectations.
struct EncodeCase {
    const char *name;
    BarSymbol (*encode)(const QString &, int);
    const char16_t *data;
    // Is -1 in rows that set no count. The value can change the reason for a refusal: twelve JAN13
    // digits give Length with -1 but Character with 13.
    int planned;
    BarcodeRefusal refusal;
    // Stays null in refused rows, so it is converted only after the row is known to expect None.
    const char16_t *text = nullptr; // human-readable text when encoded
    // Left at 0, it switches the count check off for that row.
    double modules = 0.0;           // module count when encoded
};

// The two-width counts can be checked by hand with R = 3. ITF "1234" is a start of 4, four digits
// of 3 + 2 x 3 = 9 and a stop of 5, together 45. NW7 "A1234B" comes to 24 + 24 + 9 + 18 = 75.
// CODE39 "ABC" comes to 27 + 21 + 13 + 18 = 79, the two framing asterisks included.
const EncodeCase kEncodeCases[] = {
    {"jan13 drawn with split text", Jan13, u"4901234567894", -1, BarcodeRefusal::None,
     u"4 901234 567894", 100},
    {"jan13 wrong check digit", Jan13, u"4901234567890", -1, BarcodeRefusal::CheckDigit},
    {"jan13 twelve digits", Jan13, u"490123456789", -1, BarcodeRefusal::Length},
    {"jan13 planned 13 with 12 digits", Jan13, u"490123456789", 13,
     BarcodeRefusal::Character},
    {"jan13 fourteenth character after the check digit", Jan13, u"49012345678944", 13,
     BarcodeRefusal::Length},
    {"jan13 full-width digit", Jan13, u"490123456789４", -1, BarcodeRefusal::Character},
    {"jan13 flat keeps the digits", Jan13Flat, u"4901234567894", -1, BarcodeRefusal::None,
     u"4901234567894", 100},
    {"jan8 text unchanged", Jan8, u"49123456", -1, BarcodeRefusal::None, u"49123456", 67},
    {"jan8 wrong check digit", Jan8, u"49123457", -1, BarcodeRefusal::CheckDigit},
    {"upc-a split text", UpcA, u"036000291452", -1, BarcodeRefusal::None,
     u"0  36000 29145  2", 113},
    {"upc-e split text", UpcE, u"01234565", -1, BarcodeRefusal::None, u"0 123456 5", 64},
    {"upc-e number system 1", UpcE, u"11234565", -1, BarcodeRefusal::NumberSystem},
    {"itf four digits", Itf, u"1234", -1, BarcodeRefusal::None, u"1234", 45},
    {"itf three digits", Itf, u"123", -1, BarcodeRefusal::Length},
    {"itf planned 4 with 3 digits", Itf, u"123", 4, BarcodeRefusal::Length},
    {"itf letter", Itf, u"12A4", -1, BarcodeRefusal::Character},
    {"nw7 with start and stop", Nw7, u"A1234B", -1, BarcodeRefusal::None, u"A1234B",
     2 * 3 * 4 + 6 * 4 + 9 + 6 * 3},
    {"nw7 lower-case start and stop", Nw7, u"a123d", -1, BarcodeRefusal::None, u"a123d"},
    {"nw7 without start", Nw7, u"1234", -1, BarcodeRefusal::StartStop},
    {"nw7 stop in the middle", Nw7, u"A12B34C", -1, BarcodeRefusal::StartStop},
    {"nw7 full-width digit", Nw7, u"A１B", -1, BarcodeRefusal::Character},
    {"code39 framed text", Code39, u"ABC", -1, BarcodeRefusal::None, u"*ABC*",
     3 * 3 * 3 + 7 * 3 + 13 + 6 * 3},
    {"code39 lower case", Code39, u"abc", -1, BarcodeRefusal::Character},
    {"code39 inner asterisk", Code39, u"A*B", -1, BarcodeRefusal::None, u"*A*B*"},
};

// Adds nothing to the gtest base. The instantiation prefix puts its tests in the suite
// "Cases/LinearEncode", so they do not clash with the plain TESTs below that use LinearEncode as
// their suite name.
class LinearEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(LinearEncode, RefusesOrGivesTextAndCount)
{
    const EncodeCase &c = GetParam();
    const BarSymbol s = c.encode(QString::fromUtf16(c.data), c.planned);
    EXPECT_EQ(s.refusal, c.refusal) << c.name;
    if (c.refusal == BarcodeRefusal::None) {
        EXPECT_EQ(s.text, QString::fromUtf16(c.text)) << c.name;
        // Rows that care only about the text, such as the lower-case NW7 start and stop, carry no
        // count.
        if (c.modules > 0) {
            EXPECT_DOUBLE_EQ(s.moduleCount, c.modules) << c.name;
        }
    } else {
        // A refusal must come with an empty bar list, not with the part encoded before the fault
        // was found.
        EXPECT_TRUE(s.bars.empty()) << c.name;
    }
}

// gtest allows only letters, digits and underscores in parameter names and wants them unique,
// while the row names hold spaces and hyphens; hence the detour through RowName.
INSTANTIATE_TEST_SUITE_P(Cases, LinearEncode, ::testing::ValuesIn(kEncodeCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

// The elements of a symbol add up to the frame its count divides, except where
// the symbology is known to run over (UPC-E's trailing space: 3 modules; the
// final narrow space of the two-width symbologies: 1).
struct LengthCase {
    const char *name;
    BarSymbol (*encode)(const QString &, int);
    const char16_t *data;
    // Modules by which the summed element widths exceed moduleCount; 0 means an exact fit.
    double overrun;
};

// The last row traced: "A1:2+B" is counted as 75 modules like any six-character NW7 text, but its
// elements add up to 80, one for the final space and two each for ":" and "+".
const LengthCase kLengthCases[] = {
    {"jan13", Jan13, u"4901234567894", 0},    {"jan8", Jan8, u"49123456", 0},
    {"upc-a", UpcA, u"036000291452", 0},      {"upc-e", UpcE, u"01234565", 3},
    {"itf", Itf, u"14901234567891", 0},       {"code39", Code39, u"ABC-123", 1},
    {"nw7 two-wide data", Nw7, u"A1234B", 1},
    // The count takes ":" and "+" for two-wide characters: each is R - 1 = 2
    // modules longer.
    {"nw7 with colon and plus", Nw7, u"A1:2+B", 1 + 2 * 2},
};

TEST(LinearEncode, ElementsFillTheCountedModules)
{
    for (const LengthCase &c : kLengthCases) {
        const BarSymbol s = c.encode(QString::fromUtf16(c.data), -1);
        // A refused symbol has no bars to measure, so the test stops here instead of comparing
        // lengths.
        ASSERT_TRUE(s.ok()) << c.name;
        EXPECT_DOUBLE_EQ(BarListLength(s.bars), s.moduleCount + c.overrun) << c.name;
    }
}

TEST(LinearEncode, Nw7CountsEveryDataCharacterTwoWide)
{
    // 2R(n - 2) + 6(n - 2) + 9 + 6R with n = 5 and R = 3: 63 modules, a
    // 901-unit frame gives whole modules of 14; the colon's third wide
    // element draws the symbol R - 1 modules longer, 65 x 14 = 910.
    const BarSymbol s = EncodeNW7(QStringLiteral("A1:2B"), -1, 3.0);
    ASSERT_TRUE(s.ok());
    EXPECT_DOUBLE_EQ(s.moduleCount, 63.0);
    // 901 / 63 is about 14.3, cut to a whole 14. The drawn 910 units are therefore 9 wider than
    // the frame.
    EXPECT_DOUBLE_EQ(NW7ModuleWidth(901.0, 5, false, 3.0), 14.0);
    // The 1 taken off is the final narrow space; the list itself adds up to 66.
    EXPECT_DOUBLE_EQ(BarListLength(s.bars) - 1, 65.0);
}

TEST(LinearEncode, GuardBarsReachFurtherThanDataBars)
{
    // JAN13: leading space, guard 101, 42 elements of digits 2-7, centre 01010,
    // 42 elements of digits 8-13, guard 101.
    const BarSymbol jan = EncodeJan13(QStringLiteral("4901234567894"), -1, true);
    ASSERT_TRUE(jan.ok());
    // The index ranges below hold only for exactly these 96 elements, so a different size ends the
    // test before any of them is used.
    ASSERT_EQ(jan.bars.size(), 1u + 3 + 42 + 5 + 42 + 3);
    for (std::size_t i = 1; i < jan.bars.size(); ++i) {
        // Index 0 is the leading space, which puts the guards at 1-3, 46-50 and 93-95 and the
        // digits at 4-45 and 51-92.
        const bool guard = i <= 3 || (i >= 46 && i <= 50) || i >= 93;
        const BARCODEDATA &e = jan.bars[i];
        // In an unscaled list, length is a marker: -1 for a data bar that stops short of the
        // guards, 0 for guard bars and for spaces.
        EXPECT_EQ(e.length, e.bar && !guard ? -1.0 : 0.0) << i;
    }
    // UPC-A: the first digit's bars are as long as the guards.
    const BarSymbol upc = EncodeUpcA(QStringLiteral("036000291452"), -1, true);
    // Each digit takes seven one-module elements, so after the leading space and the guard the
    // first digit fills indexes 4 to 10 and the second starts at 11.
    for (std::size_t i = 4; i < 11; ++i)
        EXPECT_EQ(upc.bars[i].length, 0.0) << i;
    EXPECT_EQ(upc.bars[11 + 2].length, upc.bars[11 + 2].bar ? -1.0 : 0.0);
    // Scaled by a 2.5 module: e = 4 x 2.5 = 10 units.
    EXPECT_EQ(GuardExtension(2.5, true), 10.0);
    EXPECT_EQ(GuardExtension(2.5, false), 0.0);
    // Scaling multiplies widths by the module and length markers by the extension. The leading
    // space of 5 modules becomes 5 x 2.5 = 12.5, and a marker of -1 becomes -10.
    const BarList scaled = ScaleBarList(jan.bars, 2.5, GuardExtension(2.5, true));
    EXPECT_EQ(scaled[0].width, 12.5);
    EXPECT_EQ(scaled[5].length, jan.bars[5].bar ? -10.0 : 0.0);
}

TEST(CheckDigits, Modulo10AndUpcEExpansion)
{
    // The weights 3 and 1 alternate from the right, so the same routine serves texts of 12, 7 and
    // 11 digits. The first text sums to 126, and 4 brings it to 130. A non-digit gives -1, which
    // can't be mistaken for a check digit.
    EXPECT_EQ(Modulo10CheckDigit(u"490123456789"), 4);
    EXPECT_EQ(Modulo10CheckDigit(u"4912345"), 6);
    EXPECT_EQ(Modulo10CheckDigit(u"03600029145"), 2);
    EXPECT_EQ(Modulo10CheckDigit(u"12a"), -1);
    // The last UPC-E digit decides where the zeros go: 0 keeps two leading digits, 3 keeps three,
    // 4 keeps four and 6 keeps five. The result starts with number system 0 and has 11 digits,
    // still without a check digit.
    const struct {
        const char16_t *upcE;
        const char16_t *upcA;
    } expansions[] = {{u"123450", u"01200000345"}, {u"123453", u"01230000045"},
                      {u"123454", u"01234000005"}, {u"123456", u"01234500006"}};
    for (const auto &e : expansions)
        EXPECT_EQ(ExpandUpcE(e.upcE), QString::fromUtf16(e.upcA));
}

TEST(LinearEncode, DataBeyondTheWorkingBufferIsRefused)
{
    // ITF needs an even number of digits, so the limit is approached with 126 and 128; 127 would
    // be refused for its length parity instead.
    EXPECT_TRUE(EncodeITF(QString(126, u'1'), -1, 3.0).ok());
    EXPECT_EQ(EncodeITF(QString(128, u'1'), -1, 3.0).refusal, BarcodeRefusal::TooLong);
    // The framing asterisks count towards the limit: 125 + 2 = 127 characters still fit, 126 + 2 =
    // 128 do not.
    EXPECT_TRUE(EncodeCode39(QString(125, u'A'), -1, 3.0).ok());
    EXPECT_EQ(EncodeCode39(QString(126, u'A'), -1, 3.0).refusal, BarcodeRefusal::TooLong);
    EXPECT_EQ(EncodeNW7(u'A' + QString(127, u'1') + u'B', -1, 3.0).refusal,
              BarcodeRefusal::TooLong);
}

#ifdef NORVALE_HAVE_ZXING
struct DecodeCase {
    const char *name;
    BarSymbol (*encode)(const QString &, int);
    const char16_t *data;
    ZXing::BarcodeFormat format;
    // Differs from the input in framing only where the symbology adds its own: CODE39 comes back
    // without asterisks, while NW7 keeps the start and stop letters that were in the data.
    const char *expected;
};

// The "every" rows run the whole character set through the pattern tables. The two NW7 rows
// together also use all four start and stop letters, A and B in one, C and D in the other.
const DecodeCase kDecodeCases[] = {
    {"jan13", Jan13, u"4901234567894", ZXing::BarcodeFormat::EAN13, "4901234567894"},
    {"jan13 flat", Jan13Flat, u"4512345678906", ZXing::BarcodeFormat::EAN13,
     "4512345678906"},
    {"jan8", Jan8, u"49123456", ZXing::BarcodeFormat::EAN8, "49123456"},
    {"upc-a", UpcA, u"036000291452", ZXing::BarcodeFormat::UPCA, "036000291452"},
    {"upc-e", UpcE, u"01234565", ZXing::BarcodeFormat::UPCE, "01234565"},
    {"itf", Itf, u"14901234567891", ZXing::BarcodeFormat::ITF, "14901234567891"},
    {"itf every digit", Itf, u"0123456789", ZXing::BarcodeFormat::ITF, "0123456789"},
    {"nw7", Nw7, u"A1234B", ZXing::BarcodeFormat::Codabar, "A1234B"},
    {"nw7 every character", Nw7, u"C0123456789-$:/.+D", ZXing::BarcodeFormat::Codabar,
     "C0123456789-$:/.+D"},
    {"code39", Code39, u"ABC-123", ZXing::BarcodeFormat::Code39, "ABC-123"},
    {"code39 every character", Code39, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
     ZXing::BarcodeFormat::Code39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
};

class LinearDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(LinearDecode, ReadsBackTheData)
{
    const DecodeCase &c = GetParam();
    const BarSymbol s = c.encode(QString::fromUtf16(c.data), -1);
    // Painting makes sense only for an encoded symbol, and the text only for a valid read, so both
    // conditions end the test when they fail.
    ASSERT_TRUE(s.ok()) << c.name;
    const ReadSymbol read = ReadImage(PaintBars(s.bars), c.format);
    ASSERT_TRUE(read.valid) << c.name;
    EXPECT_EQ(read.text, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LinearDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(LinearDecode, RatioTwoAndAHalfStillReads)
{
    // The wrapper is bypassed because it fixes the ratio at 3.0; here the ratio comes from
    // EffectiveRatio.
    const BarSymbol s = EncodeCode39(QStringLiteral("RATIO"), -1, EffectiveRatio(2.5, true));
    ASSERT_TRUE(s.ok());
    const ReadSymbol read = ReadImage(PaintBars(s.bars, 4), ZXing::BarcodeFormat::Code39);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.text, "RATIO");
}
#endif

} // namespace
