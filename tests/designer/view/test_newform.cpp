// The view's new and open handling: the loader over filled result records
// on temporary folders (files, test data, the saved form), New's prompts,
// dropped files, the file events and the step guide's codes.

#include "designer/view/kqeditorview.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "designer/view/controlformdialog.h"

#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "output/print/printerdefaults.h"
#include "platform/codepage.h"
#include "tests/support/editundo.h"
#include "tests/support/gui.h"
#include "ui/excel/exceldialogs.h"
#include "ui/run/controlformdialogs.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace {

using designer::CKQEditorView;

// An unreadable or absent file gives an empty array, so a comparison with expected bytes fails for
// a file that was not written just as it does for wrong contents.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folder is made first because QFile creates no folders, and tests put files into a
// `TestData` folder that a fresh work folder lacks. The bytes are flushed and the file closed as
// `f` goes out of scope, before the caller lets the view look at it.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Turns the UTF-8 literals of this source into the Shift-JIS bytes of a form file written by hand.
QByteArray shiftJis(const char *text)
{
    return platform::encodeText(QString::fromUtf8(text), platform::TextCode::ShiftJis);
}

// Five columns, one title line and one data line. Tests compare copies with these exact bytes, so
// a change of encoding or line ends during the copy would show.
const QByteArray kData = "品名,数量,単価,金額,備考\r\nりんご,3,100,300,赤\r\n";

// `column` counts from 0 along the title line of kData: 品名 is 0 and 備考 is 4. The last member stays
// empty.
GRPCSVDATA item(int column, const QString &caption, int width)
{
    return GRPCSVDATA{column, width, caption, QString()};
}

// A view on a work folder with its document hooks recorded.
struct LoaderView {
    // Members are destroyed in reverse order, so `view` goes before the `engine` it refers to and
    // before both folders. Keep the folders and the engine declared above it.
    QTemporaryDir work;
    // Source data files live apart from the work folder, so whatever appears in the work folder
    // was put there by the view or by the test itself.
    QTemporaryDir outside;
    CShowCtrl engine;
    CKQEditorView view{engine};
    QString createdPath;
    QString createdTitle;
    bool modifiedDocument = false;
    bool closed = false;
    std::vector<int> events;
    std::vector<QString> asked;
    // Returned for each three-way question until a test changes it. No is the default, so a test
    // that wants Yes or Cancel must set it before the call that asks.
    int answer = QMessageBox::No;
    int wizardRuns = 0;
    int tableSheets = 0;
    QString wizardData;
    std::function<int(NewFormRecord &)> wizard;
    QString dataPathSet;
    QString formPathOpened;
    // Starts at -1, so that a choice of 0 can be told from no choice at all.
    int displayChoice = -1;
    QString startData;

    LoaderView()
    {
        view.resize(300, 300);
        view.documentFolder = [this] { return work.path(); };
        // Keeps what the view reports for a new form. `createdPath` is also what documentPath
        // hands back, so a test can assign it to steer which file events 15 and 22 work on.
        view.documentCreated = [this](const QString &path, const QString &title) {
            createdPath = path;
            createdTitle = title;
        };
        // Under the test's control: edits in the engine do not set it, so a form counts as changed
        // just when a test says so.
        view.documentModified = [this] { return modifiedDocument; };
        view.documentPath = [this] { return createdPath; };
        view.documentClosed = [this] { closed = true; };
        view.notifyFrame = [this](int code, int) { events.push_back(code); };
        // Caption and text are joined with a bar, so one string comparison checks both.
        view.answerThreeWay = [this](const QString &caption, const QString &text) {
            asked.push_back(caption + u'|' + text);
            return answer;
        };
        // Counts the run even when the answer is 0, and keeps only the data path of the input,
        // since that is what the tests on dropped files and on event 47 check.
        view.runWizard = [this](const wizard::NewFormWizardInput &input, NewFormRecord &record) {
            ++wizardRuns;
            wizardData = input.dataPath;
            return wizard ? wizard(record) : 0;
        };
        view.setDataPath = [this](const QString &path) { dataPathSet = path; };
        view.openFormPath = [this](const QString &path) { formPathOpened = path; };
        view.setDisplayDataChoice = [this](int choice) { displayChoice = choice; };
        // Hands the path over once: std::exchange leaves an empty string behind, so a second call
        // gets nothing.
        view.takeStartDataPath = [this] { return std::exchange(startData, QString()); };
        // Plain messages go into the same list as the questions. A test that expects one entry in
        // `asked` thereby also proves that no message came up.
        view.messageShown = [this](const QString &text) { asked.push_back(text); };
        view.openNewTableSheet = [this] { ++tableSheets; };
    }
    QString path(const QString &name) const { return QDir(work.path()).filePath(name); }
    // The contents are the comma-separated kData whatever the name, so a file called data.TSV is
    // treated as tab-separated because of its name alone.
    QString dataFile(const QString &name = QStringLiteral("data.csv"))
    {
        const QString p = QDir(outside.path()).filePath(name);
        writeAll(p, kData);
        return p;
    }
    // A filled record as the wizard would leave it, for tests that call BuildNewForm directly. An
    // empty `data` means no data file, though the sample lines are still filled in. The paper
    // sides are in tenths of a millimetre, long side first: 2970 and 2100 for A4.
    NewFormRecord record(const QString &data)
    {
        NewFormRecord r;
        r.fileName = QStringLiteral("請求.qvf");
        r.paperName = QStringLiteral("A4");
        r.paperSide1 = 2970;
        r.paperSide2 = 2100;
        r.dataFilePath = data;
        // kData ends in a line break, so splitting gives an empty last part. Skipping it leaves
        // two lines, the titles and the one record.
        r.sampleLines = QString::fromUtf8(kData).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        r.titleLineNumber = 1;
        r.layoutTitle = QStringLiteral("請求書");
        r.headerLabels = 1;
        // Area 0 gets one field for the header and area 1 two fields for the table. Columns 2 and
        // 3 are in neither, which gives the test of the data-record text its unbound fields.
        r.areaItems[0] = {item(4, QStringLiteral("備考"), 4)};
        r.areaItems[1] = {item(0, QStringLiteral("品名"), 4), item(1, QStringLiteral("数量"), 2)};
        return r;
    }
};

