/*
 * Adds up the outlines of the nodes a walk reaches, each under the transform in force there.
 * Groups and instances are opened rather than measured whole, so that filters inside them take
 * effect.
 */
#include "graphics/GOutliner.h"

#include "graphics/GInstance.h"
#include "graphics/GScreenPlacer.h"

namespace brelm {

Outline GOutliner::computeOutline(const GNode& node, const GFilterTestData& filter, const Trf& trf) {
    GOutliner outliner(filter, trf);
    outliner.traverse(node);
    return outliner.getOutline();
}

void GOutliner::visit(const GNode& node) {
    // A placer is a group too, but its nodes are laid out in feet on the screen, so it is measured
    // as a whole by its own outline.
    const bool holdsModelNodes = dynamic_cast<const GGroup*>(&node) ? !dynamic_cast<const GScreenPlacer*>(&node)
                                                                    : dynamic_cast<const GInstance*>(&node) != nullptr;
    if (holdsModelNodes) {
        traverseSubnodes(node);
    } else {
        m_outline.add(node.computeOutline(getTrf()));
    }
}

}  // namespace brelm
