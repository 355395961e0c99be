/*
 * Keeps the list of grid references that hold an element in place and works out where the first
 * two of them cross. A reference yields a curve in a given plane, cut to the extent of its grid,
 * and the two curves are then intersected. Two curves can cross twice, so a reference also stores
 * the parameter and the side at which the element stood: updateOrientationData records them from
 * the element's present position, and intersectRefCurves uses them to find the same crossing again
 * after a grid has moved. Computing a crossing changes nothing stored; its result carries fresh
 * orientations that needsRefsUpdate compares and updateRefsForOrientation writes.
 */
#include "grids/attachment/StructAttachInfo.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GArc.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/surfaces/Plane.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

// The parameter and the side are persisted beside the reference because intersectRefCurves cannot
// choose between two crossings without them.
const PersistentClass<StructAttachRef> StructAttachRef::kClass{
    "StructAttachRef",
    Version{1},
    {
        field("m_oRef", &StructAttachRef::m_oRef),
        field("m_interXparam", &StructAttachRef::m_interXparam),
        field("m_whichEnd", &StructAttachRef::m_whichEnd),
    }};

const PersistentClass<StructAttachInfo> StructAttachInfo::kClass{
    "StructAttachInfo",
    Version{1},
    {
        field("m_joinType", &StructAttachInfo::m_joinType),
        field("m_oParentRefs", &StructAttachInfo::m_oParentRefs),
    }};

namespace {

constexpr double kTwoPi = 6.28318530717958;

// Folds an angle into the range from zero to one full turn. Because floor rounds downwards,
// negative angles work too: -90 degrees gives floor(-0.25) = -1, so one turn is added and the
// result is 270.
double intoOnePeriod(double angle) {
    return angle - std::floor(angle / kTwoPi) * kTwoPi;
}

/// Of the two crossings, the index that a stored side names on a curve. The crossings come in the order of the first
/// curve, so on the second they may run the other way.
int crossingOfSide(int whichEnd, double param0, double param1) {
    // The mapping is its own inverse, so the same call turns a side into a crossing index and a
    // crossing index back into a side. With parameters 8 and 3 the curve meets the second crossing
    // first, so side 0 gives crossing 1, and crossing 1 gives side 0. The first argument must be 0
    // or 1; callers rule out kOnlyCrossing beforehand.
    return param1 > param0 ? whichEnd : 1 - whichEnd;
}

}  // namespace

// Parameter and side are replaced together. An orientation built from a parameter alone therefore
// also resets the side to its default, so no side from an earlier double crossing survives.
void StructAttachRef::setOrientation(const RefOrientation& orientation) {
    m_interXparam = orientation.interXparam;
    m_whichEnd = orientation.whichEnd;
}

Owner<CurveSegInPlaneRef> StructAttachInfo::makeGridRef(const Grid& grid) {
    const GeomRef whole(grid.getId());
    if (grid.isCurved()) {
        return std::make_unique<ArcRef>(whole);
    }
    return std::make_unique<GeomSegInPlaneRef>(whole);
}

StructAttachInfo::StructAttachInfo(const StructAttachInfo& other) : m_joinType(other.m_joinType) {
    for (const Owner<StructAttachRef>& ref : other.m_oParentRefs) {
        m_oParentRefs.push_back(
            std::make_unique<StructAttachRef>(ref && ref->getRef() ? ref->getRef()->copyRef() : nullptr));
    }
}

// The result doubles as the index of a curve end, 0 for the base and 1 for the top. For other join
// types it is -1, which callers must test before using it as an end.
int StructAttachInfo::getEnd() const {
    switch (m_joinType) {
        case JoinType::BaseGrids: return 0;
        case JoinType::TopGrids: return 1;
        default: return -1;
    }
}

const CurveSegInPlaneRef* StructAttachInfo::getRef(int index) const {
    const StructAttachRef* ref = getFullRef(index);
    return ref ? ref->getRef() : nullptr;
}

// Null stands both for an index out of range and for an empty entry, so callers need a single
// check.
const StructAttachRef* StructAttachInfo::getFullRef(int index) const {
    return index >= 0 && index < getNumRefs() ? m_oParentRefs[index].get() : nullptr;
}

StructAttachRef* StructAttachInfo::getFullRefForWrite(int index) {
    return index >= 0 && index < getNumRefs() ? m_oParentRefs[index].get() : nullptr;
}

ElementId StructAttachInfo::getRefOwnerId(int index) const {
    const CurveSegInPlaneRef* ref = getRef(index);
    return ref ? ref->getElementId() : kInvalidId;
}

