/*
 * Decides whether an image object draws on a page, which picture name it shows, and paints a copy
 * of it. The plan's first row and element number are meant to go back in through the caller, to
 * ImageNameForCopy and to the context of DrawImageCopy. Row values are looked up by row number,
 * not by place in the list. For rounded corners the picture's area must be known before the clip
 * is built, so drawing runs in the order measure, clip, paint, unclip.
 */
#include "engine/device/imagedrawer.h"

#include "engine/device/drawhelpers.h"
#include "engine/device/drawimage.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/device/imagegeometry.h"
#include "engine/device/primitives.h"
#include "engine/model/printobjs.h"
#include "engine/run/printinfo.h"

namespace {

// An overlong name is dropped whole rather than cut, since a shortened one could name another
// picture.
QString boundedName(const QString &text)
{
    return text.size() < imagepath::kMaxImageNameLength ? text : QString();
}

// Returns the first entry with that row number; position counts from 1 and is left alone when
// nothing matches. The pointer refers into the object's own list, so it ends with any change to
// that list.
const STR_ITEM *rowValue(const CBitmapPrntObj &object, int row, int *position = nullptr)
{
    for (size_t i = 0; i < object.m_aRowValues.size(); ++i) {
        if (object.m_aRowValues[i].nRow == row) {
            if (position)
                *position = int(i) + 1;
            return &object.m_aRowValues[i];
        }
    }
    return nullptr;
}

// A rectangle from logical to device units, and on a print preview from
// printer to screen pixels (moved by the viewport origin).
RECT toDevice(CFDC *dc, RECT rect)
{
    dc->LPtoDPRect(&rect);
    PreviewRectToScreen(dc, &rect);
    return rect;
}

// The rounded clip of the picture's area: a rounded-rectangle region with the
// corners whose bit is clear added back as squares. False when the region
// cannot be made (the picture is then drawn without it).
bool selectRoundedClip(CFDC *dc, const RECT &area, int diameter, int flags)
{
    // The diameter travels as a point pair, so on a preview it is scaled to screen pixels without
    // the viewport origin.
    RECT corner {0, 0, diameter, diameter};
    dc->LPtoDPRect(&corner);
    POINT pair[2] = {{corner.left, corner.top}, {corner.right, corner.bottom}};
    const RECT grown = GrowRectToDevicePixel(dc, &area);
    RECT device = grown;
    dc->LPtoDPRect(&device);
    PreviewRectToScreen(dc, &device, pair);
    const int w = pair[1].x - pair[0].x;
    CRgn rounded;
    if (!rounded.CreateRoundRectRgn(device.left, device.top, device.right, device.bottom, w, w))
        return false;
    // The rounded region has to be selected first, because the squares are then added to the
    // current clip with RGN_OR. If a square's region can't be made, that corner just stays
    // rounded.
    dc->SelectClipRgn(&rounded);
    for (int c = 0; c < 4; ++c) {
        RECT square {};
        if (GetCornerRect(&square, c, grown.left, grown.top, grown.right, grown.bottom,
                          diameter / 2, flags))
            continue;
        const RECT grownSquare = GrowRectToDevicePixel(dc, &square);
        const RECT deviceSquare = toDevice(dc, grownSquare);
        CRgn squareRegion;
        if (squareRegion.CreateRectRgnIndirect(&deviceSquare))
            dc->SelectClipRgnMode(&squareRegion, RGN_OR);
    }
    return true;
}

} // namespace

void BeginImageObject(CBitmapPrntObj &object)
{
    const LONG d = object.m_data.m_nCornerSize;
    object.m_roundness = SIZE {d, d};
}

