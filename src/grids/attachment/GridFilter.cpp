/*
 * Narrows the grids through an element down to the two it should follow, by comparing the
 * directions in which they run on one plane. The constructor fixes that plane, its normal and the
 * element's place on it, and the direction and angle methods read them. filterGrids thins out
 * parallel duplicates, looks for square pairs, and ranks single grids against the element's X
 * direction when no pair exists. choosePartnerGrid shares the duplicate removal and the angle fold
 * but measures against a given grid. Directions are kept once found, so a filter serves one state
 * of the document.
 */
#include "grids/attachment/GridFilter.h"

#include <algorithm>

#include "database/ADocument.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "grids/attachment/GridAttUtils.h"

namespace trabeon {

namespace {

// These values, and not full-precision pi, fold the angles between grids.
constexpr double kFoldPi = 3.14159265358979;
constexpr double kFoldHalfPi = 1.570796326794895;
constexpr double kFoldQuarterPi = 0.7853981633974475;

/// An angle at most this far from 0 counts as parallel, so that grids that run opposite ways are never partners.
constexpr double kParallelAngle = 1e-9;

}  // namespace

// A column along a curve is judged on the level plane through the given end. Any other element, or
// a column whose end cannot be found, is judged on the plane across its own Z axis.
GridFilter::GridFilter(const ADocument& doc, ElementId elementId, int end)
    : m_helper(doc.getElement(elementId)), m_doc(doc), m_end(end) {
    if (!m_helper) {
        throw ArgumentNullException("mTrackableElementHelper");
    }
    const Element& element = m_helper->getElement();
    const auto* instance = classCast<const FamilyInstance*>(&element);
    const std::optional<XYZ> endPoint = instance && instance->isCurveDrivenColumn()
                                            ? GridAttUtils::getSlantedColumnOriginAndPlane(element, end, &m_plane)
                                            : std::nullopt;
    if (endPoint) {
        m_origin = *endPoint;
    } else {
        const Trf trf = m_helper->getTrf();
        m_plane = Plane(trf.transformVector(kZAxis), trf.origin);
        const std::optional<XYZ> origin = m_helper->getOriginOnPlane(m_plane);
        if (origin) {
            m_origin = *origin;
        } else if (instance) {
            m_origin = trf.transformPoint(instance->getComputedSymbol().getOrigin());
        }
    }
    m_normal = m_plane.getNorm().unit();
}

GridFilter::~GridFilter() = default;

const Grid* GridFilter::usable(ElementId id) const {
    return GridAttUtils::getUsableGrid(m_doc, id);
}

GridFilter::Direction GridFilter::getGridDirection(const Grid& grid) const {
    // The pairings compare each grid with every other, and nothing moves meanwhile.
    const auto known = std::ranges::find(m_directions, grid.getId(), &KnownDirection::gridId);
    if (known != m_directions.end()) {
        return known->direction;
    }
    const Direction direction = findGridDirection(grid);
    m_directions.push_back({grid.getId(), direction});
    return direction;
}

GridFilter::Direction GridFilter::findGridDirection(const Grid& grid) const {
    Direction direction;
    const JoinType type = m_end < 0 ? JoinType::Grids : StructAttachInfo::joinTypeOfEnd(m_end);
    // The probe is a temporary that lasts only until the end of this statement. The curve is owned
    // here and so outlives it.
    const Owner<GCurve> curve = GridAttUtils::makeProbe(grid, type).getRef(0)->getCurveSeg(m_doc, m_plane);
    if (!grid.isCurved()) {
        if (const auto* line = dynamic_cast<const GLine*>(curve.get())) {
            direction.vector = line->getDirVec();
        }
    } else if (const auto* arc = dynamic_cast<const GArc*>(curve.get())) {
        // The tangent of the circle where the element stands; its length is the element's distance from the centre.
        direction.vector = m_normal.cross(m_origin - arc->getCenter());
        direction.curved = true;
    }
    return direction;
}

// Folds an angle about the normal into 0 to a quarter turn, so that the sense in which a grid was
// drawn does not count. For example 5.5 becomes 2.358 after the first fold and 0.783 after the
// second.
double GridFilter::acuteAngle(const XYZ& a, const XYZ& b) const {
    double angle = vecAngle(a, b, m_normal);
    if (angle > kFoldPi) {
        angle -= kFoldPi;
    }
    return angle > kFoldHalfPi ? kFoldPi - angle : angle;
}

// How far b is from running either along a or square to it, at most an eighth of a turn. An angle
// of 80, 100 or 170 degrees gives 10 each time, so a grid across the element scores as well as one
// along it.
double GridFilter::axisDeviation(const XYZ& a, const XYZ& b) const {
    double angle = vecAngle(a, b, m_normal);
    if (angle > kFoldPi) {
        angle -= kFoldPi;
    }
    if (angle > kFoldHalfPi) {
        angle -= kFoldHalfPi;
    }
    return angle > kFoldQuarterPi ? kFoldHalfPi - angle : angle;
}

// The axis method is tried only when there is no square pair at all. The candidates are thinned in
// a copy, and the chosen ids are added to whatever the result already holds.
bool GridFilter::filterGrids(const IdSet& candidates, IdSet& result) const {
    const std::optional<XYZ> dirX = m_helper->getDirXOnPlane(m_plane);
    if (!dirX) {
        return false;
    }
    IdSet grids = candidates;
    removeParallelDuplicates(grids);
    const auto pairs = findPerpendicularPairs(grids);
    return pairs.empty() ? chooseGridsByAxis(grids, *dirX, result) : choosePerpendicularPair(pairs, *dirX, result);
}

void GridFilter::removeParallelDuplicates(IdSet& grids) const {
    Arr<ElementId> order(grids.begin(), grids.end());
    // Only the directions are compared, not the positions, so this relies on candidates that all
    // pass through the same place. A straight grid is no duplicate of a curved one, even where it
    // touches it as a tangent.
    const auto isDuplicate = [&](const Direction& a, const Direction& b) {
        return a.curved == b.curved && vecsAreParallel(a.vector, b.vector) == 1;
    };
    // Each grid is compared with those after it up to its first duplicate. Of the two, the one whose base lies higher
    // goes, of equal bases the lower id; the walk goes on with the grid that then follows.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Grid* gridA = usable(order[i]);
        if (!gridA) {
            continue;
        }
        const Direction dirA = getGridDirection(*gridA);
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const Grid* gridB = usable(order[j]);
            if (!gridB || !isDuplicate(dirA, getGridDirection(*gridB))) {
                continue;
            }
            const double baseA = GridAttUtils::getGridBaseAndTopElev(*gridA).low;
            const double baseB = GridAttUtils::getGridBaseAndTopElev(*gridB).low;
            if (baseB - kEpsilon <= baseA) {
                // The next grid slides into the place of the erased one, so the index steps back
                // to visit it. At index 0 the unsigned value wraps around and the loop's increment
                // brings it back to 0.
                order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
            } else {
                order.erase(order.begin() + static_cast<std::ptrdiff_t>(j));
            }
            break;
        }
    }
    grids = IdSet(order.begin(), order.end());
}

