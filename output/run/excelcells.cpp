#include "output/run/excelcells.h"

#include "engine/chart/graphobj.h"
#include "engine/crosstable/crossobj.h"
#include "engine/device/fdc.h"
#include "engine/grid/gridobj.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/run/drawloop.h"
#include "engine/run/objectkinds.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Registration codes of the device: both positions, and a rectangle of a band
// other than the slot's, which adds column positions only.
using excelcell::kCodeBox;
using excelcell::kCodeCell;
constexpr int kOtherBand = 10;
// A ladder page's corner in the list form adds its column only.
constexpr int kCodeColumnOnly = 13;
// The column positions a list band hands the device.
constexpr size_t kMaxBandPositions = 500;
// Rows one table, grid or cross table registers: the rows a sheet's grid holds.
constexpr int kMaxListRows = 65534;
// Table, grid and cross-table sizes come from a file: a pitch is held to
// what a sheet of paper can show, so that no edge overflows.
constexpr int kMaxPitch = 20000;
constexpr int kMaxPlace = 1000000000;

int pitchOf(int value)
{
    return std::clamp(value, 1, kMaxPitch);
}

// A table column of positive width takes its width + 1 units; others none.
int unitsOf(int width)
{
    return width > 0 ? std::min(width, kMaxPitch) + 1 : 0;
}

int placeOf(long long value)
{
    return int(std::clamp<long long>(value, -kMaxPlace, kMaxPlace));
}

