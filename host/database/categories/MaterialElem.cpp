/*
 * Persists a material's fields by name and sends each change through setField with the atom kind
 * that it puts out of date. The setters use three kinds, and getAllAtoms lists the same three, so
 * a setter that gains another kind needs it added there too.
 */
#include "database/categories/MaterialElem.h"

#include <cmath>

#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<MaterialElem, Element> MaterialElem::kClass{
    "MaterialElem",
    Version{1},
    {
        field("m_name", &MaterialElem::m_name),
        field("m_density", &MaterialElem::m_density),
        field("m_color", &MaterialElem::m_color),
        field("m_surfacePattern", &MaterialElem::m_surfacePattern),
        field("m_cutPattern", &MaterialElem::m_cutPattern),
    }};

MaterialElem::MaterialElem(AString name) : m_name(std::move(name)) {
    if (m_name.empty())
        throw ArgumentException("name", "A material needs a name.");
}

void MaterialElem::setDensity(double density) {
    // The finiteness test is needed beside the comparison: NaN <= 0 is false, so NaN would
    // otherwise pass, as would infinity.
    if (!std::isfinite(density) || density <= 0)
        throw ArgumentException("density", "The density must be greater than zero.");
    setField(*this, m_density, density, AtomKind::content);
}

void MaterialElem::setColor(Rgb color) {
    setField(*this, m_color, color, AtomKind::materialAppearance);
}

void MaterialElem::setSurfacePattern(Brush::Pattern pattern) {
    setField(*this, m_surfacePattern, pattern, AtomKind::materialPattern);
}

void MaterialElem::setCutPattern(Brush::Pattern pattern) {
    // Shares its kind with the surface pattern, so a change of either touches what depends on
    // both.
    setField(*this, m_cutPattern, pattern, AtomKind::materialPattern);
}

ElementId MaterialElem::getCategoryId() const {
    return CategoryId::materials;
}

RejectedViewRules MaterialElem::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

// Copying touches these atoms when a material is overwritten in place; dependents of a kind left
// out here would not hear of the new state.
void MaterialElem::getAllAtoms(Arr<Atom>& atoms) const {
    for (const AtomKind kind : {AtomKind::content, AtomKind::materialAppearance, AtomKind::materialPattern})
        atoms.emplace_back(kind, getId());
    Element::getAllAtoms(atoms);
}

}  // namespace brelm
