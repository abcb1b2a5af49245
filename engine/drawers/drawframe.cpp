/*
 * Decides whether, where and how often a form object appears on a page, runs display conditions,
 * and draws the fills and designer marks that object kinds share. The layout number steers most of
 * it: 0 is a plain form, 1 sticker sheets, 2 a ladder form, 4 a cross tabulation. Visibility and
 * the base rectangle depend on the page alone; a FrameCopies plan then says how many copies there
 * are and which rows they show. Planning must precede FrameCopyOffset and FrameDataMacroRow, which
 * read the start cell, ladder page and rows stored in that plan.
 */
#include "engine/drawers/drawframe.h"

#include "engine/base/attrlabels.h"
#include "engine/device/drawhelpers.h"
#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/geometry.h"
#include "engine/device/primitives.h"
#include "engine/device/textlayout.h"
#include "engine/macro/macrointerp.h"

#include <QStringList>

#include <algorithm>

namespace {

bool normalOrCross(const PrintInfo &info)
{
    return info.nLayout == 0 || info.nLayout == 4;
}

} // namespace

// An object with crossDisp 0 belongs to the first block only: it is drawn while the block counter
// is 0 and left out from 1 on.
bool FrameCrossTabExcluded(const FrameObject &object, const PrintInfo &info,
                           const DrawerHost &host)
{
    return object.crossDisp == 0 && info.nLayout == 4 && host.m_nCrossBlockCounter >= 1;
}

// Collects the reasons to hide an object in `hidden`, then lets ladder forms ignore them outside
// printing. Sticker layouts (1) reach neither test of pageDisp, so their objects are shown on
// every page.
bool FramePageShown(const FrameObject &object, const PrintInfo &info, const DrawerHost &host)
{
    // The designer edits the report footer of a ladder form apart from the rest.
    if (info.nLayout == 2 && host.m_bDesignCanvas) {
        // The test works both ways: during footer editing only footer objects pass, otherwise only
        // the others. Its early return also keeps the exception for ladder forms at the end from
        // bringing the object back.
        const bool footerObject = object.pageDisp == kPageDispReportFooter;
        const bool editingFooter = host.m_bReportFooterEdit == 1;
        if (footerObject != editingFooter)
            return false;
    }
    bool hidden = false;
    // With break pages on, 6 leaves out the first page of a break, 7 leaves out the last, and 8
    // keeps only the last.
    if (normalOrCross(info) && info.bBreakPages == 1) {
        hidden = (object.pageDisp == 6 && info.bBreakStart)
                 || (object.pageDisp == 7 && info.bBreakEnd)
                 || (object.pageDisp == 8 && !info.bBreakEnd);
    }
    // Objects in band 2 of a ladder form skip these rules, as their presence follows from the rows
    // placed on the page. Values without a case here, such as 6 and 7, hide nothing.
    if (!hidden && (normalOrCross(info) || (info.nLayout == 2 && object.band != 2))) {
        switch (object.pageDisp) {
        case 0: hidden = info.nPage > 1; break;
        case 1: hidden = info.nPage == 1; break;
        case 2: hidden = !info.bBreakStart; break;
        case 3: hidden = info.nPage != info.nTotalPages; break;
        case 5: hidden = info.nPage == info.nTotalPages; break;
        case 8: hidden = !info.bBreakEnd; break;
        case 9: {
            // Shown only on the first page of a sheet record. nFirst counts from 0 and nPage from
            // 1, so a record with nFirst 4 matches page 5.
            hidden = true;
            for (const SEELPAGEINFO &sheet : host.m_sheets) {
                if (sheet.nFirst + 1 == info.nPage) {
                    hidden = false;
                    break;
                }
                // Stopping here relies on m_sheets being in ascending order of nFirst.
                if (sheet.nFirst + 1 > info.nPage)
                    break;
            }
            break;
        }
        default: break;
        }
    }
    if (!hidden)
        return true;
    // The designer shows every band's objects of a ladder form.
    return info.nLayout == 2 && !host.m_bPrinting;
}

