// The folder pane on its own: a document and settings of its own, the
// events it sends recorded, and every question answered from a script.

#include "designer/app/kqeditorapp.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/regionbutton.h"
#include "designer/app/subpane.h"
#include "designer/app/usersettings.h"
#include "folderfixture.h"
#include "tests/support/guiapp.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace designer;
using foldertest::Line;
using foldertest::Split;
using foldertest::WorkFolder;

// A pane over a work folder; events, messages and questions recorded.
struct Pane {
    explicit Pane(const QString &folder, const QString &lastFile = QString())
    {
        settings.lastFolder = folder;
        settings.lastFile = lastFile;
        pane = std::make_unique<CSubPane>(doc, settings, nullptr);
        pane->resize(150, 600);
        pane->sendEvent = [this](int reach, int code) {
            events.emplace_back(reach, code);
            // The view saves into the document's path (18) when it can.
            if (code == 18 && viewSaves)
                doc.SetModifiedFlag(false);
            // The frame relays everything but the toggles' codes back.
            if (reach == kReachAll)
                pane->OnViewEvent(code);
        };
        // The view lets a changed form go when its save question is
        // answered (false: the save failed or was refused).
        pane->releaseForm = [this] {
            ++releases;
            if (!doc.isModified())
                return true;
            if (!viewSaves)
                return false;
            doc.SetModifiedFlag(false);
            return true;
        };
        doc.savedUnderNewPath = [this](const QString &) { pane->OnViewEvent(59); };
        pane->message = [this](const QString &text, bool) { said << text; };
        pane->ask = [this](const QString &caption, const QString &text, bool) {
            asked << (caption.isEmpty() ? text : caption + u'|' + text);
            const bool answer = answers.empty() ? false : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return answer;
        };
        pane->askName = [this](const QString &prompt, const QString &) {
            asked << prompt;
            if (names.empty())
                return QString();
            const QString name = names.front();
            names.pop_front();
            return name;
        };
        pane->chooseFolder = [this](const QString &title, const QString &) {
            asked << title;
            return chosenFolder;
        };
        pane->chooseFormFile = [this](const QString &) { return chosenFile; };
        pane->openFolder = [this](const QString &folder) {
            opened << folder;
            return true;
        };
        pane->ctrlHeld = [this] { return ctrl; };
        pane->reapplyDataMode = [this] { ++dataModeReapplied; };
        pane->chooseCaptionProperty = [this](int *property) {
            captionShown.push_back(*property);
            if (!captionAnswer)
                return false;
            *property = *captionAnswer;
            return true;
        };
    }
    void start()
    {
        pane->OnInitDialog();
    }
    // The codes sent since the last call.
    std::vector<int> sent()
    {
        std::vector<int> codes;
        for (const auto &[reach, code] : events)
            codes.push_back(code);
        events.clear();
        return codes;
    }
    void choose(const QString &name)
    {
        for (int i = 0; i < pane->tree()->topLevelItem(0)->childCount(); ++i) {
            QTreeWidgetItem *item = pane->tree()->topLevelItem(0)->child(i);
            if (item->text(0) == name)
                pane->tree()->setCurrentItem(item);
        }
    }
    void click(int id) { pane->button(id)->click(); }

    UserSettings settings;
    CKQEditorDoc doc;
    std::unique_ptr<CSubPane> pane;
    std::vector<std::pair<int, int>> events;
    QStringList said;
    QStringList asked;
    QStringList opened;
    std::deque<bool> answers;
    std::deque<QString> names;
    QString chosenFolder;
    QString chosenFile;
    bool ctrl = false;
    bool viewSaves = true;
    int releases = 0;
    int dataModeReapplied = 0;
    // The caption chooser: what it was opened with, and OK with this
    // property (none: Cancel).
    std::vector<int> captionShown;
    std::optional<int> captionAnswer = 0;
};

// ---------------------------------------------------------------- listing and choosing

TEST(FolderPane, ListsTheFormsUnderOneRootAndReopensTheLastOne)
{
    WorkFolder w;
    w.touchAll(Split("b.qvf A.QVF c.qvfx x.y.qvf"));
    Pane p(w.path(), QStringLiteral("b"));
    p.start();
    EXPECT_EQ(p.pane->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(p.pane->tree()->topLevelItem(0)->text(0), w.path());
    EXPECT_EQ(p.pane->formNames(), QStringList({"A", "b", "x.y"}));
    EXPECT_EQ(p.pane->pathBox()->text(), w.path());
    // The last form is selected, which opens it.
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("b"));
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("b.qvf")));
    EXPECT_EQ(p.sent(), std::vector<int>{15});
    EXPECT_TRUE(p.pane->button(CSubPane::kDelete)->isEnabled());
    // A form spelt in capitals opens as it is spelt on disk.
    p.choose(QStringLiteral("A"));
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("A.QVF")));
    EXPECT_EQ(p.sent(), std::vector<int>{15});
    // The root reselects the current form.
    p.pane->tree()->setCurrentItem(p.pane->tree()->topLevelItem(0));
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("A"));
}

