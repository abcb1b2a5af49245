#pragma once
// The object drawing frame: the steps every page-object drawer runs in the
// same order. They decide whether the object shows on the page at all, how
// many copies of it are drawn (one, or one per data row, sticker, ladder band
// row or cross-tab block), where each copy goes, what the object's display
// condition lets through and changes, and what the designer adds around it.
// Each drawer calls these steps with its own values where they differ.
//
// Coordinates are 0.1 mm with y up: a rectangle's top has the larger y and
// "lower" means a smaller y. Every drawer returns the lowest y it reached,
// never above 0.

#include "engine/drawers/drawerhost.h"
#include "engine/model/printinfo.h"
#include "engine/model/rowlist.h"
#include "platform/wintypes.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

class CBrush;
class CDrawObj;
class CFDC;
class CGdiObject;

// The page display code of the designer's "レポートフッタに表示" (-3, read as the byte 253).
constexpr int kPageDispReportFooter = -3;

// What the frame reads of an object.
struct FrameObject {
    int pageDisp = 0;   // m_nPageDisp, signed
    int crossDisp = 0;  // 0 not on split cross-tab pages, 1 on them, 2 once per block
    int tablePos = 0;   // 0 stays, 1 with the end of the table, 2 with its head
    RECT rcPrint{};
    int band = 0;       // m_nBand
};

// The copies of an object on a page (frame step 7).
struct FrameCopies {
    int count = 0;
    int firstRow = 1;
    int startCell = 0;
    std::vector<int> rows;             // the ladder row list
    const CLaderPage *ladderPage = nullptr;
    bool rowsFromList = false;         // copy k shows rows[k] rather than firstRow + k

    int rowOf(int k) const
    {
        if (rowsFromList && k >= 0 && k < int(rows.size()))
            return rows[size_t(k)];
        return firstRow + k;
    }
};

// Step 1: an object not shown on the split pages of a cross tabulation.
bool FrameCrossTabExcluded(const FrameObject &object, const PrintInfo &info,
                           const DrawerHost &host);
// Steps 3 to 6: the report-footer test, the break pre-test, the page test and
// the treatment of hidden objects. False: nothing is drawn.
bool FramePageShown(const FrameObject &object, const PrintInfo &info, const DrawerHost &host);
// The opening every drawer takes: without a device, or for an object not shown
// on the split pages of a cross tabulation, nothing is drawn; otherwise the
// object is marked not drawn on this page, `prepare` sets what the drawer keeps
// on the object before the page test (it may answer false: nothing to draw),
// and the page test decides. False: the drawer draws nothing (result 0).
template <class Object, class Prepare>
bool OpenFrameDrawing(Object &object, const FrameObject &frame, CFDC *dc, const PrintInfo &info,
                      const DrawerHost &host, Prepare &&prepare)
{
    if (!dc || FrameCrossTabExcluded(frame, info, host))
        return false;
    host.Marks().SetDrawn(object, false);
    if constexpr (std::is_same_v<decltype(prepare()), bool>) {
        if (!prepare())
            return false;
    } else {
        prepare();
    }
    return FramePageShown(frame, info, host);
}
template <class Object>
bool OpenFrameDrawing(Object &object, const FrameObject &frame, CFDC *dc, const PrintInfo &info,
                      const DrawerHost &host)
{
    return OpenFrameDrawing(object, frame, dc, info, host, [] {});
}
// Step 7 for shapes, free lines and texts. False: no copies (result 0).
bool FramePlanCopies(const FrameObject &object, const PrintInfo &info, const DrawerHost &host,
                     FrameCopies *copies);
// Step 7 for objects that show a data value per copy (barcodes and stamps):
// dataSet is m_nDataSet; rowHasValue(row) tells whether a per-row value of
// that row exists; singleValue whether the run keeps one value. In layouts 0 and 4 the
// caller has made sure that there is something to show.
bool FramePlanDataCopies(const FrameObject &object, const PrintInfo &info,
                         const DrawerHost &host, int dataSet, bool singleValue,
                         const std::function<bool(int)> &rowHasValue, FrameCopies *copies);
// Step 11.2 for objects that show a data value per copy (barcodes, stamps,
// images): the macro row of copy k. Rows of the detail and group bands as for
// shapes; on ladder forms the page-header and footer bands the copy's row (-1
// without a data set); other bands 1.
int FrameDataMacroRow(const FrameObject &object, int dataSet, const PrintInfo &info,
                      const FrameCopies &copies, int k);
// Steps 8 and 9: the base rectangle (table shift) moved by the page array.
// False on a ladder form for a report-header object after page 1.
bool FrameBaseRect(const FrameObject &object, const PrintInfo &info, const DrawerHost &host,
                   RECT *base);
