// The packed cells of a stored row, and what a stored row costs: a run keeps
// a row per record, so a row must take memory close to its record's size.

#include "engine/base/packedcells.h"
#include "engine/base/rowstore.h"
#include "tabletesting.h"

#include <stdexcept>

#include <malloc.h>

#include <gtest/gtest.h>

namespace {

TEST(PackedCells, HoldTheirTextsExactly)
{
    const std::vector<QString> texts = {QString(), QStringLiteral("支店1"), QString(70000, u'x'),
                                        QStringLiteral("　12"), QString(), QStringLiteral("a\nb")};
    PackedCells cells(texts);
    ASSERT_EQ(cells.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(cells[i], texts[i]) << i;
    EXPECT_EQ(cells.toVector(), texts);
    std::vector<QString> walked;
    for (const QString &text : cells)
        walked.push_back(text);
    EXPECT_EQ(walked, texts);

    PackedCells copy = cells;
    EXPECT_TRUE(copy == cells);
    copy.set(1, QStringLiteral("支店2"));
    EXPECT_EQ(copy[1], QStringLiteral("支店2"));
    EXPECT_EQ(cells[1], QStringLiteral("支店1"));
    EXPECT_EQ(copy[2], texts[2]);
    EXPECT_FALSE(copy == cells);
    copy.set(99, QStringLiteral("beyond"));  // no such cell: nothing changes
    EXPECT_EQ(copy.size(), texts.size());
    copy.resize(2);
    EXPECT_EQ(copy.toVector(), (std::vector<QString>{QString(), QStringLiteral("支店2")}));
    copy = {QStringLiteral("one")};
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy.front(), QStringLiteral("one"));
    EXPECT_TRUE(PackedCells().empty());
    EXPECT_TRUE(PackedCells(std::vector<QString>{}) == PackedCells());
}

// Rows of narrow, wide and mixed texts, empty cells between and after, a
// text longer than a block: every cell reads back exactly, with its count.
const std::vector<std::vector<QString>> &storedRows()
{
    static const std::vector<std::vector<QString>> rows = {
        {},
        {QString()},
        {QStringLiteral("A-1"), QStringLiteral("apple"), QStringLiteral("120"), QString(),
         QString()},
        {QStringLiteral("支店1"), QString(), QStringLiteral("ｶﾅ"), QStringLiteral("é½")},
        {QString(300000, u'x'), QStringLiteral("after")},
        {QString(), QString(), QStringLiteral("\u00FF\u0100")},
        {QString(QChar(0xD800)), QStringLiteral("a\nb")},  // a lone surrogate stays as it is
    };
    return rows;
}

TEST(RowStore, HoldsEveryRowExactly)
{
    RowStore store;
    for (int repeat = 0; repeat < 200; ++repeat)  // beyond the first blocks
        for (const std::vector<QString> &row : storedRows())
            store.push_back(row);
    ASSERT_EQ(store.size(), 200 * storedRows().size());
    for (size_t r = 0; r < store.size(); ++r) {
        const std::vector<QString> &expected = storedRows()[r % storedRows().size()];
        ASSERT_EQ(store[r].size(), expected.size()) << r;
        EXPECT_EQ(store[r].toVector(), expected) << r;
        for (size_t c = 0; c < expected.size(); ++c) {
            EXPECT_EQ(store[r][c], expected[c]) << r << "," << c;
            EXPECT_TRUE(store[r].cellEquals(c, expected[c])) << r << "," << c;
            EXPECT_FALSE(store[r].cellEquals(c, expected[c] + u'z')) << r << "," << c;
        }
    }
    const RowStore copy = store;
    EXPECT_EQ(copy.size(), store.size());
    EXPECT_TRUE(copy[3] == store[3]);
    EXPECT_FALSE(copy[3] == store[2]);
    EXPECT_THROW(store.at(store.size()), std::out_of_range);
    RowStore moved = std::move(store);
    EXPECT_EQ(moved.size(), copy.size());
    EXPECT_EQ(moved[4].toVector(), storedRows()[4]);
    EXPECT_TRUE(store.empty());  // NOLINT(bugprone-use-after-move): emptied on purpose
    store.push_back({QStringLiteral("after the move")});
    EXPECT_EQ(store[0][0], QStringLiteral("after the move"));
    store.clear();
    EXPECT_TRUE(store.empty());
    store.push_back({QStringLiteral("again")});
    EXPECT_EQ(store[0][0], QStringLiteral("again"));
}

// A cell rewritten longer moves its row; the rows around it keep their texts,
// and a row rewritten shorter stays where it is.
TEST(RowStore, RewrittenRowsKeepTheirNeighbours)
{
    RowStore store;
    for (int i = 0; i < 5000; ++i)
        store.push_back({QString::number(i), QString(), QString()});
    for (int i = 0; i < 5000; i += 7)
        store[size_t(i)].set(2, QStringLiteral("割合%1").arg(i));
    const size_t held = store.bytesHeld();
    store[10].set(0, QString());
    store[11].set(9, QStringLiteral("no such cell"));
    store[12].resize(1);
    store[13] = std::vector<QString>{QStringLiteral("x")};
    EXPECT_EQ(store.bytesHeld(), held);  // all shorter: in place
    for (int i = 0; i < 5000; ++i) {
        const std::vector<QString> row = store[size_t(i)];
        if (i == 12) {
            EXPECT_EQ(row, (std::vector<QString>{QStringLiteral("12")}));
            continue;
        }
        if (i == 13) {
            EXPECT_EQ(row, (std::vector<QString>{QStringLiteral("x")}));
            continue;
        }
        const QString first = i == 10 ? QString() : QString::number(i);
        const QString third = i % 7 == 0 ? QStringLiteral("割合%1").arg(i) : QString();
        EXPECT_EQ(row, (std::vector<QString>{first, QString(), third})) << i;
    }
}

// Rows taken from the end give their bytes back to the next rows.
TEST(RowStore, DroppedRowsGiveTheirBytesBack)
{
    RowStore store;
    store.reserve(2);
    store.push_back({QStringLiteral("kept")});
    const size_t held = store.bytesHeld();
    for (int i = 0; i < 10000; ++i) {
        store.push_back({QStringLiteral("~改~ペ~ー~ジ~"), QString()});
        store.pop_back();
    }
    EXPECT_EQ(store.bytesHeld(), held);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store.back()[0], QStringLiteral("kept"));
    store.pop_back();
    store.pop_back();  // nothing left: nothing happens
    EXPECT_TRUE(store.empty());
}

