// The curve, box, section and reach of one connection member, and how it leaves a point.

#include "connections/ConnectedMemberGeometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "building/floors/Floor.h"
#include "building/foundations/ContFootingGSteps.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/steel/SteelElementCellBase.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "graphics/GRep.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelSubElementUtl.h"

namespace trabeon {

namespace {

constexpr double kMemberTolerance = 1e-9;
// Used when a size cannot be measured or the category has none. A third of it, about 3.3e29,
// becomes the matching tolerance, so distance then does not rule out a match.
constexpr double kNoInfluenceLimit = 1e30;
constexpr double kLeastInfluence = 2.0;
constexpr double kInfluenceFactor = 5.0;
constexpr double kMarkerHeight = 0.0625;

/// Raised while a member's section is measured to see whether its box may stand for it in a view: such a member may
/// have no curve, and that is no fault then.
std::atomic<int> s_curveWarningsSilenced{0};

bool isFamilyInstance(const Element& element) {
    return dynamic_cast<const FamilyInstance*>(&element) != nullptr;
}

Owner<GCurve> lineBetween(const XYZ& start, const XYZ& end) {
    return std::make_unique<GLine>(start, end);
}

}  // namespace

namespace StructuralConnectionUtil {

// A count and not a flag, so that nested or simultaneous runs do not switch the warnings back on
// for each other. The count is shared by the whole process: while one run is active, a missing
// curve goes unreported on every thread.
bool whileCurveWarningsSilenced(const std::function<bool()>& measure) {
    ++s_curveWarningsSilenced;
    bool answer = false;
    try {
        answer = measure();
    } catch (...) {
        // Without this step an exception from the measurement would leave the count raised, and
        // missing curves would go unreported from then on.
        --s_curveWarningsSilenced;
        throw;
    }
    // Each run takes back only what it added: below nought, the count is broken.
    requireInvariant(--s_curveWarningsSilenced >= 0);
    return answer;
}

}  // namespace StructuralConnectionUtil

ConnectedMemberGeometry::ConnectedMemberGeometry(const Element& element, int subelementKey)
    : m_element(&element), m_subelementKey(subelementKey) {}

// Members whose element is not found are skipped, so the result may be shorter than the input and
// an index into one need not fit the other. Each record points to its element without owning it.
Arr<ConnectedMemberGeometry> ConnectedMemberGeometry::recordsOf(const ADocument& doc,
                                                                const Arr<InputMemberId>& members) {
    Arr<ConnectedMemberGeometry> records;
    for (const InputMemberId& member : members) {
        if (const Element* element = doc.getElement(member.getElementId())) {
            records.emplace_back(*element, member.getSubelementKey());
        }
    }
    return records;
}

// The record is the sole owner of its curve, so a copy needs a curve of its own. The computed flag
// is copied too: a null curve that was already looked for stays known as missing and is not
// searched for again.
ConnectedMemberGeometry::ConnectedMemberGeometry(const ConnectedMemberGeometry& other)
    : m_element(other.m_element),
      m_subelementKey(other.m_subelementKey),
      m_curve(other.m_curve ? other.m_curve->copy() : nullptr),
      m_curveComputed(other.m_curveComputed),
      m_influenceSize(other.m_influenceSize),
      m_boxMin(other.m_boxMin),
      m_boxMax(other.m_boxMax) {}

// Defined here because the header merely forward-declares GCurve, while deleting the owned curve
// needs the complete type.
ConnectedMemberGeometry::~ConnectedMemberGeometry() = default;

// The rank depends on the class as well as the category: a foundation counts 1 when it is a family
// instance, a wall foundation or a floor, and 0 otherwise. Steel profiles share rank 3 with
// framing, which is why isMatchingMember compares the category as well as the rank.
int ConnectedMemberGeometry::getPriority() const {
    const ElementId category = m_element->getCategoryId();
    if (category == CategoryId::structuralColumns) {
        return 5;
    }
    if (category == CategoryId::steelPlates) {
        return 4;
    }
    if (category == CategoryId::structuralFraming || category == CategoryId::steelProfiles) {
        return 3;
    }
    if (category == CategoryId::walls) {
        return 2;
    }
    if (category == CategoryId::floors) {
        return 1;
    }
    if (category == CategoryId::structuralFoundations) {
        const bool slab = dynamic_cast<const WallFoundation*>(m_element) || dynamic_cast<const Floor*>(m_element);
        return isFamilyInstance(*m_element) || slab ? 1 : 0;
    }
    return 0;
}

bool ConnectedMemberGeometry::isCurveBasedMember(bool* isColumn) const {
    const ElementId category = m_element->getCategoryId();
    if (isColumn) {
        *isColumn = category == CategoryId::structuralColumns;
    }
    return category == CategoryId::structuralFraming || category == CategoryId::structuralColumns ||
           category == CategoryId::walls;
}

// Curve

const GCurve* ConnectedMemberGeometry::getCurve() const {
    // The flag and not the pointer tells whether the work is done, since null is a valid result. A
    // member without a curve is therefore searched, and reported, at most once per record.
    if (!m_curveComputed) {
        m_curve = computeCurve();
        m_curveComputed = true;
        // An element that has no graphics is not reported, nor is one measured inside
        // whileCurveWarningsSilenced.
        if (!m_curve && m_element->getGRep() && s_curveWarningsSilenced.load() <= 0) {
            dbgWarn("Where is the curve ?");
        }
    }
    return m_curve.get();
}

// The order of the tests matters: a curve-driven column is taken by the second branch, so the
// later column branch sees just those without a driver. The helpers leave the curve null when they
// fail, and that null is the answer; no branch falls through to the next.
Owner<GCurve> ConnectedMemberGeometry::computeCurve() const {
    Owner<GCurve> curve;
    const ElementId category = m_element->getCategoryId();
    const auto* instance = dynamic_cast<const FamilyInstance*>(m_element);
    if (category == CategoryId::steelPlates || category == CategoryId::steelProfiles) {
        setLineFromBBox(curve);
    } else if (category == CategoryId::structuralFraming || category == CategoryId::walls ||
               (category == CategoryId::structuralColumns && instance && instance->isCurveDrivenColumn())) {
        curve = curveOfDrivenMember();
    } else if (category == CategoryId::floors) {
        setHorizontalLineFromBBox(curve);
    } else if (category == CategoryId::structuralColumns ||
               (category == CategoryId::structuralFoundations && instance)) {
        if (!instance) {
            setLineFromBBox(curve);
        } else if (instance->getComputedSymbol().getSymbolFamily().isInPlace()) {
            setVerticalLineFromBBox(curve);
        } else {
            setLineFromInstanceEnds(curve);
        }
    } else if (category == CategoryId::structuralFoundations) {
        if (const auto* footing = dynamic_cast<const WallFoundation*>(m_element)) {
            const Arr<ContFootingSegment>& segments = footing->getSegments();
            // A single segment keeps its true shape, arcs included. Several are replaced by one
            // straight line from the start of the first to the end of the last, so bends between
            // them are lost. With no segments, or a missing driver curve at either end, the
            // foundation has no curve.
            if (segments.size() == 1) {
                if (const GCurve* only = segments.front().getDriverCurve()) {
                    curve = only->copy();
                }
            } else if (segments.size() > 1) {
                const GCurve* first = segments.front().getDriverCurve();
                const GCurve* last = segments.back().getDriverCurve();
                if (first && last) {
                    curve = lineBetween(first->getEnd(0), last->getEnd(1));
                }
            }
        } else {
            setHorizontalLineFromBBox(curve);
        }
    } else if (instance) {
        // Other instances are treated as points. The short upright line gives them a direction,
        // straight up or down, where a line of no length would give none.
        const XYZ origin = instance->getInstanceOrigin();
        curve = lineBetween(origin, origin + XYZ{0, 0, kMarkerHeight});
    } else {
        setLineFromBBox(curve);
    }
    return curve;
}

// Tries the driver first, then a box. The driver's curve is used as the instance's extended
// insertion curve, the wall's path at base height, or a copy of the plain insertion curve. If that
// yields nothing, a member that is no instance takes the line of its own box, and an instance
// takes that of its type.
Owner<GCurve> ConnectedMemberGeometry::curveOfDrivenMember() const {
    const auto* instance = dynamic_cast<const FamilyInstance*>(m_element);
    Owner<GCurve> curve;
    if (const CurveDriver* driver = m_element->getCurveDriver()) {
        if (instance) {
            curve = GeomPosUtil::computeExtendedInsertionCurve(*instance);
        } else if (const auto* wall = dynamic_cast<const VWall*>(m_element)) {
            curve = wall->getPathCurveAtBaseHeight();
        } else if (const GCurve* insertion = GeomPosUtil::getInsertionCurve(*driver)) {
            curve = insertion->copy();
        }
    }
    if (curve) {
        return curve;
    }
    if (!instance) {
        setLineFromBBox(curve);
        return curve;
    }
    // The type's box lies in the type's own axes, so its longest line follows the member and the
    // instance's transform then turns it into place. The box of a slanting member's graphics would
    // give a line along a model axis instead.
    const Outline& typeBox = instance->getComputedSymbol().getBBox();
    if (typeBox.isEmpty()) {
        return nullptr;
    }
    XYZ start;
    XYZ end;
    getLongestAxisLine(typeBox.min, typeBox.max, &instance->getTrf(), start, end);
    return lineBetween(start, end);
}

bool ConnectedMemberGeometry::setLineFromInstanceEnds(Owner<GCurve>& curve) const {
    const auto* instance = dynamic_cast<const FamilyInstance*>(m_element);
    if (!instance) {
        return false;
    }
    // The ends are points of the model already: they hold the height of the instance's origin.
    const std::array<XYZ, 2> ends = instance->getEnds();
    // Ends that are not finite are refused here, so that no later distance or direction is
    // computed from them. The curve is then left as it was.
    if (!ends[0].isFinite() || !ends[1].isFinite()) {
        return false;
    }
    curve = lineBetween(ends[0], ends[1]);
    return true;
}

bool ConnectedMemberGeometry::setLineFromBBox(Owner<GCurve>& curve) const {
    XYZ min;
    XYZ max;
    if (!getBBox(min, max)) {
        return false;
    }
    XYZ start;
    XYZ end;
    getLongestAxisLine(min, max, nullptr, start, end);
    curve = lineBetween(start, end);
    return true;
}

// The line runs along x even when the box is longer in y, unlike setLineFromBBox. A slab thus gets
// the same nominal direction whatever its proportions, and two slabs seen from the same side can
// be found parallel.
bool ConnectedMemberGeometry::setHorizontalLineFromBBox(Owner<GCurve>& curve) const {
    XYZ min;
    XYZ max;
    if (!getBBox(min, max)) {
        return false;
    }
    const XYZ mid = midpoint(min, max);
    curve = lineBetween({min.x, mid.y, mid.z}, {max.x, mid.y, mid.z});
    return true;
}

bool ConnectedMemberGeometry::setVerticalLineFromBBox(Owner<GCurve>& curve) const {
    XYZ min;
    XYZ max;
    if (!getBBox(min, max)) {
        return false;
    }
    const XYZ mid = midpoint(min, max);
    curve = lineBetween({mid.x, mid.y, min.z}, {mid.x, mid.y, max.z});
    return true;
}

// A box of 4 by 10 by 3 gives the line along y, 10 long, through the middle of x and z. The
// transform is applied last, to the two end points, so the lengths are compared in the box's own
// axes.
void ConnectedMemberGeometry::getLongestAxisLine(const XYZ& min, const XYZ& max, const Trf* trf, XYZ& start, XYZ& end) {
    const XYZ mid = midpoint(min, max);
    start = {min.x, mid.y, mid.z};
    end = {max.x, mid.y, mid.z};
    double longest = max.x - min.x;
    // A longer side must win by more than the tolerance. Otherwise rounding noise could turn the
    // line of a square box from one axis to another between two computations.
    if (max.y - min.y > longest + kMemberTolerance) {
        start = {mid.x, min.y, mid.z};
        end = {mid.x, max.y, mid.z};
        longest = max.y - min.y;
    }
    if (max.z - min.z > longest + kMemberTolerance) {
        start = {mid.x, mid.y, min.z};
        end = {mid.x, mid.y, max.z};
    }
    if (trf) {
        start = trf->transformPoint(start);
        end = trf->transformPoint(end);
    }
}

// Box

bool ConnectedMemberGeometry::getBBox(XYZ& min, XYZ& max) const {
    // Two corners at the zero point mean that no box is cached yet; one corner away from it is
    // enough to mark the box as known. A failed computation stores nothing, so it is tried again
    // at the next call, and the outputs are left untouched.
    const auto filled = [](const XYZ& p) {
        return std::abs(p.x) >= kMemberTolerance || std::abs(p.y) >= kMemberTolerance ||
               std::abs(p.z) >= kMemberTolerance;
    };
    if (!filled(m_boxMin) && !filled(m_boxMax)) {
        const std::optional<Outline> box = computeBBox();
        if (!box) {
            return false;
        }
        m_boxMin = box->min;
        m_boxMax = box->max;
    }
    min = m_boxMin;
    max = m_boxMax;
    return true;
}

std::optional<Outline> ConnectedMemberGeometry::computeBBox() const {
    // An element with graphics is judged by them alone. If their box is empty, a floor may still
    // be measured by its bottom and top faces, but other elements have no box. The steel lookup
    // further down is reached just by elements without graphics.
    if (const GRep* rep = m_element->getGRep()) {
        if (const Outline box = rep->getBBox(); !box.isEmpty()) {
            return box;
        }
        const auto* floor = dynamic_cast<const Floor*>(m_element);
        if (!floor) {
            return std::nullopt;
        }
        Outline all;
        for (const FloorSide side : {FloorSide::Bottom, FloorSide::Top}) {
            for (const Face* face : floor->getTopOrBottomFaces(side)) {
                if (const Outline box = face->getOutline(); !box.isEmpty()) {
                    all.add(box);
                }
            }
        }
        return all.isEmpty() ? std::nullopt : std::optional<Outline>(all);
    }
    // A steel proxy draws nothing of its own: its box is that of its object in the fabrication model.
    const SteelElementCellBase* cell =
        dynamic_cast<const SteelProxyElement*>(m_element) ? SteelElementCellBase::find(*m_element) : nullptr;
    if (!cell) {
        return std::nullopt;
    }
    const Outline box = SteelSubElementUtl::getKXObjectOutline(m_element->getDocument(), cell->getExtId());
    return box.isEmpty() ? std::nullopt : std::optional<Outline>(box);
}

// Section and reach

bool ConnectedMemberGeometry::getSectionSize(double* width, double* height) const {
    // Three sources are tried in turn: the section known for the instance, the box of its type,
    // and the member's own box read against its curve. The results are kept in locals, so the
    // outputs are not written on failure.
    double w = 0;
    double h = 0;
    bool found = false;
    bool isColumn = false;
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(m_element)) {
        if (const std::optional<SectionSize> size = GeomPosUtil::getStructFramSectionSize(*instance)) {
            w = size->width;
            h = size->height;
            found = true;
        } else if (isCurveBasedMember(&isColumn)) {
            // In its type's axes a column stands along z, so its section is x by y, while other
            // members run along x and have y by z.
            const Outline& typeBox = instance->getComputedSymbol().getBBox();
            if (!typeBox.isEmpty()) {
                const XYZ extent = typeBox.size();
                w = isColumn ? extent.x : extent.y;
                h = isColumn ? extent.y : extent.z;
                found = true;
            }
        }
    }
    if (!found) {
        XYZ min;
        XYZ max;
        const GCurve* curve = getCurve();
        if (!curve || !getBBox(min, max)) {
            return false;
        }
        const XYZ tangent = curve->getTangent(curve->rawParam(0));
        const XYZ extent = max - min;
        // The width is the extent across the run in plan. A wall along x whose box is 20 by 0.5 by
        // 10 gives width 0.5 and height 10. For a run at a slant to the axes, the box extent also
        // takes in part of the length.
        w = std::abs(tangent.y) > std::abs(tangent.x) ? extent.x : extent.y;
        h = extent.z;
    }
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
    return true;
}

