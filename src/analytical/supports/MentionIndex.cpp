#include "analytical/supports/MentionIndex.h"

#include "shared/AscendingArr.h"

namespace trabeon {

const PersistentClass<MentionIndex> MentionIndex::kClass{"MentionIndex", {unsavedField(&MentionIndex::m_entries)}};

void MentionIndex::add(ElementId entry, ElementId mentioned) {
    // Only a list that lacks the entry is taken for writing, so that the others stay shared with the index's copies.
    const Arr<ElementId>* listed = m_entries.get(mentioned);
    if (!listed || !ascendingContains(*listed, entry)) {
        ascendingInsert(m_entries[mentioned], entry);
    }
}

void MentionIndex::remove(ElementId entry, ElementId mentioned) {
    if (Arr<ElementId>* entries = m_entries.getForWrite(mentioned)) {
        ascendingErase(*entries, entry);
    }
}

Arr<ElementId> MentionIndex::extract(ElementId mentioned) {
    const Arr<ElementId>* listed = m_entries.get(mentioned);
    Arr<ElementId> entries = listed ? *listed : Arr<ElementId>{};
    m_entries.erase(mentioned);
    return entries;
}

}  // namespace trabeon
