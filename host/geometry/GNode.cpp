/*
 * Keeps the 32-bit flag word of a node, in which single-bit flags surround a four-bit number that
 * tells when the node shows; each setter changes its own bits and leaves the others.
 */
#include "geometry/GNode.h"

#include "foundation/PersistentClass.h"

namespace brelm {
namespace {

constexpr int kVisibleTypeShift = 5;
// Bits 5 to 8, or 0x1e0, where no NodeFlag lies; SnapOnly, 8, needs the fourth bit.
constexpr std::uint32_t kVisibleTypeMask = 0xfu << kVisibleTypeShift;

}  // namespace

const PersistentClass<GNode, AObject> GNode::kClass{"GNode",
                                                    Version{1},
                                                    {
                                                        field("m_tag", &GNode::m_tag),
                                                        field("m_flags", &GNode::m_flags),
                                                        field("m_gStyleId", &GNode::m_gStyleId),
                                                    }};

void GNode::setFlag(NodeFlag flag, bool on) {
    const auto bit = static_cast<std::uint32_t>(flag);
    m_flags = on ? m_flags | bit : m_flags & ~bit;
}

VisibleType GNode::getVisibleType() const {
    return static_cast<VisibleType>((m_flags & kVisibleTypeMask) >> kVisibleTypeShift);
}

void GNode::setVisibleType(VisibleType type) {
    // The old number must be cleared first, since or-ing Secondary, 4, over Reference, 1, would
    // read back as Seam, 5.
    m_flags = (m_flags & ~kVisibleTypeMask) | static_cast<std::uint32_t>(type) << kVisibleTypeShift;
}

bool GNode::isDrawn() const {
    return getVisibleType() == VisibleType::Visible || getVisibleType() == VisibleType::Secondary;
}

void GNode::copyAttributesFrom(const GNode& other) {
    // Read before the flag word is overwritten, then put back.
    const bool bound = hasFlag(NodeFlag::Bound);
    m_tag = other.m_tag;
    m_flags = other.m_flags;
    m_gStyleId = other.m_gStyleId;
    setFlag(NodeFlag::Bound, bound);
}

}  // namespace brelm
