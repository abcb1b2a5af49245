// CShowCtrl: property requests on the selection, object-level undo records
// and the undo of one entry.

#include "engine/run/showctrl.h"

#include "engine/model/distsettings.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"

#include <algorithm>

namespace {

// Engine settings restored from the engine's own recorder: whether the layout
// must be prepared again, and whether the data must be read again.
bool settingNeedsLayout(int kind)
{
    return kind == 13 || (kind >= 19 && kind <= 23) || kind == 26 || kind == 28 || kind == 30
        || kind == 32 || kind == 34 || kind == 37 || kind == 42;
}

bool settingNeedsData(int kind)
{
    return (kind >= 20 && kind <= 23) || kind == 26 || kind == 28 || kind == 30 || kind == 32
        || kind == 34 || kind == 37 || kind == 42;
}

// The distributor header (and the other distributor settings) and the
// fixed-cell text, as the designer's data dialogs record them.
constexpr int kUndoDistributeSetting = 21;
constexpr int kUndoFixedCellText = 32;

bool isEngineSetting(int kind)
{
    return kind == 13 || kind == 16 || (kind >= 20 && kind <= 26) || (kind >= 28 && kind <= 30)
        || kind == 32 || kind == 34 || kind == 36 || kind == 37 || kind == 42;
}

} // namespace

int CShowCtrl::ApplyPropertyToObject(CDrawObj *object, const PROPVALUE &request)
{
    // A kind takes only the ids of its table; any other request changes nothing.
    const ObjectKindDescriptor *kind = EngineObjectKinds().Find(object);
    if (!kind || !kind->setProperty || !kind->takes(PropertyId(request.id)))
        return 0;
    return kind->setProperty(*object, request);
}

int CShowCtrl::ApplyPropertyToSelection(PROPVALUE *request)
{
    if (!request)
        return 0;
    UndoHistory &history = m_doc.m_undoHistory;
    history.OpenStep();
    int changed = 0;
    // A copy: a setter may change the selection's objects but never the request.
    const PROPVALUE copy = *request;
    for (CDrawObj *object : m_selection) {
        if (ApplyPropertyToObject(object, copy))
            changed = 1;
    }
    if (!changed) {
        --history.step;
        return 0;
    }
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return 1;
}

void CShowCtrl::RecordObjectChange(CDrawObj *object, int code, int value)
{
    if (!object)
        return;
    bool recorded = false;
    if (const ObjectKindDescriptor *kind = EngineObjectKinds().Find(object);
        kind && kind->recordUndo) {
        kind->recordUndo(*object, code, value, this);
        recorded = true;
    }
    // Kinds without a recorder of their own still need their index entry for
    // creation, deletion and reordering.
    if (!recorded && (code == kUndoCreated || code == kUndoDeleted || code == kUndoZOrder))
        m_doc.m_undoHistory.AddIndexValue(code, value, object, m_doc.m_undoHistory.step);
    if (code == kUndoDeleted) {
        // The removed object stays alive in the deleted-objects list until its
        // deletion is undone or the history is emptied.
        if (std::find(m_deletedObjects.begin(), m_deletedObjects.end(), object)
            == m_deletedObjects.end())
            m_deletedObjects.push_back(object);
        if (object == m_doc.m_pTable) {
            m_doc.m_pTable = nullptr;
            m_doc.m_bHasTable = 0;
        }
        if (object == m_doc.m_pCrossTables[0]) {
            m_doc.m_pCrossTables[0] = nullptr;
            m_doc.m_bHasTable = 0;
        }
        if (object == m_doc.m_pCrossTables[1])
            m_doc.m_pCrossTables[1] = nullptr;
    }
    if (m_doc.m_pView)
        m_doc.m_pView->SetModified();
}

