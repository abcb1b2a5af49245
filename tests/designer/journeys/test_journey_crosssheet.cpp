// A user double-clicks the cross table, gives it two title rows on the
// cross settings page, sees them on the canvas and takes them back with one
// Ctrl+Z; then draws a sub cross table and cancels its CSV choice, which
// leaves no second table behind.

#include "tests/designer/journeys/journey.h"

#include "designer/app/colourbuttons.h"
#include "designer/app/ribbon.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/proppage.h"
#include "engine/crosstable/crossobj.h"
#include "tests/support/editundo.h"

#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace journey;

// The form's distributor skips two heading lines, room for two title rows.
QString crossForm(const QTemporaryDir &dir)
{
    const QString form = CopyFormFixture(dir, QStringLiteral("crosstable/cross.qvf"));
    QFile f(form);
    if (form.isEmpty() || !f.open(QIODevice::ReadWrite))
        return QString();
    QByteArray bytes = f.readAll();
    bytes.replace("\nS1\r\n", "\nS2\r\n").replace("\nS1\n", "\nS2\n");
    f.resize(0);
    f.write(bytes);
    return form;
}

TEST(Journey, CrossTableTitleRowsSetOnTheSheetAndUndone)
{
    QTemporaryDir dir;
    const QString form = crossForm(dir);
    ASSERT_FALSE(form.isEmpty());
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CClossTblObj *cross = d.engine().FormCrossTable(0);
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(cross->s.TitleRows, 1);
    const QString before = testsupport::FormTextOf(d.engine());
    // Selected first, so that the pictures compared carry the same marks.
    const POINT at = cross->s.pnt;
    d.click(at.x + 100, at.y - cross->s.TytlHi - 100);
    QApplication::processEvents();
    const QImage oneRow = d.view->viewport()->grab().toImage();

    QString pageShown;
    bool accepted = false;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        pageShown = sheet->ActivePage()->Caption();
        auto *rows = sheet->ActivePage()->findChild<QSpinBox *>(QStringLiteral("1405"));
        rows->setFocus();
        QTest::keyClick(rows, Qt::Key_Up);
        accepted = sheet->PressOk();
        return true;
    };
    d.doubleClick(at.x + 100, at.y - cross->s.TytlHi - 100);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(ShowsChanged(d));
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("クロステーブルプロパティ"));
    EXPECT_EQ(pageShown, QStringLiteral("クロス設定"));
    EXPECT_EQ(cross->s.TitleRows, 2);
    // The canvas draws the second title row.
    QApplication::processEvents();
    const QImage twoRows = d.view->viewport()->grab().toImage();
    EXPECT_NE(twoRows, oneRow);
    if (qEnvironmentVariableIsSet("NORVALE_GRAB_DIR")) {
        oneRow.save(qEnvironmentVariable("NORVALE_GRAB_DIR") + QStringLiteral("/cross-one.png"));
        twoRows.save(qEnvironmentVariable("NORVALE_GRAB_DIR") + QStringLiteral("/cross-two.png"));
    }

    // One Ctrl+Z asks once and gives the title row back.
    modals.seen.clear();
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen.front().text.endsWith(
        QStringLiteral("プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？")));
    EXPECT_EQ(cross->s.TitleRows, 1);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
    QApplication::processEvents();
    const QImage undone = d.view->viewport()->grab().toImage();
    if (qEnvironmentVariableIsSet("NORVALE_GRAB_DIR"))
        undone.save(qEnvironmentVariable("NORVALE_GRAB_DIR") + QStringLiteral("/cross-undone.png"));
    EXPECT_NE(undone, twoRows);

    // A sub cross table drawn and its CSV choice cancelled: nothing stays.
    modals.seen.clear();
    const size_t objects = d.objects().size();
    d.command(32866);
    d.click(at.x, at.y - 1400);
    QApplication::processEvents();
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().title, QStringLiteral("サブ＿クロス集計CSVファイル選択"));
    EXPECT_EQ(d.engine().FormCrossTable(1), nullptr);
    EXPECT_EQ(d.objects().size(), objects);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);
}

