// The open form's file is the one the title names, whatever the user does
// between: a form saved under a new name and then left for another is saved
// into the new file; a save that fails or is refused while another form is
// chosen leaves the old form open, chosen and changed, and the other form's
// file untouched; Save As asks before it replaces another form and keeps
// that form's data; a form holding content this version does not read is
// said so once and is never written over; the save questions of a switch
// and a close are answered by their two buttons only.

#include "designer/app/subpane.h"
#include "journey.h"
#include "tests/support/eventually.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QMenuBar>
#include <QStorageInfo>


#include <gtest/gtest.h>

namespace {

using namespace journey;
using designer::CSubPane;

const QString kEstimate = QStringLiteral("T_見積");
const QString kCharts = QStringLiteral("グラフ");

// A sample form's text, written into `folder` as the designer's files are
// (`editorVersion` replaces the version line when given).
void WriteSample(const QString &folder, const QString &name, const QString &asName = QString(),
                 const QString &editorVersion = QString(), const QString &extra = QString())
{
    QFile in(testsupport::DataPath("/../../samples/forms/") + name + QStringLiteral(".txt"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(name);
    QString text = QString::fromUtf8(in.readAll());
    if (!editorVersion.isEmpty())
        text.replace(QStringLiteral("@EditorVer\n8.0.0"), QStringLiteral("@EditorVer\n") + editorVersion);
    text += extra;
    const QString target = QDir(folder).filePath((asName.isEmpty() ? name : asName)
                                                 + QStringLiteral(".qvf"));
    ASSERT_TRUE(WriteFormText(target, text));
}

QString FormFile(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".qvf"));
}

// The menu bar's ファイル command with `text`, triggered as a click does.
void FileMenu(Designer &d, const QString &text)
{
    for (QAction *menu : d.frame->menuBar()->actions()) {
        if (!menu->menu() || menu->text() != QStringLiteral("ファイル"))
            continue;
        for (QAction *a : menu->menu()->actions()) {
            if (a->text().remove(u'&') == text) {
                a->trigger();
                return;
            }
        }
    }
    ADD_FAILURE() << "no command " << qPrintable(text);
}

// Every object of the form moved right by 2.5 mm, as Ctrl+A and Shift+→ do.
void MoveEverything(Designer &d)
{
    d.view->setFocus(Qt::OtherFocusReason);
    d.key(Qt::Key_A, Qt::ControlModifier);
    d.key(Qt::Key_Right, Qt::ShiftModifier);
}

QString Title(const Designer &d)
{
    return d.frame->windowTitle();
}

// File dialogs answered with `*path`; Yes to the save question, `other`
// to every other box.
void AnswerFilesAndSaveYes(ModalWatcher &modals, const QString *path,
                           QMessageBox::StandardButton other = QMessageBox::No)
{
    modals.work = [path](QDialog &dialog) { return AnswerFileDialog(dialog, *path); };
    modals.answer = [other](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("保存してもいいですか")) ? QMessageBox::Yes
                                                                           : other;
    };
}

bool SaidOnce(const ModalWatcher &modals, const QString &part)
{
    return std::count_if(modals.seen.begin(), modals.seen.end(),
                         [&](const ModalSeen &s) { return s.text.contains(part); })
           == 1;
}

// ---------------------------------------------------------------- Save As, then another form

TEST(Journey, EditsAfterSaveAsGoIntoTheNewFileWhenAnotherFormIsOpened)
{
    QTemporaryDir dir;
    WriteSample(dir.path(), kEstimate);
    WriteSample(dir.path(), kCharts);
    const QString original = FormFile(dir.path(), kEstimate);
    const QString renamed = FormFile(dir.path(), kEstimate + QStringLiteral("_v2"));
    const QString charts = FormFile(dir.path(), kCharts);
    const QByteArray originalBytes = FileBytes(original);
    const QByteArray chartBytes = FileBytes(charts);

    ModalWatcher modals;
    QString fileAnswer;
    AnswerFilesAndSaveYes(modals, &fileAnswer);
    Designer d(original);
    ASSERT_TRUE(d.started);

    fileAnswer = QDir(dir.path()).filePath(kEstimate + QStringLiteral("_v2"));
    FileMenu(d, QStringLiteral("名前を付けて保存"));
    ASSERT_TRUE(QFile::exists(renamed));
    EXPECT_TRUE(Title(d).startsWith(kEstimate + QStringLiteral("_v2 - "))) << qPrintable(Title(d));
    const QString savedAs = SavedText(renamed);

    MoveEverything(d);
    EXPECT_TRUE(Title(d).startsWith(kEstimate + QStringLiteral("_v2* - "))) << qPrintable(Title(d));

    // Ctrl+O: the graph form, and Yes to saving the changed one.
    fileAnswer = charts;
    d.key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(SaidOnce(modals, QStringLiteral("フォームデータが変更されています。保存してもいいですか？")));
    EXPECT_TRUE(Title(d).startsWith(kCharts + QStringLiteral(" - "))) << qPrintable(Title(d));
    EXPECT_EQ(d.app->document()->formPath(), charts);

    // The edits are in the file the title named; the file saved away from
    // and the graph form are as they were.
    EXPECT_NE(SavedText(renamed), savedAs);
    EXPECT_EQ(FileBytes(original), originalBytes);
    EXPECT_EQ(FileBytes(charts), chartBytes);
    // The test data follows the open form (the copy made at Save As).
    EXPECT_EQ(d.app->document()->testDataFolder(), QDir(dir.path()).filePath(QStringLiteral("TestData")));
}

