// What the drawing records of a metafile become on the device context:
// lines, shapes, paths, regions, bitmaps, gradients and text.

#include "platform/dc/dib.h"
#include "platform/dc/emfplayer_p.h"
#include "platform/dc/painterdc.h"

namespace platform::emfplay {

// ---- lines and shapes -----------------------------------------------------------------------

bool Player::readPoints(const Fields &f, std::uint64_t countAt, bool small, QPolygonF *points,
                        std::vector<POINT> *logical)
{
    if (!need(f, countAt + 4))
        return false;
    const DWORD count = f.u32(countAt);
    const std::uint64_t step = small ? 4 : 8;
    const std::uint64_t at = countAt + 4;
    // The products are 64-bit, so even the largest 32-bit count cannot wrap them. The check stands
    // before reserve(), so a false count is refused instead of asking for memory: 5 small points
    // need 20 bytes after the count, 5 large ones 40.
    if (!f.has(at, step * count))
        return fail(QStringLiteral("%1 points run past the record").arg(count));
    points->reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const std::uint64_t p = at + step * i;
        const POINT q = small ? POINT{f.i16(p), f.i16(p + 2)} : POINT{f.i32(p), f.i32(p + 4)};
        points->append(dev(q));
        // Callers that move the current position also need the points as the record gave them,
        // because the position is kept in logical units and mapped anew at each use.
        if (logical)
            logical->push_back(q);
    }
    return true;
}

// Adds a whole figure and counts its points. m_pathPoints has to grow along with m_path, because
// polyDraw() stops on that count.
void Player::addFigure(Figure figure)
{
    m_pathPoints += figure.points.size();
    m_path.push_back(std::move(figure));
}

// Inside a path a move adds nothing yet. It sets a flag, and appendFromPosition() starts the
// figure when the first line or curve arrives, so several moves in a row leave no one-point
// figures behind.
void Player::moveTo(POINT p)
{
    m_state.position = p;
    if (m_pathOpen)
        m_newFigure = true;
}

void Player::lineTo(POINT p)
{
    const QPointF to = dev(p);
    if (m_pathOpen) {
        appendFromPosition(QPolygonF{to}, p);
        return;
    }
    usePen();
    const POINT from = toPoint(dev(m_state.position));
    const POINT end = toPoint(to);
    // The device context is told the start point for each line. The position that counts is
    // m_state.position, in logical units, so a change of mapping between two lines is taken into
    // account here.
    m_dc.MoveTo(from.x, from.y);
    m_dc.LineTo(end.x, end.y);
    m_state.position = p;
}

// Lines that run on from the current position: in a path they extend the
// figure being drawn, otherwise they are stroked at once.
void Player::appendFromPosition(const QPolygonF &devicePoints, POINT last)
{
    // The start has to be read before the position is overwritten in the next line. The position
    // is set even when no points follow, so callers with nothing to draw pass the position they
    // found.
    const QPointF from = dev(m_state.position);
    m_state.position = last;
    if (devicePoints.isEmpty())
        return;
    if (m_pathOpen) {
        // A new figure starts after a move, in an empty path, or after a closed figure, and its
        // first point is the old current position. addFigure() counts that point, so below only
        // the appended ones are added to m_pathPoints.
        if (m_newFigure || m_path.empty() || m_path.back().closed) {
            addFigure(Figure{QPolygonF{from}, false});
            m_newFigure = false;
        }
        m_path.back().points += devicePoints;
        m_pathPoints += devicePoints.size();
        return;
    }
    QPolygonF line{from};
    line += devicePoints;
    strokeFigures({Figure{line, false}});
}

// Strokes each figure as one polyline in whole device pixels. The brush plays no part, so a closed
// figure gets its outline but no filling.
void Player::strokeFigures(const std::vector<Figure> &figures)
{
    usePen();
    for (const Figure &figure : figures) {
        std::vector<POINT> points;
        points.reserve(std::size_t(figure.points.size()) + 1);
        for (const QPointF &p : figure.points)
            points.push_back(toPoint(p));
        // Polyline does not close by itself, so the first point is repeated: a closed triangle
        // goes out as 4 points. A closed figure of one point becomes two equal points and is still
        // passed on, while an open one is dropped by the size test below.
        if (figure.closed && !points.empty())
            points.push_back(points.front());
        if (points.size() >= 2)
            m_dc.Polyline(points.data(), int(points.size()));
    }
}

// Fills the figures with the current brush, closing each one whether or not its closed flag is
// set. Without an outline the null pen is selected, so that no border from an earlier pen is
// drawn.
void Player::fillFigures(const std::vector<Figure> &figures, bool outline)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    for (const Figure &figure : figures) {
        if (figure.points.size() < 2)
            continue;
        for (const QPointF &p : figure.points)
            points.push_back(toPoint(p));
        // points holds the figures end to end and counts tells where each one stops, so both must
        // skip the same figures. Figures of 4, 1 and 3 points give 7 points and the counts 4 and
        // 3.
        counts.push_back(int(figure.points.size()));
    }
    if (counts.empty())
        return;
    if (outline)
        usePen();
    else
        useNullPen();
    useBrush();
    // Several figures go out in a single call, so that the polygon fill mode applies to them
    // together and an inner figure can leave a hole in an outer one.
    if (counts.size() == 1)
        m_dc.Polygon(points.data(), counts.front());
    else
        m_dc.PolyPolygon(points.data(), counts.data(), int(counts.size()));
}

