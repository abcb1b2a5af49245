// Undo of the print objects: recording an object's state before the engine
// moves, resizes, creates, deletes or reorders it, applying the newest saved
// value back, and the text setters that make an undo step of their own.

#include "engine/model/printobjs.h"
#include "engine/model/printobjs_p.h"
#include "engine/model/objectowner.h"

#include <algorithm>
#include <type_traits>

using namespace printobj;

void printobj::afterTextSetter(FormObjectOwner *engine)
{
    if (!engine)
        return;
    if (engine->DesignView()) {
        engine->DesignView()->InvalidateAll();
        engine->DesignView()->SetModified();
    }
    engine->SetFormChanged();
}

namespace {

bool isIndexKind(int kind) { return kind == 1 || kind == 2 || kind == 12; }

template <class Obj>
int recordTablePos(const Obj &o)
{
    // A page number's table position places it; its rectangle is never table-relative.
    if constexpr (std::is_same_v<Obj, CPagePrntObj>)
        return 0;
    else
        return o.m_data.m_nTablePos;
}

// Kinds 3 and 4: the rectangle to go back to is the editor's current one, in
// the record's coordinates; it is recorded in the printing rectangle's place.
template <class Obj>
void recordRectUndo(Obj &o, int kind, int extra, FormObjectOwner *engine, bool normaliseBack)
{
    const int step = o.m_undo.CurrentStep();
    if (isIndexKind(kind)) {
        o.m_undo.AddIndexValue(kind, extra, &o, step);
        return;
    }
    if (kind != 3 && kind != 4)
        return;
    const RECT saved = o.m_data.m_rcPrint;
    o.m_data.m_rcPrint = recordRectFromEditor(o.m_rect, recordTablePos(o), infoOf(engine));
    o.m_undo.RecordRect(kind, &o.m_data.m_rcPrint, &o, step);
    o.m_data.m_rcPrint = normaliseBack ? MakeNormalRect(saved) : saved;
}

// After a restore the editor shows the printing rectangle again.
template <class Obj>
void showRecordRect(Obj &o, FormObjectOwner *engine)
{
    o.m_rect = editorRectFromRecord(o.m_data.m_rcPrint, recordTablePos(o), infoOf(engine));
    o.m_bTableAnchored = o.m_data.m_nTablePos != 0 ? 1 : 0;
}

// A text setter called once after a sheet closed: its own step when the text changes.
template <class Obj>
void setTextInOwnStep(Obj &o, QString &field, const QString &text, bool ignoreCase = false)
{
    const bool same = ignoreCase ? field.compare(text, Qt::CaseInsensitive) == 0 : field == text;
    if (same)
        return;
    UndoStep step(o.m_undo.History());
    o.m_undo.RecordString(kUndoText, &field, &o, step.Number());
    field = text;
    afterTextSetter(o.m_pEngine);
}

} // namespace

// ---------------------------------------------------------------- page number

void CPagePrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    recordRectUndo(*this, kind, extra, engine, true);
}

void CPagePrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    (void)kind;
    if (m_undo.UndoLast() >= 0)
        showRecordRect(*this, engine);
}

// ---------------------------------------------------------------- line family

void CLinePrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    if (kind == kUndoCorner) {
        // The editor's corner grip is what the user dragged: record it in the
        // record's place and keep the record as it was.
        const std::uint16_t saved = m_data.m_nCornerSize;
        m_data.m_nCornerSize = std::uint16_t(std::clamp<int>(m_roundness.cx, 0, 0xFFFF));
        m_undo.RecordShort(kind, &m_data.m_nCornerSize, this, m_undo.CurrentStep());
        m_data.m_nCornerSize = saved;
        return;
    }
    recordRectUndo(*this, kind, extra, engine, false);
}

void CLinePrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    if (m_undo.UndoLast() < 0)
        return;
    if (kind == kUndoRectMoved || kind == kUndoRectResized)
        showRecordRect(*this, engine);
    else if (kind == kUndoCorner)
        m_roundness = SIZE{m_data.m_nCornerSize, m_data.m_nCornerSize};
    m_bTableAnchored = m_data.m_nTablePos != 0 ? 1 : 0;
}

// ---------------------------------------------------------------- free line

void CPolyLinePrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    (void)engine;
    if (isIndexKind(kind)) {
        m_undo.AddIndexValue(kind, extra, this, m_undo.CurrentStep());
        return;
    }
    if (kind < 3 || kind > 5)
        return;
    // The points are saved as one snapshot of the record list rather than
    // field by field: the list may be resized before the undo, and a saved
    // address inside it would then point nowhere.
    m_undo.RecordRect(kind, &m_rect, this, m_undo.CurrentStep());
    pushSnapshot(kind);
}

void CPolyLinePrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    (void)kind;
    const UNODODATA *top = m_undo.PeekLast();
    if (!top)
        return;
    if (top->valueKind == kUndoPointSnapshot) {
        const void *saved = top->savedObject;
        m_undo.DropLast();
        auto it = std::find_if(m_pointSnapshots.begin(), m_pointSnapshots.end(),
                               [saved](const auto &s) { return s.get() == saved; });
        if (it != m_pointSnapshots.end()) {
            m_data.m_aPoints = std::move(**it);
            m_pointSnapshots.erase(it);
        }
    } else {
        m_undo.UndoLast();
    }
    m_bTableAnchored = m_data.m_nTablePos != 0 ? 1 : 0;
    rebuildEditorPoints(engine);
}

// ---------------------------------------------------------------- texts

void CStaticPrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    recordRectUndo(*this, kind, extra, engine, true);
}

void CStaticPrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    (void)kind;
    if (m_undo.UndoLast() >= 0)
        showRecordRect(*this, engine);
}

void CStaticPrntObj::SetMacroText(const QString &text)
{
    setTextInOwnStep(*this, m_data.m_strMacro, text);
}

void CStrPrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    recordRectUndo(*this, kind, extra, engine, true);
}

void CStrPrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    if (m_undo.UndoLast() < 0)
        return;
    if (kind == kUndoText)
        FillSampleRows();
    showRecordRect(*this, engine);
}

void CStrPrntObj::SetSumTags(const QString &text)
{
    setTextInOwnStep(*this, m_data.m_strSumTags, text, true);
}

void CStrPrntObj::SetMacroTexts(const QString &macro, const QString &loadMacro)
{
    const bool macroChanged = m_data.m_strMacro != macro;
    const bool loadChanged = m_data.m_strLoadMacro != loadMacro;
    if (!macroChanged && !loadChanged)
        return;
    // One sheet, one action: both texts share the step.
    UndoStep step(m_undo.History());
    if (macroChanged) {
        m_undo.RecordString(kUndoText, &m_data.m_strMacro, this, step.Number());
        m_data.m_strMacro = macro;
    }
    if (loadChanged) {
        m_undo.RecordString(kUndoText, &m_data.m_strLoadMacro, this, step.Number());
        m_data.m_strLoadMacro = loadMacro;
    }
    afterTextSetter(m_pEngine);
}

// ---------------------------------------------------------------- image, barcode, stamp

void CBitmapPrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    recordRectUndo(*this, kind, extra, engine, false);
}

void CBitmapPrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    if (m_undo.UndoLast() < 0)
        return;
    if (kind == kUndoCorner)
        m_roundness = SIZE{m_data.m_nCornerSize, m_data.m_nCornerSize};
    showRecordRect(*this, engine);
}

void CBitmapPrntObj::SetConditionText(const QString &text)
{
    setTextInOwnStep(*this, m_data.m_strCondition, text);
}

void CBarCodePrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    recordRectUndo(*this, kind, extra, engine, true);
}

void CBarCodePrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    (void)kind;
    if (m_undo.UndoLast() >= 0)
        showRecordRect(*this, engine);
}

void CBarCodePrntObj::SetConditionText(const QString &text)
{
    setTextInOwnStep(*this, m_data.m_strCondition, text);
}

void CStampPrntObj::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    recordRectUndo(*this, kind, extra, engine, true);
}

void CStampPrntObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    (void)kind;
    if (m_undo.UndoLast() >= 0)
        showRecordRect(*this, engine);
}

void CStampPrntObj::SetConditionText(const QString &text)
{
    setTextInOwnStep(*this, m_data.m_strCondition, text);
}

// ---------------------------------------------------------------- data object, tile

void CDataObj::ApplyUndo(FormObjectOwner *engine, int kind)
{
    (void)engine;
    (void)kind;
    m_undo.UndoLast();
}

void CTyleObject::RecordUndo(int kind, int extra, FormObjectOwner *engine)
{
    // A tile learns its form from the engine that moves it.
    if (engine)
        m_undo.SetHistory(&engine->UndoList());
    const int step = m_undo.CurrentStep();
    if (isIndexKind(kind)) {
        m_undo.AddIndexValue(kind, extra, this, step);
        return;
    }
    if (kind != 3 && kind != 4)
        return;
    m_undo.RecordRect(kind, &m_rcTile, this, step);
    // Moving a tile moves its members: each member's own recorder keeps its
    // place, under the same step.
    for (CDrawObj *member : m_members) {
        if (auto *line = dynamic_cast<CPolyLinePrntObj *>(member)) {
            line->RecordUndo(kind, 0, engine);
        } else if (RECT *print = PrintRectOf(member)) {
            if (CUndoItem *undo = UndoRecorderOf(member))
                undo->RecordRect(kind, print, member, step);
        }
    }
}

void CTyleObject::ApplyUndo(FormObjectOwner *engine, int kind)
{
    (void)engine;
    (void)kind;
    if (m_undo.UndoLast() >= 0)
        m_rect = m_rcTile;
}
