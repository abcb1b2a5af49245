// The paste cell size and Excel template dialogs driven offscreen.

#include "tests/support/guiapp.h"
#include "ui/common/messageasker.h"
#include "ui/excel/exceldialogs.h"
#include "ui/excel/settingsdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Follows the size dialog from its defaults through a refused input to an accepted one. The
// message asker is replaced for the whole program, so the test keeps the old one and puts it back
// at the end.
TEST(ExcelDialogs, PasteCellSizeChequerAndRefusal)
{
    QStringList said;
    const auto old = uicommon::SetMessageAsker(
        [&](QWidget *, const QString &, const QString &text) { said << text; });
    CExcelPastIni dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("エクセルからの貼付情報"));
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("8"));
    EXPECT_EQ(dialog.heightEdit()->text(), QStringLiteral("14"));
    // The chequer button sets the width to 2, the value that the accepted size below still
    // carries.
    QTest::mouseClick(dialog.chequerButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("2"));
    dialog.heightEdit()->setText(QStringLiteral("x"));
    dialog.accept();
    EXPECT_EQ(said, QStringList({QStringLiteral("正の整数を入力してください。")}));
    // A refused accept() leaves the dialog open with its result unchanged, so the same dialog can
    // be corrected and accepted again.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.heightEdit()->setText(QStringLiteral("20"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // These two give the cell size that was entered, 2 by 20, and not the size of the widget in
    // pixels.
    EXPECT_EQ(dialog.width(), 2);
    EXPECT_EQ(dialog.height(), 20);
    // The lambda holds a reference to the local list, so leaving it installed would let a later
    // message write to a list that no longer exists.
    uicommon::SetMessageAsker(old);
}

// With a template name already stored the dialog offers to open it and hides the browse button.
// Changed fields come back through values() after accept(), and the untouched sheet comes back as
// it was.
TEST(ExcelDialogs, TemplateShowsTheFormsValues)
{
    ExcelTemplateValues v;
    v.name = QStringLiteral("請求書.xlsx");
    v.sheet = QStringLiteral("2");
    v.productionPath = QStringLiteral("/work/out");
    v.skipFirstLine = 1;
    QTemporaryDir dir;
    CExcelTempDlg dialog(v, dir.filePath(QStringLiteral("f.qvf")));
    dialog.resize(480, 300);
    // isVisible() is false for any child of a window that is not shown, so without this the check
    // on the browse button would prove nothing.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("エクセルテンプレート"));
    EXPECT_EQ(dialog.nameEdit()->text(), v.name);
    EXPECT_FALSE(dialog.browseButton()->isVisible());
    EXPECT_TRUE(dialog.openButton()->isEnabled());
    EXPECT_EQ(dialog.sheetCombo()->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(dialog.skipButton(1)->isChecked());
    dialog.productionEdit()->setText(QStringLiteral("/srv/t"));
    dialog.skipButton(0)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.values().productionPath, QStringLiteral("/srv/t"));
    EXPECT_EQ(dialog.values().skipFirstLine, 0);
    EXPECT_EQ(dialog.values().sheet, QStringLiteral("2"));
}

// Without a stored name browsing is offered and opening is not. A failed copy has to name the file
// and must not enable opening.
TEST(ExcelDialogs, TemplateBrowseMessageOnAMissingFile)
{
    QTemporaryDir dir;
    CExcelTempDlg dialog(ExcelTemplateValues{}, dir.filePath(QStringLiteral("f.qvf")));
    dialog.show();
    EXPECT_TRUE(dialog.browseButton()->isVisible());
    EXPECT_FALSE(dialog.openButton()->isEnabled());
    QStringList said;
    dialog.messageShown = [&](const QString &text) { said << text; };
    // Stands in for the file chooser and returns a path where no file exists, so the copy that
    // follows the click fails.
    dialog.chooseFile = [&] { return dir.filePath(QStringLiteral("none.xlsx")); };
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("none.xlsx")));
    EXPECT_FALSE(dialog.openButton()->isEnabled());
}

