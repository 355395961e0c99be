// Finds a document's elements by class, category, place and deletion parent.
//
// A pre-touch comes before the change, so the index only notes which elements are stale, and reads those when it is
// next asked. A query therefore costs what has changed since the last one, plus its answer.
#pragma once

#include <array>
#include <unordered_map>

#include "foundation/ElementId.h"
#include "geometry/SpatialIndex.h"

namespace brelm {

class ARuntimeClass;
class Element;
class ElementTable;

class ElementIndex {
public:
    explicit ElementIndex(const ElementTable& elements) : m_elements(elements) {}

    void add(const Element& element);
    void remove(const Element& element);
    void markStale(ElementId id);
    /// Reads all stale elements now, so that a later small edit does not pay for a large one.
    void refresh();

    // All lists ascend.
    Arr<ElementId> getIdsOfClass(const ARuntimeClass& runtimeClass) const;
    Arr<ElementId> getIdsOfCategory(ElementId categoryId);
    Arr<ElementId> getIdsIntersecting(const Outline& box);
    /// The box around the boxes of all model elements.
    Outline getModelOutline();
    /// Good until the next change of the document.
    const IdSet& getChildren(ElementId id);
    const Arr<ElementId>& getParents(ElementId id);
    /// The elements that are told of every deletion.
    const IdSet& getTrackerIds() const { return m_trackerIds; }

private:
    enum Aspect { category, box, parents, aspectCount };

    /// How an element is filed at present.
    struct Entry {
        ElementId categoryId;
        Arr<ElementId> parentIds;
        std::array<bool, aspectCount> stale{};
    };

    void refresh(Aspect aspect);
    void fileByCategory(ElementId id, Entry& entry, ElementId categoryId);
    void fileByParents(ElementId id, Entry& entry, Arr<ElementId> parentIds);

    const ElementTable& m_elements;
    std::unordered_map<ElementId, Entry> m_entries;
    std::array<Arr<ElementId>, aspectCount> m_staleIds;
    std::unordered_map<const ARuntimeClass*, IdSet> m_byClass;
    std::unordered_map<ElementId, IdSet> m_byCategory;
    std::unordered_map<ElementId, IdSet> m_children;
    SpatialIndex m_byBox;
    IdSet m_trackerIds;
};

}  // namespace brelm
