// The command-line host end to end: a fixture form and CSV through tavrinx7
// into a PDF file, checked with qpdf and pdftotext; an output name taken from
// a data file kept inside the output folder; exit codes and messages.

#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMultiMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "tests/support/formtoolrun.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kData = testsupport::DataPath("/control");

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

HostRun tavrinx7(const QStringList &args, const QString &workingDir = QString())
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(testsupport::ToolPath("/tavrinx7"), args);
    HostRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// With `layout`, the text keeps its places on the page (rows stay rows).
QString pdfText(const QString &pdf, int first, int last, bool layout = false)
{
    QStringList arguments{QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                          QString::number(last), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        arguments << QStringLiteral("-layout");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt();
}

bool havePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

TEST(Tavrinx7, ScriptCallsWriteAMultiPagePdf)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out/invoice.pdf"));
    const HostRun run = tavrinx7({QStringLiteral("SetHomePath"), kData, QStringLiteral("open"),
                              QStringLiteral("invoice.qvf"), QStringLiteral("setData"),
                              QStringLiteral("invoice.csv"), QStringLiteral("setCommand"),
                              QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                              QStringLiteral("PDF"), out, QStringLiteral("printReport"),
                              QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(QFile::exists(out));

    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), out});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    const int pages = pdfPages(out);
    ASSERT_GE(pages, 2);
    // The detail font is fitted to the table's character pitch: its glyphs
    // may stand apart enough for pdftotext to read blanks between them.
    auto withoutBlanks = [](QString text) { return text.remove(u' '); };
    const QString first = withoutBlanks(pdfText(out, 1, 1));
    EXPECT_TRUE(first.contains(QStringLiteral("御請求書"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("商品01号"))) << first.toStdString();
    const QString last = withoutBlanks(pdfText(out, pages, pages));
    EXPECT_TRUE(last.contains(QStringLiteral("商品60号"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("合計"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("商品01号")));
}

// printReport 1 with the Excel output chosen: exit 0 only with the workbook
// written; without a name and without a dialog to ask for one, nothing is
// written and the call fails.
TEST(Tavrinx7, ExcelWithItsDialogSucceedsOnlyWithTheWorkbook)
{
    const struct {
        const char *name;
        const char *book;
        int exitCode;
    } rows[] = {{"named by the script", "book.xlsx", 0}, {"no name, no dialog", "", 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        for (const char *name : {"invoice.qvf", "invoice.csv"})
            ASSERT_TRUE(QFile::copy(kData + u'/' + QLatin1String(name),
                                    dir.filePath(QLatin1String(name))));
        QFile form(dir.filePath(QStringLiteral("invoice.qvf")));
        ASSERT_TRUE(form.open(QIODevice::Append));
        form.write("\r\n@ExcelConvInfo\r\n1,50,50,20,10,100,100,0,0,0,0,0\r\n");
        form.close();
        const QString book = *row.book ? dir.filePath(QLatin1String(row.book)) : QString();
        const HostRun run = tavrinx7(
            {QStringLiteral("SetHomePath"), dir.path(), QStringLiteral("open"),
             QStringLiteral("invoice.qvf"), QStringLiteral("setData"),
             QStringLiteral("invoice.csv"), QStringLiteral("setCommand"), QStringLiteral("pdf"),
             QStringLiteral("DeSelect"), QString(), QString(), QString(),
             QStringLiteral("setCommand"), QStringLiteral("excel"), QStringLiteral("path"),
             QString(), book, QString(), QStringLiteral("printReport"), QStringLiteral("1")},
            dir.path());
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
        const QStringList books =
            QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        EXPECT_EQ(books, *row.book ? QStringList{QLatin1String(row.book)} : QStringList{});
    }
}

TEST(Tavrinx7, OptionsFormAndDataWriteTheSamePdf)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("opt"));  // ".pdf" is added
    const HostRun run = tavrinx7({kData + QStringLiteral("/invoice.qvf"), QStringLiteral("--data"),
                              kData + QStringLiteral("/invoice.csv"), QStringLiteral("--pdf"),
                              out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(out + QStringLiteral(".pdf")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("written: ")));
}

// A run without a window loads neither Qt's widgets nor its print support
// (with them, a start relocates two of its largest libraries); the window
// host and printing load them when asked.
TEST(Tavrinx7, APdfRunLoadsNeitherWidgetsNorPrintSupport)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("plain.pdf"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.start(testsupport::ToolPath("/tavrinx7"),
                  {kData + QStringLiteral("/invoice.qvf"), QStringLiteral("--data"),
                   kData + QStringLiteral("/invoice.csv"), QStringLiteral("--pdf"), out});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString loaded = QString::fromUtf8(process.readAllStandardError());
    ASSERT_EQ(process.exitCode(), 0) << loaded.right(2000).toStdString();
    EXPECT_TRUE(QFile::exists(out));
    // The loader names every object it opens ("file=libQt6Gui.so.6 ...").
    ASSERT_TRUE(loaded.contains(QStringLiteral("file=libQt6Gui.so.6")));
    for (const char *library : {"libQt6Widgets.so", "libQt6PrintSupport.so",
                                "libnorvale_qtprint.so"})
        EXPECT_FALSE(loaded.contains(QStringLiteral("file=") + QLatin1String(library)))
            << library;
}

TEST(Tavrinx7, OutputNameFromDataStaysInTheOutputFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a/b"));
    QDir().mkpath(folder);
    // The data file asks for "../../outside/escaped.pdf"; the caller gave no name.
    const HostRun run = tavrinx7({QStringLiteral("--output-folder"), folder,
                              QStringLiteral("--home"), kData, QStringLiteral("open"),
                              QStringLiteral("invoice.qvf"), QStringLiteral("setData"),
                              QStringLiteral("escape.csv"), QStringLiteral("setCommand"),
                              QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                              QStringLiteral("PDF"), QString(), QStringLiteral("printReport"),
                              QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/escaped.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("outside/escaped.pdf"))));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("outside"))).exists());
}

