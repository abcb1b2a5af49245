// The paste cell size and Excel template dialogs driven offscreen.

#include "tests/support/guiapp.h"
#include "ui/common/messageasker.h"
#include "ui/excel/exceldialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ExcelDialogs, PasteCellSizeChequerAndRefusal)
{
    QStringList said;
    const auto old = uicommon::SetMessageAsker(
        [&](QWidget *, const QString &, const QString &text) { said << text; });
    CExcelPastIni dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("エクセルからの貼付情報"));
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("8"));
    EXPECT_EQ(dialog.heightEdit()->text(), QStringLiteral("14"));
    QTest::mouseClick(dialog.chequerButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.widthEdit()->text(), QStringLiteral("2"));
    dialog.heightEdit()->setText(QStringLiteral("x"));
    dialog.accept();
    EXPECT_EQ(said, QStringList({QStringLiteral("正の整数を入力してください。")}));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.heightEdit()->setText(QStringLiteral("20"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.width(), 2);
    EXPECT_EQ(dialog.height(), 20);
    uicommon::SetMessageAsker(old);
}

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

TEST(ExcelDialogs, TemplateBrowseMessageOnAMissingFile)
{
    QTemporaryDir dir;
    CExcelTempDlg dialog(ExcelTemplateValues{}, dir.filePath(QStringLiteral("f.qvf")));
    dialog.show();
    EXPECT_TRUE(dialog.browseButton()->isVisible());
    EXPECT_FALSE(dialog.openButton()->isEnabled());
    QStringList said;
    dialog.messageShown = [&](const QString &text) { said << text; };
    dialog.chooseFile = [&] { return dir.filePath(QStringLiteral("none.xlsx")); };
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("none.xlsx")));
    EXPECT_FALSE(dialog.openButton()->isEnabled());
}

} // namespace
