// The faces and edges of a Geometry, held as a packed record, as objects, or as both.
#pragma once

#include "geometry/solids/Face.h"

namespace brelm {

class PackedSolid;

struct SolidParts {
    OwnerArr<Face> faces;
    OwnerArr<Edge> edges;
    OwnerArr<Face> removedFaces;
};

class SolidShape {
public:
    SolidShape() = default;
    /// Null stands for no faces.
    explicit SolidShape(std::shared_ptr<const PackedSolid> packed) : m_packed(std::move(packed)) {}

    /// Unpacks on first use.
    const SolidParts& parts() const;
    /// From here on the objects may change at any time, so the record is dropped.
    SolidParts& partsForWrite();

    /// Null while the objects may be changing.
    const PackedSolid* findPacked() const { return m_packed.get(); }
    /// The record that it has, or else a new one.
    std::shared_ptr<const PackedSolid> pack() const;

private:
    std::shared_ptr<const PackedSolid> m_packed;
    mutable Owner<SolidParts> m_parts;
};

}  // namespace brelm
