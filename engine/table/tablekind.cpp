// The table kind: read from "@Table", written back, placed at the head of the
// object list and in the document's table slot; its run data is cleared and
// its sample rows built through the descriptor.

#include "engine/table/tablekind.h"

#include "engine/device/excelcellsink.h"
#include "engine/drawers/drawframe.h"
#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "engine/model/kindbuilder.h"
#include "engine/table/tabledraw.h"
#include "engine/model/objectowner.h"
#include "engine/model/printinfo.h"
#include "engine/model/printobjs.h"
#include "engine/table/tableprops.h"  // property sheets
#include "engine/table/tblprtobj.h"

using objectkind::as;

namespace {

// Puts the table at `at` of the object list and makes it the form's table.
void placeTable(FormDocument &doc, CDrawObj *object, int at)
{
    if (auto *table = dynamic_cast<CTblPrtObj *>(object)) {
        table->m_undo.SetHistory(&doc.m_undoHistory);
        if (!table->m_pDoc)
            table->m_pDoc = &doc;
    }
    doc.m_objects.insertAt(at, object);
    doc.m_pTable = object;
    doc.m_bHasTable = 1;
}

void adoptTable(FormDocument &doc, CDrawObj *object)
{
    placeTable(doc, object, 0);
}

void readTableSection(CFormReader &reader)
{
    FormDocument &doc = reader.Document();
    bool unsupported = false;
    std::unique_ptr<CTblPrtObj> table = ReadTableBlock(
        &doc, [&](QStringView &line) { return reader.NextKindLine(line); },
        reader.ReadOffsetX(), reader.ReadOffsetY(), unsupported);
    if (unsupported)
        reader.MarkUnsupported();
    // A second table block makes a second table: both are kept, drawn and
    // written back, and the run's table is the one read last. It follows
    // the first one in the list, so that a resave writes the blocks in the
    // order read and the same table stays the run's table.
    // The design view shows sample rows in a normal form. A host without
    // one marks them pending: a run with data drops them unmade, and a print
    // without data makes them when the table is first asked for or drawn.
    const int control = doc.control.m_nCtrlFormType;
    if (doc.layout.m_nSheetType == 0 && control != 1 && control != 2 && control != 4) {
        if (reader.DesignSamples()) {
            table->FillSampleRows();
        } else {
            table->BuildColumnFlags();
            table->m_bHoldsData = kTableSamplesPending;
        }
    }
    placeTable(doc, table.release(), doc.m_pTable ? doc.m_objects.indexOf(doc.m_pTable) + 1 : 0);
}

} // namespace

void MakePendingTableSamples(CTblPrtObj &table)
{
    if (table.m_bHoldsData != kTableSamplesPending)
        return;
    // As if made when the table was read: before the engine marked the
    // columns its texts sum, so that the samples add to no such sum.
    const int references = table.m_bReferencesActive;
    table.m_bReferencesActive = 0;
    table.FillSampleRows();
    table.m_bReferencesActive = references;
}

