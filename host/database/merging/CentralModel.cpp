#include "database/merging/CentralModel.h"

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/failures/FailureLog.h"
#include "database/files/DocumentFile.h"
#include "database/files/FileSystem.h"
#include "database/merging/VersionMerge.h"
#include "database/records/CentralModelInfo.h"
#include "database/records/EditModeMgr.h"
#include "database/records/Worksharing.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

void requireSettled(const ADocument& doc) {
    if (doc.isModifiable()) {
        throw InvalidOperationException("A shared project cannot be synchronised inside a transaction.");
    }
    if (EditModeMgr::getActive(doc)) {
        throw InvalidOperationException("A shared project cannot be synchronised in an edit mode.");
    }
}

std::optional<std::uint64_t> stateOf(const ElementStates& states, ElementId id) {
    const auto found = states.find(id);
    return found == states.end() ? std::nullopt : std::optional(found->second);
}

/// What the copy takes in of the central, element by element, against the central that the copy last knew.
MergePlan planTakingIn(const ADocument& copy, const ElementStates& known, const ElementStates& mine,
                       const ElementStates& theirs) {
    IdSet ids;
    for (const ElementStates* states : {&known, &mine, &theirs}) {
        for (const auto& [id, state] : *states) {
            ids.insert(ids.end(), id);
        }
    }
    MergePlan plan;
    for (const ElementId id : ids) {
        const auto base = stateOf(known, id);
        const auto here = stateOf(mine, id);
        const auto there = stateOf(theirs, id);
        if (!base && here && there) {
            // Both added an element under this id: they are two elements, however alike, and ours moves.
            plan.collided.insert(id);
            plan.toTakeOver.insert(id);
            continue;
        }
        const bool changedThere = there != base;
        const bool changedHere = here != base;
        const bool oursStays =
            !changedThere || here == there ||
            (changedHere && WorksharingUtils::getCheckoutStatus(copy, id) == CheckoutStatus::ownedByCurrentUser);
        if (oursStays) {
            plan.kept.insert(id);
            if (here && changedHere) {
                plan.toRecompute.insert(id);
            }
        } else if (there) {
            plan.toTakeOver.insert(id);
        } else if (here) {
            plan.toDelete.insert(id);
        }
    }
    return plan;
}

/// What the central takes over of the copy once the copy has all: whatever differs.
MergePlan planHandingOut(const ElementStates& mine, const ElementStates& theirs) {
    MergePlan plan;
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

void merge(ADocument& target, const ADocument& source, MergePlan plan, const AString& name) {
    Transaction transaction(target, name);
    VersionMerge::run(target, source, std::move(plan));
    if (transaction.commit() != TransactionStatus::committed) {
        throw InvalidOperationException("The versions cannot be merged. " + target.getFailureLog().describeErrors());
    }
}

const CentralModelInfo* findInfo(const ADocument& doc) {
    return doc.getAppInfo<CentralModelInfo>();
}

}  // namespace

void makeCentralModel(ADocument& doc, const ModelPath& centralPath) {
    requireSettled(doc);
    if (doc.isFamilyOwned() || centralPath.isEmpty()) {
        throw InvalidOperationException("Only a project can have a central model.");
    }
    if (findInfo(doc)) {
        throw InvalidOperationException("The project shares a central model already.");
    }
    Transaction transaction(doc, "Make Central Model");
    doc.getOrAddAppInfo<Worksharing>()->setEnabled(true);
    doc.addAppInfo(std::make_unique<CentralModelInfo>(centralPath, false));
    if (transaction.commit() != TransactionStatus::committed) {
        throw InvalidOperationException("The project cannot be shared. " + doc.getFailureLog().describeErrors());
    }
    saveDocument(doc, centralPath.getPath());
}

Owner<ADocument> openLocalCopy(const ModelPath& centralPath) {
    Owner<ADocument> copy = openDocumentFromBytes(readFile(centralPath.getPath()), GUIDvalue::generate());
    const CentralModelInfo* central = findInfo(*copy);
    if (!central || central->isLocalCopy()) {
        throw InvalidOperationException("The file " + centralPath.getPath().string() + " is no central model.");
    }
    auto info = std::make_unique<CentralModelInfo>(centralPath, true);
    info->setCentralStates(getElementStates(*copy));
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

void synchroniseWithCentral(ADocument& localCopy) {
    requireSettled(localCopy);
    if (!isLocalCopy(localCopy)) {
        throw InvalidOperationException("Only a local copy of a central model can be synchronised.");
    }
    auto& info = *localCopy.getAppInfo<CentralModelInfo>();
    const ModelPath centralPath = info.getCentralPath();
    const Owner<ADocument> central = openDocumentFromBytes(readFile(centralPath.getPath()));
    if (const CentralModelInfo* theirs = findInfo(*central); !theirs || theirs->isLocalCopy()) {
        throw InvalidOperationException("The file " + centralPath.getPath().string() + " is no central model.");
    }

    const ElementStates theirs = getElementStates(*central);
    const std::size_t stepsBefore = localCopy.getUndoMgr().getUndoTexts().size();
    merge(localCopy, *central, planTakingIn(localCopy, info.getCentralStates(), getElementStates(localCopy), theirs),
          "Synchronise with Central");
    try {
        merge(*central, localCopy, planHandingOut(getElementStates(localCopy), theirs), "Synchronise with Central");
        central->getUndoMgr().clear();
        saveDocument(*central, centralPath.getPath());
    } catch (...) {
        // The copy takes in nothing that the central does not hold, and keeps its undo list.
        if (localCopy.getUndoMgr().getUndoTexts().size() > stepsBefore) {
            localCopy.getUndoMgr().undo();
        }
        throw;
    }
    localCopy.getUndoMgr().clear();
    info.setCentralStates(getElementStates(*central));
}

}  // namespace brelm
