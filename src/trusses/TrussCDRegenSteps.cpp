// The steps by which a truss's base line follows its sketch plane or its reference level.

#include "trusses/TrussCDRegenSteps.h"

#include <limits>

#include "database/ADocument.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/DoNothingStep.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussEndSupports.h"

namespace trabeon {

// Keeps a truss's base line on its sketch plane or, when the plane is a computed one, at its
// height above the reference level. Given a parents array, executeOrGetParents only lists what the
// step depends on; without one it does the work, and calls setStepDidNothing when it finds nothing
// to act on. The sketch plane step moves and projects the line, and leaves dropping the
// association to a callback that runs after execution. The two level steps share the driver's
// recorded elevation: setRefLevelId records it, and the height step moves the truss by the
// difference and records the new value.
void TrussCurveDriver::getAllAtoms(Arr<Atom>& atoms) const {
    const ElementId id = getElementId();
    atoms.push_back(Atom::parameter(id, ParamId::trussReferenceLevel));
    atoms.emplace_back(AtomKind::workPlane, id);
    atoms.emplace_back(AtomKind::trussRefLevelHeight, id);
    atoms.emplace_back(AtomKind::trussEndsCheck, id);
    atoms.emplace_back(AtomKind::trussFreeEnd, id, 0);
    atoms.emplace_back(AtomKind::trussFreeEnd, id, 1);
    atoms.emplace_back(AtomKind::trussAttachedEnd, id, 0);
    atoms.emplace_back(AtomKind::trussAttachedEnd, id, 1);
    atoms.emplace_back(AtomKind::trussWallJoinCheck, id);
    CurveDriver::getAllAtoms(atoms);
}

namespace {

const TrussElement* trussOfStep(const ADocument& doc, const RegenStep& step) {
    return doc.get<TrussElement>(step.getElementId());
}

/// The point of the plane straight above or below the end, or its foot on the plane when the plane is vertical.
XYZ ontoPlane(const XYZ& end, const XYZ& origin, const XYZ& normal) {
    // Signed, positive on the side the normal points to. The normal must have unit length, or the
    // foot would miss the plane.
    const double distance = (end - origin).dot(normal);
    const XYZ foot = end - normal * distance;
    const XYZ toFoot = (foot - end).unit();
    // The first test leaves out an end already on the plane, which has no direction to its foot.
    // The second leaves out a vertical plane, where the division by normal.z would break down.
    if (std::abs(distance) > kEpsilon && std::abs(toFoot.z) > kEpsilon) {
        // With normal (0.6, 0, 0.8) through the origin and the end at (0, 0, 5), distance is 4 and
        // rise is -4 / 0.8 = -5, which gives (0, 0, 0). The foot would be (-2.4, 0, 1.8) and would
        // shift the end in plan.
        const double rise = -distance / normal.z;
        return end + kZAxis * rise;
    }
    return foot;
}

}  // namespace

// Following the sketch plane

TrussSketchPlaneStep::TrussSketchPlaneStep(ElementId trussId) : RegenStep(AtomKind::workPlane, trussId) {}

// Looser than the check in executeOrGetParents: a truss with a curve driver but no associated
// plane still runs, and then reports that it did nothing.
bool TrussSketchPlaneStep::isAboutToDoNothing(const ADocument& doc) const {
    const TrussElement* truss = trussOfStep(doc, *this);
    return !truss || (!truss->getAssocSketchPlaneId().isValid() && !truss->getCurveDriver());
}

Err TrussSketchPlaneStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const TrussElement* truss = trussOfStep(doc, *this);
        if (const auto* plane = truss ? doc.get<SketchPlane>(truss->getAssocSketchPlaneId()) : nullptr) {
            parents->push_back(plane->atom());
        }
        return Err::Ok;
    }
    auto* truss = doc.get<TrussElement>(getElementId());
    if (!truss || !truss->getAssocSketchPlaneId().isValid()) {
        setStepDidNothing();
        return Err::Ok;
    }
    const auto* plane = doc.get<SketchPlane>(truss->getAssocSketchPlaneId());
    if (!plane) {
        dbgWarn("No sketchplane in faminst!");
        setStepDidNothing();
        return Err::Ok;
    }
    const TrussCurveDriver* driver = truss->getTrussCurveDriver();
    const Trf motion = plane->getAdjustingTrf();
    // The plane's own motion is applied first, so that the test below sees the ends where it has
    // carried them. When the driver skips the motion, only the projection below corrects the line.
    if (driver && !driver->getShouldSkipAdjTrf() && !motion.isIdentity()) {
        truss->getMoveHelper()->genericTrfOneElem(TrfInfo(motion));
    }
    if (const GLine* line = truss->getBaseLine()) {
        const XYZ& origin = plane->getOrigin();
        const XYZ& normal = plane->getZVector();
        const std::array<XYZ, 2> ends{line->getEnd(0), line->getEnd(1)};
        const auto offPlane = [&](const XYZ& point) { return std::abs((point - origin).dot(normal)) > kEpsilon; };
        if (offPlane(ends[0]) || offPlane(ends[1])) {
            XYZ start = ontoPlane(ends[0], origin, normal);
            XYZ end = ontoPlane(ends[1], origin, normal);
            // A base line at right angles to a vertical plane projects to a single point, and a
            // line needs two distinct ends. On the plane x = 0, ends (1, 0, 3) and (5, 0, 3) both
            // land on (0, 0, 3) and are spread to z = 2.99 and 3.01.
            if (vecAlmostEqual(start, end)) {
                start.z -= 0.01;
                end.z += 0.01;
            }
            CDUtil::setLineEnds(*truss, start, end);
        }
    }
    // The normal of a vertical plane has no z part. The end index -1 names no end, so the callback
    // only drops the association and does not use kOrigin.
    if (std::abs(plane->getZVector().z) <= kEpsilon) {
        doc.postAfterExecutionCallback(std::make_unique<DetachTrussFromSketchPlaneCB>(getElementId(), -1, kOrigin));
    }
    return Err::Ok;
}

