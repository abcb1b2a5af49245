// The wizard's window on the offscreen platform: a blank summary-table form
// made from a fixture CSV through every page, its message boxes, the
// form-type questions and the data file chooser.

#include "designer/wizard/typeseldlg.h"
#include "designer/wizard/wizardpages.h"
#include "designer/wizard/wizardsheet.h"
#include "platform/fontsubst.h"
#include "ui/common/selectcsv.h"
#include "wizardfixture.h"

#include "tests/support/gui.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using wizard::Page;
using wizardtest::ClickRadio;
using wizardtest::Control;
using wizardtest::Fixture;

// Closes the next modal box with OK and keeps its text.
void AnswerNextBox(QString *text)
{
    // A zero timer fires from the event loop, so this has to be called before the click that opens
    // the box: the box's own modal loop then runs the lambda while that click is still waiting.
    // With no message box active, the text stays as it was.
    QTimer::singleShot(0, [text] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *text = box->text();
            // Accepting ends the box's modal loop, which lets the blocked click return to the
            // test.
            box->accept();
        }
    });
}

// A sheet whose outside calls are replaced by fixed answers. The sheet is declared after the
// folder, so it is destroyed first and the folder outlives it.
struct SheetFixture {
    QTemporaryDir folder;
    wizard::CWzdFileNewSheet sheet;
    QStringList opened;

    SheetFixture()
    {
        sheet.flow().workFolder = folder.path();
        // Stands in for the file chooser, which would otherwise block on a modal dialog; both
        // arguments are ignored and the same titled file comes back.
        sheet.chooseCsv = [](QWidget *, const QString &) { return Fixture("titled.csv"); };
        // The lambda holds the fixture's address, so the fixture must stay where it was built for
        // as long as the sheet can call openFile.
        sheet.openFile = [this](const QString &path) {
            opened << path;
            return true;
        };
        sheet.resize(640, 520);
    }
    // Looks the page up on each call, so after Next it gives the new page. Control searches below
    // one page, so a pointer kept from an earlier page would not find the new page's controls.
    QWidget *Current() { return sheet.page(sheet.flow().current()); }
};

TEST(WizardSheet, BlankSummaryTableFromDataThroughAllPages)
{
    SheetFixture f;
    f.sheet.Begin();
    f.sheet.show();
    // An assertion rather than an expectation: on a wrong page Control would return null, and the
    // lines below dereference its result.
    ASSERT_EQ(f.sheet.flow().current(), Page::Step0);
    EXPECT_FALSE(f.sheet.backButton()->isEnabled());
    QTest::keyClicks(Control<QLineEdit>(f.Current(), 1062), QStringLiteral("sales"));
    EXPECT_TRUE(Control<QRadioButton>(f.Current(), 1083)->isChecked());  // 白紙
    EXPECT_FALSE(Control<QRadioButton>(f.Current(), 1277)->isEnabled());
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);

    ASSERT_EQ(f.sheet.flow().current(), Page::Step1);
    QWidget *step1 = f.Current();
    // The choose button stays disabled until radio 1397 is picked.
    EXPECT_FALSE(Control<QPushButton>(step1, 1200)->isEnabled());
    ClickRadio(Control<QRadioButton>(step1, 1397));
    EXPECT_TRUE(Control<QPushButton>(step1, 1200)->isEnabled());
    QTest::mouseClick(Control<QPushButton>(step1, 1200), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(step1, 1272)->text(), Fixture("titled.csv"));
    EXPECT_EQ(Control<QLineEdit>(step1, 1024)->text(), QStringLiteral("1"));
    // Hands the chosen path to openFile, which records it; the exact list comparison also rules
    // out a second call.
    QTest::mouseClick(Control<QPushButton>(step1, 1136), Qt::LeftButton);
    EXPECT_EQ(f.opened, QStringList{Fixture("titled.csv")});
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);

    ASSERT_EQ(f.sheet.flow().current(), Page::Step3);
    QWidget *step3 = f.Current();
    EXPECT_TRUE(Control<QPushButton>(step3, 1113)->isEnabled());  // titled data, summary table
    EXPECT_FALSE(Control<QPushButton>(step3, 1115)->isEnabled());
    // Picking this radio fills the size field with 2970 tenths of a millimetre, the 297 mm long
    // side of A4. The last page therefore reports the paper as landscape.
    ClickRadio(Control<QRadioButton>(step3, 207));
    EXPECT_EQ(Control<QLineEdit>(step3, 208)->text(), QStringLiteral("2970"));
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);

    ASSERT_EQ(f.sheet.flow().current(), Page::Step6);
    QWidget *step6 = f.Current();
    // Only "sales" was typed; the flow added the extension.
    EXPECT_EQ(Control<QLabel>(step6, 1086)->text(), QStringLiteral("sales.qvf"));
    EXPECT_EQ(Control<QLabel>(step6, 1087)->text(), QStringLiteral("A4"));
    EXPECT_EQ(Control<QLabel>(step6, 1088)->text(), QStringLiteral("横"));
    EXPECT_EQ(Control<QLabel>(step6, 1163)->text(), QStringLiteral("集計表タイプ"));
    EXPECT_EQ(Control<QLabel>(step6, 1381)->text(), QStringLiteral("2970 (0.1㍉)"));
    EXPECT_EQ(Control<QLabel>(step6, 1382)->text(), QStringLiteral("2100 (0.1㍉)"));
    // isVisible is true only when the parents are shown too, so this check depends on the show
    // call at the start.
    EXPECT_TRUE(f.sheet.finishButton()->isVisible());
    EXPECT_FALSE(f.sheet.nextButton()->isVisible());
    QTest::mouseClick(f.sheet.finishButton(), Qt::LeftButton);

    EXPECT_EQ(f.sheet.result(), NewFormRecord::kFinished);
    const NewFormRecord &r = f.sheet.flow().record;
    EXPECT_EQ(r.fileName, QStringLiteral("sales.qvf"));
    EXPECT_EQ(r.creationMode, 2);
    EXPECT_EQ(r.formType, 0);
    EXPECT_EQ(r.paperName, QStringLiteral("A4"));
    // Side 1 is the horizontal one here: 2970 by 2100 goes with orientation 1, matching labels
    // 1381 and 1382.
    EXPECT_EQ(r.paperSide1, 2970);
    EXPECT_EQ(r.paperSide2, 2100);
    EXPECT_EQ(r.orientation, 1);
    EXPECT_EQ(r.dataFilePath, Fixture("titled.csv"));
    EXPECT_EQ(r.titleLineNumber, 1);
    EXPECT_EQ(r.tableRequest, 1);
    EXPECT_EQ(r.crossTableRequest, 0);
}

