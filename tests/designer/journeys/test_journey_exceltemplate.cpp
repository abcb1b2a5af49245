// A user binds an Excel-template form to its template on the designer's main
// window: a double click on the canvas opens the template dialog, the sheet
// is picked from the template beside the form, the production path typed,
// OK marks the form changed; the form is saved and read back with formtool.
// Then clipboard text is pasted on an ordinary form after the cell size
// question, which Cancel answers with nothing pasted.

#include "tests/designer/journeys/journey.h"

#include "tests/output/excel/templatefixture.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"
#include "ui/excel/exceldialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace journey;

TEST(Journey, ExcelTemplateFormBoundToItsSheetAndSaved)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("invoice.qvf"));
    {
        QFile fixture(testsupport::DataPath("/forms/exceltemplate.txt"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        ASSERT_TRUE(WriteFormText(form, QString::fromUtf8(fixture.readAll())));
    }
    // The copy of the template beside the form, as an earlier browse made it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("TestData/ExcelTemplate")));
    {
        QFile copy(dir.filePath(QStringLiteral("TestData/ExcelTemplate/invoice.xlsx")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(templatefixture::makeTemplate(false));
    }
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);

    QStringList sheets;
    modals.work = [&](QDialog &dialog) {
        auto *excel = qobject_cast<CExcelTempDlg *>(&dialog);
        if (!excel)
            return false;
        EXPECT_EQ(excel->nameEdit()->text(), QStringLiteral("請求書.xlsx"));
        EXPECT_EQ(excel->sheetCombo()->currentText(), QStringLiteral("2"));
        excel->sheetCombo()->showPopup();
        excel->sheetCombo()->hidePopup();
        for (int i = 0; i < excel->sheetCombo()->count(); ++i)
            sheets << excel->sheetCombo()->itemText(i);
        excel->sheetCombo()->setCurrentIndex(1);
        excel->productionEdit()->setText(QStringLiteral("/srv/templates/invoice.xlsx"));
        excel->accept();
        return true;
    };
    d.doubleClick(400, -400);
    modals.work = nullptr;
    EXPECT_EQ(sheets, QStringList({QStringLiteral("1 : 売上"), QStringLiteral("2 : Data"),
                                   QStringLiteral("3 : 集計")}));
    EXPECT_TRUE(d.app->document()->isModified());

    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    const QString text = dir.filePath(QStringLiteral("invoice.txt"));
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("unpack"), form, text}).exitCode, 0);
    QFile unpacked(text);
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(unpacked.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("2 : Data"))) << qPrintable(written);
    EXPECT_TRUE(written.contains(QStringLiteral("/srv/templates/invoice.xlsx")));
}

TEST(Journey, ClipboardPasteAsksTheCellSize)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/../../samples/estimate.qvf"), form));
    QFile::setPermissions(form, QFile::ReadOwner | QFile::WriteOwner);
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    QGuiApplication::clipboard()->setText(QStringLiteral("品名\t数量\r\n"));
    const size_t before = d.objects().size();

    // Cancel (the watcher's default): nothing pasted.
    d.command(32864);
    EXPECT_EQ(d.objects().size(), before);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.back().title, QStringLiteral("エクセルからの貼付情報"));

    modals.work = [&](QDialog &dialog) {
        auto *sizes = qobject_cast<CExcelPastIni *>(&dialog);
        if (!sizes)
            return false;
        sizes->accept();
        return true;
    };
    d.command(32864);
    modals.work = nullptr;
    EXPECT_EQ(d.objects().size(), before + 2);
    EXPECT_TRUE(d.app->document()->isModified());
}

} // namespace
