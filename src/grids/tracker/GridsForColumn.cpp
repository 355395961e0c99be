/*
 * Keeps one element's references to grid intersections in step with the intersections that still
 * exist and with where the element now stands. New references come in through a check of their
 * grids. The purge works in a fixed order: drop what is gone, locate the rest, drop near
 * references that are outdone, then drop those out of range. These steps share the reference
 * array, and the positions noted while locating hold just until the array next changes. Choosing
 * the front reference is a separate step that reorders without dropping.
 */
#include "grids/tracker/GridsForColumn.h"

#include <ostream>

#include "database/ADocument.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "foundation/Diagnostics.h"
#include "grids/attachment/GridFilter.h"
#include "grids/tracker/GCSTracker.h"
#include "grids/tracker/GridLocating.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

const PersistentClass<GridsForColumn> GridsForColumn::kClass{
    "GridsForColumn",
    {
        field("m_gridIntRefArray", &GridsForColumn::m_gridIntRefArray),
        field("m_gridIntRefType", &GridsForColumn::m_gridIntRefType),
    }};

// The new reference is built from the parts of `ref` together with `doc`, and a refusal leaves the
// array as it was. Nothing here looks for an equal reference, so adding the same one twice appends
// it twice.
Err GridsForColumn::addGridIntRef(const ADocument& doc, ElementId elementId, const GridIntRef& ref) {
    if (!GridNetTrackerProxy::canReferenceGrids(doc, elementId, ref.getGrids())) {
        return Err::NothingToDo;
    }
    m_gridIntRefArray.emplace_back(doc, ref.getGridIntersection(), ref.getOffsets(), ref.getDistance(), ref.getType());
    return Err::Ok;
}

IdSet GridsForColumn::getGrids() const {
    IdSet grids;
    for (const GridIntRef& ref : m_gridIntRefArray) {
        grids.insert(ref.getGrids().begin(), ref.getGrids().end());
    }
    return grids;
}

bool GridsForColumn::purgeOutdatedGridIntersections(GridNetTrackerPretouchHelper& pretouch,
                                                    const GridNetTrackerCell& cell, const GridIntersectionSet& current,
                                                    GridIntersectionsByDistance& nearMap,
                                                    GridIntersectionsByDistance& onMap,
                                                    GridIntersectionsByDistance& withinMap,
                                                    Arr<GridIntersection>& seen) {
    nearMap.clear();
    onMap.clear();
    withinMap.clear();
    seen.clear();
    // With no intersections left there is nothing to locate, so the whole list goes at once and
    // the kind returns to None, which `clear()` would not do. An already empty list gives false
    // and leaves the helper and the kind alone.
    if (current.empty()) {
        if (m_gridIntRefArray.empty()) {
            return false;
        }
        pretouch.preTouch();
        m_gridIntRefArray.clear();
        m_gridIntRefType = GridIntRefType::None;
        return true;
    }
    // This has to come before locating, because it moves references about and the positions in
    // `nearAt` would no longer fit.
    bool purged = dropOutdatedRefs(pretouch, current);
    if (m_gridIntRefArray.empty()) {
        return purged;
    }
    const double tolerance = GridNetTrackerProxy::getGridNetTrackerTolerance(cell.getDocument());
    Arr<GridIntersection> outOfRange;
    // `nearAt` counts positions in the array as it is now, so the near references must be dropped
    // next. Dropping those out of range first would shift the positions; that step matches by
    // intersection and can wait.
    const Map<std::size_t, double> nearAt = locateRefs(cell, nearMap, onMap, withinMap, seen, outOfRange);
    // Removals by kind and band leave the answer alone: the element is re-located anyway, and reported when its
    // references end up different.
    dropOutdoneNearRefs(pretouch, tolerance, nearAt, onMap, withinMap, nearMap);
    if (dropOutOfRangeRefs(pretouch, outOfRange)) {
        purged = true;
    }
    return purged;
}

bool GridsForColumn::dropOutdatedRefs(GridNetTrackerPretouchHelper& pretouch, const GridIntersectionSet& current) {
    // The last current reference takes the place of each outdated one.
    std::size_t end = m_gridIntRefArray.size();
    // `i` stays put after a swap because the reference brought in has not been checked yet. With
    // [A, x, B, C] and x gone, C moves to index 1, `end` falls to 3 and the array becomes [A, C,
    // B].
    for (std::size_t i = 0; i < end;) {
        if (current.contains(m_gridIntRefArray[i].getGridIntersection())) {
            ++i;
            continue;
        }
        pretouch.preTouch();
        --end;
        std::swap(m_gridIntRefArray[i], m_gridIntRefArray[end]);
    }
    if (end == m_gridIntRefArray.size()) {
        return false;
    }
    m_gridIntRefArray.resize(end);
    return true;
}

