/*
 * An element that holds the line style and material of one category for either projection or cut.
 * Both setters go through setField, so an equal value touches nothing and a real change touches
 * the appearance atom. CategoryTable finds these elements by the category and type stored here.
 */
#include "database/categories/GStyleElem.h"

#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/categories/BuiltInCategories.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/AtomKind.h"

namespace brelm {

namespace {

const PersistentClass<GStyle> kGStyleClass{
    "GStyle",
    {field("lineWeight", &GStyle::lineWeight), field("color", &GStyle::color), field("pattern", &GStyle::pattern)}};

}  // namespace

const PersistentClass<GStyleElem, Element> GStyleElem::kClass{
    "GStyleElem",
    Version{1},
    {
        field("m_styledCategoryId", &GStyleElem::m_styledCategoryId),
        field("m_type", &GStyleElem::m_type),
        field("m_style", &GStyleElem::m_style),
        field("m_materialId", &GStyleElem::m_materialId),
    }};

void GStyleElem::setGStyle(const GStyle& style) {
    setField(*this, m_style, style, AtomKind::appearance);
}

void GStyleElem::setMaterialId(ElementId materialId) {
    setField(*this, m_materialId, materialId, AtomKind::appearance);
}

// Derived, not stored: the cut style of walls is named "Walls (cut)", its projection style
// "Walls".
AString GStyleElem::getName() const {
    return getCategoryName(m_styledCategoryId) + (m_type == GStyleType::Cut ? " (cut)" : "");
}

RejectedViewRules GStyleElem::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

// Names the material as essential, so that a copied style does not lose it.
void GStyleElem::addDeletionParents(DeletionParents& parents) const {
    parents.addEssentialForCopy(m_materialId);
    Element::addDeletionParents(parents);
}

void GStyleElem::updateForDeletion(UpdateForDeletionArgs& args) {
    // The style outlives its material: it drops the reference through the setter, so the change is
    // pre-touched and the appearance atom is marked.
    if (args.isDeleted(m_materialId))
        setMaterialId(kInvalidId);
    Element::updateForDeletion(args);
}

}  // namespace brelm