void CShowCtrl::UndoEntry(int step, int kind, int value, CDrawObj *object)
{
    (void)step;
    switch (kind) {
    case kUndoCreated: {
        if (m_doc.m_objects.empty())
            return;
        // The entry names the created object; without it the newest one goes.
        CDrawObj *created = object;
        if (!created || !m_doc.m_objects.contains(created))
            created = object && object->m_nObjectKind == kKindTable ? m_doc.m_objects.front()
                                                                     : m_doc.m_objects.back();
        RemoveObject(created);
        delete created;
        return;
    }
    case kUndoDeleted: {
        if (m_deletedObjects.empty())
            return;
        CDrawObj *restored = m_deletedObjects.back();
        m_deletedObjects.pop_back();
        m_doc.m_objects.insertAt(size_t(std::max(value, 0)), restored);
        if (restored->m_nObjectKind == kKindTable) {
            m_doc.m_pTable = restored;
            m_doc.m_bHasTable = 1;
            SetFormChanged();
        } else if (restored->m_nObjectKind == kKindCrossTable) {
            const size_t slot = m_doc.m_pCrossTables[0] ? 1 : 0;
            m_doc.m_pCrossTables[slot] = restored;
            m_doc.m_bHasTable = 1;
            SetFormChanged();
        }
        return;
    }
    case kUndoZOrder:
        RestoreZOrder(value, object);
        return;
    default:
        break;
    }
    if (object) {
        if (const ObjectKindDescriptor *descriptor = EngineObjectKinds().Find(object);
            descriptor && descriptor->applyUndo)
            descriptor->applyUndo(*object, this, kind);
        const int type = object->m_nPrintType;
        if (type == kPrintGrid || type == kPrintTable || type == kPrintCrossTable
            || type == kPrintTile)
            SetFormChanged();
        return;
    }
    if (isEngineSetting(kind)) {
        m_undo.UndoLast();
        // The binding lists are read again from the restored text; the
        // objects' own entries of the step were undone first, so their old
        // names are back.
        const DataSettings &data = m_doc.data;
        if (kind == kUndoDistributeSetting)
            SetDistributeHeaderText(data.m_strDistHeader, data.m_nDistBreak, data.m_nDistSlide);
        else if (kind == kUndoFixedCellText)
            SetDistributeSettingText(data.m_strDistSetting);
        if (settingNeedsLayout(kind))
            SetFormChanged();
        if (settingNeedsData(kind))
            SetDataReloadNeeded();
    }
}

int CShowCtrl::UndoLastStep()
{
    UndoHistory &history = m_doc.m_undoHistory;
    if (history.entries.empty())
        return 0;
    const int step = history.LastStep();
    int undone = 0;
    while (!history.entries.empty() && history.entries.back().step == step) {
        const UNDOINDEX entry = history.entries.back();
        history.entries.pop_back();
        // Dialog markers ask their question in the designer; the engine has none to ask.
        if (entry.kind >= 100 && entry.kind <= 113)
            continue;
        UndoEntry(entry.step, entry.kind, entry.value, entry.object);
        ++undone;
    }
    return undone;
}

void CShowCtrl::ClearUndoHistory()
{
    m_doc.m_undoHistory.Clear();
    // The recorders' saved values can no longer be reached from the list.
    m_undo.Clear();
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    auto clearRecorder = [&kinds](CDrawObj *object) {
        if (const ObjectKindDescriptor *kind = kinds.Find(object); kind && kind->clearUndo)
            kind->clearUndo(*object);
    };
    for (CDrawObj *object : m_doc.m_objects)
        clearRecorder(object);
    for (CDataObj *object : m_doc.m_dataObjects)
        clearRecorder(object);
    for (CTyleObject *tile : m_doc.m_tiles)
        clearRecorder(tile);
    for (CDrawObj *object : m_deletedObjects)
        delete object;
    m_deletedObjects.clear();
}

// The data settings that name an object follow its tag. Each is recorded in
// the engine's own recorder under the caller's step before it changes, so
// that undoing the rename restores the settings with the tag. The object is
// renamed after these calls: the lists read from the settings are renamed in
// place rather than read again, which would not find the new name yet.
void CShowCtrl::RenameInSetting(QString &setting, const QString &renamed, int undoKind, int step,
                                const QString &oldTag, const QString &newTag)
{
    if (renamed != setting) {
        m_undo.RecordString(undoKind, &setting, nullptr, step);
        setting = renamed;
        SetFormChanged();
        SetDataReloadNeeded();
    }
    m_doc.data.m_distributor.RenameTag(oldTag, newTag);
}

void CShowCtrl::ApplyDataObjectSetting(const QString &oldTag, const QString &newTag, int step)
{
    if (oldTag.isEmpty() || oldTag == newTag)
        return;
    QString &header = m_doc.data.m_strDistHeader;
    RenameInSetting(header, RenameTagInHeaderText(header, oldTag, newTag),
                    kUndoDistributeSetting, step, oldTag, newTag);
}

void CShowCtrl::ApplyDataObjectLines(const QString &oldTag, const QString &newTag, int step)
{
    if (oldTag.isEmpty() || oldTag == newTag)
        return;
    QString &cells = m_doc.data.m_strDistSetting;
    RenameInSetting(cells, RenameTagInCellText(cells, oldTag, newTag), kUndoFixedCellText, step,
                    oldTag, newTag);
}

void CShowCtrl::ReleaseImageReference(const QString &oldName, int step)
{
    if (oldName.isEmpty())
        return;
    DataSettings &data = m_doc.data;
    const QString header = RemoveTagFromHeaderText(data.m_strDistHeader, oldName);
    if (header == data.m_strDistHeader)
        return;
    m_undo.RecordString(kUndoDistributeSetting, &data.m_strDistHeader, nullptr, step);
    data.m_strDistHeader = header;
    SetDistributeHeaderText(data.m_strDistHeader, data.m_nDistBreak, data.m_nDistSlide);
    SetFormChanged();
    SetDataReloadNeeded();
}