IdSet StructAttachInfo::getRefOwnerIds() const {
    IdSet ids;
    for (int index = 0; index < getNumRefs(); ++index) {
        if (const ElementId id = getRefOwnerId(index); id.isValid()) {
            ids.insert(id);
        }
    }
    return ids;
}

// Gives the first match, or -1. An entry without a reference reports kInvalidId as its owner, so
// searching for kInvalidId finds such an entry.
int StructAttachInfo::findRef(ElementId ownerId) const {
    for (int index = 0; index < getNumRefs(); ++index) {
        if (getRefOwnerId(index) == ownerId) {
            return index;
        }
    }
    return -1;
}

void StructAttachInfo::addRef(Owner<CurveSegInPlaneRef> ref) {
    m_oParentRefs.push_back(std::make_unique<StructAttachRef>(std::move(ref)));
}

// Later references move down by one, so indices obtained earlier are stale after a drop. The order
// matters: the crossing is computed from entries 0 and 1, and dropping entry 0 of three makes the
// former 1 and 2 the new pair. An index out of range is ignored.
void StructAttachInfo::dropRef(int index) {
    if (index >= 0 && index < getNumRefs()) {
        m_oParentRefs.erase(m_oParentRefs.begin() + index);
    }
}

// An empty list counts as complete; one null reference or one owner missing from the document is
// enough to fail.
bool StructAttachInfo::isValidAndComplete(const ADocument& doc) const {
    for (int index = 0; index < getNumRefs(); ++index) {
        if (!getRef(index) || !doc.isElementValid(getRefOwnerId(index))) {
            return false;
        }
    }
    return true;
}

// Going through the set of owners registers a grid once, even where two references name it, and
// leaves out entries without a valid owner.
void StructAttachInfo::addDeletionParents(DeletionParents& parents) const {
    for (const ElementId id : getRefOwnerIds()) {
        parents.addWatched(id);
    }
}

void StructAttachInfo::addParentAtoms(const ADocument& doc, Arr<Atom>& atoms) const {
    for (int index = 0; index < getNumRefs(); ++index) {
        const CurveSegInPlaneRef* ref = getRef(index);
        if (!ref || !doc.isElementValid(ref->getElementId())) {
            dbgWarn("Missing element in addParentAtoms in StructAttachInfo");
            continue;
        }
        atoms.push_back(ref->getParentAtom(doc));
    }
}

// Returns positions in the reference list, not element ids, so that the caller can tell which of
// the crossing curves is moving. The owner is checked first because the parent atom is asked for
// from the document; missing owners are passed over.
Arr<int> StructAttachInfo::getRegenRefs(const ADocument& doc, const RegenStepRepository& repository) const {
    Arr<int> moving;
    for (int index = 0; index < getNumRefs(); ++index) {
        const CurveSegInPlaneRef* ref = getRef(index);
        if (ref && doc.isElementValid(ref->getElementId()) && repository.isScheduled(ref->getParentAtom(doc))) {
            moving.push_back(index);
        }
    }
    return moving;
}

// Returns null when the reference gives no curve in this plane. If the grid or the envelope of its
// surface is not available, the curve comes back as the reference made it, without being cut to
// the grid's extent.
Owner<GCurve> StructAttachInfo::getCurveFromRef(int index, const ADocument& doc, const Plane& plane) const {
    const CurveSegInPlaneRef* ref = getRef(index);
    Owner<GCurve> curve = ref ? ref->getCurveSeg(doc, plane) : nullptr;
    const Grid* grid = ref ? doc.get<Grid>(ref->getElementId()) : nullptr;
    if (!curve || !grid) {
        return curve;
    }
    // A straight grid's plane is made in place; only an arc's surface is made on the heap.
    const std::optional<Plane> gridPlane = grid->getPlane();
    const Owner<Surface> curvedSurface = gridPlane ? nullptr : grid->getSurface();
    // The pointer looks into one of the two locals above, so both must stay alive until the
    // envelope corners have been evaluated.
    const Surface* surface = gridPlane ? &*gridPlane : curvedSurface.get();
    if (!surface || !surface->isEnvelopeSet()) {
        return curve;
    }
    const Envelope& envelope = surface->getEnvelope();
    const auto paramAt = [&](int corner) {
        return curve->projectPoint(surface->evaluate(envelope.getCorner(corner))).param;
    };
    double start = kHuge;
    double end = -kHuge;
    if (grid->isCurved()) {
        // On an arc the order of the two angles tells which part is meant, so a minimum and
        // maximum would not do. An arc from 350 to 20 degrees crosses the zero angle: start
        // exceeds end, a turn is added, and the bounds become 350 to 380 instead of the long way
        // round from 20 to 350.
        start = intoOnePeriod(paramAt(0));
        end = intoOnePeriod(paramAt(2));
        if (start > end) {
            end += kTwoPi;
        }
    } else {
        // Taking the extremes over the four corners makes the bounds independent of the curve's
        // direction and of the corner order. Corners projecting to 0, 12, 12 and 0 give 0 to 12.
        for (int corner = 0; corner < 4; ++corner) {
            start = std::min(start, paramAt(corner));
            end = std::max(end, paramAt(corner));
        }
    }
    curve->boundCurve(start, end);
    return curve;
}

