#pragma once
// The designer's editing state of one form, kept beside the form document and
// apart from the state of a run: what is selected, the objects the editor
// keeps alive for undo and for its copies, the modes of the canvas and the
// recorders of the settings an undo writes back.

#include "engine/model/drawobj.h"
#include "engine/model/propaccess.h"
#include "engine/model/undo.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDrawObj;

// The view's settings that undo writes back (paper, sticker display area,
// file output, data preprocessing, snap grid): their recorder, and the view's
// copy of the paper that the paper dialog edits and an undo applies.
struct EditViewSettings {
    CUndoItem m_undo;                 // the view's own recorder
    QString m_strPaperName;
    int m_nPaperWidth = 0;            // 0.1 mm
    int m_nPaperHeight = 0;           // 0.1 mm
    std::int16_t m_nOrientation = 0;
};

// The object kinds the designer can make unselectable as a whole (the object
// lock dialog). Belongs to the open form, never written to its file.
enum class KindLock { Rect, Line, FreeLine, Static, Text, Other };
inline constexpr int kKindLockCount = 6;
// The font of a copied object, kept by face and height so that a paste into
// another form finds its own font again.
struct CPYFONTDT {
    int nPrintType = 0;   // print type of the copied object (8 for a grid)
    QString strFace;      // LOGFONT face name
    int nHeight = 0;      // LOGFONT height, form units as created (negative)
    int nIndex = 0;       // position of the copied object in the internal clipboard
    int nColumn = 0;      // 0, or the column of a grid's column font
};

struct EditState {
    static constexpr int kSelectedGroups = 200;

    std::vector<CDrawObj *> m_selection;        // selection order; not owned
    // Slot numbers plus one (1-200) of the groups selected together; 0 empty.
    // Cleared whenever the selection is replaced.
    std::array<int, kSelectedGroups> m_selectedGroups{};
    std::vector<CDrawObj *> m_deletedObjects;   // owned; kept for the undo of a delete
    std::vector<std::vector<CDrawObj *>> m_listedObjects;  // the designer's copies; owned
    int m_nSelectedTile = -1;                   // tile mode: the tile being edited
    int m_bReportFooterEdit = 0;                // the report footer is being edited
    // The canvas's caption display: 5 shows each object's chosen property
    // (the label mode, 0-8) instead of its content; 0 shows the content.
    int m_nItemLabelOption = 0;
    int m_nItemLabelMode = 0;
    // The ladder parts the canvas shows: 0 all, 1 the headers only, 2 the
    // detail only. Printing always draws everything.
    int m_nLadderDisplayPart = 0;
    PROPVALUE m_propValue;                      // the property value in progress
    CUndoItem m_undo;                           // the engine settings' recorder
    EditViewSettings m_view;
    // Set: objects of that kind cannot be selected (KindLock order).
    std::array<int, kKindLockCount> m_kindLocks{};
    int m_bTileEditMode = 0;                    // the canvas edits tiles, not objects
    int m_bRubberBand = 0;                      // the last hit test found nothing
    CZoomRect m_selectionFrame;                 // drawn around every selected object

    // ---- creation, internal clipboard, insert-and-push
    // The internal clipboard: copies owned here, outliving the form (a paste
    // may go into another form), with the fonts noted at the copy.
    std::vector<std::unique_ptr<CDrawObj>> m_clipboard;
    std::vector<CPYFONTDT> m_copiedFonts;
    int m_nDrawShape = 1;            // the current tool: 1 selection, 3-19 creation kinds
    int m_bKeepTool = 0;             // the tool stays after a release (command 139)
    // The canvas's display switches: each object's order number over it
    // (32789), and the drawers' light object frames with the group frames
    // (32861). Neither is saved with the form.
    int m_bShowDrawingOrder = 0;
    int m_bObjectFrame = 0;
    // Set by creation: 1 open the new object's sheet at the release, 2 after the
    // tool finished (cross tables); read and cleared by ToolMouseUp.
    int m_nOpenPropertiesRequest = 0;
    int m_nEditedPage = 1;           // 1 first, 2 second and later, 3 last, 4 fourth view
    // The selection's bounding rectangle at the last button press: a move
    // that insert-and-push measures starts there.
    RECT m_rcPressSelection{};

    // ---- property sheets: the page code of the last single-object sheet
    // closed with OK (-1 none); the next sheet having that page opens on it.
    int m_nLastPageCode = -1;
};
