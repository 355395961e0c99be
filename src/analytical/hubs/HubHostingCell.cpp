/*
 * Checks the pointer arguments of the public calls and then hands over to the underscore methods
 * of the derived cell, so overriders that take references get an object that exists.
 */
#include "analytical/hubs/HubHostingCell.h"

#include "foundation/Exceptions.h"

namespace trabeon {

const PersistentClass<HubHostingCell, Cell> HubHostingCell::kClass{"HubHostingCell",
                                                                   {field("m_pADoc", &HubHostingCell::m_pADoc)}};

HubHostingCell::HubHostingCell(ADocument* doc) : m_pADoc(doc) {
    requireNonNull(doc, "pADoc");
}

void HubHostingCell::updateGRep(GRep* grep) const {
    requireNonNull(grep, "grep");
    updateGRep_(*grep);
}

// Null throws here, so an override's own null test matters only when isValidHost_ is called
// directly.
bool HubHostingCell::isValidHost(const Pick* host) const {
    requireNonNull(host, "host");
    return isValidHost_(host);
}

void HubHostingCell::getPositionAtoms(Arr<Atom>* atoms) const {
    requireNonNull(atoms, "Atoms");
    getPositionAtoms_(*atoms);
}

void HubHostingCell::getHostingAtoms(Arr<Atom>* atoms) const {
    requireNonNull(atoms, "Atoms");
    getHostingAtoms_(*atoms);
}

}  // namespace trabeon
