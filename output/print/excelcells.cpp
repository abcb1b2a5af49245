/*
 * Registers the rectangles of a form's printable objects with the device, which then builds the
 * column grid of an Excel sheet from them. The sheet type decides at which slots the form is
 * repeated; for each slot the whole object list is walked, and objects are filtered by list form,
 * band and page condition before their shifted rectangles are added. A corner point of the page
 * follows each walk, except for list forms. The grid is built once, after the last rectangle is
 * in.
 */
#include "output/print/excelcells.h"

#include "engine/device/fdc.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/showctrl.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Registration codes of the device: both positions, and a rectangle of a band
// other than the slot's, which adds column positions only.
constexpr int kCodeCell = 0;
constexpr int kCodeRule = 2;
constexpr int kCodeBox = 3;
constexpr int kOtherBand = 10;

// Y grows upwards here, so top is the larger value: corners (50, -80) and (10, -20) give left 10,
// top -20, right 50, bottom -80.
RECT ordered(const RECT &r)
{
    return RECT{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                std::min(r.top, r.bottom)};
}

RECT moved(RECT r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

// The line object's code by its shape: frames and ellipses are boxes, level
// or plumb lines rules, slanted ones cells.
int lineCode(const CLinePrntObj &line, const RECT &r)
{
    switch (line.m_data.m_nShape) {
    case 1:
    case 2: return kCodeBox;
    case 0: return r.left == r.right || r.top == r.bottom ? kCodeRule : kCodeCell;
    default: return kCodeCell;
    }
}

class Registrar
{
public:
    Registrar(CFDC *device, CShowCtrl &engine, int page, int runIndex, int listForm,
              const ExcelTagLists &tags)
        : m_device(device), m_engine(engine), m_page(page), m_runIndex(runIndex),
          m_listForm(listForm == 1), m_tags(tags)
    {
        // Bit 1: this page starts a break; bit 2: the next page does, so this one ends a break.
        m_breakFlags = (engine.IsPageStartOfBreak(page) ? 1 : 0)
                       | (engine.IsPageStartOfBreak(page + 1) ? 2 : 0);
    }

    void run()
    {
        const FormDocument &doc = m_engine.m_doc;
        const int layout = doc.layout.m_nSheetType;
        std::vector<ExcelSlot> placements = makeSlots(layout);
        for (size_t s = 0; s < placements.size(); ++s) {
            for (int i = 0; CDrawObj *object = m_engine.ObjectAt(i); ++i)
                registerObject(object, placements[s], int(s));
            registerPageCorner(layout);
        }
        m_device->ExcelBuildColumnGrid();
    }

private:
    std::vector<ExcelSlot> makeSlots(int layout) const
    {
        const FormDocument &doc = m_engine.m_doc;
        if (layout == 1) {
            const auto &l = doc.layout;
            // Rows run down the sheet whichever sign the height was stored with.
            return MakeStickerSlots(l.m_nStickerCols, l.m_nStickerRows, l.m_nStickerWidth,
                                    -std::abs(l.m_nStickerHeight), l.m_nStickerOrder);
        }
        // One slot more than there are folds, side by side: 2 folds with pitch 1000 and margin 50
        // give x offsets 0, 950 and 1900. The clamp keeps a negative count at one slot and a huge
        // one at 100.
        if (layout == 0) {
            const int folds = std::clamp(doc.paper.m_nFoldCount, 0, 99);
            const int step = doc.paper.m_nFoldPitch - doc.paper.m_nFoldMargin;
            std::vector<ExcelSlot> placements;
            for (int i = 0; i <= folds; ++i)
                placements.push_back({i * step, 0, 0});
            return placements;
        }
        // Ladder pages and cross-tab forms are placed once, at their design.
        return {ExcelSlot{}};
    }

    // The first slot of run 0 takes objects of every band; any other slot or run takes only those
    // of the slot's own band. Objects of a foreign band therefore reach codeFor from that first
    // slot alone.
    bool bandAllowed(const CDrawObj &object, const ExcelSlot &slot, int slotIndex) const
    {
        return (m_runIndex == 0 && slotIndex == 0) || object.m_nBand == slot.band;
    }

    // Objects a list form leaves out: footer bands, those shown only on some
    // pages, and those below the list.
    bool listSkips(const CDrawObj &object, int condition, const RECT &r) const
    {
        if (!m_listForm)
            return false;
        if (object.m_nBand == 3 || object.m_nBand == 4)
            return true;
        // Conditions 0, 2, 4 and 5 stay in a list; 1, 3 and 6 to 9 are left out.
        if (condition != 0 && condition != 2 && condition != 4 && condition != 5)
            return true;
        return r.top < m_listLimit;
    }

    int codeFor(int code, const CDrawObj &object, const ExcelSlot &slot) const
    {
        // A box (3) from another band goes out as 13, a rule (2) as 12.
        return object.m_nBand != slot.band ? code + kOtherBand : code;
    }

    void add(const RECT &r, int code, int value = 0, const QString &format = {},
             int locked = 0, const QString &name = {})
    {
        m_device->ExcelAddGridRect(&r, code, 0, value, format, locked, name);
    }

    // The print type picks the case and the cast confirms the class; an object whose two disagree
    // is passed over. Filters see the rectangle at its design position, and the slot's offset is
    // added only on registration.
    void registerObject(CDrawObj *object, const ExcelSlot &slot, int slotIndex)
    {
        switch (object->m_nPrintType) {
        case kPrintPage:
            if (auto *p = dynamic_cast<CPagePrntObj *>(object))
                registerPageNumber(*p, slot, slotIndex);
            break;
        case kPrintLine:
            if (auto *l = dynamic_cast<CLinePrntObj *>(object)) {
                const RECT r = ordered(l->m_data.m_rcPrint);
                if (passes(*l, l->m_data.m_nPageDisp, r, slot, slotIndex, true))
                    add(moved(r, slot.x, slot.y),
                        codeFor(lineCode(*l, l->m_data.m_rcPrint), *l, slot));
            }
            break;
        case kPrintBitmap:
            if (auto *b = dynamic_cast<CBitmapPrntObj *>(object)) {
                const RECT r = ordered(b->m_data.m_rcPrint);
                if (passes(*b, b->m_data.m_nPageDisp, r, slot, slotIndex, true))
                    add(moved(r, slot.x, slot.y), codeFor(kCodeBox, *b, slot));
            }
            break;
        case kPrintStatic:
            if (auto *t = dynamic_cast<CStaticPrntObj *>(object)) {
                const auto &d = t->m_data;
                const RECT r = ordered(d.m_rcPrint);
                if (!passes(*t, d.m_nPageDisp, r, slot, slotIndex, true))
                    break;
                // Same bits as for text fields: 4 for an even count, 8 for a frame. Bit 1,
                // shrinking, is set by text fields only.
                const int value = (d.m_nEvenCount ? 4 : 0) | (d.m_nFrameKind ? 8 : 0);
                add(moved(r, slot.x, slot.y), codeFor(kCodeCell, *t, slot), value);
            }
            break;
        case kPrintText:
            if (auto *t = dynamic_cast<CStrPrntObj *>(object))
                registerTextField(*t, slot, slotIndex);
            break;
        case kPrintChart: {
            // Charts hand their own data to the workbook; their box shapes the grid.
            const RECT r = ordered(object->NormalRect());
            // The chart is tested with condition 0: in runs other than 0 that means page 1 only,
            // except on sheet types 1 and 4, where every page passes.
            if (passes(*object, 0, r, slot, slotIndex, true))
                add(moved(r, slot.x, slot.y), codeFor(kCodeBox, *object, slot));
            break;
        }
        default:
            break;
        }
    }

    bool passes(const CDrawObj &object, int condition, const RECT &r, const ExcelSlot &slot,
                int slotIndex, bool listTest) const
    {
        if (listTest && listSkips(object, condition, r))
            return false;
        if (!bandAllowed(object, slot, slotIndex))
            return false;
        return IsOnOutputPage(m_engine, m_runIndex, m_page, m_breakFlags, condition) != 0;
    }

    void registerPageNumber(const CPagePrntObj &p, const ExcelSlot &slot, int slotIndex)
    {
        const RECT r = ordered(p.m_data.m_rcPrint);
        // Page numbers have a list rule of their own: only the band counts, not the page condition
        // as in listSkips.
        if (m_listForm && p.m_nBand > 2)
            return;
        if (!bandAllowed(p, slot, slotIndex))
            return;
        int condition = p.m_data.m_nShowMode;
        // Mode 11 is shown on every page, like 4. Passed on unchanged, it would fail on page 1 of
        // a ladder sheet, where unlisted conditions need a later page.
        if (condition == 11)
            condition = 4;
        if (!IsOnOutputPage(m_engine, m_runIndex, m_page, m_breakFlags, condition))
            return;
        // The plain cell code is used without codeFor, so a page number keeps both positions even
        // when its band is not the slot's.
        add(moved(r, slot.x, slot.y), kCodeCell);
    }

    void registerTextField(const CStrPrntObj &t, const ExcelSlot &slot, int slotIndex)
    {
        const auto &d = t.m_data;
        RECT r = ordered(d.m_rcPrint);
        if (listSkips(t, d.m_nPageDisp, r) || d.m_bHidden)
            return;
        if (!bandAllowed(t, slot, slotIndex)
            || !IsOnOutputPage(m_engine, m_runIndex, m_page, m_breakFlags, d.m_nPageDisp))
            return;
        const int value
            = (d.m_bShrink ? 1 : 0) | (d.m_nEvenCount ? 4 : 0) | (d.m_nFrameKind ? 8 : 0);
        const int locked = m_tags.lockTags.contains(d.m_strTag) ? 1 : 0;
        const QString name = m_tags.nameTags.contains(d.m_strTag) ? d.m_strTag : QString();
        QString format;
        // Only converted fields carry a format; for the others it stays empty.
        if (d.m_nConvert == 1) {
            format = d.m_strFormat;
            if (d.m_nFrameKind == 1) {
                // A framed number starts inside its frame.
                const int height = FormDocument::FontHeightOf(d.m_pFont.get());
                // With a font height of 90 the left edge moves in by 30 and the top down by 15;
                // right and bottom stay.
                r.left += height / 3;
                r.top -= height / 6;
            }
        }
        add(moved(r, slot.x, slot.y), codeFor(kCodeCell, t, slot), value, format, locked, name);
    }

    // Adds a box without extent, a single point that marks the sheet's far corner. Paper of 2100
    // by 2970 gives (2150, -2870); a ladder sheet takes x from its first ladder value divided by
    // 10 instead. The slot's offset is not applied.
    void registerPageCorner(int layout)
    {
        if (m_listForm)
            return;
        const QSize paper = FormPaperSize(m_engine);
        if (layout == 2) {
            const int x = m_engine.m_doc.layout.m_nLadderValues[0] / 10;
            const RECT r{x, 100 - paper.height(), x, 100 - paper.height()};
            add(r, kCodeBox);
            return;
        }
        const RECT r{paper.width() + 50, 100 - paper.height(), paper.width() + 50,
                     100 - paper.height()};
        add(r, kCodeBox);
    }

    CFDC *m_device;
    CShowCtrl &m_engine;
    int m_page;
    int m_runIndex;
    bool m_listForm;
    // Held by reference, like the engine: the registrar must not outlive the call that made it.
    const ExcelTagLists &m_tags;
    int m_breakFlags = 0;
    int m_listLimit = -100000000;
};

} // namespace

