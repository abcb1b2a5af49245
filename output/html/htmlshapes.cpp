// Pens, brushes, fonts and the shapes of the HTML writer: each primitive
// becomes an inline svg element (SVG mode) or a CanvasDraw_* call (canvas mode)
// on the surface of the object announced last.

#include "output/html/htmlformat.h"
#include "output/html/htmlwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace html;

void HtmlDocumentWriter::SelectPen(CPen *pen)
{
    // The fallback is a solid black pen of width 0, which GetLineStyle draws one pixel wide. It
    // stays in force when the pen is null, not created or cannot be read.
    m_logPen = LOGPEN{};
    m_logPen.lopnStyle = PS_SOLID;
    m_logPen.lopnWidth = POINT{0, 0};
    m_logPen.lopnColor = 0;
    if (!pen || !pen->isCreated())
        return;
    LOGPEN simple;
    if (pen->GetLogPen(&simple)) {
        m_logPen = simple;
        // A simple pen keeps y at 0, while an extended pen sets both widths below; this tells the
        // two apart later.
        m_logPen.lopnWidth.y = 0;
        // With the stock flag set, the saved pen comes back, but only if both its widths are
        // nonzero, as the extended branch sets them. The flag is used up either way.
        if (m_bStockPen == 1) {
            if (m_logPenSave.lopnWidth.x != 0 && m_logPenSave.lopnWidth.y != 0)
                m_logPen = m_logPenSave;
            m_bStockPen = 0;
        }
        return;
    }
    EXTLOGPEN extended;
    std::vector<DWORD> entries;
    if (!pen->GetExtLogPen(&extended, &entries))
        return;
    UINT style = extended.elpPenStyle;
    // User dash arrays are recognised by their lengths: 8 and 8 count as dotted, 32 and 8 as
    // dashed. The plain style replaces all style bits, because GetLineStyle compares the whole
    // value; other geometric pens come out solid.
    if ((style & PS_GEOMETRIC) && entries.size() == 2) {
        if (entries[0] == 8 && entries[1] == 8)
            style = PS_DOT;
        else if (entries[0] == 32 && entries[1] == 8)
            style = PS_DASH;
    }
    m_logPen.lopnStyle = style;
    m_logPen.lopnWidth = POINT{LONG(extended.elpWidth), LONG(extended.elpWidth)};
    m_logPen.lopnColor = extended.elpColor;
}

void HtmlDocumentWriter::SelectBrush(CBrush *brush)
{
    // With the stock flag set the argument is ignored: any gradient ends and the saved brush
    // returns. This lasts for one call.
    if (m_bStockBrush == 1) {
        if (m_nGradient > 0)
            m_nGradient = 0;
        m_logBrush = m_logBrushSave;
        m_bStockBrush = 0;
        return;
    }
    // Without a usable brush the fill is solid black, not empty.
    m_logBrush = LOGBRUSH{BS_SOLID, 0, 0};
    if (brush && brush->isCreated())
        brush->GetLogBrush(&m_logBrush);
}

void HtmlDocumentWriter::SelectFont(CFont *font)
{
    m_logFont = LOGFONT{};
    if (font && font->isCreated())
        font->GetLogFont(&m_logFont);
}

// Translates the pen into the writer's styles: 0 solid, 1 dotted, 2 dashed. The raw GDI style is
// returned, and for PS_NULL the struct stays as it was reset.
int HtmlDocumentWriter::GetLineStyle(HTMLLINESTYLE *style) const
{
    *style = HTMLLINESTYLE{};
    const int raw = int(m_logPen.lopnStyle);
    if (raw == PS_NULL)
        return raw;
    style->nStyle = raw == PS_DOT ? 1 : raw == PS_DASH ? 2 : 0;
    // Rounds to whole pixels with at least one: a width of 5 units is about 1.89 pixels and
    // becomes 2, a width of 0 becomes 1.
    const float width = std::floor(TenthMmToPx(m_logPen.lopnWidth.x) + 0.5f);
    style->fWidth = width < 1 ? 1 : width;
    style->crColor = m_logPen.lopnColor;
    return raw;
}

