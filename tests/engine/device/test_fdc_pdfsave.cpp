// How the drawing device copies a finished PDF from its back end into the
// file: in small fixed pieces, whatever the document's size, and every byte.

#include "engine/device/fdc.h"
#include "tests/support/guiapp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A back end whose serialised document is `size` bytes of a known pattern,
// handed out as asked; it notes the largest piece asked for.
class SerialisedPdf : public CPdfDC
{
public:
    SerialisedPdf(qint64 size, qint64 *largest, qint64 stopAt = -1)
        : m_size(size), m_stopAt(stopAt < 0 ? size : stopAt), m_largest(largest)
    {
    }
    qint64 SaveToStream() override { return m_size; }
    qint64 ReadStream(char *buffer, qint64 length) override
    {
        *m_largest = std::max(*m_largest, length);
        const qint64 n = std::min(length, m_stopAt - m_at);
        for (qint64 i = 0; i < n; ++i)
            buffer[i] = byteAt(m_at + i);
        m_at += std::max<qint64>(n, 0);
        return std::max<qint64>(n, 0);
    }
    static char byteAt(qint64 at) { return char((at * 7 + at / 251) & 0xFF); }

private:
    qint64 m_size, m_stopAt, m_at = 0;
    qint64 *m_largest;
};

QByteArray expected(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = SerialisedPdf::byteAt(i);
    return bytes;
}

struct SaveCase {
    const char *name;
    qint64 size;
};

class FdcPdfSave : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(FdcPdfSave, CopiesEveryByteInSmallPieces)
{
    const SaveCase &c = GetParam();
    QTemporaryDir dir;
    PDFDOCINFO info;
    info.szFilePath = dir.filePath(QStringLiteral("out.pdf"));
    qint64 largest = 0;
    CFDC dc;
    dc.BeginPdf(std::make_unique<SerialisedPdf>(c.size, &largest), info);
    ASSERT_EQ(dc.SavePdf(), 1) << dc.PdfSaveError().toStdString();
    QFile f(info.szFilePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected(c.size));
    // A large document costs no larger copy buffer than a small one.
    EXPECT_LE(largest, 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FdcPdfSave,
                         ::testing::Values(SaveCase{"OneByte", 1}, SaveCase{"Small", 5000},
                                           SaveCase{"ExactPiece", 64 * 1024},
                                           SaveCase{"ManyPieces", 3 * 1024 * 1024 + 17}),
                         [](const ::testing::TestParamInfo<SaveCase> &i) {
                             return std::string(i.param.name);
                         });

TEST(FdcPdfSaveEnd, ShortStreamKeepsTheOldFile)
{
    QTemporaryDir dir;
    PDFDOCINFO info;
    info.szFilePath = dir.filePath(QStringLiteral("kept.pdf"));
    {
        QFile f(info.szFilePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    qint64 largest = 0;
    CFDC dc;
    dc.BeginPdf(std::make_unique<SerialisedPdf>(200000, &largest, 150000), info);
    EXPECT_EQ(dc.SavePdf(), 0);
    EXPECT_EQ(dc.PdfSaveError(), QStringLiteral("the document stream ended early"));
    QFile f(info.szFilePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

} // namespace
