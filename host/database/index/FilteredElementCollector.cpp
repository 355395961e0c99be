/*
 * Collects the ids of a document's elements that meet every condition added. Each condition
 * becomes a predicate in one list, and some also leave a hint (box, categories, view or class)
 * from which findCandidates picks where to start. The hint only saves work: the predicates then
 * run on the candidates, so these may be too many but must not miss a match.
 */
#include "database/FilteredElementCollector.h"

#include <algorithm>

#include "database/ElementType.h"

namespace brelm {

FilteredElementCollector& FilteredElementCollector::ofClass(const ARuntimeClass& runtimeClass) {
    // The narrower class is the better start: a class derived from the one kept replaces it, while
    // an unrelated one leaves the hint alone and counts only as a predicate. Both the hint and the
    // predicate refer to the runtime class, so it must outlive the collector.
    if (!m_class || runtimeClass.isKindOf(*m_class)) {
        m_class = &runtimeClass;
    }
    return where([&runtimeClass](const Element& element) { return element.isKindOf(runtimeClass); });
}

FilteredElementCollector& FilteredElementCollector::ofCategoryIds(IdSet categoryIds) {
    // Copied before the move below empties the argument. A second call replaces this hint, but the
    // predicates of both calls stay.
    m_categoryIds = categoryIds;
    return where(
        [ids = std::move(categoryIds)](const Element& element) { return ids.contains(element.getCategoryId()); });
}

FilteredElementCollector& FilteredElementCollector::intersecting(const Outline& box) {
    m_box = box;
    return where([box](const Element& element) { return box.intersects(element.getBoundingBox()); });
}

FilteredElementCollector& FilteredElementCollector::ownedByView(ElementId viewId) {
    m_viewId = viewId;
    return where([viewId](const Element& element) { return element.isElementViewSpecificToDBView(viewId); });
}

FilteredElementCollector& FilteredElementCollector::excluding(IdSet ids) {
    return where([ids = std::move(ids)](const Element& element) { return !ids.contains(element.getId()); });
}

FilteredElementCollector& FilteredElementCollector::whereElementIsElementType() {
    return ofClass<ElementType>();
}

FilteredElementCollector& FilteredElementCollector::whereElementIsNotElementType() {
    return where([](const Element& element) { return !dynamic_cast<const ElementType*>(&element); });
}

FilteredElementCollector& FilteredElementCollector::where(Filter filter) {
    m_filters.push_back(std::move(filter));
    return *this;
}

FilteredElementCollector& FilteredElementCollector::allowUnplacedElements() {
    m_allowUnplaced = true;
    return *this;
}

FilteredElementCollector& FilteredElementCollector::allowElementsOfLoadedFamilies() {
    m_allowLoadedFamilies = true;
    return *this;
}

Arr<ElementId> FilteredElementCollector::toElementIds() const {
    Arr<ElementId> ids = findCandidates();
    std::erase_if(ids, [this](ElementId id) { return !passes(*m_doc.getElement(id)); });
    return ids;
}

Arr<ElementId> FilteredElementCollector::findCandidates() const {
    // A box that holds the whole model narrows nothing, while a category may.
    if (m_box && !(m_categoryIds && m_box->containsOtherOutline(m_doc.getModelOutline()))) {
        return m_doc.getIdsIntersecting(*m_box);
    }
    if (m_categoryIds) {
        Arr<ElementId> ids;
        for (const ElementId categoryId : *m_categoryIds) {
            const Arr<ElementId> more = m_doc.getIdsOfCategory(categoryId);
            const auto added = ids.insert(ids.end(), more.begin(), more.end());
            // Merging needs the ids of each category in ascending order: 3, 9 and then 5 become 3,
            // 5, 9.
            std::inplace_merge(ids.begin(), added, ids.end());
        }
        return ids;
    }
    if (m_viewId.isValid()) {
        return m_doc.getChildren(m_viewId);
    }
    return m_class ? m_doc.getIdsOfClass(*m_class) : m_doc.getAllElementIds();
}

bool FilteredElementCollector::passes(const Element& element) const {
    // These two kinds are left out unless allowed, whatever the predicates say.
    if ((element.isUnplaced() && !m_allowUnplaced) ||
        (element.isInUserInaccessibleFamily() && !m_allowLoadedFamilies)) {
        return false;
    }
    return std::ranges::all_of(m_filters, [&](const Filter& filter) { return filter(element); });
}

}  // namespace brelm
