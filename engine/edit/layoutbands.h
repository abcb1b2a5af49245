#pragma once
// The designer's operations on the layout values the rulers show as
// markers: sticker labels, ladder boundaries and group bands, cross-tab
// boundaries and the page range of several pages per sheet (0.01 mm, y up),
// with the objects of the bands they bound, and the ladder group bands the
// group dialog inserts and removes. Every change follows the editor's undo
// step protocol. A LayoutBands is made for the call on the engine's editor
// and document: LayoutBands(engine.Editor(), engine.m_doc).
//
// Ruler codes: 101/102 a label's left and right edge (the page range on a
// normal form printed several pages per sheet), 111/112 its top and bottom,
// 201/202 the ladder's edges, 211-216 the ladder boundaries (report header,
// header, data, detail bottom, footer, report footer), 302/303 the cross-tab
// values, 501+k/601+k group k's header and footer position.

#include "engine/model/formrecords.h"
#include "platform/wintypes.h"

#include <QString>

#include <vector>

class CFDC;
class FormDocument;
class FormEditor;
struct NewFormRecord;

class LayoutBands {
public:
    LayoutBands(FormEditor &editor, FormDocument &doc) : m_editor(editor), m_doc(doc) {}

    // The canvas snaps to its grid: a dragged data boundary keeps its place
    // instead of taking whole detail rows.
    void SetGridSnapping(bool on) { m_gridSnapping = on; }

    // A released marker (apply 1): the value is set and the objects of the
    // bands it bounds move along, one undo step (kind 13 for the values).
    // Apply 0 only moves the objects. With kModCtrl in keyFlags no object
    // moves. The value as taken (213, 214 and 215 may adjust it); -1 for
    // 211-213 and the group codes when applied.
    int ApplyRulerValue(int code, int value, int apply, int keyFlags = 0);
    // The group positions that follow a moved boundary (shift in 0.01 mm).
    void ShiftGroupBands(int code, int shift);
    // A new grid origin moved every object by dy (0.1 mm): on a ladder form
    // the boundaries 211-215 and every group's header and footer follow by
    // dy x 10, recorded under the open step (the report-footer height stays).
    void ShiftLadderBoundaries(int dy);
    // The ladder band code at a page point (0.01 mm): 5 while a data page
    // is shown, else the band rule of the ladder layout.
    int HitTestLadderBand(long long x, long long y, bool dataPage = false) const;
    // Repaints the boundary strips of a ladder form.
    void InvalidateLadderBoundaries();
    // The label grid of a sticker sheet on the designer's page.
    void DrawLabelGrid(CFDC *device) const;
    // The layout of a new form: mode 0 normal, 1 sticker, 2 ladder, 4 cross tab.
    void SetLayoutFromWizard(const NewFormRecord &record, int mode);
    // Each group's header and footer position, in list order.
    void CopyGroupBoundaries(std::vector<int> &headers, std::vector<int> &footers) const;
    // The run's offsets that place a stored rectangle on the page shown.
    struct ScreenOffsets {
        int tableEnd = 0;       // display type 1 (0.1 mm)
        int tableStart = 0;     // display type 2
        int horizontal1 = 0;
        int horizontal2 = 0;
        int printState = 0;
        int currentPage = 1;
        int pagePitch = 0;
    };
    void ToScreenRect(RECT *rect, int displayType, int horizontalMode, int width,
                      const ScreenOffsets &offsets) const;
    // The ladder group dialog's result: mode 1 inserts a group band pair at
    // `index`, -1 removes group `index` (its band objects deleted through
    // the Delete path), any other only copies the break settings; one undo
    // step whose kind-19 entry restores the group list. 1 when applied, 0
    // when refused.
    int EditLadderGroups(const std::vector<CRaderGroup> &groups, int mode, int index);
    static QString NoRoomForGroupMessage();

    // The undo of kind 19 (the editor's UndoEntry) and the end of a history.
    static void RestoreLadderGroups(FormDocument &doc);
    static void ForgetLadderSnapshots(const FormDocument &doc);

private:
    int rulerValue(int code, int value, int apply, int keyFlags, int step);
    void moveBandObjects(int moveClass, int dx, int dy);

    FormEditor &m_editor;
    FormDocument &m_doc;
    bool m_gridSnapping = false;
};
