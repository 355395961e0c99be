/*
 * Passes the sharing commands on to the central model functions, wrapping file paths as
 * `ModelPath` and opening no `project.edit` of its own.
 */
#include "app/Worksharing.h"

#include "database/merging/CentralModel.h"
#include "foundation/Exceptions.h"

namespace trabeon {

void makeCentral(Project& project, const std::filesystem::path& path) {
    makeCentralModel(project.document(), ModelPath(path));
}

Project createLocalCopy(const std::filesystem::path& centralPath) {
    return Project(openLocalCopy(ModelPath(centralPath)));
}

Arr<FailureMessage> synchronise(Project& project) {
    return synchroniseWithCentral(project.document());
}

void checkOut(Project& project, const IdSet& ids) {
    // Comes before the ids are looked at, so even an empty set is refused.
    if (!project.document().isWorksharingEnabled()) {
        throw InvalidOperationException("Only elements of a shared project can be checked out.");
    }
    checkOutElements(project.document(), ids);
}

}  // namespace trabeon