// The cached value starts at -1, which no result can equal because of the lower limit. A beam of
// 0.5 by 1 gives 5 * 1 = 5, and a floor 0.3 thick gives 1.5, which is raised to 2.
double ConnectedMemberGeometry::getInfluenceSize() const {
    if (m_influenceSize >= 0) {
        return m_influenceSize;
    }
    const ElementId category = m_element->getCategoryId();
    double size = kNoInfluenceLimit;
    double width = 0;
    double height = 0;
    XYZ min;
    XYZ max;
    if (category == CategoryId::structuralFraming || category == CategoryId::structuralColumns) {
        if (getSectionSize(&width, &height)) {
            size = kInfluenceFactor * std::max(width, height);
        }
    } else if (category == CategoryId::walls) {
        // A wall's height normally outweighs its thickness and is large already, so it is taken
        // without the factor.
        if (getSectionSize(&width, &height)) {
            size = std::max(width, height);
        }
    } else if (category == CategoryId::floors || category == CategoryId::structuralFoundations) {
        if (getBBox(min, max)) {
            size = kInfluenceFactor * (max.z - min.z);
        }
    }
    m_influenceSize = std::max(kLeastInfluence, size);
    return m_influenceSize;
}

// Seen from a point

bool ConnectedMemberGeometry::calculateDirectionFromOrigin(const XYZ& origin, XYZ& direction) const {
    XYZ toward;
    if (dynamic_cast<const StructuralConnectionHandler*>(m_element)) {
        // The origin alone, without the directions of that connection's members: connections may list each other.
        ComputeStructuralConnectionRepresentorData data(m_element->getDocument(), m_element->getId());
        if (!data.computeOrigin()) {
            return false;
        }
        toward = data.getOrigin() - origin;
    } else {
        const GCurve* curve = getCurve();
        if (!curve) {
            return false;
        }
        // The nearer end decides, and the direction points from that end into the member. On a
        // line from x = 0 to x = 10, a point at x = 1 gives +x and one at x = 9 gives -x. At equal
        // distances the far end, number 1, is used.
        const double d0 = vecDist(curve->getEnd(0), origin);
        const double d1 = vecDist(curve->getEnd(1), origin);
        toward = d1 - kMemberTolerance > d0 ? curve->evaluateDerivatives(curve->rawParam(0)).first
                                            : -curve->evaluateDerivatives(curve->rawParam(1)).first;
    }
    // Fails when the vector has no direction, as for a connection whose origin coincides with the
    // given point.
    const std::optional<XYZ> unit = vecUnit(toward);
    if (!unit) {
        return false;
    }
    direction = *unit;
    return true;
}

