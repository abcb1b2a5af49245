// FormEditor: property requests on the selection, object-level undo records
// and the undo of one entry and of one step.

#include "engine/edit/formeditor.h"

#include "engine/edit/dataobjectlist.h"
#include "engine/edit/edithost.h"
#include "engine/edit/layoutbands.h"
#include "engine/edit/papersettings.h"
#include "engine/edit/undoasker.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"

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
// A list replaced whole: without an object, value 10 is the database field list.
constexpr int kUndoListSnapshot = 14;
constexpr int kValueDbFields = 10;
// The ladder group list the group dialog replaced.
constexpr int kUndoLadderGroups = 19;

bool isEngineSetting(int kind)
{
    return kind == 13 || kind == 16 || (kind >= 20 && kind <= 26) || (kind >= 28 && kind <= 30)
        || kind == 32 || kind == 34 || kind == 36 || kind == 37 || kind == 42;
}

// The view's settings, saved on the view's recorder: paper (11), sticker
// display area (27), file output (38), data preprocessing (39), snap grid (40).
constexpr int kUndoViewPaper = 11;
constexpr int kUndoViewPreprocessing = 39;

bool isViewSetting(int kind)
{
    return kind == kUndoViewPaper || kind == 27 || kind == 38 || kind == kUndoViewPreprocessing
        || kind == 40;
}

} // namespace

int FormEditor::ApplyPropertyToObject(CDrawObj *object, const PROPVALUE &request)
{
    // A kind takes only the ids of its table; any other request changes nothing.
    const ObjectKindDescriptor *kind = m_host.Kinds().Find(object);
    if (!kind || !kind->setProperty || !kind->takes(PropertyId(request.id)))
        return 0;
    return kind->setProperty(*object, request);
}

int FormEditor::ApplyPropertyToSelection(PROPVALUE *request)
{
    if (!request)
        return 0;
    UndoStep step(m_doc.m_undoHistory);
    int changed = 0;
    // A copy: a setter may change the selection's objects but never the request.
    const PROPVALUE copy = *request;
    for (CDrawObj *object : m_state.m_selection) {
        if (ApplyPropertyToObject(object, copy))
            changed = 1;
    }
    if (!changed)
        return 0;
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return 1;
}

void FormEditor::RecordObjectChange(CDrawObj *object, int code, int value)
{
    if (!object)
        return;
    bool recorded = false;
    if (const ObjectKindDescriptor *kind = m_host.Kinds().Find(object);
        kind && kind->recordUndo) {
        kind->recordUndo(*object, code, value, &m_host);
        recorded = true;
    }
    // Kinds without a recorder of their own still need their index entry for
    // creation, deletion and reordering.
    if (!recorded && (code == kUndoCreated || code == kUndoDeleted || code == kUndoZOrder))
        m_doc.m_undoHistory.AddIndexValue(code, value, object, m_doc.m_undoHistory.step);
    if (code == kUndoDeleted) {
        // The removed object stays alive in the deleted-objects list until its
        // deletion is undone or the history is emptied.
        std::vector<CDrawObj *> &deleted = m_state.m_deletedObjects;
        if (std::find(deleted.begin(), deleted.end(), object) == deleted.end())
            deleted.push_back(object);
        m_doc.ForgetTable(object);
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

void FormEditor::UndoEntry(int step, int kind, int value, CDrawObj *object)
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
        // A removed main cross table leaves its slot empty but not the flag:
        // without a table left the form must take a new one.
        if (!m_doc.m_pTable && !m_doc.m_pCrossTables[0])
            m_doc.m_bHasTable = 0;
        m_host.ForgetObject(*created);
        delete created;
        return;
    }
    case kUndoDeleted: {
        std::vector<CDrawObj *> &deleted = m_state.m_deletedObjects;
        if (deleted.empty())
            return;
        CDrawObj *restored = deleted.back();
        deleted.pop_back();
        if (auto *tile = dynamic_cast<CTyleObject *>(restored)) {
            restoreTile(tile, value);
            return;
        }
        m_doc.m_objects.insertAt(size_t(std::max(value, 0)), restored);
        if (restored->m_nObjectKind == kKindTable) {
            m_doc.m_pTable = restored;
            m_doc.m_bHasTable = 1;
            m_host.SetFormChanged();
        } else if (restored->m_nObjectKind == kKindCrossTable) {
            const size_t slot = m_doc.m_pCrossTables[0] ? 1 : 0;
            m_doc.m_pCrossTables[slot] = restored;
            m_doc.m_bHasTable = 1;
            m_host.SetFormChanged();
        }
        return;
    }
    case kUndoZOrder:
        RestoreZOrder(value, object);
        return;
    default:
        break;
    }
    if (!object && (kind == kUndoFontList || kind == kUndoFontDescriptions)) {
        restoreFontPalette(kind);
        return;
    }
    if (!object && kind == kUndoLadderGroups) {
        LayoutBands::RestoreLadderGroups(m_doc);
        return;
    }
    if (!object && kind == kUndoListSnapshot && value == kValueDbFields) {
        // The database field list a column command replaced.
        if (!m_dbFieldSnapshots.empty()) {
            m_doc.data.m_dbFields = std::move(m_dbFieldSnapshots.back());
            m_dbFieldSnapshots.pop_back();
            m_host.SetFormChanged();
            m_host.SetDataReloadNeeded();
        }
        return;
    }
    if (!object && kind == kUndoListSnapshot && value == kUndoValueDataObjects) {
        // The data objects the data-object dialog replaced.
        if (UndoDataObjectList(m_doc)) {
            m_host.SetFormChanged();
            m_host.SetDataReloadNeeded();
        }
        return;
    }
    if (object) {
        if (const ObjectKindDescriptor *descriptor = m_host.Kinds().Find(object);
            descriptor && descriptor->applyUndo)
            descriptor->applyUndo(*object, &m_host, kind);
        const int type = object->m_nPrintType;
        if (type == kPrintGrid || type == kPrintTable || type == kPrintCrossTable
            || type == kPrintTile)
            m_host.SetFormChanged();
        return;
    }
    if (isViewSetting(kind)) {
        if (m_state.m_view.m_undo.UndoLast() >= 0)
            viewSettingRestored(kind);
        return;
    }
    if (isEngineSetting(kind)) {
        m_state.m_undo.UndoLast();
        // The binding lists are read again from the restored text; the
        // objects' own entries of the step were undone first, so their old
        // names are back.
        if (kind == kUndoDistributeSetting)
            m_host.RereadDistributeHeader();
        else if (kind == kUndoFixedCellText)
            m_host.RereadDistributeSetting();
        if (settingNeedsLayout(kind))
            m_host.SetFormChanged();
        if (settingNeedsData(kind))
            m_host.SetDataReloadNeeded();
    }
}