// The list is in name order whatever the letter case, and a form added
// afterwards (a copy) takes its place in that order; every form shows the
// one icon.
TEST(FolderPane, FormsKeepNameOrderAsTheyAreListedAndAdded)
{
    WorkFolder w;
    w.touchAll(Split("d.qvf B.qvf a.qvf C.qvf e2.qvf E1.qvf"));
    Pane p(w.path(), QStringLiteral("a"));
    p.start();
    EXPECT_EQ(p.pane->formNames(), QStringList({"a", "B", "C", "d", "E1", "e2"}));
    p.names = {QStringLiteral("c1")};
    p.click(CSubPane::kCopy);
    p.choose(QStringLiteral("E1"));
    p.names = {QStringLiteral("0")};
    p.click(CSubPane::kCopy);
    EXPECT_EQ(p.pane->formNames(), QStringList({"0", "a", "B", "C", "c1", "d", "E1", "e2"}));
    const QTreeWidgetItem *root = p.pane->tree()->topLevelItem(0);
    for (int i = 1; i < root->childCount(); ++i)
        EXPECT_EQ(root->child(i)->icon(0).cacheKey(), root->child(0)->icon(0).cacheKey()) << i;
}

TEST(FolderPane, WithoutALastFormTheRootClosesAndTheButtonsWait)
{
    WorkFolder w;
    w.touchAll(Split("a.qvf"));
    Pane p(w.path(), QStringLiteral("gone"));
    p.start();
    EXPECT_TRUE(p.pane->currentName().isEmpty());
    EXPECT_EQ(p.sent(), std::vector<int>{16});
    for (int id : {CSubPane::kDelete, CSubPane::kCopy, CSubPane::kRename, CSubPane::kDataDef,
                   CSubPane::kDataProp, CSubPane::kTab1, CSubPane::kTab2, CSubPane::kTab3})
        EXPECT_FALSE(p.pane->button(id)->isEnabled()) << id;
    EXPECT_TRUE(p.pane->button(CSubPane::kChangeFolder)->isEnabled());
    EXPECT_EQ(p.pane->dataButton(), -1);
}

TEST(FolderPane, FiveHundredAndOneFormsAreCutWithAWarning)
{
    WorkFolder w;
    for (int i = 0; i < 501; ++i)
        w.touch(QStringLiteral("f%1.qvf").arg(i, 3, 10, QLatin1Char('0')));
    Pane p(w.path());
    p.start();
    EXPECT_EQ(p.pane->formNames().size(), 500);
    ASSERT_EQ(p.said.size(), 1);
    EXPECT_EQ(p.said[0], QStringLiteral("同一フォルダーに表示可能なファイル数を超えました。\nすべてのファイルが表示されていません。\n"
                                        "指定ファイル数(500)以下にしてください。"));
}

TEST(FolderPane, AFolderThatCannotBeEnteredEmptiesTheWorkFolder)
{
    WorkFolder w;
    const QString gone = w.file(QStringLiteral("gone"));
    Pane p(gone);
    p.start();
    ASSERT_EQ(p.said.size(), 1);
    EXPECT_EQ(p.said[0], QStringLiteral("指定されたディレクトリに移動できません。[%1]").arg(gone));
    EXPECT_TRUE(p.pane->workFolder().isEmpty());
    EXPECT_TRUE(p.pane->pathBox()->text().isEmpty());
}

