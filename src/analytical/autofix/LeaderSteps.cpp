// The autofix tracker's steps: the leader step, which at the end of a transaction finds the leaders of the members
// that changed and has those that must move run their autofix again, and the chain update step, which takes apart the
// chains that lost members. Also the search for what must follow in height because something moved in plan.
#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/autofix/AutofixSteps.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/checks/ElementFilters.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "foundation/Diagnostics.h"

namespace trabeon {
namespace {

IdSet filterForAutofix(const ADocument& doc, ElementId setTrackerId, const IdSet& ids) {
    IdSet kept;
    std::ranges::copy_if(ids, std::inserter(kept, kept.end()),
                         [&](ElementId id) { return AnalyticalUtil::filterElementForAutofix(doc, setTrackerId, id); });
    return kept;
}

/// Both ascend.
IdSet without(const auto& a, const auto& b) {
    IdSet rest;
    std::ranges::set_difference(a, b, std::inserter(rest, rest.end()));
    return rest;
}

/// The members that the last pass of a transaction would queue again keep the leaders that its update took from them.
/// Their autofix, which does not run again, still follows those leaders, and a leader that changes later must find the
/// member among its followers to have it follow again. A leader that the update added stays: a member need not follow
/// every leader it has.
void keepLeadersOfMembersLeftAsTheyAre(const ADocument& doc, AnalyticalAutofixTracker& tracker,
                                       const AnalyticalAutofixTracker::AutofixMap& before, const IdSet& xy,
                                       const IdSet& z) {
    for (const bool inPlan : {true, false}) {
        for (const ElementId id : inPlan ? xy : z) {
            const AnalyticalLeaderData* was = before.get(id);
            const AnalyticalLeaderData* now = tracker.getAnalyticalLeaderData(id);
            if (!was || !now || !doc.getElement(id)) {
                continue;
            }
            for (const ElementId leader : without(was->getLeaders(inPlan), now->getLeaders(inPlan))) {
                if (!doc.getElement(leader)) {
                    continue;
                }
                if (AnalyticalLeaderData* led = tracker.getOrCreateAnalyticalLeaderData(leader)) {
                    led->addFollower(inPlan, id);
                    tracker.getAnalyticalLeaderDataFW(id)->addLeader(inPlan, leader);
                }
            }
        }
    }
}

/// Queues the members again on the set tracker, as long as the transaction has not done so too often.
class AnalyticalAutofixCallback final : public AfterExecutionCallback {
public:
    AnalyticalAutofixCallback(IdSet xyElements, IdSet zElements)
        : m_xyElements(std::move(xyElements)), m_zElements(std::move(zElements)) {}

    Err operator()(ADocument& doc) override {
        if (m_xyElements.empty() && m_zElements.empty()) {
            return Err::Ok;
        }
        AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        if (!sets) {
            return Err::Ok;
        }
        const IdSet xy = filterForAutofix(doc, sets->getId(), m_xyElements);
        const IdSet z = filterForAutofix(doc, sets->getId(), m_zElements);
        sets->clearElemIdsForAutofix(true);
        sets->clearElemIdsForAutofix(false);
        if (sets->tooManyPasses()) {
            dbgWarn("Analytical Autofix Callback is oscillating between sets of elements", DebugSeverity::Low);
            return Err::Ok;
        }
        sets->incrementPass();
        sets->addElemIdsToElemIdsForAutofix(true, xy);
        sets->addElemIdsToElemIdsForAutofix(false, z);
        doc.markAtomTouched(sets->getAutofixPropagationAtom());
        return Err::Ok;
    }

private:
    IdSet m_xyElements;
    IdSet m_zElements;
};

class AnalyticalLeaderRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override {
        if (const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc)) {
            parents.push_back(octree->getOctreeUpdateAtom());
        }
    }

    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

    bool isAboutToDoNothing(const ADocument& doc) const override {
        const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        if (!getElementId().isValid() || !sets ||
            (!AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled() && sets->getOutOfDate()) ||
            !sets->getEndOfTransaction()) {
            return true;
        }
        return sets->getAutofixElements().empty();
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const auto* tracker = doc.get<AnalyticalAutofixTracker>(getElementId());
            const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
            const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
            if (!tracker || !sets || !octree) {
                return Err::Ok;
            }
            parents->push_back(sets->getEndOfTransactionAtom(true));
            for (const Atom& atom :
                 {sets->getTrackerSetSetAtom(AnalyticalSet_Tracking), sets->getTrackerSetSetAtom(AnalyticalSet_Autofix),
                  octree->getOctreeUpdateAtom(), tracker->getRedoCompletelyAtom()}) {
                if (std::ranges::find(*parents, atom) == parents->end()) {
                    parents->push_back(atom);
                }
            }
            return Err::Ok;
        }
        auto* tracker = doc.get<AnalyticalAutofixTracker>(getElementId());
        AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        if (!tracker || !sets || !AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc)) {
            return Err::Ok;
        }
        if (!AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled() || !sets->getEndOfTransaction() ||
            sets->getAutofixElements().empty()) {
            setStepDidNothing();
            return Err::Ok;
        }
        IdSet xy;
        IdSet z;
        // After this pass nothing is queued again, so the members keep following what they follow now.
        const bool lastPass = sets->tooManyPasses();
        const AnalyticalAutofixTracker::AutofixMap before =
            lastPass ? tracker->getAutofixMap() : AnalyticalAutofixTracker::AutofixMap{};
        const AnalyticalAutofixTracker::Chains chainsBefore =
            lastPass ? tracker->getChains() : AnalyticalAutofixTracker::Chains{};
        const AnalyticalAutofixTracker::ChainTagMap chainIdsBefore =
            lastPass ? tracker->getChainIdMap() : AnalyticalAutofixTracker::ChainTagMap{};
        const IdSet changed = sets->getAutofixElements().toSet();
        if (failed(tracker->updateTrackerForChangedelements(changed, xy, z))) {
            return Err::Ok;
        }
        if (lastPass) {
            keepLeadersOfMembersLeftAsTheyAre(doc, *tracker, before, xy, z);
            // A member's cell takes a change of its chain only in its own autofix, which no longer runs: each
            // chain stays as the cells of its members record it, and a member that would have left still leaves
            // when it changes next. Only the boxes of the members that moved are kept true.
            tracker->restoreChains(chainsBefore, chainIdsBefore);
            tracker->updateCandidateOutlineInfo(changed);
        }
        if (!xy.empty() || !z.empty()) {
            doc.postAfterExecutionCallback(std::make_unique<AnalyticalAutofixCallback>(std::move(xy), std::move(z)));
        }
        return Err::Ok;
    }
};

