/*
 * Runs the two checks that a user starts by hand, and puts their counts into the journal. A public
 * method tests the document and fetches the trackers, then lets the analytical sets catch up
 * before anything is judged. The support check goes through MemberSupportCheck, which drops the
 * earlier warnings, visits the members and then looks for rings of support. The consistency check
 * sets its counts to zero and hands the work to AnalyticalSupportTracker. The counts stay behind
 * after a check, and the JrnData methods read them, so each of these belongs after its own check.
 */
#include "analytical/checks/AnalyticalCheck.h"

#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/checks/WarningCounts.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/failures/PostedWarnings.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

namespace {

/// Queues the whole model, if edits were made while analytical updating was off.
Err updateAnalyticalSupportTrackerIfNeeded(ADocument& doc, AnalyticalSetTracker& sets) {
    // Sets that are up to date give an empty list, and both that and a model with nothing to track
    // end as Ok without a regeneration.
    const IdSet ids = sets.getOutOfDate() ? AnalyticalTrackUtil::getPrefilteredElemSetTrackingIds(doc) : IdSet{};
    if (ids.empty()) {
        return Err::Ok;
    }
    sets.addElementsToAllStages(ids);
    // The touched atom marks the tracking sets as changed, so it comes after the ids are added and
    // before the regeneration. An error from regenerate() makes either check stop with false.
    doc.markAtomTouched(sets.getTrackerSetSetAtom(AnalyticalSet_Tracking));
    return doc.regenerate();
}

// One run of the support check. m_allSupported starts as true and is never set back, so an object
// serves for a single run().
class MemberSupportCheck {
public:
    MemberSupportCheck(ADocument& doc, AnalyticalSupportTracker& supports, AnalyticalSetTracker& sets)
        : m_doc(doc), m_supports(supports), m_sets(sets) {}

    bool run(const AString& progressTitle) {
        // Steps still waiting are done at once when the sets are up to date; otherwise the whole
        // model is queued. A failure there returns before the earlier warnings are cleared, so
        // they stay posted.
        if (!m_sets.getOutOfDate()) {
            finishPendingWork();
        } else if (failed(updateAnalyticalSupportTrackerIfNeeded(m_doc, m_sets))) {
            return false;
        }
        forgetEarlierFindings();

        // Without members both flags stay true, and an empty model gets the closing message too.
        bool complete = true;
        if (const IdSet ids = collectMembers(); !ids.empty()) {
            // Twice the number of members, for the support pass and the cycle pass. With 5 members
            // the range is 0 to 10, and the cycle pass goes on from 5 if all five elements exist.
            ProgressNotifier progress(progressTitle, 0, 2 * static_cast<int>(ids.size()));
            complete = examine(ids, progress);
            m_doc.regenerate();
        }
        if (complete && m_allSupported) {
            m_doc.postFailure(FailureMessage(AnalyticalModelFailures::SupportCheckDone));
        }
        return true;
    }

private:
    /// Does what the support steps would have done with automatic checking on.
    void finishPendingWork() {
        m_supports.searchNeighborsNow(m_sets);
        m_supports.updateSupportsNow(m_sets);
        m_doc.regenerate();
    }

    void forgetEarlierFindings() {
        // The count and the posted warnings are kept apart, so both are cleared. With the count
        // left as it was, 2 old findings and 3 new ones would be journaled as 5.
        for (const WarningType type : {WarningType::mayNotBeSupported, WarningType::supportCycle}) {
            m_supports.clearWarningCount(type);
            if (auto* warnings = m_doc.getAppInfo<PostedWarnings>()) {
                warnings->clear(type);
            }
        }
    }

    /// All have lost their warnings, so all must be looked at, and not only those that wait on a list.
    IdSet collectMembers() const {
        IdSet ids;
        AnalyticalOctreeOps::getAllTrackedElementIds(m_doc, ids);
        for (const auto list :
             {AnalyticalSet_SupportCheck, AnalyticalSet_SupportUpdate, AnalyticalSet_FindSupportNeighbor}) {
            ids.insert(m_sets.getElemIds(list).begin(), m_sets.getElemIds(list).end());
        }
        return ids;
    }

    /// False when it was cancelled.
    bool examine(const IdSet& ids, ProgressNotifier& progress) {
        int count = 0;
        if (failed(progress.SetPos(count))) {
            return false;
        }
        // Members that wait for a support check are updated first, because updateSupportWarning()
        // reads their records in the loop below.
        m_supports.updateAnalyticalSupport(m_sets.getElemIdsForSupportCheck());
        m_sets.clearElemIdsForSupportCheck();
        for (const ElementId id : ids) {
            if (const Element* element = m_doc.getElement(id)) {
                updateSupportWarning(*element);
                if (failed(progress.SetPos(++count))) {
                    return false;
                }
            }
        }
        // Of the cycle check's errors, a cancellation alone makes the run incomplete. The shared
        // count keeps the progress moving on from where the loop stopped.
        return !AnalyticalUtil::isSupportChainEnabled(m_doc) ||
               m_supports.checkSupportCycle(ids, &count, &progress) != Err::Cancelled;
    }

