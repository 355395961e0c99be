// The autofix tracker's update at the end of a transaction. For the members whose models changed it finds the
// neighbours in the octree, sorts them into leaders, followers and peers by the cells' priorities, rewrites the leader
// data on both sides of every relation that changed and keeps the chains in step. It answers the members whose autofix
// must now run, in plan and in height.
#include <algorithm>
#include <iterator>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/checks/ElementFilters.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "settings/StructuralSettings.h"

namespace trabeon {
namespace {

/// Both ascend.
IdSet minus(const auto& a, const auto& b) {
    // Each missing id comes out in ascending order, so the end of the set is the right hint for
    // every insertion. Taking {2, 3} from {1, 2, 4} leaves {1, 4}.
    IdSet rest;
    std::ranges::set_difference(a, b, std::inserter(rest, rest.end()));
    return rest;
}

// A smaller number ranks higher: sortLeadersAndFollowers makes a neighbour with a smaller number a
// leader. The chain type comes back through the pointer and tells peers from mere equals.
int priorityOf(const ADocument& doc, bool xy, ElementId id, AnalyticalChainType* chainType) {
    return xy ? AnalyticalCell::getAutodetectPriorityXY(doc, id, chainType)
              : AnalyticalCell::getAutodetectPriorityZ(doc, id, chainType);
}

// Null comes back for a null model too, so callers need only one test before they read the flags.
const AnalyticalOutline* outlineOf(const AnalyticalModel* model) {
    return model ? DLLAccess_LoadwiseDB::getInstance().getAnalyticalOutline(*model) : nullptr;
}

/// What the filter decided for one element.
struct Decision {
    // Sends the element to both the plan set and the height set, without a look at the outline's
    // flags.
    bool include = false;
    // Counts only while include is false: the element then goes in if its chain names a neighbour
    // that is among the deleted ids.
    bool checkChain = false;
    /// The outline that was asked for, whose flags then count.
    const AnalyticalOutline* outline = nullptr;
};

// The record must share the tracker's own unplaced owner. filterChangedElements asks this of the
// changed record and, when that is an analytical model, of its physical member as well.
bool isTakenAsChanged(const Element& record, ElementId unplacedOwner) {
    return !record.getFamilyId().isValid() && record.getUnplacedOwnerId() == unplacedOwner && !record.isDummy() &&
           !record.isTransient() && AnalyticalUtil::isPlacedInModel(record, unplacedOwner);
}

// Sorts by kind of element, and the first kind that matches decides. A decision returned with
// nothing set keeps the element out of both sets. The passed model is null when the physical
// element itself changed; its own model is then looked up, and most kinds are dropped if there is
// none.
Decision decide(const Element& element, const AnalyticalModel* model, bool redo, const IdSet& newElements) {
    Decision decision;
    // With an outline the element is not included outright: a lost chain neighbour can still
    // include it in both directions, and failing that the outline's flags choose the direction.
    // Without an outline there are no flags to go by, so both directions run.
    const auto includeUnlessOutlineSays = [&](const AnalyticalModel* own) {
        decision.outline = outlineOf(own);
        if (decision.outline) {
            decision.checkChain = true;
        } else {
            decision.include = true;
        }
    };
    // Returned with nothing set, so a wall foundation enters neither set, not even through the
    // chain test.
    if (classCast<const WallFoundation*>(&element)) {
        return decision;
    }
    if (const auto* instance = classCast<const FamilyInstance*>(&element)) {
        const AnalyticalModel* own = model ? model : instance->getAnalyticalModel();
        if (!own) {
            return decision;
        }
        const StructType type = instance->getStructType();
        if (type == StructType::Column || type == StructType::Beam) {
            // Outside a redo a changed column or beam always goes in. In a redo the recorded flags
            // narrow it, so a beam flagged only in plan is left out of the height set unless its
            // chain lost a neighbour.
            redo ? includeUnlessOutlineSays(own) : void(decision.include = true);
        } else if (instance->isInPlace() && AnalyticalUtil::checkValidInplace(*instance)) {
            decision.include = true;
        } else {
            decision.checkChain = true;
        }
        return decision;
    }
    if (const auto* wall = classCast<const VWall*>(&element)) {
        const AnalyticalModel* own = model ? model : wall->getAnalyticalModel();
        if (!own) {
            return decision;
        }
        // Either id is enough, as the set may hold the model or the wall itself.
        const bool isNew = newElements.contains(own->getId()) || newElements.contains(wall->getId());
        if (!wall->isStructural()) {
            // Exactly one of the two is set: a wall that is not structural goes in only if its
            // analytical model is off and neither it nor its model is new; otherwise only a lost
            // chain neighbour brings it in.
            decision.include = !wall->getAnalyticalModelEnabled() && !isNew;
            decision.checkChain = !decision.include;
        } else if (!redo) {
            // The outline is assigned inside this condition, so it is part of the decision in all
            // three branches below, and the flags are still read by the caller when include stays
            // false.
            decision.include = true;
        } else if ((decision.outline = outlineOf(own))) {
            if (decision.outline->getChangeFlags() & AnalyticalOutline::kAllChanges) {
                decision.checkChain = true;
            } else if (wall->getAnalyticalModelEnabled() && !isNew) {
                decision.checkChain = true;
            } else {
                decision.include = true;
            }
        } else {
            decision.include = true;
        }
        return decision;
    }
    if (const auto* floor = classCast<const Floor*>(&element)) {
        const AnalyticalModel* own = model ? model : floor->getAnalyticalModel();
        if (!own) {
            return decision;
        }
        const AnalyticalCell* cell = AnalyticalCell::getCell(own);
        // A vertical projection of None takes the floor out of autofix, except under the new
        // projection parameters with the alignment method on Autodetect, which overrides the None.
        const bool noProjection =
            cell &&
            cell->getAnalyticalProjectionType(AnalyticalDirection::Vertical) == AnalyticalProjectionType::None &&
            (!AnalyticalModel::useNewProjectionParameters() ||
             cell->getAlignmentMethod(AnalyticalDirection::Vertical) != AnalyticalAlignmentMethod::Autodetect);
        // No outline is set on this path, so the flags cannot bring the floor in; only a deleted
        // chain neighbour can.
        if (!floor->isStructuralFloor() || !cell || noProjection || !own->getMainGeomStep()) {
            decision.checkChain = true;
        } else {
            decision.include = true;
        }
        return decision;
    }
    decision.checkChain = true;
    return decision;
}

}  // namespace

// Both sets are emptied first, so they come back empty when there is no octree. The changed ids
// may name models or physical members, and ids that fail isTakenAsChanged are passed over.
void AnalyticalAutofixTracker::filterChangedElements(const IdSet& changed, IdSet& xySet, IdSet& zSet, bool redo) const {
    xySet.clear();
    zSet.clear();
    const ADocument& doc = getDocument();
    IdSet deleted;
    // All deleted ids are gathered before any element is judged. If 10 and 20 are chain neighbours
    // and 20 was deleted, 10 is reached first and would miss the loss if both were done in one
    // loop.
    for (const ElementId id : changed) {
        if (id.isElement() && !doc.getElement(id)) {
            deleted.insert(id);
        }
    }
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    if (!octree) {
        return;
    }
    const IdSet& newElements = octree->getNewElements();
    for (const ElementId id : changed) {
        const Element* record = id.isElement() ? doc.getElement(id) : nullptr;
        if (!record || !isTakenAsChanged(*record, getUnplacedOwnerId())) {
            continue;
        }
        const auto* model = classCast<const AnalyticalModel*>(record);
        const Element* physical = model ? model->getMember() : record;
        if (!physical || (model && !isTakenAsChanged(*physical, getUnplacedOwnerId()))) {
            continue;
        }
        // The set entry and the chain lookup use the id of the changed record: a changed model
        // goes in under its own id, a changed member under the member's.
        const ElementId storedId = model ? model->getId() : id;
        Decision decision = decide(*physical, model, redo, newElements);
        if (decision.checkChain && !decision.include) {
            // A member of a chain that lost a neighbour must be looked at again.
            const AnalyticalChain* chain = getChain(getChainId(storedId));
            IdSet neighbors;
            if (chain) {
                chain->getNeighborIds(storedId, neighbors);
            }
            // Without a chain the neighbours are empty, any_of answers false and the element stays
            // out, unless its outline's flags take it in below.
            decision.include = std::ranges::any_of(neighbors, [&](ElementId n) { return deleted.contains(n); });
        }
        if (decision.include) {
            xySet.insert(storedId);
            zSet.insert(storedId);
        } else if (decision.outline) {
            const int flags = decision.outline->getChangeFlags();
            // A new floor goes into the height set even without a height flag. The plan flag is
            // tested apart from this, so an outline with both flags puts the id in both sets.
            if ((flags & AnalyticalOutline::kChangedInHeight) ||
                ((flags & AnalyticalOutline::kNew) && classCast<const Floor*>(physical))) {
                zSet.insert(storedId);
            }
            if (flags & AnalyticalOutline::kChangedInPlan) {
                xySet.insert(storedId);
            }
        }
    }
}

// Replaces floors and foundation slabs in the ids by the sketch curves found within the tolerance.
// A slab for which no curve is found is still taken out, and converted then stays false. Ids of
// other categories, or that are no analytical model, are left as they are.
Err AnalyticalAutofixTracker::convertFloorsToCurveElems(double tolerance, IdSet& ids, bool& converted,
                                                        bool redo) const {
    converted = false;
    if (ids.empty()) {
        return Err::Ok;
    }
    const ADocument& doc = getDocument();
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    if (!octree || !octree->getOctreeContainer()) {
        return Err::Ok;
    }
    IdSet slabs;
    IdSet curves;
    for (const ElementId id : ids) {
        const auto* model = doc.get<AnalyticalModel>(id);
        const ElementId category = model ? model->getCategoryId() : kInvalidId;
        if (category != CategoryId::analyticalFloors && category != CategoryId::analyticalFoundationSlabs) {
            continue;
        }
        const AnalyticalOutline* outline = nullptr;
        std::optional<AnalyticalOutline> built;
        if (redo) {
            outline = octree->getAnalyticalOutline(id);
            // While the document loads, the box held by the octree stands in for a missing
            // outline, with that same box as its one sub-outline. The built object lives until the
            // end of this turn of the loop, so the pointer holds through the search below.
            if (!outline && doc.isLoading()) {
                if (const Outline* box = octree->getOctreeContainer()->getOutline(id)) {
                    built.emplace(*box);
                    built->addSubOutline(*box);
                    outline = &*built;
                }
            }
            // Skipped before it is listed as a slab, so in a redo a floor without an outline keeps
            // its own id in the set.
            if (!outline) {
                continue;
            }
        }
        slabs.insert(id);
        const IdSet found = model->retrieveIntersectingCurveElements(tolerance, outline);
        curves.insert(found.begin(), found.end());
    }
    // The slabs are erased only now because the loop above walks the same set, and erasing there
    // would invalidate its iterator.
    for (const ElementId id : slabs) {
        ids.erase(id);
    }
    if (!curves.empty()) {
        ids.insert(curves.begin(), curves.end());
        converted = true;
    }
    return Err::Ok;
}

// Brings the member boxes kept in the chains up to date. Ids without a chain, or without an entry
// in it, are skipped.
void AnalyticalAutofixTracker::updateCandidateOutlineInfo(const IdSet& ids) {
    for (const ElementId id : ids) {
        const int chainId = getChainId(id);
        const AnalyticalChain* chain = getChain(chainId);
        if (!chain || !chain->getChainInfo(id)) {
            continue;
        }
        const Element* member = AnalyticalModel::getAnalyticalModelParent(getDocument().getElement(id));
        const Outline box = member ? member->getBoundingBox() : Outline{};
        const AnalyticalChainInfo* info = chain->getChainInfo(id);
        // The chain is opened for writing only when the box differs from the stored one or none is
        // stored. An empty box, which is also what a missing member gives, never replaces a stored
        // one.
        if (!box.isEmpty() && (!info->m_oOutline || !(*info->m_oOutline == box))) {
            getChainFW(chainId)->setMemberOutline(id, &box);
        }
    }
}

// Compares each neighbour's priority with the member's own. With an own priority of 3, a neighbour
// of 2 leads, one of 5 follows, and another 3 is a peer only if its chain type is the same.
// hasPeers is only ever set to true, so the caller must start it at false.
Err AnalyticalAutofixTracker::sortLeadersAndFollowers(bool xy, ElementId id, const Arr<ElementId>& neighbors,
                                                      RankedNeighbors& leaders, RankedNeighbors& followers,
                                                      bool& hasPeers) const {
    if (!id.isElement()) {
        return Err::BadArguments;
    }
    leaders.clear();
    followers.clear();
    if (neighbors.empty()) {
        return Err::Ok;
    }
    const ADocument& doc = getDocument();
    AnalyticalChainType ownType = AnalyticalChainType::None;
    const int own = priorityOf(doc, xy, id, &ownType);
    if (own == AutofixRank::kNone) {
        return Err::NothingToDo;
    }
    for (const ElementId neighbor : neighbors) {
        AnalyticalChainType type = AnalyticalChainType::None;
        const int priority = priorityOf(doc, xy, neighbor, &type);
        // A neighbour without a priority takes no part, as leader, follower or peer.
        if (priority == AutofixRank::kNone) {
            continue;
        }
        // The neighbours ascend, so each goes at the end.
        if (priority < own) {
            leaders.insert(neighbor);
        } else if (priority > own) {
            followers.insert(neighbor);
        } else if (type == ownType) {
            hasPeers = true;
        }
    }
    return Err::Ok;
}

// Rewrites the member's own record only; the caller must carry the removed and added ids over to
// the leaders' records, as relinkLeaders does. The overload that takes an IdSet does both sides
// itself.
Err AnalyticalAutofixTracker::updateLeaders(bool xy, ElementId id, const RankedNeighbors& leaders, IdSet& removed,
                                            IdSet& added) {
    return updateNeighbors(xy, id, true, leaders, removed, added);
}

Err AnalyticalAutofixTracker::updateFollowers(bool xy, ElementId id, const RankedNeighbors& followers, IdSet& removed,
                                              IdSet& added) {
    return updateNeighbors(xy, id, false, followers, removed, added);
}

// Creates the member's record if it has none. On an error return the removed and added sets keep
// whatever the caller had in them.
Err AnalyticalAutofixTracker::updateNeighbors(bool xy, ElementId id, bool leaders, const RankedNeighbors& neighbors,
                                              IdSet& removed, IdSet& added) {
    if (!id.isElement()) {
        return Err::BadArguments;
    }
    const AnalyticalLeaderData* data = getAnalyticalLeaderData(id);
    if (!data && !(data = getOrCreateAnalyticalLeaderData(id))) {
        return Err::Failed;
    }
    const std::span<const ElementId> had = leaders ? data->getLeaders(xy) : data->getFollowers(xy);
    // Both differences are taken before the write, since the span looks into the stored data that
    // the write replaces. Going from {4, 7} to {7, 9} gives 9 as added and 4 as removed; equal
    // sets leave the tracker untouched.
    added = minus(neighbors, had);
    removed = minus(had, neighbors);
    if (!added.empty() || !removed.empty()) {
        preTouchElement();
        AnalyticalLeaderData& writable = *getAnalyticalLeaderDataFW(id);
        if (leaders) {
            writable.setLeaders(xy, neighbors);
        } else {
            writable.setFollowers(xy, neighbors);
        }
    }
    return Err::Ok;
}

// Keeps both sides of the relation in step by itself: the member's leaders and, for each one
// removed or added, that leader's followers. The member must already have a record, or the call
// fails; an unchanged set answers NothingToDo without a pre-touch.
Err AnalyticalAutofixTracker::updateLeaders(bool xy, ElementId id, const IdSet& leaders) {
    if (!id.isElement()) {
        return Err::BadArguments;
    }
    const AnalyticalLeaderData* data = getAnalyticalLeaderData(id);
    if (!data) {
        return Err::Failed;
    }
    const IdSet removed = minus(data->getLeaders(xy), leaders);
    const IdSet added = minus(leaders, data->getLeaders(xy));
    if (removed.empty() && added.empty()) {
        return Err::NothingToDo;
    }
    preTouchElement();
    AnalyticalLeaderData& own = *getAnalyticalLeaderDataFW(id);
    own.removeLeaders(xy, removed);
    own.addLeaders(xy, added);
    for (const ElementId leader : removed) {
        if (AnalyticalLeaderData* other = getOrCreateAnalyticalLeaderData(leader)) {
            other->removeFollower(xy, id);
        }
    }
    for (const ElementId leader : added) {
        if (AnalyticalLeaderData* other = getOrCreateAnalyticalLeaderData(leader)) {
            other->addFollower(xy, id);
        }
    }
    return Err::Ok;
}

// A missing outline counts as a change, so a member with nothing recorded is run rather than
// passed over.
bool AnalyticalAutofixTracker::countsAsChanged(const AnalyticalOctreeTracker& octree, ElementId id, bool xy) const {
    const AnalyticalOutline* outline = octree.getAnalyticalOutline(id);
    return !outline || outline->isNew() || (xy ? outline->getXYChange() : outline->getZChange());
}

// The octree and the settings are dereferenced without a test; updateTrackerForChangedelements
// checks both before it starts a pass.
void AnalyticalAutofixTracker::runPass(bool xy, bool redo, const IdSet& passSet, AnalyticalChainHelper& chains,
                                       IdSet& result) {
    const ADocument& doc = getDocument();
    const StructuralSettings& settings = *StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    const AnalyticalOctreeTracker& octree = *AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    const double tolerance = xy ? settings.getToleranceAutofixXY() : settings.getToleranceAutofixZ();

    // Works on a copy, because the conversion swaps floors for curves while the caller still looks
    // up the original ids in its set after the pass.
    IdSet members = passSet;
    AnalyticalOctreeNeighborOptions options;
    options.m_tolerance = tolerance + kEpsilon;
    options.m_bXY = xy;
    // In plan a floor's edges stand for it, among the members and among their neighbours; either way the
    // neighbours are then kept to those near each edge.
    bool membersConverted = false;
    if (xy) {
        convertFloorsToCurveElems(tolerance, members, membersConverted, redo);
    }
    AnalyticalOctreeNeighborHelper search(&octree, options, members);
    if (xy) {
        bool neighborsConverted = false;
        search.convertFloorsToCurveElems(&neighborsConverted);
        if (membersConverted || neighborsConverted) {
            search.filterByOutline(doc, tolerance);
        }
    }
    // Done for the whole pass before the first member runs, so that a chain rerun for one member
    // meets the current boxes of the others.
    updateCandidateOutlineInfo(members);

    for (const ElementId id : members) {
        if (!id.isElement()) {
            continue;
        }
        const auto found = search.getNeighborMap().find(id);
        // Null means the search has no entry for the member, which differs from an entry with an
        // empty list: relinkLeaders rewrites the leaders only when there is an entry.
        const Arr<ElementId>* neighbors = found != search.getNeighborMap().end() ? &found->second : nullptr;
        runPassOn(xy, id, neighbors, octree, tolerance, chains, result);
    }
}

void AnalyticalAutofixTracker::runPassOn(bool xy, ElementId id, const Arr<ElementId>* neighbors,
                                         const AnalyticalOctreeTracker& octree, double tolerance,
                                         AnalyticalChainHelper& chains, IdSet& result) {
    RankedNeighbors leaders;
    RankedNeighbors followers;
    bool hasPeers = false;
    // A failed sort leaves the member's recorded relations as they were and reports nothing.
    if (neighbors && !neighbors->empty() &&
        failed(sortLeadersAndFollowers(xy, id, *neighbors, leaders, followers, hasPeers))) {
        return;
    }
    relinkLeaders(xy, id, neighbors != nullptr, leaders, result);
    relinkFollowers(xy, id, followers, result);

    bool changed = countsAsChanged(octree, id, xy);
    // relinkFollowers reports only followers gained or lost. When the member itself changed, those
    // that stayed must run again too, as what they follow has moved.
    if (!followers.empty() && changed) {
        result.insert(followers.begin(), followers.end());
    }
    if (DisableAnalyticalChains) {
        return;
    }
    const ADocument& doc = getDocument();
    const AnalyticalCell* cell = AnalyticalTrackUtil::getAnalyticalCell(doc, id);
    // In height, a floor changed only in plan counts as changed if another floor is near, so that
    // its chain is looked at again. This comes after the followers are reported, so it does not
    // make them run.
    if (!xy && neighbors && !changed && classCast<const AnalyticalFloorCell*>(cell)) {
        const AnalyticalOutline* outline = octree.getAnalyticalOutline(id);
        changed = outline && outline->getXYChange() && std::ranges::any_of(*neighbors, [&](ElementId neighbor) {
                      return classCast<const AnalyticalFloorCell*>(
                                 AnalyticalTrackUtil::getAnalyticalCell(doc, neighbor)) != nullptr;
                  });
    }
    // A cell chains in one direction only, so at most one of the two passes gets past this test
    // for a given member.
    if (!changed || !cell || !cell->isChainable() || cell->isChainXY() != xy) {
        return;
    }
    rerunChain(xy, id, hasPeers, tolerance, chains, result);
}

void AnalyticalAutofixTracker::relinkLeaders(bool xy, ElementId id, bool hasNeighborEntry,
                                             const RankedNeighbors& leaders, IdSet& result) {
    IdSet removedLeaders;
    IdSet addedLeaders;
    if (hasNeighborEntry) {
        updateLeaders(xy, id, leaders, removedLeaders, addedLeaders);
    } else {
        // With no entry the member's own id stands as the removed one. That makes the set
        // non-empty, so the member is reported to run again.
        removedLeaders = {id};
    }
    if (!addedLeaders.empty()) {
        result.insert(id);
        for (const ElementId leader : addedLeaders) {
            if (AnalyticalLeaderData* data = getOrCreateAnalyticalLeaderData(leader)) {
                data->addFollower(xy, id);
            }
        }
    }
    if (!removedLeaders.empty()) {
        result.insert(id);
        // The member is taken only out of records that exist; none is created just to remove
        // something from it, whereas an added leader gets a record if it lacks one.
        for (const ElementId leader : removedLeaders) {
            if (leader.isElement() && getAnalyticalLeaderData(leader)) {
                preTouchElement();
                getAnalyticalLeaderDataFW(leader)->removeFollower(xy, id);
            }
        }
    } else if (addedLeaders.empty() && !leaders.empty()) {
        // The leaders are the same ids as before, but one of them may have moved, so the member
        // still runs again.
        result.insert(id);
    }
}

// The mirror of relinkLeaders, except that it is the followers gained or lost that are reported,
// since their leaders changed, and not the member.
void AnalyticalAutofixTracker::relinkFollowers(bool xy, ElementId id, const RankedNeighbors& followers, IdSet& result) {
    IdSet removedFollowers;
    IdSet addedFollowers;
    updateFollowers(xy, id, followers, removedFollowers, addedFollowers);
    for (const ElementId follower : removedFollowers) {
        if (follower.isElement()) {
            result.insert(follower);
            if (getAnalyticalLeaderData(follower)) {
                preTouchElement();
                getAnalyticalLeaderDataFW(follower)->removeLeader(xy, id);
            }
        }
    }
    for (const ElementId follower : addedFollowers) {
        if (follower.isElement()) {
            result.insert(follower);
            if (AnalyticalLeaderData* data = getOrCreateAnalyticalLeaderData(follower)) {
                data->addLeader(xy, id);
            }
        }
    }
}

void AnalyticalAutofixTracker::rerunChain(bool xy, ElementId id, bool hasPeers, double tolerance,
                                          AnalyticalChainHelper& chains, IdSet& result) {
    // Without a peer nearby there is work only if the chain still records neighbours for the
    // member, which it may now have to give up.
    if (!hasPeers) {
        const AnalyticalChain* chain = getChain(getChainId(id));
        const AnalyticalChainInfo* info = chain ? chain->getChainInfo(id) : nullptr;
        if (!info || info->m_neighborIds.empty()) {
            return;
        }
    }
    // Set on each call because both passes share one helper and their tolerances can differ.
    chains.tolerance = tolerance;
    IdSet reported;
    const Err err = processAutofixChain(chains, id, reported);
    // These two other codes are ordinary answers. Any further error is only warned about, and the
    // members reported up to then are still handled below.
    if (err != Err::Ok && err != Err::NothingToDo && err != Err::NotMine) {
        dbgWarn("Unable to process chain for Autofix", DebugSeverity::Low);
    }
    // What follows a member in this direction may follow the leader of the member's chain in its place, and that
    // leader is another once the chain has changed: the followers of every member reported run again too, as the
    // member's own model need not move.
    for (const ElementId member : reported) {
        if (const AnalyticalLeaderData* data = getAnalyticalLeaderData(member)) {
            result.insert(data->getFollowers(xy).begin(), data->getFollowers(xy).end());
        }
    }
    result.insert(reported.begin(), reported.end());
}

// Filters the changed ids, widens the height set, then runs the plan pass before the height pass.
// The output sets are cleared only after the octree and the settings are found, so on failure they
// keep the caller's contents.
Err AnalyticalAutofixTracker::updateTrackerForChangedelements(const IdSet& changed, IdSet& outXY, IdSet& outZ) {
    const ADocument& doc = getDocument();
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    if (!octree) {
        return Err::Failed;
    }
    // Read and cleared at once, so a request for a redo serves a single update. If the octree is
    // missing, the return above leaves the request standing.
    const bool redo = getRedoCompletely();
    setRedoCompletely(false);
    IdSet xySet;
    IdSet zSet;
    filterChangedElements(changed, xySet, zSet, redo);
    // A member that had left the octree for an option that is not primary comes back with the leaders its cell had
    // when it left, while the updates of those leaders, which no longer found it, took them out of its record. Its
    // autofix, which those updates asked for, was never run: it runs now, so that the cell follows what the record
    // gives it, even where this update finds it no leader to add or take away.
    IdSet returned;
    // Must be gathered before the passes, which create leader records for members that have none;
    // afterwards every new member that ran would look like one that had returned.
    std::ranges::copy_if(octree->getNewElements(), std::inserter(returned, returned.end()),
                         [&](ElementId id) { return getAnalyticalLeaderData(id) != nullptr; });
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    if (!settings) {
        return Err::Failed;
    }

    AnalyticalOctreeNeighborOptions followUp;
    followUp.m_tolerance = settings->getToleranceAutofixZ() + kEpsilon;
    followUp.setUseOutlines(true).useAnalyticalOutline(true).setXYFlag(false);
    // Searches around the members changed in plan, but with the height tolerance, because a change
    // in plan can call for others to be run in height.
    const AnalyticalOctreeNeighborHelper near(octree, followUp, xySet);
    const IdSet more = collectElementsForZAutofix({xySet, zSet, this}, doc, near);
    zSet.insert(more.begin(), more.end());

    outXY.clear();
    outZ.clear();
    // Cleared once for the whole update, not between the passes, which also share the chain helper
    // made next.
    clearAnalyticalChainStatusMap();
    AnalyticalChainHelper chains(this, doc);
    if (!xySet.empty()) {
        runPass(true, redo, xySet, chains, outXY);
    }
    if (!zSet.empty()) {
        runPass(false, redo, zSet, chains, outZ);
    }
    // A returned member is added only in the directions whose set it was filtered into.
    for (const ElementId id : returned) {
        if (xySet.contains(id)) {
            outXY.insert(id);
        }
        if (zSet.contains(id)) {
            outZ.insert(id);
        }
    }
    return Err::Ok;
}

void AnalyticalAutofixTracker::filterDisabledAutofix(IdSet& ids, bool xy) const {
    const ADocument& doc = getDocument();
    std::erase_if(ids, [&](ElementId id) {
        const Element* element = doc.getElement(id);
        // The two settings treat a missing source differently: under the new parameters an id that
        // is no analytical model is dropped, while under the old ones an element without a cell is
        // kept.
        if (AnalyticalModel::useNewProjectionParameters()) {
            const auto* model = classCast<const AnalyticalModel*>(element);
            return !model || !model->isAutofixEnabled(xy);
        }
        const AnalyticalCell* cell = AnalyticalCell::getCell(element);
        return cell && !cell->isAutofixEnabled(xy);
    });
}

}  // namespace trabeon
