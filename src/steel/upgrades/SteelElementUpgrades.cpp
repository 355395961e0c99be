// The upgrades of documents for the link to the steel fabrication model. One gives a project its links tracker. One
// takes out the data that older releases kept apart from steel connections and from the fabrication shapes of beams
// and columns, and posts again the warnings that were kept with the connections' data. The others tell the model that
// a document with an older state of its data is opening; what the model does then is its own affair.

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/FilteredElementCollector.h"
#include "database/failures/PostedWarning.h"
#include "database/ids/CategoryId.h"
#include "database/storage/SecondaryData.h"
#include "database/upgrades/Upgrades.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "steel/SteelElementsLinksTracker.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelSecondaryData.h"

namespace trabeon {
namespace {

const ResourceTable kSecondaryDataTexts{
    {"IDS_STRUCTURAL_COLUMNS", "Structural Columns"},
    {"IDS_STRUCTURAL_FRAMING", "Structural Framing"},
};

/// Posts the warnings that were kept with a connection's data on the connection, where their kind still exists.
class StructuralConnectionQuilletWarningsUpgradeSupport : public QuilletWarningsUpgradeSupport {
public:
    using QuilletWarningsUpgradeSupport::QuilletWarningsUpgradeSupport;

    void onWarning_(const QUILLET_PostedWarning& warning) override {
        const auto* posted = dynamic_cast<const QUILLET_StdPostedWarning*>(&warning);
        if (!posted) {
            dbgWarn("QUILLET_StdPostedWarning type was expected");
            return;
        }
        if (!FailureDefinition::find(posted->getFailureDefinitionId())) {
            return;
        }
        BasicWarning{getSecDataId().getElementId(), posted->getFailureDefinitionId()}.updateWarning(getDocument(),
                                                                                                    true);
    }
};

QUILLET_SecondaryDataId connectionDataId(ADocument& doc, const StructuralConnectionHandler& connection) {
    return {RequestToken("SteelConnectionsSecondaryData"), connection.getId(), GUIDvalue(), doc,
            connection.buildSecondaryDataDescription()};
}

QUILLET_SecondaryDataId fabricationShapeId(ADocument& doc, const FamilyInstance& instance) {
    const AString category =
        loadString(instance.getCategoryId() == CategoryId::structuralColumns ? "IDS_STRUCTURAL_COLUMNS"
                                                                             : "IDS_STRUCTURAL_FRAMING");
    return {RequestToken("FabricationShapeSecondaryData"),
            instance.getId(),
            GUIDvalue(),
            doc,
            {category, instance.getName(), category, "FabricationShapeSecondaryData"}};
}

class DeleteStructuralConnectionQuilletDataUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        if (doc.isFamilyOwned()) {
            return DocumentUpgradeControl::done;
        }
        QUILLET_SecondaryDataStorage* storage = doc.getSecondaryData_();
        if (!storage) {
            return DocumentUpgradeControl::done;
        }
        for (const ElementId id : FilteredElementCollector(doc).ofClass<StructuralConnectionHandler>().toElementIds()) {
            const auto* connection = doc.get<StructuralConnectionHandler>(id);
            if (!connection) {
                dbgWarn("No connection handler");
                continue;
            }
            const QUILLET_SecondaryDataId dataId = connectionDataId(doc, *connection);
            const Owner<QuilletWarningsUpgradeSupport> support =
                std::make_unique<StructuralConnectionQuilletWarningsUpgradeSupport>(dataId, doc);
            storage->cleanupUnusedSecondaryData_(dataId, support);
        }
        for (const ElementId id : FilteredElementCollector(doc)
                                      .ofCategoryIds({CategoryId::structuralFraming, CategoryId::structuralColumns})
                                      .toElementIds()) {
            if (const auto* instance = doc.get<FamilyInstance>(id)) {
                storage->cleanupUnusedSecondaryData_(fabricationShapeId(doc, *instance), nullptr);
            }
        }
        return DocumentUpgradeControl::done;
    }
};

/// Tells the model of the upgrade of the given GUID.
template <const char* Guid>
class SteelModelUpdateUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        if (doc.isFamilyOwned()) {
            return DocumentUpgradeControl::done;
        }
        if (ISteelModelCallback* callback = steelModelCallback()) {
            callback->requestSteelModelUpdateOnUpgrader(doc, GUIDvalue(Guid));
        }
        return DocumentUpgradeControl::done;
    }
};

constexpr char kHoleBodiesGuid[] = "02EB4DCA-B394-4286-A993-49EA41587136";
constexpr char kPlateCenterlineReferencesGuid[] = "84D4BD40-9958-4BEB-B9AF-DA8AA9340820";
constexpr char kConnectionsWithUserDefinedPointsGuid[] = "2EE875A7-0527-45B4-823F-E9E986EA289D";

/// The links tracker is made by an upgrade, which new projects get too.
class AddSteelElementsTrackingUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        if (!doc.isFamilyOwned() && AppInfo::isAppInfoTypeAccessible(doc, SteelElementsLinksTracker::kInfoType) &&
            !doc.getAppInfo<SteelElementsLinksTracker>()) {
            doc.addAppInfo(std::make_unique<SteelElementsLinksTracker>());
        }
        return DocumentUpgradeControl::done;
    }
};

using HoleBodiesGeometryGenerationHistoryUpgrader = SteelModelUpdateUpgrader<kHoleBodiesGuid>;
using PlateCenterlineReferencesGeometryGenerationHistoryUpgrader =
    SteelModelUpdateUpgrader<kPlateCenterlineReferencesGuid>;
using StructuralConnectionsWithUserDefinedPointsUpgrader =
    SteelModelUpdateUpgrader<kConnectionsWithUserDefinedPointsGuid>;

const NamedUpgrade kDeleteStructuralConnectionQuilletData{
    {"DeleteStructuralConnectionQuilletData", ReleaseVersion{10}, "1B9255BE-CBB6-4871-B628-BFD06155D00B"},
    stage<DeleteStructuralConnectionQuilletDataUpgrader>()};
const NamedUpgrade kHoleBodiesGeometryGenerationHistory{
    {"HoleBodiesGeometryGenerationHistory", ReleaseVersion{12}, kHoleBodiesGuid},
    stage<HoleBodiesGeometryGenerationHistoryUpgrader>()};
const NamedUpgrade kPlateCenterlineReferencesGeometryGenerationHistory{
    {"PlateCenterlineReferencesGeometryGenerationHistory", ReleaseVersion{13}, kPlateCenterlineReferencesGuid},
    stage<PlateCenterlineReferencesGeometryGenerationHistoryUpgrader>()};
const NamedUpgrade kStructuralConnectionsWithUserDefinedPoints{
    {"StructuralConnectionsWithUserDefinedPoints", ReleaseVersion{15}, kConnectionsWithUserDefinedPointsGuid},
    stage<StructuralConnectionsWithUserDefinedPointsUpgrader>()};
const NamedUpgrade kAddSteelElementsTracking{
    {"AddSteelElementsTracking", ReleaseVersion{10}, "8EC82617-D655-47D5-9708-4E52CCDBFD3F", RunOn::allDocuments},
    stage<AddSteelElementsTrackingUpgrader>()};

}  // namespace
}  // namespace trabeon
