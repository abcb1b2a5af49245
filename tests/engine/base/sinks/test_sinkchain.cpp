/*
 * Stacks counting, deflating and buffering sinks and checks that they agree on bytes, offsets and
 * failures. Data enters at the outermost sink and travels inward; finish() takes the same way,
 * while an error at the far end has to come back to the sinks in front of it. Offsets are read
 * before a write, so they mark where the next bytes begin.
 */
#include "engine/base/sinks/bytesink.h"
#include "engine/base/sinks/countingsink.h"
#include "engine/base/sinks/deflatesink.h"
#include "tests/engine/base/sinks/sinktesting.h"

#include <gtest/gtest.h>

#include <vector>

using namespace output;
using sinktest::FailingSink;

namespace {

TEST(SinkChain, OffsetsPointAtTheBytesWrittenThere)
{
    // A PDF writer notes each object's offset before writing it; the offset
    // must find the object in the finished file, also behind a second counter.
    BufferSink buffer;
    CountingSink inner(&buffer);
    CountingSink outer(&inner);
    ASSERT_TRUE(outer.write("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));
    std::vector<qint64> offsets;
    for (int n = 1; n <= 3; ++n) {
        // The header takes 15 bytes, so the first object starts at 15. That object is 1,025 bytes
        // long, which puts the second at 1,040.
        offsets.push_back(outer.offset());
        const QByteArray object = QByteArray::number(n) + " 0 obj\n<< /N "
            + QByteArray(n * 1000, 'x') + " >>\nendobj\n";
        ASSERT_TRUE(outer.write(object));
        EXPECT_EQ(inner.offset(), outer.offset());
    }
    ASSERT_TRUE(outer.finish());
    EXPECT_EQ(outer.offset(), buffer.bytes().size());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(buffer.bytes().mid(offsets[n - 1]).startsWith(QByteArray::number(n)
                                                                  + " 0 obj"))
            << n;
    }
}

TEST(SinkChain, CountersBeforeAndAfterDeflateCountTheirOwnSide)
{
    BufferSink buffer;
    CountingSink compressed(&buffer);
    DeflateSink deflate(&compressed, DeflateFormat::Zlib);
    CountingSink plain(&deflate);
    const QByteArray data = sinktest::mixedBytes(300 * 1000);
    for (qsizetype at = 0; at < data.size(); at += 7001)
        ASSERT_TRUE(plain.write(data.mid(at, 7001)));
    EXPECT_EQ(plain.offset(), data.size());
    ASSERT_TRUE(plain.finish());
    // The compressed side is compared after finish() because the deflater may hold bytes back
    // until then; the plain side already counts them when they are written.
    EXPECT_EQ(compressed.offset(), buffer.bytes().size());
    EXPECT_LT(compressed.offset(), data.size());
    QByteArray back;
    ASSERT_TRUE(inflateBytes(buffer.bytes(), DeflateFormat::Zlib, back));
    EXPECT_EQ(back, data);
}

TEST(SinkChain, AFailureAtTheEndReachesEverySinkAndNothingIsFinished)
{
    FailingSink end(1000, QStringLiteral("the disk is full\n(second line)"));
    CountingSink counter(&end);
    // Level 0 does not shrink the data, so 200,000 bytes are sure to run into the 1,000 the last
    // sink takes.
    DeflateSink deflate(&counter, DeflateFormat::Raw, 0);
    const QByteArray data = sinktest::noiseBytes(200 * 1000, 7);
    bool accepted = true;
    for (qsizetype at = 0; accepted && at < data.size(); at += 4096)
        accepted = deflate.write(data.mid(at, 4096));
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(deflate.finish());
    EXPECT_FALSE(deflate.write("more"));
    // The line break in the error text arrives as a blank, which keeps the message on one line.
    const QString expected = QStringLiteral("the disk is full (second line)");
    const std::vector<const ByteSink *> chain = {&deflate, &counter, &end};
    for (const ByteSink *sink : chain) {
        EXPECT_EQ(sink->state(), ByteSink::State::Failed);
        EXPECT_EQ(sink->errorText(), expected);
    }
    EXPECT_FALSE(end.finishCalled());
    EXPECT_LE(end.received(), 1000);
}

TEST(SinkChain, FinishIsOnceAndLaterWritesAreRefused)
{
    BufferSink buffer;
    CountingSink counter(&buffer);
    ASSERT_TRUE(counter.write("abc"));
    ASSERT_TRUE(counter.finish());
    EXPECT_TRUE(counter.finish());
    EXPECT_EQ(buffer.state(), ByteSink::State::Finished);
    EXPECT_FALSE(counter.write("d"));
    // A repeated finish() is harmless, but a late write turns the finished counter into a failed
    // one, and the buffer keeps its three bytes.
    EXPECT_EQ(counter.state(), ByteSink::State::Failed);
    EXPECT_FALSE(counter.errorText().isEmpty());
    EXPECT_EQ(buffer.bytes(), "abc");
}

} // namespace