// Fills three arguments of a canvas call at once: width, style number and quoted colour, such as
// 2.0, 0, "#000000".
QString HtmlDocumentWriter::LineStyleArgs(const HTMLLINESTYLE &style)
{
    return QString::asprintf("%.1f, %d, \"", double(style.fWidth), style.nStyle)
           + ColorText(style.crColor) + u'"';
}

QString HtmlDocumentWriter::SvgStyle(const HTMLLINESTYLE &line) const
{
    const char *format = line.nStyle == 1   ? "stroke-dasharray: 5; stroke-width:%.1f"
                         : line.nStyle == 2 ? "stroke-dasharray: 20, 10 ; stroke-width:%.1f"
                                            : "stroke-linecap: round; stroke-width:%.1f";
    return QString::asprintf(format, double(line.fWidth));
}

// Distance from the object's left edge in pixels. It depends on m_rcObject, so AddCanvasElement
// must have run for the object before any coordinate is written.
QString HtmlDocumentWriter::X(int x) const
{
    return PxText(x - m_rcObject.left);
}

QString HtmlDocumentWriter::Y(int y) const
{
    // Form coordinates grow upwards and the top is the larger value, so y minus top is negative
    // inside the object; the magnitude is the distance down from the top. With top 1000, y 900
    // gives 100 units, or 37.79528 pixels.
    return PxText(std::abs(y - m_rcObject.top));
}

QString HtmlDocumentWriter::PositionStyle() const
{
    // Built apart from m_strStyle's other users: the names carry a leading
    // blank, so entries after the first are two blanks apart.
    QString style;
    style.reserve(160);
    const auto add = [&style](QLatin1StringView name, int value) {
        if (!style.isEmpty())
            style += u' ';
        style += name;
        style += u':';
        AppendPtText(style, value);
        style += u';';
    };
    style += QLatin1StringView("position:absolute;");
    // Moves the element 50 units, or 5 mm, from the page's left edge; the top gets the same shift.
    add(QLatin1StringView(" left"), m_rcObject.left + 50);
    add(QLatin1StringView(" top"), std::abs(m_rcObject.top) + 50);
    add(QLatin1StringView(" width"), m_rcObject.right - m_rcObject.left);
    add(QLatin1StringView(" height"), std::abs(m_rcObject.bottom - m_rcObject.top));
    return style;
}

