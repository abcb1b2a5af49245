#pragma once
// One descriptor per print type: what the form reader, the writer, the
// drawers, property requests, undo, the run's row values, the object-list CSV,
// the macro check, Excel runs, sample programs and the form's settings report
// need of a kind of form object. A kind brings its
// descriptor and is added to the registry in one line (engine/run/objectkinds.cpp);
// everything else reaches it through the registry, never by naming the kind.

#include "engine/base/formgrammar.h"
#include "engine/model/propaccess.h"
#include "platform/wintypes.h"

#include <QString>

#include <vector>

class CDrawObj;
class CFDC;
class CFont;
class CFormReader;
class CUndoItem;
class DrawerHost;
class ExcelCellRegistration;
class FormDocument;
class FormObjectOwner;
class MacroHost;
class RowValues;
struct ExcelSlot;
struct ObjectListSwitches;
struct PrintInfo;
namespace specreport {
class ObjectRows;
}

// The cell a table-like kind edits in place: its box (form units), its text,
// its display type and its font.
struct InPlaceCell {
    RECT rect{};
    QString text;
    int drawType = 0;
    CFont *font = nullptr;
};

// One macro-bearing part of an object, under the label the macro-check log shows.
struct ObjectMacroPart {
    QString label;
    QString displayMacro;
    QString loadMacro;
};

// One row of the object-list CSV.
struct ObjectListRow {
    QString kind;
    QString type;
    QString tag;
    RECT rect{};
};

// An object's entry in a sample program that feeds the form: the list of
// the program that takes it, the name it is fed under and its item kind
// (0 table, 1 grid, 2 text field, 3 image, 4 barcode, 5 chart).
struct SampleSourceEntry {
    enum class List { None, Grids, Tags, Charts };
    List list = List::None;
    QString name;
    int kind = 0;
    // Placed by its band on a ladder form; false for entries of no band.
    bool banded = true;
};

// The handles an object shows when selected: those of its selection marks.
std::vector<int> ShownHandles(const CDrawObj &object);
// The handle under the point, else 0 inside the object, else -1.
int HitObjectPart(CDrawObj &object, POINT point, FormObjectOwner *owner);

struct ObjectKindDescriptor {
    int printType = -1;
    const char *name = "";   // for messages and tests
    // The form-file sections whose records make objects of this kind.
    std::vector<formfile::Section> sections;

    // ---- model
    // A new object with the class defaults, owned by the caller.
    CDrawObj *(*make)(FormObjectOwner *owner) = nullptr;
    // Hands an object of this kind to the list of the document that holds such
    // objects (the object list, the data objects, the tiles), which owns it.
    void (*adopt)(FormDocument &doc, CDrawObj *object) = nullptr;
    // Reads one section of this kind into the reader's document.
    void (*readSection)(CFormReader &reader) = nullptr;
    // Writes the object's record; false when the object is not written at
    // all. `sameKind` leaves out the section header.
    bool (*write)(QString &out, const CDrawObj &object, bool sameKind,
                  const FormDocument &doc) = nullptr;
    // For kinds written inside a setting section of the form rather than one
    // record each (tiles): that section's key.
    const char *writtenBy = nullptr;
    // The printing rectangle of the record, or null for kinds placed otherwise.
    RECT *(*printRect)(CDrawObj &object) = nullptr;
    // The object's undo recorder.
    CUndoItem *(*undoRecorder)(CDrawObj &object) = nullptr;
    // Forgets every saved value of the object (its recorder and snapshots).
    void (*clearUndo)(CDrawObj &object) = nullptr;

    // ---- copies
    // A deep copy that shares nothing with the original (a property sheet
    // edits one): everything the form holds of the object, its place, style
    // and run values. Its undo recorder is empty and appends to the original's
    // form list. Owned by the caller.
    CDrawObj *(*clone)(const CDrawObj &object) = nullptr;
    // Whether two objects of this kind hold the same form content: what the
    // form file writes of them, their place and their style.
    bool (*equals)(const CDrawObj &a, const CDrawObj &b) = nullptr;

    // ---- design
    // A new object drawn with a designer tool over `rect` (0.1 mm, y up);
    // `objectKind` is the tool's code (ObjectKind), which picks the shape of
    // kinds with several. Owned by the caller.
    CDrawObj *(*makeFromShape)(FormObjectOwner *owner, const RECT &rect,
                               int objectKind) = nullptr;
    // The handles the designer shows on the object, in the order they are hit
    // (1-8, then the table handles 9 upward of the table-like kinds).
    std::vector<int> (*handles)(const CDrawObj &object) = ShownHandles;
    // The part of the object under `point` (0.1 mm): a handle number, 0 for the
    // body, -1 for none.
    int (*hitPart)(CDrawObj &object, POINT point, FormObjectOwner *owner) = HitObjectPart;

    // ---- per-object commands of a host's script ("object" verbs)
    // Applies `verb` (Move, Hide, ...) to the object when `target` names it;
    // n1 and n2 are the command's values read as whole numbers (form units),
    // value1 its first value as given. -1 when the target is not this object
    // (the next object is tried), else the command's answer.
    int (*objectCommand)(CDrawObj &object, const QString &target, const QString &verb, int n1,
                         int n2, const QString &value1) = nullptr;

