// What a click names: a path from an element, through its instances and links, down to one piece of geometry.
#pragma once

#include "foundation/AObject.h"
#include "foundation/ElementId.h"
#include "geometry/GNode.h"

namespace brelm {

struct GFilterTestData;
template <class Node>
struct PlacedNode;

/// What the tags of one element of the path lead to.
enum class PickKind {
    Element = 0,
    Linear = 1,  ///< a curve or an edge, or one of its ends
    Surface = 2,
    Link = 3,
    Instance = 4,
    CutEdge = 5,
    Point = 6,
    Subelement = 7,
};

/// One element of a pick's path, and the tags of the nodes inside its graphics from the top down.
class ElemPick final : public AObject {
public:
    static const PersistentClass<ElemPick, AObject> kClass;

    explicit ElemPick(ElementId elementId = {}) : m_elementId(elementId) {}

    ElementId getElementId() const { return m_elementId.isValid() ? m_elementId : m_linkedElementId; }
    PickKind getKind() const { return m_kind; }
    const Arr<int>& getTags() const { return m_tags; }
    int numTags() const { return static_cast<int>(m_tags.size()); }
    // Both answer kNoTag for a position that does not exist.
    int getTag(int position = 0) const;
    int getTagFromEnd(int position = 0) const { return getTag(numTags() - 1 - position); }
    /// The picked end of a curve, or -1.
    int getEnd() const { return m_end; }
    /// The type of a link instance.
    ElementId getLinkTypeId() const { return m_linkTypeId; }

    bool operator==(const ElemPick& other) const;
    /// In the order of the fields that `==` compares, so that picks can key a map.
    bool operator<(const ElemPick& other) const;

private:
    friend class Pick;

    ElementId m_elementId;
    Arr<int> m_tags;
    PickKind m_kind = PickKind::Element;
    int m_end = -1;
    ElementId m_linkTypeId;
    /// Takes the place of the id beyond a link, where copying must not remap it.
    ElementId m_linkedElementId;
};

class Pick final : public AObject {
public:
    static const PersistentClass<Pick, AObject> kClass;

    Pick() = default;
    /// The whole element.
    explicit Pick(ElementId elementId) { pushElementId(elementId); }

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return static_cast<int>(m_entries.size()); }
    /// An index that does not exist gives an entry without element, tags or end.
    const ElemPick& operator[](int index) const;
    const ElemPick& first() const { return (*this)[0]; }
    const ElemPick& last() const { return (*this)[size() - 1]; }
    const Arr<ElemPick>& getEntries() const { return m_entries; }

    /// The element that was clicked, in the document of the click; invalid for an empty pick.
    ElementId getElementId() const { return first().getElementId(); }
    PickKind getKind() const { return last().getKind(); }
    bool isWholeElement() const { return size() == 1 && first().numTags() == 0; }
    bool isLinkPick() const { return first().getKind() == PickKind::Link; }
    /// Whether it names a part of its element: set by `setSubelement`, or by `markSubelement` on a pick of a part's
    /// geometry, which keeps its kind.
    bool isSubelement() const { return m_subelement; }
    /// What a pick through a link names inside the linked document; empty for any other.
    Pick getLinkedPick() const;

    void clear() {
        m_entries.clear();
        m_subelement = false;
    }
    void pushElementId(ElementId id);
    void popElementId();
    /// Points the pick at the same geometry of another element.
    void setElementId(ElementId id);

    // These act on the last entry, and do nothing to an empty pick.
    /// False, pushing nothing, for kNoTag.
    bool pushTag(int tag);
    /// The tag that was taken off, or kNoTag.
    int popTag();
    void setLinear(int end = -1);
    void setSurface() { setKind(PickKind::Surface); }
    void setInstance() { setKind(PickKind::Instance); }
    /// Names the part whose key is the last tag.
    void setSubelement();
    void markSubelement() { m_subelement = !isEmpty(); }
    void setBlmLink(ElementId linkTypeId);
    void setKind(PickKind kind);

    bool equalTo(const Pick& other) const { return m_entries == other.m_entries && m_subelement == other.m_subelement; }
    bool operator==(const Pick& other) const { return equalTo(other); }
    bool operator<(const Pick& other) const {
        return m_entries != other.m_entries ? m_entries < other.m_entries : m_subelement < other.m_subelement;
    }

private:
    Arr<ElemPick> m_entries;
    bool m_subelement = false;
};

/// The node that a pick's tags lead to in its element's graphics. The pick may leave out tags of groups on the way.
/// The node is null when there is none; include GVisitor.h for the answer's type.
PlacedNode<GNode> findPickedNode(const GNode& root, const Pick& pick, const GFilterTestData& filter);

}  // namespace brelm