// Direction 1 fills column by column, any other value row by row. With 2 columns, 2 rows, width
// 500 and height -300, direction 1 gives (0, 0), (0, -30), (50, 0), (50, -30). A zero or negative
// count yields no slots, and then no object is registered.
std::vector<ExcelSlot> MakeStickerSlots(int columns, int rows, int width, int height,
                                        int direction)
{
    std::vector<ExcelSlot> placements;
    columns = std::clamp(columns, 0, 1000);
    rows = std::clamp(rows, 0, 1000);
    const auto slot = [&](int c, int r) {
        // Multiplying before dividing keeps the tenths from adding up as an error: column 3 at
        // width 505 lands on 151, not 150.
        placements.push_back({ c * width / 10, r * height / 10, 2 });
    };
    if (direction == 1) {
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                slot(c, r);
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                slot(c, r);
    }
    return placements;
}

// Run 0 and condition 4 pass on every page. Otherwise the sheet type chooses the meaning of the
// condition: types 1 and 4 ignore it, type 2 mainly separates page 1 from the later ones, and the
// rest also look at breaks and the last page. If breaks start on pages 1 and 4, page 3 has flags
// 2, so condition 6 fails and 7 holds; on page 4 conditions 2 and 8 hold and 7 fails.
int IsOnOutputPage(const CShowCtrl &engine, int runIndex, int page, int breakFlags, int condition)
{
    if (runIndex == 0 || condition == 4)
        return 1;
    const int last = engine.GetPageCount(0);
    switch (engine.m_doc.layout.m_nSheetType) {
    case 1:
    case 4: return 1;
    case 2:
        switch (condition) {
        case 0: return page == 1;
        case 1: return 0;
        // On a ladder sheet page 1 passes condition 5 only when it starts a break.
        case 5: return (breakFlags & 1) || page > 1;
        default: return page > 1;
        }
    default:
        switch (condition) {
        case 0: return page == 1;
        case 1: return page != 1;
        case 2:
        case 8: return (breakFlags & 1) != 0;
        case 3: return page == last;
        case 5: return page != last;
        case 6: return (breakFlags & 2) == 0;
        case 7: return (breakFlags & 1) == 0;
        case 9: return 0;
        default: return 1;
        }
    }
}

// Returns 1 in either case, so the result does not tell whether anything was registered; without a
// device nothing is.
int RegisterExcelCells(CFDC *device, CShowCtrl &engine, int page, int runIndex, int listForm,
                       const ExcelTagLists &tags)
{
    if (!device)
        return 1;
    Registrar(device, engine, page, runIndex, listForm, tags).run();
    return 1;
}
