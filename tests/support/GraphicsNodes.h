// Finding what graphics hold, for the tests that look at what an element draws.
#pragma once

#include "graphics/GGroup.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// The nodes of a class in the graphics, at any depth, in the order of drawing; a group that is one is searched too.
template <class Node>
Arr<const Node*> nodesOf(const GGroup& group) {
    Arr<const Node*> found;
    for (const Owner<GNode>& node : group.getSubNodes()) {
        if (const auto* match = dynamic_cast<const Node*>(node.get())) {
            found.push_back(match);
        }
        if (const auto* inner = dynamic_cast<const GGroup*>(node.get())) {
            for (const Node* deeper : nodesOf<Node>(*inner)) {
                found.push_back(deeper);
            }
        }
    }
    return found;
}

}  // namespace trabeon