TEST(FolderPane, ChoosingAWorkFolderAsksOnceAndClosesTheForm)
{
    WorkFolder w;
    w.touchAll(Split("one/a.qvf two/b.qvf"));
    Pane p{QString()};
    p.start();
    p.sent();
    // The view's first paint without a folder asks for one.
    p.chosenFolder = w.file(QStringLiteral("one"));
    p.pane->OnViewEvent(19);
    // Asked once the paint that sent 19 is over.
    EXPECT_TRUE(p.asked.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(p.said, QStringList{QStringLiteral(
                          "タヴリン用の 「.qvf」 ファイルが存在するディレクトリを指定してください。")});
    EXPECT_EQ(p.asked, QStringList{QStringLiteral(
                           "Qvfファイルがあるフォルダーまたは新規作成する作業フォルダーを指定してください")});
    EXPECT_EQ(p.pane->formNames(), QStringList{"a"});
    EXPECT_EQ(p.doc.currentFolder(), w.file(QStringLiteral("one")));
    EXPECT_EQ(p.sent(), std::vector<int>{16});
    // Another folder: the one before goes to the recent folders.
    p.chosenFolder = w.file(QStringLiteral("two"));
    p.click(CSubPane::kChangeFolder);
    EXPECT_EQ(p.pane->formNames(), QStringList{"b"});
    EXPECT_EQ(p.doc.recentFolders(), QStringList{w.file(QStringLiteral("one"))});
    // A recent folder opens as a folder with nothing chosen.
    p.sent();
    p.pane->OpenRecentFolder(w.file(QStringLiteral("one")));
    EXPECT_EQ(p.pane->formNames(), QStringList{"a"});
    EXPECT_EQ(p.sent(), (std::vector<int>{15, 16}));
    EXPECT_TRUE(p.doc.formPath().isEmpty());
    // The explorer button opens the work folder.
    p.click(CSubPane::kExplorer);
    EXPECT_EQ(p.opened, QStringList{w.file(QStringLiteral("one"))});
}

// ---------------------------------------------------------------- delete

TEST(FolderPane, DeleteTrashesTheFormAndSelectsTheNext)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf B.qvf TestData/A.csv TestData/A_@2@.csv A.qva"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    // Cancel keeps everything.
    p.answers = {false};
    p.click(CSubPane::kDelete);
    EXPECT_EQ(p.asked, QStringList{QStringLiteral("ファイルを削除しますか？")});
    EXPECT_EQ(w.files().size(), 5);
    p.answers = {true};
    p.click(CSubPane::kDelete);
    EXPECT_EQ(Line(w.files()), "B.qvf");
    EXPECT_EQ(Line(w.trashed()), Line(Split("A.qvf A.csv A_@2@.csv A.qva")));
    EXPECT_EQ(p.pane->formNames(), QStringList{"B"});
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("B"));
    EXPECT_EQ(p.sent(), (std::vector<int>{16, 15}));
    // The only child: the root is selected and the form closed.
    p.answers = {true};
    p.click(CSubPane::kDelete);
    EXPECT_TRUE(p.pane->formNames().isEmpty());
    EXPECT_EQ(p.pane->selectedText(), w.path());
    EXPECT_TRUE(p.pane->currentName().isEmpty());
    EXPECT_EQ(p.sent().front(), 16);
    EXPECT_FALSE(p.pane->button(CSubPane::kDelete)->isEnabled());
}

TEST(FolderPane, AFormGoneFromDiskIsNotDeleted)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf TestData/A.csv"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    QFile::remove(w.file(QStringLiteral("A.qvf")));
    p.answers = {true};
    p.click(CSubPane::kDelete);
    EXPECT_EQ(p.said, QStringList{QStringLiteral("読込み専用のため、削除できません。処理を中止します。")});
    EXPECT_EQ(Line(w.files()), "TestData/A.csv");
    EXPECT_EQ(p.pane->formNames(), QStringList{"A"});
}

// ---------------------------------------------------------------- copy and rename

TEST(FolderPane, CopyInTheSameFolderSelectsTheCopy)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf TestData/A.csv TestData/A_@2@.csv TestData/A_@3@.csv A.rmk"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    p.names = {QStringLiteral("B")};
    p.click(CSubPane::kCopy);
    EXPECT_EQ(p.asked, QStringList{QStringLiteral("コピー先のファイル名を指定してください")});
    EXPECT_EQ(Line(w.files()), Line(Split("A.qvf A.rmk B.qvf TestData/A.csv TestData/A_@2@.csv "
                                          "TestData/A_@3@.csv TestData/B.csv TestData/B_@2@.csv "
                                          "TestData/B_@3@.csv")));
    EXPECT_EQ(p.pane->formNames(), QStringList({"A", "B"}));
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("B"));
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("B.qvf")));
    EXPECT_EQ(p.sent(), std::vector<int>{15});
}

TEST(FolderPane, CopyAndRenameRefuseEmptyTakenAndEscapingNames)
{
    struct Row {
        int button;
        const char *typed;
        const char *said;
    };
    const Row rows[] = {
        {CSubPane::kCopy, "", "ファイル名が指定されていません中止します。"},
        {CSubPane::kRename, "", "ファイル名が指定されていません中止します。"},
        {CSubPane::kRename, "a", "ファイルがすでに有るので中止します。"},
        {CSubPane::kCopy, "b.QVF", "ファイルがすでに有るので中止します。"},
        {CSubPane::kCopy, "../x", nullptr},
        {CSubPane::kRename, "..", nullptr},
    };
    for (const Row &row : rows) {
        WorkFolder w;
        w.touchAll(Split("A.qvf B.qvf"));
        Pane p(w.path(), QStringLiteral("A"));
        p.start();
        p.sent();
        p.names = {QString::fromUtf8(row.typed)};
        p.click(row.button);
        ASSERT_EQ(p.said.size(), 1) << row.typed;
        if (row.said) {
            EXPECT_EQ(p.said[0], QString::fromUtf8(row.said));
        }
        EXPECT_EQ(Line(w.files()), "A.qvf B.qvf") << row.typed;
        EXPECT_EQ(Line(foldertest::WorkFolder::below(w.dir.path())).find("x.qvf"), std::string::npos);
        EXPECT_TRUE(p.sent().empty());
        EXPECT_EQ(p.pane->formNames(), QStringList({"A", "B"}));
    }
}

