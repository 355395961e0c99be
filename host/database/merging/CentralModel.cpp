#include "database/merging/CentralModel.h"

#include <functional>

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/failures/FailureLog.h"
#include "database/failures/HostFailures.h"
#include "database/files/DocumentFile.h"
#include "database/files/FileSystem.h"
#include "database/merging/VersionMerge.h"
#include "database/records/CentralModelInfo.h"
#include "database/records/EditModeMgr.h"
#include "database/records/Worksharing.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace brelm {
namespace {

/// `refused` says what cannot be done, as "Elements cannot be checked out".
void requireSettled(const ADocument& doc, const AString& refused) {
    if (doc.isModifiable()) {
        throw InvalidOperationException(refused + " inside a transaction.");
    }
    if (EditModeMgr::getActive(doc)) {
        throw InvalidOperationException(refused + " in an edit mode.");
    }
}

std::optional<std::uint64_t> stateOf(const ElementStates& states, ElementId id) {
    const auto found = states.find(id);
    return found == states.end() ? std::nullopt : std::optional(found->second);
}

/// What the copy takes in of the central, and what the copy did that gives way in it.
struct TakingIn {
    MergePlan plan;
    /// A warning for each element that the copy changed or deleted and that comes over as the central has it.
    Arr<FailureMessage> overruled;
};

/// The warning that what the copy did to the element, which it had as `here`, gave way to the central's version
/// `there`. A deletion here gave way where the element is back once the merge is worked out. A change here gave way
/// unless the element is then as the copy had it, as where the copy's own work, which stays, makes it so again: where
/// that work makes it otherwise again, as a beam whose column the copy moved, what the copy set on the beam itself is
/// lost all the same. A tracker holds nothing of a user's own, only what it gathers of the others, and is left out.
FailureMessage overruledChange(const FailureDefinition& definition, ElementId id, std::optional<std::uint64_t> here,
                               std::optional<std::uint64_t> there, StateDigest digest) {
    FailureMessage message(definition, there ? IdSet{id} : IdSet{});
    message.setMessageString(std::to_string(id.value()));
    message.setValidator([id, here, digest](const ADocument& doc, const FailureMessage&) {
        if (!here) {
            return doc.isElementValid(id);
        }
        if (const Element* element = doc.getElement(id); element && element->isToldOfEveryDeletion()) {
            return false;
        }
        ElementStates now;
        updateElementStates(now, doc, {id}, digest);
        return stateOf(now, id) != here;
    });
    return message;
}

/// What the copy did since it last synchronised that the undo list tells to be the user's own, not only the
/// regeneration of his work on others, as a node that his members joined: that comes about again in the merged copy,
/// and the user has nothing to do again. The list tells only while it holds every step since then; once it has been
/// cleared, as in a copy opened again, it tells nothing, and every change is taken to be the user's.
struct ChangesByUser {
    bool told = false;
    IdSet ids;
};

ChangesByUser changesByUser(const ADocument& copy) {
    const UndoMgr& undo = copy.getUndoMgr();
    if (copy.getAppInfo<CentralModelInfo>()->getUndoClearsAtCentralStates() != undo.getClearCount()) {
        return {};
    }
    return {.told = true, .ids = undo.getElementsChangedByCommands()};
}

/// A change that no step holds is the user's too: the list cannot tell it apart.
bool isChangedByUser(const ADocument& copy, const ChangesByUser& byUser, ElementId id) {
    return !byUser.told || byUser.ids.contains(id) || copy.getUndoMgr().getElemLastTransactionNumber(id) == 0;
}

bool isOverruledChange(const FailureMessage& message) {
    const FailureDefinition& definition = message.getDefinition();
    return definition == WorksharingFailures::ChangedByOtherUser ||
           definition == WorksharingFailures::DeletedByOtherUser ||
           definition == WorksharingFailures::DeletedHereChangedByOtherUser ||
           definition == WorksharingFailures::CheckedOutByOtherUser;
}

/// What the copy takes in of the central, element by element, against the central that the copy last knew. An element
/// that another user has checked out is the central's, whatever the copy did to it; one that the copy checked out
/// itself (`heldHere`) is the copy's, also where the copy no longer shows it so, as once its check out has been undone:
/// the others were refused it meanwhile. A copy that has changed nothing becomes the central as the central has worked
/// it out.
TakingIn planTakingIn(const ADocument& copy, const ElementStates& known, const ElementStates& mine,
                      const ElementStates& theirs, const IdSet& heldByOthers, const IdSet& heldHere,
                      StateDigest digest) {
    IdSet ids;
    for (const ElementStates* states : {&known, &mine, &theirs}) {
        for (const auto& [id, state] : *states) {
            ids.insert(ids.end(), id);
        }
    }
    TakingIn result{.plan = {.workedOut = true}};
    MergePlan& plan = result.plan;
    const ChangesByUser byUser = changesByUser(copy);
    const auto isHeldHere = [&](ElementId id) {
        return heldHere.contains(id) ||
               WorksharingUtils::getCheckoutStatus(copy, id) == CheckoutStatus::ownedByCurrentUser;
    };
    for (const ElementId id : ids) {
        const auto base = stateOf(known, id);
        const auto here = stateOf(mine, id);
        const auto there = stateOf(theirs, id);
        plan.workedOut = plan.workedOut && here == base;
        if (!base && here && there) {
            // Both added an element under this id: they are two elements, however alike, and ours moves.
            plan.collided.insert(id);
            plan.toTakeOver.insert(id);
            continue;
        }
        const bool changedThere = there != base;
        const bool changedHere = here != base;
        if (changedHere && there && here != there && heldByOthers.contains(id)) {
            plan.toTakeOver.insert(id);
            if (isChangedByUser(copy, byUser, id)) {
                result.overruled.push_back(
                    overruledChange(WorksharingFailures::CheckedOutByOtherUser, id, here, there, digest));
            }
            continue;
        }
        const bool oursStays = !changedThere || here == there || (changedHere && isHeldHere(id));
        if (oursStays) {
            plan.kept.insert(id);
            if (here && changedHere) {
                plan.toRecompute.insert(id);
            }
            continue;
        }
        if (there) {
            plan.toTakeOver.insert(id);
        } else if (here) {
            plan.toDelete.insert(id);
        }
        // The central's version wins; what the user did to the element itself is lost, and he hears of it.
        if (changedHere && isChangedByUser(copy, byUser, id)) {
            const FailureDefinition& definition = !here   ? WorksharingFailures::DeletedHereChangedByOtherUser
                                                  : there ? WorksharingFailures::ChangedByOtherUser
                                                          : WorksharingFailures::DeletedByOtherUser;
            result.overruled.push_back(overruledChange(definition, id, here, there, digest));
        }
    }
    return result;
}

/// What the central takes over of the copy once the copy has all: whatever differs. The copy has worked it out with
/// all of the central already, so the central takes it as it stands.
MergePlan planHandingOut(const ElementStates& mine, const ElementStates& theirs) {
    MergePlan plan{.workedOut = true};
    for (const auto& [id, state] : theirs) {
        const auto here = stateOf(mine, id);
        (here ? plan.kept : plan.toDelete).insert(id);
        if (here && *here != state) {
            plan.kept.erase(id);
            plan.toTakeOver.insert(id);
        }
    }
    for (const auto& [id, state] : mine) {
        if (!theirs.contains(id)) {
            plan.toTakeOver.insert(id);
        }
    }
    return plan;
}

/// What the copy takes back of the central once the central has taken the copy's work: what the central's own
/// regeneration added, changed or deleted among the elements of that step.
MergePlan planTakingBack(const ElementStates& mine, const ElementStates& theirs, const Arr<ElementId>& handedOut) {
    MergePlan plan;
    for (const ElementId id : handedOut) {
        const auto here = stateOf(mine, id);
        const auto there = stateOf(theirs, id);
        if (there && here != there) {
            plan.toTakeOver.insert(id);
        } else if (!there && here) {
            plan.toDelete.insert(id);
        }
    }
    return plan;
}

void merge(ADocument& target, const ADocument& source, MergePlan plan, const AString& name,
           const std::function<void()>& finish = {}) {
    Transaction transaction(target, name);
    VersionMerge::run(target, source, std::move(plan));
    if (finish) {
        finish();
    }
    if (transaction.commit() != TransactionStatus::committed) {
        throw InvalidOperationException("The versions cannot be merged. " + target.getFailureLog().describeErrors());
    }
}

const CentralModelInfo* findInfo(const ADocument& doc) {
    return doc.getAppInfo<CentralModelInfo>();
}

/// Held while a central is changed, so that one user's synchronisation or checkout does not undo another's.
FileLock lockCentral(const ModelPath& centralPath) {
    return FileLock(centralPath.getPath(), "The central model " + centralPath.getModelName() +
                                               " is being changed by another user. Try again.");
}

Owner<ADocument> openCentral(const ModelPath& centralPath) {
    Owner<ADocument> central = openDocument(centralPath.getPath());
    if (const CentralModelInfo* info = findInfo(*central); !info || info->isLocalCopy()) {
        throw InvalidOperationException("The file " + centralPath.getPath().string() + " is no central model.");
    }
    return central;
}

CentralModelInfo& centralInfo(ADocument& central) {
    return *central.getAppInfo<CentralModelInfo>();
}

enum class Holder { thisCopy, others };

/// The elements of the central that this copy has checked out, or those that the other copies have.
IdSet heldBy(Holder holder, const CentralModelInfo& central, const ADocument& copy) {
    IdSet ids;
    for (const auto& [id, guid] : central.getCheckouts()) {
        if ((guid == copy.getGuid()) == (holder == Holder::thisCopy)) {
            ids.insert(ids.end(), id);
        }
    }
    return ids;
}

/// The copy's statuses: what others hold as the central says, and of its own what it keeps.
void showCheckouts(ADocument& copy, const IdSet& others, const IdSet& own) {
    Map<ElementId, CheckoutStatus> statuses;
    for (const ElementId id : others) {
        if (copy.isElementValid(id)) {
            statuses.emplace(id, CheckoutStatus::ownedByOtherUser);
        }
    }
    for (const ElementId id : own) {
        statuses[id] = CheckoutStatus::ownedByCurrentUser;
    }
    copy.getAppInfo<Worksharing>()->setCheckoutStatuses(std::move(statuses));
}

IdSet ownCheckouts(const ADocument& copy) {
    IdSet ids;
    for (const auto& [id, status] : copy.getAppInfo<Worksharing>()->getCheckoutStatuses()) {
        if (status == CheckoutStatus::ownedByCurrentUser) {
            ids.insert(ids.end(), id);
        }
    }
    return ids;
}

/// An element that the central changed or deleted since the copy last took it in cannot be checked out: the copy's
/// version of it would win at the next synchronisation, and the other user's change would be lost. What the copy added
/// itself is not the central's.
void requireUpToDate(const CentralModelInfo& info, const ADocument& central, const IdSet& ids) {
    const ElementStates& known = info.getCentralStates();
    Arr<ElementId> shared;
    for (const ElementId id : ids) {
        if (known.contains(id)) {
            shared.push_back(id);
        }
    }
    ElementStates now;
    updateElementStates(now, central, shared, info.getCentralStatesDigest());
    for (const ElementId id : shared) {
        if (stateOf(now, id) != stateOf(known, id)) {
            throw InvalidOperationException(formatString(
                "Element %d was %s by another user since this copy last synchronised. Synchronise first, then check "
                "it out.",
                id.value(), now.contains(id) ? "changed" : "deleted"));
        }
    }
}

/// Outside a transaction group too. A synchronisation clears the undo list, which would then hold a group that has not
/// ended; and what a check out records in the central stays there, where a group rolled back afterwards would take it
/// back from the copy alone, and other users would be refused what the copy does not show as its own.
void requireLocalCopy(const ADocument& doc, const AString& refused, const char* noCopy) {
    requireSettled(doc, refused);
    if (!isLocalCopy(doc)) {
        throw InvalidOperationException(noCopy);
    }
    if (doc.getUndoMgr().inGroup()) {
        throw InvalidOperationException(refused + " inside a transaction group.");
    }
}

}  // namespace

