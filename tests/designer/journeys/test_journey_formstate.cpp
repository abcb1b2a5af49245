// A form's state as it passes between forms in the real main window: after
// a save Undo has nothing left to take back and says so; after New (through
// the real wizard), Close, and New left with Cancel, the folder pane, the
// data-connection pane and the step guide show the form that is open, or
// nothing; the first New without a work folder lets the user choose one and
// goes on with the name typed; the display-data buttons and the test-data
// dialog both keep the lines of the ".inf" file they do not own.

#include "tests/designer/journeys/journey.h"

#include "designer/wizard/stepguide.h"
#include "engine/data/testdatafiles.h"
#include "ui/data/districonnect.h"
#include "ui/data/testdatadialog.h"

#include <QDir>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;
using designer::CSubPane;

const QString kFolderTitle =
    QStringLiteral("Qvfファイルがあるフォルダーまたは新規作成する作業フォルダーを指定してください");

// A form with one static, 見積書, at (100, -100)-(900, -200).
QString StaticForm()
{
    return FormHead() + QStringLiteral("@Static\n\"見積書\",100,-100,900,-200,0,0,0,0,1,0,4,0\n\n");
}

// "order.qvf" in `folder`, bound to its test data (CSV, ".inf" "0,2"
// followed by `infTail`); its path, or empty when a file failed.
QString WriteOrderForm(const QString &folder, const QByteArray &infTail = {})
{
    const QString form = QDir(folder).filePath(QStringLiteral("order.qvf"));
    const QString text = FormHead()
        + QStringLiteral("@Distribute\nCode\n\n@Text\n\"Code\",100,-100,500,-200,0,0,0,0,0,0,4,0\n\n");
    if (!WriteFormText(form, text) || !QDir(folder).mkpath(QStringLiteral("TestData")))
        return {};
    QFile csv(QDir(folder).filePath(QStringLiteral("TestData/order.csv")));
    QFile inf(QDir(folder).filePath(QStringLiteral("TestData/order.inf")));
    if (!csv.open(QIODevice::WriteOnly) || !inf.open(QIODevice::WriteOnly))
        return {};
    csv.write(platform::encodeText(QStringLiteral("品番,品名,数量\r\nZX-81,ボールペン,8\r\n"),
                                   platform::TextCode::ShiftJis));
    inf.write("0,2\r\n" + infTail);
    return form;
}

void settle(Designer &d)
{
    d.view->viewport()->repaint();
    // The panes hear of the read data once the paint is done.
    QApplication::processEvents();
}

// Every text of the data-connection pane's list.
QStringList PaneTexts(Designer &d)
{
    const datalink::DataLinkList &list = d.frame->dataLinkPane()->list();
    QStringList texts;
    for (int row = 0; row < list.listRows(); ++row) {
        for (int column = 0; column < list.listColumns(); ++column)
            texts << list.cellText(row, column);
    }
    return texts;
}

bool FileButtonsEnabled(const CSubPane &pane)
{
    for (int id : {CSubPane::kDelete, CSubPane::kCopy, CSubPane::kRename, CSubPane::kDataDefCsv}) {
        if (!pane.button(id)->isEnabled())
            return false;
    }
    return true;
}

TEST(JourneyFormState, AfterASaveUndoHasNothingToTakeBack)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_TRUE(WriteFormText(form, StaticForm()));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    QAction *undo = d.frame->action(designer::cmd::kUndo);
    QAction *ribbonUndo = RibbonAction(d, designer::cmd::kUndo);
    ASSERT_TRUE(undo && ribbonUndo);
    EXPECT_FALSE(undo->isEnabled());

    // The static moved a step to the right: Undo can take it back.
    CDrawObj *title = FindStatic(d.objects(), QStringLiteral("見積書"));
    ASSERT_NE(title, nullptr);
    d.click(500, -150);
    d.key(Qt::Key_Right, Qt::ShiftModifier);
    const int moved = title->m_rect.left;
    ASSERT_NE(moved, 100);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(ribbonUndo->isEnabled());

    // Saved: the history is gone, and both Undo buttons say so at once.
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(ribbonUndo->isEnabled());
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->m_rect.left, moved);
    CShowCtrl back;
    ASSERT_EQ(back.OpenForm(nullptr, form), 1);
    ASSERT_EQ(back.FormObjects().pointers().size(), 1u);
    EXPECT_EQ(back.FormObjects().pointers().front()->m_rect.left, moved);

    // The next change can be taken back again.
    d.click((title->m_rect.left + title->m_rect.right) / 2, -150);
    d.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(undo->isEnabled());
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->m_rect.left, moved);
    EXPECT_FALSE(undo->isEnabled());
}