    void updateSupportWarning(const Element& element) {
        const AnalyticalSupportData* data = m_supports.getAnalyticalSupportData(element.getId());
        // Elements without support data, or in a design option that is not primary, get no warning
        // and do not hold back the closing message.
        if (data && isMainModelOrPrimaryOption(m_doc, element.getDesignOptionId())) {
            const bool supported = data->isSupported();
            m_allSupported &= supported;
            AnalyticalModelWarning(element.getId(), WarningType::mayNotBeSupported).updateWarning(m_doc, !supported);
        }
    }

    ADocument& m_doc;
    AnalyticalSupportTracker& m_supports;
    AnalyticalSetTracker& m_sets;
    bool m_allSupported = true;
};

bool checkConsistencyOf(ADocument& doc) {
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    AnalyticalSupportTracker* supports = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
    if (!doc.getUndoMgr().inTransaction() || !octree || !octree->getOctreeContainer() || !supports || !sets) {
        return false;
    }
    // These are the five kinds whose counts go to the journal. The posted warnings themselves are
    // withdrawn later, by ConsistencyRun.
    for (const WarningType type :
         {WarningType::modelInstability, WarningType::memberInstability, WarningType::analyticalGap,
          WarningType::analyticalBeamSlab, WarningType::analyticalDiscrepancy}) {
        supports->clearWarningCount(type);
    }
    if (!octree->getOctreeContainer()->getCellMap().empty()) {
        if (failed(updateAnalyticalSupportTrackerIfNeeded(doc, *sets))) {
            return false;
        }
        sets->clearElemIdsForConsistencyUpdate();
        // Fails on a cancellation and when the document has no structural settings. The answer is
        // true all the same, but this function posts no closing message.
        if (failed(supports->performOnDemandAnalyticalConsistencyCheck())) {
            return true;
        }
        doc.regenerate();
    }
    doc.postFailure(FailureMessage(AnalyticalModelFailures::AnalyticalPhysicalCheckDone));
    return true;
}

void recordWarningCounts(const AString& counts) {
    // Looks at the recorded value before writing the new one. The texts are compared whole, so a
    // change of wording or spacing in a caller's format counts as a difference, just as 2 against
    // 3 warnings does.
    const std::optional<AString> recorded = JournalData::lookAhead(kJournalWarningTypeCount);
    if (recorded && *recorded != counts) {
        JournalData::matchFailure("Number of errors is different");
    }
    JournalData::record(kJournalWarningTypeCount, {}, counts);
}

}  // namespace

bool AnalyticalSupportChecking::checkMemberSupports(ADocument* document, const AString& progressTitle) {
    ADocument& doc = requireNonNull(document, "document");
    return publicEntry([&] {
        AnalyticalSupportTracker* supports = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
        AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
        return doc.getUndoMgr().inTransaction() && supports && sets &&
               MemberSupportCheck(doc, *supports, *sets).run(progressTitle);
    });
}

void AnalyticalSupportChecking::JrnDataWarningTypeCountFromSupportsCheck(ADocument* document) {
    const ADocument& doc = requireNonNull(document, "document");
    recordWarningCounts(formatString("%d Unsupported, %d Circular Support Chains",
                                     AnalyticalUtil::getWarningCount(doc, WarningType::mayNotBeSupported),
                                     AnalyticalUtil::getWarningCount(doc, WarningType::supportCycle)));
}

bool AnalyticalConsistencyChecking::checkAnalyticalConsistency(ADocument* document) {
    ADocument& doc = requireNonNull(document, "document");
    return publicEntry([&] { return checkConsistencyOf(doc); });
}

void AnalyticalConsistencyChecking::JrnDataWarningTypeCountFromConsistencyCheck(ADocument* document) {
    const AnalyticalSupportTracker* supports =
        AnalyticalTrackUtil::getAnalyticalSupportTracker(requireNonNull(document, "document"));
    if (supports) {
        // The names bind by position, so their order must follow that of the returned counts. With
        // 1 unstable member and 2 gaps the text ends in 0 GI, 1 LI, 2 AG, 0 ABS, 0 AD.
        const auto [model, member, gap, beamSlab, discrepancy] = supports->getOnDemandConsistencyCheckCounts();
        recordWarningCounts(formatString("Analytical Warnings:  %d GI, %d LI, %d AG, %d ABS, %d AD", model, member, gap,
                                         beamSlab, discrepancy));
    }
}

}  // namespace trabeon
