// Texts of the HTML page: positioned spans (canvas mode) or svg elements with
// one path per glyph outline (SVG mode), so that SVG pages look the same
// wherever they are opened.

#include "output/html/htmlfontcache.h"
#include "output/html/htmlformat.h"
#include "output/html/htmlwriter.h"

#include "engine/device/textlayout.h"
#include "platform/dc/fontcell.h"
#include "platform/dc/gdiobjects.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <vector>
#include <cstdlib>

using namespace html;

namespace {

// The product is taken in 64 bits, so two large ints cannot overflow before the division brings
// the result back to int range. The divisor must be positive: zero would divide by zero, and a
// negative one would turn the rounding the wrong way.
int mulDiv(int a, int b, int c)
{
    // Rounded half away from zero, as the system's MulDiv.
    const long long p = (long long)a * b;
    // Half the divisor is added away from zero before the truncating division. With a = 100, b =
    // 72, c = 254: (7200 + 127) / 254 gives 28, and a = -100 gives -28.
    const long long half = c / 2;
    return int(p >= 0 ? (p + half) / c : (p - half) / c);
}

// The outline callbacks collect segments in font units; the text is written
// from them with the pen position and scale of each use.
using Segments = std::vector<HtmlDocumentWriter::OutlineSegment>;

int collect(void *user, char command, std::initializer_list<const FT_Vector *> points)
{
    // The count starts at 0 and grows with each point, up to the three a cubic curve needs; the
    // arrays have no room for more.
    HtmlDocumentWriter::OutlineSegment segment{command, 0, {0, 0, 0}, {0, 0, 0}};
    for (const FT_Vector *p : points) {
        segment.x[segment.count] = p->x;
        segment.y[segment.count] = p->y;
        ++segment.count;
    }
    static_cast<Segments *>(user)->push_back(segment);
    // FreeType stops walking the outline at the first callback that returns anything but zero.
    return 0;
}

int OutlineMoveTo(const FT_Vector *to, void *user)
{
    return collect(user, 'M', {to});
}

int OutlineLineTo(const FT_Vector *to, void *user)
{
    return collect(user, 'L', {to});
}

int OutlineConicTo(const FT_Vector *control, const FT_Vector *to, void *user)
{
    return collect(user, 'Q', {control, to});
}

int OutlineCubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    return collect(user, 'C', {c1, c2, to});
}

} // namespace

void HtmlDocumentWriter::AddFontStyle(const LOGFONT &font)
{
    // The face name goes between single quotes inside a double-quoted attribute, so it has to pass
    // through CssStringText first.
    AddStyle(QStringLiteral("font-family"),
             QStringLiteral("'%1'").arg(CssStringText(platform::faceName(font))));
    // The browser picks its own face for a span, whose cell we cannot know:
    // the height goes over as it is.
    AddStyle(QStringLiteral("font-size"),
             QString::number(mulDiv(font.lfHeight, 72, 254)) + QStringLiteral("pt"));
}

void HtmlDocumentWriter::AddFontDecorationStyle(const LOGFONT &font)
{
    // Only the exact value 700 counts as bold and only 1 as italic; other values add no style.
    // WriteTextAsPath makes the same tests, so both modes agree on which fonts are styled.
    if (font.lfWeight == 700)
        AddStyle(QStringLiteral("font-weight"), QStringLiteral("bold"));
    if (font.lfItalic == 1)
        AddStyle(QStringLiteral("font-style"), QStringLiteral("oblique"));
    // Both lines must go into one declaration, because a second text-decoration would replace the
    // first instead of adding to it.
    if (font.lfUnderline == 1 && font.lfStrikeOut == 1)
        AddStyle(QStringLiteral("text-decoration"), QStringLiteral("underline line-through"));
    else if (font.lfUnderline == 1)
        AddStyle(QStringLiteral("text-decoration"), QStringLiteral("underline"));
    else if (font.lfStrikeOut == 1)
        AddStyle(QStringLiteral("text-decoration"), QStringLiteral("line-through"));
}

