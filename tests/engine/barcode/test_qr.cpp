// QR Code: settings, segmentation, version search, masks, model 1 layout read
// back by hand, and model 2 symbols read back by a decoder.

#include "symbolreader.h"

#include "engine/barcode/qrencode.h"
#include "engine/barcode/reedsolomon.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Exercises the QR encoder through EncodeQrSymbol, which fills a matrix from bytes, and
// EncodeQrText, which takes text and reports refusals. Encode wraps the first call and hands back
// an Encoded, whose modules the tests read by row and column. The mask score, the mask conditions
// and the bit-stream reader are written again here, so results are compared with a second
// computation instead of the encoder's own. Model 1 symbols are unmasked, regrouped into
// codewords, checked block by block and parsed; model 2 symbols are painted and given to ZXing
// where NORVALE_HAVE_ZXING is defined.
struct Encoded {
    int result = 0;
    int version = 0;
    int mask = -1;
    // Held by pointer, so returning an Encoded hands over the matrix; an Encoded can be moved but
    // not copied.
    std::unique_ptr<QrMatrix> matrix = std::make_unique<QrMatrix>();

    // Rows are kQrMatrixStride apart whatever the symbol's size, so positions beyond the symbol
    // can be read too.
    bool dark(int r, int c) const { return (*matrix)[r * kQrMatrixStride + c] != 0; }
};

// Version 0 and mask -1 leave the choice to the encoder. Both travel through e by reference: after
// a success they hold what was used, after a refusal the version asked for.
Encoded Encode(const QByteArray &data, int model, int level, int version = 0, int mask = -1,
               bool grow = true, bool binary = false)
{
    Encoded e;
    e.matrix->fill(0);
    e.version = version;
    e.mask = mask;
    e.result = EncodeQrSymbol(*e.matrix, data, model, level, e.version, e.mask, grow, binary);
    return e;
}

struct SettingsCase {
    const char *name;
    int model, level, version, mask;
};

// Each row spoils one setting for its model, and both entry points must refuse it. The version
// must also come back as it was passed.
TEST(QrSettings, OutOfRangeProducesNothing)
{
    const SettingsCase cases[] = {
        {"model 3", 3, 1, 0, -1},      {"level 4", 2, 4, 0, -1},   {"level -1", 2, -1, 0, -1},
        {"version 41", 2, 1, 41, -1},  {"model 1 version 15", 1, 1, 15, -1},
        {"version -1", 2, 1, -1, -1},  {"mask 8", 2, 1, 0, 8},      {"mask -2", 2, 1, 0, -2},
    };
    for (const SettingsCase &c : cases) {
        Encoded e = Encode("0123", c.model, c.level, c.version, c.mask);
        EXPECT_EQ(e.result, 0) << c.name;
        EXPECT_EQ(e.version, c.version) << c.name;
        EXPECT_FALSE(EncodeQrText(QStringLiteral("0123"), c.model, c.level, c.version, c.mask,
                                  true, false)
                         .ok())
            << c.name;
    }
}

// Four digits fit version 1, whose side is 17 + 4 * 1 = 21 modules.
TEST(QrSettings, SmallNumericSymbol)
{
    Encoded e = Encode("0123", 2, 1);
    ASSERT_EQ(e.result, 1);
    EXPECT_EQ(e.version, 1);
    EXPECT_GE(e.mask, 0);
    EXPECT_LE(e.mask, 7);
    const auto segments = QrSegmentation("0123", 0);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].mode, QrMode::Numeric);
    // Nothing outside the 21 x 21 symbol.
    for (int r = 0; r < kQrMatrixStride; ++r)
        for (int c = 21; c < kQrMatrixStride; ++c)
            ASSERT_FALSE(e.dark(r, c) || e.dark(c, r));
}

struct SegmentCase {
    const char *name;
    QByteArray text;
    int group;
    // Lengths count bytes, not characters: two kanji make a segment of length 4.
    std::vector<std::pair<QrMode, int>> segments;
};

