#include "app/Worksharing.h"

#include "database/merging/CentralModel.h"
#include "database/records/Worksharing.h"
#include "foundation/Exceptions.h"

namespace trabeon {

void makeCentral(Project& project, const std::filesystem::path& path) {
    makeCentralModel(project.document(), ModelPath(path));
}

Project createLocalCopy(const std::filesystem::path& centralPath) {
    return Project(openLocalCopy(ModelPath(centralPath)));
}

void synchronise(Project& project) {
    synchroniseWithCentral(project.document());
}

void checkOut(Project& project, const IdSet& ids) {
    if (!project.document().isWorksharingEnabled()) {
        throw InvalidOperationException("Only elements of a shared project can be checked out.");
    }
    project.edit("Check Out", [&] {
        auto& worksharing = *project.document().getAppInfo<Worksharing>();
        for (const ElementId id : ids) {
            project.document().require(id);
            worksharing.setCheckoutStatus(id, CheckoutStatus::ownedByCurrentUser);
        }
    });
}

}  // namespace trabeon
