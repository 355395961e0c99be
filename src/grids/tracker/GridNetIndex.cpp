/*
 * Files intersections under both of their grids and under the plan square of their point, and
 * elements under the references of their record and the squares their reach covers. Each removal
 * has to arrive at the keys used when filing: from the intersection's point, from the earlier
 * record the caller passes in, or from the placement kept in m_placeOf. Containers that become
 * empty are dropped, since some answers depend on whether a key exists or on how many there are.
 * Lookups by square are coarse, and callers must expect more than an exact match.
 */
#include "grids/tracker/GridNetIndex.h"

#include <algorithm>
#include <cmath>

#include "grids/tracker/GridsForColumn.h"

namespace trabeon {

const PersistentClass<GridNetIndex> GridNetIndex::kClass{"GridNetIndex",
                                                         {
                                                             unsavedField(&GridNetIndex::m_byGrid),
                                                             unsavedField(&GridNetIndex::m_intersectionsInPlan),
                                                             unsavedField(&GridNetIndex::m_elementsByIntersection),
                                                             unsavedField(&GridNetIndex::m_elementsByGrid),
                                                             unsavedField(&GridNetIndex::m_elementsInPlan),
                                                             unsavedField(&GridNetIndex::m_placeOf),
                                                             unsavedField(&GridNetIndex::m_everywhere),
                                                         }};

namespace {

/// Beyond this many squares an element is filed as reaching everywhere.
constexpr std::int64_t kMostSquares = 1024;

}  // namespace

// Rounds down rather than towards zero: with squares of 16, 20 falls in square 1 and -3 in square
// -1, not in 0 together with 3. The clamp keeps the value well inside what the integer can hold.
std::int64_t GridNetIndex::cellOf(double coordinate) {
    // Far-off coordinates share the outermost squares.
    return static_cast<std::int64_t>(std::floor(std::clamp(coordinate / kCellSize, -1e9, 1e9)));
}

// Unique because y stays within a billion either way, a span smaller than the factor of four
// billion. The largest key is about 4e18, which still fits in 64 bits.
std::int64_t GridNetIndex::keyOf(std::int64_t x, std::int64_t y) {
    return x * 4'000'000'000LL + y;
}

// A box from (-3, 5) to (20, 40) gives x from -1 to 1 and y from 0 to 2, nine squares. An empty
// box gives the default range, whose first square lies after its last and which is read as
// everywhere.
GridNetIndex::Squares GridNetIndex::squaresOf(const Outline& box) {
    if (box.isEmpty()) {
        return {};
    }
    return {{cellOf(box.min.x), cellOf(box.min.y), cellOf(box.max.x), cellOf(box.max.y)}};
}

// The intersections

void GridNetIndex::addIntersection(const GridIntersection& intersection) {
    for (const ElementId gridId : intersection.getGridPair()) {
        m_byGrid[gridId].insert(intersection);
    }
    const XYZ point = intersection.getPoint();
    Arr<GridIntersection>& here = m_intersectionsInPlan[keyOf(cellOf(point.x), cellOf(point.y))];
    // The array would take duplicates, unlike the sets by grid, so adding an intersection twice
    // must be caught here.
    if (std::ranges::find(here, intersection) == here.end()) {
        here.push_back(intersection);
    }
}

void GridNetIndex::removeIntersection(const GridIntersection& intersection) {
    for (const ElementId gridId : intersection.getGridPair()) {
        if (SharedSet<GridIntersection>* ofGrid = m_byGrid.getForWrite(gridId)) {
            ofGrid->erase(intersection);
            // An empty set must not stay behind: hasIntersectionsOfGrid only asks whether the key
            // exists.
            if (ofGrid->empty()) {
                m_byGrid.erase(gridId);
            }
        }
    }
    // The square is worked out again from the point, so the intersection passed in must still give
    // the point it was filed with.
    const XYZ point = intersection.getPoint();
    const std::int64_t key = keyOf(cellOf(point.x), cellOf(point.y));
    if (Arr<GridIntersection>* here = m_intersectionsInPlan.getForWrite(key)) {
        std::erase(*here, intersection);
        if (here->empty()) {
            m_intersectionsInPlan.erase(key);
        }
    }
}

Arr<GridIntersection> GridNetIndex::getIntersectionsOfGrid(ElementId gridId) const {
    const SharedSet<GridIntersection>* ofGrid = m_byGrid.get(gridId);
    return ofGrid ? Arr<GridIntersection>(ofGrid->begin(), ofGrid->end()) : Arr<GridIntersection>{};
}

Arr<GridIntersection> GridNetIndex::findIntersectionsInPlan(const Outline& box, bool* all) const {
    Arr<GridIntersection> found;
    const Squares squares = squaresOf(box);
    // Takes the cheaper way: a box over nine squares when only five are occupied is answered by
    // walking those five. Points outside the box are then returned as well, which the caller
    // learns from all.
    const bool walkAll =
        !squares.isEverywhere() && squares.count() >= static_cast<std::int64_t>(m_intersectionsInPlan.size());
    if (all) {
        *all = walkAll;
    }
    // Here an empty box finds nothing, although for placing elements it stands for everywhere.
    if (squares.isEverywhere()) {
        return found;
    }
    if (walkAll) {
        for (const auto& [key, here] : m_intersectionsInPlan) {
            found.insert(found.end(), here.begin(), here.end());
        }
    } else {
        const auto& [x0, y0, x1, y1] = squares.range;
        for (std::int64_t x = x0; x <= x1; ++x) {
            for (std::int64_t y = y0; y <= y1; ++y) {
                if (const Arr<GridIntersection>* here = m_intersectionsInPlan.get(keyOf(x, y))) {
                    for (const GridIntersection& intersection : *here) {
                        const XYZ point = intersection.getPoint();
                        // The outer squares stick out beyond the box, so each point is tested,
                        // edges included.
                        if (point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y &&
                            point.y <= box.max.y) {
                            found.push_back(intersection);
                        }
                    }
                }
            }
        }
    }
    // Neither way of walking yields ascending order, which the header promises.
    std::ranges::sort(found);
    return found;
}

// The elements

void GridNetIndex::changeRecord(ElementId id, const GridsForColumn* before, const GridsForColumn* after) {
    if (before) {
        for (const GridIntRef& ref : before->getGridIntRefs()) {
            if (SharedIdSet* ids = m_elementsByIntersection.getForWrite(ref.getGridIntersection())) {
                ids->erase(id);
                if (ids->empty()) {
                    m_elementsByIntersection.erase(ref.getGridIntersection());
                }
            }
        }
        for (const ElementId gridId : before->getGrids()) {
            if (SharedIdSet* ids = m_elementsByGrid.getForWrite(gridId)) {
                ids->erase(id);
                if (ids->empty()) {
                    m_elementsByGrid.erase(gridId);
                }
            }
        }
    }
    if (after) {
        for (const GridIntRef& ref : after->getGridIntRefs()) {
            m_elementsByIntersection[ref.getGridIntersection()].insert(id);
        }
        for (const ElementId gridId : after->getGrids()) {
            m_elementsByGrid[gridId].insert(id);
        }
    }
}

IdSet GridNetIndex::getElementsReferringTo(const GridIntersection& intersection) const {
    const SharedIdSet* ids = m_elementsByIntersection.get(intersection);
    return ids ? ids->toSet() : IdSet{};
}

IdSet GridNetIndex::getElementsReferringToGrid(ElementId gridId) const {
    const SharedIdSet* ids = m_elementsByGrid.get(gridId);
    return ids ? ids->toSet() : IdSet{};
}

// Compares squares, not exact boxes: a reach that moves from 2..10 to 3..12 on both axes stays in
// square 0 and counts as unchanged.
bool GridNetIndex::isPlacedSo(ElementId id, const Outline& reach) const {
    Squares squares = squaresOf(reach);
    // Must follow the same rule as placeElement, or a large element would look moved each time. 32
    // by 32 squares are still filed singly; 33 by 33 make 1089 and become everywhere.
    if (squares.count() > kMostSquares) {
        squares = {};
    }
    const std::array<std::int64_t, 4>* placed = m_placeOf.get(id);
    return placed && *placed == squares.range;
}

bool GridNetIndex::placeElement(ElementId id, const Outline& reach) {
    if (isPlacedSo(id, reach)) {
        return false;
    }
    // Has to come before the new range is stored, because removal reads the old one from m_placeOf
    // to find the squares to clear.
    removeElement(id);
    Squares squares = squaresOf(reach);
    if (squares.count() > kMostSquares) {
        squares = {};
    }
    m_placeOf.insert_or_assign(id, squares.range);
    if (squares.isEverywhere()) {
        m_everywhere.insert(id);
        return true;
    }
    const auto& [x0, y0, x1, y1] = squares.range;
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t y = y0; y <= y1; ++y) {
            m_elementsInPlan[keyOf(x, y)].insert(id);
        }
    }
    return true;
}