namespace {

// Step 7's ladder search, shared by both copy rules: the first page numbered
// nPage with at least one element of `band`; its rows (only the first one
// when firstOnly). False when there is none.
bool findLadderRows(const PrintInfo &info, const DrawerHost &host, int band, bool firstOnly,
                    FrameCopies *copies)
{
    for (const CLaderPage &page : host.m_ladderPages) {
        if (page.nPage != info.nPage)
            continue;
        std::vector<int> rows;
        for (const LADERELEMENT &element : page.elements) {
            if (element.nBand != band)
                continue;
            rows.push_back(element.nRow);
            if (firstOnly)
                break;
        }
        if (rows.empty())
            continue;  // the search goes on with the next page of that number
        // The plan points into host.m_ladderPages, so that list must not change while the plan is
        // in use.
        copies->ladderPage = &page;
        // The first row and the count are taken before the list is moved into the plan, which may
        // leave `rows` empty.
        copies->firstRow = rows.front();
        // In single-row mode the count is 1 although copies->rows still lists every row found.
        copies->count = host.m_bSingleRowLadder ? 1 : int(rows.size());
        copies->rows = std::move(rows);
        return true;
    }
    return false;
}

// None means the object is not drawn on this page, RowBand that the copies are fully planned.
enum class LadderPlan { None, RowBand, OtherBand };

// Step 7 on ladder forms as far as both copy rules share it: the designer's
// band filter, the page search and the rows of a row band (band 2 or above
// 500). OtherBand leaves the copies to the caller, with the page found.
LadderPlan planLadder(const FrameObject &object, const PrintInfo &info, const DrawerHost &host,
                      FrameCopies *copies)
{
    const int band = object.band;
    if ((host.m_nLadderBandFilter == 1 && band == 2)
        || (host.m_nLadderBandFilter == 2 && band != 2))
        return LadderPlan::None;
    // Several ladder pages may carry the same number. This takes the first one whatever its bands,
    // whereas findLadderRows goes on to one that holds the band.
    const CLaderPage *first = nullptr;
    for (const CLaderPage &page : host.m_ladderPages) {
        if (page.nPage == info.nPage) {
            first = &page;
            break;
        }
    }
    if (!first)
        return LadderPlan::None;
    copies->rowsFromList = band >= 100;
    if (band == 2 || band > 500)
        return findLadderRows(info, host, band, false, copies) ? LadderPlan::RowBand
                                                                : LadderPlan::None;
    copies->count = 1;
    copies->ladderPage = first;
    return LadderPlan::OtherBand;
}

} // namespace

// The copy rule for objects without data of their own. The plan is reset first, so nothing from an
// earlier object survives; false means that no copy is to be drawn.
bool FramePlanCopies(const FrameObject &object, const PrintInfo &info, const DrawerHost &host,
                     FrameCopies *copies)
{
    *copies = FrameCopies{};
    const int band = object.band;
    switch (info.nLayout) {
    case 0: copies->count = 1; return true;
    case 4:
        // With crossDisp 2 the object repeats for each block on the page, and a block count of 0
        // draws nothing.
        copies->count = object.crossDisp == 2 ? host.m_nCrossBlockCount : 1;
        return copies->count > 0;
    case 1:
        if (band == 2 && info.nPage >= 1 && int(host.m_sheets.size()) >= info.nPage) {
            const SEELPAGEINFO &sheet = host.m_sheets[size_t(info.nPage - 1)];
            // Rows count from 1: a sheet with nFirst 12 and nCount 8 gives 8 copies starting at
            // row 13. startCell moves the first copy past the cells to be left empty.
            copies->firstRow = sheet.nFirst + 1;
            copies->count = sheet.nCount;
            copies->startCell = sheet.nStartCell;
            return copies->count > 0;
        }
        copies->count = 1;
        return true;
    case 2: return planLadder(object, info, host, copies) != LadderPlan::None;
    default: return false;
    }
}