void HtmlDocumentWriter::AddTextAlignStyle(UINT flags)
{
    // Left is written only when bits 20 to 23 are all clear; with any of them set the span gets no
    // text-align.
    if ((flags & 0x00F00000u) == 0)
        AddStyle(QStringLiteral("text-align"), QStringLiteral("left"));
}

// Appends to m_strStyle rather than starting it: the caller must already have cleared it and added
// the position or box, or the span would carry the style of an earlier text.
void HtmlDocumentWriter::WriteSpan(const QString &text, bool withAlign)
{
    const QString escaped = EscapeText(text);
    AddFontDecorationStyle(m_logFont);
    if (withAlign)
        AddTextAlignStyle(m_nFlags);
    AddColorStyle(m_crText);
    AddStyle(QStringLiteral("white-space"), QStringLiteral("nowrap"));
    AddStyle(QStringLiteral("overflow"), QStringLiteral("hidden"));
    AddFontStyle(m_logFont);
    m_arBody << QStringLiteral("<span type=\"text\" style=\"") + m_strStyle + QStringLiteral("\">")
                    + escaped + QStringLiteral("</span>");
}

int HtmlDocumentWriter::TextOut(int x, int y, const QString &text)
{
    // Page y is zero at the top and falls downwards, so a positive y or a negative x lies off the
    // page and nothing is written.
    if (x < 0 || y > 0)
        return 0;
    m_strStyle.clear();
    AddPositionStyle(x, y);
    if (!m_bCanvas) {
        WriteTextAsPath(text, 0, 0);
        return 1;
    }
    WriteSpan(text, false);
    return 1;
}

// Passes no widths, so ExtTextOut keeps the whole text and uses the rectangle itself as the box.
int HtmlDocumentWriter::DrawText(const QString &text, RECT *rect, UINT format)
{
    if (!rect)
        return 0;
    return ExtTextOut(rect->left, rect->top, format, rect, text, nullptr);
}

// With widths, first cuts the text to the characters that fit the rectangle and adjusts the box to
// them; then draws the background if there is one, and last writes the text as span or paths. The
// widths array must hold one entry per UTF-16 unit of the text.
int HtmlDocumentWriter::ExtTextOut(int x, int y, UINT options, const RECT *rect,
                                   const QString &text, const int *widths)
{
    (void)options;
    if (!rect || x < 0 || y > 0 || rect->bottom == rect->top || rect->left == rect->right)
        return 0;
    // In SVG mode a text that starts beneath the rectangle's bottom edge is left out altogether.
    if (!m_bCanvas && y < rect->bottom)
        return 0;
    m_strStyle.clear();
    const int count = int(text.size());
    int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    QString shown = text;
    const int h = m_logFont.lfHeight;
    if (widths) {
        top = y;
        // The smaller y is the lower one, so the box reaches down to the text's foot or the
        // rectangle's bottom, whichever is lower. With y = -100, h = 40 and a bottom of -120 it
        // ends at -140.
        bottom = std::min(y - h, int(rect->bottom));
        // A third of the character's width decides whether it still belongs to the visible part
        // when it crosses an edge.
        const auto tolerance = [widths](int i) { return widths[i] / 3; };
        // Walks back from the right edge, so characters are dropped at the front. With a rectangle
        // from 0 to 60 and four widths of 30, p goes 60, 30, 0; there 0 < 0 + 10 stops the loop at
        // i = 1, and the last two characters are shown.
        if (m_nFlags & 0x2) {
            int p = rect->right;
            int i = count - 1;
            int t = 0;
            for (; i >= 0; --i) {
                t = tolerance(i);
                if (p < rect->left + t)
                    break;
                p -= widths[i];
            }
            shown = text.mid(i + 1);
            left = std::max(int(rect->left), p - t);
            right = rect->right;
        } else if (m_nFlags & 0x1) {
            int p = x;
            int i = 0;
            // Here x is the start of the whole text, which may lie left of the rectangle. With x =
            // -30, a rectangle from 0 to 60 and four widths of 30, the first loop skips one
            // character, the second takes two and stops at p = 60, so characters 1 and 2 are shown
            // from left = 0.
            while (i < count && p < rect->left - tolerance(i))
                p += widths[i++];
            left = p;
            const int first = i;
            while (i < count && p < rect->right - tolerance(i))
                p += widths[i++];
            right = std::max(p, int(rect->right));
            shown = text.mid(first, i - first);
        } else {
            left = x;
            int p = x;
            int i = 0;
            int t = 0;
            while (i < count) {
                t = tolerance(i);
                if (!(p < rect->right - t))
                    break;
                p += widths[i++];
            }
            // The box is widened by the tolerance of the last character looked at. With x = 0, a
            // right edge of 60 and widths of 30, two characters fit, p is 60, t is 10 and the box
            // ends at 70. For empty text t stays 0.
            right = std::max(p + t, int(rect->right));
            shown = text.left(i);
        }
    }
    AddBoxStyle(left, top, right, bottom);
    if (m_nBkMode == 2) {
        // Pen and style are kept and put back around Rectangle, so the text below still gets the
        // box style built above. The null pen leaves the background without a border.
        const LOGPEN saved = m_logPen;
        const QString style = m_strStyle;
        m_logPen = LOGPEN{PS_NULL, POINT{0, 0}, 0};
        int sum = 0;
        if (widths) {
            // Sums the widths of the whole text, including characters cut off above; without
            // widths the background runs from x to the box's right edge.
            for (int i = 0; i < count; ++i)
                sum += widths[i];
        } else {
            sum = right - x;
        }
        Rectangle(x, y, x + sum, y - h);
        m_logPen = saved;
        m_strStyle = style;
    }
    if (!m_bCanvas) {
        WriteTextAsPath(shown, right - left, bottom - top);
        return 1;
    }
    WriteSpan(shown, true);
    // Cleared only after WriteSpan, which still reads the flags for text-align.
    m_nFlags = 0;
    return 1;
}