ImageCopyPlan PlanImageCopies(const CBitmapPrntObj &object, const PrintInfo &info)
{
    ImageCopyPlan plan;
    // A fixed file wins even when the object also holds row values.
    if (!object.m_data.m_strFile.isEmpty()) {
        plan.copies = 1;
        plan.firstRow = 0;
        plan.elementNumber = 0;
        return plan;
    }
    if (object.m_aRowValues.empty())
        return plan;
    plan.copies = 1;
    plan.firstRow = 1;
    plan.elementNumber = 1;
    if (object.m_data.m_nDataSet == 1) {
        int position = 0;
        // With rows 3, 5 and 8 and data row 5, the plan gets first row 5 and element number 2.
        if (const STR_ITEM *value = rowValue(object, info.nDataRow, &position)) {
            plan.firstRow = value->nRow;
            plan.elementNumber = position;
        } else if (!object.m_bSingleValue) {
            // A single-value object skips this and keeps first row 1 and element 1, as its value
            // belongs to no particular row.
            plan.copies = 0;
        }
    }
    return plan;
}

QString ImageNameForCopy(const CBitmapPrntObj &object, const QString *conditionName,
                         int firstRow, int dataRow, int valueDisplayMode)
{
    // A condition text that is empty still decides the name; only a null pointer falls through to
    // the file and the values.
    if (conditionName)
        return boundedName(*conditionName);
    if (!object.m_data.m_strFile.isEmpty())
        return object.m_data.m_strFile;
    // Tested after the fixed file, so that a file is shown even when no data came.
    if (valueDisplayMode == 2 && !object.m_bDataReceived)
        return QString();
    if (firstRow == -1)
        return QString();
    if (object.m_bSingleValue)
        return object.m_aRowValues.empty() ? QString()
                                           : boundedName(object.m_aRowValues.front().strValue);
    const STR_ITEM *value = rowValue(object, dataRow);
    return value ? boundedName(value->strValue) : QString();
}

bool DrawImageCopy(CFDC *dc, CBitmapPrntObj &object, const QString &name, RECT copyRect,
                   const ImageCopyContext &context)
{
    const BITMAP_PRNT_DATA &data = object.m_data;
    const int sizeMode = data.m_nSizeMode;
    const ImageDrawContext &images = *context.images;
    // Size mode 2 makes the drawn area the object's rectangle: on every copy of
    // a normal form, on the first of a sticker or ladder form.
    const bool recordArea = sizeMode == imagegeometry::kPhysicalTopLeft
        && (context.layout == 0 || context.layout == 4 || context.copyIndex == 0);

    if (dc->GetOutputMode() == CFDC::ModeHtml)
        BeginHtmlObject(dc, 4, 0, 0, 0, 0, nullptr, 0, context.elementNumber, 0, data.m_strTag);

    // Both a diameter and at least one corner flag are needed; otherwise the copy counts as
    // square.
    const bool rounded = data.m_nCornerSize > 0 && data.m_nCornerFlags != 0;
    if (rounded) {
        // The clip follows the picture's own area, not the object's frame.
        if (sizeMode != imagegeometry::kStretch)
            DrawImage(dc, images, name, &copyRect, sizeMode, true);
        // copyRect is read here after the measuring call, so the clip fits the picture. The mask
        // keeps the four corner bits alone.
        const bool clipped =
            selectRoundedClip(dc, copyRect, data.m_nCornerSize, data.m_nCornerFlags & 0x0F);
        DrawImage(dc, images, name, &copyRect, sizeMode, false);
        if (recordArea)
            object.m_rect = copyRect;
        // Removed before the print-only mark below, which would otherwise be cut at the corners,
        // as would later objects.
        if (clipped)
            dc->SelectClipRgn(nullptr);
    } else {
        DrawImage(dc, images, name, &copyRect, sizeMode, false);
        if (recordArea)
            object.m_rect = copyRect;
    }

    if (data.m_bPrintOnly && !context.printing) {
        // "印刷時のみ表示": a dotted frame on screen; the pen stays selected.
        CGdiObject *previous = dc->SelectStockObject(NULL_BRUSH);
        if (context.pens)
            context.pens->SelectPen(dc, 1, 1, RGB(0, 0, 0), 1, 0);
        dc->Rectangle(&copyRect);
        // The cast gives null when there was no earlier brush, and then nothing is put back.
        if (auto *brush = dynamic_cast<CBrush *>(previous))
            dc->SelectBrush(brush);
    }
    // Depends on the settings alone, so a rounded copy returns false even if its clip could not be
    // made.
    return !rounded;
}
