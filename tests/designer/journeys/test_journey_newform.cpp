// A new form as a user makes it in the real main window: Ctrl+N with the
// open form unchanged goes to the wizard, worked page by page (the name
// typed, the data file chosen in its file dialog, the layout's title and
// columns dragged onto the page); Finish builds the form from the data
// file; it is saved in the work folder with its test data, the title takes
// its name, Ctrl+S saves it again, it reopens from its path, and a data file
// dropped on the canvas becomes its data.

#include "designer/app/samplelistdlg.h"
#include "designer/app/subpane.h"
#include "designer/wizard/wizardpages.h"
#include "designer/wizard/wizardsheet.h"
#include "designer/wizard/grouppages.h"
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

#include <algorithm>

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
    WizardDriver wizard;
    modals.work = [&](QDialog &dialog) { return wizard(dialog) || AnswerFileDialog(dialog, data); };
    Designer d(start);
    ASSERT_TRUE(d.started);
    ASSERT_TRUE(d.view->formLoaded());

    // The name, a blank form; the data file chosen in its dialog; a summary
    // table through the first convenience button; the title, the page
    // number and the three columns dragged into the detail row.
    NameABlankFormOverData(wizard, QStringLiteral("売上一覧"));
    wizard.steps[wizard::Page::Step3] = [](const WizardPage &p) {
        // The summary table's "便利機能" button, the one enabled.
        for (int id : {1113, 1114, 1115, 1116}) {
            if (auto *button = p.control<QPushButton>(id); button && button->isEnabled()) {
                p.click(id);
                return;
            }
        }
    };
    wizard.steps[wizard::Page::Step8] = [](const WizardPage &p) {
        p.type(1024, QStringLiteral("売上一覧"));
        p.click(1092);  // "ページ"
        auto *items = p.control<wizard::CWzdDivGrpListCtrl>(1413);
        auto *detail = p.control<wizard::CWzdDivGrpListCtrl>(1115);
        if (!items || !detail)
            return;
        for (int row = 0; row < 3; ++row)
            DragListRow(items, row, detail, detail->topLevelItemCount() - 1);
        p.next();
    };
    wizard.steps[wizard::Page::Step6] = [](const WizardPage &p) { p.finish(); };
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(wizard.sheets, 1);
    EXPECT_EQ(wizard.met, (std::vector<wizard::Page>{wizard::Page::Step0, wizard::Page::Step1,
                                                     wizard::Page::Step3, wizard::Page::Step8,
                                                     wizard::Page::Step6}));
    // The unchanged form was not offered for saving; no box was met.
    for (const ModalSeen &seen : modals.seen)
        EXPECT_TRUE(seen.text.isEmpty()) << qPrintable(seen.text);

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

    // The three columns are a table on the page.
    const std::vector<CDrawObj *> objects = d.objects();
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(),
                            [](const CDrawObj *o) { return o->m_nPrintType == kPrintTable; }));

    // A data file dropped on the canvas with the form open becomes its data.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(data)});
    QWidget *port = d.view->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &enter);
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &dropped);
    EXPECT_EQ(d.app->dataPath(), data);
    EXPECT_EQ(wizard.sheets, 1);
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
