#include "analytical/supports/MentionIndex.h"

#include <algorithm>

namespace trabeon {

const PersistentClass<MentionIndex> MentionIndex::kClass{"MentionIndex", {unsavedField(&MentionIndex::m_entries)}};

void MentionIndex::add(ElementId entry, ElementId mentioned) {
    const Arr<ElementId>* listed = m_entries.get(mentioned);
    if (!listed || !std::ranges::binary_search(*listed, entry)) {
        Arr<ElementId>& entries = m_entries[mentioned];
        entries.insert(std::ranges::lower_bound(entries, entry), entry);
    }
}

void MentionIndex::remove(ElementId entry, ElementId mentioned) {
    if (Arr<ElementId>* entries = m_entries.getForWrite(mentioned)) {
        std::erase(*entries, entry);
    }
}

Arr<ElementId> MentionIndex::extract(ElementId mentioned) {
    const Arr<ElementId>* listed = m_entries.get(mentioned);
    Arr<ElementId> entries = listed ? *listed : Arr<ElementId>{};
    m_entries.erase(mentioned);
    return entries;
}

}  // namespace trabeon
