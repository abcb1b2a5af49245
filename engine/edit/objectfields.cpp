// Record fields that the editing operations set on objects of any kind.

#include "engine/edit/objectfields.h"

#include "engine/chart/graphobj.h"
#include "engine/grid/gridobj.h"
#include "engine/model/printobjs.h"
#include "engine/model/printobjs_p.h"
#include "engine/table/tblprtobj.h"

#include <algorithm>
#include <type_traits>

namespace editfields {

namespace {

// Tested at compile time on the type's record, so TagOf needs no list of the kinds that have a
// tag.
template <class T>
constexpr bool hasTag = requires(T &t) { t.m_data.m_strTag; };

} // namespace

// Grids and charts keep their tag outside m_data, so they are tried before the visitor. The result
// points into the object itself: writing through it changes the object, and it is valid only while
// the object lives.
QString *TagOf(CDrawObj *object)
{
    if (auto *grid = dynamic_cast<CGridObj *>(object))
        return &grid->d.Tag;
    if (auto *chart = dynamic_cast<CGraphObj *>(object))
        return &chart->Data.Tag;
    QString *tag = nullptr;
    VisitPrintObject(object, [&](auto &typed) {
        using T = std::remove_reference_t<decltype(typed)>;
        if constexpr (hasTag<T>)
            tag = &typed.m_data.m_strTag;
    });
    return tag;
}

// Page numbers keep their code in m_nShowMode, the other kinds in m_nPageDisp. The constexpr
// branches are dropped for types without the member, which would not compile otherwise. Callers
// must expect null.
std::int8_t *PageDisplayOf(CDrawObj *object)
{
    std::int8_t *page = nullptr;
    VisitPrintObject(object, [&](auto &typed) {
        using T = std::remove_reference_t<decltype(typed)>;
        if constexpr (requires { typed.m_data.m_nPageDisp; })
            page = &typed.m_data.m_nPageDisp;
        else if constexpr (std::is_same_v<T, CPagePrntObj>)
            page = &typed.m_data.m_nShowMode;
    });
    return page;
}

// Charts and print objects store the mark as a signed byte, so it has to fit -128 to 127 to keep
// its value. Kinds without the field are left as they are, and no undo entry is made here.
void SetReportFooterMark(CDrawObj *object, int mark)
{
    if (auto *grid = dynamic_cast<CGridObj *>(object)) {
        grid->d.EDITPAGE = mark;
        return;
    }
    if (auto *chart = dynamic_cast<CGraphObj *>(object)) {
        chart->Setting().EditPage = std::int8_t(mark);
        return;
    }
    VisitPrintObject(object, [&](auto &typed) {
        if constexpr (requires { typed.m_data.m_bReportFooter; })
            typed.m_data.m_bReportFooter = std::int8_t(mark);
    });
}

// Returns the address of the object's own m_pFont member, or null when the visited type has none.
FontRef *FontOf(CDrawObj *object)
{
    FontRef *font = nullptr;
    VisitPrintObject(object, [&](auto &typed) {
        if constexpr (requires { typed.m_data.m_pFont; })
            font = &typed.m_data.m_pFont;
    });
    return font;
}

// The same flag has three names: DATAKAIPG in grids, PerRecordData in charts and m_nDataSet in
// print objects. The write is direct, without an undo entry.
void ClearStickerPageBreak(CDrawObj *object)
{
    if (auto *grid = dynamic_cast<CGridObj *>(object)) {
        grid->d.DATAKAIPG = 0;
        return;
    }
    if (auto *chart = dynamic_cast<CGraphObj *>(object)) {
        chart->Setting().PerRecordData = 0;
        return;
    }
    VisitPrintObject(object, [&](auto &typed) {
        if constexpr (requires { typed.m_data.m_nDataSet; })
            typed.m_data.m_nDataSet = 0;
    });
}

// Each family has its own filling method. A print object whose type has no FillSampleRows is
// silently skipped.
void FillSample(CDrawObj *object)
{
    if (auto *grid = dynamic_cast<CGridObj *>(object)) {
        grid->MakeSampleData();
        return;
    }
    if (auto *chart = dynamic_cast<CGraphObj *>(object)) {
        chart->SetDefaultSampleData();
        return;
    }
    VisitPrintObject(object, [&](auto &typed) {
        if constexpr (requires { typed.FillSampleRows(); })
            typed.FillSampleRows();
    });
}

int SetTableColumnAlignment(CDrawObj *table, int column, int value)
{
    auto *t = dynamic_cast<CTblPrtObj *>(table);
    // The column is checked against both the column count and the length of appos, so the index
    // below stays inside the array: 5 columns and 20 entries allow 0 to 4. A null or non-table
    // object fails the cast and returns 0.
    if (!t || column < 0 || column >= std::min<int>(t->s.colmCnt, int(t->s.appos.size())))
        return 0;
    // The table's own setting kind: its undo restores the field.
    constexpr int kEntrySetting = 9;
    return printobj::setField(t->m_undo, t, kEntrySetting, t->s.appos[size_t(column)], value);
}

// Owner and history are changed together, because a copy that kept the old history would record
// its later edits in the other form's undo list. The print-object branch tests only for m_pEngine,
// so a visited type that has it must have m_undo as well or the build fails.
void Rehome(CDrawObj *object, FormObjectOwner *owner, UndoHistory *history)
{
    if (auto *grid = dynamic_cast<CGridObj *>(object)) {
        grid->Owner = owner;
        grid->m_undo.SetHistory(history);
        return;
    }
    if (auto *chart = dynamic_cast<CGraphObj *>(object)) {
        chart->Engine = owner;
        chart->Undo.SetHistory(history);
        return;
    }
    VisitPrintObject(object, [&](auto &typed) {
        if constexpr (requires { typed.m_pEngine; }) {
            typed.m_pEngine = owner;
            typed.m_undo.SetHistory(history);
        }
    });
}

} // namespace editfields