TEST(QrSegmentation, ModesAndLengths)
{
    const QByteArray kanji("\x88\x9f\x88\xa0"); // two kanji in CP932
    // The NUL row passes its length of 3, since QByteArray would otherwise stop reading at the
    // NUL.
    const SegmentCase cases[] = {
        {"A1 is one alphanumeric segment", "A1", 0, {{QrMode::Alphanumeric, 2}}},
        {"1A starts numeric", "1A", 0, {{QrMode::Numeric, 1}, {QrMode::Alphanumeric, 1}}},
        {"byte first runs to the kanji", "ab12" + kanji, 0,
         {{QrMode::Byte, 4}, {QrMode::Kanji, 4}}},
        {"digits mixed within four bytes and a byte after them", "12a4b", 0,
         {{QrMode::Byte, 5}}},
        {"nothing after the four bytes", "12a4", 0, {{QrMode::Numeric, 2}, {QrMode::Byte, 2}}},
        {"four digits then bytes stay numeric", "1234ab", 0,
         {{QrMode::Numeric, 4}, {QrMode::Byte, 2}}},
        {"group 2 needs five digits", "1234ab", 2, {{QrMode::Byte, 6}}},
        {"kanji then digits", kanji + "123", 0, {{QrMode::Kanji, 4}, {QrMode::Numeric, 3}}},
        {"a NUL byte is byte data", QByteArray("A\0B", 3), 0,
         {{QrMode::Alphanumeric, 1}, {QrMode::Byte, 2}}},
    };
    for (const SegmentCase &c : cases) {
        const auto segments = QrSegmentation(c.text, c.group);
        // The counts must agree before the loop indexes both lists together.
        ASSERT_EQ(segments.size(), c.segments.size()) << c.name;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].mode, c.segments[i].first) << c.name;
            EXPECT_EQ(segments[i].length, c.segments[i].second) << c.name;
        }
    }
}

TEST(QrVersion, GrowRaisesARequestedVersionOrFails)
{
    // 300 digits need version 8 at level M.
    const QByteArray digits(300, '7');
    // A hundred groups of three digits take 4 + 10 + 1000 = 1014 bits; version 7-M holds 992, so 8
    // is the first that fits.
    EXPECT_EQ(Encode(digits, 2, 1).version, 8);
    Encoded grown = Encode(digits, 2, 1, 5, -1, true);
    EXPECT_EQ(grown.result, 1);
    EXPECT_EQ(grown.version, 8);
    Encoded fixed = Encode(digits, 2, 1, 5, -1, false);
    EXPECT_EQ(fixed.result, 0);
    EXPECT_EQ(fixed.version, 5);
    // A requested version larger than needed is kept, not shrunk to 8.
    EXPECT_EQ(Encode(digits, 2, 1, 12, -1, false).version, 12);
}

TEST(QrVersion, DataBeyondVersionNineIsCountedWithTheLongerCounts)
{
    // Around what version 9-L holds: past it the search reruns with the
    // 16-bit byte counts of versions 10 and up and never ends below 10.
    for (int n = 200; n <= 240; ++n) {
        const QByteArray bytes(n, 'a');
        Encoded e = Encode(bytes, 2, 0);
        ASSERT_EQ(e.result, 1) << n;
        // Mode, 8-bit count and data. Version 9-L has 232 data codewords, 1856 bits: 230 bytes
        // need 1852 and fit, 231 need 1860 and must go to version 10 or higher.
        const int byteBits = 4 + 8 + 8 * n;
        if (8 * QrDataCodewords(2, 9, 0) < byteBits) {
            EXPECT_GE(e.version, 10) << n;
        } else {
            EXPECT_LE(e.version, 9) << n;
        }
    }
}

TEST(QrMask, GivenMaskIsUsedAndChosenMaskIsReported)
{
    for (int m = 0; m < 8; ++m) {
        Encoded e = Encode("MASK TEST", 2, 2, 0, m);
        ASSERT_EQ(e.result, 1);
        EXPECT_EQ(e.mask, m);
        // The format bits around the top-left finder carry the mask.
        int format = 0;
        // Bit 0 is at the top of column 8, and the bits run down from there.
        for (int i = 0; i <= 5; ++i)
            format |= e.dark(i, 8) << i;
        // Row 6 and column 6 belong to the timing patterns, so bits 6 to 8 step over them while
        // turning the corner at (8, 8).
        format |= e.dark(7, 8) << 6 | e.dark(8, 8) << 7 | e.dark(8, 7) << 8;
        // Bits 9 to 14 run left along row 8, from column 5 to column 0.
        for (int i = 9; i <= 14; ++i)
            format |= e.dark(8, 14 - i) << i;
        EXPECT_EQ(format, QrFormatBits(2, 2, m));
    }
}

