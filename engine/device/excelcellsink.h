#pragma once
// How an object hands its cells to an Excel run: before a page is drawn for a
// workbook, every object of the page registers the rectangles its cells take,
// and the device makes the sheet's columns and rows from their corners. A kind
// registers through its descriptor; the run implements this interface with
// the placement rules every kind shares (page, band and list tests, the shift
// after the table's end, the slot a sticker or ladder places the design in).

#include "platform/wintypes.h"

#include <QString>

#include <algorithm>

class CDrawObj;
class CClossTblObj;
class CGraphObj;
class CGridObj;
class CPagePrntObj;
class CStrPrntObj;
class CTblPrtObj;

// One placement of the page design on the sheet.
struct ExcelSlot {
    int x = 0;     // 0.1 mm, added to every rectangle registered for the slot
    int y = 0;
    int band = 0;  // the band of the form the slot holds
};

namespace excelcell {
// Registration codes of the device: a cell (both positions), a rule and a box.
constexpr int kCodeCell = 0;
constexpr int kCodeRule = 2;
constexpr int kCodeBox = 3;

// The rectangle with left <= right and top >= bottom (y up).
inline RECT Ordered(const RECT &r)
{
    return RECT{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                std::min(r.top, r.bottom)};
}
} // namespace excelcell

class ExcelCellRegistration {
public:
    virtual ~ExcelCellRegistration() = default;

    // Whether the run makes a list form (one list band, no footers).
    virtual bool listForm() const = 0;
    // Whether an object shown under the page condition `condition` with the
    // (ordered) rectangle r registers in this slot; `listTest` applies the
    // list form's exclusions too.
    virtual bool passes(const CDrawObj &object, int condition, const RECT &r,
                        const ExcelSlot &slot, int slotIndex, bool listTest) const = 0;
    // The rectangle moved as the object is drawn: after the table's end when
    // its position type asks (and `shifted`), then by the slot.
    virtual RECT placed(const RECT &r, int positionType, bool shifted,
                        const ExcelSlot &slot) const = 0;
    // The code of an object's rectangle: that of a band other than the slot's
    // adds column positions only.
    virtual int codeFor(int code, const CDrawObj &object, const ExcelSlot &slot) const = 0;
    // Hands one rectangle to the device; value carries the cell's attributes
    // (1 shrink, 4 even spacing, 8 framed), format a number format, locked and
    // name the tag lists' answers.
    void add(const RECT &r, int code, int value = 0, const QString &format = {}, int locked = 0,
             const QString &name = {})
    {
        addRect(r, code, value, format, locked, name);
    }

    // Kinds whose cells follow the run's pages, tag lists and list bands.
    virtual void registerPageNumber(const CPagePrntObj &page, const ExcelSlot &slot,
                                    int slotIndex) = 0;
    virtual void registerTextField(const CStrPrntObj &field, const ExcelSlot &slot,
                                   int slotIndex) = 0;
    virtual void registerChart(const CGraphObj &chart, const ExcelSlot &slot, int slotIndex) = 0;
    virtual void registerGrid(CGridObj &grid, const ExcelSlot &slot, int slotIndex) = 0;
    virtual void registerTable(CTblPrtObj &table, const ExcelSlot &slot, int slotIndex) = 0;
    virtual void registerCrossTable(CClossTblObj &table, const ExcelSlot &slot) = 0;

protected:
    virtual void addRect(const RECT &r, int code, int value, const QString &format, int locked,
                         const QString &name) = 0;
};
