// The table on the canvas: a click inside it selects it and picks the area
// under the pointer; the ribbon's line width follows and changes that area
// in one step; a move is one step; title cells are edited in
// place, Tab stepping from cell to cell, all in one step; the picked area is
// framed dotted.

#include "tests/designer/view/canvasfixture.h"
#include "designer/view/inplaceedit.h"
#include "engine/edit/formeditor.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TableCanvas : testsupport::CanvasFixture {
    TableCanvas() : CanvasFixture("forms/areas.txt", 100) {}
    CTblPrtObj *table() { return dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable); }
    // A form point inside the title, the detail or the summary area.
    QPoint titlePoint(int x) { return client(x, table()->m_rect.top - 20); }
    QPoint detailPoint(int x) { return client(x, table()->m_rect.top - table()->s.TytlHi - 100); }
};

TEST(TableOnCanvas, AClickInsideSelectsTheTableAndPicksItsArea)
{
    TableCanvas f;
    ASSERT_TRUE(f.opened);
    CTblPrtObj *t = f.table();
    ASSERT_NE(t, nullptr);
    // The drawing placed the frame: as wide as the columns, not a strip.
    const RECT r = t->NormalRect();
    EXPECT_GT(r.right - r.left, 300);
    EXPECT_EQ(t->GetTableHandleCount(1), 3);
    f.click(f.detailPoint((r.left + r.right) / 2));
    ASSERT_EQ(f.selection().size(), 1u);
    EXPECT_EQ(f.selection().front(), t);
    EXPECT_EQ(t->m_nLinkRelation, 3);
    EXPECT_EQ(t->m_nLinkKind, 1);
}

TEST(TableOnCanvas, TheTitleAreasLineWidthIsOneStepAndUndone)
{
    TableCanvas f;
    ASSERT_TRUE(f.opened);
    CTblPrtObj *t = f.table();
    ASSERT_NE(t, nullptr);
    const RECT r = t->NormalRect();
    f.click(f.titlePoint(r.left + 40));
    ASSERT_EQ(t->m_nLinkRelation, 2);
    bool enabled = false;
    EXPECT_EQ(f.engine.Editor().SelectionLineValue(1, &enabled), 5);
    EXPECT_EQ(f.engine.Editor().SelectionFont(), f.engine.m_doc.FontAt(0));
    const int steps = f.steps();
    ASSERT_TRUE(f.view.ApplyRibbonProperty(int(PropertyId::LineWidth), 10, nullptr));
    EXPECT_EQ(t->s.TytlKeisendot, 10);
    EXPECT_EQ(t->s.Keisendot, 3);
    EXPECT_EQ(f.steps(), steps + 1);
    QTest::keyClick(&f.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t->s.TytlKeisendot, 5);
}

TEST(TableOnCanvas, AMoveOfTheTableIsOneStep)
{
    TableCanvas f;
    ASSERT_TRUE(f.opened);
    CTblPrtObj *t = f.table();
    ASSERT_NE(t, nullptr);
    const RECT r = t->NormalRect();
    const QPoint from = f.detailPoint(r.left + 200);
    testsupport::UndoRoundTrip trip(f.engine);
    const POINT before = t->s.pnt;
    f.drag(from, from + QPoint(30, 20));
    EXPECT_NE(t->s.pnt.x, before.x);
    EXPECT_LT(t->s.pnt.y, before.y);
    EXPECT_TRUE(trip.Check());
}

TEST(TableOnCanvas, TitleCellsAreEditedInPlaceInOneStep)
{
    TableCanvas f;
    ASSERT_TRUE(f.opened);
    CTblPrtObj *t = f.table();
    ASSERT_NE(t, nullptr);
    const RECT r = t->NormalRect();
    testsupport::UndoRoundTrip trip(f.engine);
    const int steps = f.steps();
    f.doubleClick(f.titlePoint(r.left + 30));
    designer::InPlaceEditBox *box = f.view.inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("品番"));
    EXPECT_EQ(box->maxLength(), 512);
    auto *line = qobject_cast<QLineEdit *>(box->editor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Code"));
    QTest::keyClick(line, Qt::Key_Tab);
    box = f.view.inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("品名"));
    line = qobject_cast<QLineEdit *>(box->editor());
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Name"));
    QTest::keyClick(line, Qt::Key_Return);
    f.view.EndInPlaceEdit();
    EXPECT_EQ(t->s.titleTexts[0], QStringLiteral("Code"));
    EXPECT_EQ(t->s.titleTexts[1], QStringLiteral("Name"));
    EXPECT_EQ(f.steps(), steps + 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(t->s.titleTexts[0], QStringLiteral("品番"));
}

// A table that hides its columns without data, with test data whose NAME
// column is empty: the design view leaves NAME out and QTY's title follows
// CODE's. A double click on the second title drawn edits QTY's title.
TEST(TableOnCanvas, ATitleAfterAHiddenColumnIsEditedWhereItIsDrawn)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("hide.qvf"));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/table/hidecolumns.qvf"), form));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("TestData")));
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/table/hidecolumns.csv"),
                            dir.filePath(QStringLiteral("TestData/hide.csv"))));
    {
        // The test data shown: the CSV file.
        QFile kind(dir.filePath(QStringLiteral("TestData/hide.inf")));
        ASSERT_TRUE(kind.open(QIODevice::WriteOnly));
        kind.write("0,2\r\n");
    }
    CShowCtrl engine;
    designer::CKQEditorView view(engine);
    view.resize(700, 700);
    ASSERT_TRUE(view.OpenDocumentForm(form));
    view.setZoom(100);
    view.show();
    view.renderViewport();
    auto *t = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
    ASSERT_NE(t, nullptr);
    const int p = t->m_nCharPitch;
    ASSERT_GT(p, 0);
    const RECT r = t->NormalRect();
    // Drawn without NAME: CODE's 8 characters and QTY's 8, nothing between.
    EXPECT_LT(r.right - r.left, 20 * p);
    // CODE is 8 wide: the second title drawn starts 9 pitches in.
    const QPoint second = view.formToClient(QPoint(t->s.pnt.x + 10 * p, r.top - 20));
    QWidget *port = view.viewport();
    QTest::mouseClick(port, Qt::LeftButton, {}, second);
    QTest::mouseDClick(port, Qt::LeftButton, {}, second);
    designer::InPlaceEditBox *box = view.inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("QTY"));
    EXPECT_EQ(t->EditedTitleColumn(), 2);
    view.EndInPlaceEdit();
}

TEST(TableOnCanvas, ThePickedAreaIsFramedDotted)
{
    TableCanvas f;
    ASSERT_TRUE(f.opened);
    CTblPrtObj *t = f.table();
    ASSERT_NE(t, nullptr);
    const RECT r = t->NormalRect();
    f.click(f.titlePoint(r.left + 40));
    ASSERT_EQ(t->m_nLinkRelation, 2);
    const QImage image = f.view.renderViewport();
    // Along the middle of the title area's left side, two pixels in.
    const RECT link = MakeNormalRect(t->m_rcTableLink);
    const QPoint top = f.client(link.left, link.top);
    const QPoint bottom = f.client(link.left, link.bottom);
    const COLORREF c = CTblPrtObj::kLinkFrameColour;
    const QRgb want = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    int dotted = 0;
    for (int y = top.y() + 1; y < bottom.y(); ++y)
        for (int dx = 0; dx <= 4; ++dx)
            dotted += (image.pixel(top.x() + dx, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    EXPECT_GT(dotted, 2);
}

} // namespace