// ---------------------------------------------------------------- a save that does not happen

// The changed form stays open, chosen and changed, and the chosen form's
// file is untouched; a later Ctrl+S writes the open form into its own file.
void ExpectStillOpen(Designer &d, const QString &form, const QString &other,
                     const QByteArray &otherBytes, int objects)
{
    const QString name = QFileInfo(form).completeBaseName();
    EXPECT_EQ(d.app->document()->formPath(), form);
    EXPECT_TRUE(d.app->document()->isModified());
    // What the pane highlights once the click is over, not only its current item.
    QApplication::processEvents();
    const QList<QTreeWidgetItem *> highlighted = d.frame->folderPane()->tree()->selectedItems();
    ASSERT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted.front()->text(0), name);
    EXPECT_EQ(d.frame->folderPane()->selectedText(), name);
    EXPECT_EQ(d.frame->folderPane()->currentName(), name);
    EXPECT_EQ(int(d.objects().size()), objects);
    EXPECT_TRUE(Title(d).startsWith(name) && Title(d).contains(QStringLiteral("* - ")))
        << qPrintable(Title(d));
    EXPECT_EQ(FileBytes(other), otherBytes);
}

TEST(Journey, ARefusedSaveWhileAnotherFormIsChosenKeepsTheOldFormAndTheOtherFile)
{
    QTemporaryDir dir;
    // A form of an older editor: its save asks first (バージョン警報).
    WriteSample(dir.path(), kEstimate, QStringLiteral("old"), QStringLiteral("7.0.0"));
    WriteSample(dir.path(), kCharts);
    const QString old = FormFile(dir.path(), QStringLiteral("old"));
    const QString charts = FormFile(dir.path(), kCharts);
    const QByteArray chartBytes = FileBytes(charts);
    const QString oldText = SavedText(old);

    ModalWatcher modals;
    bool acceptWarning = false;
    int warnings = 0;
    modals.answer = [](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("保存してもいいですか")) ? QMessageBox::Yes
                                                                           : QMessageBox::No;
    };
    // The version warning: Cancel, until the user says OK.
    modals.work = [&](QDialog &dialog) {
        if (dialog.windowTitle() != QStringLiteral("バージョン警報"))
            return false;
        ++warnings;
        if (acceptWarning)
            dialog.accept();
        else
            dialog.reject();
        return true;
    };
    Designer d(old);
    ASSERT_TRUE(d.started);
    QApplication::processEvents();
    const int objects = int(d.objects().size());
    MoveEverything(d);
    const int warningsAtOpen = warnings;

    ClickItem(*d.frame->folderPane(), FormItem(*d.frame->folderPane(), kCharts));
    EXPECT_GT(warnings, warningsAtOpen) << "the save asked about the old version";
    ExpectStillOpen(d, old, charts, chartBytes, objects);

    // Ctrl+S: OK to the warning, and the old form's own file takes it.
    acceptWarning = true;
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_EQ(FileBytes(charts), chartBytes);
    EXPECT_NE(SavedText(old), oldText);
    EXPECT_FALSE(SavedText(old).contains(QStringLiteral("@EditorVer\n7.0.0")));
    // The graph form opens as it is.
    ClickItem(*d.frame->folderPane(), FormItem(*d.frame->folderPane(), kCharts));
    EXPECT_EQ(d.app->document()->formPath(), charts);
    EXPECT_EQ(FileBytes(charts), chartBytes);
}

