// Pictures in the HTML page: bitmaps that the device drew for charts, stamps
// and codes become PNG files, picture files are copied as they are; both wait
// in the image work folder and are inlined as base64 when the page is saved.

#include "output/html/htmlformat.h"
#include "output/html/htmlwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>

using namespace html;

namespace {

// Pixel sides beyond this are not made: the scaled PNG would not fit memory.
constexpr qint64 kMaxImageSide = 32767;
// 2^28 pixels of 4 bytes are 1 GiB. The sides are tested first, so their product stays far inside
// 64 bits.
constexpr qint64 kMaxImagePixels = qint64(1) << 28;

} // namespace

// Writes the bitmap as a PNG to the image folder and adds its element to the body. dest places the
// box, size gives the element's width and height. Returns 0 for an empty box and 1 otherwise, also
// when nothing could be drawn.
int HtmlDocumentWriter::WriteImage(CBitmap *bitmap, const RECT &dest, const QString &name,
                                   const RECT &size)
{
    if (dest.top == dest.bottom || dest.left == dest.right)
        return 0;
    const int n = int(m_arImage.size()) + 1;
    const QString fileName = QStringLiteral("%1_%2.png").arg(PlainDocumentName(name)).arg(n);
    const QString path = GetImageFilePath() + u'/' + fileName;
    // The default is written back to m_Info, so later readers see 100 as well.
    if (m_Info.nImageResolution == 0)
        m_Info.nImageResolution = 100;
    const double scale = m_Info.nImageResolution / 100.0;
    // The width keeps its sign, so a size with left and right exchanged falls below 1 and is
    // refused further down; the height is taken by its magnitude.
    const float elementWidth = TenthMmToPx(size.right - size.left);
    const float elementHeight = TenthMmToPx(std::abs(size.bottom - size.top));
    // The resolution changes the pixels of the PNG, not the size on the page: 254 units at 200
    // percent give an element 96 wide and a picture of 192 pixels.
    const qint64 width = qint64(double(elementWidth) * scale);
    const qint64 height = qint64(double(elementHeight) * scale);
    // Everything is tested before the scaled image is allocated.
    if (!bitmap || !bitmap->isCreated() || width < 1 || height < 1 || width > kMaxImageSide
        || height > kMaxImageSide || width * height > kMaxImagePixels)
        return 1;
    const QImage source = bitmap->image().convertToFormat(QImage::Format_ARGB32);
    if (source.isNull())
        return 1;
    QImage scaled(int(width), int(height), QImage::Format_ARGB32);
    // A new QImage has undefined pixels and the painter blends onto them, so it must be cleared
    // first.
    scaled.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are changed and saved.
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, int(width), int(height)), source);
    }
    // Opaque white becomes transparent, as the bitmap's background.
    for (int y = 0; y < scaled.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            // Matches pure opaque white alone; the nearly white pixels that smooth scaling leaves
            // at edges stay visible.
            if (line[x] == 0xFFFFFFFFu)
                line[x] = 0x00FFFFFFu;
        }
    }
    if (!scaled.save(path, "PNG"))
        return 1;
    // One record is added for each BASE64HTML marker put into the body, in the same order.
    // Returning earlier adds neither, which keeps the two in step.
    m_arImage.append(ImageRecord{fileName, path});
    m_strStyle.clear();
    AddBoxStyle(dest.left, dest.top, dest.right, dest.bottom);
    const QString w = NumberText(elementWidth);
    const QString h = NumberText(elementHeight);
    if (m_bCanvas) {
        m_arBody << QStringLiteral("<img id=\"%1_%2\" src=\"data:image/png;base64,BASE64HTML\" "
                                   "style=\"%3\" ondragstart=\"return false\" width=\"%4\" "
                                   "height=\"%5\" />")
                        .arg(EscapeAttribute(name)).arg(n).arg(m_strStyle, w, h);
    } else {
        m_arBody << QStringLiteral("<svg style=\"%1\">").arg(m_strStyle)
                 << QStringLiteral("<image width=\"%1\" height=\"%2\" "
                                   "xlink:href=\"data:image/png;base64,BASE64HTML\" />")
                        .arg(w, h)
                 << QStringLiteral("</svg>");
    }
    return 1;
}

int HtmlDocumentWriter::DrawImageFile(const QString &path, const QString &name, const RECT *rect)
{
    (void)name;
    // Without a rectangle there is no place for the picture, so nothing is copied and 0 is
    // returned.
    if (!rect)
        return 0;
    WriteImageFile(path, *rect);
    return 1;
}

void HtmlDocumentWriter::WriteImageFile(const QString &path, const RECT &dest)
{
    // Each copy gets a name of its own: two pictures called logo.png from
    // different folders must not become one image.
    const int n = int(m_arImage.size()) + 1;
    // Backslashes become slashes first, so that paths of either style are cut to their last part.
    QString base = path;
    base.replace(u'\\', u'/');
    base = PlainDocumentName(base.section(u'/', -1));
    // The number comes first and the extension stays last: a third picture logo.png becomes
    // 3_logo.png.
    const QString fileName = QStringLiteral("%1_%2").arg(n).arg(base);
    const QString target = GetImageFilePath() + u'/' + fileName;
    if (CheckCreateFile(target))
        QFile::copy(path, target);
    // The record is added whether or not a copy was made, since the markup below writes its marker
    // in either case.
    m_arImage.append(ImageRecord{fileName, target});
    m_strStyle.clear();
    AddBoxStyle(dest.left, dest.top, dest.right, dest.bottom);
    const QString w = NumberText(TenthMmToPx(dest.right - dest.left));
    const QString h = NumberText(TenthMmToPx(std::abs(dest.bottom - dest.top)));
    if (m_bCanvas) {
        m_arBody << QStringLiteral("<img id=\"%1\" src=\"data:image/png;base64,BASE64HTML\" "
                                   "style=\"%2\" ondragstart=\"return false\" width=\"%3\" "
                                   "height=\"%4\" />")
                        .arg(EscapeAttribute(m_strImageName), m_strStyle, w, h);
        return;
    }
    m_arBody << QStringLiteral("<svg style=\"%1\">").arg(m_strStyle);
    // Writes the clipPath into the body, so it must come after the opening svg tag and before the
    // image that refers to it.
    const QString clip = OpenSvgClip();
    if (m_nClipNo > 0 && !clip.isEmpty()) {
        m_arBody << QStringLiteral("<image width=\"%1\" height=\"%2\" "
                                   "xlink:href=\"data:image/png;base64,BASE64HTML\" "
                                   "clip-path=\"url(#%3)\" />")
                        .arg(w, h, clip);
    } else {
        m_arBody << QStringLiteral("<image width=\"%1\" height=\"%2\" "
                                   "xlink:href=\"data:image/png;base64,BASE64HTML\" />")
                        .arg(w, h);
    }
    m_arBody << QStringLiteral("</svg>");
}
