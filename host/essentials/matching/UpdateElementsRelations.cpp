#include "essentials/matching/UpdateElementsRelations.h"

#include <utility>

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "database/events/DocumentEvents.h"
#include "database/index/AscendingIds.h"
#include "database/regeneration/RegenPreparation.h"
#include "essentials/matching/MatchMaker.h"
#include "essentials/matching/NearbyAnswers.h"
#include "essentials/views/ExclusionMgr.h"
#include "foundation/Events.h"
#include "foundation/ScopeGuard.h"

namespace brelm {

namespace {

/// The elements that regeneration has changed since the host's last run.
class UnmatchedElements : public DocumentState {
public:
    using DocumentState::DocumentState;

    IdSet ids;
};

const RegenPreparation kNoteUnmatchedElements{"NoteUnmatchedElements", [](ADocument& doc, const Arr<Atom>& atoms) {
                                                  IdSet& ids = doc.getState<UnmatchedElements>().ids;
                                                  for (const Atom& atom : atoms) {
                                                      if (atom.getKind() == AtomKind::element) {
                                                          ids.insert(ids.end(), atom.getElementId());
                                                      }
                                                  }
                                              }};

/// A member counts as changed when only its analytical model has. The members join the set that the run takes.
void addMembersOfModels(const ADocument& doc, IdSet& changedIds) {
    Arr<ElementId> members;
    for (const ElementId id : changedIds) {
        const Element* element = doc.getElement(id);
        if (!element || getCategoryClass(element->getCategoryId()) != CategoryClass::Analytical) {
            continue;
        }
        // The member names its model itself; the other models of a chain name it only among their fellows.
        for (const ElementId childId : doc.getChildrenOutsideGroups(id)) {
            if (doc.require(childId).getAnalyticalModelId() == id) {
                members.push_back(childId);
            }
        }
    }
    changedIds.insert(members.begin(), members.end());
}

// The run waits until all is quiet, so that it never judges geometry that is still to move.
const EventObserver<EndOfTransactionEnterLeave> kMatchAfterRegeneration{
    "MatchAfterRegeneration", [](EndOfTransactionEnterLeave& event) {
        if (event.entering) {
            return;
        }
        IdSet changedIds = std::exchange(event.doc.getState<UnmatchedElements>().ids, {});
        if (event.status == TransactionStatus::committed && !changedIds.empty()) {
            addMembersOfModels(event.doc, changedIds);
            if (const Err error = UpdateElementsRelations::execute({event.doc, std::move(changedIds)}); failed(error)) {
                event.error = error;
            }
        }
    }};

}  // namespace

Err UpdateElementsRelations::execute(const UpdateElementsRelationsContext& context) {
    ADocument& doc = context.getDocument();
    NearbyAnswers& nearby = doc.getState<NearbyAnswers>();
    const ScopeGuard forgetNearby([&] { nearby.forget(); });
    for (const MatchMakerFactoryBase* factory : MatchMakerFactoryBase::getFactories()) {
        const Owner<MatchMaker> matchMaker = factory->createMatchMaker(context);
        if (!matchMaker || (doc.isLoading() && !matchMaker->runOnOptimizedLoad())) {
            continue;
        }
        if (const Err error = matchMaker->run(doc, context.getChangedIds()); failed(error)) {
            return error;
        }
    }
    return Err::Ok;
}

}  // namespace brelm
