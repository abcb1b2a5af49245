#pragma once
// Property requests: every change the designer makes to a print object
// arrives as a PROPVALUE that the object's SetProperty compares, records for
// undo under the current step and applies. The setters themselves are members
// of the print-object classes (printobjs.h); this header holds the request and
// the undo kinds they record under.

#include "platform/wintypes.h"

#include <QString>

class CFont;

struct PROPVALUE {
    int id = 0;        // property id
    int subId = 0;     // id 0: which colour (1, 2, 3 or 5)
    int value = 0;     // byte, 16-bit and int properties, compared as a signed number
    int colour = 0;    // id 0: the new COLORREF
    RECT rect{};       // id 5
    QString text;      // text properties; ids 54 (number picture) and 74 (number as text)
    CFont *font = nullptr;  // id 11: the palette font
};

// Undo kinds of the object setters.
enum ObjectUndoKind : int {
    kUndoCreated = 1,
    kUndoDeleted = 2,
    kUndoRectMoved = 3,
    kUndoRectResized = 4,
    kUndoCorner = 5,
    kUndoText = 6,
    kUndoSetting = 9,
    kUndoZOrder = 12,
};

// Value kind of a free line's point-list snapshot (read back with PeekLast).
constexpr int kUndoPointSnapshot = 100;
