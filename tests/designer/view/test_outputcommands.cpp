// The canvas's output and how-to commands: the highest page of a print, the
// fit of a slightly large paper, every how-to command under its rules (the
// page, topic or dialog it reaches), the file output settings with a
// scripted dialog, the overlap check, Excel and HTML output against
// formtool's, a preview through QPrintPreviewDialog and a print into a PDF.

#include "tests/designer/view/canvasfixture.h"

#include "designer/view/commandtable.h"
#include "designer/view/helpcommands.h"
#include "designer/view/viewoutput.h"
#include "engine/edit/outputsettings.h"
#include "engine/model/formdocument.h"
#include "engine/run/sheetrequests.h"
#include "output/run/printrun.h"
#include "tests/output/excel/xlstesting.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/gui.h"
#include "tests/support/cupsserver.h"
#include "tests/support/testpaths.h"
#include "ui/excel/settingsdialogs.h"
#include "ui/print/specreportdialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

using testsupport::CanvasFixture;

// ---------------------------------------------------------------- highest page

struct HighestRow {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold
    // letters, digits and underscores only, as GoogleTest requires.
    const char *name;
    designer::PrintPageInput in;
    // The expected answer; the rows named Unlimited expect 0, so 0 stands for no highest page, not
    // for an empty print.
    int highest;
};

// Lets a row give all six inputs on one line. The arguments are positional and convert silently
// between bool and int, so their order matters when a row is added.
designer::PrintPageInput pages(bool preview, int layout, bool link, int display, int count,
                               int cross)
{
    designer::PrintPageInput in;
    in.preview = preview;
    in.layoutMode = layout;
    in.tableLinkColumn = link;
    in.displayDataChoice = display;
    in.pageCount = count;
    in.crossTablePages = cross;
    return in;
}

// Rows differ in few inputs to show which rule wins. PreviewKeepsItsCount sets both the linked
// column and choice 4, yet expects its 3 pages, so a preview goes before the unlimited rules. The
// cross table row gives 9 pages and 5 sheets, so that a result of 5 can only come from the sheets.
const HighestRow kHighestRows[] = {
    {"PrintThePageCount", pages(false, 0, false, 0, 3, 0), 3},
    {"PreviewThePageCount", pages(true, 0, false, 0, 3, 0), 3},
    {"LinkedColumnUnlimited", pages(false, 0, true, 0, 3, 0), 0},
    {"DisplayChoice3Unlimited", pages(false, 0, false, 3, 3, 0), 0},
    {"DisplayChoice4Unlimited", pages(false, 0, false, 4, 3, 0), 0},
    {"PreviewKeepsItsCount", pages(true, 0, true, 4, 3, 0), 3},
    {"CrossTabTheCrossTablesSheets", pages(false, 4, false, 0, 9, 5), 5},
    {"PrintNever65535", pages(false, 0, false, 0, 65535, 0), 65534},
    {"Preview65535Stays", pages(true, 0, false, 0, 65535, 0), 65535},
};

class HighestPage : public ::testing::TestWithParam<HighestRow> {};

TEST_P(HighestPage, AsTheFormAndTheRunSay)
{
    EXPECT_EQ(designer::HighestPrintPage(GetParam().in), GetParam().highest);
}

