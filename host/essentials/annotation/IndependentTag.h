// A tag: a symbol in one view, with labels that tell of the elements that it tags. Its head keeps its place relative to
// the first of them.
//
// A reference may name a placeholder for a while; the next regeneration drops one whose element is still missing. A tag
// without references is deleted.
#pragma once

#include <optional>

#include "database/Element.h"
#include "database/links/HostOrLinkElementId.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"

namespace brelm {

class GGroup;

enum class TagOrientation { Horizontal = 0, Vertical = 1 };
enum class LeaderEndCondition { Attached = 0, Free = 1 };
/// What the head's place is relative to.
enum class TagRelOffsetCondition { None = 0, HostCenter = 1, HostFrame = 5 };

/// One element that a tag tags, or one part of it.
class TaggedRef final : public AObject {
public:
    static const PersistentClass<TaggedRef, AObject> kClass;
    static constexpr int kWholeElement = -1;

    TaggedRef(HostOrLinkElementId id = {}, int key = kWholeElement) : element(std::move(id)), subelementKey(key) {}

    bool operator==(const TaggedRef& other) const {
        return element == other.element && subelementKey == other.subelementKey;
    }

    HostOrLinkElementId element;
    int subelementKey;
    /// From the head to the free end of its leader.
    XYZ leaderOffset;
};

class IndependentTag : public Element, public ReferenceSource {
public:
    static const PersistentClass<IndependentTag, Element> kClass;

    /// The tag of the nodes that draw its symbol and labels.
    static constexpr int kSymbolTag = 1;

    /// The ids of the tags of a view, ascending.
    static Arr<ElementId> traverseDBViewForElements(const ADocument& doc, ElementId viewId);

    IndependentTag() = default;
    IndependentTag(ADocument& doc, ElementId viewId, const TaggedRef& host, const XYZ& headPos, ElementId typeId);

    // What it tags

    const Arr<TaggedRef>& getReferenceIdKeys() const { return m_refs; }
    bool isTagged(const TaggedRef& host) const;
    /// The empty reference for a tag without one.
    HostOrLinkElementId getFirstTaggedElementId() const;
    /// Also from a linked document; null when it is missing.
    const Element* getConstFirstTaggedElement() const;
    /// Null and -1 for an element of a link.
    Element* getFirstTaggedElementIfLocal() const;
    ElementId getFirstTaggedLocalElementId() const;
    bool isFirstTaggedElemInLink() const { return getFirstTaggedElemLinkInstId().isValid(); }
    ElementId getFirstTaggedElemLinkInstId() const;
    /// From the coordinates of the first element's document to the tag's.
    Trf getFirstTaggedElemLinkTrf() const;

    void addTaggedElement(const TaggedRef& host);
    /// The head stays where it is. False when the tag does not tag `oldHost`.
    bool setNewHost(const TaggedRef& newHost, const TaggedRef& oldHost);
    void removeTaggedElement(const TaggedRef& host);
    /// What its labels read, one to a line; "?" for one without a value.
    AString getTagText() const;

    // Its place

    const XYZ& getHeadPos() const { return m_headPos; }
    void setHeadPos(const XYZ& point);
    /// While the relative position is valid the head follows the host; otherwise `computePos` leaves the head where it
    /// is and makes that the relative position.
    bool getRelPosValid() const { return m_relPosValid; }
    void setRelPosValid(bool valid);
    void computePos();
    TagRelOffsetCondition getTagRelOffsetCondition() const;
    /// Puts the head on the other side of the host's axis.
    void flipRelPosForMirror();
    /// Called once the first element has been mirrored by `mirror`, with the tag or without it: where the host's frame
    /// along its curve turns its side across otherwise than the mirror does seen in plan, as a frame that stays
    /// right-handed under a mirror in an upright plane, or that of a beam mirrored in a level one, the head would go to
    /// the other side of the host, so the relative position changes side instead. So it does where the host followed
    /// the mirror of what holds it without being mirrored itself, whose frame does not turn.
    void keepSideAcrossMirroredHost(const Trf& mirror, bool hostFollowedUnmirrored = false);
    TagOrientation getOrientation() const { return m_orientation; }

    // Its leaders

    bool hasLeader() const { return m_hasLeader; }
    /// Throws InvalidOperationException for a tag that takes none.
    void setHasLeader(bool hasLeader);
    bool isLeaderVisible(const TaggedRef& host) const { return m_hasLeader && isTagged(host); }
    LeaderEndCondition getLeaderEndCondition() const { return m_leaderEndCondition; }
    void setLeaderEndCondition(LeaderEndCondition condition);
    /// Where the leader to that element ends. Nothing without such a leader.
    std::optional<XYZ> getLeaderEnd(const TaggedRef& host) const;
    /// Gives the tag a leader with a free end there. Throws ArgumentException for a point that is not finite or an
    /// element that the tag does not tag.
    void setLeaderEnd(const TaggedRef& host, const XYZ& point);

    // What a class of tags may change

    virtual ElementId getSymbolIdForDisplay() const { return m_typeId; }
    /// The turn of the symbol from the view's right, in radians.
    virtual double getRotationAngle(const DBView& view) const;
    /// Adds the lines that dimensions can refer to.
    virtual void addReferences(GGroup& /*group*/, const DBView& /*view*/) const {}
    virtual bool isLeaderAllowed() const { return true; }
    /// True for a tag with a hidden instance that draws it: that instance is copied along.
    virtual bool hasSubordinates() const { return false; }
    virtual XYZ getDragControlCoord() const { return m_headPos; }
    /// True for a tag that places itself when its host moves, by calling `computePos` or `transformTag` from a step, or
    /// whose host takes it along. Its own motion is then left out whenever its host moves too.
    virtual bool shouldSuppressMoveRotateMirrorTransformWithHost() const { return false; }
    /// Moves the head, and keeps that place relative to the host. `withHost` tells that it only follows the host.
    virtual void transformTag(const Trf& trf, bool withHost);

    /// The step of its `tagPosition` atom.
    void regeneratePosition();

    /// That of its type.
    ElementId getCategoryId() const override;
    ElementId getTypeId() const override { return m_typeId; }
    ElementId getHostId() const override { return getFirstTaggedLocalElementId(); }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;

protected:
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    std::optional<Trf> getHostFrame() const;
    void rebase();
    void touchPlace() const;
    void dropReferences(const std::function<bool(const TaggedRef&)>& isGone);
    void drawSymbol(GGroup& group, const DBView& view) const;

    Arr<TaggedRef> m_refs;
    ElementId m_typeId;
    XYZ m_headPos;
    /// The head in the frame of the first host.
    XYZ m_relPos;
    bool m_relPosValid = false;
    TagOrientation m_orientation = TagOrientation::Horizontal;
    bool m_hasLeader = false;
    LeaderEndCondition m_leaderEndCondition = LeaderEndCondition::Attached;
};

/// The category of the tags for elements of a category, or -1.
ElementId getTagCategoryId(ElementId categoryId);
/// The document's first tag type for elements of the category, or -1.
ElementId getFamTagId(const ADocument& doc, ElementId categoryId);
/// Beside the middle of a member, on the side that is up in the view.
XYZ getDefHeadPosForStructuralFramingTag(const DBView& view, const GCurve& locationCurve);
/// The middle of the box of the element's part that the key names; for the whole element, or a part without a box,
/// that for an element with a location curve, and otherwise the middle of its box.
XYZ getDefaultTagHeadPos(const DBView& view, const Element& element, int key = TaggedRef::kWholeElement);

}  // namespace brelm
