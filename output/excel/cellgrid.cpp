/*
 * Turns the corners of a page's rectangles into column and row boundaries and finds the boundary
 * nearest to a coordinate. Corners are collected first; the two build methods then sort a copy by
 * x or by y and walk it, keeping boundaries that lie far enough from the last one kept. Lookups
 * work on the finished boundary lists, so they depend on the builds having run. Both lists start
 * at 0; columns rise from there and rows fall, and the lookup's early stop rests on that order.
 */
#include "output/excel/cellgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace excel {

namespace {

constexpr std::int64_t kFarAway = 4000000;
// Table columns and walk boundaries closer than this (1 mm) are one boundary.
constexpr int kBandMergeDistance = 10;

} // namespace

int CellGrid::NearestBoundary(int v, int count, const int *boundaries)
{
    return SnapToBoundary(v, count, boundaries, nullptr);
}

// Walks on while the distance does not grow, so the boundaries have to run in one direction. With
// 0, 100, 200 and v = 50 the distances are 50, 50, 150: the walk stops at index 2 and returns 1. A
// first distance above kFarAway returns -1. *snapped stays untouched when the list runs out, so
// callers preset it.
int CellGrid::SnapToBoundary(int v, int count, const int *boundaries, int *snapped)
{
    std::int64_t best = kFarAway;
    int i = 0;
    while (i <= count) {
        const std::int64_t d = std::llabs(std::int64_t(boundaries[i]) - v);
        if (d > best) {
            if (snapped && i >= 1)
                *snapped = boundaries[i - 1];
            break;
        }
        best = d;
        ++i;
    }
    return i - 1;
}

double CellGrid::ColumnWidthFromTenthMm(int width, int scaleX)
{
    const double w = width / 19.8 * scaleX / 100.0;
    return w < 0.1 ? 0.1 : w;
}

double CellGrid::RowHeightFromPoints(double points, int scaleY)
{
    return points * scaleY / 100.0 * 1.05;
}

// A value of 50 gives 3600, plus 127 is 3727, and the division cuts that to 14; -50 gives -14. The
// product is 64-bit, so large lengths do not overflow.
int CellGrid::TenthMmToPoints(int value)
{
    const std::int64_t product = std::int64_t(value) * 72;
    // Half away from zero, as an integer multiply-divide rounds.
    const std::int64_t half = product >= 0 ? 127 : -127;
    return int((product + half) / 254);
}

void CellGrid::setSettings(const GridSettings &settings)
{
    m_settings = settings;
    // A height of 0 would let buildRows add rows without getting any further down, up to the row
    // limit.
    if (m_settings.cellStdHeight <= 0)
        m_settings.cellStdHeight = 50;
    if (m_settings.scaleX == 0)
        m_settings.scaleX = 100;
    if (m_settings.scaleY == 0)
        m_settings.scaleY = 100;
    m_settings.cellMinWidth = std::max(0, m_settings.cellMinWidth);
    m_settings.cellMinHeight = std::max(0, m_settings.cellMinHeight);
}

// Three corners are enough, since they hold both x and both y values. The extremes below are taken
// from the rectangle for one-axis kinds too.
void CellGrid::addCorners(const RECT &rect, int kind)
{
    const bool columnsOnly = kind >= 10 && kind <= 19;
    const bool rowsOnly = kind >= 20 && kind <= 29;
    const auto add = [&](int x, int y) {
        m_corners.push_back({rowsOnly ? 0 : x, columnsOnly ? 0 : y});
    };
    add(rect.left, rect.top);
    add(rect.left, rect.bottom);
    add(rect.right, rect.bottom);
    m_lowestY = std::min<int>(m_lowestY, rect.bottom);
    m_rightmostX = std::max<int>(m_rightmostX, rect.right);
}