// Starts a new drawing surface that later shapes refer to through m_rcObject and m_strCanvasId.
// The corners may come in any order. In SVG mode no markup is written here, since OpenSvg writes
// an element for each shape.
void HtmlDocumentWriter::AddCanvasElement(int x1, int y1, int x2, int y2)
{
    ++m_nCanvasNo;
    m_strStyle.clear();
    // Keeps top as the larger y and bottom as the smaller, which Y, PlaceLooseLine and the height
    // calculations rely on.
    m_rcObject = RECT{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
    m_strCanvasId = QStringLiteral("cvsid_%1").arg(m_nCanvasNo);
    if (!m_bCanvas)
        return;
    const int w = m_rcObject.right - m_rcObject.left;
    const int h = std::abs(m_rcObject.bottom - m_rcObject.top);
    // Zero is written as a plain "0", where PxText would give "0.00000".
    const QString wText = w == 0 ? QStringLiteral("0") : PxText(w, true);
    const QString hText = h == 0 ? QStringLiteral("0") : PxText(h, true);
    m_strStyle = PositionStyle();
    // Taken before the append, so it is the index of the new record, the one MarkDrawn will set.
    m_nCanvasIndex = int(m_arCanvas.size());
    m_arCanvas.append(CanvasRecord{
        0, QStringLiteral("<canvas id=\"%1\"  width=\"%2px\" height=\"%3px\" style=\"%4\"></canvas>")
               .arg(m_strCanvasId, wText, hText, m_strStyle)});
    // The body gets a marker and the element itself waits in m_arCanvas, because whether anything
    // is drawn on it is known only later.
    m_arBody << QStringLiteral("CANVASHTML");
}

// Starts a surface that just encloses the points, without room for the pen; a null or empty list
// starts none.
void HtmlDocumentWriter::CanvasForPoints(const POINT *points, int count)
{
    if (!points || count <= 0)
        return;
    int l = points[0].x, r = points[0].x, t = points[0].y, b = points[0].y;
    for (int i = 1; i < count; ++i) {
        l = std::min<int>(l, points[i].x);
        r = std::max<int>(r, points[i].x);
        t = std::max<int>(t, points[i].y);
        b = std::min<int>(b, points[i].y);
    }
    AddCanvasElement(l, t, r, b);
}

// Opens an svg element with the place and size of the current object. It stays open: the caller
// adds the content and then the closing tag, directly or through WriteSvgShape.
void HtmlDocumentWriter::OpenSvg()
{
    m_strStyle = PositionStyle();
    m_arBody << QStringLiteral("<svg id=\"%1\"  width=\"%2px\" height=\"%3px\" style=\"%4\">")
                    .arg(m_strCanvasId, PxText(m_rcObject.right - m_rcObject.left, true),
                         PxText(std::abs(m_rcObject.bottom - m_rcObject.top), true), m_strStyle);
}

void HtmlDocumentWriter::MarkDrawn()
{
    // The index may not point to a canvas yet, so it is checked before use.
    if (m_nCanvasIndex >= 0 && m_nCanvasIndex < m_arCanvas.size())
        m_arCanvas[m_nCanvasIndex].drawn = 1;
}

// Used for calls that should mark the canvas as drawn. Point lists and inserted clip calls go into
// the list directly, since they paint nothing.
void HtmlDocumentWriter::AppendCanvasCall(const QString &line)
{
    m_arCanvasCall << line;
    MarkDrawn();
}

int HtmlDocumentWriter::LineTo(int x, int y)
{
    HTMLLINESTYLE line;
    GetLineStyle(&line);
    if (line.nStyle == 5)
        return 1;
    const POINT ends[2] = {m_ptCurrent, POINT{x, y}};
    // Comes before any coordinate is written, because it may start a new surface, and X, Y and the
    // canvas id all refer to the current one.
    PlaceLooseLine(ends, 2, line.fWidth);
    WidenForPen(int(line.fWidth));
    if (m_bCanvas) {
        AppendCanvasCall(QStringLiteral("CanvasDraw_LineTo( \"%1\", %2, %3, %4, %5, %6 );")
                             .arg(m_strCanvasId, X(m_ptCurrent.x), Y(m_ptCurrent.y), X(x), Y(y),
                                  LineStyleArgs(line)));
    } else {
        OpenSvg();
        m_arBody << QStringLiteral("<line x1=\"%1\" x2=\"%2\" y1=\"%3\" y2=\"%4\" stroke=\"%5\" "
                                   "style=\"%6\" fill=\"none\"></line>")
                        .arg(X(m_ptCurrent.x), X(x), Y(m_ptCurrent.y), Y(y),
                             ColorText(line.crColor), SvgStyle(line));
        m_arBody << QStringLiteral("</svg>");
    }
    // Moved only after the output, which still needs the old point as the line's start.
    m_ptCurrent = POINT{x, y};
    return 1;
}

// Draws one quadratic curve between the two end points and ignores the box. Ends that share an x
// or a y are not drawn.
int HtmlDocumentWriter::Arc(const RECT *box, int x3, int y3, int x4, int y4)
{
    (void)box;
    HTMLLINESTYLE line;
    GetLineStyle(&line);
    if (line.nStyle == 5 || x3 == x4 || y3 == y4)
        return 1;
    // The control point is the corner where the tangents meet. From (0,0) to (10,10) both
    // differences are positive and it is (10,0); from (0,10) to (10,0) the signs differ and it is
    // (0,0).
    const bool sameSign = ((x4 - x3) > 0) == ((y4 - y3) > 0);
    const POINT control = sameSign ? POINT{x4, y3} : POINT{x3, y4};
    if (m_bCanvas) {
        // The canvas function takes both ends first and the control point after them, while the
        // SVG path below has the control point in the middle.
        AppendCanvasCall(QStringLiteral("CanvasDraw_QuadraticCurveTo( \"%1\", %2, %3, %4, %5, %6, "
                                        "%7, %8 );")
                             .arg(m_strCanvasId, X(x3), Y(y3), X(x4), Y(y4), X(control.x),
                                  Y(control.y), LineStyleArgs(line)));
        return 1;
    }
    OpenSvg();
    m_arBody << QStringLiteral("<path d=\"M %1,%2 Q %3,%4 %5,%6\" stroke=\"%7\" fill=\"none\" "
                               "style=\"%8\"></path>")
                    .arg(X(x3), Y(y3), X(control.x), Y(control.y), X(x4), Y(y4),
                         ColorText(line.crColor), SvgStyle(line));
    m_arBody << QStringLiteral("</svg>");
    return 1;
}

// Makes the fill count as none: kind -1 gives fill="none" in SVG, and CLR_INVALID gives empty
// colour texts in canvas calls.
void HtmlDocumentWriter::BlankFill(HTMLFILLSTYLE *fill)
{
    fill->nFillKind = -1;
    fill->crFill = fill->crStart = fill->crMiddle = fill->crHatch = CLR_INVALID;
    fill->nHatch = -1;
    fill->strImageId.clear();
    fill->ptStart = POINT{0, 0};
    fill->ptEnd = POINT{0, 0};
}

// Returns the fill attribute and hands back the definition it refers to: gradients in before,
// hatches in after. The caller must pass both to WriteSvgShape, or the url points to nothing.
QString HtmlDocumentWriter::FillAttribute(const HTMLFILLSTYLE &fill, bool leadingBlank,
                                          QString *before, QString *after)
{
    const QString blank = leadingBlank ? QStringLiteral(" ") : QString();
    switch (fill.nFillKind) {
    case 0: return blank + QStringLiteral("fill=\"%1\"").arg(ColorText(fill.crFill));
    case 1: {
        // Hatches and gradients share this counter, which keeps their ids apart: a hatch may be
        // linearGradient4 and the next gradient 5.
        ++m_nFillNo;
        const QString id = QStringLiteral("linearGradient%1").arg(m_nFillNo);
        *after = BuildHatchPattern(fill, id);
        return blank + QStringLiteral("fill=\"url('#%1')\"").arg(id);
    }
    case 2: {
        ++m_nFillNo;
        const QString id = QString::number(m_nFillNo);
        *before = BuildGradientDefs(fill, id);
        return blank + QStringLiteral("fill=\"url('#%1')\"").arg(id);
    }
    default: return blank + QStringLiteral("fill=\"none\"");
    }
}

// Reads pen and brush together. False means there is neither a line nor a fill, and the shape
// methods then return 1 without drawing.
bool HtmlDocumentWriter::ShapeStyles(HTMLLINESTYLE *line, HTMLFILLSTYLE *fill)
{
    GetLineStyle(line);
    BuildFillStyle(fill);
    return !(line->nStyle == 5 && fill->nFillKind == -1);
}

// Puts the definitions and the shape inside the svg that OpenSvg started, then closes it.
void HtmlDocumentWriter::WriteSvgShape(const QString &before, const QString &shape,
                                       const QString &after)
{
    if (!before.isEmpty())
        m_arBody << before;
    m_arBody << shape;
    if (!after.isEmpty())
        m_arBody << after;
    m_arBody << QStringLiteral("</svg>");
}

// Gives a script array such as var Ply0_pt=[[x,y],[x,y]]; with pixel coordinates relative to the
// current object, so it must be built while that object is current.
QString HtmlDocumentWriter::PointListText(const QString &name, const QList<POINT> &points) const
{
    QString list = QStringLiteral("var %1=[").arg(name);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i)
            list += u',';
        list += u'[' + X(points[i].x) + u',' + Y(points[i].y) + u']';
    }
    return list + QStringLiteral("];");
}

