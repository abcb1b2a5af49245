// The PDF dialogs: the page range of the print dialog, the properties
// dialog's "設定を保存" switch and its resolution check, and whether the
// stored settings change.

#include "ui/pdf/pdfdialogs.h"

#include "platform/settings.h"
#include "tests/support/guiapp.h"

#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the page range and resolution rules as plain calls, then works the two PDF dialogs with
// real clicks and keys. The tests start from the values built here, 600 dpi and pages 1 to 5, so a
// different number in a result comes from the test's own input. Widgets are found by object names
// made of "id" and a number, and callbacks on the dialogs take the place of nested dialogs and
// messages. The fixture clears the stored PDF settings around each test, so that what is loaded
// was saved within it.
PDFPROPINFO sample()
{
    PDFPROPINFO info;
    info.nDpi = 600;
    info.szSaveFolder = QStringLiteral("/srv/pdf");
    info.nFirstPage = 1;
    info.nLastPage = 5;
    info.nSaveCheck = 1;
    info.nFileOverwrite = 1;
    info.nSaveToOpen = 1;
    return info;
}

void click(QWidget *dialog, const QString &name)
{
    QWidget *w = dialog->findChild<QWidget *>(name);
    // Returns from this helper alone, which is enough to keep the null pointer from being used
    // below. The test itself goes on.
    ASSERT_NE(w, nullptr) << name.toStdString();
    // A radio button answers on its mark and text, not the rest of its row.
    const QPoint at = qobject_cast<QRadioButton *>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// The stored settings in a folder of the test's own.
class PdfDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the settings are opened, so that the removal on the next line and all later
        // reads and writes go to the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF"));
    }
    // Runs while m_config still exists, since gtest destroys the fixture object after TearDown.
    void TearDown() override { platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF")); }
    QTemporaryDir m_config;
};

} // namespace

TEST_F(PdfDialogs, RangeAndResolutionRules)
{
    // Range 1 takes the typed pages 2 to 3. Range 0 ignores them and keeps the sample's 1 to 5.
    const struct {
        int range, first, last, wantFirst, wantLast;
    } ranges[] = {{1, 2, 3, 2, 3}, {0, 2, 3, 1, 5}};
    for (const auto &r : ranges) {
        const PDFPROPINFO out = pdfdialogs::ApplyPdfRange(sample(), r.range, r.first, r.last);
        EXPECT_EQ(out.nFirstPage, r.wantFirst);
        EXPECT_EQ(out.nLastPage, r.wantLast);
    }
    // An empty text means accepted. The limits 100 and 2000 are themselves allowed, and 99 and
    // 2001 are the first values refused.
    const struct {
        int dpi;
        bool refused;
    } dpis[] = {{99, true}, {100, false}, {600, false}, {2000, false}, {2001, true}, {0, true}};
    for (const auto &d : dpis)
        EXPECT_EQ(!pdfdialogs::CheckPdfDpi(d.dpi).isEmpty(), d.refused) << d.dpi;

    pdfdialogs::PdfPropertyLogic logic(sample());
    // Without a change there is nothing to save, so this call has no effect. The same call after
    // Changed() takes.
    logic.SetSave(true);
    EXPECT_FALSE(logic.save()) << "the switch is not shown before a change";
    logic.Changed();
    EXPECT_TRUE(logic.saveShown());
    logic.SetSave(true);
    EXPECT_TRUE(logic.save());
}

