/*
 * Decides which elements the analytical trackers follow, finds the cells that hold their
 * analytical data, and turns settings into plain option structs. Nothing is stored here: state
 * lives in the document's trackers and settings or in application-wide options. Two functions walk
 * the autofix tracker's map. One rebuilds rigid links on the models at once, while the other only
 * queues ids in the set tracker and flags the autofix tracker, leaving the work to the stages that
 * read those lists. Trackers, settings and elements may be absent, so lookups are tested before
 * use and lead to an empty, null or false result or to no action.
 */
#include "analytical/tracking/AnalyticalTrackUtil.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/checks/ElementFilters.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ids/CategoryId.h"
#include "database/records/ElemSetTracking.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Options.h"
#include "geometry/curves/GCurve.h"
#include "settings/StructuralSettings.h"

namespace trabeon::AnalyticalTrackUtil {

bool isPlacedInProject(const Element& element) {
    return !element.isTransient() && !element.isDummy() && !element.isUnplaced() && !element.getFamilyId().isValid();
}

bool isTrackedDesignOption(const Element& element) {
    const ADocument& doc = element.getDocument();
    if (isMainModelOrPrimaryOption(doc, element.getDesignOptionId())) {
        return true;
    }
    // Only an analytical model gets this second chance, and it is looked up by its own id. A
    // physical member in a secondary option gives false, as does any element there when the
    // document has no octree tracker.
    const AnalyticalOctreeTracker* octree = getAnalyticalOctreeTracker(doc);
    return dynamic_cast<const AnalyticalModel*>(&element) && octree && octree->isElementInOctree(element.getId());
}

const AnalyticalCell* getAnalyticalCell(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    if (!element || element->isDummy() || element->isTransient() || element->getFamilyId().isValid()) {
        return nullptr;
    }
    // A cell found for the element itself wins; the member is asked only when there is none.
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
            // Taking just end 1 lists each corner of a closed loop once: four curves round a
            // rectangle give four points. An open chain lacks its starting point, so a single line
            // gives one point.
            points.push_back(curve->getEnd(1));
        }
    }
    return points;
}

IdSet getPrefilteredElemSetTrackingIds(const ADocument& doc) {
    const auto* tracking = dynamic_cast<const ElemSetTracking*>(doc.getAppInfo(AppInfoType::structuralElemSetTracking));
    return tracking ? AnalyticalUtil::prefilterElementIdsForTracking(doc, tracking->getElemSet().toSet()) : IdSet{};
}

void updateGeneratedAnalyticalLinks(ADocument& doc) {
    const AnalyticalAutofixTracker* tracker = getAnalyticalAutofixTracker(doc);
    if (!tracker || tracker->getAutofixMap().empty()) {
        return;
    }
    // The ids are sorted in a first pass because each beam needs the complete set of columns,
    // wherever these stand in the map. An id without an element gets the invalid category and
    // lands in neither set.
    IdSet beams;
    IdSet columns;
    for (const auto& [id, data] : tracker->getAutofixMap()) {
        const Element* element = doc.getElement(id);
        const ElementId category = element ? element->getCategoryId() : kInvalidId;
        if (category == CategoryId::analyticalBeams) {
            beams.insert(id);
        } else if (category == CategoryId::analyticalColumns) {
            columns.insert(id);
        }
    }
    for (const ElementId id : beams) {
        if (auto* model = doc.get<AnalyticalModel>(id)) {
            model->updateRigidLinks(columns);
        }
    }
}

void onAutofixToleranceChanged(ADocument& doc, bool horizontal) {
    AnalyticalSetTracker* sets = getAnalyticalSetTracker(doc);
    AnalyticalAutofixTracker* tracker = getAnalyticalAutofixTracker(doc);
    if (!sets || !tracker || tracker->getAutofixMap().empty()) {
        return;
    }
    IdSet collected;
    for (const auto& [id, data] : tracker->getAutofixMap()) {
        if (!id.isValid()) {
            continue;
        }
        const Element* element = doc.getElement(id);
        // With the new projection parameters only an analytical model's own cell counts. Otherwise
        // getAnalyticalCell may fall back to the cell of the model's member.
        const AnalyticalCell* cell =
            AnalyticalModel::useNewProjectionParameters()
                ? (dynamic_cast<const AnalyticalModel*>(element) ? AnalyticalCell::getCell(element) : nullptr)
                : getAnalyticalCell(doc, id);
        if (cell) {
            if (cell->isAutofixEnabled(horizontal)) {
                collected.insert(id);
            }
            // A cell settles the matter even when its autofix is off, so such an element is never
            // tried as a slab edge below.
            continue;
        }
        // Sketch curves are considered for the plan direction only; for height the null curve
        // makes the edge null too.
        const auto* curve = horizontal ? dynamic_cast<const CurveElem*>(element) : nullptr;
        const auto* edge = curve ? dynamic_cast<const SlopeOffsetCurveData*>(curve->getUserData()) : nullptr;
        if (edge && !edge->isAutodetectDisabled()) {
            collected.insert(id);
        }
    }
    if (!collected.empty()) {
        // Both lists get the same ids, so the octree update handles these elements as well as
        // autofix. The redo flag is set even if the ids were already queued, but stays untouched
        // when nothing was collected.
        sets->addElementsToAutofixElements(collected);
        sets->addElementsToElemIdsForOctreeUpdate(collected);
        tracker->setRedoCompletely(true);
    }
}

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
    // Some names differ from their settings: gap follows the support distance check, and
    // analyticalModelDistance the adjustment check.
    return {.discrepancy = settings->getAnalyticalModelCheckDiscrepancy(),
            .gap = settings->getAnalyticalModelCheckSupportDistance(),
            .beamSlab = settings->getAnalyticalModelCheckBeamSlabDistance(),
            .instability = settings->getAnalyticalModelCheckInstability(),
            .analyticalModelDistance = settings->getAnalyticalModelCheckAdjustment()};
}

}  // namespace trabeon::AnalyticalTrackUtil
