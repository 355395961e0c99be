// The records that a project keeps of its connections, their types and approval types, and its connection settings.
// Older files lack them; new projects get them from these upgrades as well, since they run on every document.

#include "connections/StructuralConnectionApprovalType.h"
#include "connections/StructuralConnectionHandlerTracking.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionSettings.h"
#include "database/ADocument.h"
#include "database/upgrades/Upgrades.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

void addApprovalTypeTracking(ADocument& doc) {
    if (!doc.isFamilyOwned() && !doc.getAppInfo<StructuralConnectionApprovalTypeTracking>()) {
        if (auto* tracking = doc.getOrAddAppInfo<StructuralConnectionApprovalTypeTracking>()) {
            tracking->rebuild();
        }
    }
}

// A family holds no connections, so only projects keep track of them.
void addConnectionTracking(ADocument& doc) {
    if (!doc.isFamilyOwned()) {
        doc.getOrAddAppInfo<StructuralConnectionHandlerTracking>();
    }
}

void addTypeTracking(ADocument& doc) {
    if (!doc.isFamilyOwned() && !doc.getAppInfo<StructuralConnectionHandlerTypeTracking>()) {
        if (auto* tracking = doc.getOrAddAppInfo<StructuralConnectionHandlerTypeTracking>()) {
            tracking->rebuild();
        }
    }
}

/// The settings come only from their upgrade, which new projects run as well.
class StructuralConnectionSettingsUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        // A file written before the settings existed cannot hold them; one that was written with them keeps its own.
        if (doc.isFamilyOwned() || StructuralConnectionSettings::getStructuralConnectionSettings(doc)) {
            return DocumentUpgradeControl::done;
        }
        if (!StructuralConnectionSettings::createStructuralConnectionSettings(doc)) {
            dbgWarn("StructuralConnectionSettings not created");
        }
        return DocumentUpgradeControl::done;
    }
};

const NamedUpgrade kAddApprovalTypeTracking{{"addStructuralConnectionApprovalTypeTracker", ReleaseVersion{9},
                                             "A6A32426-A169-4D46-837F-1E86FA1A69AE", RunOn::allDocuments},
                                            onDocument(addApprovalTypeTracking)};
const NamedUpgrade kAddConnectionTracking{{"addStructuralConnectionHandlerTrackingUpgrader", ReleaseVersion{9},
                                           "1A763080-C7FE-45DF-9628-55FC2B784D5A", RunOn::allDocuments},
                                          onDocument(addConnectionTracking)};
const NamedUpgrade kAddTypeTracking{{"addStructuralConnectionHandlerTypeTrackingUpgrader", ReleaseVersion{9},
                                     "D664F7CF-FFB0-4F00-A543-A2E67A0875C2", RunOn::allDocuments},
                                    onDocument(addTypeTracking)};
const NamedUpgrade kStructuralConnectionSettingsUpgrade{
    {"StructuralConnectionSettings", ReleaseVersion{9}, "CA66040C-04BD-4055-B5A6-2434329C9ADD", RunOn::allDocuments},
    stage<StructuralConnectionSettingsUpgrader>()};

}  // namespace

}  // namespace trabeon