// The copy rule for data-bound objects. It differs from FramePlanCopies in that dataSet decides
// whether an object follows the rows or shows a single one, and rowHasValue can veto a plain or
// cross-tabulation object.
bool FramePlanDataCopies(const FrameObject &object, const PrintInfo &info,
                         const DrawerHost &host, int dataSet, bool singleValue,
                         const std::function<bool(int)> &rowHasValue, FrameCopies *copies)
{
    *copies = FrameCopies{};
    const int band = object.band;
    switch (info.nLayout) {
    case 0:
    case 4:
        copies->count = 1;
        // If the current row has no value, a single-value object still gets its one copy with the
        // plan's default first row, while any other object is not drawn.
        if (dataSet == 1) {
            if (rowHasValue(info.nDataRow))
                copies->firstRow = info.nDataRow;
            else if (!singleValue)
                return false;
        }
        return true;
    case 1:
        if (band != 2 && dataSet == 0) {
            copies->count = 1;
            return true;
        }
        if (info.nPage >= 1 && int(host.m_sheets.size()) >= info.nPage) {
            const SEELPAGEINFO &sheet = host.m_sheets[size_t(info.nPage - 1)];
            copies->firstRow = sheet.nFirst + 1;
            copies->startCell = sheet.nStartCell;
            // An empty sheet draws nothing, even for dataSet 1, which otherwise gets exactly one
            // copy showing the sheet's first row.
            if (sheet.nCount == 0)
                return false;
            copies->count = dataSet == 1 ? 1 : sheet.nCount;
            return true;
        }
        copies->count = 1;
        return true;
    case 2:
        switch (planLadder(object, info, host, copies)) {
        case LadderPlan::None: return false;
        case LadderPlan::RowBand: return true;
        case LadderPlan::OtherBand:
            // A page or detail-footer object that shows the row of its band.
            if ((band == 1 && dataSet == 1) || ((band == 3 || band == 4) && dataSet == 2)) {
                // The search replaces the page planLadder found with the first page of that number
                // that has this band, and takes only its first row. If there is none, the object
                // is not drawn.
                copies->rowsFromList = true;
                return findLadderRows(info, host, band, true, copies);
            }
            return true;
        }
        return false;
    default: return false;
    }
}

// Picks the row a macro is evaluated for in copy k. The row bands use the current data row, with 0
// read as 1, on plain and cross-tabulation forms, and the row of the copy elsewhere.
int FrameDataMacroRow(const FrameObject &object, int dataSet, const PrintInfo &info,
                      const FrameCopies &copies, int k)
{
    const int band = object.band;
    const int row = copies.rowOf(k);
    if (band == 2 || band >= 500) {
        if (info.nLayout == 0 || info.nLayout == 4)
            return info.nDataRow == 0 ? 1 : info.nDataRow;
        // Without a positive row in the plan, rows run on from the first: firstRow 13 and k 2 give
        // 15.
        return row > 0 ? row : copies.firstRow + k;
    }
    // On ladder forms -1 stands for "no row" when the object in these bands is bound to no data
    // set.
    if (info.nLayout == 2 && (band == 1 || band == 3 || band == 4))
        return dataSet == 0 ? -1 : row;
    return 1;
}

// False means the object is not drawn: on a ladder form, band 0 appears on the first page only.
// Ladder forms get no shift here, since FrameCopyOffset moves their bands.
bool FrameTableShift(const FrameObject &object, const PrintInfo &info, int *shift)
{
    *shift = 0;
    if (info.nLayout == 2)
        return object.band != 0 || info.nPage <= 1;
    if (object.tablePos == 1)
        *shift = info.nTableEndShift;
    else if (object.tablePos == 2)
        *shift = info.nTableHeadShift;
    return true;
}

// Adds to dx and dy instead of setting them, so a table shift already in dy is kept.
void FramePageArrayShift(const PrintInfo &info, const DrawerHost &host, int *dx, int *dy)
{
    if (!info.bPageArray || host.m_bDesignCanvas)
        return;
    for (const SEELPAGEINFO &sheet : host.m_sheets) {
        // A sheet with nFirst 4 and nCount 3 covers pages 5 to 7; page 6 is then moved by one
        // pitch and page 5 by none.
        if (sheet.nFirst + 1 <= info.nPage && info.nPage <= sheet.nFirst + sheet.nCount) {
            *dx += (info.nPage - sheet.nFirst - 1) * info.nPageArrayPitch;
            *dy += info.nPageArrayShiftY;
            return;
        }
    }
}

// Joins the shifts that hold for the whole page; those of single copies come from FrameCopyOffset.
// On false, *base is left as it was.
bool FrameBaseRect(const FrameObject &object, const PrintInfo &info, const DrawerHost &host,
                   RECT *base)
{
    int shift = 0;
    if (!FrameTableShift(object, info, &shift))
        return false;
    int dx = 0, dy = shift;
    FramePageArrayShift(info, host, &dx, &dy);
    *base = OffsetFrameRect(object.rcPrint, POINT{dx, dy});
    return true;
}

RECT OffsetFrameRect(const RECT &rect, POINT offset)
{
    return RECT{rect.left + offset.x, rect.top + offset.y, rect.right + offset.x,
                rect.bottom + offset.y};
}