TEST_F(PdfDialogs, ThePrintDialogsPageRange)
{
    CPDFPrintDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF印刷ダイアログ"));
    dialog.SetSettings(sample(), QStringLiteral("A4　縦"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("id1016"))->text(), QStringLiteral("A4　縦"));
    dialog.show();
    EXPECT_FALSE(dialog.fromEdit()->isEnabled());
    click(&dialog, QStringLiteral("id1002"));
    EXPECT_TRUE(dialog.fromEdit()->isEnabled());
    EXPECT_EQ(dialog.fromEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.toEdit()->text(), QStringLiteral("5"));
    // The field already holds 1, so without clearing it the typed 2 would join it instead of
    // replacing it.
    dialog.fromEdit()->clear();
    QTest::keyClicks(dialog.fromEdit(), QStringLiteral("2"));
    dialog.toEdit()->clear();
    QTest::keyClicks(dialog.toEdit(), QStringLiteral("3"));
    PDFPROPINFO out;
    dialog.GetSettings(&out);
    EXPECT_EQ(out.nFirstPage, 2);
    EXPECT_EQ(out.nLastPage, 3);
    // Back to all pages: the typed 2 and 3 no longer count, and GetSettings returns the 1 to 5
    // given to SetSettings.
    click(&dialog, QStringLiteral("id1001"));
    EXPECT_FALSE(dialog.toEdit()->isEnabled());
    dialog.GetSettings(&out);
    EXPECT_EQ(out.nFirstPage, 1);
    EXPECT_EQ(out.nLastPage, 5);
    click(&dialog, QStringLiteral("id1"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PdfDialogs, ThePropertiesSaveOnlyWhenTheSwitchSaysSo)
{
    // The order matters. SetUp clears the store once per test, not per pass, so the pass without
    // saving has to come first and find 600. After the saving pass, 300 would still be stored.
    for (const bool saveOn : {false, true}) {
        CPDFPrintDlg dialog;
        dialog.SetSettings(sample(), QString());
        // The real properties dialog, its resolution typed and its switch set.
        dialog.editProperties = [&](PDFPROPINFO &info, int *save) {
            CPdfPropatyDlg props(&dialog);
            EXPECT_EQ(props.windowTitle(), QStringLiteral("PDFのプロパティ"));
            props.SetSettings(info);
            props.show();
            // The switch appears once something has changed. isVisible() is also false while the
            // parent is hidden, so the dialog has to be shown before this check means anything.
            QCheckBox *saveBox = props.check(215);
            EXPECT_FALSE(saveBox->isVisible());
            props.dpiEdit()->selectAll();
            QTest::keyClicks(props.dpiEdit(), QStringLiteral("300"));
            EXPECT_TRUE(saveBox->isVisible());
            saveBox->setChecked(saveOn);
            props.accept();
            EXPECT_EQ(props.result(), QDialog::Accepted);
            props.GetSettings(&info, save);
            return true;
        };
        click(&dialog, QStringLiteral("id1005"));
        PDFPROPINFO out;
        dialog.GetSettings(&out);
        // The new resolution applies to this print job in both passes. The switch decides just
        // whether it is also stored.
        EXPECT_EQ(out.nDpi, 300) << saveOn;
        EXPECT_EQ(out.nLastPage, 5) << "the range stays the print dialog's";
        PDFPROPINFO stored;
        output::pdf::LoadPdfSettings(&stored);
        EXPECT_EQ(stored.nDpi, saveOn ? 300 : 600) << saveOn;
    }
}

TEST_F(PdfDialogs, ThePropertiesRefuseAResolutionOutOfRangeAndTakeAChosenFolder)
{
    CPdfPropatyDlg props;
    props.SetSettings(sample());
    QStringList refused;
    // Stands in for the message shown on a refusal, so the test can count refusals without a box
    // blocking it.
    props.refuse = [&](const QString &text) { refused << text; };
    QString offered;
    props.chooseFolder = [&](const QString &start) {
        offered = start;
        return QStringLiteral("/srv/other");
    };
    props.show();
    EXPECT_EQ(props.check(1011)->text(), QStringLiteral("保存先を確認する"));
    EXPECT_TRUE(props.check(1011)->isChecked());
    EXPECT_FALSE(props.check(1013)->isChecked());
    click(&props, QStringLiteral("id1012"));
    EXPECT_EQ(offered, QStringLiteral("/srv/pdf"));
    EXPECT_EQ(props.folderEdit()->text(), QStringLiteral("/srv/other"));
    EXPECT_TRUE(props.check(215)->isVisible());
    // One value below 100 and one above 2000. The '5' test below tells the first pass from the
    // second, so refusals count 1, then 2, and the dialog stays open each time.
    for (const char *dpi : {"50", "3000"}) {
        props.dpiEdit()->setText(QString::fromLatin1(dpi));
        click(&props, QStringLiteral("id1"));
        EXPECT_EQ(refused.size(), dpi[0] == '5' ? 1 : 2);
        EXPECT_TRUE(props.isVisible()) << dpi;
    }
    props.dpiEdit()->setText(QStringLiteral("150"));
    click(&props, QStringLiteral("id1"));
    PDFPROPINFO out;
    // Starts at -1 so that the final 0 shows GetSettings wrote it: the switch became visible but
    // was left off.
    int save = -1;
    props.GetSettings(&out, &save);
    EXPECT_EQ(out.nDpi, 150);
    EXPECT_EQ(out.szSaveFolder, QStringLiteral("/srv/other"));
    EXPECT_EQ(save, 0);
}