// Faces belong to m_faces and stay open until ReleaseFaces; callers must not close them. Null
// means the file could not be opened.
FT_Face HtmlDocumentWriter::OpenFace(const QString &path, int faceIndex)
{
    const auto key = std::make_pair(path, faceIndex);
    const auto found = m_faces.find(key);
    if (found != m_faces.end())
        return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(m_ftLibrary, QFile::encodeName(path).constData(), faceIndex, &face) != 0)
        face = nullptr;
    m_faces.emplace(key, face);  // a file that cannot be opened is not tried again
    return face;
}

size_t HtmlDocumentWriter::PathLineKeyHash::operator()(const PathLineKey &key) const
{
    // The outline's address stands for face, glyph, slant and weight together, since Outline keeps
    // one entry for each such combination.
    size_t h = std::hash<const void *>()(key.outline);
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(key.scale));
    mix(size_t(unsigned(key.penX)));
    mix(size_t(key.colour));
    return h;
}

void HtmlDocumentWriter::ReleaseFaces()
{
    // All these caches hang on the faces: the look holds a face, the y texts and path lines are
    // keyed by outline addresses, and the outlines by face. They must go together, or a new object
    // at a reused address would find old text.
    m_textLook.valid = false;
    m_yTexts.clear();
    m_pathLines.clear();
    m_pathLineHeld = 0;
    m_outlines.clear();
    for (auto &entry : m_faces) {
        if (entry.second)
            FT_Done_Face(entry.second);
    }
    m_faces.clear();
}

