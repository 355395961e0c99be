#include "database/merging/VersionMerge.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "database/deletion/DeletionArgs.h"
#include "database/index/ElementIndex.h"
#include "database/index/ElementTable.h"
#include "database/regeneration/Regenerator.h"
#include "database/transactions/UndoItem.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Cloning.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

/// The ids that `maps` changes, in every element and record that names them. The temporary elements, such as the
/// controls of the selection, go on showing what they showed: nothing of it has gone.
void renumber(ADocument& doc, const IdSet& collided, MergeIdMaps& maps) {
    if (collided.empty()) {
        return;
    }
    const auto newId = [&](ElementId id) { return maps.getNewId(id); };
    for (const ElementId id : doc.getAllElementIds()) {
        bool mentions = false;
        forEachId(*doc.getElement(id), [&](ElementId named) { mentions = mentions || collided.contains(named); });
        if (mentions && !collided.contains(id)) {
            doc.preTouchElement(id);
            remapIds(*doc.getElement(id), newId);
        }
    }
    for (AppInfo* record : doc.getAppInfos()) {
        record->remapIds(maps);
    }
}

/// Once the deletions are done: the elements to take over that name elements which are not here and do not come, with
/// those ids. An element that the other version lacks after all stays as it is here.
Map<ElementId, IdSet> findWhatNamesTheDeleted(const ADocument& target, const ADocument& source, MergePlan& plan) {
    Map<ElementId, IdSet> naming;
    for (const ElementId id : IdSet(plan.toTakeOver)) {
        const Element* version = source.getElement(id);
        if (!version) {
            plan.toTakeOver.erase(id);
            plan.kept.insert(id);
            continue;
        }
        IdSet deleted;
        forEachId(*version, [&](ElementId named) {
            if (named != id && !ElementTable::isTemporaryId(named) && !plan.toTakeOver.contains(named) &&
                !target.isElementValid(named)) {
                deleted.insert(named);
            }
        });
        if (!deleted.empty()) {
            naming.emplace(id, std::move(deleted));
        }
    }
    return naming;
}

/// What came over hears of what this version deleted, as it would have had it been here then: it lets go of them, and
/// the ids of those that cannot live without them are answered.
IdSet letGoOfTheDeleted(ADocument& target, const Map<ElementId, IdSet>& naming) {
    IdSet doomed;
    for (const auto& [id, deleted] : naming) {
        Element* element = target.getElement(id);
        if (!element) {
            continue;
        }
        const auto declares = [&](const auto& ids) {
            return std::ranges::any_of(ids, [&](ElementId parent) { return deleted.contains(parent); });
        };
        UpdateForDeletionArgs args(deleted);
        if (element->isToldOfEveryDeletion()) {
            // A tracker is told and never asked for its parents.
            element->updateForDeletion(args);
            continue;
        }
        DeletionParents parents;
        element->addDeletionParents(parents);
        if (!declares(parents.essential) && !declares(parents.getAllWatched())) {
            continue;
        }
        element->updateForDeletion(args);
        DeletionParents after;
        element->addDeletionParents(after);
        if (declares(after.essential)) {
            doomed.insert(id);
        }
    }
    return doomed;
}

bool isTracker(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    return element && element->isToldOfEveryDeletion();
}

/// Has what depends on the elements, which one version worked out, heard of them in every respect, as after an edit
/// of each, so that the trackers hear of them through the atoms that they watch. Their own steps run again only for
/// what the other version changed, `others`: a step run again on what it has made need not leave it so. A tracker's
/// own atoms stand for the stages of its work, which are still to run.
void touchAsChanged(ADocument& doc, const IdSet& ids, const IdSet& others) {
    for (const ElementId id : ids) {
        if (doc.isElementValid(id) && !isTracker(doc, id)) {
            doc.getRegenerator().takeAsChangedElsewhere(doc.require(id), others);
        }
    }
}

void mergeRecords(ADocument& target, const ADocument& source, MergeOutcome& outcome) {
    for (const AppInfo* theirs : source.getAppInfos()) {
        if (!target.getAppInfo(theirs->getInfoType()) &&
            AppInfo::isAppInfoTypeAccessible(target, theirs->getInfoType())) {
            Owner<AppInfo> copy = cloneObject(*theirs);
            remapIds(
                *copy, [](ElementId id) { return id; }, &target);
            target.addAppInfo(std::move(copy));
            outcome.recordsCopied.insert(theirs->getInfoType());
        }
    }
    for (AppInfo* record : target.getAppInfos()) {
        const AppInfo* theirs = source.getAppInfo(record->getInfoType());
        record->mergeIntoSelf(theirs, outcome.gone, outcome.kept, outcome.takenOver);
        record->mergeIntoSelf(outcome.gone, theirs, outcome.kept);
    }
}

}  // namespace

/// An element may be filed by what it reads of others, as a sketch belongs to the element that its plane lies on. A
/// merge renumbers and replaces elements wholesale, with no pre-touch of those that read them, and so does taking such
/// a step back or again: the index reads all elements again each time.
class VersionMerge::Refiling final : public UndoItem {
public:
    void undo(ADocument& doc) override { refileAll(doc); }
    void redo(ADocument& doc) override { refileAll(doc); }
};

/// What the open document keeps of its elements outside them and its records, such as the active view and the
/// selection, follows those that the merge moves to other ids, and goes back with them when the merge is taken back.
/// Temporary elements are in no undo step: those that name a moved element go with it then, as after any undo.
class VersionMerge::Renumbering final : public UndoItem {
public:
    void add(ElementId oldId, ElementId newId) {
        m_newIds.emplace(oldId, newId);
        m_oldIds.emplace(newId, oldId);
    }

