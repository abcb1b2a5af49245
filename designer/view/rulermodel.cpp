// RulerModel: the rules of one ruler, without its widget.

#include "designer/view/rulermodel.h"

#include <algorithm>
#include <cmath>

namespace designer {

namespace {

using Outline = std::vector<QPoint>;

const Outline kStartOutline{{0, 0}, {24, 0}, {24, 12}, {5, 12}, {0, 17}};
const Outline kEndOutline{{0, 0}, {24, 0}, {24, 16}, {18, 12}, {0, 12}};
const Outline kTopOutline{{0, 0}, {32, 0}, {28, 5}, {28, 24}, {16, 24}, {16, 5}, {0, 5}};
const Outline kBottomOutline{{16, 0}, {28, 0}, {28, 18}, {32, 24}, {0, 24}, {0, 18}, {16, 18}};
const Outline kReportHeaderOutline{{16, 0}, {28, 0}, {28, 18}, {35, 24}, {0, 24}, {0, 19},
                                   {16, 19}};
const Outline kHeaderOutline{{0, 0}, {12, 0}, {12, 14}, {28, 14}, {35, 19}, {27, 25}, {0, 25}};
const Outline kDataOutline{{0, 0},  {12, 0},  {12, 7},  {28, 7}, {35, 19},
                           {28, 17}, {12, 17}, {12, 24}, {0, 24}};
const Outline kDetailEndOutline{{0, 0}, {28, 0}, {35, 5}, {28, 10}, {12, 10}, {12, 24}, {0, 24}};
const Outline kCrossOutline{{0, 0}, {24, 0}, {24, 16}, {20, 13}, {20, 11}, {0, 11}};

// Built on the first call and kept until the program ends, so the pointers that Shape() returns
// and each Marker carries stay valid. The columns follow the field order of MarkerShape.
const std::vector<RulerModel::MarkerShape> &shapes()
{
    static const std::vector<RulerModel::MarkerShape> table{
        {101, 24, 16, 12, 12, 0, kStartOutline},
        {102, 24, 16, -12, -12, 0, kEndOutline},
        {111, 32, 24, 10, 10, 0, kTopOutline},
        {112, 32, 24, -14, -14, 0, kBottomOutline},
        {201, 24, 16, 12, 12, 2, kStartOutline},
        {202, 24, 16, -12, -12, 2, kEndOutline},
        {211, 32, 24, -12, -12, 0, kReportHeaderOutline},
        {212, 32, 24, -9, -9, 0, kHeaderOutline},
        {213, 32, 24, -2, -9, 0, kDataOutline},
        {214, 32, 24, 6, 6, 0, kDetailEndOutline},
        {215, 32, 24, 10, 10, 0, kTopOutline},
        {216, 32, 24, -12, -12, 0, kReportHeaderOutline},
        {302, 24, 16, -8, -8, 0, kCrossOutline},
        {303, 24, 16, -8, -8, 4, kCrossOutline},
        {501, 8, 24, -2, -2, 0, {}},
        {601, 8, 24, -2, -2, 0, {}},
    };
    return table;
}

bool isGroupHeader(int code) { return code >= 501 && code < 501 + RulerModel::kMaxGroups; }
bool isGroupFooter(int code) { return code >= 601 && code < 601 + RulerModel::kMaxGroups; }

// Codes whose value is clamped to the paper when drawn.
bool reducedToPaper(int code)
{
    return code == 101 || code == 102 || code == 111 || code == 112 || code == 201
        || code == 202 || code == 214 || code == 302 || code == 303;
}

bool horizontalCode(int code)
{
    return code == 101 || code == 102 || code == 201 || code == 202 || code == 302
        || code == 303;
}

} // namespace

// All group headers share the row of 501 and all footers that of 601, so the shape's own code can
// differ from the one asked for. VisibleMarkers() and HitTest() use the result unchecked, so a
// code added there needs a row in the table.
const RulerModel::MarkerShape *RulerModel::Shape(int code)
{
    if (isGroupHeader(code))
        code = 501;
    else if (isGroupFooter(code))
        code = 601;
    for (const MarkerShape &shape : shapes()) {
        if (shape.code == code)
            return &shape;
    }
    return nullptr;
}

void RulerModel::SetStartValues(int horizontal, int vertical)
{
    // Against an emptied block the next SetGeometry() sees a change and returns true, even if the
    // canvas sends the same page again.
    clearGeometry();
    m_start = {horizontal, vertical};
}

void RulerModel::SetEndValues(int horizontal, int vertical)
{
    clearGeometry();
    m_end = {horizontal, vertical};
}

void RulerModel::SetLadderValues(const std::array<int, 8> &values)
{
    clearGeometry();
    m_ladder = values;
}

void RulerModel::SetGroupValues(const std::array<int, 12> &values, int count)
{
    clearGeometry();
    m_groups = values;
    m_groupCount = std::clamp(count, 0, kMaxGroups);
}

void RulerModel::SetCrossValues(int first, bool secondShown, int second)
{
    clearGeometry();
    m_cross1 = first;
    m_cross2 = second;
    m_crossSecondShown = secondShown;
}

bool RulerModel::SetGeometry(const RulerGeometry &geometry)
{
    RulerGeometry g = geometry;
    // Zeroed before the comparison, so a block that differs only in its view offset counts as
    // unchanged.
    g.viewOffset = 0;
    if (g == m_geometry)
        return false;
    m_geometry = g;
    return true;
}

void RulerModel::SetMode(int mode, int pageDisplay)
{
    // These modes return before the flags are reset, so the markers of the previous mode stay
    // shown.
    if (mode == 5 || mode == 6 || mode == 8)
        return;
    m_startEnd = m_ladderShown = m_cross = m_reportFooter = false;
    // Leaving mode 4 forgets the second cross marker; SetCrossValues() has to switch it on again.
    if (mode != 4)
        m_crossSecondShown = false;
    switch (mode) {
    case 1: m_startEnd = true; break;
    case 2:
        // With page display 4 the vertical ruler shows only 216, otherwise 211-215 and the groups.
        // The horizontal ruler shows 201 and 202 either way.
        if (pageDisplay == 4)
            m_reportFooter = true;
        else
            m_ladderShown = true;
        break;
    case 4: m_cross = m_orientation == kHorizontal; break;
    case 9: m_startEnd = m_orientation == kHorizontal; break;
    default: break;
    }
}

int RulerModel::Value(int code) const
{
    switch (code) {
    case 101: return m_start[0];
    case 111: return m_start[1];
    case 102: return m_end[0];
    case 112: return m_end[1];
    case 201: return m_ladder[0];
    case 202: return m_ladder[1];
    case 302: return m_cross1;
    case 303: return m_cross2;
    default: break;
    }
    if (code >= 211 && code <= 216)
        return m_ladder[size_t(code - 209)];
    // Headers and footers alternate in m_groups: group 2 has its header (503) at index 4 and its
    // footer (603) at index 5.
    if (isGroupHeader(code))
        return m_groups[size_t(2 * (code - 501))];
    if (isGroupFooter(code))
        return m_groups[size_t(2 * (code - 601) + 1)];
    return 0;
}

// Stores the value without limits and, unlike the setters above, keeps the geometry, so a drag can
// go on converting pixels after each step.
void RulerModel::SetValue(int code, int value)
{
    switch (code) {
    case 101: m_start[0] = value; return;
    case 111: m_start[1] = value; return;
    case 102: m_end[0] = value; return;
    case 112: m_end[1] = value; return;
    case 201: m_ladder[0] = value; return;
    case 202: m_ladder[1] = value; return;
    case 302: m_cross1 = value; return;
    case 303: m_cross2 = value; return;
    default: break;
    }
    if (code >= 211 && code <= 216)
        m_ladder[size_t(code - 209)] = value;
    else if (isGroupHeader(code))
        m_groups[size_t(2 * (code - 501))] = value;
    else if (isGroupFooter(code))
        m_groups[size_t(2 * (code - 601) + 1)] = value;
}

double RulerModel::Zero() const
{
    const RulerGeometry &g = m_geometry;
    return m_orientation == kHorizontal ? g.paperX + g.leftMargin : g.paperY + g.topMargin;
}

double RulerModel::ValueToPixel(int value) const
{
    // A centimetre is 1000 units: with the zero point at pixel 50 and 40 pixels per cm, the value
    // 250 maps to 50 + 10 = 60.
    return Zero() + value * m_geometry.pixelsPerCm / 1000.0;
}

int RulerModel::PixelToValue(double pixel) const
{
    if (m_geometry.pixelsPerCm <= 0)
        return 0;
    return int((pixel - Zero()) / m_geometry.pixelsPerCm * 1000.0);
}

std::vector<RulerModel::Number> RulerModel::Numbers(int length) const
{
    std::vector<Number> out;
    const double ppc = m_geometry.pixelsPerCm;
    // Numbers are dropped at 10 pixels per cm or less. The test also ensures a positive step,
    // without which the loops below would not end.
    if (m_geometry.empty() || ppc <= 10)
        return out;
    const double zero = Zero();
    const int limit = m_orientation == kHorizontal ? length - 20 : length;
    auto add = [&](int k, double pixel) {
        if (ppc <= 20 && k % 2 != 0)
            return;
        out.push_back(Number{int(pixel), k});
    };
    for (int k = 0; zero + k * ppc < limit; ++k) {
        if (zero + k * ppc >= 0)
            add(k, zero + k * ppc);
    }
    // Starts at 1 so that the zero point is not added twice. Labels count up in both directions
    // and carry no minus sign.
    for (int k = 1; zero - k * ppc >= 0; ++k) {
        if (zero - k * ppc < limit)
            add(k, zero - k * ppc);
    }
    std::sort(out.begin(), out.end(), [](const Number &a, const Number &b) {
        return a.pixel < b.pixel;
    });
    return out;
}

std::vector<RulerModel::Tick> RulerModel::Ticks(int length) const
{
    std::vector<Tick> out;
    const RulerGeometry &g = m_geometry;
    const double ppc = g.pixelsPerCm;
    if (g.empty() || ppc <= 0)
        return out;
    const bool horizontal = m_orientation == kHorizontal;
    const double zero = Zero();
    const double first = horizontal ? g.paperX : g.paperY;
    const double last = first + (horizontal ? g.paperWidth : g.paperHeight);
    const int limit = horizontal ? length - 20 : length;
    const int fine = ppc >= 50 ? 10 : 4;
    auto inRuler = [&](double pixel) {
        return horizontal ? pixel > 0 && pixel < limit : pixel >= 0 && pixel < limit;
    };
    // Steps of one level from the zero point outward to the paper's edges.
    auto level = [&](int division, auto keep, int from, int to) {
        const double step = ppc / division;
        // Rounding inward keeps the ticks on the paper. With the zero point at 100, the paper from
        // 60 to 900 and a step of 10, k runs from -4 to 80.
        const int lowK = int(std::ceil((first - zero) / step));
        const int highK = int(std::floor((last - zero) / step));
        for (int k = lowK; k <= highK; ++k) {
            const double pixel = zero + k * step;
            if (keep(k) && inRuler(pixel))
                out.push_back(Tick{int(pixel), from, to});
        }
    };
    const int smallFrom = horizontal ? 16 : 28;
    const int largeFrom = horizontal ? 12 : 24;
    const int to = horizontal ? 20 : 32;
    // Leaves out the half and whole centimetres (each 5th step of 10, each 2nd of 4), because the
    // two levels below handle them.
    level(fine, [fine](int k) { return k % (fine / 2) != 0; }, smallFrom, to);
    level(2, [](int k) { return k % 2 != 0; }, largeFrom, to);
    // On the horizontal ruler a whole centimetre gets a tick only where Numbers() puts no number:
    // at each one up to 10 pixels per cm, at the odd ones up to 20, and at none above that.
    level(1,
          [&](int k) {
              if (!horizontal || ppc <= 10)
                  return true;
              return ppc <= 20 && k % 2 != 0;
          },
          largeFrom, to);
    return out;
}

int RulerModel::paperExtent() const
{
    const RulerGeometry &g = m_geometry;
    if (g.pixelsPerCm <= 0)
        return 0;
    // Measured from the zero point, not from the paper's edge: width 840, left margin 40 and 40
    // pixels per cm give 800 / 40 * 1000 = 20000, or 20 cm.
    const int pixels = m_orientation == kHorizontal ? g.paperWidth - g.leftMargin
                                                    : g.paperHeight - g.topMargin;
    return int(pixels / g.pixelsPerCm * 1000.0);
}

int RulerModel::printableExtent() const
{
    const RulerGeometry &g = m_geometry;
    if (g.pixelsPerCm <= 0)
        return 0;
    const int pixels = m_orientation == kHorizontal
        ? g.paperWidth - g.leftMargin - g.rightMargin
        : g.paperHeight - g.topMargin - g.bottomMargin;
    return int(pixels / g.pixelsPerCm * 1000.0);
}

std::vector<RulerModel::Marker> RulerModel::VisibleMarkers(int length) const
{
    std::vector<Marker> out;
    (void)length;
    if (m_geometry.empty() || m_geometry.pixelsPerCm <= 0)
        return out;
    const bool horizontal = m_orientation == kHorizontal;
    const int extent = paperExtent();
    auto add = [&](int code, int across) {
        const MarkerShape *shape = Shape(code);
        int value = Value(code);
        // Only the drawn position is limited; the stored value stays as it is.
        if (reducedToPaper(code) && value > extent)
            value = extent;
        const int pixel = int(ValueToPixel(value)) + shape->drawnAt;
        if (horizontal && pixel < 0)
            return;
        out.push_back(Marker{code, pixel, across, shape});
    };
    if (horizontal) {
        if (m_ladderShown || m_reportFooter) {
            add(201, 2);
            add(202, 2);
        }
        if (m_startEnd && m_geometry.valid) {
            add(101, 0);
            add(102, 0);
        }
        if (m_cross) {
            add(302, 0);
            if (m_crossSecondShown)
                add(303, 4);
        }
        return out;
    }
    if (m_ladderShown) {
        for (int code = 211; code <= 215; ++code)
            add(code, 0);
        for (int i = 0; i < m_groupCount; ++i) {
            add(501 + i, 25 - 5 * i);
            add(601 + i, 25 - 5 * i);
        }
    }
    if (m_reportFooter)
        add(216, 0);
    if (m_startEnd && m_geometry.valid) {
        add(111, 0);
        add(112, 0);
    }
    return out;
}

bool RulerModel::inGroupColumn(int group, int across) const
{
    // A column is 12 pixels wide and starts two before the place where its marker is drawn.
    // Neighbours overlap: 25 lies in group 0 (23-34) and in group 1 (18-29).
    return across >= 23 - 5 * group && across <= 34 - 5 * group;
}

// Tries the codes of the set flags in turn and lets a later match replace an earlier one, so the
// order of the calls settles overlaps.
int RulerModel::HitTest(int along, int across) const
{
    if (m_geometry.empty() || m_geometry.pixelsPerCm <= 0)
        return -1;
    int hit = -1;
    auto picks = [&](int code) {
        const MarkerShape *shape = Shape(code);
        // The target is shifted from the value's exact pixel by pickedAt: a 101 at pixel 100 is
        // picked from 101 to 123, a 102 there from 77 to 99.
        const double at = ValueToPixel(Value(code)) + shape->pickedAt;
        return std::abs(along - at) <= kPickDistance;
    };
    auto tryCode = [&](int code) {
        if (picks(code))
            hit = code;
    };
    const bool horizontal = m_orientation == kHorizontal;
    if (m_ladderShown) {
        if (horizontal) {
            tryCode(201);
            tryCode(202);
        } else {
            for (int i = 0; i < m_groupCount; ++i) {
                if (!inGroupColumn(i, across))
                    continue;
                tryCode(501 + i);
                tryCode(601 + i);
            }
            if (hit < 0) {
                for (int code = 211; code <= 215; ++code)
                    tryCode(code);
            }
        }
    }
    if (m_reportFooter) {
        if (horizontal) {
            tryCode(201);
            tryCode(202);
        } else {
            tryCode(216);
        }
    }
    if (m_startEnd) {
        tryCode(horizontal ? 101 : 111);
        tryCode(horizontal ? 102 : 112);
    }
    if (m_cross && horizontal) {
        tryCode(302);
        const bool firstHit = hit == 302;
        // Both cross markers have the same pick offset, so where they overlap the position across
        // the ruler decides: beyond 11 the second takes over, otherwise the first stays. If the
        // first was missed, the second is tried at any position across.
        if (m_crossSecondShown && ((firstHit && across > 11) || hit < 0))
            tryCode(303);
    }
    return hit;
}

bool RulerModel::Press(int along, int across, int length)
{
    // Move() divides by this scale, so no drag may start without it.
    if (m_geometry.pixelsPerCm <= 0)
        return false;
    if (m_orientation == kHorizontal ? (along < 0 || along > length - 32)
                                     : (along < 0 || along >= length))
        return false;
    m_dragging = true;
    m_pushed = false;
    m_pressAlong = along;
    m_dragCode = HitTest(along, across);
    if (m_dragCode < 0)
        return true;
    m_startValue = Value(m_dragCode);
    // Keeps the distance between pointer and value so that the marker does not jump: pressed at
    // 112 with the value at 100, the grab is -12, and moving to 130 puts the marker at 118.
    m_grab = ValueToPixel(m_startValue) - along;
    m_endAtPress = m_dragCode == 101 ? Value(102) : m_dragCode == 111 ? Value(112) : 0;
    // Freezes the value that the relative limits in applyRule() measure from. For 211-213 and the
    // groups this is the last group's footer, which may itself be the marker being dragged, so its
    // live value would not do.
    if (m_dragCode == 101 || m_dragCode == 111)
        m_partnerValue = m_endAtPress;
    else if (m_dragCode == 215)
        m_partnerValue = Value(214);
    else if ((m_dragCode >= 211 && m_dragCode <= 213) || isGroupHeader(m_dragCode)
             || isGroupFooter(m_dragCode))
        m_partnerValue = m_groupCount > 0 ? Value(601 + m_groupCount - 1) : 0;
    else
        m_partnerValue = 0;
    return true;
}

int RulerModel::applyRule(int code, int v)
{
    const int start = m_startValue;
    const int partner = m_partnerValue;
    // Limits a downward move to the room there was between the last group footer and 214: start
    // 1000, footer 3000 and 214 at 5000 cap the value at 3000. When that footer itself is dragged,
    // start equals partner and the cap is simply 214.
    auto groupRule = [&](int value) {
        if (m_groupCount > 0)
            value = std::min(value, start + Value(214) - partner);
        return value;
    };
    switch (code) {
    case 101:
    case 111: {
        // The end keeps its distance from the start until it meets the printable edge. With start
        // 1000, end 5000 and edge 6000, dragging to 3000 asks for 7000, so the end stops at 6000;
        // dragging to 5900 returns 5750, the minimum gap before the end.
        int end = m_endAtPress + (v - start);
        const int extent = printableExtent();
        if (end > extent) {
            end = extent;
            // Stays set for the rest of the drag, even if the pointer comes back, and makes
            // Release() report the end as well.
            m_pushed = true;
        }
        SetValue(code + 1, end);
        return std::min(v, end - kMinimumGap);
    }
    case 102: return std::max(v, Value(101) + kMinimumGap);
    case 112: return std::max(v, Value(111) + kMinimumGap);
    case 201: return std::min(v, Value(202));
    case 202: return std::max(v, Value(201));
    case 211: return groupRule(v);
    case 212:
        v = std::max(v, Value(211));
        for (int i = 0; i < m_groupCount; ++i)
            v = std::max(v, Value(501 + i));
        return groupRule(v);
    case 213:
        v = std::max(v, Value(212) + kMinimumGap);
        v = std::min(v, Value(214));
        return groupRule(v);
    case 214:
        v = std::max(v, Value(213));
        v = std::min(v, Value(215));
        // Runs after the cap at 215, so the group footers win if the two limits conflict.
        for (int i = 0; i < m_groupCount; ++i)
            v = std::max(v, Value(601 + i));
        return v;
    case 215:
        v = std::max(v, Value(213) + kMinimumGap);
        v = std::max(v, Value(214));
        // An upward move is limited to the room between the last footer and 214: start 8000, 214
        // at 6000 and footer 5000 allow no less than 7000.
        if (m_groupCount > 0)
            v = std::max(v, start + Value(601 + m_groupCount - 1) - partner);
        return v;
    default: break;
    }
    if (isGroupHeader(code)) {
        const int i = code - 501;
        v = std::max(v, Value(211));
        // Groups nest, a higher index lying further out: its header above and its footer below
        // those of the group before. The test keeps slots beyond the count from acting as limits.
        if (i < m_groupCount - 1)
            v = std::max(v, Value(code + 1));
        return groupRule(v);
    }
    if (isGroupFooter(code)) {
        const int i = code - 601;
        v = std::max(v, Value(213));
        v = std::min(v, Value(214));
        if (i > 0)
            v = std::max(v, Value(code - 1));
        return groupRule(v);
    }
    return v;
}

int RulerModel::Move(int along)
{
    if (!m_dragging || m_dragCode < 0)
        return 0;
    const RulerGeometry &g = m_geometry;
    const bool horizontal = m_orientation == kHorizontal;
    double pos = along + m_grab;
    double low = horizontal ? g.paperX : g.paperY;
    const double high = low + (horizontal ? g.paperWidth : g.paperHeight);
    if (m_dragCode == 211)
        low = std::max(low, g.paperY + g.pixelsPerCm / 2);
    // std::clamp requires a lower bound not above the upper one, so the upper bound is raised when
    // the paper is too short.
    pos = std::clamp(pos, low, std::max(low, high));
    const double startPixel = ValueToPixel(m_startValue);
    // Counting from the start value avoids rounding drift between moves: 10 pixels at 40 per cm
    // add 250, and an unmoved pointer adds 0.
    int value = m_startValue + int(std::lround((pos - startPixel) / g.pixelsPerCm * 1000.0));
    value = applyRule(m_dragCode, value);
    value = SnapValue(m_dragCode, value);
    SetValue(m_dragCode, value);
    return value;
}

std::vector<std::pair<int, int>> RulerModel::Release(int along)
{
    std::vector<std::pair<int, int>> reports;
    if (m_dragging && m_dragCode >= 0) {
        const int value = Move(along);
        if (value != m_startValue) {
            reports.emplace_back(m_dragCode, value);
            if ((m_dragCode == 101 || m_dragCode == 111) && m_pushed)
                reports.emplace_back(m_dragCode + 1, Value(m_dragCode + 1));
        }
    }
    m_dragging = false;
    m_dragCode = -1;
    m_pushed = false;
    return reports;
}

int RulerModel::GuidePixel(int along) const
{
    if (m_dragging && m_dragCode >= 0)
        return int(ValueToPixel(Value(m_dragCode)));
    return along;
}

int RulerModel::SnapToLines(int value, const std::vector<int> &lines, bool cellMode)
{
    size_t i = 0;
    // Lines are in 0.1 mm and the value in 0.01 mm, hence the factor 10. The lines must be in
    // ascending order; a value exactly on a line takes it as the previous one.
    while (i < lines.size() && lines[i] * 10 <= value)
        ++i;
    // No line beyond the value: it stays.
    if (i == lines.size())
        return value;
    const int next = lines[i] * 10;
    const int previous = i > 0 ? lines[i - 1] * 10 : 0;
    const int gap = next - previous;
    // Gaps under 1 mm and cell mode snap from half way, wider gaps only within a fifth of the gap
    // from either line. Between 0 and 500 the reach is 100: 470 goes to 500, 90 goes to 0 and 250
    // stays. In cell mode 250 goes to 0.
    const int threshold = (gap < 100 || cellMode) ? gap / 2 : int(gap * 0.2);
    const int toNext = next - value;
    const int toPrevious = value - previous;
    if (toNext < toPrevious)
        return (threshold == 0 || toNext <= threshold) ? next : value;
    return (threshold != 0 && threshold < toPrevious) ? value : previous;
}

int RulerModel::SnapValue(int code, int value) const
{
    if (!m_snap.snapOn)
        return value;
    const bool horizontal = horizontalCode(code);
    const int offset = horizontal ? m_snap.offsetX : m_snap.offsetY;
    // The value includes the display offset and the grid lines do not, so it is taken off for the
    // comparison and put back afterwards.
    return SnapToLines(value - offset, horizontal ? m_snap.xs : m_snap.ys, m_snap.cellMode)
        + offset;
}

QString RulerModel::StatusText(int along, int length) const
{
    const double ppc = m_geometry.pixelsPerCm;
    if (ppc <= 0)
        return QString();
    const bool horizontal = m_orientation == kHorizontal;
    if (horizontal && (along < 0 || along > length - 20))
        return QString();
    // A drag shows the marker's stored value, not the pointer. Otherwise, with the zero point at
    // 50 and 40 pixels per cm, a pointer at 90 reads 10.0.
    const double mm = m_dragging && m_dragCode >= 0 ? Value(m_dragCode) / 100.0
                                                    : (along - Zero()) / ppc * 10.0;
    return QString::asprintf(horizontal ? "X=%3.1f [mm]" : "Y=%3.1f [mm]", mm);
}

} // namespace designer
