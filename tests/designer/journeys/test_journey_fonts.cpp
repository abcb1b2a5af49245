// A user edits the font palette of a form on the designer's main window:
// the palette dialog from the ribbon adds a font and deletes another, one
// Undo puts the palette back, the font is added again, a static caption is
// turned into a text field, the fonts' sizes are shown as the captions
// through "フォントの設定を一覧したい", and the saved form is read back with both.

#include "tests/designer/journeys/journey.h"

#include "designer/app/kqeditordoc.h"
#include "designer/props/captionchooser.h"
#include "designer/props/fontpalette.h"
#include "designer/view/commandids.h"
#include "engine/edit/formeditor.h"
#include "platform/dc/gdiobjects.h"
#include "platform/fontsubst.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace journey;

QStringList PaletteLabels(CShowCtrl &engine)
{
    QStringList labels;
    for (int i = 0; i < engine.FontCount(); ++i)
        labels << FormEditor::FontLabel(engine.FontAt(i));
    return labels;
}

TEST(Journey, FontPaletteEditedUndoneAndAStaticTurnedIntoAField)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("fonts.qvf"));
    ASSERT_TRUE(WriteFormText(form, QStringLiteral(
        "@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
        "@Font\n\"ＭＳ ゴシック\",10.5,P\n\"ＭＳ 明朝\",12,P\n\n"
        "@Static\n\"御見積書\",200,-200,900,-320,0,0,0,0,1,0,4,0\n")));
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    designer::SetFontPicker(
        [](QWidget *) { return std::optional<designer::PickedFont>({QStringLiteral("IPAGothic"), 14}); });
    Designer d(form);
    ASSERT_TRUE(d.started);
    const QStringList before = PaletteLabels(d.engine());
    ASSERT_EQ(before.size(), 2);

    // The ribbon's "フォントリスト編集": add IPAGothic 14 pt, delete the
    // unused 12 pt font (the static uses the 10.5 pt one).
    QString title;
    QStringList shownRows;
    auto workPalette = [&](bool remove) {
        return [&, remove](QDialog &dialog) {
            auto *palette = dynamic_cast<designer::CFontDlg *>(&dialog);
            if (!palette)
                return false;
            title = dialog.windowTitle();
            palette->confirmDelete = [](const QString &) { return true; };
            dialog.findChild<QPushButton *>(QStringLiteral("add"))->click();
            QTreeWidget *list = palette->List();
            if (remove) {
                list->setCurrentItem(list->topLevelItem(1));
                dialog.findChild<QPushButton *>(QStringLiteral("delete"))->click();
            }
            shownRows.clear();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shownRows << list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(1)
                                 + u' ' + list->topLevelItem(i)->text(2);
            dialog.findChild<QPushButton *>(QStringLiteral("close"))->click();
            return true;
        };
    };
    ASSERT_TRUE(d.frame->action(32802)->isEnabled());
    modals.work = workPalette(true);
    d.command(32802);
    modals.work = nullptr;
    EXPECT_EQ(title, QStringLiteral(u"フォントパレット設定"));
    EXPECT_EQ(shownRows, (QStringList{QStringLiteral(u"01 ＭＳ ゴシック 10"),
                                      QStringLiteral(u"02 IPAGothic 14")}));
    EXPECT_EQ(d.engine().FontCount(), 2);
    EXPECT_TRUE(d.app->document()->isModified());

    // One Undo takes the whole dialog back.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PaletteLabels(d.engine()), before);

    modals.work = workPalette(false);
    d.command(32802);
    modals.work = nullptr;
    EXPECT_EQ(d.engine().FontCount(), 3);

    // The caption becomes a text field the data can fill.
    d.click(500, -260);
    ASSERT_EQ(d.selection().size(), 1u);
    ASSERT_TRUE(d.frame->action(32820)->isEnabled());
    d.command(32820);
    EXPECT_TRUE(d.selection().empty());
    ASSERT_EQ(d.objects().size(), 1u);
    EXPECT_EQ(d.objects().front()->m_nPrintType, kPrintText);
    EXPECT_FALSE(d.frame->action(57643)->isEnabled()) << "the conversion empties the history";
    EXPECT_TRUE(std::any_of(modals.seen.begin(), modals.seen.end(), [](const ModalSeen &s) {
        return s.text == FormEditor::ConvertQuestion();
    }));

    // The help tab's "フォントの設定を一覧したい" (9037) opens the folder
    // pane's caption chooser; the font size becomes every object's caption.
    QString chooserTitle;
    modals.work = [&](QDialog &dialog) {
        auto *chooser = dynamic_cast<CDispPropatyData *>(&dialog);
        if (!chooser)
            return false;
        chooserTitle = dialog.windowTitle();
        chooser->Choice(1)->click();
        dialog.accept();
        return true;
    };
    d.command(9037);
    modals.work = nullptr;
    EXPECT_EQ(chooserTitle, QStringLiteral(u"表示プロパティー"));
    EXPECT_EQ(d.app->document()->propertyDisplay, 1);
    EXPECT_EQ(d.app->document()->displayDataChoice, 5);
    EXPECT_EQ(d.engine().Editor().State().m_nItemLabelOption, 5);
    EXPECT_EQ(d.engine().Editor().State().m_nItemLabelMode, 1);

    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    designer::SetFontPicker(nullptr);
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    EXPECT_EQ(back.FontCount(), 3);
    EXPECT_EQ(QString::fromUtf16(back.FontAt(2)->description().lfFaceName),
              QStringLiteral("IPAGothic"));
    const auto *field = dynamic_cast<const CStrPrntObj *>(back.FormObjects().pointers().front());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_data.m_strTag, QStringLiteral("Text1"));
}

