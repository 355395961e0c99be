// When another version of a shared project is merged into this one, the autofix tracker comes whole from one version,
// while a member's cell may come from the other: its record of a chain then names a chain that the tracker does not
// hold it in, and it may follow in height a leader that the tracker does not give it. Such a cell lets go of the
// record and of those leaders, so that the update which the merge starts finds the member's chain and leaders afresh,
// as it does for a new member. A cell that keeps the record would refuse to join; one that keeps such a leader would
// follow it for good wherever the update finds the member no leader to add or take away, as where the leader has gone
// into a secondary design option, out of every neighbour search. A member in such an option keeps its leaders.
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/HeightLeaders.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "database/merging/VersionMerge.h"
#include "foundation/Events.h"

namespace trabeon {
namespace {

void releaseWhatTheTrackerDoesNotHold(ADocument& doc) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!tracker) {
        return;
    }
    // Whichever version the tracker came from, a member may come from the other one: a tracker that stayed does not
    // know the chains and leaders of the members that came over, nor one that came over those of the members that
    // stayed.
    for (const ElementId id : doc.getIdsOfClass(AnalyticalModel::kClass)) {
        Element* model = doc.getElement(id);
        const AnalyticalCell* cell = AnalyticalCell::getCell(model);
        if (!cell) {
            continue;
        }
        if (cell->getChainRef() && !holdsAsRecorded(*tracker, id, *cell->getChainRef())) {
            AnalyticalCell::getCellFW(model)->clearChainRef();
        }
        if (!takesPartInAutofix(doc, *static_cast<const AnalyticalModel*>(model))) {
            continue;
        }
        for (const ElementId leader : heightLeaders(*AnalyticalCell::getCell(model))) {
            if (leader.isValid() && !givesLeaderInHeight(*tracker, id, leader)) {
                releaseHeightLeader(*model, leader);
            }
        }
    }
}

const EventObserver<DocumentMerged> kReleaseWhatTheTrackerDoesNotHoldAfterMerge{
    "AnalyticalChainsFollowMerges", [](DocumentMerged& event) { releaseWhatTheTrackerDoesNotHold(event.doc); }};

}  // namespace
}  // namespace trabeon
