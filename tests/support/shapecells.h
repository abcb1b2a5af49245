#pragma once
// A cell whose data names a shape ("@Line:0,0,100,40,0,3,ff0000": a line
// from the cell's top-left corner 100 units right and 40 down, 0.3 mm wide,
// red), read back from a page image at 254 dpi (a pixel a form unit). The
// line starts half a character pitch p left of the cell's text, on the
// column's rule, and ends half a pitch right of x = 100: it spans 100 + p.

#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

// The cell is the one between the rules at columnLeft and columnRight (a
// column `characters` wide) whose top rule is rowTop, all page pixels. The
// line's first pixels may lie under a rule drawn after it: its left end is
// looked for within `slack` pixels.
inline void ExpectLineShapeInCell(const QImage &page, int columnLeft, int columnRight,
                                  int characters, int rowTop, int slack = 3)
{
    const double pitch = double(columnRight - columnLeft) / characters;
    const QRect red = boundsWhere(page, QRect(columnLeft - 20, rowTop - 20, 400, 120), isRed);
    ASSERT_FALSE(red.isEmpty()) << "no red line in the cell";
    EXPECT_NEAR(red.left(), columnLeft, slack);
    EXPECT_NEAR(red.top(), rowTop, 3);
    EXPECT_NEAR(red.width(), 100 + pitch, 4);
    EXPECT_NEAR(red.height(), 40, 4);
    // The line's text is not written: no ink in the cell but the red.
    EXPECT_TRUE(boundsWhere(page,
                            QRect(QPoint(columnLeft + 4, rowTop + 4),
                                  QPoint(columnRight - 4, rowTop + 30)),
                            [](QRgb p) { return qGray(p) < 128 && !isRed(p); })
                    .isEmpty());
}

// The form drawn over the data into a PNG and a PDF at 254 dpi: in both, the
// cell of the first data row in the column between the title's second and
// third rules (a column `characters` wide) holds the line. The title lies
// between the page rows titleTop and titleBottom.
inline void ExpectLineShapeCellDrawn(const QString &form, const QString &data, int titleTop,
                                     int titleBottom, int characters, int slack = 3)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(RenderPngAndPdf(form, 254, {QStringLiteral("--data"), data}, &pages));
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(kPngAndPdf[k]);
        const QImage &page = pages[k];
        const std::vector<int> columns =
            verticalRules(page, titleTop + 10, titleBottom - 10, 0, page.width() - 1);
        ASSERT_GE(columns.size(), 3u);
        // The rule under the title is the first row's top.
        const std::vector<int> rows =
            horizontalRules(page, columns[1] + 5, columns[2] - 5, titleTop - 50, titleBottom + 200);
        ASSERT_GE(rows.size(), 3u);
        ExpectLineShapeInCell(page, columns[1], columns[2], characters, rows[1], slack);
    }
}

} // namespace testsupport
