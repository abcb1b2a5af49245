#pragma once
// FormEditor: the designer's operations on one form document: the object
// list and the selection, property requests on the selection, object-level
// undo records and the undo of a step. It works on the document and reaches
// the rest of the engine through EditHost; the engine holds one and hands it
// out as Editor().
//
// Implementation files by group: formeditor.cpp (construction, resets),
// formeditor_objects.cpp (object list, selection, geometry services),
// formeditor_undo.cpp (property requests, undo records, undo of a step, data
// settings that follow a renamed tag), and the editing core's groups:
// formeditor_select.cpp (hit tests, selection), formeditor_move.cpp (tables,
// moving and scaling), formeditor_order.cpp (z-order, groups), formeditor_locks.cpp
// (selection and kind locks), formeditor_tiles.cpp (tile mode).

#include "engine/edit/editstate.h"
#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CDrawObj;
class CTyleObject;
class EditHost;
class FormDocument;
class UndoAsker;
struct FontMeasure;
class ViewUndoRecorder;
class TextDevice;
struct CrossSettings;
struct DBFIELD;
struct GRIDDEFAULT;
struct TBLDEFINE;
struct SUBSIDI;


class FormEditor {
public:
    FormEditor(FormDocument &doc, EditHost &host);
    ~FormEditor();
    FormEditor(const FormEditor &) = delete;
    FormEditor &operator=(const FormEditor &) = delete;

    EditState &State() { return m_state; }
    const EditState &State() const { return m_state; }
    const std::vector<CDrawObj *> &Selection() const { return m_state.m_selection; }

    // ---- resets
    // Forgets the selection and deletes the objects kept for undo (the form's
    // objects are about to be deleted).
    void ForgetFormObjects();
    // Deletes the objects of the side lists (the designer's copies).
    void DeleteListedObjects();

    // ---- objects
    // Appends a new object, selects it and records its creation in a new step.
    void AddObject(CDrawObj *object);
    // Takes an object out of the object list and the selection without deleting
    // it; its former index from the bottom, or -1.
    int RemoveObject(CDrawObj *object);
    // Puts an object back at an index counted from the bottom (the end when past it).
    void RestoreZOrder(int index, CDrawObj *object);
    // Replaces (add 0) or extends (add 1) the selection; null with add 0 clears it.
    void Select(CDrawObj *object, int add);
    int IsSelected(const CDrawObj *object) const;
    void RemoveFromSelection(CDrawObj *object);
    // Repaints the screen area of one object (no redraw by itself).
    void InvalidateObject(CDrawObj *object);
    // Writes the object's editor rectangle back into its print record after a
    // move or resize, by print type; 1 when the layout must be prepared again.
    int RedrawObject(CDrawObj *object);
    // A table handle of a grid, table or cross table was dragged: a column
    // boundary's widths follow (ApplyColumnDrag) and the layout is prepared again.
    void OnTableHandleMoved(CDrawObj *object, int handle);
    // A column boundary handle's drag into the object's widths, under the
    // open step; 1 when a width changed.
    int ApplyColumnDrag(CDrawObj *object, int handle);

    // ---- the chart kind command (formeditor_charts.cpp)
    // Shows the user the chart's picture (0-20) and stock variant (0-3) and
    // takes the new ones; false on Cancel.
    using ChartKindChooser = std::function<bool(int &choice, int &variant)>;
    // One selected chart takes the chosen kind and 3-D type and what the
    // kind needs, under a new step that is also the dialog's (the sheet
    // opened next joins it). 1 when chosen; 0 for another selection or Cancel.
    int ChooseChartKind(const ChartKindChooser &choose);
    // The series a stock chart of the variant starts with.
    static std::vector<SUBSIDI> StockSeriesPreset(int variant);
    // The select tool's press (state 1: an area) or double click (2: a
    // column) on a table, grid or cross table at `point`: the object picks
    // what lies there. A free line only repaints; other kinds ignore it.
    void SetCellEditState(CDrawObj *object, int state, POINT point);
    // Form units to view pixels and back, in place.
    void LogicalToDevicePoint(POINT *point) const;
    void DeviceToLogicalRect(RECT *rect) const;
    // Rubber-band and shape hits: an object not drawn on the page shown never
    // intersects; else its shape decides (CDrawObj::IntersectsRect).
    bool IntersectsOnPage(const CDrawObj *object, const RECT &rect, bool whole) const;

