/*
 * Compares the analytical geometry of a member with its physical geometry, and reads what releases
 * and supports say about its stability. The discrepancy check finds the model and the member
 * behind an element, then hands both to a test chosen by the member's class, each of which holds
 * end points against a box or a surface widened by the document's tolerance. An empty optional
 * means that the geometry could not be judged, which differs from a plain no. The slab, stability
 * and support checks stand on their own. Nothing here changes the document or keeps state between
 * calls.
 */
#include "analytical/checks/ConsistencyChecks.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/geometry/MemberCurves.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "framing/StructRelease.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon::AnalyticalUtil {
namespace {

using ModelCurves = Arr<const GCurve*>;

/// The family's box is only moved to the instance, not turned, and only the top end is held to it in plan.
std::optional<bool> uprightMemberStrays(const FamilyInstance& instance, const ModelCurves& curves, double reach) {
    const FamilySymbol& symbol = instance.getComputedSymbol();
    // The test needs a single straight line with two definite ends. A model with more curves, or a
    // symbol with an empty box, gives no answer instead of a false alarm.
    if (curves.size() != 1 || curves[0]->curveType() != CurveType::Line || symbol.getBBox().isEmpty()) {
        return std::nullopt;
    }
    const Outline box =
        symbol.getBBox().transformed(Trf::translation(instance.getTrf().transformPoint(symbol.getOrigin())));
    auto [bottom, top] = curves[0]->getEnds();
    // A line may be drawn from the top down. The tests below treat the two ends differently, so
    // they are first put in order of height.
    if (bottom.z > top.z) {
        std::swap(bottom, top);
    }
    // Height is limited in one direction for each end, so a line shorter than the box passes. With
    // a box from 0 to 10 and a reach of 0.1, a top at 10.05 is accepted, a bottom at -0.2 strays,
    // and a top at 8 is no fault.
    return !box.span(0).contains(top.x, reach) || !box.span(1).contains(top.y, reach) || top.z > box.max.z + reach ||
           bottom.z < box.min.z - reach;
}

// Brings the ends of the curve into the instance's own coordinates, where the family's box is
// aligned with the axes. A turned or sloping beam is thus held to a tight box. Without an inverse
// transform or a box there is no answer.
std::optional<bool> framingMemberStrays(const FamilyInstance& instance, const GCurve& curve, double reach) {
    const std::optional<Trf> toInstance = instance.getTrf().invert();
    std::optional<Outline> box = FamInstUtil::getSymbolBBox(instance);
    if (!toInstance || !box) {
        return std::nullopt;
    }
    // The family's box is that of a straight member, which a curved one leaves.
    if (const FamInstCurveDriver* driver = instance.getFamInstCurveDriver(); driver && driver->isCurvedBeam()) {
        // The straight box is dropped before the bounding curves are added, since anything left in
        // it would widen the result. The outlines are taken through the same transform as the ends
        // tested below.
        box->makeEmpty();
        for (const Owner<GCurve>& edge : driver->getBoundingCurves()) {
            box->add(edge->computeOutline(*toInstance));
        }
    }
    // The two ends decide alone; how the curve runs between them is not looked at.
    return std::ranges::any_of(curve.getEnds(),
                               [&](const XYZ& end) { return !box->contains(toInstance->transformPoint(end), reach); });
}

// Picks the test by structural type. The small constant added to the tolerance keeps a point that
// lies just at the limit from straying through rounding. A footing without a main geometry step
// has nothing to compare and counts as consistent.
std::optional<bool> instanceStrays(const FamilyInstance& instance, const AnalyticalModel& model, double tol) {
    const ModelCurves curves = model.getCurves();
    switch (instance.getStructType()) {
        case StructType::Footing:
            return model.getMainGeomStep() ? uprightMemberStrays(instance, curves, tol + kEpsilon) : false;
        case StructType::Column: return uprightMemberStrays(instance, curves, tol + kEpsilon);
        case StructType::Beam:
        case StructType::Brace: return framingMemberStrays(instance, *curves.front(), tol + kEpsilon);
        default: return false;
    }
}

// A host without geometry yields an empty box. The wall and floor tests ask for that before they
// use it.
Outline boxOfSolid(const HostObj& hostObj) {
    return hostObj.getGeometry() ? hostObj.getGeometry()->computeBBoxes() : Outline{};
}

// Looks at the start of each curve and not at its end. In a closed loop each end is the start of
// the next curve, so four curves around a rectangle give its four corners once each.
template <class Test>
bool anyCurveStartsWhere(const AnalyticalModel& model, const Test& test) {
    return std::ranges::any_of(model.getCurves(), [&test](const GCurve* curve) { return test(curve->getEnd(0)); });
}

std::optional<bool> wallStrays(const VWall& wall, const AnalyticalModel& model, double tol) {
    const Outline box = boxOfSolid(wall);
    // The centre surface is the wall's path swept along the vertical.
    const Owner<Surface> center = createSurfaceFromCurves(wall.getPathCurve(), GLine::unbound(kOrigin, kZAxis));
    if (box.isEmpty() || !center) {
        return std::nullopt;
    }
    // Both conditions are needed. The box bounds the wall in length and height, but around a wall
    // that runs askew to the axes it is far wider than the wall, so the distance from the centre
    // surface bounds the thickness. With a width of 0.3 and a tolerance of 0.1, a point may lie up
    // to 0.25 from the centre.
    return anyCurveStartsWhere(model, [&](const XYZ& point) {
        return !box.contains(point, tol + kEpsilon) ||
               center->projectPntToSurf(point).distance > tol + wall.getWidth() / 2 + kEpsilon;
    });
}

// A single top face allows an exact distance test; with several, the boxes are compared instead. A
// floor without a top face or a solid is not reported.
bool floorStrays(const Floor& floor, const AnalyticalModel& model, double tol) {
    const Arr<const Face*> tops = floor.getTopOrBottomFaces(FloorSide::Top);
    if (tops.size() == 1) {
        return anyCurveStartsWhere(model, [&](const XYZ& point) {
            const SurfaceProjection foot = tops.front()->projectPntToSurf(point);
            // A point below the top face may lie within the slab, so the thickness is allowed on
            // that side. For a slab of 0.2 and a tolerance of 0.1, a point 0.25 below the face
            // passes, while one 0.25 above it strays.
            const double withinSlab = foot.point.z > point.z ? floor.getDefaultThickness() : 0;
            return foot.distance > withinSlab + tol + kEpsilon;
        });
    }
    const Outline box = boxOfSolid(floor);
    if (tops.empty() || box.isEmpty()) {
        return false;
    }
    // This outline comes from the octree tracker, and a model without one there counts as
    // straying.
    const Outline* outline = AnalyticalOctreeOps::getOutline(floor.getDocument(), model.getId());
    return !outline || !outline->intersects(box, tol);
}

/// Generous: the family's box, unturned, around both ends of the location line.
Outline roughBoxOfBeam(const FamilyInstance& beam, const FamInstCurveDriver& driver) {
    const Outline& symbolBox = beam.getComputedSymbol().getBBox();
    if (symbolBox.isEmpty()) {
        return {};
    }
    const BeamVJustification justification = driver.getBeamVJustification();
    const XYZ halfHeight = kZAxis * symbolBox.size().z / 2;
    // The shift moves the box to the side of the location line on which the justification puts the
    // beam. A box from -0.2 to 0.2 in height becomes -0.4 to 0 when justified at the top, and 0 to
    // 0.4 at the bottom.
    const XYZ shift = justification == BeamVJustification::Top      ? -halfHeight
                      : justification == BeamVJustification::Bottom ? halfHeight
                                                                    : XYZ{};
    const Outline ends = Outline::around(driver.getStart(), driver.getEnd());
    return {ends.min + symbolBox.min + shift, ends.max + symbolBox.max + shift};
}

/// At right angles to the chord, in the vertical plane through it. Nothing for a vertical chord, or none.
std::optional<XYZ> findUprightOfChord(const GCurve& curve) {
    const std::optional<XYZ> direction = vecUnit(curve.getEnd(1) - curve.getEnd(0));
    if (!direction || vecsAreParallelApprox(*direction, kZAxis) != 0) {
        return std::nullopt;
    }
    // For a unit direction d this is the vertical less its share along d. A level chord gives the
    // vertical itself, and (0.6, 0, 0.8) gives (-0.48, 0, 0.36). The length is not 1, so the
    // result serves for comparing directions.
    return direction->cross(kZAxis.cross(*direction));
}

/// Reads the two release types from the member's model, or from a member without one.
void readWhetherPinned(const FamilyInstance& member, std::array<ElementId, 2> paramIds, StabilityRole& role) {
    const Element* model = member.getAnalyticalModel();
    bool pinned = true;
    for (const ElementId paramId : paramIds) {
        const ParameterValue value = (model ? *model : member).getParameterValue(paramId);
        if (!value.get<int>()) {
            // A value that is no integer may carry no error of its own, so a general failure is
            // set to keep the role from looking complete. `isPinned` stays false in that case.
            role.err = failed(value.getErr()) ? value.getErr() : Err::Failed;
            return;
        }
        pinned &= static_cast<StructReleaseType>(*value.get<int>()) == StructReleaseType::Pinned;
    }
    role.isPinned = pinned;
}

}  // namespace

