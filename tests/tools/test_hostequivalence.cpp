// Every host gives the same pages: one form and its data run through formtool
// (PDF, PNG, HTML, workbook, print into PDF) and through the control's host
// tavrinx7 (PDF, workbook), and each page's text and the page count compared
// with formtool's PDF. Hosts that once replayed the engine's run by hand
// drifted apart on exactly such forms.

#include "platform/codepage.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

using testsupport::RunFormtool;

struct FormRow {
    const char *name;
    const char *form;   // under tests/data: form text (UTF-8 or Shift-JIS)
    const char *data;   // under tests/data
    int pages;          // the run's pages
    std::vector<const char *> children;  // child forms beside a control form
    bool workbook;      // the form writes a workbook (not a control form)
};

const FormRow kForms[] = {
    {"TableOverTwoPages", "control/invoice.qvf", "control/invoice.csv", 2, {}, true},
    {"StickerSheet", "hosts/sticker.txt", "hosts/sticker.csv", 2, {}, true},
    {"LadderWithGroupTotals", "hosts/ladder-groups.txt", "hosts/ladder-groups.csv", 2, {},
     true},
    {"CrossTableOverColumnPages", "crosstable/cross.qvf", "crosstable/cross.csv", 4, {}, true},
    {"SwitchControlForm", "hosts/switch.txt", "hosts/switch.csv", 3,
     {"hosts/switch-a.txt:a.qvf", "hosts/switch-b.txt:b.qvf"}, false},
};

struct ProcessRun {
    int exitCode = -1;
    QString output;
};

ProcessRun run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProcessRun result;
    if (!process.waitForFinished(120000))
        return result;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput())
                    + QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString tool(const char *name)
{
    return testsupport::ToolPath("/") + QString::fromLatin1(name);
}

// The characters of a text, counted: hosts may order a line's runs
// differently, and a text reader may split a run whose glyphs are spaced out.
std::map<QChar, int> characters(const QString &text)
{
    std::map<QChar, int> counted;
    for (const QChar c : text) {
        if (!c.isSpace())
            ++counted[c];
    }
    return counted;
}

// What one count holds beyond the other, as text.
QString beyond(const std::map<QChar, int> &a, const std::map<QChar, int> &b)
{
    QString extra;
    for (const auto &[c, count] : a) {
        const auto other = b.find(c);
        const int more = count - (other == b.end() ? 0 : other->second);
        if (more > 0)
            extra += more > 1 ? QStringLiteral("%1×%2 ").arg(c).arg(more) : QString(c) + u' ';
    }
    return extra;
}

int pdfPages(const QString &pdf)
{
    const ProcessRun info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.output);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Each page's characters, read in one run: the reader ends every page with a
// form feed.
std::vector<std::map<QChar, int>> pdfPageTexts(const QString &pdf)
{
    const ProcessRun read = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QStringList texts = read.output.split(u'\f');
    texts.removeLast();  // after the last page's form feed
    std::vector<std::map<QChar, int>> pages;
    for (const QString &text : texts)
        pages.push_back(characters(text));
    return pages;
}

