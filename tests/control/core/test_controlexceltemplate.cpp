// The control's Excel template output: the template from the form's folder
// or web address and name, the data lines as rows of the chosen sheet, the
// workbook read back by a reader of its own; the sheet number 0, a save that
// fails, and the names that must stay inside their folders.

#include "control/core/imagefetcher.h"
#include "control/core/tavrinxctrl.h"
#include "output/excel/excelbackend.h"
#include "platform/codepage.h"
#include "tests/output/excel/templatefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "guiapp.h"
#include "tests/support/testpaths.h"

namespace control {
// Drives the control's Excel button end to end against template workbooks built on the fly. A run
// writes template, form and data into a temporary folder, opens the form and reads the data
// through `Invoke`, then replaces the save dialog with a recorder. The tests call `OnExcelButton`
// and judge it by the names proposed, the messages shown and the files left in the output folder;
// one reads the cells back with openpyxl. The two functions declared here are also tested
// directly, on paths alone.
QString TemplateLocation(const QString &folder, const QString &templateName);
QString WithoutExtension(const QString &path);
}

namespace {

// A started control over a copy of the template form whose template folder
// is a temporary one, its data read (the first line skipped by the form).
struct TemplateRun {
    // Declared before the control, so it is destroyed after it: the folder outlives the control
    // that works in it.
    QTemporaryDir dir;
    CTavrinXCtrl c;
    // The names proposed to the save dialog, in order; empty means the run ended before asking.
    QStringList asked;
    // The dialog's reply. Null, the initial state, accepts the proposed name; a test sets a path
    // to choose another file.
    QString answer;
    // Needs `GuiAppTest`'s application. `sheet` is text because it is pasted into the form, and an
    // empty `folder` means the local `tmpl` folder. The form must be complete on disk before
    // `open`, and `open` must come before `setData`.
    explicit TemplateRun(const QString &templateName = QStringLiteral("請求書.xlsx"),
                         const QString &sheet = QStringLiteral("2"),
                         const QString &folder = QString())
    {
        excel::RegisterExcelOutput();
        QDir(dir.path()).mkpath(QStringLiteral("tmpl"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
        // Written locally even when the form names a web folder; the fetch test serves its bytes
        // from here.
        QFile t(dir.filePath(QStringLiteral("tmpl/") + templateName));
        EXPECT_TRUE(t.open(QIODevice::WriteOnly));
        // A name ending in "m", such as `book.xltm`, asks for the macro variant of the template.
        t.write(templatefixture::makeTemplate(templateName.endsWith(QLatin1String("m"))));
        t.close();
        QFile in(testsupport::DataPath("/forms/exceltemplate.txt"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString form = QString::fromUtf8(in.readAll());
        form.replace(QStringLiteral("/work/out"),
                     folder.isEmpty() ? dir.filePath(QStringLiteral("tmpl")) : folder);
        // The search text includes the blank before the name, so the blank goes too and the form
        // holds exactly `templateName`.
        form.replace(QStringLiteral(" 請求書.xlsx"), templateName);
        form.replace(QStringLiteral("$XslTmpSheetIdx,2"), QStringLiteral("$XslTmpSheetIdx,") + sheet);
        // Form files are CP932 with CR LF; the fixture holds the section only.
        form += QStringLiteral("\n@PaperSize\nA4,0,2970,2100,0\n");
        // Comes after the append so that the added section gets CR LF as well.
        form.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QFile out(dir.filePath(QStringLiteral("bill.qvf")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(platform::encodeText(form, platform::TextCode::ShiftJis));
        out.close();
        QFile data(dir.filePath(QStringLiteral("bill.csv")));
        EXPECT_TRUE(data.open(QIODevice::WriteOnly));
        // Three lines, of which the form skips the first: the second becomes row 1 and the third
        // row 2. The quoted comma must stay in one cell, and the ampersand must survive the
        // workbook's XML.
        data.write("head,skipped\n品名,数量,\"a,b\"\nA&B,2,3\n");
        data.close();
        c.Start();
        // Output goes to a folder apart from the templates, so a test can check for written files
        // without meeting the template.
        c.m_strAllowedOutputFolder = dir.filePath(QStringLiteral("out"));
        c.Invoke(QStringLiteral("SetHomePath"), {dir.path()});
        EXPECT_TRUE(c.Invoke(QStringLiteral("open"), {QStringLiteral("bill.qvf")}).toBool())
            << c.m_shownMessages.join(u'\n').toStdString();
        EXPECT_TRUE(c.Invoke(QStringLiteral("setData"), {QStringLiteral("bill.csv")}).toBool())
            << c.m_shownMessages.join(u'\n').toStdString();
        // Captures `this`, so the run has to stay where it was constructed.
        c.m_excelSaveDialog = [this](const QString &proposed) {
            asked << proposed;
            return answer.isNull() ? proposed : answer;
        };
    }
};

// The cells of a sheet as "A1=value" lines, read by openpyxl.
QString cellsOf(const QString &path, int sheet)
{
    // The system's python holds openpyxl (scripts/install-deps.sh); a python
    // of the user's own earlier on PATH may not.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess p;
    // openpyxl's list counts from 0, hence `sheet - 1`: sheet 2 is read as `worksheets[1]`. Empty
    // cells are left out, and each value ends with a newline that callers can match to exclude
    // longer values.
    p.start(python,
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[int(sys.argv[2])]\n"
                            "for row in ws.iter_rows():\n"
                            "    for c in row:\n"
                            "        if c.value is not None: print(f'{c.coordinate}={c.value}')\n"),
             path, QString::number(sheet - 1)});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers one address with the bytes of a file.
class OneFileFetcher : public ImageFetcher
{
public:
    // The size argument is ignored. `body` is set only on success and `error` only on failure.
    bool fetch(const QString &url, qint64, QByteArray *body, QString *error) override
    {
        // Logged before the address is checked, so a request for a wrong address shows up in the
        // list too.
        urls << url;
        QFile f(file);
        if (url != address || !f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("404");
            return false;
        }
        *body = f.readAll();
        return true;
    }
    QString address, file;
    QStringList urls;
};

} // namespace

using ControlExcelTemplate = GuiAppTest;

TEST_F(ControlExcelTemplate, DataLinesFillTheTemplateSheetReadBack)
{
    TemplateRun run;
    ASSERT_TRUE(run.c.OnExcelButton()) << run.c.m_shownMessages.join(u'\n').toStdString();
    ASSERT_EQ(run.asked.size(), 1);
    // The proposed name is `bill`, as the form and data files are called, and not the template's
    // name.
    EXPECT_TRUE(run.asked[0].endsWith(QLatin1String("/out/bill.xlsx"))) << run.asked[0].toStdString();
    const QString saved = run.c.m_strLastWritten;
    EXPECT_TRUE(QFile::exists(saved));
    const QString cells = cellsOf(saved, 2);
    EXPECT_TRUE(cells.contains(QStringLiteral("A1=品名\n"))) << cells.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("C1=a,b\n"))) << cells.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("A2=A&B\n"))) << cells.toStdString();
    // The skipped first line must not reach the sheet.
    EXPECT_FALSE(cells.contains(QStringLiteral("head"))) << cells.toStdString();
}

TEST_F(ControlExcelTemplate, MacroTemplateGoesThroughTheXlsmSaveDialog)
{
    TemplateRun run(QStringLiteral("book.xltm"));
    ASSERT_TRUE(run.c.OnExcelButton()) << run.c.m_shownMessages.join(u'\n').toStdString();
    ASSERT_EQ(run.asked.size(), 1);
    EXPECT_TRUE(run.asked[0].endsWith(QLatin1String("/out/bill.xlsm"))) << run.asked[0].toStdString();
    EXPECT_TRUE(run.c.m_strLastWritten.endsWith(QLatin1String(".xlsm")));
}

// Sheet 0 must end the run before the dialog: the call returns false, no name is asked for and the
// output folder stays empty.
TEST_F(ControlExcelTemplate, SheetZeroWritesNothing)
{
    TemplateRun run(QStringLiteral("請求書.xlsx"), QStringLiteral("0"));
    EXPECT_FALSE(run.c.OnExcelButton());
    EXPECT_TRUE(QDir(run.dir.filePath(QStringLiteral("out"))).isEmpty());
    EXPECT_TRUE(run.asked.isEmpty());
}

TEST_F(ControlExcelTemplate, FailedSaveIsToldInTheControlsWords)
{
    TemplateRun run;
    // A folder in the way of the workbook: it cannot be written.
    QDir(run.dir.path()).mkpath(QStringLiteral("out/busy.xlsx"));
    // The dialog answers with a path that is already a directory, so opening it as a file for
    // writing fails.
    run.answer = run.dir.filePath(QStringLiteral("out/busy.xlsx"));
    EXPECT_FALSE(run.c.OnExcelButton());
    // Compares the whole list, so a second message would fail the test as well.
    EXPECT_EQ(run.c.m_shownMessages,
              QStringList{QStringLiteral("保存できません。EXCELファイルを使用中ではありませんか。")});
}

TEST_F(ControlExcelTemplate, NamesStayInsideTheirFolders)
{
    using control::TemplateLocation;
    // The slash between address and name appears once, whether or not the folder already ends in
    // one.
    EXPECT_EQ(TemplateLocation(QStringLiteral("https://h/t/"), QStringLiteral("a.xlsx")),
              QStringLiteral("https://h/t/a.xlsx"));
    EXPECT_EQ(TemplateLocation(QStringLiteral("http://h/t"), QStringLiteral("a.xlsx")),
              QStringLiteral("http://h/t/a.xlsx"));
    // Backslashes count as separators and only the last component is kept: `..\..\etc\a.xlsx`
    // becomes `a.xlsx`.
    EXPECT_EQ(TemplateLocation(QStringLiteral("/srv/t"), QStringLiteral("..\\..\\etc\\a.xlsx")),
              QStringLiteral("/srv/t/a.xlsx"));
    // A bare `..` leaves no usable file name, so the result is empty; so it is without a folder.
    // Qt treats null and empty strings as equal here.
    EXPECT_EQ(TemplateLocation(QStringLiteral("/srv/t"), QStringLiteral("..")), QString());
    EXPECT_EQ(TemplateLocation(QString(), QStringLiteral("a.xlsx")), QString());
    // Only the last component's extension is cut.
    EXPECT_EQ(control::WithoutExtension(QStringLiteral("/o/v1.2/bill.xlsx")),
              QStringLiteral("/o/v1.2/bill"));
    // The dot in `v1.2` belongs to a folder, so a name without an extension comes back unchanged.
    EXPECT_EQ(control::WithoutExtension(QStringLiteral("/o/v1.2/bill")),
              QStringLiteral("/o/v1.2/bill"));
    // A leading dot starts the name and does not mark an extension.
    EXPECT_EQ(control::WithoutExtension(QStringLiteral("/o/.hidden")), QStringLiteral("/o/.hidden"));
}

TEST_F(ControlExcelTemplate, FetchedMacroTemplateIsWrittenButNeverOpened)
{
    TemplateRun run(QStringLiteral("book.xltm"), QStringLiteral("2"),
                    QStringLiteral("https://forms.example/tmpl/"));
    auto fetcher = std::make_shared<OneFileFetcher>();
    // Must equal the form's folder plus the template name exactly, since the fetcher refuses other
    // addresses.
    fetcher->address = QStringLiteral("https://forms.example/tmpl/book.xltm");
    fetcher->file = run.dir.filePath(QStringLiteral("tmpl/book.xltm"));
    run.c.SetImageFetcher(fetcher);
    QStringList opened;
    run.c.m_openFile = [&opened](const QString &path) {
        opened << path;
        return true;
    };
    ASSERT_TRUE(run.c.OnExcelButton()) << run.c.m_shownMessages.join(u'\n').toStdString();
    // One request, for the joined address.
    EXPECT_EQ(fetcher->urls, QStringList{fetcher->address});
    EXPECT_TRUE(run.c.m_strLastWritten.endsWith(QLatin1String("/out/bill.xlsm")));
    EXPECT_TRUE(QFile::exists(run.c.m_strLastWritten));
    EXPECT_TRUE(opened.isEmpty());
    // The same template from a local folder is the user's own: opened.
    TemplateRun local(QStringLiteral("book.xltm"));
    local.c.m_openFile = [&opened](const QString &path) {
        opened << path;
        return true;
    };
    ASSERT_TRUE(local.c.OnExcelButton()) << local.c.m_shownMessages.join(u'\n').toStdString();
    // Both runs share `opened`, so this single entry also shows that the fetched workbook was not
    // added later.
    EXPECT_EQ(opened, QStringList{local.c.m_strLastWritten});
}

TEST_F(ControlExcelTemplate, AScriptsNameIsAskedWithTheTemplatesKind)
{
    TemplateRun run(QStringLiteral("book.xltm"));
    // The name ends in `.xlsx` although the template holds macros, and the test does not create
    // `v1.2`; the run has to change the extension and provide the folder.
    run.c.m_strExcelPath = run.dir.filePath(QStringLiteral("out/v1.2/mine.xlsx"));
    ASSERT_TRUE(run.c.OnExcelButton()) << run.c.m_shownMessages.join(u'\n').toStdString();
    // Asked once, in the folder holding a dot, with the macro kind.
    EXPECT_EQ(run.asked, QStringList{run.dir.filePath(QStringLiteral("out/v1.2/mine.xlsm"))});
    EXPECT_TRUE(QFile::exists(run.dir.filePath(QStringLiteral("out/v1.2/mine.xlsm"))));
}
