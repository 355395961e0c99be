/*
 * Turns the packed record into objects and back, each when it is first needed.
 */
#include "geometry/solids/SolidShape.h"

#include "geometry/solids/PackedSolid.h"

namespace brelm {

const SolidParts& SolidShape::parts() const {
    if (!m_parts) {
        m_parts = std::make_unique<SolidParts>(m_packed ? m_packed->unpack() : SolidParts{});
    }
    return *m_parts;
}

SolidParts& SolidShape::partsForWrite() {
    // The record may be the only form held, so it is unpacked before it goes.
    parts();
    m_packed.reset();
    return *m_parts;
}

std::shared_ptr<const PackedSolid> SolidShape::pack() const {
    if (m_packed || !m_parts || m_parts->faces.empty()) {
        return m_packed;
    }
    return std::make_shared<const PackedSolid>(*m_parts);
}

}  // namespace brelm
