// An Excel template form from the control's toolbar: the output dialog's
// Excel button fills the form's macro template through the xlsm save
// dialog; a save that fails is told and brings the output dialog back.

#include "control/window/controldialogs.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "tests/control/window/windowhost.h"
#include "tests/output/excel/templatefixture.h"
#include "tests/output/excel/xlstesting.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The output dialog answers "エクセルファイル出力" once per click; the save
// dialog answers the path the test gives.
class TemplateScript : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    int ShowOutput(QWidget *, const FileOutButtons &b, const StickerChoice &) override
    {
        excel = b.excel;
        return ++outputs == 1 ? kOutputExcelRequested : 0;
    }
    bool EditExcelOutput(QWidget *, EXCELRUNINFO &, int, int, bool, const QString &) override
    {
        ++excelDialogs;  // a template form has no Excel dialog
        return false;
    }
    QString AskSavePath(QWidget *, const SaveRequest &request) override
    {
        requests.push_back(request);
        return savePath;
    }
    void OpenWrittenFile(const QString &path) override { opened << path; }
    QStringList messages, opened;
    std::vector<SaveRequest> requests;
    bool excel = false;
    int outputs = 0;
    int excelDialogs = 0;
    QString savePath;
};

// The invoice as an Excel template form over the template `name` in tmpl/
// (written with `bytes` unless they are empty), its data going to sheet
// `sheet`, shown.
void showTemplateForm(FixtureWindowHost<TemplateScript> &host, const QByteArray &name,
                      const QByteArray &bytes, const QByteArray &sheet)
{
    QDir(host.dir.path()).mkpath(QStringLiteral("tmpl"));
    if (!bytes.isEmpty()) {
        QFile t(host.dir.filePath(QStringLiteral("tmpl/") + QString::fromUtf8(name)));
        EXPECT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(bytes);
    }
    QFile in(host.dir.filePath(QStringLiteral("invoice.qvf")));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray form = in.readAll();
    in.close();
    form += "\r\n@ExcelConvInfo\r\n1,0,0,0,0,0,0,0,0,0,0,0\r\n\r\n@ExcelTenplCtrlForm\r\n"
            "$m_ExcelTmpName," + name + "\r\n$XslTmpOperatPath,"
            + host.dir.filePath(QStringLiteral("tmpl")).toUtf8()
            + "\r\n$XslTmpSheetIdx," + sheet + "\r\n\r\n";
    EXPECT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
    in.write(form);
    in.close();
    QSignalSpy shown(host.control, &TavrinXWidget::firstPageShown);
    TavrinX7 &c = host.control->control();
    c.Invoke(QStringLiteral("SetHomePath"), {host.dir.path()});
    c.Invoke(QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    c.Invoke(QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
    c.Invoke(QStringLiteral("printReport"), {0});
    host.window->show();
    EXPECT_TRUE(shown.wait(15000));
}

// The invoice over a macro template, shown.
void showTemplateForm(FixtureWindowHost<TemplateScript> &host)
{
    showTemplateForm(host, "book.xltm", templatefixture::makeTemplate(true), "2");
}

} // namespace

TEST(ExcelTemplateWindow, TheExcelButtonFillsTheMacroTemplate)
{
    FixtureWindowHost<TemplateScript> host;
    showTemplateForm(host);
    TavrinX7 &c = host.control->control();

    // A folder in the way of the workbook: told once, the output dialog
    // comes back (and is closed).
    QDir(host.dir.path()).mkpath(QStringLiteral("busy.xlsm"));
    host.dialogs.savePath = host.dir.filePath(QStringLiteral("busy.xlsm"));
    QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
    EXPECT_TRUE(host.dialogs.excel);
    EXPECT_EQ(host.dialogs.outputs, 2);
    EXPECT_EQ(host.dialogs.excelDialogs, 0);
    EXPECT_EQ(host.dialogs.messages,
              QStringList{QStringLiteral("保存できません。EXCELファイルを使用中ではありませんか。")});
    ASSERT_EQ(host.dialogs.requests.size(), 1u);
    EXPECT_EQ(host.dialogs.requests[0].suffix, QStringLiteral("xlsm"));
    EXPECT_TRUE(host.dialogs.requests[0].filter.contains(QStringLiteral("*.xlsm")));
    EXPECT_TRUE(host.dialogs.requests[0].proposed.endsWith(QStringLiteral(".xlsm")))
        << host.dialogs.requests[0].proposed.toStdString();

    // Written under the name chosen, the kind kept, the user's file opened.
    host.dialogs.messages.clear();
    host.dialogs.outputs = 0;
    host.dialogs.savePath = host.dir.filePath(QStringLiteral("done.xlsm"));
    QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
    EXPECT_EQ(host.dialogs.outputs, 1);
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(host.dialogs.savePath).isFile());
    EXPECT_EQ(c.LastWritten(), host.dialogs.savePath);
    EXPECT_EQ(host.dialogs.opened, QStringList{host.dialogs.savePath});
}

