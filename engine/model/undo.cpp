/*
 * Saves old field values on a recorder's own stack and writes them back newest first. The typed
 * recorders wrap a field's address, its value kind and a copy of the value in one record, and
 * `push` stores it together with one entry in the form's index list. `UndoLast` later picks the
 * way to write back from the value kind alone. A recorder must be called before the field changes,
 * and the field must still exist at its address when the undo runs.
 */
#include "engine/model/undo.h"

#include <cstring>

// Without a history the record is dropped whole, since a stack entry with no index entry would put
// the two out of step. The index entry comes last because it fires `onRecord`, and by then the
// value is already on the stack.
void CUndoItem::push(UNODODATA data, int kind, CDrawObj *object, int step)
{
    if (!m_pHistory)
        return;
    m_current = data;
    m_stack.push_back(std::move(data));
    m_pHistory->AddIndex(kind, object, step);
}

// The width may not exceed the 16 bytes of `savedValue`, which a RECT fills exactly. It is not
// stored, so it must equal what `plainWidth` gives for the same value kind, or the undo would
// restore too few or too many bytes.
void CUndoItem::pushPlain(int kind, void *field, const void *value, int width,
                          std::uint8_t valueKind, CDrawObj *object, int step)
{
    UNODODATA data;
    data.address = field;
    data.valueKind = valueKind;
    std::memcpy(data.savedValue.data(), value, size_t(width));
    push(std::move(data), kind, object, step);
}

void CUndoItem::RecordInt(int kind, int *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(int), kUndoInt, object, step);
}

void CUndoItem::RecordByte(int kind, std::int8_t *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, 1, kUndoByte, object, step);
}

void CUndoItem::RecordByte(int kind, std::uint8_t *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, 1, kUndoByte, object, step);
}

void CUndoItem::RecordShort(int kind, std::int16_t *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, 2, kUndoShort, object, step);
}

void CUndoItem::RecordShort(int kind, std::uint16_t *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, 2, kUndoShort, object, step);
}

// Restored exactly like a `kUndoShort` value; the separate kind shows only in what `UndoLast`
// returns and in the record itself.
void CUndoItem::RecordShort7(int kind, std::int16_t *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, 2, kUndoShort7, object, step);
}

void CUndoItem::RecordInt8(int kind, int *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(int), kUndoInt8, object, step);
}

void CUndoItem::RecordInt9(int kind, int *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(int), kUndoInt9, object, step);
}

// A colour can share the int's value kind because both are four bytes wide and are copied back
// bytewise.
void CUndoItem::RecordInt9(int kind, COLORREF *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(COLORREF), kUndoInt9, object, step);
}

void CUndoItem::RecordInt15(int kind, int *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(int), kUndoInt15, object, step);
}

void CUndoItem::RecordDouble(int kind, double *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(double), kUndoDouble, object, step);
}

void CUndoItem::RecordRect(int kind, RECT *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(RECT), kUndoRect, object, step);
}

void CUndoItem::RecordPoint(int kind, POINT *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(POINT), kUndoPoint, object, step);
}

void CUndoItem::RecordSize(int kind, SIZE *field, CDrawObj *object, int step)
{
    pushPlain(kind, field, field, sizeof(SIZE), kUndoSize, object, step);
}

void CUndoItem::RecordFont(int kind, FontRef *field, CDrawObj *object, int step)
{
    UNODODATA data;
    data.address = field;
    data.valueKind = kUndoFont;
    // Font references and strings are copied by assignment into members of their own, as a
    // bytewise copy would bypass their ownership counting.
    data.savedFont = *field;
    push(std::move(data), kind, object, step);
}

void CUndoItem::RecordString(int kind, QString *field, CDrawObj *object, int step)
{
    UNODODATA data;
    data.address = field;
    data.valueKind = kUndoString;
    data.savedText = *field;
    push(std::move(data), kind, object, step);
}

void CUndoItem::recordBuffer(int kind, void *buffer, int byteCount, std::uint8_t valueKind,
                             CDrawObj *object, int step)
{
    // A count of 0 is accepted even with a null buffer and still makes a record, so the index
    // entry has its partner on the stack.
    if (byteCount < 0 || (byteCount > 0 && !buffer))
        return;
    UNODODATA data;
    data.address = buffer;
    data.valueKind = valueKind;
    data.length = byteCount;
    data.savedBuffer = QByteArray(static_cast<const char *>(buffer), byteCount);
    push(std::move(data), kind, object, step);
}

