// A user inserts table columns from the canvas menu's "列の挿入": the
// dialog "列挿入" is worked with keys and clicks; Esc first leaves the table
// as it was, then three columns at the first place go in as one step, which
// one Ctrl+Z takes back; the grid below is left alone. A column moved with
// "列の移動" takes its title along, and one Ctrl+Z puts it back.

#include "tests/designer/journeys/journey.h"

#include "engine/grid/gridobj.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "ui/table/columndialogs.h"

#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// A table of four detail columns at the top, a grid of three columns below.
QString TableAndGridForm()
{
    return FormHead()
           + QStringLiteral("@Table\n"
                            "!\"colmCnt\",4\n!\"TytlcolmCnt\",4\n!\"WIDTH\",25\n"
                            "!\"txt\",\"品番\",\"品名\",\"数量\",\"金額\"\n"
                            "!\"len\",8,12,6,10\n!\"tytllen\",8,12,6,10\n"
                            "!\"Keisendot\",3\n!\"GYODOT\",1\n!\"pnt\",200,-300\n"
                            "!\"endline\",1000\n!\"nextpnt\",200,-100\n!\"nextendline\",1200\n"
                            "!\"TytlHi\",80\n!\"TytlKeisendot\",2\n\n"
                            "@Grid\n"
                            "!\"Tag\",\"明細\"\n!\"WIDTH\",20\n!\"colmCnt\",3\n"
                            "!\"txt\",\"品名\",\"数量\",\"単価\"\n!\"len\",16,6,8\n"
                            "!\"Keisendot\",3\n!\"GYODOT\",1\n!\"pnt\",300,-1400\n!\"Rows\",3\n"
                            "!\"TytlHi\",65\n\n");
}

TEST(Journey, TableColumnsInsertedThroughTheInsertDialog)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("columns.qvf"));
    ASSERT_TRUE(WriteFormText(form, TableAndGridForm()));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    auto *table = dynamic_cast<CTblPrtObj *>(d.engine().m_doc.m_pTable);
    CGridObj *grid = nullptr;
    for (CDrawObj *object : d.objects())
        if (auto *g = dynamic_cast<CGridObj *>(object))
            grid = g;
    ASSERT_NE(table, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(table->s.colmCnt, 4);
    ASSERT_EQ(grid->d.colmCnt, 3);

    // Into the table's detail.
    d.click(260, -500);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{table});
    const int steps = d.engine().UndoList().step;
    const QString before = testsupport::FormTextOf(d.engine());
    d.app->document()->SetModifiedFlag(false);

    // Esc on the dialog: nothing is inserted and nothing recorded.
    QString title;
    modals.work = [&](QDialog &dialog) {
        if (!dynamic_cast<CInsColmDlg *>(&dialog))
            return false;
        title = dialog.windowTitle();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return true;
    };
    ASSERT_TRUE(CanvasMenuCommand(d, 260, -500, 152));
    EXPECT_EQ(title, QStringLiteral("列挿入"));
    EXPECT_EQ(d.engine().UndoList().step, steps);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
    EXPECT_FALSE(d.app->document()->isModified());

    // Three columns at 1: typed place, the count raised by its arrow key
    // twice, Enter for OK.
    int proposed = 0;
    modals.work = [&](QDialog &dialog) {
        auto *insert = dynamic_cast<CInsColmDlg *>(&dialog);
        if (!insert)
            return false;
        proposed = insert->positionSpin()->value();
        insert->positionSpin()->setFocus();
        insert->positionSpin()->selectAll();
        QTest::keyClicks(insert->positionSpin(), QStringLiteral("1"));
        QTest::keyClick(insert->countSpin(), Qt::Key_Up);
        QTest::keyClick(insert->countSpin(), Qt::Key_Up);
        QTest::keyClick(insert->countSpin(), Qt::Key_Return);
        return insert->result() == QDialog::Accepted;
    };
    ASSERT_TRUE(CanvasMenuCommand(d, 260, -500, 152));
    modals.work = nullptr;
    EXPECT_EQ(proposed, 1) << "no column picked: the first place";
    EXPECT_EQ(table->s.colmCnt, 7);
    EXPECT_EQ(grid->d.colmCnt, 3);
    EXPECT_EQ(table->s.titleTexts[3], QStringLiteral("品番")) << "the old first column is fourth";
    EXPECT_EQ(d.engine().UndoList().step, steps + 1);
    EXPECT_TRUE(d.app->document()->isModified());

    // One Ctrl+Z takes them back.
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table->s.colmCnt, 4);
    EXPECT_EQ(grid->d.colmCnt, 3);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
}

TEST(Journey, TableColumnMovedWithItsTitle)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("columns.qvf"));
    ASSERT_TRUE(WriteFormText(form, TableAndGridForm()));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    auto *table = dynamic_cast<CTblPrtObj *>(d.engine().m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    d.click(260, -500);
    ASSERT_EQ(d.selection(), std::vector<CDrawObj *>{table});
    const QString before = testsupport::FormTextOf(d.engine());

    // 品番, the first column, to the third place: typed, then Enter.
    QString title;
    modals.work = [&](QDialog &dialog) {
        auto *move = dynamic_cast<CRemoveColm *>(&dialog);
        if (!move)
            return false;
        title = dialog.windowTitle();
        move->sourceSpin()->setFocus();
        move->sourceSpin()->selectAll();
        QTest::keyClicks(move->sourceSpin(), QStringLiteral("1"));
        move->destinationSpin()->setFocus();
        move->destinationSpin()->selectAll();
        QTest::keyClicks(move->destinationSpin(), QStringLiteral("3"));
        QTest::keyClick(move->destinationSpin(), Qt::Key_Return);
        return move->result() == QDialog::Accepted;
    };
    ASSERT_TRUE(CanvasMenuCommand(d, 260, -500, 32945));
    modals.work = nullptr;
    EXPECT_EQ(title, QStringLiteral("列移動"));
    const QString after = testsupport::FormTextOf(d.engine());
    EXPECT_TRUE(after.contains(QStringLiteral("!\"txt\",\"品名\",\"数量\",\"品番\",\"金額\"")))
        << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("!\"len\",12,6,8,10"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("!\"tytllen\",12,6,8,10"))) << after.toStdString();
    EXPECT_TRUE(d.app->document()->isModified());

    // One Ctrl+Z puts it back.
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
}

} // namespace
