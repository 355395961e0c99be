/*
 * Turns the faces and edges of a solid into a compact byte record and back. The constructor sends
 * the active edges and then the faces through Writer, which fills the tables of numbers and ids
 * and appends indices into them to the structure. `unpack` has Reader walk the same bytes once
 * from front to back, rebuild the objects and throw at the first thing that does not fit. Edges
 * come first because loops name them by their place in that list. The face count and the box are
 * not saved, so `measure` works them out both after packing and after loading.
 */
#include "geometry/solids/PackedSolid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "foundation/PersistentClass.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

const PersistentClass<PackedSolid, AObject> PackedSolid::kClass{"PackedSolid",
                                                                {
                                                                    field("m_numbers", &PackedSolid::m_numbers),
                                                                    field("m_ids", &PackedSolid::m_ids),
                                                                    field("m_structure", &PackedSolid::m_structure),
                                                                    unsavedField(&PackedSolid::m_numFaces),
                                                                    unsavedField(&PackedSolid::m_box),
                                                                }};

// The structure is a run of unsigned integers, seven bits to a byte: the edges, then the faces, each list behind its
// count. Writer and Reader mirror each other line by line.
class PackedSolid::Writer {
public:
    explicit Writer(PackedSolid& record) : m_record(record) {}

    // The lowest seven bits go first, and the top bit of a byte says that more follow. So 300
    // becomes 0xAC, 0x02, and a value below 128 takes one byte.
    void count(std::uint64_t value) {
        for (; value >= 0x80; value >>= 7) {
            m_record.m_structure.push_back(static_cast<unsigned char>(value | 0x80));
        }
        m_record.m_structure.push_back(static_cast<unsigned char>(value));
    }

    void edge(const Edge& edge) {
        // The index is the edge's place among the edges written so far, which is also where Reader
        // puts it in `m_parts.edges`.
        m_edgeIndices.emplace(&edge, m_edgeIndices.size());
        const EdgeCurve& curve = edge.getCurve();
        point(curve.start());
        point(curve.end());
        number(curve.sweep());
        // Reader tells a line by its sweep of 0 and then expects no centre and no quarter, so the
        // two tests must agree.
        if (!curve.isLine()) {
            point(curve.center());
            point(curve.toQuarter());
        }
        integer(static_cast<int>(edge.getHistory().kind));
        integer(edge.getHistory().index);
        node(edge);
    }

    void face(const Face& face) {
        surface(face);
        integer(static_cast<int>(face.getHistory().kind));
        integer(face.getHistory().index);
        node(face);
        id(face.getRenderStyleId());
        count(face.m_faceFlags);
        count(face.getLoops().size());
        for (const EdgeLoop& loop : face.getLoops()) {
            count(loop.size());
            for (const EdgeUse& use : loop) {
                // Edge and side share one number: side 1 of edge 7 is 15. `at` throws for an edge
                // that was not written, so a face must not use an inactive one.
                count(2 * m_edgeIndices.at(&use.edge()) + use.side());
            }
        }
    }

private:
    /// The common -1 becomes 0.
    void integer(int value) { count(static_cast<std::uint32_t>(value) + 1u); }

    /// The lowest bit is the sign.
    void number(double value) {
        // The key is the exact bit pattern of the magnitude, so nothing is rounded and numbers
        // that differ in the last bit stay apart. A value and its negative share one entry: with
        // 2.5 at index 3, 2.5 is written as 6 and -2.5 as 7. Negative zero comes back as plain
        // zero.
        const auto [entry, isNew] =
            m_numberIndices.try_emplace(std::bit_cast<std::uint64_t>(std::abs(value)), m_record.m_numbers.size());
        if (isNew) {
            m_record.m_numbers.push_back(std::abs(value));
        }
        count(2 * entry->second + (value < 0));
    }

    void point(const XYZ& point) {
        for (int axis = 0; axis < 3; ++axis) {
            number(point[axis]);
        }
    }

