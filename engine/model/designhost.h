#pragma once
// What the form model asks of the designer's view. The engine library cannot
// see the designer, so the view implements this interface and hands itself to
// the engine and the objects; without a view every call falls back to a
// neutral answer (one form unit per pixel, nothing to repaint).

#include "platform/wintypes.h"

#include <QSizeF>
#include <QString>

class CDrawObj;
class CFont;

// The design canvas's snap grid as the form file keeps it ("@SectionSize").
struct SnapGrid {
    double pitchX = 5;
    double pitchY = 5;
    int unit = 0;      // 1 inch, otherwise millimetre
    double originX = 0;
    double originY = 0;
    friend bool operator==(const SnapGrid &, const SnapGrid &) = default;
};

// Which object kinds the object-list CSV lists, from the view's "wrk.txt".
struct ObjectListSwitches {
    BYTE image = 0;
    BYTE barcode = 0;
    BYTE graph = 0;
    BYTE grid = 0;
    BYTE table = 0;
    BYTE text = 0;
    BYTE staticText = 0;
    BYTE lineRect = 0;
    bool anyOn() const
    {
        return image || barcode || graph || grid || table || text || staticText || lineRect;
    }
};

// The buttons of a question the designer asks.
enum class QuestionButtons { YesNo, OkCancel };

// The modifier keys held at the moment of asking.
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class DesignHost {
public:
    virtual ~DesignHost() = default;

    // Repaints the screen area of one object later (no redraw by itself).
    virtual void InvalidateObjectArea(CDrawObj *object) { (void)object; }
    // Repaints a rectangle of form units, grown by some pixels on every side.
    virtual void InvalidateFormRect(const RECT &rect, int growPixels)
    {
        (void)rect;
        (void)growPixels;
    }
    // Repaints the whole view.
    virtual void InvalidateAll() {}
    // Marks the designer's document modified.
    virtual void SetModified() {}
    // Shows a message to the user (the designer's message box).
    virtual void ShowMessage(const QString &text) { (void)text; }
    // Form units (0.1 mm, y up) to view pixels (y down) and back.
    virtual POINT LogicalToDevice(POINT point) const { return POINT{point.x, -point.y}; }
    virtual POINT DeviceToLogical(POINT point) const { return POINT{point.x, -point.y}; }
    // Extent of a text drawn on the view's screen device with a palette font, in
    // form units; an empty size when the view cannot measure.
    virtual QSizeF MeasureScreenText(const CFont *font, const QString &text)
    {
        (void)font;
        (void)text;
        return {};
    }
    // The snap grid of the canvas; false when the view keeps none.
    virtual bool GetSnapGrid(SnapGrid *grid) const
    {
        (void)grid;
        return false;
    }
    virtual void SetSnapGrid(const SnapGrid &grid) { (void)grid; }
    // The switches of the object-list CSV (all off without a view).
    virtual ObjectListSwitches GetObjectListSwitches() const { return {}; }
    // Passes a designer event code on to the designer's frame and panes
    // (0 redraws; the test-data loader reports its kind and the form's data
    // sources with the codes of `DesignerNotify`).
    virtual void NotifyFrame(int code) { (void)code; }
    // The engine's test data need the form's database rows, which it does
    // not read itself in the designer: the view reads them apart (later, not
    // inside this call) and hands them over (CShowCtrl::SetDesignDatabaseRows).
    virtual void RequestDatabaseRows() {}

    // Shows a message with the error icon.
    virtual void ShowErrorMessage(const QString &text) { ShowMessage(text); }
    // Asks a question in a message box with a caption; true for Yes or OK.
    // Without a view nobody answers: No or Cancel.
    virtual bool AskQuestion(const QString &caption, const QString &text, QuestionButtons buttons)
    {
        (void)caption;
        (void)text;
        (void)buttons;
        return false;
    }
    // Asks for a password in a masked entry (caption empty: the dialog's
    // own); false when cancelled. The typed text is only compared, never kept.
    virtual bool AskPassword(const QString &caption, QString *typed)
    {
        (void)caption;
        (void)typed;
        return false;
    }
    // Shift, Ctrl and Alt as held now.
    virtual KeyModifiers Modifiers() const { return {}; }
    // The mouse capture of the canvas: set, released, and whether it holds it.
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    virtual bool HasMouseCapture() const { return false; }
    // The system clipboard's text; empty when it holds none.
    virtual QString ClipboardText() const { return {}; }
    // The printable area of the current printer's page in form units (0.1 mm,
    // y up, the page's top-left corner at (0, 0)); empty when unknown.
    virtual RECT PrintableArea() const { return {}; }
};

// Event codes the test-data loader sends to the designer's frame.
namespace DesignerNotify {
constexpr int kRedraw = 0;
constexpr int kTestDataKind1 = 40;  // kinds 1 to 5 are 40 to 44
constexpr int kTestDataKind0 = 45;  // also any unknown kind
constexpr int kDistributorOff = 49; // a distributor header, or no SQL text
constexpr int kDistributorOn = 50;
constexpr int kDatabaseReady = 51;  // both a connection string and an SQL text
constexpr int kDatabaseMissing = 52;
} // namespace DesignerNotify