Err DetachTrussFromSketchPlaneCB::operator()(ADocument& doc) {
    auto* truss = doc.get<TrussElement>(m_trussId);
    TrussCurveDriver* driver = truss ? truss->getTrussCurveDriverFW() : nullptr;
    if (!driver) {
        return Err::Ok;
    }
    if (!truss->hasComputedSketchPlane()) {
        driver->dissociateFromSketchPlane(*truss);
    }
    // Done after the association is dropped, so the point need not lie on the old plane. Other
    // values of m_end leave the line as it is.
    if (m_end == 0 || m_end == 1) {
        CDUtil::setLineEnd(*truss, m_end, m_point);
        truss->markAtomTouched(AtomKind::curve);
    }
    return Err::Ok;
}

// The reference level

TrussRefLevelStep::TrussRefLevelStep(ElementId trussId)
    : RegenStep(Atom::parameter(trussId, ParamId::trussReferenceLevel)) {}

// There is work only when the parameter holds an element id that names no element; a parameter of
// another kind is left alone.
bool TrussRefLevelStep::isAboutToDoNothing(const ADocument& doc) const {
    const TrussElement* truss = trussOfStep(doc, *this);
    if (!truss) {
        return true;
    }
    const ParameterValue level = truss->getParameterValue(ParamId::trussReferenceLevel);
    return !level.isElementId() || level.asElementId().isElement();
}

Err TrussRefLevelStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        return Err::Ok;
    }
    auto* truss = doc.get<TrussElement>(getElementId());
    const ParameterValue level = truss ? truss->getParameterValue(ParamId::trussReferenceLevel) : ParameterValue();
    if (!level.isElementId() || level.asElementId().isElement()) {
        setStepDidNothing();
        return Err::Ok;
    }
    if (TrussCurveDriver* driver = truss->getTrussCurveDriverFW()) {
        // The invalid id makes setRefLevelId choose a level itself, with defaults allowed.
        driver->setRefLevelId(*truss, kInvalidId, true);
    } else {
        dbgWarn("Truss does not have a curve driver");
    }
    return Err::Ok;
}

TrussRefLevelHeightStep::TrussRefLevelHeightStep(ElementId trussId)
    : RegenStep(AtomKind::trussRefLevelHeight, trussId) {}

// A truss on a sketch plane that is not computed is left to TrussSketchPlaneStep, so the two do
// not both move it.
bool TrussRefLevelHeightStep::isAboutToDoNothing(const ADocument& doc) const {
    const TrussElement* truss = trussOfStep(doc, *this);
    return !truss || !truss->getTrussCurveDriver() || !truss->hasComputedSketchPlane();
}

// Off any sketch plane, the truss keeps its height above its reference level.
Err TrussRefLevelHeightStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const TrussElement* truss = trussOfStep(doc, *this);
        const TrussCurveDriver* driver = truss ? truss->getTrussCurveDriver() : nullptr;
        if (!driver || !truss->hasComputedSketchPlane()) {
            return Err::Ok;
        }
        if (driver->getRefLevelId().isValid()) {
            parents->emplace_back(AtomKind::datumPlane, driver->getRefLevelId());
        }
        // This is the atom of TrussRefLevelStep, which may choose another level and record its
        // elevation; the height is compared after that.
        parents->push_back(Atom::parameter(truss->getId(), ParamId::trussReferenceLevel));
        return Err::Ok;
    }
    auto* truss = doc.get<TrussElement>(getElementId());
    TrussCurveDriver* driver = truss ? truss->getTrussCurveDriverFW() : nullptr;
    const auto* level = driver ? doc.get<Level>(driver->getRefLevelId()) : nullptr;
    // The largest double is treated as no recorded elevation; subtracting it would throw the truss
    // out of any usable range.
    if (!level || driver->getRefLevelElev() == std::numeric_limits<double>::max()) {
        setStepDidNothing();
        return Err::Ok;
    }
    const double rise = level->getElevation() - driver->getRefLevelElev();
    // A change this small is not recorded either, so a run of tiny changes adds up until it is
    // large enough to move the truss.
    if (std::abs(rise) <= kEpsilon) {
        setStepDidNothing();
        return Err::Ok;
    }
    CDUtil::moveCurve(*truss, {0, 0, rise});
    // If the level was recorded at 10 and is now at 12.5, the line rises by 2.5 and 12.5 is
    // recorded. Without this the next run would raise it by 2.5 again.
    driver->updateRefLevelElev(level->getElevation());
    return Err::Ok;
}

}  // namespace trabeon