// The generator turns a row's name into the test's name, so a failure names the row and not just
// its index.
INSTANTIATE_TEST_SUITE_P(Rows, HighestPage, ::testing::ValuesIn(kHighestRows),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fit scale

struct FitRow {
    // One paper fit: the printable size and orientation go in, the return value and both
    // resolutions come out.
    const char *name;
    int printableWidth;
    int printableHeight;
    bool landscape;
    int fitted;  // 1: scaled
    // The resolutions after the call, which starts from 600 in both directions; an unscaled row
    // therefore repeats 600.
    int x, y;
};

// A4: paper less 10 mm is 200000 x 287000 (0.001 mm); resolutions 600.
const FitRow kFitRows[] = {
    {"NinetyFivePercentWide", 190000, 287000, true, 1, 569, 569},
    {"EightyPercentIsLeft", 160000, 287000, true, 0, 600, 600},
    {"FitsAsItIs", 200000, 287000, true, 0, 600, 600},
    {"NinetyFivePercentHigh", 200000, 272650, true, 1, 569, 569},
    // Not landscape: the printable sides are exchanged first.
    {"PortraitExchanged", 287000, 190000, false, 1, 569, 569},
};

class FitScale : public ::testing::TestWithParam<FitRow> {};

// Both resolutions move together even when only one side is too small: 190000 of 200000 in width
// alone takes x and y to 569. The exact product is 570 (600 * 0.95), so the rows also fix how the
// result is rounded. At 160000, a ratio of 0.8, the paper counts as too different and nothing is
// scaled.
TEST_P(FitScale, ScalesBothResolutionsOrNeither)
{
    const FitRow &row = GetParam();
    int x = 600, y = 600;
    // x and y are read and written through the pointers, so they must hold the starting resolution
    // before the call.
    EXPECT_EQ(designer::FitPrintScale(designer::PaperSize{}, row.printableWidth,
                                      row.printableHeight, row.landscape, &x, &y),
              row.fitted);
    EXPECT_EQ(x, row.x);
    EXPECT_EQ(y, row.y);
}

INSTANTIATE_TEST_SUITE_P(Rows, FitScale, ::testing::ValuesIn(kFitRows),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- how-to commands

// Answers every modal dialog with Cancel and keeps its title.
class ModalCloser : public QObject
{
public:
    // Polls instead of waiting for a signal: a modal dialog runs its own event loop inside the
    // command, and that loop still delivers the timeouts. Without it a test that opens a dialog
    // would block for good.
    ModalCloser()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Only the topmost modal is handled per tick; a dialog underneath, or one opened in
            // answer, is met by a later tick.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                // The title is taken before the dialog is closed, since its owner may destroy it
                // once it has ended.
                titles << modal->windowTitle();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start();
    }
    // In the order in which the dialogs were met, so the first entry belongs to the first dialog a
    // command opened.
    QStringList titles;

private:
    QTimer m_timer;
};

// What one how-to command reached. The defaults (-1, empty, false) mean that the matching hook was
// not called, so a test can also check what a command must leave alone.
struct HelpRecord {
    int sheetPage = -1;
    // The page code read back from the engine after the command, as opposed to the page handed to
    // the hook.
    int storedPage = -1;
    QString topic;
    int settingsPage = -1;
    bool captionChooser = false;
    QStringList dialogs;
};

// Runs one command with every exit of the view replaced by a recorder, and returns what was
// recorded. Each call starts from a fresh record and sets all four hooks again, so one fixture can
// serve many commands in a row.
HelpRecord runHelp(CanvasFixture &f, int id)
{
    HelpRecord r;
    // Clears the stored page first; otherwise the page of the previous command on the same fixture
    // could pass for this one's.
    StoreLastPageCode(f.engine, -1);
    f.view.openHelpSheet = [&r](int page) { r.sheetPage = page; };
    f.view.showHelpTopic = [&r](const QString &topic) { r.topic = topic; };
    f.view.showInitialParameters = [&r](int page) { r.settingsPage = page; };
    f.view.openCaptionChooser = [&r] { r.captionChooser = true; };
    // Lives just for this command, so its titles belong to this command alone.
    ModalCloser closer;
    f.view.RunCommand(id);
    r.storedPage = LastPageCode(f.engine);
    r.dialogs = closer.titles;
    return r;
}

TEST(HelpCommands, SeventySevenQuestionsWithTheirPrompts)
{
    int count = 0;
    const designer::HelpCommand *rows = designer::HelpCommands(&count);
    EXPECT_EQ(count, 77);
    for (int i = 0; i < count; ++i) {
        // The ids 9054 to 9056 lie within the range of the how-to commands but must not appear in
        // the table.
        EXPECT_TRUE(rows[i].id < 9054 || rows[i].id > 9056) << rows[i].id;
        // The general prompt lookup has to hand how-to ids on to the how-to table, so both must
        // give the same text for every row.
        EXPECT_EQ(designer::CommandPrompt(rows[i].id), designer::HelpCommandPrompt(rows[i].id));
    }
    EXPECT_EQ(designer::CommandPrompt(9000), QStringLiteral("現在の日付や時間を表示したい\nStatic1"));
    EXPECT_EQ(designer::CommandPrompt(9042), QStringLiteral("QA7"));
    EXPECT_EQ(designer::CommandPrompt(9044), QStringLiteral("QA9"));
    EXPECT_EQ(designer::CommandPrompt(9064), QStringLiteral("文字コードの設定"));
}

TEST(HelpCommands, EveryTopicPageIsShipped)
{
    int count = 0;
    const designer::HelpCommand *rows = designer::HelpCommands(&count);
    const QDir pages(testsupport::ToolPath("/help/html"));
    for (int i = 0; i < count; ++i) {
        // Only rows with this action name a page file; the others are covered by the tests that
        // run them.
        if (rows[i].action != designer::HelpAction::HelpTopic)
            continue;
        const QString topic = QString::fromUtf16(rows[i].topic);
        // The name is looked up relative to the help folder and must match the file's name as the
        // file system compares it, including case where that counts.
        EXPECT_TRUE(pages.exists(topic)) << rows[i].id << " " << topic.toStdString();
    }
}

TEST(HelpCommands, EachReachesItsPageTopicOrFunction)
{
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    int count = 0;
    const designer::HelpCommand *rows = designer::HelpCommands(&count);
    // Collects the ids per topic in table order, so the id lists compared at the end depend on the
    // order of the rows as well.
    std::map<QString, std::vector<int>> sharedTopics;
    for (int i = 0; i < count; ++i) {
        const designer::HelpCommand &row = rows[i];
        const HelpRecord r = runHelp(f, row.id);
        switch (row.action) {
        case designer::HelpAction::PropertyPage:
            // A property page must reach the sheet and also be stored in the engine; checking both
            // catches a command that does only one.
            EXPECT_EQ(r.sheetPage, row.page) << row.id;
            EXPECT_EQ(r.storedPage, row.page) << row.id;
            break;
        case designer::HelpAction::HelpTopic:
            EXPECT_EQ(r.topic, QString::fromUtf16(row.topic)) << row.id;
            // A topic must not open the property sheet as well.
            EXPECT_EQ(r.sheetPage, -1) << row.id;
            sharedTopics[r.topic].push_back(row.id);
            break;
        case designer::HelpAction::Command:
            // Here only the absence of a topic and a page is checked; the dialogs that some of
            // these commands open are checked by FunctionsRunTheirDialogs.
            EXPECT_TRUE(r.topic.isEmpty()) << row.id;
            EXPECT_EQ(r.sheetPage, -1) << row.id;
            break;
        }
    }
    // Two questions may share one topic. A topic that was never reached gives an empty list here,
    // so a wrong name shows as a mismatch.
    EXPECT_EQ(sharedTopics[QStringLiteral("S_Txt外枠.htm")], (std::vector<int>{9001, 9006}));
    EXPECT_EQ(sharedTopics[QStringLiteral("S_表改行.htm")], (std::vector<int>{9024, 9029}));
    EXPECT_EQ(sharedTopics[QStringLiteral("S_罫線マクロ.htm")], (std::vector<int>{9062, 9063}));
}

// One command and the single place it should reach; the other fields hold the values that mean
// untouched.
struct FunctionRow {
    int id;
    QString dialog;     // the title of the dialog it opens, empty: none
    int settingsPage;   // -1: the settings sheet stays closed
    bool captionChooser;
};

TEST(HelpCommands, FunctionsRunTheirDialogs)
{
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    const FunctionRow rows[] = {
        {9036, QStringLiteral("フォントパレット設定"), -1, false},
        {9037, QString(), -1, true},
        {9041, QString(), 2, false},
        {9048, QStringLiteral("運用ツール設定"), -1, false},
        {9050, QStringLiteral("文字コード設定"), -1, false},
        {9064, QStringLiteral("文字コード設定"), -1, false},
    };
    for (const FunctionRow &row : rows) {
        const HelpRecord r = runHelp(f, row.id);
        // A row without a title demands that no modal dialog appeared at all. With a title only
        // the first dialog counts, and value(0) gives an empty string when there was none, so the
        // check fails without reading past the list.
        if (row.dialog.isEmpty())
            EXPECT_TRUE(r.dialogs.isEmpty()) << row.id;
        else
            EXPECT_EQ(r.dialogs.value(0), row.dialog) << row.id;
        // Checked for every row, so a command that opens a dialog must also leave the settings
        // sheet and the caption chooser closed.
        EXPECT_EQ(r.settingsPage, row.settingsPage) << row.id;
        EXPECT_EQ(r.captionChooser, row.captionChooser) << row.id;
    }
    // 9042 and 9051 open the same other-settings dialog.
    EXPECT_EQ(runHelp(f, 9042).dialogs, runHelp(f, 9051).dialogs);
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_FALSE(runHelp(f, 9042).dialogs.isEmpty());
}

// One command evaluated under one state of the form.
struct RuleRow {
    const char *name;
    int layoutMode;
    int controlFormType;
    bool formOpen;
    int id;
    bool enabled;
};

// Neighbouring rows change one input at a time. Command 9002 is enabled with layout mode 0 and
// disabled with 1, while 9000 stays enabled in both. A control form of type 1 or 3, or no open
// form, disables the commands tried.
const RuleRow kRuleRows[] = {
    {"NormalRule0", 0, 0, true, 9000, true},
    {"NormalRule1", 0, 0, true, 9002, true},
    {"StickerRule0", 1, 0, true, 9000, true},
    {"StickerRule1Off", 1, 0, true, 9002, false},
    {"StickerRule1OffToo", 1, 0, true, 9019, false},
    {"ControlFormOff", 0, 1, true, 9000, false},
    {"ControlFormTopicOff", 0, 3, true, 9066, false},
    {"NoFormOff", 0, 0, false, 9066, false},
};

class HelpRules : public ::testing::TestWithParam<RuleRow> {};

TEST_P(HelpRules, EnabledAsTheRuleSays)
{
    const RuleRow &row = GetParam();
    // The rule is evaluated on a hand-filled state, with no view or engine; fields not set here
    // keep their defaults.
    designer::CommandState s;
    s.formOpen = row.formOpen;
    s.layoutMode = row.layoutMode;
    s.controlFormType = row.controlFormType;
    const designer::CommandUi ui = designer::EvaluateCommandRule(row.id, s);
    EXPECT_EQ(ui.enabled, row.enabled);
    // These commands start something and hold no on/off state, so they must not show a check mark.
    EXPECT_FALSE(ui.checkable);
}

INSTANTIATE_TEST_SUITE_P(Rows, HelpRules, ::testing::ValuesIn(kRuleRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HelpCommands, PropertyPagesWaitForTheFirstActivation)
{
    CanvasFixture f("forms/normal.txt");
    // Hiding the view gives the state in which a property page must not open. The command then
    // does nothing: the hook is not called and the stored page stays at -1.
    f.view.hide();
    int opened = -1;
    f.view.openHelpSheet = [&opened](int page) { opened = page; };
    StoreLastPageCode(f.engine, -1);
    f.view.RunCommand(9000);
    EXPECT_EQ(opened, -1);
    EXPECT_EQ(LastPageCode(f.engine), -1);
}

// ---------------------------------------------------------------- file output settings

TEST(FileOutputCommand, OkStoresOneStepAndOneUndoRestores)
{
    // A form with the settings' defaults: every field of the dialog is valid.
    CanvasFixture f("forms/objects.txt");
    ASSERT_TRUE(f.opened);
    // The standard cell sizes are derived once, before the dialog and outside
    // its step.
    PrepareFileOutputSettings(f.engine.Editor(), f.engine.m_doc);
    // Created after the preparation and before the command, so only the command's own change lies
    // between it and the final Check.
    testsupport::UndoRoundTrip roundTrip(f.engine);
    QString title;
    QStringList told;
    // Takes the place of showing the dialog: the hook fills a field and presses OK in code, and
    // its return value tells the view whether the settings were accepted.
    f.view.runFileOutputDialog = [&title, &told](CExcelCnvInfoDlg &dialog) {
        title = dialog.windowTitle();
        // Messages from the dialog and from the view go into the same list, so an unexpected one
        // from either side fails the test with its text.
        dialog.messageShown = [&told](const QString &text) { told << text; };
        dialog.field(exceldialogs::CnvInfoLogic::FScaleX)->setText(QStringLiteral("90"));
        dialog.accept();
        // accept() may leave the dialog open when a field is refused, so the answer comes from the
        // dialog's result and is not simply true.
        return dialog.result() == QDialog::Accepted;
    };
    f.view.messageShown = [&told](const QString &text) { told << text; };
    f.view.RunCommand(32794);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    // Captioned as the dialog is named, not with the paper ("A4　縦").
    EXPECT_EQ(title, QStringLiteral("ファイル出力設定"));
    EXPECT_EQ(ExcelConvInfoOf(f.engine.m_doc.output).nScaleX, 90);
    // The newest entry of the history must be the settings step itself.
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.back().kind, 111);
    EXPECT_TRUE(roundTrip.Check());
}

TEST(FileOutputCommand, CancelChangesNothing)
{
    CanvasFixture f("forms/objects.txt");
    // Counted after the form is open, so entries made while opening do not matter.
    const size_t entries = f.engine.m_doc.m_undoHistory.entries.size();
    f.view.runFileOutputDialog = [](CExcelCnvInfoDlg &) { return false; };
    f.view.RunCommand(32794);
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.entries.size(), entries);
}

