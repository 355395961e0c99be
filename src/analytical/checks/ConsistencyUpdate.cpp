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

/// The gap warnings of one run, member by member in ascending order. A pair of joined members that are both queued is
/// tested from each side, and the later side's answer stands; the two may differ (see
/// `checkAnalyticalIntersectionBothWays`). The earlier side works the later side's test out
/// along with its own, reading the models once, and a warning is updated only where its pair's answer differs from what
/// the run last set for it, since updating it alike again changes nothing. So the same warnings are posted and
/// withdrawn in the same order as when each side tests and updates on its own.
class GapWarnings {
public:
    GapWarnings(ADocument& doc, const SharedIdSet& queued) : m_doc(doc), m_queued(queued) {}

    /// Joins are between members, and the warnings name their models.
    void update(const AnalyticalModel& model) {
        const Element* member = model.getMember();
        if (!member) {
            return;
        }
        for (const ElementId joinedId : AnalyticalUtil::getJoinedElements(model)) {
            const Element* joined = m_doc.getElement(joinedId);
            const AnalyticalModel* joinedModel = AnalyticalModel::getAnalyticalModelFromElement(joined);
            if (!joinedModel) {
                continue;
            }
            const bool bothQueued = m_queued.contains(joinedModel->getId());
            if (const std::optional<bool> meet = test(*member, *joined, model, *joinedModel, bothQueued)) {
                updateWarning(model.getId(), joinedModel->getId(), !*meet, bothQueued);
            }
        }
    }

private:
    using Pair = std::pair<ElementId, ElementId>;

    std::optional<bool> test(const Element& member, const Element& joined, const AnalyticalModel& model,
                             const AnalyticalModel& joinedModel, bool bothQueued) {
        if (const auto ahead = m_testedAhead.find({member.getId(), joined.getId()}); ahead != m_testedAhead.end()) {
            const std::optional<bool> meet = ahead->second;
            m_testedAhead.erase(ahead);
            return meet;
        }
        // The joined model's turn is still to come, and will test the joined member against this one.
        if (bothQueued && model.getId() < joinedModel.getId() && joinedModel.getMember() == &joined) {
            const AnalyticalUtil::MeetingBothWays meet =
                AnalyticalUtil::checkAnalyticalIntersectionBothWays(member, joined);
            m_testedAhead.emplace(Pair{joined.getId(), member.getId()}, meet.ba);
            return meet.ab;
        }
        return AnalyticalUtil::checkAnalyticalIntersection(member, joined);
    }

    void updateWarning(ElementId modelId, ElementId joinedModelId, bool present, bool bothQueued) {
        if (bothQueued) {
            const auto [standing, first] = m_standing.try_emplace(std::minmax(modelId, joinedModelId), present);
            if (!first && standing->second == present) {
                return;
            }
            standing->second = present;
        }
        AnalyticalGapWarning(modelId, joinedModelId).updateWarning(m_doc, present);
    }

    ADocument& m_doc;
    const SharedIdSet& m_queued;
    /// The answers that a later side's test will give, by its member and the joined element.
    Map<Pair, std::optional<bool>> m_testedAhead;
    /// Whether the warning of a pair of queued models stands as this run last set it, by the lower id and the higher.
    Map<Pair, bool> m_standing;
};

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

    GapWarnings gaps(doc, members);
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
            gaps.update(*model);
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
