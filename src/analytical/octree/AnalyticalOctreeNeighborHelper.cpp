#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"

#include <algorithm>
#include <iterator>

#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "building/floors/Floor.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/InlineArr.h"
#include "foundation/OpenTable.h"
#include "shared/AscendingArr.h"

namespace trabeon {

namespace {

/// Null unless it is the analytical model of a floor or a foundation slab.
const AnalyticalModel* findAnalyticalSlab(const ADocument& doc, ElementId id) {
    const auto* model = doc.get<AnalyticalModel>(id);
    const ElementId category = model ? model->getCategoryId() : kInvalidId;
    return category == CategoryId::analyticalFloors || category == CategoryId::analyticalFoundationSlabs ? model
                                                                                                         : nullptr;
}

std::optional<AnalyticalOutline> storedOutline(const AnalyticalOctreeContainer& container, ElementId id) {
    const Outline* box = container.getOutline(id);
    return box ? std::optional(AnalyticalOutline(*box)) : std::nullopt;
}

/// Where the element has changed. A file does not say, so while one is being opened that is the whole element.
std::optional<AnalyticalOutline> changeOutline(const AnalyticalOctreeTracker& tracker, ElementId id) {
    if (const AnalyticalOutline* outline = tracker.getAnalyticalOutline(id)) {
        return *outline;
    }
    return tracker.getDocument().isLoading() ? storedOutline(*tracker.getOctreeContainer(), id) : std::nullopt;
}

/// The boxes that one search has read from the container, which does not change while the search runs. Elements near
/// each other share leaves, so a search around many of them meets most candidates several times; a search around one
/// meets each once, and keeps nothing.
class KnownBoxes {
public:
    explicit KnownBoxes(bool keeps) : m_keeps(keeps) {}

    const Outline* get(const AnalyticalOctreeContainer& container, ElementId id) {
        if (!m_keeps || !id.isElement()) {
            return container.getOutline(id);
        }
        m_table.makeRoomFor(1, 256, hashOfSlot);
        const std::size_t at =
            m_table.probe(hashOf(id.value()), [&](const Slot& slot) { return slot.id == id.value(); });
        if (m_table.isEmpty(m_table[at])) {
            m_table.fill(at, {id.value(), container.getOutline(id)});
        }
        return m_table[at].box;
    }

private:
    /// An element without a box keeps a slot too, with none.
    struct Slot {
        std::int64_t id;
        const Outline* box;

        bool operator==(const Slot&) const = default;
    };

    static std::uint64_t hashOf(std::int64_t id) { return hashOfNumber(static_cast<std::uint64_t>(id)); }
    static std::uint64_t hashOfSlot(const Slot& slot) { return hashOf(slot.id); }