    // ---- property requests and undo
    // Opens a step and hands the request to every selected object; 1 when any
    // object changed (a step that changed nothing is given back).
    int ApplyPropertyToSelection(PROPVALUE *request);
    // Hands one request to one object by its print type.
    int ApplyPropertyToObject(CDrawObj *object, const PROPVALUE &request);
    // Records an object-level change (1 created, 2 deleted, 3 moved, 4 resized,
    // 5 resized by handle 9, 12 z-order) through the object's own recorder.
    // Code 2 takes a removed object into the deleted-objects list (owned).
    void RecordObjectChange(CDrawObj *object, int code, int value);
    // Undoes one entry of the undo list.
    void UndoEntry(int step, int kind, int value, CDrawObj *object);
    // Undoes every entry of the newest step; the number of entries undone.
    // A dialog marker asks the asker its question: No stops the walk with
    // the marker and the rest of the step left in place (no asker: markers
    // are passed silently). Entries of the view's settings are popped by the
    // view's recorder when one is given, else by the editor's copy of it.
    int UndoLastStep(UndoAsker *asker = nullptr, ViewUndoRecorder *viewRecorder = nullptr);
    // Empties this form's undo list and every recorder of this form.
    void ClearUndoHistory();
    // The data settings follow a renamed tag, with undo records in the
    // caller's step: the distributor header, the fixed-cell lines, and the
    // binding lists read from them; a cleared image tag is unbound.
    void ApplyDataObjectSetting(const QString &oldTag, const QString &newTag, int step);
    void ApplyDataObjectLines(const QString &oldTag, const QString &newTag, int step);
    void ReleaseImageReference(const QString &oldName, int step);

