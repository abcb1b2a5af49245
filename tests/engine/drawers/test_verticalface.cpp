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

#include <QTemporaryDir>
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

// Vertical writing in a vertical face: "ABC12「縦書き」ー。" in "@ＭＳ 明朝" 12 points
// (h 42, a pitch of 41 units) from the top of a box at 10 mm. Character k takes
// the rows from 41 × k to 41 × (k + 1) below the top; the half-width letters
// and digits lie on their side there (wider than high), centred in the
// column as 縦 is; the brackets open downwards (wider than high), the long
// vowel mark stands (higher than wide) and the full stop sits in the cell's
// upper right; each where the PNG has it. Read at 150 dpi, with the face
// named and with it embedded.
TEST(VerticalFace, VerticalWritingKeepsEachCharacterInItsCell)
{
    constexpr int kDpi = 150;
    constexpr int kTop = kInset + 100;
    constexpr int kPitch = 41;
    constexpr int kCharacters = 12;
    constexpr int kHalfWidth = 5;  // A, B, C, 1, 2
    const QString form = testsupport::DataPath("/drawers/verticalfacecolumn.qvf");
    const auto px = [](double units) { return units * kDpi / 254.0; };
    // The column: the box's left side to a cell beyond its right side.
    const QRect column(QPoint(int(px(kInset + 100)) - 1, int(px(kTop)) - 3),
                       QPoint(int(px(kInset + 300)), int(px(kTop + kPitch * (kCharacters + 2)))));
    std::array<QImage, 2> named;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(form, kDpi, {}, &named));
    QTemporaryDir dir;
    const testsupport::RenderedPage embedded = testsupport::RenderPage(
        form, dir, QStringLiteral("embedded.pdf"), kDpi, {QStringLiteral("--embed-fonts")});
    ASSERT_EQ(embedded.run.exitCode, 0) << embedded.run.errors.toStdString();
    const QImage &png = named[0];
    const struct {
        const char *name;
        const QImage &pdf;
        // Full-width characters compared with the PNG's too: an embedded
        // face draws the glyphs the PNG draws (a named one leaves the glyphs
        // to the reader's font, whose forms differ a little).
        bool allCharacters;
    } cases[] = {{"named", named[1], false}, {"embedded", embedded.image, true}};
    // Each character's ink on a page by the cell it lies in: the runs of
    // inked rows down the column, those one or two clear rows apart (the
    // parts of 書, of a B on its side) taken together, each within its cell
    // give or take two pixels.
    const auto characters = [&](const QImage &page) {
        std::vector<QRect> byCell(kCharacters);
        std::vector<testsupport::DarkRun> runs;
        for (const testsupport::DarkRun &run : inkRuns(page, column, true)) {
            if (!runs.empty() && run.first - runs.back().last <= 3)
                runs.back().last = run.last;
            else
                runs.push_back(run);
        }
        for (const testsupport::DarkRun &run : runs) {
            const double middle = (run.first + run.last) / 2.0;
            const int cell = int((middle - px(kTop)) / px(kPitch));
            EXPECT_GE(run.first, px(kTop + kPitch * cell) - 2) << "rows " << run.first;
            EXPECT_LE(run.last, px(kTop + kPitch * (cell + 1)) + 2) << "rows " << run.first;
            if (cell < 0 || cell >= kCharacters) {
                ADD_FAILURE() << "ink outside the text's cells at rows " << run.first;
                continue;
            }
            EXPECT_TRUE(byCell[size_t(cell)].isEmpty()) << "two characters in cell " << cell;
            byCell[size_t(cell)] = testsupport::darkBounds(
                page, QRect(QPoint(column.left(), run.first), QPoint(column.right(), run.last)));
        }
        return byCell;
    };
    // The shapes and places vertical writing gives, on any of the pages.
    const auto checkForms = [&](const std::vector<QRect> &cells) {
        const double middle = (cells[6].left() + cells[6].right()) / 2.0;  // 縦
        for (int k = 0; k < kHalfWidth; ++k) {
            SCOPED_TRACE(k);
            EXPECT_GT(cells[size_t(k)].width(), cells[size_t(k)].height());
            // Within a sixth of an em: a letter's ink stands on its baseline,
            // not in the middle of its cell.
            EXPECT_NEAR((cells[size_t(k)].left() + cells[size_t(k)].right()) / 2.0, middle, 4);
        }
        for (int k : {5, 9})  // 「 and 」
            EXPECT_GT(cells[size_t(k)].width(), cells[size_t(k)].height()) << k;
        EXPECT_GT(cells[10].height(), cells[10].width()) << "ー";
        EXPECT_GT(cells[11].left(), middle) << "。";
        EXPECT_LT(cells[11].bottom(), px(kTop + kPitch * 11.5)) << "。";
    };
    const std::vector<QRect> inPng = characters(png);
    for (const QRect &cell : inPng)
        ASSERT_FALSE(cell.isEmpty());
    checkForms(inPng);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.pdf.isNull());
        const std::vector<QRect> inPdf = characters(c.pdf);
        for (const QRect &cell : inPdf)
            ASSERT_FALSE(cell.isEmpty());
        checkForms(inPdf);
        for (int k = 0; k < kCharacters; ++k) {
            SCOPED_TRACE(k);
            if (k >= kHalfWidth && !c.allCharacters)
                continue;
            const QRect &a = inPng[size_t(k)], &b = inPdf[size_t(k)];
            const int near = k < kHalfWidth ? 2 : 3;
            EXPECT_NEAR(b.left(), a.left(), near);
            EXPECT_NEAR(b.right(), a.right(), near);
            EXPECT_NEAR(b.top(), a.top(), near);
            EXPECT_NEAR(b.bottom(), a.bottom(), near);
        }
    }
}
