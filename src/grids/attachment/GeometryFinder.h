// Collects the solids of a graphics tree, for code that then walks their faces.
#pragma once

#include "graphics/GVisitor.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Appends every solid that it meets, in the order of drawing, and goes on below each one. The nodes are those of the
/// tree, in the coordinates of the symbol that holds them.
class GeometryFinder final : public GVisitor {
public:
    /// The caller owns the array, and the tree must outlive it.
    explicit GeometryFinder(Arr<const GNode*>* found, const GFilterTestData& filter = {})
        : GVisitor(filter), m_found(found) {}

    /// Walks the node and all below it that no filter of the view leaves out.
    void dispatch(const GNode& node) { traverse(node); }

private:
    void visit(const GNode& node) override;

    Arr<const GNode*>* m_found;
};

}  // namespace trabeon
