// Gives older documents the reactions element, and the record of their structural elements and loads.

#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/reactions/StructuralElemSetTracking.h"
#include "database/upgrades/Upgrades.h"

namespace trabeon {

namespace {

/// A new record has not heard of the elements that are there already.
void addStructuralElemSetTracking(ADocument& doc) {
    if (!doc.getAppInfo<StructuralElemSetTracking>()) {
        if (auto* tracking = doc.getOrAddAppInfo<StructuralElemSetTracking>()) {
            tracking->rebuild();
        }
    }
}

void collectLoads(ADocument& doc) {
    addStructuralElemSetTracking(doc);
    if (auto* tracking = doc.getAppInfo<StructuralElemSetTracking>()) {
        tracking->collectLoads();
    }
}

const NumberedUpgrade kAddReactionsUpToDateElem{1284, onDocument(initReactionsAreUpToDateElement)};
const NumberedUpgrade kAddStructuralElemSetTracking{1286, onDocument(addStructuralElemSetTracking)};
const NamedUpgrade kStructuralReacSetTrackings{
    {"StructuralReacSetTrackings", ReleaseVersion{8}, "EA53D222-8057-438E-8067-7660F08EFE2B"},
    onDocument(collectLoads)};

}  // namespace

}  // namespace trabeon