    // ---- editing core: selection, hit tests, moving, z-order, groups, locks,
    // tiles and the Undo command (the designer's select tool and commands)
    static constexpr int kDrawShapeSelect = 1;
    static constexpr int kDrawShapeFreeLine = 7;
    static constexpr int kDrawShapeTable = 14;
    static constexpr int kDrawShapeCrossTable = 16;
    // A press for the drawing tool of `drawShape`: false when no form is open,
    // or when a second table is refused (message, the tool returns to the
    // selection); a cross table's point is lowered by 2 units.
    bool ToolMouseDown(int &drawShape, POINT &point);
    // The topmost selectable object at a form point (tile mode: the tile).
    CDrawObj *HitTest(POINT point);
    // Ctrl+click: the next selectable object below the first selected one at
    // the point, from the top again after the bottom one.
    CDrawObj *HitTestBelow(POINT point);
    // Takes a selected object out of the selection and repaints its area.
    void Deselect(CDrawObj *object);
    // Selects every object that is not in the lock list.
    void SelectAll();
    // Tab / Shift+Tab: the single selection moves on in drawing order, wrapping.
    void SelectNextObject(int backwards);
    // Rubber band: a rectangle in view pixels; add 1 keeps the selection.
    void SelectInRect(const RECT &deviceRect, int add);
    // 1 its kind is locked, 2 it is in the lock list, 0 selectable.
    int IsObjectHidden(const CDrawObj *object) const;
    // The mouse capture of the canvas (a drag keeps receiving moves).
    void CaptureMouse();
    bool HasMouseCapture() const;
    // Clears the table link of every object outside the selection and
    // recomputes the selection frame.
    void RefreshSelectionFrame();
    const CZoomRect &SelectionFrame() const { return m_state.m_selectionFrame; }
    // The placeholder captions of a new table's columns: "1" to "n".
    static QStringList TableCaptions(int columns);
    // A new table (built by the caller) at the bottom, recorded in a new step.
    void AddTable(CDrawObj *table);
    // A new table with its corner at the point, added and selected in a step
    // of its own (or the open dialog's): one column per title (none: the
    // four standard columns). Null while the form has a table.
    CDrawObj *CreateTable(POINT point, const QStringList &titles = {});
    // A new cross table (built by the caller) on top in slot 0 (main) or 1
    // (sub), recorded under the caller's step.
    void AddCrossTable(CDrawObj *crossTable, int slot);
    // Records every selected object's rectangle (code 3 move, 4 resize) under
    // the open step, before a drag changes it.
    void RecordSelectionChange(int code);
    // Moves every selected object, recorded under the caller's step (a held
    // arrow key makes one step for the whole repeat).
    void MoveSelectionBy(int dx, int dy);
    // Scales the selection about the frame's left-top corner towards the
    // dragged corner; grids keep their size.
    void ScaleSelection(POINT corner, const RECT &frame);
    // Z-order of the first selected object (tile mode: of the selected tile).
    void BringToFront();
    void SendToBack();
    void BringForward();
    void SendBackward();
    // Groups: slot -1 takes the first free one; 1 when a group was made.
    int GroupSelection(int slot);
    void UngroupSelection();
    void RecountGroups();
    int GroupOf(const CDrawObj *object) const;
    // Selects (1) or deselects (0) the other members of the object's group;
    // 1 when members were added.
    int SelectGroupMembers(CDrawObj *object, int select);
    // Alt+click: everything inside the box of the selection and the object.
    int SelectRange(CDrawObj *clicked);
    // The frames of the groups, recomputed from their members: the view
    // draws them dotted in kGroupFrameColour over the page while object
    // frames are shown (an overlay, never XOR on the window).
    static constexpr COLORREF kGroupFrameColour = 0x777777;
    std::vector<RECT> GroupFrames();
    // Selection lock: the lock list becomes / takes in the selection, or is
    // emptied. The commands ask for the password first (the designer's
    // commands 32800, 32792 and 32793); 1 when the locks changed.
    void LockSelection();
    void AddSelectionToLock();
    void UnlockAll();
    int LockSelectionCommand();
    int AddSelectionToLockCommand();
    int UnlockAllCommand();
    // Whether a typed text is the form's selection-lock password.
    bool CheckSelectLockPassword(const QString &typed) const;
    // The six kind locks (KindLock order); setting them is one undo step.
    std::array<int, kKindLockCount> KindLocks() const { return m_state.m_kindLocks; }
    int SetKindLocks(const std::array<int, kKindLockCount> &locks);
    // Tile mode.
    int SetTileEditMode(int on);
    int AddTile(POINT point);
    std::unique_ptr<CTyleObject> RemoveTile(int order);
    void HitTestTile(POINT point);
    int CollectTileObjects();
    // The Undo command: nothing while the free-line tool draws; after the
    // step the selection frame is refreshed and the view repainted.
    int UndoCommand(int drawShape, UndoAsker *asker, ViewUndoRecorder *viewRecorder = nullptr);
    // Whether the Undo command is enabled: the history is not empty.
    bool CanUndo() const;
    // ---- creation, copy and paste, duplicate, delete, insert-and-push
    // (formeditor_tags.cpp, formeditor_create.cpp, formeditor_clipboard.cpp,
    // formeditor_insertpush.cpp). keyFlags: DragModifier bits held by the user.
    // The display-page code a new object gets (no shown data).
    int DefaultDisplayPage() const;
    // Replaces `tag` (the base) by the base numbered one above the highest
    // number used after it (mode 0 always, mode 1 only when some is used).
    int MakeUniqueTag(const CDrawObj *object, QString &tag, int mode) const;
    // The index of the first form font of that height and face, or -1.
    int FindFontByFace(int height, const QString &face) const;
    // Binds a copy's tag beside the old tag in the distributor header.
    void BindCopiedTag(const QString &oldTag, const QString &newTag);
    // Removes a tag from the distributor header and the database fields, and
    // from the fixed-cell lines, with undo records in the caller's step.
    void UnbindTag(const QString &tag, int step);
    void UnbindTagFromCells(const QString &tag, int step);
    // Makes, adds and selects an object of kind 3-19 at the point (form units);
    // kinds 7, 17 and 18 make nothing. Always 1.
    int CreateObjectOfShape(int kind, POINT point);
    // The default grid record of a new form (the template of grids the
    // automatic layout makes): five columns of width 10, its fonts the
    // engine's default font.
    void InitGridDefinition(GRIDDEFAULT &definition) const;
    // The definitions of a new table (four columns) and a new cross table
    // (one fixed and one data column) with their corners at the point; -1.
    int InitTableDefinition(TBLDEFINE &definition, int x, int y) const;
    void InitCrossTableDefinition(CrossSettings &definition, int x, int y) const;
    // Command 133: a rectangle of line width 4 around the selection, one step.
    void AddGroupFrame();
    // What the view does at a tool's button release, after ToolMouseUp.
    struct ToolRelease {
        bool runToolRelease = false;   // the tool's own release handler runs
        bool openPropertySheet = false;
        bool updateFrame = false;      // group rectangles and the frame's toolbars
    };
    ToolRelease ToolMouseUp(int keyFlags, POINT point);
    // Command 57634: the selection's copies into the internal clipboard.
    void CopySelection();
    // The form font matching the copied object's first noted font (0 when none).
    int FindCopiedFont(int index, CDrawObj *object);
    // Command 57637: pastes the internal clipboard; (0, 0) cascades by (40, -40).
    void PasteObjects(int x, int y, int keyFlags = 0);
    // Command 32948 after CopySelection: count copies per object in one step;
    // mode 1 whole extent, 2 largest size; direction 0 down, 1 right.
    void DuplicateSelection(int mode, int count, int direction, int spacing, int link,
                            int keyFlags = 0);
    // Command 57632.
    void DeleteSelection();
    // Command 32864: the clipboard's text as static texts from the point;
    // cell width in Excel column units, row height in points. 1 when made.
    int PasteClipboardText(int x, int y, const QString &text, int cellWidth = 8,
                           int rowHeight = 14);
    // Shift insertion: 0 none, 2 on a vertical edge, 3 on a horizontal edge,
    // 10 or 20 no edge; mode 0 drop, 1 move, 2 paste.
    int ProbeInsertEdge(int mode, CDrawObj **edge, POINT point, int keyFlags);
    // Pushes the chain behind the insertion line; modeCode -1 move, -2 move
    // through free space, -3 paste, n >= 1 drop of n fields of `size`.
    POINT InsertAndPush(int modeCode, POINT point, int direction, SIZE *size, CDrawObj *edge);

