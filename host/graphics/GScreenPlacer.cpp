/*
 * Stands in the model as a single point, whatever nodes it holds, because those are measured on
 * the screen.
 */
#include "graphics/GScreenPlacer.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GScreenPlacer, GGroup> GScreenPlacer::kClass{
    "GScreenPlacer", Version{1}, {field("m_position", &GScreenPlacer::m_position)}};

Owner<GGroup> GScreenPlacer::copyWithoutSubNodes() const {
    // The position goes in here, as withMyAttributes knows nothing of it.
    return withMyAttributes(std::make_unique<GScreenPlacer>(m_position));
}

Outline GScreenPlacer::computeOutline(const Trf& trf) const {
    return Outline::at(trf.transformPoint(m_position));
}

}  // namespace brelm
