// "ｸﾞﾗﾌ選択": the choice a chart opens with, the stock variants shown only
// for a stock chart, and the choice after OK or Cancel, worked by clicks.

#include "engine/chart/design/charttypechoice.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"
#include "ui/chart/graphselectdlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using uichart::CGraphSelectDlg;

// Opens the dialog modally and runs work inside it. The zero-delay timer fires only once exec()
// has started its event loop, so work finds the dialog open. It must end by closing the dialog, or
// exec() never returns and the test hangs.
int run(CGraphSelectDlg &dialog, const std::function<void()> &work)
{
    QTimer::singleShot(0, &dialog, work);
    return dialog.exec();
}

TEST(GraphSelectDialog, OpensOnTheChartsChoice)
{
    CGraphSelectDlg dialog;
    // The pair (10, 1) maps to choice 17, so that button has to be the checked one.
    dialog.SetChoice(chartdesign::ChartTypeToChoice(10, 1), 0);
    dialog.show();
    EXPECT_TRUE(dialog.ChoiceButton(17)->isChecked());
    EXPECT_EQ(dialog.ChoiceButton(17)->text(), QStringLiteral("横棒（積上）"));
    EXPECT_FALSE(dialog.VariantNote()->isVisible());
    EXPECT_FALSE(dialog.ChoiceButton(20)->isEnabled());
    // QPixmap::save() creates no folders, so the path is made first. The picture is only written
    // out; no expectation reads it.
    QDir().mkpath(testsupport::OutputPath("/chartpages"));
    dialog.grab().save(testsupport::OutputPath("/chartpages/graphselect.png"));
}

TEST(GraphSelectDialog, AStockChartShowsItsVariantsUntilAnotherKindIsClicked)
{
    CGraphSelectDlg dialog;
    dialog.SetChoice(20, 2);
    // isVisible() is false for a child while its window is hidden, so show() has to come before
    // the visibility checks.
    dialog.show();
    EXPECT_TRUE(dialog.VariantNote()->isVisible());
    EXPECT_TRUE(dialog.VariantButton(2)->isChecked());
    EXPECT_FALSE(dialog.ChoiceButton(20)->isEnabled());
    QTest::mouseClick(dialog.ChoiceButton(0), Qt::LeftButton);
    EXPECT_FALSE(dialog.VariantNote()->isVisible());
    EXPECT_FALSE(dialog.VariantButton(0)->isVisible());
    // The stock choice cannot be clicked back.
    QTest::mouseClick(dialog.ChoiceButton(20), Qt::LeftButton);
    EXPECT_FALSE(dialog.VariantNote()->isVisible());
    int choice = -1, variant = -1;
    dialog.GetChoice(choice, variant);
    EXPECT_EQ(choice, 0);
}

TEST(GraphSelectDialog, OkReturnsTheClickedChoiceAndCancelReturnsNothing)
{
    CGraphSelectDlg dialog;
    dialog.SetChoice(0, 0);
    // The choice is clicked first, because the button named "1" accepts the dialog and ends
    // exec(). GetChoice() is then read from the closed dialog: 19, which maps back to {5, 1}.
    const int result = run(dialog, [&] {
        QTest::mouseClick(dialog.ChoiceButton(19), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    int choice = -1, variant = -1;
    dialog.GetChoice(choice, variant);
    EXPECT_EQ(choice, 19);
    EXPECT_EQ(chartdesign::ChoiceToChartType(choice), (chartdesign::ChartType{5, 1}));

    CGraphSelectDlg other;
    other.SetChoice(3, 0);
    // The button named "2" ends with Rejected even though another choice was clicked before it.
    EXPECT_EQ(run(other, [&] {
                  QTest::mouseClick(other.ChoiceButton(9), Qt::LeftButton);
                  QTest::mouseClick(other.findChild<QPushButton *>(QStringLiteral("2")),
                                    Qt::LeftButton);
              }),
              QDialog::Rejected);
}

TEST(GraphSelectDialog, AVariantClickIsKept)
{
    CGraphSelectDlg dialog;
    dialog.SetChoice(20, 0);
    dialog.show();
    dialog.VariantButton(3)->click();
    // Neither -1 is an expected value, so the 20 and the 3 must have been written by GetChoice().
    int choice = -1, variant = -1;
    dialog.GetChoice(choice, variant);
    EXPECT_EQ(choice, 20);
    EXPECT_EQ(variant, 3);
}

} // namespace
