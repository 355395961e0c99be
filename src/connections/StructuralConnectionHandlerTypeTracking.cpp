#include "connections/StructuralConnectionHandlerTypeTracking.h"

#include "connections/StructuralConnectionHandlerType.h"
#include "database/ADocument.h"
#include "database/upgrades/Upgrades.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

const PersistentClass<StructuralConnectionHandlerTypeTracking, ElemSetTracking>
    StructuralConnectionHandlerTypeTracking::kClass{"StructuralConnectionHandlerTypeTracking"};

namespace {

void addTypeTracking(ADocument& doc) {
    if (!doc.isFamilyOwned() && !doc.getAppInfo<StructuralConnectionHandlerTypeTracking>()) {
        if (auto* tracking = doc.getOrAddAppInfo<StructuralConnectionHandlerTypeTracking>()) {
            tracking->rebuild();
        }
    }
}

const NamedUpgrade kAddTypeTracking{{"addStructuralConnectionHandlerTypeTrackingUpgrader", ReleaseVersion{9},
                                     "D664F7CF-FFB0-4F00-A543-A2E67A0875C2", RunOn::allDocuments},
                                    onDocument(addTypeTracking)};

}  // namespace

StructuralConnectionHandlerType* StructuralConnectionHandlerTypeTracking::addConnectionHandlerType(
    ADocument& doc, Owner<StructuralConnectionHandlerType> type) {
    if (type->getConnectionGuid().isValid()) {
        if (!doc.getAppInfo<StructuralConnectionHandlerTypeTracking>()) {
            dbgWarn("No element tracking");
            return nullptr;
        }
        // Not yet available: the registered connection-types provider, whose description of the GUID a detailed type
        // is kept with. Without it no detailed type can be described.
        return nullptr;
    }
    return &doc.addElement(std::move(type));
}

bool StructuralConnectionHandlerTypeTracking::isInSet(ElementId id) const {
    const auto* type = getDocument().get<StructuralConnectionHandlerType>(id);
    return type && !type->isInUserInaccessibleFamily();
}

}  // namespace trabeon
