// Fills (solid, hatch, two-colour pattern, gradient) and clipping of the HTML
// writer: SVG pattern and gradient definitions and clip paths, or canvas fill
// arguments, hidden hatch images and clip calls.

#include "output/html/htmlformat.h"
#include "output/html/htmlwriter.h"

#include <QImage>

#include <cstdlib>

using namespace html;

namespace {

// Row of a hatch or pattern kind in the writer's pattern table, with its file
// prefix, image number and pixel size; -1 for kinds that have none.
struct HatchKind {
    // 0 to 5 are the GDI HS_ hatch values in their GDI order, 7 to 9 are pattern kinds. The same
    // number selects the pixel rule in hatchPixel and the line set in BuildHatchPattern, so all
    // three must agree on it.
    int kind;
    const char *prefix;
    // Goes into the id "HtImg<number>_<n>" of the written image; the file name takes the prefix
    // instead.
    int imageNumber;
    int width, height;
};
// Kind 6 has no row, so hatchKind(6) gives null and WritePatternImage an empty id. The sizes equal
// the tile sizes in BuildHatchPattern: 6 x 6 for hatches, 4 x 16 for patterns.
constexpr HatchKind kHatchKinds[] = {
    {0, "ht_horizontal", 5, 6, 6}, {1, "ht_vertical", 6, 6, 6},  {2, "ht_fdiagonal", 4, 6, 6},
    {3, "ht_bdiagonal", 1, 6, 6},  {4, "ht_cross", 2, 6, 6},     {5, "ht_diagcross", 3, 6, 6},
    {7, "ht_patpastc", 7, 4, 16},  {8, "ht_patpastd", 8, 4, 16}, {9, "ht_patpastcd", 9, 4, 16},
};

const HatchKind *hatchKind(int kind)
{
    for (const HatchKind &k : kHatchKinds) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

// True when the pixel of the tile takes the hatch colour; WritePatternImage paints the others
// white. x and y count from the tile's upper left corner with y downwards, so case 2 falls to the
// right and case 3 rises.
bool hatchPixel(int kind, int x, int y)
{
    switch (kind) {
    case 0: return y == 5;
    case 1: return x == 5;
    case 2: return x == y;
    case 3: return x == 5 - y;
    case 4: return x == 5 || y == 5;
    case 5: return x == y || x == 5 - y;
    // Bands two rows high, shifted by one column: rows 3 and 4 set columns 0 and 2, rows 5 and 6
    // set columns 1 and 3.
    case 7: return (y % 4 == 0 || y % 4 == 3) ? (x == 0 || x == 2) : (x == 1 || x == 3);
    case 8: return y % 2 == 0 ? (x == 0 || x == 2) : (x == 1 || x == 3);
    case 9: return y % 2 == 0 ? (x == 0 || x == 1) : (x == 2 || x == 3);
    default: return false;
    }
}

// The ends come in as two points, but the template names both x values before both y values, hence
// the changed order of the arg calls.
QString patternLine(int x1, int y1, int x2, int y2, const QString &colour)
{
    return QStringLiteral("<line x1=\"%1\" x2=\"%2\" y1=\"%3\" y2=\"%4\" stroke=\"%5\"></line>")
        .arg(x1).arg(x2).arg(y1).arg(y2).arg(colour);
}

} // namespace

// Fills the struct from the gradient or, without one, from the selected brush. Returns 0 for a
// gradient, 1 for BS_NULL and otherwise the brush style. In canvas mode a hatched or patterned
// brush also writes a PNG, so a call is not free of side effects.
int HtmlDocumentWriter::BuildFillStyle(HTMLFILLSTYLE *fill)
{
    *fill = HTMLFILLSTYLE{};
    // A gradient wins over whatever brush is selected; SelectBrush sets the count back to 0 when
    // it restores the saved brush.
    if (m_nGradient != 0) {
        fill->nFillKind = 2;
        const HTMLGRADIENT &r0 = m_Gradient[0];
        const TRIVERTEX &ul = r0.vtx[r0.nUpperLeft];
        const TRIVERTEX &lr = r0.vtx[r0.nLowerRight];
        // bVertical and bThreeColor are set for SVG alone; the canvas arguments made by
        // GradientArgs carry colours and end points but neither flag.
        if (!m_bCanvas)
            fill->bVertical = r0.nMode != 0;
        if (m_nGradient == 1) {
            if (!m_bCanvas)
                fill->bThreeColor = 0;
            fill->crStart = VertexColor(ul);
            fill->crFill = VertexColor(lr);
            // A mode other than 0 runs from top to bottom along the middle column: corners at x
            // 100 and 300 put both ends at x 200.
            if (r0.nMode != 0) {
                fill->ptStart.x = fill->ptEnd.x = ul.x + (lr.x - ul.x) / 2;
                fill->ptStart.y = ul.y;
                fill->ptEnd.y = lr.y;
            } else {
                // Both ends share one y, so the colour changes along x alone.
                fill->ptStart.x = ul.x;
                fill->ptEnd.x = lr.x;
                fill->ptStart.y = fill->ptEnd.y = lr.y + (lr.y - ul.y) / 2;
            }
        } else {
            if (!m_bCanvas)
                fill->bThreeColor = 1;
            // Two rectangles make one three-colour run: the first one's lower right vertex gives
            // the middle colour, the second one's the end. BuildGradientDefs puts the middle
            // colour at 50% wherever the rectangles meet.
            const HTMLGRADIENT &r1 = m_Gradient[1];
            const TRIVERTEX &e = r1.vtx[r1.nLowerRight];
            fill->crStart = VertexColor(ul);
            fill->crMiddle = VertexColor(lr);
            fill->crFill = VertexColor(e);
            // One vertical rectangle is enough to make the whole run vertical.
            if (r0.nMode != 0 || r1.nMode != 0) {
                fill->ptStart.x = fill->ptEnd.x = ul.x + (lr.x - ul.x) / 2;
                fill->ptStart.y = ul.y;
                fill->ptEnd.y = e.y;
            } else {
                fill->ptStart.x = ul.x;
                fill->ptEnd.x = e.x;
                fill->ptStart.y = fill->ptEnd.y = lr.y + (lr.y - ul.y) / 2;
            }
        }
        return 0;
    }
    const int style = int(m_logBrush.lbStyle);
    switch (style) {
    case BS_NULL: return 1;
    case BS_SOLID:
        fill->nFillKind = 0;
        fill->crFill = m_logBrush.lbColor;
        break;
    case BS_HATCHED:
        fill->nFillKind = 1;
        // A canvas takes its hatch from an image, so the PNG is made here and just its id is kept.
        // SVG keeps number and colour, from which FillAttribute later has the pattern built.
        if (m_bCanvas) {
            fill->strImageId = WriteHatchImage(m_logBrush.lbColor, int(m_logBrush.lbHatch));
        } else {
            fill->nHatch = int(m_logBrush.lbHatch);
            fill->crHatch = m_logBrush.lbColor;
        }
        break;
    case BS_PATTERN:
        fill->nFillKind = 1;
        // Colour and kind come from m_crPattern and m_nPatternKind, not from m_logBrush, whose
        // lbStyle merely says that a pattern is in force.
        if (m_bCanvas) {
            fill->strImageId = WritePatternImage(m_crPattern, m_nPatternKind);
        } else {
            fill->nHatch = m_nPatternKind;
            fill->crHatch = m_crPattern;
        }
        break;
    default: break;
    }
    return style;
}

// Builds the tile as SVG lines under the given id. Kinds outside 0 to 5 and 7 to 9 give an empty
// string.
QString HtmlDocumentWriter::BuildHatchPattern(const HTMLFILLSTYLE &fill, const QString &id) const
{
    const QString c = ColorText(fill.crHatch);
    QString out;
    const int kind = fill.nHatch;
    if (kind >= 0 && kind <= 5) {
        out = QStringLiteral("<pattern patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\" "
                             "viewBox=\"0 0 6 6\" id=\"%1\">").arg(id);
        // The crossed kinds are unions of the simple ones: 4 draws the lines of 0 and 1, 5 those
        // of 2 and 3.
        if (kind == 0 || kind == 4)
            out += patternLine(0, 5, 5, 5, c);
        if (kind == 1 || kind == 4)
            out += patternLine(5, 0, 5, 5, c);
        if (kind == 2 || kind == 5)
            out += patternLine(0, 0, 5, 5, c);
        if (kind == 3 || kind == 5)
            out += patternLine(5, 0, 0, 5, c);
    } else if (kind >= 7 && kind <= 9) {
        out = QStringLiteral("<pattern patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"16\" "
                             "viewBox=\"0 0 4 16\" id=\"%1\">").arg(id);
        if (kind == 7) {
            // Eight bands of height 2 fill the 16 rows: even bands have strokes at x 0, 2 and 4,
            // odd ones at 1 and 3. Band 1, for example, covers y 2 to 4.
            for (int r = 0; r < 8; ++r) {
                for (int x = r % 2 == 0 ? 0 : 1; x <= 4; x += 2)
                    out += patternLine(x, 2 * r, x, 2 * r + 2, c);
            }
        } else if (kind == 8) {
            // This piece and the one from (0,14) to (2,16) are halves of one diagonal cut by the
            // tile's edge. Without them the slanted lines would break wherever two tiles meet.
            out += patternLine(2, 0, 4, 2, c);
            for (int y = 0; y <= 12; y += 2)
                out += patternLine(0, y, 4, y + 4, c);
            out += patternLine(0, 14, 2, 16, c);
        } else {
            // Even rows draw the left half and odd rows the right. Row 16 is the lower edge, where
            // row 0 of the next tile begins.
            for (int y = 0; y <= 16; ++y)
                out += y % 2 == 0 ? patternLine(0, y, 2, y, c) : patternLine(2, y, 4, y, c);
        }
    } else {
        return QString();
    }
    return out + QStringLiteral("</pattern>");
}

// The end points go through X and Y, which measure from m_rcObject, so the object's rectangle must
// be set before this is called.
QString HtmlDocumentWriter::BuildGradientDefs(const HTMLFILLSTYLE &fill, const QString &id) const
{
    QString out = QStringLiteral("<defs><linearGradient x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" "
                                 "gradientUnits=\"userSpaceOnUse\" id=\"%5\">")
                      .arg(X(fill.ptStart.x), Y(fill.ptStart.y), X(fill.ptEnd.x),
                           Y(fill.ptEnd.y), id);
    out += QStringLiteral("<stop offset=\"0%\" stop-color=\"%1\"></stop>").arg(ColorText(fill.crStart));
    if (fill.bThreeColor)
        out += QStringLiteral("<stop offset=\"50%\" stop-color=\"%1\"></stop>")
                   .arg(ColorText(fill.crMiddle));
    out += QStringLiteral("<stop offset=\"100%\" stop-color=\"%1\"></stop>").arg(ColorText(fill.crFill));
    return out + QStringLiteral("</linearGradient></defs>");
}

// The end colour is not part of the text: the shape calls pass crFill just before it. Colours set
// to CLR_INVALID come out as empty strings, so the number of arguments stays the same for every
// fill kind.
QString HtmlDocumentWriter::GradientArgs(const HTMLFILLSTYLE &fill) const
{
    return u'"' + ColorText(fill.crStart) + QStringLiteral("\", \"") + ColorText(fill.crMiddle)
           + QStringLiteral("\", ") + X(fill.ptStart.x) + QStringLiteral(", ") + Y(fill.ptStart.y)
           + QStringLiteral(", ") + X(fill.ptEnd.x) + QStringLiteral(", ") + Y(fill.ptEnd.y);
}

// Lets through the six GDI hatches alone; without the test the numbers 7 to 9 would select pattern
// rows.
QString HtmlDocumentWriter::WriteHatchImage(COLORREF colour, int hatch)
{
    if (hatch < 0 || hatch > 5)
        return QString();
    return WritePatternImage(colour, hatch);
}

QString HtmlDocumentWriter::WritePatternImage(COLORREF colour, int kind)
{
    const HatchKind *k = hatchKind(kind);
    if (!k)
        return QString();
    // The number is one above the count of images saved so far. A first diagonal cross becomes the
    // file ht_diagcross_1.png with the id HtImg3_1.
    const int n = int(m_arHatch.size()) + 1;
    const QString fileName = QStringLiteral("%1_%2.png").arg(QString::fromLatin1(k->prefix)).arg(n);
    const QString id = QStringLiteral("HtImg%1_%2").arg(k->imageNumber).arg(n);
    QImage image(k->width, k->height, QImage::Format_ARGB32);
    // qRgb gives full opacity, and the gaps are opaque white too, so a canvas hatch covers what
    // lies below it.
    const QRgb on = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = 0; y < k->height; ++y) {
        for (int x = 0; x < k->width; ++x)
            image.setPixel(x, y, hatchPixel(kind, x, y) ? on : qRgb(255, 255, 255));
    }
    if (image.save(GetImageFilePath() + u'/' + fileName, "PNG"))
        m_arHatch.append(HatchRecord{id, fileName});
    return id;
}

