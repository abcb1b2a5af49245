// The canvas's data binding and data commands: drops delivered as the
// data-link pane's drag (one undo step, refusals told), the drag text read
// with its bounds, the tag search, tags from the CSV titles, the test-data
// command without a form path, and the paste-from-Excel command's enable
// state by the clipboard's text.

#include "designer/view/tagsearchdialog.h"
#include "engine/data/testdatafiles.h"
#include "ui/data/testdatadialog.h"
#include "engine/model/distsettings.h"
#include "engine/model/printobjs.h"
#include "tests/designer/view/canvasfixture.h"
#include "tests/support/guiapp.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QSet>
#include <QDropEvent>
#include <QFile>
#include <QRadioButton>
#include <QLineEdit>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Messages the view would show are collected in told, so a test can count refusals and compare
// their wording. The two titles and the sample record stand in for a read CSV file, with the first
// title belonging to column 1.
struct DataCanvas : testsupport::CanvasFixture {
    QStringList told;
    DataCanvas() : CanvasFixture("edit/drop.txt")
    {
        view.messageShown = [this](const QString &text) { told << text; };
        // The second title holds parentheses on purpose: the tags-from-titles test expects 金額(円)
        // to become the tag 金額円.
        engine.m_runState.headingTitles = QStringList{QStringLiteral("品番"), QStringLiteral("金額(円)")};
        engine.m_runState.sampleRecord = QStringList{QStringLiteral("A01"), QStringLiteral("1200")};
    }
    // x and y are form coordinates, with y negative going down the page. Both events go through
    // sendEvent, which returns after delivery, so a test can check the result as soon as this
    // returns.
    void dropText(const QByteArray &text, int x, int y)
    {
        // The events keep a bare pointer to this object, so it has to live until the second
        // sendEvent has returned.
        QMimeData mime;
        mime.setData(QString::fromLatin1(designer::kDataColumnsMime), text);
        // As a drag arrives: it enters the canvas, then drops.
        QDragEnterEvent enter(client(x, y), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &enter);
        QDropEvent drop(QPointF(client(x, y)), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view.viewport(), &drop);
    }
    // Gives the binding text as one entry per data column, in column order; several tags on one
    // column share an entry, joined by a slash.
    QStringList lines() { return SplitDistributeText(engine.m_doc.data.m_strDistHeader); }
};

TEST(DataBindingView, ADroppedDragBindsInOneStepAndUndoTakesItBack)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    // Built before the drop, because the state at this point is what the undo is compared with.
    testsupport::UndoRoundTrip trip(c.engine);
    c.dropText("1;2", 700, -150);
    EXPECT_EQ(c.lines(), (QStringList{"Name", "Other/Price"}));
    EXPECT_TRUE(c.told.isEmpty());
    EXPECT_TRUE(trip.Check());
}

// The two texts fail in different ways: "1;0" names column 0, while columns count from 1, and
// "1;1,2" is refused for its target object. Each gives one message, and the form's text must stay
// the same to the letter.
TEST(DataBindingView, BadDragTextsAndRefusalsAreToldAndWriteNothing)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    const QString before = testsupport::FormTextOf(c.engine);
    c.dropText("1;0", 700, -150);
    c.dropText("1;1,2", 700, -150);
    ASSERT_EQ(c.told.size(), 2);
    EXPECT_EQ(c.told[0], QStringLiteral("データ列のドロップ: 列番号が正しくありません。"));
    EXPECT_EQ(c.told[1],
              QStringLiteral("出力先のオブジェクトが正しくありません。変更は反映されませんでした。"));
    EXPECT_EQ(testsupport::FormTextOf(c.engine), before);
}