// The control-form dialogs stand in: each run is recorded by the wizard's
// kind (0 switch, 1 multi-page, 2 Excel template) and answered with `accept`.
struct ControlDialogs {
    using Hooks = designer::ExcelDialogHooks;
    // Filled in the order the dialogs run. Tests that share one ControlDialogs over several rows
    // clear it before each build or open they check.
    std::vector<int> runs;
    bool accept = false;
    ControlDialogs()
    {
        // The dialog hooks are static, so they hold for the whole program and carry a pointer to
        // this object. Only one ControlDialogs may live at a time: a second would take the hooks
        // over and its destructor would clear them for both.
        Hooks::runSwitchForm = [this](rundialogs::CSwitchFormDlg &) { return record(0); };
        Hooks::runMultiPage = [this](rundialogs::CMultiPageFormDlg &) { return record(1); };
        Hooks::runExcelTemplate = [this](CExcelTempDlg &dialog) {
            // Typed in on Cancel as well as on OK. The test looks for this path in the saved form,
            // to see that the dialog's entry reaches the file.
            dialog.productionEdit()->setText(QStringLiteral("/srv/templates"));
            // The Excel dialog goes through its own OK handling besides returning true; the other
            // two are answered by the return value alone.
            if (accept)
                dialog.accept();
            return record(2);
        };
    }
    ~ControlDialogs()
    {
        // Cleared because the lambdas hold `this`; a hook left in place would write into a dead
        // object when a later test opens such a dialog.
        Hooks::runExcelTemplate = nullptr;
        Hooks::runSwitchForm = nullptr;
        Hooks::runMultiPage = nullptr;
    }
    // Logs and answers in one expression, so each hook can return it directly.
    bool record(int kind)
    {
        runs.push_back(kind);
        return accept;
    }
};

TEST(NewFormLoader, BuildsSavesAndOpensTheFormWithItsTestData)
{
    LoaderView v;
    const QString data = v.dataFile();
    // The loader returns 1 for a form that was made and 0 for one that was not.
    ASSERT_EQ(v.view.BuildNewForm(v.record(data), QString()), 1);
    // The record's name already ends in .qvf and the extension is not added twice. The title given
    // to the document is the same name without it.
    const QString form = v.path(QStringLiteral("請求.qvf"));
    EXPECT_TRUE(QFileInfo(form).isFile());
    EXPECT_EQ(v.createdPath, form);
    EXPECT_EQ(v.createdTitle, QStringLiteral("請求"));
    EXPECT_EQ(v.view.formPath(), form);
    EXPECT_TRUE(v.view.formLoaded());
    // The data file is copied, never moved, and made the form's test data.
    EXPECT_EQ(readAll(data), kData);
    // The copy takes the form's name and the source's extension: data.csv becomes TestData/請求.csv,
    // with the .inf file beside it under the same name.
    EXPECT_EQ(readAll(v.path(QStringLiteral("TestData/請求.csv"))), kData);
    EXPECT_EQ(readAll(v.path(QStringLiteral("TestData/請求.inf"))), QByteArray("0,1\r\n"));
    // Guards the next line, since back() on an empty vector is undefined. Event 21 has to be the
    // last one, sent once the form is in place.
    ASSERT_FALSE(v.events.empty());
    EXPECT_EQ(v.events.back(), 21);
    // Five fields: five lines of the data-record text, the unbound ones empty.
    const QStringList lines = v.engine.m_doc.data.m_strDistHeader.split(QStringLiteral("\r\n"));
    // Columns 0 and 1 are bound to the table and give @T@(1) and @T@(2), counted from 1. Columns 2
    // and 3 give empty lines, and column 4, the header label, gives its caption 備考.
    EXPECT_EQ(lines, QStringList({"@T@(1)", "@T@(2)", "", "", "備考"}));

    // The saved form reads back with its objects and its paper.
    CShowCtrl back;
    // A second engine reads the file, so the checks below cover what was saved and not what the
    // first engine still holds in memory.
    ASSERT_EQ(back.OpenForm(nullptr, form), 1);
    std::map<int, int> kinds;
    // ObjectAt gives null past the last object, which ends the loop.
    for (int i = 0; CDrawObj *o = back.ObjectAt(i); ++i)
        ++kinds[o->m_nPrintType];
    // The title and the caption, one data field, the table.
    EXPECT_EQ(kinds, (std::map<int, int>{{kPrintStatic, 2}, {kPrintText, 1}, {kPrintTable, 1}}));
    EXPECT_EQ(back.m_doc.paper.m_szPaperName, QStringLiteral("A4"));
}

