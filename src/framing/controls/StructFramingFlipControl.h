// The pair of arrows beside a beam or brace, near its middle, whose click reverses the member end for end.
#pragma once

#include "essentials/controls/ViewControl.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructFramingFlipControl : public ViewControl {
public:
    static const PersistentClass<StructFramingFlipControl, ViewControl> kClass;

    StructFramingFlipControl() = default;
    /// The arrows stand `offset` beyond the side of the member's section.
    StructFramingFlipControl(ADocument& doc, ElementId memberId, double offset)
        : ViewControl(doc, memberId), m_offset(offset) {}

    ElementId getElemId() const { return getTargetId(); }
    double getOffset() const { return m_offset; }
    bool isVisible(const DBView& view) const;
    static constexpr CoreId getCommandId() { return CoreId::FlipEnds; }

    /// Where the arrows stand beside the member, on the side that the normal turns its curve to, and along what.
    std::optional<std::array<XYZ, 2>> evaluatePntAndUnitDir(const XYZ& normal) const;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    double m_offset = 0;
};

}  // namespace trabeon
