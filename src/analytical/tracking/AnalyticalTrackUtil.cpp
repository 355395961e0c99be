#include "analytical/tracking/AnalyticalTrackUtil.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/checks/ElementFilters.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ids/CategoryId.h"
#include "database/records/ElemSetTracking.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Options.h"
#include "geometry/curves/GCurve.h"
#include "settings/StructuralSettings.h"

namespace trabeon::AnalyticalTrackUtil {

bool isPlacedInProject(const Element& element) {
    return !element.isTransient() && !element.isDummy() && !element.isUnplaced() && !element.getFamilyId().isValid();
}

const AnalyticalCell* getAnalyticalCell(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    if (!element || element->isDummy() || element->isTransient() || element->getFamilyId().isValid()) {
        return nullptr;
    }
    if (const AnalyticalCell* cell = AnalyticalCell::getCell(element)) {
        return cell;
    }
    const auto* model = dynamic_cast<const AnalyticalModel*>(element);
    const Element* member = model ? model->getMember() : nullptr;
    return member ? member->getCell<AnalyticalCell>() : nullptr;
}

Arr<XYZ> getAnalyticalCurveEndPoints(const Element& element) {
    Arr<XYZ> points;
    if (const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element)) {
        for (const GCurve* curve : model->getCurves()) {
            points.push_back(curve->getEnd(1));
        }
    }
    return points;
}

IdSet getPrefilteredElemSetTrackingIds(const ADocument& doc) {
    const auto* tracking = dynamic_cast<const ElemSetTracking*>(doc.getAppInfo(AppInfoType::structuralElemSetTracking));
    return tracking ? AnalyticalUtil::prefilterElementIdsForTracking(doc, tracking->getElemSet().toSet()) : IdSet{};
}

// Not yet available: the autofix tracker
void updateGeneratedAnalyticalLinks(ADocument&) {}

// Not yet available: the autofix tracker
void onAutofixToleranceChanged(ADocument&, bool) {}

bool isAnalyticalSupportUpdateEnabled() {
    return ManageProductDisciplines::structuralEnabled() && !Options::getDontUpdateAnalyticalSupportInfo();
}

AutoCheckOptions getAutoSupportAndConsistencyOptions(const ADocument& doc) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    if (!settings) {
        return {};
    }
    return {.support = settings->getAnalyticalModelAutoCheckMemberSupports(),
            .consistency = settings->getAnalyticalModelAutoCheckConsistency()};
}

ConsistencyCheckOptions getConsistencyCheckOptions(const ADocument& doc) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    if (!settings) {
        return {};
    }
    return {.discrepancy = settings->getAnalyticalModelCheckDiscrepancy(),
            .gap = settings->getAnalyticalModelCheckSupportDistance(),
            .beamSlab = settings->getAnalyticalModelCheckBeamSlabDistance(),
            .instability = settings->getAnalyticalModelCheckInstability(),
            .analyticalModelDistance = settings->getAnalyticalModelCheckAdjustment()};
}

}  // namespace trabeon::AnalyticalTrackUtil
