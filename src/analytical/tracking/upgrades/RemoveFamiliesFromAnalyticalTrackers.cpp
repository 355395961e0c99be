// Old families have analytical trackers, which they must not, and the trackers of old projects name elements of
// families and elements that are gone.

#include <algorithm>

#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/upgrades/Upgrades.h"

namespace trabeon {

namespace {

using namespace AnalyticalTrackUtil;

// The set takes in the ids of all four trackers. A tracker that the document lacks shows up as the
// invalid id, and since a set holds equal ids once, the single erase clears it however many
// trackers are absent. A document with none of them requests no deletion.
void deleteAnalyticalTrackers(ADocument& doc) {
    IdSet ids{getAnalyticalAutofixTrackerId(doc), getAnalyticalSetTrackerId(doc), getAnalyticalSupportTrackerId(doc),
              getAnalyticalOctreeTrackerId(doc)};
    ids.erase(kInvalidId);
    if (!ids.empty()) {
        doc.deleteElementsDeferred(ids);
    }
}

/// An id that is on the changed list alone stays there.
void purgeWorkLists(AnalyticalSetTracker& sets, const IdPredicate& isStale) {
    // The stale ids are gathered before anything is removed, because the removal below changes the
    // lists that are read here.
    IdSet staleIds;
    // The cast relies on the values from AnalyticalSet_Tracking to AnalyticalSet_HardPoints
    // following each other without a gap. A list whose value lies outside that range is not
    // searched.
    for (int list = AnalyticalSet_Tracking; list <= AnalyticalSet_HardPoints; ++list) {
        std::ranges::copy_if(sets.getElemIds(static_cast<AnalyticalSet_e>(list)),
                             std::inserter(staleIds, staleIds.end()), isStale);
    }
    // Being stale in one list is enough to be taken out of all of them. The pinned elements, the
    // walls and braces and the hard point elements each have a removal call of their own.
    for (const ElementId id : staleIds) {
        sets.removeElementFromAllSets(id);
        sets.removeElementFromPinned(id);
        sets.removeElementFromWallsBraces(id);
        sets.removeElementFromHardPointsElements(id);
    }
}

class RemoveFamiliesFromAnalyticalTrackersUpgrader final : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        doc.isFamilyOwned() ? deleteAnalyticalTrackers(doc) : purgeTrackers(doc);
        return DocumentUpgradeControl::done;
    }

private:
    static void purgeTrackers(ADocument& doc) {
        // Stale is an id whose element is gone, or whose element belongs to a family. Each tracker
        // below is purged by this same test.
        const IdPredicate isStale = [&doc](ElementId id) {
            const Element* element = doc.getElement(id);
            return !element || element->getFamilyId().isValid();
        };
        if (AnalyticalSetTracker* sets = getAnalyticalSetTracker(doc)) {
            purgeWorkLists(*sets, isStale);
        }
        if (AnalyticalAutofixTracker* autofix = getAnalyticalAutofixTracker(doc)) {
            // The autofix tracker wants a set of ids and not a test. The related ids are added to
            // the tracked ones, so that a stale id which only another element's record mentions is
            // found too.
            IdSet tracked;
            autofix->appendTrackedElemIds(tracked);
            for (const auto& [id, data] : autofix->getAutofixMap()) {
                data.appendRelated(tracked);
            }
            // The test is negated: what remains in the set are the stale ids, which are the ones
            // to remove.
            std::erase_if(tracked, [&](ElementId id) { return !isStale(id); });
            autofix->removeDeletedElementsFromTracker(tracked);
        }
        if (AnalyticalOctreeTracker* octree = getAnalyticalOctreeTracker(doc)) {
            octree->removeElementsFromOctree(isStale);
        }
        if (AnalyticalSupportTracker* supports = getAnalyticalSupportTracker(doc)) {
            supports->removeElementsFromTracking(isStale);
        }
    }
};

const NamedUpgrade kRemoveFamiliesFromAnalyticalTrackers{{"RemoveFamiliesFromAnalyticalTrackers", ReleaseVersion{6},
                                                          "761883F6-EAE2-4A7A-A270-4B7D20BB2D40", RunOn::allDocuments},
                                                         stage<RemoveFamiliesFromAnalyticalTrackersUpgrader>()};

}  // namespace

}  // namespace trabeon