TEST(JourneyFormState, NewCloseAndCancelLeaveEveryPaneOnTheFormThatIsOpen)
{
    QTemporaryDir work;
    QTemporaryDir outside;
    const QString order = WriteOrderForm(work.path());
    ASSERT_FALSE(order.isEmpty());
    const QString data = QDir(outside.path()).filePath(QStringLiteral("売上.csv"));
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::encodeText(QStringLiteral("品名,数量,単価\r\nりんご,3,100\r\n"),
                                     platform::TextCode::ShiftJis));
    }
    ModalWatcher modals;
    WizardDriver wizard;
    modals.work = [&](QDialog &dialog) { return wizard(dialog) || AnswerFileDialog(dialog, data); };
    Designer d(order);
    ASSERT_TRUE(d.started);
    settle(d);
    CSubPane *files = d.frame->folderPane();
    wizard::CStepWzard *guide = d.frame->stepGuide();
    ASSERT_TRUE(files && guide && d.frame->dataLinkPane());
    EXPECT_EQ(files->selectedText(), QStringLiteral("order"));
    EXPECT_TRUE(PaneTexts(d).contains(QStringLiteral("品番")));
    EXPECT_EQ(guide->shownSteps(), 11);

    // New through the wizard: a blank summary table over 売上.csv.
    NameABlankFormOverData(wizard, QStringLiteral("売上一覧"));
    wizard.steps[wizard::Page::Step3] = [](const WizardPage &p) { p.next(); };
    wizard.steps[wizard::Page::Step6] = [](const WizardPage &p) { p.finish(); };
    d.key(Qt::Key_N, Qt::ControlModifier);
    settle(d);
    const QString made = QDir(work.path()).filePath(QStringLiteral("売上一覧.qvf"));
    ASSERT_TRUE(QFileInfo(made).isFile());
    EXPECT_EQ(d.app->document()->formPath(), made);
    // The folder pane has chosen it, its buttons at work; the data pane
    // lists its data, not order's; the guide shows its steps.
    EXPECT_EQ(files->selectedText(), QStringLiteral("売上一覧"));
    EXPECT_EQ(files->currentName(), QStringLiteral("売上一覧"));
    EXPECT_TRUE(FileButtonsEnabled(*files));
    const QStringList shown = PaneTexts(d);
    EXPECT_TRUE(shown.contains(QStringLiteral("単価"))) << qPrintable(shown.join(u'|'));
    EXPECT_FALSE(shown.contains(QStringLiteral("品番"))) << qPrintable(shown.join(u'|'));
    EXPECT_EQ(guide->shownSteps(), 11);
    // Its test data are the CSV copied for it ("0,1"), whatever order's were.
    EXPECT_EQ(FileBytes(QDir(work.path()).filePath(QStringLiteral("TestData/売上一覧.inf"))),
              QByteArray("0,1\r\n"));
    EXPECT_EQ(d.app->document()->displayDataChoice, 1);
    if (const QByteArray keep = qgetenv("JOURNEY_GRAB_DIR"); !keep.isEmpty())
        d.frame->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/newform-panes.png"));

    // Closed (Ctrl+F4), the new form not saved again: no pane shows it
    // any more.
    modals.answer = [](const QMessageBox &) { return QMessageBox::No; };
    d.key(Qt::Key_F4, Qt::ControlModifier);
    settle(d);
    EXPECT_FALSE(d.view->formLoaded());
    EXPECT_FALSE(d.frame->dataLinkPane()->list().hasData());
    EXPECT_FALSE(PaneTexts(d).contains(QStringLiteral("単価")));
    EXPECT_EQ(guide->shownSteps(), 2);
    EXPECT_FALSE(FileButtonsEnabled(*files));

    // order opened again from the tree, then New left with Cancel.
    ClickItem(*files, FormItem(*files, QStringLiteral("order")));
    settle(d);
    ASSERT_TRUE(d.view->formLoaded());
    ASSERT_TRUE(PaneTexts(d).contains(QStringLiteral("品番")));
    wizard.steps = {{wizard::Page::Step0, [](const WizardPage &p) { p.cancel(); }}};
    d.key(Qt::Key_N, Qt::ControlModifier);
    settle(d);
    EXPECT_EQ(wizard.sheets, 2);
    EXPECT_FALSE(d.view->formLoaded());
    EXPECT_FALSE(d.frame->dataLinkPane()->list().hasData());
    EXPECT_FALSE(PaneTexts(d).contains(QStringLiteral("品番")));
    EXPECT_EQ(guide->shownSteps(), 2);
    EXPECT_FALSE(FileButtonsEnabled(*files));
}

