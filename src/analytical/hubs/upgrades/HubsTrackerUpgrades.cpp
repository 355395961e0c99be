// Old projects lack the hubs tracker, old families have one that they must not, and some trackers were saved with work
// that had never been done.

#include "analytical/hubs/HubsTracker.h"
#include "database/upgrades/Upgrades.h"

namespace trabeon {

namespace {

void addHubsTracker(ADocument& doc) {
    HubsTracker::createHubsTracker(doc);
}

void clearHubsTracker(ADocument& doc) {
    if (HubsTracker* tracker = HubsTracker::getHubsTracker(doc)) {
        tracker->clearWorkSets();
    }
}

void removeHubsTrackerFromFamilies(ADocument& doc) {
    IdSet ids;
    for (const HubsTracker* tracker : doc.getAll<HubsTracker>()) {
        if (doc.isFamilyOwned() || tracker->getFamilyId().isValid()) {
            ids.insert(tracker->getId());
        }
    }
    if (!ids.empty()) {
        doc.deleteElementsDeferred(ids);
    }
}

const NamedUpgrade kAddHubsTracker{{"AddHubsTracker", ReleaseVersion{4}, "51854873-0ADF-4341-A04E-0AC0208D7683"},
                                   onDocument(addHubsTracker)};
const NamedUpgrade kClearHubsTracker{{"ClearHubsTracker", ReleaseVersion{6}, "1C06F25B-1A9E-43E1-B9C7-5A28E9125BFF"},
                                     onDocument(clearHubsTracker)};
const NamedUpgrade kRemoveHubsTrackerFromFamilies{
    {"RemoveHubsTrackerFromFamilies", ReleaseVersion{6}, "CEE960B6-70EA-436A-8AB0-DC8123C7024C"},
    onDocument(removeHubsTrackerFromFamilies)};
/// Trackers of old files point at the document they were saved from.
const NamedUpgrade kFixHubsTrackerDoc{
    {"FixHubsTrackerDocUpgrade", ReleaseVersion{4}, "BFDE8B59-939B-44B7-9592-E2DA526B63A6"},
    forEachElement<HubsTracker>([](HubsTracker& tracker) { tracker.setADoc(&tracker.getDocument()); })};
const ObsoleteUpgrade kRetiredHubsTrackerUpgrade{"09359115-B846-46B2-B7DC-693F4F0E2249"};

}  // namespace

}  // namespace trabeon