enum class Failure { ReadOnlyFolder, FullDisk };

// A folder holding the estimate and the graph form that no save reaches:
// read-only, or full. Empty where no file system of its own can be mounted.
QString FailingFolder(const QTemporaryDir &dir, Failure failure, Mounted &mounted)
{
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    if (!MountTmpfs(folder, 512))
        return QString();
    mounted.folder = folder;
    WriteSample(folder, kEstimate);
    WriteSample(folder, kCharts);
    if (failure == Failure::ReadOnlyFolder) {
        if (::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                    MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return QString();
        return folder;
    }
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return folder;
}

class FailingSaveJourney : public ::testing::TestWithParam<Failure>
{
};

TEST_P(FailingSaveJourney, SwitchAndSaveAsChangeNothing)
{
    QTemporaryDir dir;
    Mounted mounted;
    const QString folder = FailingFolder(dir, GetParam(), mounted);
    if (folder.isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs mount rights)";
    const QString form = FormFile(folder, kEstimate);
    const QString charts = FormFile(folder, kCharts);
    const QByteArray formBytes = FileBytes(form);
    const QByteArray chartBytes = FileBytes(charts);

    ModalWatcher modals;
    QString fileAnswer;
    AnswerFilesAndSaveYes(modals, &fileAnswer, QMessageBox::Ok);
    Designer d(form);
    ASSERT_TRUE(d.started);
    QApplication::processEvents();
    const int objects = int(d.objects().size());
    MoveEverything(d);

    // Another form chosen: Yes to the save, which cannot be written.
    const size_t before = modals.seen.size();
    ClickItem(*d.frame->folderPane(), FormItem(*d.frame->folderPane(), kCharts));
    // The question, then one message naming what went wrong.
    ASSERT_EQ(modals.seen.size(), before + 2);
    EXPECT_TRUE(modals.lastText().contains(QStringLiteral("保存できません"))) << qPrintable(modals.lastText());
    ExpectStillOpen(d, form, charts, chartBytes, objects);

    // Save As into the same folder fails as well: the title, the file and
    // the chosen form stay.
    fileAnswer = FormFile(folder, QStringLiteral("copy"));
    FileMenu(d, QStringLiteral("名前を付けて保存"));
    EXPECT_FALSE(QFile::exists(fileAnswer));
    ExpectStillOpen(d, form, charts, chartBytes, objects);
    EXPECT_EQ(FileBytes(form), formBytes);

    // Ctrl+S after all that still aims at the open form's own file.
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(modals.lastText().contains(QFileInfo(form).fileName())) << qPrintable(modals.lastText());
    EXPECT_EQ(FileBytes(charts), chartBytes);
    EXPECT_EQ(FileBytes(form), formBytes);
}

INSTANTIATE_TEST_SUITE_P(Journey, FailingSaveJourney,
                         ::testing::Values(Failure::ReadOnlyFolder, Failure::FullDisk));

// ---------------------------------------------------------------- Save As over another form

TEST(Journey, SaveAsOverAnotherFormAsksForTheFinalNameAndKeepsItsData)
{
    QTemporaryDir dir;
    WriteSample(dir.path(), kEstimate);
    WriteSample(dir.path(), kCharts);
    QDir().mkpath(dir.filePath(QStringLiteral("TestData")));
    const QString estimateData = dir.filePath(QStringLiteral("TestData/T_見積.csv"));
    const QString chartData = dir.filePath(QStringLiteral("TestData/グラフ.csv"));
    ASSERT_TRUE(WriteFormText(estimateData, QStringLiteral("見積番号\nE-1\n")));
    ASSERT_TRUE(WriteFormText(chartData, QStringLiteral("月,売上\n1,100\n")));
    const QString charts = FormFile(dir.path(), kCharts);
    const QByteArray chartBytes = FileBytes(charts);
    const QByteArray chartDataBytes = FileBytes(chartData);

    ModalWatcher modals;
    int dialogs = 0;
    bool replace = false;
    // The name typed as the pane shows it, without ".qvf"; the dialog that
    // No brings back is cancelled.
    modals.work = [&](QDialog &dialog) {
        if (!qobject_cast<QFileDialog *>(&dialog))
            return false;
        if (++dialogs == 2 && !replace)
            return false;
        return AnswerFileDialog(dialog, QDir(dir.path()).filePath(kCharts));
    };
    modals.answer = [&](const QMessageBox &box) {
        if (box.text().contains(QStringLiteral("上書きしますか")))
            return replace ? QMessageBox::Yes : QMessageBox::No;
        return QMessageBox::Ok;
    };
    Designer d(FormFile(dir.path(), kEstimate));
    ASSERT_TRUE(d.started);
    MoveEverything(d);

    FileMenu(d, QStringLiteral("名前を付けて保存"));
    ASSERT_FALSE(modals.seen.empty());
    const auto question = std::find_if(modals.seen.begin(), modals.seen.end(), [](const ModalSeen &s) {
        return s.text.contains(QStringLiteral("上書きしますか"));
    });
    ASSERT_NE(question, modals.seen.end());
    EXPECT_TRUE(question->text.contains(QStringLiteral("グラフ.qvf"))) << qPrintable(question->text);
    EXPECT_EQ(dialogs, 2) << "No goes back to the dialog";
    EXPECT_EQ(FileBytes(charts), chartBytes);
    EXPECT_EQ(FileBytes(chartData), chartDataBytes);
    EXPECT_EQ(d.app->document()->formPath(), FormFile(dir.path(), kEstimate));
    EXPECT_TRUE(d.app->document()->isModified());

    // Yes: the form is replaced, its data is not, and the user is told.
    replace = true;
    dialogs = 0;
    modals.seen.clear();
    FileMenu(d, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(d.app->document()->formPath(), charts);
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_TRUE(SavedText(charts).contains(QStringLiteral("見積番号")));
    EXPECT_EQ(FileBytes(chartData), chartDataBytes);
    EXPECT_TRUE(SaidOnce(modals, QStringLiteral("グラフ.qvf のテストデータなどの関連ファイルはそのまま残しました")));
    EXPECT_TRUE(Title(d).startsWith(kCharts + QStringLiteral(" - "))) << qPrintable(Title(d));
}

// A name that differs from another form's only in letter case is that form
// (the pane lists and opens forms by name, ignoring case): Save As asks to
// replace it under its own spelling and makes no second file.
TEST(Journey, SaveAsInAnotherLetterCaseReplacesThatForm)
{
    QTemporaryDir dir;
    WriteSample(dir.path(), kEstimate);
    WriteSample(dir.path(), kCharts, QStringLiteral("graph"));
    ModalWatcher modals;
    QString fileAnswer = QDir(dir.path()).filePath(QStringLiteral("GRAPH"));
    AnswerFilesAndSaveYes(modals, &fileAnswer, QMessageBox::Yes);
    Designer d(FormFile(dir.path(), kEstimate));
    ASSERT_TRUE(d.started);
    FileMenu(d, QStringLiteral("名前を付けて保存"));
    EXPECT_TRUE(SaidOnce(modals, QStringLiteral("graph.qvf は既にあります")));
    EXPECT_EQ(d.app->document()->formPath(), FormFile(dir.path(), QStringLiteral("graph")));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.qvf"), QStringLiteral("*.QVF")},
                                         QDir::Files, QDir::Name),
              QStringList({QStringLiteral("T_見積.qvf"), QStringLiteral("graph.qvf")}));
    EXPECT_TRUE(SavedText(FormFile(dir.path(), QStringLiteral("graph"))).contains(QStringLiteral("見積番号")));
}

