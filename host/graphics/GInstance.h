// Shows shared graphics, such as those of a type, under a transform. Copying an instance copies none of them.
#pragma once

#include "geometry/GNode.h"

namespace brelm {

class GInstance final : public GNode {
public:
    static const PersistentClass<GInstance, GNode> kClass;

    GInstance() = default;
    explicit GInstance(std::shared_ptr<const GNode> symbol, const Trf& trf = {}, int tag = kNoTag)
        : GNode(tag), m_symbol(std::move(symbol)), m_trf(trf) {}

    /// May be null.
    const std::shared_ptr<const GNode>& getSymbol() const { return m_symbol; }
    void setSymbol(std::shared_ptr<const GNode> symbol) { m_symbol = std::move(symbol); }
    const Trf& getTrf() const { return m_trf; }
    void assignTrf(const Trf& trf) { m_trf = trf; }

    int numSubNodes() const override { return m_symbol ? 1 : 0; }
    const GNode* getSubNode(int) const override { return m_symbol.get(); }
    Owner<GNode> copyNode() const override { return std::make_unique<GInstance>(*this); }
    void transform(const Trf& trf) override { m_trf = trf * m_trf; }
    Outline computeOutline(const Trf& trf) const override;

private:
    std::shared_ptr<const GNode> m_symbol;
    Trf m_trf;
};

}  // namespace brelm
