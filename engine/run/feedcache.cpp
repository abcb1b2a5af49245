/*
 * Finds the object a tag feeds and the objects with load macros, by walking the object lists.
 * While a Scope is open the results are kept and reused; otherwise each look-up overwrites a
 * single spare result. Size changes of the lists drop what was kept, and Scope clears it at both
 * ends.
 */
#include "engine/run/feedcache.h"

#include "engine/model/distsettings.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"

#include <algorithm>

namespace {

void findTarget(FeedCache::TagTarget &target, const QString &tag,
                const OwnedList<CDrawObj> &objects, const OwnedList<CDataObj> &dataObjects)
{
    // A copy of its own: a tag handed over in a buffer that is written again
    // must not change what was remembered under it.
    target = FeedCache::TagTarget{QString(tag.constData(), tag.size()), nullptr, nullptr, nullptr};
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        // The tagData test comes first because dataTag may be unset for other kinds, as the load
        // macro search below allows for.
        if (!kind || kind->tagData != 1 || kind->dataTag(*object) != tag)
            continue;
        target.object = object;
        target.kind = kind;
        return;
    }
    for (CDataObj *object : dataObjects) {
        if (object->m_data.m_strText == tag) {
            target.dataObject = object;
            return;
        }
    }
}

void findLoadMacroObjects(std::vector<FeedCache::LoadMacroObject> &out,
                          const OwnedList<CDrawObj> &objects,
                          const std::vector<DistributeList> &fixedCells)
{
    out.clear();
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        if (!kind || !kind->runLoadMacro)
            continue;
        const QString tag = kind->dataTag ? kind->dataTag(*object) : QString();
        const bool fixed =
            std::any_of(fixedCells.begin(), fixedCells.end(),
                        [&](const DistributeList &binding) { return binding.m_strTag == tag; });
        if (!fixed)
            out.push_back({object, kind});
    }
}

} // namespace

// A scope nested in an open one does nothing, at its end too, so the outer scope keeps its
// results.
FeedCache::Scope::Scope(FeedCache &cache) : m_cache(cache), m_opened(!cache.m_open)
{
    if (m_opened) {
        m_cache.Forget();
        m_cache.m_open = true;
    }
}

FeedCache::Scope::~Scope()
{
    if (m_opened) {
        m_cache.Forget();
        m_cache.m_open = false;
    }
}

void FeedCache::Forget()
{
    m_tags.clear();
    m_loadMacros.reset();
    m_objectCount = m_dataObjectCount = 0;
}

void FeedCache::checkObjects(const OwnedList<CDrawObj> &objects)
{
    // Only the count is compared: exchanging one object for another goes unnoticed and needs a
    // call to Forget.
    if (objects.size() != m_objectCount) {
        Forget();
        m_objectCount = objects.size();
    }
}

// The reference holds only until the next look-up, which may overwrite the spare result or move
// the vector. A tag that reaches nothing is remembered as well, with null pointers.
const FeedCache::TagTarget &FeedCache::TargetOf(const QString &tag,
                                                const OwnedList<CDrawObj> &objects,
                                                const OwnedList<CDataObj> &dataObjects)
{
    if (!m_open) {
        findTarget(m_lookedUp, tag, objects, dataObjects);
        return m_lookedUp;
    }
    checkObjects(objects);
    if (dataObjects.size() != m_dataObjectCount) {
        m_tags.clear();
        m_dataObjectCount = dataObjects.size();
    }
    // Records bind their tags in the same order every time: the tag after
    // the last one found is tried first, then the whole list.
    const size_t count = m_tags.size();
    size_t at = m_lastFound;
    for (size_t i = 0; i < count; ++i) {
        // The step comes before the test, so the last tag found is tried last. Forget leaves
        // m_lastFound alone; a stale 5 with 2 tags becomes 6 and wraps to 0.
        if (++at >= count)
            at = 0;
        if (m_tags[at].tag == tag) {
            m_lastFound = at;
            return m_tags[at];
        }
    }
    // Once 64 tags are held, a further one is searched for anew each time and the held ones stay.
    if (m_tags.size() >= kMaxTags) {
        findTarget(m_lookedUp, tag, objects, dataObjects);
        return m_lookedUp;
    }
    findTarget(m_tags.emplace_back(), tag, objects, dataObjects);
    m_lastFound = m_tags.size() - 1;
    return m_tags.back();
}

const std::vector<FeedCache::LoadMacroObject> &
FeedCache::LoadMacroObjects(const OwnedList<CDrawObj> &objects,
                            const std::vector<DistributeList> &fixedCells)
{
    if (!m_open) {
        findLoadMacroObjects(m_lookedUpMacros, objects, fixedCells);
        return m_lookedUpMacros;
    }
    checkObjects(objects);
    // The fixed cells are not compared with those of the first call, so changed bindings take
    // effect only after Forget.
    if (!m_loadMacros) {
        m_loadMacros.emplace();
        findLoadMacroObjects(*m_loadMacros, objects, fixedCells);
    }
    return *m_loadMacros;
}