// ---- clipping --------------------------------------------------------------------------------

int HtmlDocumentWriter::SelectClipRgn(const CRgn *region, int combined)
{
    // Before the first AddCanvasElement there is no surface a clip could belong to.
    if (m_nCanvasNo == 0)
        return 0;
    // Selecting a region just stores it; the clip is written by the later call without a region,
    // when the drawing between the two is known.
    if (region && region->isCreated()) {
        m_rgnClip.CopyRgn(region);
        // Remembers where in the call list the clipped drawing starts. A second region before the
        // closing call keeps this first place.
        if (m_nClipInsertAt == -1)
            m_nClipInsertAt = int(m_arCanvasCall.size());
        if (m_nClipPending <= 0)
            m_nClipPending = 1;
        // Opens the clip for SVG: from here on OpenSvgClip writes clipPath elements, until
        // WriteClip has stored their paths.
        if (combined == 0)
            m_bClipOpen = 1;
        return 0;
    }
    if (m_nClipPending != 0) {
        --m_nClipPending;
        // The order matters: the points are taken from m_rgnClip, WriteClip uses them up, and
        // after that the region may be emptied.
        RegionToClipPoints();
        WriteClip(combined);
        m_rgnClip.SetRectRgn(0, 0, 0, 0);
    }
    m_nClipInsertAt = -1;
    m_arClip.clear();
    return 0;
}