// Only the first two references take part; with fewer, or when either gives no curve, there is no
// result. Without a repository it is unknown which grid moves, so two stored sides that contradict
// each other also end without a result.
std::optional<RefIntersection> StructAttachInfo::getRefIntersection(const ADocument& doc, const Plane& plane,
                                                                    const RegenStepRepository* repository,
                                                                    GridLimits limits) const {
    if (getNumRefs() < 2) {
        return std::nullopt;
    }
    const Owner<GCurve> curve0 = getCurveFromRef(0, doc, plane);
    const Owner<GCurve> curve1 = getCurveFromRef(1, doc, plane);
    if (!curve0 || !curve1) {
        return std::nullopt;
    }
    // Handed on as a callback so that the repository is searched only when the stored sides
    // disagree. With both grids scheduled, or neither, no reference can be singled out.
    const auto onlyMovingRef = [&]() -> std::optional<int> {
        if (!repository) {
            return std::nullopt;
        }
        const Arr<int> moving = getRegenRefs(doc, *repository);
        return moving.size() == 1 ? std::optional(moving.front()) : std::nullopt;
    };
    // A curve was obtained from both entries, which proves that neither is null, so they can be
    // dereferenced here.
    return intersectRefCurves(*curve0, *curve1,
                              {m_oParentRefs[0]->getOrientation(), m_oParentRefs[1]->getOrientation()}, limits,
                              onlyMovingRef);
}

std::optional<RefIntersection> intersectRefCurves(const GCurve& curve0, const GCurve& curve1,
                                                  const std::array<RefOrientation, 2>& stored, GridLimits limits,
                                                  FunctionRef<std::optional<int>()> onlyMovingRef) {
    const auto extentOf = [&](const GCurve& curve) {
        // Unless limits apply to all grids, a straight grid is extended past its ends, so a
        // crossing beyond them still counts. An arc stays bounded in either case.
        return limits == GridLimits::All || curve.curveType() == CurveType::Arc ? Extent::Bounded : Extent::Unbounded;
    };
    const CurveIntersection crossing = intersectCurves(curve0, curve1, extentOf(curve0), extentOf(curve1));
    if (!crossing.crosses() || crossing.points.empty()) {
        return std::nullopt;
    }
    const RefOrientation& stored0 = stored[0];
    const RefOrientation& stored1 = stored[1];
    if (crossing.points.size() == 1) {
        // The parameters of the one crossing too: a column later left on one arc grid stays where it is now.
        const CurveCrossing& only = crossing.points.front();
        return RefIntersection{only.point, {RefOrientation{only.firstParam}, RefOrientation{only.secondParam}}};
    }
    const CurveCrossing& first = crossing.points[0];
    const CurveCrossing& second = crossing.points[1];
    int k = 0;
    if (stored0.whichEnd != RefOrientation::kOnlyCrossing && stored1.whichEnd != RefOrientation::kOnlyCrossing) {
        // Each stored side is translated into a crossing index before comparing, since the raw
        // sides may differ for one and the same crossing. Side 0 with parameters 2 and 9 on the
        // first curve, and side 1 with parameters 9 and 4 on the second, both mean crossing 0.
        const int k0 = crossingOfSide(stored0.whichEnd, first.firstParam, second.firstParam);
        const int k1 = crossingOfSide(stored1.whichEnd, first.secondParam, second.secondParam);
        if (k0 == k1) {
            k = k0;
        } else {
            // The reference whose grid stays decides.
            const std::optional<int> moving = onlyMovingRef();
            if (!moving) {
                return std::nullopt;
            }
            // If the first grid moves, the second one's choice holds, and the other way round.
            // With k0 = 0, k1 = 1 and reference 0 moving, crossing 1 is taken.
            k = *moving == 0 ? k1 : k0;
        }
    } else {
        // Without the parameter at which it stood, neither crossing can be told from the other.
        if (!stored0.hasParam()) {
            return std::nullopt;
        }
        // The old parameter is evaluated on the curve as it is now, so the comparison point has
        // already moved along with the grid. The nearer crossing wins: distances 1.5 and 4 give
        // the first. Equal distances decide nothing and yield no result.
        const XYZ before = curve0.evaluate(stored0.interXparam);
        const double d0 = vecDist(before, first.point);
        const double d1 = vecDist(before, second.point);
        if (scalarAlmostEqual(d0, d1)) {
            return std::nullopt;
        }
        k = d1 <= d0 ? 1 : 0;
    }
    const CurveCrossing& chosen = k == 0 ? first : second;
    // The chosen index is turned back into a side for each curve, so the next run finds the same
    // crossing even if the intersection lists the two in another order.
    return RefIntersection{
        chosen.point,
        {RefOrientation{chosen.firstParam, crossingOfSide(k, first.firstParam, second.firstParam)},
         RefOrientation{chosen.secondParam, crossingOfSide(k, first.secondParam, second.secondParam)}}};
}

