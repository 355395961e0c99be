// The library's entry point, which hands the loader's notifications to the foundation with the module's statics
// record. This platform's loader calls no entry point of a library, so a static object does so when the library is
// loaded and unloaded. It announces no threads: the module starts none.
#include "foundation/DllStatics.h"
#include "shared/Trabeon.h"

namespace trabeon {
namespace {

DllModuleStatics moduleStatics{"Trabeon"};

int libraryEntry(const void* instance, DllReason reason, void* /*reserved*/) {
    return DllStatics::DllMainFunc(moduleStatics, instance, reason);
}

struct LoaderNotifications {
    LoaderNotifications() { libraryEntry(&moduleStatics, DllReason::processAttach, nullptr); }
    LoaderNotifications(const LoaderNotifications&) = delete;
    LoaderNotifications& operator=(const LoaderNotifications&) = delete;
    ~LoaderNotifications() { libraryEntry(&moduleStatics, DllReason::processDetach, nullptr); }
};

const LoaderNotifications loaderNotifications;

}  // namespace
}  // namespace trabeon
