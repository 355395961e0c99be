// The tests that a model answers itself: whom it is joined to, what it touches, and whether it keeps to its member.
#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analysis/AnalyticalModelStick.h"
#include "analysis/AnalyticalShape.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "building/floors/Floor.h"
#include "building/types/CompoundStructure.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/categories/MaterialElem.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Face.h"

namespace brelm {
namespace {

// Joins

/// The members that this one frames into, stands on or was traced from. Only the structural module knows them all.
IdSet getJoinsFromMember(const Element& member) {
    // The module is asked afresh on each call and nothing is kept here, so the joins are those of
    // the moment, and a caller that loops over members pays for one query per member.
    return DLLAccess_Trabeon::getInstance().analyticalGetStructuralJoinsFromParent(member);
}

// Nearness

bool curvesComeWithin(const GCurve& a, const GCurve& b, double reach) {
    // Measures only the two ends of one curve against the whole of the other, so it has to be
    // asked both ways round: the end of a beam may touch the middle of a girder whose own ends are
    // far away.
    const auto endsReach = [&](const GCurve& from, const GCurve& to) {
        return to.distanceTo(from.getEnd(0)) <= reach || to.distanceTo(from.getEnd(1)) <= reach;
    };
    // Boxes that lie further apart than the reach rule out the curves inside them and spare the
    // distance tests below.
    if (!a.getOutline().intersects(b.getOutline(), reach)) {
        return false;
    }
    if (endsReach(a, b) || endsReach(b, a)) {
        return true;
    }
    // Still open here are curves that pass each other with all four ends far off, such as two
    // beams that cross at mid-span. Only the first pair is measured, and no pair at all counts as
    // not near.
    const ClosestPoints closest = closestPointsOnCurves(a, b);
    return !closest.pairs.empty() && closest.pairs.front().distance() <= reach;
}

/// Away from the face's edges, which are tested as curves.
bool curveReachesFace(const GCurve& curve, const Face& face, double reach) {
    // The foot on the surface has to be near and also within the face's bounds, because the
    // surface may run on past them: a point just above the surface but beyond the rim does not
    // count.
    const auto reaches = [&](const XYZ& point) {
        const SurfaceProjection foot = face.projectPntToSurf(point);
        return foot.distance <= reach && face.isPntWithinFace(foot.uv).isWithin();
    };
    // The tessellated points find a curve that runs in or beside the face without piercing it. The
    // crossings find one that pierces it between two of those points, both of which may lie out of
    // reach.
    return std::ranges::any_of(tessellateCurve(curve).points, reaches) ||
           std::ranges::any_of(intersectSurfWithCurve(face.getSurface(), curve).points, reaches,
                               &SurfaceCrossing::point);
}

// A model with neither a face nor a body gives false. The body is compared box with box, so a
// slanting curve can count because its outline meets the body although the curve itself passes by.
bool curvesReachBodyOf(const Arr<const GCurve*>& curves, const AnalyticalModel& model, double reach) {
    const Face* face = model.getFace();
    const std::optional<Outline>& body = model.getShape().body;
    return std::ranges::any_of(curves, [&](const GCurve* curve) {
        return (face && curveReachesFace(*curve, *face, reach)) ||
               (body && body->intersects(curve->getOutline(), reach));
    });
}

// Tries curve against curve first, then the curves of each model against the face or body of the
// other. Two faces are not compared directly, so surfaces meet here only through the curves of one
// of them.
bool modelsComeWithin(const AnalyticalModel& a, const AnalyticalModel& b, double tolerance) {
    // The small addition lets a tolerance of zero still accept models that touch except for
    // rounding.
    const double reach = tolerance + kEpsilon;
    const Arr<const GCurve*> curvesA = a.getCurves(AnalyticalCurveType::Active);
    const Arr<const GCurve*> curvesB = b.getCurves(AnalyticalCurveType::Active);
    for (const GCurve* curveA : curvesA) {
        if (std::ranges::any_of(curvesB,
                                [&](const GCurve* curveB) { return curvesComeWithin(*curveA, *curveB, reach); })) {
            return true;
        }
    }
    return curvesReachBodyOf(curvesA, b, reach) || curvesReachBodyOf(curvesB, a, reach);
}

// Discrepancy

bool isNearInstance(const FamilyInstance& instance, const XYZ& point, double reach) {
    // The location line is tried first, as a point near it needs no look at the body, and the line
    // may run on past the body's ends.
    const Owner<GCurve> location = AnalyticalStickGStep::getLocationCurve(instance);
    if (location && location->distanceTo(point) <= reach) {
        return true;
    }
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    if (!driver || !driver->isCurvedBeam()) {
        // The local box is aligned with the instance's own axes, so the point is brought into
        // those coordinates first; a member that is turned in plan is then judged by its own
        // extent.
        return instance.getLocalBox().contains(instance.getTrf().inverse().transformPoint(point), reach);
    }
    const MemberSection section = driver->getSection(location->projectPoint(point).nearerEnd);
    // The box of a curved beam would take in the hollow beside its arc, so the section at the
    // nearer end is used instead. It has no depth along its frame's first axis: the point must lie
    // within reach of the section's plane as well as of its width and height.
    const Outline end{{0, section.across.low, section.up.low}, {0, section.across.high, section.up.high}};
    return end.contains(section.frame.inverse().transformPoint(point), reach);
}

// Each kind of member has its own measure of near. A member of any other class gives true, so its
// model is not reported as straying.
bool isNearMember(const Element& member, const XYZ& point, double reach) {
    if (const auto* instance = classCast<const FamilyInstance*>(&member)) {
        return isNearInstance(*instance, point, reach);
    }
    if (const auto* floor = classCast<const Floor*>(&member)) {
        // Positive above the top face and negative below it. With a thickness of 0.5 and a reach
        // of 0.1, values from 0.1 down to -0.6 pass. Only the height is judged, not the place in
        // plan.
        const double aboveTop = floor->getPlane(FloorSide::Top).signedDistance(point);
        return aboveTop <= reach && -aboveTop <= floor->getDefaultThickness() + reach;
    }
    if (const auto* wall = classCast<const VWall*>(&member)) {
        // The path's outline is added to the box so that an end of the path still counts where the
        // path runs on beyond the wall's body.
        Outline extent = wall->getBoundingBox();
        extent.add(wall->getPathCurveAtBaseHeight()->getOutline());
        // The box limits length and height, and the distance to the centre surface limits the
        // depth to half the width on either side: a width of 0.3 and a reach of 0.01 allow 0.16.
        return extent.contains(point, reach) &&
               wall->getCenterSurface()->projectPntToSurf(point).distance <= wall->getWidth() / 2 + reach;
    }
    return true;
}

}  // namespace

IdSet AnalyticalModel::getStructuralJoinedElems() const {
    const Element* member = getMember();
    if (!member) {
        return {};
    }
    const ADocument& doc = getDocument();
    // Joins are gathered from both sides: first those that the member names, then, in the loop,
    // its children that name the member.
    IdSet members = getJoinsFromMember(*member);
    for (const ElementId childId : doc.viewChildren(m_memberId)) {
        const Element* child = doc.getElement(childId);
        // A sketch line stands for the element that uses the sketch, so an element that hangs on
        // this member only through its sketch is found too. The user may be null, which is why the
        // child is tested again below.
        if (const auto* edge = classCast<const CurveElem*>(child); edge && edge->getSketch()) {
            child = edge->getSketch()->getUser();
        }
        // Being a child is not enough: it needs a model and a join that names this member. As the
        // members form a set, an element reached through several of its sketch lines is counted
        // once.
        if (child && child->getAnalyticalModel() && getJoinsFromMember(*child).contains(m_memberId)) {
            members.insert(child->getId());
        }
    }
    return determineAnalyticalIdsFromPhysical(doc, members);
}

bool AnalyticalModel::hasStructuralJoinTo(const AnalyticalModel& other) const {
    // Either side alone may know of the join, so both are asked. A model without a member is
    // joined to nothing.
    return getMember() && other.getMember() &&
           (getJoinsFromMember(*getMember()).contains(other.m_memberId) ||
            getJoinsFromMember(*other.getMember()).contains(m_memberId));
}

bool AnalyticalModel::checkStickIntersection(const AnalyticalModel& other, double tolerance) const {
    // Goes by class and not by category, so beams, braces and columns all pass. Only the other
    // model's kind is asked here.
    return classCast<const AnalyticalModelStick*>(&other) && modelsComeWithin(*this, other, tolerance);
}

bool AnalyticalModel::checkVPlaneIntersection(const AnalyticalModel& other, double tolerance) const {
    return other.m_categoryId == CategoryId::analyticalWalls && modelsComeWithin(*this, other, tolerance);
}

bool AnalyticalModel::checkHPlaneIntersection(const AnalyticalModel& other, double tolerance) const {
    // A wall's model can be a surface too, so walls are shut out by category; no model passes both
    // this check and the one for vertical planes.
    return other.isSurface() && other.m_categoryId != CategoryId::analyticalWalls &&
           modelsComeWithin(*this, other, tolerance);
}

bool AnalyticalModel::checkIsoFoundIntersection(const AnalyticalModel& other, double tolerance) const {
    return other.m_categoryId == CategoryId::analyticalIsolatedFoundations && modelsComeWithin(*this, other, tolerance);
}

bool AnalyticalModel::checkAnalyticalPhysicalDiscrepancy(double tolerance) const {
    const Element* member = getMember();
    // Only the ends of a curve are tested, so one that bulges away between them does not count.
    // The lambda dereferences the member, which holds because the return below tests the member
    // before running it.
    const auto strays = [&](const GCurve* curve) {
        return !isNearMember(*member, curve->getEnd(0), tolerance + kEpsilon) ||
               !isNearMember(*member, curve->getEnd(1), tolerance + kEpsilon);
    };
    return member && std::ranges::any_of(getCurves(), strays);
}

ElementId AnalyticalModel::getStructuralMaterialId() const {
    if (const auto* instance = classCast<const FamilyInstance*>(getMember())) {
        return FamInstUtil::getMaterialId(*instance);
    }
    const auto* built = classCast<const HostObj*>(getMember());
    // Both the host and its compound structure may be absent, and then there is no material to
    // name.
    return built && built->getCompoundStructure() ? built->getCompoundStructure()->getStructuralMaterialId()
                                                  : kInvalidId;
}

bool AnalyticalModel::isValidStructuralMaterialAsset() const {
    const auto* material = getDocument().get<MaterialElem>(getStructuralMaterialId());
    // A material without a density above zero does not count as valid.
    return material && material->getDensity() > 0;
}

}  // namespace brelm
