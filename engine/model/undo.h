#pragma once
// Field-level undo: recorders that save the old value of one field before it
// changes, and the index list of one form that says in which step and for
// which object each value was saved. The designer undoes a step by walking the
// index list from its tail while the step number stays the same. Every form
// (document) has its own list, so that two engines in one process never undo
// each other's changes.

#include "engine/model/fontref.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class CDrawObj;

// One entry of a form's undo list.
struct UNDOINDEX {
    int step = 0;
    std::int16_t kind = 0;  // undo kind: what was saved and who restores it
    int value = 0;          // former list index for kinds 2 and 12; 0 for kind 1
    CDrawObj *object = nullptr;  // the object concerned; null for engine and view entries
    friend bool operator==(const UNDOINDEX &, const UNDOINDEX &) = default;
};

// Value kinds: how a saved value is written back.
enum UndoValueKind : std::uint8_t {
    kUndoInt = 1,
    kUndoInt2 = 2,
    kUndoByte = 3,
    kUndoByte4 = 4,
    kUndoShort = 6,
    kUndoShort7 = 7,
    kUndoInt8 = 8,
    kUndoInt9 = 9,
    kUndoDouble = 10,
    kUndoRect = 11,
    kUndoPoint = 12,
    kUndoSize = 13,
    kUndoString = 14,
    kUndoInt15 = 15,
    // Not among the file-era kinds: a record's font handle (a palette font),
    // kept as a share of the font so that an undo never brings back a deleted one.
    kUndoFont = 16,
    kUndoWideBuffer = 254,
    kUndoBuffer = 255,
};

// One saved value.
struct UNODODATA {
    int length = 0;            // byte count of a saved buffer (value kinds 254, 255)
    void *address = nullptr;   // where the value is written back
    QString savedText;         // value kind 14
    std::uint8_t valueKind = 0;
    std::array<unsigned char, 16> savedValue{};  // the plain value, by value kind
    QByteArray savedBuffer;    // value kinds 254, 255
    FontRef savedFont;         // value kind 16
    void *savedObject = nullptr;  // object-pointer records; the owner reads it back
    std::uint8_t extra1 = 0;
    std::uint8_t extra2 = 0;
};

// The undo list of one form with its step counters.
//
// The step protocol: one user action (a gesture, a command, a dialog's OK)
// makes one step. An operation opens it before its first record (UndoStep
// below), every record of the action names it, and a step that recorded
// nothing is given back. While a dialog session is open all its writes share
// one step, and closing the session marks that step with the dialog's marker.
struct UndoHistory {
    // Dialog markers: the newest entry of a dialog's step, no saved value.
    static constexpr int kFirstDialogMarker = 100;
    static constexpr int kLastDialogMarker = 113;

    std::deque<UNDOINDEX> entries;  // recording order; new entries at the tail
    // Told of every entry recorded: every change of the form passes here, so
    // the host marks the form changed in this one place. Outlives Clear.
    std::function<void()> onRecord;
    int step = 0;                   // the global step counter
    int dialogBaseStep = 0;         // the counter's value when a dialog opened
    bool dialogOpen = false;        // a dialog session is open (BeginDialog)

    // The step number of the newest entry, or -1 for an empty list.
    int LastStep() const { return entries.empty() ? -1 : entries.back().step; }
    // Opens a new step for one user action and returns its number.
    int OpenStep() { return ++step; }
    // A dialog's write: opens a step only while the counter still equals the
    // dialog base, so that every write of one dialog joins one step.
    int DialogStep()
    {
        if (step == dialogBaseStep)
            ++step;
        return step;
    }
    // Starts a dialog session: its writes share one step from now on.
    void BeginDialog()
    {
        dialogBaseStep = step;
        dialogOpen = true;
    }
    // Ends the session; when it wrote anything, its marker (100-113, with the
    // object for a property sheet) becomes the newest entry of its step, so
    // that its question is asked first. 1 when the marker was added.
    int EndDialog(int marker, CDrawObj *object = nullptr)
    {
        dialogOpen = false;
        if (step <= dialogBaseStep || marker < kFirstDialogMarker || marker > kLastDialogMarker)
            return 0;
        AddIndex(marker, object, step);
        return 1;
    }
    static bool IsDialogMarker(int kind)
    {
        return kind >= kFirstDialogMarker && kind <= kLastDialogMarker;
    }
    // Whether an entry of the step is in the list.
    bool HoldsStep(int stepNumber) const
    {
        return !entries.empty() && entries.back().step == stepNumber;
    }
    // Appends an entry whose value needs no saved copy.
    void AddIndex(int kind, CDrawObj *object, int stepNumber)
    {
        AddIndexValue(kind, 0, object, stepNumber);
    }
    void AddIndexValue(int kind, int value, CDrawObj *object, int stepNumber)
    {
        entries.push_back(UNDOINDEX{stepNumber, std::int16_t(kind), value, object});
        if (onRecord)
            onRecord();
    }
    // Empties the list and its counters.
    void Clear()
    {
        entries.clear();
        step = 0;
        dialogBaseStep = 0;
        dialogOpen = false;
    }
};

