/*
 * Links an edge with the loops of its two faces and turns it into a free curve. An edge's face
 * pointers and the faces' loops describe the same thing twice, so insertAfter and removeFromLoop
 * change both together.
 */
#include "geometry/solids/Edge.h"

#include "geometry/curves/GCurve.h"
#include "geometry/solids/Face.h"

namespace brelm {

Owner<GCurve> Edge::convertToCrv() const {
    Owner<GCurve> curve = m_curve.toCurve();
    curve->setTag(getTag());
    curve->setGStyleId(getGStyleId());
    return curve;
}

Owner<GNode> Edge::copyNode() const {
    return convertToCrv();
}

EdgeProjection Edge::projectPnt(const XYZ& point) const {
    const double fraction = m_curve.nearestFraction(point);
    const XYZ foot = m_curve.pointAt(fraction);
    return {foot, fraction, vecDist(foot, point)};
}

Edge* Edge::neighbour(Face& face, int step) const {
    const auto [loop, index] = face.locate(*this, getSideOf(face));
    // Adding the size keeps the remainder from going negative: index 0, step -1 and size 4 give 3.
    return loop ? &(*loop)[(index + loop->size() + step) % loop->size()].edge() : nullptr;
}

bool Edge::insertAfter(const Edge& previous, Face& face, int side) {
    const auto [loop, index] = face.locate(previous, previous.getSideOf(face));
    if (!loop || m_faces[side]) {
        return false;
    }
    loop->insert(index + 1, {*this, side});
    m_faces[side] = &face;
    return true;
}

void Edge::removeFromLoop(Face& face) {
    const int side = getSideOf(face);
    if (const auto [loop, index] = face.locate(*this, side); loop) {
        loop->erase(index);
        m_faces[side] = nullptr;
        // Taking out the last edge of a loop removes the loop too, so the face keeps no empty
        // ones.
        std::erase_if(face.m_loops, [](const EdgeLoop& left) { return left.isEmpty(); });
    }
}

}  // namespace brelm
