// The packed cells of a stored row, and what a stored row costs: a run keeps
// a row per record, so a row must take memory close to its record's size.

#include "engine/base/packedcells.h"
#include "tabletesting.h"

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

// Bytes of heap in use, as the allocator counts them.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The table's row store keeps a detail record in at most four times the
// bytes of its line in the data file (a vector of texts per row took some
// twenty times).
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
    std::printf("row store: %.1f bytes per record, %.2f per byte of the file\n", perRecord,
                perFileByte);
    EXPECT_LE(perFileByte, 4.0);
}

} // namespace
