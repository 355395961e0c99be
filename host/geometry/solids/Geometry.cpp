/*
 * Owns the faces and edges of a solid or sheet and keeps their links in step while parts are
 * added, split, removed or mirrored. The shape can be had as separate parts or as a packed record;
 * reading goes through parts() or the record, editing through partsForWrite(). Edges are made
 * first, then a face, whose setLoops ties the two together. splitEdge and flip change loops
 * directly and so mend the edges' face pointers themselves. Volume and area are sums over the
 * faces.
 */
#include "geometry/solids/Geometry.h"

#include <algorithm>

#include "foundation/PersistentClass.h"
#include "geometry/solids/PackedSolid.h"

namespace brelm {
namespace {

template <class Part>
Arr<Part*> pointersTo(const OwnerArr<std::remove_const_t<Part>>& owners) {
    Arr<Part*> pointers;
    pointers.reserve(owners.size());
    for (const auto& owner : owners) {
        pointers.push_back(owner.get());
    }
    return pointers;
}

// Edges out of use stay in the parts, so callers get a list without them.
template <class Part>
Arr<Part*> activeOf(Arr<Part*> parts) {
    std::erase_if(parts, [](const Part* part) { return !part->isActive(); });
    return parts;
}

template <class Part>
const Part* withTag(const Arr<const Part*>& parts, int tag) {
    const auto found = std::ranges::find(parts, tag, &GNode::getTag);
    // Untagged nodes share kNoTag, so a search for it must not return the first of them.
    return found == parts.end() || tag == kNoTag ? nullptr : *found;
}

}  // namespace

/// Files, snapshots and copies all take the shape as its packed record.
template <>
FieldType fields::makeFieldType<SolidShape, true>() {
    using Record = std::shared_ptr<const PackedSolid>;
    static constexpr auto recordOf = [](const void* shape) { return static_cast<const SolidShape*>(shape)->pack(); };
    static constexpr auto assign = [](void* shape, Record record) {
        *static_cast<SolidShape*>(shape) = SolidShape(std::move(record));
    };
    return {
        .size = sizeof(SolidShape),
        .copy = [](void* to, const void* from) { assign(to, recordOf(from)); },
        .swap = [](void* a, void* b) { std::swap(*static_cast<SolidShape*>(a), *static_cast<SolidShape*>(b)); },
        .remap =
            [](void* shape, const Remapping& remapping) {
                Record record = recordOf(shape);
                remapValue(record, remapping);
                assign(shape, std::move(record));
            },
        .visit = [](const void* shape, IdVisitor visit) { visitIds(recordOf(shape), visit); },
        .write =
            [](ArchiveWriter& out, const void* shape) {
                // Whether two solids share a record depends on who has looked at them, which must not show in a file.
                const Record record = recordOf(shape);
                record ? writePointee(out, *record) : out.writeNull();
            },
        .read = [](ArchiveReader& in,
                   void* shape) { assign(shape, in.readNull() ? nullptr : readPointee<PackedSolid>(in)); },
    };
}

const PersistentClass<Geometry, GNode> Geometry::kClass{"Geometry", {field("m_shape", &Geometry::m_shape)}};

Arr<const Face*> Geometry::getFaces() const {
    return pointersTo<const Face>(m_shape.parts().faces);
}

Arr<Face*> Geometry::getFaces() {
    return pointersTo<Face>(m_shape.partsForWrite().faces);
}

Arr<const Edge*> Geometry::getEdges() const {
    return activeOf(pointersTo<const Edge>(m_shape.parts().edges));
}

Arr<Edge*> Geometry::getEdges() {
    return activeOf(pointersTo<Edge>(m_shape.partsForWrite().edges));
}

const Face* Geometry::findFace(int tag) const {
    return withTag(getFaces(), tag);
}

const Edge* Geometry::findEdge(int tag) const {
    return withTag(getEdges(), tag);
}

int Geometry::numSubNodes() const {
    const PackedSolid* packed = m_shape.findPacked();
    return packed ? packed->numFaces() : static_cast<int>(m_shape.parts().faces.size());
}

const GNode* Geometry::getSubNode(int index) const {
    return m_shape.parts().faces[index].get();
}

// An edge with one face is the rim of an open sheet. The test for no edges is needed because
// all_of holds for an empty list.
bool Geometry::isSolid() const {
    const Arr<const Edge*> edges = getEdges();
    return !edges.empty() && std::ranges::all_of(edges, [](const Edge* edge) { return edge->numFaces() == 2; });
}

double Geometry::volume() const {
    if (!isSolid()) {
        return 0;
    }
    // An apex on the solid keeps the cones small, and so the rounding errors, however far out it stands.
    const XYZ apex = getEdges().front()->getCurve().start();
    // In a unit cube the three faces that meet at the apex add 0 and the other three a third each,
    // which makes 1. Faces turned towards the apex subtract.
    double sum = 0;
    for (const Face* face : getFaces()) {
        sum += face->coneVolume(apex);
    }
    return sum;
}

double Geometry::area() const {
    double sum = 0;
    for (const Face* face : getFaces()) {
        sum += face->area();
    }
    return sum;
}

Outline Geometry::computeBBoxes() const {
    return computeOutline({});
}

Outline Geometry::computeOutline(const Trf& trf) const {
    const auto liesAlongAnAxis = [](const XYZ& v) { return (v.x != 0) + (v.y != 0) + (v.z != 0) <= 1; };
    // Turning a box by 45 degrees and boxing it again makes it too large: a circle of diameter 2
    // would get a width of 2.83. In such cases the edges are measured instead.
    if (const PackedSolid* packed = m_shape.findPacked(); packed && std::ranges::all_of(trf.basis, liesAlongAnAxis)) {
        return packed->getBox().transformed(trf);
    }
    Outline box;
    for (const Edge* edge : getEdges()) {
        box.add(edge->computeOutline(trf));
    }
    return box;
}

Face& Geometry::addFace(const Surface& surface, const FaceHist& history) {
    // Owned before the list may grow, so that a failed allocation loses nothing.
    Owner<Face> face(new Face(surface.copy(), history));
    return *m_shape.partsForWrite().faces.emplace_back(std::move(face));
}

Edge& Geometry::addEdge(const EdgeCurve& curve, const EdgeHist& history) {
    Owner<Edge> made(new Edge(curve, history));
    Edge& edge = *m_shape.partsForWrite().edges.emplace_back(std::move(made));
    edge.setFlag(NodeFlag::Referenceable);
    return edge;
}

Face& Geometry::addFaceCopy(const Face& face) {
    Arr<EdgeLoop> loops;
    for (const EdgeLoop& loop : face.getLoops()) {
        loops.emplace_back();
        for (const EdgeUse& use : loop) {
            // Each use gets a new edge, so an edge that the face uses from both sides becomes two
            // in the copy.
            Edge& edge = addEdge(use.edge().getCurve(), use.edge().getHistory());
            edge.copyAttributesFrom(use.edge());
            loops.back().append({edge, use.side()});
        }
    }
    Face& copy = addFace(face.getSurface());
    copy.copyIdentityFrom(face);
    copy.setFaceFlag(FaceFlag::Reversed, face.isReversed());
    copy.setLoops(std::move(loops));
    return copy;
}

Edge& Geometry::splitEdge(Edge& edge, double fraction) {
    // Kept as a copy, since both parts are cut from the full curve and setCurve replaces the
    // edge's own.
    const EdgeCurve whole = edge.getCurve();
    Edge& rest = addEdge(whole.part(fraction, 1), edge.getHistory());
    rest.copyAttributesFrom(edge);
    edge.setCurve(whole.part(0, fraction));
    for (int side : {0, 1}) {
        if (Face* face = edge.getFace(side)) {
            const auto [loop, index] = face->locate(edge, side);
            // Side 0 runs along the edge, so a, edge, b becomes a, edge, rest, b. Side 1 meets the
            // far part first and becomes a, rest, edge, b. The place is looked up for each side,
            // as one face may hold both and the first insertion shifts its indices.
            loop->insert(side == 0 ? index + 1 : index, {rest, side});
            rest.m_faces[side] = face;
        }
    }
    return rest;
}

void Geometry::removeFace(Face& face) {
    SolidParts& all = m_shape.partsForWrite();
    const auto found = std::ranges::find(all.faces, &face, &Owner<Face>::get);
    if (found != all.faces.end()) {
        // Frees the edge sides for other faces. The face itself moves to the removed ones, so its
        // address and tag stay taken.
        face.setLoops({});
        face.setInactive(true);
        all.removedFaces.push_back(std::move(*found));
        all.faces.erase(found);
    }
}

void Geometry::tagUntagged() {
    // Parts that are gone count too, so that a reference to one never finds a newcomer.
    SolidParts& all = m_shape.partsForWrite();
    int highest = kNoTag;
    const auto note = [&highest](const auto& node) {
        // Tags from kFirstElementTag up are a range apart and do not raise the count. With 3 and 7
        // in use and 9 on a removed face, the next tag is 10.
        highest = node->getTag() < kFirstElementTag ? std::max(highest, node->getTag()) : highest;
    };
    std::ranges::for_each(all.faces, note);
    std::ranges::for_each(all.removedFaces, note);
    std::ranges::for_each(all.edges, note);

    const auto tag = [&highest](GNode* node) {
        if (node->getTag() == kNoTag && node->getVisibleType() != VisibleType::Seam && highest + 1 < kFirstElementTag) {
            node->setTag(++highest);
        }
    };
    std::ranges::for_each(getFaces(), tag);
    std::ranges::for_each(getEdges(), tag);
}

void Geometry::flip() {
    SolidParts& all = m_shape.partsForWrite();
    for (const Owner<Face>& face : all.faces) {
        face->setFaceFlag(FaceFlag::Reversed, !face->isReversed());
        for (EdgeLoop& loop : face->m_loops) {
            // Changed in place, because setLoops would write the face pointers that are swapped
            // below. The loop and the Reversed flag both change the sign of the area, so the
            // sorting by area still holds.
            loop = loop.opposite();
        }
    }
    for (const Owner<Edge>& edge : all.edges) {
        std::swap(edge->m_faces[0], edge->m_faces[1]);
    }
}

void Geometry::transform(const Trf& trf) {
    if (trf == Trf{}) {
        return;
    }
    SolidParts& all = m_shape.partsForWrite();
    for (const Owner<Edge>& edge : all.edges) {
        edge->transform(trf);
    }
    for (const Owner<Face>& face : all.faces) {
        face->transform(trf);
    }
    // A mirror image turns counter-clockwise loops clockwise as seen from outside, and flip sets
    // them right.
    if (trf.hasReflection()) {
        flip();
    }
}

void hideEdgesBetweenTangentFaces(Geometry& geometry, double angle) {
    for (Edge* edge : geometry.getEdges()) {
        const auto isSmoothAt = [&](double fraction) {
            const XYZ point = edge->evalxyz(fraction);
            return vecAngle(edge->getFace(0)->normalAt(point), edge->getFace(1)->normalAt(point)) <= angle;
        };
        // The count comes first, since isSmoothAt reads both faces. Three samples are taken
        // because the angle can vary along the edge. An untagged edge that becomes a seam here is
        // passed over by a later tagUntagged.
        if (edge->numFaces() == 2 && isSmoothAt(0) && isSmoothAt(0.5) && isSmoothAt(1)) {
            edge->setVisibleType(VisibleType::Seam);
        }
    }
}

}  // namespace brelm