/// Removes the chains that lost members by deletion. Every member left forgets its record and goes back on the autofix
/// list, so that those which still touch chain again.
class AnalyticalChainUpdateStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    bool isAboutToDoNothing(const ADocument& doc) const override {
        const auto* tracker = doc.get<AnalyticalAutofixTracker>(getElementId());
        return !tracker || tracker->getUpdatedChainIds().empty();
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            if (const auto* tracker = doc.get<AnalyticalAutofixTracker>(getElementId())) {
                parents->push_back(tracker->getChainsUpdatedAtom());
            }
            return Err::Ok;
        }
        auto* tracker = doc.get<AnalyticalAutofixTracker>(getElementId());
        if (!tracker) {
            return Err::Ok;
        }
        if (tracker->getUpdatedChainIds().empty()) {
            setStepDidNothing();
            return Err::Ok;
        }
        AnalyticalChainHelper helper(tracker, doc);
        IdSet survivors;
        for (const int id : Set<int>(tracker->getUpdatedChainIds())) {
            const AnalyticalChain* chain = tracker->getChain(id);
            if (!chain) {
                continue;
            }
            // A record that did not list the member that went would keep the survivor out of every chain.
            for (const ElementId member : chain->getMemberIds()) {
                Element* element = doc.getElement(member);
                const AnalyticalCell* cell = AnalyticalCell::getCell(element);
                if (!cell) {
                    continue;
                }
                if (cell->getChainRef()) {
                    AnalyticalCell::getCellFW(element)->clearChainRef();
                }
                survivors.insert(member);
            }
            tracker->removeChain(helper, id);
        }
        tracker->clearUpdatedChainIds();
        // Those that still touch chain anew in the next autofix update.
        if (AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
            sets && !survivors.empty()) {
            sets->addElementsToAutofixElements(survivors);
        }
        return Err::Ok;
    }
};

bool isFraming(ElementId categoryId) {
    return categoryId == CategoryId::analyticalBeams || categoryId == CategoryId::analyticalBraces;
}

ElementId categoryOf(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    return element ? element->getCategoryId() : kInvalidId;
}

}  // namespace

Owner<RegenStep> makeLeaderRegenStep(const Atom& key) {
    return std::make_unique<AnalyticalLeaderRegenStep>(key);
}

Owner<RegenStep> makeChainUpdateStep(const Atom& key) {
    return std::make_unique<AnalyticalChainUpdateStep>(key);
}

IdSet collectElementsForZAutofix(const AnalyticalZAutofixContext& context, const ADocument& doc,
                                 const AnalyticalOctreeNeighborHelper& neighbors) {
    static const Arr<ElementId> kNone;
    IdSet result;
    if (context.xyElements.empty() || !context.tracker || failed(neighbors.getCreationErr()) ||
        neighbors.getNeighborMap().empty()) {
        return result;
    }
    for (const ElementId id : context.xyElements) {
        const auto found = neighbors.getNeighborMap().find(id);
        if (!doc.getElement(id) || found == neighbors.getNeighborMap().end()) {
            continue;
        }
        const Arr<ElementId>& near = found->second;
        const AnalyticalLeaderData* data = context.tracker->getAnalyticalLeaderData(id);
        const std::span<const ElementId> leadersZ = data ? data->getLeaders(false) : kNone;
        const ElementId category = categoryOf(doc, id);
        if (isFraming(category)) {
            // The followers in height that are no longer near.
            std::ranges::set_difference(data ? data->getFollowers(false) : kNone, near,
                                        std::inserter(result, result.end()));
            for (const ElementId neighbor : near) {
                if (!result.contains(neighbor) && categoryOf(doc, neighbor) == CategoryId::analyticalColumns) {
                    result.insert(neighbor);
                }
            }
        }
        if (context.zElements.contains(id)) {
            continue;
        }
        const IdSet lostLeaders = without(leadersZ, near);
        const IdSet newNeighbors = without(near, leadersZ);
        const auto isDecisive = [&](ElementId other) {
            const ElementId otherCategory = categoryOf(doc, other);
            return doc.getElement(other) && (otherCategory == CategoryId::analyticalFloors ||
                                             (category == CategoryId::analyticalColumns && isFraming(otherCategory)));
        };
        const auto* column = dynamic_cast<const AnalyticalColumnCell*>(AnalyticalCell::getCell(doc.getElement(id)));
        const bool looseColumn = lostLeaders.empty() && newNeighbors.empty() && !leadersZ.empty() && column &&
                                 !column->getTopLeader().isValid() && !column->getBottomLeader().isValid();
        if (std::ranges::any_of(lostLeaders, isDecisive) || looseColumn ||
            std::ranges::any_of(newNeighbors, isDecisive)) {
            result.insert(id);
        }
    }
    return result;
}

}  // namespace trabeon