void CellGrid::buildColumns()
{
    std::vector<POINT> points = m_corners;
    std::stable_sort(points.begin(), points.end(),
                     [](const POINT &a, const POINT &b) { return a.x < b.x; });
    const int minWidth = m_settings.cellMinWidth;
    // A minimum of 0 merges equal positions only: no column is 0 wide.
    const int minStep = std::max(minWidth, 1);
    const bool byBand = m_settings.vertGridAsRules == 1 && !m_band.positions.empty();
    std::vector<int> widths;
    int c = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        const int x = points[k].x;
        bool accepted;
        if (byBand) {
            // Between the table's outer columns, points above the band do not count.
            const bool outsideTable = x < m_band.positions.front() || x > m_band.positions.back();
            accepted = x >= minWidth && (outsideTable || points[k].y <= m_band.top)
                       && (x - c >= minStep || (k == 0 && x > c));
        } else {
            accepted = x - c >= minStep && x >= minWidth;
        }
        if (!accepted)
            continue;
        widths.push_back(x - c);
        c = x;
        if (int(widths.size()) > kMaxColumns - 1)
            break;
    }
    if (byBand)
        widths = mergeWithBandColumns(widths);
    m_columnBounds.assign(1, 0);
    for (int w : widths)
        m_columnBounds.push_back(m_columnBounds.back() + w);
}

// The walk's boundaries left of the table, the table's own column positions,
// then the walk's boundaries right of it; walk boundaries within 1 mm of the
// table's outer positions give way to them.
std::vector<int> CellGrid::mergeWithBandColumns(const std::vector<int> &walk) const
{
    // Table at 100, 150, 300 and walk boundaries 50, 95, 305, 400: 95 and 305 lie within 10 of the
    // table and drop out, leaving 0, 50, 100, 150, 300, 400.
    std::vector<int> bounds{0};
    for (int w : walk)
        bounds.push_back(bounds.back() + w);
    const int first = m_band.positions.front();
    const int last = m_band.positions.back();
    std::vector<int> merged{0};
    for (size_t k = 1; k < bounds.size(); ++k) {
        if (first - bounds[k] < kBandMergeDistance)
            break;
        merged.push_back(bounds[k]);
    }
    for (int p : m_band.positions) {
        // Repeated or falling positions would give columns of no or negative width.
        if (p > merged.back())
            merged.push_back(p);
    }
    for (size_t k = 1; k < bounds.size(); ++k) {
        if (bounds[k] - last >= kBandMergeDistance && bounds[k] > merged.back())
            merged.push_back(bounds[k]);
    }
    std::vector<int> widths;
    for (size_t k = 1; k < merged.size() && int(widths.size()) < kMaxColumns; ++k)
        widths.push_back(merged[k] - merged[k - 1]);
    return widths;
}

void CellGrid::buildRows()
{
    std::vector<POINT> points = m_corners;
    std::stable_sort(points.begin(), points.end(),
                     [](const POINT &a, const POINT &b) { return a.y > b.y; });
    const int minHeight = m_settings.cellMinHeight;
    const int minStep = std::max(minHeight, 1);
    const int std = m_settings.cellStdHeight;
    std::vector<int> &b = m_rowBounds;
    b.assign(1, 0);
    int c = 0;
    const auto full = [&] { return int(b.size()) - 1 > kMaxRows - 1; };
    const auto append = [&](int height) {
        c -= height;
        b.push_back(c);
    };
    // With a standard height of 50, no band and a first point at y = -230, three rows of 50 bring
    // c to -150; the remaining 80 is less than two steps and becomes one row.
    for (size_t k = 0; k < points.size() && !full(); ++k) {
        const int y = points[k].y;
        if (y > -minHeight)
            continue;
        while (std::int64_t(y) < std::int64_t(c) - 2 * std && !full())
            append(std);
        while (y < c && !full()) {
            const int step = !m_band.empty() && m_band.contains(c) ? m_band.pitch : std;
            if (std::int64_t(c) - 2 * std::int64_t(step) < y)
                break;
            append(step);
            if (c <= y)
                break;
        }
        if (full())
            break;
        const bool firstPoint = k == 0;
        if ((firstPoint || y - c <= -minStep) && !(b.size() == 1 && y == c) && y < c)
            append(c - y);
    }
    // The lowest registered bottom closes the grid when it lies more than the minimum below the
    // last boundary.
    if (!full() && b.back() - m_lowestY > minHeight && m_lowestY < b.back())
        b.push_back(m_lowestY);
}

void CellGrid::resetRows(bool keepPoints)
{
    m_rowBounds.assign(1, 0);
    if (!keepPoints)
        m_corners.clear();
}

void CellGrid::resetAll()
{
    m_corners.clear();
    m_columnBounds.assign(1, 0);
    m_rowBounds.assign(1, 0);
    m_lowestY = 0;
    m_rightmostX = 0;
    m_band = ListBand{};
}

} // namespace excel
