#pragma once
// What feeding looks up for every record -- which object a tag reaches, which
// objects run a load macro after the record -- remembered while one data file
// is read. Nothing a data file holds adds, removes or renames objects, so what
// was found for the first record holds for the last; a header line that
// changes the bindings forgets it. Outside a read nothing is remembered and
// every look-up walks the object lists as before.

#include "engine/model/ownedlist.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class CDataObj;
class CDrawObj;
struct DistributeList;
struct ObjectKindDescriptor;

class FeedCache {
public:
    // Where a tag's data goes: a print object of a kind taking tag data, else
    // a hidden data object, else nowhere.
    struct TagTarget {
        QString tag;
        CDrawObj *object = nullptr;
        const ObjectKindDescriptor *kind = nullptr;
        CDataObj *dataObject = nullptr;
    };
    struct LoadMacroObject {
        CDrawObj *object = nullptr;
        const ObjectKindDescriptor *kind = nullptr;
    };

    // Remembers look-ups while alive, for a cache not already remembering.
    class Scope {
    public:
        explicit Scope(FeedCache &cache);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        FeedCache &m_cache;
        bool m_opened;
    };

    // The first print object in list order whose kind takes tag data and
    // whose tag is `tag`, else the first data object named `tag`.
    const TagTarget &TargetOf(const QString &tag, const OwnedList<CDrawObj> &objects,
                              const OwnedList<CDataObj> &dataObjects);
    // The objects, in list order, whose load macros run after a record: those
    // of a kind with load macros whose tag no fixed cell fills.
    const std::vector<LoadMacroObject> &
    LoadMacroObjects(const OwnedList<CDrawObj> &objects,
                     const std::vector<DistributeList> &fixedCells);

    // Drops what was remembered (the bindings or the objects changed).
    void Forget();
    bool IsOpen() const { return m_open; }

    // Tags remembered at the most: data lines naming tags of their own could
    // otherwise grow the list without end.
    static constexpr size_t kMaxTags = 64;

private:
    // Forgets everything when the object list no longer has the size it had
    // (the tags alone when only the data objects changed).
    void checkObjects(const OwnedList<CDrawObj> &objects);

    bool m_open = false;
    size_t m_objectCount = 0;
    size_t m_dataObjectCount = 0;
    std::vector<TagTarget> m_tags;
    size_t m_lastFound = 0;  // where the last tag was found in m_tags
    std::optional<std::vector<LoadMacroObject>> m_loadMacros;
    // What a look-up answers with when nothing is remembered.
    TagTarget m_lookedUp;
    std::vector<LoadMacroObject> m_lookedUpMacros;
};
