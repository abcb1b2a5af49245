// The folder pane as a user works it in the real main window: the forms of
// the work folder in the tree, another form chosen with the mouse, a changed
// form offered for saving, a copy and a rename typed into the name prompt,
// a delete confirmed, the data shown as properties, a page part pressed, a
// recent folder opened from the ribbon, and the folder kept at exit.

#include "designer/app/subpane.h"
#include "journey.h"
#include "tests/support/testpaths.h"
#include "ui/data/smalldatadialogs.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace journey;
using designer::CSubPane;

// The trash is a folder of the test's own.
struct DataHome {
    DataHome() { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    ~DataHome() { qunsetenv("XDG_DATA_HOME"); }
    QTemporaryDir dir;
};

TEST(Journey, FolderPaneOpensCopiesRenamesAndDeletesFormsWithTheirData)
{
    DataHome trash;
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(work + QStringLiteral("/TestData"));
    QDir().mkpath(other);
    const QString sample = testsupport::DataPath("/../../samples/estimate.qvf");
    // Page parts 2 and 3 are those of a form with a table: the form copied
    // and renamed below has one.
    const QString withTable = testsupport::DataPath("/../../samples/invoice.qvf");
    ASSERT_TRUE(QFile::copy(withTable, work + QStringLiteral("/estimate.qvf")));
    ASSERT_TRUE(QFile::copy(sample, work + QStringLiteral("/second.qvf")));
    ASSERT_TRUE(QFile::copy(sample, other + QStringLiteral("/third.qvf")));
    QFile csv(work + QStringLiteral("/TestData/estimate.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("a,b\r\n1,2\r\n");
    csv.close();

    ModalWatcher modals;
    QString typedName;
    QStringList namePrompts;  // title | the old name shown
    modals.work = [&](QDialog &dialog) {
        auto *input = dynamic_cast<CFileHenkouDlg *>(&dialog);
        if (!input)
            return false;
        namePrompts << dialog.windowTitle() + u'|' + input->oldEdit()->text();
        input->newEdit()->setText(typedName);
        input->accept();
        return true;
    };
    modals.answer = [](const QMessageBox &box) {
        // OK to the delete; "no" to saving a changed form.
        return box.text().contains(QStringLiteral("削除")) ? QMessageBox::Ok : QMessageBox::No;
    };
    Designer d(work + QStringLiteral("/estimate.qvf"));
    ASSERT_TRUE(d.started);
    CSubPane *pane = d.frame->folderPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(d.frame->dock(375)->widget(), pane);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->formNames(), QStringList({"estimate", "second"}));
    EXPECT_EQ(pane->selectedText(), QStringLiteral("estimate"));
    EXPECT_TRUE(d.view->formLoaded());
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("estimate")));

    // Another form chosen with the mouse opens in the view.
    ClickItem(*pane, FormItem(*pane, QStringLiteral("second")));
    EXPECT_EQ(d.app->document()->formPath(), work + QStringLiteral("/second.qvf"));
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("second")));
    // A form without a table has one page part.
    EXPECT_FALSE(pane->button(CSubPane::kTab2)->isEnabled());

    // A changed form is offered for saving before the next one opens.
    d.click(500, -700);
    d.key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(d.app->document()->isModified());
    const std::size_t before = modals.seen.size();
    ClickItem(*pane, FormItem(*pane, QStringLiteral("estimate")));
    ASSERT_EQ(modals.seen.size(), before + 1);
    EXPECT_EQ(modals.seen.back().text, QStringLiteral("フォームデータが変更されています。保存してもいいですか？"));
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("estimate")));

    // Copy: the name typed into the prompt; the copy is chosen and opened.
    typedName = QStringLiteral("copy1");
    QTest::mouseClick(pane->button(CSubPane::kCopy), Qt::LeftButton);
    EXPECT_EQ(pane->formNames(), QStringList({"copy1", "estimate", "second"}));
    EXPECT_EQ(pane->selectedText(), QStringLiteral("copy1"));
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/TestData/copy1.csv")));
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("copy1")));

    // Rename: the form and its data take the new name; the title follows.
    typedName = QStringLiteral("見積コピー");
    QTest::mouseClick(pane->button(CSubPane::kRename), Qt::LeftButton);
    EXPECT_EQ(pane->selectedText(), QStringLiteral("見積コピー"));
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/見積コピー.qvf")));
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/TestData/見積コピー.csv")));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/copy1.qvf")));
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("見積コピー")));
    EXPECT_EQ(namePrompts, QStringList({"コピー先のファイル名を指定してください|estimate",
                                        "変更後のファイル名を指定してください|copy1"}));

    // Data as properties, the property chosen in the caption chooser: the
    // form's ".inf" says so.
    int offered = -2;
    pane->chooseCaptionProperty = [&offered](int *property) {
        offered = *property;
        *property = 2;
        return true;
    };
    QTest::mouseClick(pane->button(CSubPane::kDataProp), Qt::LeftButton);
    EXPECT_NE(offered, -2);
    EXPECT_EQ(d.view->captionProperty ? d.view->captionProperty() : -1, 2);
    QFile inf(work + QStringLiteral("/TestData/見積コピー.inf"));
    ASSERT_TRUE(inf.open(QIODevice::ReadOnly));
    EXPECT_EQ(inf.readAll(), QByteArray("0,5\r\n"));
    inf.close();

    // The second page part, pressed on its sheet.
    QTest::mouseClick(pane->button(CSubPane::kTab2), Qt::LeftButton, {}, QPoint(25, 30));
    EXPECT_EQ(d.view->pageDisplayMode(), 2);

    // Delete, confirmed: the form and its data go to the trash, the one beside it opens.
    QTest::mouseClick(pane->button(CSubPane::kDelete), Qt::LeftButton);
    EXPECT_EQ(modals.seen.back().text, QStringLiteral("ファイルを削除しますか？"));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/見積コピー.qvf")));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/TestData/見積コピー.csv")));
    EXPECT_TRUE(QFile::exists(trash.dir.filePath(QStringLiteral("Trash/files/見積コピー.qvf"))));
    EXPECT_EQ(pane->formNames(), QStringList({"estimate", "second"}));
    // The last one gone, the one before it is chosen.
    EXPECT_EQ(pane->selectedText(), QStringLiteral("second"));
    EXPECT_TRUE(d.view->formLoaded());
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("second")));

    // A recent folder from the ribbon: its forms, nothing open.
    d.app->document()->AddRecentFolder(other);
    d.frame->FillRecentFolderMenu();
    d.frame->UpdateCommands();
    ASSERT_TRUE(d.frame->action(4101)->isEnabled());
    d.command(4101);
    EXPECT_EQ(pane->formNames(), QStringList{"third"});
    EXPECT_EQ(pane->workFolder(), other);
    EXPECT_FALSE(d.view->formLoaded());
    EXPECT_TRUE(d.app->document()->recentFolders().contains(work));

    // Japanese in every box the user met.
    for (const ModalSeen &seen : modals.seen)
        EXPECT_FALSE(seen.text.contains(QStringLiteral("Cancel"))) << qPrintable(seen.text);

    // At exit the folder is kept for the next start.
    d.app->ExitInstance();
    EXPECT_EQ(d.app->settings().lastFolder, other);
    EXPECT_TRUE(d.app->settings().lastFile.isEmpty());
}