void makeCentralModel(ADocument& doc, const ModelPath& centralPath) {
    requireSettled(doc, "A project cannot be shared");
    if (doc.isFamilyOwned() || centralPath.isEmpty()) {
        throw InvalidOperationException("Only a project can have a central model.");
    }
    if (findInfo(doc)) {
        throw InvalidOperationException("The project shares a central model already.");
    }
    const FileLock lock = lockCentral(centralPath);
    // The project is shared only once its central is written: a save that fails takes the sharing back, and leaves the
    // undo and redo lists as they were.
    TransactionGroup sharing(doc);
    Transaction transaction(doc, "Make Central Model");
    doc.getOrAddAppInfo<Worksharing>()->setEnabled(true);
    doc.addAppInfo(std::make_unique<CentralModelInfo>(centralPath, false)).setModelGuid(doc.getGuid());
    if (transaction.commit() != TransactionStatus::committed) {
        throw InvalidOperationException("The project cannot be shared. " + doc.getFailureLog().describeErrors());
    }
    saveDocument(doc, centralPath.getPath());
    sharing.commit();
}

Owner<ADocument> openLocalCopy(const ModelPath& centralPath) {
    Owner<ADocument> copy = openDocument(centralPath.getPath(), GUIDvalue::generate());
    const CentralModelInfo* central = findInfo(*copy);
    if (!central || central->isLocalCopy()) {
        throw InvalidOperationException("The file " + centralPath.getPath().string() + " is no central model.");
    }
    auto info = std::make_unique<CentralModelInfo>(centralPath, true);
    // The copy has an identity of its own, but its elements keep the unique ids that they have in the central.
    info->setModelGuid(central->getModelGuid());
    info->setCentralStates(getElementStates(*copy));
    info->setUndoClearsAtCentralStates(copy->getUndoMgr().getClearCount());
    copy->addLoadedAppInfo(std::move(info));
    return copy;
}

