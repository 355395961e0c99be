#include "app/SteelServices.h"

#include "steel/services/HoleDefinitionService.h"
#include "steel/services/ModifyConnectionParametersService.h"
#include "steel/services/ModifyConnectionRangesService.h"

namespace trabeon {

// A server may change the model's objects, so that each run is a command of its own.

bool defineHole(Project& project, const SubelementId& hole) {
    return project.edit("Hole Definition", [&] { return HoleDefinition::executeService(&project.document(), hole); });
}

bool modifyConnectionRanges(Project& project, ElementId connectionId, void* window) {
    return project.edit("Modify Connection Ranges", [&] {
        return ModifyConnectionRanges::executeService(&project.document(), {connectionId, InputMemberId::kWholeElement},
                                                      window);
    });
}

bool modifyConnectionParameters(Project& project, ElementId connectionId, void* window) {
    return project.edit("Modify Connection Parameters", [&] {
        return ModifyConnectionParameters::executeService(&project.document(),
                                                          {connectionId, InputMemberId::kWholeElement}, window);
    });
}

}  // namespace trabeon
