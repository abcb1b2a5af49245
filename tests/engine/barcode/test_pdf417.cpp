// PDF417: text compaction, sizes, row indicators, error correction, the
// codeword patterns, and symbols read back by a decoder.

#include "symbolreader.h"

#include "engine/barcode/pdf417.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Text compaction packs two values from 0 to 29 into each codeword as first x 30 + second, and the
// expected numbers are written in that form. An odd last value is paired with 29.
struct TextCase {
    const char *name;
    QByteArray text;
    std::vector<int> codewords;
};

TEST(Pdf417Text, SubModesLatchesAndShifts)
{
    // "Ab" traced: A is 0 and the latch to Lower is 27, giving 0 x 30 + 27 = 27; b is 1 and the
    // filler 29, giving 59. The meaning of a value depends on the sub-mode: 27 latches Lower from
    // Alpha but shifts one letter to Alpha from Lower, and 29 in Punctuation latches back to
    // Alpha.
    const TextCase cases[] = {
        {"A then latch Lower for b", "Ab", {27, 59}},
        {"shift to Alpha from Lower stays in Lower", "aBc",
         {27 * 30 + 0, 27 * 30 + 1, 2 * 30 + 29}},
        {"digits latch Mixed", "A12", {0 * 30 + 28, 1 * 30 + 2}},
        {"punctuation-only is shifted from Alpha", "A;B", {0 * 30 + 29, 0 * 30 + 1}},
        {"Mixed latches Punctuation, which latches back through Alpha", "1;;a",
         {28 * 30 + 1, 25 * 30 + 0, 0 * 30 + 29, 27 * 30 + 0}},
        {"carriage return and line feed", "\r\n", {28 * 30 + 11, 25 * 30 + 15}},
        {"space in every letter sub-mode", "a b", {27 * 30 + 0, 26 * 30 + 1}},
    };
    for (const TextCase &c : cases) {
        std::vector<int> words;
        ASSERT_TRUE(Pdf417TextCodewords(c.text, words)) << c.name;
        EXPECT_EQ(words, c.codewords) << c.name;
    }
    std::vector<int> words;
    // Bytes above 127 and control characters other than tab, line feed and carriage return have no
    // place in the text sub-modes, so the call reports failure.
    EXPECT_FALSE(Pdf417TextCodewords("\x8a\xbf", words));
    EXPECT_FALSE(Pdf417TextCodewords(QByteArray("A\x01", 2), words));
}

TEST(Pdf417Text, EmptyTextIsDescriptorAndPads)
{
    std::vector<int> data;
    ASSERT_TRUE(EncodePdf417Text(data, "", 4));
    // The descriptor counts itself and the pads, hence 4 for one descriptor and three pads of 900.
    EXPECT_EQ(data, (std::vector<int>{4, 900, 900, 900}));
    // Eight letters need four codewords, and the descriptor makes five, one more than the four
    // available.
    EXPECT_FALSE(EncodePdf417Text(data, "ABCDEFGH", 4));
}

struct SizeCase {
    const char *name;
    int rows, columns, level;
    bool ok;
};

// Level L uses 2^(L + 1) correction codewords out of rows x columns. At 3 x 2, level 1 leaves 6 -
// 4 = 2 for data and passes, while level 2 would need 8 of 6. The total may not exceed 928, which
// 32 x 29 just reaches.
TEST(Pdf417Size, LimitsOfRowsColumnsAndCodewords)
{
    const SizeCase cases[] = {
        {"3 x 1 at level 0", 3, 1, 0, false},     {"3 x 2 at level 1", 3, 2, 1, true},
        {"3 x 2 at level 2", 3, 2, 2, false},     {"31 x 30: 930 codewords", 31, 30, 0, false},
        {"30 x 30", 30, 30, 0, true},             {"32 x 29: 928 codewords", 32, 29, 0, true},
        {"2 rows", 2, 10, 0, false},              {"91 rows", 91, 5, 0, false},
        {"31 columns", 10, 31, 0, false},         {"level 9", 10, 10, 9, false},
        {"level -1", 10, 10, -1, false},
    };
    for (const SizeCase &c : cases) {
        Pdf417Symbol s;
        // Columns come before rows here, whereas EncodePdf417ForText takes rows first. Both are
        // plain ints, so a swap compiles without complaint.
        EXPECT_EQ(EncodePdf417(s, "", c.columns, c.rows, c.level), c.ok ? 1 : 0) << c.name;
        EXPECT_EQ(s.ok(), c.ok) << c.name;
    }
    Pdf417Symbol s;
    // The size itself is valid, but 100 letters need 50 codewords and a 3 x 3 symbol at level 0
    // has only 9 - 2 = 7 for data, so the reason is Capacity.
    EXPECT_EQ(EncodePdf417(s, QByteArray(100, 'A'), 3, 3, 0), 0);
    EXPECT_EQ(s.refusal, BarcodeRefusal::Capacity);
    EXPECT_EQ(EncodePdf417ForText(QString::fromUtf16(u"漢字"), 10, 5, 1).refusal,
              BarcodeRefusal::Character);
}