void HtmlDocumentWriter::PlaceLooseLine(const POINT *points, int count, float penWidth)
{
    if (!points || count <= 0)
        return;
    // An object without width or height counts as not containing the line, even if the points lie
    // on it, so the line gets a surface of its own.
    bool inside = m_rcObject.right > m_rcObject.left && m_rcObject.top > m_rcObject.bottom;
    int l = points[0].x, r = points[0].x, t = points[0].y, b = points[0].y;
    for (int i = 0; i < count; ++i) {
        const POINT &p = points[i];
        inside = inside && p.x >= m_rcObject.left && p.x <= m_rcObject.right
                 && p.y <= m_rcObject.top && p.y >= m_rcObject.bottom;
        l = std::min<int>(l, p.x);
        r = std::max<int>(r, p.x);
        t = std::max<int>(t, p.y);
        b = std::min<int>(b, p.y);
    }
    // Lines within the announced object stay on its surface; a single point outside moves the
    // whole line to a new one.
    if (inside)
        return;
    // The pen's width in form units (pixels at 96 per inch), on every side,
    // so that the stroke is not cut in half at the element's edge.
    const int pad = int(std::ceil(std::max(penWidth, 1.0f) * 254.0f / 96.0f)) + 1;
    // For a pen of 2 pixels the pad is 5.29 rounded up to 6, plus 1, so 7 units. The top grows by
    // adding, since y runs upwards.
    AddCanvasElement(l - pad, t + pad, r + pad, b - pad);
}