void GridNetIndex::removeElement(ElementId id) {
    const std::array<std::int64_t, 4>* placed = m_placeOf.get(id);
    if (!placed) {
        return;
    }
    // Uses the stored range rather than a current reach, so an element is found where it was filed
    // even if it has moved since. The range is copied and its entry erased last.
    const Squares squares{*placed};
    if (squares.isEverywhere()) {
        m_everywhere.erase(id);
    } else {
        const auto& [x0, y0, x1, y1] = squares.range;
        for (std::int64_t x = x0; x <= x1; ++x) {
            for (std::int64_t y = y0; y <= y1; ++y) {
                const std::int64_t key = keyOf(x, y);
                if (SharedIdSet* ids = m_elementsInPlan.getForWrite(key)) {
                    ids->erase(id);
                    if (ids->empty()) {
                        m_elementsInPlan.erase(key);
                    }
                }
            }
        }
    }
    m_placeOf.erase(id);
}

// Looks in a single square and adds the elements filed as everywhere. The result may be too wide:
// a reach from 0 to 2 and a point at 15 on both axes share square 0, so the caller still has to
// measure.
IdSet GridNetIndex::findElementsReaching(const XYZ& point) const {
    IdSet found = m_everywhere.toSet();
    if (const SharedIdSet* here = m_elementsInPlan.get(keyOf(cellOf(point.x), cellOf(point.y)))) {
        found.insert(here->begin(), here->end());
    }
    return found;
}

}  // namespace trabeon