// Saved into another folder: the pane goes there with the form chosen, and
// its buttons act on that form (the form left behind is untouched).
TEST(Journey, SaveAsIntoAnotherFolderTakesThePaneAlong)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    QDir().mkpath(first);
    QDir().mkpath(second);
    WriteSample(first, kEstimate);
    WriteSample(second, kCharts);
    const QByteArray firstBytes = FileBytes(FormFile(first, kEstimate));
    ModalWatcher modals;
    QString fileAnswer = QDir(second).filePath(QStringLiteral("moved"));
    AnswerFilesAndSaveYes(modals, &fileAnswer);
    Designer d(FormFile(first, kEstimate));
    ASSERT_TRUE(d.started);
    MoveEverything(d);
    FileMenu(d, QStringLiteral("名前を付けて保存"));
    CSubPane &pane = *d.frame->folderPane();
    EXPECT_EQ(d.app->document()->formPath(), FormFile(second, QStringLiteral("moved")));
    EXPECT_EQ(pane.workFolder(), second);
    EXPECT_EQ(pane.formNames(), QStringList({QStringLiteral("moved"), kCharts}));
    EXPECT_EQ(pane.selectedText(), QStringLiteral("moved"));
    EXPECT_EQ(pane.currentName(), QStringLiteral("moved"));
    EXPECT_EQ(d.app->document()->currentFolder(), second);
    EXPECT_EQ(FileBytes(FormFile(first, kEstimate)), firstBytes);
}