// Always false with fewer than two references, as there is then no pair of orientations to
// compare.
bool StructAttachInfo::needsRefsUpdate(const std::array<RefOrientation, 2>& refs) const {
    return getNumRefs() >= 2 &&
           (refs[0] != m_oParentRefs[0]->getOrientation() || refs[1] != m_oParentRefs[1]->getOrientation());
}

void StructAttachInfo::updateRefsForOrientation(const std::array<RefOrientation, 2>& refs) {
    if (getNumRefs() >= 2) {
        m_oParentRefs[0]->setOrientation(refs[0]);
        m_oParentRefs[1]->setOrientation(refs[1]);
    }
}

// Records where the element stands now, taking its position as the truth instead of the stored
// orientation. Nothing is written before the outcome is certain, so a Failed result leaves the
// stored orientations as they were. An element without references gives NothingToDo.
Err StructAttachInfo::updateOrientationData(const Element& element) {
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(&element);
    Plane plane;
    XYZ point;
    if (helper) {
        const GCurve* curve = getEnd() >= 0 ? helper->getCurve() : nullptr;
        if (curve) {
            // The grids are intersected in a horizontal plane at the height of this very end, so
            // that the base and the top of a slanted column each get their own crossing.
            point = curve->getEnd(getEnd());
            plane = Plane(kZAxis, point);
        } else if (m_joinType == JoinType::Grids || getEnd() >= 0) {
            const Trf trf = helper->getTrf();
            point = trf.transformPoint(helper->getSymbolOrigin());
            plane = Plane(trf.transformVector(kZAxis), trf.origin);
        }
    }
    if (getNumRefs() == 0) {
        return Err::NothingToDo;
    }
    const ADocument& doc = element.getDocument();
    if (getNumRefs() == 1) {
        const Owner<GCurve> curve = getCurveFromRef(0, doc, plane);
        if (!curve) {
            return Err::Failed;
        }
        // A single grid has no crossing to record; the element's point projected onto the curve
        // gives the parameter, and no side is set.
        m_oParentRefs[0]->setOrientation({curve->projectPoint(point).param});
        return Err::Ok;
    }
    const Owner<GCurve> curve0 = getCurveFromRef(0, doc, plane);
    const Owner<GCurve> curve1 = getCurveFromRef(1, doc, plane);
    if (!curve0 || !curve1) {
        return Err::Failed;
    }
    const CurveIntersection crossing = intersectCurves(*curve0, *curve1);
    if (!crossing.crosses()) {
        return Err::Failed;
    }
    if (crossing.points.size() == 1) {
        const CurveCrossing& only = crossing.points.front();
        m_oParentRefs[0]->setOrientation({only.firstParam});
        m_oParentRefs[1]->setOrientation({only.secondParam});
        return Err::Ok;
    }
    // A side can tell only two crossings apart, so any other count is refused.
    if (crossing.points.size() != 2) {
        return Err::Failed;
    }
    const CurveCrossing& first = crossing.points[0];
    const CurveCrossing& second = crossing.points[1];
    int k = 0;
    // The element must stand on one of the crossings, within tolerance. One that stands elsewhere
    // gives no side to record and is reported as Failed instead of being assigned to the nearer
    // crossing.
    if (vecAlmostEqual(point, first.point)) {
        k = 0;
    } else if (vecAlmostEqual(point, second.point)) {
        k = 1;
    } else {
        return Err::Failed;
    }
    const CurveCrossing& chosen = k == 0 ? first : second;
    m_oParentRefs[0]->setOrientation({chosen.firstParam, crossingOfSide(k, first.firstParam, second.firstParam)});
    m_oParentRefs[1]->setOrientation({chosen.secondParam, crossingOfSide(k, first.secondParam, second.secondParam)});
    return Err::Ok;
}

}  // namespace trabeon
