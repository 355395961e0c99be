// The base of everything that graphics are made of: curves, faces, solids, groups, text and controls. A node has a
// tag by which picks and references name it, a graphics style, and one word of flags.
#pragma once

#include <cstdint>

#include "foundation/AObject.h"
#include "foundation/ElementId.h"
#include "geometry/Outline.h"
#include "geometry/Trf.h"

namespace brelm {

inline constexpr int kNoTag = -1;

/// The single bits of a node's flag word.
enum class NodeFlag : std::uint32_t {
    Pickable = 1u << 2,       ///< a click can select it; set on a new node
    Filled = 1u << 3,         ///< an arc that is drawn filled up to its chord
    Referenceable = 1u << 9,  ///< a dimension or a hosted point can refer to it
    Highlighted = 1u << 10,
    OnTop = 1u << 11,       ///< a control or marker, which the model never hides
    SeeThrough = 1u << 12,  ///< graphics that no symbolic line is cut back against
    For3DView = 1u << 15,
    Subelement = 1u << 18,  ///< the group of one part of its element
    Active = 1u << 19,      ///< a face that takes part in its solid
    Bound = 1u << 24,       ///< a curve that has ends
    Snappable = 1u << 27,
};

/// When a node shows; bits 5 to 8 of the flag word.
enum class VisibleType : std::uint32_t {
    Visible = 0,
    Reference = 1,     ///< not drawn, but there to be picked and measured to
    Secondary = 4,     ///< drawn, but nothing can be hosted on it
    Seam = 5,          ///< an edge that is not drawn, where faces run into each other
    WhenSelected = 6,  ///< drawn while its element is selected
    Hidden = 7,
    SnapOnly = 8,  ///< never drawn; the cursor snaps to it
};

class GNode : public AObject {
public:
    static const PersistentClass<GNode, AObject> kClass;

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    /// The tag that stands for an element inside another's graphics.
    static int uniqueTagFromElementId(ElementId id) { return static_cast<int>(id.value()); }

    /// The invalid id means the style of the nearest node above that has one.
    ElementId getGStyleId() const { return m_gStyleId; }
    void setGStyleId(ElementId style) { m_gStyleId = style; }

    std::uint32_t getFlags() const { return m_flags; }
    bool hasFlag(NodeFlag flag) const { return (m_flags & static_cast<std::uint32_t>(flag)) != 0; }
    void setFlag(NodeFlag flag, bool on = true);
    VisibleType getVisibleType() const;
    void setVisibleType(VisibleType type);
    /// Whether the node shows in a view while nothing is selected.
    bool isDrawn() const;

    /// Takes over the other's tag, style and flags, but for whether a curve has ends.
    void copyAttributesFrom(const GNode& other);

    /// A deep copy, with tag, style and flags.
    virtual Owner<GNode> copyNode() const = 0;
    /// The transform must be conformal; it may mirror.
    virtual void transform(const Trf& trf) = 0;
    void move(const XYZ& offset) { transform(Trf::translation(offset)); }

    /// The tight box of the node, and of all below it, once transformed. GOutliner also heeds filters.
    virtual Outline computeOutline(const Trf& trf) const = 0;
    Outline getOutline() const { return computeOutline({}); }

    /// The nodes directly below: the members of a group, the symbol of an instance, the faces of a solid.
    virtual int numSubNodes() const { return 0; }
    virtual const GNode* getSubNode(int /*index*/) const { return nullptr; }

protected:
    explicit GNode(int tag = kNoTag) : m_tag(tag) {}
    GNode(const GNode&) = default;
    GNode& operator=(const GNode&) = default;

private:
    int m_tag;
    std::uint32_t m_flags = static_cast<std::uint32_t>(NodeFlag::Pickable);
    ElementId m_gStyleId;
};

/// A deep copy that keeps the static type.
template <class Node>
Owner<Node> copyOf(const Node& node) {
    return Owner<Node>(static_cast<Node*>(node.copyNode().release()));
}

}  // namespace brelm