// Bytes of heap in use, as the allocator counts them (large blocks are
// mapped apart from the heap).
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The table's row store keeps a detail record in about the bytes of its
// line in the data file (a vector of texts per row took some twenty times, a
// block of UTF-16 per row about three).
TEST(TableRowStore, ARecordTakesAboutItsSizeInTheFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory of its own";
#endif
    tabletest::BuiltTable built = tabletest::tableFromLines(tabletest::salesBlock());
    CTblPrtObj &table = *built.table;
    table.ResetRunData();
    constexpr int kRecords = 20000;
    const QString branch = QStringLiteral("支店1");
    table.m_rows.reserve(size_t(kRecords) + 16);
    size_t fileBytes = 0;
    const size_t before = heapInUse();
    for (int i = 0; i < kRecords; ++i) {
        const std::vector<QString> fields = {branch, QStringLiteral("品名%1").arg(i),
                                             QString::number(i % 9 + 1),
                                             QString::number((i % 9 + 1) * 100)};
        fileBytes += QStringList(fields.begin(), fields.end()).join(u',').toUtf8().size() + 1;
        table.ImportRecord(fields.data(), int(fields.size()));
    }
    const size_t after = heapInUse();
    ASSERT_GE(table.RowCount(), kRecords);
    const double perRecord = double(after - before) / kRecords;
    const double perFileByte = double(after - before) / double(fileBytes);
    const double storePerFileByte = double(table.m_rows.bytesHeld()) / double(fileBytes);
    std::printf("row store: %.1f bytes per record, %.2f per byte of the file (the rows alone "
                "%.2f)\n", perRecord, perFileByte, storePerFileByte);
    // The rest is the run's other per-row vectors (merges, line counts, kinds).
    EXPECT_LE(perFileByte, 1.75);
    EXPECT_LE(storePerFileByte, 1.4);
}

} // namespace
