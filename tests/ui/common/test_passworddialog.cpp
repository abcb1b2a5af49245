// The password prompt: masked, titled as asked, and wiped.

#include "ui/common/passworddialog.h"

#include "tests/support/guiapp.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(PasswordDialog, EntryIsMaskedAndWiped)
{
    uicommon::CPassward dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("パスワード"));
    EXPECT_EQ(dialog.entry()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.entry(), QStringLiteral("abc"));
    // The password echo mode masks only the display; typed() still returns the plain text until
    // clear() empties it.
    EXPECT_EQ(dialog.typed(), QStringLiteral("abc"));
    dialog.clear();
    EXPECT_TRUE(dialog.typed().isEmpty());
    // A title passed to the constructor replaces the default one checked above.
    uicommon::CPassward change(QStringLiteral("パスワード変更"));
    EXPECT_EQ(change.windowTitle(), QStringLiteral("パスワード変更"));
}
