// A flat area, bounded by closed loops, that is drawn filled in the colour of its style. Loops inside others are holes.
#pragma once

#include "geometry/loops/CurveLoop.h"

namespace brelm {

class GFilledRegion final : public GNode {
public:
    static const PersistentClass<GFilledRegion, GNode> kClass;

    explicit GFilledRegion(OwnerArr<CurveLoop> loops = {}, int tag = kNoTag) : GNode(tag), m_loops(std::move(loops)) {}
    GFilledRegion(const GFilledRegion& other) : GNode(other), m_loops(copyLoops(other.m_loops)) {}

    const OwnerArr<CurveLoop>& getLoops() const { return m_loops; }

    Owner<GNode> copyNode() const override { return std::make_unique<GFilledRegion>(*this); }
    void transform(const Trf& trf) override;
    Outline computeOutline(const Trf& trf) const override;

private:
    OwnerArr<CurveLoop> m_loops;
};

}  // namespace brelm
