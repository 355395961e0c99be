/*
 * Trims or lengthens a family instance's solids to a plane and remembers that plane, so that the
 * member's curves can be cut to match later. In regen the step drops its old plane, checks that
 * its cutter still holds, finds the new plane, turns its normal towards the part to keep and only
 * then cuts the solids. A helper, where there is one, supplies the parents, the plane and the
 * validity test, and hears how the cut went; otherwise the cutter is a datum plane. The solids
 * worked on are those in the member's step list, so a copy step has to be in place first.
 */
#include "families/solids/CutStructureWithPlaneGStep.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/datums/DatumPlane.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/SewShell.h"

namespace brelm {

const PersistentClass<CutStructureWithPlaneHpr, AObject> CutStructureWithPlaneHpr::kClass{"CutStructureWithPlaneHpr"};

const PersistentClass<CutStructureWithPlaneGStep, PairBaseGStep> CutStructureWithPlaneGStep::kClass{
    "CutStructureWithPlaneGStep",
    Version{1},
    {
        field("m_end", &CutStructureWithPlaneGStep::m_end),
        field("m_helper", &CutStructureWithPlaneGStep::m_helper),
        field("m_plane", &CutStructureWithPlaneGStep::m_plane),
    }};

namespace {

// The tangent is negated at end 0 so that the result points out of the member at both ends: for a
// vertical curve running upwards, (0,0,-1) at end 0 and (0,0,1) at end 1. Without a driver the
// placement normal takes the tangent's place.
XYZ outwardAtEnd(const FamilyInstance& member, int end) {
    const StructCurveDriverBase* driver = member.getStructCurveDriverBase();
    return (driver ? driver->computeSolidCurve()->getEndTangent(end) : member.getPlacementNormal()) *
           (end == 0 ? -1 : 1);
}

/// The faces of a solid that lie where the member's solid ends; none for a solid that stops short of that.
Arr<const Face*> findFacesAtEnd(const Geometry& solid, const FamilyInstance& member, int end) {
    const StructCurveDriverBase* driver = member.getStructCurveDriverBase();
    const XYZ point = driver ? driver->computeSolidCurve()->getEnd(end) : member.getEnds()[end];
    const XYZ outward = outwardAtEnd(member, end);
    Arr<const Face*> faces = solid.getFaces();
    std::erase_if(faces, [&](const Face* face) {
        // A result of 1 means parallel and facing the same way, so a face looking back into the
        // member is dropped even if it lies in the end's plane.
        return !face->isPlanar() || vecsAreParallelApprox(face->evaluateNormal(), outward) != 1 ||
               distPointToPlane(point, *face->getPlane()) > kVertexTolerance;
    });
    return faces;
}

// Moves only an end that lies behind the plane. With parameters 0 to 10, a crossing at 8 and the
// normal towards the start, end 1 moves to 8 and end 0 stays. An arc with both ends behind keeps
// the stretch between its first and last hit, which needs the hits in order along the curve. A
// curve that does not cross is left whole, even when all of it is behind.
void keepFrontOfPlane(GCurve& curve, const Plane& plane) {
    const SurfaceCurveIntersection hits = intersectSurfWithCurve(plane, curve);
    if (!hits.crosses()) {
        return;
    }
    if (plane.signedDistance(curve.getEnd(0)) < -kEpsilon) {
        curve.setEndParam(0, hits.points.front().param);
    }
    if (plane.signedDistance(curve.getEnd(1)) < -kEpsilon) {
        curve.setEndParam(1, hits.points.back().param);
    }
}

}  // namespace

void CutStructureWithPlaneGStep::addCutStructureWithPlaneGStep(FamilyInstance& member, ElementId cutterId, int end,
                                                               Owner<CutStructureWithPlaneHpr> helper) {
    // The old step goes before the copy step is requested, because the copy step leaves with the
    // last cutting step. In the other order, replacing a member's only cut could leave the new one
    // without solids of its own to cut.
    removeCutStructureWithPlaneGStep(member, cutterId);
    addCopyStepWithAllDetailLevelsOrPromoteExistingCopyStep(member);
    member.getGeomStepsForWrite().addGStep(
        std::make_unique<CutStructureWithPlaneGStep>(cutterId, end, std::move(helper)));
}

void CutStructureWithPlaneGStep::removeCutStructureWithPlaneGStep(Element& member, ElementId cutterId) {
    if (const CutStructureWithPlaneGStep* step = find(member, cutterId)) {
        member.getGeomStepsForWrite().removeGStep(step->getId());
    }
}

const CutStructureWithPlaneGStep* CutStructureWithPlaneGStep::find(const Element& member, ElementId cutterId) {
    const Arr<const CutStructureWithPlaneGStep*> steps = getAllCutStructureWithPlaneGSteps(member);
    const auto found = std::ranges::find(steps, cutterId, &CutStructureWithPlaneGStep::getWithId);
    return found == steps.end() ? nullptr : *found;
}

Arr<const CutStructureWithPlaneGStep*> CutStructureWithPlaneGStep::getAllCutStructureWithPlaneGSteps(
    const Element& member) {
    const GeomStepList* steps = member.getGeomSteps();
    return steps ? steps->findAll<CutStructureWithPlaneGStep>() : Arr<const CutStructureWithPlaneGStep*>();
}

void CutStructureWithPlaneGStep::cutCurveWithAllPlanes(const Element& member, GCurve& curve) {
    for (const CutStructureWithPlaneGStep* step : getAllCutStructureWithPlaneGSteps(member)) {
        // The plane is empty after a regen that made no cut, and a helper may keep its plane off
        // the curves; both kinds of step are passed over.
        if (step->m_plane && (!step->m_helper || step->m_helper->cutsSymbolicCurves())) {
            keepFrontOfPlane(curve, *step->m_plane);
        }
    }
}

void CutStructureWithPlaneGStep::setEnd(int end) {
    setField(*this, m_end, end, AtomKind::geomStep, getId());
}

void CutStructureWithPlaneGStep::setCutStructureWithPlaneHpr(Owner<CutStructureWithPlaneHpr> helper) {
    // The element must be told before the helper changes, and the atom marked afterwards. The
    // helpers are not compared, so each call marks the step as touched.
    preTouchElement();
    m_helper = std::move(helper);
    markAtomTouched(AtomKind::geomStep, getId());
}

void CutStructureWithPlaneGStep::getParents(Arr<Atom>& parents) const {
    if (m_helper) {
        m_helper->addStepParents(parents, *getElement(), getWithId());
    } else if (getWithId().isElement()) {
        parents.emplace_back(AtomKind::datumPlane, getWithId());
    }
    if (getWithId().isBuiltIn()) {
        // The end of a slanted column also follows its style, its extension and the beam that drives it.
        const bool isBase = m_end == kBaseEnd;
        parents.push_back(Atom::parameter(getElementId(), isBase ? ParamId::baseCutStyle : ParamId::topCutStyle));
        parents.push_back(
            Atom::parameter(getElementId(), isBase ? ParamId::baseCutExtension : ParamId::topCutExtension));
        // The cast relies on steps with a built-in id being added only through the add method,
        // which takes a FamilyInstance.
        const StructCurveDriverBase* driver =
            static_cast<const FamilyInstance*>(getElement())->getStructCurveDriverBase();
        if (ElementId beamId; driver && driver->isAttachedToBeam(m_end, &beamId)) {
            parents.emplace_back(AtomKind::definition, beamId);
        }
    }
}

// Gives nothing when the helper has no plane, or when the id does not lead to a datum plane that
// has one.
std::optional<Plane> CutStructureWithPlaneGStep::findCutPlane(const FamilyInstance& member) const {
    if (m_helper) {
        return m_helper->getCutPlane(member, getWithId());
    }
    const auto* datum = getDocument().get<DatumPlane>(getWithId());
    return datum ? datum->getPlane() : std::nullopt;
}

bool CutStructureWithPlaneGStep::cutSolids(FamilyInstance& member) {
    const int faceTag = updateForFace({FaceOrigin::Cut});
    bool wasCut = true;
    Arr<StepSolid>& solids = member.getGeomStepsForWrite().getSolidsForWrite();
    for (StepSolid& solid : solids) {
        // Without an end, or for a solid that stops short of the member's end, there are no end
        // faces and the solid can only be trimmed. With end faces the shell is sewn to the plane,
        // which can also lengthen it.
        const Arr<const Face*> endFaces =
            isEndIndex(m_end) ? findFacesAtEnd(*solid.geometry, member, m_end) : Arr<const Face*>();
        if (endFaces.empty()) {
            solid.geometry->trimWithPlane(*m_plane, {.faceTag = faceTag});
        } else if (failed(SewShell(*solid.geometry, *m_plane, endFaces, faceTag))) {
            // One failure marks the whole cut as failed, but the remaining solids are still
            // processed.
            wasCut = false;
        }
    }
    // Solids wholly cut away are dropped after the loop, since erasing inside it would invalidate
    // the iteration.
    std::erase_if(solids, [](const StepSolid& solid) { return solid.geometry->geomIsEmpty(); });
    return wasCut;
}

Err CutStructureWithPlaneGStep::regen(Element& element) {
    auto& member = static_cast<FamilyInstance&>(element);
    // Cleared before any early return, so that getPlane and cutCurveWithAllPlanes do not see a
    // plane from an earlier cut.
    m_plane.reset();
    if (removeIfOrphaned()) {
        return Err::Ok;
    }
    if (m_helper && !m_helper->isValidCutter(member, getWithId())) {
        member.getGeomSteps()->removeGeomStepDeferred(getId());
        return Err::Ok;
    }
    bool wasCut = true;
    if (!m_helper || !m_helper->isEndUncut(member, getWithId())) {
        const std::optional<Plane> plane = findCutPlane(member);
        const Owner<GCurve> axis = member.getCurve();
        // Positive when the normal already points to the side to keep. At a top end with outward
        // (0,0,1), a plane normal of (0,0,1) gives -1 and the plane is reversed, while (0,0,-1)
        // gives 1 and it stays. Without an end, the sign is the side on which the axis midpoint
        // lies, or the instance origin if there is no axis.
        const double keptSide = !plane ? 0
                                : isEndIndex(m_end)
                                    ? -plane->getNorm().dot(outwardAtEnd(member, m_end))
                                    : plane->signedDistance(axis ? axis->getMidpoint() : member.getInstanceOrigin());
        // Zero means no plane, one that runs along the member at its end, or one through its
        // middle. None of these is cut, but only a plane that was found is reported as unoriented.
        if (!almostZero(keptSide)) {
            m_plane = keptSide > 0 ? *plane : plane->reversed();
        } else if (plane && m_helper) {
            m_helper->reportUnorientedCutPlane(member);
        }
        // The plane must be set by now, as cutSolids dereferences it. Having none counts as a
        // failed cut, whereas an end that the helper leaves uncut keeps the initial true.
        wasCut = m_plane && cutSolids(member);
    }
    if (m_helper) {
        m_helper->updateCantCutWarning(wasCut, member, getWithId());
    }
    return Err::Ok;
}

}  // namespace brelm
