// The record of the categories whose elements or types a module wants listed. The lists themselves come from the
// document's category index, so they are always up to date.
#pragma once

#include "database/AppInfo.h"

namespace brelm {

class Element;

enum class ElemOrSymbol { element = 1, symbol = 2 };

class ElementTracking : public AppInfo {
public:
    static const PersistentClass<ElementTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::elementTracking;

    /// Tracks levels and grids.
    ElementTracking();

    AppInfoType getInfoType() const override { return kInfoType; }

    /// The elements that the document has already are listed at once.
    void trackElementType(ElementId categoryId, ElemOrSymbol kind);
    bool isTracked(ElementId categoryId, ElemOrSymbol kind) const;
    /// Whether new elements of a tracked category are to get marks of their own; true until it is set.
    void setInitUniqueValues(ElementId categoryId, ElemOrSymbol kind, bool init);
    bool getInitUniqueValues(ElementId categoryId, ElemOrSymbol kind) const;

    /// Ascending, without transient elements; empty for a category that is not tracked.
    Arr<ElementId> getOpenedElemsOfType(ElementId categoryId, ElemOrSymbol kind) const;
    /// Whether `getOpenedElemsOfType` lists the element, of a document, under its own category once that is tracked
    /// for the kind: an index that follows the lists itself asks this of each element that changes.
    static bool isOpenedElemOfKind(const Element& element, ElemOrSymbol kind);

private:
    /// From each tracked category to whether it initialises unique values.
    using Categories = Map<ElementId, bool>;

    Categories& categoriesOf(ElemOrSymbol kind) { return kind == ElemOrSymbol::element ? m_elements : m_symbols; }
    const Categories& categoriesOf(ElemOrSymbol kind) const {
        return kind == ElemOrSymbol::element ? m_elements : m_symbols;
    }

    Categories m_elements;
    Categories m_symbols;
};

}  // namespace brelm