// Segments for a curve about `length` device pixels long, within the limits.
int Player::segments(double length) const
{
    // This comes before the clamp because a NaN passes through std::clamp unchanged and has no
    // valid conversion to int. Such a curve gets the largest number of segments.
    if (!finite(length))
        length = kMaxCurveSegments * kCurveStep;
    int n = int(std::clamp(std::ceil(length / kCurveStep), 1.0, double(kMaxCurveSegments)));
    // m_flattened adds up the segments handed out so far. Once a curve would take the sum past the
    // limit it gets a single segment, so a metafile full of long curves is drawn coarsely instead
    // of using ever more time and memory.
    if (m_flattened + n > kMaxFlattenedPoints)
        n = 1;
    m_flattened += n;
    return n;
}

// Returns the curve without its first point, which the caller already has; curves can so be joined
// with no doubled points. At i = n, t is 1 and the last point is exactly p3, from which the next
// curve can start.
QPolygonF Player::bezierPoints(QPointF p0, QPointF p1, QPointF p2, QPointF p3) const
{
    // The length of the control polygon is never less than that of the curve, so the steps come
    // out no longer than intended. With n = 2 the middle point weighs the four control points 1/8,
    // 3/8, 3/8 and 1/8.
    const int n = segments(QLineF(p0, p1).length() + QLineF(p1, p2).length()
                           + QLineF(p2, p3).length());
    QPolygonF out;
    out.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1.0 - t;
        out << p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    return out;
}

