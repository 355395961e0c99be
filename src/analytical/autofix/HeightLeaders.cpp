/*
 * Reads and clears the leaders that a cell follows in height, and compares them with what the
 * autofix tracker holds. The cell's kind is found by dynamic cast, so callers need not know
 * whether they have framing, a column or a wall. Reading and clearing cover the same five ends,
 * and a new kind of cell must be added to both. The two checks against the tracker change nothing.
 */
#include "analytical/autofix/HeightLeaders.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "database/ADocument.h"
#include "essentials/options/DesignOptions.h"

namespace trabeon {
namespace {

/// Sets to none the end of the model's cell that `get` reads, when the cell is a `Cell` and that end follows
/// `leader`. The cell is read afresh each time, as writing it may copy it.
template <class Cell, class Set>
void releaseEnd(Element& model, ElementId leader, ElementId (Cell::*get)() const, Set set) {
    // The cast gives null for a cell of another kind, so a call for the wrong kind does nothing.
    // The writable cell is fetched only once the end is known to follow the leader.
    if (const auto* cell = dynamic_cast<const Cell*>(AnalyticalCell::getCell(&model));
        cell && (cell->*get)() == leader) {
        (static_cast<Cell&>(*AnalyticalCell::getCellFW(&model)).*set)(kInvalidId);
    }
}

}  // namespace

bool takesPartInAutofix(const ADocument& doc, const AnalyticalModel& model) {
    // A model whose member no longer exists is judged by its own design option alone.
    const Element* member = doc.getElement(model.getElementId());
    return isMainModelOrPrimaryOption(doc, model.getDesignOptionId()) &&
           (!member || isMainModelOrPrimaryOption(doc, member->getDesignOptionId()));
}

std::array<ElementId, 2> heightLeaders(const AnalyticalCell& cell) {
    if (const auto* framing = dynamic_cast<const AnalyticalFramingCell*>(&cell)) {
        return {framing->getLeaderZ(), kInvalidId};
    }
    if (const auto* column = dynamic_cast<const AnalyticalColumnCell*>(&cell)) {
        return {column->getTopLeader(), column->getBottomLeader()};
    }
    if (const auto* wall = dynamic_cast<const AnalyticalWallCell*>(&cell)) {
        return {wall->getTopLeader(), wall->getBottomLeader()};
    }
    return {kInvalidId, kInvalidId};
}

void releaseHeightLeader(Element& model, ElementId leader) {
    // An end that follows nothing holds an invalid id too, so without this check an invalid leader
    // could match it and cause a needless write.
    if (!leader.isValid()) {
        return;
    }
    releaseEnd(model, leader, &AnalyticalFramingCell::getLeaderZ, &AnalyticalFramingCell::setLeaderZ);
    releaseEnd(model, leader, &AnalyticalColumnCell::getTopLeader, &AnalyticalColumnCell::setTopLeader);
    releaseEnd(model, leader, &AnalyticalColumnCell::getBottomLeader, &AnalyticalColumnCell::setBottomLeader);
    releaseEnd(model, leader, &AnalyticalWallCell::getTopLeader, &AnalyticalWallCell::setTopLeader);
    releaseEnd(model, leader, &AnalyticalWallCell::getBottomLeader, &AnalyticalWallCell::setBottomLeader);
}

// If the record names 12 and the chain of 12 is led by 5, both 12 and 5 count as given. Without a
// record the answer is false.
bool givesLeaderInHeight(const AnalyticalAutofixTracker& tracker, ElementId id, ElementId leader) {
    const AnalyticalLeaderData* record = tracker.getAnalyticalLeaderData(id);
    return record && std::ranges::any_of(record->getLeaders(false), [&](ElementId recorded) {
               const AnalyticalChain* chain = tracker.getChain(tracker.getChainId(recorded));
               return recorded == leader || (chain && chain->getLeaderId() == leader);
           });
}

// The chain's own map and the tracker's map of ids are kept apart, so both must agree with the
// record.
bool holdsAsRecorded(const AnalyticalAutofixTracker& tracker, ElementId id, const AnalyticalChainRef& record) {
    const AnalyticalChain* chain = tracker.getChain(record.getChainTag());
    return chain && chain->isInChain(id) && tracker.getChainId(id) == record.getChainTag();
}

}  // namespace trabeon
