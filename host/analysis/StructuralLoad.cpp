/*
 * Keeps a load as a document element that stores nothing of its own but its category, and guards
 * that category when one is created.
 */
#include "analysis/StructuralLoad.h"

#include <algorithm>
#include <array>

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<StructuralLoad, Element> StructuralLoad::kClass{
    "StructuralLoad", Version{1}, {field("m_categoryId", &StructuralLoad::m_categoryId)}};

bool isLoadCategory(ElementId categoryId) {
    static constexpr std::array kLoads{CategoryId::pointLoads,        CategoryId::lineLoads,
                                       CategoryId::areaLoads,         CategoryId::internalPointLoads,
                                       CategoryId::internalLineLoads, CategoryId::internalAreaLoads};
    return std::ranges::find(kLoads, categoryId) != kLoads.end();
}

// The category is checked before anything is made, so a refused call leaves the document
// unchanged. It is set before the document takes the element over; after that `load` is empty and
// only `added` may be used.
StructuralLoad& StructuralLoad::create(ADocument& doc, ElementId categoryId) {
    if (!isLoadCategory(categoryId)) {
        throw ArgumentException("categoryId", "The category is not one of loads.");
    }
    auto load = std::make_unique<StructuralLoad>();
    load->m_categoryId = categoryId;
    StructuralLoad& added = doc.addElement(std::move(load));
    added.addParam(ParamId::loadIsReaction, false);
    return added;
}

}  // namespace brelm