// Device points of the ellipse in box (logical units), from parameter angle
// `from` over `sweep` radians.
QPolygonF Player::ellipseArc(const RECT &box, double from, double sweep) const
{
    // Converting to double before adding or subtracting keeps boxes near the ends of the LONG
    // range from overflowing. The radii keep their sign: a box given backwards has negative ones,
    // and arcAngles() counts on the same convention.
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    // The number of steps follows the size on the device, not the logical one: the longer of the
    // two mapped half axes times the sweep in radians estimates the length of the arc.
    const double radius = std::max(QLineF(dev(cx, cy), dev(cx + rx, cy)).length(),
                                   QLineF(dev(cx, cy), dev(cx, cy + ry)).length());
    // At least 4 segments are used even when the limit in segments() allows 1, because a full
    // ellipse with one segment would start and end on the same point and vanish. Both ends are
    // included, hence n + 1 points.
    const int n = std::max(segments(std::abs(sweep) * radius), 4);
    QPolygonF out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = from + sweep * i / n;
        out << dev(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    return out;
}

// The point of the ellipse in box at a parameter angle, logical units.
POINT Player::ellipsePoint(const RECT &box, double angle)
{
    // The result goes into m_state.position, so it stays in logical units, unlike the points of
    // ellipseArc(). The clamp keeps rounding at the edge of the range from leaving LONG.
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    return POINT{clampToLong(cx + rx * std::cos(angle), 2147483647.0),
                 clampToLong(cy + ry * std::sin(angle), 2147483647.0)};
}

// The arc of the ellipse in box between the rays through start and end, in
// the arc direction as seen on the device. False for an ellipse without area.
bool Player::arcAngles(const RECT &box, POINT start, POINT end, double *from,
                       double *sweep) const
{
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    if (rx == 0 || ry == 0)
        return false;
    // Dividing by the radii turns the ellipse into a unit circle, so a0 and a1 are parameter
    // angles as ellipseArc() takes them, not the angles of the rays themselves. The two differ
    // whenever the box is not square.
    const double a0 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
    const double a1 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
    // Rising parameter turns clockwise on a y-down device unless the mapping
    // (or a box given backwards) mirrors it.
    const bool mirrored = (determinant() < 0) != ((rx < 0) != (ry < 0));
    double direction = mirrored ? 1.0 : -1.0;
    if (m_state.arcDirection == AD_CLOCKWISE)
        direction = -direction;
    // d is the turn in the wanted direction, brought into the range above 0 up to a full turn.
    // With a0 = 0, a1 = pi/2 and direction -1 it is -pi/2, becomes 3 pi/2, and the sweep is -3
    // pi/2. Equal rays give 0 and so the whole ellipse.
    double d = direction * (a1 - a0);
    d = std::fmod(d, 2 * M_PI);
    if (d <= 0)
        d += 2 * M_PI;
    *from = a0;
    *sweep = direction * d;
    return true;
}

// Draws a shape in one of two ways: an upright one outside a path goes to the device context's own
// shape calls, others are turned into a figure of device points. The record size doubles as the
// test for the arc types, which are the ones with 40 bytes.
bool Player::shapeRecord(DWORD type, const Fields &f)
{
    const std::uint64_t size = type == EMR_RECTANGLE || type == EMR_ELLIPSE ? 24
        : type == EMR_ROUNDRECT ? 32 : 40;
    if (!need(f, size))
        return false;
    const RECT box = f.rect(8);
    // Only the arcs carry their end points.
    const bool arc = size == 40;
    const POINT start = arc ? POINT{f.i32(24), f.i32(28)} : POINT{};
    const POINT end = arc ? POINT{f.i32(32), f.i32(36)} : POINT{};

    // ARCTO is taken first because it runs on from the current position, in a path or not.
    // appendFromPosition() adds the line to the start of the arc and then moves the position to
    // its end; an ellipse without area draws nothing and leaves the position alone.
    if (type == EMR_ARCTO) {
        double from, sweep;
        if (!arcAngles(box, start, end, &from, &sweep))
            return true;
        appendFromPosition(ellipseArc(box, from, sweep), ellipsePoint(box, from + sweep));
        return true;
    }

    const bool upright = axisAligned();
    if (!m_pathOpen && upright) {
        const QRect r = deviceRect(box);
        // QRect::right() names the last pixel inside, while the shape calls get the edge after it.
        // Left 10 and width 5 give right() = 14 but an edge of 15.
        const int l = r.left(), t = r.top(), rt = l + r.width(), b = t + r.height();
        usePen();
        if (type != EMR_ARC)
            useBrush();
        switch (type) {
        case EMR_RECTANGLE: m_dc.Rectangle(l, t, rt, b); break;
        case EMR_ELLIPSE: m_dc.Ellipse(l, t, rt, b); break;
        case EMR_ROUNDRECT: {
            const LONG w = clampToLong(f.i32(24) * std::abs(m_toDevice.m11()), kMaxDevice);
            const LONG h = clampToLong(f.i32(28) * std::abs(m_toDevice.m22()), kMaxDevice);
            m_dc.RoundRect(l, t, rt, b, w, h);
            break;
        }
        default: {
            // A clockwise arc from s to e covers the same points as a counter-clockwise one from e
            // to s, so swapping the ends is enough. Both are compared on the device, after the
            // mapping has been applied.
            POINT s = toPoint(dev(start)), e = toPoint(dev(end));
            if (m_state.arcDirection == AD_CLOCKWISE)
                std::swap(s, e);
            if (type == EMR_ARC)
                m_dc.Arc(l, t, rt, b, s.x, s.y, e.x, e.y);
            else if (type == EMR_CHORD)
                m_dc.Chord(l, t, rt, b, s.x, s.y, e.x, e.y);
            else
                m_dc.Pie(l, t, rt, b, s.x, s.y, e.x, e.y);
            break;
        }
        }
        return true;
    }

    // Turned shapes and shapes in a path become outlines of device points.
    Figure figure;
    figure.closed = type != EMR_ARC;
    switch (type) {
    case EMR_RECTANGLE:
        figure.points << dev(box.left, box.top) << dev(box.left, box.bottom)
                      << dev(box.right, box.bottom) << dev(box.right, box.top);
        break;
    case EMR_ELLIPSE:
        figure.points = ellipseArc(box, 0, 2 * M_PI);
        break;
    case EMR_ROUNDRECT: {
        // A corner ellipse cannot be wider or higher than the box, otherwise opposite corners
        // would overlap: a corner width of 140 in a box 100 wide is cut to 100, which leaves no
        // straight piece at the top or bottom.
        const double w =
            std::min(std::abs(double(f.i32(24))), std::abs(double(box.right) - box.left));
        const double h =
            std::min(std::abs(double(f.i32(28))), std::abs(double(box.bottom) - box.top));
        const LONG l = std::min(box.left, box.right), r = std::max(box.left, box.right);
        const LONG t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
        // Adds a quarter turn of the corner ellipse whose box starts at (x, y). The straight sides
        // need no points of their own, since they join one quarter to the next. With box (0, 0,
        // 100, 60) and corners 20 by 10, the first quarter runs from (90, 0) to (100, 5), the
        // second from (100, 55) to (90, 60).
        auto corner = [&](double x, double y, double a) {
            const RECT c{LONG(x), LONG(y), LONG(x + w), LONG(y + h)};
            figure.points += ellipseArc(c, a, M_PI / 2);
        };
        corner(r - w, t, -M_PI / 2);
        corner(r - w, b - h, 0);
        corner(l, b - h, M_PI / 2);
        corner(l, t, M_PI);
        break;
    }
    default: {
        double from, sweep;
        if (!arcAngles(box, start, end, &from, &sweep))
            return true;
        figure.points = ellipseArc(box, from, sweep);
        // The centre is added after the arc, so closing the figure draws both radii. A chord has
        // no such point and closes straight from end to start.
        if (type == EMR_PIE)
            figure.points << dev((double(box.left) + box.right) / 2,
                                 (double(box.top) + box.bottom) / 2);
        break;
    }
    }
    // A shape is a figure of its own within the path. The flag makes the next line start another
    // figure from the current position, which the shape has not moved.
    if (m_pathOpen) {
        addFigure(std::move(figure));
        m_newFigure = true;
        return true;
    }
    if (figure.closed)
        fillFigures({figure}, true);
    else
        strokeFigures({figure});
    return true;
}

bool Player::angleArc(const Fields &f)
{
    if (!need(f, 28))
        return false;
    const POINT centre{f.i32(8), f.i32(12)};
    const double radius = f.u32(16);
    const double start = f.f32(20), sweep = f.f32(24);
    if (!finite(start) || !finite(sweep))
        return fail(QStringLiteral("an angle that is not a number"));
    // Angles count counter-clockwise as seen on the device, in degrees.
    const double from = -start * M_PI / 180.0;
    // Both angles change sign because the parameter of ellipseArc() rises clockwise when y points
    // down: start 90 and sweep 90 run from the top to the left. Limiting the sweep to ten turns
    // bounds the work a huge value could cause.
    const double turn = -std::clamp(sweep, -3600.0, 3600.0) * M_PI / 180.0;
    // The radius is an unsigned 32-bit number, so the sums can lie far outside LONG. They are
    // formed in double and clamped first, as converting an out-of-range double to an integer is
    // undefined.
    const RECT box{LONG(std::clamp(centre.x - radius, -2147483647.0, 2147483647.0)),
                   LONG(std::clamp(centre.y - radius, -2147483647.0, 2147483647.0)),
                   LONG(std::clamp(centre.x + radius, -2147483647.0, 2147483647.0)),
                   LONG(std::clamp(centre.y + radius, -2147483647.0, 2147483647.0))};
    appendFromPosition(ellipseArc(box, from, turn), ellipsePoint(box, from + turn));
    return true;
}

// Handles the records with a single list of points. The count lies at offset 24 and the points
// follow it; the TO types start at the current position and move it, the others neither use nor
// change it.
bool Player::polyRecord(DWORD type, const Fields &f, bool small)
{
    QPolygonF points;
    std::vector<POINT> logical;
    if (!readPoints(f, 24, small, &points, &logical))
        return false;
    switch (type) {
    case EMR_POLYLINE:
    case EMR_POLYGON: {
        if (points.size() < 2)
            return true;
        Figure figure{points, type == EMR_POLYGON};
        if (m_pathOpen) {
            addFigure(std::move(figure));
            m_newFigure = true;
        } else if (figure.closed) {
            fillFigures({figure}, true);
        } else {
            strokeFigures({figure});
        }
        return true;
    }
    case EMR_POLYLINETO:
        // The test protects logical.back(), which must not be called on an empty list.
        if (!points.isEmpty())
            appendFromPosition(points, logical.back());
        return true;
    case EMR_POLYBEZIER: {
        if (points.size() < 4)
            return true;
        QPolygonF curve{points[0]};
        // The first point starts the curve and each further three make one piece, beginning where
        // the last one ended. Points left over are ignored: of 9 points, 0 to 6 give two pieces
        // and 7 and 8 are not used.
        for (qsizetype i = 1; i + 2 < points.size(); i += 3)
            curve += bezierPoints(curve.back(), points[i], points[i + 1], points[i + 2]);
        Figure figure{curve, false};
        if (m_pathOpen) {
            addFigure(std::move(figure));
            m_newFigure = true;
        } else {
            strokeFigures({figure});
        }
        return true;
    }
    case EMR_POLYBEZIERTO: {
        QPolygonF curve;
        // The end of each piece is tracked twice: at in device units to start the next piece, last
        // in logical units for the current position. With fewer than three points curve stays
        // empty and last is still the old position, so nothing changes.
        QPointF at = dev(m_state.position);
        POINT last = m_state.position;
        for (qsizetype i = 0; i + 2 < points.size(); i += 3) {
            curve += bezierPoints(at, points[i], points[i + 1], points[i + 2]);
            at = points[i + 2];
            last = logical[std::size_t(i + 2)];
        }
        appendFromPosition(curve, last);
        return true;
    }
    }
    return true;
}

// Handles several polygons or polylines in one record: first the number of figures and the total
// of points, then one size per figure, then the points of the figures without gaps.
bool Player::polyPolyRecord(const Fields &f, bool small, bool filled)
{
    if (!need(f, 32))
        return false;
    const DWORD polygons = f.u32(24);
    const DWORD total = f.u32(28);
    const std::uint64_t countsAt = 32;
    const std::uint64_t pointsAt = countsAt + 4 * std::uint64_t(polygons);
    const std::uint64_t step = small ? 4 : 8;
    if (!f.has(countsAt, 4 * std::uint64_t(polygons)) || !f.has(pointsAt, step * total))
        return fail(QStringLiteral("%1 polygons of %2 points run past the record")
                        .arg(polygons).arg(total));
    // The sizes are added in 64 bits so that the sum cannot wrap round to the expected total.
    // Since it must equal the total checked above, the reading position in the loop below cannot
    // leave the record.
    std::uint64_t sum = 0;
    for (DWORD i = 0; i < polygons; ++i)
        sum += f.u32(countsAt + 4 * i);
    if (sum != total)
        return fail(QStringLiteral("polygon sizes add up to %1, not %2").arg(sum).arg(total));
    std::vector<Figure> figures;
    std::uint64_t at = pointsAt;
    for (DWORD i = 0; i < polygons; ++i) {
        const DWORD count = f.u32(countsAt + 4 * i);
        Figure figure;
        figure.closed = filled;
        figure.points.reserve(count);
        for (DWORD k = 0; k < count; ++k, at += step)
            figure.points << (small ? dev(f.i16(at), f.i16(at + 2))
                                    : dev(f.i32(at), f.i32(at + 4)));
        // Figures with fewer than two points are dropped here, after their points have been read,
        // because at has to move past them for the next figure to start in the right place.
        if (count >= 2)
            figures.push_back(std::move(figure));
    }
    if (m_pathOpen) {
        for (Figure &figure : figures)
            addFigure(std::move(figure));
        m_newFigure = true;
    } else if (filled) {
        fillFigures(figures, true);
    } else {
        strokeFigures(figures);
    }
    return true;
}

bool Player::polyDraw(const Fields &f, bool small)
{
    QPolygonF points;
    std::vector<POINT> logical;
    if (!readPoints(f, 24, small, &points, &logical))
        return false;
    // One type byte per point follows the points, without padding before it: 5 small points start
    // at 28, take 20 bytes, and put the types at 48.
    const std::uint64_t typesAt = 28 + (small ? 4 : 8) * std::uint64_t(points.size());
    if (!f.has(typesAt, std::uint64_t(points.size())))
        return fail(QStringLiteral("the point types run past the record"));
    // Without a path the figures are gathered here and stroked at the end.
    const bool ownPath = !m_pathOpen;
    std::vector<Figure> saved;
    const bool savedNew = m_newFigure;
    const qsizetype savedPoints = m_pathPoints;
    if (ownPath) {
        // Outside a path m_path can still hold a finished path that waits for its fill, stroke or
        // clip record. It is set aside with its count and flag while the figures here use the same
        // members, and put back before they are stroked.
        saved.swap(m_path);
        m_pathOpen = true;
        m_newFigure = true;
        m_pathPoints = 0;
    }
    for (qsizetype i = 0; i < points.size(); ++i) {
        const BYTE kind = f.u8(typesAt + std::uint64_t(i));
        // The closing bit is masked off because it can come together with a line or curve type.
        switch (kind & ~PT_CLOSEFIGURE) {
        case PT_MOVETO: moveTo(logical[std::size_t(i)]); break;
        case PT_LINETO: appendFromPosition(QPolygonF{points[i]}, logical[std::size_t(i)]); break;
        case PT_BEZIERTO:
            if (i + 2 < points.size()) {
                appendFromPosition(bezierPoints(dev(m_state.position), points[i], points[i + 1],
                                                points[i + 2]),
                                   logical[std::size_t(i + 2)]);
                i += 2;
            }
            break;
        default: break;
        }
        if ((kind & PT_CLOSEFIGURE) && !m_path.empty() && !m_newFigure) {
            m_path.back().closed = true;
            m_newFigure = true;
        }
        // Points after the limit are ignored, but the figures gathered so far are kept, and
        // outside a path they are still stroked.
        if (m_pathPoints > kMaxEmfPathPoints)
            break;
    }
    if (ownPath) {
        std::vector<Figure> drawn;
        drawn.swap(m_path);
        m_path.swap(saved);
        m_pathOpen = false;
        m_newFigure = savedNew;
        m_pathPoints = savedPoints;
        strokeFigures(drawn);
    }
    return true;
}

// Keeps the path through three states: open after BEGINPATH, finished after ENDPATH, and gone once
// a drawing or clipping record has used it or ABORTPATH has dropped it. BEGINPATH throws away
// whatever path was there before.
bool Player::pathRecord(DWORD type, const Fields &f)
{
    switch (type) {
    case EMR_BEGINPATH:
        m_path.clear();
        m_pathPoints = 0;
        m_pathOpen = true;
        m_pathEnded = false;
        m_newFigure = true;
        return true;
    case EMR_ENDPATH:
        // An ENDPATH without an open path is ignored, so it cannot mark an old or empty list as
        // finished.
        if (m_pathOpen) {
            m_pathOpen = false;
            m_pathEnded = true;
        }
        return true;
    case EMR_ABORTPATH:
        m_path.clear();
        m_pathPoints = 0;
        m_pathOpen = false;
        m_pathEnded = false;
        return true;
    case EMR_CLOSEFIGURE:
        if (m_pathOpen && !m_path.empty() && !m_newFigure) {
            m_path.back().closed = true;
            m_newFigure = true;
        }
        return true;
    case EMR_FLATTENPATH:
        return true;  // the path holds flattened curves already
    default: break;
    }
    // Filling, stroking and clipping use a finished path and use it up.
    if (type == EMR_SELECTCLIPPATH ? !need(f, 12) : !need(f, 24))
        return false;
    if (!m_pathEnded)
        return true;
    // The swap empties m_path before anything is drawn, so a second fill or stroke record finds no
    // path and does nothing.
    std::vector<Figure> figures;
    figures.swap(m_path);
    m_pathPoints = 0;
    m_pathEnded = false;
    switch (type) {
    case EMR_FILLPATH: fillFigures(figures, false); break;
    case EMR_STROKEANDFILLPATH: fillFigures(figures, true); break;
    case EMR_STROKEPATH: strokeFigures(figures); break;
    case EMR_SELECTCLIPPATH: {
        QPolygonF all;
        for (const Figure &figure : figures) {
            all += figure.points;
            if (!figure.points.isEmpty())
                all << figure.points.front();
        }
        // Each figure returns to its start, so joining them keeps both fill rules.
        const Qt::FillRule rule = m_dc.GetPolyFillMode() == WINDING ? Qt::WindingFill
                                                                    : Qt::OddEvenFill;
        combineClip(QRegion(regionPolygon(all), rule), int(f.u32(8)));
        break;
    }
    default: break;
    }
    return true;
}

// ---- regions ---------------------------------------------------------------------------------

bool Player::readRegion(const Fields &f, std::uint64_t at, std::uint64_t bytes,
                        const QTransform &t, QRegion *region)
{
    if (!f.has(at, bytes) || bytes < 32)
        return fail(QStringLiteral("region data of %1 bytes does not fit the record").arg(bytes));
    const DWORD headerSize = f.u32(at);
    const DWORD count = f.u32(at + 8);
    // The order of the tests matters: headerSize is known to be no larger than bytes before it is
    // subtracted, so the unsigned difference cannot wrap. With 64 bytes and a header of 32, 2
    // rectangles of 16 bytes fit and 3 are refused.
    if (headerSize < 32 || headerSize > bytes
        || 16 * std::uint64_t(count) > bytes - headerSize)
        return fail(QStringLiteral("a region of %1 rectangles does not fit its data").arg(count));
    std::vector<QRegion> parts;
    parts.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const RECT r = f.rect(at + headerSize + 16 * std::uint64_t(i));
        // Empty or reversed rectangles cover no pixels and are left out. The transform comes from
        // the caller, because painted regions are in logical units and clip regions are not.
        if (r.right > r.left && r.bottom > r.top)
            parts.push_back(deviceRegion(r, t));
    }
    *region = unite(std::move(parts));
    return true;
}