TEST(Tavrinx7, FailuresGiveExitOneWithTheExactMessage)
{
    struct Row {
        const char *name;
        QStringList args;
        int exitCode;
        QString message;
    };
    const Row rows[] = {
        {"data before any form", {QStringLiteral("setData"), QStringLiteral("x.csv")}, 1,
         QStringLiteral("フォームファイルが設定されていません")},
        {"old form", {QStringLiteral("--home"), kData, QStringLiteral("oldversion.qvf"),
                      QStringLiteral("printReport"), QStringLiteral("0")},
         1, QStringLiteral("フォームのバージョンが６以前のフォームには対応できません")},
        {"preview only", {QStringLiteral("--home"), kData, QStringLiteral("invoice.qvf"),
                          QStringLiteral("setData"), QStringLiteral("invoice.csv"),
                          QStringLiteral("printReport"), QStringLiteral("-1")},
         0, QString()},
        {"unknown method", {QStringLiteral("open"), QStringLiteral("a.qvf"),
                            QStringLiteral("fly")},
         2, QStringLiteral("fly is no method of the control")},
        {"missing argument", {QStringLiteral("setCommand"), QStringLiteral("printer")}, 2,
         QStringLiteral("setCommand takes 5 argument(s)")},
    };
    for (const Row &row : rows) {
        const HostRun run = tavrinx7(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.name << ": " << run.err.toStdString();
        if (!row.message.isEmpty()) {
            EXPECT_TRUE(run.err.contains(row.message))
                << row.name << ": " << run.err.toStdString();
        }
    }
}

// A form or data address with user information: the failure names the
// address without the password or the query.
TEST(Tavrinx7, FailuresNeverShowThePasswordOfAnAddress)
{
    const QStringList urls = {
        QStringLiteral("https://user:hush@127.0.0.1:9/x.qvf?key=hush"),
        QStringLiteral("http://user:hush@127.0.0.1:9/x.qvf"),
    };
    for (const QString &url : urls) {
        const HostRun run = tavrinx7({QStringLiteral("open"), url});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(run.err.contains(QStringLiteral("hush"))) << run.err.toStdString();
        const HostRun data = tavrinx7({QStringLiteral("--home"), kData,
                                       QStringLiteral("invoice.qvf"),
                                       QStringLiteral("setData"), url});
        EXPECT_NE(data.exitCode, 0) << data.err.toStdString();
        EXPECT_FALSE(data.err.contains(QStringLiteral("hush"))) << data.err.toStdString();
    }
}

TEST(Tavrinx7, BreakGroupsStartingNewJobsWriteOnePdfEach)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out/breaks.pdf"));
    const HostRun run = tavrinx7({QStringLiteral("SetHomePath"), kData, QStringLiteral("open"),
                              QStringLiteral("breaks.qvf"), QStringLiteral("setData"),
                              QStringLiteral("breaks.csv"), QStringLiteral("setCommand"),
                              QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                              QStringLiteral("PDF"), out, QStringLiteral("printReport"),
                              QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("breaks.pdf"), QStringLiteral("breaks_2.pdf"),
                           QStringLiteral("breaks_3.pdf")}));
    EXPECT_EQ(pdfPages(out), 1);
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("out/breaks_2.pdf"))), 2);
    const QString last = dir.filePath(QStringLiteral("out/breaks_3.pdf"));
    EXPECT_EQ(pdfPages(last), 1);
    EXPECT_TRUE(pdfText(last, 1, 1).contains(QStringLiteral("品目47")));
}