// A cross-tabulation form: the preview's columns are a tenth of the list as
// it is laid out, so "行番号" shows whole; on the summary page Return is 完了.
TEST(WizardSheet, CrossPreviewColumnsFitTheListAndReturnFinishes)
{
    SheetFixture f;
    f.sheet.flow().dataFilePath = Fixture("months4.csv");  // preset: straight to the paper page
    f.sheet.Begin();
    f.sheet.show();
    // Widths are compared further down, so the window must really be on screen before the pages
    // are walked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.sheet));
    QTest::keyClicks(Control<QLineEdit>(f.Current(), 1062), QStringLiteral("cross"));
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step3);
    ClickRadio(Control<QRadioButton>(f.Current(), 1269));
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step5);
    // Lets pending resize and layout events run, since the column width is derived from the list's
    // laid-out viewport.
    QApplication::processEvents();
    auto *list = Control<QTableWidget>(f.Current(), 1413);
    ASSERT_GT(list->columnCount(), 1);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("行番号"));
    // Integer division drops the remainder: a viewport 605 pixels wide would give columns of 60.
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width() / 10);
    EXPECT_GE(list->columnWidth(0),
              list->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("行番号")));

    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step6);
    EXPECT_TRUE(f.sheet.finishButton()->isDefault());
    // The key is sent to the page, not to the button. The page leaves it unhandled, it travels up
    // to the sheet, and the default button is pressed.
    QTest::keyClick(f.Current(), Qt::Key_Return);
    EXPECT_EQ(f.sheet.result(), NewFormRecord::kFinished);
    EXPECT_EQ(f.sheet.flow().record.formType, 4);
}

