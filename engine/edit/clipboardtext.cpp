// The layout of pasted clipboard text as static texts.

#include "engine/edit/clipboardtext.h"

#include "engine/base/texthelpers.h"
#include "engine/data/csvsplit.h"

#include <QStringList>

#include <algorithm>

namespace {

// Character widths (form units) by which a text decides how many cells it spans.
constexpr int kNumberCharWidth = 20;
constexpr int kTextCharWidth = 45;
// The span of the last filled cell of a line, and the most cells a text that
// starts a line may widen over.
constexpr int kLastCellSpan = 20;
constexpr int kMaxWidenedCells = 9;

// The width a text needs in whole cells, at most n cells.
int textWidth(const QString &text, bool number, int cells, int cellWidth)
{
    const qint64 c = number ? kNumberCharWidth : kTextCharWidth;
    const qint64 w = std::max(cellWidth, 1);
    const qint64 needed = (qint64(text.size()) * c + w - 1) / w * w;
    return int(std::min<qint64>(qint64(cells) * w, needed));
}

} // namespace

int ClipboardCellWidth(int columnUnits)
{
    return std::clamp(columnUnits, 0, 1000) * 20;
}

int ClipboardRowHeight(int points)
{
    // MulDiv rounds half away from zero.
    const qint64 p = std::clamp(points, 0, 1000);
    return -int((p * 254 + 36) / 72);
}

std::vector<ClipboardStatic> LayOutClipboardText(const QString &given, POINT origin,
                                                 int cellWidth, int rowHeight)
{
    std::vector<ClipboardStatic> statics;
    // Spreadsheets and editors on Linux put LF line ends on the clipboard,
    // Windows programs CR LF: both end a row.
    QString text = given;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    // Sizes as ClipboardCellWidth and ClipboardRowHeight can give them.
    cellWidth = std::clamp(cellWidth, 0, ClipboardCellWidth(1000));
    rowHeight = std::clamp(rowHeight, ClipboardRowHeight(1000), 0);
    // A CR LF counts as one character.
    const bool longText = text.size() - text.count(QStringLiteral("\r\n")) > 1;
    int x = origin.x;
    int y = origin.y;
    int lastWidth = cellWidth;
    qsizetype start = 0;
    int lines = 0;
    auto add = [&](RECT rect, const QString &cell) {
        ClipboardStatic s;
        s.rect = rect;
        s.text = cell;
        s.number = IsNumericText(cell);
        s.wrap = longText;
        statics.push_back(std::move(s));
    };
    while (statics.size() < size_t(kMaxClipboardStatics) && lines < kMaxClipboardLines) {
        const qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
        if (end < 0)
            break;
        QString line = text.mid(start, end - start);
        start = end + 2;
        ++lines;
        QStringList cells;
        SplitDataLineWith(cells, kMaxClipboardCells, line, true, false, true);
        const int count = int(cells.size());
        std::vector<int> spans(size_t(count), 0);
        int lastFilled = -1;
        for (int i = 0; i < count; ++i) {
            if (cells[i].isEmpty())
                continue;
            spans[size_t(i)] = 1;
            int j = i + 1;
            while (j < count && cells[j].isEmpty())
                ++j;
            // The first cell keeps span 1; widening below gives it its room.
            if (i > 0)
                spans[size_t(i)] = 1 + (j - i - 1);
            lastFilled = i;
        }
        if (lastFilled > 0)
            spans[size_t(lastFilled)] = kLastCellSpan;
        for (int i = 0; i < count && statics.size() < size_t(kMaxClipboardStatics); ++i) {
            const QString &cell = cells[i];
            if (cell.isEmpty()) {
                x += cellWidth;
                continue;
            }
            const bool number = IsNumericText(cell);
            const int span = spans[size_t(i)];
            int width = cellWidth;
            if (number) {
                width = cellWidth;
            } else if (!(span == 1 && i + 1 < count && spans[size_t(i) + 1] > 0)) {
                int n = span;
                if (span == 1) {
                    for (int j = i + 1; j < count && spans[size_t(j)] == 0 && n < kMaxWidenedCells;
                         ++j)
                        ++n;
                }
                width = textWidth(cell, false, n, cellWidth);
            }
            add(RECT{x, y, x + width, y + rowHeight}, cell);
            lastWidth = width;
            x += cellWidth;
        }
        y += rowHeight;
        x = origin.x;
    }
    const QString rest = text.mid(start).left(csvsplit::kMaxFieldLength);
    if (!rest.isEmpty() && statics.size() < size_t(kMaxClipboardStatics)
        && lines < kMaxClipboardLines)
        add(RECT{x, y, x + lastWidth, y + rowHeight}, rest);
    return statics;
}
