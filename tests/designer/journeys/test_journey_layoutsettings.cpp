// A user changes a sticker sheet from the ribbon's "シールサイズ" on the real
// main window: the dialog is filled, the canvas shows the new labels, Ctrl+Z
// asks the sheet's question and gives the form back as it was. Then the
// ribbon's "パンチ穴を表示" opens the settings sheet on its paper display
// page, where the rulers are made to count from the paper's edge.

#include "tests/designer/journeys/journey.h"

#include "designer/app/initialparamsheet.h"
#include "designer/view/layoutdialogs.h"
#include "designer/view/settingfield.h"
#include "tests/support/editundo.h"
#include "ui/run/stickerdialogs.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// A form of one static titled `title`, saved as <title>.qvf in `dir`.
QString titleForm(const QTemporaryDir &dir, const QString &title)
{
    const QString form = QDir(dir.path()).filePath(title + QStringLiteral(".qvf"));
    const bool written = WriteFormText(
        form, FormHead() + QStringLiteral("@Static\n\"%1\",100,-100,900,-200,0,0,0,0,1,0,4,0\n")
                               .arg(title));
    return written ? form : QString();
}

TEST(JourneyLayoutSettings, StickerSheetFromTheRibbonUndoneWithCtrlZ)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("住所ラベル.qvf"));
    ASSERT_TRUE(WriteFormText(form, FormHead()
                                        + QStringLiteral("@SeetType\n2,5,9000,5000,1000,1000,0\n\n"
                                                         "@Text\n\"Name\",150,-150,800,-250,0,0,0,0,0,0,-1,0\n")));
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("シールタイプ設定")) ? QMessageBox::Yes
                                                                       : QMessageBox::No;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);
    const FormDocument &doc = d.engine().m_doc;
    const QString before = testsupport::FormTextOf(d.engine());
    const QImage canvasBefore = d.view->viewport()->grab().toImage();

    // シールサイズ: three columns of four labels, column by column.
    modals.work = [](QDialog &dialog) {
        auto *sheet = dynamic_cast<rundialogs::CSeelTypePropDlg *>(&dialog);
        if (!sheet)
            return false;
        // The direction first: choosing it shows the dialog's values again.
        sheet->directionRadio(1)->click();
        sheet->edit(rundialogs::StickerTypeLogic::Columns)->setText(QStringLiteral("3"));
        sheet->edit(rundialogs::StickerTypeLogic::Rows)->setText(QStringLiteral("4"));
        sheet->edit(rundialogs::StickerTypeLogic::Width)->setText(QStringLiteral("6000"));
        sheet->accept();
        return true;
    };
    QAction *sticker = RibbonAction(d, 32822);
    ASSERT_NE(sticker, nullptr);
    ASSERT_TRUE(sticker->isEnabled());
    sticker->trigger();
    modals.work = nullptr;
    EXPECT_EQ(modals.seen.back().title, QStringLiteral("ｼｰﾙﾀｲﾌﾟ設定"));
    EXPECT_EQ(doc.layout.m_nStickerCols, 3);
    EXPECT_EQ(doc.layout.m_nStickerRows, 4);
    EXPECT_EQ(doc.layout.m_nStickerWidth, 6000);
    EXPECT_EQ(doc.layout.m_nStickerOrder, 1);
    EXPECT_TRUE(ShowsChanged(d));
    d.view->viewport()->repaint();
    EXPECT_NE(d.view->viewport()->grab().toImage(), canvasBefore);

    // Ctrl+Z: the sheet's question, then the form as it was.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(modals.lastText(),
              QStringLiteral("シールタイプ設定でセットしたデータをUNDOで戻してよいですか？"));
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
    EXPECT_EQ(doc.layout.m_nStickerCols, 2);
    d.view->viewport()->repaint();
    EXPECT_EQ(d.view->viewport()->grab().toImage(), canvasBefore);
}

TEST(JourneyLayoutSettings, SettingsSheetOnItsPaperDisplayPage)
{
    QTemporaryDir dir;
    const QString form = titleForm(dir, QStringLiteral("納品書"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    ASSERT_FALSE(d.view->rulerOriginOn());
    QString page;
    modals.work = [&page](QDialog &dialog) {
        auto *sheet = dynamic_cast<designer::CInitialParamPropSheet *>(&dialog);
        if (!sheet)
            return false;
        page = sheet->tabs()->tabText(sheet->tabs()->currentIndex());
        sheet->fieldWidget(1168)->button(1168)->click();
        sheet->accept();
        return true;
    };
    QAction *holes = RibbonAction(d, 9041);
    ASSERT_NE(holes, nullptr);
    holes->trigger();
    EXPECT_EQ(modals.seen.back().title, QStringLiteral("環境設定"));
    EXPECT_EQ(page, QStringLiteral("作成時の用紙表示"));
    EXPECT_EQ(d.view->viewSettings().rulersFromPaperEdge, 1);
    EXPECT_TRUE(d.view->rulerOriginOn());
    // The view's display settings are no change of the form.
    EXPECT_FALSE(d.app->document()->isModified());
    // The view keeps its settings file as it goes: later journeys start
    // from the standard settings.
    d.view->setViewSettings(designer::ViewSettings{});
}

TEST(JourneyLayoutSettings, LogoTextSavedWithTheForm)
{
    QTemporaryDir dir;
    const QString form = titleForm(dir, QStringLiteral("請求書"));
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    {
        Designer d(form);
        ASSERT_TRUE(d.started);
        modals.work = [](QDialog &dialog) {
            auto *logo = dynamic_cast<designer::COemLogoPropDlg *>(&dialog);
            if (!logo)
                return false;
            logo->radio(1)->click();
            logo->formatEdit()->setText(QStringLiteral("Acme 帳票"));
            logo->accept();
            return true;
        };
        QAction *action = RibbonAction(d, 7004);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(modals.seen.back().title, QStringLiteral("タヴリンロゴ"));
        EXPECT_TRUE(d.app->document()->isModified());
        d.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.app->document()->isModified());
    }
    // The control's window shows a text logo as its Info button.
    CShowCtrl back;
    ASSERT_EQ(back.OpenForm(nullptr, form), 1);
    EXPECT_EQ(back.m_doc.underlay.m_nOemLogoMode, 1);
    EXPECT_EQ(back.m_doc.underlay.m_strOemLogo, QStringLiteral("Acme 帳票"));
}

} // namespace
