/*
 * Swaps a form's whole data-object list and keeps the replaced lists in a static map, one stack
 * per document. A replacement pushes one list and adds one undo entry; undoing that entry pops one
 * list. The two must stay in step, because the entry carries no pointer to its list.
 */
#include "engine/edit/dataobjectlist.h"

#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "engine/model/undo.h"

#include <map>

namespace {

constexpr int kUndoListSnapshot = 14;

std::map<const FormDocument *, std::vector<OwnedList<CDataObj>>> &keptLists()
{
    static std::map<const FormDocument *, std::vector<OwnedList<CDataObj>>> lists;
    return lists;
}

} // namespace

int ReplaceDataObjectList(FormDocument &doc, const std::vector<DATA_PRNT_DATA> &records, int step)
{
    OwnedList<CDataObj> &list = doc.m_dataObjects;
    bool same = list.size() == records.size();
    // Position matters: the same records in another order count as a different list.
    for (size_t i = 0; same && i < records.size(); ++i)
        same = list[i]->m_data.m_strText == records[i].m_strText
               && list[i]->m_data.m_nKind == records[i].m_nKind;
    if (same)
        return 0;
    UndoHistory &history = doc.m_undoHistory;
    // If the caller's step is 7 and the history still stands at 7, step 8 is opened; if an earlier
    // change already opened 8, the entry joins it.
    if (history.step == step)
        ++history.step;
    // The old objects stay alive: entries of earlier steps may name them.
    keptLists()[&doc].push_back(std::move(list));
    list = OwnedList<CDataObj>();
    history.AddIndexValue(kUndoListSnapshot, kUndoValueDataObjects, nullptr, history.step);
    for (const DATA_PRNT_DATA &record : records) {
        auto *object = new CDataObj(record);
        // Set before the object enters the list, so that its own later changes are recorded in
        // this form's history.
        object->m_undo.SetHistory(&history);
        list.push_back(object);
    }
    return 1;
}

bool UndoDataObjectList(FormDocument &doc)
{
    const auto found = keptLists().find(&doc);
    if (found == keptLists().end() || found->second.empty())
        return false;
    doc.m_dataObjects = std::move(found->second.back());
    found->second.pop_back();
    if (found->second.empty())
        keptLists().erase(found);
    return true;
}

void ForgetDataObjectLists(const FormDocument &doc)
{
    // The key is the document's address, so lists left behind would be found by a later document
    // created at the same address.
    keptLists().erase(&doc);
}
