// The cross table in the alignment commands: its area moves so that the
// frame it draws lines up with the reference, as one undo step.

#include "tests/engine/edit/editcorefixture.h"

#include "engine/crosstable/crossobj.h"
#include "engine/device/fdc.h"
#include "engine/drawers/drawerhost.h"
#include "engine/edit/arrange.h"
#include "platform/dc/recordingdc.h"

namespace {

using testsupport::EditCoreTest;
using testsupport::UndoRoundTrip;

class CrossAlignment : public EditCoreTest {
protected:
    // Drawn as the canvas draws it: the frame stands where the page shows it.
    RECT drawnFrame(CClossTblObj &cross)
    {
        cross.Layout(0);
        platform::RecordingDC gdi;
        CFDC dc;
        dc.AttachDC(&gdi);
        dc.SetMapMode(MM_LOMETRIC);
        DrawerHost host;
        host.m_bPrinting = 0;
        cross.Draw(&dc, host, 1);
        return cross.NormalRect();
    }
};

TEST_F(CrossAlignment, TheAreaFollowsTheReferenceInOneStep)
{
    Open("crosstable/cross.qvf");
    CClossTblObj *cross = engine.FormCrossTable(0);
    ASSERT_NE(cross, nullptr);
    const RECT frame = drawnFrame(*cross);
    ASSERT_NE(frame.left, frame.right);
    const RECT ref{frame.left + 300, frame.top - 200, frame.right + 500, frame.bottom - 400};
    struct Case {
        int code;
        LONG RECT::*edge;
        LONG want;
    };
    const Case cases[] = {{1, &RECT::left, ref.left},     {3, &RECT::right, ref.right},
                          {4, &RECT::top, ref.top},       {6, &RECT::bottom, ref.bottom},
                          {10, &RECT::top, ref.bottom},   {11, &RECT::left, ref.right}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        UndoRoundTrip trip(engine);
        {
            UndoStep step(engine.m_doc.m_undoHistory);
            EXPECT_EQ(FormArranger(engine.m_doc, Editor()).AlignObject(cross, ref, c.code), 1);
        }
        EXPECT_EQ(drawnFrame(*cross).*c.edge, c.want);
        EXPECT_TRUE(trip.Check());
        EXPECT_EQ(drawnFrame(*cross).left, frame.left);
        EXPECT_EQ(drawnFrame(*cross).top, frame.top);
    }
    // A group block's or an equal-size slice's start takes the frame's corner,
    // at its own size.
    for (int code : {12, 13}) {
        SCOPED_TRACE(code);
        UndoRoundTrip trip(engine);
        {
            UndoStep step(engine.m_doc.m_undoHistory);
            EXPECT_EQ(FormArranger(engine.m_doc, Editor()).AlignObject(cross, ref, code), 1);
        }
        const RECT placed = drawnFrame(*cross);
        EXPECT_EQ(placed.left, ref.left);
        EXPECT_EQ(placed.top, ref.top);
        EXPECT_EQ(placed.right - placed.left, frame.right - frame.left);
        EXPECT_TRUE(trip.Check());
    }
}

} // namespace
