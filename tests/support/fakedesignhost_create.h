#pragma once
// A design view for the creation and clipboard tests: it keeps the messages
// the engine shows and counts repaints; coordinates map one to one.

#include "engine/model/designhost.h"

#include <QStringList>

namespace testsupport {

class CreateDesignHost : public DesignHost {
public:
    void ShowMessage(const QString &text) override { messages.push_back(text); }
    void InvalidateAll() override { ++repaints; }

    QStringList messages;
    int repaints = 0;
};

} // namespace testsupport