// Gives the move of copy k from the base rectangle. Only ladder forms can fail, when the plan has
// no page or the page has no matching element.
bool FrameCopyOffset(const FrameObject &object, const PrintInfo &info, DrawerHost &host,
                     const FrameCopies &copies, int k, int row, POINT *offset, bool crossTabMoves)
{
    *offset = POINT{0, 0};
    switch (info.nLayout) {
    case 1: {
        const int cell = copies.startCell + k;
        int column = 0, line = 0;
        if (host.m_nStickerDirection == 1) {
            const int rows = info.nStickerRows > 0 ? info.nStickerRows : 1;
            column = cell / rows;
            line = cell % rows;
        } else {
            const int columns = info.nStickerCols > 0 ? info.nStickerCols : 1;
            line = cell / columns;
            column = cell % columns;
        }
        // Pitches are 0.01 mm; the vertical pitch carries the direction of the rows.
        offset->x = int(qint64(info.nStickerPitchX) * column / 10);
        offset->y = int(qint64(info.nStickerPitchY) * line / 10);
        return true;
    }
    case 2: {
        if (!copies.ladderPage)
            return false;
        const int designY = host.GetBandOffset(object.band, info.nPage);
        const bool byRow = object.band == 2 || object.band >= 500;
        // Row bands must match both band and row, other bands the band alone, and the first match
        // wins. An element at -900 with a design position of -600 moves the copy by -300.
        for (const LADERELEMENT &element : copies.ladderPage->elements) {
            if (element.nBand != object.band || (byRow && element.nRow != row))
                continue;
            offset->y = element.nY - designY;
            return true;
        }
        return false;
    }
    case 4:
        // Blocks are stacked downwards, and y grows upwards, hence the minus: a height of 400 puts
        // copy 2 at -800.
        if (crossTabMoves && host.HasMainCrossTable())
            offset->y = -k * host.CrossTableRowTop(info.nPage);
        return true;
    default: return true;
    }
}

// ---- display conditions ----------------------------------------------------------------------

const QStringList &ShapeConditionPrefixes()
{
    static const QStringList prefixes{QStringLiteral("if "), QStringLiteral("switch ")};
    return prefixes;
}

const QStringList &DataConditionPrefixes()
{
    static const QStringList prefixes{QStringLiteral("if "), QStringLiteral("switch "),
                                      QStringLiteral("return ")};
    return prefixes;
}

// Handles two sorts of condition. A statement, recognised by its prefix, always runs and can
// restyle the object; a plain expression only decides between Draw and Skip.
ConditionOutcome RunDisplayCondition(const QString &condition, const QStringList &prefixes,
                                     const QString &tag, int band, int row, bool plainActive,
                                     DrawerHost &host, ConditionOverrides *overrides)
{
    *overrides = ConditionOverrides{};
    bool statement = false;
    for (const QString &prefix : prefixes) {
        if (condition.startsWith(prefix)) {
            statement = true;
            break;
        }
    }
    // An inactive plain condition is not evaluated at all, so the object is drawn and a mistake in
    // the expression is not reported.
    if (!statement && !plainActive)
        return ConditionOutcome::Draw;
    CMacroInterp context = CMacroInterp::InitForObject(tag, band);
    try {
        // A plain expression such as "a > 1" is run as "if a > 1"; its zero result skips the
        // object, and the overrides keep their defaults.
        const QString text = statement ? condition : QStringLiteral("if ") + condition;
        const double value = context.Evaluate(text, row, host.macroHost());
        if (!statement)
            return value == 0 ? ConditionOutcome::Skip : ConditionOutcome::Draw;
        // A statement's value never hides the object here. It is passed on with the flags, by
        // which the caller can tell which registers the macro set.
        overrides->value = value;
        overrides->flags = context.resultFlags;
        if (context.resultFlags & CMacroInterp::ResultText)
            overrides->resultText = context.textRegister;
        overrides->textColor = COLORREF(context.textColor);
        overrides->pastColor = COLORREF(context.pastColor);
        overrides->lineColor = COLORREF(context.lineColor);
        overrides->fontIndex = context.fontIndex;
        overrides->fontStyle = context.fontStyle;
        overrides->lineStyle = context.lineStyle;
        overrides->lineWidth = context.lineWidth;
        overrides->hAlign = context.drawHPos;
        overrides->strikeOut = context.strikeOut;
        return ConditionOutcome::Draw;
    } catch (const MacroError &error) {
        *overrides = ConditionOverrides{};
        overrides->resultText = error.message();
        return ConditionOutcome::Error;
    }
}

// ---- selections ------------------------------------------------------------------------------

