// A new form as a user makes it in the real main window: Ctrl+N with the
// open form unchanged goes to the wizard, whose Finish (the wizard's result
// as the user chose it) builds the form from a data file; the form is saved
// in the work folder with its test data, the title takes its name, Ctrl+S
// saves it again, it reopens from its path, and a data file dropped on the
// canvas becomes its data.

#include "designer/app/samplelistdlg.h"
#include "designer/app/subpane.h"
#include "designer/wizard/wizardpages.h"
#include "designer/wizard/wizardsheet.h"
#include "designer/wizard/newformwizard.h"
#include "journey.h"
#include "ui/run/controlformdialogs.h"

#include <QDir>
#include <QMessageBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace journey;

const QByteArray kData = "品名,数量,単価\r\nりんご,3,100\r\n";

TEST(JourneyNewForm, CtrlNBuildsSavesAndReopensAFormFromData)
{
    QTemporaryDir work;
    QTemporaryDir outside;
    const QString start = QDir(work.path()).filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(WriteFormText(start, FormHead()));
    const QString data = QDir(outside.path()).filePath(QStringLiteral("売上.csv"));
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kData);
    }
    ModalWatcher modals;
    Designer d(start);
    ASSERT_TRUE(d.started);
    ASSERT_TRUE(d.view->formLoaded());

    // The wizard ends with Finish and these choices.
    int wizardRuns = 0;
    d.view->runWizard = [&](const wizard::NewFormWizardInput &input, NewFormRecord &r) {
        ++wizardRuns;
        EXPECT_EQ(input.workFolder, work.path());
        r.fileName = QStringLiteral("売上一覧.qvf");
        r.paperName = QStringLiteral("A4");
        r.paperSide1 = 2970;
        r.paperSide2 = 2100;
        r.dataFilePath = data;
        r.sampleLines = QString::fromUtf8(kData).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        r.layoutTitle = QStringLiteral("売上一覧");
        r.pageNumber = 1;
        r.tableTitle = 1;
        r.areaItems[1] = {GRPCSVDATA{0, 4, QStringLiteral("品名"), {}},
                          GRPCSVDATA{1, 2, QStringLiteral("数量"), {}},
                          GRPCSVDATA{2, 3, QStringLiteral("単価"), {}}};
        return NewFormRecord::kFinished;
    };
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_TRUE(modals.seen.empty());   // the unchanged form was not offered for saving

    const QString form = QDir(work.path()).filePath(QStringLiteral("売上一覧.qvf"));
    EXPECT_TRUE(QFileInfo(form).isFile());
    EXPECT_EQ(d.app->document()->formPath(), form);
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("売上一覧")));
    QFile inf(QDir(work.path()).filePath(QStringLiteral("TestData/売上一覧.inf")));
    ASSERT_TRUE(inf.open(QIODevice::ReadOnly));
    EXPECT_EQ(inf.readAll(), QByteArray("0,1\r\n"));
    EXPECT_TRUE(FindStatic(d.objects(), QStringLiteral("売上一覧")));
    // The folder pane lists the new form.
    EXPECT_TRUE(d.frame->folderPane()->formNames().contains(QStringLiteral("売上一覧")));

    // Ctrl+S saves it where it was made.
    QFile::remove(form);
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo(form).isFile());
    EXPECT_FALSE(d.app->document()->isModified());

    // Reopened from its path, it shows the same title.
    d.app->SetFormPath(start, true);
    QApplication::processEvents();
    EXPECT_FALSE(FindStatic(d.objects(), QStringLiteral("売上一覧")));
    d.app->SetFormPath(form, true);
    QApplication::processEvents();
    EXPECT_TRUE(FindStatic(d.objects(), QStringLiteral("売上一覧")));

    // A data file dropped on the canvas with the form open becomes its data.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(data)});
    QWidget *port = d.view->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &enter);
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &dropped);
    EXPECT_EQ(d.app->dataPath(), data);
    EXPECT_EQ(wizardRuns, 1);
}