// Every cell text of every sheet of each workbook, in one interpreter (its
// start costs most of a second); empty texts when openpyxl cannot read them.
QStringList workbookTexts(const QStringList &workbooks)
{
    const ProcessRun read = run(QStringLiteral("/usr/bin/python3"),
                                QStringList{QStringLiteral("-c"), QStringLiteral(R"py(
import sys, openpyxl
for path in sys.argv[1:]:
    for ws in openpyxl.load_workbook(path).worksheets:
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is not None:
                    print(cell.value)
    print("\f", end="")
)py")} + workbooks);
    QStringList texts = read.output.split(u'\f');
    if (read.exitCode != 0 || texts.size() != workbooks.size() + 1)
        return QStringList(workbooks.size(), QString());
    texts.removeLast();
    return texts;
}

// Asked once per program: the import alone costs most of a second.
bool haveWorkbookReader()
{
    static const bool present = run(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"), QStringLiteral("import openpyxl")})
                                    .exitCode == 0;
    return present;
}

// A form text as UTF-8, whichever code the fixture was written in; normal
// forms get Excel output settings so that the control writes a workbook too.
QString formText(const QString &path, bool workbook)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    QString text = platform::isValidIn(bytes, platform::TextCode::Utf8)
                       ? QString::fromUtf8(bytes)
                       : platform::decodeText(bytes, platform::TextCode::ShiftJis);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (workbook && !text.contains(QStringLiteral("@ExcelConvInfo"))) {
        const qsizetype end = text.indexOf(QStringLiteral("\n\n"));
        text.insert(end < 0 ? text.size() : end + 2,
                    QStringLiteral("@ExcelConvInfo\n1,0,0,0,0,0,0,0,0,0,0,0\n\n"));
    }
    return text;
}

bool packForm(const QString &from, const QString &to, bool workbook)
{
    const QString text = formText(from, workbook);
    const QString utf8 = to + QStringLiteral(".txt");
    QFile out(utf8);
    if (text.isEmpty() || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.toUtf8());
    out.close();
    return RunFormtool({QStringLiteral("pack"), utf8, to}).exitCode == 0;
}

class HostEquivalence : public ::testing::TestWithParam<FormRow>
{
protected:
    void SetUp() override
    {
        const FormRow &row = GetParam();
        folder = testsupport::OutputPath("/hosts/") + QString::fromLatin1(row.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        form = folder + QStringLiteral("/form.qvf");
        data = folder + QStringLiteral("/data.csv");
        ASSERT_TRUE(packForm(testsupport::DataPath("/") + QString::fromLatin1(row.form),
                             form, row.workbook));
        for (const char *child : row.children) {
            const QStringList parts = QString::fromLatin1(child).split(u':');
            ASSERT_TRUE(packForm(testsupport::DataPath("/") + parts[0],
                                 folder + u'/' + parts[1], false));
        }
        ASSERT_TRUE(QFile::copy(testsupport::DataPath("/") + QString::fromLatin1(row.data),
                                data));
    }

    QString out(const char *name) const { return folder + u'/' + QString::fromLatin1(name); }

    // formtool's PDF of the run: the pages every other host is held against.
    void reference()
    {
        const ProcessRun made = run(tool("formtool"), {QStringLiteral("render"), form,
                                                out("formtool.pdf"), QStringLiteral("--data"),
                                                data});
        ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
        ASSERT_EQ(pdfPages(out("formtool.pdf")), GetParam().pages);
        pages = pdfPageTexts(out("formtool.pdf"));
        ASSERT_EQ(int(pages.size()), GetParam().pages);
    }

    // The control's host, as a page's script calls it.
    ProcessRun control(const QString &device, const QString &path) const
    {
        return run(tool("tavrinx7"),
                   {QStringLiteral("SetHomePath"), folder, QStringLiteral("open"),
                    QStringLiteral("form.qvf"), QStringLiteral("setData"),
                    QStringLiteral("data.csv"), QStringLiteral("setCommand"),
                    QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(), device,
                    path, QStringLiteral("printReport"), QStringLiteral("2"),
                    QStringLiteral("--output-folder"), folder});
    }

    // The first `count` pages of the run (all by default) in `pdf`, and no more.
    void expectSamePages(const QString &pdf, const char *host, int count = -1) const
    {
        if (count < 0)
            count = int(pages.size());
        ASSERT_EQ(pdfPages(pdf), count) << host;
        const auto texts = pdfPageTexts(pdf);
        ASSERT_EQ(int(texts.size()), count) << host;
        for (int page = 1; page <= count; ++page) {
            const auto &seen = texts[size_t(page - 1)];
            const auto &expected = pages[size_t(page - 1)];
            EXPECT_EQ(seen, expected)
                << host << ", page " << page << ": only here: "
                << beyond(seen, expected).toStdString()
                << "; only in formtool's PDF: " << beyond(expected, seen).toStdString();
        }
    }

    QString folder, form, data;
    std::vector<std::map<QChar, int>> pages;
};

TEST_P(HostEquivalence, EveryHostDrawsThePagesOfFormtoolsPdf)
{
    ASSERT_NO_FATAL_FAILURE(reference());
    const FormRow &row = GetParam();

    const ProcessRun pdf = control(QStringLiteral("PDF"), out("tavrinx7.pdf"));
    ASSERT_EQ(pdf.exitCode, 0) << pdf.output.toStdString();
    expectSamePages(out("tavrinx7.pdf"), "tavrinx7 PDF");

    // The print run prints every page, a switch form's children included.
    const ProcessRun print = run(tool("formtool"), {QStringLiteral("print"), form,
                                             QStringLiteral("--data"), data,
                                             QStringLiteral("--pdf"), out("print.pdf")});
    ASSERT_EQ(print.exitCode, 0) << print.output.toStdString();
    expectSamePages(out("print.pdf"), "formtool print --pdf");

    // The PNG pages: the run's page count, and a drawn page for each.
    for (int page = 1; page <= row.pages; ++page) {
        const QString png = out("page.png");
        const ProcessRun made = run(tool("formtool"), {QStringLiteral("render"), form, png,
                                                QStringLiteral("--data"), data,
                                                QStringLiteral("--page"),
                                                QString::number(page), QStringLiteral("--dpi"),
                                                QStringLiteral("100")});
        ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
        EXPECT_TRUE(made.output.contains(QStringLiteral("pages: %1").arg(row.pages)))
            << made.output.toStdString();
        const QImage image(png);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 20) << "PNG page " << page << " is blank";
    }

    // The HTML page: one section per page of the run.
    const ProcessRun html = run(tool("formtool"), {QStringLiteral("render"), form, out("page.html"),
                                            QStringLiteral("--data"), data});
    ASSERT_EQ(html.exitCode, 0) << html.output.toStdString();
    QFile page(out("page/page.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("<div class=\"section[ \"]"))),
              row.pages);

    if (!row.workbook)
        return;
    // The workbook: formtool's and the control's hold the same cell texts.
    const ProcessRun xlsx = run(tool("formtool"), {QStringLiteral("render"), form,
                                            out("formtool.xlsx"), QStringLiteral("--data"),
                                            data});
    ASSERT_EQ(xlsx.exitCode, 0) << xlsx.output.toStdString();
    const ProcessRun controlXlsx = control(QStringLiteral("EXCEL"), out("tavrinx7.xlsx"));
    ASSERT_EQ(controlXlsx.exitCode, 0) << controlXlsx.output.toStdString();
    if (!haveWorkbookReader())
        GTEST_SKIP() << "python3 with openpyxl is not installed: workbooks not compared";
    const QStringList texts = workbookTexts({out("formtool.xlsx"), out("tavrinx7.xlsx")});
    const QString &fromTool = texts[0];
    ASSERT_FALSE(fromTool.trimmed().isEmpty());
    EXPECT_EQ(characters(texts[1]), characters(fromTool));
}

INSTANTIATE_TEST_SUITE_P(Forms, HostEquivalence, ::testing::ValuesIn(kForms),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