// A user clicks the cross table's detail area, makes it bold from the
// ribbon and sees the canvas change; Ctrl+Z gives the form back. Then the
// corner page of the sheet rounds its frame, written to the form.
// The designer on the cross form, its cross table and its form text.
struct CrossDesigner {
    QTemporaryDir dir;
    QString form = crossForm(dir);
    ModalWatcher modals;
    Designer d{form};
    CClossTblObj *cross = d.engine().FormCrossTable(0);
    QString before = testsupport::FormTextOf(d.engine());
    bool ready() const { return !form.isEmpty() && d.started && cross; }
    // A click on the detail area, below the title band, or on the title
    // band: the table and that area are picked.
    void clickDetail() { clickBelowTop(cross->s.TytlHi + 60); }
    void clickTitle() { clickBelowTop(cross->s.TytlHi / 2); }
    void clickBelowTop(int depth)
    {
        const POINT at = cross->s.pnt;
        d.click(at.x + 100, at.y - depth);
        QApplication::processEvents();
    }
    // The canvas as shown, kept as `name` in NORVALE_GRAB_DIR when it is set.
    QImage shot(const QString &name) const
    {
        const QImage image = d.view->viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("NORVALE_GRAB_DIR") && !name.isEmpty())
            image.save(qEnvironmentVariable("NORVALE_GRAB_DIR") + u'/' + name);
        return image;
    }
    // Ctrl+Z, answering yes to a question on the way.
    void undo()
    {
        modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
        d.key(Qt::Key_Z, Qt::ControlModifier);
    }
};

TEST(Journey, CrossTableDetailMadeBoldFromTheRibbonAndUndone)
{
    CrossDesigner j;
    ASSERT_FALSE(j.form.isEmpty());
    ASSERT_TRUE(j.d.started);
    ASSERT_NE(j.cross, nullptr);
    Designer &d = j.d;
    ModalWatcher &modals = j.modals;
    CClossTblObj *cross = j.cross;
    const QString &before = j.before;
    const POINT at = cross->s.pnt;
    // The detail area, below the title band.
    d.click(at.x + 100, at.y - cross->s.TytlHi - 60);
    QApplication::processEvents();
    ASSERT_EQ(cross->m_nLinkKind, 1);
    ASSERT_EQ(cross->m_nLinkRelation, 3);
    const QImage plain = d.view->viewport()->grab().toImage();
    d.command(32811);
    QApplication::processEvents();
    EXPECT_TRUE(CrossBlockText(cross->s).contains(QStringLiteral("!\"FontKazari\",1,1,1")));
    const QImage bold = d.view->viewport()->grab().toImage();
    EXPECT_NE(bold, plain);
    if (qEnvironmentVariableIsSet("NORVALE_GRAB_DIR"))
        bold.save(qEnvironmentVariable("NORVALE_GRAB_DIR") + QStringLiteral("/cross-bold.png"));
    modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), before);

    // The corner page: a corner size typed and OK.
    bool accepted = false;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet || !sheet->SetActivePageByCode(3))
            return false;
        auto *size = sheet->ActivePage()->findChild<QLineEdit *>();
        if (!size)
            return false;
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("40"));
        QTest::keyClick(size, Qt::Key_Tab);
        accepted = sheet->PressOk();
        return true;
    };
    d.doubleClick(at.x + 100, at.y - cross->s.TytlHi - 60);
    modals.work = nullptr;
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(CrossBlockText(cross->s).contains(QStringLiteral("!\"round\",40")));
}

} // namespace