ObjectKindDescriptor TableKind()
{
    ObjectKindDescriptor k;
    k.printType = kPrintTable;
    k.name = "Table";
    k.sections = {formfile::Section::Table};
    k.make = [](FormObjectOwner *) -> CDrawObj * { return new CTblPrtObj(nullptr); };
    k.adopt = adoptTable;
    k.readSection = readTableSection;
    // A working copy holds its settings, place and rows of its own.
    k.clone = [](const CDrawObj &o) {
        return objectkind::cloneOf<CTblPrtObj>(o, &CTblPrtObj::m_undo);
    };
    k.equals = SameWrittenContent;
    k.makeFromShape = objectkind::makeShaped<kPrintTable>;
    // The script names the form's table "Table": MoveT moves the first-page
    // and later-page tops, MoveB the end lines (0.1 mm).
    k.objectCommand = [](CDrawObj &o, const QString &target, const QString &verb, int n1, int n2,
                         const QString &) {
        if (target != u"Table")
            return -1;
        if (CTblPrtObj *table = as<CTblPrtObj>(o)) {
            if (verb == u"MoveT") {
                table->s.pnt.y -= n1;
                table->s.nextpnt.y -= n2;
            } else if (verb == u"MoveB") {
                table->s.endline += n1;
                table->s.nextendline += n2;
            }
        }
        return 0;
    };
    k.write = [](QString &out, const CDrawObj &object, bool, const FormDocument &) {
        const CTblPrtObj *table = as<CTblPrtObj>(object);
        if (!table)
            return false;
        // Each table is a block of its own, a second one right after the first too.
        table->WriteTableBlock(out, false);
        return true;
    };
    k.undoRecorder = [](CDrawObj &object) -> CUndoItem * {
        CTblPrtObj *table = as<CTblPrtObj>(object);
        return table ? &table->m_undo : nullptr;
    };
    k.clearUndo = [](CDrawObj &object) {
        if (CTblPrtObj *table = as<CTblPrtObj>(object)) {
            table->m_undo.Clear();
            for (auto &snapshots : table->m_listSnapshots)
                snapshots.clear();
        }
    };
    // A move, resize or corner drag saves the area it changes; the page the
    // canvas shows says which area that is.
    k.recordUndo = [](CDrawObj &object, int code, int value, FormObjectOwner *owner) {
        if (CTblPrtObj *table = as<CTblPrtObj>(object))
            table->RecordMoveUndo(code, value, owner ? owner->LayoutInfo().nPage : 1);
    };
    k.applyUndo = [](CDrawObj &object, FormObjectOwner *owner, int kind) {
        if (CTblPrtObj *table = as<CTblPrtObj>(object))
            table->UndoStep(kind, owner ? owner->LayoutInfo().nPage : 1);
    };
    k.editCell = [](CDrawObj &object, POINT point, int direction, InPlaceCell &cell) {
        CTblPrtObj *table = as<CTblPrtObj>(object);
        if (!table)
            return false;
        cell.font = direction == 0
            ? table->HitTitleCell(point, &cell.rect, &cell.text, &cell.drawType)
            : table->StepTitleEdit(direction, &cell.rect, &cell.text, &cell.drawType);
        return table->EditedTitleColumn() >= 0
            && (cell.font || cell.rect.right != cell.rect.left);
    };
    k.columnDrag = [](CDrawObj &object, int handle, bool ctrl) {
        CTblPrtObj *table = as<CTblPrtObj>(object);
        return table ? table->DragColumnBoundary(handle, ctrl) : 0;
    };
    // ---- property sheets: the table's requests
    k.properties = TablePropertyIds();
    k.setProperty = SetTableProperty;
    k.moved = [](CDrawObj &object, const PrintInfo &info) {
        if (CTblPrtObj *table = as<CTblPrtObj>(object))
            table->SetAreaFromRect(table->m_rect, info.nPage);
    };
    k.clearRun = [](CDrawObj &object) {
        if (CTblPrtObj *table = as<CTblPrtObj>(object))
            table->ResetRunData();
    };
    k.fillSample = [](CDrawObj &object) {
        if (CTblPrtObj *table = as<CTblPrtObj>(object))
            table->FillSampleRows();
    };
    k.draw = [](CDrawObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host, int page) {
        CTblPrtObj *table = as<CTblPrtObj>(object);
        if (!table)
            return 0;
        MakePendingTableSamples(*table);
        // A later page of a sheet stands to the right, by the sheet's pitch.
        int dx = 0, dy = 0;
        FramePageArrayShift(info, host, &dx, &dy);
        DrawTablePage(*table, dc, host, std::max(1, page), dx);
        // The lowest y drawn, for the objects that follow the table.
        return std::min(0, table->m_nFrameBottom);
    };
    k.collectMacros = [](const CDrawObj &object, std::vector<ObjectMacroPart> &out) {
        const CTblPrtObj *table = as<CTblPrtObj>(object);
        if (!table)
            return;
        for (const CNTROL &entry : table->s.Cntrol) {
            const QString label = QStringLiteral("Table(%1) ").arg(entry.nColumn + 1);
            if (entry.nKind == 9)
                out.push_back({label, entry.text, {}});
            else if (entry.nKind == 8)
                out.push_back({label, {}, entry.text});
        }
    };
    k.registerExcelCells = [](CDrawObj &o, ExcelCellRegistration &cells,
                              const ExcelSlot &slot, int slotIndex) {
        if (auto *table = dynamic_cast<CTblPrtObj *>(&o))
            cells.registerTable(*table, slot, slotIndex);
    };
    k.reportOrder = 9;
    k.reportRows = specreport::tableReportRows;
    k.sampleSourceOrder = 0;
    k.sampleSourceEntry = [](const CDrawObj &o, int layout, SampleSourceEntry &entry) {
        // Only a list form feeds its table; the table block has no name or band.
        if (layout != 0 || !dynamic_cast<const CTblPrtObj *>(&o))
            return false;
        entry = {SampleSourceEntry::List::None, QString(), 0, false};
        return true;
    };
    return k;
}