// The mask score counted module by module, straight from its rules.
long ReferencePenalty(const std::vector<std::uint8_t> &m, int s)
{
    auto at = [&](int r, int c) { return int(m[std::size_t(r) * s + c]); };
    long score = 0;
    // Six like modules ending at b, for b = 1 .. s - 5 of each row and column; 10 per direction.
    for (int turn = 0; turn < 2; ++turn) {
        for (int a = 0; a < s; ++a) {
            // b is the index of a window's last module. Windows overlap and score 1 each, so a run
            // of eight like modules clear of the line's end gives 3. With s = 21, b runs from 5 to
            // 16.
            for (int b = 5; b <= s - 5; ++b) {
                bool like = true;
                for (int k = b - 5; k < b; ++k)
                    like = like && (turn ? at(k, a) == at(k + 1, a) : at(a, k) == at(a, k + 1));
                score += like;
            }
        }
        score += 10;
    }
    // Blocks overlap: a 3 x 3 area of one colour holds four of them and scores 12.
    for (int i = 0; i + 1 < s; ++i)
        for (int j = 0; j + 1 < s; ++j)
            score += 3 * (at(i, j) == at(i, j + 1) && at(i, j) == at(i + 1, j) && at(i, j) == at(i + 1, j + 1));
    // Only these seven modules are compared; the light modules beside a finder play no part in the
    // match.
    const int pattern[7] = {1, 0, 1, 1, 1, 0, 1};
    // The number of starts from which seven modules still fit: 15 when s is 21.
    const int n = s - 6;
    auto finder = [&](int r, int c, bool down) {
        for (int k = 0; k < 7; ++k)
            if ((down ? at(r + k, c) : at(r, c + k)) != pattern[k])
                return false;
        return true;
    };
    // The pattern is read downwards while the scan steps along the row, and a hit moves the scan
    // on by 8. Two such patterns starting on one row at columns 3 and 8 therefore score 40, not
    // 80. The comma expression adds the score and yields the step.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n;)
            c += finder(r, c, true) ? (score += 40, 8) : 1;
    // The same with the directions swapped: patterns read along the row, scan steps down the
    // column.
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n;)
            r += finder(r, c, false) ? (score += 40, 8) : 1;
    // Summing counts dark modules only because each module is stored as 0 or 1.
    long dark = 0;
    for (std::uint8_t v : m)
        dark += v;
    // Integer arithmetic throughout, which must round as QrMaskPenalty does: 33 percent dark gives
    // 17 / 5 = 3, plus the constant 10.
    return score + std::labs(50 - dark * 100 / (long(s) * s)) / 5 + 10;
}

TEST(QrMask, PenaltyAgreesWithTheRulesCountedByHand)
{
    // A fixed seed gives the same matrices on every run. The upper 16 bits are used because the
    // low bits of such a generator repeat after short periods.
    std::uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
    // Sides of versions 1, 2, 7, 14, 21 and 40, from 17 + 4 * version.
    for (const int s : {21, 25, 45, 73, 101, 177}) {
        // About one module in 2, 3 or 8 is dark; the sparse matrices bring long light runs and a
        // dark share far from half.
        for (const int density : {2, 3, 8}) {
            std::vector<std::uint8_t> m(std::size_t(s) * s);
            for (auto &v : m)
                v = next() % density == 0;
            // Planted runs and finder-like patterns, near edges too.
            for (int k = 0; k < 7; ++k) {
                // The condition on k gives 1 0 1 1 1 0 1. Starting at s - 7 puts the pattern at
                // the last start the scan reaches, so a bound one too short shows up.
                m[std::size_t(3) * s + (s - 7) + k] = k != 1 && k != 5;
                m[std::size_t(s - 7 + k) * s + 2] = k != 1 && k != 5;
                m[std::size_t(s - 1) * s + k] = 1;
            }
            EXPECT_EQ(QrMaskPenalty(m.data(), s), ReferencePenalty(m, s)) << s << " / " << density;
        }
    }
}