// Gives each grid at most one partner, taken from the grids after it, so no pair appears twice. If
// grid 3 is square to curved grid 5 and straight grid 8, the pair is 3 and 8.
Arr<std::pair<ElementId, ElementId>> GridFilter::findPerpendicularPairs(const IdSet& grids) const {
    Arr<std::pair<ElementId, ElementId>> pairs;
    for (auto a = grids.begin(); a != grids.end(); ++a) {
        const Grid* gridA = usable(*a);
        if (!gridA) {
            continue;
        }
        const XYZ dirA = getGridDirection(*gridA).vector;
        std::optional<ElementId> straight;
        std::optional<ElementId> curved;
        for (auto b = std::next(a); b != grids.end(); ++b) {
            const Grid* gridB = usable(*b);
            if (!gridB) {
                continue;
            }
            const Direction dirB = getGridDirection(*gridB);
            // value_or keeps the first partner of each kind, so a later match does not replace an
            // earlier one.
            if (std::abs(dirA.dot(dirB.vector)) <= kEpsilon) {
                (dirB.curved ? curved : straight) = (dirB.curved ? curved : straight).value_or(*b);
            }
        }
        if (straight) {
            pairs.emplace_back(*a, *straight);
        } else if (curved) {
            pairs.emplace_back(*a, *curved);
        }
    }
    return pairs;
}