TEST(FolderPane, CopyOfAChangedFormSavesItIntoTheCopyAndAsks)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    p.doc.SetModifiedFlag(true);
    p.names = {QStringLiteral("C")};
    p.answers = {true};
    p.click(CSubPane::kCopy);
    const std::vector<int> codes = p.sent();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 18);
    EXPECT_EQ(p.asked.last(), QStringLiteral("データの更新|[A]のファイルも現在の状況を保存しますか？"));
    EXPECT_EQ(Line(w.files()), "A.qvf C.qvf");
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("C.qvf")));
}

// A changed form whose save into the copy fails: no copy is left, the
// document names the source and is still changed, and nothing is asked.
TEST(FolderPane, ACopyOfAChangedFormThatCannotBeSavedLeavesNothing)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf TestData/A.csv"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    p.doc.SetModifiedFlag(true);
    p.viewSaves = false;
    p.names = {QStringLiteral("C")};
    p.asked.clear();
    p.click(CSubPane::kCopy);
    EXPECT_EQ(Line(w.files()), Line(Split("A.qvf TestData/A.csv")));
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("A.qvf")));
    EXPECT_TRUE(p.doc.isModified());
    EXPECT_EQ(p.asked, QStringList{QStringLiteral("コピー先のファイル名を指定してください")});
    EXPECT_EQ(p.pane->formNames(), QStringList{"A"});
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("A"));
}

// Another form, folder or recent folder while the open form cannot be let
// go (its save failed or was refused): the document, the tree and the
// work folder stay, and no event goes out.
TEST(FolderPane, NothingChangesWhileTheOpenFormCannotGo)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf B.qvf other/C.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    p.doc.SetModifiedFlag(true);
    p.viewSaves = false;
    const QString a = w.file(QStringLiteral("A.qvf"));
    const auto unchanged = [&](const char *what) {
        EXPECT_EQ(p.doc.formPath(), a) << what;
        EXPECT_TRUE(p.doc.isModified()) << what;
        EXPECT_EQ(p.pane->selectedText(), QStringLiteral("A")) << what;
        EXPECT_EQ(p.pane->currentName(), QStringLiteral("A")) << what;
        EXPECT_EQ(p.pane->workFolder(), w.path()) << what;
        EXPECT_TRUE(p.sent().empty()) << what;
    };
    p.choose(QStringLiteral("B"));
    unchanged("another form");
    p.chosenFolder = w.file(QStringLiteral("other"));
    p.click(CSubPane::kChangeFolder);
    unchanged("another folder");
    p.pane->OpenRecentFolder(w.file(QStringLiteral("other")));
    unchanged("a recent folder");
    // Once it can go, the chosen form opens.
    p.viewSaves = true;
    p.choose(QStringLiteral("B"));
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("B.qvf")));
    EXPECT_EQ(p.sent(), std::vector<int>{15});
}

TEST(FolderPane, RenameMovesTheCompanionsAndTellsTheView)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf B.qvf TestData/A.csv TestData/A_@2@.csv TestData/A.inf TestData/C.inf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    p.names = {QStringLiteral("C")};
    p.click(CSubPane::kRename);
    EXPECT_EQ(Line(w.files()), Line(Split("B.qvf C.qvf TestData/A.inf TestData/C.csv "
                                          "TestData/C_@2@.csv TestData/C.inf")));
    EXPECT_EQ(p.said, QStringList{QStringLiteral(
                          "既存のテストデータファイルがあるので、テストデータファイルの名前変更は行いませんでした。")});
    EXPECT_EQ(p.pane->formNames(), QStringList({"B", "C"}));
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("C.qvf")));
    EXPECT_EQ(p.doc.title(), QStringLiteral("C"));
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0], std::make_pair(kReachNotPane, 27));
    // A changed form: the view saves into the new path (22).
    p.events.clear();
    p.doc.SetModifiedFlag(true);
    p.names = {QStringLiteral("D")};
    p.click(CSubPane::kRename);
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0], std::make_pair(kReachNotPane, 22));
}

