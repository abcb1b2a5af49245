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

// A row's cells read into a caller's buffer in one pass: narrow, wide and
// empty cells one after another; a row whose characters or cells do not fit
// is refused whole.
TEST(PackedCells, RowCharsReadIntoABufferWhereTheyFit)
{
    const PackedCells cells({QStringLiteral("A-000001"), QString(),
                             QStringLiteral("ボールペン（黒）"), QStringLiteral("é½"), QString()});
    struct Case {
        const char *name;
        std::ptrdiff_t room;
        std::size_t cells;
        std::ptrdiff_t count;
    };
    const Case cases[] = {
        {"fits", 18, 8, 4},  // the empty cell at the end is not stored
        {"too few characters of room", 17, 8, -1},
        {"too few cells", 18, 3, -1},
    };
    const QStringList expected = {QStringLiteral("A-000001"), QString(),
                                  QStringLiteral("ボールペン（黒）"), QStringLiteral("é½")};
    for (const Case &c : cases) {
        char16_t buffer[32] = {};
        std::ptrdiff_t starts[9] = {};
        ASSERT_EQ(cells.chars(buffer, c.room, starts, c.cells), c.count) << c.name;
        for (std::ptrdiff_t k = 0; k < c.count; ++k)
            EXPECT_EQ(QStringView(buffer + starts[k], starts[k + 1] - starts[k]),
                      expected[k])
                << c.name << " " << k;
    }
    std::ptrdiff_t starts[1] = {-1};
    char16_t buffer[1];
    EXPECT_EQ(PackedCells().chars(buffer, 1, starts, 0), 0);
    EXPECT_EQ(starts[0], 0);
}

// Cells read one at a time, some kept and some dropped at once, narrow and
// wide, longer and shorter than the one before: a text read later never
// changes one still held, and each reads back exactly.
TEST(PackedCells, CellsReadOneByOneLeaveHeldTextsAlone)
{
    const std::vector<QString> texts = {
        QStringLiteral("A-000001"), QStringLiteral("支店1"), QStringLiteral("1"),
        QStringLiteral("1,234,567"), QString(), QStringLiteral("ボールペン（黒）"),
        QString(40, u'y'), QStringLiteral("ab"), QStringLiteral("é½"), QStringLiteral("漢")};
    const PackedCells cells(texts);
    std::vector<QString> held;
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const QString dropped = cells[i];
            EXPECT_EQ(dropped, texts[i]) << i;
            if ((i + size_t(pass)) % 3 == 0)
                held.push_back(cells[i]);
        }
    }
    size_t k = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < texts.size(); ++i) {
            if ((i + size_t(pass)) % 3 == 0) {
                EXPECT_EQ(held[k++], texts[i]) << pass << " " << i;
            }
        }
    }
    // A text changed by its holder changes no later read.
    QString changed = cells[0];
    changed[0] = u'Z';
    EXPECT_EQ(cells[0], texts[0]);
    EXPECT_EQ(changed, QStringLiteral("Z-000001"));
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

// The first cell is compared at every row as pages are laid out, mostly from
// the row's first bytes: empty rows and cells, lengths of one byte and of
// more (64 units and over), a count of cells over 127, equal lengths with
// other texts.
TEST(RowStore, FirstCellComparesExactlyWhateverTheRowsCounts)
{
    const QString marker = QStringLiteral("改ページ");
    std::vector<QString> manyCells(200);
    manyCells[0] = marker;
    const std::vector<std::vector<QString>> rows = {
        {},
        {QString()},
        {QString(), marker},
        {marker},
        {QStringLiteral("改ページ!").left(3) + u'x'},
        {QString(64, u'x')},
        {QString(64, u'x') + marker},
        manyCells,
        {QString(QChar(0x3042))},
    };
    const std::vector<QString> texts = {QString(), marker, QStringLiteral("ABCD"),
                                        QString(64, u'x'), QString(QChar(0x3042))};
    RowStore store;
    for (const std::vector<QString> &row : rows)
        store.push_back(row);
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString first = rows[r].empty() ? QString() : rows[r][0];
        for (const QString &text : texts)
            EXPECT_EQ(store[r].cellEquals(0, text), first == text) << r << " " << text.size();
    }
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

// A row of a few dozen bytes, different for every number.
std::vector<QString> numberedRow(int i)
{
    return {QStringLiteral("A-%1").arg(i, 6, 10, QLatin1Char('0')),
            i % 3 == 0 ? QStringLiteral("ボールペン%1").arg(i) : QStringLiteral("item %1").arg(i),
            QString::number(i % 9 + 1), QString(), QString()};
}

