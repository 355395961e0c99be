// How a beam held by a beam system follows its held beam and the system's elevation.
#include "beam_systems/HeldBeamSteps.h"

#include <cmath>

#include "beam_systems/JoistSystem.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "essentials/drivers/CDUtil.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

/// The beam, when it is an instance with a usable type; what the steps look at each time they run.
FamilyInstance* findBeam(const ADocument& doc, ElementId beamId) {
    // The const is cast away because the same lookup serves the parent query, which only reads,
    // and the execution, which writes to the beam.
    auto* beam = const_cast<ADocument&>(doc).get<FamilyInstance>(beamId);
    if (!beam || !doc.get<FamilySymbol>(beam->getComputedSymbol().getPrimarySymbolId())) {
        return nullptr;
    }
    return beam;
}

// The system is found through the beam's host, so the result is null when the host is missing or
// is no beam system.
const JoistSystemBase* findSystem(const ADocument& doc, const FamilyInstance& beam) {
    return doc.get<JoistSystemBase>(beam.getHostId());
}

const HeldBeam* findHeldBeam(const ADocument& doc, const FamilyInstance& beam) {
    const JoistSystemBase* system = findSystem(doc, beam);
    return system ? system->getHeldBeamByBeamId(beam.getId()) : nullptr;
}

XYZ directionOf(const std::array<XYZ, 2>& ends) {
    return (ends[1] - ends[0]).unit();
}

/// Lays the beam's line on the held beam's ends; true when it moved.
bool layOnHeldBeam(FamilyInstance& beam, const HeldBeam& held) {
    // Only what differs is changed. For a piece that moves from (0,0)-(10,0) to (0,2)-(10,2), the
    // origin is set and the direction is left alone; for one that grows to (0,0)-(12,0), both stay
    // and only the line's ends are set.
    const std::array<XYZ, 2> current = beam.getCurveDriver()->getEnds();
    const std::array<XYZ, 2> target = held.getEndsOnSketch();
    if (vecAlmostEqual(current[0], target[0]) && vecAlmostEqual(current[1], target[1])) {
        return false;
    }
    if (!vecAlmostEqual(current[0], target[0])) {
        beam.setInstanceOrigin(target[0]);
    }
    if (!vecAlmostEqual(directionOf(current), directionOf(target))) {
        beam.setRefDir(directionOf(target));
    }
    CDUtil::setLineEnds(beam, target[0], target[1]);
    return true;
}

/// A beam of a 3D system follows its sloped piece, not a plane.
bool releaseFromSketchPlane(FamilyInstance& beam, const JoistSystemBase& system) {
    // Leaves the beam alone when the system is not 3D or the beam has no sketch plane. Once the
    // beam is released the plane test fails, so later runs report no change.
    const auto* joistSystem = dynamic_cast<const JoistSystem*>(&system);
    if (!joistSystem || !joistSystem->get3D() || !beam.getAssocSketchPlaneId().isValid()) {
        return false;
    }
    FamInstCurveDriver* driver = beam.getFamInstCurveDriverForWrite();
    return driver && driver->dissociateFromSketchPlane();
}

}  // namespace

// Positioning

Owner<RegenStep> BeamJoistSystemRegenStep::create(ElementId beamId) {
    return std::make_unique<BeamJoistSystemRegenStep>(beamId);
}

BeamJoistSystemRegenStep::BeamJoistSystemRegenStep(ElementId beamId) : RegenStep(AtomKind::heldBeamPosition, beamId) {}

// Works in two modes. With a parents array it only lists the atoms that must be up to date first;
// without one it locks or unlocks the beam and lays it on its piece. The elevation atom of the
// same beam is among the parents, so the height is settled before the line is placed.
Err BeamJoistSystemRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const FamilyInstance* beam = findBeam(doc, getElementId());
        if (!beam) {
            // A beam that is gone or has no usable type has no parents and is no error; the
            // execution below returns the same way.
            return Err::Ok;
        }
        parents->emplace_back(AtomKind::beamSystemBeams, beam->getHostId());
        parents->emplace_back(AtomKind::heldBeamElevation, getElementId());
        // End joins are listed one by one for the curve's control parameters, which only a beam
        // with a curve driver has.
        if (beam->getFamInstCurveDriver()) {
            for (const int id : CurveDriver::getControlParamIds()) {
                parents->emplace_back(AtomKind::endJoin, getElementId(), id);
            }
        }
        parents->emplace_back(AtomKind::endElevations, getElementId());
        return Err::Ok;
    }
    FamilyInstance* beam = findBeam(doc, getElementId());
    if (!beam) {
        return Err::Ok;
    }
    bool driven = false;
    bool changed = false;
    const JoistSystemBase* system = findSystem(doc, *beam);
    const HeldBeam* held = system ? system->getHeldBeamByBeamId(beam->getId()) : nullptr;
    if (!system) {
        dbgWarn("Null Joist System");
    }
    if (held) {
        // The lock follows the record in both directions: a beam left to the user is unlocked
        // here, and one that the system takes back is locked again.
        if (beam->isLockedByElement() != held->isBeamDriven()) {
            beam->setLocked(held->isBeamDriven());
            changed = true;
        }
        driven = held->isBeamDriven();
    }
    // A beam that is not driven keeps its line where the user put it. Without a system or a record
    // the flag is still false, so the pointers used below are not null.
    if (driven) {
        // The call stands on the left of the || so that it runs even when the lock has already
        // changed; the other way round, a beam that was just locked would not be moved.
        changed = layOnHeldBeam(*beam, *held) || changed;
        if (releaseFromSketchPlane(*beam, *system)) {
            changed = true;
        }
        if (!changed) {
            setStepDidNothing();
        }
    }
    // Checked after the lock is set, so that the static test used elsewhere and the record agree
    // about who controls the beam.
    requireInvariant(JoistSystemBase::isJoistSystemDrivenBeam(*beam) == driven);
    return Err::Ok;
}

