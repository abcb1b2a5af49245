// The column working copy's rule for widths kept in step.

#include "engine/table/design/columnworkcopy.h"

void ColumnWorkCopy::PropagateColumnWidth(int column, int oldWidth, int newWidth)
{
    if (column < 0 || column >= detailCount)
        return;
    int edge = oldWidth + 1;
    for (int i = 0; i < column; ++i)
        edge += details[size_t(i)].width + 1;
    const int delta = newWidth - oldWidth;
    // Each row: the first column whose running right edge reaches the edge.
    int running = 0;
    for (int i = 0; i < titleCount; ++i) {
        running += titles[size_t(i)].width + 1;
        if (running >= edge) {
            titles[size_t(i)].width += delta;
            break;
        }
    }
    running = 0;
    for (int i = 0; i < summaryCount; ++i) {
        running += summaries[size_t(i)].width + 1;
        if (running >= edge) {
            summaries[size_t(i)].width = std::int16_t(summaries[size_t(i)].width + delta);
            break;
        }
    }
}
