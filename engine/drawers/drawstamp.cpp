// The approval-stamp drawer: a personal seal (a circle with a name written top
// to bottom) or an approval seal (a circle cut by two lines into a title, a
// date and a name), one per copy, with the copy rules of data-bound objects.
#include "engine/drawers/drawframe.h"
#include "engine/drawers/objectdrawers.h"

#include "engine/base/dateformat.h"
#include "engine/device/dibhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/fittext.h"
#include "engine/device/geometry.h"
#include "engine/macro/macrointerp.h"
#include "engine/model/printobjs.h"
#include "platform/dc/painterdc.h"

#include <algorithm>

namespace {

// A COLORREF colour uses the low 24 bits, so this all-ones value cannot collide with a real colour
// and can mean "none chosen".
constexpr COLORREF kNotSet = 0xFFFFFFFFu;
constexpr COLORREF kSealRed = 0x0000FF;

// An empty text also passes, so a caller has to check the length itself, as SealDateText does.
// Full-width digits fail.
bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Makes the seal's font: bold, Shift-JIS; a height of 0 becomes 100.
bool makeSealFont(CFont *font, int height, const QString &face)
{
    // GDI takes a height of 0 as a request for its default size, hence the fixed substitute.
    return font->CreateFont(height == 0 ? 100 : height, 0, 0, 0, FW_BOLD, 0, 0, 0,
                            SHIFTJIS_CHARSET, 0, 0, 0, 0, face)
           != 0;
}

void drawFitted(CFDC *dc, DrawerHost &host, int vertical, const QString &text, RECT box,
                UINT flags)
{
    if (text.isEmpty())
        return;
    FdcTextDevice device(*dc);
    QString copy = text;
    DrawTextFitted(vertical, device, copy, &box, flags, 0, 0, 0, 0,
                   host.m_bControl ? FitRules::Control : FitRules::Designer);
}

} // namespace

// Expects y to grow upwards (top above bottom); all divisions drop the fraction. For {0, 200, 200,
// 0} the inset e is 10, the circle {10, 190, 190, 10}, the personal pen 9 wide and the personal
// font 185 high.
SealGeometry ComputeSealGeometry(const RECT &rect, int nameLength)
{
    SealGeometry g;
    const int height = rect.top - rect.bottom;
    const int e = height / 20;
    const RECT i{rect.left + e, rect.top - e, rect.right - e, rect.bottom + e};
    g.circle = i;
    g.personPenWidth = (height - 15) / 20;
    g.personFontHeight = height - 15;
    g.personBox = RECT{rect.left + 15, rect.top - 5, rect.right - 15, rect.bottom + 10};

    const int w = i.right - i.left;
    const int h = i.top - i.bottom;
    const int x = i.left + w / 2;
    // The dividing lines lie a third of the radius from the centre, where a circle is sqrt(1 -
    // 1/9) = 0.943 radii wide to each side. The factor 0.94 ends them just inside the ring: a
    // circle 180 wide gives 84.
    const int a = int(w * 0.5 * 0.94);
    g.chordX1 = x - a;
    g.chordX2 = x + a;
    g.chordY[0] = i.top - h / 3;
    g.chordY[1] = i.top - 2 * h / 3;
    g.approvalFontHeight = (h - 15) / 3;
    const int t1 = i.top - 5 - h / 20;
    g.titleBox = RECT{i.left + 15 + w / 4, t1, i.right - 15 - w / 4, t1 - 3 * h / 10};
    const int t2 = i.top - 10 - 3 * h / 10;
    g.dateBox = RECT{i.left + 30, t2, i.right - 30, t2 - 3 * h / 10};
    // The inset on each side of the name shrinks as the name grows. With w = 180 it is 54 for one
    // character, 45 for two and 22 from three on; an empty name gets none.
    int d = 0;
    if (nameLength == 1)
        d = 3 * w / 10;
    else if (nameLength == 2)
        d = w / 4;
    else if (nameLength >= 3)
        d = w / 8;
    g.nameBox = RECT{i.left + 15 + d, i.top - 5 - 65 * h / 100, i.right - 15 - d, i.bottom + 10};
    return g;
}

