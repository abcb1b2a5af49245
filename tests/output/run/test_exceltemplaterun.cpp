// The Excel template output run: the template beside the form, the sheet
// text, the data lines as rows, the saved kind, and the refusals.

#include "output/run/exceltemplaterun.h"

#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/excel/excelbackend.h"
#include "tests/output/excel/templatefixture.h"
#include "tests/output/excel/xlstesting.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ExcelTemplateRun : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        excel::RegisterExcelOutput();
        QDir(m_dir.path()).mkpath(QStringLiteral("forms/TestData/ExcelTemplate"));
        writeTemplate(QStringLiteral("Order.xlsm"), true);
        writeTemplate(QStringLiteral("Order.xltx"), false);
        m_engine.m_doc.header.m_strFormPath = m_dir.filePath(QStringLiteral("forms/Order.qvf"));
        m_engine.m_doc.control.m_nCtrlFormType = 3;
        m_engine.m_doc.control.m_strExcelTmpName = QStringLiteral("請求.v2.xltx");
        m_engine.m_doc.control.m_strXslTmpSheetIdx = QStringLiteral("2: Data ");
        m_engine.RunState().controlFormLines = {QStringLiteral("品名,数量,\"a,b\""),
                                                QStringLiteral("A&B,2,3"),
                                                QStringLiteral("x,y")};
        m_host.chooseSavePath = [this](const QString &proposed) {
            m_proposed = proposed;
            return m_dir.filePath(QStringLiteral("out/") + proposed);
        };
        m_host.showMessage = [this](const QString &text) { m_messages << text; };
        m_host.openFile = [this](const QString &path) { m_opened << path; };
        QDir(m_dir.path()).mkpath(QStringLiteral("out"));
    }

    void writeTemplate(const QString &name, bool macro)
    {
        QFile f(m_dir.filePath(QStringLiteral("forms/TestData/ExcelTemplate/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(templatefixture::makeTemplate(macro));
    }

    int run(const QString &documentName)
    {
        CFDC device;
        return OutputExcelTemplate(m_engine, &device, documentName, m_host, &m_saved);
    }

    QTemporaryDir m_dir;
    CShowCtrl m_engine;
    ExcelRunHost m_host;
    QString m_proposed, m_saved;
    QStringList m_messages, m_opened;
};

TEST_F(ExcelTemplateRun, DataLinesFillTheChosenSheet)
{
    ASSERT_EQ(run(QStringLiteral("Order")), 1) << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(m_proposed, QStringLiteral("Order.xlsx"));
    EXPECT_EQ(m_saved, m_dir.filePath(QStringLiteral("out/Order.xlsx")));
    EXPECT_EQ(m_opened, QStringList{m_saved});
    QFile f(m_saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const xlstesting::ZipContents zip = xlstesting::readZip(f.readAll());
    ASSERT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    const QByteArray sheet = zip.bytes.at(QStringLiteral("xl/worksheets/sheet2.xml"));
    // Three lines, three rows from A1; a quoted comma stays in its field.
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:C3\"/>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<row r=\"3\"><c r=\"A3\" t=\"s\">"));
    EXPECT_FALSE(sheet.contains("r=\"C3\""));
    const QByteArray strings = zip.bytes.at(QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains("<t xml:space=\"preserve\">a,b</t>"));
}

TEST_F(ExcelTemplateRun, MacroTemplateIsSavedAsXlsmAndNotOpened)
{
    m_engine.m_doc.control.m_strExcelTmpName = QStringLiteral("book.xlsm");
    ASSERT_EQ(run(QStringLiteral("Order")), 1) << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(m_proposed, QStringLiteral("Order.xlsm"));
    EXPECT_TRUE(m_saved.endsWith(QLatin1String("Order.xlsm")));
    EXPECT_TRUE(QFile::exists(m_saved));
    EXPECT_TRUE(m_opened.isEmpty());
}

struct Refusal {
    const char *name;
    const char *document;
    const char *templateName;
    const char *sheetText;
    const char *says;
};

class ExcelTemplateRefusal : public ExcelTemplateRun,
                             public testing::WithParamInterface<Refusal>
{
};

TEST_P(ExcelTemplateRefusal, WritesNothingAndSaysWhy)
{
    const Refusal &r = GetParam();
    m_engine.m_doc.control.m_strExcelTmpName = QString::fromUtf8(r.templateName);
    m_engine.m_doc.control.m_strXslTmpSheetIdx = QString::fromUtf8(r.sheetText);
    EXPECT_EQ(run(QString::fromUtf8(r.document)), 0);
    EXPECT_TRUE(m_proposed.isEmpty());
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("out"))).isEmpty());
    EXPECT_TRUE(m_messages.join(u' ').contains(QString::fromUtf8(r.says)))
        << m_messages.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcelTemplateRefusal,
    testing::Values(
        Refusal{"EmptySheetText", "Order", "a.xltx", "", "no sheet number"},
        Refusal{"SheetTextStartsWithColon", "Order", "a.xltx", ":2", "no sheet number"},
        Refusal{"SheetNotInTemplate", "Order", "a.xltx", "9", "no sheet 9"},
        Refusal{"MissingTemplate", "Invoice", "a.xltx", "2", "not there"},
        Refusal{"UncPath", "\\\\host\\share\\Order", "a.xltx", "2", "TestData/ExcelTemplate"},
        Refusal{"DrivePath", "C:\\Order", "a.xltx", "2", "TestData/ExcelTemplate"},
        Refusal{"NotATemplateKind", "Order", "a.csv", "2", "not an Excel template"}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST_F(ExcelTemplateRun, LinkOutOfTheTemplateFolderIsRefused)
{
    QTemporaryDir outside;
    QFile f(outside.filePath(QStringLiteral("Secret.xltx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(templatefixture::makeTemplate(false));
    f.close();
    const QString inside = QStringLiteral("forms/TestData/ExcelTemplate/Secret.xltx");
    ASSERT_TRUE(QFile::link(f.fileName(), m_dir.filePath(inside)));
    EXPECT_EQ(run(QStringLiteral("Secret")), 0);
    EXPECT_TRUE(m_messages.join(u' ').contains(QLatin1String("outside")))
        << m_messages.join(u' ').toStdString();
}

struct PathCase {
    const char *name;
    const char *document;
    const char *templateName;
    const char *path;  // "" when refused
};

class TemplatePath : public testing::TestWithParam<PathCase> {};

TEST_P(TemplatePath, OneRuleForRunAndDialog)
{
    QString error;
    const QString path =
        TemplatePathFor(QStringLiteral("/forms"), QString::fromUtf8(GetParam().document),
                        QString::fromUtf8(GetParam().templateName), &error);
    EXPECT_EQ(path, QString::fromUtf8(GetParam().path));
    EXPECT_EQ(path.isEmpty(), !error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemplatePath,
    testing::Values(
        PathCase{"ExtensionOfTemplateName", "Order", "book.xlsm",
                 "/forms/TestData/ExcelTemplate/Order.xlsm"},
        PathCase{"LastDotCounts", "Order", "a.b.xltx", "/forms/TestData/ExcelTemplate/Order.xltx"},
        PathCase{"NoDotIsXlsx", "Order", "book", "/forms/TestData/ExcelTemplate/Order.xlsx"},
        PathCase{"FoldersDropped", "../../etc/Order", "book.xlsx",
                 "/forms/TestData/ExcelTemplate/Order.xlsx"},
        PathCase{"BackslashFoldersDropped", "sub\\Order", "book.xlsx",
                 "/forms/TestData/ExcelTemplate/Order.xlsx"},
        PathCase{"UncRefused", "\\\\server\\share\\t", "book.xlsx", ""},
        PathCase{"DriveRefused", "C:\\t", "book.xlsx", ""},
        PathCase{"DotDotRefused", "..", "book.xlsx", ""},
        PathCase{"OtherExtensionRefused", "Order", "book.ods", ""}),
    [](const auto &info) { return testsupport::RowName(info.param.name); });

TEST(TemplateSheetText, NumberAndName)
{
    EXPECT_EQ(TemplateSheetNumber(QStringLiteral("2: Data ")), 2);
    EXPECT_EQ(TemplateSheetName(QStringLiteral("2: Data ")), QStringLiteral("Data"));
    EXPECT_EQ(TemplateSheetNumber(QStringLiteral(":2")), 0);
    EXPECT_EQ(TemplateSheetName(QStringLiteral(":2")), QString());
    EXPECT_EQ(TemplateSheetNumber(QString()), 0);
    EXPECT_EQ(TemplateSheetNumber(QStringLiteral("12")), 12);
}

} // namespace