namespace {

// A user selects the cross table, drags the bottom line of its title band
// down and then the bottom of its first row; the table is drawn with the
// higher title and the wider row pitch. Two Ctrl+Z give the form back.
TEST(Journey, CrossTableTitleBandAndRowPitchDraggedOnTheCanvasAndUndone)
{
    CrossDesigner j;
    ASSERT_TRUE(j.ready());
    Designer &d = j.d;
    CClossTblObj *cross = j.cross;
    j.clickDetail();
    const int title = cross->s.TytlHi;
    const int space = cross->s.SpDot;
    const POINT line = cross->HandlePoint(10);
    ASSERT_NE(line.x, kHiddenHandleX);
    d.drag(line.x, line.y, line.x, line.y - 40);
    QApplication::processEvents();
    EXPECT_EQ(cross->s.TytlHi, title + 40);
    const POINT row = cross->HandlePoint(11);
    ASSERT_NE(row.x, kHiddenHandleX);
    EXPECT_EQ(row.y, line.y - 40 - cross->RowPitch) << "the row handle follows the title";
    d.drag(row.x, row.y, row.x, row.y - 20);
    QApplication::processEvents();
    EXPECT_EQ(cross->s.SpDot, space + 10);
    EXPECT_NE(testsupport::FormTextOf(d.engine()), j.before);
    if (qEnvironmentVariableIsSet("NORVALE_GRAB_DIR")) {
        d.view->viewport()->grab().toImage().save(qEnvironmentVariable("NORVALE_GRAB_DIR")
                                                  + QStringLiteral("/cross-handles.png"));
    }
    j.modals.answer = [](const QMessageBox &) { return QMessageBox::Yes; };
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cross->s.SpDot, space);
    EXPECT_EQ(cross->s.TytlHi, title + 40) << "one step at a time";
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), j.before);
}

// A user selects the square-cornered cross table and drags its corner grip
// in towards the middle: the frame is drawn with four rounded corners of the
// size let go at. One Ctrl+Z gives the form back.
TEST(Journey, CrossTableCornerGripRoundsTheFrameAndIsUndone)
{
    CrossDesigner j;
    ASSERT_TRUE(j.ready());
    Designer &d = j.d;
    CClossTblObj *cross = j.cross;
    ASSERT_EQ(cross->s.round, 0);
    j.clickDetail();
    const RECT frame = cross->NormalRect();
    const POINT grip = cross->HandlePoint(9);
    ASSERT_NE(grip.x, kHiddenHandleX);
    const QImage square = j.shot({});
    d.drag(grip.x, grip.y, grip.x - 40, grip.y - 40);
    QApplication::processEvents();
    // Where the pointer is let go, within a screen pixel each way.
    EXPECT_NEAR(cross->s.round, 2 * (frame.right - (grip.x - 40)), 6);
    EXPECT_EQ(cross->s.roundFlags, 0x0F) << "all four corners rounded";
    EXPECT_TRUE(testsupport::FormTextOf(d.engine())
                    .contains(QStringLiteral("!\"round\",%1,ABCD").arg(cross->s.round)));
    EXPECT_NE(j.shot(QStringLiteral("cross-corner.png")), square)
        << "the frame is drawn with its corners rounded";
    j.undo();
    EXPECT_EQ(cross->s.round, 0);
    EXPECT_EQ(cross->s.roundFlags, 0);
    EXPECT_EQ(testsupport::FormTextOf(d.engine()), j.before);
}

// A user clicks the cross table's title band and picks a fill colour from
// the ribbon: the title band is filled, the detail stays as it was. Ctrl+Z
// gives the form back.
TEST(Journey, CrossTableTitleBandFilledFromTheRibbonAndUndone)
{
    CrossDesigner j;
    ASSERT_TRUE(j.ready());
    j.clickTitle();
    ASSERT_EQ(j.cross->m_nLinkKind * 10 + j.cross->m_nLinkRelation, 12) << "the title band";
    const CrossSettings before = j.cross->s;
    const QImage plain = j.shot({});
    auto *fill = j.d.frame->ribbon()->colourButton(designer::cmd::kFillButton);
    ASSERT_NE(fill, nullptr);
    QAction *green = fill->standardActions()[5];
    green->trigger();
    QApplication::processEvents();
    EXPECT_EQ(j.cross->s.colorY, COLORREF(green->data().toLongLong()));
    EXPECT_EQ(j.cross->s.colorP, before.colorP) << "the detail keeps its fill";
    EXPECT_NE(j.shot(QStringLiteral("cross-fill.png")), plain);
    j.undo();
    EXPECT_EQ(testsupport::FormTextOf(j.d.engine()), j.before);
}

} // namespace