void FillBoxInCode(CFDC *dc, const RECT &box, int code, COLORREF colour, int round, int corners,
                   bool outlineAlways)
{
    dc->SelectStockObject(NULL_PEN);
    const RECT grown = GrowRectToDevicePixel(dc, &box);
    if (code < 10) {
        // The brush is declared before the scope, so the scope ends first and deselects the brush
        // before it is destroyed.
        CBrush brush;
        CreateFillBrush(dc, code, colour, &brush);
        BrushScope scope(dc, &brush);
        dc->Rectangle(&grown);
        return;
    }
    CGdiObject *previous = dc->SelectStockObject(HOLLOW_BRUSH);
    const POINT points[2] = {{grown.left, grown.top}, {grown.right, grown.bottom}};
    // Clamping before the cast prevents wrapping: 70000 becomes 65535 instead of 4464, and -1
    // becomes 0 instead of 65535.
    FillShape(dc, points, colour, RGB(255, 255, 255), kShapeRoundRect, code, 0,
              WORD(std::clamp(round, 0, 0xFFFF)), corners);
    if (outlineAlways || dc->WantsObjectMarkup())
        dc->Rectangle(&grown);
    if (previous)
        dc->SelectBrush(static_cast<CBrush *>(previous));
}

// A null or uncreated brush selects the null brush, so shapes drawn within the scope stay
// unfilled.
BrushScope::BrushScope(CFDC *dc, CBrush *brush) : m_dc(dc)
{
    if (brush && brush->isCreated())
        m_previous = dc->SelectBrush(brush);
    else
        m_previous = dc->SelectStockObject(NULL_BRUSH);
}

BrushScope::~BrushScope()
{
    // The kind is checked before the downcast; if no brush was remembered, the null brush is
    // selected instead.
    if (m_previous && m_previous->kind() == CGdiObject::Kind::Brush)
        m_dc->SelectBrush(static_cast<CBrush *>(m_previous));
    else
        m_dc->SelectStockObject(NULL_BRUSH);
}

// ---- designer marks ----------------------------------------------------------------------------

void DrawObjectFrame(CFDC *dc, DrawerHost &host, const RECT &rect)
{
    // A COLORREF holds blue in the high byte, so 0xAAAAFF is red 255, green 170, blue 170: a light
    // red.
    host.SelectPen(dc, 1, 0, 0xAAAAFF, 1, 0);
    {
        // The frame is an outline: whatever brush the page left selected must
        // not paint over the objects under it.
        BrushScope noFill(dc, nullptr);
        // A ternary raster code where a mix mode is expected: devices refuse it
        // and draw the frame as a plain copy, and the old mode comes back as it was.
        const int previous = dc->SetROP2(int(0x00550009));
        DrawRectOutline(dc, rect.left, rect.top, rect.right, rect.bottom);
        dc->SetROP2(previous);
    }
    // Leaves a solid black pen of width 1 selected, not the pen that was there before the frame.
    host.SelectPen(dc, 1, 0, 0, 1, 0);
}

// Draws a short label at the object's top left corner. Whether a condition exists and how the
// object is hidden both go into the label text.
void DrawItemLabel(CFDC *dc, DrawerHost &host, int left, int top, int right, int bottom,
                   const CDrawObj *object, const QString &condition)
{
    Q_UNUSED(right);
    Q_UNUSED(bottom);
    const int mode = host.m_nItemLabelMode;
    // A designer's mark: never on paper, never in the control.
    if (!dc || !host.designerMarks() || host.m_nItemLabelOption != 5 || (mode != 7 && mode != 8))
        return;
    QString label = FormatTextAttributeNames(host.AttributeLabelFonts(), mode, 0, 0, 0, 0,
                                             condition.isEmpty() ? 0 : 1,
                                             host.IsObjectHidden(object));
    if (label == QStringLiteral("-") || label.isEmpty())
        return;
    CFont font;
    font.CreateFont(50, 0, 0, 0, 1, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    QStringLiteral(u"MS ゴシック"));
    CFont *previous = dc->SelectFont(&font);
    // The box is 50 units square whatever the object's size; its bottom is top - 50 because y
    // grows upwards.
    RECT box{left, top, left + 50, top - 50};
    {
        FdcTextDevice device(*dc);
        DrawTextBox(device, label, &box, DT_SINGLELINE, 0, 0, 0, 0, 0);
    }
    // The old font goes back before the local one is destroyed at the end of the function.
    if (previous)
        dc->SelectFont(previous);
}
