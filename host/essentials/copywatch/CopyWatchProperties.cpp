/*
 * Keeps the type choices, copies and watches of one link, or of the document itself, and answers
 * lookups by the reference to the original. The copies and the watches of an original are two
 * separate lists, so an original can be copied without being monitored; `addCopy` fills both.
 * `addDeletionParents` registers the ids that the maps hold, and `updateForDeletion` then takes
 * the deleted ones out. What changes in the other model is worked out by the Trabeon module, which
 * gets this element to edit.
 */
#include "essentials/copywatch/CopyWatchProperties.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<CopyWatchProperties, Element> CopyWatchProperties::kClass{
    "CopyWatchProperties",
    Version{1},
    {
        field("m_linkId", &CopyWatchProperties::m_linkId),
        field("m_typeCopyMap", &CopyWatchProperties::m_typeCopyMap),
        field("m_copiedElemsMap", &CopyWatchProperties::m_copiedElemsMap),
        field("m_watchesByOriginal", &CopyWatchProperties::m_watchesByOriginal),
        field("m_paramToPageMap", &CopyWatchProperties::m_paramToPageMap),
    }};

Owner<CopyWatchProperties> CopyWatchProperties::create(ADocument& doc, ElementId linkId) {
    auto properties = std::make_unique<CopyWatchProperties>(doc);
    // An id that is not valid is stored as `kInvalidId`, so copying within the document has one
    // value here and not several.
    properties->m_linkId = linkId.isValid() ? linkId : kInvalidId;
    return properties;
}

Map<Pick, ElementIdIntPair>& CopyWatchProperties::getTypeCopyMapForWrite() {
    preTouchElement();
    return m_typeCopyMap;
}

Map<Pick, ElementIdArrWrapper>& CopyWatchProperties::getCopiedElemsMapForWrite() {
    preTouchElement();
    return m_copiedElemsMap;
}

Map<ElementId, int>& CopyWatchProperties::getParamToPageMapForWrite() {
    preTouchElement();
    return m_paramToPageMap;
}

ElementId CopyWatchProperties::getCopyTypeFor(const Pick& typeRef) const {
    const auto found = m_typeCopyMap.find(typeRef);
    return found == m_typeCopyMap.end() ? kInvalidId : found->second.first;
}

void CopyWatchProperties::setCopyTypeFor(const Pick& typeRef, ElementId hostTypeId) {
    // The test comes before the write access because `operator[]` would add an entry for an
    // unknown type, and because a refused call then leaves the element without a pre-touch. Only
    // the type is replaced; the number stored beside it stays.
    if (!m_typeCopyMap.contains(typeRef)) {
        throw ArgumentException("typeRef", "The other model has no such type to copy.");
    }
    getTypeCopyMapForWrite()[typeRef].first = hostTypeId;
}

bool CopyWatchProperties::isElementAlreadyCopied(const Pick& original, IdSet* refs) const {
    const auto found = m_copiedElemsMap.find(original);
    // An entry with an empty list counts as not copied. The found copies are added to `refs`,
    // which keeps what it held before.
    if (found == m_copiedElemsMap.end() || found->second.empty()) {
        return false;
    }
    if (refs) {
        refs->insert(found->second.begin(), found->second.end());
    }
    return true;
}

bool CopyWatchProperties::isElementAlreadyMonitored(const Pick& original) const {
    const auto found = m_watchesByOriginal.find(original);
    return found != m_watchesByOriginal.end() && !found->second.empty();
}

// The copy is recorded even when the watch id is invalid; the original then counts as copied but
// not as monitored. Nothing checks for duplicates, so a copy passed twice is listed twice.
void CopyWatchProperties::addCopy(const Pick& original, ElementId copyId, ElementId watchId) {
    preTouchElement();
    m_copiedElemsMap[original].push_back(copyId);
    if (watchId.isValid()) {
        m_watchesByOriginal[original].push_back(watchId);
    }
}

int CopyWatchProperties::getWatchElems(Arr<ElementId>& ids) const {
    ids.clear();
    for (const auto& [original, watches] : m_watchesByOriginal) {
        ids.insert(ids.end(), watches.begin(), watches.end());
    }
    // Sorting makes the result independent of the order of the map's keys: watches 7 and 3 of one
    // original and 5 of another come out as 3, 5, 7, with 3 as the answer.
    std::ranges::sort(ids);
    return static_cast<int>(ids.size());
}

void CopyWatchProperties::updateForLinkContentsChanged(ADocument& doc) {
    // A change in another document, or one that comes while the module is not loaded, leaves the
    // entries as they are.
    if (&doc == &getDocument() && DLLAccess_Trabeon::isLoaded()) {
        DLLAccess_Trabeon::getInstance().updateCopySettingsLow(*this);
    }
}

void CopyWatchProperties::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // The settings of a link go with it.
    parents.addEssential(m_linkId);
    // A type that copies take is dropped from the map with the type.
    for (const auto& [typeRef, copyType] : m_typeCopyMap) {
        parents.addWatched(copyType.first);
    }
    // These ids are watched and not essential, since the settings outlive a single copy or watch
    // and only have to forget its id.
    for (const auto* map : {&m_copiedElemsMap, &m_watchesByOriginal}) {
        for (const auto& [original, ids] : *map) {
            for (const ElementId id : ids) {
                parents.addWatched(id);
            }
        }
    }
}

void CopyWatchProperties::updateForDeletion(UpdateForDeletionArgs& args) {
    Element::updateForDeletion(args);
    // The map is searched first so that a deletion that touches none of its types causes no
    // pre-touch.
    if (std::ranges::any_of(m_typeCopyMap, [&](const auto& entry) { return args.isDeleted(entry.second.first); })) {
        preTouchElement();
        std::erase_if(m_typeCopyMap, [&](const auto& entry) { return args.isDeleted(entry.second.first); });
    }
    for (auto* map : {&m_copiedElemsMap, &m_watchesByOriginal}) {
        for (auto entry = map->begin(); entry != map->end();) {
            Arr<ElementId>& ids = entry->second;
            if (std::ranges::any_of(ids, args.getDeletionTest())) {
                preTouchElement();
                std::erase_if(ids, args.getDeletionTest());
            }
            // `erase` answers the entry after the removed one, which keeps the loop valid. With
            // copies 4 and 9, deleting 4 leaves the entry with 9; deleting both removes the entry,
            // and the original can be copied again.
            entry = ids.empty() ? map->erase(entry) : std::next(entry);
        }
    }
}

}  // namespace brelm
