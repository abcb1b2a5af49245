#pragma once
// The designer's arrangement operations on a form's selection: snapping of
// points and moving rectangles (to the grid pitch, the canvas's grid lines
// and the edges around them), alignment and distribution, and the property
// commands with the queries that enable and check them. An arranger is made
// for one operation over the editor of the open form; the view hands it its
// grid state. Kinds placed by their own geometry (grids, tables, cross
// tables) take part through the kindSlots they register here.

#include "engine/edit/snapsettings.h"
#include "engine/model/propaccess.h"
#include "platform/wintypes.h"

#include <utility>
#include <vector>

class CDrawObj;
class CFont;
class FormDocument;
class FormEditor;

// The designer's format queries of a kind's query slot; `value` is the fold
// mode asked for (kFoldMode) and unused otherwise.
namespace FormatQuery {
constexpr int kHAlign = 0;         // 0 left, 1 centre, 2 right
constexpr int kVAlign = 1;         // the check code: 2 top, 0 middle, 1 bottom
constexpr int kStyle = 2;          // style bits; 255 no answer
constexpr int kFoldMode = 3;
constexpr int kCanFill = 4;        // 1 the fill colour applies
constexpr int kCanColourText = 5;
} // namespace FormatQuery

// What a kind placed by its own geometry brings to arrangement: its
// placement against a reference by a code of ComputeLabelRect (records under
// the open step, 1 when it moved) and its answer to a format query (-1 when
// the query does not apply). Either may be null.
struct ArrangeSlots {
    int (*align)(CDrawObj &object, const RECT &reference, int code) = nullptr;
    int (*formatQuery)(const CDrawObj &object, int query, int value) = nullptr;
};
// A kind's kindSlots by print type (registered once at start); null when none.
void SetArrangeSlots(int printType, const ArrangeSlots &kindSlots);
const ArrangeSlots *FindArrangeSlots(int printType);

class FormArranger {
public:
    FormArranger(FormDocument &doc, FormEditor &editor, const SnapSettings *snap = nullptr);

    // ---- snapping; points in form units. Shift comes from the view's modifiers.
    // The grid pitch in snap mode 1, else the objects (resize flag 1).
    POINT SnapPoint(POINT point);
    POINT SnapToPitch(POINT point) const;
    // The line lists with the direction flags of the reference point.
    POINT SnapPointToGrid(POINT point, POINT reference) const;
    // resize 0: a point of a new object; 1: the first selected object is resized.
    POINT SnapPointToObjects(POINT point, int resize);
    // The moving rectangle offset onto nearby edges; axisLock 1 keeps x, 2 y.
    RECT SnapMovingRect(const RECT &rect, int axisLock, const CDrawObj *moving);
    // Each edge on a grid line, no edge pair collapsed.
    RECT FitRectToGrid(const RECT &rect) const;
    // The ladder group boundary (form units) nearest to `coordinate` when
    // nearer than *distance (then updated); headers (footer 0) or footers.
    int NearestGroupBoundary(int footer, int best, int *distance, int coordinate) const;
    // Command 32940: the selection's shapes, texts, images, barcodes, grids,
    // charts and stamps fitted to the grid in one step; 1 when any moved.
    int FitSelectionToGrid();

    // ---- alignment and distribution
    struct AlignTargets {
        std::vector<CDrawObj *> objects;           // not grouped, not hidden
        std::vector<std::pair<int, RECT>> groups;  // slot, bounding rectangle
        RECT reference{};
        bool found = false;
    };
    AlignTargets CollectAlignTargets() const;
    // Commands 4301-4309 (codes 1-9); 1 when anything moved.
    int AlignSelection(int code);
    // Commands 4312, 4313 (codes 14, 15) against the page rectangle.
    int CentreOnPage(const RECT &page, int code);
    // Commands 4310 (direction 10), 4311 (11); modes 0-3, length 0 computes.
    int DistributeSelection(int direction, int mode, int length);
    // One object placed against the reference, recorded under the open step.
    int AlignObject(CDrawObj *object, const RECT &reference, int code);
    // A request to one object; openStep makes it a step of its own.
    int ApplyToObject(CDrawObj *object, const PROPVALUE &request, int openStep);
    // The alignment command ids the selection refuses (all for a page number
    // placed by the table, the horizontal ones for a grid tied beside a
    // table, the vertical ones for objects placed by the table).
    std::vector<int> UpdateAlignCommand() const;
    bool CanAlignForCommand(int id) const;

    // ---- selection property commands; each is one step, none when nothing changed
    int SetSelectionLineType(int type);
    int SetSelectionLineWidth(int width);
    int SetSelectionFillColor(COLORREF colour);
    int SetSelectionTextColor(COLORREF colour);
    int SetSelectionFrameColor(COLORREF colour);
    int SetSelectionAlignment(int align);
    int SetSelectionFontStyle(int bit);
    int SetSelectionFoldMode(int mode);
    int SetSelectionFont(CFont *font);
    // Check codes 2 top, 0 middle, 1 bottom.
    int SetSelectionVerticalPosition(int check);
    int ToggleSelectionFrame(int state);
    // -1 nothing selected (or no answer), 99 several, else the value.
    int GetSelectionAlignment() const;
    int GetSelectionVerticalPosition() const;
    // 255 nothing or no answer, 0 several, else the style bits.
    int GetSelectionFontStyle() const;
    int GetSelectionFoldMode(int mode) const;
    bool CanFillSelection() const;
    bool CanColorSelectionText() const;
    bool CanColorSelectionFrame() const;
    // -1 no answer, 0 or 1 the frame, 255 several that differ from 0 and 1.
    int GetSelectionFrameState() const;

    // ---- fitting to what lies around (fitplacement.h)
    // Every selected line, rectangle, static text and text field fitted to
    // the ruled lines around it (FitToRuledLines; a straight line keeps its
    // direction and only its ends move) in one step; 1 when any moved.
    int FitSelectionToRuledLines();

private:
    // The request to every selected object in one step (ApplyPropertyToSelection).
    int applyToSelection(PROPVALUE request);
    bool shiftHeld() const;
    void repaintAll() const;

    FormDocument &m_doc;
    FormEditor &m_editor;
    const SnapSettings &m_snap;
};