    // ---- ribbon queries (the designer's line and font combos, context tabs)
    // formeditor_ribbon.cpp. The selection's line type (width 0) or line
    // width (1) as the ribbon shows it; -1 when it does not apply. `enabled`
    // says whether the combo's command is on.
    int SelectionLineValue(int width, bool *enabled) const;
    // The font the font combos show for the selection, or null.
    CFont *SelectionFont() const;
    // -1 with nothing selected; else the first selected object's print type,
    // `flag` 0 when that type is 3 to 8 and every selected object has it.
    int GetSelectionType(int *flag) const;

    // ---- drawing tools (formeditor_tools.cpp): the free line the tool builds
    // A free line of one point at `point` on the page being edited, added in
    // a step of its own and selected alone; null when no kind makes one.
    CDrawObj *StartFreeLine(POINT point);
    // Appends the tool's next point; false when the line is full or repeats it.
    bool AddFreeLinePoint(CDrawObj *line, POINT point);
    // The double-click's end: a line of more than two points loses its last
    // (the point the pointer was pulling); 1 when one was dropped.
    int DropLastFreeLinePoint(CDrawObj *line);
    // The current tool (DrawShape) and the keep-creating toggle (command 139).
    void SetDrawShape(int shape) { m_state.m_nDrawShape = shape; }
    void SetKeepTool(int keep) { m_state.m_bKeepTool = keep ? 1 : 0; }
    // The ladder parts the canvas draws (0 all, 1 headers, 2 detail); other
    // values show all.
    void SetLadderDisplayPart(int part)
    {
        m_state.m_nLadderDisplayPart = part == 1 || part == 2 ? part : 0;
    }
    // The order numbers drawn over the objects (32789, 32790; any flag but 0
    // shows them) and the object frames (32861): display state only.
    void ShowDrawingOrder(int flag);
    bool DrawingOrderShown() const { return m_state.m_bShowDrawingOrder != 0; }
    void SetObjectFrameDisplay(int on);
    bool ObjectFramesShown() const { return m_state.m_bObjectFrame != 0; }
    // The form's move lock (6001; any value but 0 locks): no object moves by
    // drag or key while it is on, and switching it on makes the selection
    // tool current. It is saved with the form; the caller marks the
    // document modified.
    void SetMoveLock(int on);
    bool MoveLocked() const;
    // The select tool's press notes every selected object's rectangle and
    // the selection's bounds: drags, undo records and the Shift insertion
    // measure from there.
    void BeginSelectionDrag();
    // Every selected object at its noted rectangle offset by (dx, dy).
    void MoveSelectionFromDragStart(int dx, int dy);
    // The selection frame's grip: the frame stays while the grip follows the
    // pointer; the end scales the selection to the grip with its records
    // under the caller's step (1 when anything changed).
    void BeginFrameScale();
    void DragFrameGrip(POINT point);
    int EndFrameScale();
    bool FrameScaling() const { return m_state.m_selectionFrame.m_bLocked != 0; }
    // A Shift-move's release at `point`: the moved selection is inserted into
    // the row or column it was dropped on (insert-and-push); every record
    // joins the drag's open step, which must be the newest. 1 when it did.
    int InsertMovedSelection(POINT point, int keyFlags);

