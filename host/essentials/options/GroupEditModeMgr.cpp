/*
 * Turns the edit of a group on and off and tells which elements take part meanwhile. The edited
 * group's id in the document's record carries the state: `startEditing` sets it, `finishEditing`
 * clears it, and the queries compare against it. An edit runs over several transactions, so it
 * takes three calls in order: start, finish, and `commitFinishedEdit` once the finishing
 * transaction has committed.
 */
#include "essentials/options/GroupEditModeMgr.h"

#include "database/ADocument.h"
#include "essentials/options/ElementGroup.h"
#include "essentials/points/OwnedPointCell.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<GroupEditModeMgr, EditModeMgr> GroupEditModeMgr::kClass{"GroupEditModeMgr"};

void GroupEditModeMgr::startEditing(ADocument& doc, ElementId groupId) {
    // The checks come before any change: the id must name a group, no edit mode of any kind may be
    // active, and the document must be able to hold the record.
    if (!doc.get<ElementGroup>(groupId)) {
        throw ArgumentException("groupId", "There is no such group.");
    }
    if (EditModeMgr::getActive(doc)) {
        throw InvalidOperationException("Another edit is on.");
    }
    GroupEditModeMgr* record = doc.getOrAddAppInfo<GroupEditModeMgr>();
    if (!record) {
        throw InvalidOperationException("Groups cannot be edited in this document.");
    }
    // The edit is one step of the undo list, from this transaction to the one that finishes it, as every edit mode
    // is: undoing it takes back all that was done in it and leaves the mode off.
    record->startPersistentTransactionGroup("Edit Group");
    // The id is set before the event goes out, so a handler that asks for the edited group already
    // gets it.
    record->setEditedElemId(groupId);
    raiseEvent(OnStartEditingEvent{*record, doc, groupId});
}

void GroupEditModeMgr::finishEditing(ADocument& doc) {
    GroupEditModeMgr* record = doc.getAppInfo<GroupEditModeMgr>();
    if (!record || !record->inEditMode()) {
        throw InvalidOperationException("No group is being edited.");
    }
    // The id is read before it is cleared, because the event still has to name the group whose
    // edit ended.
    const ElementId groupId = record->getEditedElemId();
    record->endOrCancelEditingCleanup();
    record->setEditedElemId(kInvalidId);
    raiseEvent(OnEndOrCancelEditingEvent{*record, doc, groupId, EndEditMode::end});
}

void GroupEditModeMgr::commitFinishedEdit(ADocument& doc) {
    // The group of transactions that `startEditing` opened is closed here and not in
    // `finishEditing`, which itself runs inside a transaction. Without a record there is nothing
    // to close.
    if (GroupEditModeMgr* record = doc.getAppInfo<GroupEditModeMgr>(); record && !record->inEditMode()) {
        record->commitPersistentTransactionGroup();
    }
}

ElementId GroupEditModeMgr::getEditedGroupId(const ADocument& doc) {
    const GroupEditModeMgr* record = doc.getAppInfo<GroupEditModeMgr>();
    return record && record->inEditMode() ? record->getEditedElemId() : kInvalidId;
}

bool GroupEditModeMgr::isOutOfModeElement(const Element& element) const {
    if (!inEditMode()) {
        return false;
    }
    const ElementId groupId = getEditedElemId();
    if (element.getId() == groupId || element.getGroupId() == groupId) {
        return false;
    }
    // What is left is outside the group, and only a point with an owner can still take part. While
    // group 12 is edited, a wall in no group is out of the mode, and so is an owned point unless
    // its owner answers true for 12; the cell's default answer is false.
    const OwnedPointCell* owned = element.getCell<OwnedPointCell>();
    return !owned || !owned->allowEditForNonGroupMember_(groupId);
}

bool GroupEditModeMgr::locksGroupForRegen(ElementId groupId) const {
    // While group 12 is edited, group 15 is locked and 12 is not. An invalid id, as an element in
    // no group has, locks nothing.
    return inEditMode() && groupId.isValid() && groupId != getEditedElemId();
}

}  // namespace brelm