TEST(Tavrinx7, HelpListsOptionsAndMethods)
{
    const HostRun run = tavrinx7({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *word : {"--pdf", "--data", "--command", "setCommand", "printReport"})
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(word))) << word;
}

// "Do nothing without data" leaves a run whose rows are a table's alone to
// print: a table row is a data record.
TEST(Tavrinx7, TableRowsCountAsDataForNoActionZerosizeData)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("tablerows"), dir));
    const QString out = dir.filePath(QStringLiteral("rows.pdf"));
    const HostRun run = tavrinx7({QStringLiteral("open"),
                                  dir.filePath(QStringLiteral("table.qvf")),
                                  QStringLiteral("setData"),
                                  dir.filePath(QStringLiteral("rows.csv")),
                                  QStringLiteral("setCommand"), QStringLiteral("printer"),
                                  QStringLiteral("NoActionZerosizeData"), QString(),
                                  QStringLiteral("1"), QString(), QStringLiteral("setCommand"),
                                  QStringLiteral("printer"), QStringLiteral("DeviceName"),
                                  QString(), QStringLiteral("PDF"), out,
                                  QStringLiteral("printReport"), QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(QFile::exists(out)) << run.out.toStdString();
    const QString text = pdfText(out, 1, 1, true);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A +x +1 +10"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("B +y +2 +20"))))
        << text.toStdString();
}

// A host without the error-list dialog says the list line by line on stderr,
// with the lines whose characters were replaced; the run prints.
TEST(Tavrinx7, DataErrorsAreListedLineByLineAndTheRunPrints)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("dataerrors"), dir));
    const QString out = dir.filePath(QStringLiteral("errors.pdf"));
    const QString data = dir.filePath(QStringLiteral("errors.csv"));
    const HostRun run = tavrinx7({dir.filePath(QStringLiteral("form.qvf")),
                                  QStringLiteral("--data"), data, QStringLiteral("--pdf"), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(pdfText(out, 1, 1).contains(QStringLiteral("Alice")));
    const QStringList expected{
        data + QStringLiteral(": 003 行   TagDataﾃﾞｰﾀ設定 データ数が少ない"),
        data + QStringLiteral(": 004 行   コマンドエラー "),
        data + QStringLiteral(": ﾃﾞｰﾀ行数 = 5"),
    };
    for (const QString &line : expected)
        EXPECT_TRUE(run.err.split(u'\n').contains(line)) << line.toStdString() << "\n"
                                                           << run.err.toStdString();

    // Bytes of no text code: read on, each line with replaced characters said.
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x8c\xda\x8b\x71,\x81\n\x82\xa0,100\n");
    file.close();
    const HostRun replaced = tavrinx7({dir.filePath(QStringLiteral("form.qvf")),
                                       QStringLiteral("--data"), bad, QStringLiteral("--pdf"),
                                       dir.filePath(QStringLiteral("bad.pdf"))});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.err.contains(QStringLiteral("were replaced")))
        << replaced.err.toStdString();
}