Map<std::size_t, double> GridsForColumn::locateRefs(const GridNetTrackerCell& cell,
                                                    GridIntersectionsByDistance& nearMap,
                                                    GridIntersectionsByDistance& onMap,
                                                    GridIntersectionsByDistance& withinMap, Arr<GridIntersection>& seen,
                                                    Arr<GridIntersection>& outOfRange) const {
    const ADocument& doc = cell.getDocument();
    Map<std::size_t, double> nearAt;
    for (std::size_t i = 0; i < m_gridIntRefArray.size(); ++i) {
        const GridIntersection& intersection = m_gridIntRefArray[i].getGridIntersection();
        const GridLocating::Location location =
            GridLocating::locateElementAtGridIntersection(doc, cell.getElementId(), intersection);
        if (location.err == Err::NothingToDo) {
            outOfRange.push_back(intersection);
            continue;
        }
        // Any other failure leaves the reference in the array, but it enters none of the maps, nor
        // `seen`.
        if (location.err != Err::Ok) {
            continue;
        }
        switch (location.type) {
            case GridIntRefType::On: onMap.emplace(location.distance, intersection); break;
            case GridIntRefType::Within: withinMap.emplace(location.distance, intersection); break;
            // Whatever is neither On nor Within counts as near, and its position is noted for the
            // later removal.
            default:
                nearMap.emplace(location.distance, intersection);
                nearAt[i] = location.distance;
                break;
        }
        seen.push_back(intersection);
    }
    return nearAt;
}

void GridsForColumn::dropOutdoneNearRefs(GridNetTrackerPretouchHelper& pretouch, double tolerance,
                                         const Map<std::size_t, double>& nearAt,
                                         const GridIntersectionsByDistance& onMap,
                                         const GridIntersectionsByDistance& withinMap,
                                         GridIntersectionsByDistance& nearMap) {
    const auto removeAt = [&](std::size_t i) {
        pretouch.preTouch();
        m_gridIntRefArray.erase(m_gridIntRefArray.begin() + static_cast<std::ptrdiff_t>(i));
    };
    // One reference on or within the element is enough to remove all the near ones, whatever their
    // distance.
    if (!onMap.empty() || !withinMap.empty()) {
        nearMap.clear();
        // Positions are taken from the highest down, since an erase shifts what follows. With near
        // ones at 0 and 2, erasing 0 first would leave the other at 1.
        for (auto at = nearAt.rbegin(); at != nearAt.rend(); ++at) {
            removeAt(at->first);
        }
    } else if (!nearMap.empty()) {
        const GridNetUtils::BestDistAndDelta spread = GridNetUtils::getBestDistAndDelta(nearMap);
        // With a best distance of 1.0 and a tolerance of 0.5 the bound is 1.5: once the spread is
        // too wide, a reference at 1.3 stays and one at 2.0 goes. Map and array are cut at the
        // same bound so that they agree.
        const double bound = spread.best + tolerance;
        if (spread.delta > tolerance) {
            GridNetUtils::shortenRefSet(nearMap, bound);
            for (auto at = nearAt.rbegin(); at != nearAt.rend(); ++at) {
                if (at->second > bound) {
                    removeAt(at->first);
                }
            }
        }
    }
}

bool GridsForColumn::dropOutOfRangeRefs(GridNetTrackerPretouchHelper& pretouch,
                                        const Arr<GridIntersection>& outOfRange) {
    if (outOfRange.empty()) {
        return false;
    }
    const auto isOut = [&](const GridIntRef& ref) {
        return std::ranges::find(outOfRange, ref.getGridIntersection()) != outOfRange.end();
    };
    // Asked before the pretouch, so that a call which drops nothing announces no change.
    if (!std::ranges::any_of(m_gridIntRefArray, isOut)) {
        return false;
    }
    pretouch.preTouch();
    std::erase_if(m_gridIntRefArray, isOut);
    return true;
}

void GridsForColumn::moveSelectedGridIntRefToFront(const ADocument& doc, ElementId elementId) {
    const Element* element = doc.getElement(elementId);
    const GridNetTrackerCell* cell = element ? GridNetUtils::getTrackerCell(*element) : nullptr;
    if (!cell) {
        return;
    }
    const IdSet grids = getGrids();
    IdSet candidates;
    const ElementId first = cell->getUserSelectedGrid(0);
    const ElementId second = cell->getUserSelectedGrid(1);
    // Both choices must be valid; a single one is set aside and the filter decides.
    if (first.isValid() && second.isValid()) {
        candidates = {first, second};
    } else {
        // Without a choice of the user's the filter picks two grids; its pair goes to the front too, or with three
        // grids through a point the check of the attachment would drop a good one.
        const GridFilter filter(doc, elementId, -1);
        filter.filterGrids(grids, candidates);
    }
    // This also catches the user choosing the same grid twice, which the set holds once.
    if (candidates.size() < 2) {
        return;
    }
    const Arr<ElementId> ordered(candidates.begin(), candidates.end());
    for (std::size_t p = 0; p + 1 < ordered.size(); ++p) {
        const GridPair pair{ordered[p], ordered[p + 1]};
        const auto found = std::ranges::find_if(
            m_gridIntRefArray, [&](const GridIntRef& ref) { return isSameGridPair(ref.getGrids(), pair); });
        if (found == m_gridIntRefArray.end()) {
            continue;
        }
        if (found != m_gridIntRefArray.begin()) {
            // A rotation keeps the others in order: with C found, [A, B, C] becomes [C, A, B],
            // where a swap would give [C, B, A].
            std::rotate(m_gridIntRefArray.begin(), found, std::next(found));
        }
        return;
    }
}

void GridsForColumn::dump(ADumpContext& dc) const {
    dc.print("--- Refs for Column: --- \n");
    for (const GridIntRef& ref : m_gridIntRefArray) {
        ref.dump(dc);
    }
    dc.print("-------------------------\n");
}

}  // namespace trabeon
