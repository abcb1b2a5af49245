// Users' tasks on the designer's main window with a table: click into the
// table's title, see its line width in the ribbon, rename two headings in
// place, take the second back with Ctrl+Z; move the table and drag a column
// boundary; insert, move and delete columns from the table's menu through
// their dialogs; save, and read the saved file back with formtool.

#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/ribbon.h"
#include "designer/view/inplaceedit.h"
#include "designer/view/kqeditorview.h"
#include "ui/table/columndialogs.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/formtoolrun.h"
#include "tests/support/gui.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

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
    // A press, moves in a few steps as a hand makes them, and the release.
    void drag(QPoint from, QPoint to)
    {
        mouse(QEvent::MouseButtonPress, from);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / 4);
        mouse(QEvent::MouseButtonRelease, to);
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

    // Opens the table's menu at `at`, picks command `id` in it and works the
    // dialog it opens as `work` says (false: Cancel). True when the command
    // was there and enabled.
    bool tableMenuCommand(QPoint at, int id, const std::function<bool(QDialog &)> &work)
    {
        bool found = false;
        view()->showContextMenu = [&](QMenu &menu) {
            for (QAction *action : menu.actions()) {
                if (action->data().toInt() != id || !action->isEnabled())
                    continue;
                found = true;
                QTimer timer;
                timer.setInterval(5);
                QObject::connect(&timer, &QTimer::timeout, [&] {
                    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    if (!dialog)
                        return;
                    timer.stop();
                    if (work(*dialog))
                        dialog->accept();
                    else
                        dialog->reject();
                });
                timer.start();
                action->trigger();
                return;
            }
        };
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view()->viewport(), &event);
        view()->showContextMenu = nullptr;
        return found;
    }
    static void typeInto(QSpinBox *spin, int value)
    {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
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

TEST(Journey, DragTheTableThenAColumnBoundaryUndoEach)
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
    const POINT origin = table->s.pnt;
    const int p = table->m_nCharPitch;
    ASSERT_GT(p, 0);

    // The table is taken in its detail area and moved 10 mm right: one step.
    const QPoint inside = j.view()->formToClient(QPoint(frame.left + 60, frame.top - 200));
    QTest::mouseClick(j.view()->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
    ASSERT_EQ(j.doc.engine().Editor().Selection().size(), 1u);
    const int steps = j.doc.engine().UndoList().step;
    const QPoint right = j.view()->formToClient(QPoint(frame.left + 160, frame.top - 200));
    j.drag(inside, right);
    j.view()->renderViewport();
    EXPECT_NEAR(table->s.pnt.x - origin.x, 100, 5);
    EXPECT_EQ(table->s.pnt.y, origin.y);
    EXPECT_EQ(j.doc.engine().UndoList().step, steps + 1);

    // The boundary after the first detail column is dragged three cells to
    // the right: the column and the title and summary over it widen, one step.
    const std::array<int, 3> len{table->s.len[0], table->s.len[1], table->s.len[2]};
    const int title = table->s.tytllen[0];
    const int summary = table->s.BottomLen[0];
    const POINT handle = table->HandlePoint(13);
    const QPoint grip = j.view()->formToClient(QPoint(handle.x, handle.y));
    // Dropped half a cell on, as a hand drops it: screen pixels are coarser than form units.
    const QPoint moved = j.view()->formToClient(QPoint(handle.x + 3 * p + p / 2, handle.y));
    j.drag(grip, moved);
    j.view()->renderViewport();
    EXPECT_EQ(table->s.len[0], len[0] + 3);
    EXPECT_EQ(table->s.len[1], len[1]);
    EXPECT_EQ(table->s.tytllen[0], title + 3);
    EXPECT_EQ(table->s.BottomLen[0], summary + 3);
    EXPECT_EQ(j.doc.engine().UndoList().step, steps + 2);

    // Ctrl+Z takes back the boundary, then the move.
    QTest::keyClick(j.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->s.len[0], len[0]);
    EXPECT_EQ(table->s.tytllen[0], title);
    EXPECT_NEAR(table->s.pnt.x - origin.x, 100, 5);
    QTest::keyClick(j.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->s.pnt.x, origin.x);
    EXPECT_EQ(table->s.len[0], len[0]);
}

TEST(Journey, InsertMoveAndDeleteTableColumnsFromTheTableMenu)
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
    const QPoint inside = j.view()->formToClient(QPoint(frame.left + 60, frame.top - 200));
    QTest::mouseClick(j.view()->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
    ASSERT_EQ(j.doc.engine().Editor().Selection().size(), 1u);
    const int steps = j.doc.engine().UndoList().step;

    // "列の挿入": two columns before the second; one step, and Ctrl+Z.
    ASSERT_TRUE(j.tableMenuCommand(inside, 152, [](QDialog &dialog) {
        auto *insert = dynamic_cast<CInsColmDlg *>(&dialog);
        if (!insert)
            return false;
        Journey::typeInto(insert->positionSpin(), 2);
        Journey::typeInto(insert->countSpin(), 2);
        return true;
    }));
    EXPECT_EQ(table->s.colmCnt, 5);
    EXPECT_EQ(table->s.len[1], 10);
    EXPECT_EQ(table->s.len[3], 24);
    EXPECT_EQ(j.doc.engine().UndoList().step, steps + 1);
    QTest::keyClick(j.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->s.colmCnt, 3);
    EXPECT_EQ(table->s.len[1], 24);

    // "タイトル列の挿入": a narrow title column before the second takes its
    // two cells from it; Ctrl+Z gives the title row back.
    ASSERT_TRUE(j.tableMenuCommand(inside, 157, [](QDialog &dialog) {
        auto *insert = dynamic_cast<CInsColmDlg *>(&dialog);
        if (!insert)
            return false;
        Journey::typeInto(insert->positionSpin(), 2);
        Journey::typeInto(insert->countSpin(), 1);
        return true;
    }));
    EXPECT_EQ(table->s.TytlcolmCnt, 4);
    EXPECT_EQ(table->s.tytllen[1], 1);
    EXPECT_EQ(table->s.tytllen[2], 22);
    EXPECT_EQ(table->s.colmCnt, 3) << "the detail columns stay";
    QTest::keyClick(j.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->s.TytlcolmCnt, 3);
    EXPECT_EQ(table->s.tytllen[1], 24);

    // "タイトル列の削除": the third title goes, and comes back with Ctrl+Z.
    ASSERT_TRUE(j.tableMenuCommand(inside, 158, [](QDialog &dialog) {
        auto *remove = dynamic_cast<CDelColmDlg *>(&dialog);
        if (!remove)
            return false;
        Journey::typeInto(remove->columnSpin(), 3);
        return true;
    }));
    EXPECT_EQ(table->s.TytlcolmCnt, 2);
    QTest::keyClick(j.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->s.TytlcolmCnt, 3);
    ASSERT_GE(table->s.titleTexts.size(), 3u);
    EXPECT_EQ(table->s.titleTexts[2], QStringLiteral("数量"));

    // "列の移動": the first column to the end.
    ASSERT_TRUE(j.tableMenuCommand(inside, 32945, [](QDialog &dialog) {
        auto *move = dynamic_cast<CRemoveColm *>(&dialog);
        if (!move)
            return false;
        Journey::typeInto(move->sourceSpin(), 1);
        Journey::typeInto(move->destinationSpin(), 3);
        return true;
    }));
    EXPECT_EQ(table->s.len[0], 24);
    EXPECT_EQ(table->s.len[1], 6);
    EXPECT_EQ(table->s.len[2], 8);

    // "列の削除": the second column.
    ASSERT_TRUE(j.tableMenuCommand(inside, 153, [](QDialog &dialog) {
        auto *remove = dynamic_cast<CDelColmDlg *>(&dialog);
        if (!remove)
            return false;
        Journey::typeInto(remove->columnSpin(), 2);
        return true;
    }));
    EXPECT_EQ(table->s.colmCnt, 2);

    // Saved and read back: the two columns left, in their new order.
    const QString saved = j.dir.filePath(QStringLiteral("saved.qvf"));
    ASSERT_TRUE(j.doc.OnSaveDocument(saved)) << j.doc.saveError().toStdString();
    const QString text = j.dir.filePath(QStringLiteral("saved.txt"));
    const testsupport::FormtoolRun run =
        testsupport::RunFormtool({QStringLiteral("unpack"), saved, text});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString form = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(form.contains(QStringLiteral("!\"colmCnt\",2"))) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("!\"len\",24,8"))) << form.toStdString();
}

} // namespace