TEST(Pdf417Structure, RowIndicatorsAndLayout)
{
    Pdf417Symbol s;
    ASSERT_EQ(EncodePdf417(s, "ROWS", 3, 7, 2), 1);
    // R = 7, C = 3, L = 2: (R - 1) / 3 = 2, 3L + (R - 1) % 3 = 6, C - 1 = 2.
    const int expected[7][2] = {{2, 2}, {6, 2}, {2, 6}, {32, 32}, {36, 32}, {32, 36}, {62, 62}};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(s.codewords[r].front(), expected[r][0]) << r;
        EXPECT_EQ(s.codewords[r].back(), expected[r][1]) << r;
    }
    // Index 0 holds the left indicator, so data starts at 1. Level 2 takes 8 of the 21 codewords,
    // which leaves a descriptor of 13.
    EXPECT_EQ(s.codewords[0][1], 7 * 3 - 8); // the length descriptor
    EXPECT_EQ(s.modules.columns, Pdf417RowModules(3));
    // The bar list of a row and the module matrix must agree on the width.
    EXPECT_EQ(BarListLength(Pdf417RowBars(s, 4)), Pdf417RowModules(3));
}

// Data followed by correction codewords, read as a polynomial with the highest power first, must
// be zero modulo 929 at 3^1 to 3^k. This checks the result without a second encoder or stored
// tables.
TEST(Pdf417Ecc, CodewordPolynomialHasTheGeneratorRoots)
{
    const std::vector<int> data = {5, 453, 178, 121, 239};
    for (int level = 0; level <= 8; ++level) {
        const int k = Pdf417EccCount(level);
        std::vector<int> all = data;
        const std::vector<int> ecc = ComputePdf417Ecc(data, k);
        ASSERT_EQ(int(ecc.size()), k);
        all.insert(all.end(), ecc.begin(), ecc.end());
        int root = 1;
        for (int i = 1; i <= k; ++i) {
            root = root * 3 % 929;
            long value = 0;
            // Horner's scheme: reducing at every step keeps the value below 929, so the product
            // can't overflow.
            for (int c : all)
                value = (value * root + c) % 929;
            EXPECT_EQ(value, 0) << "level " << level << " root " << i;
        }
    }
}

TEST(Pdf417Patterns, SeventeenModulesInTheirClusters)
{
    for (int cluster = 0; cluster < 3; ++cluster) {
        std::set<std::string> seen;
        for (int word = 0; word < 929; ++word) {
            const char *p = kPdf417Patterns[cluster][word];
            // The loop and the cluster formula index eight characters, so the length has to be
            // right before they run.
            ASSERT_EQ(std::strlen(p), 8u);
            int sum = 0;
            for (int i = 0; i < 8; ++i) {
                EXPECT_GE(p[i], '1');
                EXPECT_LE(p[i], '6');
                sum += p[i] - '0';
            }
            EXPECT_EQ(sum, 17);
            // Bar widths sit at the even indexes. Their alternating sum can go down to -9, and %
            // keeps the sign in C++, so 9 is added first; the clusters give 0, 3 and 6.
            const int k = ((p[0] - p[2] + p[4] - p[6]) + 9) % 9;
            EXPECT_EQ(k, 3 * cluster) << cluster << " " << word;
            // A repeated pattern within a cluster would make two codewords unreadable apart;
            // insert reports it through its bool.
            EXPECT_TRUE(seen.insert(p).second) << cluster << " " << word;
        }
    }
}

