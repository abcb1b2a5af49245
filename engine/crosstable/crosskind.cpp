// The cross-table kind: read from "@ClossTable" into the engine slot its
// number names, written back, its run data cleared, its sample rows built and
// its sheets drawn through the descriptor.

#include "engine/crosstable/crosskind.h"

#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/crossprops.h"  // property sheets
#include "engine/device/excelcellsink.h"
#include "engine/device/geometry.h"
#include "engine/drawers/drawerhost.h"
#include "engine/drawers/drawframe.h"
#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "engine/model/kindbuilder.h"
#include "engine/model/objectowner.h"
#include "engine/model/printinfo.h"
#include "engine/model/printobjs.h"

#include <memory>

using objectkind::as;

namespace {

void adoptCross(FormDocument &doc, CDrawObj *object)
{
    auto *cross = dynamic_cast<CClossTblObj *>(object);
    if (cross) {
        cross->m_undo.SetHistory(&doc.m_undoHistory);
        cross->Form = &doc;
    }
    const size_t slot = cross && cross->s.ClossNo == 1 ? 1 : 0;
    // Appended: the table object takes the head of the list, and two kinds
    // that both went to the head would swap places on every save.
    doc.m_objects.push_back(object);
    doc.m_pCrossTables[slot] = object;
}

void readCrossSection(CFormReader &reader)
{
    FormDocument &doc = reader.Document();
    CrossSettings settings;
    QStringView line;
    while (reader.NextKindLine(line))
        ReadCrossBlockLine(line, settings, reader.ReadOffsetX(), reader.ReadOffsetY());
    if (settings.unsupported)
        reader.MarkUnsupported();
    // A form holds two cross tables, main and sub: another number is kept
    // in the main slot and marked.
    if (settings.ClossNo != 0 && settings.ClossNo != 1)
        settings.ClossNo = 0;
    const size_t slot = settings.ClossNo == 1 ? 1 : 0;
    if (CDrawObj *old = doc.m_pCrossTables[slot]) {
        // A second block for the same slot replaces the first, which leaves
        // the form; the resave would lose it, so the form says so.
        reader.MarkUnsupported();
        doc.m_pCrossTables[slot] = nullptr;
        doc.m_objects.release(old);
    }
    auto cross = std::make_unique<CClossTblObj>(settings);
    cross->FieldCount = settings.Columns();
    cross->MakeSampleRows();
    adoptCross(doc, cross.release());
}

} // namespace