bool Player::regionRecord(DWORD type, const Fields &f)
{
    // FILLRGN has a brush index at offset 28, which pushes its region data back by 4 bytes. The
    // size of the data is at 24 in either case.
    const std::uint64_t dataAt = type == EMR_FILLRGN ? 32 : 28;
    if (!need(f, dataAt))
        return false;
    const DWORD bytes = f.u32(24);
    QRegion region;
    if (!readRegion(f, dataAt, bytes, m_toDevice, &region))
        return false;
    CRgn rgn;
    rgn.setRegion(region);
    switch (type) {
    case EMR_FILLRGN: {
        const DWORD index = f.u32(28);
        CBrush *brush = nullptr;
        // The top bit marks a stock object, the lower 31 bits its number: 0x80000004 asks for
        // stock object 4. Other values name a slot of the metafile's object table. If the object
        // found is not a brush, brush stays null and nothing is painted.
        if (index & 0x80000000u) {
            CGdiObject *object = stockObjectFor(int(index & 0x7FFFFFFF));
            if (object && object->kind() == CGdiObject::Kind::Brush)
                brush = static_cast<CBrush *>(object);
        } else {
            DWORD slot;
            if (!objectSlot(index, &slot))
                return false;
            const auto found = m_objects.find(slot);
            if (found != m_objects.end())
                if (const auto *b = std::get_if<MetaBrush>(&found->second))
                    brush = brushFor(*b);
        }
        if (brush)
            m_dc.FillRgn(&rgn, brush);
        break;
    }
    case EMR_PAINTRGN:
        useBrush();
        m_dc.PaintRgn(&rgn);
        break;
    case EMR_INVERTRGN: m_dc.InvertRgn(&rgn); break;
    }
    return true;
}