TEST(Pdf417Size, SizesOutsideTheirRangesAreRefusedNotChosen)
{
    // A cell passes no sizes: the symbol is refused like any other size
    // outside 3..90 rows and 1..30 columns, whatever the text.
    struct {
        int rows, columns;
    } const cases[] = {{0, 0}, {0, 5}, {10, 0}, {2, 5}, {91, 5}, {10, 31}, {-1, -1}};
    for (const auto &c : cases) {
        const Pdf417Symbol s = EncodePdf417ForText(QStringLiteral("SIZE"), c.rows, c.columns, 1);
        EXPECT_FALSE(s.ok()) << c.rows << " x " << c.columns;
        EXPECT_EQ(s.refusal, BarcodeRefusal::Settings) << c.rows << " x " << c.columns;
        // Refused sizes must not be left behind in the symbol.
        EXPECT_EQ(s.rows, 0) << c.rows << " x " << c.columns;
    }
    EXPECT_TRUE(EncodePdf417ForText(QStringLiteral("SIZE"), 3, 3, 1).ok());
}

#ifdef NORVALE_HAVE_ZXING
// Paints the module matrix, not the row bars, so the decoding tests depend on s.modules.
ReadSymbol ReadPdf(const Pdf417Symbol &s)
{
    return ReadImage(PaintModules(s.modules, 2, 8, 4), ZXing::BarcodeFormat::PDF417);
}

// The anonymous namespace keeps this type apart from the differently laid out DecodeCase of the
// linear tests.
struct DecodeCase {
    const char *name;
    const char *text;
    int rows, columns, level;
};

// "smallest" is filled exactly: 6 codewords less 4 for correction leave the descriptor and one
// codeword for "S". "largest" uses the limit of 90 rows, with 900 codewords in all.
const DecodeCase kDecodeCases[] = {
    {"set sizes", "PDF417 Test 123", 10, 4, 2},
    {"every sub-mode", "Hello, World! 1+1=2; a~b [x] {y} 'z' \"q\" mixed\tTAB\r\nEND", 20, 6, 3},
    {"level 0", "LEVEL ZERO", 6, 3, 0},
    {"level 8", "eight", 40, 20, 8},
    {"smallest", "S", 3, 2, 1},
    {"largest", "LARGEST 0123456789", 90, 10, 4},
};

class Pdf417Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Pdf417Decode, ReadsBackTheText)
{
    const DecodeCase &c = GetParam();
    const Pdf417Symbol s =
        EncodePdf417ForText(QString::fromLatin1(c.text), c.rows, c.columns, c.level);
    ASSERT_TRUE(s.ok()) << c.name;
    const ReadSymbol read = ReadPdf(s);
    ASSERT_TRUE(read.valid) << c.name;
    EXPECT_EQ(read.text, c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Pdf417Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(Pdf417Decode, LetterPairsAtSeveralWidths)
{
    // Every pair of capital letters is one codeword (676 of them); at three
    // widths they fall into different rows and so into every cluster. Level 0
    // corrects a single codeword, so a wrong pattern shows.
    std::string text;
    // Counts from AA to ZZ, the quotient giving the first letter and the remainder the second.
    // Capitals need no latch, so the pairs stay aligned with the codewords.
    for (int i = 0; i < 26 * 26; ++i) {
        text += char('A' + i / 26);
        text += char('A' + i % 26);
    }
    // 676 text codewords, the length descriptor and two correction codewords.
    for (int columns : {11, 13, 17}) {
        // Rounds up to whole rows: 679 codewords take 62 rows of 11, 53 of 13 or 40 of 17, and
        // pads fill the few places left over.
        const int rows = (676 + 1 + 2 + columns - 1) / columns;
        const Pdf417Symbol s = EncodePdf417ForText(QString::fromLatin1(text.c_str()), rows,
                                                   columns, 0);
        ASSERT_TRUE(s.ok()) << columns;
        const ReadSymbol read = ReadPdf(s);
        ASSERT_TRUE(read.valid) << columns;
        EXPECT_EQ(read.text, text) << columns;
    }
}
#endif

} // namespace
