/*
 * Pushes byte strings through a deflate sink into a memory buffer, inflates the result and
 * compares it with the input. One helper does the compressing for the sink's tests: it feeds the
 * data in pieces and then calls finish(), and a table of named inputs goes through both stream
 * formats. The deflater for whole buffers is checked by using one object repeatedly, since what it
 * keeps from earlier buffers must not spoil later ones. The remaining tests cover compression
 * levels and the refusal of damaged or oversized streams.
 */
#include "engine/base/sinks/deflatesink.h"
#include "tests/engine/base/sinks/sinktesting.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <string>

using namespace output;

namespace {

// piece has to be above zero when data is not empty, because deflated() steps through the data by
// it.
struct RoundTrip {
    std::string name;
    QByteArray data;
    qsizetype piece;  // bytes per write()
};

void PrintTo(const RoundTrip &c, std::ostream *os)
{
    *os << c.name;
}

class DeflateRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

// An empty result means that a write or finish() failed. A finished stream has bytes even when
// data is empty, so callers can test for it.
QByteArray deflated(const QByteArray &data, DeflateFormat format, int level, qsizetype piece)
{
    BufferSink buffer;
    DeflateSink deflate(&buffer, format, level);
    // mid() cuts the last piece short: the 38 bytes of the small case in pieces of 5 make eight
    // writes, the last of 3 bytes. Empty data goes straight to finish().
    for (qsizetype at = 0; at < data.size(); at += piece) {
        if (!deflate.write(data.mid(at, piece)))
            return QByteArray();
    }
    if (!deflate.finish())
        return QByteArray();
    return buffer.takeBytes();
}

TEST_P(DeflateRoundTrip, BothFormatsInflateToTheSameBytes)
{
    const RoundTrip &c = GetParam();
    for (DeflateFormat format : {DeflateFormat::Raw, DeflateFormat::Zlib}) {
        const QByteArray packed = deflated(c.data, format, kDefaultDeflateLevel, c.piece);
        ASSERT_FALSE(packed.isEmpty()) << "even no data gives a final block";
        QByteArray back;
        QString error;
        ASSERT_TRUE(inflateBytes(packed, format, back, &error)) << error.toStdString();
        EXPECT_TRUE(back == c.data) << "sizes " << back.size() << " and " << c.data.size();
        // Each format is only readable as itself.
        const DeflateFormat other =
            format == DeflateFormat::Raw ? DeflateFormat::Zlib : DeflateFormat::Raw;
        EXPECT_FALSE(inflateBytes(packed, other, back));
    }
    // Qt's own reader (a zlib stream behind a big-endian length) agrees.
    QByteArray withLength(4, Qt::Uninitialized);
    // qUncompress() expects the unpacked size in the first four bytes, high byte first: 38 bytes
    // of input give 00 00 00 26.
    qToBigEndian(quint32(c.data.size()), withLength.data());
    withLength += deflated(c.data, DeflateFormat::Zlib, 9, c.piece);
    EXPECT_TRUE(qUncompress(withLength) == c.data);
}

TEST_P(DeflateRoundTrip, WholeBuffersInflateBackWithOneDeflaterReused)
{
    const RoundTrip &c = GetParam();
    WholeBufferDeflater deflater;
    for (int round = 0; round < 2; ++round) {
        // The target starts out filled because compress() has to replace its contents: leftovers
        // in front of the zlib header would make the inflate below fail.
        QByteArray packed("stale bytes from the last page");
        QString error;
        ASSERT_TRUE(deflater.compress(c.data, packed, &error)) << error.toStdString();
        QByteArray back;
        ASSERT_TRUE(inflateBytes(packed, DeflateFormat::Zlib, back, &error))
            << error.toStdString();
        EXPECT_TRUE(back == c.data) << "round " << round;
    }
}

// One deflater's codes come from its first buffer and serve the next ones:
// a buffer of other bytes (every byte value, after a first one of a single
// letter), an empty one, and buffers past the point where the codes are made
// again all inflate back.
TEST(WholeBufferDeflater, BuffersUnlikeTheFirstInflateBack)
{
    WholeBufferDeflater deflater;
    const QByteArray pieces[] = {QByteArray(5000, 'a'), sinktest::noiseBytes(40 * 1000, 3),
                                 QByteArray(), sinktest::mixedBytes(12 * 1000),
                                 QByteArray("BT /F1 12 Tf 72 712 Td (Invoice) Tj ET")};
    for (int round = 0; round < 150; ++round) {
        const QByteArray &data = pieces[round % std::size(pieces)];
        QByteArray packed;
        QString error;
        ASSERT_TRUE(deflater.compress(data, packed, &error)) << error.toStdString();
        QByteArray back;
        ASSERT_TRUE(inflateBytes(packed, DeflateFormat::Zlib, back, &error))
            << round << ": " << error.toStdString();
        ASSERT_TRUE(back == data) << "round " << round;
    }
}

// gtest builds the test names from the lambda's result, so they keep to letters, digits and
// underscores. 5 MiB in pieces of 1,000,003 bytes makes six writes, the last of 242,865.
INSTANTIATE_TEST_SUITE_P(
    Data, DeflateRoundTrip,
    ::testing::Values(RoundTrip{"empty", QByteArray(), 1},
                      RoundTrip{"small", "BT /F1 12 Tf 72 712 Td (Invoice) Tj ET", 5},
                      RoundTrip{"one_byte_writes", sinktest::mixedBytes(70 * 1000), 1},
                      RoundTrip{"five_megabytes", sinktest::mixedBytes(5 * 1024 * 1024),
                                1000 * 1000 + 3},
                      RoundTrip{"five_megabytes_in_one_write",
                                sinktest::mixedBytes(5 * 1024 * 1024), 5 * 1024 * 1024},
                      // Nothing to shrink: stored blocks, larger than the input.
                      RoundTrip{"noise", sinktest::noiseBytes(300 * 1000, 7), 300 * 1000}),
    [](const ::testing::TestParamInfo<RoundTrip> &info) { return info.param.name; });

TEST(DeflateSink, LevelIsApplied)
{
    // 20 bytes repeated 5000 times make 100,000. Level 0 stores them and adds block headers, so
    // its output is larger; level 1 has to get below 5,000.
    const QByteArray text = QByteArray("Total 1,234,567 yen\n").repeated(5000);
    const QByteArray stored = deflated(text, DeflateFormat::Raw, 0, text.size());
    const QByteArray fast = deflated(text, DeflateFormat::Raw, 1, text.size());
    const QByteArray best = deflated(text, DeflateFormat::Raw, 9, text.size());
    EXPECT_GT(stored.size(), text.size());
    EXPECT_LT(fast.size(), text.size() / 20);
    EXPECT_LE(best.size(), fast.size());
    // The size comparison above would also hold if both levels gave the same stream; this one
    // shows that the level changes the output.
    EXPECT_NE(best, fast);
}

TEST(DeflateSink, LevelOutOfRangeFailsAndSaysSo)
{
    for (int level : {-2, 10}) {
        BufferSink buffer;
        DeflateSink deflate(&buffer, DeflateFormat::Zlib, level);
        EXPECT_TRUE(deflate.failed()) << level;
        EXPECT_TRUE(deflate.errorText().contains(QString::number(level)));
        EXPECT_FALSE(deflate.write("x"));
        EXPECT_FALSE(deflate.finish());
        EXPECT_TRUE(buffer.bytes().isEmpty());
    }
}

TEST(InflateBytes, DamagedStreamsAreRefused)
{
    const QByteArray data = sinktest::mixedBytes(200 * 1000);
    const QByteArray good = deflated(data, DeflateFormat::Zlib, 6, data.size());
    ASSERT_FALSE(good.isEmpty());
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x40);
    QByteArray badChecksum = good;
    // A zlib stream ends with a four-byte Adler-32 checksum, so changing its last byte leaves the
    // compressed data intact. Cutting those four bytes off gives the case with the checksum
    // missing.
    badChecksum[good.size() - 1] = char(badChecksum[good.size() - 1] ^ 1);
    const struct {
        const char *name;
        QByteArray stream;
        // Upper limit for the inflated size. 1 << 30 is far more than the data needs, so those
        // cases have to fail for their own reason.
        qint64 maxSize;
    } cases[] = {
        {"nothing", QByteArray(), 1 << 30},
        {"cut in the middle", good.left(good.size() / 2), 1 << 30},
        {"checksum missing", good.chopped(4), 1 << 30},
        {"stray byte after the end", good + 'x', 1 << 30},
        {"flipped bit", flipped, 1 << 30},
        {"wrong checksum", badChecksum, 1 << 30},
        {"larger than allowed", good, data.size() - 1},
    };
    for (const auto &c : cases) {
        QByteArray out;
        QString error;
        EXPECT_FALSE(inflateBytes(c.stream, DeflateFormat::Zlib, out, &error, c.maxSize))
            << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QByteArray out;
    EXPECT_TRUE(inflateBytes(good, DeflateFormat::Zlib, out, nullptr, data.size()));
    EXPECT_TRUE(out == data);
}

} // namespace
