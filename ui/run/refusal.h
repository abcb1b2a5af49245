#pragma once
// What a dialog's OK refuses: the message to show and the control to put the
// focus on.

#include <QString>

namespace rundialogs {

struct Refusal {
    int field = 0;  // 0 when nothing is refused
    QString message;
    explicit operator bool() const { return field != 0; }
};

}  // namespace rundialogs
