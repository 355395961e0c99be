/*
 * Registers the analysis layer's object through its base constructor and destructor, and hands it
 * out by a non-owning pointer.
 */
#include "database/modules/DLLAccess_LoadwiseDB.h"

#include "foundation/Exceptions.h"

namespace brelm {
namespace {

constinit DLLAccess_LoadwiseDB* loadedAnalysisLayer = nullptr;

}  // namespace

DLLAccess_LoadwiseDB::DLLAccess_LoadwiseDB() {
    // Set before the derived constructor's body runs, so pure virtual operations cannot be called
    // yet.
    loadedAnalysisLayer = this;
}

DLLAccess_LoadwiseDB::~DLLAccess_LoadwiseDB() {
    loadedAnalysisLayer = nullptr;
}

DLLAccess_LoadwiseDB& DLLAccess_LoadwiseDB::getInstance() {
    if (!loadedAnalysisLayer) {
        throw InvalidOperationException("The analysis layer is not loaded.");
    }
    return *loadedAnalysisLayer;
}

bool DLLAccess_LoadwiseDB::isLoaded() {
    return loadedAnalysisLayer != nullptr;
}

}  // namespace brelm