RECT moved(RECT r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

class Registrar : public ExcelCellRegistration
{
public:
    Registrar(CFDC *device, CShowCtrl &engine, int page, int runIndex, int listForm,
              const ExcelTagLists &tags)
        : m_device(device), m_engine(engine), m_page(page), m_runIndex(runIndex),
          m_listForm(listForm == 1), m_tags(tags)
    {
        m_breakFlags = (engine.IsPageStartOfBreak(page) ? 1 : 0)
                       | (engine.IsPageStartOfBreak(page + 1) ? 2 : 0);
    }

    void run()
    {
        const FormDocument &doc = m_engine.m_doc;
        const int layout = doc.layout.m_nSheetType;
        std::vector<ExcelSlot> placements = makeSlots(layout);
        if (layout == 2)
            registerLadderEdge(placements);
        for (size_t s = 0; s < placements.size(); ++s) {
            for (int i = 0; CDrawObj *object = m_engine.ObjectAt(i); ++i)
                registerObject(object, placements[s], int(s));
            registerPageCorner(layout);
        }
        m_device->ExcelBuildColumnGrid();
    }

private:
    std::vector<ExcelSlot> makeSlots(int layout)
    {
        const FormDocument &doc = m_engine.m_doc;
        if (layout == 1) {
            const auto &l = doc.layout;
            // Rows run down the sheet whichever sign the height was stored with.
            return MakeStickerSlots(l.m_nStickerCols, l.m_nStickerRows, l.m_nStickerWidth,
                                    -std::abs(l.m_nStickerHeight), l.m_nStickerOrder);
        }
        const int folds = std::clamp(doc.paper.m_nFoldCount, 0, 99);
        const int step = doc.paper.m_nFoldPitch - doc.paper.m_nFoldMargin;
        if (layout == 0) {
            std::vector<ExcelSlot> placements;
            for (int i = 0; i <= folds; ++i)
                placements.push_back({i * step, 0, 0});
            return placements;
        }
        if (layout == 2) {
            std::vector<ExcelSlot> placements
                = MakeLadderSlots(m_engine, m_page, folds, step, &m_ladderLowest);
            // A page the ladder did not lay out still shows its design once.
            if (placements.empty())
                placements.push_back(ExcelSlot{});
            return placements;
        }
        // Cross-tab forms are placed once, at their design.
        return {ExcelSlot{}};
    }

    // The ladder's right paper edge bounds the sheet's columns; its detail
    // rows repeat at the detail pitch.
    void registerLadderEdge(const std::vector<ExcelSlot> &placements)
    {
        const auto &v = m_engine.m_doc.layout.m_nLadderValues;
        const int x = v[1] / 10;
        add(RECT{x, 0, x, 0}, kCodeBox);
        const int top = m_page <= 1 ? v[3] / 10 : int((qint64(v[3]) - v[7] - v[2]) / 10);
        const int height = int((qint64(v[3]) - v[4]) / 10);
        const int rows = int(std::count_if(placements.begin(), placements.end(),
                                           [](const ExcelSlot &p) { return p.band == 2 && p.x == 0; }));
        m_device->ExcelSetTableBand(top, m_ladderLowest, height, rows, 0, nullptr);
    }

    // A ladder slot holds one band: the objects of other bands only share its
    // columns. Elsewhere the band says on which pages (normal forms) or in
    // which part of the sheet (labels or around them) an object shows, and
    // every registered object shapes both rows and columns.
    bool ladderSlots() const { return m_engine.m_doc.layout.m_nSheetType == 2; }

    // On a normal page every object may show; its page display decides
    // (IsOnOutputPage). Sticker and ladder slots hold one band each: objects
    // of the others show once, with the first slot of the run.
    bool bandAllowed(const CDrawObj &object, const ExcelSlot &slot, int slotIndex) const
    {
        const int layout = m_engine.m_doc.layout.m_nSheetType;
        if (layout != 1 && layout != 2)
            return true;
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
        if (condition != 0 && condition != 2 && condition != 4 && condition != 5)
            return true;
        return r.top < m_listLimit;
    }

    int codeFor(int code, const CDrawObj &object, const ExcelSlot &slot) const override
    {
        return ladderSlots() && object.m_nBand != slot.band ? code + kOtherBand : code;
    }

    void addRect(const RECT &r, int code, int value, const QString &format, int locked,
                 const QString &name) override
    {
        m_device->ExcelAddGridRect(&r, code, 0, value, format, locked, name);
    }

    bool listForm() const override { return m_listForm; }

    void registerObject(CDrawObj *object, const ExcelSlot &slot, int slotIndex)
    {
        const ObjectKindDescriptor *kind = EngineObjectKinds().Find(object);
        if (kind && kind->registerExcelCells)
            kind->registerExcelCells(*object, *this, slot, slotIndex);
    }

    // A rectangle moved as the object is drawn: after the table's end when
    // its position type asks (and `shifted`), then by the slot.
    RECT placed(const RECT &r, int positionType, bool shifted,
                const ExcelSlot &slot) const override
    {
        const POINT shift = shifted ? GetTableEndShift(m_engine, positionType) : POINT{};
        return moved(r, shift.x + slot.x, shift.y + slot.y);
    }

    void registerChart(const CGraphObj &chart, const ExcelSlot &slot, int slotIndex) override
    {
        const GRAPH_SETTING &setting = chart.Setting();
        // Only the kinds the workbook draws as charts make room for one.
        if (setting.GraphType < 0 || setting.GraphType > 10)
            return;
        const RECT r = excelcell::Ordered(setting.RectSetting);
        if (passes(chart, setting.PageDisplayMode, r, slot, slotIndex, true))
            add(r, codeFor(kCodeBox, chart, slot));
    }

    // Whether the table (or a grid under it) stands in its page-1 place: on
    // the first page of the first slot, or where a break restarts the areas.
    bool firstTablePlace(int slotIndex) const
    {
        return (m_page == 1 && slotIndex == 0)
               || (m_engine.m_doc.layout.m_bTblHedCr == 1 && (m_breakFlags & 1));
    }

    // Cells of one row of columns from x: a cell per column `units` units
    // wide (none for 0); the shrink bit gives attribute 1 and a number column
    // registers inside its cell (half a unit right, `formatDrop` down) with its
    // format. `edges` takes the cells' left edges and the last right edge.
    struct ListColumn {
        int units = 0;
        quint16 flags = 0;
        QString format;
    };
    void registerRow(int x, int top, int bottom, int unit, int formatDrop,
                     const std::vector<ListColumn> &columns, int code, std::vector<int> *edges)
    {
        long long left = x;
        for (const ListColumn &c : columns) {
            if (c.units <= 0)
                continue;
            const int l = placeOf(left);
            const int r = placeOf(left + (long long)c.units * unit);
            if (edges)
                edges->push_back(l);
            const int value = (c.flags & 0x20) ? 1 : 0;
            if (c.flags & 0x1)
                add(RECT{l + unit / 2, top - formatDrop, r, bottom}, code, value, c.format);
            else
                add(RECT{l, top, r, bottom}, code, value);
            left += (long long)c.units * unit;
        }
        if (edges)
            edges->push_back(placeOf(left));
    }

    // Title cells from x over [top, top - height]; the last once more down to
    // the first caption band's depth when the title has caption bands.
    void registerTitle(int x, int top, int height, int unit, const std::vector<int> &units,
                       int bandDepth, int code)
    {
        long long left = x;
        RECT last{};
        bool any = false;
        for (int u : units) {
            if (u <= 0)
                continue;
            last = RECT{placeOf(left), top, placeOf(left + (long long)u * unit),
                        placeOf((long long)top - height)};
            add(last, code);
            any = true;
            left += (long long)u * unit;
        }
        if (any && bandDepth > 0) {
            last.bottom = placeOf((long long)top - bandDepth);
            add(last, code);
        }
    }

    void setBand(int top, int bottom, int pitch, int rows, std::vector<int> edges)
    {
        if (edges.size() > kMaxBandPositions)
            edges.resize(kMaxBandPositions);
        m_device->ExcelSetTableBand(top, bottom, pitch, rows, int(edges.size()), edges.data());
    }

    void registerTable(CTblPrtObj &t, const ExcelSlot &slot, int slotIndex) override
    {
        const TBLSETTING &s = t.s;
        const int unit = pitchOf(t.m_nCharPitch);
        const int h = pitchOf(t.m_nRowPitch);
        const bool first = firstTablePlace(slotIndex);
        const POINT origin = first ? s.pnt : s.nextpnt;
        const int x = placeOf((long long)origin.x - unit / 2 + slot.x);
        const int top = placeOf(origin.y);
        long long limit = first ? s.endline : s.nextendline;
        if (m_listForm) {
            long long lines = 0;
            if (!t.m_pages.empty()) {
                const CTblPrtObj::PAGEINF &e = t.m_pages.front();
                for (int r = e.nFirstRow; r < e.nFirstRow + e.nRows && r < t.RowCount(); ++r)
                    lines += std::max(1, t.RowLineCount(r));
            }
            limit = lines * h + s.TytlHi - origin.y + 500;
        }
        if (s.BottomType == 1 || (s.BottomType == 0 && m_page >= m_engine.GetPageCount(0)))
            limit += s.BottomHi;
        const int carry = s.KurikosiKind != 0 ? h : 0;
        if (s.TytlHi > 0) {
            std::vector<int> widths;
            for (int c = 0; c < std::clamp(s.TytlcolmCnt, 0, tablelimits::kColumns); ++c)
                widths.push_back(unitsOf(s.tytllen[size_t(c)]));
            registerTitle(x, top, s.TytlHi - carry, unit, widths,
                          s.tytlkeisen.empty() ? 0 : s.tytlkeisen.front().nHeight, kCodeCell);
        }
        std::vector<ListColumn> columns;
        for (int c = 0; c < std::clamp(s.colmCnt, 0, tablelimits::kColumns); ++c) {
            ListColumn column{unitsOf(s.len[size_t(c)]), t.m_columnFlags[size_t(c)], {}};
            const int entry = t.m_columnEntry[size_t(c)];
            if ((column.flags & 0x1) && entry >= 0 && entry < int(s.Cntrol.size()))
                column.format = s.Cntrol[size_t(entry)].text;
            columns.push_back(column);
        }
        registerRows(x, placeOf((long long)top - s.TytlHi + carry), h, limit, unit, columns, 0);
        m_listLimit = placeOf(-(long long)(first ? s.endline : s.nextendline));
    }

    // Detail rows from `start` down while a row's bottom stays at or above
    // -limit; hands the device the list band they make unless `band` is false
    // (a later block of the same page).
    void registerRows(int x, int start, int h, long long limit, int unit,
                      const std::vector<ListColumn> &columns, int code, bool band = true)
    {
        std::vector<int> edges;
        int rows = 0;
        long long rowTop = start;
        for (; rows < kMaxListRows && rowTop - h >= -limit; ++rows, rowTop -= h)
            registerRow(x, placeOf(rowTop), placeOf(rowTop - h), unit, h / 12, columns, code,
                        rows == 0 ? &edges : nullptr);
        if (band)
            setBand(start, placeOf(rowTop), h, rows, std::move(edges));
    }

    void registerGrid(CGridObj &g, const ExcelSlot &slot, int slotIndex) override
    {
        const GRIDDEFAULT &d = g.d;
        if (d.UnDispFG != 0 || !bandAllowed(g, slot, slotIndex))
            return;
        static constexpr int kConditions[] = {0, 2, 3, 4, 8};
        const int condition = d.PRINTPAGE >= 0 && d.PRINTPAGE <= 4 ? kConditions[d.PRINTPAGE]
                                                                   : d.PRINTPAGE;
        if (!IsOnOutputPage(m_engine, m_runIndex, m_page, m_breakFlags, condition))
            return;
        const int unit = pitchOf(d.CharPitch);
        const int h = pitchOf(d.RowPitch);
        const int x = placeOf((long long)d.pnt.x - unit / 2);
        long long y = d.pnt.y;
        // Placed as the grid is drawn: below or at the head of the table.
        if (m_engine.m_doc.layout.m_nSheetType != 2) {
            const PrintInfo &info = m_engine.pInfo;
            if (d.PrintAt == 1 || d.PrintAt == 3)
                y += info.nTableEndShift;
            else if (d.PrintAt == 2)
                y += info.nTableHeadShift;
        }
        const int top = placeOf(y);
        std::vector<int> widths;
        std::vector<ListColumn> columns;
        for (int c = 0; c < std::clamp(d.colmCnt, 0, grid::kMaxColumns); ++c) {
            // Every grid column is drawn, a width of 0 one unit wide.
            const int units = std::clamp(d.len[size_t(c)] + 1, 0, kMaxPitch);
            widths.push_back(units);
            ListColumn column{units, g.ColumnFlags[size_t(c)], {}};
            const int entry = g.KindOneIndex[size_t(c)];
            if ((column.flags & 0x1) && entry >= 0 && entry < int(d.Cntrol.size()))
                column.format = d.Cntrol[size_t(entry)].text;
            columns.push_back(column);
        }
        // The title and the rows move with the table's end as the grid is
        // drawn (above), then by the slot.
        registerTitle(placeOf((long long)x + slot.x), placeOf((long long)top + slot.y), d.TytlHi,
                      unit, widths, d.TytlKeisen.empty() ? 0 : d.TytlKeisen.front().height,
                      kCodeCell);
        // A grid that grows with its data shows the rows of its largest group.
        int rows = d.Rows;
        if (rows <= 0)
            for (const grid::GRIDDATA_ITEM &group : g.DataGroups)
                rows = std::max(rows, group.rowCount());
        rows = std::clamp(rows, 0, grid::kMaxRows);
        const int code = codeFor(kCodeCell, g, slot);
        long long rowTop = (long long)top - d.TytlHi + slot.y;
        const int left = placeOf((long long)x + slot.x);
        long long right = left;
        for (int r = 0; r < rows; ++r, rowTop -= h) {
            std::vector<int> edges;
            registerRow(left, placeOf(rowTop), placeOf(rowTop - h), unit, h / 12, columns, code,
                        &edges);
            right = edges.empty() ? left : edges.back();
        }
        const int end = placeOf(right + unit / 2);
        add(RECT{end, placeOf(rowTop), end, placeOf(rowTop)}, kCodeCell);
    }

    void registerCrossTable(CClossTblObj &t, const ExcelSlot &slot) override
    {
        const CrossSettings &s = t.s;
        const int unit = pitchOf(t.CellWidth);
        const int h = pitchOf(t.RowPitch);
        // Every page stands where the table draws it: a sheet of row page 1,
        // or of a group's first page when groups start like page 1, at "pnt".
        int sheet = std::max(1, m_page);
        const std::vector<SEELPAGEINFO> &papers = m_engine.m_sheets;
        if (m_engine.m_doc.paper.m_nFoldCount > 0 && sheet <= int(papers.size()))
            sheet = papers[size_t(sheet - 1)].nFirst + 1;  // the paper sheet's first page
        int index = 0;
        const int rowPage = t.SheetToPage(sheet, &index);
        const bool first = rowPage >= 1 ? t.UsesFirstLayout(rowPage) : m_page <= 1;
        const POINT origin = first ? s.pnt : s.nextpnt;
        const long long limit = first ? s.endline : s.nextendline;
        const int x = placeOf((long long)origin.x - unit / 2 + slot.x);
        // A sheet shows column pages as the table draws them: one, or several
        // folded one below the other, each under its own title.
        const int height = t.GetPageHeight(rowPage);
        const int folds = rowPage >= 1 ? std::max(1, t.RowsPerPage(rowPage, height)) : 1;
        for (int f = 0; f < folds; ++f) {
            const int columnPage = index * folds + f;
            if (f > 0 && columnPage >= t.ColumnPageCount)
                break;
            const int titleTop = placeOf((long long)origin.y - (long long)f * height + slot.y);
            const int top = placeOf((long long)titleTop - s.TytlHi);
            for (int p : CollectDistinctLevels(t)) {
                const int at = placeOf((long long)x + (long long)p * unit + unit / 2);
                add(RECT{at, top, at, placeOf((long long)top - h)}, kCodeCell);
            }
            std::vector<int> widths;
            std::vector<ListColumn> columns;
            for (int c = 0; c < std::clamp(t.FieldCount, 0, crosslimits::kFields); ++c) {
                const int page = t.ColumnPage[size_t(c)];
                if (page != 0 && page != columnPage + 1)
                    continue;
                const int units = std::clamp(t.ColumnWidth[size_t(c)] + 1, 0, kMaxPitch);
                widths.push_back(units);
                columns.push_back({units, quint16(t.ColumnFlags[size_t(c)] & 0x20), {}});
            }
            if (s.TytlHi > 0)
                registerTitle(x, titleTop, s.TytlHi, unit, widths, 0, kCodeCell);
            // Folded blocks keep to their own rows; a lone block runs to the end line.
            const long long rowsBottom = (long long)top - (long long)t.PagePositions(rowPage) * h;
            const long long blockLimit = folds > 1 ? std::min(limit, -rowsBottom) : limit;
            registerRows(x, top, h, blockLimit, unit, columns, kCodeCell, f == 0);
        }
    }

    bool passes(const CDrawObj &object, int condition, const RECT &r, const ExcelSlot &slot,
                int slotIndex, bool listTest) const override
    {
        if (listTest && listSkips(object, condition, r))
            return false;
        if (!bandAllowed(object, slot, slotIndex))
            return false;
        return IsOnOutputPage(m_engine, m_runIndex, m_page, m_breakFlags, condition) != 0;
    }

    void registerPageNumber(const CPagePrntObj &p, const ExcelSlot &slot, int slotIndex) override
    {
        const RECT r = excelcell::Ordered(p.m_data.m_rcPrint);
        if (m_listForm && p.m_nBand > 2)
            return;
        // A list's rows run on below the table's head: a page number there
        // would cut into them.
        const auto *table = m_engine.m_doc.layout.m_nSheetType == 0 && m_engine.m_doc.m_bHasTable
                                ? m_engine.FormTable()
                                : nullptr;
        if (m_listForm && table && r.top < table->s.pnt.y)
            return;
        if (!bandAllowed(p, slot, slotIndex))
            return;
        int condition = p.m_data.m_nShowMode;
        if (condition == 11)
            condition = 4;
        if (!IsOnOutputPage(m_engine, m_runIndex, m_page, m_breakFlags, condition))
            return;
        add(moved(r, slot.x, slot.y), kCodeCell);
    }

    void registerTextField(const CStrPrntObj &t, const ExcelSlot &slot, int slotIndex) override
    {
        const auto &d = t.m_data;
        RECT r = excelcell::Ordered(d.m_rcPrint);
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
        if (d.m_nConvert == 1) {
            format = d.m_strFormat;
            if (d.m_nFrameKind == 1) {
                // A framed number starts inside its frame.
                const int height = FormDocument::FontHeightOf(d.m_pFont.get());
                r.left += height / 3;
                r.top -= height / 6;
            }
        }
        add(placed(r, d.m_nTablePos, !m_listForm, slot), codeFor(kCodeCell, t, slot), value,
            format, locked, name);
    }

    void registerPageCorner(int layout)
    {
        const QSize paper = FormPaperSize(m_engine);
        if (layout == 2) {
            const int x = m_engine.m_doc.layout.m_nLadderValues[0] / 10;
            if (m_listForm) {
                add(RECT{x, 0, x, 0}, kCodeColumnOnly);
                return;
            }
            const RECT r{x, 100 - paper.height(), x, 100 - paper.height()};
            add(r, kCodeBox);
            return;
        }
        if (m_listForm)
            return;
        const RECT r{paper.width() + 50, 100 - paper.height(), paper.width() + 50,
                     100 - paper.height()};
        add(r, kCodeBox);
    }

    CFDC *m_device;
    CShowCtrl &m_engine;
    int m_page;
    int m_runIndex;
    bool m_listForm;
    const ExcelTagLists &m_tags;
    int m_breakFlags = 0;
    int m_listLimit = -100000000;
    int m_ladderLowest = 0;
};

} // namespace