// Ctrl+N, "既存フォームのコピー", "ﾌｧｲﾙ選択": the sample list shows the forms
// of "Template" in the work folder; the one picked is copied under the name
// typed on the first page and opens.
TEST(JourneyNewForm, TheTemplatePageCopiesASampleOfTheWorkFolder)
{
    QTemporaryDir work;
    const QString start = QDir(work.path()).filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(WriteFormText(start, FormHead()));
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("Template")));
    const QString samples = QDir(work.path()).filePath(QStringLiteral("Template"));
    ASSERT_TRUE(WriteFormText(QDir(samples).filePath(QStringLiteral("見本.rev.qvf")),
                              FormHead() + QStringLiteral("@Static\n\"見本の表題\",100,-100,900,-200,"
                                                          "0,0,0,0,1,0,4,0\n\n")));
    ASSERT_TRUE(WriteFormText(QDir(samples).filePath(QStringLiteral("白紙.qvf")), FormHead()));

    ModalWatcher modals;
    QStringList listed;
    enum { kNaming, kChoosing, kFinishing, kDone } stage = kNaming;
    bool clickPending = false;
    // A click that opens a modal window is made from the event loop, not
    // from inside the watcher, as the user's click would be.
    auto clickLater = [&](QAbstractButton *button) {
        clickPending = true;
        QTimer::singleShot(0, button, [&, button] {
            clickPending = false;
            button->click();
        });
    };
    modals.work = [&](QDialog &dialog) {
        if (auto *list = dynamic_cast<designer::CSampleListDlg *>(&dialog)) {
            for (int i = 0; i < list->list()->count(); ++i)
                listed << list->list()->item(i)->text();
            const auto found = list->list()->findItems(QStringLiteral("見本.rev"), Qt::MatchExactly);
            if (!found.isEmpty())
                list->list()->setCurrentItem(found.front());
            stage = kFinishing;
            list->accept();
            return true;
        }
        auto *sheet = dynamic_cast<wizard::CWzdFileNewSheet *>(&dialog);
        if (!sheet || clickPending)
            return sheet != nullptr;
        QWidget *page = sheet->page(sheet->flow().current());
        auto control = [page](int id) { return page->findChild<QWidget *>(QStringLiteral("c%1").arg(id)); };
        switch (sheet->flow().current()) {
        case wizard::Page::Step0:
            if (stage != kNaming)
                return false;
            if (auto *name = qobject_cast<QLineEdit *>(control(1062)))
                name->setText(QStringLiteral("複写"));
            if (auto *mode = qobject_cast<QRadioButton *>(control(1084)))
                mode->click();
            sheet->nextButton()->click();
            stage = kChoosing;
            return true;
        case wizard::Page::Step4:
            if (stage == kChoosing) {
                if (auto *choose = qobject_cast<QPushButton *>(control(1084)); choose && choose->isEnabled())
                    clickLater(choose);
                else
                    return false;
            } else {
                sheet->nextButton()->click();
            }
            return true;
        default:
            if (stage != kFinishing || !sheet->finishButton()->isEnabled())
                return false;
            stage = kDone;
            sheet->finishButton()->click();
            return true;
        }
    };
    Designer d(start);
    ASSERT_TRUE(d.started);
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();

    EXPECT_EQ(listed, QStringList({"白紙", "見本.rev"}));
    EXPECT_EQ(stage, kDone);
    const QString form = QDir(work.path()).filePath(QStringLiteral("複写.qvf"));
    EXPECT_TRUE(QFileInfo(form).isFile());
    EXPECT_EQ(d.app->document()->formPath(), form);
    EXPECT_TRUE(FindStatic(d.objects(), QStringLiteral("見本の表題")));
    // The sample itself is left as it was.
    EXPECT_TRUE(QFileInfo::exists(QDir(samples).filePath(QStringLiteral("見本.rev.qvf"))));
}