TEST(FolderPane, ImportCopiesOnlyTheFormAndAsksForAFreeName)
{
    WorkFolder w;
    w.touchAll(Split("work/A.qvf elsewhere/A.qvf elsewhere/TestData/A.csv elsewhere/N.qvf"));
    Pane p(w.file(QStringLiteral("work")));
    p.start();
    p.sent();
    p.chosenFile = w.file(QStringLiteral("elsewhere/A.qvf"));
    p.names = {QStringLiteral("A2")};
    p.pane->OnViewEvent(20);
    // The free name, then once whether the data left behind come too (no).
    EXPECT_EQ(p.asked,
              QStringList({QStringLiteral(
                               "同一ファイル名が常に存在しています。別のファイル名を指定してください"),
                           QStringLiteral("ファイル取込|「A.qvf」を作業フォルダ（%1）にコピーして開きます。\n"
                                          "テストデータなどの付属ファイルは元のフォルダ（%2）に残っています。"
                                          "付属ファイルもコピーしますか？")
                               .arg(w.file(QStringLiteral("work")),
                                    w.file(QStringLiteral("elsewhere")))}));
    EXPECT_EQ(p.pane->formNames(), QStringList({"A", "A2"}));
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("A2"));
    EXPECT_EQ(p.sent(), std::vector<int>{15});
    EXPECT_TRUE(QFile::exists(w.file(QStringLiteral("work/A2.qvf"))));
    EXPECT_FALSE(QFile::exists(w.file(QStringLiteral("work/TestData"))));
    // A free name is copied as it is, and said once; a form of the work
    // folder is chosen.
    p.said.clear();
    p.chosenFile = w.file(QStringLiteral("elsewhere/N.qvf"));
    p.pane->OnViewEvent(20);
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("N"));
    EXPECT_EQ(p.said, QStringList{QStringLiteral("「N.qvf」を作業フォルダ（%1）にコピーして開きます。")
                                      .arg(w.file(QStringLiteral("work")))});
    p.chosenFile = w.file(QStringLiteral("work/A.qvf"));
    p.pane->OnViewEvent(20);
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("A"));
}

TEST(FolderPane, SavingUnderAnotherNameTakesTheCompanionsAlong)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf A.qva TestData/A.csv TestData/A_@2@.csv TestData/B.csv"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    // The document saves under B, names it and sends 59 (the engine holds
    // no form here: the file is made as the writer would make it).
    p.doc.savedUnderNewPath = [&](const QString &path) {
        QFile(path).open(QIODevice::WriteOnly);
        p.pane->OnViewEvent(59);
    };
    ASSERT_TRUE(p.doc.OnSaveDocument(w.file(QStringLiteral("B"))));
    EXPECT_EQ(p.doc.formPath(), w.file(QStringLiteral("B.qvf")));
    EXPECT_EQ(Line(w.files()), Line(Split("A.qvf A.qva B.qva B.qvf TestData/A.csv TestData/A_@2@.csv "
                                          "TestData/B.csv TestData/B_@2@.csv")));
    EXPECT_EQ(w.read(QStringLiteral("TestData/B.csv")), QByteArray("TestData/A.csv"));
    EXPECT_TRUE(p.said.isEmpty());
    // The new form is in the tree and chosen, and nothing is opened again.
    EXPECT_EQ(p.pane->formNames(), QStringList({"A", "B"}));
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("B"));
    EXPECT_TRUE(p.sent().empty());
}

// Saved over another form (the user said yes to replacing it): that form's
// own companions stay, and the user is told which.
TEST(FolderPane, SavingOverAnotherFormKeepsItsCompanions)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf B.qvf A.qva TestData/A.csv TestData/B.csv"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    ASSERT_TRUE(p.doc.OnSaveDocument(w.file(QStringLiteral("B.qvf"))));
    EXPECT_EQ(Line(w.files()), Line(Split("A.qvf B.qvf A.qva TestData/A.csv TestData/B.csv")));
    EXPECT_EQ(w.read(QStringLiteral("TestData/B.csv")), QByteArray("TestData/B.csv"));
    EXPECT_EQ(p.said, QStringList{QStringLiteral(
                          "B.qvf のテストデータなどの関連ファイルはそのまま残しました。"
                          "保存前のフォームの関連ファイルはコピーしていません。")});
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("B"));
}

TEST(FolderPane, AfterASaveTheListIsReadAgainWithoutReopening)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    w.touch(QStringLiteral("N.qvf"));
    p.pane->OnViewEvent(17);
    EXPECT_EQ(p.pane->formNames(), QStringList({"A", "N"}));
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("A"));
    EXPECT_TRUE(p.sent().empty());
}

// A new form made by the view (events 16, 17, 21, its path in the
// document) is the pane's chosen form at once, its buttons at work, and it
// is not opened a second time.
TEST(FolderPane, ANewFormIsChosenWithoutOpeningItAgain)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.pane->OnViewEvent(16);  // New closes the open form first
    EXPECT_FALSE(p.pane->button(CSubPane::kCopy)->isEnabled());
    p.sent();
    w.touch(QStringLiteral("N.qvf"));
    p.doc.setFormPath(w.file(QStringLiteral("N.qvf")));
    p.doc.displayDataChoice = 1;
    p.pane->OnViewEvent(17);
    p.pane->OnViewEvent(21);
    EXPECT_EQ(p.pane->formNames(), QStringList({"A", "N"}));
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("N"));
    EXPECT_EQ(p.pane->currentName(), QStringLiteral("N"));
    for (int id : {CSubPane::kDelete, CSubPane::kCopy, CSubPane::kRename, CSubPane::kDataDef})
        EXPECT_TRUE(p.pane->button(id)->isEnabled()) << id;
    EXPECT_EQ(p.pane->dataButton(), 1);
    EXPECT_EQ(p.pane->pagePart(), 1);
    // Only the display data went out; the form was not opened again.
    EXPECT_EQ(p.sent(), std::vector<int>{54});
    EXPECT_EQ(w.read(QStringLiteral("TestData/N.inf")), QByteArray("0,1\r\n"));
}

