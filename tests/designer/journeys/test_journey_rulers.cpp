// A user adjusts a ladder form's bands on the rulers of the designer's main
// window: the vertical ruler shows the band boundaries, dragging the detail
// boundary 10 mm down moves the detail band's objects with it, Ctrl+Z takes
// it back, the drag is made again and the form saved and read back; made
// smaller, the window's rulers follow the page before it is painted. A
// sticker sheet's start marker is dragged on the horizontal ruler.

#include "tests/designer/journeys/journey.h"

#include "designer/view/rulerbar.h"
#include "engine/model/drawobj.h"

#include <QDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

QString ladderForm()
{
    return FormHead()
        + QStringLiteral("@LadderType\n0,20000,-2000,-6000,-6500,-20000,-24000,-1000,0\n\n"
                         "@Static\n\"見積書\",100,-100,900,-180,0,0,0,0,1,0,4,0\n"
                         "\"品名\",100,-610,500,-640,0,0,0,0,1,0,4,0\n");
}

// Presses a ruler at `along` (across: the marker's column) and drags by `by`.
void dragRuler(designer::CRulerBar &ruler, int along, int across, int by)
{
    const bool horizontal = ruler.orientation() == designer::RulerModel::kHorizontal;
    auto at = [&](int a) { return horizontal ? QPoint(a, across) : QPoint(across, a); };
    QTest::mousePress(&ruler, Qt::LeftButton, {}, at(along));
    QTest::mouseMove(&ruler, at(along + by / 2));
    QTest::mouseMove(&ruler, at(along + by));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, at(along + by));
}

TEST(JourneyRulers, LadderBoundaryDraggedUndoneAndSaved)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("見積書.qvf"));
    ASSERT_TRUE(WriteFormText(form, ladderForm()));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    QApplication::processEvents();
    designer::CRulerBar *ruler = d.frame->verticalRuler();
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(ruler->isVisible());
    EXPECT_EQ(ruler->width(), 32);
    EXPECT_EQ(d.frame->horizontalRuler()->height(), 20);
    // The canvas has painted: the rulers measure the page and show the
    // ladder's markers.
    d.view->viewport()->repaint();
    const designer::RulerModel &model = ruler->model();
    ASSERT_GT(model.geometry().pixelsPerCm, 10);
    EXPECT_TRUE(model.ladderShown());
    EXPECT_EQ(model.Value(212), 6000);
    EXPECT_TRUE(d.frame->rulerCorner()->button()->isEnabled());
    EXPECT_EQ(d.frame->rulerCorner()->button()->toolTip(),
              QStringLiteral("データ更新での再表示　"));

    const FormDocument &doc = d.engine().m_doc;
    CDrawObj *detail = FindStatic(d.objects(), QStringLiteral("品名"));
    ASSERT_NE(detail, nullptr);
    const int detailTop = detail->m_rect.top;
    // The header boundary's marker, dragged one centimetre down.
    const int pixel = int(model.ValueToPixel(6000)) - 9;
    const int oneCm = int(model.geometry().pixelsPerCm);
    dragRuler(*ruler, pixel, 4, oneCm);
    const int moved = model.Value(212);
    EXPECT_NEAR(moved, 7000, 1000 / oneCm + 1);
    EXPECT_EQ(doc.layout.m_nLadderValues[3], -moved);
    EXPECT_EQ(detail->m_rect.top, detailTop - (moved - 6000) / 10);
    EXPECT_TRUE(d.app->document()->isModified());
    // While dragging the pane showed the marker's value; the guide is gone.
    EXPECT_TRUE(d.frame->statusPanes()->paneText(designer::cmd::kPanePosition).startsWith(u'Y'));
    EXPECT_EQ(d.view->guideLine(1), -1);

    // Ctrl+Z: the boundary, the data boundary and the object come back.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc.layout.m_nLadderValues[3], -6000);
    EXPECT_EQ(doc.layout.m_nLadderValues[4], -6500);
    EXPECT_EQ(detail->m_rect.top, detailTop);
    EXPECT_EQ(model.Value(212), 6000);

    // Again, and saved: the file has the new bands.
    dragRuler(*ruler, pixel, 4, oneCm);
    const int saved = model.Value(212);
    d.key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d.app->document()->isModified());
    CShowCtrl back;
    ASSERT_TRUE(back.OpenForm(nullptr, form));
    EXPECT_EQ(back.m_doc.layout.m_nLadderValues[3], -saved);
    CDrawObj *savedDetail = FindStatic(back.FormObjects().pointers(), QStringLiteral("品名"));
    ASSERT_NE(savedDetail, nullptr);
    EXPECT_EQ(savedDetail->m_rect.top, detailTop - (saved - 6000) / 10);

    // The corner's button reloads the page; hidden rulers take no room.
    d.frame->rulerCorner()->button()->click();
    d.command(designer::cmd::kRulers);
    EXPECT_FALSE(ruler->isVisible());
    d.command(designer::cmd::kRulers);
    EXPECT_TRUE(ruler->isVisible());

    // The window made smaller, the page fitted to its height as at the start:
    // the rulers measure the page where the canvas now places it before the
    // canvas paints there, so that they paint once, with the page, and not
    // again after it.
    d.view->StartFit(0);
    d.view->viewport()->repaint();
    const designer::RulerGeometry before = d.view->ComputeRulerGeometry();
    d.frame->resize(kWindow.width() - 300, kWindow.height() - 300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const designer::RulerGeometry placed = d.view->ComputeRulerGeometry();
    ASSERT_GT(placed.pixelsPerCm, 1);
    ASSERT_NE(placed.paperHeight, before.paperHeight);
    for (designer::CRulerBar *bar : {d.frame->horizontalRuler(), ruler}) {
        EXPECT_EQ(bar->model().geometry().paperWidth, placed.paperWidth);
        EXPECT_EQ(bar->model().geometry().paperHeight, placed.paperHeight);
        EXPECT_DOUBLE_EQ(bar->model().geometry().pixelsPerCm, placed.pixelsPerCm);
    }
}

TEST(JourneyRulers, StickerStartDraggedOnTheHorizontalRuler)
{
    QTemporaryDir dir;
    const QString form = QDir(dir.path()).filePath(QStringLiteral("住所ラベル.qvf"));
    ASSERT_TRUE(WriteFormText(form, FormHead()
                                        + QStringLiteral("@SeetType\n2,5,9000,5000,1000,1000,0\n\n"
                                                         "@Text\n\"Name\",150,-150,800,-250,0,0,0,0,0,0,-1,0\n")));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    d.view->viewport()->repaint();
    designer::CRulerBar *ruler = d.frame->horizontalRuler();
    const designer::RulerModel &model = ruler->model();
    ASSERT_TRUE(model.startEndShown());
    EXPECT_EQ(model.Value(101), 1000);
    EXPECT_EQ(model.Value(102), 10000);
    const FormDocument &doc = d.engine().m_doc;
    const int pixel = int(model.ValueToPixel(1000)) + 12;
    const int oneCm = int(model.geometry().pixelsPerCm);
    dragRuler(*ruler, pixel, 8, oneCm);
    EXPECT_NEAR(doc.layout.m_nStickerStartX, 2000, 1000 / oneCm + 1);
    // A press and release in place reports nothing: no new step.
    const size_t entries = doc.m_undoHistory.entries.size();
    const int at = int(model.ValueToPixel(model.Value(101))) + 12;
    dragRuler(*ruler, at, 8, 0);
    EXPECT_EQ(doc.m_undoHistory.entries.size(), entries);
}

} // namespace
