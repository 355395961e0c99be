#include "app/BeamSystems.h"

#include "app/Families.h"
#include "beam_systems/JoistSystem.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/moving/Moving.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

constexpr char kTagLeftName[] = "Left";
constexpr char kTagRightName[] = "Right";
constexpr double kTagDefaultExtent = 1.0 / 12;

}  // namespace

// Supports, work planes, tags, dropping and locking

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
