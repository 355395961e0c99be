// The edit of one group. While it is on, the user works on the group's members: other elements take no part unless
// they let themselves be edited with the group, and the members of the other groups stay as they are.
#pragma once

#include "database/AppInfoType.h"
#include "database/records/EditModeMgr.h"

namespace brelm {

class GroupEditModeMgr final : public EditModeMgr {
public:
    static const PersistentClass<GroupEditModeMgr, EditModeMgr> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::groupEditModeMgr;

    /// In a transaction, which begins the edit's group of transactions. Throws ArgumentException for an id that is no
    /// group, and InvalidOperationException while an edit mode is on.
    static void startEditing(ADocument& doc, ElementId groupId);
    /// In a transaction. Throws InvalidOperationException when no group is being edited.
    static void finishEditing(ADocument& doc);
    /// After the transaction of `finishEditing` has committed: makes the edit, from its start, one step of the undo
    /// list. Does nothing while the edit is on. Throws InvalidOperationException inside a transaction.
    static void commitFinishedEdit(ADocument& doc);
    /// -1 while none is.
    static ElementId getEditedGroupId(const ADocument& doc);

    AppInfoType getInfoType() const override { return kInfoType; }
    /// The group, its members, and a point whose owner lets it be edited with the group take part.
    bool isOutOfModeElement(const Element& element) const override;
    /// Every group but the edited one.
    bool locksGroupForRegen(ElementId groupId) const override;
};

}  // namespace brelm
