// The print-offset dialog binds its fields to MarginEditor: the lists show the
// editor's rows, an edit changes the chosen row, OK saves through the editor.

#include "ui/common/margendialog.h"

#include "platform/settings.h"
#include "tests/support/guiapp.h"

#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(MarginDialog, ListsTheEditorsRowsAndSavesAnEditOnOk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    CMargen dialog({QStringLiteral("Laser"), QStringLiteral("Dot")}, QStringLiteral("Laser"),
                   QStringLiteral("Order"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(u"用紙ﾏｰｼﾞﾝ設定"));
    const auto lists = dialog.findChildren<QTableWidget *>();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0]->rowCount(), 2);
    EXPECT_EQ(lists[0]->item(1, 0)->text(), QStringLiteral("Dot"));
    EXPECT_EQ(lists[1]->item(0, 0)->text(), QStringLiteral("Order"))
        << "the current form comes first";

    // The form's top edit (the third line edit) changes the current form row.
    const auto edits = dialog.findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 4);
    QLineEdit *formTop = edits[2];
    ASSERT_TRUE(formTop->isEnabled());
    formTop->selectAll();
    QTest::keyClicks(formTop, QStringLiteral("25"));
    EXPECT_EQ(dialog.editor().forms[0].top, QStringLiteral("25"));
    dialog.accept();
    auto settings = platform::openUserSettings();
    EXPECT_EQ(settings->value(QStringLiteral("Tavrin/FormMergin/Order/TopMergin")).toString(),
              QStringLiteral("25"));
}