int HtmlDocumentWriter::PolylineShape(const POINT *points, int count)
{
    HTMLLINESTYLE line;
    HTMLFILLSTYLE fill;
    if (!ShapeStyles(&line, &fill))
        return 1;
    // An open free line is a line through its points, never a filled figure:
    // the brush still in force from an earlier object must not fill it.
    if (m_nObjectKind) {
        // With the fill gone, a shape that passed ShapeStyles because of its brush may have
        // nothing left to draw, so the pen is tested again.
        BlankFill(&fill);
        if (line.nStyle == 5)
            return 1;
    }
    PlaceLooseLine(points, count, line.fWidth);
    // Two points enclose no area, so a fill would only add useless definitions.
    if (count <= 2)
        BlankFill(&fill);
    Polyline(line, fill, points, count);
    return 1;
}

// Unlike PolylineShape this neither checks nor moves the surface, so the object announced last
// must already enclose the points.
int HtmlDocumentWriter::PolygonShape(const POINT *points, int count)
{
    HTMLLINESTYLE line;
    HTMLFILLSTYLE fill;
    if (!ShapeStyles(&line, &fill))
        return 1;
    Polyline(line, fill, points, count);
    return 1;
}

void HtmlDocumentWriter::Polyline(const HTMLLINESTYLE &line, HTMLFILLSTYLE fill,
                                  const POINT *points, int count)
{
    if (!points || count <= 0)
        return;
    WidenForPen(int(line.fWidth));
    if (m_bCanvas) {
        const QString name = QStringLiteral("Ply%1_pt").arg(m_nPolyNo);
        // The array must stand before the call that uses its name. m_nPolyNo makes the name
        // unique, and the point count is passed separately.
        m_arCanvasCall << PointListText(name, QList<POINT>(points, points + count));
        AppendCanvasCall(QStringLiteral("CanvasDraw_PolyLine( \"%1\", %2, %3, %4, %5, %6, \"%7\", "
                                        "\"%8\", %9 );")
                             .arg(m_strCanvasId, name, QString::number(count),
                                  QString::number(m_nObjectKind), LineStyleArgs(line),
                                  QString::number(fill.nFillKind), EscapeAttribute(fill.strImageId),
                                  ColorText(fill.crFill), GradientArgs(fill)));
        ++m_nPolyNo;
        return;
    }
    OpenSvg();
    // An SVG polygon joins its last point to the first, a polyline stays open; the object kind
    // decides between them.
    const QString element = m_nObjectKind ? QStringLiteral("polyline") : QStringLiteral("polygon");
    QString before, after;
    const QString fillText = FillAttribute(fill, true, &before, &after);
    QString list;
    for (int i = 0; i < count; ++i) {
        if (i)
            list += u',';
        list += X(points[i].x) + u',' + Y(points[i].y);
    }
    WriteSvgShape(before,
                  QStringLiteral("<%1 points=\"%2\" stroke=\"%3\"%4 style=\"%5\"></%1>")
                      .arg(element, list, ColorText(line.crColor), fillText, SvgStyle(line)),
                  after);
}

