/*
 * Guards the public calls on an identity cell: null arguments are refused first, and only then
 * does the derived class's underscore method answer. The checked pointers are passed on as they
 * came, so overriders reached this way need not test them again.
 */
#include "analytical/hubs/HubIdentityCell.h"

#include "foundation/Exceptions.h"

namespace trabeon {

const PersistentClass<HubIdentityCell, Cell> HubIdentityCell::kClass{"HubIdentityCell"};

bool HubIdentityCell::isValidHost(const Pick* candidate) const {
    requireNonNull(candidate, "candidate");
    return isValidHost_(candidate);
}

bool HubIdentityCell::isValidHost(const Element* candidate) const {
    requireNonNull(candidate, "candidate");
    return isValidHost_(candidate);
}

bool HubIdentityCell::isBetterHostCandidate(const Pick* current, const Pick* alternative) const {
    requireNonNull(current, "current");
    requireNonNull(alternative, "alternative");
    // Both picks must pass the cell's own isValidHost_ before they are compared, so a class that
    // keeps the default, which accepts none, ends in an ArgumentException for the current pick.
    if (!isValidHost_(current)) {
        throw ArgumentException("current", "current is not a valid host for this HubIdentityCell");
    }
    if (!isValidHost_(alternative)) {
        throw ArgumentException("alternative", "alternative is not a valid host for this HubIdentityCell");
    }
    return isBetterHostCandidate_(current, alternative);
}

void HubIdentityCell::getAppearanceParents(Arr<Atom>* atoms) const {
    requireNonNull(atoms, "atoms");
    getAppearanceParents_(atoms);
}

void HubIdentityCell::filterListedParams(Arr<ElementId>* paramIds) const {
    requireNonNull(paramIds, "paramIds");
    filterListedParams_(paramIds);
}

bool HubIdentityCell::canDeletePick(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                                    const ADocument* doc, AString* message, bool* flag) const {
    // message and flag are passed on unchecked, so an override has to allow for null in either.
    requireNonNull(doc, "doc");
    return canDeletePick_(pick, picked, goesAlong, doc, message, flag);
}

void HubIdentityCell::createMoveControlsForPoint(ADocument* doc, ElementId pointId, bool flag,
                                                 Arr<ElementId>* controlIds) {
    requireNonNull(doc, "doc");
    requireNonNull(controlIds, "controlIds");
    createMoveControlsForPoint_(doc, pointId, flag, controlIds);
}

}  // namespace trabeon
