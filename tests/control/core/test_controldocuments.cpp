// The control's file outputs that span more than one document or report:
// break groups that start new PDF documents, and the reports of a chain
// written into one workbook.

#include "control/core/tavrinxctrl.h"
#include "output/pdf/pdfsettings.h"

#include "output/excel/excelbackend.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "guiapp.h"
#include "tests/support/privatepdfsettings.h"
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

// printReport(1) with PDF output selected runs the PDF button's route: the
// host's dialogs where it has them, straight into the file for a trusted
// caller without them, and nothing for an untrusted caller without them.
TEST_F(ControlDocuments, PdfOfPrintReportOneGoesThroughTheHostsDialogs)
{
    struct Case {
        const char *name;
        bool trusted;
        int dialog;  // -1 none, 0 cancelled, 1 OK
        bool result;
        bool written;
    };
    const Case cases[] = {
        {"trusted, no dialogs", true, -1, true, true},
        {"untrusted, no dialogs", false, -1, true, false},
        {"dialog cancelled", false, 0, false, false},
        {"dialog OK", false, 1, true, true},
    };
    // The user's settings of this test only: saved where the host's files
    // go, the name not asked for.
    const testsupport::PrivatePdfSettings settings;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The host's current folder, where the form's name would go.
        QTemporaryDir current;
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(current.path()));
        Started s;
        PDFPROPINFO stored;
        output::pdf::SetPdfDefaults(&stored);
        stored.szSaveFolder = s.dir.path();
        stored.nSaveCheck = 0;
        output::pdf::SavePdfSettings(&stored);
        s.c.m_bDirectPrintAllowed = c.trusted;
        int asked = 0;
        if (c.dialog >= 0) {
            s.c.m_pdfPrintDialog = [&](PDFPROPINFO &, const QString &) {
                ++asked;
                return c.dialog == 1;
            };
        }
        ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}));
        ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}));
        EXPECT_EQ(invoke(s.c, QStringLiteral("printReport"), {1}), c.result);
        QDir::setCurrent(before);
        EXPECT_TRUE(QDir(current.path()).entryList(QDir::Files).isEmpty());
        const QStringList files = QDir(s.dir.path()).entryList(QDir::Files);
        EXPECT_EQ(files, c.written ? QStringList{QStringLiteral("invoice.pdf")} : QStringList());
        EXPECT_EQ(asked, c.dialog >= 0 ? 1 : 0);
        EXPECT_TRUE(s.c.m_shownMessages.isEmpty()) << s.c.m_shownMessages.join(u'\n').toStdString();
    }
}

TEST_F(ControlDocuments, ANameTheCallerDidNotGiveReplacesNoFile)
{
    Started s;
    const QString mine = s.dir.filePath(QStringLiteral("invoice.pdf"));
    {
        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}));
    ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}));
    // The form's name, twice: each run takes the next free name.
    ASSERT_TRUE(s.printTo(QStringLiteral("PDF"), QString()))
        << s.c.m_shownMessages.join(u'\n').toStdString();
    EXPECT_EQ(s.c.m_strLastWritten, s.dir.filePath(QStringLiteral("invoice_2.pdf")));
    ASSERT_TRUE(s.printTo(QStringLiteral("PDF"), QString()));
    EXPECT_EQ(s.c.m_strLastWritten, s.dir.filePath(QStringLiteral("invoice_3.pdf")));
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's own file"));
    // A name the caller gives is the caller's to replace.
    const QString named = s.dir.filePath(QStringLiteral("invoice_2.pdf"));
    ASSERT_TRUE(s.printTo(QStringLiteral("PDF"), named));
    EXPECT_EQ(s.c.m_strLastWritten, named);
}

// The top (in points) of each word of a PDF's first page, by its text.
QMultiMap<QString, double> wordTops(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-enc"),
                   QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    QMultiMap<QString, double> tops;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"word") {
            const double top = xml.attributes().value(QStringLiteral("yMin")).toDouble();
            tops.insert(xml.readElementText(), top);
        }
    }
    return tops;
}

// The sample with two cross tables through the command-line host: the second
// data set fills the upper table (by channel), the main data the lower one.
TEST_F(ControlDocuments, TheSecondDataSetFillsTheSubCrossTable)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    const QString web = QDir::cleanPath(testsupport::ToolPath("/../out/samples/web"));
    ASSERT_TRUE(QFile::exists(web + QStringLiteral("/qvf/X_クロス集計2つ.qvf")))
        << "build the target \"samples\" first";
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("x2.pdf"));
    QProcess tool;
    tool.setWorkingDirectory(out.path());
    tool.start(testsupport::ToolPath("/tavrinx7"),
               {QStringLiteral("SetHomePath"), web, QStringLiteral("open"),
                QStringLiteral("qvf/X_クロス集計2つ.qvf"), QStringLiteral("setData"),
                QStringLiteral("Data/X_クロス集計2つ.csv"), QStringLiteral("setData2"),
                QStringLiteral("Data/X_クロス集計2つ_2.csv"), QStringLiteral("setCommand"),
                QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                QStringLiteral("PDF"), pdf, QStringLiteral("printReport"), QStringLiteral("2")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QMultiMap<QString, double> tops = wordTops(pdf);
    const double heading = tops.value(QStringLiteral("販売チャネル別"), -1);
    const double mainTitle = tops.value(QStringLiteral("分類"), -1);
    ASSERT_GT(heading, 0);
    ASSERT_GT(mainTitle, heading);
    // Every channel row stands once, between the upper heading and the main
    // table's title row, with its fourth quarter.
    for (const char *channel : {"直営店舗", "ネット通販", "法人・卸", "百貨店催事"}) {
        const QList<double> at = tops.values(QString::fromUtf8(channel));
        ASSERT_EQ(at.size(), 1) << channel;
        EXPECT_GT(at.first(), heading) << channel;
        EXPECT_LT(at.first(), mainTitle) << channel;
    }
    const double direct = tops.value(QStringLiteral("直営店舗"));
    bool fourth = false;
    for (const double top : tops.values(QStringLiteral("16,380")))
        fourth = fourth || std::abs(top - direct) < 2;
    EXPECT_TRUE(fourth) << "the fourth quarter of 直営店舗 is not on its row";
    // The main table keeps its own groups: no channel row under its totals.
    EXPECT_GT(tops.value(QStringLiteral("総合計")), mainTitle);
    EXPECT_FALSE(tops.contains(QStringLiteral("0")));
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

// The Excel device's own name skips setCommand's look at the form's settings;
// a form without Excel settings still gets no workbook, and the call fails.
TEST_F(ControlDocuments, TheExcelDeviceByNameWritesNoWorkbookForAFormWithoutExcelSettings)
{
    excel::RegisterExcelOutput();
    Started s;
    ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}));
    ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}));
    EXPECT_FALSE(s.printTo(CTavrinXCtrl::kExcelDevice, QString()));
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files), QStringList());
    // The book form has them: the same call writes its workbook.
    ASSERT_TRUE(invoke(s.c, QStringLiteral("open"), {QStringLiteral("book.qvf")}));
    ASSERT_TRUE(invoke(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}));
    EXPECT_TRUE(s.printTo(CTavrinXCtrl::kExcelDevice, QString()))
        << s.c.m_shownMessages.join(u'\n').toStdString();
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