    void undo(ADocument& doc) override { follow(doc, m_oldIds); }
    void redo(ADocument& doc) override { follow(doc, m_newIds); }

private:
    static void follow(ADocument& doc, const Map<ElementId, ElementId>& ids) {
        const auto moved = [&](ElementId id) {
            const auto found = ids.find(id);
            return found == ids.end() ? id : found->second;
        };
        // The document's own ids follow last, since only a state can fail.
        for (const auto& [type, state] : doc.m_states) {
            state->onElementsRenumbered(ids);
        }
        doc.m_activeViewId = moved(doc.m_activeViewId);
        doc.m_editedSketchId = moved(doc.m_editedSketchId);
    }

    Map<ElementId, ElementId> m_newIds;
    Map<ElementId, ElementId> m_oldIds;
};

void VersionMerge::refileAll(const ADocument& doc) {
    doc.m_index->markAllStale();
}

MergeOutcome VersionMerge::run(ADocument& target, const ADocument& source, MergePlan plan) {
    if (!target.getUndoMgr().inTransaction()) {
        throw InvalidOperationException("A merge needs a transaction.");
    }
    // First, so that a rollback of any part of the merge files all elements again too.
    target.getUndoMgr().addUndoItem(std::make_unique<Refiling>(), UndoMgr::Need::none);
    const Regenerator::Checkpoint start = target.getRegenerator().checkpoint();
    const bool workedOut = plan.workedOut;
    MergeOutcome outcome;
    target.m_elements.setNextId(std::max(target.getNextElementId(), source.getNextElementId()));
    if (!plan.collided.empty()) {
        renumberCollided(target, plan, outcome);
    }

    Map<ElementId, IdSet> naming;
    IdSet deleted = workedOut ? takeOverWorkedOut(target, source, plan) : takeOverChanged(target, source, plan, naming);
    // Refiled again before the deletions and before the records and observers hear of the merge, which may ask the
    // index; marking costs little, and only the next question reads the elements.
    refileAll(target);
    for (const ElementId id : target.deleteElements(letGoOfTheDeleted(target, naming))) {
        deleted.insert(id);
        plan.toTakeOver.erase(id);
    }
    for (const ElementId id : deleted) {
        plan.kept.erase(id);
    }
    // A tracker knows the elements of the version that it comes from. What this version changed is new to one that
    // came over, and what came over is new to one that stays with this version's changes.
    if (!plan.toTakeOver.empty() && !workedOut) {
        touchAsChanged(target, plan.toRecompute, plan.toTakeOver);
        if (std::ranges::any_of(plan.toRecompute, [&](ElementId id) { return isTracker(target, id); })) {
            touchAsChanged(target, plan.toTakeOver, plan.toRecompute);
        }
    }
    outcome.gone = std::move(deleted);
    outcome.kept = std::move(plan.kept);
    outcome.takenOver = std::move(plan.toTakeOver);
    raiseEvent(DocumentMerging{target, source, outcome});
    mergeRecords(target, source, outcome);
    raiseEvent(DocumentMerged{target, source, outcome});
    if (workedOut) {
        target.getRegenerator().acceptAllAsRegenerated(start);
    }
    refileAll(target);
    return outcome;
}

void VersionMerge::renumberCollided(ADocument& target, MergePlan& plan, MergeOutcome& outcome) {
    // The undo item comes first, so that a rollback at any point sets back what has followed the new ids.
    auto item = std::make_unique<Renumbering>();
    Renumbering& renumbering = *item;
    target.getUndoMgr().addUndoItem(std::move(item), UndoMgr::Need::none);
    for (const ElementId id : plan.collided) {
        const ElementId newId = target.renumberElement(id);
        renumbering.add(id, newId);
        outcome.newIds.add(id, newId);
        plan.toRecompute.insert(newId);
    }
    renumber(target, plan.collided, outcome.newIds);
    renumbering.redo(target);
    // The deletions below find what goes with an element by the index.
    refileAll(target);
}

IdSet VersionMerge::takeOverWorkedOut(ADocument& target, const ADocument& source, MergePlan& plan) {
    // The other version holds all that stays as it has it: what goes takes along only what that version has let go
    // of with it. So the elements come over first, and the deletions go by what those say of one another, not by what
    // this version last had them say: a beam that the other version took out of its system before deleting the system
    // is not deleted with the system here, nor is its analytical model.
    for (const ElementId id : plan.toTakeOver) {
        target.takeOverElement(source.require(id));
    }
    refileAll(target);
    IdSet deleted = target.deleteElements(plan.toDelete);
    for (const ElementId id : deleted) {
        plan.toTakeOver.erase(id);
    }
    return deleted;
}

IdSet VersionMerge::takeOverChanged(ADocument& target, const ADocument& source, MergePlan& plan,
                                    Map<ElementId, IdSet>& naming) {
    IdSet deleted = target.deleteElements(plan.toDelete);
    naming = findWhatNamesTheDeleted(target, source, plan);
    // What arrives new has been worked out in the other version. Its steps run here for what changes around it, as an
    // element's do, not all again as for an element just made: a step need not leave a second time what it made the
    // first. One that names what this version deleted is worked out anew.
    const Regenerator::Checkpoint takingOver = target.getRegenerator().checkpoint();
    IdSet arrived;
    for (const ElementId id : plan.toTakeOver) {
        const Element* here = target.getElement(id);
        const Element& version = source.require(id);
        if ((!here || &here->getRuntimeClass() != &version.getRuntimeClass()) && !naming.contains(id)) {
            arrived.insert(arrived.end(), id);
        }
        target.takeOverElement(version);
        deleted.erase(id);
    }
    target.getRegenerator().acceptAsRegenerated(takingOver, arrived);
    return deleted;
}

}  // namespace brelm