// Callers keep the address of the returned entry as a cache key, so m_outlines must be a container
// whose elements do not move when others are added.
const HtmlDocumentWriter::GlyphOutline &HtmlDocumentWriter::Outline(FT_Face face, unsigned glyph,
                                                                   bool italic, bool bold)
{
    const auto key = std::make_tuple(face, glyph, italic, bold);
    const auto found = m_outlines.find(key);
    if (found != m_outlines.end())
        return found->second;
    // The entry is made before loading, so a glyph that fails is remembered too and not loaded
    // again.
    GlyphOutline &outline = m_outlines[key];
    // Unscaled loading gives font units, so one outline serves all sizes.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return outline;
    if (italic)
        FT_GlyphSlot_Oblique(face->glyph);
    // Set before the format check: a glyph without an outline still has a width to move the pen,
    // it just draws nothing.
    outline.loaded = true;
    outline.width = face->glyph->metrics.width;
    outline.bearingX = face->glyph->metrics.horiBearingX;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return outline;
    FT_Outline copy;
    if (FT_Outline_New(m_ftLibrary, face->glyph->outline.n_points,
                       face->glyph->outline.n_contours, &copy) != 0)
        return outline;
    FT_Outline_Copy(&face->glyph->outline, &copy);
    // The outline is unscaled, so the 4 is in font units and grows with the text size. Width and
    // bearing were read from the glyph slot, so bold text advances like regular text.
    if (bold)
        FT_Outline_Embolden(&copy, 4);
    // Zeroed shift and delta make FreeType hand over the points unchanged.
    FT_Outline_Funcs funcs{};
    funcs.move_to = OutlineMoveTo;
    funcs.line_to = OutlineLineTo;
    funcs.conic_to = OutlineConicTo;
    funcs.cubic_to = OutlineCubicTo;
    FT_Outline_Decompose(&copy, &funcs, &outline.segments);
    FT_Outline_Done(m_ftLibrary, &copy);
    return outline;
}

const HtmlDocumentWriter::GlyphYTexts &
HtmlDocumentWriter::YTexts(const GlyphOutline &outline, double scale, int ascender)
{
    // The ascender need not be in the key, because an outline belongs to one face and so to one
    // ascender.
    GlyphYTexts &ys = m_yTexts[std::make_pair(&outline, scale)];
    if (!ys.ends.empty() || outline.segments.empty())
        return ys;
    char number[kFixedRoom + 2];
    for (const OutlineSegment &segment : outline.segments) {
        for (int k = 0; k < segment.count; ++k) {
            number[0] = ',';
            // Font y grows upwards and SVG y downwards, so y is measured down from the ascender.
            // With ascender 1900, y = 1500 and scale 0.01 the piece is ",4.000000 ".
            char *end = AppendFixed(number + 1, double(ascender - segment.y[k]) * scale, 6);
            *end++ = ' ';
            ys.text.append(number, end);
            ys.ends.push_back(std::uint32_t(ys.text.size()));
        }
    }
    return ys;
}