TEST(QrFormat, KnownFormatWordsAndTheModelOneMask)
{
    // Levels 0 to 3 are L, M, Q and H. Level M with mask 0 has all-zero data bits, so its word is
    // the bare model 2 mask, 0x5412.
    EXPECT_EQ(QrFormatBits(2, 0, 0), 0x77C4);
    EXPECT_EQ(QrFormatBits(2, 1, 0), 0x5412);
    EXPECT_EQ(QrFormatBits(2, 2, 0), 0x355F);
    EXPECT_EQ(QrFormatBits(2, 3, 0), 0x1689);
    // With each model's own mask removed the words are equal: the models differ in that constant
    // alone.
    for (int level = 0; level < 4; ++level)
        for (int mask = 0; mask < 8; ++mask)
            EXPECT_EQ(QrFormatBits(1, level, mask) ^ 0x2825,
                      QrFormatBits(2, level, mask) ^ 0x5412);
    // The version stands above twelve check bits: 0x07C94 >> 12 is 7 and 0x28C69 >> 12 is 40.
    EXPECT_EQ(QrVersionBits(7), 0x07C94);
    EXPECT_EQ(QrVersionBits(40), 0x28C69);
    EXPECT_EQ(QrAlignmentCentres(1), std::vector<int>{});
    EXPECT_EQ(QrAlignmentCentres(7), (std::vector<int>{6, 22, 38}));
    // The spacing is uneven here: the first gap is 28, the others 26.
    EXPECT_EQ(QrAlignmentCentres(32), (std::vector<int>{6, 34, 60, 86, 112, 138}));
}

TEST(QrText, LossyOrOverlongTextIsRefused)
{
    // The emoji has no CP932 form, so encoding it would lose the character.
    EXPECT_EQ(EncodeQrText(QString::fromUtf16(u"A\U0001F600"), 2, 1, 0, -1, true, false).refusal,
              BarcodeRefusal::Character);
    EXPECT_EQ(EncodeQrText(QString(10000, u'1'), 2, 1, 0, -1, true, false).refusal,
              BarcodeRefusal::TooLong);
    // 9999 digits are more than version 40-L can hold (7089), so the search ends without a
    // version.
    Encoded big = Encode(QByteArray(9999, '1'), 2, 0);
    EXPECT_EQ(big.result, 0);
    // With the binary flag the text is read as Base64, and '@' is outside that alphabet; the
    // refusal is Capacity, not Empty.
    EXPECT_EQ(EncodeQrText(QStringLiteral("@@@"), 2, 1, 0, -1, true, true).refusal,
              BarcodeRefusal::Capacity);
    EXPECT_EQ(EncodeQrText(QString(), 2, 1, 0, -1, true, false).refusal,
              BarcodeRefusal::Empty);
}

