#pragma once
// Writes a dialog's values into the form: each field that differs is
// recorded first on `recorder` under the step `step` gives, then set. The
// step function is asked at the first change only, so that an action that
// changes nothing opens no step.

#include "engine/model/undo.h"
#include "platform/wintypes.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>

class RecordedWriter {
public:
    RecordedWriter(CUndoItem &recorder, int kind, std::function<int()> step)
        : m_recorder(recorder), m_kind(kind), m_step(std::move(step))
    {
    }
    void set(int &field, int value)
    {
        if (field != value) {
            m_recorder.RecordInt(m_kind, &field, nullptr, m_step());
            field = value;
            changed = true;
        }
    }
    // Narrow fields take the nearest value they can hold.
    void set(std::int16_t &field, int value)
    {
        const auto narrow = std::int16_t(std::clamp(value, -32768, 32767));
        if (field != narrow) {
            m_recorder.RecordShort(m_kind, &field, nullptr, m_step());
            field = narrow;
            changed = true;
        }
    }
    void set(std::int8_t &field, int value)
    {
        const auto narrow = std::int8_t(std::clamp(value, -128, 127));
        if (field != narrow) {
            m_recorder.RecordByte(m_kind, &field, nullptr, m_step());
            field = narrow;
            changed = true;
        }
    }
    void set(QString &field, const QString &value)
    {
        if (field != value) {
            m_recorder.RecordString(m_kind, &field, nullptr, m_step());
            field = value;
            changed = true;
        }
    }
    void setColour(COLORREF &field, COLORREF value)
    {
        if (field != value) {
            m_recorder.RecordInt9(m_kind, &field, nullptr, m_step());
            field = value;
            changed = true;
        }
    }
    // A 0/1 switch, recorded as the one-byte kind such switches always were.
    void setFlag(int &field, int value)
    {
        if (field != value) {
            m_recorder.RecordInt8(m_kind, &field, nullptr, m_step());
            field = value;
            changed = true;
        }
    }
    // Later writes are recorded under another undo kind.
    void setKind(int kind) { m_kind = kind; }
    bool changed = false;

private:
    CUndoItem &m_recorder;
    int m_kind;
    std::function<int()> m_step;
};
