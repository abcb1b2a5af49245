// CODE128 and EAN128: tokens, code-set changes, the count estimate, check
// characters, refusals, and the symbols read back by a decoder.

#include "symbolreader.h"

#include "engine/barcode/code128.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the Code 128 encoder at three levels: the symbol values it chooses, the refusals and text
// helpers around them, and, where a decoder is installed, the painted bars read back. The tables
// feed parameterised tests, so a new case is one more row. The symbol carries two lengths that
// must not be confused: moduleCount, the estimate that honours a planned length, and the real
// length of the bars. The types here share names with other test sources, so they stay inside the
// unnamed namespace.
struct ValueCase {
    const char *name;
    const char16_t *data;
    Code128Set set;
    int planned;
    std::vector<int> values; // start, data, check
    double modules;
};

// The check is the start value plus each later value times its position, modulo 103. For "ABC" in
// set B that is 104 + 33 + 2 x 34 + 3 x 35 = 310, and 310 mod 103 = 1. In the module column 35
// stands for start, check and stop (11 + 11 + 13). The planned row expects 16 counted values, four
// fewer than the planned 20, so its estimate is 211 modules while its real bars take 79.
const ValueCase kValueCases[] = {
    {"B ABC", u"ABC", Code128Set::B, -1, {104, 33, 34, 35, 1}, 68},
    {"C 123456 pairs", u"123456", Code128Set::C, -1, {105, 12, 34, 56, 44}, 68},
    {"A switched to B for lower case", u"<CDB>ab", Code128Set::A, -1,
     {103, 100, 65, 66, (103 + 100 + 2 * 65 + 3 * 66) % 103}, 11 * 3 + 35},
    {"B switched to C counts digit pairs once", u"<CDC>1234", Code128Set::B, -1,
     {104, 99, 12, 34, (104 + 99 + 2 * 12 + 3 * 34) % 103}, 11 * 3 + 35},
    {"planned 20 with one token", u"<FN1>ABC", Code128Set::B, 20,
     {104, 102, 33, 34, 35, (104 + 102 + 2 * 33 + 3 * 34 + 4 * 35) % 103}, 11 * 16 + 35},
    {"shift in B takes one control character from A", u"a<SFT>\x01" "b", Code128Set::B, -1,
     {104, 65, 98, 65, 66, (104 + 65 + 2 * 98 + 3 * 65 + 4 * 66) % 103}, 11 * 4 + 35},
    {"typed no-break space acts as FNC1", u"\u00A0AB", Code128Set::B, -1,
     {104, 102, 33, 34, (104 + 102 + 2 * 33 + 3 * 34) % 103}, 11 * 3 + 35},
};

class Code128Values : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Code128Values, EncodesTheSymbolValues)
{
    const ValueCase &c = GetParam();
    const Code128Symbol s = EncodeCode128(QString::fromUtf16(c.data), c.set, c.planned);
    ASSERT_TRUE(s.ok()) << c.name;
    EXPECT_EQ(s.values, c.values) << c.name;
    // The estimate is compared with the row's own figure and not with the bars, because a planned
    // length makes the two differ.
    EXPECT_DOUBLE_EQ(s.moduleCount, c.modules) << c.name;
    // Start, values and check of 11 modules each, stop of 13.
    EXPECT_DOUBLE_EQ(BarListLength(s.bars), 11.0 * c.values.size() + 13) << c.name;
}