TEST(JourneyFormState, TheFirstNewWithoutAWorkFolderChoosesOneAndKeepsTheName)
{
    QTemporaryDir dir;
    const QString folder = QDir::cleanPath(dir.path());
    ModalWatcher modals;
    WizardDriver wizard;
    int folderDialogs = 0;
    bool chooseNow = false;
    modals.work = [&](QDialog &dialog) {
        if (wizard(dialog))
            return true;
        if (dialog.windowTitle() != kFolderTitle)
            return false;
        ++folderDialogs;
        return chooseNow && AnswerFileDialog(dialog, folder);
    };
    // A machine where the designer never ran: no work folder, no form.
    Designer d;
    ASSERT_TRUE(d.started);
    CSubPane *files = d.frame->folderPane();
    ASSERT_TRUE(files->workFolder().isEmpty());
    ASSERT_EQ(folderDialogs, 0);

    // The button beside the empty folder field asks for one, visibly; the
    // user passes.
    QTest::mouseClick(files->button(CSubPane::kExplorer), Qt::LeftButton);
    EXPECT_EQ(folderDialogs, 1);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().text,
              QStringLiteral("タヴリン用の 「.qvf」 ファイルが存在するディレクトリを指定してください。"));
    EXPECT_TRUE(files->workFolder().isEmpty());

    // New: the name typed, 次へ; the Part's message, then the folder chosen
    // right there, and the wizard goes on with the name to a blank form.
    wizard.steps[wizard::Page::Step0] = [&](const WizardPage &p) {
        p.type(1062, QStringLiteral("見積書"));
        chooseNow = true;
        p.next();
    };
    wizard.steps[wizard::Page::Step1] = [](const WizardPage &p) { p.next(); };
    wizard.steps[wizard::Page::Step3] = [](const WizardPage &p) { p.next(); };
    wizard.steps[wizard::Page::Step6] = [](const WizardPage &p) { p.finish(); };
    const std::size_t before = modals.seen.size();
    d.key(Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    QStringList said;
    for (std::size_t i = before; i < modals.seen.size(); ++i) {
        if (!modals.seen[i].text.isEmpty())
            said << modals.seen[i].text;
    }
    EXPECT_EQ(said, QStringList{QStringLiteral("PRTファイルを保存するホームディレクトリが設定されていません。\n"
                                               "ホームディレクトリを設定してください。")});
    EXPECT_EQ(folderDialogs, 2);
    EXPECT_EQ(wizard.met, (std::vector<wizard::Page>{wizard::Page::Step0, wizard::Page::Step1,
                                                     wizard::Page::Step3, wizard::Page::Step6}));
    const QString form = QDir(folder).filePath(QStringLiteral("見積書.qvf"));
    ASSERT_TRUE(QFileInfo(form).isFile());
    EXPECT_EQ(d.app->document()->formPath(), form);
    EXPECT_EQ(d.app->document()->currentFolder(), folder);
    EXPECT_EQ(files->workFolder(), folder);
    EXPECT_EQ(files->pathBox()->text(), folder);
    EXPECT_EQ(files->selectedText(), QStringLiteral("見積書"));
    EXPECT_TRUE(d.frame->windowTitle().startsWith(QStringLiteral("見積書")));
    CShowCtrl back;
    EXPECT_EQ(back.OpenForm(nullptr, form), 1);
}

TEST(JourneyFormState, TheDataButtonsAndTheTestDataDialogKeepTheInfLinesTheyDoNotOwn)
{
    QTemporaryDir work;
    const QByteArray tail =
        "9,1,2,3\r\n" + platform::encodeText(QStringLiteral("メモ\r\n"), platform::TextCode::ShiftJis);
    const QString order = WriteOrderForm(work.path(), tail);
    ASSERT_FALSE(order.isEmpty());
    const QString inf = QDir(work.path()).filePath(QStringLiteral("TestData/order.inf"));
    ModalWatcher modals;
    // The test-data dialog: "CSVﾌｧｲﾙのﾃﾞｰﾀで表示", its note read, OK.
    int stage = 0;
    modals.work = [&](QDialog &dialog) {
        auto *testData = dynamic_cast<TestDataDialog *>(&dialog);
        if (!testData)
            return false;
        QAbstractButton *next = stage == 0 ? testData->kindButton(kTestDataCsv) : nullptr;
        if (stage == 1) {
            for (auto *button : testData->findChildren<QPushButton *>())
                next = button->text() == QStringLiteral("OK") ? button : next;
        }
        if (next && stage < 2) {
            ++stage;
            QTimer::singleShot(0, next, [next] {
                QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(6, next->height() / 2));
            });
        }
        return true;
    };
    Designer d(order);
    ASSERT_TRUE(d.started);
    CSubPane *files = d.frame->folderPane();

    // D+C in the folder pane: the first line says 1, the rest as it was.
    QTest::mouseClick(files->button(CSubPane::kDataDefCsv), Qt::LeftButton);
    EXPECT_EQ(FileBytes(inf), "0,1\r\n" + tail);

    // "テストデータ設定", CSV only, OK: the first line says 2, the rest kept.
    d.command(32827);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(FileBytes(inf), "0,2\r\n" + tail);
    EXPECT_EQ(ReadLoaderSourceKind(TestDataFiles::ForForm(order)), kTestDataCsv);
}

} // namespace
