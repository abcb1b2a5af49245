// A user's task on the designer's main window: open a form with a table,
// click into the table's title, see its line width in the ribbon, rename two
// headings in place, take the second back with Ctrl+Z, save, and read the
// saved file back with formtool.

#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/ribbon.h"
#include "designer/view/inplaceedit.h"
#include "designer/view/kqeditorview.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/gui.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace designer;

struct Journey {
    Journey()
    {
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(1400, 1000);
    }
    CKQEditorView *view() const { return frame->FindDesignView(); }
    CTblPrtObj *table() const { return dynamic_cast<CTblPrtObj *>(doc.engine().m_doc.m_pTable); }
    void mouse(QEvent::Type type, QPoint at)
    {
        QWidget *port = view()->viewport();
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    }
    void doubleClick(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    // Types into the open edit box, replacing its text, and ends with Return.
    bool typeInBox(const QString &text)
    {
        InPlaceEditBox *box = view()->inPlaceEditBox();
        auto *line = box ? qobject_cast<QLineEdit *>(box->editor()) : nullptr;
        if (!line)
            return false;
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    }

    QTemporaryDir dir;
    UserSettings settings;
    CKQEditorDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

TEST(Journey, RenameTableHeadingsInPlaceUndoOneAndSave)
{
    Journey j;
    ASSERT_EQ(testsupport::OpenFormFixture(j.doc.engine(), j.dir, "forms/areas.txt"), 1);
    ASSERT_TRUE(j.view()->OpenDocumentForm(j.dir.filePath(QStringLiteral("fixture.qvf"))));
    j.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.frame.get()));
    j.frame->activateWindow();
    j.view()->renderViewport();
    CTblPrtObj *table = j.table();
    ASSERT_NE(table, nullptr);
    const RECT frame = table->NormalRect();
    ASSERT_GT(frame.right - frame.left, 100) << "the table is drawn as wide as its columns";

    // A click into the first heading selects the table and its title area:
    // the ribbon shows the title's line width.
    const QPoint first = j.view()->formToClient(QPoint(frame.left + 40, frame.top - 20));
    QTest::mouseClick(j.view()->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    ASSERT_EQ(j.doc.engine().Editor().Selection().size(), 1u);
    QComboBox *width = j.frame->ribbon()->combo(130);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->currentText(), QStringLiteral("5"));

    // F2 opens the heading under the click; the new text is one step.
    const int steps = j.doc.engine().UndoList().step;
    QTest::keyClick(j.view(), Qt::Key_F2);
    ASSERT_TRUE(j.typeInBox(QStringLiteral("Code")));
    j.view()->EndInPlaceEdit();
    EXPECT_EQ(table->s.titleTexts[0], QStringLiteral("Code"));
    EXPECT_EQ(j.doc.engine().UndoList().step, steps + 1);

    // A double click on the third heading: another step, taken back with Ctrl+Z.
    const int third = frame.left + (table->s.tytllen[0] + table->s.tytllen[1] + 2)
                                       * table->m_nCharPitch + 40;
    j.doubleClick(j.view()->formToClient(QPoint(third, frame.top - 20)));
    ASSERT_TRUE(j.typeInBox(QStringLiteral("Qty")));
    j.view()->EndInPlaceEdit();
    EXPECT_EQ(table->s.titleTexts[2], QStringLiteral("Qty"));
    EXPECT_EQ(j.doc.engine().UndoList().step, steps + 2);
    QTest::keyClick(j.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->s.titleTexts[2], QStringLiteral("数量"));
    EXPECT_EQ(table->s.titleTexts[0], QStringLiteral("Code"));

    // Saved and read back: the first heading renamed, the third as it was.
    const QString saved = j.dir.filePath(QStringLiteral("saved.qvf"));
    ASSERT_TRUE(j.doc.OnSaveDocument(saved)) << j.doc.saveError().toStdString();
    const QString text = j.dir.filePath(QStringLiteral("saved.txt"));
    const testsupport::FormtoolRun run =
        testsupport::RunFormtool({QStringLiteral("unpack"), saved, text});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString form = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(form.contains(QStringLiteral("\"txt\",\"Code\",\"品名\",\"数量\"")))
        << form.toStdString();
}

} // namespace