// Without a work folder the button beside the folder field asks for one
// (it would have nothing to show); a folder that cannot be shown is said.
// The wizard's own choice lists the folder without closing anything.
TEST(FolderPane, WithoutAWorkFolderTheButtonsAskForOne)
{
    WorkFolder w;
    w.touchAll(Split("one/a.qvf two/b.qvf"));
    Pane p{QString()};
    p.start();
    p.sent();
    p.click(CSubPane::kExplorer);
    EXPECT_EQ(p.said, QStringList{QStringLiteral(
                          "タヴリン用の 「.qvf」 ファイルが存在するディレクトリを指定してください。")});
    EXPECT_EQ(p.asked.size(), 1);
    EXPECT_TRUE(p.opened.isEmpty());
    p.chosenFolder = w.file(QStringLiteral("one"));
    p.click(CSubPane::kExplorer);
    EXPECT_EQ(p.pane->workFolder(), w.file(QStringLiteral("one")));
    p.pane->openFolder = [](const QString &) { return false; };
    p.said.clear();
    p.click(CSubPane::kExplorer);
    EXPECT_EQ(p.said, QStringList{QStringLiteral("フォルダーを開けません。[%1]")
                                      .arg(w.file(QStringLiteral("one")))});

    // For a new form: cancelled, nothing changes; chosen, listed quietly.
    Pane fresh{QString()};
    fresh.start();
    fresh.sent();
    EXPECT_TRUE(fresh.pane->ChooseWorkFolderForNew().isEmpty());
    EXPECT_TRUE(fresh.doc.currentFolder().isEmpty());
    fresh.chosenFolder = w.file(QStringLiteral("two"));
    EXPECT_EQ(fresh.pane->ChooseWorkFolderForNew(), w.file(QStringLiteral("two")));
    EXPECT_EQ(fresh.doc.currentFolder(), w.file(QStringLiteral("two")));
    EXPECT_EQ(fresh.pane->formNames(), QStringList{"b"});
    EXPECT_EQ(fresh.pane->pathBox()->text(), w.file(QStringLiteral("two")));
    EXPECT_TRUE(fresh.said.isEmpty());
    EXPECT_TRUE(fresh.sent().empty());
}

// ---------------------------------------------------------------- display data

TEST(FolderPane, DisplayDataWritesTheFirstLineAndSendsItsCode)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    w.touch(QStringLiteral("TestData/A.inf"), "0,2\r\nx\r\n");
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.sent();
    struct Row {
        int button;
        bool database;
        int choice;
        int code;
        int marked;
    };
    const Row rows[] = {
        {CSubPane::kDataProp, false, 5, 58, 3}, {CSubPane::kDataDef, false, 0, 53, 0},
        {CSubPane::kDataDefCsv, false, 1, 54, 1}, {CSubPane::kDataCsv, false, 2, 55, 2},
        {CSubPane::kDataDefCsv, true, 3, 56, 1}, {CSubPane::kDataCsv, true, 4, 57, 2},
    };
    for (const Row &row : rows) {
        p.pane->OnViewEvent(row.database ? 50 : 49);
        p.sent();
        p.click(row.button);
        EXPECT_EQ(p.doc.displayDataChoice, row.choice);
        EXPECT_EQ(p.sent(), std::vector<int>{row.code});
        EXPECT_EQ(p.pane->dataButton(), row.marked);
        EXPECT_EQ(w.read(QStringLiteral("TestData/A.inf")),
                  QByteArray("0,") + QByteArray::number(row.choice) + "\r\nx\r\n");
    }
    EXPECT_EQ(p.dataModeReapplied, 2);
    // The engine's events set the choice; the buttons follow.
    p.pane->OnViewEvent(41);
    EXPECT_EQ(p.doc.displayDataChoice, 2);
    EXPECT_EQ(p.pane->dataButton(), 2);
    p.pane->OnViewEvent(45);
    EXPECT_EQ(p.doc.displayDataChoice, 0);
    EXPECT_EQ(p.pane->dataButton(), 0);
}

