/*
 * Passes transforms and outline requests on to the region's loops, which it owns and changes in
 * place.
 */
#include "graphics/GFilledRegion.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GFilledRegion, GNode> GFilledRegion::kClass{
    "GFilledRegion", Version{1}, {field("m_loops", &GFilledRegion::m_loops)}};

void GFilledRegion::transform(const Trf& trf) {
    for (const Owner<CurveLoop>& loop : m_loops) {
        loop->transformLoop(trf);
    }
}

// The transform applies to the measurement alone; without loops the box stays as
// default-constructed.
Outline GFilledRegion::computeOutline(const Trf& trf) const {
    Outline box;
    for (const Owner<CurveLoop>& loop : m_loops) {
        box.add(loop->getOutline(trf));
    }
    return box;
}

}  // namespace brelm