void FormEditor::viewSettingRestored(int kind)
{
    const EditViewSettings &view = m_state.m_view;
    if (kind == kUndoViewPaper) {
        // The view's restored copy of the paper applies to the form again.
        PaperSettings &paper = m_doc.paper;
        paper.m_szPaperName = view.m_strPaperName;
        paper.m_nPaperWidth = view.m_nPaperWidth;
        paper.m_nPaperHeight = view.m_nPaperHeight;
        paper.m_nOrientation = view.m_nOrientation;
        SyncTemplatePicture(m_doc);
        m_host.SetFormChanged();
    } else if (kind == 27) {
        // A sticker's display area: the labels are laid out again.
        m_host.SetFormChanged();
    } else if (kind == kUndoViewPreprocessing) {
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
    }
}

int FormEditor::UndoLastStep(UndoAsker *asker, ViewUndoRecorder *viewRecorder)
{
    UndoHistory &history = m_doc.m_undoHistory;
    if (history.entries.empty())
        return 0;
    const int step = history.LastStep();
    int undone = 0;
    while (!history.entries.empty() && history.entries.back().step == step) {
        const UNDOINDEX entry = history.entries.back();
        if (UndoHistory::IsDialogMarker(entry.kind)) {
            // No keeps the marker and what is left of the step, so that the
            // next Undo asks again.
            if (asker && !asker->ConfirmUndo(UndoMarkerQuestion(entry.kind, entry.object)))
                return undone;
            history.entries.pop_back();
            continue;
        }
        history.entries.pop_back();
        if (viewRecorder && isViewSetting(entry.kind)) {
            if (viewRecorder->PopViewSetting(entry.kind))
                viewSettingRestored(entry.kind);
        } else {
            UndoEntry(entry.step, entry.kind, entry.value, entry.object);
        }
        ++undone;
    }
    return undone;
}

void FormEditor::ClearUndoHistory()
{
    m_doc.m_undoHistory.Clear();
    // The recorders' saved values can no longer be reached from the list.
    m_state.m_undo.Clear();
    m_state.m_view.m_undo.Clear();
    const ObjectKindRegistry &kinds = m_host.Kinds();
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
    deleteOwned(m_state.m_deletedObjects);
    m_fontListSnapshots.clear();
    m_fontDescSnapshots.clear();
    ForgetDataObjectLists(m_doc);
    LayoutBands::ForgetLadderSnapshots(m_doc);
}

// The data settings that name an object follow its tag. Each is recorded in
// the engine's own recorder under the caller's step before it changes, so
// that undoing the rename restores the settings with the tag. The object is
// renamed after these calls: the lists read from the settings are renamed in
// place rather than read again, which would not find the new name yet.
void FormEditor::renameInSetting(QString &setting, const QString &renamed, int undoKind,
                                 int step, const QString &oldTag, const QString &newTag)
{
    if (renamed != setting) {
        m_state.m_undo.RecordString(undoKind, &setting, nullptr, step);
        setting = renamed;
        m_host.SetFormChanged();
        m_host.SetDataReloadNeeded();
    }
    m_doc.data.m_distributor.RenameTag(oldTag, newTag);
}

void FormEditor::ApplyDataObjectSetting(const QString &oldTag, const QString &newTag, int step)
{
    if (oldTag.isEmpty() || oldTag == newTag)
        return;
    QString &header = m_doc.data.m_strDistHeader;
    renameInSetting(header, RenameTagInHeaderText(header, oldTag, newTag),
                    kUndoDistributeSetting, step, oldTag, newTag);
    // The database fields follow in the same step, so one undo restores all.
    followTagInDbFields(oldTag, newTag, step, false);
}

void FormEditor::ApplyDataObjectLines(const QString &oldTag, const QString &newTag, int step)
{
    if (oldTag.isEmpty() || oldTag == newTag)
        return;
    QString &cells = m_doc.data.m_strDistSetting;
    renameInSetting(cells, RenameTagInCellText(cells, oldTag, newTag), kUndoFixedCellText, step,
                    oldTag, newTag);
}

void FormEditor::ReleaseImageReference(const QString &oldName, int step)
{
    if (oldName.isEmpty())
        return;
    DataSettings &data = m_doc.data;
    const QString header = RemoveTagFromHeaderText(data.m_strDistHeader, oldName);
    if (header == data.m_strDistHeader)
        return;
    m_state.m_undo.RecordString(kUndoDistributeSetting, &data.m_strDistHeader, nullptr, step);
    data.m_strDistHeader = header;
    m_host.RereadDistributeHeader();
    m_host.SetFormChanged();
    m_host.SetDataReloadNeeded();
}
