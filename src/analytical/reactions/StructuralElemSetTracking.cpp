/*
 * Sorts elements by what they mean to a structural analysis and keeps, beside the tracked set of
 * the base class, a smaller set of the loads among them. That smaller set lets `hasReactions` look
 * for a reaction without walking all the members. Additions, elements whose transient state
 * changes and merges feed both sets, and ids leave through `stopTracking`. A deletion ends by
 * touching a request atom on the reactions element, from which a regeneration step judges the flag
 * again.
 */
#include "analytical/reactions/StructuralElemSetTracking.h"

#include <algorithm>

#include "analysis/StructuralLoad.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"

namespace trabeon {

const PersistentClass<StructuralElemSetTracking, ElemSetTracking> StructuralElemSetTracking::kClass{
    "StructuralElemSetTracking", Version{1}, {field("m_loadIdSet", &StructuralElemSetTracking::m_loadIdSet)}};

// The order of the tests decides the answer: the category settles loads before any class is tried,
// and family instances are settled before floors and walls.
StructuralRelevance getStructuralRelevance(const Element* element) {
    using enum StructuralRelevance;
    if (!element || element->isTransient()) {
        return none;
    }
    // Every atom of a member that a pass explores asks this of the member: an instance is asked first, as it is no
    // element that tells of reactions.
    const auto* instance = classCast<const FamilyInstance*>(element);
    if (!instance && classCast<const ReactionsUpToDateElem*>(element)) {
        return reactionsElement;
    }
    const ElementId category = element->getCategoryId();
    if (isLoadCategory(category)) {
        // A load without the parameter counts as 0 and so as `otherLoad`.
        return element->getIntParam(ParamId::loadIsReaction).value_or(0) != 0 ? reaction : otherLoad;
    }
    if (instance) {
        // In these three categories an instance counts whatever its structural type. A
        // `NonStructural` instance among the walls gives `familyInstance`, while a `NonStructural`
        // one in another category gives `none`.
        const bool isBuildingPart = category == CategoryId::floors || category == CategoryId::walls ||
                                    category == CategoryId::structuralFoundations;
        return isBuildingPart || instance->getStructType() != StructType::NonStructural ? familyInstance : none;
    }
    if (const auto* floor = classCast<const Floor*>(element)) {
        // A plain floor or wall gets a value of its own and not `none`: `isInSet` still accepts
        // it, while the structure step passes over its changes.
        return floor->isStructuralFloor() ? structuralFloor : plainFloor;
    }
    if (const auto* wall = classCast<const VWall*>(element)) {
        return wall->isStructural() ? structuralWall : plainWall;
    }
    return classCast<const WallFoundation*>(element) ? wallFoundation : none;
}

StructuralRelevance StructuralElemSetTracking::getRelevance(ElementId id) const {
    return getStructuralRelevance(getDocument().getElement(id));
}

bool StructuralElemSetTracking::isInSet(ElementId id) const {
    const StructuralRelevance relevance = getRelevance(id);
    // The reactions element has a relevance only so that its own atoms can start the steps. It is
    // no part of the structure and is not tracked.
    return relevance != StructuralRelevance::none && relevance != StructuralRelevance::reactionsElement;
}

bool StructuralElemSetTracking::hasReactions() const {
    // The set holds both kinds of load, so each is asked afresh until one is a reaction. With a
    // dead load 5 and a reaction 9, the answer comes at 9. An id that yields no element counts as
    // `none`.
    return std::any_of(m_loadIdSet.begin(), m_loadIdSet.end(),
                       [this](ElementId id) { return getRelevance(id) == StructuralRelevance::reaction; });
}

void StructuralElemSetTracking::listIfLoad(ElementId id) {
    const StructuralRelevance relevance = getRelevance(id);
    if (relevance == StructuralRelevance::reaction || relevance == StructuralRelevance::otherLoad) {
        listLoad(id);
    }
}

void StructuralElemSetTracking::listLoad(ElementId id) {
    // An id already listed leaves the record untouched. For a new one the pre-touch has to come
    // first, while the set still holds its old content.
    if (!m_loadIdSet.contains(id)) {
        preTouchAppInfo();
        m_loadIdSet.insert(id);
    }
}

void StructuralElemSetTracking::collectLoads() {
    // Only adds: loads listed before stay listed, so a second call changes nothing.
    for (const ElementId id : getElemSet()) {
        listIfLoad(id);
    }
}

void StructuralElemSetTracking::onElementAddition(ElementId id) {
    ElemSetTracking::onElementAddition(id);
    listIfLoad(id);
}

void StructuralElemSetTracking::onElementSetTransient(ElementId id) {
    ElemSetTracking::onElementSetTransient(id);
    // A load that was added while transient had the relevance `none` and was not listed, so it is
    // asked again here.
    listIfLoad(id);
}

void StructuralElemSetTracking::onElementDeletion(const Arr<ElementId>& ids) {
    bool reactionDeleted = false;
    bool otherDeleted = false;
    for (const ElementId id : ids) {
        // The relevance is read before `stopTracking` drops the id. This relies on a deleted
        // element still answering at this point: an id that gave no element would be counted as
        // something other than a reaction.
        if (isTracked(id)) {
            (getRelevance(id) == StructuralRelevance::reaction ? reactionDeleted : otherDeleted) = true;
            stopTracking(id);
        }
    }

    const ElementId reactionsId = getReactionsAreUpToDateElementId(getDocument());
    if (!reactionsId.isValid() || !(reactionDeleted || otherDeleted)) {
        return;
    }
    // Has to follow the loop, so that the reactions deleted just now no longer count.
    const bool reactionsRemain = hasReactions();
    // Take reactions 7 and 8 and a beam 3. Deleting 3 and 7 leaves 8, which no longer fits, so the
    // structure step is asked for. Deleting 7 and 8 leaves none, so the reactions step may raise
    // the flag. Deleting 7 alone changes nothing for 8, and no atom is touched.
    if (reactionsRemain && otherDeleted) {
        getDocument().markAtomTouched({AtomKind::significantParametersRequest, reactionsId});
    } else if (!reactionsRemain && reactionDeleted) {
        getDocument().markAtomTouched({AtomKind::reactionsRequest, reactionsId});
    }
}

void StructuralElemSetTracking::mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) {
    // Comes before the first removal, so that all the changes below fall after it.
    preTouchAppInfo();
    for (const ElementId id : gone) {
        stopTracking(id);
    }
    const auto* tracking = classCast<const StructuralElemSetTracking*>(other);
    // A null or foreign record adds nothing, but the removals above stand.
    if (!tracking) {
        return;
    }
    for (const ElementId id : tracking->getElemSet()) {
        // What the other document tracks and this one does not hold, such as what this copy deleted, stays out.
        if (kept.contains(id) || !getDocument().isElementValid(id)) {
            continue;
        }
        startTracking(id);
        // Whether the element is a load is taken from the other record and not asked of the
        // element again.
        if (tracking->m_loadIdSet.contains(id)) {
            listLoad(id);
        }
    }
}

}  // namespace trabeon
