/*
 * Stores a document's units in a `UnitsElem` and the id of that element in a `UnitsTracking`
 * record. Reading goes from the document through the record to the element, and falls back to
 * shared default units when there is none. The first write creates both. Each kind of quantity has
 * a format atom, which is touched when its format changes.
 */
#include "database/units/UnitsTracking.h"

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"

namespace brelm {

const PersistentClass<UnitsElem, Element> UnitsElem::kClass{"UnitsElem",
                                                            Version{1},
                                                            {
                                                                field("m_units", &UnitsElem::m_units),
                                                            }};

void UnitsElem::setUnits(const AUnits& units) {
    // Copied because `setField` may overwrite `m_units`, and the loop compares old formats with
    // new ones.
    const AUnits before = m_units;
    if (!setField(*this, m_units, units))
        return;
    for (int index = 0; index < kSpecTypeCount; ++index) {
        const auto specType = static_cast<SpecTypeId>(index);
        // A change of system touches each atom, even where the two formats compare equal.
        if (before.isImperial() != units.isImperial() ||
            before.getFormatOptions(specType) != units.getFormatOptions(specType))
            markAtomTouched(AtomKind::unitFormat, index);
    }
}

RejectedViewRules UnitsElem::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

void UnitsElem::getAllAtoms(Arr<Atom>& atoms) const {
    // The index is the `SpecTypeId` value, which `setUnits` and `getFormatAtom` use as well; the
    // three must agree for a touch to reach its dependents.
    for (int index = 0; index < kSpecTypeCount; ++index)
        atoms.emplace_back(AtomKind::unitFormat, getId(), index);
    Element::getAllAtoms(atoms);
}

const PersistentClass<UnitsTracking, AppInfo> UnitsTracking::kClass{
    "UnitsTracking",
    Version{1},
    {
        field("m_unitsElemId", &UnitsTracking::m_unitsElemId),
    }};

ElementId UnitsTracking::getUnitsElemId(const ADocument& doc) {
    const auto* tracking = doc.getAppInfo<UnitsTracking>();
    return tracking ? tracking->m_unitsElemId : kInvalidId;
}

Atom UnitsTracking::getFormatAtom(const ADocument& doc, SpecTypeId specType) {
    return {AtomKind::unitFormat, getUnitsElemId(doc), static_cast<int>(specType)};
}

const AUnits& ADocument::getAUnits() const {
    // Static because a reference is returned, which has to outlive the call.
    static const AUnits kImperial;
    const auto* unitsElem = get<UnitsElem>(UnitsTracking::getUnitsElemId(*this));
    return unitsElem ? unitsElem->getUnits() : kImperial;
}

void ADocument::setAUnits(const AUnits& units) {
    auto* unitsElem = get<UnitsElem>(UnitsTracking::getUnitsElemId(*this));
    if (!unitsElem) {
        // The element goes in before the record, which needs its id.
        unitsElem = &addElement(std::make_unique<UnitsElem>());
        addAppInfo(std::make_unique<UnitsTracking>(unitsElem->getId()));
    }
    unitsElem->setUnits(units);
}

const AUnits& Element::getAUnits() const {
    return getDocument().getAUnits();
}

}  // namespace brelm
