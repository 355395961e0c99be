/*
 * Remembers which categories are tracked, separately for elements and for types, each with a flag
 * for initialising unique values. No element ids are stored: a listing takes the ids of the
 * category from the document and drops those that fail isOpenedElemOfKind.
 */
#include "database/records/ElementTracking.h"

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"

namespace brelm {

const PersistentClass<ElementTracking, AppInfo> ElementTracking::kClass{
    "ElementTracking",
    Version{1},
    {
        field("m_elements", &ElementTracking::m_elements),
        field("m_symbols", &ElementTracking::m_symbols),
    }};

ElementTracking::ElementTracking() : m_elements{{CategoryId::levels, true}, {CategoryId::grids, true}} {}

void ElementTracking::trackElementType(ElementId categoryId, ElemOrSymbol kind) {
    // Tracking a category again leaves its flag alone: one set to false stays false and does not
    // return to true.
    if (!isTracked(categoryId, kind)) {
        preTouchAppInfo();
        categoriesOf(kind)[categoryId] = true;
    }
}

bool ElementTracking::isTracked(ElementId categoryId, ElemOrSymbol kind) const {
    return categoriesOf(kind).contains(categoryId);
}

void ElementTracking::setInitUniqueValues(ElementId categoryId, ElemOrSymbol kind, bool init) {
    if (isTracked(categoryId, kind)) {
        setField(*this, categoriesOf(kind).at(categoryId), init);
    }
}

bool ElementTracking::getInitUniqueValues(ElementId categoryId, ElemOrSymbol kind) const {
    // The test for tracking comes first because at() needs an existing entry; an untracked
    // category answers false.
    return isTracked(categoryId, kind) && categoriesOf(kind).at(categoryId);
}

Arr<ElementId> ElementTracking::getOpenedElemsOfType(ElementId categoryId, ElemOrSymbol kind) const {
    if (!isTracked(categoryId, kind)) {
        return {};
    }
    const ADocument& doc = getDocument();
    Arr<ElementId> ids = doc.getIdsOfCategory(categoryId);
    std::erase_if(ids, [&](ElementId id) { return !isOpenedElemOfKind(doc.require(id), kind); });
    return ids;
}

bool ElementTracking::isOpenedElemOfKind(const Element& element, ElemOrSymbol kind) {
    const bool isSymbol = dynamic_cast<const ElementType*>(&element) != nullptr;
    // Both sides must agree: for kind symbol, an ordinary element gives false == true and is left
    // out, while a type gives true == true and goes on to the other tests.
    return isSymbol == (kind == ElemOrSymbol::symbol) && !element.isTransient() && !element.isTemporary();
}

}  // namespace brelm
