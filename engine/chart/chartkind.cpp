// The chart's descriptor: reading and writing its "@Graph" block, clearing
// and sampling its data, its tag and its page draw, for the object-kind registry.

#include "engine/chart/chartkind.h"

#include "engine/chart/graphblock.h"
#include "engine/device/excelcellsink.h"
#include "engine/drawers/drawerhost.h"
#include "engine/model/designhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "engine/model/kindbuilder.h"
#include "engine/model/objectowner.h"
#include "engine/model/printobjs.h"
#include "engine/model/printinfo.h"

#include <algorithm>

namespace {

// The pointer form of dynamic_cast gives null for an object of another class instead of throwing,
// so the callbacks below can test the result and fall back to a neutral answer.
CGraphObj *asChart(CDrawObj &object)
{
    return dynamic_cast<CGraphObj *>(&object);
}
const CGraphObj *asChart(const CDrawObj &object)
{
    return dynamic_cast<const CGraphObj *>(&object);
}

// Shared by all charts and replaced by each call of ChartKind, also with null when that call
// passes no lookup. The draw callback captures nothing, so it reaches the lookup through this
// variable.
ChartGridLookup g_grids = nullptr;

// Parses the whole block first and builds the chart from the finished definition, so no half-read
// chart enters the document's object list.
void readChartSection(CFormReader &reader)
{
    FormDocument &doc = reader.Document();
    const FormReadContext &context = reader.Context();
    // Fonts are named in the block by their index in the document's font table. The callback turns
    // an index into a reference and falls back to the document's default font when the table gives
    // none.
    GraphBlockReader block(context.offsetX, context.offsetY, doc.FontCount(),
                           [&doc](int index) {
                               FontRef font = doc.FontRefAt(index);
                               if (!font)
                                   font = doc.FontRefOf(doc.DefaultFont());
                               return font;
                           });
    // Without a font table there is no index to resolve, so the scale and legend fonts are preset
    // from the default font before the first line is read.
    if (doc.FontCount() == 0) {
        FontRef fallback = doc.FontRefOf(doc.DefaultFont());
        if (!fallback)
            fallback = FontRef::Unowned(doc.DefaultFont());
        GRAPH_SETTING &s = block.definition.Setting;
        s.XScaleFont = s.YScaleFont = s.LegendFont = fallback;
    }
    QStringView line;
    while (reader.NextKindLine(line))
        block.ReadLine(line);
    // An unsupported block is only reported to the reader; the chart is still built and added from
    // what was parsed.
    if (block.unsupported)
        reader.MarkUnsupported();
    auto *chart = new CGraphObj(block.definition, doc.m_pOwner);
    // Links the chart's undo recorder to the document's history. The make and adopt callbacks do
    // the same, so a new way of creating charts needs this step too.
    chart->Undo.SetHistory(&doc.m_undoHistory);
    doc.m_objects.push_back(chart);
}

} // namespace

ChartPageContext MakeChartPageContext(const PrintInfo &info, const DrawerHost &host,
                                      int pageIndex)
{
    ChartPageContext page;
    page.info = info;
    page.layout = info.nLayout;
    // Page numbers count from 1 while pageIndex counts from 0: with no number in the print info,
    // pageIndex 0 becomes page 1.
    page.page = info.nPage > 0 ? info.nPage : pageIndex + 1;
    page.pageCount = info.nTotalPages;
    // The page's record is counted from 1 (0: the page names none).
    page.recordIndex = std::max(info.nDataRow - 1, 0);
    page.printing = host.m_bPrinting;
    page.design = host.m_bDesignCanvas;
    // The sticker fields are filled for layout 1 only; with another layout they keep the defaults
    // of ChartPageContext.
    if (info.nLayout == 1) {
        // Turns the page number back into an index from 0, so page 3 reads m_sheets[2]. A page
        // beyond the list leaves the first sticker and the count at their defaults.
        const size_t index = size_t(std::max(0, page.page - 1));
        if (index < host.m_sheets.size()) {
            page.stickerFirst = host.m_sheets[index].nFirst;
            page.stickerCount = host.m_sheets[index].nCount;
        }
        // At least one column and one row, even when the print info holds 0 or less.
        page.stickerColumns = std::max<int>(1, info.nStickerCols);
        page.stickerRows = std::max<int>(1, info.nStickerRows);
        page.stickerPitchX = info.nStickerPitchX;
        page.stickerPitchY = info.nStickerPitchY;
        page.stickerColumnFirst = host.m_nStickerDirection == 1;
    }
    return page;
}

