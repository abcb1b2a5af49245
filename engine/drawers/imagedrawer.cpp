/*
 * Draws a picture object once for each copy that the form layout and its data rows call for.
 * DrawImageObject runs the whole sequence: it opens the frame, plans the copies, finds the base
 * rectangle, then for each copy runs the display condition, chooses the picture name, shifts the
 * rectangle and draws. The object's m_rect carries state between the steps: it starts as the base
 * rectangle, may be replaced by the area a picture really took, and is read afterwards for the
 * designer frame and the label. Rounded corners are made with a clip region that lasts for one
 * copy.
 */
#include "engine/drawers/imagedrawer.h"

#include "engine/drawers/drawerhost.h"
#include "engine/drawers/objectdrawers.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/drawimage.h"
#include "engine/device/fdc.h"
#include "engine/device/geometry.h"
#include "engine/image/imagegeometry.h"
#include "engine/device/primitives.h"
#include "engine/macro/macrointerp.h"
#include "engine/model/printobjs.h"
#include "engine/model/printinfo.h"

#include <algorithm>

namespace {

// A name that reaches the length limit is dropped whole, not cut, since a shortened name would
// point to a different picture.
QString boundedName(const QString &text)
{
    return text.size() < imagepath::kMaxImageNameLength ? text : QString();
}

// The search goes by the stored row number, not by index, and the first match wins. The position
// is 1-based and is left untouched when nothing matches.
const STR_ITEM *rowValue(const RowVector<STR_ITEM> &rows, int row, int *position = nullptr)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].nRow == row) {
            if (position)
                *position = int(i) + 1;
            return &rows[i];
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
    // The corner size is converted as a rectangle of its own, and its device width then serves as
    // both the width and the height of the corner ellipse.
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
    // The rounded region has to be selected first, because the squares below are joined to the
    // current clip with RGN_OR.
    dc->SelectClipRgn(&rounded);
    for (int c = 0; c < 4; ++c) {
        RECT square {};
        // A true result means this corner stays round. The square's side is half the diameter, so
        // a corner size of 30 gives back a square of 15.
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

bool PlanImageCopies(const CBitmapPrntObj &object, const PrintInfo &info,
                     const DrawerHost &host, FrameCopies *copies, int *elementNumber)
{
    const BITMAP_PRNT_DATA &d = object.m_data;
    const FrameObject frame {d.m_nPageDisp, d.m_nCrossDisp, d.m_nTablePos, d.m_rcPrint,
                             object.m_nBand};
    *copies = FrameCopies {};
    *elementNumber = 0;
    const bool normal = info.nLayout == 0 || info.nLayout == 4;
    // A fixed picture file needs no data: one copy at row 0, with element number 0.
    if (normal && !d.m_strFile.isEmpty()) {
        copies->count = 1;
        copies->firstRow = 0;
        return true;
    }
    const RowVector<STR_ITEM> &rows = ShownRows(host.Rows(), object);
    if (normal && rows.empty())
        return false;
    const auto rowHasValue = [&rows](int row) { return rowValue(rows, row) != nullptr; };
    if (!FramePlanDataCopies(frame, info, host, d.m_nDataSet,
                             SingleRowValue(host.Rows(), object), rowHasValue, copies))
        return false;
    if (normal) {
        // With data set 1 the element number is the place of the current row among the object's
        // rows: for rows 4, 7 and 9 with current row 7 it is 2. Without a match, or with another
        // data set, it is 1.
        int position = 0;
        *elementNumber = d.m_nDataSet == 1 && rowValue(rows, info.nDataRow, &position)
            ? position : 1;
    } else if (info.nLayout == 1) {
        *elementNumber = object.m_nBand == 2 || d.m_nDataSet != 0 ? 0 : 1;
    }
    return copies->count > 0;
}

// The sources are tried in order: condition result, fixed file, then data. An empty result means
// there is no picture name for this copy.
QString ImageNameForCopy(const CBitmapPrntObj &object, const RowValues &values,
                         const QString *conditionName, int firstRow, int dataRow,
                         int valueDisplayMode)
{
    // The pointer decides, not the text, so an empty condition result still overrides the file and
    // the data.
    if (conditionName)
        return boundedName(*conditionName);
    if (!object.m_data.m_strFile.isEmpty())
        return object.m_data.m_strFile;
    if (valueDisplayMode == 2 && !object.m_bDataReceived)
        return QString();
    if (firstRow == -1)
        return QString();
    const RowVector<STR_ITEM> &rows = ShownRows(values, object);
    if (SingleRowValue(values, object))
        return rows.empty() ? QString() : boundedName(rows.front().strValue);
    const STR_ITEM *value = rowValue(rows, dataRow);
    return value ? boundedName(value->strValue) : QString();
}

// The rectangle is both input and output: drawing may change it, and the caller goes on with the
// changed one. Returns true when the corners are square, which lets the caller draw the designer
// frame.
bool DrawImageCopy(CFDC *dc, CBitmapPrntObj &object, const QString &name, RECT *copyRect,
                   const ImageCopyContext &context)
{
    const BITMAP_PRNT_DATA &data = object.m_data;
    const int sizeMode = data.m_nSizeMode;
    const ImageDrawContext &images = *context.images;
    // Size mode 2 makes the drawn area the object's rectangle: on every copy of
    // a normal form, on the first of a sticker or ladder form.
    const bool recordArea = sizeMode == imagegeometry::kPhysicalTopLeft
        && (context.layout == 0 || context.layout == 4 || context.copyIndex == 0);

    if (dc->WantsObjectMarkup())
        BeginHtmlObject(dc, 4, 0, 0, 0, 0, nullptr, 0, context.elementNumber, 0, data.m_strTag);

    const bool rounded = data.m_nCornerSize > 0 && data.m_nCornerFlags != 0;
    bool clipped = false;
    if (rounded) {
        // The clip follows the picture's own area, not the object's frame.
        if (sizeMode != imagegeometry::kStretch)
            DrawImage(dc, images, name, copyRect, sizeMode, true);
        // The clip is built from copyRect, so the call above has to settle the area first. Stretch
        // mode skips that call and uses the rectangle as given.
        clipped = selectRoundedClip(dc, *copyRect, data.m_nCornerSize, data.m_nCornerFlags & 0x0F);
    }
    DrawImage(dc, images, name, copyRect, sizeMode, false);
    if (recordArea)
        object.m_rect = *copyRect;
    // Without this reset, the marks and copies drawn next would be cut to this picture's rounded
    // area.
    if (clipped)
        dc->SelectClipRgn(nullptr);
    return !rounded;
}

void DrawPrintOnlyMark(CFDC *dc, DrawerHost &host, const RECT &copyRect)
{
    // The empty brush keeps the rectangle an outline, so a picture already drawn beneath it stays
    // visible.
    CGdiObject *previous = dc->SelectStockObject(NULL_BRUSH);
    host.SelectPen(dc, 1, 1, RGB(0, 0, 0), 1, 0);
    dc->Rectangle(&copyRect);
    if (auto *brush = dynamic_cast<CBrush *>(previous))
        dc->SelectBrush(brush);
}

// Returns the smallest bottom edge among the copies in layouts 1 and 2, and otherwise 0. The
// minimum starts at 0, so bottoms of -120 and -260 give -260.
int DrawImageObject(CBitmapPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host)
{
    const BITMAP_PRNT_DATA &d = object.m_data;
    const FrameObject frame {d.m_nPageDisp, d.m_nCrossDisp, d.m_nTablePos, d.m_rcPrint,
                             object.m_nBand};
    if (!OpenFrameDrawing(object, frame, dc, info, host, [&] { BeginImageObject(object); }))
        return 0;
    FrameCopies copies;
    int element = 0;
    if (!PlanImageCopies(object, info, host, &copies, &element))
        return 0;
    RECT base {};
    if (!FrameBaseRect(frame, info, host, &base))
        return 0;
    object.m_rect = base;

    const ImageDrawContext images = host.imageContext();
    const bool plainActive = host.m_bPrinting || host.m_bControl;
    const bool rowLayout = info.nLayout == 1 || info.nLayout == 2;
    // In the control a print-only image shows only its mark on screen.
    const bool markOnly = d.m_bPrintOnly && host.m_bControl && !host.m_bPrinting;
    int result = 0;
    // The element number advances in the loop header, so copies skipped by a continue still use up
    // their number.
    for (int k = 0; k < copies.count; ++k, ++element) {
        // The mark is set before the condition runs, so a copy that the condition hides counts as
        // drawn too.
        host.Marks().SetDrawn(object, true);
        const int row = copies.rowOf(k);
        QString conditionName;
        bool named = false;
        if (!d.m_strCondition.isEmpty()) {
            ConditionOverrides overrides;
            const ConditionOutcome outcome = RunDisplayCondition(
                d.m_strCondition, ShapeConditionPrefixes(), d.m_strTag, object.m_nBand,
                FrameDataMacroRow(frame, d.m_nDataSet, info, copies, k), plainActive, host,
                &overrides);
            if (outcome != ConditionOutcome::Draw)
                continue;
            if (overrides.flags & CMacroInterp::ResultText) {
                conditionName = overrides.resultText;
                named = true;
            }
        }
        const QString name =
            ImageNameForCopy(object, host.Rows(), named ? &conditionName : nullptr,
                             copies.firstRow, row, host.m_nValueDisplayMode);
        // This test comes after the condition, so the condition's macro runs even for rows before
        // the first one.
        if (row < copies.firstRow)
            continue;
        POINT offset {};
        if (!FrameCopyOffset(frame, info, host, copies, k, row, &offset, false))
            continue;
        RECT copyRect = OffsetFrameRect(base, offset);
        // The bottom is taken before drawing, so it is the frame's edge and not that of a picture
        // area changed by DrawImageCopy.
        if (rowLayout)
            result = std::min(result, int(copyRect.bottom));

        ImageCopyContext context;
        context.images = &images;
        context.layout = info.nLayout;
        context.copyIndex = k;
        context.elementNumber = element;
        // This start value matters when only the mark is shown, as DrawImageCopy is then not
        // called to report it.
        bool square = !(d.m_nCornerSize > 0 && d.m_nCornerFlags != 0);
        if (!markOnly)
            square = DrawImageCopy(dc, object, name, &copyRect, context);
        // The frame belongs to the first copy only, and has to follow the drawing because
        // DrawImageCopy may have replaced m_rect.
        if (k == 0 && square && host.m_bObjectFrame && host.designerMarks())
            DrawObjectFrame(dc, host, object.m_rect);
        if (d.m_bPrintOnly && !host.m_bPrinting)
            DrawPrintOnlyMark(dc, host, copyRect);
    }
    // The label is drawn once after the loop, even if every copy was skipped; m_rect is then still
    // the base rectangle.
    DrawItemLabel(dc, host, object.m_rect.left, object.m_rect.top, object.m_rect.right,
                  object.m_rect.bottom, &object, d.m_strCondition);
    return result;
}