// googletest accepts only letters, digits and underscores in parameter names, and these row names
// hold spaces, so they go through RowName.
INSTANTIATE_TEST_SUITE_P(Cases, Code128Values, ::testing::ValuesIn(kValueCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

struct RefusalCase {
    const char *name;
    const char16_t *data;
    Code128Set set;
};

// Each row must fail with the Character refusal and leave no bars. "12345" in set C pairs as 12
// and 34 with 5 left over, and set B has no code for switching to itself.
const RefusalCase kRefusals[] = {
    {"lone last digit in C", u"12345", Code128Set::C},
    {"lower case in A", u"abc", Code128Set::A},
    {"CODE B inside B", u"A<CDB>B", Code128Set::B},
    {"full-width letter", u"AＢC", Code128Set::B},
    {"half-width katakana", u"Aｱ", Code128Set::B},
    // Read by its low byte this would be "A"; it is refused instead.
    {"character above U+00FF", u"\u0141", Code128Set::B},
};

TEST(Code128, RefusesWhatTheSetCannotHold)
{
    for (const RefusalCase &c : kRefusals) {
        const Code128Symbol s = EncodeCode128(QString::fromUtf16(c.data), c.set, -1);
        EXPECT_EQ(s.refusal, BarcodeRefusal::Character) << c.name;
        EXPECT_TRUE(s.bars.empty()) << c.name;
    }
    // The NUL is appended as a QChar because fromUtf16 stops at the first zero. It is refused
    // although set A has a value for it.
    const QString withNul = QStringLiteral("A") + QChar(u'\0');
    EXPECT_EQ(EncodeCode128(withNul, Code128Set::A, -1).refusal, BarcodeRefusal::Character);
    EXPECT_EQ(EncodeCode128(QString(128, u'A'), Code128Set::B, -1).refusal,
              BarcodeRefusal::TooLong);
}

TEST(Code128, TokensNeverReachTheText)
{
    EXPECT_EQ(ReplaceCode128Tokens(QStringLiteral("<FN1>1<SFT>")),
              QString::fromUtf16(u"\u00A01\u00A7"));
    EXPECT_EQ(RemoveCode128Marks(QStringLiteral("<CDC>12<FN4>"), true), QStringLiteral("12"));
    EXPECT_EQ(CountCode128Controls(u"\u00A0a\u00A6\u00A7"), 3);
    const Code128Symbol s = EncodeCode128(QStringLiteral("<CDC>12<CDB>ab"), Code128Set::B, -1);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.text, QStringLiteral("12ab"));
}

TEST(Ean128, StartsInCForFourDigitsAndKeepsParenthesesInTheText)
{
    const Code128Symbol s = EncodeEAN128(QStringLiteral("<FN1>(01)04912345678904"), -1);
    ASSERT_TRUE(s.ok());
    const std::vector<int> expected = {105, 102, 1, 4, 91, 23, 45, 67, 89, 4};
    // The check value is cut off, as the expected list ends with the last data pair. The
    // parentheses take no value: (01)04... is paired as 01, 04, 91 and so on.
    EXPECT_EQ(std::vector<int>(s.values.begin(), s.values.end() - 1), expected);
    EXPECT_EQ(s.text, QStringLiteral("(01)04912345678904"));
    // Letters after FNC1 give start B (104). Data without a leading <FN1>, and empty data, are
    // refused.
    EXPECT_EQ(EncodeEAN128(QStringLiteral("<FN1>AB12"), -1).values.front(), 104);
    EXPECT_FALSE(EncodeEAN128(QStringLiteral("(01)04912345678904"), -1).ok());
    EXPECT_FALSE(EncodeEAN128(QString(), -1).ok());
}

TEST(Code128, PatternsAreElevenModules)
{
    for (int v = 0; v < 106; ++v) {
        int sum = 0;
        // A pattern is a string of element widths, one digit per bar or space. The stop has no
        // entry, so 106 yields null and callers must handle it apart.
        for (const char *p = Code128Pattern(v); *p; ++p)
            sum += *p - '0';
        EXPECT_EQ(sum, 11) << v;
    }
    EXPECT_EQ(Code128Pattern(106), nullptr);
}

#ifdef NORVALE_HAVE_ZXING
// A null data pointer means that the expected string is encoded as it stands, and a null
// identifier skips that check.
struct DecodeCase {
    const char *name;
    const char16_t *data;
    Code128Set set;
    bool ean;
    std::string expected;
    const char *identifier;
};

std::string AllOfSetB()
{
    std::string s;
    for (int c = 0x20; c <= 0x7E; ++c)
        s += char(c);
    return s;
}

// Writes the numbers from `from` up to but not including `to` as two digits each, so Pairs(0, 50)
// is "000102" up to "49". Values must stay below 100.
std::string Pairs(int from, int to)
{
    std::string s;
    for (int v = from; v < to; ++v) {
        s += char('0' + v / 10);
        s += char('0' + v % 10);
    }
    return s;
}

class Code128Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Code128Decode, ReadsBackTheData)
{
    const DecodeCase &c = GetParam();
    const QString data = c.data ? QString::fromUtf16(c.data)
                                : QString::fromStdString(c.expected);
    // The set of a row is ignored when ean is true, as EncodeEAN128 picks its start itself.
    const Code128Symbol s = c.ean ? EncodeEAN128(data, -1) : EncodeCode128(data, c.set, -1);
    ASSERT_TRUE(s.ok()) << c.name;
    const ReadSymbol read = ReadImage(PaintBars(s.bars, 3), ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(read.valid) << c.name;
    // Raw bytes are compared, so control characters count exactly. FNC1 shows in the identifier
    // ]C1 and not in the bytes.
    EXPECT_EQ(read.bytes, c.expected) << c.name;
    if (c.identifier) {
        EXPECT_EQ(read.identifier, c.identifier) << c.name;
    }
}

const DecodeCase kDecodeCases[] = {
    {"A", u"ABC", Code128Set::A, false, "ABC", "]C0"},
    {"B", u"Abc-123", Code128Set::B, false, "Abc-123", "]C0"},
    {"C", u"123456", Code128Set::C, false, "123456", "]C0"},
    {"EAN128", u"<FN1>(01)04912345678904", Code128Set::C, true, "0104912345678904", "]C1"},
    {"every value of set B", nullptr, Code128Set::B, false, AllOfSetB(), nullptr},
    {"pairs 00-49 of set C", nullptr, Code128Set::C, false, Pairs(0, 50), nullptr},
    {"pairs 50-99 of set C", nullptr, Code128Set::C, false, Pairs(50, 100), nullptr},
    {"A controls and shift to B", u"A\x01\x1F<SFT>aB", Code128Set::A, false,
     "A\x01\x1F" "aB", nullptr},
    {"B to C to A", u"x<CDC>1234<CDA>\x02", Code128Set::B, false, "x1234\x02", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, Code128Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });
#endif

} // namespace
