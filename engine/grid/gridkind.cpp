// The grid's descriptor: reading and writing its "@Grid" block, its run
// values, tags, macros and drawing, for the object-kind registry.

#include "engine/grid/gridkind.h"

#include "engine/device/excelcellsink.h"
#include "engine/drawers/drawerhost.h"
#include "engine/grid/gridblock.h"
#include "engine/grid/gridobj.h"
#include "engine/grid/gridprops.h"  // property sheets
#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "engine/model/kindbuilder.h"
#include "engine/model/objectowner.h"
#include "engine/model/printobjs.h"

namespace {

// The pointer form of dynamic_cast gives null for an object of another kind instead of throwing,
// so the descriptor's callbacks test the result and fall back to a neutral answer such as false, 0
// or null.
CGridObj *asGrid(CDrawObj &object)
{
    return dynamic_cast<CGridObj *>(&object);
}
const CGridObj *asGrid(const CDrawObj &object)
{
    return dynamic_cast<const CGridObj *>(&object);
}

// The whole block is gathered in the reader first. Fonts are resolved after the last line, and
// only then is the grid built, because the constructor copies the definition and later changes to
// the block would not reach it.
void readGridSection(CFormReader &reader)
{
    FormDocument &doc = reader.Document();
    const FormReadContext &context = reader.Context();
    GridBlockReader block(context.offsetX, context.offsetY,
                          [&doc](int number) { return doc.FontRefAt(number); });
    QStringView line;
    while (reader.NextKindLine(line))
        block.ReadLine(line);
    // When the document has no reference for its default font, the bare font is wrapped instead,
    // so both cases pass through the same ResolveFonts call.
    FontRef fallback = doc.FontRefOf(doc.DefaultFont());
    if (!fallback)
        fallback = FontRef::Unowned(doc.DefaultFont());
    block.ResolveFonts(fallback);
    auto *grid = new CGridObj(block.definition, doc.m_pOwner);
    grid->m_undo.SetHistory(&doc.m_undoHistory);
    // The colours go into the grid's own definition, so this has to follow the construction.
    for (const auto &[type, colour] : block.colours)
        grid->AddAttrEntry(type, colour);
    grid->PrepareColumnAttributes();
    grid->Layout = &doc.layout;
    // An unsupported block is only reported to the reader; the grid is still added to the
    // document.
    if (block.unsupported)
        reader.MarkUnsupported();
    doc.m_objects.push_back(grid);
    // The sample comes last, when the undo history, colours and layout are in place, so the sample
    // maker is handed a finished grid.
    grid->MakeSampleData();
}

} // namespace

GRIDDEFAULT NewGridDefinition(FormObjectOwner *owner)
{
    GRIDDEFAULT g;
    g.colmCnt = 4;
    g.Rows = 4;
    g.CurRows = 4;
    // Only two columns get a width. ColumnEdge adds one character to each width, so outside flex
    // mode the four columns span 11 + 11 + 1 + 1 = 24 character pitches.
    g.len[0] = 10;
    g.len[1] = 10;
    g.TytlHi = 65;
    g.SpDot = 5;
    g.GYODOT = 1;
    g.Keisendot = 3;
    g.TytlKeisendot = {3, 0};
    g.DefVertDot = 1;
    // The constructor leaves most colours at kNoColor; here all become 0 first and three are then
    // put back, so the fill must stay ahead of those assignments.
    g.Color.fill(0);
    g.Color[GRIDDEFAULT::P] = grid::kNoColor;
    g.Color[GRIDDEFAULT::Y] = grid::kNoColor;
    g.Color[GRIDDEFAULT::U] = grid::kNoColor;
    for (int i = 0; i < g.colmCnt; ++i)
        g.titles[size_t(i)] = QStringLiteral("Title %1").arg(i + 1);
    CFont *first = owner ? owner->PaletteFont() : nullptr;
    CFont *fallback = owner ? owner->DefaultFont() : nullptr;
    // Font number 0 is used only when the palette font exists and is not the default font itself.
    // Otherwise the number is -1 and the reference is taken from the default font, which keeps
    // number and reference in step.
    const bool hasFont0 = first && first != fallback;
    g.TitleFontNo = g.DetailFontNo = hasFont0 ? 0 : -1;
    CFont *font = hasFont0 ? first : fallback;
    // Without an owner the references stay empty.
    g.TitleFont = g.DetailFont = owner ? owner->FontRefOf(font) : FontRef();
    return g;
}