// A script's Excel output of the same form goes through the output dispatcher
// as the window's does: the template is filled (a macro workbook), not an
// empty ordinary one.
TEST(ExcelTemplateWindow, AScriptsExcelOutputFillsTheTemplateToo)
{
    FixtureWindowHost<TemplateScript> host;
    showTemplateForm(host);
    TavrinX7 &c = host.control->control();
    const QString path = host.dir.filePath(QStringLiteral("script.xlsm"));
    // The window's save dialog confirms the macro workbook's name.
    host.dialogs.savePath = path;
    ASSERT_TRUE(c.Invoke(QStringLiteral("setCommand"),
                         {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                          QStringLiteral("EXCEL"), path})
                    .toBool());
    EXPECT_TRUE(c.Invoke(QStringLiteral("printReport"), {2}).toBool())
        << host.dialogs.messages.join(u'\n').toStdString();
    const QString written = c.LastWritten();
    ASSERT_FALSE(written.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
    const xlstesting::ZipContents zip = xlstesting::readZip(file.readAll());
    EXPECT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    EXPECT_TRUE(zip.bytes.count(QStringLiteral("xl/vbaProject.bin")))
        << written.toStdString();
}

struct BadTemplateCase {
    const char *name;
    QByteArray templateName;
    QByteArray bytes;  // empty: no file
    QByteArray sheet;
    const char *message;  // %1: the template folder
};

// A template that is not there, is no workbook or is of no template kind is
// told in Japanese, naming it as the form does; so is a sheet index that
// names no sheet. Nothing is asked, nothing written, the output dialog comes
// back.
TEST(ExcelTemplateWindow, ABadTemplateIsToldInJapanese)
{
    const BadTemplateCase cases[] = {
        {"missing", "book.xltm", {}, "2", "[%1/book.xltm]EXCELテンプレートが読めません"},
        {"no workbook", "book.xltm", "not a zip package", "2",
         "[%1/book.xltm]EXCELテンプレートが読めません"},
        {"no template kind", "book.xls", templatefixture::makeTemplate(false), "2",
         "[%1/book.xls]EXCELテンプレートが読めません"},
        {"sheet 0", "book.xltm", templatefixture::makeTemplate(true), "0",
         "[出力ｼｰﾄｲﾝﾃﾞｯｸｽ：0]の指定が正しくありません。"},
    };
    for (const BadTemplateCase &c : cases) {
        SCOPED_TRACE(c.name);
        FixtureWindowHost<TemplateScript> host;
        showTemplateForm(host, c.templateName, c.bytes, c.sheet);
        host.dialogs.savePath = host.dir.filePath(QStringLiteral("out.xlsm"));
        QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
        EXPECT_TRUE(host.dialogs.excel);
        EXPECT_EQ(host.dialogs.outputs, 2);
        EXPECT_EQ(host.dialogs.messages,
                  QStringList{QString::fromUtf8(c.message)
                                  .arg(host.dir.filePath(QStringLiteral("tmpl")))});
        EXPECT_TRUE(host.dialogs.requests.empty());
        EXPECT_FALSE(QFile::exists(host.dialogs.savePath));
    }
}
