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

bool HubIdentityCell::canDeletePick(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                                    const ADocument* doc, AString* message, bool* flag) const {
    if (!doc) {
        throw ArgumentNullException("doc");
    }
    return canDeletePick_(pick, picked, goesAlong, doc, message, flag);
}

void HubIdentityCell::createMoveControlsForPoint(ADocument* doc, ElementId pointId, bool flag,
                                                 Arr<ElementId>* controlIds) {
    if (!doc) {
        throw ArgumentNullException("doc");
    }
    if (!controlIds) {
        throw ArgumentNullException("controlIds");
    }
    createMoveControlsForPoint_(doc, pointId, flag, controlIds);
}

}  // namespace trabeon