std::vector<ExcelSlot> MakeStickerSlots(int columns, int rows, int width, int height,
                                        int direction)
{
    std::vector<ExcelSlot> placements;
    columns = std::clamp(columns, 0, 1000);
    rows = std::clamp(rows, 0, 1000);
    const auto slot = [&](int c, int r) {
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

std::vector<ExcelSlot> MakeLadderSlots(const CShowCtrl &engine, int page, int folds, int pitch,
                                       int *lowest)
{
    std::vector<ExcelSlot> placements;
    int low = 0;
    folds = std::clamp(folds, 0, 99);
    int j = 0;
    for (const CLaderPage &entry : engine.m_ladderPages) {
        if (j > folds)
            break;
        if (entry.nPage != page + j)
            continue;
        for (const LADERELEMENT &element : entry.elements) {
            placements.push_back({placeOf((long long)j * pitch),
                                  placeOf((long long)element.nY - engine.GetBandOffset(element.nBand)),
                                  element.nBand});
            low = std::min(low, element.nY);
        }
        ++j;
    }
    if (lowest)
        *lowest = low;
    return placements;
}

POINT GetTableEndShift(CShowCtrl &engine, int positionType)
{
    if (positionType != 1 || (!engine.m_doc.m_pTable && !engine.m_doc.m_pCrossTables[0]))
        return POINT{0, 0};
    return POINT{0, engine.pInfo.nTableEndShift};
}

std::vector<int> CollectDistinctLevels(const CClossTblObj &table)
{
    std::vector<int> levels;
    for (const CClossTblObj::Row &row : table.Rows) {
        const int level = std::abs(row.mark);
        if (level == 0 || std::find(levels.begin(), levels.end(), level) != levels.end())
            continue;
        levels.push_back(level);
        if (levels.size() >= 100)
            break;
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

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

int RegisterExcelCells(CFDC *device, CShowCtrl &engine, int page, int runIndex, int listForm,
                       const ExcelTagLists &tags)
{
    if (!device)
        return 1;
    Registrar(device, engine, page, runIndex, listForm, tags).run();
    return 1;
}
