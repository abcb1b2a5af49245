/*
 * Reads the mapping values out of a form for the dialogs and writes their results back. Each Apply
 * function opens an undo dialog session, makes its changes inside an UndoStep, and ends the
 * session with its own marker once that step object is gone. The Read functions and
 * BuildDbFieldRecords change nothing in the form.
 */
#include "engine/edit/mappingstore.h"

#include "engine/edit/dataobjectlist.h"
#include "engine/edit/dataobjectnames.h"
#include "engine/edit/formeditor.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"

#include <algorithm>
#include <set>

namespace {

// The tag-data settings go with the distributor settings' own records.
constexpr int kUndoDistributeSetting = 21;
constexpr int kMaxDbMappingRows = 2000;
// The dialogs' markers: Undo asks before it takes their step back.
constexpr int kMarkerDataObjects = 106;
constexpr int kMarkerDistributor = 108;
constexpr int kMarkerDbLink = 109;

} // namespace

DistributeValues ReadDistributeValues(const FormDocument &doc)
{
    // Most values come from doc.data, but spool and printCountColumn are kept in doc.layout.
    const DataSettings &d = doc.data;
    DistributeValues v;
    v.tagColumnText = d.m_strDistHeader;
    v.breaks = d.m_nDistBreak;
    v.shifts = d.m_nDistSlide;
    v.skipCount = d.m_nDistSkipLines;
    v.titleFlag = d.m_bDistTitleRows;
    v.topForm = d.m_bDistTopForm;
    v.spool = doc.layout.m_bTblCrSpool;
    v.tagData = d.m_bDistTagData;
    v.tagColumn = d.m_nDistTagColumn;
    v.dataColumn = d.m_nDistValueColumn;
    v.printCountColumn = doc.layout.m_nStickerCountColumn;
    return v;
}

namespace {

// The values into the form under one step (the open dialog session's).
int storeDistributeValues(FormEditor &editor, FormDocument &doc, const DistributeValues &v)
{
    UndoStep step(doc.m_undoHistory);
    // SetDataRecordText takes the number before this step, while RecordInt8 below takes the step's
    // own number: for step 8 they get 7 and 8.
    const int before = step.Number() - 1;
    // Starts from the editor's current settings, so a member that is not assigned below goes back
    // unchanged.
    FormEditor::DistributorSettings settings = editor.CurrentDistributorSettings();
    settings.skipLines = v.skipCount;
    settings.titleRows = v.titleFlag;
    settings.breaks = v.breaks;
    settings.slides = v.shifts;
    settings.header = v.tagColumnText;
    settings.tableCrSpool = v.spool;
    settings.stickerCountColumn = v.printCountColumn;
    int changed = editor.SetDataRecordText(settings, before);
    DataSettings &d = doc.data;
    CUndoItem &undo = editor.State().m_undo;
    // These four fields are compared, recorded and written here directly. RecordInt8 gets the
    // field's address while the field still holds its old value, so it has to come before the
    // assignment.
    for (auto [field, value] : {std::pair{&d.m_bDistTopForm, v.topForm},
                                std::pair{&d.m_bDistTagData, v.tagData},
                                std::pair{&d.m_nDistTagColumn, v.tagColumn},
                                std::pair{&d.m_nDistValueColumn, v.dataColumn}}) {
        if (*field == value)
            continue;
        undo.RecordInt8(kUndoDistributeSetting, field, nullptr, step.Number());
        *field = value;
        changed = 1;
    }
    return changed;
}

} // namespace

int ApplyDistributeValues(FormEditor &editor, FormDocument &doc, const DistributeValues &v)
{
    // The session must be open before the step starts. End runs after storeDistributeValues has
    // returned and its UndoStep has been destroyed.
    UndoDialogSession session(doc.m_undoHistory);
    const int changed = storeDistributeValues(editor, doc, v);
    session.End(kMarkerDistributor);
    return changed;
}

DbMappingLists ReadDbMapping(const FormDocument &doc)
{
    DbMappingLists lists;
    for (const DBFIELD &field : doc.data.m_dbFields) {
        lists.fieldNames.append(field.m_strName);
        // A field gives one row per non-empty tag: field A with tags x, empty and y adds x and y
        // to references and A twice to setFields. A field without tags appears in fieldNames only.
        for (const QString &tag : field.m_tags) {
            if (tag.isEmpty())
                continue;
            lists.references.append(tag);
            lists.setFields.append(field.m_strName);
        }
    }
    return lists;
}

