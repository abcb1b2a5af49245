// A text in a vertical face (a face name that starts with "@") is written
// down a column: each character upright, the next one its advance (its own
// width, as along a line) lower, the column's left edge at the text's place.
// "縦書き" in "@ＭＳ 明朝" 10 points (a cell of 35 units) in a framed box 10 mm
// wide and 50 mm high starts 35/3 = 11 units in from the box's left side and
// 35/6 = 5 units down from its top and stays in one column in the box;
// "縦縦縦" in a bare box goes down by the steps the face without the "@" takes
// along its line. PNG and PDF alike, both read at 254 dpi (a pixel a unit).

#include "tests/support/pagepixels.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kInset = 50;  // the form origin, 5 mm inside the paper
constexpr int kCell = 35;

// The first and last rows (or columns) of each run of lines with ink, along
// the rows of `area` (or its columns).
std::vector<testsupport::DarkRun> inkRuns(const QImage &page, const QRect &area, bool rows)
{
    std::vector<testsupport::DarkRun> runs;
    const int from = rows ? area.top() : area.left();
    const int to = rows ? area.bottom() : area.right();
    bool in = false;
    for (int i = from; i <= to; ++i) {
        const QRect line = rows ? QRect(area.left(), i, area.width(), 1)
                                : QRect(i, area.top(), 1, area.height());
        const bool ink = !testsupport::darkBounds(page, line).isEmpty();
        if (ink && !in)
            runs.push_back({i, i});
        if (ink)
            runs.back().last = i;
        in = ink;
    }
    return runs;
}

} // namespace

TEST(VerticalFace, TextStandsInOneColumnInItsBox)
{
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(testsupport::DataPath("/drawers/verticalface.qvf"),
                                             254, {}, &pages));
    QRect framed[2], column[2];
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        const QImage &page = pages[k];
        // "縦書き" in the framed box: one cell wide from the text's place, in
        // the box, three characters one under the other.
        const QPoint text(kInset + 111, kInset + 105);
        framed[k] = testsupport::darkBounds(
            page, QRect(QPoint(kInset + 103, kInset + 103), QPoint(kInset + 197, kInset + 597)));
        ASSERT_FALSE(framed[k].isEmpty());
        EXPECT_GE(framed[k].left(), text.x());
        EXPECT_LE(framed[k].right(), text.x() + kCell);
        EXPECT_GE(framed[k].top(), text.y());
        EXPECT_LE(framed[k].bottom(), text.y() + 3 * kCell);
        // 縦, 書 (its strokes may leave a clear row) and き: the first and the
        // last start a cell apart or less.
        const auto rows = inkRuns(page, framed[k], true);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_LE(rows.back().first - rows.front().first, 2 * kCell);

        // "縦縦縦" down the column takes the steps the same characters take
        // along the line in the face without the "@".
        column[k] = testsupport::darkBounds(
            page, QRect(QPoint(kInset + 360, kInset + 60), QPoint(kInset + 540, kInset + 640)));
        const auto down = inkRuns(page, column[k], true);
        const QRect line = testsupport::darkBounds(
            page, QRect(QPoint(kInset + 660, kInset + 60), QPoint(kInset + 1440, kInset + 240)));
        const auto along = inkRuns(page, line, false);
        ASSERT_EQ(down.size(), 3u);
        ASSERT_EQ(along.size(), 3u);
        const int step = along[1].first - along[0].first;
        EXPECT_GT(step, kCell * 3 / 4);
        EXPECT_LE(step, kCell);
        EXPECT_NEAR(down[1].first - down[0].first, step, 1);
        EXPECT_NEAR(down[2].first - down[1].first, step, 1);
        // Each character upright and as large as on the line, in the column
        // from the box's corner.
        EXPECT_NEAR(down[0].width(), line.height(), 1);
        EXPECT_NEAR(column[k].width(), along[0].width(), 1);
        EXPECT_GE(column[k].left(), kInset + 400);
        EXPECT_LE(column[k].right(), kInset + 400 + kCell);
        EXPECT_GE(column[k].top(), kInset + 100);
    }
    // The PNG and the PDF put the columns at the same place.
    for (const QRect *r : {framed, column}) {
        EXPECT_NEAR(r[0].left(), r[1].left(), 2);
        EXPECT_NEAR(r[0].right(), r[1].right(), 2);
        EXPECT_NEAR(r[0].top(), r[1].top(), 2);
        EXPECT_NEAR(r[0].bottom(), r[1].bottom(), 2);
    }
}
