/*
 * Holds the module's working data for one drawing and hands its geometry and lines over by moving
 * them out, after which the getters answer null.
 */
#include "building/floors/SlabDeckRunTimeData.h"

#include "geometry/solids/Geometry.h"
#include "graphics/GGroup.h"

namespace brelm {

SlabDeckRunTimeData::SlabDeckRunTimeData(const DBViewSection& view)
    : m_view(&view), m_group(std::make_unique<GGroup>()) {}

// Defined here, where GGroup and Geometry are complete types, as their owners need for deletion.
SlabDeckRunTimeData::~SlabDeckRunTimeData() = default;

Owner<GGroup> SlabDeckRunTimeData::releaseGGroup() {
    return std::move(m_group);
}

Geometry* SlabDeckRunTimeData::adoptScannedGeometry(Owner<Geometry> geometry) {
    m_scanned = std::move(geometry);
    return m_scanned.get();
}

Owner<Geometry> SlabDeckRunTimeData::releaseScannedGeometry() {
    return std::move(m_scanned);
}

}  // namespace brelm
