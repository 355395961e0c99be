#include "app/BeamSystems.h"

#include "app/Families.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/tags/BeamSystemTag.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

constexpr char kTagLeftName[] = "Left";
constexpr char kTagRightName[] = "Right";
constexpr double kTagDefaultExtent = 1.0 / 12;

}  // namespace

ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile,
                           int directionCurveIndex, bool is3D) {
    const Level& level = project.get<Level>(levelId);
    return project.edit("Create beam system", [&] {
        return JoistSystem::create(project.document(), profile, level, directionCurveIndex, is3D).getId();
    });
}

ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile, const XYZ& direction,
                           bool is3D) {
    const Level& level = project.get<Level>(levelId);
    return project.edit("Create beam system", [&] {
        return JoistSystem::create(project.document(), profile, level, direction, is3D).getId();
    });
}

ElementId createBeamSystemOnPlane(Project& project, ElementId sketchPlaneId, const Arr<const GCurve*>& profile,
                                  int directionCurveIndex) {
    const SketchPlane& plane = project.get<SketchPlane>(sketchPlaneId);
    return project.edit("Create beam system", [&] {
        return JoistSystem::create(project.document(), profile, plane, directionCurveIndex).getId();
    });
}

ElementId createBeamSystemOnPlane(Project& project, ElementId sketchPlaneId, const Arr<const GCurve*>& profile,
                                  const XYZ& direction, bool is3D) {
    const SketchPlane& plane = project.get<SketchPlane>(sketchPlaneId);
    return project.edit("Create beam system", [&] {
        return JoistSystem::create(project.document(), profile, plane, direction, is3D).getId();
    });
}

void resetBeamSystem(Project& project, ElementId systemId) {
    project.edit("Reset beam system", [&] { project.document().require<JoistSystem>(systemId).resetBeams(); });
}

// Tags, dropping and locking

ElementId addBeamSystemTagType(Project& project, const AString& familyName) {
    FamilyDefinition definition{familyName, CategoryId::beamSystemTags};
    definition.parameters = {{kTagLeftName, kTagDefaultExtent, true, ParamId::beamSystemTagLeftExtent},
                             {kTagRightName, kTagDefaultExtent, true, ParamId::beamSystemTagRightExtent}};
    // Across the beams along the symbol's X, with a tick at either end.
    const Formula left = -Formula::parameter(kTagLeftName);
    const Formula right = Formula::parameter(kTagRightName);
    const Formula tick = 1.0 / 96;
    definition.geometry.curves = {
        {.start = {left}, .end = {right}},
        {.start = {left, -tick}, .end = {left, tick}},
        {.start = {right, -tick}, .end = {right, tick}},
    };
    return addType(project, definition);
}

void lockBeamToSystem(Project& project, ElementId beamId, bool locked) {
    project.setPinned(beamId, locked);
}

ElementId tagBeamSystem(Project& project, ElementId viewId, ElementId systemId, ElementId typeId,
                        const std::optional<XYZ>& head) {
    ADocument& doc = project.document();
    return project.edit("Beam system tag", [&] {
        const XYZ position = head ? *head : BeamSystemTag::getDefaultPlacementPoint(doc, systemId);
        return BeamSystemTag::create(doc, viewId, systemId, position, typeId).getId();
    });
}

void dropBeamSystem(Project& project, ElementId systemId) {
    project.get<JoistSystem>(systemId);
    project.edit("Drop beam system", [&] {
        if (!JoistSystem::dropBeamSystem(project.document(), systemId)) {
            throw InvalidOperationException("The beam system cannot be dropped.");
        }
    });
}

}  // namespace trabeon
