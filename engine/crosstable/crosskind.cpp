// The cross-table kind: read from "@ClossTable" into the engine slot its
// number names, written back, its run data cleared, its sample rows built and
// its sheets drawn through the descriptor.

#include "engine/crosstable/crosskind.h"

#include "engine/crosstable/crossobj.h"
#include "engine/drawers/drawerhost.h"
#include "engine/model/formdocument.h"
#include "engine/model/formreader.h"
#include "engine/model/kindbuilder.h"

#include <memory>

using objectkind::as;

namespace {

void adoptCross(FormDocument &doc, CDrawObj *object)
{
    auto *cross = dynamic_cast<CClossTblObj *>(object);
    const size_t slot = cross && cross->s.ClossNo == 1 ? 1 : 0;
    doc.m_objects.insertAt(0, object);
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
    k.make = [](FormObjectOwner *) -> CDrawObj * { return new CClossTblObj(); };
    k.adopt = adoptCross;
    k.readSection = readCrossSection;
    k.write = [](QString &out, const CDrawObj &object, bool sameKind, const FormDocument &) {
        const CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return false;
        if (!sameKind)
            out += QStringLiteral("\n@ClossTable\n");
        out += CrossBlockText(cross->s);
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
    k.draw = [](CDrawObj &object, CFDC *dc, const PrintInfo &, DrawerHost &host, int page) {
        CClossTblObj *cross = as<CClossTblObj>(object);
        if (!cross)
            return 0;
        if (cross->PageList.empty())
            cross->Layout(0);
        return std::min(0, cross->Draw(dc, host, std::max(1, page)));
    };
    return k;
}