bool GridFilter::choosePerpendicularPair(const Arr<std::pair<ElementId, ElementId>>& pairs, const XYZ& dirX,
                                         IdSet& result) const {
    // The index is the number of curved grids in the pair. The search stops at the first bucket
    // that yields a pair, so a straight pair wins even if a curved one lies closer to the
    // element's axes.
    std::array<Arr<std::pair<ElementId, ElementId>>, 3> buckets;
    for (const auto& pair : pairs) {
        const Grid* first = m_doc.get<Grid>(pair.first);
        const Grid* second = m_doc.get<Grid>(pair.second);
        if (first && second) {
            buckets[static_cast<int>(first->isCurved()) + static_cast<int>(second->isCurved())].push_back(pair);
        }
    }
    return std::ranges::any_of(
        buckets, [&](const auto& bucket) { return !bucket.empty() && chooseAlignedPair(bucket, dirX, result); });
}

// Measuring the first grid is enough, since the second stands square to it and axisDeviation
// treats along and across alike. Of equal deviations the earlier pair stays.
bool GridFilter::chooseAlignedPair(const Arr<std::pair<ElementId, ElementId>>& bucket, const XYZ& dirX,
                                   IdSet& result) const {
    const std::pair<ElementId, ElementId>* chosen = nullptr;
    double least = kFoldPi;
    for (const auto& pair : bucket) {
        const double deviation = axisDeviation(dirX, getGridDirection(m_doc.require<Grid>(pair.first)).vector);
        if (deviation < least) {
            least = deviation;
            chosen = &pair;
        }
    }
    if (!chosen) {
        return false;
    }
    result.insert({chosen->first, chosen->second});
    return true;
}

bool GridFilter::chooseGridsByAxis(const IdSet& grids, const XYZ& dirX, IdSet& result) const {
    std::optional<ElementId> along;
    double least = kFoldPi;
    for (const ElementId id : grids) {
        if (const Grid* grid = usable(id)) {
            if (const double angle = acuteAngle(dirX, getGridDirection(*grid).vector); angle < least) {
                least = angle;
                along = id;
            }
        }
    }
    if (!along) {
        return false;
    }
    std::optional<ElementId> across;
    // Starting from 0 with a strict comparison rules out a grid that runs exactly along the X
    // direction. If nothing else is found, the result stays untouched.
    double most = 0;
    for (const ElementId id : grids) {
        const Grid* grid = usable(id);
        if (!grid || (id == *along && id != *grids.rbegin())) {
            continue;
        }
        if (const double angle = acuteAngle(dirX, getGridDirection(*grid).vector); angle > most) {
            most = angle;
            across = id;
        }
    }
    if (!across) {
        return false;
    }
    result.insert({*along, *across});
    return true;
}

// Adds only the partner to the result, not the given grid. With candidates at 30 and 120 degrees
// to the grid, the second folds to 60 and wins.
bool GridFilter::choosePartnerGrid(ElementId gridId, const IdSet& candidates, IdSet& result) const {
    const Grid* grid = m_doc.get<Grid>(gridId);
    if (!grid) {
        return false;
    }
    const XYZ direction = getGridDirection(*grid).vector;
    IdSet grids = candidates;
    grids.insert(gridId);
    removeParallelDuplicates(grids);
    // The given grid may itself have gone as the duplicate of a candidate. Then it gets no
    // partner.
    if (!grids.contains(gridId)) {
        return false;
    }
    std::optional<ElementId> partner;
    double most = kParallelAngle;
    for (const ElementId id : grids) {
        const Grid* other = usable(id);
        if (!other || id == gridId) {
            continue;
        }
        if (const double angle = acuteAngle(direction, getGridDirection(*other).vector); angle > most) {
            most = angle;
            partner = id;
        }
    }
    if (!partner) {
        return false;
    }
    result.insert(*partner);
    return true;
}

}  // namespace trabeon