// The footer page shows the stored bottom margin (-0.1 by default); a user
// who only looked at it gets OK, the value kept; one who types a value out
// of range is refused; a value in range is stored.
TEST(ExcelDialogs, OptionsKeepAnUntouchedStoredMarginAndCheckTypedOnes)
{
    // A null refusal means that OK must succeed. The stored margin is compared only then, because
    // a refused row leaves the loop body before that check.
    const struct Row {
        const char *typed;  // null: the page only visited
        const char *refusal;
        double stored;
    } rows[] = {
        {nullptr, nullptr, -0.1},
        {"-1", "0 から 1000 までの数字を入力してください。", -0.1},
        {"2.5", nullptr, 2.5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed ? row.typed : "visited");
        CExcelOptionDlg dialog(EXCELCONVINFO{}, {}, {});
        QStringList said;
        dialog.messageShown = [&](const QString &text) { said << text; };
        dialog.resize(520, 420);
        dialog.show();
        QTabBar *tabs = dialog.tabs();
        // The click needs the tab's real position, which is why the dialog is given a size and
        // shown first.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(dialog.marginEdit()->text(), QStringLiteral("-0.1"));
        if (row.typed) {
            dialog.marginEdit()->setFocus();
            // Selecting the text makes the typing replace "-0.1"; otherwise the digits would be
            // inserted into the old value.
            dialog.marginEdit()->selectAll();
            QTest::keyClicks(dialog.marginEdit(), QString::fromUtf8(row.typed));
        }
        QPushButton *ok = nullptr;
        // The button is looked up by its caption, so the click takes the same way as a user's,
        // with the page's check before closing.
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("OK"))
                ok = button;
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        if (row.refusal) {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(said, QStringList{QString::fromUtf8(row.refusal)});
            continue;
        }
        // The collected messages are printed on failure, which tells why OK was refused.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << said.join(u'|').toStdString();
        EXPECT_TRUE(said.isEmpty());
        // An exact comparison is fine here: the visited margin is handed back unchanged, and 2.5
        // has an exact binary form.
        EXPECT_EQ(dialog.settings().dMarginBottom, row.stored);
    }
}

TEST(ExcelDialogs, OptionsTabsKeepHeaderAndFooter)
{
    EXCELCONVINFO s;
    s.dHeaderMargin = 0.6;  // as the settings command hands it over
    s.dMarginBottom = 0.6;
    // The first list holds the tags offered on the lock page, the second those for cell names,
    // which is why the lock page below shows two candidates and not three.
    CExcelOptionDlg dialog(s, {"A", "B"}, {"A", "B", "C"});
    dialog.resize(520, 420);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("EXCEL出力オプション"));
    EXPECT_EQ(dialog.tabs()->tabText(0), QStringLiteral("ヘッダー   "));
    EXPECT_EQ(dialog.marginLabel()->text(), QStringLiteral("ヘッダーマージン"));
    dialog.section(0)->setText(QStringLiteral("見出し"));
    dialog.section(1)->setFocus();
    // Lets pending events run so that the focus change reaches the dialog. The focused section has
    // the bold label and is the one an inserted code goes to.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.sectionLabel(1)->font().bold());
    EXPECT_FALSE(dialog.sectionLabel(0)->font().bold());
    dialog.insertCombo()->setCurrentIndex(5);
    // Qt sends activated() only for a choice made by the user, so setCurrentIndex() alone would
    // not insert the code.
    emit dialog.insertCombo()->activated(5);
    EXPECT_EQ(dialog.section(1)->text(), QStringLiteral("&[日付] &[時刻]"));
    dialog.tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.marginLabel()->text(), QStringLiteral("フッターマージン"));
    // The three boxes serve both pages. Changing the tab puts the header texts away and loads the
    // footer's, which are still empty.
    EXPECT_TRUE(dialog.section(0)->text().isEmpty());
    dialog.section(2)->setText(QStringLiteral("頁"));
    // The lock page: a tag twice is refused once.
    QStringList said;
    dialog.messageShown = [&](const QString &text) { said << text; };
    dialog.tabs()->setCurrentIndex(2);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    ASSERT_EQ(dialog.candidateList()->count(), 2);
    // Row 1 is "B", the tag expected in the stored settings at the end.
    dialog.candidateList()->setCurrentRow(1);
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    EXPECT_EQ(said, QStringList({QStringLiteral("すでにそのタグは追加されています。")}));
    EXPECT_EQ(dialog.tagList()->count(), 1);
    // No password with a lock tag asks; No keeps the dialog, Yes closes it.
    QStringList asked;
    bool yes = false;
    // The answer is read from the variable at each call. It is false here, so the question leaves
    // the dialog open.
    dialog.answerQuestion = [&](const QString &q) { asked << q; return yes; };
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(asked.size(), 1);
    // Full-width letters are refused with a message of their own, and the dialog stays open for
    // the next try.
    dialog.passwordEdit()->setText(QStringLiteral("ｐａｓｓ"));
    dialog.accept();
    EXPECT_EQ(said.last(), QStringLiteral("パスワードに全角文字は設定できません。"));
    dialog.passwordEdit()->setText(QStringLiteral("pass"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings().szHeaderLeft, QStringLiteral("見出し"));
    EXPECT_EQ(dialog.settings().szHeaderCenter, QStringLiteral("&[日付] &[時刻]"));
    EXPECT_EQ(dialog.settings().szFooterRight, QStringLiteral("頁"));
    // The stored list puts a blank after each tag, also after the last one.
    EXPECT_EQ(dialog.settings().szLockTags, QStringLiteral("B "));
    EXPECT_EQ(dialog.settings().szLockPassword, QStringLiteral("pass"));
}

