// Finds the elements of a document that pass a row of filters, starting from the narrowest index that applies.
//
//     FilteredElementCollector(doc).ofCategory(CategoryId::structuralColumns).intersecting(box).toElementIds()
//
// Unless they are allowed, it leaves out unplaced elements and those that are part of a loaded family.
#pragma once

#include <optional>

#include "database/ADocument.h"
#include "geometry/Outline.h"

namespace brelm {

class FilteredElementCollector {
public:
    using Filter = std::function<bool(const Element&)>;

    explicit FilteredElementCollector(const ADocument& doc) : m_doc(doc) {}

    FilteredElementCollector& ofClass(const ARuntimeClass& runtimeClass);
    template <class T>
    FilteredElementCollector& ofClass() {
        return ofClass(ARuntimeClass::of<T>());
    }
    FilteredElementCollector& ofCategory(ElementId categoryId) { return ofCategoryIds({categoryId}); }
    /// Any of the categories.
    FilteredElementCollector& ofCategoryIds(IdSet categoryIds);
    /// Model elements whose box meets or touches this one.
    FilteredElementCollector& intersecting(const Outline& box);
    FilteredElementCollector& ownedByView(ElementId viewId);
    FilteredElementCollector& excluding(IdSet ids);
    FilteredElementCollector& whereElementIsElementType();
    FilteredElementCollector& whereElementIsNotElementType();
    FilteredElementCollector& where(Filter filter);

    FilteredElementCollector& allowUnplacedElements();
    FilteredElementCollector& allowElementsOfLoadedFamilies();
    /// An upgrade must reach every element: both of the above.
    FilteredElementCollector& allowElementsForUpgrade() {
        return allowUnplacedElements().allowElementsOfLoadedFamilies();
    }

    /// Ascending.
    Arr<ElementId> toElementIds() const;
    /// Those that are of class T.
    template <class T = Element>
    Arr<const T*> toElements() const {
        Arr<const T*> elements;
        for (const ElementId id : FilteredElementCollector(*this).ofClass<T>().toElementIds()) {
            elements.push_back(m_doc.get<T>(id));
        }
        return elements;
    }

private:
    Arr<ElementId> findCandidates() const;
    bool passes(const Element& element) const;

    const ADocument& m_doc;
    Arr<Filter> m_filters;
    // What an index can answer; each also has its filter.
    const ARuntimeClass* m_class = nullptr;
    std::optional<IdSet> m_categoryIds;
    std::optional<Outline> m_box;
    ElementId m_viewId;
    bool m_allowUnplaced = false;
    bool m_allowLoadedFamilies = false;
};

}  // namespace brelm