    bool m_keeps;
    OpenTable<Slot, Slot{kInvalidId.value(), nullptr}> m_table;
};

}  // namespace

struct AnalyticalOctreeNeighborHelper::SearchRoom {
    Arr<ElementId> candidates;
    KnownBoxes boxes;
};

AnalyticalOctreeNeighborHelper::AnalyticalOctreeNeighborHelper(const AnalyticalOctreeTracker* tracker,
                                                               const AnalyticalOctreeNeighborOptions& options)
    : m_pTracker(tracker),
      m_pContainer(tracker ? tracker->getOctreeContainer() : nullptr),
      m_options(options),
      m_creationErr(m_pContainer ? Err::Ok : Err::Failed) {}

AnalyticalOctreeNeighborHelper::AnalyticalOctreeNeighborHelper(const AnalyticalOctreeTracker* tracker,
                                                               const AnalyticalOctreeNeighborOptions& options,
                                                               const IdSet& ids)
    : AnalyticalOctreeNeighborHelper(tracker, options) {
    if (m_pContainer) {
        SearchRoom room{.boxes = KnownBoxes(ids.size() > 1)};
        for (const ElementId id : ids) {
            addNeighborsOf(id, room);
        }
    }
}

AnalyticalOctreeNeighborHelper::AnalyticalOctreeNeighborHelper(const AnalyticalOctreeTracker* tracker,
                                                               const AnalyticalOctreeNeighborOptions& options,
                                                               ElementId id)
    : AnalyticalOctreeNeighborHelper(tracker, options) {
    SearchRoom room{.boxes = KnownBoxes(false)};
    m_creationErr = m_pContainer && id.isElement() ? addNeighborsOf(id, room) : Err::Failed;
}

// The search

Err AnalyticalOctreeNeighborHelper::addNeighborsOf(ElementId id, SearchRoom& room) {
    const AnalyticalOctreeCells* entry = m_pContainer->getCellMap().get(id);
    if (!entry) {
        return Err::NotFound;
    }
    const AnalyticalOutline* change =
        m_options.m_bUseAnalyticalOutline ? m_pTracker->getAnalyticalOutline(id) : nullptr;
    const Outline* ownBox = m_options.m_bUseOutlines && entry->m_oOutline ? &*entry->m_oOutline : nullptr;
    const bool testsOutlines = change || ownBox;

    Arr<ElementId>& candidates = room.candidates;
    collectCandidates(*entry, testsOutlines, candidates);
    if (testsOutlines) {
        std::erase_if(candidates, [&](ElementId candidate) {
            const Outline* box = room.boxes.get(*m_pContainer, candidate);
            return !box || !(change ? change->outlinesIntersect(*box, m_options.m_tolerance)
                                    : ownBox->intersects(*box, m_options.m_tolerance));
        });
    }
    if (candidates.empty()) {
        return Err::Ok;
    }
    // Filtered where they were gathered, so that the entry takes room for just what is left.
    if (const Element* element = m_pTracker->getDocument().getElement(id); element && m_options.m_bDoFilter) {
        filterNeighbors(*element, candidates);
    }
    m_neighborMap.emplace_hint(m_neighborMap.end(), id, Arr<ElementId>(candidates.begin(), candidates.end()));
    return Err::Ok;
}

void AnalyticalOctreeNeighborHelper::collectCandidates(const AnalyticalOctreeCells& entry, bool testsOutlines,
                                                       Arr<ElementId>& candidates) const {
    candidates.clear();
    // The room for all that the leaves list is taken at once, rather than doubled as they come.
    const auto addLeaves = [&](const auto& cells) {
        InlineArr<const AnalyticalOctreeLeaf*, 16> leaves;
        std::size_t listed = 0;
        for (const OctreePath path : cells) {
            if (const AnalyticalOctreeLeaf* leaf = asLeaf(m_pContainer->getNodeFromPath(path))) {
                leaves.push_back(leaf);
                listed += leaf->getElementsInCell().size();
            }
        }
        candidates.reserve(listed);
        for (const AnalyticalOctreeLeaf* leaf : leaves) {
            candidates.insert(candidates.end(), leaf->getElementsInCell().begin(), leaf->getElementsInCell().end());
        }
    };
    // Each box is filed with the container's tolerance, so two boxes are sure to share a leaf only up to twice that.
    // That tolerance is fixed when the container is made, but the settings' tolerances that callers search with can be
    // raised afterwards. The leaves within the search's reach of the box are then looked at too, or a member would
    // miss a neighbour that lies within its tolerance.
    if (testsOutlines && entry.m_oOutline && m_options.m_tolerance > 2 * m_pContainer->getOctreeTolerance()) {
        OctreePaths reach(entry.m_cells.begin(), entry.m_cells.end());
        m_pContainer->getMidCells(*entry.m_oOutline, m_options.m_tolerance, reach);
        addLeaves(reach);
    } else {
        addLeaves(entry.m_cells);
    }
    // An element listed by several of the leaves is a candidate once.
    std::ranges::sort(candidates);
    candidates.erase(std::ranges::unique(candidates).begin(), candidates.end());
}

void AnalyticalOctreeNeighborHelper::filterNeighbors(const Element& element, Arr<ElementId>& neighbors) const {
    const ADocument& doc = element.getDocument();
    std::erase_if(neighbors, [&](ElementId id) {
        const Element* neighbor = doc.getElement(id);
        return !neighbor || neighbor == &element || neighbor->getFamilyId().isValid() ||
               neighbor->getUnplacedOwnerId() != element.getUnplacedOwnerId() ||
               !isMainModelOrPrimaryOption(doc, neighbor->getDesignOptionId());
    });
    if (m_options.m_bUseOnlyFollowers) {
        const auto priorityOf = [&](ElementId id) {
            return m_options.m_bXY ? AnalyticalCell::getAutodetectPriorityXY(doc, id)
                                   : AnalyticalCell::getAutodetectPriorityZ(doc, id);
        };
        std::erase_if(neighbors,
                      [&, own = priorityOf(element.getId())](ElementId id) { return priorityOf(id) <= own; });
    }
}

// The result

IdSet AnalyticalOctreeNeighborHelper::extractAllKeyIds() const {
    IdSet ids;
    for (const auto& [id, neighbors] : m_neighborMap) {
        ids.insert(ids.end(), id);
    }
    return ids;
}

Arr<ElementId> AnalyticalOctreeNeighborHelper::listAllNeighborIds() const {
    std::size_t listed = 0;
    for (const auto& [id, neighbors] : m_neighborMap) {
        listed += neighbors.size();
    }
    Arr<ElementId> all;
    all.reserve(listed);
    for (const auto& [id, neighbors] : m_neighborMap) {
        all.insert(all.end(), neighbors.begin(), neighbors.end());
    }
    makeAscending(all);
    return all;
}

IdSet AnalyticalOctreeNeighborHelper::extractAllNeighborIds() const {
    // In order already, so that the set takes each id at its end.
    const Arr<ElementId> all = listAllNeighborIds();
    return IdSet(all.begin(), all.end());
}

void AnalyticalOctreeNeighborHelper::filterByOutline(const ADocument& doc, double tolerance) {
    const auto boxOf = [&](ElementId id) {
        const Outline* box = m_pContainer->getOutline(id);
        return box ? *box : AnalyticalOctreeContainer::getOutlineForCurveElem(doc, id);
    };
    for (auto& [id, neighbors] : m_neighborMap) {
        const Outline ownBox = boxOf(id);
        std::erase_if(neighbors, [&](ElementId neighbor) {
            const Outline box = boxOf(neighbor);
            return !ownBox.isEmpty() && !box.isEmpty() && !ownBox.intersects(box, tolerance);
        });
    }
}

// Slabs and their edges

Err AnalyticalOctreeNeighborHelper::convertFloorsToCurveElems(bool* converted) {
    if (!m_pContainer) {
        return Err::Failed;
    }
    NeighborMap edgeEntries;
    for (const auto& [id, neighbors] : m_neighborMap) {
        for (const ElementId edgeId : getEdgesOfKey(id)) {
            edgeEntries.emplace(edgeId, neighbors);
        }
    }
    bool anyConverted = !edgeEntries.empty();
    m_neighborMap.merge(edgeEntries);

    for (auto& [id, neighbors] : m_neighborMap) {
        anyConverted |= replaceSlabsByEdges(id, neighbors);
    }
    if (converted) {
        *converted = anyConverted;
    }
    return Err::Ok;
}

IdSet AnalyticalOctreeNeighborHelper::getEdgesOfKey(ElementId id) const {
    const ADocument& doc = m_pTracker->getDocument();
    if (const AnalyticalModel* slab = findAnalyticalSlab(doc, id)) {
        return slab->retrieveIntersectingCurveElements(m_options.m_tolerance, nullptr);
    }
    // The octree of an old document names the floors themselves.
    const auto* floor = doc.get<Floor>(id);
    if (!floor) {
        return {};
    }
    DLLAccess_LoadwiseDB& analysis = DLLAccess_LoadwiseDB::getInstance();
    if (!m_options.m_bUseAnalyticalOutline) {
        return analysis.getFloorCurveElements(*floor);
    }
    const std::optional<AnalyticalOutline> change = changeOutline(*m_pTracker, id);
    return change ? analysis.getFloorCurveElementsInOutline(*change, *floor, m_options.m_tolerance) : IdSet{};
}

bool AnalyticalOctreeNeighborHelper::replaceSlabsByEdges(ElementId id, Arr<ElementId>& neighbors) const {
    const std::optional<AnalyticalOutline> reach =
        m_options.m_bUseAnalyticalOutline ? changeOutline(*m_pTracker, id) : storedOutline(*m_pContainer, id);
    if (!reach && m_options.m_bUseAnalyticalOutline) {
        return false;
    }
    IdSet edges;
    const auto numSlabs = std::erase_if(neighbors, [&](ElementId neighbor) {
        const AnalyticalModel* slab = findAnalyticalSlab(m_pTracker->getDocument(), neighbor);
        if (slab) {
            edges.merge(slab->retrieveIntersectingCurveElements(m_options.m_tolerance, reach ? &*reach : nullptr));
        }
        return slab != nullptr;
    });
    if (!edges.empty()) {
        Arr<ElementId> merged;
        merged.reserve(neighbors.size() + edges.size());
        std::ranges::set_union(neighbors, edges, std::back_inserter(merged));
        neighbors = std::move(merged);
    }
    return numSlabs > 0;
}

}  // namespace trabeon