// Data that cannot be read make no document: setData and printReport fail.
TEST(Tavrinx7, MissingOrEmptyDataWritesNoPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("dataerrors"), dir));
    const struct {
        const char *data;
        QString message;
    } rows[] = {
        {"missing.csv", QStringLiteral("データファイルが読めません")},
        {"empty.csv", QStringLiteral("ファイルにデータがありません")},
    };
    for (const auto &row : rows) {
        const QString out = dir.filePath(QStringLiteral("none.pdf"));
        const HostRun run = tavrinx7({dir.filePath(QStringLiteral("form.qvf")),
                                      QStringLiteral("--data"),
                                      dir.filePath(QString::fromUtf8(row.data)),
                                      QStringLiteral("--pdf"), out});
        EXPECT_EQ(run.exitCode, 1) << row.data;
        EXPECT_FALSE(QFile::exists(out)) << row.data;
        EXPECT_FALSE(run.out.contains(QStringLiteral("written:"))) << row.data;
        EXPECT_TRUE(run.err.contains(row.message)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("tavrinx7: printReport returned FALSE")))
            << run.err.toStdString();
    }
}

// A switch form whose listed form is missing: the data's load builds the page
// list once, so the user is told once, and the records of the forms that
// opened still print.
TEST(Tavrinx7, AMissingFormOfASwitchFormIsReportedOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("switchform"), dir));
    const QString missing = dir.filePath(QStringLiteral("a.qvf"));
    ASSERT_TRUE(QFile::remove(missing));
    const QString out = dir.filePath(QStringLiteral("b.pdf"));
    const HostRun run = tavrinx7({QStringLiteral("SetHomePath"), dir.path(),
                                  QStringLiteral("open"), QStringLiteral("ctrl.qvf"),
                                  QStringLiteral("setData"), QStringLiteral("data.csv"),
                                  QStringLiteral("setCommand"), QStringLiteral("printer"),
                                  QStringLiteral("DeviceName"), QString(), QStringLiteral("PDF"),
                                  out, QStringLiteral("printReport"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("File not found: ") + missing), 1)
        << run.err.toStdString();
    if (havePdfTools()) {
        ASSERT_EQ(pdfPages(out), 1);
        EXPECT_TRUE(pdfText(out, 1, 1).contains(QStringLiteral("FORM-B")));
    }
}

// Heights of the words of a PDF's first page, in their order (pdftotext -bbox).
std::vector<double> wordHeights(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                       "yMax=\"([0-9.]+)\">"));
    std::vector<double> heights;
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        heights.push_back(m.captured(2).toDouble() - m.captured(1).toDouble());
    }
    return heights;
}

// A single-line text shrunk to fit its box: the control lowers the height a
// unit a pass and stops at 10 units (32 and 10 units here), where the
// designer's print, as formtool draws it, takes 31 and 8.
TEST(Tavrinx7, TheControlShrinksTextByItsOwnRules)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("shrink"), dir));
    const QString form = dir.filePath(QStringLiteral("fit.qvf"));
    const QString data = dir.filePath(QStringLiteral("fit.csv"));
    const QString control = dir.filePath(QStringLiteral("control.pdf"));
    const HostRun run = tavrinx7({form, QStringLiteral("--data"), data, QStringLiteral("--pdf"),
                                  control});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString designer = dir.filePath(QStringLiteral("designer.pdf"));
    ASSERT_EQ(testsupport::RunFormtool(
                  {QStringLiteral("render"), form, designer, QStringLiteral("--data"), data})
                  .exitCode,
              0);
    // The words in the file's order: the 5 mm box's, then the 30 mm box's.
    const std::vector<double> ours = wordHeights(control);
    const std::vector<double> designed = wordHeights(designer);
    ASSERT_EQ(ours.size(), 2u);
    ASSERT_EQ(designed.size(), 2u);
    EXPECT_NEAR(ours[0] / designed[0], 10.0 / 8.0, 0.01);
    EXPECT_NEAR(ours[1] / designed[1], 32.0 / 31.0, 0.005);
}

