#pragma once
// The form's data-object list replaced as a whole (the data-object dialog's
// OK), kept for undo: the replaced objects stay alive beside the form until
// the step is undone or the form's undo history is emptied.

#include "engine/model/printrecords.h"

#include <vector>

class FormDocument;

// Replaces the data objects by new ones made from the records (tag and
// table-row link flag); the old list is kept and one undo entry (kind 14,
// value 11) goes under `step`, opened when it is the newest. 1 when the
// list differed.
int ReplaceDataObjectList(FormDocument &doc, const std::vector<DATA_PRNT_DATA> &records,
                          int step);
// Undo of such an entry: the newest kept list comes back; false when none.
bool UndoDataObjectList(FormDocument &doc);
// The kept lists of the form go (its undo history was emptied).
void ForgetDataObjectLists(const FormDocument &doc);

constexpr int kUndoValueDataObjects = 11;
