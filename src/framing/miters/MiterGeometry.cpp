/*
 * Finds the plane along which a beam end is cut against another. computeMiterPlane asks
 * getBeamMiterLine for two points: that measures the turn of the join, lays a plane through the
 * beam's control point along both tangents, projects both beams' long edges into it and intersects
 * the matching sides. planeThroughMiterLine then stands a plane on those points, at right angles
 * to the join plane. Beams that measureTurn finds parallel get squareEndPlane instead, and other
 * failures give no plane. The predicates at the end are independent of this path, which does not
 * call them.
 */
#include "framing/miters/MiterGeometry.h"

#include "database/ids/ParamId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/positioning/JoinGeometry.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/JoinStatusUtil.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/surfaces/Projection.h"

namespace trabeon {

namespace {

constexpr std::size_t kLongEdgeCount = 4;

/// A beam as seen in the plane of a join.
struct BeamOutline {
    Owner<GCurve> axis;
    /// The left, then the right.
    std::array<Owner<GCurve>, 2> sides;
};

// Null as soon as one edge or the axis is missing or cannot be projected, so a caller never gets a
// partial outline. Needs a curve driver when justification is off; getBeamMiterLine checks for it
// beforehand.
std::optional<BeamOutline> projectBeam(const FamilyInstance& beam, int end, const Plane& joinPlane) {
    OwnerArr<GCurve> edges = GeomPosUtil::isGeomJustificationEnabledForElement(beam)
                                 ? GeomPosUtil::getJustifiedBoundingCurves(beam)
                                 : beam.getFamInstCurveDriver()->getBoundingCurves();
    if (edges.size() < kLongEdgeCount) {
        return std::nullopt;
    }
    edges.resize(kLongEdgeCount);
    for (Owner<GCurve>& edge : edges) {
        edge = edge ? projectCurveOnToPlane(*edge, joinPlane) : nullptr;
        if (!edge) {
            return std::nullopt;
        }
    }
    const Owner<GCurve> axis = getMiterAxis(beam);
    Owner<GCurve> flatAxis = axis ? projectCurveOnToPlane(*axis, joinPlane) : nullptr;
    const auto sides =
        flatAxis ? AdjustEndGStep::getCurvesForJoin(edges, *flatAxis, end, joinPlane.getNorm()) : std::nullopt;
    if (!sides) {
        return std::nullopt;
    }
    // The outline owns its curves, so the sides are copied rather than tied to the local edges.
    return BeamOutline{std::move(flatAxis), {(*sides)[0]->copy(), (*sides)[1]->copy()}};
}

/// Which way the join turns, by its sign. Beams that run in one line in plan turn up or down, or not at all.
Err measureTurn(const CurveDriver& first, int firstEnd, const CurveDriver& second, int secondEnd, double& turn) {
    const JoinAngle join = getJoinAngle(first, firstEnd, second, secondEnd);
    turn = join.angle;
    if (!join.collinear) {
        return Err::Ok;
    }
    const XYZ in = first.getTangAtControl(firstEnd) * (join.reversed[0] ? -1 : 1);
    const XYZ out = second.getTangAtControl(secondEnd) * (join.reversed[1] ? -1 : 1);
    if (vecsAreParallel(in, out) != 0) {
        return Err::Parallel;
    }
    // The axis has to be horizontal and square to the incoming direction. A vertical incoming beam
    // has no direction in plan, so the outgoing one supplies it. With in = (1, 0, 0) and out =
    // (0.8, 0, 0.6), across is (0, 1, 0) and the triple product is -0.6; an outgoing beam that
    // slopes down by as much gives +0.6.
    const std::optional<XYZ> across = vecUnit(vecIsNull2d(in) ? out.cross(kZAxis) : kZAxis.cross(in));
    if (!across) {
        return Err::Failed;
    }
    turn = vecVolume(in, out, *across);
    return Err::Ok;
}

XYZ tangentForJoin(const FamilyInstance& beam, int end) {
    const CurveDriver& driver = *beam.getCurveDriver();
    return GeomPosUtil::isGeomJustificationEnabledForElement(beam)
               ? GeomPosUtil::getInsertionCurveTangentAtControl(driver, end)
               : driver.getTangAtControl(end);
}

// The tangent at a curve's start runs into the curve, so it is negated there. For a line from x =
// 0 to x = 10 the result is -X at end 0 and +X at end 1.
XYZ outOfEnd(const GCurve& curve, int end) {
    return curve.getEndTangent(end) * (end == 0 ? -1 : 1);
}

std::optional<Plane> planeThroughMiterLine(const FamilyInstance& beam, int end, const FamilyInstance& other,
                                           int otherEnd, const MiterLine& line) {
    const Owner<GCurve> axis = getMiterAxis(beam);
    const Owner<GCurve> otherAxis = getMiterAxis(other);
    if (!axis || !otherAxis) {
        dbgWarn("Null curves!!!!");
        return std::nullopt;
    }
    const XYZ outward = outOfEnd(*axis, end);
    // Coinciding points give no direction, and parallel axes no join normal; either way no plane
    // is fixed. The other beam's tangent may point either way, since the last line settles the
    // sign.
    const std::optional<XYZ> along = vecUnit(line[0] - line[1]);
    const std::optional<XYZ> joinNormal = vecUnit(outward.cross(otherAxis->getEndTangent(otherEnd)));
    if (!along || !joinNormal) {
        return std::nullopt;
    }
    const XYZ normal = joinNormal->cross(*along);
    // With outward = (1, 0, 0), a join normal of +Z and a line along (0.7, 0.7, 0), the normal is
    // (-0.7, 0.7, 0) and is kept. With the two points swapped it is (0.7, -0.7, 0) and is negated
    // to the same vector, so their order does not matter.
    return Plane(outward.dot(normal) > kEpsilon ? -normal : normal, line[1]);
}

std::optional<Plane> squareEndPlane(const FamilyInstance& beam, int end) {
    const CurveDriver& driver = *beam.getCurveDriver();
    const Owner<GCurve> center = driver.getCenterCurve();
    return center ? std::optional(Plane(outOfEnd(*center, end), driver.getControlPnt(end))) : std::nullopt;
}

// A beam without the parameter counts as turned, so inCommonPlaneNoOffset refuses it.
bool hasUnturnedSection(const FamilyInstance& beam) {
    const std::optional<double> rotation = beam.getDoubleParam(ParamId::crossSectionRotation);
    return rotation && almostZero(*rotation);
}

bool mayMiterAtEnd(const FamilyInstance& beam, int end) {
    return isBeamExtendedAtEnd(beam, end) && !(beam.getCurveDriver() && beam.getCurveDriver()->doNotJoinAtEnd(end));
}

}  // namespace

Owner<GCurve> getMiterAxis(const FamilyInstance& beam) {
    const FamInstCurveDriver* driver = beam.getFamInstCurveDriver();
    if (!driver) {
        return nullptr;
    }
    return GeomPosUtil::isGeomJustificationEnabledForElement(beam) ? GeomPosUtil::getInsertionCurveCopy(*driver)
                                                                   : driver->getCenterCurve();
}

Err getBeamMiterLine(const FamilyInstance& beam, int end, const FamilyInstance& other, int otherEnd, MiterLine& line) {
    if (!isEndIndex(end) || !isEndIndex(otherEnd)) {
        dbgWarn("Bad arguments");
        return Err::BadArguments;
    }
    // Checked up front because the helpers below dereference the curve drivers without a test.
    if (!beam.getFamInstCurveDriver() || !other.getFamInstCurveDriver()) {
        return Err::Failed;
    }
    double turn = 0;
    if (const Err err = measureTurn(*beam.getCurveDriver(), end, *other.getCurveDriver(), otherEnd, turn);
        failed(err)) {
        return err;
    }
    // For justified beams these are insertion curve tangents, not the driver tangents that
    // measureTurn uses, so the product can still be null after that has succeeded.
    const std::optional<XYZ> normal = vecUnit(tangentForJoin(beam, end).cross(tangentForJoin(other, otherEnd)));
    if (!normal) {
        return Err::Failed;
    }
    const XYZ point = beam.getCurveDriver()->getControlPnt(end);
    // A normal that points down is reversed, so that for beams in plan left and right do not
    // depend on which beam is passed first: (0, 0, 1) and (0, 0, -1) both give (0, 0, 1).
    const Plane joinPlane(normal->z < kEpsilon ? -*normal : *normal, point);
    const std::optional<BeamOutline> own = projectBeam(beam, end, joinPlane);
    const std::optional<BeamOutline> others = projectBeam(other, otherEnd, joinPlane);
    if (!own || !others) {
        return Err::Failed;
    }
    if (!(turn < kEpsilon) && !(turn > kEpsilon)) {
        return Err::Parallel;
    }

    // Each side meets the side of the other beam that continues it: the same one where an end meets a start.
    const int firstSide = end ^ (turn > kEpsilon);
    // At end 1 a positive turn gives firstSide = 1 ^ 1 = 0, the left side. It is crossed with the
    // other beam's left side if that beam joins at its end 0, and with its right side if it joins
    // at its end 1.
    const auto crossingOf = [&](int side) {
        return intersectCurvesNearPnt(*own->sides[side], *others->sides[end == otherEnd ? 1 - side : side], point);
    };
    const std::optional<CurveCrossing> first = crossingOf(firstSide);
    const std::optional<CurveCrossing> second = crossingOf(1 - firstSide);
    if (!first && !second) {
        return Err::Failed;
    }
    // One missed crossing is tolerated: the end of the projected axis takes its place, so the line
    // runs from the crossing that was found to the beam's own end.
    const XYZ axisEnd = own->axis->getEnd(end);
    line = {second ? second->point : axisEnd, first ? first->point : axisEnd};
    return Err::Ok;
}

std::optional<Plane> computeMiterPlane(const FamilyInstance& beam, int end, const FamilyInstance& other, int otherEnd) {
    MiterLine line;
    switch (getBeamMiterLine(beam, end, other, otherEnd, line)) {
        case Err::Ok: return planeThroughMiterLine(beam, end, other, otherEnd, line);
        case Err::Parallel: return squareEndPlane(beam, end);
        default: return std::nullopt;
    }
}

// Either kind of plane is enough. The vertical one accepts turned sections, the other does not.
bool canMiterBeams(const FamilyInstance& a, const FamilyInstance& b) {
    return JoinStatusUtil::canBeamSupportExtension(&a) && JoinStatusUtil::canBeamSupportExtension(&b) &&
           a.getTypeId() == b.getTypeId() && (inCommonVerticalPlane(a, b) || inCommonPlaneNoOffset(a, b));
}

bool canMiterEnds(const FamilyInstance& a, int endA, const FamilyInstance& b, int endB) {
    return mayMiterAtEnd(a, endA) && mayMiterAtEnd(b, endB) && canMiterBeams(a, b);
}

bool inCommonVerticalPlane(const FamilyInstance& a, const FamilyInstance& b) {
    const FamInstCurveDriver* first = a.getFamInstCurveDriver();
    const FamInstCurveDriver* second = b.getFamInstCurveDriver();
    if (!first || !second || !first->getCenterCurve() || !second->getCenterCurve()) {
        return false;
    }
    // After the swap, first is curved if either beam is. That leaves a straight pair, an arc with
    // a straight beam, and two arcs.
    if (!first->isCurvedBeam()) {
        std::swap(first, second);
    }
    const XYZ direction = second->getTangAtEnd(0);
    if (!first->isCurvedBeam()) {
        const XYZ firstDirection = first->getTangAtEnd(0);
        // Parallel directions have a null cross product, which says nothing about a plane, so they
        // are accepted before it is used. Directions (1, 0, 0) and (0.6, 0, 0.8) give (0, -0.8,
        // 0), which is horizontal, so their plane is vertical; (1, 0, 0) and (0, 1, 0) give +Z and
        // are refused.
        return vecsAreParallel(firstDirection, direction) != 0 ||
               vecsAreOrthogonal(firstDirection.cross(direction), kZAxis);
    }
    const Plane arcPlane = first->getComputedSketchPlaneParams();
    const bool isCoplanar = second->isCurvedBeam()
                                ? surfacesAreCoincident(arcPlane, second->getComputedSketchPlaneParams())
                                : vecsAreOrthogonal(direction, arcPlane.getNorm());
    return isCoplanar && vecsAreOrthogonal(arcPlane.getNorm(), kZAxis);
}

bool inCommonPlaneNoOffset(const FamilyInstance& a, const FamilyInstance& b) {
    if (!hasUnturnedSection(a) || !hasUnturnedSection(b)) {
        return false;
    }
    // Without the isElement test, two beams that both lack a work plane could pass as sharing one.
    if (a.getAssocSketchPlaneId().isElement() && a.getAssocSketchPlaneId() == b.getAssocSketchPlaneId()) {
        return true;
    }
    const FamInstCurveDriver* first = a.getFamInstCurveDriver();
    const FamInstCurveDriver* second = b.getFamInstCurveDriver();
    return first && second &&
           surfacesAreCoincident(first->getComputedSketchPlaneParams(), second->getComputedSketchPlaneParams());
}

}  // namespace trabeon
