// DataMatrix: ASCII codewords, padding, sizes, the fixed corner, and symbols
// read back by a decoder.

#include "symbolreader.h"

#include "engine/barcode/datamatrix.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

namespace {

// Checks the DataMatrix encoder first on its codewords, then on size choice, refusals and the
// fixed modules, and last by decoding painted symbols. The size code steers much of this: 100
// picks the smallest square that fits, 200 the smallest rectangle, and codes such as 101 or 206
// name one size. The gs1 flag decides whether a leading [FNC1] is a token or plain text. A refused
// symbol is recognised by ok() being false or by rows being 0.
struct CodewordCase {
    const char *name;
    QByteArray text;
    bool gs1;
    int size;
    std::vector<int> data; // the data codewords with their pads
    int rows;
};

TEST(DataMatrix, CodewordsAndPads)
{
    // A digit pair is one codeword, 130 plus its number, so "12" gives 142; another character is
    // its code plus 1, so "A" gives 66. With gs1 the token is the one codeword 232. Without it, it
    // is six characters, too many for the 5 codewords of 12 x 12, so the symbol grows to 14 x 14
    // and takes two pads.
    const CodewordCase cases[] = {
        {"digit pairs fit 10 x 10 without pad", "123456", false, 100, {142, 164, 186}, 10},
        {"A and two 253-state pads", "A", false, 100, {66, 129, 70}, 10},
        {"FNC1 with gs1", "[FNC1]01", true, 100, {232, 131, 129}, 10},
        {"the token is text without gs1", "[FNC1]", false, 100,
         {92, 71, 79, 68, 50, 94, 129, 56}, 14},
        {"smallest rectangle", "ABCDE", false, 200, {66, 67, 68, 69, 70}, 8},
    };
    for (const CodewordCase &c : cases) {
        const DataMatrixSymbol s = EncodeDataMatrix(c.text, c.size, c.gs1);
        ASSERT_TRUE(s.ok()) << c.name;
        EXPECT_EQ(s.rows, c.rows) << c.name;
        // Just the leading codewords are compared, since the list goes on after the data.
        EXPECT_EQ(std::vector<int>(s.codewords.begin(), s.codewords.begin() + c.data.size()),
                  c.data)
            << c.name;
    }
    // Later pads follow the 253-state rule: 129 + (149 x position) mod 253 + 1.
    EXPECT_EQ(DataMatrixPad(3, false), 70);
    // Position 4 gives 149 x 4 mod 253 = 90, so 220. Position 8 gives 310, and results above 254
    // are lowered by 254, here to 56. The first pad is a plain 129 wherever it falls.
    EXPECT_EQ(DataMatrixPad(4, false), 129 + 149 * 4 % 253 + 1);
    EXPECT_EQ(DataMatrixPad(8, false), 129 + 149 * 8 % 253 + 1 - 254);
    EXPECT_EQ(DataMatrixPad(9, true), 129);
}

TEST(DataMatrix, RefusalsAndSizeLimits)
{
    EXPECT_EQ(EncodeDataMatrixText(QString::fromUtf16(u"漢字"), 100, false).rows, 0);
    // A control character is refused although it lies within ASCII.
    EXPECT_EQ(EncodeDataMatrix(QByteArray("\x01"), 100, false).refusal,
              BarcodeRefusal::Character);
    // 49 codewords fit the largest rectangle, 50 none.
    EXPECT_EQ(EncodeDataMatrix(QByteArray(49, 'A'), 200, false).columns, 48);
    EXPECT_EQ(EncodeDataMatrix(QByteArray(50, 'A'), 200, false).rows, 0);
    // Two digits share a codeword, so 3116 digits fill the 1558 of the largest square. One more
    // digit needs a codeword of its own and fits nowhere.
    EXPECT_EQ(EncodeDataMatrix(QByteArray(1558 * 2, '5'), 100, false).rows, 144);
    EXPECT_EQ(EncodeDataMatrix(QByteArray(1558 * 2 + 1, '5'), 100, false).rows, 0);
    EXPECT_EQ(EncodeDataMatrix("ABCD", 101, false).rows, 0); // 10 x 10 holds 3
    EXPECT_EQ(EncodeDataMatrix("ABC", 99, false).rows, 0);   // no such size code
    // A named size is kept even when a smaller one would hold the data.
    EXPECT_EQ(EncodeDataMatrix("ABC", 206, false).columns, 48);
}

TEST(DataMatrix, FinderAndFixedCorner)
{
    // "12x12" is here the text to encode, three codewords; the size comes from the code 102.
    const DataMatrixSymbol s = EncodeDataMatrix("12x12", 102, false);
    ASSERT_EQ(s.rows, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(s.modules.dark(i, 0));             // solid left edge
        EXPECT_TRUE(s.modules.dark(11, i));            // solid lower edge
        EXPECT_EQ(s.modules.dark(0, i), i % 2 == 0);   // alternating top
        EXPECT_EQ(s.modules.dark(i, 11), i % 2 == 1);  // alternating right
    }
    // The unused bottom-right corner of the 10 x 10 mapping matrix.
    EXPECT_TRUE(s.modules.dark(10, 10));
    // The edges take row and column 0 and 11, so the last mapping cell lies at (10, 10). Twelve
    // codewords fill 96 of the 100 mapping modules; the four left over get this fixed pattern,
    // dark on one diagonal and light on the other.
    EXPECT_TRUE(s.modules.dark(9, 9));
    EXPECT_FALSE(s.modules.dark(10, 9));
    EXPECT_FALSE(s.modules.dark(9, 10));
}

#ifdef NORVALE_HAVE_ZXING
// A null identifier leaves the symbology identifier unchecked.
struct DecodeCase {
    const char *name;
    std::string text;
    int size;
    bool gs1;
    std::string expected;
    const char *identifier;
};

// The rows are chosen for their layout: one region, rectangles, several regions and several
// error-correction blocks. In the GS1 row the token is absent from the decoded text and shows as
// ]d2.
const DecodeCase kDecodeCases[] = {
    {"plain", "DataMatrix 123", 100, false, "DataMatrix 123", "]d1"},
    {"GS1", "[FNC1]0104912345678904", 100, true, "0104912345678904", "]d2"},
    {"rectangle", "RECT", 200, false, "RECT", nullptr},
    {"8 x 32", "eight by 32", 202, false, "eight by 32", nullptr},
    {"16 x 48", std::string(40, 'r'), 206, false, std::string(40, 'r'), nullptr},
    {"52 x 52, two blocks", std::string(200, 'b'), 115, false, std::string(200, 'b'), nullptr},
    {"64 x 64, four regions a side", std::string(250, 'c'), 116, false, std::string(250, 'c'),
     nullptr},
    {"144 x 144, blocks one codeword short", std::string(1500, 'x'), 100, false,
     std::string(1500, 'x'), nullptr},
};

class DataMatrixDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DataMatrixDecode, ReadsBackTheText)
{
    const DecodeCase &c = GetParam();
    const DataMatrixSymbol s =
        EncodeDataMatrixText(QString::fromStdString(c.text), c.size, c.gs1);
    ASSERT_TRUE(s.ok()) << c.name;
    const ReadSymbol read =
        ReadImage(PaintModules(s.modules, 3, 3, 4), ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(read.valid) << c.name;
    EXPECT_EQ(read.text, c.expected) << c.name;
    if (c.identifier) {
        EXPECT_EQ(read.identifier, c.identifier) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataMatrixDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(DataMatrixDecode, EverySize)
{
    for (const DataMatrixSize &size : DataMatrixSizes()) {
        // One letter takes one codeword, so a text of dataCodewords letters fills the size without
        // a pad. The letter varies with the code: 101 mod 26 is 23, which gives X.
        const std::string text(size.dataCodewords, char('A' + size.code % 26));
        const DataMatrixSymbol s = EncodeDataMatrix(QByteArray::fromStdString(text), size.code,
                                                    false);
        ASSERT_TRUE(s.ok()) << size.code;
        ASSERT_EQ(s.rows, size.rows);
        const ReadSymbol read =
            ReadImage(PaintModules(s.modules, 3, 3, 4), ZXing::BarcodeFormat::DataMatrix);
        ASSERT_TRUE(read.valid) << size.code;
        EXPECT_EQ(read.text, text) << size.code;
    }
}
#endif

} // namespace