TEST(FolderPane, PropOpensTheCaptionChooserAndOnlyOkSwitchesToIt)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.click(CSubPane::kDataCsv);
    p.sent();
    struct Row {
        int stored;                 // the document's caption property before
        std::optional<int> answer;  // the chooser's OK value, none for Cancel
        int property;               // the document's afterwards
        int choice;
        std::vector<int> codes;
        int marked;
    };
    const Row rows[] = {
        {9, std::nullopt, 9, 2, {}, 2},   // Cancel: nothing changes
        {9, -1, -1, 5, {58}, 3},          // shown with none chosen, OK keeps none
        {-1, 1, 1, 5, {58}, 3},
        {1, 8, 8, 5, {58}, 3},
    };
    for (const Row &row : rows) {
        p.doc.propertyDisplay = row.stored;
        p.captionShown.clear();
        p.captionAnswer = row.answer;
        p.click(CSubPane::kDataProp);
        EXPECT_EQ(p.captionShown, std::vector<int>{row.stored});
        EXPECT_EQ(p.doc.propertyDisplay, row.property);
        EXPECT_EQ(p.doc.displayDataChoice, row.choice);
        EXPECT_EQ(p.sent(), row.codes);
        EXPECT_EQ(p.pane->dataButton(), row.marked);
        EXPECT_EQ(p.pane->button(CSubPane::kDataProp)->isChecked(), row.marked == 3);
    }
}

// ---------------------------------------------------------------- page parts

TEST(FolderPane, ToggleRegionsFollowTheirShapes)
{
    EXPECT_EQ(CRegionButton::ShapePolygon(1).size(), 12);
    EXPECT_EQ(CRegionButton::ShapePolygon(3), CRegionButton::ShapePolygon(2));
    EXPECT_TRUE(CRegionButton::ShapePolygon(4).isEmpty());
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.pane.get()));
    p.sent();
    auto *two = p.pane->button(CSubPane::kTab2);
    EXPECT_EQ(two->geometry(), QRect(QPoint(40, 30), QPoint(92, 92)));
    EXPECT_FALSE(two->mask().isEmpty());
    // The cut corner of shape 1 is not the button's.
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(45, 1));
    EXPECT_TRUE(p.events.empty());
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(25, 30));
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0], std::make_pair(kReachNotPane, 12));
    EXPECT_EQ(p.pane->pagePart(), 2);
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(p.pane->button(CSubPane::kTab1)->isChecked());
    // Pressing the part already chosen sends nothing.
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(25, 30));
    EXPECT_EQ(p.events.size(), 1u);
    EXPECT_TRUE(two->isChecked());
}

TEST(FolderPane, LayoutEventsEnableTheTogglesAndShowTheirPicture)
{
    struct Row {
        int code;
        int footer;
        bool one, two, three, four;
        int picture;
    };
    const Row rows[] = {
        {23, 0, true, true, true, false, 145}, {24, 0, true, false, false, false, 147},
        {25, 1, true, false, false, true, 146}, {25, 0, true, false, false, false, 146},
        {26, 0, true, false, false, false, 145}, {28, 0, true, false, false, false, 1272},
        {29, 0, true, true, true, false, 149}, {30, 0, true, false, false, false, 1063},
        {31, 0, true, false, false, false, 0},
    };
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.pane->show();
    for (const Row &row : rows) {
        p.doc.reportFooter = row.footer;
        p.pane->OnViewEvent(row.code);
        EXPECT_EQ(p.pane->button(CSubPane::kTab1)->isEnabled(), row.one) << row.code;
        EXPECT_EQ(p.pane->button(CSubPane::kTab2)->isEnabled(), row.two) << row.code;
        EXPECT_EQ(p.pane->button(CSubPane::kTab3)->isEnabled(), row.three) << row.code;
        EXPECT_EQ(p.pane->button(CSubPane::kTab4)->isVisible(), row.four) << row.code;
        for (int id : CSubPane::kLayoutPictures)
            EXPECT_EQ(p.pane->layoutPicture(id)->isVisible(), id == row.picture) << row.code;
    }
    // Event 33 goes back to page part 1.
    p.pane->OnViewEvent(23);
    p.pane->OnTab(3);
    EXPECT_EQ(p.pane->pagePart(), 3);
    p.sent();
    p.pane->OnViewEvent(33);
    EXPECT_EQ(p.pane->pagePart(), 1);
    // Closing releases and disables them and hides the pictures.
    p.pane->OnViewEvent(16);
    EXPECT_FALSE(p.pane->button(CSubPane::kTab1)->isEnabled());
    EXPECT_FALSE(p.pane->button(CSubPane::kTab1)->isChecked());
    EXPECT_FALSE(p.pane->layoutPicture(145)->isVisible());
}