std::vector<DBFIELD> BuildDbFieldRecords(const DbMappingLists &lists)
{
    std::vector<DBFIELD> records;
    const qsizetype rows = std::min<qsizetype>(lists.references.size(), kMaxDbMappingRows);
    std::vector<bool> taken(size_t(rows), false);
    // The taken flags are shared by all names, so a name listed twice does not get the same rows
    // again. With 25 rows set to A and A listed twice, the first record takes 20 and the second
    // the other 5. A name without rows still gets a record, with no tags.
    for (const QString &name : lists.fieldNames) {
        DBFIELD field;
        field.m_strName = name;
        for (qsizetype r = 0; r < rows && field.m_tags.size() < kMaxDbFieldTags; ++r) {
            // value() gives an empty string past the end of setFields, so that list may be shorter
            // than references. references can be indexed directly because rows never exceeds its
            // size.
            if (taken[size_t(r)] || lists.setFields.value(r) != name
                || lists.references[r].isEmpty())
                continue;
            taken[size_t(r)] = true;
            field.m_tags.append(lists.references[r]);
        }
        records.push_back(std::move(field));
    }
    return records;
}

int ApplyDbMapping(FormEditor &editor, FormDocument &doc, const DbMappingLists &lists,
                   const std::array<int, 4> &breaks, const std::array<int, 4> &shifts)
{
    UndoDialogSession session(doc.m_undoHistory);
    int changed = 0;
    {
        // The inner block destroys the step before session.End is called.
        UndoStep step(doc.m_undoHistory);
        std::vector<DBFIELD> records = BuildDbFieldRecords(lists);
        changed = editor.SetDbColumnLists(step.Number() - 1, breaks, shifts, records);
    }
    session.End(kMarkerDbLink);
    return changed;
}

namespace {

// The data objects into the form under one step (the open dialog session's).
int storeDataObjects(FormEditor &editor, FormDocument &doc,
                     const std::vector<DataObjectEdit> &objects, const QStringList &deletedTags,
                     const std::vector<DataObjectRename> &renames)
{
    UndoStep step(doc.m_undoHistory);
    const int number = step.Number();
    int changed = 0;
    // Deleted tags are released before the list is replaced, and renames come last.
    for (const QString &tag : deletedTags) {
        // A deleted object's bindings go; a tag another object keeps stays bound.
        const bool kept = std::any_of(objects.begin(), objects.end(),
                                      [&](const DataObjectEdit &o) { return o.tag == tag; });
        if (tag.isEmpty() || kept)
            continue;
        // The header is copied before the call so that a header text altered by the release can be
        // noticed and reported as a change.
        const QString header = doc.data.m_strDistHeader;
        editor.ReleaseImageReference(tag, number);
        changed |= header != doc.data.m_strDistHeader ? 1 : 0;
    }
    std::vector<DATA_PRNT_DATA> records;
    for (const DataObjectEdit &o : objects) {
        DATA_PRNT_DATA record;
        record.m_strText = o.tag;
        record.m_nKind = o.tableLink;
        records.push_back(record);
    }
    // The whole list is replaced, not merged. This call takes the number before the step, unlike
    // the release and the rename.
    changed |= ReplaceDataObjectList(doc, records, number - 1);
    QStringList before;
    QStringList after;
    // The two lists stay parallel and go over in one call: swapping A and B gives A, B in before
    // and B, A in after.
    for (const DataObjectRename &r : renames) {
        before.append(r.oldTag);
        after.append(r.newTag);
    }
    changed |= RenameDataObjectReferences(editor, before, after, number);
    return changed;
}

} // namespace

int ApplyDataObjects(FormEditor &editor, FormDocument &doc,
                     const std::vector<DataObjectEdit> &objects, const QStringList &deletedTags,
                     const std::vector<DataObjectRename> &renames)
{
    UndoDialogSession session(doc.m_undoHistory);
    const int changed = storeDataObjects(editor, doc, objects, deletedTags, renames);
    session.End(kMarkerDataObjects);
    return changed;
}
