// The records of a chain, their lookups and their dump.
#include "analytical/chains/AnalyticalChain.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "foundation/Diagnostics.h"
#include "foundation/Format.h"

namespace trabeon {
namespace {

// A type without a case of its own, None among them, comes out as Unknown.
const char* chainTypeName(AnalyticalChainType type) {
    switch (type) {
        case AnalyticalChainType::Wall: return "Wall\n";
        case AnalyticalChainType::Slab: return "Slab\n ";
        case AnalyticalChainType::Column: return "Column\n";
        default: return "Unknown\n";
    }
}

void dumpBox(ADumpContext& dc, const char* format, const Outline& box) {
    dc.printf(format, box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z);
}

// The first line holds seven ids, the others ten each.
void dumpNeighbors(ADumpContext& dc, const Arr<ElementId>& ids) {
    AString line = ":Neighbors In Chain: ";
    std::size_t onLine = 0;
    std::size_t capacity = 7;
    std::size_t written = 0;
    for (const ElementId id : ids) {
        // The count is raised before the comparison, so the last id alone goes without a comma.
        line += formatString(++written == ids.size() ? "%I64d" : "%I64d, ", id.value());
        // The last id never ends a line here, because the print after the loop does that;
        // otherwise exactly seven ids would be followed by an empty line. Twenty ids give lines of
        // 7, 10 and 3.
        if (++onLine == capacity && written != ids.size()) {
            dc.printf("%s\n", line);
            line.clear();
            onLine = 0;
            capacity = 10;
        }
    }
    dc.printf("%s\n", line);
}

}  // namespace

const PersistentClass<AnalyticalChainInfo, AObject> AnalyticalChainInfo::kClass{
    "AnalyticalChainInfo",
    Version{2},
    {
        field("m_oOutline", &AnalyticalChainInfo::m_oOutline),
        field("m_neighborIds", &AnalyticalChainInfo::m_neighborIds),
    }};

// The unsaved members are derived from the map and carry a copy of the map that they were made
// from, by which a stale one is recognised.
const PersistentClass<AnalyticalChain, AObject> AnalyticalChain::kClass{
    "AnalyticalChain",
    Version{1},
    {
        field("m_chainMap", &AnalyticalChain::m_chainMap),
        field("m_oOutline", &AnalyticalChain::m_oOutline),
        field("m_leaderId", &AnalyticalChain::m_leaderId),
        field("m_type", &AnalyticalChain::m_type),
        unsavedField(&AnalyticalChain::m_memberSet),
        unsavedField(&AnalyticalChain::m_missingMembers),
        unsavedField(&AnalyticalChain::m_leaderOrder),
    }};

Owner<AnalyticalChainInfo> AnalyticalChainInfo::clone() const {
    auto copy = std::make_unique<AnalyticalChainInfo>();
    copy->m_oOutline = m_oOutline;
    // Filtering keeps the order, so the neighbours of the copy ascend as those of the source do.
    std::ranges::copy_if(m_neighborIds, std::back_inserter(copy->m_neighborIds),
                         [](ElementId id) { return id.isElement(); });
    return copy;
}

void AnalyticalChainInfo::upgradePhysicalToAnalyticalIds(const ADocument& doc, Map<ElementId, ElementId>& cache) {
    const IdSet models = AnalyticalModel::determineAnalyticalIdsFromPhysical(
        doc, IdSet(m_neighborIds.begin(), m_neighborIds.end()), &cache);
    // Coming from a set, the new ids ascend and occur once, even where two physical neighbours
    // lead to the same model.
    m_neighborIds.assign(models.begin(), models.end());
}

IdSet AnalyticalChain::getMemberIds() const {
    IdSet ids;
    for (const auto& [id, info] : m_chainMap) {
        // The map runs in ascending order of ids, so the end is the right hint for each insertion.
        ids.insert(ids.end(), id);
    }
    return ids;
}

// An id that is not in the chain adds nothing, and what `out` already holds stays.
void AnalyticalChain::getNeighborIds(ElementId id, IdSet& out) const {
    if (const AnalyticalChainInfo* info = getChainInfo(id)) {
        out.insert(info->m_neighborIds.begin(), info->m_neighborIds.end());
    }
}

void AnalyticalChain::setNeighborIds(ElementId id, const IdSet& ids) {
    // Asked before the write, because getForWrite can part the map from the copies that the
    // indexes hold, and indexesInStep would then call them stale.
    const InStep inStep = indexesInStep();
    if (AnalyticalChainInfo* info = getChainInfoFW(id)) {
        info->m_neighborIds.clear();
        std::ranges::copy_if(ids, std::back_inserter(info->m_neighborIds),
                             [](ElementId neighbor) { return neighbor.isElement(); });
    }
    // Neither index reads the neighbours, so it is enough to hand both the changed map.
    keepIndexesInStep(inStep);
}

void AnalyticalChain::setMemberOutline(ElementId id, const Outline* box) {
    const InStep inStep = indexesInStep();
    // With a null box getChainInfoFW is not even called, so the map stays the same and the indexes
    // stay in step.
    if (AnalyticalChainInfo* info = box ? getChainInfoFW(id) : nullptr) {
        info->setOutline(box);
        // Only the box is filed anew. Passing the order as true would put the member among the
        // unranked and have its rank asked for again, though a box does not alter the order; the
        // next line merely marks the order as current.
        refileMember(id, {inStep.boxes, false});
        keepIndexesInStep({false, inStep.order});
    }
}

// Built on demand and kept until the map changes in a way that the chain did not follow up.
// Members without a box are left out, so no search through the index finds them.
const SpatialIndex& AnalyticalChain::getMemberBoxes() const {
    if (!indexesInStep().boxes) {
        m_memberBoxes.emplace();
        for (const auto& [id, info] : m_chainMap) {
            if (info.m_oOutline) {
                m_memberBoxes->boxes.set(id, *info.m_oOutline);
            }
        }
        m_memberBoxes->indexed = m_chainMap;
    }
    return m_memberBoxes->boxes;
}

// The margin of the searches among the members keeps every member that the callers' own test takes, whichever side of
// it rounds.
constexpr double kNearMargin = 1e-6;

Arr<ElementId> AnalyticalChain::findMembersNear(const Outline& box, double tolerance) const {
    // With 64 members the chain is still scanned one by one; with 65 the index is used.
    // visitMembersNear draws the same line, so the call below always takes its scanning branch.
    if (m_chainMap.size() > kMembersSearchedOneByOne) {
        return getMemberBoxes().query(box, tolerance + kNearMargin);
    }
    Arr<ElementId> found;
    visitMembersNear(box, tolerance, [&](ElementId id, const AnalyticalChainInfo& /*info*/) {
        found.push_back(id);
        // Answering false keeps the visit going, so that every near member is collected.
        return false;
    });
    return found;
}

bool AnalyticalChain::visitMembersNear(const Outline& box, double tolerance,
                                       FunctionRef<bool(ElementId, const AnalyticalChainInfo&)> visit) const {
    if (m_chainMap.size() > kMembersSearchedOneByOne) {
        for (const ElementId id : getMemberBoxes().query(box, tolerance + kNearMargin)) {
            const AnalyticalChainInfo* info = getChainInfo(id);
            if (info && visit(id, *info)) {
                return true;
            }
        }
        return false;
    }
    // The same test as the index's, member by member in the order of their ids.
    for (const auto& [id, info] : m_chainMap) {
        // The visitor comes last in the condition, so it is called only for members that have a
        // box within reach.
        if (info.m_oOutline && info.m_oOutline->intersects(box, tolerance + kNearMargin) && visit(id, info)) {
            return true;
        }
    }
    return false;
}

// Call it after the map has changed, with the state taken before. An index that was already stale
// is passed over, since an update of one member would not make it current.
void AnalyticalChain::refileMember(ElementId id, InStep was) {
    if (was.boxes) {
        const AnalyticalChainInfo* info = getChainInfo(id);
        // One path serves both a changed and a removed member: whoever is gone from the map, or
        // has no box, leaves the index.
        if (info && info->m_oOutline) {
            m_memberBoxes->boxes.set(id, *info->m_oOutline);
        } else {
            m_memberBoxes->boxes.erase(id);
        }
        m_memberBoxes->indexed = m_chainMap;
    }
    if (was.order) {
        LeaderOrder& order = *m_leaderOrder;
        if (const int* ranked = order.rankOf.get(id)) {
            // Copied out, because the pointer leads into rankOf, from which the entry is erased
            // below.
            const int rank = *ranked;
            SharedSet<ElementId>& ofRank = *order.byRank.getForWrite(rank);
            ofRank.erase(id);
            // A rank without members is dropped, so that byRank lists only ranks that somebody
            // holds.
            if (ofRank.empty()) {
                order.byRank.erase(rank);
            }
            order.rankOf.erase(id);
        }
        order.unranked.erase(id);
        // A member still in the chain waits here for a new rank; a removed one is now gone from
        // rankOf, byRank and unranked alike.
        if (isInChain(id)) {
            order.unranked.insert(id);
        }
        order.indexed = m_chainMap;
    }
}

// The state must come from before the change: marking an index that was already stale would pass
// off old boxes or ranks as current.
void AnalyticalChain::keepIndexesInStep(InStep was) {
    if (was.boxes) {
        m_memberBoxes->indexed = m_chainMap;
    }
    if (was.order) {
        m_leaderOrder->indexed = m_chainMap;
    }
}

bool AnalyticalChain::getMembersNotIn(const SharedMap<ElementId, int>& known, IdSet* out) const {
    if (!m_leaderId.isElement()) {
        return false;
    }
    bool found = false;
    for (const auto& [id, info] : m_chainMap) {
        if (id.isElement() && !known.contains(id)) {
            // Without a list the first missing member settles the answer. With one the scan goes
            // on, and the result is true even if `out` held the ids already.
            if (!out) {
                return true;
            }
            out->insert(id);
            found = true;
        }
    }
    return found;
}

bool AnalyticalChain::hasMembersNotIn(const SharedMap<ElementId, int>& known) const {
    // Tested ahead of the stored answer, which is tied to the two maps and not to the leader; a
    // chain that loses its leader must answer false though neither map changed.
    if (!m_leaderId.isElement()) {
        return false;
    }
    if (!m_missingMembers || !std::get<0>(*m_missingMembers).isSameAs(m_chainMap) ||
        !std::get<1>(*m_missingMembers).isSameAs(known)) {
        m_missingMembers.emplace(m_chainMap, known, getMembersNotIn(known, nullptr));
    }
    return std::get<2>(*m_missingMembers);
}

const SharedSet<ElementId>& AnalyticalChain::getMemberSet() const {
    // A change of a member's box or neighbours keeps the set, which the members' records may share.
    const auto sameMembers = [&] {
        // The sizes are compared first, which is cheap; after that both sides ascend, so comparing
        // them pair by pair is enough.
        return m_memberSet->second.size() == m_chainMap.size() &&
               std::ranges::equal(m_memberSet->second, m_chainMap, {}, {},
                                  [](const auto& entry) { return entry.first; });
    };
    // If only boxes or neighbours changed, the set is tied to the new map, and the test below then
    // finds it current. If a member joined or left, that test fails and the set is built anew.
    if (m_memberSet && !m_memberSet->first.isSameAs(m_chainMap) && sameMembers()) {
        m_memberSet->first = m_chainMap;
    }
    if (!m_memberSet || !m_memberSet->first.isSameAs(m_chainMap)) {
        SharedSet<ElementId> members;
        for (const auto& [id, info] : m_chainMap) {
            members.insert(id);
        }
        m_memberSet.emplace(m_chainMap, std::move(members));
    }
    return m_memberSet->second;
}

bool AnalyticalChain::intersectsOtherMember(ElementId exclude, const Outline* box, double tolerance) const {
    // The box of the whole chain is tried first, which spares the search among the members when
    // the box lies out of reach.
    if (!box || !m_oOutline || !m_oOutline->intersects(*box, tolerance)) {
        return false;
    }
    return visitMembersNear(*box, tolerance, [&](ElementId id, const AnalyticalChainInfo& info) {
        // The search reaches slightly beyond the tolerance, so the exact test is repeated here.
        // With a tolerance of 0.1, a member at 0.1000005 is visited but does not count.
        return id != exclude && info.m_oOutline && info.m_oOutline->intersects(*box, tolerance);
    });
}

void AnalyticalChain::clearChain(AnalyticalChainHelper& helper) {
    // Without a tracker to tell, the members stay.
    if (AnalyticalAutofixTracker* tracker = helper.tracker) {
        IdSet withRecord;
        IdSet withoutRecord;
        for (const auto& [id, info] : m_chainMap) {
            if (const AnalyticalCell* cell = getMemberCell(helper, id)) {
                (cell->getChainRef() ? withRecord : withoutRecord).insert(id);
            }
        }
        // Members whose cell has no chain reference lose their status entry, while those with one
        // are marked as Left. A member without a cell is in neither set, and its status is not
        // touched.
        for (const ElementId id : withoutRecord) {
            tracker->removeAnalyticalChainStatusElement(id);
        }
        for (const ElementId id : withRecord) {
            tracker->setAnalyticalChainStatus(id, ElementAnalyticalChainStatus::Left);
        }
        m_chainMap.clear();
        m_memberBoxes.reset();
        m_leaderOrder.reset();
    }
    // The box becomes a default Outline rather than an absent one, so getOutline still returns a
    // pointer afterwards.
    m_oOutline = Outline{};
    m_leaderId = kInvalidId;
}

void AnalyticalChain::clearChain(AnalyticalSupportTracker& tracker) {
    for (const auto& [id, info] : m_chainMap) {
        const AnalyticalCell* cell = AnalyticalTrackUtil::getAnalyticalCell(tracker.getDocument(), id);
        // Here a chain index of 0 or more counts as a record just as a chain reference does. A
        // member without a cell is skipped.
        if (cell && (cell->getChainIndex() >= 0 || cell->getChainRef())) {
            tracker.setAnalyticalChainStatus(id, ElementAnalyticalChainStatus::Left);
        } else if (cell) {
            tracker.removeAnalyticalChainStatusElement(id);
        }
    }
    m_chainMap.clear();
    m_oOutline = Outline{};
    m_leaderId = kInvalidId;
}

void AnalyticalChain::removeDeletedElements(const IdPredicate& isDeleted) {
    // The ids are copied out first, because the loop erases from the map.
    for (const ElementId id : getMemberIds()) {
        // Taken anew for each member, as the round before may have changed the map and brought the
        // indexes along.
        const InStep inStep = indexesInStep();
        if (!isDeleted(id)) {
            const AnalyticalChainInfo* info = getChainInfo(id);
            // Looks through the read-only record first, so that the map is opened for writing only
            // when there is a neighbour to drop.
            if (info && std::ranges::any_of(info->m_neighborIds, isDeleted)) {
                std::erase_if(getChainInfoFW(id)->m_neighborIds, isDeleted);
            }
            keepIndexesInStep(inStep);
            continue;
        }
        if (id == m_leaderId) {
            m_leaderId = kInvalidId;
        }
        // The erasure has to precede refileMember, which asks the map whether the member is still
        // there and would otherwise file it again.
        m_chainMap.erase(id);
        refileMember(id, inStep);
        updateOutline();
    }
}

void AnalyticalChain::upgradePhysicalToAnalyticalIds(const ADocument& doc, Map<ElementId, ElementId>& cache) {
    ChainMap converted;
    for (const auto& [id, info] : m_chainMap) {
        const ElementId modelId = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, id, &cache);
        // If two members lead to the same model, the one with the lower old id supplies the box
        // and neighbours: if 10 and 12 both give 50, the record of 10 is kept. Members without a
        // model are dropped.
        if (modelId.isElement() && !converted.contains(modelId)) {
            AnalyticalChainInfo copy = info;
            // The neighbours are converted on a copy, with the same cache, so ids already looked
            // up for members can serve here too.
            copy.upgradePhysicalToAnalyticalIds(doc, cache);
            converted.insert(modelId, std::move(copy));
        }
    }
    m_chainMap = std::move(converted);
    m_leaderId = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, m_leaderId, &cache);
}