// The control draws the records its data gave: none here, no sample cells.
TEST(Tavrinx7, DataWithoutRecordsPrintNoSampleCells)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("norecords"), dir));
    const QString out = dir.filePath(QStringLiteral("sticker.pdf"));
    const HostRun run = tavrinx7({dir.filePath(QStringLiteral("sticker.qvf")),
                                  QStringLiteral("--data"),
                                  dir.filePath(QStringLiteral("tagonly.csv")),
                                  QStringLiteral("--pdf"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(pdfText(out, 1, 1).contains(QStringLiteral("CELL")));
}

} // namespace

namespace {

const QString kSamples = testsupport::DataPath("/../../samples");

// Page `page` of a PDF file rasterised at `dpi`; null when that failed.
QImage pdfPage(const QString &pdf, int page, int dpi, const QTemporaryDir &dir)
{
    const QString stem =
        dir.filePath(QStringLiteral("page%1-%2").arg(page).arg(QFileInfo(pdf).baseName()));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                   QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    process.waitForFinished(60000);
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The rows of a page where a rule runs across the table: a quarter of the
// page's width dark, consecutive rows counted once.
QList<int> ruleRows(const QImage &page)
{
    QList<int> rows;
    bool previous = false;
    for (int y = 0; y < page.height(); ++y) {
        const uchar *line = page.constScanLine(y);
        int dark = 0;
        for (int x = 0; x < page.width(); ++x)
            dark += line[x] < 128 ? 1 : 0;
        const bool rule = dark > page.width() / 4;
        if (rule && !previous)
            rows << y;
        previous = rule;
    }
    return rows;
}

struct WordBox {
    int page = 0;
    double top = 0, left = 0, bottom = 0, right = 0;  // points
};

// Where pdftotext finds each word that begins with `prefix`, all pages.
QMultiMap<QString, WordBox> wordBoxes(const QString &pdf, const QString &prefix)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                   QStringLiteral("-")});
    process.waitForFinished(60000);
    QMultiMap<QString, WordBox> boxes;
    QXmlStreamReader xml(process.readAllStandardOutput());
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const auto a = xml.attributes();
            const auto at = [&a](const char *name) {
                return a.value(QString::fromLatin1(name)).toDouble();
            };
            const WordBox box{page, at("yMin"), at("xMin"), at("yMax"), at("xMax")};
            const QString text = xml.readElementText();
            if (text.startsWith(prefix))
                boxes.insert(text, box);
        }
    }
    return boxes;
}

} // namespace