void HtmlDocumentWriter::WriteTextAsPath(const QString &text, int width, int height)
{
    (void)width;
    (void)height;
    if (!m_pFontCache || !m_ftLibrary)
        return;
    // The face, scale and path opening depend only on the font and colour,
    // which a table's cells repeat text after text.
    TextLook &look = m_textLook;
    if (!look.valid || look.colour != m_crText || !SameFont(look.font, m_logFont)) {
        // Marked invalid first, so that an early return below cannot leave a half-changed look in
        // use.
        look.valid = false;
        QString path;
        int faceIndex = 0;
        if (!m_pFontCache->GetFontFile(m_logFont, &path, &faceIndex))
            return;
        // The face the analyser found inside a collection, not its first face.
        FT_Face face = OpenFace(path, faceIndex);
        if (!face)
            return;
        // The glyphs' em from the face's own Windows cell, as the PDF device
        // and the screens size them; 96 pixels to 72 points.
        platform::FontCell cell;
        const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // FreeType marks a missing OS/2 table with version 0xFFFF; the default cell is then used.
        if (os2 && os2->version != 0xFFFF && face->units_per_EM)
            cell = platform::FontCell{double(os2->usWinAscent) / face->units_per_EM,
                                      double(os2->usWinDescent) / face->units_per_EM};
        const double pt = platform::emHeightOf(m_logFont.lfHeight, cell) * 72.0 / 254.0;
        look.face = face;
        // Pixels per font unit: 12 pt are 16 pixels, which over an em of 2048 gives 0.0078125.
        look.scale = face->units_per_EM ? (pt * 1.3333333333333333) / face->units_per_EM : 0;
        const QString colour = ColorText(m_crText);
        look.fill = QStringLiteral("fill = \"") + colour + QStringLiteral("\" ");
        look.stroke = QStringLiteral("stroke = \"") + colour + QStringLiteral("\" ");
        // The blank before "d": attributes without white space between them
        // would make the page's SVG malformed.
        look.pathStart = QStringLiteral("<path ") + look.fill + look.stroke
                         + QStringLiteral("stroke-width = \"0.05\" d = \"");
        look.font = m_logFont;
        look.colour = m_crText;
        look.valid = true;
    }
    FT_Face face = look.face;
    const double scale = look.scale;
    const QString &fill = look.fill;
    const QString &stroke = look.stroke;
    const QString &pathStart = look.pathStart;
    // Opened only once a face is at hand. From here on nothing may return early, or the element
    // would stay unclosed.
    m_arBody << QStringLiteral("<svg style=\"") + m_strStyle + QStringLiteral("\">");
    const bool italic = m_logFont.lfItalic == 1;
    const bool bold = m_logFont.lfWeight == 700;
    int penX = 0;
    int underline = 0;
    int strike = 0;
    for (const QChar c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c.unicode());
        const GlyphOutline &outline = Outline(face, glyph, italic, bold);
        if (!outline.loaded)
            break;  // the rest of the text is not written
        // The path's pieces are joined into one body line: saving joins the
        // lines without anything between them, so the page is the same.
        const PathLineKey key{&outline, scale, penX, m_crText};
        auto found = m_pathLines.find(key);
        if (found == m_pathLines.end()) {
            // "%f,%f " of each point: x from the pen position, y (which
            // depends on the glyph and size only) made once per glyph and size.
            const GlyphYTexts &ys = YTexts(outline, scale, face->ascender);
            // Within this block the name means the reused buffer, not the text being written.
            std::string &text = m_pathText;
            text.clear();
            std::size_t point = 0;
            char number[kFixedRoom];
            for (const OutlineSegment &segment : outline.segments) {
                text += segment.command;
                text += ' ';
                for (int k = 0; k < segment.count; ++k, ++point) {
                    text.append(number,
                                AppendFixed(number, double(penX + segment.x[k]) * scale, 6));
                    // Points are counted across all segments, in the order YTexts wrote them. If
                    // the ends are 10 and 20, point 1 copies 10 characters from offset 10.
                    const std::uint32_t from = point ? ys.ends[point - 1] : 0;
                    text.append(ys.text, from, ys.ends[point] - from);
                }
            }
            const QString line = pathStart + QString::fromLatin1(text.data(), qsizetype(text.size()))
                                 + QStringLiteral("\" />");
            // The cache is emptied as a whole when the new line would exceed the limit, which
            // bounds its memory; the lines are simply built again when needed.
            if (m_pathLineHeld + line.size() > kPathLineUnits) {
                m_pathLines.clear();
                m_pathLineHeld = 0;
            }
            m_pathLineHeld += line.size();
            found = m_pathLines.emplace(key, line).first;
        }
        m_arBody << found->second;
        // The pen moves in font units to the right edge of the glyph's ink, not by the font's
        // advance. Bearing 100, width 1000 and spacing 2 move it by 1108. A glyph without width,
        // such as a blank, takes half the face's largest advance.
        if (outline.width != 0)
            penX += int(outline.bearingX + outline.width);
        else
            penX += face->max_advance_width / 2;
        penX += m_nCharSpacing * 4;
        // The underline position is negative below the baseline, so subtracting it moves the line
        // down: thickness 100, position -200 and ascender 1900 give 2200.
        underline = std::max(underline, int(face->underline_thickness - face->underline_position
                                            + face->ascender));
        strike = std::max(strike, int(face->max_advance_height * 2 / 3));
    }
    if (!text.isEmpty()) {
        // Offset and pen are in font units and scaled here; the line runs from the text's start to
        // where the pen stopped.
        const auto line = [&](int offset) {
            m_arBody << QStringLiteral("<path ") << fill << stroke
                     << QStringLiteral("stroke-width = \"2\" ") << QStringLiteral("d = \"")
                     << QString::asprintf("M 0,%f L %f,%f", offset * scale, penX * scale,
                                          offset * scale)
                     << QStringLiteral("\" />");
        };
        if (m_logFont.lfUnderline == 1)
            line(underline);
        if (m_logFont.lfStrikeOut == 1)
            line(strike);
    }
    m_arBody << QStringLiteral("</svg>");
}