void AnalyticalChain::rebind(Rebind cause) {
    // Other causes leave the neighbours alone.
    if (cause == Rebind::Loaded || cause == Rebind::Remapped) {
        sortValuesOutOfOrder(m_chainMap, &AnalyticalChainInfo::neighborsAreInOrder,
                             &AnalyticalChainInfo::sortNeighbors);
    }
}

void AnalyticalChain::dumpChain(ADumpContext& dc, int detail) const {
    dc.indent(2);
    dc.print(chainTypeName(m_type));
    dc.printf("Chain LeaderID: %I64d :\n", m_leaderId.value());
    if (m_oOutline) {
        dumpBox(dc, "Total Chain BBox: (%.3lf, %.3lf, %.3lf), (%.3lf, %.3lf, %.3lf)\n", *m_oOutline);
    } else {
        dc.print("NULL BBOX\n");
    }
    dc.print("Chain contents:\n");
    dc.indent(2);
    for (const auto& [id, info] : m_chainMap) {
        dc.printf(":%I64d:\n", id.value());
        // Boxes and neighbours appear only for a detail above 0; otherwise a member is just its
        // id.
        if (detail > 0) {
            dc.indent(2);
            if (info.m_oOutline) {
                dumpBox(dc, ":BBox=(%.3lf, %.3lf, %.3lf), (%.3lf, %.3lf, %.3lf):\n", *info.m_oOutline);
            } else {
                dc.print(":NO BBOX:\n");
            }
            if (!info.m_neighborIds.empty()) {
                dumpNeighbors(dc, info.m_neighborIds);
            }
            dc.indent(-2);
        }
    }
    dc.indent(-2);
    // Both ways out take back the indent from the top of the method, so the context is left as it
    // was found. Only a detail of 0 adds an empty line.
    if (detail != 0) {
        dc.indent(-2);
        return;
    }
    dc.print("\n");
    dc.indent(-2);
}

}  // namespace trabeon