bool Player::selectClipRegion(const Fields &f)
{
    if (!need(f, 16))
        return false;
    const DWORD bytes = f.u32(8);
    const int mode = int(f.u32(12));
    if (bytes == 0) {
        // No region: back to the clip the picture started with.
        if (mode == RGN_COPY) {
            m_state.clip.reset();
            applyClip();
        }
        return true;
    }
    // Clip regions are kept in reference-device pixels.
    QRegion region;
    if (!readRegion(f, 16, bytes, m_playback, &region))
        return false;
    combineClip(region, mode);
    return true;
}

// ---- bitmaps and gradients -------------------------------------------------------------------

bool Player::blitRecord(DWORD type, const Fields &f)
{
    struct Layout {
        std::uint64_t size;
        std::uint64_t bmi;    // offBmiSrc; cbBmiSrc, offBitsSrc, cbBitsSrc follow
        std::uint64_t usage;  // iUsageSrc
    };
    // The same fields lie at different offsets in these records, so one table entry per type lets
    // the code below read them alike. BITBLT is 8 bytes shorter than the STRETCHBLT group, as it
    // has no source width and height.
    Layout layout{};
    switch (type) {
    case EMR_BITBLT: layout = {100, 84, 80}; break;
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT: layout = {108, 84, 80}; break;
    case EMR_STRETCHDIBITS: layout = {80, 48, 64}; break;
    case EMR_SETDIBITSTODEVICE: layout = {76, 48, 64}; break;
    default: return true;
    }
    if (!need(f, layout.size))
        return false;
    const LONG xDest = f.i32(24), yDest = f.i32(28);
    // Source coordinates are bitmap pixels; beyond kMaxDevice none is left.
    const auto sourceField = [&f](std::uint64_t at) {
        return std::clamp<LONG>(f.i32(at), -LONG(kMaxDevice), LONG(kMaxDevice));
    };
    LONG xSrc, ySrc, cxSrc, cySrc;
    double cxDest, cyDest;
    if (type == EMR_STRETCHDIBITS || type == EMR_SETDIBITSTODEVICE) {
        xSrc = sourceField(32);
        ySrc = sourceField(36);
        cxSrc = sourceField(40);
        cySrc = sourceField(44);
        // SETDIBITSTODEVICE does not scale and carries no destination size, so the source size is
        // used. Offset 72, the destination width here, holds the number of rows in that record.
        cxDest = type == EMR_STRETCHDIBITS ? f.i32(72) : cxSrc;
        cyDest = type == EMR_STRETCHDIBITS ? f.i32(76) : cySrc;
    } else {
        cxDest = f.i32(32);
        cyDest = f.i32(36);
        xSrc = sourceField(44);
        ySrc = sourceField(48);
        cxSrc = type == EMR_BITBLT ? sourceField(32) : sourceField(100);
        cySrc = type == EMR_BITBLT ? sourceField(36) : sourceField(104);
    }
    const DWORD offBmi = f.u32(layout.bmi), cbBmi = f.u32(layout.bmi + 4);
    const DWORD offBits = f.u32(layout.bmi + 8), cbBits = f.u32(layout.bmi + 12);
    const DWORD usage = f.u32(layout.usage);

    // Destination corners in device pixels. Bits set to the device keep their
    // size in reference-device pixels.
    QPointF a = dev(xDest, yDest), b;
    if (type == EMR_SETDIBITSTODEVICE) {
        // Subtracting the mapped origin removes the shift of the transform and leaves its scale:
        // at scale 0.5 and shift 100, a width of 40 becomes 20, not 120.
        b = a + (m_playback.map(QPointF(cxDest, cyDest)) - m_playback.map(QPointF()));
    } else {
        b = dev(xDest + cxDest, yDest + cyDest);
        if (!axisAligned()) {
            // A turned bitmap is drawn upright over the area it would cover.
            const QRectF box = m_toDevice.map(QPolygonF(QRectF(QPointF(xDest, yDest),
                QPointF(xDest + cxDest, yDest + cyDest)))).boundingRect();
            a = box.topLeft();
            b = box.bottomRight();
        }
    }
    const POINT p = toPoint(a), q = toPoint(b);
    // The size is the difference of the converted corners, not a converted size, so bitmaps that
    // share a logical edge also share it on the device. A mirrored mapping gives a negative width
    // or height.
    const int x = p.x, y = p.y, w = q.x - p.x, h = q.y - p.y;

    if (cbBmi == 0) {
        // No bitmap: a pattern operation with the current brush.
        if (type == EMR_BITBLT || type == EMR_STRETCHBLT) {
            useBrush();
            m_dc.PatBlt(x, y, w, h, f.u32(40));
        }
        return true;
    }
    if (!f.has(offBmi, cbBmi) || !f.has(offBits, cbBits))
        return fail(QStringLiteral("the bitmap lies outside the record"));
    DibLayout dib;
    if (!readDibLayout(f.at(offBmi), cbBmi, &dib))
        return true;  // a bitmap the reader refuses is not drawn
    // The header is copied because its bytes may lie unaligned in the record, and because biHeight
    // may be changed below while the metafile's bytes are shared between copies.
    std::vector<std::uint32_t> info(alignedWords(cbBmi));
    std::memcpy(info.data(), f.at(offBmi), cbBmi);
    auto *bmi = reinterpret_cast<BITMAPINFO *>(info.data());

    if (type == EMR_STRETCHDIBITS || type == EMR_SETDIBITSTODEVICE) {
        LONG srcY = ySrc;
        if (type == EMR_SETDIBITSTODEVICE) {
            // The bits hold cScans rows from row iStartScan (counted from the
            // bottom, like the source y); the header is cut down to match.
            const DWORD startScan = f.u32(68), scans = f.u32(72);
            // With height 100, startScan 40, 20 rows and source y 45, the header is set to 20 rows
            // and the source y to 5. Headers below 40 bytes have no 32-bit biHeight to change; the
            // sign is kept because it tells the row order.
            if (dib.headerSize >= 40 && scans > 0 && scans < DWORD(dib.height)) {
                bmi->bmiHeader.biHeight = dib.topDown ? -LONG(scans) : LONG(scans);
                srcY = LONG(std::clamp<long long>((long long)ySrc - startScan, INT32_MIN,
                                                  INT32_MAX));
            }
        }
        m_dc.StretchDIBits(x, y, w, h, xSrc, srcY, cxSrc, cySrc, f.at(offBits), bmi, usage,
                           type == EMR_STRETCHDIBITS ? f.u32(68) : SRCCOPY, cbBits);
        return true;
    }

    // The other blits read their source from the top row down and may scale
    // it by the source transform.
    const double m11 = f.f32(52), m22 = f.f32(64), dx = f.f32(68), dy = f.f32(72);
    double sx = xSrc, sy = ySrc, sw = cxSrc, sh = cySrc;
    // The source transform is applied only when it is a plain scale and shift. With a shear, a
    // zero scale or a value that is not finite, the untransformed source rectangle is used. Scale
    // 2 and shift 10 turn x 5, width 20 into x 20, width 40.
    if (finite(m11) && finite(m22) && finite(dx) && finite(dy) && m11 != 0 && m22 != 0
        && f.f32(56) == 0 && f.f32(60) == 0) {
        sx = xSrc * m11 + dx;
        sy = ySrc * m22 + dy;
        sw = cxSrc * m11;
        sh = cySrc * m22;
    }
    const LONG srcX = clampToLong(sx, kMaxDevice), srcTop = clampToLong(sy, kMaxDevice);
    const LONG srcW = clampToLong(sw, kMaxDevice), srcH = clampToLong(sh, kMaxDevice);

    if (type == EMR_BITBLT || type == EMR_STRETCHBLT) {
        // The source y of StretchDIBits counts from the bottom in a bottom-up bitmap, while these
        // records count from the top. With height 100, top 10 and 30 rows, the lower edge lies at
        // 100 - 10 - 30 = 60.
        const LONG srcY = dib.topDown ? srcTop : LONG(dib.height) - srcTop - srcH;
        m_dc.StretchDIBits(x, y, w, h, srcX, srcY, srcW, srcH, f.at(offBits), bmi, usage,
                           f.u32(40), cbBits);
        return true;
    }

    if (usage != DIB_RGB_COLORS)
        return true;
    QImage image = dibToImage(bmi, f.at(offBits), cbBits);
    if (image.isNull())
        return true;
    BLENDFUNCTION blend;
    const DWORD word = f.u32(40);
    if (type == EMR_ALPHABLEND) {
        // Four bytes packed into one DWORD, lowest first: 0x01FF0000 gives operation 0, flags 0,
        // constant alpha 255 and alpha format 1.
        blend.BlendOp = BYTE(word & 0xFF);
        blend.BlendFlags = BYTE((word >> 8) & 0xFF);
        blend.SourceConstantAlpha = BYTE((word >> 16) & 0xFF);
        blend.AlphaFormat = BYTE((word >> 24) & 0xFF);
        if (blend.AlphaFormat == AC_SRC_ALPHA && dib.bitCount == 32
            && dib.compression == BI_RGB) {
            // The fourth byte of each pixel is its (premultiplied) alpha.
            QImage alpha(image.size(), QImage::Format_ARGB32_Premultiplied);
            const char *rows = f.at(offBits);
            for (int row = 0; row < dib.height; ++row) {
                // The image is written from the top row down. A bottom-up bitmap of 3 rows
                // therefore gives its stored row 2 to image row 0.
                const int from = dib.topDown ? row : dib.height - 1 - row;
                const auto *src = reinterpret_cast<const uchar *>(rows + from * dib.stride);
                auto *out = reinterpret_cast<QRgb *>(alpha.scanLine(row));
                for (int col = 0; col < dib.width; ++col) {
                    const uchar *px = src + 4 * col;
                    const int al = px[3];
                    // The bytes are stored as blue, green, red, alpha. In a premultiplied format
                    // no colour may exceed its alpha, so red 200 with alpha 128 is cut to 128.
                    out[col] = qRgba(std::min<int>(px[2], al), std::min<int>(px[1], al),
                                     std::min<int>(px[0], al), al);
                }
            }
            image = alpha;
        }
    }
    // Declared before source, so it is destroyed after the context it is selected into.
    CBitmap bitmap;
    if (!bitmap.CreateFromImage(image))
        return true;
    PainterDC source;
    source.SelectObject(&bitmap);
    if (type == EMR_ALPHABLEND)
        m_dc.AlphaBlend(x, y, w, h, &source, srcX, srcTop, srcW, srcH, blend);
    else
        m_dc.TransparentBlt(x, y, w, h, &source, srcX, srcTop, srcW, srcH, word & 0xFFFFFF);
    return true;
}

