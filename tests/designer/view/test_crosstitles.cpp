// The cross table's title cells on the canvas: a double click on a title
// cell opens the edit box there with the column's title; a typed text and
// Tab store it in one step and open the next cell; the first and last cells
// refuse to step past the ends.

#include "tests/designer/view/canvasfixture.h"
#include "designer/view/inplaceedit.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/formeditor.h"
#include "tests/support/gui.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct CrossCanvas : testsupport::CanvasFixture {
    CrossCanvas() : CanvasFixture("crosstable/cross.qvf", 100) {}
    CClossTblObj *cross()
    {
        for (CDrawObj *object : engine.FormObjects().pointers())
            if (auto *found = dynamic_cast<CClossTblObj *>(object))
                return found;
        return nullptr;
    }
    // The middle of title cell `column` as the table places it.
    QPoint titleCell(int column)
    {
        CClossTblObj *t = cross();
        const int kept = t->EditTitleColumn;
        t->EditTitleColumn = column;
        RECT cell{};
        t->EditNextTitleColumn(0, &cell, nullptr, nullptr);
        t->EditTitleColumn = kept;
        return client((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
};

TEST(CrossTitlesOnCanvas, DoubleClickTypeAndTabStoreOneStepAndOpenTheNextCell)
{
    CrossCanvas f;
    ASSERT_TRUE(f.opened);
    CClossTblObj *t = f.cross();
    ASSERT_NE(t, nullptr);
    ASSERT_GE(t->s.Columns(), 2);
    const QString first = t->s.txt[0];
    const QString second = t->s.txt[1];
    testsupport::UndoRoundTrip trip(f.engine);
    const int steps = f.steps();
    f.doubleClick(f.titleCell(0));
    designer::InPlaceEditBox *box = f.view.inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), first);
    EXPECT_EQ(box->maxLength(), FormEditor::kInPlaceCellLimit);
    auto *line = qobject_cast<QLineEdit *>(box->editor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Key"));
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(t->s.txt[0], QStringLiteral("Key"));
    EXPECT_EQ(f.steps(), steps + 1);
    box = f.view.inPlaceEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), second);
    EXPECT_EQ(t->EditTitleColumn, 1);
    line = qobject_cast<QLineEdit *>(box->editor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Value"));
    f.view.EndInPlaceEdit();
    EXPECT_EQ(t->s.txt[1], QStringLiteral("Value"));
    EXPECT_EQ(f.steps(), steps + 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(t->s.txt[0], first);
    EXPECT_EQ(t->s.txt[1], second);
}

TEST(CrossTitlesOnCanvas, StepsAreRefusedBeyondTheEnds)
{
    CrossCanvas f;
    ASSERT_TRUE(f.opened);
    CClossTblObj *t = f.cross();
    ASSERT_NE(t, nullptr);
    RECT cell{};
    QString text;
    t->EditTitleColumn = 0;
    EXPECT_EQ(t->EditNextTitleColumn(-1, &cell, &text, nullptr), nullptr);
    EXPECT_EQ(t->EditTitleColumn, 0);
    const int last = t->s.Columns() - 1;
    t->EditTitleColumn = last;
    EXPECT_EQ(t->EditNextTitleColumn(1, &cell, &text, nullptr), nullptr);
    EXPECT_EQ(t->EditTitleColumn, last);
    t->EditTitleColumn = 0;
    t->EditNextTitleColumn(1, &cell, &text, nullptr);
    EXPECT_EQ(t->EditTitleColumn, 1);
    EXPECT_EQ(text, t->s.txt[1]);
}

} // namespace
