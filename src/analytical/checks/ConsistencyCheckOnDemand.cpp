// The consistency check that the user asks for: every enabled check over all analytical models, in one run.

#include <algorithm>
#include <array>

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/checks/ConsistencyChecks.h"
#include "analytical/checks/ElementIntersection.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "database/failures/PostedWarnings.h"
#include "database/ids/CategoryId.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "module/TrabeonFailures.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

constexpr const char* kConsistencyCaption = "String_Structural_CheckingAnalyticalConsistency";
const ResourceTable kConsistencyTexts{{kConsistencyCaption, "Checking the consistency of the analytical model"}};

/// The warnings of supports are the other check's.
constexpr std::array kConsistencyWarningTypes{
    WarningType::analyticalDiscrepancy, WarningType::memberInstability, WarningType::modelInstability,
    WarningType::analyticalBeamSlab,    WarningType::analyticalGap,     WarningType::invalidStructuralMaterialAsset};

// An upper bound for the steps, with one pass over the models for each enabled option and one to
// spare, plus a single step for the instability of the whole structure. With 10 ids and just
// instability and gaps enabled, it is 3 * 10 + 1 = 31. Checks that visit fewer models stop short
// of it.
int getProgressRange(const AnalyticalTrackUtil::ConsistencyCheckOptions& options, int count) {
    const int passes = 1 + options.instability + options.beamSlab + options.gap + options.analyticalModelDistance +
                       options.discrepancy;
    return passes * count + options.instability;
}

/// Each check answers false as soon as the user cancels.
class ConsistencyRun {
public:
    // The initializers build on one another: m_options needs m_doc, and the range of m_progress
    // needs m_options. Members are initialized in the order of their declaration, so that order
    // must be kept.
    ConsistencyRun(AnalyticalSupportTracker& tracker, const StructuralSettings& settings, const IdSet& ids)
        : m_tracker(tracker),
          m_doc(tracker.getDocument()),
          m_settings(settings),
          m_options(AnalyticalTrackUtil::getConsistencyCheckOptions(m_doc)),
          m_tolerance(settings.getAnalyticalModelDiscrepancyTolerance()),
          m_progress(loadString(kConsistencyCaption), 0, getProgressRange(m_options, static_cast<int>(ids.size()))) {
        for (const ElementId id : ids) {
            // Ids without a model, or whose model has no physical member, are left out here, so
            // the checks never see them.
            if (const auto* model = m_doc.get<AnalyticalModel>(id); model && model->getMember()) {
                m_models.emplace_hint(m_models.end(), id, model);
            }
        }
    }

    bool run() {
        // A cancellation at this point leaves the warnings of the last run in place, because they
        // are withdrawn after it.
        if (failed(m_progress.SetPos(0))) {
            return false;
        }
        withdrawWarnings();
        // A disabled check counts as passed, and the first one that answers false stops the rest.
        // Warnings reported before a cancellation stay posted.
        return (!m_options.instability || checkGlobalInstability()) &&
               (!m_options.discrepancy || checkDiscrepancies()) && (!m_options.gap || checkGaps()) &&
               (!m_options.instability || checkLocalInstability()) && (!m_options.beamSlab || checkBeamsInSlabs()) &&
               (!m_settings.getCheckAnalyticalModelAsset() || checkAssets());
    }

private:
    bool advance() { return succeeded(m_progress.SetPos(++m_position)); }

    // Posts the warning and counts it under its type. The count is what the journal gets, so a
    // finding posted without this method does not show up there.
    void report(const PostedWarning& warning) {
        warning.updateWarning(m_doc, true);
        m_tracker.incrementWarningCount(warning.getWarningType());
    }

    // Null for an id that the constructor left out, which can happen with joined elements and
    // neighbors.
    const AnalyticalModel* findModel(ElementId id) const {
        const auto found = m_models.find(id);
        return found != m_models.end() ? found->second : nullptr;
    }

    IdSet getIdsOf(std::initializer_list<ElementId> categories) const {
        IdSet ids;
        for (const auto& [id, model] : m_models) {
            if (std::ranges::count(categories, model->getCategoryId()) > 0) {
                ids.insert(ids.end(), id);
            }
        }
        return ids;
    }

    void withdrawWarnings() {
        if (auto* warnings = m_doc.getAppInfo<PostedWarnings>()) {
            // Goes through types whose check is now off as well, so that switching a check off
            // clears its old warnings at the next run.
            for (const WarningType type : kConsistencyWarningTypes) {
                warnings->clear(type);
            }
        }
    }

    bool checkGlobalInstability() {
        const AnalyticalSetTracker* lists = AnalyticalTrackUtil::getAnalyticalSetTracker(m_doc);
        if (lists && lists->isGloballyUnstable()) {
            // There is no single model to blame, so the warning carries the id of the set tracker.
            report(AnalyticalModelWarning(lists->getId(), WarningType::modelInstability));
        }
        return !lists || advance();
    }

    bool checkDiscrepancies() {
        for (const auto& [id, model] : m_models) {
            if (model->checkAnalyticalPhysicalDiscrepancy(m_tolerance)) {
                report(AnalyticalModelWarning(id, WarningType::analyticalDiscrepancy));
            }
            if (!advance()) {
                return false;
            }
        }
        return true;
    }

