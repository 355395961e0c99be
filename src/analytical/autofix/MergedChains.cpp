// When another version of a shared project is merged into this one, the autofix tracker comes whole from one version,
// while a member's cell may come from the other: its record of a chain then names a chain that the tracker does not
// hold it in, and it may follow in height a leader that the tracker does not give it. Such a cell lets go of the
// record and of those leaders, so that the update which the merge starts finds the member's chain and leaders afresh,
// as it does for a new member. A cell that keeps the record would refuse to join; one that keeps such a leader would
// follow it for good wherever the update finds the member no leader to add or take away, as where the leader has gone
// into a secondary design option, out of every neighbour search. A member in such an option keeps its leaders.
#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "database/merging/VersionMerge.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Events.h"

namespace trabeon {
namespace {

/// Whether the tracker holds the member in the chain that the record names.
bool holdsAsRecorded(const AnalyticalAutofixTracker& tracker, ElementId id, const AnalyticalChainRef& record) {
    const AnalyticalChain* chain = tracker.getChain(record.getChainTag());
    return chain && chain->isInChain(id) && tracker.getChainId(id) == record.getChainTag();
}

/// A member in a secondary design option is out of every update and autofix: its cell keeps the leaders it had when
/// it left, whatever the updates of those leaders make of its record, until it comes back.
bool takesPartInAutofix(const ADocument& doc, const AnalyticalModel& model) {
    const Element* member = doc.getElement(model.getElementId());
    return isMainModelOrPrimaryOption(doc, model.getDesignOptionId()) &&
           (!member || isMainModelOrPrimaryOption(doc, member->getDesignOptionId()));
}

/// Whether the tracker gives the member the leader in height: the member's record names it, or names a member of a
/// chain that it leads.
bool givesLeaderInHeight(const AnalyticalAutofixTracker& tracker, ElementId id, ElementId leader) {
    const AnalyticalLeaderData* record = tracker.getAnalyticalLeaderData(id);
    return record && std::ranges::any_of(record->getLeaders(false), [&](ElementId recorded) {
               const AnalyticalChain* chain = tracker.getChain(tracker.getChainId(recorded));
               return recorded == leader || (chain && chain->getLeaderId() == leader);
           });
}

/// Sets to none the leader in height that `get` reads from the member's cell, when the cell is a `Cell` and the
/// tracker does not give the member that leader. The cell is read afresh each time, as a change may copy it.
template <class Cell, class Get, class Set>
void releaseLeader(const AnalyticalAutofixTracker& tracker, Element& model, Get get, Set set) {
    const auto* cell = dynamic_cast<const Cell*>(AnalyticalCell::getCell(&model));
    if (const ElementId leader = cell ? (cell->*get)() : kInvalidId;
        leader.isValid() && !givesLeaderInHeight(tracker, model.getId(), leader)) {
        (static_cast<Cell&>(*AnalyticalCell::getCellFW(&model)).*set)(kInvalidId);
    }
}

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
        releaseLeader<AnalyticalFramingCell>(*tracker, *model, &AnalyticalFramingCell::getLeaderZ,
                                             &AnalyticalFramingCell::setLeaderZ);
        releaseLeader<AnalyticalColumnCell>(*tracker, *model, &AnalyticalColumnCell::getTopLeader,
                                            &AnalyticalColumnCell::setTopLeader);
        releaseLeader<AnalyticalColumnCell>(*tracker, *model, &AnalyticalColumnCell::getBottomLeader,
                                            &AnalyticalColumnCell::setBottomLeader);
        releaseLeader<AnalyticalWallCell>(*tracker, *model, &AnalyticalWallCell::getTopLeader,
                                          &AnalyticalWallCell::setTopLeader);
        releaseLeader<AnalyticalWallCell>(*tracker, *model, &AnalyticalWallCell::getBottomLeader,
                                          &AnalyticalWallCell::setBottomLeader);
    }
}

const EventObserver<DocumentMerged> kReleaseWhatTheTrackerDoesNotHoldAfterMerge{
    "AnalyticalChainsFollowMerges", [](DocumentMerged& event) { releaseWhatTheTrackerDoesNotHold(event.doc); }};

}  // namespace
}  // namespace trabeon