// One user action's step on a form's undo list (null: no form, nothing is
// recorded). Opens the step on construction, or joins the open dialog's step;
// Close (also on destruction) gives a step it opened back when nothing was
// recorded under it, so that the next action does not skip a number.
class UndoStep {
public:
    explicit UndoStep(UndoHistory *history) : m_history(history)
    {
        if (!m_history)
            return;
        const int before = m_history->step;
        m_entriesAtOpen = m_history->entries.size();
        m_number = m_history->dialogOpen ? m_history->DialogStep() : m_history->OpenStep();
        m_opened = m_number != before;
    }
    explicit UndoStep(UndoHistory &history) : UndoStep(&history) {}
    ~UndoStep() { Close(); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

    // The number every record of the action passes; 0 without a form.
    int Number() const { return m_number; }
    // Whether anything was recorded under the step so far.
    bool Recorded() const
    {
        return m_history && m_history->entries.size() != m_entriesAtOpen
            && m_history->HoldsStep(m_number);
    }
    void Close()
    {
        if (m_history && m_opened && !Recorded() && m_history->step == m_number)
            --m_history->step;
        m_history = nullptr;
    }

private:
    UndoHistory *m_history = nullptr;
    size_t m_entriesAtOpen = 0;
    int m_number = 0;
    bool m_opened = false;
};

// One dialog session on a form's undo list, for a property sheet or a
// settings dialog: every write while it is open joins one step, and End marks
// that step with the dialog's marker when the session wrote anything. Leaving
// without End (Cancel) adds no marker.
class UndoDialogSession {
public:
    explicit UndoDialogSession(UndoHistory &history) : m_history(&history)
    {
        history.BeginDialog();
    }
    ~UndoDialogSession()
    {
        if (m_history)
            m_history->dialogOpen = false;
    }
    UndoDialogSession(const UndoDialogSession &) = delete;
    UndoDialogSession &operator=(const UndoDialogSession &) = delete;

    // Ends the session: 1 when the marker (100 with the sheet's object,
    // 101-113 with none) was added.
    int End(int marker, CDrawObj *object = nullptr)
    {
        UndoHistory *history = m_history;
        m_history = nullptr;
        return history ? history->EndDialog(marker, object) : 0;
    }

private:
    UndoHistory *m_history;
};

// A recorder. The engine, the view and every form object own one; every
// Record* call saves one value on this recorder's stack and appends exactly one
// index entry to the list of the form the recorder belongs to, so that stacks
// and list stay in step. A recorder that belongs to no form records nothing:
// nothing could ever undo it.
class CUndoItem {
public:
    // The form's list this recorder appends to (null: none).
    void SetHistory(UndoHistory *history) { m_pHistory = history; }
    UndoHistory *History() const { return m_pHistory; }
    // The form's current step number (0 without a form).
    int CurrentStep() const { return m_pHistory ? m_pHistory->step : 0; }
    // Appends an index entry without a saved value to the form's list.
    void AddIndexValue(int kind, int value, CDrawObj *object, int step)
    {
        if (m_pHistory)
            m_pHistory->AddIndexValue(kind, value, object, step);
    }

    void RecordInt(int kind, int *field, CDrawObj *object, int step);
    void RecordByte(int kind, std::int8_t *field, CDrawObj *object, int step);
    void RecordByte(int kind, std::uint8_t *field, CDrawObj *object, int step);
    void RecordShort(int kind, std::int16_t *field, CDrawObj *object, int step);
    void RecordShort(int kind, std::uint16_t *field, CDrawObj *object, int step);
    void RecordShort7(int kind, std::int16_t *field, CDrawObj *object, int step);
    void RecordInt8(int kind, int *field, CDrawObj *object, int step);
    void RecordInt9(int kind, int *field, CDrawObj *object, int step);
    void RecordInt9(int kind, COLORREF *field, CDrawObj *object, int step);
    void RecordInt15(int kind, int *field, CDrawObj *object, int step);
    void RecordDouble(int kind, double *field, CDrawObj *object, int step);
    void RecordRect(int kind, RECT *field, CDrawObj *object, int step);
    void RecordPoint(int kind, POINT *field, CDrawObj *object, int step);
    void RecordSize(int kind, SIZE *field, CDrawObj *object, int step);
    void RecordString(int kind, QString *field, CDrawObj *object, int step);
    void RecordFont(int kind, FontRef *field, CDrawObj *object, int step);
    // Buffers: a negative count is refused (nothing recorded, no entry).
    void RecordWideBuffer(int kind, void *buffer, int byteCount, CDrawObj *object, int step);
    void RecordBuffer(int kind, void *buffer, int byteCount, CDrawObj *object, int step);
    // Object pointers: nothing is written back; the owner reads the record with
    // PeekLast or DropLast and restores what the pointer stands for.
    void RecordObject(int kind, int valueKind, void *saved, CDrawObj *object, int step);
    void RecordObjectEx(int kind, int valueKind, int extra1, void *saved, CDrawObj *object,
                        int step);
    void RecordObjectEx2(int kind, int valueKind, int extra2, int extra1, void *saved,
                         CDrawObj *object, int step);

    // Pops the newest record and writes it back; its value kind, or -1 when empty.
    int UndoLast();
    // The newest record (copied into the current record), or null when empty.
    const UNODODATA *PeekLast();
    // Removes the newest record without writing it back; 1, or 0 when empty.
    int DropLast();

    const UNODODATA &Current() const { return m_current; }
    int Count() const { return int(m_stack.size()); }
    // Forgets every saved value (after the global list was emptied).
    void Clear() { m_stack.clear(); }

private:
    void push(UNODODATA data, int kind, CDrawObj *object, int step);
    void pushPlain(int kind, void *field, const void *value, int width, std::uint8_t valueKind,
                   CDrawObj *object, int step);
    void recordBuffer(int kind, void *buffer, int byteCount, std::uint8_t valueKind,
                      CDrawObj *object, int step);

    UNODODATA m_current;
    std::vector<UNODODATA> m_stack;
    UndoHistory *m_pHistory = nullptr;
};