// Step 8's table shift alone (0 on ladder forms); false as above.
bool FrameTableShift(const FrameObject &object, const PrintInfo &info, int *shift);
// Step 9 alone: the move of the page array, added to *dx and *dy.
void FramePageArrayShift(const PrintInfo &info, const DrawerHost &host, int *dx, int *dy);
// Step 11.3: the move of copy k (showing data row `row`) by the layout: the
// sticker cell, the ladder band row, the cross-tab block. False: the copy is
// skipped (a ladder page without an element for it). crossTabMoves false:
// cross-tab copies stay in place (barcodes, stamps).
bool FrameCopyOffset(const FrameObject &object, const PrintInfo &info, DrawerHost &host,
                     const FrameCopies &copies, int k, int row, POINT *offset,
                     bool crossTabMoves = true);
RECT OffsetFrameRect(const RECT &rect, POINT offset);

// Steps 7 to 9 for objects that keep per-row values (barcodes, stamps): the
// copies, and the base rectangle, kept on the object before the page array
// moves it. False: no copies (result 0).
template <class Object>
bool FramePlanDataObject(Object &object, const FrameObject &frame, const PrintInfo &info,
                         DrawerHost &host, int dataSet, FrameCopies *copies, RECT *base)
{
    const auto &rows = ShownRows(host.Rows(), object);
    auto rowHasValue = [&](int row) {
        return std::any_of(rows.begin(), rows.end(),
                           [row](const auto &item) { return item.nRow == row; });
    };
    if (!FramePlanDataCopies(frame, info, host, dataSet, SingleRowValue(host.Rows(), object),
                             rowHasValue, copies))
        return false;
    int shift = 0;
    if (!FrameTableShift(frame, info, &shift))
        return false;
    *base = OffsetFrameRect(frame.rcPrint, POINT{0, shift});
    object.m_rect = *base;
    int dx = 0, dy = 0;
    FramePageArrayShift(info, host, &dx, &dy);
    *base = OffsetFrameRect(*base, POINT{dx, dy});
    return true;
}
// The per-row value a copy shows: the first value for a single-value object,
// else the value of the row; null when there is none.
template <class List>
const typename List::value_type *FrameRowValue(const List &values, bool singleValue, int row)
{
    if (singleValue)
        return values.empty() ? nullptr : &values.front();
    return FindRowEntry(values, row);
}

// ---- display conditions (step 11.2) ---------------------------------------------------------

// What a condition's drawing statements changed, by the evaluation context's
// completion flags (CMacroInterp::ResultText, TextColorSet ...).
struct ConditionOverrides {
    int flags = 0;
    double value = 0;
    QString resultText;
    COLORREF textColor = 0;
    COLORREF pastColor = 0;
    COLORREF lineColor = 0;
    int fontIndex = 0;
    int fontStyle = 0;
    int lineStyle = 0;
    int lineWidth = 0;
    int hAlign = 0;
    int strikeOut = 0;
};

enum class ConditionOutcome {
    Draw,   // draw the copy (with the overrides)
    Skip,   // a plain condition gave 0
    Error,  // the macro raised its message (in `overrides.resultText`)
};

// Runs a display condition. A text starting with one of the statement
// prefixes (compared exactly) is run and its overrides returned; any other
// text is run as "if " + text only when plainActive, and a result of 0 skips
// the copy. The context is made for tag and band; row is the macro row.
ConditionOutcome RunDisplayCondition(const QString &condition, const QStringList &prefixes,
                                     const QString &tag, int band, int row, bool plainActive,
                                     DrawerHost &host, ConditionOverrides *overrides);
// The statement prefixes of shapes, free lines and static texts, and those of
// barcodes and stamps.
const QStringList &ShapeConditionPrefixes();
const QStringList &DataConditionPrefixes();

// ---- selections -------------------------------------------------------------------------

// Selects a brush for the length of a scope (the null brush when `brush` is
// null or holds none) and selects the previous brush back at its end; the
// brush must outlive the scope.
class BrushScope
{
public:
    BrushScope(CFDC *dc, CBrush *brush);
    ~BrushScope();
    BrushScope(const BrushScope &) = delete;
    BrushScope &operator=(const BrushScope &) = delete;

private:
    CFDC *m_dc;
    CGdiObject *m_previous = nullptr;
};

// A box filled in a fill code with the null pen, grown to whole device
// pixels: a hatch or an 8 x 8 pattern with its brush, a gradient over the box
// with the rounded corners of `round` (the corner size) among `corners`. The
// gradient's rectangle is drawn as its outline where `outlineAlways` asks or
// the device takes it as the fill's markup (HTML). The pen is left null.
void FillBoxInCode(CFDC *dc, const RECT &box, int code, COLORREF colour, int round, int corners,
                   bool outlineAlways = false);

// ---- designer marks ----------------------------------------------------------------------

// The light frame around an object on copy 0 (object-frame switch on, not printing).
void DrawObjectFrame(CFDC *dc, DrawerHost &host, const RECT &rect);
// The item label at the rectangle's top-left corner when the item-label
// option is 5 and the mode 7 (condition mark) or 8 (hidden mark); a designer's
// mark, so never while printing.
void DrawItemLabel(CFDC *dc, DrawerHost &host, int left, int top, int right, int bottom,
                   const CDrawObj *object, const QString &condition);