TEST(WizardSheet, PagesUseTheSubstitutedPageFont)
{
    SheetFixture f;
    // Neither Begin nor show has run, so the pages and their fonts must already exist once the
    // sheet is constructed.
    const QFont font = f.sheet.page(Page::Step3)->font();
    // The expected family goes through the same substitution, so the check holds whichever font
    // the platform ends up with.
    EXPECT_EQ(font.family(), platform::substituteFontFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    EXPECT_EQ(font.pointSize(), 9);
}

TEST(WizardSheet, RefusedNameShowsItsMessageAndStays)
{
    SheetFixture f;
    f.sheet.Begin();
    f.sheet.show();
    QString text;
    // Armed before the click, because the click does not return until the box is closed.
    AnswerNextBox(&text);
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    EXPECT_EQ(text, QStringLiteral("ファイル名を入力してください。"));
    EXPECT_EQ(f.sheet.flow().current(), Page::Step0);
    EXPECT_TRUE(f.sheet.isVisible());
}

TEST(WizardSheet, SwitchFormEndsOnLeavingTheFirstPage)
{
    SheetFixture f;
    f.sheet.Begin();
    f.sheet.show();
    QTest::keyClicks(Control<QLineEdit>(f.Current(), 1062), QStringLiteral("sw"));
    // Reverses the starting state seen in the blank-form test: 1277 becomes available and 1083 is
    // disabled.
    ClickRadio(Control<QRadioButton>(f.Current(), 1276));
    EXPECT_TRUE(Control<QRadioButton>(f.Current(), 1277)->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(f.Current(), 1083)->isEnabled());
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    // A single Next finishes the flow; no data or paper page comes in between.
    EXPECT_EQ(f.sheet.result(), NewFormRecord::kFinished);
    EXPECT_EQ(f.sheet.flow().record.creationMode, 4);
    EXPECT_EQ(f.sheet.flow().record.specialKind, 0);
}

TEST(WizardSheet, CancelEndsWithoutFinish)
{
    SheetFixture f;
    f.sheet.Begin();
    f.sheet.show();
    QTest::mouseClick(f.sheet.findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
    // Two results are kept apart: the dialog reports Rejected, which is 0, while the flow reports
    // -1.
    EXPECT_EQ(f.sheet.result(), QDialog::Rejected);
    EXPECT_EQ(f.sheet.flow().result(), -1);
}

TEST(WizardSheet, LabelPageSpinsStayWithinTheirRange)
{
    SheetFixture f;
    f.sheet.flow().dataFilePath = Fixture("numbers.csv");  // preset: straight to the paper page
    f.sheet.Begin();
    f.sheet.show();
    QTest::keyClicks(Control<QLineEdit>(f.Current(), 1062), QStringLiteral("lab"));
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step3);
    ClickRadio(Control<QRadioButton>(f.Current(), 1049));
    // Button 1115 leads to the label page; in the summary-table test the same button was disabled.
    QTest::mouseClick(Control<QPushButton>(f.Current(), 1115), Qt::LeftButton);
    ASSERT_EQ(f.sheet.flow().current(), Page::Step9);
    QWidget *step9 = f.Current();
    auto *columns = Control<QLineEdit>(step9, 1039);
    columns->setText(QStringLiteral("20"));
    // The field already holds its upper limit, so a step up must leave 20 in place.
    QTest::mouseClick(step9->findChild<QToolButton *>(QStringLiteral("c1055up")), Qt::LeftButton);
    EXPECT_EQ(columns->text(), QStringLiteral("20"));
    columns->setText(QStringLiteral("3"));
    Control<QLineEdit>(step9, 1108)->setText(QStringLiteral("7"));
    QTest::mouseClick(f.sheet.nextButton(), Qt::LeftButton);
    // A preset data file keeps the title line 1: the grouping page follows.
    EXPECT_EQ(f.sheet.flow().current(), Page::Step7);
    EXPECT_EQ(f.sheet.flow().record.stickerWidth, 6660);
    // With 3 and 7 entered, the label becomes 6660 wide and 4100 high. The height is stored
    // negative, so code that needs a size must take its magnitude.
    EXPECT_EQ(f.sheet.flow().record.stickerHeight, -4100);
}

TEST(WizardTypeDialog, EndsWithTheAnswerOnlyThroughThePicture)
{
    wizard::CWzdTypeSelDlg dialog;
    dialog.show();
    EXPECT_FALSE(dialog.resultPicture()->isVisible());
    ClickRadio(Control<QRadioButton>(&dialog, 1095));
    // The first answer reveals the follow-up group but not yet the picture, which waits for 1097
    // and 1100.
    EXPECT_TRUE(Control<QWidget>(&dialog, 1109)->isVisible());
    EXPECT_FALSE(dialog.resultPicture()->isVisible());
    ClickRadio(Control<QRadioButton>(&dialog, 1097));
    ClickRadio(Control<QRadioButton>(&dialog, 1100));
    ASSERT_TRUE(dialog.resultPicture()->isVisible());
    QTest::mouseClick(dialog.resultPicture(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Zero is a real answer here and also the value of Rejected, so the dialog's result has to be
    // read separately from the answer.
    EXPECT_EQ(dialog.GetAnswer(), 0);
}

TEST(WizardDataChooser, FiltersAndTheChosenFile)
{
    // The closing bar adds no empty filter, the label keeps its own brackets, and the semicolon
    // between patterns becomes a space.
    EXPECT_EQ(ToNameFilters(QStringLiteral("データファイル(*.csv)|*.csv;*.tsv|")),
              QStringList{QStringLiteral("データファイル(*.csv) (*.csv *.tsv)")});
    EXPECT_EQ(ReadableFileOrEmpty(Fixture("titled.csv")), Fixture("titled.csv"));
    // QString treats null and empty as equal, so this accepts either.
    EXPECT_EQ(ReadableFileOrEmpty(Fixture("missing.csv")), QString());
    EXPECT_EQ(ReadableFileOrEmpty(Fixture("")), QString());  // a folder

    struct Row {
        QString pick;  // empty: Cancel
        QString expected;
    };
    const Row rows[] = {{Fixture("titled.csv"), Fixture("titled.csv")}, {QString(), QString()}};
    for (const Row &row : rows) {
        QString title;
        // Runs inside the modal loop of SelectCopySourceCsv below, while row and title are still
        // in scope; that is what makes capturing by reference valid.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            if (row.pick.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(row.pick);
                // accept is protected in QFileDialog, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        // The starting path is the same in both rows, so the cancelled row shows that cancelling
        // returns empty and not the path passed in.
        EXPECT_EQ(SelectCopySourceCsv(nullptr, Fixture("titled.csv")), row.expected);
        EXPECT_EQ(title, QStringLiteral("データ元CSVファイル選択"));
    }
}

} // namespace
