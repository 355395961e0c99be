// Faces and edges in the small, immutable form in which they are kept, shared and saved. A member repeats few
// coordinates many times, so each number is held once, and the structure names it by an index of mostly one byte.
#pragma once

#include "foundation/AObject.h"
#include "geometry/solids/SolidShape.h"

namespace brelm {

class PackedSolid final : public AObject {
public:
    static const PersistentClass<PackedSolid, AObject> kClass;

    PackedSolid() = default;
    /// Leaves out the edges that bound no face.
    explicit PackedSolid(const SolidParts& parts);

    /// Throws CorruptDataException for a record that no solid was packed into.
    SolidParts unpack() const;
    int numFaces() const { return m_numFaces; }
    const Outline& getBox() const { return m_box; }

    /// A record from a file is checked at once, not when someone first looks at a face.
    void rebind(Rebind cause) override;

private:
    class Writer;
    class Reader;

    void measure(const SolidParts& parts);

    Arr<double> m_numbers;
    /// Styles and materials stand apart, where copying into another document can map them.
    Arr<ElementId> m_ids;
    Arr<unsigned char> m_structure;
    int m_numFaces = 0;
    Outline m_box;
};

}  // namespace brelm