    // ---- property requests and undo
    // The property ids the kind takes; a request with any other id changes nothing.
    std::vector<PropertyId> properties;
    int (*setProperty)(CDrawObj &object, const PROPVALUE &request) = nullptr;
    // Writes the editor rectangle back into the record after a move or resize.
    void (*moved)(CDrawObj &object, const PrintInfo &info) = nullptr;
    // Records the object's state under an object-level undo code (create,
    // delete, move, resize, order); null for kinds that keep only the index entry.
    void (*recordUndo)(CDrawObj &object, int code, int value, FormObjectOwner *owner) = nullptr;
    // Applies the newest saved value of the object's own recorder.
    void (*applyUndo)(CDrawObj &object, FormObjectOwner *owner, int kind) = nullptr;
    // A column boundary handle of a table-like kind was dragged (its handle
    // point moved): the widths follow, recorded under the open step. `ctrl`
    // moves the later boundaries with it. 1 when a width changed.
    int (*columnDrag)(CDrawObj &object, int handle, bool ctrl) = nullptr;
    // In-place editing of a cell of a table-like kind: the cell under
    // `point` (direction 0) or the next (1) or previous (-1) one becomes the
    // edited cell; false when there is none. The text then goes to the kind's
    // setter as request 22.
    bool (*editCell)(CDrawObj &object, POINT point, int direction, InPlaceCell &cell) = nullptr;

    // ---- run and design values
    // Forgets the values of the run the object keeps itself; may be null for kinds without.
    void (*clearRun)(CDrawObj &object) = nullptr;
    // Forgets the run's row values of the object; null for kinds without.
    void (*clearRows)(const CDrawObj &object, RowValues &values) = nullptr;
    // Fills the design view's sample rows; may be null for kinds without.
    void (*fillSample)(CDrawObj &object) = nullptr;

    // ---- feeding records (null for kinds that take no per-row data)
    // How values reach the object by its tag: 0 never, 1 through tag data and
    // the column bindings of records (images, text fields, barcodes), 2 only
    // through its own data command (stamps).
    int tagData = 0;
    // The tag data are matched against; an empty tag takes nothing.
    QString (*dataTag)(const CDrawObj &object) = nullptr;
    // Stores a value for the record being filled (info.nDataRow); part is the
    // stamp item (1 name, 2 date), 0 for other kinds. 1 when a new row entry
    // was made, which opens the record.
    // The value is handed over: a run stores it without another reference.
    int (*addRowValue)(const CDrawObj &object, RowValues &values, int part, QString value,
                       PrintInfo &info, int single) = nullptr;
    // The object's value for a record (counted from 1), as macros refer to it.
    QString (*rowText)(const CDrawObj &object, const RowValues &values, int row) = nullptr;
    // Runs the object's load-time macro for the record just fed.
    void (*runLoadMacro)(CDrawObj &object, RowValues &values, PrintInfo &info, int flag,
                         MacroHost *macros) = nullptr;
    // The point by which the layout passes place the object into a band or a
    // sticker cell (0.1 mm, y up); false for kinds placed otherwise.
    bool (*referencePoint)(const CDrawObj &object, POINT *point) = nullptr;

    // ---- macro check, tags, object list
    void (*collectMacros)(const CDrawObj &object, std::vector<ObjectMacroPart> &out) = nullptr;
    // The answer of the engine's tag search for this object (0 no match).
    int (*tagOwner)(const CDrawObj &object, const QString &tag, int detailed) = nullptr;
    // The object's row of the object-list CSV; false when it is not listed.
    bool (*listRow)(const CDrawObj &object, const ObjectListSwitches &switches,
                    ObjectListRow &row) = nullptr;

    // ---- drawing
    // False for kinds that never show (hidden data objects).
    bool drawn = true;
    // Draws the object for one page; the lowest y drawn (0 or below).
    int (*draw)(CDrawObj &object, CFDC *dc, const PrintInfo &info, DrawerHost &host,
                int pageIndex) = nullptr;
    // Hands the object's cells to an Excel run for one placement of the
    // page (slot `slotIndex`); null for kinds that take no cells.
    void (*registerExcelCells)(CDrawObj &object, ExcelCellRegistration &cells,
                               const ExcelSlot &slot, int slotIndex) = nullptr;

    // An Excel run makes a native chart of the workbook from each object of
    // this kind.
    bool excelChart = false;

    // ---- sample programs
    // Where the kind's entries come in a sample program (lower first);
    // below 0 the program feeds no object of the kind.
    int sampleSourceOrder = -1;
    // The object's entry for a form of layout `layout`; false when the
    // program feeds it nothing (a fixed picture, a chart fed by a grid).
    bool (*sampleSourceEntry)(const CDrawObj &object, int layout,
                              SampleSourceEntry &entry) = nullptr;

    // ---- the form's specification report
    // Where the kind's objects come in the report's object part (lower
    // first); below 0 the report leaves them out.
    int reportOrder = -1;
    // Writes the object's rows into `rows`; 1 when the object counts as
    // reported (the numbering of the kind's next object goes on from it).
    int (*reportRows)(const CDrawObj &object, specreport::ObjectRows &rows) = nullptr;
    // Where the object stands against the table of a list form (0 none,
    // 1 below, 2 above, 3 inside the frame at the table's end).
    int (*tablePosition)(const CDrawObj &object) = nullptr;

    bool takes(PropertyId id) const;
};

// The kinds this process knows. Filled once at start-up (the engine does it
// before its first form), then only read.
class ObjectKindRegistry {
public:
    static ObjectKindRegistry &Instance();

    // Adds a kind; a second kind for the same print type replaces the first.
    void Add(ObjectKindDescriptor kind);
    const ObjectKindDescriptor *Find(int printType) const;
    const ObjectKindDescriptor *Find(const CDrawObj *object) const;
    const ObjectKindDescriptor *FindSection(formfile::Section section) const;
    const std::vector<ObjectKindDescriptor> &All() const { return m_kinds; }
    // The kinds whose `order` field is 0 or more, lowest first (kinds of one
    // order as they were added).
    std::vector<const ObjectKindDescriptor *> InOrder(int ObjectKindDescriptor::*order) const;

private:
    std::vector<ObjectKindDescriptor> m_kinds;
};