std::optional<bool> checkAnalyticalPhysicalDiscrepancy(const Element& element) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    // A member without an analytical curve answers false and not nothing, which lets the update
    // stage withdraw a warning posted earlier; an empty answer leaves the warning untouched.
    if (!model || !model->getCurve()) {
        return false;
    }
    const double tol = getAnalyticalPhysicalDiscrepancyTolerance(element.getDocument());
    const Element* member = AnalyticalModel::getAnalyticalModelParent(&element);
    if (const auto* instance = classCast<const FamilyInstance*>(member)) {
        return instanceStrays(*instance, *model, tol);
    }
    if (const auto* wall = classCast<const VWall*>(member)) {
        return wallStrays(*wall, *model, tol);
    }
    const auto* floor = classCast<const Floor*>(member);
    return floor && floorStrays(*floor, *model, tol);
}

// Asks first whether the beam physically lies near and along the slab, and then whether its
// analytical line has left the slab's plane. The tolerance passed in widens the rough box test
// alone.
bool checkBeamSlab(const AnalyticalModel& floorModel, const AnalyticalModel& beamModel, const Floor& floor,
                   const FamilyInstance& beam, double tolerance) {
    const FamInstCurveDriver* driver = beam.getFamInstCurveDriver();
    if (!floor.isStructuralFloor() || beam.getStructType() != StructType::Beam || !driver || !driver->getDriveCurve() ||
        !roughBoxOfBeam(beam, *driver).intersects(boxOfSolid(floor), tolerance)) {
        return false;
    }
    const Plane* slab = floorModel.getFace() ? floorModel.getFace()->getPlane() : nullptr;
    const GCurve* line = beamModel.getCurve();
    if (!slab || !line) {
        return false;
    }
    const std::optional<XYZ> physicalUp = findUprightOfChord(*driver->getDriveCurve());
    const std::optional<XYZ> analyticalUp = findUprightOfChord(*line);
    // A beam that is built at a slope to the slab is not meant to lie in it.
    if (!physicalUp || !analyticalUp || vecsAreParallel(*physicalUp, slab->getNorm()) == 0) {
        return false;
    }
    // Measuring one end is enough. The upright is at right angles to the chord, so once it is
    // parallel to the slab's normal the chord runs parallel to the slab, and both ends are equally
    // far from it.
    return vecsAreParallel(*analyticalUp, slab->getNorm()) == 0 ||
           distPointToPlane(line->getEnd(0), *slab) > kVertexTolerance;
}

