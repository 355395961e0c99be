#include "graphics/GRep.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GRep, GGroup> GRep::kClass{"GRep",
                                                 Version{1},
                                                 {
                                                     field("m_elementId", &GRep::m_elementId),
                                                     field("m_objectType", &GRep::m_objectType),
                                                     field("m_bBox", &GRep::m_bBox),
                                                 }};

Owner<GGroup> GRep::copyWithoutSubNodes() const {
    return withMyAttributes(std::make_unique<GRep>(m_elementId, m_objectType));
}

void GRep::transform(const Trf& trf) {
    // A box that was measured is measured again, so that it stays tight however often it is turned.
    const bool remeasure = !trf.isTranslation() && !m_bBox.isEmpty() && m_bBox.isAlmostEqual(getOutline());
    GGroup::transform(trf);
    m_bBox = remeasure ? getOutline() : m_bBox.transformed(trf);
}

}  // namespace brelm
