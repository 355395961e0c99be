// The regeneration steps that run the support tracker's four stages at the end of a transaction. They differ only in a
// row of data.

#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "analytical/tracking/TrackingSteps.h"

namespace trabeon {

namespace {

using AnalyticalTrackUtil::AutoCheckOptions;

// One row per stage. The step class below holds the logic once and takes from its row the atom it
// answers for, the list it works off, the option that switches it on and the tracker method it
// runs.
struct SupportStage {
    AtomKind atom;
    AnalyticalSet_e workList;
    // A pointer to member rather than a value, so the option is looked up afresh whenever the step
    // is asked whether it has work.
    bool AutoCheckOptions::*isAutomatic;
    Err (*process)(AnalyticalSupportTracker&, const AnalyticalSetTracker*);
};

// The rows need static storage, because each step keeps a reference to its row. The lambdas
// capture nothing, which lets them convert to the plain function pointer in process.
constexpr SupportStage kSupportStages[] = {
    {AtomKind::supportNeighbors, AnalyticalSet_FindSupportNeighbor, &AutoCheckOptions::support,
     [](auto& tracker, auto* lists) { return tracker.processElemIdsForSupportNeighbor(lists); }},
    {AtomKind::supportUpdate, AnalyticalSet_SupportUpdate, &AutoCheckOptions::support,
     [](auto& tracker, auto* lists) { return tracker.processElemIdsForSupportUpdate(lists, false); }},
    {AtomKind::supportCheck, AnalyticalSet_SupportCheck, &AutoCheckOptions::support,
     [](auto& tracker, auto* lists) { return tracker.processElemIdsForSupportCheck(lists); }},
    {AtomKind::consistencyUpdate, AnalyticalSet_ConsistencyUpdate, &AutoCheckOptions::consistency,
     [](auto& tracker, auto* lists) { return tracker.processElemIdsForConsistencyUpdate(lists); }},
};

class SupportStageRegenStep final : public RegenStep {
public:
    SupportStageRegenStep(ElementId trackerId, const SupportStage& stage)
        : RegenStep(stage.atom, trackerId), m_stage(stage) {}

    // These parents fix only the sequence. With an octree and a valid list tracker, the neighbour
    // stage gets one parent, the consistency stage two, the update three and the check four.
    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override {
        if (const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc)) {
            parents.push_back(octree->getOctreeUpdateAtom());
        }
        if (m_stage.atom == AtomKind::supportCheck) {
            parents.emplace_back(AtomKind::supportUpdate, getElementId());
        }
        if (m_stage.atom == AtomKind::supportCheck || m_stage.atom == AtomKind::supportUpdate) {
            parents.emplace_back(AtomKind::supportNeighbors, getElementId());
        }
        // What the earlier stages have found must be on the work list first.
        const ElementId listsId = AnalyticalTrackUtil::getAnalyticalSetTrackerId(doc);
        // The neighbour stage is left out because it comes first: no earlier stage adds to its
        // list.
        if (listsId.isValid() && m_stage.atom != AtomKind::supportNeighbors) {
            parents.emplace_back(AtomKind::supplementalSet, listsId, m_stage.workList);
        }
    }

    // The null test on the lists must stay first, since the tests after it dereference the
    // pointer. Any one condition is enough to skip the stage.
    bool isAboutToDoNothing(const ADocument& doc) const override {
        const AnalyticalSetTracker* lists = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        return !lists || !lists->getEndOfTransaction() || lists->getElemIds(m_stage.workList).empty() ||
               !(AnalyticalTrackUtil::getAutoSupportAndConsistencyOptions(doc).*m_stage.isAutomatic) ||
               !AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled() || lacksOctree(doc);
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // One method serves two calls: with an array it only reports what the step depends on, and
        // with null it does the work.
        if (parents) {
            const AnalyticalSetTracker* lists = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
            // The same conditions guard the execution below, so a stage that could not run reports
            // no parents.
            if (!lists || lacksOctree(doc)) {
                return Err::Ok;
            }
            parents->push_back(lists->getEndOfTransactionAtom(true));
            parents->push_back(lists->getTrackerSetSetAtom(AnalyticalSet_Tracking));
            parents->push_back(lists->getTrackerSetSetAtom(m_stage.workList));
            // For the check, the update is a full parent here as well as an order-only one; the
            // neighbour stage remains order-only.
            if (m_stage.atom == AtomKind::supportCheck) {
                parents->emplace_back(AtomKind::supportUpdate, getElementId());
            }
            return Err::Ok;
        }
        auto* tracker = doc.get<AnalyticalSupportTracker>(getElementId());
        const AnalyticalSetTracker* lists = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        if (tracker && lists && !lacksOctree(doc)) {
            m_stage.process(*tracker, lists);
        }
        return Err::Ok;
    }

    /// Every stage answers false, the neighbour and update stages too: the step that empties a stage's work list runs
    /// only when the stage changed, so a stage that found all in order and pre-touched nothing would otherwise leave
    /// its list full, and work it off again in every later transaction.
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

private:
    // Only the neighbour stage depends on the octree; for the other three this is false even when
    // the document has none.
    bool lacksOctree(const ADocument& doc) const {
        return m_stage.atom == AtomKind::supportNeighbors && !AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    }

    // Refers to a row of kSupportStages, which outlives every step.
    const SupportStage& m_stage;
};

}  // namespace

void AnalyticalSupportTracker::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // A tracker with a valid family id registers none of the stage or clearing steps, only those
    // of the base class.
    if (!getFamilyId().isValid()) {
        for (const SupportStage& stage : kSupportStages) {
            steps.push_back(std::make_unique<SupportStageRegenStep>(getId(), stage));
        }
        for (const AnalyticalSet_e list : kSupplementedLists) {
            steps.push_back(
                std::make_unique<AnalyticalSupplementalSetClearRegenStep>(AtomKind::supplementalClear, getId(), list));
        }
    }
    UniqueTracker::getDetermRegenSteps(steps);
}

// Runs the neighbour stage at once, outside the regeneration steps. It therefore moves the
// tracker's supplemental ids onto the work lists itself, and only when the search succeeded.
void AnalyticalSupportTracker::searchNeighborsNow(AnalyticalSetTracker& setTracker) {
    if (succeeded(processElemIdsForSupportNeighbor(&setTracker))) {
        setTracker.addElementsToElemIdsForSupportUpdate(getSupplementalElemIds(AnalyticalSet_SupportUpdate));
        setTracker.addElementsToElemIdsForSupportCheck(getSupplementalElemIds(AnalyticalSet_SupportCheck));
    }
}

// Runs update and check back to back. The update's finds must join the check list before the check
// starts, or this pass would miss them. If the update fails, the check still runs on what the list
// already holds.
void AnalyticalSupportTracker::updateSupportsNow(AnalyticalSetTracker& setTracker) {
    // The regeneration step passes false for this flag; the immediate run passes true.
    if (succeeded(processElemIdsForSupportUpdate(&setTracker, true))) {
        setTracker.addElementsToElemIdsForSupportCheck(getSupplementalElemIds(AnalyticalSet_SupportCheck));
    }
    processElemIdsForSupportCheck(&setTracker);
}

}  // namespace trabeon
