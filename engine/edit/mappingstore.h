#pragma once
// What the designer's three mapping dialogs hand back, stored in the form:
// the CSV data mapping (distributor header, break, shift and skip settings,
// tag-data mode), the database field mapping and the data objects. Each
// store is one undo step; the dialogs never touch the form themselves.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class FormDocument;
class FormEditor;
struct DBFIELD;

// The CSV mapping as the form holds it and as the mapping dialog returns it.
struct DistributeValues {
    QString tagColumnText;                    // one line per CSV column, CR LF
    std::array<int, 4> breaks{-1, -1, -1, -1};
    std::array<int, 4> shifts{-1, -1, -1, -1};
    int skipCount = 0;
    int titleFlag = 0;
    int topForm = 0;
    int spool = 0;
    int tagData = 0;
    int tagColumn = 0;
    int dataColumn = 0;
    int printCountColumn = 0;                 // sticker forms
    bool operator==(const DistributeValues &) const = default;
};
DistributeValues ReadDistributeValues(const FormDocument &doc);
// Stores every value that differs under one new undo step; 1 when any did.
// A tag column text over the form's limits is refused by the editor with
// its message while the rest is stored.
int ApplyDistributeValues(FormEditor &editor, FormDocument &doc, const DistributeValues &values);

// The database mapping: the references of the form and, parallel to them,
// the database field each is set to.
struct DbMappingLists {
    QStringList fieldNames;
    QStringList references;
    QStringList setFields;
};
// Reads the form's database fields back into the three lists: every field's
// tags in field order, each with its field's name.
DbMappingLists ReadDbMapping(const FormDocument &doc);
// One record per field name: the references of the rows whose set field
// equals the name exactly, at most 20 a field, each row taken once, at
// most 2000 rows looked at.
std::vector<DBFIELD> BuildDbFieldRecords(const DbMappingLists &lists);
// Stores the records and the break and shift numbers under one undo step;
// 1 when anything changed.
int ApplyDbMapping(FormEditor &editor, FormDocument &doc, const DbMappingLists &lists,
                   const std::array<int, 4> &breaks, const std::array<int, 4> &shifts);

// The data objects after the data-object dialog: the new list (tag and the
// table-row link flag each), the tags of deleted objects and the renames
// (old tag, new tag) of kept ones.
struct DataObjectEdit {
    QString tag;
    int tableLink = 0;
};
struct DataObjectRename {
    QString oldTag;
    QString newTag;
};
// Releases the bindings of the deleted tags, replaces the data objects and
// carries every rename through the form's bindings (in two passes, so that
// exchanged tags do not collide), all in one undo step; 1 when anything
// changed.
int ApplyDataObjects(FormEditor &editor, FormDocument &doc,
                     const std::vector<DataObjectEdit> &objects, const QStringList &deletedTags,
                     const std::vector<DataObjectRename> &renames);