// The eight mask conditions, as the standard states them.
bool MaskBit(int mask, int i, int j)
{
    // i is the row and j the column; true means the module is inverted. Case 5 adds two remainders
    // that cannot be negative, so it holds only where i * j is a multiple of 6.
    switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

TEST(QrModel1, PlacementCoversEveryDataModuleOnce)
{
    for (int v = 1; v <= 14; ++v) {
        const auto placement = QrModel1CodewordModules(v);
        ASSERT_EQ(int(placement.size()), QrTotalCodewords(1, v)) << v;
        const int size = QrSymbolSize(v);
        // One counter per module. Modules of the function patterns stay at 0, hence the check
        // below for at most one visit.
        std::vector<int> seen(size * size, 0);
        int placed = 0;
        for (std::size_t i = 0; i < placement.size(); ++i) {
            ASSERT_EQ(placement[i].size(), 8u);
            for (int k = 0; k < 8; ++k) {
                const auto [r, c] = placement[i][k];
                // The first four bits of codeword 0 have no module and are marked with row -1;
                // they must be skipped before the row is used as an index.
                if (i == 0 && k < 4) {
                    EXPECT_EQ(r, -1);
                    continue;
                }
                ASSERT_GE(r, 0) << "version " << v << " codeword " << i << " bit " << k;
                ++seen[r * size + c];
                ++placed;
            }
        }
        for (int n : seen)
            EXPECT_LE(n, 1) << v;
        // 4 bits of codeword 0 and 8 of every other one.
        EXPECT_EQ(placed, 8 * QrTotalCodewords(1, v) - 4) << v;
    }
    // The first positions: codeword 0 beside the bottom-right corner, codeword 1 above it.
    const auto p = QrModel1CodewordModules(1);
    // The corner is (20, 20). Bit 4 lies in row 18 and bit 7 in row 17, so codeword 1 starts
    // directly above, in row 16.
    EXPECT_EQ(p[0][4], std::pair(18, 20));
    EXPECT_EQ(p[0][7], std::pair(17, 19));
    EXPECT_EQ(p[1][0], std::pair(16, 20));
}

TEST(QrModel1, ExtensionPatternsOnTheRightAndBottomEdges)
{
    EXPECT_TRUE(QrExtensionCentres(1).empty());
    EXPECT_EQ(QrExtensionCentres(2), std::vector<int>{15});
    Encoded e = Encode("EXT", 1, 1, 2);
    ASSERT_EQ(e.result, 1);
    // The last row and column: 24 in the 25 x 25 symbol.
    const int n = QrSymbolSize(2) - 1;
    // Four dark modules on the edge with light ones just inside, the same on the right and bottom
    // edges with row and column swapped.
    for (int i = 13; i <= 16; ++i) {
        EXPECT_TRUE(e.dark(i, n));
        EXPECT_FALSE(e.dark(i, n - 1));
        EXPECT_TRUE(e.dark(n, i));
        EXPECT_FALSE(e.dark(n - 1, i));
    }
    // The corner module is dark and its three neighbours are light.
    EXPECT_TRUE(e.dark(n, n));
    EXPECT_FALSE(e.dark(n, n - 1) || e.dark(n - 1, n - 1) || e.dark(n - 1, n));
}

// Reads the bit stream of numeric, alphanumeric and byte segments.
std::string ParseStream(const std::vector<std::uint8_t> &data, int version)
{
    int pos = 0;
    // Reads n bits, highest first, and moves pos on. It checks no bounds: the loop below only
    // ensures that four mode bits remain, so counts must match the data.
    auto take = [&](int n) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++pos)
            v = (v << 1) | ((data[pos / 8] >> (7 - pos % 8)) & 1);
        return v;
    };
    // Two groups are enough for model 1, whose versions end at 14; the count widths change again
    // from version 27.
    const int group = version <= 9 ? 0 : 1;
    // A character's index is its alphanumeric value. A pair is stored as 45 * first + second: "HE"
    // is 17 * 45 + 14 = 779, and the division and remainder give both back.
    const char *alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::string out;
    while (pos + 4 <= int(data.size()) * 8) {
        const int mode = take(4);
        if (mode == 1) {
            // Three digits take 10 bits, a remaining two 7 and one 4. Padding restores leading
            // zeros: "01234567" is read as 12, 345, 67, and the first becomes "012".
            int count = take(group ? 12 : 10);
            for (; count >= 3; count -= 3)
                out += QString::number(take(10)).rightJustified(3, u'0').toStdString();
            if (count)
                out += QString::number(take(count == 2 ? 7 : 4))
                           .rightJustified(count, u'0')
                           .toStdString();
        } else if (mode == 2) {
            int count = take(group ? 11 : 9);
            for (; count >= 2; count -= 2) {
                const int v = take(11);
                out += alnum[v / 45];
                out += alnum[v % 45];
            }
            if (count)
                out += alnum[take(6)];
        } else if (mode == 4) {
            for (int count = take(group ? 16 : 8); count > 0; --count)
                out += char(take(8));
        } else {
            // The terminator, mode 0, ends the stream; so does a mode this reader doesn't handle.
            break;
        }
    }
    return out;
}