    // ---- in-place text editing (formeditor_inplace.cpp)
    // The page the canvas shows: its number and whether it is the last one.
    struct InPlacePage {
        int number = 1;
        bool last = false;
    };
    // What the canvas's edit box edits for the single selected object.
    struct InPlaceEditTarget {
        CDrawObj *object = nullptr;
        int printType = 0;
        RECT rect{};          // form units, normalised
        QString text;
        int align = 0;        // 0 left, 1 centre, 2 right
        int maxLength = 0;    // characters the box takes
        bool multiLine = false;
        bool wrap = false;
        CFont *font = nullptr;
        bool readOnly = false;  // a text field's data text: shown, never stored
    };
    // A tag typed into the box: the checks in the order the user hears of them.
    enum class InPlaceTagCheck { Ok, Empty, Duplicate, Forbidden };
    // Statics take 4096 characters; a tag typed in the box 30; a cell 512.
    static constexpr int kInPlaceStaticLimit = 4096;
    static constexpr int kInPlaceTagLimit = 30;
    static constexpr int kInPlaceCellLimit = 512;
    // The single selected static (its text) or text field (its tag); with a
    // direction (1 forward, -1 back) the next one of its kind shown on `page`
    // becomes the selection first. A selected table (grid, cross table) edits
    // the cell under the last press instead, and steps from cell to cell.
    // The object's font, null when nothing is edited.
    CFont *InPlaceEditInfo(InPlaceEditTarget *target, int direction, const InPlacePage &page);
    // Tab and Return in the box: the next (direction 1) or previous object of
    // the same print type shown on `page` becomes the only selection; 1 when
    // one was found.
    int SelectNextSameKind(CDrawObj *current, int direction, const InPlacePage &page);
    // 1 when another object or data object already uses the tag.
    int IsTagUsedByOther(const CDrawObj *object, const QString &tag) const;
    static InPlaceTagCheck CheckInPlaceTag(const QString &tag, bool usedByOther);
    static QString InPlaceTagMessage(InPlaceTagCheck check);
    // The box's text into the selection (property 22), one undo step; 1 when
    // anything changed. A multi-line box's breaks are stored as "\n". The
    // cells of one table edited in a row share one step.
    int ApplyInPlaceText(const QString &text, bool multiLine);

    // ---- bindings that name table columns ("@T@(n)", 1-based)
    // The distributor header's and the database field list's references
    // follow an insert of `count` columns at `position` (0-based) or the
    // delete of `column`; recorded under the open step.
    void RenumberBindingsForInsert(int position, int count);
    void RenumberBindingsForDelete(int column);
    // The sub cross table's CSV: its details start after `lines` leading
    // lines; recorded under the open step.
    void SetSubCsvLeadingLines(int lines);
    void RenumberBindingsForMove(int from, int to);
    // The same for the grid of `tag`: its "tag(n)" items, and its cells bound
    // by the data-record lines ("r:c:[set.]tag(column:row)"); a line of a
    // deleted column goes.
    void RenumberGridBindingsForInsert(const QString &tag, int position, int count);
    void RenumberGridBindingsForDelete(const QString &tag, int column);
    // Every selected grid, table and cross table is laid out again before the
    // next drawing (an area's detail font changed in a property sheet).
    void FlagSelectedGrids();
    // Replaces the database field list, keeping the old one for undo.
    void ListDbFields(const std::vector<DBFIELD> &fields);
    // The renumbering of one distribution text (lines "\r\n", items "/").
    static QString RenumberTableReferences(const QString &text, bool insert, int position,
                                           int count);

    // ---- table column commands on every selected table, one step each
    // (columns 0-based; width -1 the default). 1 when a table changed.
    // Insert and delete also work on the selected grids.
    int InsertTableColumns(int count, int position, int width = -1);
    int DeleteTableColumn(int column);
    int MoveTableColumn(int from, int to);
    int InsertTableTitleColumns(int count, int position);
    int DeleteTableTitleColumn(int column);
    int FitTableColumnWidths(bool all);
    // A grid whose frame was dragged wider than its columns by more than
    // 150 gets one column at its end, a step of its own; 1 when it did.
    int WidenGrid(CDrawObj *object);
    // Of the first selected table: its detail (area 1) or title (0) column
    // count; of the first selected grid its column count; 0 without one.
    int SelectedTableColumnCount(int area) const;
    // Command 32856 in one step: every selected static text fitted to its
    // text, every text field to its longest sample text, and the table's
    // columns (the picked one, or all) when it is the only object selected.
    // 1 when anything changed; the form and its data are then prepared again.
    int FitSelectionToText(TextDevice &device);
    // Its rule: with nothing selected, any open form; else a static text or
    // text field selected, or the table alone with no picked column or one
    // of draw type 0.
    bool CanFitSelectionToText() const;

