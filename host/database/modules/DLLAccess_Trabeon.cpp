/*
 * Lets the structural module's object announce itself on construction and withdraw on destruction;
 * lookups between the two succeed.
 */
#include "database/modules/DLLAccess_Trabeon.h"

#include "foundation/Exceptions.h"

namespace brelm {
namespace {

// Null from constant initialization, so no later dynamic initializer can overwrite a pointer
// already registered.
constinit DLLAccess_Trabeon* loadedTrabeon = nullptr;

}  // namespace

DLLAccess_Trabeon::DLLAccess_Trabeon() {
    loadedTrabeon = this;
}

DLLAccess_Trabeon::~DLLAccess_Trabeon() {
    loadedTrabeon = nullptr;
}

DLLAccess_Trabeon& DLLAccess_Trabeon::getInstance() {
    if (!loadedTrabeon) {
        throw InvalidOperationException("The structural module is not loaded.");
    }
    return *loadedTrabeon;
}

bool DLLAccess_Trabeon::isLoaded() {
    return loadedTrabeon != nullptr;
}

}  // namespace brelm