// Rows of an ordinary run stay in memory and are written nowhere.
TEST(RowStore, AShortRunSpillsNothing)
{
    RowStore store;
    constexpr int kRows = 60000;  // about 1.6 MB of rows
    for (int i = 0; i < kRows; ++i)
        store.push_back(numberedRow(i));
    EXPECT_EQ(store.spilledBlocks(), 0u);
    EXPECT_EQ(store[size_t(kRows / 2)].toVector(), numberedRow(kRows / 2));
}

// Past the 4 MiB kept, filled blocks leave memory for the spill file and
// come back when read, in any order and more of them than the store caches;
// what stays in memory is the 4 MiB and a few blocks, not the rows.
TEST(RowStore, FilledBlocksLeaveMemoryAndReadBack)
{
    RowStore store;
    constexpr int kRows = 400000;  // about 10.7 MB of rows: some 100 blocks past 4 MiB
    for (int i = 0; i < kRows; ++i)
        store.push_back(numberedRow(i));
    ASSERT_EQ(store.size(), size_t(kRows));
    EXPECT_GE(store.spilledBlocks(), 80u);
    EXPECT_LT(store.bytesHeld(), 5u * 1024u * 1024u);
    for (int i = 0; i < kRows; i += 7)
        ASSERT_EQ(store[size_t(i)].toVector(), numberedRow(i)) << i;
    // Back and forth across the blocks, two rows compared at a time.
    for (int i = kRows - 1, j = 0; i >= 0; i -= 997, j += 1499) {
        const int k = j % kRows;
        EXPECT_EQ(store[size_t(i)].toVector(), numberedRow(i)) << i;
        EXPECT_EQ(store[size_t(i)] == store[size_t(k)], i == k) << i << "," << k;
        EXPECT_TRUE(store[size_t(i)].cellEquals(0, numberedRow(i)[0])) << i;
    }

    // Rewritten rows of spilled blocks: shorter in place, longer moved; the
    // rows around them keep their texts.
    store[100].set(1, QStringLiteral("x"));
    store[30000].set(1, QStringLiteral("a longer text than the row had: 品名の長い行"));
    store[30001].resize(1);
    for (int i : {99, 100, 101, 29999, 30000, 30001, 30002, kRows - 1}) {
        std::vector<QString> expected = numberedRow(i);
        if (i == 100)
            expected[1] = QStringLiteral("x");
        if (i == 30000)
            expected[1] = QStringLiteral("a longer text than the row had: 品名の長い行");
        if (i == 30001)
            expected.resize(1);
        EXPECT_EQ(store[size_t(i)].toVector(), expected) << i;
    }

    // A copy and a moved store read the same rows.
    const RowStore copy = store;
    RowStore moved = std::move(store);
    for (int i = 0; i < kRows; i += 4999) {
        EXPECT_EQ(copy[size_t(i)].toVector(), moved[size_t(i)].toVector()) << i;
        EXPECT_TRUE(copy[size_t(i)] == moved[size_t(i)]) << i;
    }
    moved.clear();
    EXPECT_EQ(moved.spilledBlocks(), 0u);
    moved.push_back({QStringLiteral("again")});
    EXPECT_EQ(moved[0][0], QStringLiteral("again"));
}

// Rows given back at the end of a spilled block: the next rows go after it,
// never into it, and every row keeps its texts.
TEST(RowStore, RowsAfterOnesGivenBackAtABlocksEnd)
{
    RowStore store;
    // Rows of 2 + 3 + 4090 bytes: 16 fill a 64 kB block to the byte.
    const QString text(4090, u'x');
    for (int i = 0; i < 16; ++i)
        store.push_back({QString::number(i % 10), text});
    store.push_back({QStringLiteral("next block")});  // the first block is filled
    store.pop_back();
    store.pop_back();  // the last row of the filled block
    ASSERT_EQ(store.size(), 15u);
    for (int i = 0; i < 20; ++i)
        store.push_back({QStringLiteral("after %1").arg(i)});
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(store[size_t(i)].toVector(), (std::vector<QString>{QString::number(i % 10), text}))
            << i;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(store[size_t(15 + i)][0], QStringLiteral("after %1").arg(i)) << i;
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
// block of UTF-16 per row about three). These rows stay in memory (below
// the 4 MiB kept before blocks go to the spill file, as
// RowStore.FilledBlocksLeaveMemoryAndReadBack shows); packed, with their
// blocks' unused end, they take a little more than the file's bytes.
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
    // The rest is the run's other per-row tables (places, kinds); merge states
    // and line counts take nothing while nothing merges or wraps.
    EXPECT_LE(perFileByte, 1.6);
    EXPECT_LE(storePerFileByte, 1.5);
    EXPECT_TRUE(table.m_mergeA.empty());
    EXPECT_TRUE(table.m_lineCounts.empty());
}

} // namespace
