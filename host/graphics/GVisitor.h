// Walks a tree of graphics from the top down, heeding filters and keeping track of the transform, the style and the
// path that lead to each node.
#pragma once

#include <functional>

#include "graphics/GFilter.h"

namespace brelm {

class Geometry;
class Pick;

class GVisitor {
public:
    /// Without filter data it enters every filter.
    explicit GVisitor(const GFilterTestData& filter = {}, const Trf& trf = {}) : m_filter(filter), m_trf(trf) {}
    virtual ~GVisitor() = default;

    /// Visits the node, unless it is a filter that does not pass or the walk has been stopped.
    void traverse(const GNode& node);
    /// Traverses what lies below the node that is being visited, under its transform when it is an instance.
    void traverseSubnodes(const GNode& node);
    void stop() { m_stopped = true; }

    // Of the node that is being visited
    /// From its coordinates to those of the walk.
    const Trf& getTrf() const { return m_trf; }
    /// Its own style, or that of the nearest node above that has one.
    ElementId getGStyleId() const;
    /// From the top down to it.
    const Arr<const GNode*>& getPath() const { return m_path; }
    /// The elements and tags on its path; the caller adds what kind of thing is picked.
    Pick makePick() const;

protected:
    virtual void visit(const GNode& node) { traverseSubnodes(node); }

private:
    GFilterTestData m_filter;
    Trf m_trf;
    Arr<const GNode*> m_path;
    bool m_stopped = false;
};

enum class Walk { Into, Past, Stop };

/// A walk without a class of its own: `visit` says whether to go below each node.
void walkGNodes(const GNode& root, const std::function<Walk(const GNode&, const GVisitor&)>& visit,
                const GFilterTestData& filter = {}, const Trf& trf = {});

/// A node inside some graphics, and the transform from its coordinates to theirs.
template <class Node>
struct PlacedNode {
    const Node* node = nullptr;
    Trf trf;

    /// A copy of the node where it shows.
    Owner<Node> copyInPlace() const {
        Owner<Node> copy = copyOf(*node);
        if (trf != Trf{}) {
            copy->transform(trf);
        }
        return copy;
    }
};

/// The nodes of a class, in the order of drawing. It does not look below one that it has found.
template <class Node>
Arr<PlacedNode<Node>> parseForGNodes(const GNode& root, const GFilterTestData& filter = {}) {
    Arr<PlacedNode<Node>> found;
    const auto collect = [&found](const GNode& node, const GVisitor& at) {
        const auto* wanted = dynamic_cast<const Node*>(&node);
        if (wanted) {
            found.push_back({wanted, at.getTrf()});
        }
        return wanted ? Walk::Past : Walk::Into;
    };
    walkGNodes(root, collect, filter);
    return found;
}

/// The solids.
Arr<PlacedNode<Geometry>> parseForGeometry(const GNode& root, const GFilterTestData& filter = {});

}  // namespace brelm