TEST(DataBindingView, TagSearchSelectsTheObjectAndFindsItsColumn)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    QString offered;
    // The hook takes the place of the dialog's run. It reads the offered text before overwriting
    // it, and returning true counts as OK.
    c.view.runTagSearchDialog = [&](designer::CDistriconnectKensakuDlg &dialog) {
        offered = dialog.textField()->text();
        dialog.textField()->setText(QStringLiteral("Other"));
        return true;
    };
    c.engine.Editor().Select(c.engine.Editor().FindObjectByTag(QStringLiteral("Name")), 0);
    EXPECT_TRUE(c.view.RunCommand(32845));
    EXPECT_EQ(offered, QStringLiteral("Name"));
    // Other is no object's tag here but stands on the second header line, so the search reports
    // column 2.
    EXPECT_EQ(c.view.lastSearchColumn(), 2);
    // A search of an object's tag selects it.
    c.view.runTagSearchDialog = [&](designer::CDistriconnectKensakuDlg &dialog) {
        dialog.textField()->setText(QStringLiteral("Price"));
        return true;
    };
    c.view.RunCommand(32845);
    // Must stop the test on failure, since front() on an empty selection is undefined.
    ASSERT_EQ(c.selection().size(), 1u);
    EXPECT_EQ(c.selection().front(), c.engine.Editor().FindObjectByTag(QStringLiteral("Price")));
}

TEST(DataBindingView, TheTagSearchOffersTheFormsTagsOnly)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    QStringList offered;
    // Starts as true so that the test also fails when the hook is never run.
    bool kindsShown = true;
    c.view.runTagSearchDialog = [&](designer::CDistriconnectKensakuDlg &dialog) {
        for (int i = 0; i < dialog.textCombo()->count(); ++i)
            offered << dialog.textCombo()->itemText(i);
        // isHidden tells whether a widget was itself hidden, which can be asked even while the
        // dialog is not on screen; isVisible would be false for an unshown dialog in any case.
        kindsShown = !dialog.fieldGroup()->isHidden() || !dialog.matchButton(false)->isHidden();
        EXPECT_TRUE(dialog.fieldButton(designer::TagSearch::TagName)->isChecked());
        return false;
    };
    c.view.RunCommand(32845);
    EXPECT_FALSE(kindsShown);
    EXPECT_EQ(offered, designer::FormTagCandidates(c.engine.m_doc));
    EXPECT_TRUE(offered.contains(QStringLiteral("Name")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Price")));
    // A set drops duplicates, so equal sizes prove that no tag is offered twice.
    EXPECT_EQ(offered.size(), QSet<QString>(offered.begin(), offered.end()).size());
}

TEST(DataBindingView, ThePaneSearchDialogOffersTheCandidatesOfTheKindClicked)
{
    designer::CDistriconnectKensakuDlg dialog(designer::TagSearch{});
    std::vector<int> asked;
    designer::SearchDialogSetup setup;
    setup.hasData = false;
    setup.database = true;
    // Records each request, so the test can tell when the dialog asks: once for kind 0 during
    // SetUp and once more for kind 1 at the click.
    setup.candidates = [&](int kind) {
        asked.push_back(kind);
        return QStringList{QStringLiteral("k%1").arg(kind)};
    };
    dialog.SetUp(setup);
    // Item names first, exact; the title kind hidden without data and named
    // for a database.
    EXPECT_TRUE(dialog.fieldButton(0)->isChecked());
    EXPECT_TRUE(dialog.matchButton(true)->isChecked());
    EXPECT_TRUE(dialog.fieldButton(2)->isHidden());
    EXPECT_EQ(dialog.fieldButton(2)->text(), QStringLiteral("フィールド"));
    EXPECT_EQ(dialog.textCombo()->itemText(0), QStringLiteral("k0"));
    dialog.fieldButton(1)->click();
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    // One entry, not two: the new kind's candidates replace the former ones.
    EXPECT_EQ(dialog.textCombo()->count(), 1);
    EXPECT_EQ(dialog.textCombo()->itemText(0), QStringLiteral("k1"));
    dialog.textField()->setText(QStringLiteral("typed"));
    EXPECT_EQ(dialog.search().text, QStringLiteral("typed"));
    EXPECT_EQ(dialog.search().field, 1);
}

TEST(DataBindingView, TagsFromTitlesRenameBoundFieldsInOneStep)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    FormEditor &editor = c.engine.Editor();
    // Binds Name to column 1 and Price to column 2, so they take the first and second title. This
    // direct write is no undo step, which is why the round trip starts after it.
    c.engine.m_doc.data.m_strDistHeader = QStringLiteral("Name\r\nPrice");
    editor.Select(editor.FindObjectByTag(QStringLiteral("Name")), 0);
    // The argument 1 adds to the selection, where 0 in the line above replaces it.
    editor.Select(editor.FindObjectByTag(QStringLiteral("Price")), 1);
    ASSERT_TRUE(c.view.CommandEnabled(32846));
    testsupport::UndoRoundTrip trip(c.engine);
    EXPECT_TRUE(c.view.RunCommand(32846));
    EXPECT_NE(editor.FindObjectByTag(QStringLiteral("品番")), nullptr);
    EXPECT_NE(editor.FindObjectByTag(QStringLiteral("金額円")), nullptr);
    EXPECT_TRUE(trip.Check());
}

