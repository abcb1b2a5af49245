// The three dialogs as widgets on the offscreen platform: the paper dialog's
// radios and spins, the operation-settings dialog's printers, trays, copies
// and password prompt, and the sample source dialog's radios and report.

#include "engine/base/printpassword.h"
#include "engine/run/showctrl.h"
#include "tests/support/eventually.h"
#include "tests/support/guiapp.h"
#include "ui/common/messageasker.h"
#include "ui/print/operationdialog.h"
#include "ui/print/paperdialog.h"
#include "ui/print/sourcedialog.h"

#include "platform/codepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace printdialogs;

namespace {

// What the dialogs told the user.
struct Told {
    // Puts a recording function in place of the message asker, so that no message box stops a
    // test. The function holds a pointer to this object, so each test declares it ahead of the
    // dialogs: it is then destroyed after them, and can still take what they say.
    Told()
    {
        before = uicommon::SetMessageAsker(
            [this](QWidget *, const QString &, const QString &text) { said << text; });
    }
    // Puts the former asker back, so the next test does not call into a destroyed object.
    ~Told() { uicommon::SetMessageAsker(before); }
    QStringList said;
    uicommon::MessageAsker before;
};

TEST(PaperDialog, RadiosSpinsAndAnUnchangedAccept)
{
    Told told;
    CShowCtrl engine;
    // No form is opened, so these are the document's own defaults. Accepting an untouched dialog
    // must hand back exactly these.
    const PaperValues before = ReadPaperValues(engine.m_doc);
    {
        CPaperSizeDlg dialog(engine.m_doc);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用紙設定"));
        EXPECT_EQ(dialog.paperList()->count(), 14);
        EXPECT_EQ(dialog.paperList()->currentText(), QStringLiteral("A4"));
        EXPECT_FALSE(dialog.widthEdit()->isEnabled());
        EXPECT_FALSE(dialog.colourButton()->isEnabled());
        // No table, no ladder: fold-over not offered.
        EXPECT_FALSE(dialog.foldRadio(1)->isEnabled());
        // With fold-over unavailable, even the "off" radio is unchecked: neither state applies.
        EXPECT_FALSE(dialog.foldRadio(0)->isChecked());
        dialog.accept();
        EXPECT_EQ(dialog.outcome().values, before);
        EXPECT_EQ(dialog.outcome().action, TemplatePicture::Keep);
    }
    CPaperSizeDlg dialog(engine.m_doc);
    dialog.paperList()->setCurrentText(QStringLiteral("往復はがき"));
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("2000"));
    EXPECT_EQ(dialog.heightEdit()->text(), QStringLiteral("1480"));
    dialog.orientationRadio(1)->click();
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("1480"));
    // Comparing the whole list shows that the turn was announced once, and that nothing was said
    // for the paper change before it.
    EXPECT_EQ(told.said, QStringList{PaperDialogLogic::OrientationMessage()});
    dialog.paperList()->setCurrentText(QStringLiteral("ユーザー"));
    EXPECT_TRUE(dialog.heightEdit()->isEnabled());
    EXPECT_FALSE(dialog.orientationRadio(1)->isEnabled());
    dialog.unitRadio(1)->click();
    // 827 hundredths of an inch stand for 2100 tenths. The postcard's turned width of 1480 would
    // have shown as 583, so choosing the user paper did not carry that size over.
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("827"));
    dialog.heightEdit()->setText(QStringLiteral("0"));
    // A refused accept leaves the dialog open with its result still at Rejected. The same dialog
    // is then corrected and accepted below.
    dialog.accept();
    EXPECT_EQ(told.said.back(), QStringLiteral("用紙の高さは1～32767の値を入力してください"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.heightEdit()->setText(QStringLiteral("1169"));
    dialog.fillRadio(1)->click();
    EXPECT_TRUE(dialog.colourButton()->isEnabled());
    // Steps through the widget, whose lower limit must agree with the logic's: from 1 to 0, then
    // no further.
    dialog.firstPageSpin()->stepBy(-1);
    dialog.firstPageSpin()->stepBy(-1);
    EXPECT_EQ(dialog.firstPageSpin()->value(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const PaperValues &v = dialog.outcome().values;
    // The edits held 827 x 1169 in inches, and the values are stored in tenths with the rounding
    // of that conversion.
    EXPECT_EQ(v.paperWidth, 2101);
    EXPECT_EQ(v.paperLength, 2969);
    EXPECT_EQ(v.fillColour, RGB(255, 255, 255));
    EXPECT_EQ(v.firstPage, 0);
}

// A printer system with fixed lists, so results do not depend on the machine. The printers are
// deliberately not in alphabetical order, and the number of a bin is separate from its position:
// Alpha's second tray has number 4.
ListedPrinterSystem printers()
{
    ListedPrinterSystem system;
    system.printers = {{QStringLiteral("Zeta"), {}, {}}, {QStringLiteral("Alpha"), {}, {}},
                       {QStringLiteral("Many"), {}, {}}};
    system.bins[QStringLiteral("Alpha")] = {{QStringLiteral("上段"), 1, {}}, {QStringLiteral("手差し"), 4, {}}};
    system.bins[QStringLiteral("Zeta")] = {{QStringLiteral("Tray 1"), 1, {}}};
    std::vector<PaperBin> many;
    // 151 bins, one more than the dialog lists, so the limit is crossed by the smallest amount.
    for (int i = 1; i <= 151; ++i)
        many.push_back({QStringLiteral("Tray %1").arg(i), i, {}});
    system.bins[QStringLiteral("Many")] = many;
    return system;
}

TEST(OperationDialog, PrintersAndTraysByName)
{
    Told told;
    const ListedPrinterSystem system = printers();
    OperationValues values;
    values.printer = QStringLiteral("Alpha");
    values.tray = 4;
    values.copies = 1;
    CPrintIdDlg dialog(values, system);
    QStringList shown;
    for (int i = 0; i < dialog.printerList()->count(); ++i)
        shown << dialog.printerList()->itemText(i);
    // The list is sorted by name, so index 0 is Alpha, 1 is Many and 2 is Zeta. The index-based
    // steps below depend on this order.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Many"), QStringLiteral("Zeta")}));
    // The tray is found by its number 4, not by position, as Alpha has just two trays.
    EXPECT_EQ(dialog.trayList()->currentText(), QStringLiteral("手差し"));
    // The timer serves the warning about a printer that is not installed; Alpha is, so it must not
    // run.
    EXPECT_FALSE(dialog.absentPrinterTimer()->isActive());
    // Another printer: its trays, and no tray chosen.
    dialog.printerList()->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt reserves for the user's own
    // choice, so the test emits it to act as the user.
    emit dialog.printerList()->activated(2);
    EXPECT_EQ(dialog.trayList()->count(), 1);
    // A tray number belongs to one printer, so the 4 chosen for Alpha is dropped with the change.
    // 0 means that no tray is chosen.
    EXPECT_EQ(dialog.logic().tray(), 0);
    emit dialog.trayList()->activated(0);
    EXPECT_EQ(dialog.logic().tray(), 1);
    // Over 150 trays: said, and the first 150 listed.
    emit dialog.printerList()->activated(1);
    EXPECT_EQ(told.said, QStringList{OperationDialogLogic::TooManyTrays()});
    EXPECT_EQ(dialog.trayList()->count(), 150);
    // An empty name hides the trays.
    dialog.printerList()->setEditText(QString());
    // isHidden is asked instead of isVisible because the dialog is never shown here: isVisible
    // would be false for any of its widgets, hidden or not.
    EXPECT_TRUE(dialog.trayList()->isHidden());
    EXPECT_EQ(dialog.logic().tray(), 0);
    // Copies "1" spun down twice.
    EXPECT_EQ(dialog.copiesEdit()->text(), QStringLiteral("1"));
    // SpinCopies works on the text of the edit and returns text. Going down from 1 gives 0, and 0
    // stays as the floor.
    EXPECT_EQ(OperationDialogLogic::SpinCopies(QStringLiteral("1"), -1), QStringLiteral("0"));
    EXPECT_EQ(OperationDialogLogic::SpinCopies(QStringLiteral("0"), -1), QStringLiteral("0"));
    dialog.dataEditsCheck()->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result().dataEdits, 0);
    // The printer name was emptied above, and accepting keeps it empty instead of falling back to
    // an entry in the list.
    EXPECT_EQ(dialog.result().printer, QString());
}

TEST(OperationDialog, AbsentPrinterWarnedAfterTheTimer)
{
    Told told;
    const ListedPrinterSystem system = printers();
    OperationValues values;
    values.printer = QStringLiteral("遠くのプリンタ");
    values.tray = 3;
    CPrintIdDlg dialog(values, system);
    // A stored printer missing from this machine is still shown by name, so opening the dialog
    // does not replace it silently.
    EXPECT_EQ(dialog.printerList()->currentText(), QStringLiteral("遠くのプリンタ"));
    EXPECT_EQ(dialog.trayList()->count(), 0);
    // The constructor only starts the timer. The warning waits for it, so nothing may have been
    // said at this point.
    EXPECT_TRUE(told.said.isEmpty());
    ASSERT_TRUE(dialog.absentPrinterTimer()->isActive());
    EXPECT_EQ(dialog.absentPrinterTimer()->interval(), 100);
    QSignalSpy fired(dialog.absentPrinterTimer(), &QTimer::timeout);
    // 2000 ms is only an upper limit for a 100 ms timer; the wait ends as soon as it fires.
    ASSERT_TRUE(fired.wait(2000));
    EXPECT_EQ(told.said, QStringList{QStringLiteral(
                             "このパソコンには [遠くのプリンタ] のプリンタが設定されていないので\n"
                             "該当のトレーの名称は表示できません。")});
    // The tray is kept.
    dialog.accept();
    // Tray 3 could not be named because the printer has no list here, but its number must come
    // through unchanged for machines that do have the printer.
    EXPECT_EQ(dialog.result().tray, 3);
}

TEST(OperationDialog, PasswordsChangeOnlyAfterTheCurrentOne)
{
    Told told;
    const ListedPrinterSystem system = printers();
    OperationValues values;
    // The form holds a verifier and not the password itself, so an answer can be checked but the
    // field could not be filled with the old text.
    values.selectLockPassword = MakePasswordVerifier(QStringLiteral("secret"));
    CPrintIdDlg dialog(values, system);
    QLineEdit *lock = dialog.passwordEdit(OperationDialogLogic::SelectionLock);
    QLineEdit *print = dialog.passwordEdit(OperationDialogLogic::PrintLock);
    EXPECT_EQ(lock->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(lock->text().isEmpty());   // never filled from the form
    EXPECT_TRUE(lock->isReadOnly());
    // No print password is set, so there is nothing to ask for and the field takes typing at once.
    EXPECT_FALSE(print->isReadOnly());
    EXPECT_EQ(print->maxLength(), 20);

    // One answer for each attempt in order: a cancelled prompt, a wrong password, then the right
    // one.
    std::vector<std::optional<QString>> answers = {std::nullopt, QStringLiteral("wrong"),
                                                   QStringLiteral("secret")};
    size_t asked = 0;
    // Replaces the prompt dialog. The counter also picks the answer, so three answers suffice only
    // if each click asks once.
    dialog.askPassword = [&]() { return answers[asked++]; };
    dialog.show();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Focus goes elsewhere first, so that each click enters the password field anew.
        dialog.trayList()->setFocus();
        QTest::mouseClick(lock, Qt::LeftButton);
        // Polled, so that a prompt which runs only after the click has returned is still counted.
        EXPECT_EVENTUALLY_EQ(asked, size_t(attempt + 1));
        // Attempts 0 and 1 leave the field read-only; only the correct answer at attempt 2 opens
        // it for typing.
        EXPECT_EQ(lock->isReadOnly(), attempt < 2) << attempt;
    }
    QTest::keyClicks(lock, QStringLiteral("new"));
    QTest::keyClicks(print, QStringLiteral("p"));
    dialog.accept();
    const OperationValues result = dialog.result();
    // The result is what was typed and nothing else, since unlocking leaves the field empty and
    // not filled with the old value.
    EXPECT_EQ(result.selectLockPassword, QStringLiteral("new"));
    EXPECT_EQ(result.printPassword, QStringLiteral("p"));

    // Untouched, a password stays as the form holds it.
    CPrintIdDlg again(values, system);
    again.accept();
    EXPECT_EQ(again.result().selectLockPassword, values.selectLockPassword);
}

TEST(OperationDialog, OpensWithoutAskingForALockedPrintPassword)
{
    Told told;
    const ListedPrinterSystem system = printers();
    OperationValues values;
    values.printPassword = MakePasswordVerifier(QStringLiteral("secret"));
    CPrintIdDlg dialog(values, system);
    QLineEdit *print = dialog.passwordEdit(OperationDialogLogic::PrintLock);
    size_t asked = 0;
    // Counts the prompts and answers each as cancelled, so the field stays locked throughout.
    dialog.askPassword = [&]() { ++asked; return std::optional<QString>(); };
    dialog.show();
    dialog.activateWindow();
    // Qt gives keyboard focus only within the active window, so without this wait the check for an
    // unwanted prompt could pass before focus was ever given out.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Runs the event loop a little longer, so that a prompt queued by the opening would be counted
    // before the check for 0.
    QTest::qWait(20);
    EXPECT_EQ(asked, size_t(0));
    EXPECT_NE(QApplication::focusWidget(), print);
    // Going to the field still asks.
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(asked, size_t(1));
}

TEST(OperationDialog, LogicRefusesWhatTheEditWouldNotTake)
{
    const ListedPrinterSystem system = printers();
    OperationDialogLogic logic(system);
    OperationValues values;
    // A password held as plain text locks the field and is matched just as a verifier is: "old"
    // opens it below.
    values.printPassword = QStringLiteral("old");
    logic.SetValues(values);
    EXPECT_TRUE(logic.PasswordLocked(OperationDialogLogic::PrintLock));
    // Typing into a locked password is ignored by the logic itself, so the rule does not rest on
    // the edit being read-only.
    logic.TypePassword(OperationDialogLogic::PrintLock, QStringLiteral("ignored"));
    EXPECT_EQ(logic.Result().printPassword, QStringLiteral("old"));
    EXPECT_FALSE(logic.Unlock(OperationDialogLogic::PrintLock, QStringLiteral("x")));
    EXPECT_TRUE(logic.Unlock(OperationDialogLogic::PrintLock, QStringLiteral("old")));
    // One character over the 20 that the edit accepts. The logic keeps the text and leaves it to
    // Check to refuse, instead of cutting it short.
    logic.TypePassword(OperationDialogLogic::PrintLock, QString(21, u'a'));
    EXPECT_FALSE(logic.Check().isEmpty());
    // Emptied: the password is cleared.
    logic.TypePassword(OperationDialogLogic::PrintLock, QString());
    EXPECT_TRUE(logic.Check().isEmpty());
    EXPECT_EQ(logic.Result().printPassword, QString());
}

// A chosen language with the two availability flags, and the state expected for method radios 0 to
// 3 in that order.
struct RadioRow {
    int language;
    bool distributor;
    bool ado;
    std::array<bool, 4> enabled;
};

TEST(SourceDialog, RadioRules)
{
    // Read by column: method 0 is open in every row; method 1 for languages 2 and 4 but not 0 and
    // 1; method 2 only where distributor is true. Method 3 needs more than the ado flag: language
    // 1 has it, while 2 and 4 do not although the flag is set.
    const RadioRow rows[] = {
        {0, false, false, {true, false, false, false}},
        {1, true, true, {true, false, true, true}},
        {2, true, true, {true, true, true, false}},
        {4, false, true, {true, true, false, false}},
    };
    for (const RadioRow &row : rows) {
        SourceOutLogic logic(QStringLiteral("/f/a.qvf"), {row.distributor, row.ado});
        logic.ChooseLanguage(row.language);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(logic.methodEnabled(m), row.enabled[size_t(m)]) << row.language << " " << m;
    }
    // ADO under VC, then JAVA: individual tags.
    SourceOutLogic logic(QStringLiteral("/f/a.b.qvf"), {false, true});
    logic.ChooseLanguage(0);
    EXPECT_TRUE(logic.ChooseMethod(3));
    // Language 2 does not offer method 3, so the choice cannot stand and falls back to method 0,
    // which is open in all the rows above.
    logic.ChooseLanguage(2);
    EXPECT_EQ(logic.method(), 0);
    // Only the last suffix is replaced, so a.b.qvf becomes a.b.java and not a.java. The file goes
    // to a SourceOut folder beside the form.
    EXPECT_EQ(logic.OutputPath(), QStringLiteral("/f/SourceOut/a.b.java"));
}

TEST(SourceDialog, StartsOnVbNetAndWritesBesideTheForm)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("見積.qvf"));
    {
        QFile file(form);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Encoded as Shift-JIS like other form files. The inner block closes the file at its end,
        // so the text is complete on disk before the engine opens it.
        file.write(platform::encodeText(QStringLiteral("@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100,0\n\n"
                                                       "@Font\n\"ＭＳ 明朝\",10,P\n\n"
                                                       "@Text\n\"Price\",100,-1400,500,-1500,0,0,0,0,0,0,4,0\n"),
                                        platform::TextCode::ShiftJis));
    }
    CShowCtrl engine;
    engine.m_bCheckMacrosOnOpen = 0;
    ASSERT_EQ(engine.OpenForm(nullptr, form), 1);
    CSourceOutDlg dialog(engine);
    EXPECT_TRUE(dialog.languageRadio(1)->isChecked());
    EXPECT_TRUE(dialog.languageRadio(5)->isHidden());
    EXPECT_TRUE(dialog.methodRadio(0)->isChecked());
    // Under the starting language 1 method 1 is closed; choosing language 2 below opens it.
    EXPECT_FALSE(dialog.methodRadio(1)->isEnabled());
    EXPECT_FALSE(dialog.methodRadio(2)->isEnabled());
    dialog.languageRadio(2)->click();
    EXPECT_TRUE(dialog.methodRadio(1)->isEnabled());
    dialog.methodRadio(1)->click();
    SourceOutLogic::Written seen;
    // Takes the report in place of showing it, so the click on generate can return and the outcome
    // can be compared.
    dialog.reportShown = [&](const SourceOutLogic::Written &w) { seen = w; };
    dialog.generateButton()->click();
    const QString path = dir.filePath(QStringLiteral("SourceOut/見積.java"));
    EXPECT_TRUE(seen.written);
    EXPECT_EQ(seen.path, path);
    EXPECT_EQ(seen.report, QStringLiteral("[%1]ファイルの出力を終了しました。").arg(path));
    // Looks for the file itself, so the flag and the report are not the only evidence that
    // something was written.
    EXPECT_TRUE(QFile::exists(path));

    CSourceCodeHyouziDlg report(seen.report, seen.path, seen.written);
    QString opened;
    // Stands in for opening the file, so the test starts no other program and can see which path
    // was handed over.
    report.openFile = [&](const QString &p) {
        opened = p;
        return true;
    };
    report.openButton()->click();
    EXPECT_EQ(opened, path);
    CSourceCodeHyouziDlg failed(QStringLiteral("書けません"), path, false);
    // After a failed write there is no file to open, so the button is disabled although a path was
    // given.
    EXPECT_FALSE(failed.openButton()->isEnabled());
}

} // namespace
