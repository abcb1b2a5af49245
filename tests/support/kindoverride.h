#pragma once
// Changes one registered object kind for the length of a test and puts the
// registered descriptor back afterwards, so later tests of the same program
// see the kinds as the program registered them.

#include "engine/model/objectkind.h"

#include <functional>
#include <optional>

namespace testsupport {

class KindOverride {
public:
    KindOverride(int printType, const std::function<void(ObjectKindDescriptor &)> &change)
    {
        const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(printType);
        if (!kind)
            return;
        m_saved = *kind;
        ObjectKindDescriptor changed = *kind;
        change(changed);
        ObjectKindRegistry::Instance().Add(std::move(changed));
    }
    ~KindOverride()
    {
        if (m_saved)
            ObjectKindRegistry::Instance().Add(std::move(*m_saved));
    }
    KindOverride(const KindOverride &) = delete;
    KindOverride &operator=(const KindOverride &) = delete;

    bool found() const { return m_saved.has_value(); }

private:
    std::optional<ObjectKindDescriptor> m_saved;
};

} // namespace testsupport
