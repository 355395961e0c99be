#include "app/BeamSystems.h"

#include "app/Families.h"
#include "beam_systems/JoistSystem.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/moving/Moving.h"
#include "essentials/datums/Level.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Exceptions.h"

namespace trabeon {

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

void resetBeamSystem(Project& project, ElementId systemId) {
    project.edit("Reset beam system", [&] { project.document().require<JoistSystem>(systemId).resetBeams(); });
}

void associateSideWithSupport(Project& project, ElementId sideCurveId, ElementId supportId) {
    const auto& side = project.get<CurveElem>(sideCurveId);
    if (!dynamic_cast<const JoistSystem*>(side.getUser())) {
        throw ArgumentException("sideCurveId", "The curve is no side of a beam system's sketch.");
    }
    if (supportId.isValid()) {
        project.get(supportId);
    }
    project.edit("Associate with support", [&] {
        project.document()
            .require<CurveElem>(sideCurveId)
            .setCurveAssocProp(supportId.isValid() ? std::make_unique<CurveSupportAssocProp>(supportId) : nullptr);
    });
}

}  // namespace trabeon