bool Player::gradientFill(const Fields &f)
{
    if (!need(f, 36))
        return false;
    const DWORD vertices = f.u32(24), meshes = f.u32(28), mode = f.u32(32);
    // A triangle mesh holds three vertex indices, a rectangle mesh two, at 4 bytes each.
    const std::uint64_t meshSize = mode == GRADIENT_FILL_TRIANGLE ? 12 : 8;
    if (!f.has(36, 16 * std::uint64_t(vertices))
        || !f.has(36 + 16 * std::uint64_t(vertices), meshSize * meshes))
        return fail(QStringLiteral("%1 vertices and %2 meshes run past the record")
                        .arg(vertices).arg(meshes));
    if (vertices == 0 || meshes == 0 || mode == GRADIENT_FILL_TRIANGLE)
        return true;
    std::vector<TRIVERTEX> v(vertices);
    for (DWORD i = 0; i < vertices; ++i) {
        const std::uint64_t at = 36 + 16 * std::uint64_t(i);
        // Positions are mapped to device pixels here; the 16-bit colour values are passed on
        // unchanged.
        const POINT p = toPoint(dev(f.i32(at), f.i32(at + 4)));
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].Red = f.u16(at + 8);
        v[i].Green = f.u16(at + 10);
        v[i].Blue = f.u16(at + 12);
        v[i].Alpha = f.u16(at + 14);
    }
    std::vector<GRADIENT_RECT> rects(meshes);
    const std::uint64_t meshAt = 36 + 16 * std::uint64_t(vertices);
    for (DWORD i = 0; i < meshes; ++i) {
        rects[i].UpperLeft = f.u32(meshAt + 8 * std::uint64_t(i));
        rects[i].LowerRight = f.u32(meshAt + 8 * std::uint64_t(i) + 4);
    }
    m_dc.GradientFill(v.data(), vertices, rects.data(), meshes, mode);
    return true;
}