// Takes the settings dialog through a refused width, an edit of the output options and a final OK.
// The result must hold the values from both dialogs.
TEST(ExcelDialogs, SettingsDialogChecksAndKeepsOptionsOnOk)
{
    EXCELCONVINFO conv;
    conv.nCellStdWidth = 505;
    conv.nCellStdHeight = 50;
    CExcelCnvInfoDlg dialog(conv, 1, HTMLCONVINFO{}, 0, exceldialogs::CnvInfoForm{1, 0, false, 0});
    dialog.resize(640, 640);
    dialog.show();
    using L = exceldialogs::CnvInfoLogic;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイル出力設定"));
    EXPECT_EQ(dialog.field(L::FStdWidth)->text(), QStringLiteral("50"));
    EXPECT_FALSE(dialog.control(L::KindList)->isEnabled());  // a sticker form
    EXPECT_FALSE(dialog.control(L::CsvRaw)->isEnabled());
    // click() toggles the box and runs its handler, which a plain check on the logic would not
    // cover. Turning CSV on enables the choices under it and selects the raw one.
    qobject_cast<QCheckBox *>(dialog.control(L::CsvOutput))->click();
    EXPECT_TRUE(qobject_cast<QRadioButton *>(dialog.control(L::CsvRaw))->isChecked());
    EXPECT_TRUE(dialog.control(L::CsvRaw)->isEnabled());
    // Takes the place of running the options dialog modally: it edits the header, accepts, and
    // reports whether OK went through, so the test does not wait for a user.
    dialog.runOptions = [](CExcelOptionDlg &options) {
        options.section(0)->setText(QStringLiteral("左"));
        options.accept();
        return options.result() == QDialog::Accepted;
    };
    QStringList said;
    dialog.messageShown = [&](const QString &text) { said << text; };
    // A width of 0 is a whole number but not a positive one, so OK is refused and the dialog can
    // be used further.
    dialog.field(L::FStdWidth)->setText(QStringLiteral("0"));
    dialog.accept();
    EXPECT_EQ(said, QStringList({QStringLiteral("セル標準幅には正の整数を入力してください")}));
    dialog.field(L::FStdWidth)->setText(QStringLiteral("50"));
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("出力オプション"))
            QTest::mouseClick(b, Qt::LeftButton);
    // The options were changed before this accept, so resultConv() must now hold the header text
    // next to the cell sizes.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The stored 505 was shown as 50, and 50 is written back as 500: the part below a whole
    // millimetre is lost on OK.
    EXPECT_EQ(dialog.logic().resultConv().nCellStdWidth, 500);
    EXPECT_EQ(dialog.logic().resultConv().nFormKind, 0);
    EXPECT_EQ(dialog.logic().resultConv().szHeaderLeft, QStringLiteral("左"));
    // 2 is the raw choice that was selected when CSV was switched on.
    EXPECT_EQ(dialog.logic().resultCsvMode(), 2);
}

} // namespace