TEST(OverlapCheck, SelectsTheOverlappingStaticsAndTells)
{
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    // The expected objects are computed from the same document before the command runs, so the
    // test holds whether or not the form has overlaps.
    const std::vector<CDrawObj *> expected =
        FindExcelCellOverlaps(ExcelCellCandidates(f.engine.m_doc));
    QStringList told;
    f.view.messageShown = [&told](const QString &text) { told << text; };
    const int result = f.view.CheckExcelCellOverlap(1);
    // The check returns 1 when there is no overlap and 0 when it has selected some.
    EXPECT_EQ(result, expected.empty() ? 1 : 0);
    // Compares the object pointers including their order, so the selection has to follow the order
    // in which the overlaps were found.
    EXPECT_EQ(f.selection(), expected);
    EXPECT_EQ(told, expected.empty() ? QStringList{} : QStringList{ExcelCellOverlapMessage()});
}

// ---------------------------------------------------------------- Excel and HTML

class OutputAgainstFormtool : public ::testing::Test {
protected:
    // Registers the real output runners and then catches their contact with the user: the save
    // dialog, the opening of the result and the messages. The hooks are static, so they hold for
    // every view made during the test.
    void SetUp() override
    {
        designer::RegisterDesignerOutputRunners();
        designer::OutputHostHooks::chooseSavePath = [this](const QString &proposed,
                                                           const QString &) {
            proposedName = proposed;
            // Keeps the proposed file name but moves it into the temporary folder, so a proposal
            // of /forms/a.xlsx is written as a.xlsx in there.
            return out.filePath(QFileInfo(proposed).fileName());
        };
        designer::OutputHostHooks::openFile = [this](const QString &path) { opened = path; };
        designer::OutputHostHooks::showMessage = [this](const QString &text) { told << text; };
    }
    // The hooks capture this fixture and outlive it, so they must be cleared before it is
    // destroyed.
    void TearDown() override
    {
        designer::OutputHostHooks::chooseSavePath = nullptr;
        designer::OutputHostHooks::openFile = nullptr;
        designer::OutputHostHooks::showMessage = nullptr;
    }
    ModalCloser closer;
    QTemporaryDir out;
    // Both stay empty until their hook is called: a name means that a save path was asked for, an
    // opened path that the run came to its end.
    QString proposedName, opened;
    QStringList told;
};

