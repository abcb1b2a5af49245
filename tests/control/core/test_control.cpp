// The control headless, through Invoke: the replay of stored calls, the
// script methods' results and messages, setCommand, the data-file reader and
// the per-object verbs.

#include "control/core/dispatch.h"
#include "control/core/tavrinxctrl.h"

#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/table/tblprtobj.h"
#include "output/print/printersystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "guiapp.h"
#include "tests/support/testpaths.h"

#include <functional>

namespace {

// The fixture folder serves both as the home path given to the control and as the front of
// expected messages and paths, so the tests can compare full paths wherever the source tree lies.
const QString kData = testsupport::DataPath("/control");

// Runs one script method by name and fails the test if Invoke reports an error. The check is an
// EXPECT, so the result still comes back and the test goes on. A method that merely returns false
// is no error here: its false is handed to the caller. Calls that should be refused by the
// dispatcher itself must use Invoke directly, as the refusal test does.
QVariant call(CTavrinXCtrl &c, const QString &method, const QVariantList &args = {})
{
    QString error;
    const QVariant result = c.Invoke(method, args, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return result;
}

// A started control with the fixture folder as its home.
struct Started {
    // A public member, because the tests both call methods on it and look straight into its
    // fields. Each Started owns its own control, so settings left by one table row cannot reach
    // the next.
    CTavrinXCtrl c;
    Started()
    {
        // Start has to come first. On a control that is not started, SetHomePath would only be
        // stored and answer TRUE; after Start, with nothing stored to replay, it acts at once and
        // the home folder is in force for the first open.
        c.Start();
        call(c, QStringLiteral("SetHomePath"), {kData});
    }
};

using ControlTest = GuiAppTest;

// ---- dispatch table --------------------------------------------------------------

TEST_F(ControlTest, DispatchTableFindsNamesInAnyCaseWithTheirShapes)
{
    struct Row {
        const char *name;
        int dispid;
        const char *params;
        control::ResultKind result;
    };
    // The spellings are mixed on purpose, from all capitals to all lower case, since script
    // engines pass names in whatever case the page used. The dispids must stay as they are here:
    // callers may hold on to the number instead of the name.
    const Row rows[] = {
        {"OPEN", 1, "S", control::ResultKind::Bool},
        {"printreport", 2, "I", control::ResultKind::Bool},
        {"sethomepath", 4, "S", control::ResultKind::Bool},
        {"SetPreviewZoom", 6, "I", control::ResultKind::None},
        {"setData6", 12, "S", control::ResultKind::Bool},
        {"arcivespassworddlg", 13, "", control::ResultKind::None},
        {"setsubform", 14, "S", control::ResultKind::None},
        {"SETCOMMAND", 15, "SSSSS", control::ResultKind::Bool},
        {"aboutbox", -552, "", control::ResultKind::None},
    };
    for (const Row &row : rows) {
        const control::DispatchEntry *entry = control::FindMethod(QString::fromLatin1(row.name));
        // An ASSERT, not an EXPECT: the lines below read through the pointer, so a missing name
        // must end the test here.
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->dispid, row.dispid) << row.name;
        EXPECT_STREQ(entry->params, row.params) << row.name;
        EXPECT_EQ(entry->result, row.result) << row.name;
    }
    // "print" is only the front part of printReport. The lookup must match whole names, not
    // prefixes.
    EXPECT_EQ(control::FindMethod(QStringLiteral("print")), nullptr);
}

TEST_F(ControlTest, InvokeRefusesUnknownNamesWrongCountsAndNonNumbers)
{
    // Left unstarted, so that a call wrongly let through would show up as a stored call in
    // m_nCallFlags.
    CTavrinXCtrl c;
    QString error;
    // An unknown name gives two signs together: an invalid QVariant and a text in error. The text
    // is cleared before each further call, or the one from the call before would satisfy the next
    // check.
    EXPECT_FALSE(c.Invoke(QStringLiteral("nosuch"), {}, &error).isValid());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    c.Invoke(QStringLiteral("open"), {}, &error);
    // The message for a wrong count states how many arguments the method takes, here the single
    // string of open.
    EXPECT_TRUE(error.contains(QStringLiteral("1 argument"))) << error.toStdString();
    error.clear();
    c.Invoke(QStringLiteral("printReport"), {QStringLiteral("two")}, &error);
    EXPECT_FALSE(error.isEmpty());
    // The argument is checked before the call is stored. If the pending bit were set first, a
    // later Start would replay a print whose mode was never a number.
    EXPECT_EQ(c.m_nCallFlags & CTavrinXCtrl::kPrintPending, 0u);
}

// ---- replay ------------------------------------------------------------------------

TEST_F(ControlTest, CallsBeforeStartReturnTrueAndReplayInTheFixedOrder)
{
    // Before Start the control only stores calls and answers TRUE to each, since it cannot know
    // yet whether they will succeed. The calls below are made in an order that would fail if
    // carried out as they come: setData before open, and SetHomePath after it.
    CTavrinXCtrl c;
    // The order a page might use; the replay puts home, open, commands, data, print.
    EXPECT_TRUE(call(c, QStringLiteral("setCommand"),
                     {QStringLiteral("printer"), QStringLiteral("Copies"), QString(),
                      QStringLiteral("3"), QString()}).toBool());
    EXPECT_TRUE(call(c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}).toBool());
    EXPECT_TRUE(call(c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}).toBool());
    EXPECT_TRUE(call(c, QStringLiteral("SetHomePath"), {kData}).toBool());
    EXPECT_TRUE(call(c, QStringLiteral("printReport"), {0}).toBool());
    // Even an unrecognised command is TRUE before start.
    EXPECT_TRUE(call(c, QStringLiteral("setCommand"),
                     {QStringLiteral("Printer"), QStringLiteral("x"), QString(), QString(),
                      QString()}).toBool());
    // Although open has answered TRUE, nothing has been carried out: the form name is still empty
    // and the started bit is not set.
    EXPECT_EQ(c.m_strFormName, QString());
    EXPECT_EQ(c.m_nCallFlags & CTavrinXCtrl::kStarted, 0u);

    c.Start();
    EXPECT_EQ(c.m_strFormName, QStringLiteral("invoice.qvf"));
    // The command came after open in the replay, so open did not reset it.
    EXPECT_EQ(c.m_nCopies, 3);
    // The replayed open makes the single report entry and the replayed setData fills in its data
    // name. The ASSERT guards the index on the next line.
    ASSERT_EQ(c.m_Reports.size(), 1u);
    EXPECT_EQ(c.m_Reports[0].dataName, QStringLiteral("invoice.csv"));
    // The replayed printReport with mode 0 has laid out the pages, and the control keeps the same
    // count as the engine gives for it.
    EXPECT_EQ(c.m_nPageCount, c.m_Engine.GetPageCount(0));
    EXPECT_GE(c.m_nPageCount, 2);
    // Only the unrecognised command failed in the replay.
    EXPECT_EQ(c.m_failedReplays, QStringList{QStringLiteral("setCommand")});
    // A call that fails in the replay is noted in m_failedReplays by its method name, without a
    // message for the user. The good setCommand for Copies shares that name but adds no entry, so
    // the list holds it once.
    EXPECT_TRUE(c.m_shownMessages.isEmpty()) << c.m_shownMessages.join(u'|').toStdString();

    // Start runs once; after it calls act at once.
    c.Start();
    // FALSE is the proof that the call acted at once: a stored call would have answered TRUE. It
    // is refused because the form opened in the replay is still open, and the home path may not
    // change under an open form.
    EXPECT_FALSE(call(c, QStringLiteral("SetHomePath"), {kData}).toBool());
}

