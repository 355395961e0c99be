/*
 * Looks up the support records that the tracker keeps, and narrows them to supporters that share a
 * phase with the supported element. Lookups by element accept a member or its model, because
 * `findSupportKey` turns either into the tracker's key. The phase filters build new lists of
 * copies and leave the given records alone.
 */
#include "analytical/supports/SupportLookup.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "essentials/datums/Phases.h"

namespace trabeon::AnalyticalUtil {
namespace {

const AnalyticalSupportData* findTrackedData(const ADocument& doc, ElementId id) {
    const AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    return tracker ? tracker->getAnalyticalSupportData(id) : nullptr;
}

/// The id under which the tracker holds the element, or would; the invalid id for a member without a model.
ElementId findSupportKey(const Element& element) {
    // The element's own id is tried first, which settles the matter for a tracked model. A member
    // has no record under its own id and goes on to that of its model.
    if (findTrackedData(element.getDocument(), element.getId())) {
        return element.getId();
    }
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    return model ? model->getId() : kInvalidId;
}

}  // namespace

const AnalyticalSupportData* getAnalyticalSupportData(const Element& element) {
    return findTrackedData(element.getDocument(), findSupportKey(element));
}

AnalyticalSupportData* getAnalyticalSupportDataFW(Element& element) {
    AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(element.getDocument());
    return tracker ? tracker->getAnalyticalSupportDataFW(findSupportKey(element)) : nullptr;
}

namespace {

SupportInfos filterByPhase(const ADocument& doc, ElementId id, const auto& infos) {
    const Element* element = doc.getElement(id);
    // With the supported element gone there is nothing to compare phases with, so no record is
    // kept.
    if (!element) {
        return {};
    }
    const AllProjectPhases* phases = AllProjectPhases::getAllProjectPhasesElement(doc);
    SupportInfos standing;
    for (const auto& info : infos) {
        const Element* supporter = info ? doc.getElement(info->getSupportingElement()) : nullptr;
        // Drops empty records, and those whose supporter is deleted or does not coexist with the
        // element. The caller owns the copies.
        if (Owner<AnalyticalSupportInfo> copy =
                supporter && elemsCoexist(phases, *element, *supporter) ? info->copy() : nullptr) {
            standing.push_back(std::move(copy));
        }
    }
    return standing;
}

}  // namespace

SupportInfos analyticalFilterSupportsByPhase(const ADocument& doc, ElementId id, const SupportInfos& infos) {
    return filterByPhase(doc, id, infos);
}

SupportInfos analyticalGetPhaseFilteredSupports(const ADocument& doc, ElementId id) {
    // The id is used as it stands, without `findSupportKey`, so it must be the one that the
    // tracker holds.
    const AnalyticalSupportData* data = findTrackedData(doc, id);
    return data ? filterByPhase(doc, id, data->getSupportInfos()) : SupportInfos{};
}

bool analyticalPhasesOverlap(ElementId createdPhaseId, ElementId demolishedPhaseId, const Element& other,
                             const AllProjectPhases* phases) {
    phases = phases ? phases : AllProjectPhases::getAllProjectPhasesElement(other.getDocument());
    // Without phases to compare, the answer is no overlap.
    if (!phases) {
        return false;
    }
    const auto isGoneBefore = [phases](ElementId demolishedId, ElementId createdId) {
        const int demolished = phases->getPhaseIndex(demolishedId);
        // Demolished in phase 1 and created in phase 2 gives 1 < 2, gone before. Both in phase 1
        // gives 1 < 1, so they still overlap. A negative demolition index counts as never
        // demolished; without that test, -1 would come before every phase.
        return demolished >= 0 && demolished < phases->getPhaseIndex(createdId);
    };
    // Tested both ways round, since either element may be the earlier one.
    return !isGoneBefore(other.getDemolishedPhaseId(), createdPhaseId) &&
           !isGoneBefore(demolishedPhaseId, other.getCreatedPhaseId());
}

bool analyticalPhasesOverlap(const Element& first, const Element& second, const AllProjectPhases* phases) {
    return analyticalPhasesOverlap(first.getCreatedPhaseId(), first.getDemolishedPhaseId(), second, phases);
}

}  // namespace trabeon::AnalyticalUtil
