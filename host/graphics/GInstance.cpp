/*
 * Measures a shared symbol where the instance shows it, without changing the symbol. An instance
 * without a symbol gives an empty outline.
 */
#include "graphics/GInstance.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GInstance, GNode> GInstance::kClass{"GInstance",
                                                          Version{1},
                                                          {
                                                              field("m_symbol", &GInstance::m_symbol),
                                                              field("m_trf", &GInstance::m_trf),
                                                          }};

Outline GInstance::computeOutline(const Trf& trf) const {
    // The instance's own transform acts first and the caller's after it, the same order in which
    // transform() builds up m_trf.
    return m_symbol ? m_symbol->computeOutline(trf * m_trf) : Outline{};
}

}  // namespace brelm