namespace {

// The README's main job as a user runs it: invoice.qvf in `home` filled from
// invoice.csv through the control into a three-page PDF. Every item code is
// found once, and shows: ink inside its box on the rasterised page (a white
// fill over the rows leaves the text readable but the page blank). Page 2
// carries the same rules in the control's PDF, formtool's printed PDF and
// formtool's PNG.
void expectMainJobShowsEveryRow(const QString &home)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("invoice.pdf"));
    const HostRun run = tavrinx7({QStringLiteral("SetHomePath"), home, QStringLiteral("open"),
                                  QStringLiteral("invoice.qvf"), QStringLiteral("setData"),
                                  QStringLiteral("invoice.csv"), QStringLiteral("setCommand"),
                                  QStringLiteral("printer"), QStringLiteral("DeviceName"),
                                  QString(), QStringLiteral("PDF"), out,
                                  QStringLiteral("printReport"), QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(pdfPages(out), 3);

    constexpr int kDpi = 100;
    const QMultiMap<QString, WordBox> codes = wordBoxes(out, QStringLiteral("A-0"));
    std::map<int, QImage> pages;
    for (int p = 1; p <= 3; ++p) {
        pages[p] = pdfPage(out, p, kDpi, dir);
        ASSERT_FALSE(pages[p].isNull()) << p;
    }
    std::map<int, int> perPage;
    for (int i = 1; i <= 110; ++i) {
        const QString code = QStringLiteral("A-%1").arg(i, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(codes.count(code), 1) << code.toStdString();
        const WordBox box = codes.value(code);
        ++perPage[box.page];
        const QImage &page = pages[box.page];
        int dark = 0;
        for (int y = int(box.top * kDpi / 72); y <= int(box.bottom * kDpi / 72); ++y)
            for (int x = int(box.left * kDpi / 72); x <= int(box.right * kDpi / 72); ++x)
                dark += page.valid(x, y) && page.constScanLine(y)[x] < 128 ? 1 : 0;
        EXPECT_GT(dark, 10) << code.toStdString() << " on page " << box.page
                            << " is covered";
    }
    EXPECT_GT(perPage[2], 40) << "page 2 is a full page of rows";
    EXPECT_GT(perPage[3], 0);

    // Page 2 as printed to PDF and as an image: the same rules, within a pixel
    // or two.
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    QProcess print;
    print.start(testsupport::ToolPath("/formtool"),
                {QStringLiteral("print"), home + QStringLiteral("/invoice.qvf"),
                 QStringLiteral("--data"), home + QStringLiteral("/invoice.csv"),
                 QStringLiteral("--pdf"), printed});
    ASSERT_TRUE(print.waitForFinished(120000));
    ASSERT_EQ(print.exitCode(), 0) << print.readAllStandardError().toStdString();
    const QString png = dir.filePath(QStringLiteral("page2.png"));
    QProcess render;
    render.start(testsupport::ToolPath("/formtool"),
                 {QStringLiteral("render"), home + QStringLiteral("/invoice.qvf"), png,
                  QStringLiteral("--data"), home + QStringLiteral("/invoice.csv"),
                  QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--dpi"),
                  QString::number(kDpi)});
    ASSERT_TRUE(render.waitForFinished(120000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QList<int> control = ruleRows(pages[2]);
    EXPECT_GT(control.size(), perPage[2]) << "a rule under every row";
    for (const QImage &other : {pdfPage(printed, 2, kDpi, dir),
                                QImage(png).convertToFormat(QImage::Format_Grayscale8)}) {
        const QList<int> rules = ruleRows(other);
        ASSERT_EQ(rules.size(), control.size());
        for (qsizetype i = 0; i < rules.size(); ++i)
            EXPECT_NEAR(rules[i], control[i], 2) << "rule " << i;
    }
}

} // namespace

TEST(Tavrinx7, ReadmeMainJobShowsEveryRowOnEveryPage)
{
    if (!havePdfTools() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "qpdf, pdftotext and pdftoppm are not installed";
    expectMainJobShowsEveryRow(kSamples);
}

// The earlier sample invoice, whose table's rules met a white brush left
// selected by its texts, with the same data.
TEST(Tavrinx7, EarlierSampleInvoiceShowsEveryRowOnEveryPage)
{
    if (!havePdfTools() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "qpdf, pdftotext and pdftoppm are not installed";
    QTemporaryDir home;
    ASSERT_TRUE(QFile::copy(kData + QStringLiteral("/invoice.qvf"),
                            home.filePath(QStringLiteral("invoice.qvf"))));
    ASSERT_TRUE(QFile::copy(kSamples + QStringLiteral("/invoice.csv"),
                            home.filePath(QStringLiteral("invoice.csv"))));
    expectMainJobShowsEveryRow(home.path());
}

// The wizard's invoice over three invoices (tests/data/run/invoice), a page
// break at each new invoice number, printed to PDF by the control: each page
// names its own invoice and customer above the table.
TEST(Tavrinx7, EachInvoicePageNamesItsOwnCustomer)
{
    if (!havePdfTools())
        GTEST_SKIP() << "qpdf and pdftotext are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("invoice"), dir));
    const QString out = dir.filePath(QStringLiteral("invoice.pdf"));
    const HostRun run =
        tavrinx7({dir.filePath(QStringLiteral("invoice.qvf")), QStringLiteral("--data"),
                  dir.filePath(QStringLiteral("invoice.csv")), QStringLiteral("--pdf"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(pdfPages(out), 4);
    const QString customers[] = {QStringLiteral("株式会社さくら設計事務所"),
                                 QStringLiteral("有限会社かもめ工務店"),
                                 QStringLiteral("青葉法律事務所")};
    const int customerOfPage[] = {0, 1, 1, 2};
    for (int page = 1; page <= 4; ++page) {
        const QString text = pdfText(out, page, page).remove(u' ');
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(text.count(customers[c]), c == customerOfPage[page - 1] ? 3 : 0)
                << "page " << page << ": " << customers[c].toStdString();
    }
}
