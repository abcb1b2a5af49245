// "区分集計設定": what it shows of a tier and what OK writes, from tables of
// cases on the logic, and the dialog worked by clicks and keys.

#include "ui/table/kubunsyukeidlg.h"
#include "tests/support/guiapp.h"
#include "tests/support/toldmessages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using tabledialogs::CTableKubunSyukeiDlg;
using tabledialogs::KubunSyukeiLogic;

// Tier 2 (level 1) sums column 2, counts column 5 and takes the maximum of 7;
// tier 1 is there first so that the record is not found by its place.
TBLSETTING tableWithKinds()
{
    // calc is indexed from 0, so calc[1] belongs to column 2, calc[4] to column 5 and calc[6] to
    // column 7.
    TBLSETTING s;
    s.colmCnt = 10;
    SYOUKEI first;
    first.nLevel = 0;
    first.calc[0] = 1;
    SYOUKEI second;
    second.nLevel = 1;
    second.calc[1] = 1;
    second.calc[4] = 3;
    second.calc[6] = 4;
    s.Syoukei = {first, second};
    return s;
}

TEST(KubunSyukeiLogic, ListsTheTiersSumAverageAndCountColumns)
{
    TBLSETTING s = tableWithKinds();
    // Adds an average on column 8. The maximum on column 7 must stay out of the list, as a
    // category can't total it.
    s.Syoukei[1].calc[7] = 2;
    KubunSyukeiLogic logic;
    logic.LoadFromSheet(1, s);
    EXPECT_EQ(logic.available, QStringLiteral("2(合),5(件),8(均)"));
    // Nothing set yet: column 1, below, nothing chosen.
    EXPECT_EQ(logic.categoryColumn, 1);
    EXPECT_EQ(logic.position, 0);
    EXPECT_EQ(logic.chosen, QString());
}