TEST(QrModel1, CodewordsReadBackPassReedSolomonAndGiveTheData)
{
    struct Case {
        const char *text;
        int level;
        int version;
    } cases[] = {{"01234567", 1, 0}, {"MODEL1 TEST", 0, 0}, {"model one, bytes", 3, 0},
                 {"0123456789012345678901234567890123456789", 2, 6},
                 {"HELLO MODEL 1 VERSION 14", 3, 14}};
    for (const Case &c : cases) {
        Encoded e = Encode(c.text, 1, c.level, c.version);
        ASSERT_EQ(e.result, 1) << c.text;
        const auto placement = QrModel1CodewordModules(e.version);
        std::vector<std::uint8_t> words;
        for (const auto &cells : placement) {
            int word = 0;
            for (int k = 0; k < 8; ++k) {
                const auto [r, col] = cells[k];
                // Comparing with the mask condition undoes the mask. Bits without a module read as
                // 0, and the test on r comes first so that row -1 is never looked up.
                const bool bit = r >= 0 && (e.dark(r, col) != MaskBit(e.mask, r, col));
                word = (word << 1) | bit;
            }
            words.push_back(std::uint8_t(word));
        }
        const QrBlockLayout layout = QrBlocks(1, e.version, c.level);
        int dataTotal = 0;
        for (int d : layout.dataPerBlock)
            dataTotal += d;
        // Codeword 0 lost its high nibble: exactly one value makes block 1 whole.
        const GaloisField256 &gf = QrGaloisField();
        // Blocks are not interleaved in these codewords: the data of all blocks comes first, one
        // block after another, then their check codewords in the same order. A block is whole when
        // all its syndromes are zero.
        auto blockIsCodeword = [&](int b) {
            std::vector<std::uint8_t> block;
            int offset = 0;
            for (int i = 0; i < b; ++i)
                offset += layout.dataPerBlock[i];
            block.insert(block.end(), words.begin() + offset,
                         words.begin() + offset + layout.dataPerBlock[b]);
            const int ec = dataTotal + b * layout.ecPerBlock;
            block.insert(block.end(), words.begin() + ec, words.begin() + ec + layout.ecPerBlock);
            for (std::uint8_t s : gf.syndromes(block.data(), int(block.size()),
                                               layout.ecPerBlock, 0))
                if (s)
                    return false;
            return true;
        };
        int matches = 0;
        const std::uint8_t low = words[0] & 0x0F;
        std::uint8_t found = 0;
        // Tries all sixteen high nibbles over the low one saved above. Two valid codewords can't
        // differ in a single symbol, so no more than one value passes.
        for (int high = 0; high < 16; ++high) {
            words[0] = std::uint8_t(high << 4 | low);
            if (blockIsCodeword(0)) {
                ++matches;
                found = words[0];
            }
        }
        ASSERT_EQ(matches, 1) << c.text;
        // The loop leaves the last candidate in place. The right value is needed for parsing,
        // since the high nibble is the first mode indicator.
        words[0] = found;
        for (int b = 1; b < int(layout.dataPerBlock.size()); ++b)
            EXPECT_TRUE(blockIsCodeword(b)) << c.text << " block " << b;
        const std::vector<std::uint8_t> data(words.begin(), words.begin() + dataTotal);
        EXPECT_EQ(ParseStream(data, e.version), c.text);
        // The format bits carry the model 1 mask 0x2825.
        int format = 0;
        // This is the second copy of the format bits: 0 to 7 run left along row 8 from the right
        // edge, 8 to 14 run down column 8 to the bottom edge.
        for (int i = 0; i <= 7; ++i)
            format |= e.dark(8, QrSymbolSize(e.version) - 1 - i) << i;
        for (int i = 8; i <= 14; ++i)
            format |= e.dark(QrSymbolSize(e.version) - 15 + i, 8) << i;
        EXPECT_EQ(format, QrFormatBits(1, c.level, e.mask)) << c.text;
    }
}

#ifdef NORVALE_HAVE_ZXING
ReadSymbol ReadQr(const QrSymbol &s)
{
    return ReadImage(PaintModules(s.modules, 4, 4, 6), ZXing::BarcodeFormat::QRCode);
}

struct DecodeCase {
    const char *name;
    const char16_t *text;
    int level;
    int version;
    const char *expected; // UTF-8
};

