// A user edits the ladder groups of a ladder form from the ribbon's
// "ラダーグループ": a group chosen in the list, a tag of the detail rows put
// into its break tags from the tag list, the page break switched on; Ctrl+Z
// asks the groups' question and gives the form back. The ribbon's ladder
// display parts show the detail only and then everything again. A group
// appended, saved and read back.

#include "tests/designer/journeys/journey.h"

#include "engine/model/formdocument.h"
#include "engine/model/formrecords.h"
#include "tests/support/editundo.h"
#include "ui/run/grheaddialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

void clickRow(QTreeWidget *list, int row)
{
    ASSERT_LT(row, list->topLevelItemCount());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(row)).center());
}

void clickOk(QDialog &dialog)
{
    auto *box = dialog.findChild<QDialogButtonBox *>();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == QStringLiteral("OK"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

TEST(JourneyLadderGroups, GroupsFromTheRibbonUndoneAndDisplayParts)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("見積書グループ.qvf"));
    ASSERT_TRUE(WriteFormText(
        form, FormHead()
                  + QStringLiteral("@LadderType\n0,21000,-3000,-6000,-26000,-25000,-27000,-4000,1500\n\n"
                                   "@LadderGroup\n500,300,1,0,1,:Dept\n200,0,0,1,0\n\n"
                                   "@Text\n\"Dept\",100,-100,600,-200,0,0,0,0,0,0,4,0\n"
                                   "\"Section\",100,-700,600,-800,0,0,0,0,0,0,4,0\n")));
    ModalWatcher modals;
    modals.answer = [](const QMessageBox &box) {
        return box.text().contains(QStringLiteral("ラダーグループ設定")) ? QMessageBox::Yes
                                                                         : QMessageBox::No;
    };
    Designer d(form);
    ASSERT_TRUE(d.started);
    const FormDocument &doc = d.engine().m_doc;
    ASSERT_EQ(doc.layout.m_ladderGroups.size(), 2u);
    const QString before = testsupport::FormTextOf(d.engine());
    d.view->viewport()->repaint();
    const QImage canvasBefore = d.view->viewport()->grab().toImage();

    // ラダーグループ: the second group breaks on the detail's "Section" and
    // starts a page after each break.
    QStringList listed;
    modals.work = [&listed](QDialog &dialog) {
        auto *groups = dynamic_cast<rundialogs::CGrHeadPropDlg *>(&dialog);
        if (!groups)
            return false;
        clickRow(groups->groupList(), 1);
        clickRow(groups->kindList(), 0);  // "Text": the detail's text fields
        for (int i = 0; i < groups->tagList()->topLevelItemCount(); ++i)
            listed << groups->tagList()->topLevelItem(i)->text(0);
        clickRow(groups->tagList(), 0);
        QTest::mouseClick(groups->button(rundialogs::GrHeadState::PasteTag), Qt::LeftButton);
        QCheckBox *pageBreak = groups->box(rundialogs::GrHeadState::PageBreak);
        QTest::mouseClick(pageBreak, Qt::LeftButton, {}, QPoint(8, pageBreak->height() / 2));
        clickOk(dialog);
        return true;
    };
    QAction *groupsCommand = RibbonAction(d, 7001);
    ASSERT_NE(groupsCommand, nullptr);
    ASSERT_TRUE(groupsCommand->isEnabled());
    groupsCommand->trigger();
    modals.work = nullptr;
    EXPECT_EQ(modals.seen.back().title, QStringLiteral("ラダーグループヘッダ・フッダプロパティ"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("Section")});
    const CRaderGroup &second = *doc.layout.m_ladderGroups[1];
    EXPECT_EQ(second.m_nBreakTagCount, 1);
    EXPECT_EQ(second.m_strBreakTags[0], QStringLiteral("Section"));
    EXPECT_EQ(second.m_bPageBreak, 1);
    EXPECT_TRUE(d.app->document()->isModified());

    // Ctrl+Z: the groups' question, then the form as it was.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(modals.lastText().contains(QStringLiteral("ラダーグループ設定")))
        << qPrintable(modals.lastText());
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);

    // The detail only: the header's text is not drawn; all parts: as before.
    QAction *headers = RibbonAction(d, 32804);
    QAction *all = RibbonAction(d, 32805);
    ASSERT_NE(headers, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isChecked());
    headers->trigger();
    EXPECT_TRUE(headers->isChecked());
    EXPECT_FALSE(all->isChecked());
    d.view->viewport()->repaint();
    EXPECT_NE(d.view->viewport()->grab().toImage(), canvasBefore);
    all->trigger();
    EXPECT_TRUE(all->isChecked());
    d.view->viewport()->repaint();
    EXPECT_EQ(d.view->viewport()->grab().toImage(), canvasBefore);

    // A group appended, saved and read back.
    modals.work = [](QDialog &dialog) {
        auto *groups = dynamic_cast<rundialogs::CGrHeadPropDlg *>(&dialog);
        if (!groups)
            return false;
        QTest::mouseClick(groups->button(rundialogs::GrHeadState::Append), Qt::LeftButton);
        clickOk(dialog);
        return true;
    };
    groupsCommand->trigger();
    modals.work = nullptr;
    EXPECT_EQ(doc.layout.m_ladderGroups.size(), 3u);
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    EXPECT_EQ(back.m_doc.layout.m_ladderGroups.size(), 3u);
}

} // namespace