// The paths are not known yet when a shape is drawn, so the clipPath holds a marker. The id is
// noted so that WriteClip can file the paths under it once the clip ends. Returns an empty string
// when no clip is open.
QString HtmlDocumentWriter::OpenSvgClip()
{
    if (!m_bClipOpen)
        return QString();
    const QString id = QStringLiteral("cliptag%1").arg(m_nClipNo);
    m_arBody << QStringLiteral("<clipPath id=\"%1\">").arg(id) << QStringLiteral("SVGCLIPSVG")
             << QStringLiteral("</clipPath>");
    m_arSvgClipRef << id;
    return id;
}

int HtmlDocumentWriter::Rectangle(int l, int t, int r, int b)
{
    HTMLLINESTYLE line;
    HTMLFILLSTYLE fill;
    if (!ShapeStyles(&line, &fill))
        return 1;
    // Corners given right to left or bottom to top are put in order: SVG
    // draws nothing for a negative width.
    if (r < l)
        std::swap(l, r);
    // t must be the larger y, as in m_rcObject; the height below comes out positive only then.
    if (t < b)
        std::swap(t, b);
    if (m_bCanvas) {
        // The first arg call fills %1 to %9 together, the second the remaining %10. Width and
        // height are passed here, whereas CanvasDraw_RoundRect takes the opposite corner.
        AppendCanvasCall(QStringLiteral("CanvasDraw_Rectangle( \"%1\", %2, %3, %4, %5, %6, %7, "
                                        "\"%8\", \"%9\", %10 );")
                             .arg(m_strCanvasId, X(l), Y(t), PxText(r - l), PxText(std::abs(b - t)),
                                  LineStyleArgs(line), QString::number(fill.nFillKind),
                                  EscapeAttribute(fill.strImageId), ColorText(fill.crFill))
                             .arg(GradientArgs(fill)));
        return 1;
    }
    OpenSvg();
    const QString clip = OpenSvgClip();
    QString before, after;
    const QString fillText = FillAttribute(fill, true, &before, &after);
    // The height is the difference of the two distances from the object's top: with top 1000, t
    // 950 and b 700 it is 300 - 50 = 250.
    QString shape = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"0\" "
                                   "ry=\"0\"%5 stroke=\"%6\" style=\"%7\"")
                        .arg(X(l), Y(t), PxText(r - l),
                             PxText(std::abs(b - m_rcObject.top) - std::abs(t - m_rcObject.top)),
                             fillText, ColorText(line.crColor), SvgStyle(line));
    if (!clip.isEmpty())
        shape += QStringLiteral(" clip-path=\"url(#%1)\"").arg(clip);
    WriteSvgShape(before, shape + QStringLiteral("></rect>"), after);
    return 1;
}