ModelPath getCentralPath(const ADocument& doc) {
    const CentralModelInfo* info = findInfo(doc);
    return info ? info->getCentralPath() : ModelPath();
}

bool isLocalCopy(const ADocument& doc) {
    const CentralModelInfo* info = findInfo(doc);
    return info && info->isLocalCopy();
}

Arr<FailureMessage> synchroniseWithCentral(ADocument& localCopy) {
    requireLocalCopy(localCopy, "A shared project cannot be synchronised",
                     "Only a local copy of a central model can be synchronised.");
    auto& info = *localCopy.getAppInfo<CentralModelInfo>();
    const ModelPath centralPath = info.getCentralPath();
    const FileLock lock = lockCentral(centralPath);
    const Owner<ADocument> central = openCentral(centralPath);
    const IdSet others = heldBy(Holder::others, centralInfo(*central), localCopy);

    // Each side is digested once; after each merge only what it changed is digested again.
    const StateDigest digest = info.getCentralStatesDigest();
    ElementStates theirs = getElementStates(*central, digest);
    ElementStates mine = getElementStates(localCopy, digest);
    // Until the central holds it, what the copy takes in can be rolled back whole: the copy then keeps its undo and
    // redo lists as they were.
    TransactionGroup takingIn(localCopy);
    const std::size_t stepsBefore = localCopy.getUndoMgr().getUndoTexts().size();
    // The copy hands back what it had checked out, now that its work goes to the central. What it did that gives way
    // to another user's work is reported with the transaction's other warnings.
    // Of what the central records as this copy's, what this document checked out itself, as the central had it: a copy
    // opened again from an older file, as after a synchronisation that it did not save, would otherwise keep its
    // versions over what the central took in before the check out, and another user's change would be lost unheard of.
    IdSet heldHere = heldBy(Holder::thisCopy, centralInfo(*central), localCopy);
    std::erase_if(heldHere, [&](ElementId id) { return !info.getCheckedOutHere().contains(id); });
    TakingIn takingInPlan = planTakingIn(localCopy, info.getCentralStates(), mine, theirs, others, heldHere, digest);
    merge(localCopy, *central, std::move(takingInPlan.plan), "Synchronise with Central", [&] {
        showCheckouts(localCopy, others, {});
        for (const FailureMessage& message : takingInPlan.overruled) {
            localCopy.postFailure(message);
        }
    });
    const Arr<FailureMessage> reported = localCopy.getFailureLog().getMessages();
    if (localCopy.getUndoMgr().getUndoTexts().size() > stepsBefore) {
        updateElementStates(mine, localCopy, localCopy.getUndoMgr().getElementsOfLastStep(), digest);
    }
    merge(*central, localCopy, planHandingOut(mine, theirs), "Synchronise with Central");
    const Arr<ElementId> handedOut = central->getUndoMgr().getElementsOfLastStep();
    updateElementStates(theirs, *central, handedOut, digest);
    // The central takes the copy's work as the copy worked it out. Should the merge have made anything else of it,
    // that comes back, so that both hold alike and the copy gives no element an id that the central has given away.
    if (MergePlan back = planTakingBack(mine, theirs, handedOut); !back.toTakeOver.empty() || !back.toDelete.empty()) {
        const ElementId first = !back.toTakeOver.empty() ? *back.toTakeOver.begin() : *back.toDelete.begin();
        dbgWarn(
            formatString("The central made element %d otherwise than the copy that handed it over.", first.value()));
        // What the first merge reported still holds. The work of the copy that gave way there is lost whatever comes
        // back now.
        merge(localCopy, *central, std::move(back), "Synchronise with Central", [&] {
            for (FailureMessage message : reported) {
                if (isOverruledChange(message)) {
                    message.setValidator({});
                }
                localCopy.postFailure(std::move(message));
            }
        });
    }
    Map<ElementId, GUIDvalue> checkouts = centralInfo(*central).getCheckouts();
    std::erase_if(checkouts, [&](const auto& entry) {
        return entry.second == localCopy.getGuid() || !central->isElementValid(entry.first);
    });
    centralInfo(*central).setCheckouts(std::move(checkouts));
    central->getUndoMgr().clear();
    // Once the central is written the synchronisation has gone through, and what follows the save cannot fail: what the
    // copy keeps of it is taken first. The group's commit cannot fail either, since the transaction that committed last
    // inside it has made the room for it.
    ElementStates centralStates = digest == StateDigest::current ? std::move(theirs) : getElementStates(*central);
    Arr<FailureMessage> warnings = localCopy.getFailureLog().getMessages();
    saveDocument(*central, centralPath.getPath());
    takingIn.commit();
    localCopy.getUndoMgr().clear();
    info.setCentralStates(std::move(centralStates));
    info.setUndoClearsAtCentralStates(localCopy.getUndoMgr().getClearCount());
    info.setCheckedOutHere({});
    return warnings;
}

