#include "foundation/DllStatics.h"

#include <dlfcn.h>

#include <algorithm>

#include "foundation/Diagnostics.h"

namespace brelm {
namespace {

/// Never destroyed: libraries detach while the program's statics are being torn down.
Arr<DllModuleStatics*>& loadedModules() {
    static auto& modules = *new Arr<DllModuleStatics*>;
    return modules;
}

AString fileOfAddress(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : "";
}

const void* baseOfAddress(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : address;
}

}  // namespace

int DllStatics::DllMainFunc(DllModuleStatics& statics, const void* instance, DllReason reason) {
    Arr<DllModuleStatics*>& modules = loadedModules();
    switch (reason) {
        case DllReason::processAttach:
            if (std::ranges::find(modules, &statics) != modules.end()) {
                dbgWarn(formatString("The module %s was attached twice.", statics.moduleName));
                break;
            }
            statics.instance = baseOfAddress(instance);
            statics.path = fileOfAddress(instance);
            modules.push_back(&statics);
            break;
        case DllReason::processDetach:
            std::erase(modules, &statics);
            statics.instance = nullptr;
            statics.threadCount = 0;
            break;
        case DllReason::threadAttach: ++statics.threadCount; break;
        case DllReason::threadDetach: statics.threadCount = std::max(statics.threadCount - 1, 0); break;
    }
    return 1;
}

const DllModuleStatics* DllStatics::findLoadedModule(std::string_view moduleName) {
    for (const DllModuleStatics* statics : loadedModules()) {
        if (statics->moduleName == moduleName) {
            return statics;
        }
    }
    return nullptr;
}

}  // namespace brelm