    // ---- tag and font bookkeeping (formeditor_tags.cpp)
    // IsTagUsedByOther (above) with the data-object place to skip (-1 none)
    // and whether data objects count at all.
    int IsTagUsedByOther(const CDrawObj *object, const QString &tag, int skip, int flag) const;
    // 0 when a text field of the detail band (2) other than the object, or a
    // data object, has the tag; else 1 (the text page then clears its
    // accumulation target with UnknownAccumulationMessage()).
    int IsUnknownAccumulationTag(const CDrawObj *object, const QString &tag) const;
    static QString UnknownAccumulationMessage();
    // The first image, stamp, text field, barcode, grid or chart with
    // exactly that tag; "@C@" names the main cross table. Null when none.
    CDrawObj *FindObjectByTag(const QString &text) const;
    // The tag search: "@T@(n)" highlights table column n over the table's
    // height (a column past the last empties the highlight); any other text,
    // cut at "(", selects the object FindObjectByTag finds. The selection is
    // emptied first.
    void SelectByTag(const QString &text);
    // Font `index` was changed from `former` ("face height"): the grids,
    // tables and cross tables that use it in a changed way are laid out
    // again. 1 when any was.
    int MarkFontUsers(int index, const QString &former);
    // Font `index` left the font table: the font numbers above it are
    // lowered under the current step (grids on their own recorder), so that
    // every number names the font it named before. 1 when any changed.
    int AdjustFontIndexesAfterDelete(int index);

    // ---- the font palette (formeditor_fonts.cpp). Fonts are named by the
    // text "face height" (height in 0.1 mm); the palette holds at most
    // FormDocument::kMaxFonts, the most a saved form may name.
    // A new form's palette: sixteen sizes of each non-empty face (at most
    // four), the first face's 11 pt first; the form then takes each face's
    // character set. Nothing is recorded.
    void CreateDefaultFonts(const QStringList &faces);
    static QStringList DefaultFontFaces();
    // The first of the first `count` palette fonts with the font's face and
    // height, or -1.
    int FindMatchingFont(const CFont *font, int count) const;
    // Whether an object uses a font: 0 no; 1 static, 2 text field, 3 barcode,
    // 4 grid cell or column, 5 grid title, 6 table or cross-table cells,
    // 7 their titles, 8 a table's bottom row, 9 page number, 10 chart.
    static constexpr int kFontUsePageNumber = 9;
    static constexpr int kFontUseChart = 10;
    int ObjectFontUse(const CDrawObj *object, const CFont *font) const;
    // The first object's answer over the object list, bottom first.
    int FindFontUse(const CFont *font) const;
    // The message that refuses to delete a font in use, empty for 0.
    static QString FontUseMessage(int use);
    static QString PaletteFullMessage();
    // The canvas caption: a property 0-8 shows that property of every
    // object in place of its content (label option 5); any other value
    // shows the content again. The drawers read it at the next paint.
    void SetCaptionDisplay(int property);
    static QString FontRegisteredMessage();
    // A palette font's size in points (its height less its leading).
    int PaletteFontPoints(int index) const;
    // "face height" of a font; empty for none.
    static QString FontLabel(const CFont *font);
    // A palette font made from the dialog's face and height (0.1 mm): the
    // form's character-set and size-orientation settings apply. Recorded
    // (kind 17) under the open step; its number, -1 when the palette is full.
    int AddPaletteFont(const QString &face, int height, const FontMeasure &measure);
    // A copy of font `index` at another height (its styles kept); -1 full.
    int AddPaletteFontCopy(int index, int height);
    // Font `index` takes another face and height in place (kind 18), so that
    // every object using it follows; its grids, tables and cross tables are
    // measured again. 1 changed.
    int ChangePaletteFont(int index, const QString &face, int height, const FontMeasure &measure);
    // Deletes font `index` when no object uses it (kind 17, the numbers
    // above it lowered). The use code that refused it, 0 when deleted, -1
    // for no such font.
    int DeletePaletteFont(int index);
    // The undo snapshot of the palette: 17 its font list, 18 its fonts'
    // descriptions; opens a step unless one is open.
    static constexpr int kUndoFontList = 17;
    static constexpr int kUndoFontDescriptions = 18;
    void RecordFontPaletteUndo(int kind);

