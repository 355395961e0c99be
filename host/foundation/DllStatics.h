// How a module's library tells the foundation that it has been loaded or is being unloaded. Each module keeps one
// statics record, named after the module, and its entry point hands that record over with every notification.
#pragma once

#include <string_view>

#include "foundation/Containers.h"

namespace brelm {

/// What the entry point is told, with the values of the platform's loader.
enum class DllReason { processDetach = 0, processAttach = 1, threadAttach = 2, threadDetach = 3 };

struct DllModuleStatics {
    /// The module's own; the foundation fills in the rest.
    const char* moduleName;

    /// The address at which the library was loaded; null while it is not.
    const void* instance = nullptr;
    /// The library's file.
    AString path;
    /// The threads that have been announced and have not yet gone.
    int threadCount = 0;
};

/// The statics records of the libraries that are loaded, by module name.
class DllStatics {
public:
    /// The foundation's side of a library's entry point: it files the record on attaching and drops it on detaching.
    /// Answers 1, as a loader expects of an entry that succeeded.
    static int DllMainFunc(DllModuleStatics& statics, const void* instance, DllReason reason);

    /// The record of a module whose library is loaded; null for any other.
    static const DllModuleStatics* findLoadedModule(std::string_view moduleName);
};

}  // namespace brelm
