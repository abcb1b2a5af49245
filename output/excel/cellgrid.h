#pragma once
// The cell grid of one page of Excel output: the column and row boundaries
// that the page's registered rectangles give, and the snapping of drawing
// coordinates onto them. Lengths are in 0.1 mm, x to the right from the
// page's left edge, y upwards from its top edge (so y <= 0 on the page).

#include "platform/wintypes.h"

#include <cstddef>
#include <vector>

namespace excel {

struct GridSettings {
    int cellMinWidth = 20;    // gaps below this make no column (0: only equal positions merge)
    int cellMinHeight = 10;
    int cellStdHeight = 50;   // rows that fill empty stretches
    int scaleX = 100;         // percent
    int scaleY = 100;
    int vertGridAsRules = 0;  // 1: columns follow the list band's column positions
};

// The list band of a ladder form or table.
struct ListBand {
    int top = 0;
    int bottom = 0;
    int pitch = 50;
    std::vector<int> positions;  // column x positions of the table

    bool empty() const { return top == bottom; }
    bool contains(int y) const { return bottom < y && y <= top; }
};

class CellGrid
{
public:
    static constexpr int kMaxColumns = 9998;
    static constexpr int kMaxRows = 65534;

    // Index of the nearest of boundaries[0..count] (the later of two equally
    // near ones), or -1 when v is further than 4,000,000 from the first.
    static int NearestBoundary(int v, int count, const int *boundaries);
    // The same; *snapped takes the boundary's position when the walk stopped
    // on a larger distance before running out of boundaries.
    static int SnapToBoundary(int v, int count, const int *boundaries, int *snapped);
    // Excel's column width of a width in 0.1 mm (at least 0.1).
    static double ColumnWidthFromTenthMm(int width, int scaleX);
    // Excel's row height of a height in points.
    static double RowHeightFromPoints(double points, int scaleY);
    // value x 72 / 254 rounded to nearest, as an integer multiply-divide.
    static int TenthMmToPoints(int value);

    void setSettings(const GridSettings &settings);
    const GridSettings &settings() const { return m_settings; }
    void setBand(ListBand band) { m_band = std::move(band); }
    const ListBand &band() const { return m_band; }

    // Registers the corners (left, top), (left, bottom), (right, bottom); kinds
    // 10-19 give column positions only (y 0), 20-29 row positions only (x 0).
    void addCorners(const RECT &rect, int kind);
    bool hasCorners() const { return !m_corners.empty(); }

    void buildColumns();
    void buildRows();
    // Empties the rows and, unless keepPoints, the registered corners.
    void resetRows(bool keepPoints);
    void resetAll();

    int columnCount() const { return int(m_columnBounds.size()) - 1; }
    int rowCount() const { return int(m_rowBounds.size()) - 1; }
    const std::vector<int> &columnBounds() const { return m_columnBounds; }
    const std::vector<int> &rowBounds() const { return m_rowBounds; }
    int columnWidth(int i) const
    {
        return m_columnBounds[std::size_t(i) + 1] - m_columnBounds[std::size_t(i)];
    }
    // Negative, as the boundaries fall downwards.
    int rowHeight(int j) const
    {
        return m_rowBounds[std::size_t(j) + 1] - m_rowBounds[std::size_t(j)];
    }

    int nearestColumn(int x) const
    {
        return NearestBoundary(x, columnCount(), m_columnBounds.data());
    }
    int nearestRow(int y) const { return NearestBoundary(y, rowCount(), m_rowBounds.data()); }
    int snapRow(int y, int *snapped) const
    {
        return SnapToBoundary(y, rowCount(), m_rowBounds.data(), snapped);
    }

    int lowestY() const { return m_lowestY; }
    int rightmostX() const { return m_rightmostX; }
    void resetLowestY() { m_lowestY = 0; }

private:
    std::vector<int> mergeWithBandColumns(const std::vector<int> &walk) const;

    GridSettings m_settings;
    ListBand m_band;
    std::vector<POINT> m_corners;
    std::vector<int> m_columnBounds{0};
    std::vector<int> m_rowBounds{0};
    int m_lowestY = 0;
    int m_rightmostX = 0;
};

} // namespace excel
