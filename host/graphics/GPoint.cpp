/*
 * Stores a point and measures it as the single place where the given transform puts it.
 */
#include "graphics/GPoint.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GPoint, GNode> GPoint::kClass{"GPoint", Version{1}, {field("m_point", &GPoint::m_point)}};

Outline GPoint::computeOutline(const Trf& trf) const {
    return Outline::at(trf.transformPoint(m_point));
}

}  // namespace brelm