    void id(ElementId value) {
        Arr<ElementId>& ids = m_record.m_ids;
        const size_t index = std::ranges::find(ids, value) - ids.begin();
        if (index == ids.size()) {
            ids.push_back(value);
        }
        count(index);
    }

    void node(const GNode& node) {
        integer(node.getTag());
        count(node.getFlags());
        id(node.getGStyleId());
    }

    void surface(const Face& face) {
        count(face.isPlanar());
        if (const Plane* plane = face.getPlane()) {
            point(plane->getOrigin());
            point(plane->getXVec());
            point(plane->getYVec());
        } else {
            const CylSurf& cylinder = *face.getCylinder();
            point(cylinder.getCenter());
            point(cylinder.getXVec());
            point(cylinder.getYVec());
            point(cylinder.getAxis());
            number(cylinder.getRadius());
        }
        // The loops of a flat face tell its envelope; those of a cylinder leave open which turn it lies on.
        const bool hasOwnEnvelope = !face.isPlanar() || face.getLoops().empty();
        count(hasOwnEnvelope);
        if (const Envelope& envelope = face.getEnvelope(); hasOwnEnvelope) {
            for (double bound : {envelope.min.u, envelope.min.v, envelope.max.u, envelope.max.v}) {
                number(bound);
            }
        }
    }

    PackedSolid& m_record;
    std::unordered_map<std::uint64_t, size_t> m_numberIndices;
    std::unordered_map<const Edge*, size_t> m_edgeIndices;
};

class PackedSolid::Reader {
public:
    explicit Reader(const PackedSolid& record) : m_record(record) {}

    // Works once for each Reader, since it moves the parts out and leaves the position at the end.
    SolidParts read() {
        for (size_t left = listLength(); left > 0; --left) {
            edge();
        }
        // One slot for each side of each edge. The number of edges is known only now, and `face`
        // needs it as the limit for the sides it reads.
        m_takenSides.resize(2 * m_parts.edges.size());
        for (size_t left = listLength(); left > 0; --left) {
            face();
        }
        // Bytes left over are a sign of damage just as missing ones are.
        require(m_position == m_record.m_structure.size());
        return std::move(m_parts);
    }

private:
    static void require(bool condition) {
        if (!condition) {
            ArchiveReader::raiseCorruptDataException("a solid is damaged");
        }
    }