TEST_F(ControlTest, SubFormBeforeStartKeepsItsOwnPath)
{
    // The sub-form is stored apart from the form given to open. If the two shared one place, the
    // later call would overwrite the first and the replay would open only objects.qvf.
    CTavrinXCtrl c;
    call(c, QStringLiteral("SetHomePath"), {kData});
    call(c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    call(c, QStringLiteral("setSubForm"), {QStringLiteral("objects.qvf")});
    c.Start();
    EXPECT_EQ(c.m_strFormName, QStringLiteral("objects.qvf"));
    ASSERT_EQ(c.m_Reports.size(), 1u);
    // The sub-form becomes the current form, but the report entry made by open keeps the name of
    // the main form. Both must hold after the replay.
    EXPECT_EQ(c.m_Reports[0].formName, QStringLiteral("invoice.qvf"));
}

// A sub-form that is not there (a local name, or an address that does not
// answer) keeps the open form: the run goes on with it, with no message.
TEST_F(ControlTest, AMissingSubFormKeepsTheOpenForm)
{
    // Two ways of being missing are run through the same steps: a name not found in the home
    // folder, and an address on this machine where nothing is expected to answer.
    for (const char *missing : {"nosuch.qvf", "http://127.0.0.1:9/nosuch.qvf"}) {
        SCOPED_TRACE(missing);
        CTavrinXCtrl c;
        // Lifts the refusal of plain http, so that the address is really tried and fails for want
        // of an answer and not because of its scheme.
        c.m_bAllowPlainHttp = true;
        call(c, QStringLiteral("SetHomePath"), {kData});
        c.Start();
        ASSERT_TRUE(call(c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}).toBool());
        // The result is not looked at, because setSubForm returns none. Whether the form was kept
        // can only be seen from the form name below and from the print that follows.
        call(c, QStringLiteral("setSubForm"), {QString::fromUtf8(missing)});
        EXPECT_EQ(c.m_strFormName, QStringLiteral("invoice.qvf"));
        EXPECT_TRUE(call(c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}).toBool());
        // Mode -1 lays the report out without sending it anywhere, so the page count can be
        // checked on a machine with no printer.
        EXPECT_TRUE(call(c, QStringLiteral("printReport"), {-1}).toBool());
        EXPECT_GE(c.m_Engine.GetPageCount(0), 2);
        EXPECT_TRUE(c.m_shownMessages.isEmpty()) << c.m_shownMessages.join(u'|').toStdString();
    }
}

// ---- script methods after start -------------------------------------------------