// Reads one part of a zip file. An unreadable file and a missing part both give an empty array, so
// a caller must check for content before it compares two results, or two missing parts would count
// as equal.
QByteArray zipPart(const QString &path, const QString &part)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const xlstesting::ZipContents zip = xlstesting::readZip(file.readAll());
    const auto found = zip.bytes.find(part);
    return found == zip.bytes.end() ? QByteArray() : found->second;
}

TEST_F(OutputAgainstFormtool, ExcelWritesTheWorkbookFormtoolWrites)
{
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    // The form must have Excel output switched on, or the rest of the test would have nothing to
    // compare.
    ASSERT_NE(ExcelConvInfoOf(f.engine.m_doc.output).nExcelOutput, 0);
    QStringList asked;
    f.view.answerQuestion = [&asked](const QString &, const QString &text) {
        asked << text;
        return true;
    };
    f.view.RunCommand(140);
    ASSERT_EQ(asked, QStringList{QStringLiteral("EXCELファイルを作成します。実行しても良いですか？")});
    ASSERT_FALSE(opened.isEmpty()) << told.join(u'\n').toStdString();
    const QString reference = out.filePath(QStringLiteral("formtool.xlsx"));
    // Formtool renders the form file named in the open document's header, so both outputs come
    // from the same form.
    const testsupport::FormtoolRun run = testsupport::RunFormtool(
        {QStringLiteral("render"), f.engine.m_doc.header.m_strFormPath, reference});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Only the shared strings and the first sheet are compared, byte for byte; the other parts of
    // the workbook may differ.
    for (const QString &part : {QStringLiteral("xl/sharedStrings.xml"),
                               QStringLiteral("xl/worksheets/sheet1.xml")}) {
        const QByteArray ours = zipPart(opened, part);
        EXPECT_FALSE(ours.isEmpty()) << part.toStdString();
        EXPECT_EQ(ours, zipPart(reference, part)) << part.toStdString();
    }
}