// The print date wins over the row's own date. A date of six or eight plain digits is reformatted;
// other text, such as "2024/1/5", is shown as it stands.
QString SealDateText(const QString &date, bool dateAsPrint, const QDate &today)
{
    if (dateAsPrint)
        return today.toString(QStringLiteral("yy.MM.dd"));
    if ((date.size() == 6 || date.size() == 8) && allDigits(date))
        return FormatDateText(date, QStringLiteral("yy.mm.dd"));
    return date;
}

void DrawStampShape(const CStampPrntObj &object, CFDC *dc, DrawerHost &host, RECT rect,
                    const QString &name, const QString &date, int usePerson)
{
    if (!dc)
        return;
    const STAMP_PRNT_DATA &d = object.m_data;
    if (dc->DrawsCompositesAsPictures()) {
        // Workbooks and pages take the seal as a picture of the rectangle's size.
        CFDC offscreen;
        // The seal is drawn by a second call of this function on the offscreen device, which must
        // therefore answer no to DrawsCompositesAsPictures or the calls would not end.
        platform::PainterDC memory;
        CBitmap bitmap;
        CBitmap *previous = BeginOffscreenBitmap(dc, rect.left, rect.top, rect.right,
                                                 rect.bottom, &offscreen, &memory, &bitmap);
        if (!previous)
            return;
        const int previousBkMode = offscreen.SetBkMode(TRANSPARENT);
        // Moved to the origin but still with y upwards: a seal 200 high gets top 0 and bottom
        // -200, as ComputeSealGeometry expects.
        const RECT local{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        DrawStampShape(object, &offscreen, host, local, name, date, usePerson);
        offscreen.SetBkMode(previousBkMode);
        if (dc->LaysOutInCells())
            DrawOffscreenBitmap(dc, &bitmap, rect.left, rect.top, rect.right, rect.bottom, -1);
        else
            dc->DrawHtmlImage(&bitmap, rect, QStringLiteral("Stamp"), rect);
        EndOffscreenBitmap(&memory, &bitmap, previous);
        return;
    }
    if (d.m_nSealKind != 0 && d.m_nSealKind != 1)
        return;
    const COLORREF colour = d.m_crSeal == kNotSet ? kSealRed : d.m_crSeal;
    // A fixed person replaces the row's name and also a name that the condition macro returned.
    const QString shown = usePerson ? d.m_strPerson : name;
    const QString face = d.m_strFontFace.isEmpty() ? QStringLiteral(u"MS ゴシック")
                                                   : d.m_strFontFace;
    // The length of the text really shown is passed, because the name box depends on it.
    const SealGeometry g = ComputeSealGeometry(rect, int(shown.size()));
    CFont font;
    CFont *previousFont = nullptr;
    COLORREF previousColour = 0;
    if (d.m_nSealKind == 0) {
        host.SelectPen(dc, g.personPenWidth, 0, colour, 1, 0);
        dc->Ellipse(&g.circle);
        // Back to the thin black pen before the text, so the ring's pen does not stay selected.
        host.SelectPen(dc, 1, 0, 0, 1, 0);
        if (makeSealFont(&font, g.personFontHeight, face))
            previousFont = dc->SelectFont(&font);
        previousColour = dc->SetTextColor(colour);
        drawFitted(dc, host, 1, shown, g.personBox, UINT(NormalizeAlignCode(1)) | DT_SINGLELINE);
    } else {
        host.SelectPen(dc, 2, 0, colour, 1, 0);
        dc->Ellipse(&g.circle);
        // The two lines split the circle into title, date and name, from top to bottom.
        for (int y : g.chordY) {
            dc->MoveTo(g.chordX1, y);
            dc->LineTo(g.chordX2, y);
        }
        host.SelectPen(dc, 1, 0, 0, 1, 0);
        if (makeSealFont(&font, g.approvalFontHeight, face))
            previousFont = dc->SelectFont(&font);
        previousColour = dc->SetTextColor(colour);
        const UINT flags = UINT(NormalizeAlignCode(1)) | DT_SINGLELINE | DT_VCENTER;
        const QString title = d.m_strTitle.isEmpty() ? QStringLiteral(u"承認") : d.m_strTitle;
        drawFitted(dc, host, 0, title, g.titleBox, flags);
        const QString dateText =
            SealDateText(date, d.m_bDateAsPrint != 0, host.CurrentDateTime().date());
        drawFitted(dc, host, 0, dateText, g.dateBox, flags);
        drawFitted(dc, host, 0, shown, g.nameBox, flags);
    }
    // The old font must be selected again before the local font object is destroyed. When the seal
    // font could not be made, previousFont is null and the device has kept its font.
    dc->SetTextColor(previousColour);
    if (previousFont)
        dc->SelectFont(previousFont);
}

// Returns the lowest bottom edge of the copies drawn, or 0 when there is none; y falls down the
// page, so the minimum is the lowest.
int DrawStampObject(CStampPrntObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host)
{
    const STAMP_PRNT_DATA &d = object.m_data;
    const FrameObject frame{d.m_nPageDisp, d.m_nCrossDisp, d.m_nTablePos, d.m_rcPrint,
                            object.m_nBand};
    const int usePerson = d.m_strPerson.isEmpty() ? 0 : 1;
    // A seal with neither a row value nor a fixed person shows nothing.
    if (!OpenFrameDrawing(object, frame, dc, info, host,
                          [&] { return !ShownRows(host.Rows(), object).empty() || usePerson; }))
        return 0;
    FrameCopies copies;
    RECT base;
    if (!FramePlanDataObject(object, frame, info, host, d.m_nDataSet, &copies, &base))
        return 0;

    const bool plainActive = host.m_bPrinting || host.m_bControl;
    int result = 0;
    for (int k = 0; k < copies.count; ++k) {
        // Set before the condition runs, so a copy that the condition hides is marked too.
        host.Marks().SetDrawn(object, true);
        const int row = copies.rowOf(k);
        QString name, date;
        // Without a first row there is no value to look up, and name and date stay empty.
        if (copies.firstRow != -1) {
            if (const STAMP_ITEM *item =
                    FrameRowValue(ShownRows(host.Rows(), object),
                                  SingleRowValue(host.Rows(), object), row)) {
                name = item->strName;
                date = item->strDate;
            }
        }
        if (!d.m_strCondition.isEmpty()) {
            ConditionOverrides overrides;
            const ConditionOutcome outcome = RunDisplayCondition(
                d.m_strCondition, DataConditionPrefixes(), d.m_strTag, object.m_nBand,
                FrameDataMacroRow(frame, d.m_nDataSet, info, copies, k), plainActive, host,
                &overrides);
            // An error in the condition hides the copy just as a skip does; a static text, in
            // contrast, is still drawn.
            if (outcome != ConditionOutcome::Draw)
                continue;
            // Only the name is replaced; the date stays the row's.
            if (overrides.flags & CMacroInterp::ResultText)
                name = overrides.resultText;
        }
        POINT offset;
        if (!FrameCopyOffset(frame, info, host, copies, k, row, &offset, false))
            continue;
        const RECT r = OffsetFrameRect(base, offset);
        if (k == 0 && host.m_bObjectFrame && host.designerMarks())
            DrawObjectFrame(dc, host, object.m_rect);
        // A seal without any name is left out in print alone. Elsewhere its ring still appears, so
        // that the object can be seen.
        if (!(name.isEmpty() && host.m_bPrinting && !usePerson))
            DrawStampShape(object, dc, host, r, name, date, usePerson);
        result = std::min(result, int(r.bottom));
    }
    // Drawn once, outside the loop, so the label does not depend on how many copies were shown.
    DrawItemLabel(dc, host, object.m_rect.left, object.m_rect.top, object.m_rect.right,
                  object.m_rect.bottom, &object, d.m_strCondition);
    return result;
}