// ---------------------------------------------------------------- content this version does not read

TEST(Journey, AFormWithUnreadContentIsSaidSoOnceAndSavedOnlyAsACopy)
{
    QTemporaryDir dir;
    WriteSample(dir.path(), kEstimate, QStringLiteral("future"), QString(),
                QStringLiteral("\n@FutureSection\n1,2,3\n"));
    const QString form = FormFile(dir.path(), QStringLiteral("future"));
    const QByteArray formBytes = FileBytes(form);
    const QString copy = FormFile(dir.path(), QStringLiteral("copy"));

    ModalWatcher modals;
    modals.work = [&](QDialog &dialog) { return AnswerFileDialog(dialog, copy); };
    Designer d(form);
    ASSERT_TRUE(d.started);
    EXPECT_EVENTUALLY(!modals.seen.empty());
    const QString unread = QStringLiteral("このバージョンで読めない内容があります");
    EXPECT_TRUE(SaidOnce(modals, unread));
    EXPECT_TRUE(modals.lastText().contains(QStringLiteral("future.qvf"))) << qPrintable(modals.lastText());
    EXPECT_TRUE(Title(d).contains(QStringLiteral("(読み取り専用)"))) << qPrintable(Title(d));

    MoveEverything(d);
    modals.seen.clear();
    d.key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u) << "one box, no second one about writing";
    EXPECT_TRUE(modals.lastText().contains(unread)) << qPrintable(modals.lastText());
    EXPECT_FALSE(modals.lastText().contains(QStringLiteral("Not saved")));
    EXPECT_EQ(FileBytes(form), formBytes);
    EXPECT_TRUE(d.app->document()->isModified());

    // Save As writes what was read into the copy, which saves from then on.
    modals.seen.clear();
    FileMenu(d, QStringLiteral("名前を付けて保存"));
    EXPECT_TRUE(modals.seen.size() <= 1u);
    EXPECT_EQ(d.app->document()->formPath(), copy);
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_FALSE(Title(d).contains(QStringLiteral("(読み取り専用)"))) << qPrintable(Title(d));
    const QString copied = SavedText(copy);
    EXPECT_TRUE(copied.contains(QStringLiteral("見積番号")));
    EXPECT_FALSE(copied.contains(QStringLiteral("@FutureSection")));
    EXPECT_EQ(FileBytes(form), formBytes);
    MoveEverything(d);
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    EXPECT_NE(SavedText(copy), copied);
}

// ---------------------------------------------------------------- the two-button questions

TEST(Journey, EscAndTheCloseButtonLeaveTheSaveQuestionsStanding)
{
    QTemporaryDir dir;
    WriteSample(dir.path(), kEstimate);
    WriteSample(dir.path(), kCharts);
    const QString form = FormFile(dir.path(), kEstimate);
    const QByteArray formBytes = FileBytes(form);

    ModalWatcher modals;
    std::vector<bool> standing;
    QStringList buttons;
    modals.answer = [&](const QMessageBox &shown) {
        auto &box = const_cast<QMessageBox &>(shown);
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape);
        standing.push_back(box.isVisible());
        box.close();
        QApplication::processEvents();
        standing.push_back(box.isVisible());
        for (QAbstractButton *b : box.buttons())
            buttons << b->text();
        return QMessageBox::No;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);

    // The switch question.
    MoveEverything(d);
    ClickItem(*d.frame->folderPane(), FormItem(*d.frame->folderPane(), kCharts));
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_TRUE(standing[0]) << "Esc";
    EXPECT_TRUE(standing[1]) << "the close button";
    EXPECT_EQ(buttons.size(), 2);
    // No: the changes are given up and the graph form opens.
    EXPECT_EQ(d.app->document()->formPath(), FormFile(dir.path(), kCharts));
    EXPECT_EQ(FileBytes(form), formBytes);

    // The close question.
    standing.clear();
    MoveEverything(d);
    d.key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_TRUE(standing[0]) << "Esc";
    EXPECT_TRUE(standing[1]) << "the close button";
    EXPECT_FALSE(d.view->formLoaded());
}

} // namespace