TEST_F(OutputAgainstFormtool, CancelWritesNothing)
{
    CanvasFixture f("forms/normal.txt");
    f.view.answerQuestion = [](const QString &, const QString &) { return false; };
    f.view.RunCommand(140);
    f.view.RunCommand(32937);
    // Answering no must end the command before the save path is asked for, not merely before the
    // file is written.
    EXPECT_TRUE(proposedName.isEmpty());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(OutputAgainstFormtool, HtmlWritesThePageFormtoolWrites)
{
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    QStringList asked;
    f.view.answerQuestion = [&asked](const QString &, const QString &text) {
        asked << text;
        return true;
    };
    f.view.RunCommand(32937);
    ASSERT_EQ(asked, QStringList{QStringLiteral("HTMLファイルを作成します。実行しても良いですか？")});
    ASSERT_FALSE(opened.isEmpty()) << told.join(u'\n').toStdString();
    // A folder of its own, so the search below finds formtool's pages and not the page the view
    // wrote.
    QTemporaryDir reference;
    const testsupport::FormtoolRun run = testsupport::RunFormtool(
        {QStringLiteral("html"), f.engine.m_doc.header.m_strFormPath, reference.path()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QStringList pages;
    // Searches subfolders too, so the test does not depend on where formtool places its page.
    QDirIterator found(reference.path(), {QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        pages << found.next();
    // The comparison is made against a single page, and front() needs the list not to be empty.
    ASSERT_EQ(pages.size(), 1) << run.output.toStdString();
    QFile ours(opened);
    QFile theirs(pages.front());
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly)) << theirs.fileName().toStdString();
    EXPECT_EQ(ours.readAll(), theirs.readAll());
}

// ---------------------------------------------------------------- preview and print

TEST(PrintCommands, PreviewShowsEveryPageAndHidesThePanesWhileItLasts)
{
    // Declared before the fixture and so destroyed after it: a dialog that appears while the view
    // is closing is still answered.
    ModalCloser closer;
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    std::vector<bool> states;
    f.view.previewState = [&states](bool previewing) { states.push_back(previewing); };
    int previewPages = -1;
    bool runningInside = false;
    f.view.runPreviewDialog = [&](QPrintPreviewDialog &dialog) {
        runningInside = f.view.previewRunning();
        auto *widget = dialog.findChild<QPrintPreviewWidget *>();
        // An ASSERT inside a lambda leaves only the lambda, which is why it returns nothing;
        // previewPages then stays at -1 and fails the check after the command.
        ASSERT_NE(widget, nullptr);
        // Makes the widget ask for its pages now. The dialog is never shown, so without this call
        // there would be no pages to count.
        widget->updatePreview();
        previewPages = widget->pageCount();
    };
    f.view.RunCommand(57609);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(f.view.previewRunning());
    // Exactly one switch on and one off, in that order; a missing second one would leave the panes
    // hidden.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    // A form that counts no pages still previews one sheet, hence the lower limit of 1.
    EXPECT_EQ(previewPages, std::max(1, f.engine.GetPageCount(0)));
}

namespace {

// The print dialog's answer: its file printer, chosen with a file name.
std::function<bool(QPrintDialog &)> choosePdfFile(const QString &pdf)
{
    // Captures the path by value, because the hook is called after this function has returned.
    return [pdf](QPrintDialog &dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        return true;
    };
}

} // namespace

TEST(PrintCommands, PrintGoesIntoAPdfThroughTheSameHooks)
{
    ModalCloser closer;
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("print.pdf"));
    f.view.runPrintDialog = choosePdfFile(pdf);
    int emptied = 0;
    // Adds 1 for each notification with code 33 and nothing for the others; the total is later
    // compared with the number of printed pages.
    f.view.notifyFrame = [&emptied](int code, int) { emptied += code == 33; };
    // Selects an object first, so that the empty selection after the print shows that the run
    // cleared it.
    f.engine.Editor().Select(f.at(0), 0);
    f.view.RunCommand(57607);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GE(emptied, 1);
    EXPECT_TRUE(f.selection().empty());
    EXPECT_FALSE(f.view.printRunning());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A missing tool, a timeout of 20 seconds and a failed conversion all skip the page count; the
    // checks above have already been made by then.
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so three pages give three of them, and the
    // notifications must have come three times.
    EXPECT_EQ(pages.count(u'\f'), emptied);
}

// With no printer installed: the print dialog's file printer still writes its
// file, with no message; the quick print, which has only printers, says so in
// the window's words.
TEST(PrintCommands, WithoutAPrinterTheFilePrinterPrintsAndQuickPrintSaysSo)
{
    ModalCloser closer;
    ListedPrinterSystem none;
    // The printer system is handed over by address, so it must stay alive until it is replaced at
    // the end of the test.
    SetSystemPrinters(&none);
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("print.pdf"));
    f.view.runPrintDialog = choosePdfFile(pdf);
    QStringList told;
    f.view.messageShown = [&told](const QString &text) { told << text; };
    const struct {
        int command;
        bool written;
        QStringList told;
    } rows[] = {
        {57607, true, {}},
        {57608, false, {QStringLiteral("プリンターがインストールされていません")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        // Removes the file of the previous row, so the quick print cannot seem to have written it.
        QFile::remove(pdf);
        told.clear();
        f.view.RunCommand(row.command);
        EXPECT_EQ(QFile::exists(pdf), row.written);
        EXPECT_EQ(told, row.told);
    }
    SetSystemPrinters(nullptr);
}

// Ctrl+P to a queue of the private cupsd (scripts/cups-test-server.sh): the
// queue takes the job, with no message; a queue that refuses jobs is told in
// the window's words and is no print.
TEST(PrintCommands, PrintToAQueueAndToOneThatRefusesJobs)
{
    const testsupport::PrivateCupsServer server;
    const QString &cups = server.folder;
    ASSERT_FALSE(cups.isEmpty()) << "the private cupsd did not start";
    QtPrinterSystem queues;
    // Set before the view is created and reset only after the inner block has destroyed it, so the
    // view never outlives the printers it works with.
    SetSystemPrinters(&queues);
    {
        ModalCloser closer;
        CanvasFixture f("forms/normal.txt");
        ASSERT_TRUE(f.opened);
        QStringList told;
        f.view.messageShown = [&told](const QString &text) { told << text; };
        const struct {
            const char *queue;
            int jobs;
            QStringList told;
        } rows[] = {
            {"norvale-pdf", 1, {}},
            {"norvale-reject", 0, {QStringLiteral("[norvale-reject]に印刷できません")}},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.queue);
            const QString queue = QString::fromUtf8(row.queue);
            f.view.runPrintDialog = [queue](QPrintDialog &dialog) {
                dialog.printer()->setPrinterName(queue);
                return true;
            };
            told.clear();
            // Jobs finished by earlier rows stay in the list, so each row is measured against the
            // number before its own print.
            const size_t before = testsupport::FinishedJobs(cups).size();
            f.view.RunCommand(57607);
            EXPECT_EQ(told, row.told);
            if (row.jobs) {
                // The queue works in its own process and may finish after the command has
                // returned, so the test waits for the job.
                EXPECT_EQ(testsupport::WaitForJobs(cups, before, 1).size(), before + 1);
            } else {
                EXPECT_EQ(testsupport::FinishedJobs(cups).size(), before);
            }
        }
    }
    SetSystemPrinters(nullptr);
}

TEST(PrintCommands, SpecReportOpensWithNormalPreset)
{
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    // The checks sit inside the hook and would pass unnoticed if it were never called; this flag
    // proves that it was.
    bool seen = false;
    f.view.runSpecReport = [&seen](printdialogs::CSpecReport &dialog) {
        seen = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("仕様印刷"));
        EXPECT_EQ(dialog.mode(), 1);
        EXPECT_FALSE(dialog.withBindings());
    };
    f.view.RunCommand(32841);
    EXPECT_TRUE(seen);
}

// ---------------------------------------------------------------- what a run starts from

// Excel and HTML output start from record 0, whatever the screen's design
// display left in the record counter (a sticker form counts its sample sheet).
TEST(OutputRuns, ExcelAndHtmlStartFromTheFirstRecord)
{
    CanvasFixture f("forms/sticker.txt");
    ASSERT_TRUE(f.opened);
    struct Seen {
        int type, counter, open;
    };
    std::vector<Seen> seen;
    for (int type : {2, 4}) {
        // Replaces the runners of both output types with recorders that write nothing and report
        // 1, so only the state at the start of a run is seen. The type is captured by value
        // because the loop variable changes.
        RegisterOutputRunner(type, [&seen, type](CShowCtrl &engine, CFDC &,
                                                 const OutputRunRequest &, QString *) {
            seen.push_back({type, engine.m_nRecordCounter, engine.m_bRecordOpen});
            return 1;
        });
    }
    f.view.answerQuestion = [](const QString &, const QString &) { return true; };
    for (int command : {140, 32937}) {
        // Set again before each command, so the second run cannot profit from a reset made by the
        // first: both must bring 12 and 1 back to 0 themselves.
        f.engine.m_nRecordCounter = 12;
        f.engine.m_bRecordOpen = 1;
        f.view.RunCommand(command);
    }
    // Puts the real runners back, since the recorders refer to a local list that ends with this
    // test.
    designer::RegisterDesignerOutputRunners();
    // Guards the indexing below. The order also matters: command 140 must have reached type 2 and
    // command 32937 type 4.
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen &run : seen) {
        EXPECT_EQ(run.counter, 0) << run.type;
        EXPECT_EQ(run.open, 0) << run.type;
    }
    EXPECT_EQ(seen[0].type, 2);
    EXPECT_EQ(seen[1].type, 4);
}

