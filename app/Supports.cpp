/*
 * Answers what supports a member and which warnings stand, and places loads. The support queries
 * start at requireSupportedModel, which turns an element's id into its analytical model or throws.
 * The warning queries read the document's posted warnings, and membersWarnedUnsupported filters
 * what warningsOf collects. Only placeLoad opens an edit.
 */
#include "app/Supports.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analysis/StructuralLoad.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/supports/MemberSupports.h"
#include "analytical/supports/SupportLookup.h"
#include "database/failures/PostedWarnings.h"
#include "foundation/Cloning.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

const AnalyticalModel& requireSupportedModel(const Project& project, ElementId memberId) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&project.get(memberId));
    if (!model) {
        throw ArgumentException("memberId", "The element has no analytical model.");
    }
    return *model;
}

}  // namespace

SupportInfos supportsOf(const Project& project, ElementId memberId) {
    SupportInfos copies;
    // A model without support data gives an empty list and no exception. The records are cloned,
    // so the caller's list does not change with the document's own.
    if (const auto* data = AnalyticalUtil::getAnalyticalSupportData(requireSupportedModel(project, memberId))) {
        for (const AnalyticalSupportInfo* info : data->getSupportInfos()) {
            copies.push_back(cloneObject(*info));
        }
    }
    return copies;
}

IdSet bestSupportersOf(const Project& project, ElementId memberId) {
    return getBestSupporters(project.document(), requireSupportedModel(project, memberId).getId());
}

bool isSupported(const Project& project, ElementId memberId) {
    const auto* data = AnalyticalUtil::getAnalyticalSupportData(requireSupportedModel(project, memberId));
    // Missing data counts as supported, since only a check can find that a member is not.
    return !data || data->isSupported();
}

AString dumpAnalyticalModel(const Project& project, ElementId memberId) {
    ADumpContext dc;
    requireSupportedModel(project, memberId).dump(dc);
    return dc.text();
}

Arr<StandingWarning> warningsOf(const Project& project) {
    Arr<StandingWarning> warnings;
    for (const PostedWarning* warning : PostedWarnings::of(project.document()).getAll()) {
        warnings.push_back({warning->getWarningType()});
        warning->elemsPosted(warnings.back().elements);
    }
    // Sorts by type and then by elements, the order in which StandingWarning declares them, so the
    // result does not depend on the order of posting.
    std::ranges::sort(warnings);
    return warnings;
}

IdSet membersWarnedUnsupported(const Project& project) {
    IdSet members;
    for (const StandingWarning& warning : warningsOf(project)) {
        if (warning.type == WarningType::mayNotBeSupported || warning.type == WarningType::supportCycle) {
            for (const ElementId id : warning.elements) {
                const auto* model = project.document().get<AnalyticalModel>(id);
                // A warning may name an analytical model or another element, and a model is
                // replaced by its member. If model 12 belongs to member 7, warnings on 12 and on 7
                // leave the single id 7.
                members.insert(model ? model->getElementId() : id);
            }
        }
    }
    return members;
}

Arr<FailureMessage> warningMessagesOf(const Project& project) {
    return PostedWarnings::of(project.document()).getMessages();
}

ElementId placeLoad(Project& project, ElementId categoryId) {
    return project.edit("Place load", [&] { return StructuralLoad::create(project.document(), categoryId).getId(); });
}

bool reactionsAreUpToDate(const Project& project) {
    return getReactionsAreUpToDate(project.document());
}

}  // namespace trabeon
