// When another version of a shared project is merged into this one, the autofix tracker comes whole from one version,
// while a member's cell may come from the other: its record of a chain then names a chain that the tracker does not
// hold it in. Such a cell lets go of the record, so that the update which the merge starts finds the member's chain
// afresh, as it does for a member that is in no chain yet. A cell that keeps the record would refuse to join.
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "database/merging/VersionMerge.h"
#include "foundation/Events.h"

namespace trabeon {
namespace {

/// Whether the tracker holds the member in the chain that the record names.
bool holdsAsRecorded(const AnalyticalAutofixTracker& tracker, ElementId id, const AnalyticalChainRef& record) {
    const AnalyticalChain* chain = tracker.getChain(record.getChainTag());
    return chain && chain->isInChain(id) && tracker.getChainId(id) == record.getChainTag();
}

void releaseChainsNotHeld(ADocument& doc) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!tracker) {
        return;
    }
    // Whichever version the tracker came from, a member may come from the other one: a tracker that stayed does not
    // know the chains of the members that came over, nor one that came over those of the members that stayed.
    for (const ElementId id : doc.getIdsOfClass(AnalyticalModel::kClass)) {
        Element* model = doc.getElement(id);
        const AnalyticalCell* cell = AnalyticalCell::getCell(model);
        if (cell && cell->getChainRef() && !holdsAsRecorded(*tracker, id, *cell->getChainRef())) {
            AnalyticalCell::getCellFW(model)->clearChainRef();
        }
    }
}

const EventObserver<DocumentMerged> kReleaseChainsNotHeldAfterMerge{
    "AnalyticalChainsFollowMerges", [](DocumentMerged& event) { releaseChainsNotHeld(event.doc); }};

}  // namespace
}  // namespace trabeon