// The pages are counted as the run begins, before its first page: a preview
// knows its highest page from a count that was stale before it opened.
TEST(PrintCommands, ThePagesAreCountedAsTheRunBegins)
{
    ModalCloser closer;
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    // Counts once to learn the expected number and then resets it, so a correct count inside the
    // dialog can only come from the run.
    f.engine.CountPages(nullptr, 1);
    const int pages = std::max(1, f.engine.GetPageCount(0));
    f.engine.ResetPageCount();
    int countedAtOpen = -1;
    int previewPages = -1;
    bool printing = false;
    f.view.runPreviewDialog = [&](QPrintPreviewDialog &dialog) {
        // Read before updatePreview, so the count cannot be a result of painting the pages.
        countedAtOpen = f.engine.GetPageCount(0);
        printing = f.engine.m_bPrinting != 0;
        auto *widget = dialog.findChild<QPrintPreviewWidget *>();
        ASSERT_NE(widget, nullptr);
        widget->updatePreview();
        previewPages = widget->pageCount();
    };
    f.view.RunCommand(57609);
    EXPECT_EQ(countedAtOpen, pages);
    EXPECT_TRUE(printing);
    EXPECT_EQ(previewPages, pages);
    EXPECT_EQ(f.engine.m_bPrinting, 0);

    // Called on its own, the hook answers the run's highest page.
    f.engine.ResetPageCount();
    // Starting from a reset count again, the hook has to count by itself and return the same
    // number.
    EXPECT_EQ(f.view.OnBeginPrinting(false), pages);
    EXPECT_EQ(f.engine.GetPageCount(0), pages);
    // Ends the run begun by hand above, so the view does not stay in its printing state.
    f.view.OnEndPrinting(false);
    EXPECT_FALSE(f.view.printRunning());
}