    /// Below the limit.
    std::uint64_t count(std::uint64_t limit = 1ull << 32) {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            // Five bytes carry 35 bits, enough for every 32-bit value. A sixth is refused, so the
            // shift stays well inside the 64 bits of `value`.
            require(m_position < m_record.m_structure.size() && shift < 35);
            const std::uint64_t byte = m_record.m_structure[m_position++];
            value |= (byte & 0x7f) << shift;
            if (byte < 0x80) {
                require(value < limit);
                return value;
            }
        }
    }

    // Each item of a list takes at least one byte, so a true length is below the size of the
    // structure. This keeps a damaged count from asking `resize` for a huge array.
    size_t listLength() { return count(m_record.m_structure.size()); }
    int integer() { return static_cast<int>(static_cast<std::uint32_t>(count()) - 1u); }
    ElementId id() { return m_record.m_ids[count(m_record.m_ids.size())]; }
    // The braces matter: they evaluate from left to right, so x, y and z are read in the order
    // written. Function arguments in parentheses have no such order. The histories and the
    // envelope below rely on the same rule.
    XYZ point() { return {number(), number(), number()}; }

    double number() {
        const size_t code = count(2 * m_record.m_numbers.size());
        const double magnitude = m_record.m_numbers[code / 2];
        // NaN fails this too, because both comparisons are false for it.
        require(magnitude >= 0 && magnitude <= kHuge);
        return code % 2 == 0 ? magnitude : -magnitude;
    }

    void node(GNode& node) {
        node.setTag(integer());
        const auto flags = static_cast<std::uint32_t>(count());
        // A new node may already carry flags that the record lacks, so those are cleared before
        // the recorded ones are set.
        node.setFlag(static_cast<NodeFlag>(~flags), false);
        node.setFlag(static_cast<NodeFlag>(flags));
        node.setGStyleId(id());
    }

    void edge() {
        const XYZ start = point();
        const XYZ end = point();
        const double sweep = number();
        require(sweep >= 0 && sweep <= kTwoPi);
        const XYZ center = sweep > 0 ? point() : XYZ{};
        const XYZ quarter = sweep > 0 ? point() : XYZ{};
        const EdgeHist history{static_cast<EdgeOrigin>(integer()), integer()};
        Owner<Edge> edge(new Edge(EdgeCurve::conic(start, end, center, quarter, sweep), history));
        node(*m_parts.edges.emplace_back(std::move(edge)));
    }

    Owner<Surface> surface() {
        const bool isPlanar = count(2);
        const XYZ origin = point();
        const XYZ xVec = point();
        const XYZ yVec = point();
        // Parallel or zero axes have a cross product of length 0 and stop here, before a surface
        // is built on them.
        require(almostEqual(xVec.cross(yVec).length(), 1, kAngleTolerance));
        Owner<Surface> surface;
        if (isPlanar) {
            surface = Plane::fromAxes(origin, xVec, yVec).copy();
        } else {
            const XYZ axis = point();
            const double radius = number();
            require(radius > 0 && vecsAreParallelApprox(axis, xVec.cross(yVec)));
            surface = std::make_unique<CylSurf>(origin, xVec, yVec, axis, radius);
        }
        if (count(2)) {
            surface->setEnvelope({{number(), number()}, {number(), number()}});
        }
        return surface;
    }

    void face() {
        Owner<Surface> shape = surface();
        const FaceHist history{static_cast<FaceOrigin>(integer()), integer()};
        Owner<Face> made(new Face(std::move(shape), history));
        Face& face = *m_parts.faces.emplace_back(std::move(made));
        node(face);
        face.setRenderStyleId(id());
        face.m_faceFlags = static_cast<std::uint32_t>(count());
        face.m_loops.resize(listLength());
        for (EdgeLoop& loop : face.m_loops) {
            for (size_t left = listLength(); left > 0; --left) {
                const size_t side = count(m_takenSides.size());
                // A side of an edge can be used once in the whole solid, so a record that names
                // side 15 twice is refused.
                require(!m_takenSides[side]);
                m_takenSides[side] = true;
                loop.append({*m_parts.edges[side / 2], int(side % 2)});
            }
            require(!loop.isEmpty());
        }
        // Both calls need the finished loops. The envelope of a flat face with loops is not in the
        // record and has to come from them.
        face.holdEdges(&face);
        face.updateEnvelope();
    }

    const PackedSolid& m_record;
    size_t m_position = 0;
    SolidParts m_parts;
    Arr<bool> m_takenSides;
};

PackedSolid::PackedSolid(const SolidParts& parts) {
    Writer out(*this);
    // Must count by the same test as the loop below, or Reader would look for the number of faces
    // at the wrong byte.
    out.count(std::ranges::count_if(parts.edges, &Edge::isActive));
    for (const Owner<Edge>& edge : parts.edges) {
        if (edge->isActive()) {
            out.edge(*edge);
        }
    }
    out.count(parts.faces.size());
    for (const Owner<Face>& face : parts.faces) {
        out.face(*face);
    }
    m_numbers.shrink_to_fit();
    m_structure.shrink_to_fit();
    measure(parts);
}

SolidParts PackedSolid::unpack() const {
    return Reader(*this).read();
}

void PackedSolid::measure(const SolidParts& parts) {
    m_numFaces = static_cast<int>(parts.faces.size());
    m_box = {};
    // The box comes from the edges alone. Inactive ones are passed over, so that leftovers of a
    // cut do not widen it.
    for (const Owner<Edge>& edge : parts.edges) {
        if (edge->isActive()) {
            m_box.add(edge->getCurve().box());
        }
    }
}

void PackedSolid::rebind(Rebind cause) {
    if (cause == Rebind::Loaded) {
        // Unpacking everything is the check: it throws when the record is damaged. The parts serve
        // only to be measured and are then dropped.
        measure(unpack());
    }
}

}  // namespace brelm
