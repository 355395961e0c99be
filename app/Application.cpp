/*
 * Creates or opens documents and hands each to a `Project`, once the first `Application` of the
 * process has raised its start event.
 */
#include "app/Application.h"

#include <mutex>

#include "database/files/DocumentFile.h"
#include "essentials/NewDocument.h"
#include "foundation/Events.h"

namespace trabeon {

Application::Application() {
    // Shared by all instances; threads that race here wait until the event has been raised.
    static std::once_flag announced;
    std::call_once(announced, [] { raiseEvent(NativeApplicationInitializedEventArgs{}); });
}

Project Application::newProject(UnitSystem units) const {
    return Project(createDocument(DocumentKind::project, units));
}

Project Application::newFamilyDocument(UnitSystem units) const {
    return Project(createDocument(DocumentKind::family, units));
}

Project Application::open(const std::filesystem::path& path) const {
    return Project(openDocument(path));
}

}  // namespace trabeon
