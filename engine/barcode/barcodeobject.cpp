/*
 * Draws a barcode object copy by copy through the shared frame helpers. Each copy's text starts as
 * the row's value, is replaced by fixed data if there is some, and may be replaced again by the
 * display condition's result. PrepareBarcodeText then shapes it, and it goes out as a symbol
 * through DrawBarcode or as plain text. BarcodeObjectKind hooks this drawing into the kind's
 * descriptor.
 */
#include "engine/barcode/barcodeobject.h"

#include "engine/barcode/drawbarcode.h"
#include "engine/base/texthelpers.h"
#include "engine/device/fdc.h"
#include "engine/drawers/builtinkinds.h"
#include "engine/drawers/drawframe.h"
#include "engine/macro/macrointerp.h"
#include "engine/model/printobjs.h"

#include <algorithm>
#include <cmath>

namespace {

const char16_t kCustomerPrefix[] = u"カスタマバーコード";
const char16_t kCustomerFitted[] = u"カスタマバーコードＦ";
const char16_t kPrinterFontKind[] = u"ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ";

bool takenAsItIs(const QString &kind)
{
    static const char16_t *const kWhole[] = {u"QR-Model1", u"QR-Model2", kCustomerPrefix,
                                             u"PDF417",    u"DataMatrix", u"GS1-DataMatrix"};
    return std::any_of(std::begin(kWhole), std::end(kWhole),
                       [&](const char16_t *name) { return kind == QStringView(name); });
}

// The printer's own barcode face, at least 10 points, at the rectangle's
// top-left corner in device pixels; what the printer makes of it is its own.
void drawPrinterFontText(CFDC *dc, const BARCODE_PRNT_DATA &d, const QString &text, RECT r)
{
    // EnterDevicePixels changes the mapping, so extents, origin and map mode are kept here and put
    // back at the end; otherwise whatever is drawn next on this device would be misplaced.
    const SIZE windowExt = dc->GetWindowExt();
    const SIZE viewportExt = dc->GetViewportExt();
    const POINT windowOrg = dc->GetWindowOrg();
    // The size is in tenths of a point with a floor of 100. A value of 80 becomes 100, and at 600
    // dpi 10 * 600 / 72 rounds to a font height of 83 pixels; the minus sign asks for character
    // height, as in GDI.
    const int tenths = std::max(100, d.m_nPrinterPoint);
    const int previousMode = dc->GetMapMode();
    const int dpi = std::max(1, dc->EnterDevicePixels(&r));
    CFont font;
    if (font.CreateFont(-int(std::lround(tenths / 10.0 * dpi / 72.0)), 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, d.m_strPrinterFont)) {
        CFont *previousFont = dc->SelectFont(&font);
        dc->TextOut(std::min(r.left, r.right), std::min(r.top, r.bottom), text);
        // The font must be out of the device before it is deleted.
        if (previousFont)
            dc->SelectFont(previousFont);
        font.DeleteObject();
    }
    // The map mode goes back first, since in GDI setting a mode can replace the extents restored
    // after it.
    dc->SetMapMode(previousMode);
    dc->SetWindowExt(windowExt);
    dc->SetViewportExtSize(viewportExt);
    dc->SetWindowOrgPt(windowOrg);
}

} // namespace

// Trimming comes after the cut, so it also removes the padding: "ABC" with a length of 10 ends as
// "ABC", while noTrim keeps the seven blanks.
QString PrepareBarcodeText(const QString &kind, const QString &data, int dataLength,
                           bool noTrim)
{
    // A negative planned length is the data's own: nothing is cut.
    QString text = takenAsItIs(kind) || dataLength < 0
                       ? data
                       : CopyByDisplayWidth(data, std::min(dataLength, kBarcodeTextLimit - 1),
                                            1);
    if (!noTrim)
        TrimTrailingBlanks(text);
    return text;
}

