/*
 * Makes groups, keeps the two sides of membership in step, and ties the life of a group to its
 * members. The group holds the set of member ids and each member holds the group's id, so a change
 * of membership has to write both. Deletion and copying follow the group's side of the link.
 */
#include "essentials/options/ElementGroup.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<ElementGroup, Element> ElementGroup::kClass{"ElementGroup",
                                                                  {
                                                                      field("m_name", &ElementGroup::m_name),
                                                                      field("m_memberIds", &ElementGroup::m_memberIds),
                                                                  }};

ElementGroup& ElementGroup::create(ADocument& doc, const AString& name, const IdSet& memberIds) {
    if (memberIds.empty()) {
        throw ArgumentException("memberIds", "A group needs a member at least.");
    }
    // All members are checked before anything is made, so a refusal at the last one leaves the
    // document as it was.
    for (const ElementId id : memberIds) {
        const Element& member = doc.require(id);
        // The paste helper has a say here: for a point that belongs to another element it also
        // asks the owner, through `canGroupPoint_`.
        if (member.isGatherixMember() || !member.getPasteHelper()->canGroupElement()) {
            throw ArgumentException("memberIds",
                                    member.getNamingHelper()->getDistinguishingText() + " cannot be grouped.");
        }
    }
    auto made = std::make_unique<ElementGroup>(doc);
    made->m_name = name;
    made->m_memberIds = memberIds;
    // The group enters the document first, and the members then take their group id from the added
    // element.
    ElementGroup& group = doc.addElement(std::move(made));
    for (const ElementId id : memberIds) {
        Element& member = doc.require(id);
        member.setGroupId(group.getId());
        // Grids are dealt with only while that module is loaded. It gets the whole member set,
        // since a grid that is itself in the group stays attached.
        if (DLLAccess_Trabeon::isLoaded()) {
            DLLAccess_Trabeon::getInstance().detachGroupMemberFromGrids(member, memberIds);
        }
    }
    return group;
}

void ElementGroup::ungroup() {
    getDocument().deleteElementAndChildren(getId());
}

void ElementGroup::removeMember(Element& member) {
    if (!m_memberIds.contains(member.getId())) {
        return;
    }
    // The change is made on a copy, so that the stored set is replaced in one step through
    // `setField`. From {4, 9}, taking out 9 stores {4}; taking out 4 after that deletes the group
    // and stores nothing.
    IdSet members = m_memberIds;
    members.erase(member.getId());
    member.setGroupId(kInvalidId);
    if (members.empty()) {
        // Nothing of the group is used after this call, since it deletes the group itself.
        ungroup();
        return;
    }
    setField(*this, m_memberIds, std::move(members));
}

void ElementGroup::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // The members count together, not each as essential in the way a point's owner is, so the
    // group can outlive some of them.
    parents.addAnyOf(m_memberIds);
}

void ElementGroup::updateForDeletion(UpdateForDeletionArgs& args) {
    // A group that outlives some of its members gives up their ids here.
    setField(*this, m_memberIds, args.survivorsOrLast(m_memberIds));
    Element::updateForDeletion(args);
}

void ElementGroup::addCopyChildren(IdSet& children) const {
    Element::addCopyChildren(children);
    // Copying a group takes its members along, so the copied group has copies to refer to.
    children.insert(m_memberIds.begin(), m_memberIds.end());
}

}  // namespace brelm
