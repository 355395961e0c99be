// A group: a plain set of elements that belong together. Its members may refer to nothing outside it.
#pragma once

#include "database/Element.h"

namespace brelm {

class ElementGroup : public Element {
public:
    static const PersistentClass<ElementGroup, Element> kClass;

    /// Adds a group of the elements, and detaches them from the grids that are not among them. Throws
    /// ArgumentException for no elements, an unknown id, a type, or a member of another group.
    static ElementGroup& create(ADocument& doc, const AString& name, const IdSet& memberIds);

    using Element::Element;

    AString getName() const override { return m_name; }
    const IdSet& getMemberIds() const { return m_memberIds; }
    /// Deletes the group and leaves its members.
    void ungroup();
    /// Takes the element out of the group; a group left without members goes.
    void removeMember(Element& member);

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;

private:
    AString m_name;
    IdSet m_memberIds;
};

inline bool canReferenceOneWayGivenGroupRules(const Element& from, const Element& to) {
    return !from.isGatherixMember() || from.getGroupId() == to.getGroupId();
}

}  // namespace brelm