int HtmlDocumentWriter::RoundRect(const RECT *rect, int cornerWidth, int cornerHeight)
{
    if (!rect)
        return 0;
    int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    HTMLLINESTYLE line;
    HTMLFILLSTYLE fill;
    if (!ShapeStyles(&line, &fill))
        return 1;
    if (r < l)
        std::swap(l, r);
    if (t < b)
        std::swap(t, b);
    WidenForPen(int(line.fWidth));
    // The corner sizes are full ellipse diameters, as in GDI, while SVG and the canvas function
    // take radii. The height may be negative because y runs upwards.
    const int rx = cornerWidth / 2;
    const int ry = std::abs(cornerHeight / 2);
    if (m_bCanvas) {
        AppendCanvasCall(QStringLiteral("CanvasDraw_RoundRect( \"%1\", %2, %3, %4, %5, %6, %7, %8, "
                                        "%9, \"%10\", \"%11\", %12 );")
                             .arg(m_strCanvasId, X(l), Y(t), X(r), Y(b), PxText(rx), PxText(ry),
                                  LineStyleArgs(line), QString::number(fill.nFillKind))
                             .arg(EscapeAttribute(fill.strImageId), ColorText(fill.crFill),
                                  GradientArgs(fill)));
        return 1;
    }
    OpenSvg();
    QString before, after;
    const QString fillText = FillAttribute(fill, true, &before, &after);
    WriteSvgShape(before,
                  QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                                 "ry=\"%6\"%7 stroke=\"%8\" style=\"%9\"></rect>")
                      .arg(X(l), Y(t), PxText(r - l),
                           PxText(std::abs(b - m_rcObject.top) - std::abs(t - m_rcObject.top)),
                           PxText(rx), PxText(ry), fillText, ColorText(line.crColor),
                           SvgStyle(line)),
                  after);
    return 1;
}

int HtmlDocumentWriter::Ellipse(int l, int t, int r, int b)
{
    HTMLLINESTYLE line;
    HTMLFILLSTYLE fill;
    if (!ShapeStyles(&line, &fill))
        return 1;
    WidenForPen(int(line.fWidth));
    // Edges are taken relative to the object, so centre and radii need no further shift. Mean and
    // absolute difference give the same result for exchanged corners: 100 and 300 give centre 200
    // and radius 100 either way.
    const float l1 = float(l - m_rcObject.left), r1 = float(r - m_rcObject.left);
    const float t1 = float(t - m_rcObject.top), b1 = float(b - m_rcObject.top);
    const QString cx = PxText(int((l1 + r1) / 2));
    // Below the object's top the relative y is negative, so the magnitude is used, as in Y.
    const QString cy = PxText(std::abs(int((t1 + b1) / 2)));
    const QString rx = PxText(int(std::fabs(l1 - r1) / 2));
    const QString ry = PxText(int(std::fabs(t1 - b1) / 2));
    if (m_bCanvas) {
        AppendCanvasCall(QStringLiteral("CanvasDraw_Ellipse( \"%1\", %2, %3, %4, %5, %6, %7, "
                                        "\"%8\", \"%9\", %10 );")
                             .arg(m_strCanvasId, cx, cy, rx, ry, LineStyleArgs(line),
                                  QString::number(fill.nFillKind), EscapeAttribute(fill.strImageId),
                                  ColorText(fill.crFill))
                             .arg(GradientArgs(fill)));
        return 1;
    }
    OpenSvg();
    QString before, after;
    // No leading blank is asked for, because the ellipse template has its own before the
    // attribute.
    const QString fillText = FillAttribute(fill, false, &before, &after);
    WriteSvgShape(before,
                  QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" stroke=\"%5\" "
                                 "style=\"%6\" %7></ellipse>")
                      .arg(cx, cy, rx, ry, ColorText(line.crColor), SvgStyle(line), fillText),
                  after);
    return 1;
}
