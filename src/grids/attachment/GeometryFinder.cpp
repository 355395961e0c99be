/*
 * Records nodes whose exact type is Geometry, not a derived one, and descends through matches and
 * others alike.
 */
#include "grids/attachment/GeometryFinder.h"

#include <typeinfo>

#include "geometry/solids/Geometry.h"

namespace trabeon {

void GeometryFinder::visit(const GNode& node) {
    if (typeid(node) == typeid(Geometry)) {
        m_found->push_back(&node);
    }
    traverseSubnodes(node);
}

}  // namespace trabeon