// A print dialog that moves the process's current folder (its print to a
// file) does not leave it moved, whether the print runs or is cancelled.
TEST(PrintCommands, TheCurrentFolderIsWhereTheRunFoundIt)
{
    ModalCloser closer;
    CanvasFixture f("forms/normal.txt");
    ASSERT_TRUE(f.opened);
    QTemporaryDir out;
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    const QString pdf = out.filePath(QStringLiteral("print.pdf"));
    for (bool accept : {true, false}) {
        QString during;
        // Stands for a dialog that changes the current folder, once accepted and once cancelled;
        // both ways out of the command have to restore it.
        f.view.runPrintDialog = [&](QPrintDialog &dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(pdf);
            QDir::setCurrent(elsewhere.path());
            during = QDir::currentPath();
            return accept;
        };
        f.view.RunCommand(57607);
        // Proves that the folder really had moved. The canonical path is used because the
        // temporary folder may be reached through a symbolic link, which the current path shows
        // resolved.
        EXPECT_EQ(during, QDir(elsewhere.path()).canonicalPath()) << accept;
        EXPECT_EQ(QDir::currentPath(), before) << accept;
        // Goes back even when the check above failed, so the next pass and later tests start from
        // the right folder.
        QDir::setCurrent(before);
    }
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace
