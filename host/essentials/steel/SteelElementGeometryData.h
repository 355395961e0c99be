// The graphics of one steel object at the three levels of detail, as the fabrication model hands them over.
#pragma once

#include <optional>

#include "foundation/GUIDvalue.h"
#include "geometry/GNode.h"
#include "geometry/Trf.h"

namespace brelm {

struct SteelElementGeometryData {
    OwnerArr<GNode> fine;
    OwnerArr<GNode> medium;
    OwnerArr<GNode> coarse;
    /// Carries the object's geometry to its place, when the model keeps it in a frame of its own.
    std::optional<Trf> transform;

    bool empty() const { return fine.empty() && medium.empty() && coarse.empty(); }
};

/// Geometry that the model computed before the parts asked for it, kept for each object until they do.
class SteelElementTempGeometryContainer {
public:
    /// Replaces what the container held for the object.
    void setGeometryData(const GUIDvalue& uniqueId, SteelElementGeometryData data);
    bool hasGeometryData(const GUIDvalue& uniqueId) const { return m_data.contains(uniqueId); }
    /// Hands the object's geometry over and forgets it; nothing when it holds none.
    std::optional<SteelElementGeometryData> releaseOwnershipOfGeometryData_(const GUIDvalue& uniqueId);
    void clear() { m_data.clear(); }

private:
    Map<GUIDvalue, SteelElementGeometryData> m_data;
};

}  // namespace brelm