void checkOutElements(ADocument& localCopy, const IdSet& ids) {
    requireLocalCopy(localCopy, "Elements cannot be checked out",
                     "Only a local copy of a central model can check elements out.");
    for (const ElementId id : ids) {
        localCopy.require(id);
    }
    CentralModelInfo& info = *localCopy.getAppInfo<CentralModelInfo>();
    const ModelPath centralPath = info.getCentralPath();
    const FileLock lock = lockCentral(centralPath);
    const Owner<ADocument> central = openCentral(centralPath);
    CentralModelInfo& record = centralInfo(*central);
    // Of what the others hold, what this copy has as the central had it: an element that the copy added under an id
    // that the central has meanwhile given to another is the copy's own.
    IdSet others = heldBy(Holder::others, record, localCopy);
    std::erase_if(others, [&](ElementId id) { return !info.getCentralStates().contains(id); });
    for (const ElementId id : ids) {
        if (others.contains(id)) {
            throw InvalidOperationException("Element " + std::to_string(id.value()) +
                                            " is checked out by another user.");
        }
    }
    requireUpToDate(info, *central, ids);
    // What the copy added itself is its own until it reaches the central, even where the central has meanwhile given
    // its id to an element of another copy.
    Map<ElementId, GUIDvalue> checkouts = record.getCheckouts();
    IdSet checkedOutHere = info.getCheckedOutHere();
    for (const ElementId id : ids) {
        if (info.getCentralStates().contains(id) && central->isElementValid(id)) {
            checkouts[id] = localCopy.getGuid();
            checkedOutHere.insert(id);
        }
    }
    IdSet own = ownCheckouts(localCopy);
    own.insert(ids.begin(), ids.end());
    // No failure leaves the central recording a check out that the copy does not show, nor the copy showing one that
    // the central does not record. The copy's step comes first, in a group that rolls it back, with the undo and redo
    // lists as they were, when the central cannot be saved. The group's commit after the save cannot fail, since the
    // transaction that committed inside it has made the room for it: nothing else may change the copy in between.
    // Undoing the step takes the check out back from the copy alone, and redoing it shows again what the central
    // still records; the central keeps it until the copy synchronises.
    TransactionGroup checkingOut(localCopy);
    Transaction transaction(localCopy, "Check Out");
    showCheckouts(localCopy, others, own);
    if (transaction.commit() != TransactionStatus::committed) {
        throw InvalidOperationException("The elements cannot be checked out. " +
                                        localCopy.getFailureLog().describeErrors());
    }
    if (checkouts != record.getCheckouts()) {
        record.setCheckouts(std::move(checkouts));
        saveDocument(*central, centralPath.getPath());
    }
    checkingOut.commit();
    info.setCheckedOutHere(std::move(checkedOutHere));
}

}  // namespace brelm
