// The Excel output of the control's window through its own dialogs: after
// the Excel dialog's OK the save dialog offers workbooks in the window's
// Japanese words, as the template's save dialog does.

#include "control/window/controldialogs.h"
#include "control/window/exceldialog.h"
#include "control/window/outputdialog.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "tests/control/window/windowhost.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window's own Excel and save dialogs; the output dialog answers
// "エクセルファイル出力" once.
class RealExcelDialogs : public WidgetDialogs
{
public:
    int ShowOutput(QWidget *, const FileOutButtons &, const StickerChoice &) override
    {
        return ++outputs == 1 ? kOutputExcelRequested : 0;
    }
    void ShowMessage(QWidget *, const QString &text) override { messages << text; }
    int outputs = 0;
    QStringList messages;
};

} // namespace

TEST(ExcelSave, TheSaveDialogOffersWorkbooksInJapanese)
{
    FixtureWindowHost<RealExcelDialogs> host;
    QFile in(host.dir.filePath(QStringLiteral("invoice.qvf")));
    ASSERT_TRUE(in.open(QIODevice::Append));
    in.write("\r\n@ExcelConvInfo\r\n1,50,50,20,10,100,100,0,0,0,0,0\r\n");
    in.close();
    ASSERT_TRUE(host.ShowInvoice());
    ASSERT_TRUE(host.control->control().ExcelOutputAllowed());

    // The Excel dialog's OK, then the save dialog read and cancelled, then
    // the Excel dialog (still open after the cancel) cancelled.
    QStringList filters;
    bool okClicked = false;
    {
        ModalAnswers answer([&](QWidget *modal) {
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                filters = files->nameFilters();
                files->reject();
            } else if (auto *excel = dynamic_cast<CExcelPrintDlg *>(modal)) {
                if (okClicked) {
                    excel->reject();
                    return;
                }
                okClicked = true;
                QMetaObject::invokeMethod(excel->button(3), &QPushButton::click,
                                          Qt::QueuedConnection);
            }
        });
        QTest::mouseClick(host.control->button(toolbar::kOutput), Qt::LeftButton);
    }
    EXPECT_TRUE(okClicked);
    EXPECT_EQ(filters.join(QStringLiteral(";;")).toStdString(),
              "EXCEL Files (*.xlsx);;All Files (*.*)");
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
}
