// Values kept in shared blocks behave as strings of their own: equal to what
// was kept, terminated, alive after the pool and their neighbours are gone,
// and written without touching any other value.
#include "engine/run/valuepool.h"
#include "platform/largememory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

QString textOfLength(qsizetype n, char16_t first)
{
    QString text(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        text[i] = QChar(char16_t(first + i % 26));
    return text;
}

} // namespace

TEST(ValuePool, KeepsEqualTerminatedStringsAcrossManyBlocks)
{
    ValuePool pool;
    std::vector<QString> expected;
    std::vector<QString> kept;
    // Lengths from 1 to beyond the longest pooled text, enough to fill blocks.
    for (int i = 0; i < 4000; ++i) {
        const qsizetype n = 1 + (i * 37) % (ValuePool::kLongestKept + 40);
        expected.push_back(textOfLength(n, u'a' + i % 3));
        kept.push_back(pool.Keep(expected.back()));
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i], expected[i]) << i;
        EXPECT_EQ(kept[i].utf16()[kept[i].size()], u'\0') << i;
    }
    EXPECT_TRUE(pool.Keep(QStringView()).isEmpty());
    EXPECT_EQ(pool.Keep(u"東京都千代田区"), QStringLiteral("東京都千代田区"));
}

TEST(ValuePool, ValuesOutliveThePoolAndEachOther)
{
    auto pool = std::make_unique<ValuePool>();
    QString first = pool->Keep(u"株式会社サンプル商事");
    QString second = pool->Keep(u"山田 太郎 様");
    QString third = pool->Keep(u"100-1000");
    EXPECT_FALSE(second.isDetached());
    pool.reset();
    first = QString();
    EXPECT_EQ(second, QStringLiteral("山田 太郎 様"));
    third = QString();
    EXPECT_EQ(second, QStringLiteral("山田 太郎 様"));
    // The references the pool took ahead for later values are given back:
    // the last value holds the block alone (and frees it when it goes).
    EXPECT_TRUE(second.isDetached());
}

// A pool made ready for a large file: its values start at a huge-page
// boundary, and values beyond the reserve go on in ordinary blocks.
TEST(ValuePool, AReservedBlockHoldsValuesAndMoreGoOnAfterIt)
{
    constexpr auto kHugeChars = qsizetype(platform::kHugePageBytes / sizeof(char16_t));
    ValuePool small;
    small.Reserve(1000);  // too small to gain: nothing changes
    EXPECT_EQ(small.Keep(u"abc"), QStringLiteral("abc"));

    ValuePool pool;
    pool.Reserve(kHugeChars + 5000);
    std::vector<QString> expected;
    std::vector<QString> kept;
    qsizetype total = 0;
    for (int i = 0; total < kHugeChars * 2; ++i) {
        const qsizetype n = 1 + (i * 53) % ValuePool::kLongestKept;
        expected.push_back(textOfLength(n, u'A' + i % 5));
        kept.push_back(pool.Keep(expected.back()));
        total += n + 1;
    }
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(kept.front().constData())
                  % platform::kHugePageBytes,
              0u);
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i], expected[i]) << i;
        EXPECT_EQ(kept[i].utf16()[kept[i].size()], u'\0') << i;
    }
    // The block lives on in its values after the pool lets go of it.
    pool.Release();
    const QString first = kept.front();
    kept.clear();
    EXPECT_EQ(first, expected.front());
    EXPECT_TRUE(first.isDetached());
}

struct WriteCase {
    const char *name;
    bool poolGone;       // the pool has let go of the block
    bool neighboursGone; // the value is alone in its block
};

class ValuePoolWrites : public testing::TestWithParam<WriteCase> {};

// Writing a kept value, shared with its block or left alone in it, changes
// that value only; values kept after it are unharmed.
TEST_P(ValuePoolWrites, ChangeThatValueOnly)
{
    const WriteCase &c = GetParam();
    ValuePool pool;
    QString before = pool.Keep(u"before");
    QString value = pool.Keep(u"value");
    QString after = pool.Keep(u"after");
    if (c.poolGone)
        pool.Release();
    if (c.neighboursGone) {
        before = QString();
        after = QString();
    }
    QString appended = value;
    appended.append(QStringLiteral("-and-more-text"));
    value.prepend(u'>');
    value[1] = u'V';
    value += u'<';
    EXPECT_EQ(value, QStringLiteral(">Value<"));
    EXPECT_EQ(appended, QStringLiteral("value-and-more-text"));
    value.squeeze();
    value.resize(3);
    EXPECT_EQ(value, QStringLiteral(">Va"));
    EXPECT_EQ(value.utf16()[3], u'\0');
    if (!c.neighboursGone) {
        EXPECT_EQ(before, QStringLiteral("before"));
        EXPECT_EQ(after, QStringLiteral("after"));
    }
    const QString later = pool.Keep(u"later");
    EXPECT_EQ(later, QStringLiteral("later"));
    EXPECT_EQ(value, QStringLiteral(">Va"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ValuePoolWrites,
                         testing::Values(WriteCase{"Shared", false, false},
                                         WriteCase{"PoolGone", true, false},
                                         WriteCase{"Alone", true, true},
                                         WriteCase{"AloneButPoolKept", false, true}),
                         [](const testing::TestParamInfo<WriteCase> &info) {
                             return info.param.name;
                         });