TEST(FolderPane, ControlsTakeTheirPlacesAboveAndBelowFourHundredPixels)
{
    WorkFolder w;
    Pane p(w.path());
    p.pane->show();
    p.pane->resize(200, 600);
    EXPECT_EQ(p.pane->tree()->geometry(), QRect(5, 165, 190, 285));
    EXPECT_EQ(p.pane->button(CSubPane::kRename)->geometry(), QRect(10, 455, 80, 28));
    EXPECT_EQ(p.pane->button(CSubPane::kDataProp)->geometry(), QRect(111, 571, 33, 28));
    EXPECT_EQ(p.pane->button(CSubPane::kExplorer)->geometry(), QRect(175, 145, 21, 21));
    p.pane->resize(200, 400);
    EXPECT_EQ(p.pane->tree()->geometry(), QRect(5, 165, 190, 85));
    EXPECT_EQ(p.pane->button(CSubPane::kDelete)->geometry(), QRect(52, 315, 80, 28));
    EXPECT_EQ(p.pane->button(CSubPane::kDataDef)->geometry(), QRect(12, 371, 33, 28));
    EXPECT_EQ(p.pane->button(CSubPane::kChangeFolder)->toolTip(),
              QStringLiteral("ホームディレクトリの変更"));
    EXPECT_EQ(p.pane->button(CSubPane::kTab3)->toolTip(), QStringLiteral("最終ページを編集"));
}

// ---------------------------------------------------------------- start states

TEST(FolderPane, StartStates)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf other/B.qvf other/data.csv"));
    CKQEditorApp::InitEngineServices();
    {
        // Ctrl held: an empty pane with the file buttons off.
        Pane p(w.path(), QStringLiteral("A"));
        p.ctrl = true;
        p.start();
        EXPECT_TRUE(p.pane->workFolder().isEmpty());
        EXPECT_TRUE(p.pane->tree()->topLevelItemCount() == 0);
        EXPECT_EQ(p.sent(), std::vector<int>{16});
        EXPECT_FALSE(p.pane->button(CSubPane::kCopy)->isEnabled());
    }
    {
        // A form path: its folder is listed and the form chosen.
        CKQEditorApp app(std::make_unique<QSettings>(w.dir.filePath(QStringLiteral("s.ini")),
                                                     QSettings::IniFormat));
        app.SetFormPath(w.file(QStringLiteral("other/b.qvf")), false);
        Pane p(w.path(), QStringLiteral("A"));
        p.pane->setApplication(&app);
        p.start();
        EXPECT_EQ(p.pane->workFolder(), w.file(QStringLiteral("other")));
        EXPECT_EQ(p.pane->selectedText(), QStringLiteral("B"));
        EXPECT_EQ(p.sent(), std::vector<int>{15});
        EXPECT_EQ(p.doc.recentFolders(), QStringList{w.path()});
    }
    {
        // A data path alone: a work folder is asked for, then the data loaded.
        CKQEditorApp app(std::make_unique<QSettings>(w.dir.filePath(QStringLiteral("t.ini")),
                                                     QSettings::IniFormat));
        app.SetDataPath(w.file(QStringLiteral("other/data.csv")));
        Pane p{QString()};
        p.pane->setApplication(&app);
        p.chosenFolder = w.file(QStringLiteral("other"));
        p.start();
        EXPECT_EQ(p.pane->formNames(), QStringList{"B"});
        const std::vector<int> codes = p.sent();
        ASSERT_FALSE(codes.empty());
        EXPECT_NE(std::find(codes.begin(), codes.end(), 47), codes.end());
        EXPECT_EQ(app.dataPath(), w.file(QStringLiteral("other/data.csv")));
    }
}

TEST(FolderPane, TheExitKeepsTheFolderTheFormAndTheWidth)
{
    WorkFolder w;
    w.touchAll(Split("A.qvf"));
    Pane p(w.path(), QStringLiteral("A"));
    p.start();
    p.pane->resize(180, 500);
    p.pane->show();
    p.pane->SaveState();
    EXPECT_EQ(p.settings.lastFolder, w.path());
    EXPECT_EQ(p.settings.lastFile, QStringLiteral("A"));
    EXPECT_EQ(p.settings.paneWidth, 180);
    p.pane->tree()->setCurrentItem(p.pane->tree()->topLevelItem(0));
    p.pane->OnViewEvent(16);
    p.pane->SaveState();
    EXPECT_TRUE(p.settings.lastFile.isEmpty());
}

// New reached inside the pane, from its menu or its own call: the view is
// made active (100, to all) before it makes the form, and only then.
TEST(FolderPane, NewFromThePaneActivatesTheViewFirst)
{
    WorkFolder w;
    w.touchAll(Split("a.qvf"));
    Pane p(w.path(), QStringLiteral("a"));
    p.start();
    p.sent();
    std::vector<int> before;
    int made = 0;
    p.pane->newForm = [&] {
        before = p.sent();
        ++made;
    };
    std::unique_ptr<QMenu> menu(p.pane->contextMenu());
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.front()->text(), QStringLiteral("新規作成(&N)\tCtrl+N"));
    actions.front()->trigger();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(before, std::vector<int>{100});
    EXPECT_EQ(p.events.size(), 0u);
    // Without a new-form command the view is still made active.
    p.pane->newForm = nullptr;
    p.pane->OnFileNew();
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events.front(), std::make_pair(kReachAll, 100));
    // The folder and its form are as they were.
    EXPECT_EQ(p.pane->selectedText(), QStringLiteral("a"));
}

} // namespace
