#include "app/SteelServices.h"

#include "steel/services/HoleDefinitionService.h"
#include "steel/services/ModifyConnectionParametersService.h"
#include "steel/services/ModifyConnectionRangesService.h"

namespace trabeon {
namespace {

/// A run that no server carried out.
struct NotCarriedOut {};

/// A server may change the model's objects, so that each run is a command of its own. A run that no server carries
/// out, because none is there, it refuses or it fails, leaves the document as it was, even when the server had begun
/// to change it.
bool runService(Project& project, const AString& name, const std::function<bool()>& service) {
    try {
        project.edit(name, [&] {
            if (!service()) {
                throw NotCarriedOut{};
            }
        });
    } catch (const NotCarriedOut&) {
        return false;
    }
    return true;
}

}  // namespace

bool defineHole(Project& project, const SubelementId& hole) {
    return runService(project, "Hole Definition",
                      [&] { return HoleDefinition::executeService(&project.document(), hole); });
}

bool modifyConnectionRanges(Project& project, ElementId connectionId, void* window) {
    return runService(project, "Modify Connection Ranges", [&] {
        return ModifyConnectionRanges::executeService(&project.document(), {connectionId, InputMemberId::kWholeElement},
                                                      window);
    });
}

bool modifyConnectionParameters(Project& project, ElementId connectionId, void* window) {
    return runService(project, "Modify Connection Parameters", [&] {
        return ModifyConnectionParameters::executeService(&project.document(),
                                                          {connectionId, InputMemberId::kWholeElement}, window);
    });
}

}  // namespace trabeon