ObjectKindDescriptor CrossTableKind()
{
    ObjectKindDescriptor k;
    k.printType = CClossTblObj::kPrintType;
    k.name = "ClossTable";
    k.sections = {formfile::Section::ClossTable};
    k.make = [](FormObjectOwner *) -> CDrawObj * {
        // A new table: one fixed column and a one-column repeating group,
        // shown with sample rows.
        CrossSettings s;
        s.FixColumnMode = 1;
        s.FixedColumns = 1;
        s.RepeatColumns = 1;
        s.TitleRows = 1;
        s.len[0] = s.len[1] = 8;
        s.WIDTH = 20;
        s.TytlHi = 60;
        s.pnt = POINT{100, -100};
        s.nextpnt = s.pnt;
        s.endline = s.nextendline = 1000;
        s.OutlineType = 1;
        auto *cross = new CClossTblObj(s);
        cross->FieldCount = s.Columns();
        cross->MakeSampleRows();
        return cross;
    };
    k.undoRecorder = [](CDrawObj &object) -> CUndoItem * {
        CClossTblObj *cross = as<CClossTblObj>(object);
        return cross ? &cross->m_undo : nullptr;
    };
    k.clearUndo = [](CDrawObj &object) {
        if (CClossTblObj *cross = as<CClossTblObj>(object)) {
            cross->m_undo.Clear();
            cross->ClearSettingsSnapshots();
        }
    };
    // A move or a resize records the area of the page the canvas shows.
    k.recordUndo = [](CDrawObj &object, int code, int value, FormObjectOwner *owner) {
        if (CClossTblObj *cross = as<CClossTblObj>(object))
            cross->RecordEdit(code, value, owner ? owner->LayoutInfo().nPage : 1);
    };
    k.applyUndo = [](CDrawObj &object, FormObjectOwner *, int kind) {
        if (CClossTblObj *cross = as<CClossTblObj>(object))
            cross->UndoEdit(kind);
    };
    // In-place editing: the title cells of title row 0; the box's text comes
    // back as a text request (TextOrTag) for the column edited.
    k.editCell = [](CDrawObj &object, POINT point, int direction, InPlaceCell &cell) {
        CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return false;
        const int before = cross->EditTitleColumn;
        cell.font = direction == 0
            ? cross->HitTestTitle(point, &cell.rect, &cell.text, &cell.drawType)
            : cross->EditNextTitleColumn(direction, &cell.rect, &cell.text, &cell.drawType);
        return cross->EditTitleColumn >= 0
            && (direction == 0 || cross->EditTitleColumn != before)
            && cell.rect.right != cell.rect.left;
    };
    // A column handle dragged on the canvas sets the column's width.
    k.columnDrag = [](CDrawObj &object, int handle, bool) {
        CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return 0;
        if (handle == 9)
            return cross->DragCorner();
        if (handle == 10 || handle == 11 || handle == 300 || handle == 301)
            return cross->DragTitleHandle(handle);
        return cross->DragColumnEdge(handle);
    };
    // ---- property sheets: the cross table's requests
    k.properties = CrossPropertyIds();
    k.setProperty = SetCrossProperty;
    // A move or a resize on the canvas sets the area of the page shown.
    k.moved = [](CDrawObj &object, const PrintInfo &info) {
        if (CClossTblObj *cross = as<CClossTblObj>(object))
            cross->SetAreaFromFrame(info.nPage);
    };
    k.adopt = adoptCross;
    k.readSection = readCrossSection;
    // A working copy holds its settings, place and rows of its own.
    k.clone = [](const CDrawObj &o) {
        return objectkind::cloneOf<CClossTblObj>(o, &CClossTblObj::m_undo);
    };
    k.equals = SameWrittenContent;
    k.makeFromShape = objectkind::makeShaped<kPrintCrossTable>;
    // Every cross table is a block of its own: a main and a sub table written
    // one after the other each keep their header.
    k.write = [](QString &out, const CDrawObj &object, bool, const FormDocument &doc) {
        const CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return false;
        out += QStringLiteral("\n@ClossTable\n");
        out += CrossBlockText(cross->s, CrossFontStylesOf(cross->s, &doc));
        return true;
    };
    k.clearRun = [](CDrawObj &object) {
        if (CClossTblObj *cross = as<CClossTblObj>(object))
            cross->ResetWork();
    };
    k.fillSample = [](CDrawObj &object) {
        if (CClossTblObj *cross = as<CClossTblObj>(object))
            cross->MakeSampleRows();
    };
    k.referencePoint = [](const CDrawObj &object, POINT *point) {
        const CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return false;
        *point = cross->s.pnt;
        return true;
    };
    k.collectMacros = [](const CDrawObj &object, std::vector<ObjectMacroPart> &out) {
        const CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return;
        for (const CNTROL &entry : cross->s.Cntrol) {
            const QString label = QStringLiteral("ClossTable(%1) ").arg(entry.nColumn + 1);
            if (entry.nKind == 9)
                out.push_back({label, entry.text, {}});
            else if (entry.nKind == 8)
                out.push_back({label, {}, entry.text});
        }
        if (cross->s.tytlCntrolKind == 9 && !cross->s.tytlCntrolText.isEmpty())
            out.push_back({QStringLiteral("ClossTable(Title) "), cross->s.tytlCntrolText, {}});
    };
    k.draw = [](CDrawObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host, int page) {
        CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return 0;
        if (cross->PageList.empty())
            cross->Layout(0);
        // Pages printed side by side stand at their place on the paper sheet.
        int dx = 0, dy = 0;
        FramePageArrayShift(info, host, &dx, &dy);
        return std::min(0, cross->Draw(dc, host, std::max(1, page), dx));
    };
    k.registerExcelCells = [](CDrawObj &o, ExcelCellRegistration &cells,
                              const ExcelSlot &slot, int) {
        if (auto *cross = dynamic_cast<CClossTblObj *>(&o))
            cells.registerCrossTable(*cross, slot);
    };
    k.reportOrder = 10;
    k.reportRows = specreport::crossReportRows;
    return k;
}

CrossFontStyles CrossFontStylesOf(const CrossSettings &s, const FormDocument *form)
{
    if (!form)
        return {};
    // -1 is the form's default font; a number it does not hold is plain.
    const auto bits = [form](int number) { return GetFontStyleFlags(form->FontAt(number)); };
    return {bits(s.font[0]), bits(s.font[1])};
}