// Ctrl+N, "特殊ファイル", "スイッチフォーム": the wizard ends on its first page
// and the switch-form dialog opens over the work folder; the row typed there
// ("A" shows the form "estimate") is the new control form's list, saved
// under the name typed in the wizard and open in the window. The same way
// to a multi-page form cancelled in its dialog leaves no file behind.
TEST(JourneyNewForm, ASwitchFormIsMadeThroughTheWizardAndItsDialog)
{
    QTemporaryDir work;
    const QString start = QDir(work.path()).filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(WriteFormText(start, FormHead()));

    ModalWatcher modals;
    QString name = QStringLiteral("切替");
    int special = 1277;  // "スイッチフォーム"
    bool named = false;
    int switchDialogs = 0;
    int multiPageDialogs = 0;
    modals.work = [&](QDialog &dialog) {
        if (auto *sw = dynamic_cast<rundialogs::CSwitchFormDlg *>(&dialog)) {
            ++switchDialogs;
            sw->list()->setCurrentCell(0, 0);
            QTest::keyClicks(sw->valueEdit(), QStringLiteral("A"));
            const int estimate = sw->formBox()->findText(QStringLiteral("estimate"));
            EXPECT_GE(estimate, 0);
            sw->formBox()->setCurrentIndex(estimate);
            emit sw->formBox()->activated(estimate);
            sw->accept();
            return true;
        }
        if (dynamic_cast<rundialogs::CMultiPageFormDlg *>(&dialog)) {
            ++multiPageDialogs;
            return false;  // Cancel
        }
        auto *sheet = dynamic_cast<wizard::CWzdFileNewSheet *>(&dialog);
        if (!sheet || named || sheet->flow().current() != wizard::Page::Step0)
            return sheet != nullptr;
        QWidget *page = sheet->page(sheet->flow().current());
        auto control = [page](int id) { return page->findChild<QWidget *>(QStringLiteral("c%1").arg(id)); };
        auto *edit = qobject_cast<QLineEdit *>(control(1062));
        auto *kind = qobject_cast<QRadioButton *>(control(1276));
        auto *choice = qobject_cast<QRadioButton *>(control(special));
        if (!edit || !kind || !choice)
            return false;
        edit->setText(name);
        kind->click();
        choice->click();
        named = true;
        sheet->nextButton()->click();
        return true;
    };
    Designer d(start);
    ASSERT_TRUE(d.started);
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();

    EXPECT_EQ(switchDialogs, 1);
    const QString form = QDir(work.path()).filePath(QStringLiteral("切替.qvf"));
    ASSERT_TRUE(QFileInfo(form).isFile());
    EXPECT_EQ(d.app->document()->formPath(), form);
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("切替")));
    EXPECT_EQ(d.engine().m_doc.control.m_nCtrlFormType, 1);
    EXPECT_TRUE(d.frame->folderPane()->formNames().contains(QStringLiteral("切替")));
    {
        CShowCtrl back;
        ASSERT_EQ(back.OpenForm(nullptr, form), 1);
        EXPECT_EQ(back.m_doc.control.m_nCtrlFormType, 1);
        ASSERT_EQ(back.m_doc.control.m_ctrlForms.size(), 1u);
        EXPECT_EQ(back.m_doc.control.m_ctrlForms[0].data, QStringLiteral("A"));
        EXPECT_EQ(back.m_doc.control.m_ctrlForms[0].formFile, QStringLiteral("estimate.qvf"));
    }

    // "マルチページフォーム", its dialog cancelled: no form is made. The new
    // switch form is offered for saving first: No.
    modals.answer = [](const QMessageBox &) { return QMessageBox::No; };
    name = QStringLiteral("複数");
    special = 1278;
    named = false;
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    bool offered = false;
    for (const ModalSeen &seen : modals.seen)
        offered = offered || seen.text == QStringLiteral("切替のファイルを保存しますか？");
    EXPECT_TRUE(offered);
    EXPECT_EQ(multiPageDialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("複数.qvf"))));
    EXPECT_FALSE(d.frame->windowTitle().startsWith(QStringLiteral("複数")));
}

} // namespace
