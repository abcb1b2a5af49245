#include "engine/device/drawimage.h"

#include "engine/device/fdc.h"
#include "engine/image/imagegeometry.h"
#include "platform/dc/dib.h"
#include "platform/dc/emfplayer.h"
#include "platform/dc/painterdc.h"

#include <algorithm>
#include <cmath>

namespace {

// The colour key as the PDF and Excel devices take it: a COLORREF below
// 0x1000000, or all bits set for none.
COLORREF colourKey(int transparentRgb)
{
    if (transparentRgb < 0 || transparentRgb > 0xFFFFFF)
        return COLORREF(0xFFFFFFFFu);
    return RGB((transparentRgb >> 16) & 0xFF, (transparentRgb >> 8) & 0xFF,
               transparentRgb & 0xFF);
}

// 33 × 19 pixels: grey picture frame with a red cross, the designer's sign of
// an image that cannot be shown.
QImage missingImageBitmap()
{
    QImage image(33, 19, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int x = 0; x < 33; ++x) {
        image.setPixel(x, 0, qRgb(128, 128, 128));
        image.setPixel(x, 18, qRgb(128, 128, 128));
    }
    for (int y = 0; y < 19; ++y) {
        image.setPixel(0, y, qRgb(128, 128, 128));
        image.setPixel(32, y, qRgb(128, 128, 128));
    }
    for (int i = 0; i < 13; ++i) {
        image.setPixel(10 + i, 3 + i, qRgb(255, 0, 0));
        image.setPixel(22 - i, 3 + i, qRgb(255, 0, 0));
    }
    return image;
}

// Copies an image onto the attached device context through a memory context
// holding it as a bitmap: a plain stretch, or leaving out the key colour.
void blitThroughMemory(CFDC *dc, const QImage &image, const RECT &place, COLORREF key,
                       bool transparent)
{
    CDC *target = dc->GetAttachedDC();
    if (!target)
        return;
    platform::PainterDC memory;
    memory.CreateCompatibleDC(target);
    CBitmap bitmap;
    if (!bitmap.CreateFromImage(image))
        return;
    CBitmap *previous = memory.SelectObject(&bitmap);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    if (transparent)
        target->TransparentBlt(place.left, place.top, width, height, &memory, 0, 0,
                               image.width(), image.height(), key);
    else
        dc->StretchBlt(place.left, place.top, width, height, &memory, 0, 0, image.width(),
                       image.height(), SRCCOPY);
    memory.SelectObject(previous);
}

// Devices without a raster of their own get a metafile as a picture played at
// this resolution, with at most this many pixels a side, so that a huge frame
// cannot ask for a huge bitmap.
constexpr double kMetafileDotsPerInch = 300.0;
constexpr int kMaxMetafilePixelSide = 4096;

int metafilePixels(LONG tenthMm)
{
    const double pixels = std::ceil(std::abs(double(tenthMm)) * kMetafileDotsPerInch / 254.0);
    return int(std::clamp(pixels, 1.0, double(kMaxMetafilePixelSide)));
}

// Plays a metafile onto a white bitmap of the place's size, for the devices
// that take pictures as bitmaps. Null when the frame has no area.
QImage playMetafileToImage(const platform::EnhMetaFile &metafile, const RECT &place,
                           QString *problem)
{
    QImage image(metafilePixels(place.right - place.left),
                 metafilePixels(place.bottom - place.top), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    image.fill(qRgb(255, 255, 255));
    {
        platform::PainterDC painter(&image);
        const RECT target {0, 0, image.width(), image.height()};
        platform::PlayEnhMetaFile(painter, metafile, target, problem);
    }
    return image;
}

// Plays the metafile of `source` into `place`: on a raster device straight
// onto its context; elsewhere as a picture through the route pictures take.
BOOL drawMetafile(CFDC *dc, const ImageSource &source, const RECT &place, QString *problem)
{
    if (dc->HasRaster()) {
        CDC *target = dc->GetAttachedDC();
        if (!target)
            return FALSE;
        return platform::PlayEnhMetaFile(*target, source.metafile, place, problem);
    }
    if (!dc->TakesDibs())
        return FALSE;
    const SIZE frame = source.metafile.frameSizeTenthMm();
    if (frame.cx <= 0 || frame.cy <= 0 || place.left == place.right
        || place.top == place.bottom)
        return FALSE;
    ImageSource picture;
    picture.kind = ImageSource::Kind::Picture;
    picture.image.pixels = playMetafileToImage(source.metafile, place, problem);
    if (picture.image.pixels.isNull())
        return FALSE;
    DrawImageSource(dc, picture, place);
    return problem->isEmpty() ? TRUE : FALSE;
}

// The area a decoded source takes in `rect` by the size mode.
void fitToSource(RECT *rect, const ImageSource &source, int sizeMode)
{
    int physWidth = 0;
    int physHeight = 0;
    sourcePhysicalSize(source, &physWidth, &physHeight);
    int propWidth = 0;
    int propHeight = 0;
    sourceProportions(source, &propWidth, &propHeight);
    imagegeometry::FitImageRect(rect, sizeMode, propWidth, propHeight, physWidth, physHeight);
}

} // namespace

void DrawMissingImageMark(CFDC *dc, const RECT &rect, bool designCanvas)
{
    if (designCanvas) {
        blitThroughMemory(dc, missingImageBitmap(), rect, 0, false);
        return;
    }
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    const int l = rect.left;
    const int t = rect.top;
    CPen *previous = dc->SelectPen(&black);
    dc->MoveTo(l, t);
    dc->LineTo(l, t - 30);
    dc->LineTo(l + 30, t - 30);
    dc->LineTo(l + 30, t);
    dc->LineTo(l, t);
    dc->SelectPen(&red);
    dc->MoveTo(l, t);
    dc->LineTo(l + 30, t - 30);
    dc->MoveTo(l + 30, t);
    dc->LineTo(l, t - 30);
    if (previous)
        dc->SelectPen(previous);
}

void DrawImageSource(CFDC *dc, const ImageSource &source, const RECT &place)
{
    const QImage &image = source.image.pixels;
    if (image.isNull())
        return;
    const bool picture = source.kind == ImageSource::Kind::Picture;
    const COLORREF key = picture ? colourKey(source.image.transparent) : COLORREF(0xFFFFFFFFu);
    const bool keyed = key < 0x1000000u;

    if (dc->HasRaster() && keyed) {
        // A picture's transparent colour shows what lies beneath, as the
        // picture loader renders it on screen and printers.
        blitThroughMemory(dc, image, place, key, true);
        return;
    }
    if (!dc->TakesDibs())
        return;

    // One 24-bit DIB of header and rows, freed after the device call; alpha is
    // dropped (transparent GIF pixels keep the key colour).
    const QByteArray dib = platform::imageToPackedDib(
        image, source.image.physWidth > 0 ? LONG(qint64(image.width()) * 10000
                                                 / source.image.physWidth) : 0,
        source.image.physHeight > 0 ? LONG(qint64(image.height()) * 10000
                                           / source.image.physHeight) : 0);
    if (dib.isEmpty())
        return;
    const auto *info = reinterpret_cast<const BITMAPINFO *>(dib.constData());
    const char *bits = dib.constData() + sizeof(BITMAPINFOHEADER);
    const qsizetype bitsSize = dib.size() - qsizetype(sizeof(BITMAPINFOHEADER));
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;

    if (dc->LaysOutInCells() && !picture) {
        // Bitmaps become a picture anchored at the nearest cell.
        RECT dest = place;
        RECT sourceRect {0, 0, image.width(), image.height()};
        dc->ExcelStretchDIBitsCell(dc->m_hDC, &dest, &sourceRect, dib, key);
        return;
    }
    dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchDIBits(dc->m_hDC, place.left, place.top, width, height, 0, 0, image.width(),
                      image.height(), bits, info, DIB_RGB_COLORS, SRCCOPY, key, bitsSize);
}

int DrawImage(CFDC *dc, const ImageDrawContext &context, const QString &name, RECT *rect,
              int sizeMode, bool measureOnly)
{
    const ImageSource source = findImageSource(context, name);
    if (source.kind == ImageSource::Kind::Nothing)
        return 0;
    if (dc->WantsImageFiles()) {
        // The page refers to the file: the measured place goes to the writer
        // and the caller's rectangle stays as it is. A file that cannot be
        // read is handed over all the same, in the rectangle as given; only a
        // name the path rules refused gets the missing-image mark. Measuring
        // writes nothing.
        if (measureOnly)
            return 1;
        RECT place = *rect;
        if (source.kind == ImageSource::Kind::Missing && source.path.isEmpty()) {
            DrawMissingImageMark(dc, *rect, context.designCanvas);
            return 1;
        }
        const bool measured = source.kind != ImageSource::Kind::Missing
            && source.kind != ImageSource::Kind::Undecoded;
        if (measured && imagegeometry::isDrawingSizeMode(sizeMode))
            fitToSource(&place, source, sizeMode);
        dc->HtmlDrawImageFile(source.path, source.fileName, &place);
        return 1;
    }
    if (source.kind == ImageSource::Kind::Missing) {
        if (!measureOnly)
            DrawMissingImageMark(dc, *rect, context.designCanvas);
        return 1;
    }
    if (source.kind == ImageSource::Kind::Undecoded)
        return 1;
    if (!imagegeometry::isDrawingSizeMode(sizeMode))
        return 1;
    // Pictures of the general loader are placed in a copy: of their size
    // modes only the natural size at the top left (2) is written back.
    RECT fitted = *rect;
    fitToSource(&fitted, source, sizeMode);
    if (source.kind != ImageSource::Kind::Picture || sizeMode == imagegeometry::kPhysicalTopLeft)
        *rect = fitted;
    if (measureOnly)
        return 1;
    if (source.kind == ImageSource::Kind::Metafile) {
        QString problem;
        drawMetafile(dc, source, fitted, &problem);
        if (context.cache)
            context.cache->reportMetafileProblem(source.path, problem);
        return 1;
    }
    DrawImageSource(dc, source, fitted);
    return 1;
}