TEST(DataBindingView, TestDataWithoutAFormPathSaysSo)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    bool opened = false;
    c.view.documentPath = [] { return QString(); };
    c.view.runTestDataDialog = [&](TestDataDialog &) { return opened = true; };
    // True although nothing opens: the command counts as handled, and the refusal reaches the user
    // as a message.
    EXPECT_TRUE(c.view.RunCommand(32827));
    EXPECT_FALSE(opened);
    EXPECT_EQ(c.told, QStringList{QStringLiteral("ファイルが指定されていません。ファイルを開いてください。")});
}

TEST(DataBindingView, TestDataChoosingCsvWritesTheKindAndSaysWhichDataIsShown)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    const QString form = c.dir.filePath(QStringLiteral("fixture.qvf"));
    ASSERT_TRUE(QDir(c.dir.path()).mkpath(QStringLiteral("TestData")));
    QFile csv(c.dir.filePath(QStringLiteral("TestData/fixture.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("A,B\r\n1,2\r\n");
    // QFile buffers what is written, so the file is closed before the command looks at it.
    csv.close();
    c.view.documentPath = [&] { return form; };
    std::vector<int> events;
    c.view.notifyFrame = [&](int code, int) { events.push_back(code); };
    c.view.runTestDataDialog = [&](TestDataDialog &dialog) {
        dialog.kindButton(2)->click();
        return true;
    };
    EXPECT_TRUE(c.view.RunCommand(32827));
    // The kind's warning, then the kind kept and told to the frame (41).
    EXPECT_EQ(c.told, QStringList{TextsForTestDataKind(2).message});
    QFile inf(c.dir.filePath(QStringLiteral("TestData/fixture.inf")));
    ASSERT_TRUE(inf.open(QIODevice::ReadOnly));
    // The second number is the chosen kind, 2, matching the button clicked in the hook.
    EXPECT_EQ(inf.readAll(), QByteArray("0,2\r\n"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), 41);
}

TEST(DataBindingView, PasteFromExcelNeedsSeveralCellsAndOpensTheFormAgain)
{
    DataCanvas c;
    ASSERT_TRUE(c.opened);
    QString clipboard = QStringLiteral("one cell");
    // Captures the variable by reference, so assigning new text below changes what the next
    // CommandEnabled sees. The first text has neither tab nor line break and is a single cell,
    // which is not enough.
    c.view.clipboardDataText = [&] { return clipboard; };
    std::vector<int> events;
    c.view.notifyFrame = [&](int code, int) { events.push_back(code); };
    EXPECT_FALSE(c.view.CommandEnabled(8001));
    clipboard = QStringLiteral("a\tb\r\n1\t2\r\n");
    EXPECT_TRUE(c.view.CommandEnabled(8001));
    EXPECT_TRUE(c.view.RunCommand(8001));
    // The form opens again with the pasted data (event 15).
    EXPECT_EQ(events, std::vector<int>{15});
}

} // namespace