TEST(NewFormLoader, ANewFormTakesFreshPageSettingsAndTheStartUpChoices)
{
    // Both values are run because the option is stored inverted: `drawLineOld` 1 must give
    // `m_bDrawLineNew` 0, and 0 must give 1.
    for (const int drawLineOld : {0, 1}) {
        LoaderView v;
        NewFormDefaults defaults;
        // The empty middle face is left out without leaving a gap: two faces of sixteen sizes make
        // 32 fonts, and the second face starts at index 16, not 32.
        defaults.paletteFaces = {QStringLiteral("IPAMincho"), QString(), QStringLiteral("IPAGothic")};
        defaults.drawLineOld = drawLineOld;
        defaults.ladderHeightCheck = 0;
        defaults.macroRecursive = 1;
        v.view.newFormDefaults = [&defaults] { return defaults; };
        NewFormRecord r = v.record(v.dataFile());
        // Set by hand, as BuildNewForm is called here without a wizard that could fill in the
        // faces.
        r.paletteFaces = defaults.paletteFaces;
        ASSERT_EQ(v.view.BuildNewForm(r, QString()), 1);
        CShowCtrl back;
        ASSERT_EQ(back.OpenForm(nullptr, v.path(QStringLiteral("請求.qvf"))), 1);
        const FormDocument &d = back.m_doc;
        // Two faces of sixteen sizes, the first at 11 pt first.
        ASSERT_EQ(d.FontCount(), 32);
        EXPECT_EQ(FormEditor::FontLabel(d.FontAt(0)), QStringLiteral("IPAMincho 39"));
        EXPECT_EQ(FormEditor::FontLabel(d.FontAt(16)), QStringLiteral("IPAGothic 11"));
        EXPECT_EQ(d.options.m_nUpdateFontCharset, 1);
        EXPECT_EQ(d.paper.m_clrPaper, kColorNotSet);
        EXPECT_EQ(d.paper.m_nFirstPageNumber, 1);
        EXPECT_EQ(d.paper.m_bShrinkOnPrint, 0);
        EXPECT_TRUE(d.underlay.m_strTemplateFile.isEmpty());
        EXPECT_TRUE(d.options.m_strPrintDevice.isEmpty());
        EXPECT_EQ(d.output.m_excelConv[0], 1);
        EXPECT_EQ(d.options.m_bDrawLineNew, drawLineOld ? 0 : 1);
        EXPECT_EQ(d.options.m_bLadderHeightError, 0);
        EXPECT_EQ(d.options.m_bMacroRecursion, 1);
        EXPECT_EQ(d.options.m_bZipBarcodeRectFit, 1);
    }
}

// The printer's set-up takes the new form's paper and orientation.
TEST(NewFormLoader, ThePrinterTakesTheNewFormsPaper)
{
    // A made-up printer list with one default printer, so the result does not depend on the
    // machine that runs the test.
    ListedPrinterSystem printers;
    printers.printers = {{QStringLiteral("Laser"), {}, {}}};
    printers.defaultName = QStringLiteral("Laser");
    SetSystemPrinters(&printers);
    // The record counts orientation from 0 and the printer from 1. The A3 row, with record
    // orientation 1, must therefore give printer orientation 2, and the two upright rows 1.
    const struct {
        const char *paper;
        int side1;
        int side2;
        int orientation;
        int code;
        int printerOrientation;
    } rows[] = {{"A4", 2970, 2100, 0, 9, 1}, {"A3", 4200, 2970, 1, 8, 2}, {"B5", 2570, 1820, 0, 13, 1}};
    for (const auto &row : rows) {
        LoaderView v;
        // Both settings start at values that no row expects, so a match can only come from the
        // build.
        v.view.printerDefaults().settings.paperCode = kPaperCodeNone;
        v.view.printerDefaults().settings.orientation = 0;
        NewFormRecord r = v.record(v.dataFile());
        r.paperName = QString::fromUtf8(row.paper);
        r.paperSide1 = row.side1;
        r.paperSide2 = row.side2;
        r.orientation = row.orientation;
        ASSERT_EQ(v.view.BuildNewForm(r, QString()), 1) << row.paper;
        EXPECT_EQ(v.view.printerDefaults().settings.paperCode, row.code) << row.paper;
        EXPECT_EQ(v.view.printerDefaults().settings.orientation, row.printerOrientation) << row.paper;
        EXPECT_EQ(v.view.printerDefaults().settings.copies, 1) << row.paper;
    }
    // The printer list is a local of this test, so the pointer to it is taken back before the list
    // is destroyed.
    SetSystemPrinters(nullptr);
}

TEST(NewFormLoader, WithoutADataFileNoSettingsFileStays)
{
    LoaderView v;
    // A settings file left under the form's name before the build. With no data file to go with
    // it, it has to be deleted and not just left unwritten.
    ASSERT_TRUE(writeAll(v.path(QStringLiteral("TestData/請求.inf")), "0,1\r\n"));
    NewFormRecord r = v.record(QString());
    ASSERT_EQ(v.view.BuildNewForm(r, QString()), 1);
    EXPECT_FALSE(QFileInfo::exists(v.path(QStringLiteral("TestData/請求.inf"))));
}