bool ConnectedMemberGeometry::calculateOffsetFromOrigin(const XYZ& origin, XYZ* offset) const {
    if (isCurveBasedMember()) {
        if (const GCurve* curve = getCurve()) {
            // To the member itself: a foot beyond an end gives way to that end.
            const CurveProjection foot = curve->closestPointWithinBounds(origin);
            if (foot.point.isFinite()) {
                if (offset) {
                    *offset = origin - foot.point;
                }
                return true;
            }
        }
    }
    XYZ min;
    XYZ max;
    if (!getBBox(min, max)) {
        return false;
    }
    // Per axis, this is how far the point lies outside the box, and 0 within its extent. For a box
    // from 0 to 10, a point at 12 gives |5 - 12| - 5 = 2, and one at 4 gives 1 - 5, raised to 0.
    const XYZ centre = midpoint(min, max);
    XYZ result;
    for (int axis = 0; axis < 3; ++axis) {
        result[axis] = std::max(0.0, std::abs(centre[axis] - origin[axis]) - (max[axis] - min[axis]) / 2);
    }
    if (offset) {
        *offset = result;
    }
    return true;
}

bool ConnectedMemberGeometry::isMatchingMember(const ConnectedMemberGeometry& other, const XYZ& origin,
                                               bool allowOppositeDirection, double* distance) const {
    const ElementId category = m_element->getCategoryId();
    if (getPriority() != other.getPriority() || category != other.m_element->getCategoryId()) {
        return false;
    }
    const auto* a = dynamic_cast<const FamilyInstance*>(m_element);
    const auto* b = dynamic_cast<const FamilyInstance*>(other.m_element);
    if (a && b && a->structMaterial() != b->structMaterial()) {
        return false;
    }
    XYZ ownDirection;
    XYZ otherDirection;
    if (!calculateDirectionFromOrigin(origin, ownDirection) ||
        !other.calculateDirectionFromOrigin(origin, otherDirection)) {
        return false;
    }
    const int parallel = vecsAreParallel(ownDirection, otherDirection);
    if (parallel == 0 || (parallel == -1 && !allowOppositeDirection)) {
        return false;
    }
    // The larger reach counts, so the tolerance is the same whichever member asks. Beams of 0.5 by
    // 1 reach 5 and may lie about 1.67 apart; the tolerance is at least 2/3.
    const double tolerance = std::max(other.getInfluenceSize() / 3, getInfluenceSize() / 3);
    XYZ ownOffset;
    XYZ otherOffset;
    if (!calculateOffsetFromOrigin(origin, &ownOffset) || !other.calculateOffsetFromOrigin(origin, &otherOffset)) {
        return false;
    }
    // For two members measured by their curves the point cancels out, leaving the distance between
    // the two nearest points on them.
    double apart = vecDist(ownOffset, otherOffset);
    const bool surface = category == CategoryId::floors || category == CategoryId::structuralFoundations;
    // A slab is accepted however much farther away the other one lies, but at the full tolerance,
    // so that closer matches have the smaller distance. This makes the test depend on which of the
    // two members asks.
    if (surface && otherOffset.length() > ownOffset.length() + kMemberTolerance) {
        apart = tolerance;
    }
    if (apart > tolerance + kMemberTolerance) {
        return false;
    }
    // Opposite members are moved behind those running the same way: with a tolerance of 1.67, a
    // same-way match stays within 1.67 while an opposite one starts there. A caller seeking the
    // least distance thus prefers the same direction.
    if (parallel == -1) {
        apart += tolerance;
    }
    if (distance) {
        *distance = apart;
    }
    return true;
}

}  // namespace trabeon
