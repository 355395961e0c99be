#include "app/BeamSystems.h"

#include "app/Families.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/moving/Moving.h"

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

}  // namespace trabeon