// ---- text -------------------------------------------------------------------------------------

bool Player::textOut(const Fields &f)
{
    if (!need(f, 76))
        return false;
    POINT reference{f.i32(36), f.i32(40)};
    const DWORD chars = f.u32(44), offString = f.u32(48), options = f.u32(52), offDx = f.u32(72);
    const RECT box = f.rect(56);
    if (!f.has(offString, 2 * std::uint64_t(chars)))
        return fail(QStringLiteral("%1 characters run past the record").arg(chars));
    // With ETO_PDY the spacing holds an x and a y value per character, so the step doubles; the
    // loop below reads the x values.
    const std::uint64_t dxStep = (options & ETO_PDY) ? 8 : 4;
    const bool hasDx = offDx != 0 && chars > 0;
    if (hasDx && !f.has(offDx, dxStep * chars))
        return fail(QStringLiteral("the spacing of %1 characters runs past the record")
                        .arg(chars));
    if (m_pathOpen)
        return true;  // letters are not added to paths here

    QString text(qsizetype(chars), Qt::Uninitialized);
    std::memcpy(text.data(), f.at(offString), 2 * std::size_t(chars));
    // The opaque rectangle can still be painted without the letters, so the record is given up
    // only if that is not asked for either.
    if (options & ETO_GLYPH_INDEX)
        text.clear();  // glyph numbers of a font we do not have
    const UINT kept = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (text.isEmpty() && !(kept & ETO_OPAQUE))
        return true;

    const bool updateCp = m_state.textAlign & TA_UPDATECP;
    if (updateCp)
        reference = m_state.position;
    std::vector<int> advances;
    double total = 0;
    if (hasDx && !text.isEmpty()) {
        // Positions are rounded, not the single advances, so that rounding
        // does not add up along a line.
        const double along = m_state.font.font.lfEscapement == 0
            ? std::hypot(m_toDevice.m11(), m_toDevice.m12())
            : std::sqrt(std::abs(determinant()));
        // At scale 1.5 and three spacings of 5, the positions 7.5, 15 and 22.5 round to 8, 15 and
        // 23, giving advances of 8, 7 and 8. Rounding each advance by itself would give 24 in
        // place of 23.
        advances.resize(std::size_t(chars));
        long long previous = 0;
        for (DWORD i = 0; i < chars; ++i) {
            total += f.i32(offDx + dxStep * i);
            const long long now = std::llround(std::clamp(total * along, -kMaxDevice, kMaxDevice));
            advances[i] = int(now - previous);
            previous = now;
        }
    }
    useFont();
    const POINT at = toPoint(dev(reference));
    RECT rect;
    if (kept) {
        // The bounding rectangle is inclusive, so 1 is added to the right and bottom to get the
        // exclusive edges of a RECT.
        const QRect r = deviceRegion(box, m_toDevice).boundingRect();
        rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    m_dc.ExtTextOut(at.x, at.y, kept, kept ? &rect : nullptr, text,
                    advances.empty() ? nullptr : advances.data());
    if (updateCp && hasDx)
        m_state.position.x = clampToLong(reference.x + total, 2147483647.0);
    return true;
}

} // namespace platform::emfplay