void CUndoItem::RecordWideBuffer(int kind, void *buffer, int byteCount, CDrawObj *object,
                                 int step)
{
    recordBuffer(kind, buffer, byteCount, kUndoWideBuffer, object, step);
}

void CUndoItem::RecordBuffer(int kind, void *buffer, int byteCount, CDrawObj *object, int step)
{
    recordBuffer(kind, buffer, byteCount, kUndoBuffer, object, step);
}

void CUndoItem::RecordObject(int kind, int valueKind, void *saved, CDrawObj *object, int step)
{
    RecordObjectEx2(kind, valueKind, 0, 0, saved, object, step);
}

void CUndoItem::RecordObjectEx(int kind, int valueKind, int extra1, void *saved,
                               CDrawObj *object, int step)
{
    // The second extra comes before the first in the call below, so the 0 fills `extra2` and the
    // caller's value lands in `extra1`.
    RecordObjectEx2(kind, valueKind, 0, extra1, saved, object, step);
}

void CUndoItem::RecordObjectEx2(int kind, int valueKind, int extra2, int extra1, void *saved,
                                CDrawObj *object, int step)
{
    // The pointer is kept as the saved value only: leaving the address empty
    // means UndoLast can never write a plain value over the saved object, even
    // when the caller's value kind equals a plain one (the chart uses 12 and 13).
    UNODODATA data;
    data.savedObject = saved;
    // The kind and both extras are kept as single bytes, so callers must stay within 0 to 255.
    data.valueKind = std::uint8_t(valueKind);
    data.extra1 = std::uint8_t(extra1);
    data.extra2 = std::uint8_t(extra2);
    push(std::move(data), kind, object, step);
}

namespace {
// Bytes to copy back for a plain value kind. 0 means the kind has no plain value, and `UndoLast`
// then writes nothing.
int plainWidth(std::uint8_t valueKind)
{
    switch (valueKind) {
    case kUndoInt: case kUndoInt2: case kUndoInt8: case kUndoInt9: case kUndoInt15:
        return sizeof(int);
    case kUndoByte: case kUndoByte4:
        return 1;
    case kUndoShort: case kUndoShort7:
        return 2;
    case kUndoDouble: case kUndoPoint: case kUndoSize:
        return 8;
    case kUndoRect:
        return sizeof(RECT);
    default:
        return 0;
    }
}
} // namespace

// Moves the newest record into `m_current` and restores it from there, so the caller can still
// read its kind and extras through `Current`. The form's index list is not touched, so removing
// the matching entry is up to the caller. A record without an address, such as a saved object
// pointer, is popped but writes nothing.
int CUndoItem::UndoLast()
{
    if (m_stack.empty())
        return -1;
    m_current = std::move(m_stack.back());
    m_stack.pop_back();
    const UNODODATA &data = m_current;
    if (data.address) {
        if (data.valueKind == kUndoString) {
            *static_cast<QString *>(data.address) = data.savedText;
        } else if (data.valueKind == kUndoFont) {
            *static_cast<FontRef *>(data.address) = data.savedFont;
        } else if (data.valueKind == kUndoWideBuffer || data.valueKind == kUndoBuffer) {
            // Copies the recorded byte count, so the target must still be at least that large.
            std::memcpy(data.address, data.savedBuffer.constData(), size_t(data.length));
        } else if (int width = plainWidth(data.valueKind)) {
            std::memcpy(data.address, data.savedValue.data(), size_t(width));
        }
    }
    // The bytes are back in place, so the copy is released rather than held until the next record
    // replaces it.
    m_current.savedBuffer.clear();
    return data.valueKind;
}

// The returned pointer refers to `m_current` and holds its content only until the next record,
// undo, peek or drop on this recorder.
const UNODODATA *CUndoItem::PeekLast()
{
    if (m_stack.empty())
        return nullptr;
    m_current = m_stack.back();
    return &m_current;
}

// The dropped record stays readable through `Current`, including a saved buffer, which `UndoLast`
// would have cleared.
int CUndoItem::DropLast()
{
    if (m_stack.empty())
        return 0;
    m_current = std::move(m_stack.back());
    m_stack.pop_back();
    return 1;
}
