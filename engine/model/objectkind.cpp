/*
 * Keeps one descriptor per print type in a process-wide list, finds them by type, object, form
 * section or sort order, and supplies the default handle and hit tests. Look-ups return pointers
 * into the list's own storage, so adding has to be finished before such a pointer is kept: a later
 * Add may move or overwrite the descriptors.
 */
#include "engine/model/objectkind.h"

#include "engine/model/drawobj.h"

#include <algorithm>

std::vector<int> ShownHandles(const CDrawObj &object)
{
    std::vector<int> handles;
    for (const SelectionMark &mark : object.SelectionMarks(1, 1)) {
        // Handle 0 would read as the body in a hit test, so it is skipped; repeated handles keep
        // their first place.
        if (mark.handle != 0
            && std::find(handles.begin(), handles.end(), mark.handle) == handles.end())
            handles.push_back(mark.handle);
    }
    return handles;
}

int HitObjectPart(CDrawObj &object, POINT point, FormObjectOwner *owner)
{
    // Handles are tried before the body. Each test gets a fresh copy, so the second starts from
    // the caller's point.
    POINT probe = point;
    if (const int handle = object.HitTestPoint(probe, owner, 1))
        return handle;
    probe = point;
    return object.HitTestPoint(probe, owner, 0) ? 0 : -1;
}

bool ObjectKindDescriptor::takes(PropertyId id) const
{
    return std::find(properties.begin(), properties.end(), id) != properties.end();
}

ObjectKindRegistry &ObjectKindRegistry::Instance()
{
    static ObjectKindRegistry registry;
    return registry;
}

void ObjectKindRegistry::Add(ObjectKindDescriptor kind)
{
    for (ObjectKindDescriptor &known : m_kinds) {
        if (known.printType == kind.printType) {
            // Replacing in place keeps the kind's position, which decides ties in InOrder.
            known = std::move(kind);
            return;
        }
    }
    m_kinds.push_back(std::move(kind));
}

const ObjectKindDescriptor *ObjectKindRegistry::Find(int printType) const
{
    for (const ObjectKindDescriptor &kind : m_kinds) {
        if (kind.printType == printType)
            return &kind;
    }
    return nullptr;
}

const ObjectKindDescriptor *ObjectKindRegistry::Find(const CDrawObj *object) const
{
    return object ? Find(object->m_nPrintType) : nullptr;
}

std::vector<const ObjectKindDescriptor *>
ObjectKindRegistry::InOrder(int ObjectKindDescriptor::*order) const
{
    std::vector<const ObjectKindDescriptor *> kinds;
    for (const ObjectKindDescriptor &kind : m_kinds)
        if (kind.*order >= 0)
            kinds.push_back(&kind);
    std::stable_sort(kinds.begin(), kinds.end(),
                     [&](const auto *a, const auto *b) { return a->*order < b->*order; });
    return kinds;
}

const ObjectKindDescriptor *ObjectKindRegistry::FindSection(formfile::Section section) const
{
    for (const ObjectKindDescriptor &kind : m_kinds) {
        // When two kinds list the same section, the one earlier in the list wins.
        if (std::find(kind.sections.begin(), kind.sections.end(), section) != kind.sections.end())
            return &kind;
    }
    return nullptr;
}
