// The control's file outputs that span more than one document or report:
// break groups that start new PDF documents, and the reports of a chain
// written into one workbook.

#include "control/core/tavrinxctrl.h"

#include "output/excel/excelbackend.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "guiapp.h"
#include "tests/support/testpaths.h"

namespace {

const QString kData = testsupport::DataPath("/control");

bool invoke(CTavrinXCtrl &c, const QString &method, const QVariantList &args)
{
    QString error;
    const QVariant result = c.Invoke(method, args, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return result.toBool();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool havePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

int pdfPages(const QString &pdf)
{
    return run(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf}).trimmed().toInt();
}

QString firstPageText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("1"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                QStringLiteral("-")});
}

// A started control with the fixture folder as its home, its output folder
// a temporary one.
struct Started {
    QTemporaryDir dir;
    CTavrinXCtrl c;
    Started()
    {
        c.Start();
        c.m_strAllowedOutputFolder = dir.path();
        invoke(c, QStringLiteral("SetHomePath"), {kData});
    }
    bool printTo(const QString &device, const QString &path)
    {
        invoke(c, QStringLiteral("setCommand"),
               {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(), device, path});
        return invoke(c, QStringLiteral("printReport"), {2});
    }
};

using ControlDocuments = GuiAppTest;

// The ladder fixture starts a new spool job at each break group:
// 5 records | 40 records over two pages | 2 records.
TEST_F(ControlDocuments, BreakGroupsThatStartNewJobsStartNewPdfDocuments)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    Started s;
    ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("breaks.qvf")}));
    ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("breaks.csv")}));
    const QString out = s.dir.filePath(QStringLiteral("run/out.pdf"));
    ASSERT_TRUE(s.printTo(QStringLiteral("PDF"), out)) << s.c.m_shownMessages.join(u'\n').toStdString();

    const QStringList expected = {out, s.dir.filePath(QStringLiteral("run/out_2.pdf")),
                                  s.dir.filePath(QStringLiteral("run/out_3.pdf"))};
    EXPECT_EQ(s.c.m_strWrittenFiles, expected);
    const int pages[] = {1, 2, 1};
    const char *first[] = {"品目1\n", "品目6\n", "品目46\n"};
    for (int i = 0; i < 3; ++i) {
        const QString &file = expected.at(i);
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_EQ(pdfPages(file), pages[i]) << file.toStdString();
        const QString text = firstPageText(file);
        EXPECT_TRUE(text.contains(QString::fromUtf8(first[i]))) << i << ": " << text.toStdString();
    }
    EXPECT_FALSE(firstPageText(expected.at(1)).contains(QStringLiteral("品目5\n")));
    EXPECT_EQ(s.c.m_strPdfPath, out);

    // Without the form's job splitting the same run is one document.
    s.c.m_Engine.m_doc.layout.m_bTblCrSpool = 0;
    const QString whole = s.dir.filePath(QStringLiteral("whole.pdf"));
    ASSERT_TRUE(s.printTo(QStringLiteral("PDF"), whole));
    EXPECT_EQ(s.c.m_strWrittenFiles, QStringList{whole});
    EXPECT_EQ(pdfPages(whole), 4);
}

TEST_F(ControlDocuments, SplitDocumentsNamedByDataStayInsideAndNeverOverwriteEachOther)
{
    Started s;
    ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("breaks.qvf")}));
    // Every group names the same document, outside the output folder.
    ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("breaksdoc.csv")}));
    ASSERT_TRUE(s.printTo(QStringLiteral("PDF"), QString()))
        << s.c.m_shownMessages.join(u'\n').toStdString();
    EXPECT_EQ(s.c.m_strWrittenFiles,
              (QStringList{s.dir.filePath(QStringLiteral("group.pdf")),
                           s.dir.filePath(QStringLiteral("group_2.pdf")),
                           s.dir.filePath(QStringLiteral("group_3.pdf"))}));
    for (const QString &file : std::as_const(s.c.m_strWrittenFiles))
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_FALSE(QDir(s.dir.filePath(QStringLiteral("../outside"))).exists());
}

QString workbookPart(const QString &book, const QString &part)
{
    return run(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys,zipfile;"
                               "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())"),
                book, part});
}

TEST_F(ControlDocuments, ChainReportsGoIntoOneWorkbookSavedOnce)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    excel::RegisterExcelOutput();
    Started s;
    ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("book.qvf")}));
    ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("bookchain.csv")}));
    ASSERT_EQ(s.c.m_Reports.size(), 2u);
    const QString book = s.dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(s.printTo(QStringLiteral("EXCEL"), book))
        << s.c.m_shownMessages.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(book));
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});

    // One sheet per page of each report: the first report has one page, the
    // second (the full invoice data) more than one.
    const QString workbook = workbookPart(book, QStringLiteral("xl/workbook.xml"));
    const int sheets = int(workbook.count(QRegularExpression(QStringLiteral("<sheet "))));
    EXPECT_GE(sheets, 2) << workbook.toStdString();
    QString all;
    for (int i = 1; i <= sheets; ++i)
        all += workbookPart(book, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i));
    all += workbookPart(book, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(all.contains(QStringLiteral("B-001")));
    EXPECT_TRUE(all.contains(QStringLiteral("B-009"))) << "the second report's rows";
    // The run ends on the first report again.
    EXPECT_EQ(s.c.m_nCurReport, 1);
    EXPECT_EQ(s.c.m_Reports.size(), 2u);
}

TEST_F(ControlDocuments, AnUnreadableChainReportFailsTheWorkbook)
{
    excel::RegisterExcelOutput();
    Started s;
    ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("book.qvf")}));
    ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("bookchain.csv")}));
    s.c.m_Reports[1].dataName = QStringLiteral("missing.csv");
    const QString book = s.dir.filePath(QStringLiteral("book.xlsx"));
    EXPECT_FALSE(s.printTo(QStringLiteral("EXCEL"), book));
    EXPECT_FALSE(QFile::exists(book));
}

} // namespace