int DrawBarcodeObject(CBarCodePrntObj &object, CFDC *dc, const PrintInfo &info,
                      DrawerHost &host)
{
    const BARCODE_PRNT_DATA &d = object.m_data;
    const FrameObject frame{d.m_nPageDisp, d.m_nCrossDisp, d.m_nTablePos, d.m_rcPrint,
                            object.m_nBand};
    // The trimmed copy only decides whether there is fixed data at all; blanks alone count as
    // none. The text drawn is the untrimmed original.
    QString fixed = d.m_strFixedData;
    TrimTrailingBlanks(fixed);
    const RowVector<STR_ITEM> &rows = ShownRows(host.Rows(), object);
    // A condition counts as content here because it can supply the text itself.
    if (!OpenFrameDrawing(object, frame, dc, info, host, [&] {
            return !rows.empty() || !fixed.isEmpty() || !d.m_strCondition.isEmpty();
        }))
        return 0;
    // Normal and cross-tab forms show a copy only when there is a value or fixed data.
    if ((info.nLayout == 0 || info.nLayout == 4) && rows.empty() && fixed.isEmpty())
        return 0;
    FrameCopies copies;
    RECT base;
    if (!FramePlanDataObject(object, frame, info, host, d.m_nDataSet, &copies, &base))
        return 0;

    const bool plainActive = host.m_bPrinting || host.m_bControl;
    // -1: the data's own length, for the cut and for the symbol drawers.
    const int dataLength =
        d.m_nDataLen < 0 ? -1 : std::min(int(d.m_nDataLen), kBarcodeTextLimit - 1);
    bool resultText = false;
    int result = 0;
    for (int k = 0; k < copies.count; ++k) {
        // Set before the condition runs, so a copy that the condition holds back still marks the
        // object as drawn.
        host.Marks().SetDrawn(object, true);
        const int row = copies.rowOf(k);
        QString text;
        // A first row of -1 means the copies have no rows; the text then stays empty unless fixed
        // data or the condition fills it.
        if (copies.firstRow != -1) {
            if (const STR_ITEM *item =
                    FrameRowValue(rows, SingleRowValue(host.Rows(), object), row))
                text = item->strValue;
        }
        if (!fixed.isEmpty())
            text = d.m_strFixedData;
        if (!d.m_strCondition.isEmpty()) {
            ConditionOverrides overrides;
            const ConditionOutcome outcome = RunDisplayCondition(
                d.m_strCondition, DataConditionPrefixes(), d.m_strTag, object.m_nBand,
                FrameDataMacroRow(frame, d.m_nDataSet, info, copies, k), plainActive, host,
                &overrides);
            // Skips this copy only. The loop goes on, and a skipped copy does not count towards
            // the returned y.
            if (outcome != ConditionOutcome::Draw)
                continue;
            if (overrides.flags & CMacroInterp::ResultText) {
                text = overrides.resultText;
                resultText = true;
            }
        }
        POINT offset;
        if (!FrameCopyOffset(frame, info, host, copies, k, row, &offset, false))
            continue;
        RECT r = OffsetFrameRect(base, offset);
        // A data file that never reached this tag leaves it empty.
        if (object.m_bDataReceived == 0 && fixed.isEmpty() && host.m_nDataSourceKind == 2
            && !resultText)
            text.clear();
        if (k == 0 && host.m_bObjectFrame && host.designerMarks())
            DrawObjectFrame(dc, host, object.m_rect);
        // Tested before the cut, so 3000 characters fail even with a planned length of 10, while
        // 2999 pass. It ends the whole object: later copies and the item label are not drawn.
        if (text.size() >= kBarcodeTextLimit) {
            dc->DrawText(QStringLiteral(u"文字長ｴﾗｰ"), &r, 0);
            return result;
        }
        const QString prepared =
            PrepareBarcodeText(d.m_strKind, text, dataLength, d.m_bNoTrim != 0);
        if (d.m_strKind == QStringView(kPrinterFontKind)) {
            if (host.m_bPrinting)
                drawPrinterFontText(dc, d, prepared, r);
            else
                dc->DrawText(prepared, &r, 0);
        } else {
            // The switch to the fitted name works on a local copy, leaving the object's stored
            // kind alone. The prefix test also matches a name that is already the fitted one.
            QString kind = d.m_strKind;
            if (host.m_bZipBarcodeRectFit && kind.startsWith(QStringView(kCustomerPrefix)))
                kind = QString::fromUtf16(kCustomerFitted);
            BarcodeDrawSettings s;
            s.orientation = d.m_nDirection;
            s.font = d.m_pFont.get();
            s.textPosition = d.m_nCodeText;
            s.plannedLength = dataLength;
            s.fit = d.m_bFitFrame;
            s.ratio = d.m_dRatio;
            s.qrVersion = d.m_nQrVersion;
            s.qrGrow = d.m_bQrAutoVersion;
            s.qrMask = d.m_nQrMask;
            s.qrLevel = d.m_nQrLevel;
            s.pdfRows = d.m_nPdfRows;
            s.pdfColumns = d.m_nPdfCols;
            s.pdfLevel = d.m_nPdfLevel;
            s.matrixSize = d.m_nMatrixSize;
            s.qrBinary = d.m_bQrBinary;
            s.thinWarning = host.m_bControl ? 0 : 1;
            // The rectangle includes its right and bottom edges, hence the + 1: left 10 and right
            // 109 give a width of 100. When no symbol comes out, the text is written in the same
            // rectangle.
            if (!DrawBarcode(host.m_bPrinting, dc, kind, prepared, r.left, r.top,
                             r.right - r.left + 1, r.bottom - r.top + 1, s))
                dc->DrawText(prepared, &r, 0);
        }
        // Y falls going down the page, so the minimum is the lowest point: bottoms of -300 and
        // -500 return -500, and a bottom above 0 leaves the starting 0.
        result = std::min(result, int(r.bottom));
    }
    DrawItemLabel(dc, host, object.m_rect.left, object.m_rect.top, object.m_rect.right,
                  object.m_rect.bottom, &object, d.m_strCondition);
    return result;
}

// Takes the built-in descriptor and replaces only its draw function. An object of another class
// fails the cast and returns 0, the same as nothing drawn.
ObjectKindDescriptor BarcodeObjectKind()
{
    ObjectKindDescriptor k = BarcodeKind();
    k.draw = [](CDrawObj &o, CFDC *dc, const PrintInfo &info, DrawerHost &host, int) {
        auto *barcode = dynamic_cast<CBarCodePrntObj *>(&o);
        return barcode ? DrawBarcodeObject(*barcode, dc, info, host) : 0;
    };
    return k;
}