void HtmlDocumentWriter::RegionToClipPoints()
{
    const QRegion &region = m_rgnClip.region();
    if (region.rectCount() == 0)
        return;
    if (m_nClipPending != 0)
        --m_nClipPending;
    for (const QRect &r : region) {
        // Right and bottom are computed from the size because QRect::right() is one less than left
        // plus width: left 10 and width 20 must give 30, not 29.
        const int left = r.left(), right = r.left() + r.width();
        const int top = r.top(), bottom = r.top() + r.height();
        m_arClip << POINT{left, top} << POINT{right, top} << POINT{right, bottom}
                 << POINT{left, bottom};
    }
}

void HtmlDocumentWriter::WriteClip(int combined)
{
    if (m_arClip.isEmpty())
        return;
    const int n = int(m_arClip.size());
    // The clip must run before drawing calls that are already in the list, so it is inserted at
    // the remembered place and the reset goes to the end. With place 4 and 9 calls, the point list
    // lands at index 4, the clip call at 5 and the reset at 11.
    if (m_bCanvas) {
        const QString name = QStringLiteral("Clp%1_pt").arg(m_nClipNo);
        const QString list = PointListText(name, m_arClip);
        const int at = std::clamp(m_nClipInsertAt, 0, int(m_arCanvasCall.size()));
        m_arCanvasCall.insert(at, list);
        m_arCanvasCall.insert(at + 1, QStringLiteral("CanvasDraw_Cliping( \"%1\", %2, %3 );")
                                          .arg(m_strCanvasId, name).arg(n));
        ++m_nClipNo;
        AppendCanvasCall(QStringLiteral("CanvasDraw_ClipReset( \"%1\" );").arg(m_strCanvasId));
        return;
    }
    if (combined != 0 || m_bClipOpen != 1)
        return;
    QString text;
    // Walks the rectangles from last to first, four points each: with 8 points i is 4, then 0.
    // Each path starts at the fourth corner and goes back to the first.
    for (int i = n - 4; i >= 0; i -= 4) {
        text += QStringLiteral("<path d=\"M") + X(m_arClip[i + 3].x) + u',' + Y(m_arClip[i + 3].y);
        for (int k = 2; k >= 0; --k)
            text += QStringLiteral(" L ") + X(m_arClip[i + k].x) + u',' + Y(m_arClip[i + k].y);
        text += QStringLiteral(" Z\" stroke=\"none\" fill=\"none\"></path>");
    }
    // The path text is filed under the id that OpenSvgClip handed out last. Raising m_nClipNo
    // gives the next clip a new id.
    if (!m_arSvgClipRef.isEmpty()) {
        m_arSvgClip.append(SvgClip{m_arSvgClipRef.last(), text});
        ++m_nClipNo;
        m_bClipOpen = 0;
    }
}