    // ---- static-to-text conversion (formeditor_convert.cpp)
    // Whether the selection holds a static text or a rectangle.
    bool CanConvertStaticsToText() const;
    // Selected statics and rectangles become text fields; the history and
    // the selection are emptied. The number converted.
    int ConvertStaticsToText();
    static QString ConvertQuestion();

    // ---- designer queries (formeditor_inplace.cpp)
    // 3, 5, 6, 8 for the control-form types 1-4, else the layout mode.
    int GetContextCode() const;
    // The display-page code of a new object while test data are shown on
    // `page`: 3 last page, 1 pages 2 on, 0 first page with a table or main
    // cross table; 4 without one.
    int DefaultDisplayPage(const InPlacePage &page) const;
    // The source numbers (2-6) a grid or chart may take: the current one
    // first when above 1, then the free ones. The count written, -1 when
    // every number is taken.
    int ListFreeSourceNumbers(std::vector<int> &out, int current, const CDrawObj *object) const;
    // Grids and charts other than the object on a source above 1 (with
    // `stopAtFirst` 0 or 1).
    int CountSourceUsers(int stopAtFirst, const CDrawObj *object) const;
    // The value of the first entry of the column setting table with that
    // key, -1 when none.
    int LookupColumnSetting(std::int16_t key) const;
    std::vector<std::pair<std::int16_t, std::int16_t>> &ColumnSettings()
    {
        return m_columnSettings;
    }
    // What the canvas shows of a text field while test data are shown: the
    // engine answers with the field's text for a page (set by the engine).
    using ShownTextSource = std::function<QString(const CDrawObj &field, int page)>;
    void SetShownTextSource(ShownTextSource source) { m_shownText = std::move(source); }
    // A text field's data text shown in the box: at most 300 characters,
    // read-only (ending the box stores nothing).
    static constexpr int kInPlaceDataLimit = 300;

