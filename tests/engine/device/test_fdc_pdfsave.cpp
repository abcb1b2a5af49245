// How the drawing device saves a PDF: the back end writes its own file, once;
// the device reports what the back end says when it cannot.

#include "engine/device/fdc.h"
#include "tests/support/guiapp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A back end that writes `bytes` to the document's file at the save, or
// refuses with `problem`.
class WritingPdf : public CPdfDC
{
public:
    WritingPdf(QByteArray bytes, QString problem)
        : m_bytes(std::move(bytes)), m_problem(std::move(problem))
    {
    }
    void BeginDocument(const PDFDOCINFO &info) override { m_path = info.szFilePath; }
    qint64 SaveToStream() override
    {
        if (!m_problem.isEmpty())
            return 0;
        QFile f(m_path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        return f.write(m_bytes);
    }
    QStringList Problems() const override
    {
        return m_problem.isEmpty() ? QStringList() : QStringList{QStringLiteral("earlier"), m_problem};
    }

private:
    QByteArray m_bytes;
    QString m_problem;
    QString m_path;
};

} // namespace

TEST(FdcPdfSave, TheBackEndWritesTheFileNamedWhenTheDocumentBegan)
{
    QTemporaryDir dir;
    PDFDOCINFO info;
    info.szFilePath = dir.filePath(QStringLiteral("out.pdf"));
    CFDC dc;
    dc.BeginPdf(std::make_unique<WritingPdf>(QByteArray("%PDF-1.3"), QString()), info);
    dc.GetPdfDevice()->BeginDocument(info);
    ASSERT_EQ(dc.SavePdf(), 1) << dc.PdfSaveError().toStdString();
    QFile f(info.szFilePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.3"));
}

TEST(FdcPdfSave, ARefusedSaveNamesTheBackEndsLastProblem)
{
    QTemporaryDir dir;
    PDFDOCINFO info;
    info.szFilePath = dir.filePath(QStringLiteral("kept.pdf"));
    CFDC dc;
    dc.BeginPdf(std::make_unique<WritingPdf>(QByteArray(), QStringLiteral("disk full")), info);
    EXPECT_EQ(dc.SavePdf(), 0);
    EXPECT_EQ(dc.PdfSaveError(), QStringLiteral("disk full"));
    EXPECT_FALSE(QFile::exists(info.szFilePath));
}
