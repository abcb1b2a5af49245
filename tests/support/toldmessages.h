#pragma once
// Takes the messages the dialogs show (uicommon::TellUser) while it lives,
// in place of a user who reads them.

#include "ui/common/messageasker.h"

#include <QStringList>

namespace testsupport {

struct Told {
    Told()
    {
        before = uicommon::SetMessageAsker(
            [this](QWidget *, const QString &, const QString &text) { texts << text; });
    }
    ~Told() { uicommon::SetMessageAsker(before); }
    Told(const Told &) = delete;
    Told &operator=(const Told &) = delete;
    QStringList texts;
    uicommon::MessageAsker before;
};

} // namespace testsupport