    bool checkGaps() {
        // A join can turn up from both of its ends. For models 3 and 8, the visit to 3 stores (3,
        // 8); the visit to 8 sorts to the same pair, the insertion fails, and the geometry is not
        // tested or reported a second time.
        Set<std::pair<ElementId, ElementId>> tested;
        for (const auto& [id, model] : m_models) {
            for (const ElementId joinedId : model->getStructuralJoinedElems()) {
                const AnalyticalModel* joined = findModel(joinedId);
                if (joined && tested.insert(std::minmax(id, joinedId)).second &&
                    !AnalyticalUtil::checkAnalyticalIntersection(*model, *joined, m_tolerance)) {
                    report(AnalyticalGapWarning(id, joinedId));
                }
            }
            if (!advance()) {
                return false;
            }
        }
        return true;
    }

    bool checkLocalInstability() {
        for (const ElementId id :
             getIdsOf({CategoryId::analyticalBeams, CategoryId::analyticalBraces, CategoryId::analyticalColumns})) {
            // The ids come from m_models itself, so the lookup cannot give null.
            if (findModel(id)->isLocallyUnstable()) {
                report(AnalyticalModelWarning(id, WarningType::memberInstability));
            }
            if (!advance()) {
                return false;
            }
        }
        return true;
    }

    bool checkBeamsInSlabs() {
        // Twice the vertical autofix tolerance, so a setting of 0.5 gives a little over 1. The
        // added kEpsilon keeps the search distance above zero when the setting is 0.
        const AnalyticalOctreeNeighborOptions options{.m_tolerance = 2 * m_settings.getToleranceAutofixZ() + kEpsilon,
                                                      .m_bTraverseOnce = true};
        const AnalyticalOctreeNeighborHelper search(
            AnalyticalTrackUtil::getAnalyticalOctreeTracker(m_doc), options,
            getIdsOf({CategoryId::analyticalFloors, CategoryId::analyticalFoundationSlabs}));
        // A search that could not be set up skips this check and lets the next one run, since
        // false would be taken for a cancellation.
        if (failed(search.getCreationErr())) {
            return true;
        }
        for (const auto& [slabId, neighbors] : search.getNeighborMap()) {
            // Relies on the keys of the neighbor map being among the slab ids given to the search,
            // all of which are in m_models.
            const AnalyticalModel& slab = *findModel(slabId);
            const auto* floor = dynamic_cast<const Floor*>(slab.getMember());
            if (!floor) {
                continue;
            }
            for (const ElementId id : neighbors) {
                checkBeamInSlab(findModel(id), slab, *floor);
            }
            if (!advance()) {
                return false;
            }
        }
        return true;
    }

    // The search can bring up neighbors of other kinds, and ids that findModel() does not know, so
    // model may be null and is filtered here.
    void checkBeamInSlab(const AnalyticalModel* model, const AnalyticalModel& slab, const Floor& floor) {
        if (!model || model->getCategoryId() != CategoryId::analyticalBeams) {
            return;
        }
        const auto* beam = dynamic_cast<const FamilyInstance*>(model->getMember());
        if (beam && AnalyticalUtil::checkBeamSlab(slab, *model, floor, *beam, m_tolerance)) {
            // The warning takes the beam first and the slab second, the reverse of
            // checkBeamSlab().
            report(AnalyticalBeamSlabWarning(model->getId(), slab.getId()));
        }
    }

    bool checkAssets() {
        for (const auto& [id, model] : m_models) {
            if (!model->isValidStructuralMaterialAsset()) {
                // Posted directly and not through report(), because material findings are not
                // among the counts that go to the journal. This pass does not advance the progress
                // either, so it cannot be cancelled.
                AnalyticalModelWarning(id, WarningType::invalidStructuralMaterialAsset).updateWarning(m_doc, true);
            }
        }
        return true;
    }

    AnalyticalSupportTracker& m_tracker;
    ADocument& m_doc;
    const StructuralSettings& m_settings;
    AnalyticalTrackUtil::ConsistencyCheckOptions m_options;
    double m_tolerance;
    ProgressNotifier m_progress;
    // Shared by the checks and never set back, so the progress runs on from one check to the next.
    int m_position = 0;
    // Borrowed from the document for the length of the run, and keyed by the id of the analytical
    // model.
    Map<ElementId, const AnalyticalModel*> m_models;
};

}  // namespace

Err AnalyticalSupportTracker::performOnDemandAnalyticalConsistencyCheck() {
    ADocument& doc = getDocument();
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    if (!settings) {
        return Err::Failed;
    }
    if (!AnalyticalTrackUtil::getAnalyticalSupportTracker(doc)) {
        return Err::BadArguments;
    }
    IdSet ids;
    AnalyticalOctreeOps::getAllTrackedElementIds(doc, ids);
    // Without tracked elements no run is made, and the check counts as done. A run that answers
    // false was cancelled, and returns before the closing message.
    if (!ids.empty() && !ConsistencyRun(*this, *settings, ids).run()) {
        return Err::Cancelled;
    }
    doc.postFailure(FailureMessage(AnalyticalModelFailures::AnalyticalPhysicalCheckDone));
    return Err::Ok;
}

}  // namespace trabeon
