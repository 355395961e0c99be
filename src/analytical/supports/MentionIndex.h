// For each id, entries of a tracker's map that may mention it, so that a deletion visits only those: all such entries
// but those that the tracker can tell otherwise. An entry that has stopped mentioning an id may still be listed.
// Copying takes constant time.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedMap.h"
#include "shared/Trabeon.h"

namespace trabeon {

class MentionIndex {
public:
    static const PersistentClass<MentionIndex> kClass;

    /// Either may be told of the same pair more than once.
    void add(ElementId entry, ElementId mentioned);
    void remove(ElementId entry, ElementId mentioned);
    bool contains(ElementId mentioned) const { return m_entries.contains(mentioned); }
    /// The entries that may mention the id, which the index then forgets.
    Arr<ElementId> extract(ElementId mentioned);

private:
    /// Each list ascends.
    SharedMap<ElementId, Arr<ElementId>> m_entries;
};

}  // namespace trabeon