// Stores the grid lookup, then fills a descriptor with callbacks. They capture nothing and get the
// object as a CDrawObj, so each one that needs chart members casts it first.
ObjectKindDescriptor ChartKind(ChartGridLookup grids)
{
    g_grids = grids;
    ObjectKindDescriptor k;
    k.printType = CGraphObj::kPrintType;
    k.name = "Chart";
    k.sections = {formfile::Section::Graph};
    // Without an owner the chart is made with no history linked. Sample data is filled in either
    // case, so a new chart has something to show.
    k.make = [](FormObjectOwner *owner) -> CDrawObj * {
        auto *chart = new CGraphObj(owner);
        if (owner)
            chart->Undo.SetHistory(&owner->UndoList());
        chart->SetDefaultSampleData();
        return chart;
    };
    // Takes an object that already exists into the document: its undo recorder is pointed at this
    // document's history before the object joins the list.
    k.adopt = [](FormDocument &doc, CDrawObj *object) {
        if (CGraphObj *chart = asChart(*object))
            chart->Undo.SetHistory(&doc.m_undoHistory);
        doc.m_objects.push_back(object);
    };
    k.readSection = readChartSection;
    // Copies through the chart's copy constructor; null tells the caller that the object was no
    // chart.
    k.clone = [](const CDrawObj &o) -> CDrawObj * {
        const CGraphObj *chart = asChart(o);
        return chart ? new CGraphObj(*chart) : nullptr;
    };
    k.equals = SameWrittenContent;
    k.makeFromShape = objectkind::makeShaped<kPrintChart>;
    // Fonts go out as indexes into the document's font table, the counterpart of the lookup in
    // readChartSection. For an object of another class nothing is written and the result is false.
    k.write = [](QString &out, const CDrawObj &object, bool, const FormDocument &doc) {
        const CGraphObj *chart = asChart(object);
        if (!chart)
            return false;
        WriteGraphBlock(out, chart->Data,
                        [&doc](const CFont *font) { return doc.FindFontIndex(font); });
        return true;
    };
    // Hands out the rectangle inside the settings, not a copy, so a change through the pointer
    // moves the chart's stored place but leaves m_rect as it was.
    k.printRect = [](CDrawObj &object) -> RECT * {
        CGraphObj *chart = asChart(object);
        return chart ? &chart->Data.Setting.RectSetting : nullptr;
    };
    k.undoRecorder = [](CDrawObj &object) -> CUndoItem * {
        CGraphObj *chart = asChart(object);
        return chart ? &chart->Undo : nullptr;
    };
    // The series and item undo lists are held beside the recorder, so all three are emptied
    // together; otherwise old steps would remain in them.
    k.clearUndo = [](CDrawObj &object) {
        if (CGraphObj *chart = asChart(object)) {
            chart->Undo.Clear();
            chart->SeriesUndo.clear();
            chart->ItemsUndo.clear();
        }
    };
    k.recordUndo = [](CDrawObj &object, int code, int value, FormObjectOwner *) {
        if (CGraphObj *chart = asChart(object))
            chart->RecordUndo(code, value);
    };
    // Undo restores the settings, so the outline is copied from them afterwards. The moved
    // callback copies the other way, because there the outline is what changed.
    k.applyUndo = [](CDrawObj &object, FormObjectOwner *, int kind) {
        if (CGraphObj *chart = asChart(object)) {
            chart->UndoChart(kind);
            chart->m_rect = chart->Data.Setting.RectSetting;
        }
    };
    k.moved = [](CDrawObj &object, const PrintInfo &) {
        // The chart keeps its place in its settings; a move of the outline carries it along.
        if (CGraphObj *chart = asChart(object))
            chart->Data.Setting.RectSetting = chart->m_rect;
    };
    // A chart holds no macros of its own.
    k.collectMacros = [](const CDrawObj &, std::vector<ObjectMacroPart> &) {};
    k.properties = {PropertyId(1), PropertyId(2), PropertyId(5), PropertyId(41)};
    k.setProperty = [](CDrawObj &object, const PROPVALUE &request) {
        CGraphObj *chart = asChart(object);
        return chart ? chart->SetProperty(request) : 0;
    };
    k.clearRun = [](CDrawObj &object) {
        if (CGraphObj *chart = asChart(object))
            chart->ClearData();
    };
    k.fillSample = [](CDrawObj &object) {
        if (CGraphObj *chart = asChart(object))
            chart->SetDefaultSampleData();
    };
    // The reference point is the upper left corner of the stored rectangle. On false the caller's
    // point is left untouched.
    k.referencePoint = [](const CDrawObj &object, POINT *point) {
        const CGraphObj *chart = asChart(object);
        if (!chart)
            return false;
        const RECT &r = chart->Data.Setting.RectSetting;
        *point = {r.left, r.top};
        return true;
    };
    // Gives a row only when the list's graph switch is on; otherwise the row is not written to.
    k.listRow = [](const CDrawObj &o, const ObjectListSwitches &switches, ObjectListRow &row) {
        const CGraphObj *chart = asChart(o);
        if (!chart || !switches.graph)
            return false;
        // The type names the list has always written (the pie and the
        // Pareto chart spelt as they stand); an unknown type leaves it empty.
        static const char *const kTypes[] = {
            "ColumnClustered", "ColumnStacked", "Area",   "Line",         "Radar",     "Pai",
            "Doughnut",        "Bargraph",      "Palato", "BarClustered", "BarStacked"};
        // The type is used as an index into kTypes, so the order of the names is tied to the type
        // numbers: 0 gives ColumnClustered, 4 Radar, 10 BarStacked, and 11 or -1 an empty name.
        const int type = chart->Data.Setting.GraphType;
        row = {QStringLiteral("Graph"),
               type >= 0 && type < int(std::size(kTypes)) ? QString::fromLatin1(kTypes[type])
                                                          : QString(),
               chart->Data.Tag, chart->Data.Setting.RectSetting};
        return true;
    };
    // An empty tag is ruled out before the comparison, so a search for an empty tag does not match
    // the untagged charts. A match answers 7 when detailed is set and 3 otherwise.
    k.tagOwner = [](const CDrawObj &object, const QString &tag, int detailed) {
        const CGraphObj *chart = asChart(object);
        if (!chart || chart->Data.Tag.isEmpty() || chart->Data.Tag != tag)
            return 0;
        return detailed ? 7 : 3;
    };
    k.draw = [](CDrawObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                int pageIndex) {
        CGraphObj *chart = asChart(object);
        if (!chart)
            return 0;
        ChartPageContext page = MakeChartPageContext(info, host, pageIndex);
        // The grid source is set only when a lookup is registered and the chart names a grid;
        // otherwise it stays as MakeChartPageContext left it.
        if (g_grids && !chart->Data.GridName.isEmpty()) {
            const FormObjectOwner *engine = chart->Engine;
            const bool design = page.design;
            // Captures the engine pointer and the design flag by value, so the callback does not
            // refer back to the page that holds it. The engine itself is not copied and must
            // outlive the call.
            page.gridSource = [engine, design](const QString &name, int key,
                                               ChartGridSource &out) {
                return g_grids(engine, name, key, design, out);
            };
        }
        return chart->DrawChart(dc, host, page);
    };
    k.registerExcelCells = [](CDrawObj &o, ExcelCellRegistration &cells,
                              const ExcelSlot &slot, int slotIndex) {
        if (auto *chart = dynamic_cast<CGraphObj *>(&o))
            cells.registerChart(*chart, slot, slotIndex);
    };
    k.reportOrder = 11;
    k.reportRows = specreport::chartReportRows;
    // Answers 0 for an object that is no chart.
    k.tablePosition = [](const CDrawObj &o) {
        const auto *chart = dynamic_cast<const CGraphObj *>(&o);
        return chart ? chart->Data.Setting.TablePosition : 0;
    };
    k.excelChart = true;
    k.sampleSourceOrder = 5;
    // On false the entry is left unchanged, so the caller must look at the result before using it.
    k.sampleSourceEntry = [](const CDrawObj &o, int, SampleSourceEntry &entry) {
        // A chart fed from a grid takes its data from the grid, not from the program.
        const auto *chart = dynamic_cast<const CGraphObj *>(&o);
        if (!chart || !chart->Data.GridName.isEmpty())
            return false;
        entry = {SampleSourceEntry::List::Charts, chart->Data.Tag, 5};
        return true;
    };
    return k;
}
