#pragma once
// Helpers shared by the implementation files of the print objects: recording
// a field for undo by its width, the plain compare-record-store setter, and
// the conversion between the editor's page rectangle and the record's
// rectangle of an object placed relative to a table.

#include "engine/model/printobjs.h"
#include "engine/model/objectowner.h"

#include <cstdint>

namespace printobj {

inline void recordField(CUndoItem &undo, int kind, std::int8_t *field, CDrawObj *object, int step)
{
    undo.RecordByte(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, std::uint8_t *field, CDrawObj *object,
                        int step)
{
    undo.RecordByte(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, std::int16_t *field, CDrawObj *object,
                        int step)
{
    undo.RecordShort(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, std::uint16_t *field, CDrawObj *object,
                        int step)
{
    undo.RecordShort(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, int *field, CDrawObj *object, int step)
{
    undo.RecordInt9(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, COLORREF *field, CDrawObj *object, int step)
{
    undo.RecordInt9(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, double *field, CDrawObj *object, int step)
{
    undo.RecordDouble(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, RECT *field, CDrawObj *object, int step)
{
    undo.RecordRect(kind, field, object, step);
}
inline void recordField(CUndoItem &undo, int kind, QString *field, CDrawObj *object, int step)
{
    undo.RecordString(kind, field, object, step);
}

// The colour a colour request (id 0) sets in a table-like setting with
// colorF/colorP/colorC: line colour the frame, fill the detail back, text
// colour the detail text; null for other selectors.
template <class Setting>
COLORREF *tableColourField(Setting &s, int selector)
{
    switch (selector) {
    case 1: return &s.colorF;
    case 2: return &s.colorP;
    case 5: return &s.colorC;
    default: return nullptr;
    }
}

// Compares the requested value, cut to the field's width, with the field;
// when it differs records the old value under the current step and stores
// the new one. 1 when the field changed.
template <class T, class V>
int setField(CUndoItem &undo, CDrawObj *object, int kind, T &field, const V &value)
{
    const T wanted = static_cast<T>(value);
    if (field == wanted)
        return 0;
    recordField(undo, kind, &field, object, undo.CurrentStep());
    field = wanted;
    return 1;
}

// Same for texts, with undo kind 6 unless told otherwise.
inline int setText(CUndoItem &undo, CDrawObj *object, QString &field, const QString &text,
                   int kind = kUndoText)
{
    return setField(undo, object, kind, field, text);
}

inline const PrintInfo &infoOf(const FormObjectOwner *engine)
{
    static const PrintInfo none;
    return engine ? engine->LayoutInfo() : none;
}

// The table offset that the record of an object with this table position is
// measured from: the table end (1) or the table head (2).
inline int tableShift(int tablePos, const PrintInfo &info)
{
    return tablePos == 1 ? info.nTableEndShift : tablePos == 2 ? info.nTableHeadShift : 0;
}

inline RECT recordRectFromEditor(RECT rect, int tablePos, const PrintInfo &info)
{
    const int shift = tableShift(tablePos, info);
    rect.top -= shift;
    rect.bottom -= shift;
    return rect;
}

inline RECT editorRectFromRecord(RECT rect, int tablePos, const PrintInfo &info)
{
    const int shift = tableShift(tablePos, info);
    rect.top += shift;
    rect.bottom += shift;
    return rect;
}

inline FontRef paletteFont(const FormObjectOwner *engine)
{
    return engine ? engine->FontRefOf(engine->PaletteFont()) : FontRef();
}

// A static text formats as a number when it starts like one: first non-blank
// character a digit, "-", "." or a backslash.
inline bool startsLikeNumber(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QChar(0x3000))
            continue;
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char('\\');
    }
    return false;
}

// After a text setter's own step: the view is repainted and the layout marked
// changed.
void afterTextSetter(FormObjectOwner *engine);

} // namespace printobj
