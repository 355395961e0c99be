#include "analytical/hubs/HubIdentityCell.h"

#include "foundation/Exceptions.h"

namespace trabeon {

const PersistentClass<HubIdentityCell, Cell> HubIdentityCell::kClass{"HubIdentityCell"};

bool HubIdentityCell::isValidHost(const Pick* candidate) const {
    if (!candidate) {
        throw ArgumentNullException("candidate");
    }
    return isValidHost_(candidate);
}

bool HubIdentityCell::isValidHost(const Element* candidate) const {
    if (!candidate) {
        throw ArgumentNullException("candidate");
    }
    return isValidHost_(candidate);
}

bool HubIdentityCell::isBetterHostCandidate(const Pick* current, const Pick* alternative) const {
    if (!current) {
        throw ArgumentNullException("current");
    }
    if (!alternative) {
        throw ArgumentNullException("alternative");
    }
    if (!isValidHost_(current)) {
        throw ArgumentException("current", "current is not a valid host for this HubIdentityCell");
    }
    if (!isValidHost_(alternative)) {
        throw ArgumentException("alternative", "alternative is not a valid host for this HubIdentityCell");
    }
    return isBetterHostCandidate_(current, alternative);
}

void HubIdentityCell::getAppearanceParents(Arr<Atom>* atoms) const {
    if (!atoms) {
        throw ArgumentNullException("atoms");
    }
    getAppearanceParents_(atoms);
}

void HubIdentityCell::filterListedParams(Arr<ElementId>* paramIds) const {
    if (!paramIds) {
        throw ArgumentNullException("paramIds");
    }
    filterListedParams_(paramIds);
}

}  // namespace trabeon