TEST_F(ControlTest, MethodResultsAndMessages)
{
    // A row prepares a started control with before, makes one call and states its result and its
    // message. A null before means that the call meets a control without a form.
    struct Row {
        const char *name;
        std::function<void(CTavrinXCtrl &)> before;
        const char *method;
        QVariantList args;
        bool result;
        QString message;  // the one message shown, or empty for none
    };
    // Clears the messages after opening, so that whatever is in the list afterwards comes from the
    // call under test alone. The other preparing lambdas below do the same.
    const auto openInvoice = [](CTavrinXCtrl &c) {
        call(c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
        c.m_shownMessages.clear();
    };
    const Row rows[] = {
        {"home path after open", openInvoice, "SetHomePath", {kData}, false,
         QStringLiteral("open後には HomePathの設定は出来ません")},
        {"data before open", nullptr, "setData", {QStringLiteral("invoice.csv")}, false,
         QStringLiteral("フォームファイルが設定されていません")},
        {"archive before open", nullptr, "setArchiveData", {QStringLiteral("invoice.csv")},
         false, QStringLiteral("フォームファイルが設定されていません")},
        {"old editor version",
         [](CTavrinXCtrl &c) {
             // The open of the old form is only a step on the way here; the version is refused by
             // printReport, which is the call this row checks.
             call(c, QStringLiteral("open"), {QStringLiteral("oldversion.qvf")});
             c.m_shownMessages.clear();
         },
         "printReport", {0}, false,
         QStringLiteral("フォームのバージョンが６以前のフォームには対応できません")},
        {"preview", openInvoice, "printReport", {0}, true, QString()},
        {"preview without output", openInvoice, "printReport", {-1}, true, QString()},
        {"missing sub data set",
         [](CTavrinXCtrl &c) {
             call(c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
             // setData3 names a further data set, so the main one is read first. Otherwise the row
             // could fail for another reason than the missing file, whose full path must stand in
             // the message.
             call(c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
             c.m_shownMessages.clear();
         },
         "setData3", {QStringLiteral("missing.csv")}, false,
         QStringLiteral("[%1/missing.csv]データファイルが読めません").arg(kData)},
        {"empty data file", openInvoice, "setData", {QStringLiteral("empty.csv")}, false,
         QStringLiteral("ファイルにデータがありません")},
    };
    for (const Row &row : rows) {
        Started s;
        // An empty std::function tests as false, so the rows built with nullptr skip the
        // preparation. Calling it would throw std::bad_function_call.
        if (row.before)
            row.before(s.c);
        const QVariant result = call(s.c, QString::fromLatin1(row.method), row.args);
        EXPECT_EQ(result.toBool(), row.result) << row.name;
        if (row.message.isEmpty()) {
            EXPECT_TRUE(s.c.m_shownMessages.isEmpty())
                << row.name << ": " << s.c.m_shownMessages.join(u'|').toStdString();
        } else {
            // The whole list is compared, not just its first entry, so a message shown twice or a
            // second one behind it fails the row.
            EXPECT_EQ(s.c.m_shownMessages, QStringList{row.message}) << row.name;
        }
    }
}

TEST_F(ControlTest, FailedOpenLeavesNoFormSoTheHomePathMayBeSetAgain)
{
    Started s;
    // A failed open has to clean up fully: a leftover form name would make SetHomePath refuse, as
    // in the table above, and a leftover report entry would make the count at the end 2 instead of
    // 1.
    EXPECT_FALSE(call(s.c, QStringLiteral("open"), {QStringLiteral("nosuch.qvf")}).toBool());
    EXPECT_TRUE(s.c.m_strFormName.isEmpty());
    EXPECT_TRUE(s.c.m_Reports.empty());
    EXPECT_TRUE(call(s.c, QStringLiteral("SetHomePath"), {kData}).toBool());
    EXPECT_TRUE(call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}).toBool());
    EXPECT_EQ(s.c.m_Reports.size(), 1u);
}

TEST_F(ControlTest, AFormThatCannotBeReadIsNamedOnceInTheControlsWords)
{
    struct Row {
        const char *name;
        QString form;
        QString message;
    };
    // A plain name is shown joined to the home folder, where it was looked for. A name with a
    // drive letter or an address is already complete and is shown as the script gave it, and plain
    // http has its own wording that points to https.
    const Row rows[] = {
        {"missing", QStringLiteral("nothere.qvf"),
         kData + QStringLiteral("/nothere.qvf のファイルが有りません１")},
        {"a drive letter", QStringLiteral("C:\\forms\\a.qvf"),
         QStringLiteral("C:\\forms\\a.qvf のファイルが有りません１")},
        {"plain http", QStringLiteral("http://127.0.0.1:9/forms/a.qvf"),
         QStringLiteral("[http://127.0.0.1:9/forms/a.qvf]はhttpでは読めません。"
                        "httpsで指定してください")},
    };
    for (const Row &row : rows) {
        Started s;
        EXPECT_FALSE(call(s.c, QStringLiteral("open"), {row.form}).toBool()) << row.name;
        // The calls that need the form fail without saying it again.
        EXPECT_FALSE(call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}).toBool());
        // This and the setData before it both need the form and return FALSE quietly, because the
        // failed open has already told the user why there is none.
        EXPECT_FALSE(call(s.c, QStringLiteral("printReport"), {0}).toBool());
        // Compared only after all three calls, so it proves both that open gave its message and
        // that the two later calls added nothing to it.
        EXPECT_EQ(s.c.m_shownMessages, QStringList{row.message}) << row.name << ": "
            << s.c.m_shownMessages.join(u'|').toStdString();
    }
    // Without any open the calls say once that there is no form.
    Started s;
    EXPECT_FALSE(call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}).toBool());
    EXPECT_FALSE(call(s.c, QStringLiteral("printReport"), {0}).toBool());
    // Two calls failed but one message is expected: the first call without a form says it, and the
    // second stays silent.
    EXPECT_EQ(s.c.m_shownMessages,
              QStringList{QStringLiteral("フォームファイルが設定されていません")});
}

TEST_F(ControlTest, PrintingWithNoPrinterInstalledFails)
{
    // A printer system with an empty list stands in for the host's, so the outcome does not depend
    // on the printers of the machine that runs the tests. It is declared before the control and so
    // outlives it.
    ListedPrinterSystem none;
    SetSystemPrinters(&none);
    Started s;
    ASSERT_TRUE(call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}).toBool());
    ASSERT_TRUE(call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")}).toBool());
    // Mode 2 needs a printer, unlike modes 0 and -1, which only lay out the pages. Opening the
    // form and reading the data work without one and are asserted first, so the FALSE here can
    // only come from the print.
    EXPECT_FALSE(call(s.c, QStringLiteral("printReport"), {2}).toBool());
    EXPECT_EQ(s.c.m_shownMessages,
              QStringList{QStringLiteral("プリンターがインストールされていません")});
    // SetSystemPrinters was given a pointer to a local object. It is taken back here, before that
    // object goes out of scope, since later tests in the same program ask for printers too.
    SetSystemPrinters(nullptr);
}

TEST_F(ControlTest, PreviewZoomTakesOnlyItsRange)
{
    struct Row {
        int zoom;
        bool taken;
    };
    // Taken are the percentages 3 to 300 and the three special values -1, -2 and -3. Each end is
    // tried with its neighbour outside: 2 and 3, 300 and 301, -3 and -4. Zero lies in the gap
    // between and is refused.
    const Row rows[] = {{2, false}, {3, true},  {300, true}, {301, false},
                        {-1, true}, {-2, true}, {-3, true},  {-4, false}, {0, false}};
    for (const Row &row : rows) {
        CTavrinXCtrl c;  // acts in every state, started or not
        // A value that lies in the valid range but in no row, so a refused zoom shows as 77 left
        // untouched. For example 301 leaves 77, while 300 replaces it.
        c.m_nPreviewZoom = 77;
        // The method gives no result, neither when it takes the zoom nor when it refuses it. The
        // script is not told, and the field is the only place to see the difference.
        EXPECT_FALSE(call(c, QStringLiteral("setPreviewZoom"), {row.zoom}).isValid());
        EXPECT_EQ(c.m_nPreviewZoom, row.taken ? row.zoom : 77) << row.zoom;
    }
}

