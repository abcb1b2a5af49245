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
};
