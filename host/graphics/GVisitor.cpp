/*
 * Walks a tree of graphics depth first, keeping the path from the root to the current node and the
 * transform in force there. traverse tests filters and calls visit, and visit decides whether to
 * go deeper through traverseSubnodes, which comes back to traverse for each subnode. The style and
 * pick of a node are read from the path, so they are meaningful only during a visit.
 */
#include "graphics/GVisitor.h"

#include <typeinfo>

#include "geometry/solids/Geometry.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"
#include "graphics/Pick.h"

namespace brelm {
namespace {

class CallbackVisitor final : public GVisitor {
public:
    using Callback = std::function<Walk(const GNode&, const GVisitor&)>;

    CallbackVisitor(const Callback& callback, const GFilterTestData& filter, const Trf& trf)
        : GVisitor(filter, trf), m_callback(callback) {}

private:
    void visit(const GNode& node) override {
        switch (m_callback(node, *this)) {
            case Walk::Into: traverseSubnodes(node); break;
            case Walk::Stop: stop(); break;
            case Walk::Past: break;
        }
    }

    // A reference, so the callback must outlive the visitor; walkGNodes uses the visitor only
    // within its own call.
    const Callback& m_callback;
};

}  // namespace

void GVisitor::traverse(const GNode& node) {
    // GFilter is final, and comparing types is much cheaper than a cast that fails.
    if (m_stopped || (typeid(node) == typeid(GFilter) && !static_cast<const GFilter&>(node).passes(m_filter))) {
        return;
    }
    m_path.push_back(&node);
    visit(node);
    m_path.pop_back();
}

void GVisitor::traverseSubnodes(const GNode& node) {
    const int count = node.numSubNodes();
    if (count == 0) {
        return;
    }
    // Kept so that the siblings of an instance do not inherit its transform.
    const Trf outer = m_trf;
    if (typeid(node) == typeid(GInstance)) {
        // Set only for the subnodes: while the instance itself is visited, the transform is still
        // that of its surroundings. Nested instances multiply up, the outermost on the left.
        m_trf = outer * static_cast<const GInstance&>(node).getTrf();
    }
    for (int i = 0; i < count && !m_stopped; ++i) {
        if (const GNode* subNode = node.getSubNode(i)) {
            traverse(*subNode);
        }
    }
    m_trf = outer;
}

// The innermost style wins: a node's own if it has one, otherwise that of the nearest holder on
// the path.
ElementId GVisitor::getGStyleId() const {
    for (auto node = m_path.rbegin(); node != m_path.rend(); ++node) {
        if ((*node)->getGStyleId().isValid()) {
            return (*node)->getGStyleId();
        }
    }
    return kInvalidId;
}

Pick GVisitor::makePick() const {
    Pick pick;
    bool subelement = false;
    for (const GNode* node : m_path) {
        const auto* element = dynamic_cast<const GRep*>(node);
        // An element nested directly within one of the same id adds no second entry, while the ids
        // A, B, A give three.
        if (element && element->getElementId().isValid() && element->getElementId() != pick.last().getElementId()) {
            pick.pushElementId(element->getElementId());
        }
        // The tag of every node on the path is offered, instance or not; the instance mark follows
        // only a tag that was taken.
        if (pick.pushTag(node->getTag()) && dynamic_cast<const GInstance*>(node)) {
            pick.setInstance();
        }
        if (node->hasFlag(NodeFlag::Subelement)) {
            subelement = true;
        }
    }
    if (subelement) {
        pick.markSubelement();
    }
    return pick;
}

void walkGNodes(const GNode& root, const std::function<Walk(const GNode&, const GVisitor&)>& visit,
                const GFilterTestData& filter, const Trf& trf) {
    // The root goes through the same filter test as the nodes below it, and is the first the
    // callback sees.
    CallbackVisitor(visit, filter, trf).traverse(root);
}

Arr<PlacedNode<Geometry>> parseForGeometry(const GNode& root, const GFilterTestData& filter) {
    return parseForGNodes<Geometry>(root, filter);
}

}  // namespace brelm