TEST_F(ControlTest, PrintModesSetTheOutputState)
{
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
    EXPECT_TRUE(call(s.c, QStringLiteral("printReport"), {-1}).toBool());
    EXPECT_EQ(s.c.m_bNoOutput, 1);
    EXPECT_EQ(s.c.m_nLastPrintMode, -1);
    // Run on the same control straight after mode -1: the no-output flag belongs to a single print
    // and must be set anew by the next one, or one silent run would silence all that follow.
    EXPECT_TRUE(call(s.c, QStringLiteral("printReport"), {3}).toBool());
    EXPECT_EQ(s.c.m_bNoOutput, 0);
    EXPECT_EQ(s.c.m_nLastPrintMode, 3);
}

// ---- setCommand ----------------------------------------------------------------------

TEST_F(ControlTest, SetCommandTable)
{
    // The args are the five strings of setCommand in call order. Rows that read one value leave
    // the last string empty; Margin reads both, x from value_1 and y from value_2.
    struct Row {
        const char *name;
        QStringList args;  // operation, property, Tag, value_1, value_2
        bool result;
        std::function<bool(const CTavrinXCtrl &)> check;
    };
    // The script's word "pdf" is not kept as the device name but replaced by this one, so a real
    // printer that happens to be called PDF is not confused with the file output.
    const QString pdf = QStringLiteral("_タヴリン_PDF");
    // Numbers are read from the front: " 12abc" gives 12, "0007" gives 7, and "abc" gives 0 but
    // still TRUE. Out of range is different: "1000" and "-5" return FALSE and leave 0. Character
    // sets are stored as SJIS 1, EUC 2, UTF8 3 and AUTO 8, and a refused spelling leaves -1.
    // Categories and items must match in case; of the values, only the device words are free in
    // this.
    const Row rows[] = {
        {"pdf device any case", {"printer", "DeviceName", "", "pdf", "/tmp/x.pdf"}, true,
         [&](const CTavrinXCtrl &c) {
             return c.m_strDeviceName == pdf && c.m_strPdfPath == u"/tmp/x.pdf";
         }},
        {"printer name", {"printer", "DeviceName", "", "LaserOne", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_strDeviceName == u"LaserOne"; }},
        {"category case matters", {"Printer", "DeviceName", "", "pdf", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_strDeviceName.isEmpty(); }},
        {"item case matters", {"printer", "copies", "", "2", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies", {"printer", "Copies", "", "4", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 4; }},
        {"copies not a number", {"printer", "Copies", "", "abc", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies leading digits", {"printer", "Copies", "", " 12abc", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 12; }},
        // Copies within the print dialogs' range only: the scheduler refuses
        // a huge count, and a negative one would print one copy unasked.
        {"copies at the limit", {"printer", "Copies", "", "999", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 999; }},
        {"copies above the limit", {"printer", "Copies", "", "1000", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies a million", {"printer", "Copies", "", "1000000", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies beyond an int", {"printer", "Copies", "", "2147483647", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies beyond ten digits", {"printer", "Copies", "", "99999999999", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies negative", {"printer", "Copies", "", "-5", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies zero is unset", {"printer", "Copies", "", "0", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 0; }},
        {"copies leading zeros", {"printer", "Copies", "", "0007", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nCopies == 7; }},
        {"duplex", {"printer", "Duplex", "", "2", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nDuplex == 2; }},
        {"margin", {"printer", "Margin", "", "-15", "30"}, true,
         [](const CTavrinXCtrl &c) { return c.m_nMarginX == -15 && c.m_nMarginY == 30; }},
        {"source", {"printer", "DefaultSource", "", "Tray 2", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_strDefaultSource == u"Tray 2"; }},
        {"no electronic", {"printer", "DisableElectronicPrinter", "", "1", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nNoElectronicPrinter == 1; }},
        {"zero size", {"printer", "NoActionZerosizeData", "", "1", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_bNoActionZeroSizeData == 1; }},
        {"unknown printer item", {"printer", "Tray", "", "1", ""}, false, nullptr},
        {"pdf deselect", {"pdf", "DeSelect", "", "", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_bPdfOutput == 0; }},
        {"pdf disable accepted", {"pdf", "DisAble", "", "", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_bPdfOutput == 1; }},
        {"excel path", {"excel", "path", "", "/tmp/book", ""}, true,
         [](const CTavrinXCtrl &c) {
             return c.m_bExcelOutput == 1 && c.m_strExcelPath == u"/tmp/book";
         }},
        {"charset EUC", {"csvdata", "CharSet", "", "EUC", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nDataCharSet == 2; }},
        {"charset AUTO", {"csvdata", "CharSet", "", "AUTO", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nDataCharSet == 8; }},
        {"charset UTF8", {"csvdata", "CharSet", "", "UTF8", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nDataCharSet == 3; }},
        {"charset SJIS", {"csvdata", "CharSet", "", "SJIS", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nDataCharSet == 1; }},
        {"charset lower case", {"csvdata", "CharSet", "", "utf8", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_nDataCharSet == -1; }},
        {"shutdown", {"process", "ShutDown", "", "", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_bShutDown == 1; }},
        {"process other", {"process", "Restart", "", "", ""}, false, nullptr},
        {"progress off", {"PrintingMessage", "false", "", "", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_bPrintingMessage == 0; }},
        {"progress no", {"PrintingMessage", "no", "", "", ""}, false,
         [](const CTavrinXCtrl &c) { return c.m_bPrintingMessage == 1; }},
        {"confirm on", {"CtrlFormConfirm", "true", "", "", ""}, true,
         [](const CTavrinXCtrl &c) { return c.m_nCtrlFormConfirm == 1; }},
        {"unknown category", {"printers", "Copies", "", "2", ""}, false, nullptr},
    };
    for (const Row &row : rows) {
        Started s;
        // The form is opened before the command, because open resets the settings that setCommand
        // makes. In the other order the checks would see the reset values.
        call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
        // Each string is wrapped in a QVariant, the empty ones included: the dispatcher counts the
        // arguments, and setCommand needs all five.
        QVariantList args;
        for (const QString &a : row.args)
            args.append(a);
        EXPECT_EQ(call(s.c, QStringLiteral("setCommand"), args).toBool(), row.result)
            << row.name;
        // Rows without a check state only the result. They are commands that are not known, so
        // there is no field of their own to look at.
        if (row.check) {
            EXPECT_TRUE(row.check(s.c)) << row.name;
        }
    }
}

TEST_F(ControlTest, ExcelDeviceForAFormWithoutExcelSettingsFailsThePrintCall)
{
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
    // The command itself is accepted and returns TRUE, though the form cannot be written to Excel.
    // The user is told here by the message, but the script learns of it only when printReport
    // fails.
    EXPECT_TRUE(call(s.c, QStringLiteral("setCommand"),
                     {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                      QStringLiteral("EXCEL"), QStringLiteral("/tmp/book.xlsx")}).toBool());
    // value(0) gives an empty string when the list is empty, so a missing message fails this
    // comparison instead of stopping the program on a bad index.
    EXPECT_EQ(s.c.m_shownMessages.value(0),
              QStringLiteral("フォームにEXCEL出力設定が無いので出力できません"));
    EXPECT_EQ(s.c.m_strDeviceName, QStringLiteral("EXCEL"));
    // Not printed on a printer called "EXCEL".
    EXPECT_FALSE(call(s.c, QStringLiteral("printReport"), {2}).toBool());
}

// A file output leaves its pseudo-device as the device in use; the next
// print goes to the form's printer, else the host's default, never to it.
TEST_F(ControlTest, AFileOutputsDeviceIsNoPrinterForTheNextPrint)
{
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
    for (const QString &device : {CTavrinXCtrl::kPdfDevice, CTavrinXCtrl::kExcelDevice,
                                  CTavrinXCtrl::kExcelInUse}) {
        SCOPED_TRACE(device.toStdString());
        // Set directly, in place of a real file output that would leave the same name behind. The
        // three names cover the PDF device and both names used for Excel.
        s.c.m_strDeviceInUse = device;
        // With no printer in the form either, the result must be empty, which leaves the choice to
        // the host's default printer. The second half of the loop gives the form a printer and
        // expects that one.
        s.c.m_Engine.m_doc.options.m_strPrintDevice.clear();
        EXPECT_EQ(s.c.GetReportPrinterName(), QString());
        s.c.m_Engine.m_doc.options.m_strPrintDevice = QStringLiteral("Laser");
        EXPECT_EQ(s.c.GetReportPrinterName(), QStringLiteral("Laser"));
    }
    // A printer in use stays the one a form without its own printer takes.
    s.c.m_strDeviceInUse = QStringLiteral("Office");
    s.c.m_Engine.m_doc.options.m_strPrintDevice.clear();
    // The counterpart to the loop: a name that is not one of the file devices is still handed on.
    // A filter that dropped the device in use altogether would pass the loop but fail here.
    EXPECT_EQ(s.c.GetReportPrinterName(), QStringLiteral("Office"));
}

TEST_F(ControlTest, PdfDeviceAfterDeselectFailsThePrintCall)
{
    Started s;
    // The PDF would go into a folder of its own that is removed with the object, so neither an
    // earlier run nor a stray file can disturb the check for a.pdf at the end.
    QTemporaryDir dir;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
    call(s.c, QStringLiteral("setCommand"),
         {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
          QStringLiteral("PDF"), dir.filePath(QStringLiteral("a.pdf"))});
    call(s.c, QStringLiteral("setCommand"),
         {QStringLiteral("pdf"), QStringLiteral("DeSelect"), QString(), QString(), QString()});
    // DeSelect came after the device was chosen and turned the PDF output off, while the device
    // name still asks for PDF. The print must fail then and not fall back to a printer.
    EXPECT_FALSE(call(s.c, QStringLiteral("printReport"), {2}).toBool());
    // Besides the FALSE result, no file may have been started: a half-written PDF would look like
    // a finished one to the page.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.pdf"))));
}

// ---- report print values ----------------------------------------------------------

TEST_F(ControlTest, JobPrintValuesTakeReportThenScriptThenForm)
{
    // The report's numbers stand in another order than the expected ones: 4, 2, 5 in the first row
    // are source, duplex and copies, and come out as source 4, copies 5, duplex 2. Unset is an
    // empty string for the script's source, 0 for its copies and -1 for its duplex; such a value
    // falls through to the form's.
    struct Row {
        const char *name;
        CTavrinXCtrl::REPORT report;
        QString source;
        int copies;
        int duplex;
        int jobSource, jobCopies, jobDuplex;
    };
    // The form's own values: source 0, copies 0, duplex 0.
    const Row rows[] = {
        {"report wins", {QString(), QString(), QStringLiteral("P"), 4, 2, 5, 1}, "3", 2, 1, 4,
         5, 2},
        {"script next", {}, QStringLiteral("3"), 2, 1, 3, 2, 1},
        {"bin name without a printer list", {}, QStringLiteral("Tray 1"), 0, -1, 0, 0, 0},
        {"nothing set leaves the form's", {}, QString(), 0, -1, 0, 0, 0},
    };
    for (const Row &row : rows) {
        Started s;
        call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
        // Replaces the entry that open has just made, so open must come first. An entry built from
        // empty braces counts as setting nothing, which lets the script's values through in the
        // second row.
        s.c.m_Reports[0] = row.report;
        s.c.m_strDefaultSource = row.source;
        s.c.m_nCopies = row.copies;
        s.c.m_nDuplex = row.duplex;
        // Called directly, so the order of precedence is tested without data and without a print.
        s.c.ResolveJobPrintValues();
        EXPECT_EQ(s.c.m_nJobSource, row.jobSource) << row.name;
        EXPECT_EQ(s.c.m_nJobCopies, row.jobCopies) << row.name;
        EXPECT_EQ(s.c.m_nJobDuplex, row.jobDuplex) << row.name;
    }
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    // From here the printer name is built up layer by layer on one control: first the script's
    // device, then the report's own printer over it, then the one chosen in a dialog over both.
    s.c.m_strDeviceName = QStringLiteral("ScriptPrinter");
    EXPECT_EQ(s.c.GetReportPrinterName(), QStringLiteral("ScriptPrinter"));
    s.c.m_Reports[0].printerName = QStringLiteral("ReportPrinter");
    EXPECT_EQ(s.c.GetReportPrinterName(), QStringLiteral("ReportPrinter"));
    // The printer chosen in a first dialog: for a run's first job only.
    s.c.m_DialogChanges.device = QStringLiteral("Chosen");
    s.c.m_nJobsDone = 0;
    EXPECT_EQ(s.c.GetReportPrinterName(), QStringLiteral("Chosen"));
    // With one job done the dialog's choice no longer counts, though it is still stored, and the
    // report's printer is back.
    s.c.m_nJobsDone = 1;
    EXPECT_EQ(s.c.GetReportPrinterName(), QStringLiteral("ReportPrinter"));
}

TEST_F(ControlTest, NamedPaperSourceIsTheDefaultPrintersBinOfThatExactName)
{
    ListedPrinterSystem printers;
    printers.printers = {{QStringLiteral("Laser"), {}, {1, 2, 4}},
                         {QStringLiteral("Other"), {}, {}}};
    // Two bins share the name "Tray 1" with the numbers 1 and 2; the first in the list wins. The
    // long name shows the cut: its first 24 characters are "Large Capacity Cassette " with the
    // blank at the end, so the script must give it in that form to get 11.
    printers.bins[QStringLiteral("Laser")] = {{QStringLiteral("Tray 1"), 1, {}},
                                              {QStringLiteral("Manual Feed"), 4, {}},
                                              {QStringLiteral("Large Capacity Cassette 24x"), 11, {}},
                                              {QStringLiteral("Tray 1"), 2, {}}};
    printers.bins[QStringLiteral("Other")] = {{QStringLiteral("Envelope"), 5, {}}};
    struct Row {
        const char *name;
        QString defaultPrinter;
        QString source;
        int expected;
    };
    const Row rows[] = {
        {"digits are the number", QStringLiteral("Laser"), QStringLiteral("3"), 3},
        {"exact name", QStringLiteral("Laser"), QStringLiteral("Manual Feed"), 4},
        {"first of two equal names", QStringLiteral("Laser"), QStringLiteral("Tray 1"), 1},
        {"case differs", QStringLiteral("Laser"), QStringLiteral("manual feed"), 0},
        {"a name the printer lacks", QStringLiteral("Laser"), QStringLiteral("Envelope"), 0},
        {"names are cut to 24 characters", QStringLiteral("Laser"),
         QStringLiteral("Large Capacity Cassette "), 11},
        {"the other printer's bins", QStringLiteral("Other"), QStringLiteral("Envelope"), 5},
        {"no default printer", QString(), QStringLiteral("Tray 1"), 0},
    };
    SetSystemPrinters(&printers);
    for (const Row &row : rows) {
        // The list is already installed by pointer, so changing it here is enough for the next
        // control to see another default printer. It is the default printer's bins that are
        // searched: "Envelope" gives 5 with Other as the default and 0 with Laser.
        printers.defaultName = row.defaultPrinter;
        Started s;
        call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
        // The command takes any text and returns TRUE, even for a bin that does not exist. The
        // name is turned into a number only by ResolveJobPrintValues, and one that is not found
        // gives 0, the form's own source.
        ASSERT_TRUE(call(s.c, QStringLiteral("setCommand"),
                         {QStringLiteral("printer"), QStringLiteral("DefaultSource"), QString(),
                          row.source, QString()}).toBool()) << row.name;
        s.c.ResolveJobPrintValues();
        EXPECT_EQ(s.c.m_nJobSource, row.expected) << row.name;
    }
    SetSystemPrinters(nullptr);
}

TEST_F(ControlTest, PlainHttpFormsAndDataNeedTheHostsConsent)
{
    Started s;
    // The consent flag is left as a new control has it, so the address is refused and no form name
    // remains. The sub-form test above sets the flag for the opposite case.
    EXPECT_FALSE(call(s.c, QStringLiteral("open"),
                      {QStringLiteral("http://127.0.0.1:9/forms/a.qvf")}).toBool());
    EXPECT_TRUE(s.c.m_strFormName.isEmpty());
    ASSERT_TRUE(call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")}).toBool());
    // The refused open has left its message in the list; it is cleared so that only the one from
    // setData is compared below.
    s.c.m_shownMessages.clear();
    // Besides the user information, the query "?k=1" is also missing from the expected text: both
    // can carry secrets that do not belong on the screen.
    EXPECT_FALSE(call(s.c, QStringLiteral("setData"),
                      {QStringLiteral("http://user:pw@127.0.0.1:9/d/a.csv?k=1")}).toBool());
    // The message names the address without its user information.
    EXPECT_EQ(s.c.m_shownMessages,
              QStringList{QStringLiteral("[http://127.0.0.1:9/d/a.csv]データファイルが読めません")});
}

// ---- PDF names -----------------------------------------------------------------------

TEST_F(ControlTest, PdfFileNames)
{
    QTemporaryDir dir;
    struct Row {
        const char *name;
        QString scriptPath;
        QString expected;
    };
    // Only the last part of the path is searched for the extension: "x.pdf.d/out" holds ".pdf" in
    // the folder and still becomes "out.pdf", while "my.pdf.backup" is left alone.
    const Row rows[] = {
        {"no extension gets one", dir.filePath(QStringLiteral("out")),
         dir.filePath(QStringLiteral("out.pdf"))},
        {"upper-case extension kept", dir.filePath(QStringLiteral("a.PDF")),
         dir.filePath(QStringLiteral("a.PDF"))},
        {"pdf inside a folder name is no extension", dir.filePath(QStringLiteral("x.pdf.d/out")),
         dir.filePath(QStringLiteral("x.pdf.d/out.pdf"))},
        // The name is complete once it holds ".pdf" or ".PDF" anywhere; any
        // other spelling gets its own ".pdf".
        {".pdf inside the name keeps it", dir.filePath(QStringLiteral("my.pdf.backup")),
         dir.filePath(QStringLiteral("my.pdf.backup"))},
        {".PDF inside the name keeps it", dir.filePath(QStringLiteral("my.PDF.old")),
         dir.filePath(QStringLiteral("my.PDF.old"))},
        {"mixed case is no .pdf", dir.filePath(QStringLiteral("rep.Pdf")),
         dir.filePath(QStringLiteral("rep.Pdf.pdf"))},
        {"another extension gets one", dir.filePath(QStringLiteral("rep.txt")),
         dir.filePath(QStringLiteral("rep.txt.pdf"))},
        {"default from the form name", QString(), dir.filePath(QStringLiteral("invoice.pdf"))},
    };
    for (const Row &row : rows) {
        Started s;
        // The temporary folder is made the allowed output folder, so the names given by the script
        // lie inside it and the default name is formed in it as well.
        s.c.m_strAllowedOutputFolder = dir.path();
        call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
        call(s.c, QStringLiteral("setData"), {QStringLiteral("invoice.csv")});
        // An empty path stands for a script that names no PDF at all. The command is left out
        // then, and the name comes from the form: invoice.qvf gives invoice.pdf.
        if (!row.scriptPath.isEmpty())
            call(s.c, QStringLiteral("setCommand"),
                 {QStringLiteral("printer"), QStringLiteral("DeviceName"), QString(),
                  QStringLiteral("PDF"), row.scriptPath});
        // Only the name is asked for; nothing is printed in this test.
        EXPECT_EQ(s.c.PdfFileName(), row.expected) << row.name;
    }
}

TEST_F(ControlTest, DocumentPathFromDataStaysInTheOutputFolder)
{
    QTemporaryDir dir;
    Started s;
    // A folder below the temporary one, so that a path leading out of it would still end inside
    // the part that is cleaned up, and would differ from the expected one.
    s.c.m_strAllowedOutputFolder = dir.filePath(QStringLiteral("out"));
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    ASSERT_TRUE(call(s.c, QStringLiteral("setData"), {QStringLiteral("escape.csv")}).toBool());
    // The script gives no name here. The form would have given invoice.pdf, so "escaped" can only
    // come from the data, and it has to end up directly in the allowed folder.
    EXPECT_EQ(s.c.PdfFileName(), dir.filePath(QStringLiteral("out/escaped.pdf")));
}

// ---- data-file reader ----------------------------------------------------------------

TEST_F(ControlTest, ReaderErrorListIsExact)
{
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    EXPECT_TRUE(call(s.c, QStringLiteral("setData"), {QStringLiteral("errors.csv")}).toBool());
    // Bad lines do not fail setData; they are listed in the report text with their line number in
    // three digits, followed by the number of lines read. The texts are compared exactly,
    // half-width letters and the blank after the command error included.
    EXPECT_EQ(s.c.m_strReportText,
              QStringLiteral("002 行   TagDataﾃﾞｰﾀ設定 データ数が少ない\n"
                             "003 行   コマンドエラー \n"
                             "005 行   コマンドエラー \n"
                             "ﾃﾞｰﾀ行数 = 7\n"));
    EXPECT_EQ(s.c.m_nErrorCount, 3);
}

TEST_F(ControlTest, ReaderErrorListStopsAt101Lines)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("bad.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 150 lines with an unknown command give one error each, well above the limit, so the list has
    // to be cut.
    for (int i = 0; i < 150; ++i)
        file.write("[@Nothing]\n");
    file.close();
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    EXPECT_TRUE(call(s.c, QStringLiteral("setData"), {file.fileName()}).toBool());
    EXPECT_EQ(s.c.m_nErrorCount, 101);
    const QStringList lines = s.c.m_strReportText.split(u'\n', Qt::SkipEmptyParts);
    // 101 errors and the closing total make 102 lines. SkipEmptyParts drops the empty piece behind
    // the last line break, which would otherwise make it 103.
    ASSERT_EQ(lines.size(), 102);
    EXPECT_EQ(lines[100], QStringLiteral("101 行   コマンドエラー "));
    // The total is 150, not 101: when the error list is full, the reader stops listing but still
    // goes through the rest of the file.
    EXPECT_EQ(lines[101], QStringLiteral("ﾃﾞｰﾀ行数 = 150"));
}

TEST_F(ControlTest, OpenCodesFollowScriptNotFileName)
{
    struct Row {
        const char *name;
        int charSet;
        bool archive;
        bool url;
        int code;
    };
    // The code is the character set with an offset for the way of opening: archive adds 100, so 3
    // becomes 103, and a url folder adds 1000, so 1 becomes 1001. With no set chosen, -1 becomes
    // 8, the same as AUTO.
    const Row rows[] = {
        {"form decides (auto)", -1, false, false, 8},
        {"EUC forced", 2, false, false, 2},
        {"AUTO forced", 8, false, false, 8},
        {"archive by script", 3, true, false, 103},
        {"url folder", 1, false, true, 1001},
    };
    for (const Row &row : rows) {
        CTavrinXCtrl c;
        c.m_nDataCharSet = row.charSet;
        c.m_bArchiveData = row.archive;
        c.m_bDataIsUrl = row.url;
        EXPECT_EQ(c.DataOpenCode(), row.code) << row.name;
    }
    // A ".har" name read by setData is plain text.
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    call(s.c, QStringLiteral("setCommand"),
         {QStringLiteral("csvdata"), QStringLiteral("CharSet"), QString(),
          QStringLiteral("EUC"), QString()});
    call(s.c, QStringLiteral("setData"), {QStringLiteral("archive.har")});
    // 2 is the code for EUC as plain text. Had the ".har" ending been taken as a sign of an
    // archive, it would be 102.
    EXPECT_EQ(s.c.m_nLastOpenCode, 2);
    EXPECT_EQ(s.c.m_strLastDataPath, kData + QStringLiteral("/archive.har"));
}

TEST_F(ControlTest, ChainAddsReportsOnceAndRefusesFilesAlreadyInIt)
{
    const QString refusal = QStringLiteral("継続レポートに同じデータファイルが指定されました。");
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("invoice.qvf")});
    // The refused entry does not fail the call: setData returns TRUE, and the refusal is seen only
    // in the message and in the report text.
    ASSERT_TRUE(call(s.c, QStringLiteral("setData"), {QStringLiteral("chain.csv")}).toBool());
    // "chain.csv" names the report being read; "second.csv" is added.
    ASSERT_EQ(s.c.m_Reports.size(), 2u);
    EXPECT_EQ(s.c.m_Reports[1].dataName, QStringLiteral("second.csv"));
    EXPECT_EQ(s.c.m_Reports[1].formName, QStringLiteral("objects.qvf"));
    EXPECT_EQ(s.c.m_shownMessages, QStringList{refusal});
    EXPECT_TRUE(s.c.m_strReportText.contains(QStringLiteral("003 行    データセットできないｴﾗｰ")))
        << s.c.m_strReportText.toStdString();

    // Read again while report 1 of 2 is current: nothing is added.
    call(s.c, QStringLiteral("setData"), {QStringLiteral("chain.csv")});
    // The second reading finds second.csv already in the chain and must leave it at two entries,
    // or each reading would make the run longer.
    EXPECT_EQ(s.c.m_Reports.size(), 2u);

    // The last report names the first one, which is not the last entry: a
    // chain that would print for ever is refused all the same.
    s.c.m_shownMessages.clear();
    // The current report is counted from 1, so 2 makes the last entry current, as it would be when
    // the run reaches it. ReadDataFile is then called directly, because setData is the script's
    // way in and not the step of a running chain.
    s.c.m_nCurReport = 2;
    EXPECT_TRUE(s.c.ReadDataFile(QStringLiteral("second.csv"), 0));
    EXPECT_EQ(s.c.m_Reports.size(), 2u);
    EXPECT_EQ(s.c.m_shownMessages, QStringList{refusal});
}

// ---- per-object verbs ----------------------------------------------------------------

TEST_F(ControlTest, ObjectVerbs)
{
    Started s;
    ASSERT_TRUE(call(s.c, QStringLiteral("open"), {QStringLiteral("objects.qvf")}).toBool());
    std::vector<CBitmapPrntObj *> images;
    CStrPrntObj *text = nullptr;
    CBarCodePrntObj *barcode = nullptr;
    CTblPrtObj *table = nullptr;
    // Sorts the form's objects by type through their common base. All images are kept, since the
    // test needs both with the same tag; of the other types the last one found is enough.
    for (CDrawObj *o : s.c.m_Engine.m_doc.m_objects) {
        if (auto *i = dynamic_cast<CBitmapPrntObj *>(o))
            images.push_back(i);
        if (auto *t = dynamic_cast<CStrPrntObj *>(o))
            text = t;
        if (auto *b = dynamic_cast<CBarCodePrntObj *>(o))
            barcode = b;
        if (auto *t = dynamic_cast<CTblPrtObj *>(o))
            table = t;
    }
    // Both checks must end the test on failure: the code below indexes the two images and reads
    // through the three pointers.
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(text && barcode && table);
    // Copies taken before the commands run, as the images and the table are changed in place and
    // the old values would be gone.
    const RECT second = images[1]->m_data.m_rcPrint;
    const int tableTop = table->s.pnt.y;
    const int tableEnd = table->s.nextendline;

    struct Row {
        const char *name;
        QStringList args;
        bool result;
    };
    // Unlike the other tables, these rows run one after the other on a single control, and the
    // checks below see their sum. The result does not tell whether anything changed: the ratios
    // 1.9 and 3.1 return TRUE but are not taken, while the table moves and the where text return
    // FALSE and still act.
    const Row rows[] = {
        {"move image", {"object", "Move", "logo", "10", "20"}, true},
        {"hide text", {"object", "Hide", "Price", "", ""}, true},
        {"other verb on text", {"object", "Spin", "Price", "", ""}, true},
        {"ratio too small", {"object", "ElementRatio", "qr", "1.9", ""}, true},
        {"ratio", {"object", "ElementRatio", "qr", "2.5", ""}, true},
        {"ratio too large", {"object", "ElementRatio", "qr", "3.1", ""}, true},
        {"table top", {"object", "MoveT", "Table", "50", "0"}, false},
        {"table bottom", {"object", "MoveB", "Table", "0", "40"}, false},
        {"no such tag", {"object", "Move", "nobody", "1", "1"}, false},
        {"where is no setting", {"csvdata", "where", "", "金額>0", ""}, false},
    };
    for (const Row &row : rows) {
        QVariantList args;
        for (const QString &a : row.args)
            args.append(a);
        EXPECT_EQ(call(s.c, QStringLiteral("setCommand"), args).toBool(), row.result)
            << row.name;
    }
    // The move is in tenths of a millimetre and relative to the old place. The 10 goes to x, so
    // left becomes 110 from 100; the 20 is taken off y, so top becomes -120 from -100. Width and
    // height stay the same.
    const RECT moved = images[0]->m_data.m_rcPrint;
    EXPECT_EQ(moved.left, 110);
    EXPECT_EQ(moved.right, 410);
    EXPECT_EQ(moved.top, -120);   // 2 mm lower: y is up
    EXPECT_EQ(moved.bottom, -320);
    // Only the first image with the tag moved.
    EXPECT_EQ(images[1]->m_data.m_rcPrint.left, second.left);
    // Still hidden after the "Spin" row: a verb that is not known is accepted but changes nothing.
    EXPECT_EQ(text->m_bHiddenByCommand, 1);
    // The middle row's value: 1.9 came before it and 3.1 after it, and neither was stored.
    EXPECT_DOUBLE_EQ(barcode->m_data.m_dRatio, 2.5);
    // The two table verbs count in opposite directions: MoveT with 50 lowers the top by
    // subtracting from y, while MoveB with 40 adds to the end line.
    EXPECT_EQ(table->s.pnt.y, tableTop - 50);
    EXPECT_EQ(table->s.nextendline, tableEnd + 40);
    EXPECT_EQ(s.c.m_strWhere, QStringLiteral("金額>0"));

    // Opening the form again drops every change.
    call(s.c, QStringLiteral("open"), {QStringLiteral("objects.qvf")});
    // Walks the document's list anew instead of using the pointers gathered above, which belong to
    // the form as it was before it was opened again.
    for (CDrawObj *o : s.c.m_Engine.m_doc.m_objects)
        EXPECT_EQ(o->m_bHiddenByCommand, 0);
    EXPECT_TRUE(s.c.m_strWhere.isEmpty());
}

TEST_F(ControlTest, WhereNeedsAnEditorFiveForm)
{
    Started s;
    call(s.c, QStringLiteral("open"), {QStringLiteral("editor4.qvf")});
    // FALSE says nothing by itself, since where returns it for a newer form too, as in the table
    // of object verbs. The empty field on the next line is the real proof that the text was not
    // taken.
    EXPECT_FALSE(call(s.c, QStringLiteral("setCommand"),
                      {QStringLiteral("csvdata"), QStringLiteral("where"), QString(),
                       QStringLiteral("1=1"), QString()}).toBool());
    EXPECT_TRUE(s.c.m_strWhere.isEmpty());
}

} // namespace
