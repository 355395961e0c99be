/*
 * Keeps named filters as elements and a per-document record that finds them by kind and name.
 * Creating a filter first makes sure that the record exists, then adds the element. The record is
 * kept current by id: additions and merges go through the same entry code, and deletions sweep out
 * the ids that have gone.
 */
#include "essentials/views/ParameterFilterElement.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/regeneration/AtomKind.h"

namespace brelm {

const PersistentClass<ParameterFilterElement, Element> ParameterFilterElement::kClass{
    "ParameterFilterElement",
    {
        field("m_name", &ParameterFilterElement::m_name),
        field("m_categories", &ParameterFilterElement::m_categories),
    }};

const PersistentClass<AllViewFiltersAppInfo, AppInfo> AllViewFiltersAppInfo::kClass{
    "AllViewFiltersAppInfo", {field("m_filters", &AllViewFiltersAppInfo::m_filters)}};

ParameterFilterElement& ParameterFilterElement::create(ADocument& doc, const AString& name, const IdSet& categoryIds) {
    // Comes before the element is added, so that the record is already in the document by then.
    doc.getOrAddAppInfo<AllViewFiltersAppInfo>();
    return doc.addElement(std::make_unique<ParameterFilterElement>(doc, name, categoryIds));
}

void ParameterFilterElement::setCategoriesForOldModels(const IdSet& categoryIds) {
    setField(*this, m_categories, categoryIds, AtomKind::definition);
}

Map<AString, ElementId> AllViewFiltersAppInfo::getKnownFilters(ViewFilterKind kind) const {
    const auto found = m_filters.find(static_cast<int>(kind));
    // A kind that was never entered gives an empty map, not an error.
    return found == m_filters.end() ? Map<AString, ElementId>{} : found->second;
}

void AllViewFiltersAppInfo::onElementAddition(ElementId id) {
    // Ids of other elements yield null here and are passed over.
    if (const auto* filter = getDocument().get<ParameterFilterElement>(id)) {
        preTouchAppInfo();
        // A second filter of the same name takes over the entry.
        m_filters[static_cast<int>(ViewFilterKind::parameter)][filter->getName()] = id;
    }
}

void AllViewFiltersAppInfo::mergeIntoSelf(const AppInfo* /*other*/, const IdSet& /*gone*/, const IdSet& /*kept*/,
                                          const IdSet& takenOver) {
    for (const ElementId id : takenOver) {
        onElementAddition(id);
    }
}

void AllViewFiltersAppInfo::onElementDeletion(const Arr<ElementId>& ids) {
    for (auto& [kind, byName] : m_filters) {
        for (auto entry = byName.begin(); entry != byName.end();) {
            // The binary search needs `ids` in ascending order. Entries are matched by id, so
            // deleting a filter whose name another has taken over leaves the other's entry alone.
            if (std::ranges::binary_search(ids, entry->second)) {
                preTouchAppInfo();
                entry = byName.erase(entry);
            } else {
                ++entry;
            }
        }
    }
}

}  // namespace brelm