// Each callback receives a plain CDrawObj and narrows it through a cast, so the registry can call
// the table without knowing the grid class.
ObjectKindDescriptor GridKind()
{
    ObjectKindDescriptor k;
    k.printType = CGridObj::kPrintType;
    k.name = "Grid";
    k.sections = {formfile::Section::Grid};
    // The new grid is returned without being entered in a document's object list; adopt is the
    // callback that does that. A null owner is accepted and leaves the undo history unset.
    k.make = [](FormObjectOwner *owner) -> CDrawObj * {
        auto *grid = new CGridObj(NewGridDefinition(owner), owner);
        if (owner)
            grid->m_undo.SetHistory(&owner->UndoList());
        grid->MakeSampleData();
        return grid;
    };
    // Connects an existing grid to this document's history and layout. The object joins the list
    // whether or not the cast succeeds.
    k.adopt = [](FormDocument &doc, CDrawObj *object) {
        if (CGridObj *grid = asGrid(*object)) {
            grid->m_undo.SetHistory(&doc.m_undoHistory);
            grid->Layout = &doc.layout;
        }
        doc.m_objects.push_back(object);
    };
    k.undoRecorder = [](CDrawObj &object) -> CUndoItem * {
        CGridObj *grid = asGrid(object);
        return grid ? &grid->m_undo : nullptr;
    };
    // The list snapshots must go together with the records. ApplyUndo takes the newest snapshot
    // for a kind 14 record, so one left behind would be restored by a later, unrelated record.
    k.clearUndo = [](CDrawObj &object) {
        if (CGridObj *grid = asGrid(object)) {
            grid->m_undo.Clear();
            for (auto &snapshots : grid->m_listSnapshots)
                snapshots.clear();
        }
    };
    k.recordUndo = [](CDrawObj &object, int code, int value, FormObjectOwner *) {
        if (CGridObj *grid = asGrid(object))
            grid->RecordUndo(code, value);
    };
    k.applyUndo = [](CDrawObj &object, FormObjectOwner *, int kind) {
        if (CGridObj *grid = asGrid(object))
            grid->ApplyUndo(kind);
    };
    // The in-place editor edits the design titles, Tab stepping along them.
    k.editCell = [](CDrawObj &object, POINT point, int direction, InPlaceCell &cell) {
        CGridObj *grid = asGrid(object);
        if (!grid)
            return false;
        // Remembered because both title lookups below can change EditColumn.
        const int was = grid->EditColumn;
        cell.font = direction == 0
            ? grid->HitTitleCell(point, &cell.rect, &cell.text, &cell.drawType)
            : grid->NextTitleCell(direction, &cell.rect, &cell.text, &cell.drawType);
        // A click counts whenever a title column is being edited. A Tab step counts only if the
        // column changed, so a step that stays on column 3 reports false.
        return grid->EditColumn >= 0 && (direction == 0 || grid->EditColumn != was);
    };
    k.columnDrag = [](CDrawObj &object, int handle, bool) {
        CGridObj *grid = asGrid(object);
        return grid ? grid->ApplyHandleDrag(handle) : 0;
    };
    // ---- property sheets: the grid's requests
    k.properties = GridPropertyIds();
    k.setProperty = SetGridProperty;
    // The point is derived from the rectangle and the character pitch, so it is taken after the
    // resize has finished.
    k.moved = [](CDrawObj &object, const PrintInfo &) {
        if (CGridObj *grid = asGrid(object)) {
            grid->ResizeTo(grid->m_rect);
            grid->SetPointFromRect();
        }
    };
    k.readSection = readGridSection;
    // A working copy holds its definition, place and data groups of its own.
    k.clone = [](const CDrawObj &o) {
        // The snapshots belong to edits recorded on the source, so the copy starts with none to
        // restore.
        CDrawObj *copy = objectkind::cloneOf<CGridObj>(o, &CGridObj::m_undo);
        if (CGridObj *grid = copy ? asGrid(*copy) : nullptr)
            for (auto &snapshots : grid->m_listSnapshots)
                snapshots.clear();
        return copy;
    };
    k.equals = SameWrittenContent;
    k.makeFromShape = objectkind::makeShaped<kPrintGrid>;
    k.objectCommand = [](CDrawObj &o, const QString &target, const QString &verb, int n1, int n2,
                         const QString &) {
        CGridObj *grid = asGrid(o);
        // -1 means the command was not for this object. A grid whose tag matches returns 0 even
        // for a verb it does not handle.
        if (!grid || grid->d.Tag != target)
            return -1;
        if (verb == u"Move") {
            // Here a positive second value moves the grid up.
            grid->d.pnt.x += n1;
            grid->d.pnt.y += n2;
        } else if (verb == u"Hide") {
            grid->m_bHiddenByCommand = 1;
        }
        return 0;
    };
    // The lambda lets the block writer turn a font pointer into its index in this document.
    k.write = [](QString &out, const CDrawObj &object, bool, const FormDocument &doc) {
        const CGridObj *grid = asGrid(object);
        if (!grid)
            return false;
        WriteGridBlock(out, *grid, [&doc](const CFont *font) { return doc.FindFontIndex(font); });
        return true;
    };
    k.clearRun = [](CDrawObj &object) {
        if (CGridObj *grid = asGrid(object))
            grid->ClearRowData();
    };
    k.fillSample = [](CDrawObj &object) {
        if (CGridObj *grid = asGrid(object))
            grid->MakeSampleData();
    };
    k.referencePoint = [](const CDrawObj &object, POINT *point) {
        const CGridObj *grid = asGrid(object);
        if (!grid)
            return false;
        *point = grid->d.pnt;
        return true;
    };
    k.collectMacros = [](const CDrawObj &object, std::vector<ObjectMacroPart> &out) {
        const CGridObj *grid = asGrid(object);
        if (!grid)
            return;
        // Kind 8 is the macro run when a row is stored, kind 9 the one run when drawn.
        for (const grid::CNTROL &entry : grid->d.Cntrol) {
            if (entry.kind != 8 && entry.kind != 9)
                continue;
            // Columns are stored from 0 but labelled from 1: tag "A" with column 2 gives "A(3) ".
            const QString label = QStringLiteral("%1(%2) ").arg(grid->d.Tag).arg(entry.column + 1);
            if (entry.kind == 8)
                out.push_back({label, QString(), entry.text});
            else
                out.push_back({label, entry.text, QString()});
        }
    };
    k.tagOwner = [](const CDrawObj &object, const QString &tag, int detailed) {
        const CGridObj *grid = asGrid(object);
        // The test for an empty tag keeps an untagged grid from answering to an empty search text.
        if (!grid || grid->d.Tag.isEmpty() || grid->d.Tag != tag)
            return 0;
        return detailed ? 5 : 2;
    };
    k.draw = [](CDrawObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host, int) {
        CGridObj *grid = asGrid(object);
        if (!grid)
            return 0;
        return grid->Draw(dc, info, host, 0);
    };
    k.registerExcelCells = [](CDrawObj &o, ExcelCellRegistration &cells,
                              const ExcelSlot &slot, int slotIndex) {
        if (auto *grid = dynamic_cast<CGridObj *>(&o))
            cells.registerGrid(*grid, slot, slotIndex);
    };
    k.reportOrder = 8;
    k.reportRows = specreport::gridReportRows;
    k.tablePosition = [](const CDrawObj &o) {
        const auto *grid = dynamic_cast<const CGridObj *>(&o);
        return grid ? grid->d.PrintAt : 0;
    };
    k.sampleSourceOrder = 1;
    k.sampleSourceEntry = [](const CDrawObj &o, int, SampleSourceEntry &entry) {
        const auto *grid = dynamic_cast<const CGridObj *>(&o);
        if (!grid)
            return false;
        entry = {SampleSourceEntry::List::Grids, grid->d.Tag, 1};
        return true;
    };
    return k;
}
