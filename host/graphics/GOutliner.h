// Measures the box of graphics as a view would show them: through filters and instance transforms.
#pragma once

#include "graphics/GVisitor.h"

namespace brelm {

class GOutliner final : public GVisitor {
public:
    using GVisitor::GVisitor;

    static Outline computeOutline(const GNode& node, const GFilterTestData& filter = {}, const Trf& trf = {});
    /// Of all that has been traversed so far.
    const Outline& getOutline() const { return m_outline; }

private:
    void visit(const GNode& node) override;

    Outline m_outline;
};

}  // namespace brelm
