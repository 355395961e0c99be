// The last stage: holds each queued analytical model against its member and against the members that it is joined to,
// and posts or withdraws the warnings.

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/checks/ConsistencyChecks.h"
#include "analytical/checks/ElementIntersection.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/StructuralJoins.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

void updateDiscrepancyWarning(ADocument& doc, const Element& element) {
    if (const std::optional<bool> strays = AnalyticalUtil::checkAnalyticalPhysicalDiscrepancy(element)) {
        AnalyticalModelWarning(element.getId(), WarningType::analyticalDiscrepancy).updateWarning(doc, *strays);
    }
}

/// Joins are between members, and the warnings name their models.
void updateGapWarnings(ADocument& doc, const AnalyticalModel& model) {
    const Element* member = model.getMember();
    if (!member) {
        return;
    }
    for (const ElementId joinedId : AnalyticalUtil::getJoinedElements(model)) {
        const Element* joined = doc.getElement(joinedId);
        const AnalyticalModel* joinedModel = AnalyticalModel::getAnalyticalModelFromElement(joined);
        if (!joinedModel) {
            continue;
        }
        if (const std::optional<bool> meet = AnalyticalUtil::checkAnalyticalIntersection(*member, *joined)) {
            AnalyticalGapWarning(model.getId(), joinedModel->getId()).updateWarning(doc, !*meet);
        }
    }
}

}  // namespace

Err AnalyticalSupportTracker::processElemIdsForConsistencyUpdate(const AnalyticalSetTracker* setTracker) {
    if (!setTracker) {
        return Err::BadArguments;
    }
    const SharedIdSet members = setTracker->getElemIdsForConsistencyUpdate();
    if (members.empty()) {
        return Err::NothingToDo;
    }
    ADocument& doc = getDocument();
    const auto options = AnalyticalTrackUtil::getConsistencyCheckOptions(doc);
    const StructuralSettings* settings = StructuralSettings::getStructuralSettings(doc);
    const bool checksAssets = settings && settings->getCheckAnalyticalModelAsset() && !doc.isLoading();

    if (options.instability) {
        AnalyticalModelWarning(setTracker->getId(), WarningType::modelInstability)
            .updateWarning(doc, setTracker->isGloballyUnstable());
    }
    for (const ElementId id : members) {
        const Element* element = doc.getElement(id);
        if (!element) {
            continue;
        }
        const auto* model = classCast<const AnalyticalModel*>(element);
        if (options.discrepancy) {
            updateDiscrepancyWarning(doc, *element);
        }
        if (options.gap && model) {
            updateGapWarnings(doc, *model);
        }
        if (options.instability && model) {
            AnalyticalModelWarning(id, WarningType::memberInstability).updateWarning(doc, model->isLocallyUnstable());
        }
        if (checksAssets) {
            AnalyticalModelWarning(id, WarningType::invalidStructuralMaterialAsset)
                .updateWarning(doc, model && !model->isValidStructuralMaterialAsset());
        }
    }
    return Err::Ok;
}

}  // namespace trabeon