// Reads only the record: without one, or with an inactive line or a beam marked as deleted, there
// is no piece to follow.
bool BeamJoistSystemRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* beam = doc.get<FamilyInstance>(getElementId());
    const HeldBeam* held = beam ? findHeldBeam(doc, *beam) : nullptr;
    return !held || !held->isGridLineActive() || held->isBeamDeleted();
}

// Elevation

Owner<RegenStep> BeamJoistSystemElevationRegenStep::create(ElementId beamId) {
    return std::make_unique<BeamJoistSystemElevationRegenStep>(beamId);
}

BeamJoistSystemElevationRegenStep::BeamJoistSystemElevationRegenStep(ElementId beamId)
    : RegenStep(AtomKind::heldBeamElevation, beamId) {}

// Lists the system's elevation parameter and the beam's end elevations as parents, then hangs the
// beam by its top at the system's current elevation. Beams without a record, or left to the user,
// keep their own height.
Err BeamJoistSystemElevationRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const FamilyInstance* beam = findBeam(doc, getElementId());
        if (!beam) {
            return Err::Ok;
        }
        parents->push_back(Atom::parameter(beam->getHostId(), ParamId::beamSystemElevation));
        parents->emplace_back(AtomKind::endElevations, getElementId());
        return Err::Ok;
    }
    FamilyInstance* beam = findBeam(doc, getElementId());
    if (!beam) {
        return Err::Ok;
    }
    const JoistSystemBase* system = findSystem(doc, *beam);
    if (!system) {
        dbgWarn("Null Joist System");
        return Err::Ok;
    }
    // The positioning step keeps the lock equal to whether the system drives the beam.
    if (!system->getHeldBeamByBeamId(beam->getId()) || !beam->isLockedByElement()) {
        return Err::Ok;
    }
    const double elevation = system->getCurrentElevation();
    // Beams without geometric justification take their height from ordinary parameters, the others
    // from the positioning cell below. The justification is written along with the offset in both
    // cases, because the same offset places the beam differently under another justification.
    if (!GeomPosUtil::isGeomJustificationEnabledForElement(*beam)) {
        // "Other" hangs the beam's top at its z offset.
        beam->setParameterValue(ParamId::beamZJustification, BeamVJustification::Other);
        beam->setParameterValue(ParamId::beamZOffset, elevation);
        return Err::Ok;
    }
    auto* cell = beam->getCellForWrite<GeomPositioningCell>();
    if (!dbgAssert(cell != nullptr)) {
        return Err::Ok;
    }
    // With uniform justification set, only index 0 is written, the same index that
    // isAboutToDoNothing reads back.
    cell->setYZJustification(YZJustification::Uniform);
    cell->setZJustification(0, ZJustification::Top);
    cell->setZOffset(0, elevation);
    return Err::Ok;
}

bool BeamJoistSystemElevationRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* beam = doc.get<FamilyInstance>(getElementId());
    const JoistSystemBase* system = beam ? findSystem(doc, *beam) : nullptr;
    if (!system || !system->getHeldBeamByBeamId(beam->getId())) {
        return true;
    }
    // A new beam stands at the system's elevation already, but by its origin: it must still be hung by its top.
    std::optional<double> current;
    bool hungByTop = false;
    if (GeomPosUtil::isGeomJustificationEnabledForElement(*beam)) {
        const auto* cell = beam->getCell<GeomPositioningCell>();
        if (!cell) {
            // Without a cell the execution could set nothing either.
            return true;
        }
        current = cell->getZOffset(0);
        hungByTop =
            cell->getYZJustification() == YZJustification::Uniform && cell->getZJustification(0) == ZJustification::Top;
    } else {
        current = beam->getDoubleParam(ParamId::beamSystemElevation);
        hungByTop = beam->getParameterValue(ParamId::beamZJustification).asEnum<BeamVJustification>() ==
                    BeamVJustification::Other;
    }
    // Both the height and the hanging must already be right. With the system at 3.0, a beam whose
    // cell has offset 3.0 and top justification is skipped, while one at 3.0 with another
    // justification still runs. A height that cannot be read also counts as nothing to do.
    return !current || (hungByTop && std::abs(*current - system->getCurrentElevation()) < 1e-9);
}

}  // namespace trabeon
