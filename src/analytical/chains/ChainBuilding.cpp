// How a chain is started, grown and shrunk, and how it chooses its leader. The members' cells decide who may join and
// who leads; the chain keeps the boxes, the neighbours and the tracker's bookkeeping in step.
#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "foundation/Diagnostics.h"

namespace trabeon {
namespace {

/// Whether the cell takes the box as a member of the chain.
bool accepts(const AnalyticalCell& cell, const AnalyticalChainHelper& helper, const AnalyticalChain& chain,
             const Outline& box) {
    bool isMember = false;
    return cell.testForChainMembership(*helper.tracker, chain, helper.tolerance, &box, isMember) == Err::Ok && isMember;
}

/// The seed's neighbours that belong to no chain yet, found around its box as it stands now and of every priority:
/// only those of its own kind can join, and its cell tells them apart.
IdSet chainlessNeighbors(const AnalyticalChainHelper& helper, const AnalyticalOctreeTracker& octree, ElementId seed) {
    AnalyticalOctreeNeighborOptions options;
    options.m_tolerance = helper.tolerance + kEpsilon;
    options.setUseOutlines(true).setDoFilter(true).filterStacked(true);
    const AnalyticalOctreeNeighborHelper search(&octree, options, seed);
    const auto found = search.getNeighborMap().find(seed);
    IdSet candidates;
    if (found != search.getNeighborMap().end()) {
        std::ranges::copy_if(found->second, std::inserter(candidates, candidates.end()),
                             [&](ElementId id) { return helper.tracker->getChainId(id) < 0; });
    }
    return candidates;
}

/// Those of the candidates that the seed's cell would have follow it in a chain, one after another until it names none.
IdSet chosenForChain(const AnalyticalCell& seedCell, IdSet candidates) {
    IdSet picks;
    while (!candidates.empty()) {
        const ElementId pick = seedCell.determineOtherElementInChain(candidates);
        if (!pick.isElement()) {
            break;
        }
        candidates.erase(pick);
        picks.insert(pick);
    }
    return picks;
}

}  // namespace

const AnalyticalCell* AnalyticalChain::getMemberCell(const AnalyticalChainHelper& helper, ElementId id) {
    return id.isElement() ? AnalyticalCell::getCell(helper.doc.getElement(id)) : nullptr;
}

std::optional<Outline> AnalyticalChain::getElementOutline(const AnalyticalChainHelper& helper, ElementId id) {
    const Element* element = helper.doc.getElement(id);
    if (!element) {
        return std::nullopt;
    }
    const Outline box = element->getBoundingBox();
    return box.isEmpty() ? std::nullopt : std::optional{box};
}

bool AnalyticalChain::isValidChainElement(const AnalyticalChainHelper& helper, AnalyticalChainType type, ElementId id) {
    return AnalyticalCell::isOfChainType(helper.doc, id, type);
}

AnalyticalChain::AnalyticalChain(AnalyticalChainHelper& helper, ElementId first, const AnalyticalChainInfo* info)
    : m_oOutline(Outline{}) {
    addElementToChain(helper, first, info);
    if (const AnalyticalCell* cell = getMemberCell(helper, first)) {
        m_type = cell->getChainType();
    }
}

void AnalyticalChain::noteJoined(const AnalyticalChainHelper& helper, const AnalyticalCell& cell, ElementId id) {
    helper.tracker->setAnalyticalChainStatus(id, cell.getChainRef()
                                                     ? ElementAnalyticalChainStatus::JoinedWithRecord
                                                     : ElementAnalyticalChainStatus::JoinedWithoutRecord);
}

bool AnalyticalChain::addElementToChain(AnalyticalChainHelper& helper, ElementId id, const AnalyticalChainInfo* info) {
    AnalyticalAutofixTracker* tracker = helper.tracker;
    if (!id.isElement() || !tracker || isInChain(id)) {
        return false;
    }
    const AnalyticalCell* cell = getMemberCell(helper, id);
    if (cell) {
        // A member that still has the record of a chain joins only once it has left that chain in this update.
        const ElementAnalyticalChainStatus status = tracker->getAnalyticalChainStatus(id);
        if (status == ElementAnalyticalChainStatus::JoinedWithoutRecord ||
            status == ElementAnalyticalChainStatus::JoinedWithRecord ||
            (cell->getChainRef() && status == ElementAnalyticalChainStatus::NoChange)) {
            dbgWarn("Element is already in an Analytical Chain.  Skipping addElementToChain().", DebugSeverity::Low);
            return false;
        }
    }
    AnalyticalChainInfo member;
    if (info) {
        member = *info;
    } else if (const std::optional<Outline> box = getElementOutline(helper, id)) {
        member.m_oOutline = box;
    } else {
        return false;
    }
    const std::optional<Outline> box = member.m_oOutline;
    const InStep inStep = indexesInStep();
    m_chainMap.insert(id, std::move(member));
    refileMember(id, inStep);
    const bool leaderChanged = updateLeader(helper);
    if (box) {
        if (!m_oOutline) {
            m_oOutline = Outline{};
        }
        m_oOutline->add(*box);
    }
    // The id of the chain that is joined: -1 while the tracker does not hold it yet.
    tracker->updateChainId(id, tracker->getChainIdOf(this));
    if (cell) {
        noteJoined(helper, *cell, id);
        IdSet touched;
        getNeighborsInChain(helper, id, touched);
        const InStep stillInStep = indexesInStep();
        for (const ElementId other : touched) {
            if (other.isElement()) {
                ascendingInsert(getChainInfoFW(id)->m_neighborIds, other);
                ascendingInsert(getChainInfoFW(other)->m_neighborIds, id);
            }
        }
        keepIndexesInStep(stillInStep);
    }
    return leaderChanged;
}

bool AnalyticalChain::updateLeader(const AnalyticalChainHelper& helper) {
    if (m_chainMap.empty() || !m_chainMap.begin()->first.isElement()) {
        return false;
    }
    const AnalyticalCell* cell = getMemberCell(helper, m_chainMap.begin()->first);
    if (!cell || !cell->getElement()) {
        return false;
    }
    const ElementId leaderId = chooseLeader(*cell, kInvalidId);
    if (leaderId == m_leaderId) {
        return false;
    }
    m_leaderId = leaderId;
    return true;
}

ElementId AnalyticalChain::determineNextLeaderId(const AnalyticalCell& cell) const {
    return m_leaderId.isElement() ? chooseLeader(cell, m_leaderId) : kInvalidId;
}

const AnalyticalChain::LeaderOrder& AnalyticalChain::getLeaderOrder(const AnalyticalCell& rule) const {
    const bool newParameters = AnalyticalModel::useNewProjectionParameters();
    const std::uint64_t epoch = AnalyticalCell::getLeaderRankEpoch();
    // Ranks that read the members' projections are made anew after any cell may have changed them. Those that read
    // only whether a member has a cell stand as long as the cell does, which choosing the leader checks; a member
    // without one is asked again at each use.
    const bool byProjection = rule.ranksByProjection();
    if (!indexesInStep().order || m_leaderOrder->rule != &rule.getRuntimeClass() ||
        (byProjection && (m_leaderOrder->newParameters != newParameters || m_leaderOrder->epoch != epoch))) {
        m_leaderOrder.emplace(LeaderOrder{m_chainMap, &rule.getRuntimeClass(), newParameters, epoch});
        for (const auto& [id, info] : m_chainMap) {
            m_leaderOrder->unranked.insert(id);
        }
    }
    LeaderOrder& order = *m_leaderOrder;
    if (order.unranked.empty()) {
        return order;
    }
    SharedSet<ElementId> stillUnranked;
    for (const ElementId id : order.unranked) {
        if (const int rank = rule.getChainLeaderRank(id); rank >= 0) {
            order.rankOf.insert(id, rank);
            order.byRank[rank].insert(id);
        } else if (!byProjection) {
            stillUnranked.insert(id);
        }
    }
    order.unranked = std::move(stillUnranked);
    return order;
}

ElementId AnalyticalChain::chooseLeader(const AnalyticalCell& rule, ElementId without) const {
    // A rule of no element finds no member's cell and names no leader. Asked before the order, which it would not
    // match, so that the order stays for the rules that have one.
    if (!rule.getElement()) {
        return kInvalidId;
    }
    // The order hears of every change of the members that the chain makes and, where the ranks read projections, of
    // every change of a cell's projections and of every cell that undo gives back. A member whose element or cell has
    // gone since it was ranked is met here.
    for (const auto& [rank, ids] : getLeaderOrder(rule).byRank) {
        for (const ElementId id : ids) {
            if (id == without) {
                continue;
            }
            if (rule.getChainLeaderRank(id) == rank) {
                return id;
            }
            m_leaderOrder.reset();
            IdSet rest = getMemberIds();
            rest.erase(without);
            return rule.determineChainLeaderId(rest);
        }
    }
    return kInvalidId;
}

void AnalyticalChain::getNeighborsInChain(const AnalyticalChainHelper& helper, ElementId id, IdSet& out) const {
    const AnalyticalChainInfo* info = getChainInfo(id);
    if (!info || !info->m_oOutline || !helper.tracker) {
        return;
    }
    const AnalyticalCell* cell = AnalyticalTrackUtil::getAnalyticalCell(helper.doc, id);
    if (!cell) {
        dbgWarn("Invalid Analytical Cell in old Analytical Chain", DebugSeverity::Low);
        return;
    }
    const Outline& box = *info->m_oOutline;
    visitMembersNear(box, helper.tolerance, [&](ElementId other, const AnalyticalChainInfo& otherInfo) {
        if (other != id && otherInfo.m_oOutline && otherInfo.m_oOutline->intersects(box, helper.tolerance) &&
            accepts(*cell, helper, *this, *otherInfo.m_oOutline)) {
            out.insert(other);
        }
        return false;
    });
}

bool AnalyticalChain::testMembership(const AnalyticalChainHelper& helper, ElementId id) const {
    const AnalyticalCell* cell = getMemberCell(helper, id);
    const AnalyticalChainInfo* info = getChainInfo(id);
    if (!cell || !info || !info->m_oOutline || !helper.tracker) {
        return false;
    }
    return accepts(*cell, helper, *this, *info->m_oOutline);
}

Err AnalyticalChain::addNeighborsToChain(AnalyticalChainHelper& helper, ElementId seed, IdSet& touched) {
    AnalyticalAutofixTracker* tracker = helper.tracker;
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(helper.doc);
    if (!tracker || !octree) {
        return Err::NothingToDo;
    }
    const IdSet candidates = chainlessNeighbors(helper, *octree, seed);
    if (candidates.empty()) {
        return Err::NothingToDo;
    }
    const AnalyticalCell* seedCell = getMemberCell(helper, seed);
    if (!seedCell) {
        dbgWarn("Unable to get Analytical Cell from Analytical Chain Helper", DebugSeverity::Low);
        return Err::NothingToDo;
    }
    IdSet filtered;
    if (failed(seedCell->filterCurrentElements(candidates, filtered, true))) {
        return Err::Failed;
    }
    const IdSet picks = chosenForChain(*seedCell, std::move(filtered));
    if (picks.empty()) {
        return Err::NothingToDo;
    }
    IdSet admitted;
    bool leaderChanged = false;
    for (const ElementId pick : picks) {
        const AnalyticalCell* pickCell = getMemberCell(helper, pick);
        if (!pickCell) {
            dbgWarn("Unable to get other Analytical Cell from Analytical Chain Helper", DebugSeverity::Low);
            return Err::NothingToDo;
        }
        std::optional<Outline> box = getElementOutline(helper, pick);
        if (!box) {
            return Err::NotMine;
        }
        if (seedCell->compareForChainLeader(pickCell) == pick) {
            // The pick would lead the pair: the seed is tried against a chain of the pick alone. The trial leaves the
            // pick's status as it found it, so that one which left a chain in this update may still join.
            const ElementAnalyticalChainStatus before = tracker->getAnalyticalChainStatus(pick);
            AnalyticalChain trial(helper, pick, nullptr);
            tracker->setAnalyticalChainStatus(pick, before);
            trial.updateLeader(helper);
            box = getElementOutline(helper, pick);
            if (box && accepts(*seedCell, helper, trial, *box)) {
                leaderChanged |= addElementToChain(helper, pick, nullptr);
                admitted.insert(pick);
                continue;
            }
        }
        if (box && accepts(*pickCell, helper, *this, *box)) {
            leaderChanged |= addElementToChain(helper, pick, nullptr);
            admitted.insert(pick);
        }
    }
    touched.insert(seed);
    touched.insert(admitted.begin(), admitted.end());
    // A neighbour that now leads the chain is what follows any member in its place: every member is touched.
    if (leaderChanged) {
        for (const auto& [member, info] : m_chainMap) {
            touched.insert(member);
        }
    }
    return Err::Ok;
}

bool AnalyticalChain::removeElementFromChain(AnalyticalChainHelper& helper, ElementId id,
                                             Owner<AnalyticalChainInfo>* removed) {
    if (!isInChain(id)) {
        return false;
    }
    const InStep inStep = indexesInStep();
    if (removed) {
        AnalyticalChainInfo* info = getChainInfoFW(id);
        info->m_neighborIds.clear();
        *removed = info->clone();
    }
    m_chainMap.erase(id);
    refileMember(id, inStep);
    const bool leaderChanged = updateLeader(helper);
    if (m_chainMap.empty()) {
        m_leaderId = kInvalidId;
    }
    updateOutline();
    if (const AnalyticalCell* cell = getMemberCell(helper, id); cell && helper.tracker) {
        if (cell->getChainRef()) {
            helper.tracker->setAnalyticalChainStatus(id, ElementAnalyticalChainStatus::Left);
        } else {
            helper.tracker->removeAnalyticalChainStatusElement(id);
        }
    }
    return leaderChanged;
}

void AnalyticalChain::updateOutline() {
    // The union of the members' boxes, which their index keeps at its root.
    m_oOutline = getMemberBoxes().getOutline();
}

}  // namespace trabeon
