// The light object frames of "ｵﾌﾞｼﾞｪｸﾄ枠表示" (32861) as the canvas paints
// them: each form is rendered with the frames off and on, and every object
// kind that gets a frame must show it down its left edge in the second
// picture only. A frame is drawn before the object itself, so where an
// object's own outline or bars lie on its rectangle they cover the frame;
// the cases use objects whose left edge stays free (tables without their
// outer frame).

#include "designer/view/kqeditorview.h"
#include "tests/designer/view/canvasfixture.h"

#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kPageNumber = 3;

// The frame pen 0xAAAAFF (red 255, green 170, blue 170) as the canvas
// renders it; nothing else on these forms has that colour.
bool isFramePixel(QRgb p)
{
    return qRed(p) >= 245 && std::abs(qGreen(p) - 170) <= 12 && std::abs(qBlue(p) - 170) <= 12;
}

// Pixels of the frame down the vertical line x (±1 pixel) from y0 to y1:
// the frame colour where the frames-off picture has none, or for page
// numbers (whose frame inverts what lies under it) any change.
int frameDown(const QImage &off, const QImage &on, int kind, int x, int y0, int y1)
{
    int count = 0;
    for (int column = std::max(0, x - 1); column <= std::min(on.width() - 1, x + 1); ++column) {
        for (int y = std::max(0, y0); y <= std::min(on.height() - 1, y1); ++y) {
            const QRgb a = off.pixel(column, y), b = on.pixel(column, y);
            if (kind == kPageNumber ? a != b : isFramePixel(b) && !isFramePixel(a))
                ++count;
        }
    }
    return count;
}

struct FrameCase {
    const char *form;   // under tests/data
    const char *from;   // a change to the form's text, when not empty
    const char *to;
    std::vector<int> kinds;  // the print types looked at
};

TEST(ObjectFrames, EachObjectKindShowsItsFrameOnlyWhileSwitchedOn)
{
    const FrameCase cases[] = {
        // Static texts and text fields.
        {"forms/arrange.txt", "", "", {5, 6}},
        // Free lines, page numbers, images, barcodes and approval stamps.
        {"forms/normal.txt", "", "", {2, kPageNumber, 4, 7, 13}},
        // Grids, charts, and a table without its outer frame.
        {"forms/objects.txt", "!\"Keisendot\",3", "!\"Keisendot\",0", {8, 9, 10}},
        // A cross table without its outer frame.
        {"crosstable/crossnormal.txt", "!\"Keisendot\",3", "!\"Keisendot\",0", {11}},
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.form);
        QFile file(testsupport::DataPath("/") + QString::fromUtf8(c.form));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        if (*c.from) {
            ASSERT_TRUE(text.contains(QString::fromUtf8(c.from)));
            text.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        }
        testsupport::CanvasFixture v("", 40);
        ASSERT_EQ(testsupport::OpenFormText(v.engine, v.dir, text), 1);
        v.view.SetPaper();
        v.view.setZoom(40);
        v.view.resize(700, 900);
        // Forms with tiles open with the frames on.
        if (v.view.objectFramesShown())
            v.view.RunCommand(32861);
        ASSERT_FALSE(v.view.objectFramesShown());
        v.engine.Editor().Select(nullptr, 0);
        const QImage off = v.view.renderViewport();
        ASSERT_TRUE(v.view.RunCommand(32861));
        ASSERT_TRUE(v.view.objectFramesShown());
        const QImage on = v.view.renderViewport();

        for (int kind : c.kinds) {
            SCOPED_TRACE(testing::Message() << "print type " << kind);
            int framed = 0;
            for (CDrawObj *object : v.engine.FormObjects().pointers()) {
                if (object->m_nPrintType != kind)
                    continue;
                const RECT r = object->NormalRect();
                const QPoint a = v.client(r.left, r.top), b = v.client(r.left, r.bottom);
                // The middle half of the left edge, clear of the corners.
                const int quarter = (b.y() - a.y()) / 4;
                const int y0 = a.y() + quarter, y1 = b.y() - quarter;
                // (A page number's frame is told by the change alone.)
                if (kind != kPageNumber) {
                    EXPECT_EQ(frameDown(on, off, kind, a.x(), y0, y1), 0)
                        << "a frame while switched off at " << r.left << "," << r.top;
                }
                if (frameDown(off, on, kind, a.x(), y0, y1) > 0)
                    ++framed;
            }
            EXPECT_GT(framed, 0);
        }
    }
}

} // namespace