// A switch form chosen in the pane while another form is open asks for its
// switch settings as soon as its page is on screen; opened first, it does not.
TEST(Journey, ASwitchFormChosenAfterAnotherFormOpensItsDialog)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.qvf"));
    ASSERT_TRUE(WriteFormText(first, FormHead()));
    QFile fixture(testsupport::DataPath("/hosts/switch.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    ASSERT_TRUE(WriteFormText(dir.filePath(QStringLiteral("switch.qvf")), QString::fromUtf8(fixture.readAll())));
    ModalWatcher modals;  // the dialog is cancelled, as a user looking only would
    Designer d(first);
    ASSERT_TRUE(d.started);
    CSubPane *pane = d.frame->folderPane();
    ASSERT_NE(pane, nullptr);
    QTest::qWait(200);
    ASSERT_TRUE(modals.seen.empty());
    ClickItem(*pane, FormItem(*pane, QStringLiteral("switch")));
    EXPECT_EQ(d.app->document()->formPath(), dir.filePath(QStringLiteral("switch.qvf")));
    QTest::qWait(300);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("スイッチフォーム"));
    EXPECT_FALSE(d.app->document()->isModified());
}

// New from inside the folder pane: Ctrl+N with the tree in focus, and the
// pane's own menu, both hand the work to the view (it takes the focus) before
// the new-form wizard opens.
TEST(Journey, NewFromInsideTheFolderPaneGoesToTheView)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.qvf"));
    ASSERT_TRUE(WriteFormText(first, FormHead()));
    ModalWatcher modals;
    Designer d(first);
    ASSERT_TRUE(d.started);
    CSubPane *pane = d.frame->folderPane();
    ASSERT_NE(pane, nullptr);
    // The wizard's first page: was the view the window's focus when it
    // came? The user leaves the wizard.
    std::vector<bool> viewFocused;
    WizardDriver wizard;
    wizard.steps[wizard::Page::Step0] = [&](const WizardPage &p) {
        QWidget *focus = d.frame->focusWidget();
        viewFocused.push_back(focus == d.view || focus == d.view->viewport());
        p.cancel();
    };
    modals.work = [&](QDialog &dialog) { return wizard(dialog); };

    ClickItem(*pane, FormItem(*pane, QStringLiteral("first")));
    pane->tree()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(pane->tree()->hasFocus());
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(viewFocused, std::vector<bool>{true});

    // The pane's context menu, opened on the tree.
    pane->tree()->setFocus(Qt::MouseFocusReason);
    QWidget *area = pane->tree()->viewport();
    const QPoint at = area->rect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &menuEvent);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("新規作成(&N)\tCtrl+N"));
    menu->actions().front()->trigger();
    menu->close();
    QApplication::processEvents();
    EXPECT_EQ(viewFocused, (std::vector<bool>{true, true}));
    EXPECT_EQ(wizard.sheets, 2);
    // As New does from anywhere: the unchanged form was closed without a
    // question, the wizard left, nothing made.
    EXPECT_FALSE(d.view->formLoaded());
    for (const ModalSeen &seen : modals.seen)
        EXPECT_TRUE(seen.text.isEmpty()) << qPrintable(seen.text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("first.qvf")});
}

} // namespace
