// The drag-and-drop item list against a recording page: what kind of drop
// reaches the page, with Shift or without, the blank end row, and the
// scroll at the target's edge.

#include "designer/wizard/grouppages.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using wizard::CWzdDivGrpListCtrl;

// Parent widget and drag host in one. Each drop callback appends one line of text to `calls`, so a
// test can compare both what was dropped and in which order. The lists belong to this widget
// through Qt parenting and are not deleted by hand.
struct Recorder : QWidget, wizard::DragListHost {
    CWzdDivGrpListCtrl *source = nullptr;
    CWzdDivGrpListCtrl *target = nullptr;
    std::vector<std::string> calls;

    Recorder()
    {
        auto *layout = new QHBoxLayout(this);
        source = new CWzdDivGrpListCtrl(*this, this);
        target = new CWzdDivGrpListCtrl(*this, this);
        for (auto *list : {source, target}) {
            list->setHeaderLabels({QStringLiteral("項目名")});
            layout->addWidget(list);
        }
        for (int i = 0; i < 6; ++i)
            source->AddRow({QStringLiteral("s%1").arg(i)}, i);
        // Forty rows are more than a window 200 pixels high can show, which gives the target the
        // scroll range that the edge test asserts.
        for (int i = 0; i < 40; ++i)
            target->AddRow({QStringLiteral("t%1").arg(i)}, i);
        // The blank end row has index 40 and, unlike the others, gets no number.
        target->AddRow({QString()});
        resize(500, 200);
    }
    // The position is ignored, so the target stays the list to mark and scroll even for points
    // outside it.
    CWzdDivGrpListCtrl *DropTargetFor(CWzdDivGrpListCtrl *, QPoint) override { return target; }
    // Tests the whole widget, header and frame included, not just the viewport. A point beside
    // both lists gives null, which DropKind turns into -1.
    QWidget *WidgetUnder(QPoint global) override
    {
        for (QWidget *w : {static_cast<QWidget *>(source), static_cast<QWidget *>(target)}) {
            if (w->rect().contains(w->mapFromGlobal(global)))
                return w;
        }
        return nullptr;
    }
    void OnListDragOver(QPoint, int) override {}
    // The result picks the callback: 1 ends in DropItemsOn, 2 in MoveRowsOn, and -1 in
    // DropElsewhere.
    int DropKind(CWzdDivGrpListCtrl *from, QWidget *under) override
    {
        if (under != target)
            return -1;
        return from == source ? 1 : 2;
    }
    int SourceKind(CWzdDivGrpListCtrl *from) override { return from == source ? 1 : 2; }
    void ClearHighlights() override {}
    void DropElsewhere(const std::vector<int> &rows, const QStringList &, int) override
    {
        calls.push_back("elsewhere " + std::to_string(rows.size()));
    }
    // Only the first row and caption are recorded. Row 2 dropped on row 1 with Shift reads
    // "overwrite 2 s2 at 1".
    void DropItemsOn(CWzdDivGrpListCtrl *, const std::vector<int> &rows, const QStringList &captions,
                     int row, bool shift) override
    {
        calls.push_back((shift ? "overwrite " : "insert ") + std::to_string(rows.front()) + " "
                        + captions.front().toStdString() + " at " + std::to_string(row));
    }
    void MoveRowsOn(CWzdDivGrpListCtrl *, const std::vector<int> &rows, int row, int first,
                    bool shift) override
    {
        calls.push_back((shift ? "move over " : "move ") + std::to_string(rows.size()) + " to "
                        + std::to_string(row) + " from " + std::to_string(first));
    }
};

// visualItemRect works in viewport coordinates, so the mapping must start from the viewport and
// not from the list. A row scrolled out of view gives a point outside the visible part.
QPoint Global(CWzdDivGrpListCtrl *list, int row)
{
    return list->viewport()->mapToGlobal(list->visualItemRect(list->topLevelItem(row)).center());
}

// Selects without mouse events, so no drag starts by itself; BeginDrag then takes the selected
// rows.
void Pick(CWzdDivGrpListCtrl *list, int row)
{
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
}

TEST(DragList, DropKindsShiftAndTheBlankRow)
{
    Recorder r;
    r.show();
    Pick(r.source, 2);
    r.source->BeginDrag(Global(r.source, 2));
    EXPECT_TRUE(r.source->dragging());
    EXPECT_TRUE(r.source->dragPicture());
    r.source->DragTo(Global(r.target, 1));
    EXPECT_EQ(r.target->dropRow(), 1);
    r.source->DropAt(Global(r.target, 1), true);
    EXPECT_FALSE(r.source->dragPicture());
    // Without Shift, and dropped beside the lists.
    r.source->BeginDrag(Global(r.source, 2));
    r.source->DragTo(Global(r.target, 0));
    r.source->DropAt(Global(r.target, 0), false);
    // Row 2 is still selected from the first Pick. DropAt follows without a DragTo, so the drop
    // position alone decides that this goes elsewhere.
    r.source->BeginDrag(Global(r.source, 2));
    r.source->DropAt(r.mapToGlobal(QPoint(-50, -50)), false);
    // Rows of the target moved within it; onto the blank end row nothing.
    Pick(r.target, 0);
    r.target->BeginDrag(Global(r.target, 0));
    r.target->DragTo(Global(r.target, 1));
    r.target->DropAt(Global(r.target, 1), false);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"overwrite 2 s2 at 1", "insert 2 s2 at 0",
                                                  "elsewhere 1", "move 1 to 1 from 0"}));
    // Brings row 40 into view first, so that its centre is a point inside the target.
    r.target->scrollToItem(r.target->topLevelItem(40));
    const int last = r.target->topLevelItemCount() - 1;
    r.target->BeginDrag(Global(r.target, 0));
    r.target->DragTo(Global(r.target, last));
    r.target->DropAt(Global(r.target, last), false);
    // Still the four calls from before: the drop on the blank end row reached no callback.
    EXPECT_EQ(r.calls.size(), 4u);
}

TEST(DragList, ScrollsTheTargetAtItsEdges)
{
    Recorder r;
    r.show();
    Pick(r.source, 0);
    QScrollBar *bar = r.target->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    r.source->BeginDrag(Global(r.source, 0));
    const QPoint bottom = r.target->mapToGlobal(QPoint(r.target->width() / 2, r.target->height() - 1));
    r.source->DragTo(bottom);
    // Read after DragTo, so that only the step made by AutoScroll is compared.
    const int before = bar->value();
    r.source->AutoScroll();
    EXPECT_EQ(bar->value(), before + 1);
    r.source->DragTo(r.target->mapToGlobal(QPoint(r.target->width() / 2, 2)));
    r.source->AutoScroll();
    EXPECT_EQ(bar->value(), before);
    // The list's own timer scrolls while the cursor stays at the edge.
    r.source->DragTo(bottom);
    // Waiting runs the event loop, which lets the timer fire. The value must pass before + 1, so a
    // single step is not enough.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > before + 1; }, 2000));
    r.source->DropAt(r.mapToGlobal(QPoint(-50, -50)), false);
}

} // namespace
