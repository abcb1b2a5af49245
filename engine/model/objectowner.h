#pragma once
// What a form object may ask of the form that holds it. The engine implements
// it; objects keep a pointer to it (null for an object no form holds) and
// never see the engine's run state or the rest of its operations.

#include "engine/model/fontref.h"
#include "engine/model/ownedlist.h"
#include "platform/wintypes.h"

#include <QString>

#include <vector>

class CDrawObj;
class CFont;
class DesignHost;
struct PrintInfo;
struct UndoHistory;

class FormObjectOwner {
public:
    virtual ~FormObjectOwner() = default;

    // The designer's view, or null in hosts without one.
    virtual DesignHost *DesignView() const = 0;
    // The undo list that the objects' recorders of this form append to.
    virtual UndoHistory &UndoList() = 0;
    // The layout block the objects place themselves by (table offsets).
    virtual const PrintInfo &LayoutInfo() const = 0;

    // Fonts: the first of the table (or the default font), the default font
    // that number -1 stands for, and the number of a font in the table (-1).
    virtual CFont *PaletteFont() const = 0;
    virtual CFont *DefaultFont() const = 0;
    virtual int FindFontIndex(const CFont *font) const = 0;
    // The handle a record keeps of a font of the table or the default font;
    // null for a font of no table.
    virtual FontRef FontRefOf(const CFont *font) const = 0;

    // The form's object list, bottom first, and the designer's selection.
    virtual const OwnedList<CDrawObj> &FormObjects() const = 0;
    virtual const std::vector<CDrawObj *> &Selection() const = 0;

    // An object changed: repaint its area; write its editor rectangle back into
    // its record (1 when the layout must be prepared again); a table handle moved.
    virtual void InvalidateObject(CDrawObj *object) = 0;
    virtual int RedrawObject(CDrawObj *object) = 0;
    virtual void OnTableHandleMoved(CDrawObj *object, int handle) = 0;
    // The layout must be prepared again before the next page.
    virtual void SetFormChanged() = 0;

    // A tag or image name changed: the form's data settings follow it.
    virtual void ApplyDataObjectSetting(const QString &oldTag, const QString &newTag, int step) = 0;
    virtual void ApplyDataObjectLines(const QString &oldTag, const QString &newTag, int step) = 0;
    virtual void ReleaseImageReference(const QString &oldName, int step) = 0;
};
