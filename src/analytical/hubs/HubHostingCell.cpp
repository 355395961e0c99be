#include "analytical/hubs/HubHostingCell.h"

#include "foundation/Exceptions.h"

namespace trabeon {

const PersistentClass<HubHostingCell, Cell> HubHostingCell::kClass{"HubHostingCell",
                                                                   {field("m_pADoc", &HubHostingCell::m_pADoc)}};

HubHostingCell::HubHostingCell(ADocument* doc) : m_pADoc(doc) {
    if (!doc) {
        throw ArgumentNullException("pADoc");
    }
}

void HubHostingCell::updateGRep(GRep* grep) const {
    if (!grep) {
        throw ArgumentNullException("grep");
    }
    updateGRep_(*grep);
}

bool HubHostingCell::isValidHost(const Pick* host) const {
    if (!host) {
        throw ArgumentNullException("host");
    }
    return isValidHost_(host);
}

void HubHostingCell::getPositionAtoms(Arr<Atom>* atoms) const {
    if (!atoms) {
        throw ArgumentNullException("Atoms");
    }
    getPositionAtoms_(*atoms);
}

void HubHostingCell::getHostingAtoms(Arr<Atom>* atoms) const {
    if (!atoms) {
        throw ArgumentNullException("Atoms");
    }
    getHostingAtoms_(*atoms);
}

}  // namespace trabeon
