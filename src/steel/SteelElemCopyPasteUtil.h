// How pasted steel elements find their members again. A steel proxy or connection that was copied without the members
// it stands on is pasted against dummies of them; here the real members at the new place are found by comparing
// boxes, and the fabrication model is told which of its objects stand for the members left behind.
#pragma once

#include "essentials/steel/ISteelModelCallback.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class ADocument;
class Element;
}  // namespace brelm

namespace trabeon {

class StructuralConnectionHandler;

/// What a copied connection remembers of a member that is a part, so that the part of the same kind can be found in
/// the pasted element.
struct InputMemberInfo {
    bool m_isSubelement = false;
    /// -1 for a whole element.
    ElementId m_categoryId;
    /// Empty for a whole element.
    Outline m_memberOutline;
};

/// Finds, for the members of a pasted element that lie on dummies, the nearest real member of a fitting category.
/// Serves one element for one paste.
class ReplaceDummyParentsUtl {
public:
    /// `hostIds` is the caller's copy of the element's members, which a successful replacement rewrites.
    ReplaceDummyParentsUtl(Element& element, Arr<InputMemberId>& hostIds);
    virtual ~ReplaceDummyParentsUtl() = default;
    ReplaceDummyParentsUtl(const ReplaceDummyParentsUtl&) = delete;
    ReplaceDummyParentsUtl& operator=(const ReplaceDummyParentsUtl&) = delete;

    /// True on success, also when no member lies on a dummy. A failure leaves the members as they were.
    bool replaceDummyParents(const IdSet& dummyIds);
    /// After a successful replacement: the GUIDs of the members left behind to those of their replacements, and those
    /// of the kept members to themselves. Links the replacements that have no object yet.
    FabricationGuidMap getFabricationGuidMap();

    static Arr<InputMemberInfo> getInputMembersInfo(const StructuralConnectionHandler& connection);
    /// The sum of the distances between the boxes' corresponding corners.
    static double outlineDistance(const Outline& a, const Outline& b);

protected:
    /// Fills the categories in which candidates are sought, once.
    virtual void getCandidateCategories();

private:
    void splitHostIds(const IdSet& dummyIds, Arr<InputMemberId>& toReplace);
    Arr<ElementId> findCandidateElements(const IdSet& dummyIds) const;
    void findCandidateProxies(const IdSet& excluded, Arr<ElementId>& ids) const;
    void collectCandidateMembers(const Arr<ElementId>& ids);
    void addConnectionSubelementCandidates(const StructuralConnectionHandler& connection);
    void addCandidateMember(const InputMemberId& member, ElementId categoryId, const Outline& outline);
    void matchProxyHosts();
    void matchConnectionInputs();
    /// The candidate nearest to the box, of those that `skip` leaves; invalid when none qualifies.
    InputMemberId findNearest(const Outline& box, const Arr<InputMemberId>& candidates,
                              const Set<InputMemberId>& skip) const;
    bool applyReplacements();

    Map<ElementId, Arr<InputMemberId>> m_candidatesByCategory;
    Map<InputMemberId, Outline> m_candidateOutlines;
    Map<InputMemberId, InputMemberId> m_replacements;
    Element& m_element;
    ADocument& m_document;
    IdSet m_categories;
    Outline m_outline;
    Arr<InputMemberId>& m_hostIds;
    bool m_acceptAll = false;
    bool m_isConnection = false;
    Arr<InputMemberId> m_keptHostIds;
};

/// Links the new elements of the pairs that have no object yet, then adds to `guids` the GUID of each old element to
/// that of its new one.
void mapElementPairsToFabricationGuids(ADocument& doc, FabricationGuidMap& guids,
                                       const Map<ElementId, ElementId>& oldToNew);
/// Has the fabrication model make objects for the new elements of the pairs that have none.
void addMissingFabricationData(ADocument& doc, const Map<ElementId, ElementId>& oldToNew);
/// Points each pasted member that is a part at the part of its element that is most like the recorded one. A member
/// for which none is found stays as it is.
void remapSubelementsAfterPaste(ADocument& doc, Arr<InputMemberId>& members, const Arr<InputMemberInfo>& infos);

}  // namespace trabeon