    // ---- data settings with undo (formeditor_bindings.cpp)
    // The three distributor values (undo kind 28) under `step`; 1 when any changed.
    int SetDistributorValues(const std::array<int, 3> &values, int step);
    // The distributor link value, recorded (kind 21) in a step of its own.
    void SetDistributorLink(int value);
    // The three rows of six CSV column values, position by position, one
    // kind-30 record per changed value; 1 when any changed.
    int SetCsvColumnValues(const std::array<std::array<std::int16_t, 6>, 3> &values, int step);
    // The file output's default cell sizes by the context code (9: a normal
    // form printed several pages per sheet).
    void SetDefaultOutputCells();
    // Every distributor setting, each changed one recorded under the
    // caller's step; a header of 100,000 characters or more is refused
    // (kDataTooLongMessage) while the rest is still set. 1 when any changed.
    struct DistributorSettings {
        int skipLines = 0;                       // "S"
        int titleRows = 0;                       // "Y"
        std::array<int, 4> breaks{-1, -1, -1, -1};
        std::array<int, 4> slides{-1, -1, -1, -1};
        QString text;                            // "P"
        QString header;
        int tableHeaderCr = 0;
        int tableCrSpool = 0;
        int stickerCountColumn = 0;
    };
    static constexpr int kMaxHeaderText = 100000;
    static QString DataTooLongMessage();
    DistributorSettings CurrentDistributorSettings() const;
    int SetDataRecordText(const DistributorSettings &settings, int step);
    // The fixed-cell text: `restore` is what undo gives back; 1 when changed.
    int SetDataRecordName(const QString &restore, const QString &text, int step);
    // The database field list with its kind-14 snapshot; `changed` is set
    // when it differed (or was already set).
    void ListDbFields(int &changed, int step, std::vector<DBFIELD> &fields);
    // The two database column lists (kind 22) and the field list.
    int SetDbColumnLists(int step, const std::array<int, 4> &first,
                         const std::array<int, 4> &second, std::vector<DBFIELD> &fields);
    // One fixed-cell binding: data set, column and row from 0, and the tag.
    struct CellBinding {
        int dataSet = 0;
        int column = 0;
        int row = 0;
        QString tag;
    };
    int AppendCellBindings(const std::vector<CellBinding> &list);
    int DropCellBindings(const std::vector<CellBinding> &list);
    // Mode 1 sets the listed tags' cells (and takes them out of the header),
    // any other mode removes them.
    int SetCellBindings(const std::vector<CellBinding> &list, int mode, int step);
    // Removes whole bindings from the header (mode 1) or the listed tags'
    // fixed cells (0); the step counter is set back so the next change
    // joins the same step.
    void UnbindTags(const QStringList &list, int mode, int step);
    // Every tag of the form: kind 1 single, 2 grid, 3 table ("@T@").
    struct TagInfo {
        int kind = 0;
        int columns = 0;
        int rows = 0;
        QString tag;
    };
    int ListTags(std::vector<TagInfo> &list) const;

private:
    std::vector<std::pair<std::int16_t, std::int16_t>> m_columnSettings;
    ShownTextSource m_shownText;
    // The database field list with `tag` removed (rename empty) or renamed;
    // recorded under the caller's step when the form reads a database.
    void followTagInDbFields(const QString &tag, const QString &renamed, int step,
                             bool openOwnStep);

private:
    // The engine settings a sub cross table changes, recorded under one undo
    // kind: the two-data-files flag, the sub table's data start column (999
    // none) and the main table's link under the sub table.
    static constexpr int kUndoSubCrossTable = 34;
    static constexpr int kNoDataStart = 999;
    // Delete of a sub cross table: its data settings back to one data file.
    void resetSubCrossTableData(int step);
    // Delete of a tile: out of the tile order, kept for undo.
    void deleteTile(CTyleObject *tile, int step);
    // Undo of a tile's delete: back at its place in the order.
    void restoreTile(CTyleObject *tile, int order);
    // After the view's recorder restored a setting: the paper applies again,
    // the data preprocessing needs the layout and the data again.
    void viewSettingRestored(int kind);
    bool tileOrderCommand(int command);
    // Moves an object of the list to an index from the bottom.
    void moveInList(CDrawObj *object, int index);
    // The four drawing-order commands: the first selected object goes to the
    // index `target` gives for its own (−1: no move), in one step. A table
    // asked to come forward is refused with the view's message.
    void reorderFirstSelected(int tileCommand, bool tableToFront,
                              const std::function<int(int index)> &target);
    // The last non-empty group slot plus one.
    int groupSlotsInUse() const;
    void addToSelection(CDrawObj *object);
    // Sets one data setting to its renamed text with an undo record, and
    // renames the tag in the binding lists.
    void renameInSetting(QString &setting, const QString &renamed, int undoKind, int step,
                         const QString &oldTag, const QString &newTag);
    void deleteOwned(std::vector<CDrawObj *> &objects);
    // Paste and duplicate: a copy of a clipboard object made for this form,
    // and its addition under the step one above `step`.
    std::unique_ptr<CDrawObj> pasteCopy(int index, CDrawObj &source, QString *oldTag);
    void addCopy(std::unique_ptr<CDrawObj> copy, int step, std::vector<CDrawObj *> &added);
    void selectAdded(const std::vector<CDrawObj *> &added);
    // The table tools: the object is built from a new definition and added
    // through AddTable / AddCrossTable.
    void createTable(POINT point);
    void createCrossTable(POINT point);

    FormDocument &m_doc;
    EditHost &m_host;
    EditState m_state;
    // The database field lists ListDbFields replaced, newest last.
    std::vector<std::vector<DBFIELD>> m_dbFieldSnapshots;
    // Palette snapshots of kinds 17 and 18, newest last.
    struct FontListSnapshot {
        std::vector<std::shared_ptr<CFont>> fonts;
        std::vector<int> leading;
    };
    struct FontDescSnapshot {
        std::vector<LOGFONT> fonts;
        std::vector<int> leading;
    };
    std::vector<FontListSnapshot> m_fontListSnapshots;
    std::vector<FontDescSnapshot> m_fontDescSnapshots;
    void restoreFontPalette(int kind);
    int appendPaletteFont(const LOGFONT &description, int leading);
    // In-place cell editing: where the select tool last pressed or double
    // clicked, the object whose cell is edited, and the step its texts share.
    POINT m_cellPoint{};
    CDrawObj *m_cellObject = nullptr;
    int m_cellStep = 0;
};