// The windows' own texts, Latin and Japanese alike, in the dialog face the
// designer's dialogs are laid out in ("MS UI Gothic" 9 points, installed as
// IPAPGothic): the status bar's panes, the menus and the dialogs the ribbon
// opens, none of them falling back to a second face for its Japanese.
TEST(Journey, WindowsAndDialogsDrawInTheDialogFace)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("face.qvf"));
    ASSERT_TRUE(WriteFormText(form, QStringLiteral(
        "@EditorVer\n8.0.0\n\n@PaperSize\nA4,0,2970,2100\n\n"
        "@Font\n\"ＭＳ ゴシック\",10.5,P\n")));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    const QString face = platform::substituteFontFamily(QStringLiteral("MS UI Gothic"));
    ASSERT_EQ(face, QStringLiteral("IPAPGothic"));
    auto expectFace = [&](const QWidget *w, const char *what) {
        ASSERT_NE(w, nullptr) << what;
        const QFontInfo shown(w->font());
        EXPECT_EQ(shown.family(), face) << what;
        EXPECT_EQ(shown.pointSize(), 9) << what;
        // Every character of a Japanese caption is the face's own.
        const QFontMetrics metrics(w->font());
        for (const QChar c : QStringLiteral(u"データ別番号　項目１（Ｑ＆Ａ）"))
            EXPECT_TRUE(metrics.inFont(c)) << what << " " << QString(c).toStdString();
    };
    expectFace(d.frame->menuBar(), "menu bar");
    expectFace(d.frame->statusBar()->findChild<QLabel *>(QStringLiteral("pane%1").arg(
                   designer::cmd::kPaneDataNumber)),
               "status pane");
    QString title;
    modals.work = [&](QDialog &dialog) {
        title = dialog.windowTitle();
        expectFace(&dialog, "palette dialog");
        expectFace(dialog.findChild<QPushButton *>(QStringLiteral("close")), "its button");
        dialog.reject();
        return true;
    };
    ASSERT_TRUE(d.frame->action(32802)->isEnabled());
    d.command(32802);
    modals.work = nullptr;
    EXPECT_EQ(title, QStringLiteral(u"フォントパレット設定"));
}

} // namespace