TEST(KubunSyukeiLogic, StoresOnlyColumnsTheTierTotalsByCategory)
{
    // count is the number of accepted entries and not of flags: "2,2" counts 2 but flags one
    // column. In "  5, 0,71,x,2" the 0 and the 71 lie outside 1 to 70 and x is no number, so 5 and
    // 2 are left.
    struct Row {
        const char *name;
        const char *chosen;
        int count;
        std::vector<int> flagged;  // 1-based
    } rows[] = {
        {"a maximum column is dropped", "2,5,7", 2, {2, 5}},
        {"empty", "", 0, {}},
        {"a column twice counts twice", "2,2", 2, {2}},
        {"blanks, out of range and words", "  5, 0,71,x,2", 2, {2, 5}},
        {"a column the tier does not total", "3", 0, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBLSETTING s = tableWithKinds();
        // A flag left over on column 10, which no case expects: storing has to clear old flags and
        // not just set new ones.
        s.kubunFlags[9] = 1;
        KubunSyukeiLogic logic;
        logic.LoadFromSheet(1, s);
        logic.chosen = QString::fromUtf8(row.chosen);
        logic.categoryColumn = 4;
        logic.position = 1;
        logic.StoreToSheet(s);
        EXPECT_EQ(s.kubunCount, row.count);
        EXPECT_EQ(s.kubunLevel, 1);
        // The dialog counts columns from 1 and the record from 0, so 4 is stored as 3.
        EXPECT_EQ(s.kubunColumn, 3);
        EXPECT_EQ(s.kubunPlacement, 1);
        // Goes over all 70 flags, so that a flag set by mistake is found as well as one left out.
        for (int c = 1; c <= 70; ++c) {
            const bool flagged = std::find(row.flagged.begin(), row.flagged.end(), c)
                != row.flagged.end();
            EXPECT_EQ(s.kubunFlags[size_t(c - 1)], flagged ? 1 : 0) << c;
        }
    }
}

TEST(KubunSyukeiLogic, ShowsTheStoredSettingAndHoldsTheColumnToItsRange)
{
    TBLSETTING s = tableWithKinds();
    s.kubunCount = 2;
    s.kubunLevel = 1;
    // 69 counted from 0 is column 70, the upper end of the range, so the step up below has nowhere
    // to go.
    s.kubunColumn = 69;
    s.kubunPlacement = 1;
    s.kubunFlags[1] = 1;
    s.kubunFlags[4] = 1;
    KubunSyukeiLogic logic;
    logic.LoadFromSheet(1, s);
    EXPECT_EQ(logic.chosen, QStringLiteral("2,5"));
    EXPECT_EQ(logic.categoryColumn, 70);
    EXPECT_EQ(logic.position, 1);
    logic.Step(1);
    EXPECT_EQ(logic.categoryColumn, 70);
    logic.categoryColumn = 1;
    logic.Step(-1);
    EXPECT_EQ(logic.categoryColumn, 1);
    EXPECT_TRUE(logic.Check().isEmpty());
    // Set directly, past the limit that Step keeps, so only Check can catch it.
    logic.categoryColumn = 71;
    EXPECT_FALSE(logic.Check().isEmpty());
    logic.Clear();
    EXPECT_TRUE(logic.chosen.isEmpty());
}

TEST(KubunSyukeiDialog, CancelKeepsTheRecordAndOkStoresTheFields)
{
    testsupport::Told told;
    TBLSETTING s = tableWithKinds();
    // Kept to compare with after Cancel: loading, showing and typing must leave the record alone,
    // as only StoreToSheet writes to it.
    const TBLSETTING before = s;
    {
        CTableKubunSyukeiDlg dialog(nullptr);
        dialog.Logic().LoadFromSheet(1, s);
        dialog.ShowValues();
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("1367"))->isChecked());
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("1365"))->text(),
                  QStringLiteral("2(合),5(件)"));
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("1366")), QStringLiteral("5"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    }
    EXPECT_EQ(s.kubunCount, before.kubunCount);
    EXPECT_EQ(s.kubunFlags, before.kubunFlags);

    CTableKubunSyukeiDlg dialog(nullptr);
    dialog.Logic().LoadFromSheet(1, s);
    dialog.ShowValues();
    dialog.show();
    // Saves a picture only when the environment variable names a folder; no expectation depends on
    // it.
    if (const QByteArray dir = qgetenv("NORVALE_GRAB_DIR"); !dir.isEmpty())
        dialog.grab().save(QString::fromUtf8(dir) + QStringLiteral("/kubunsyukei.png"));
    auto *column = dialog.findChild<QSpinBox *>(QStringLiteral("1339"));
    // The arrow moves the column by one.
    column->setFocus();
    QTest::keyClick(column, Qt::Key_Up);
    EXPECT_EQ(dialog.Logic().categoryColumn, 2);
    // A column outside 1..70 keeps the dialog open with one message.
    column->selectAll();
    // The selected number is replaced by the typed digit instead of being extended by it. 0 lies
    // just below the range, so OK must refuse it.
    QTest::keyClicks(column, QStringLiteral("0"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(told.texts.size(), 1);
    column->selectAll();
    QTest::keyClicks(column, QStringLiteral("3"));
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("1366")), QStringLiteral("5,2"));
    QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("1368")), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    // OK only closes the dialog with its values held in the logic; the caller has to store them,
    // as done here.
    dialog.Logic().StoreToSheet(s);
    EXPECT_EQ(s.kubunCount, 2);
    EXPECT_EQ(s.kubunColumn, 2);
    EXPECT_EQ(s.kubunPlacement, 1);
    EXPECT_EQ(s.kubunFlags[1], 1);
    EXPECT_EQ(s.kubunFlags[4], 1);

    // "解除" empties the chosen columns: OK then stores none.
    CTableKubunSyukeiDlg again(nullptr);
    again.Logic().LoadFromSheet(1, s);
    again.ShowValues();
    again.show();
    // The columns were typed as "5,2" but are kept as flags, which hold no order, so they come
    // back in ascending order.
    EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("1366"))->text(), QStringLiteral("2,5"));
    QTest::mouseClick(again.findChild<QPushButton *>(QStringLiteral("1187")), Qt::LeftButton);
    QTest::mouseClick(again.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    again.Logic().StoreToSheet(s);
    EXPECT_EQ(s.kubunCount, 0);
}

} // namespace