TEST(NewFormLoader, AnExistingTestDataFileIsOverwrittenOnlyOnYes)
{
    for (const int answer : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
        LoaderView v;
        v.answer = answer;
        ASSERT_TRUE(writeAll(v.path(QStringLiteral("TestData/請求.csv")), "old\r\n"));
        // No refuses the copy, not the form: the build returns 1 for both answers.
        ASSERT_EQ(v.view.BuildNewForm(v.record(v.dataFile()), QString()), 1);
        // One question per build, and a guard for the index on the next line.
        ASSERT_EQ(v.asked.size(), 1u);
        EXPECT_EQ(v.asked[0], QStringLiteral("ファイルの上書き確認|すでにデータファイルが存在します。ファイルを上書きしますか？"));
        EXPECT_EQ(readAll(v.path(QStringLiteral("TestData/請求.csv"))),
                  answer == QMessageBox::Yes ? kData : QByteArray("old\r\n"));
        // Either way the file there is the form's test data.
        EXPECT_EQ(readAll(v.path(QStringLiteral("TestData/請求.inf"))), QByteArray("0,1\r\n"));
    }
}

TEST(NewFormLoader, DataFilesAreClassedByTheirFinalExtension)
{
    // Case does not matter, and only the ending of the file name counts. In "/w/x.tsv/data.csv"
    // the folder's .tsv is ignored, so the file is comma-separated; "/w/data.csv.png" ends in .png
    // and is no data file.
    const struct {
        const char *path;
        bool data;
        bool tabs;
    } rows[] = {
        {"/w/data.TXT", true, false}, {"/w/data.csv", true, false}, {"/w/data.TSV", true, true},
        {"/w/x.tsv/data.csv", false || true, false}, {"/w/data.csv.png", false, false},
        {"/w/form.qvf", false, false}, {"/w/pic.png", false, false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(designer::IsDataFilePath(row.path), row.data) << row.path;
        EXPECT_EQ(designer::IsTabSeparatedDataFile(row.path), row.tabs) << row.path;
    }
    // A tab-separated source is copied as ".tsv".
    LoaderView v;
    const QString tsv = v.dataFile(QStringLiteral("data.TSV"));
    ASSERT_EQ(v.view.BuildNewForm(v.record(tsv), QString()), 1);
    EXPECT_TRUE(QFileInfo::exists(v.path(QStringLiteral("TestData/請求.tsv"))));
}

TEST(NewFormLoader, TheFormNameStaysInsideTheFolder)
{
    // Only the last part of the name is kept and .qvf is added when it is not there, so
    // "../../etc/evil" becomes "/w/evil.qvf". A name with no usable last part, empty or "..",
    // gives an empty path.
    EXPECT_EQ(designer::NewFormPath("/w", "../../etc/evil"), QStringLiteral("/w/evil.qvf"));
    EXPECT_EQ(designer::NewFormPath("/w", "a.qvf"), QStringLiteral("/w/a.qvf"));
    EXPECT_TRUE(designer::NewFormPath("/w", "").isEmpty());
    EXPECT_TRUE(designer::NewFormPath("/w", "..").isEmpty());
    LoaderView v;
    NewFormRecord r = v.record(QString());
    // The same rule carried through a whole build: the file lands in the work folder, and the
    // folder above it gets none.
    r.fileName = QStringLiteral("../escape");
    ASSERT_EQ(v.view.BuildNewForm(r, QString()), 1);
    EXPECT_TRUE(QFileInfo::exists(v.path(QStringLiteral("escape.qvf"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(v.work.path()).filePath(QStringLiteral("../escape.qvf"))));
}

TEST(NewFormLoader, AReadyLayoutIsCopiedWithItsPaperAsStored)
{
    LoaderView v;
    QTemporaryDir data;
    // ReadyLayoutPath looks below this folder, so the variable must be set before the build that
    // names the layout.
    qputenv("NORVALE_DATA_DIR", data.path().toUtf8());
    ASSERT_TRUE(writeAll(QDir(data.path()).filePath(QStringLiteral("Layout/T_ItiranA4L.qvf")),
                         shiftJis("@EditorVer\n8.0.0\n\n@PaperSize\nA4,1,2100,2970,0\n\n@Font\n\"ＭＳ ゴシック\",10,P\n\n"
                         "@Static\n\"一覧\",100,-80,600,-160,0,0,0,0,0,0,4,1\n\n")));
    NewFormRecord r = v.record(v.dataFile());
    // Creation mode 1 copies the named layout. The areas and the paper of the record are then not
    // used to draw a form.
    r.creationMode = 1;
    r.layoutName = QStringLiteral("T_ItiranA4L");
    ASSERT_EQ(v.view.BuildNewForm(r, QString()), 1);
    // The copy's paper is the layout's, not exchanged once more.
    auto paperOf = [](const QString &path) {
        // A fresh engine for each file, so nothing of the form opened before can colour the
        // result. The check inside is an EXPECT because an ASSERT cannot be used in a function
        // that returns a value.
        CShowCtrl engine;
        EXPECT_EQ(engine.OpenForm(nullptr, path), 1);
        QString name;
        std::int16_t orientation = 0;
        int first = 0;
        int second = 0;
        engine.GetPaperSize(&name, &orientation, &first, &second);
        return QStringLiteral("%1,%2,%3,%4").arg(name).arg(orientation).arg(first).arg(second);
    };
    // The layout is opened the same way and compared with its copy, so a second exchange of the
    // sides would show as a difference.
    EXPECT_EQ(paperOf(v.path(QStringLiteral("請求.qvf"))),
              paperOf(designer::ReadyLayoutPath(QStringLiteral("T_ItiranA4L"))));
    // Two results that were wrong in the same way would pass the comparison above. This one pins
    // the paper name and the orientation 1 written in the layout.
    EXPECT_TRUE(paperOf(v.path(QStringLiteral("請求.qvf"))).startsWith(QStringLiteral("A4,1,")));
    EXPECT_EQ(readAll(v.path(QStringLiteral("TestData/請求.inf"))), QByteArray("0,1\r\n"));
    // A layout that is not there makes nothing.
    r.layoutName = QStringLiteral("S_Missing");
    // The name changes together with the layout; under the old name the file of the first build
    // would still be there.
    r.fileName = QStringLiteral("other");
    EXPECT_EQ(v.view.BuildNewForm(r, QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(v.path(QStringLiteral("other.qvf"))));
    // Later lookups of ready layouts must not go to this temporary folder, which is deleted with
    // `data`.
    qunsetenv("NORVALE_DATA_DIR");
}

// Switch, multi-page and Excel-template forms are made through their
// settings dialogs: OK saves a form of that control type, Cancel leaves no
// file; the Excel template's data file is copied before its dialog.
TEST(NewFormLoader, ControlFormsAreMadeThroughTheirDialogs)
{
    // Declared outside the loops, so the hooks outlive each view that may call them.
    ControlDialogs dialogs;
    // The control type is the kind plus 1. Kind 3 runs none of the three dialogs, so it is made in
    // both passes, and no event 21 announces it.
    const struct {
        int kind;
        int type;
        bool dataCopied;
        bool announced;
    } rows[] = {{0, 1, false, true}, {1, 2, false, true}, {2, 3, true, true}, {3, 4, false, false}};
    for (const auto &row : rows) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << row.kind << (ok ? " OK" : " Cancel"));
            LoaderView v;
            NewFormRecord r = v.record(v.dataFile());
            r.fileKind = 1;
            r.specialKind = row.kind;
            r.fileName = QStringLiteral("control.qvf");
            dialogs.accept = ok;
            // The recorder is shared by all eight passes, so runs of an earlier pass would spoil
            // the comparison.
            dialogs.runs.clear();
            const QString form = v.path(QStringLiteral("control.qvf"));
            const bool made = v.view.BuildNewForm(r, QString()) == 1;
            EXPECT_EQ(dialogs.runs, row.kind < 3 ? std::vector<int>({row.kind}) : std::vector<int>());
            // With no dialog to cancel, kind 3 is made whatever `accept` says.
            const bool expectMade = ok || row.kind == 3;
            ASSERT_EQ(made, expectMade);
            EXPECT_EQ(QFileInfo::exists(form), expectMade);
            // Checked before the cancelled passes are skipped: the Excel template's data file is
            // there even after Cancel, when the form itself is not.
            EXPECT_EQ(QFileInfo::exists(v.path(QStringLiteral("TestData/control.csv"))), row.dataCopied);
            if (!expectMade)
                continue;
            EXPECT_EQ(v.engine.m_doc.control.m_nCtrlFormType, row.type);
            EXPECT_EQ(v.createdPath, form);
            // The count must be exactly 1 for an announced form, so a second event 21 fails as
            // much as none at all.
            EXPECT_EQ(std::count(v.events.begin(), v.events.end(), 21), row.announced ? 1 : 0);
            // Excel output stays off for an Excel-template form.
            EXPECT_EQ(v.engine.m_doc.output.m_excelConv[0], row.type == 3 ? 0 : 1);
            // The saved form reopens as the same kind of control form.
            CShowCtrl reopened;
            ASSERT_EQ(reopened.OpenForm(nullptr, form), 1);
            EXPECT_EQ(reopened.m_doc.control.m_nCtrlFormType, row.type);
            if (row.type == 3) {
                EXPECT_EQ(reopened.m_doc.control.m_strXslTmpOperatPath, QStringLiteral("/srv/templates"));
            }
        }
    }
}

TEST(NewFormLoader, CancelInTheWizardChangesNothing)
{
    LoaderView v;
    // `wizard` is unset, so the hook returns 0. The data file lies in the other folder and does
    // not disturb the check for an empty work folder.
    EXPECT_EQ(v.view.RunNewFormWizard(v.dataFile()), 0);
    EXPECT_EQ(v.wizardRuns, 1);
    EXPECT_FALSE(v.view.formLoaded());
    EXPECT_TRUE(QDir(v.work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(NewCommand, AsksOnlyForAChangedFormAndCancelKeepsIt)
{
    LoaderView v;
    // A direct build does not pass through the runWizard hook, so the count of wizard runs is
    // still 0 afterwards.
    ASSERT_EQ(v.view.BuildNewForm(v.record(QString()), QString()), 1);
    // Unchanged: straight to the wizard.
    v.view.OnFileNew();
    EXPECT_TRUE(v.asked.empty());
    // New has closed the form by now and the wizard made no other, which is why a form is built
    // again before the next case.
    EXPECT_EQ(v.wizardRuns, 1);
    // Changed, Cancel: the form stays and no wizard starts.
    ASSERT_EQ(v.view.BuildNewForm(v.record(QString()), QString()), 1);
    v.modifiedDocument = true;
    v.answer = QMessageBox::Cancel;
    v.view.OnFileNew();
    // Still one entry in all, since the first New asked nothing. The question names the form by
    // its title, without the extension.
    ASSERT_EQ(v.asked.size(), 1u);
    EXPECT_EQ(v.asked[0], QStringLiteral("KQEditor|請求のファイルを保存しますか？"));
    EXPECT_EQ(v.wizardRuns, 1);
    EXPECT_TRUE(v.view.formLoaded());
    // No: the document forgets the form (untitled) and the wizard runs.
    v.answer = QMessageBox::No;
    // The form still counts as changed, so New asks again, and No goes on without saving.
    v.view.OnFileNew();
    EXPECT_TRUE(v.closed);
    EXPECT_EQ(v.wizardRuns, 2);
    // This also means the check below sees the command enabled while no form is loaded.
    EXPECT_FALSE(v.view.formLoaded());
    // The command is the view's own and always enabled.
    EXPECT_TRUE(v.view.CommandEnabled(57600));
}

// The panes follow: New closing the form says it has gone (its event 16
// and formPresence), and a new form says it has come once its path and data
// are in place; the wizard left, nothing comes.
TEST(NewCommand, ThePanesHearTheOldFormGoAndTheNewOneCome)
{
    LoaderView v;
    // Attached before the build, as a spy only records signals sent after it was made.
    QSignalSpy presence(&v.view, &CKQEditorView::formPresence);
    ASSERT_EQ(v.view.BuildNewForm(v.record(v.dataFile()), QString()), 1);
    ASSERT_FALSE(presence.isEmpty());
    EXPECT_TRUE(presence.last().at(0).toBool());
    EXPECT_EQ(v.events.back(), 21);
    // Both records are emptied, so the exact comparisons after New see its own signals and events
    // only. An extra event 21 would fail the last one.
    presence.clear();
    v.events.clear();
    v.view.OnFileNew();
    EXPECT_EQ(v.wizardRuns, 1);
    ASSERT_EQ(presence.size(), 1);
    EXPECT_FALSE(presence.front().at(0).toBool());
    EXPECT_EQ(v.events, std::vector<int>{16});
}

// Drops a list of local files on the view.
void drop(CKQEditorView &view, const QStringList &paths)
{
    // The events keep a pointer to this object. sendEvent returns only after the event was
    // handled, so a local is enough.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    // As a drag delivers it: entered, moved over, dropped.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport and not to the view, as the viewport is the widget that lies under the
    // pointer in a real drag.
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

TEST(DroppedFiles, DataFormAndPictureOnlyTheFirstCounting)
{
    LoaderView v;
    // The test creates none of these files. The view sorts them by name and passes the path to a
    // hook.
    drop(v.view, {QStringLiteral("/tmp/in/data.TXT"), QStringLiteral("/tmp/in/form.qvf")});
    EXPECT_EQ(v.wizardRuns, 1);
    EXPECT_EQ(v.wizardData, QStringLiteral("/tmp/in/data.TXT"));
    // The picture comes first and is the one that counts, so the data file behind it starts no
    // wizard and the count stays at 1.
    drop(v.view, {QStringLiteral("/tmp/in/pic.png"), QStringLiteral("/tmp/in/data.csv")});
    EXPECT_EQ(v.wizardRuns, 1);
    EXPECT_TRUE(v.formPathOpened.isEmpty());
    drop(v.view, {QStringLiteral("/tmp/in/form.qvf")});
    EXPECT_EQ(v.formPathOpened, QStringLiteral("/tmp/in/form.qvf"));
    // With a form open a data file becomes its data (event 15 reopens it).
    ASSERT_EQ(v.view.BuildNewForm(v.record(QString()), QString()), 1);
    // The build has sent event 21; without this the comparison with {15} would fail.
    v.events.clear();
    drop(v.view, {QStringLiteral("/tmp/in/data.TXT")});
    EXPECT_EQ(v.dataPathSet, QStringLiteral("/tmp/in/data.TXT"));
    // The same kind of file started the wizard above, when no form was open. Now it goes to
    // setDataPath and the count does not rise.
    EXPECT_EQ(v.wizardRuns, 1);
    EXPECT_EQ(v.events, std::vector<int>({15}));
    // An overlong path is refused.
    EXPECT_FALSE(v.view.OpenDroppedFile(QStringLiteral("/") + QString(1100, u'a') + QStringLiteral(".csv")));
}

TEST(ViewEvents, FileEventsOfTheFrame)
{
    LoaderView v;
    ASSERT_EQ(v.view.BuildNewForm(v.record(QString()), QString()), 1);
    // Six codes in a row map to the choices 0 to 5: 53 gives 0 and 58 gives 5.
    for (int code = 53; code <= 58; ++code) {
        v.view.OnViewEvent(code, 0);
        EXPECT_EQ(v.displayChoice, code - 53);
    }
    // 33 clears the selection, 11 to 14 too.
    v.engine.Editor().Select(v.engine.ObjectAt(0), 0);
    v.view.OnViewEvent(33, 0);
    EXPECT_TRUE(v.engine.Editor().Selection().empty());
    // Selected again because event 33 has just emptied the selection; event 12 would otherwise
    // pass without doing anything.
    v.engine.Editor().Select(v.engine.ObjectAt(0), 0);
    v.view.OnViewEvent(12, 0);
    EXPECT_TRUE(v.engine.Editor().Selection().empty());
    EXPECT_EQ(v.view.pageDisplayMode(), 2);
    // 47 runs the wizard with the data path given at start, once.
    v.startData = QStringLiteral("/tmp/start.csv");
    // No form needs closing by hand first: the path comes from takeStartDataPath, which is empty
    // after this one use.
    v.view.OnViewEvent(47, 0);
    EXPECT_EQ(v.wizardData, QStringLiteral("/tmp/start.csv"));
    EXPECT_TRUE(v.startData.isEmpty());
    // 22 saves into the document's path.
    QFile::remove(v.createdPath);
    // The file was deleted just before, so its presence afterwards can only come from this save.
    v.view.OnViewEvent(22, 0);
    EXPECT_TRUE(QFileInfo::exists(v.createdPath));
}

TEST(ViewEvents, OpeningAnotherFormAsksWithTheFormTextAndStartsTheVersionCheck)
{
    LoaderView v;
    ASSERT_EQ(v.view.BuildNewForm(v.record(QString()), QString()), 1);
    NewFormRecord second = v.record(QString());
    second.fileName = QStringLiteral("second");
    CShowCtrl other;
    // A second view on its own engine makes second.qvf in the same folder. It has no
    // documentCreated hook, so the first view's path and title stay as they are.
    CKQEditorView otherView{other};
    otherView.documentFolder = v.view.documentFolder;
    otherView.openNewTableSheet = [] {};
    ASSERT_EQ(otherView.BuildNewForm(second, QString()), 1);
    v.modifiedDocument = true;
    QStringList questions;
    // A different hook from the three-way question New asks: this one is yes or no. False means
    // the changes are not saved, and the other form is opened all the same.
    v.view.answerQuestion = [&](const QString &caption, const QString &text) {
        questions << caption + u'|' + text;
        return false;
    };
    // Event 15 opens whatever documentPath returns, so changing the path here plays the part of
    // the pane in which another form was chosen.
    v.createdPath = v.path(QStringLiteral("second.qvf"));
    v.view.OnViewEvent(15, 0);
    EXPECT_EQ(questions, QStringList({"フォームデータの更新|フォームデータが変更されています。保存してもいいですか？"}));
    EXPECT_EQ(v.view.formPath(), v.path(QStringLiteral("second.qvf")));
    EXPECT_EQ(v.view.lastOpenTimer(), 139);
}

// A control form chosen in the pane in place of another form opens its own
// dialog 100 ms later instead of the version check; opened first, it does not.
TEST(ViewEvents, AControlFormReplacingAnotherOpensItsDialogAfterTheOpen)
{
    // Accepts nothing, so each dialog that opens is recorded and cancelled.
    ControlDialogs dialogs;
    const struct {
        const char *fixture;
        int timer;
    } rows[] = {
        {"hosts/switch.txt", CKQEditorView::kOpenTimerSwitchForm},
        {"run/switchform/multi.txt", CKQEditorView::kOpenTimerMultiPage},
        {"forms/exceltemplate.txt", CKQEditorView::kOpenTimerExcelTemplate},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fixture);
        LoaderView v;
        QTemporaryDir scratch;
        CShowCtrl packer;
        // The text fixture is packed into a form file in `scratch`, where it is named fixture.qvf.
        ASSERT_EQ(testsupport::OpenFormFixture(packer, scratch, row.fixture), 1);
        const QString control = v.path(QStringLiteral("control.qvf"));
        // QFile::copy does not replace an existing file; each row has a new work folder, so there
        // is none.
        ASSERT_TRUE(QFile::copy(scratch.filePath(QStringLiteral("fixture.qvf")), control));
        const int type = packer.m_doc.control.m_nCtrlFormType;

        // Opened with no form before: the version check only.
        dialogs.runs.clear();
        // The view is new and holds no form yet, which is the case in which no dialog may follow.
        v.createdPath = control;
        v.view.OnViewEvent(15, 0);
        ASSERT_TRUE(v.view.formLoaded());
        EXPECT_EQ(v.view.lastOpenTimer(), CKQEditorView::kOpenTimerVersionCheck);
        // The timers fire only while the event loop runs, which qWait does. 200 ms leaves room for
        // the 100 ms delay, so a dialog wrongly started would be seen.
        QTest::qWait(200);
        EXPECT_TRUE(dialogs.runs.empty());

        // Another form first, then the control form: its dialog follows.
        ASSERT_EQ(v.view.BuildNewForm(v.record(QString()), QString()), 1);
        v.createdPath = control;
        v.view.OnViewEvent(15, 0);
        // Read before the event loop runs again: the timer is set but has not fired, and the line
        // below confirms that the dialog does not open within the event itself.
        EXPECT_EQ(v.view.lastOpenTimer(), row.timer);
        EXPECT_TRUE(dialogs.runs.empty());
        QTest::qWait(200);
        // Types 1 to 3 are recorded as kinds 0 to 2. The type was read from the fixture, so the
        // row needs no second number for it.
        EXPECT_EQ(dialogs.runs, std::vector<int>({type - 1}));
        // The version check is not dropped, only put off: it is started once the dialog has
        // closed.
        EXPECT_EQ(v.view.lastOpenTimer(), CKQEditorView::kOpenTimerVersionCheck);
    }
}

TEST(StepGuide, TableStepsOpenTheTableSheetOnTheirPage)
{
    LoaderView v;
    std::vector<int> pages;
    // While this hook is set, the page number goes to the test and no sheet is opened.
    v.view.openSheetOnPage = [&](int page) { pages.push_back(page); };
    // Without a form nothing opens.
    v.view.RunStepGuideAction(1004);
    EXPECT_TRUE(pages.empty());
    ASSERT_EQ(v.view.BuildNewForm(v.record(QString()), QString()), 1);
    // Four codes lead to a page of the table sheet. The others, 0 and the unlisted 99 among them,
    // must open nothing, hence their empty lists.
    const struct {
        int code;
        std::vector<int> pages;
    } rows[] = {{1004, {30}}, {1007, {6}}, {1008, {7}}, {1009, {23}}, {1005, {}},
                {2104, {}}, {99, {}}, {0, {}}, {5005, {}}};
    for (const auto &row : rows) {
        pages.clear();
        v.view.RunStepGuideAction(row.code);
        EXPECT_EQ(pages, row.pages) << row.code;
    }
    v.view.RunStepGuideAction(1004);
    // The step selects the table by itself. Exactly one object may be selected, and the check
    // guards front() on the next line.
    ASSERT_EQ(v.engine.Editor().Selection().size(), 1u);
    EXPECT_EQ(v.engine.Editor().Selection().front()->m_nPrintType, kPrintTable);

    // The designer's own sheet opens on the step's page, whatever page was
    // left last; Cancel changes nothing.
    v.view.openSheetOnPage = nullptr;
    std::vector<int> shown;
    // Stands in for running the sheet, which would wait for a user. A sheet without an active page
    // is noted as -1, so it shows as a wrong page and not as a crash.
    CEditPropSheet::SetRunHookForTests([&](CEditPropSheet &sheet) {
        shown.push_back(sheet.ActivePage() ? sheet.ActivePage()->PageCode() : -1);
        sheet.reject();
    });
    for (int code : {1004, 1007, 1008, 1009})
        v.view.RunStepGuideAction(code);
    // The hook is static and refers to the local `shown`, so it is removed before that goes out of
    // scope.
    CEditPropSheet::SetRunHookForTests(nullptr);
    EXPECT_EQ(shown, std::vector<int>({30, 6, 7, 23}));
}

} // namespace

namespace {

// The build packs the designer's forms into the program's data folder.
TEST(ReadyLayouts, EachOpensWithItsPaperAndDrawsItsPage)
{
    // Orientation is listed and not worked out from the name: T_CodeA4 lies on its side without an
    // L at its end, and L_A4 stands upright.
    const struct {
        const char *name;
        const char *paper;
        int orientation;
    } rows[] = {
        {"T_SeikyuA4", "A4", 0}, {"T_SeikyuB5L", "B5", 1}, {"T_ItiranA4", "A4", 0},
        {"T_ItiranA4L", "A4", 1}, {"T_CodeA4", "A4", 1}, {"L_A4", "A4", 0},
        {"S_NohinA4", "A4", 0}, {"S_Sitei", "ユーザー", 0}, {"S_AddA4", "A4", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = designer::ReadyLayoutPath(QString::fromUtf8(row.name));
        // The path is printed on failure, which tells a layout that was not packed from a wrong
        // data folder.
        ASSERT_TRUE(QFileInfo(path).isFile()) << qPrintable(path);
        CShowCtrl engine;
        CKQEditorView view{engine};
        view.resize(300, 400);
        ASSERT_TRUE(view.OpenDocumentForm(path));
        EXPECT_EQ(engine.m_doc.paper.m_szPaperName, QString::fromUtf8(row.paper));
        EXPECT_EQ(engine.m_doc.paper.m_nOrientation, row.orientation);
        EXPECT_GT(engine.FormObjects().size(), 0u);
        // A small zoom brings more of the page into the 300 by 400 view, so there is enough
        // drawing to count.
        view.setZoom(25);
        const QImage image = view.renderViewport();
        int dark = 0;
        // Adds 1 for each pixel with a grey value below 100 of 255. White paper and light greys do
        // not count, so an empty page stays below the limit of 20.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 20);
    }
    // The whole list is compared, in the name order entryList uses by default. A template added to
    // the folder or taken from it needs a change here too.
    QStringList templates = QDir(designer::TemplateFolder()).entryList({QStringLiteral("*.qvf")});
    EXPECT_EQ(templates, QStringList({"納品書.qvf", "見積書.qvf"}));
}

} // namespace