StabilityRole analyzeForGlobalInstability(const ADocument& doc, ElementId id) {
    const Element* member = AnalyticalModel::getAnalyticalModelParent(doc.getElement(id));
    if (const auto* wall = classCast<const VWall*>(member)) {
        // A wall is no stick, so its releases are not read and `err` stays `Ok`.
        return {.isWallOrBrace = wall->isStructural()};
    }
    const auto* instance = classCast<const FamilyInstance*>(member);
    const StructType type = instance ? instance->getStructType() : StructType::NonStructural;
    StabilityRole role{.isWallOrBrace = type == StructType::Brace,
                       .isStick = type == StructType::Column || type == StructType::Beam || type == StructType::Brace};
    // Columns keep their releases under base and top, beams and braces under start and end.
    if (type == StructType::Column) {
        readWhetherPinned(*instance, {ParamId::baseReleaseType, ParamId::topReleaseType}, role);
    } else if (role.isStick) {
        readWhetherPinned(*instance, {ParamId::startReleaseType, ParamId::endReleaseType}, role);
    }
    return role;
}

FixedSupport checkForFixedSupport(const Element& element, const SupportInfos& infos, StructReleaseType startRelease,
                                  StructReleaseType endRelease) {
    // No support, or more than one, is an ordinary answer of not fixed and no error.
    if (infos.size() != 1) {
        return {};
    }
    const auto* support = classCast<const AnalyticalSupportPoint*>(infos.front().get());
    const double tol = getAnalyticalSupportTolerance(element.getDocument());
    int end = -1;
    if (!support || failed(determineEndpointOfSupportPoint(element, support->getSupportPoint(), tol, end))) {
        return {.err = Err::Failed};
    }
    // A negative index means that the support lies at neither end. Otherwise the release at the
    // supported end decides: with index 1, `endRelease` must be `Fixed`, whatever `startRelease`
    // says.
    if (end < 0 || (end == 0 ? startRelease : endRelease) != StructReleaseType::Fixed) {
        return {};
    }
    return {.fixed = true, .supportingElement = support->getSupportingElement()};
}

}  // namespace trabeon::AnalyticalUtil
