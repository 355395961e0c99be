// A node that owns other nodes, in order.
#pragma once

#include "foundation/InlineOwnerArr.h"
#include "geometry/GNode.h"
#include "graphics/CoreId.h"

namespace brelm {

class GGroup : public GNode {
public:
    static const PersistentClass<GGroup, GNode> kClass;

    explicit GGroup(int tag = kNoTag) : GNode(tag) {}
    GGroup(const GGroup& other);
    GGroup(GGroup&&) = default;
    GGroup& operator=(GGroup&&) = default;

    /// Appends the node and gives it back; a null one is passed over.
    template <class Node>
    Node* attachSubNode(Owner<Node> node) {
        Node* attached = node.get();
        insertSubNode(numSubNodes(), std::move(node));
        return attached;
    }
    /// Makes a node and appends it: `group.add<GLine>(start, end).setGStyleId(style)`.
    template <class Node, class... Args>
    Node& add(Args&&... args) {
        return *attachSubNode(std::make_unique<Node>(std::forward<Args>(args)...));
    }
    void insertSubNode(int index, Owner<GNode> node);
    Owner<GNode> detachSubNode(int index);
    void clear() { m_subNodes.clear(); }

    bool isEmpty() const { return m_subNodes.empty(); }
    const InlineOwnerArr<GNode>& getSubNodes() const { return m_subNodes; }
    int numSubNodes() const override { return static_cast<int>(m_subNodes.size()); }
    const GNode* getSubNode(int index) const override { return m_subNodes[index].get(); }
    GNode* getSubNodeForWrite(int index) { return m_subNodes.getForWrite(index); }

    /// The command that a click on any node of the group runs.
    CoreId getControlCommand() const { return m_controlCommand; }
    void setControlCommand(CoreId command) { m_controlCommand = command; }

    /// A node of the same class and attributes with nothing in it.
    virtual Owner<GGroup> copyWithoutSubNodes() const;
    Owner<GNode> copyNode() const override { return std::make_unique<GGroup>(*this); }
    void rebind(Rebind cause) override;
    void transform(const Trf& trf) override;
    Outline computeOutline(const Trf& trf) const override;

protected:
    /// Gives an empty group of a derived class this one's attributes.
    Owner<GGroup> withMyAttributes(Owner<GGroup> empty) const;

private:
    /// Most groups hold one node, which then lies in the group itself.
    InlineOwnerArr<GNode> m_subNodes;
    CoreId m_controlCommand = CoreId::None;
};

}  // namespace brelm