// Versions 10 and 27 are the first with the longer count fields, so even short texts exercise
// them. The 15 digits take 4 + 10 + 50 = 64 of the 72 bits in 1-H, which leaves the terminator at
// the start of the ninth codeword.
const DecodeCase kDecodeCases[] = {
    {"numeric M", u"0123", 1, 0, "0123"},
    {"alphanumeric L", u"HELLO WORLD $%*+-./:", 0, 0, "HELLO WORLD $%*+-./:"},
    {"byte Q", u"hello, world", 2, 0, "hello, world"},
    {"kanji H", u"漢字テスト", 3, 0, "漢字テスト"},
    {"mixed kanji and digits", u"東京都1130033番地", 1, 0, "東京都1130033番地"},
    // 15 digits fill version 1-H to its last codeword: the terminator must
    // still be there, or the pad that follows reads as a mode.
    {"15 digits in 1-H", u"123456789012345", 3, 0, "123456789012345"},
    {"version 10", u"VERSION TEN", 1, 10, "VERSION TEN"},
    {"version 27", u"group two", 0, 27, "group two"},
};

// Carries the parameter only. Its cases run as Cases/QrDecode, apart from the plain QrDecode tests
// below.
class QrDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(QrDecode, ReadsBackTheText)
{
    const DecodeCase &c = GetParam();
    const QrSymbol s = EncodeQrText(QString::fromUtf16(c.text), 2, c.level, c.version, -1,
                                    true, false);
    ASSERT_TRUE(s.ok()) << c.name;
    // Growing is allowed in this call, so a requested version must be seen to have stayed.
    if (c.version) {
        EXPECT_EQ(s.version, c.version) << c.name;
    }
    const ReadSymbol read = ReadQr(s);
    ASSERT_TRUE(read.valid) << c.name;
    EXPECT_EQ(read.text, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, QrDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(QrDecode, EveryVersionAndLevel)
{
    for (int v = 1; v <= 40; ++v) {
        for (int level = 0; level < 4; ++level) {
            const QString text = QStringLiteral("V%1L%2").arg(v).arg(level);
            // Without growth each symbol has exactly the version asked for, and the text names
            // version and level, so every symbol has its own expected reading.
            const QrSymbol s = EncodeQrText(text, 2, level, v, -1, false, false);
            ASSERT_TRUE(s.ok()) << v << " " << level;
            const ReadSymbol read = ReadQr(s);
            ASSERT_TRUE(read.valid) << v << " " << level;
            EXPECT_EQ(read.text, text.toStdString()) << v << " " << level;
        }
    }
}

TEST(QrDecode, FullSymbolsOfSeveralVersions)
{
    // Filled to capacity, so that every block and the long blocks carry data.
    for (int v : {5, 13, 22, 40}) {
        const int capacity = QrDataCodewords(2, v, 3);
        // Takes off 4 mode bits and a 16-bit count. Version 5 has an 8-bit count, so it gets 43
        // bytes where 44 would fit; the larger versions are filled exactly. Lower-case letters
        // keep the data in byte mode.
        const QByteArray bytes((capacity * 8 - 4 - 16) / 8, 'x');
        const QrSymbol s = EncodeQrText(QString::fromLatin1(bytes), 2, 3, v, -1, false, false);
        ASSERT_TRUE(s.ok()) << v;
        const ReadSymbol read = ReadQr(s);
        ASSERT_TRUE(read.valid) << v;
        EXPECT_EQ(read.text, bytes.toStdString()) << v;
    }
}

TEST(QrDecode, Base64BinaryDataWithZeros)
{
    // The length is given because the data starts with a NUL.
    const QByteArray bytes("\x00\x01\xff\x00 binary\x80", 12);
    const QrSymbol s = EncodeQrText(QString::fromLatin1(bytes.toBase64()), 2, 1, 0, -1, true,
                                    true);
    ASSERT_TRUE(s.ok());
    const ReadSymbol read = ReadQr(s);
    ASSERT_TRUE(read.valid);
    // Compares raw bytes: the symbol must carry the twelve decoded bytes, not their Base64 text.
    EXPECT_EQ(read.bytes, bytes.toStdString());
}
#endif

} // namespace
