/*
 * Builds a closed outline from the two offset sides of a band, after lengthening or shortening
 * them at each end to suit the neighbours. Heights decide who gives way: equal bands that end at
 * one point are mitred, a covered band stops at the near face, and a taller one runs on to the far
 * face of a single lower band. A side that finds no usable crossing keeps its length, which leaves
 * that end square. The sides must exist before any end is fitted, and the loop is put together
 * last.
 */
#include "building/Band.h"

#include <algorithm>

#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {

namespace {

/// At a very sharp corner the faces meet far away; beyond so many widths a square end serves better.
constexpr double kMaxReachInWidths = 10;

/// One end of a band, seen from the join and looking along the band.
struct Arm {
    const Band* band;
    int end;

    XYZ point() const { return band->center->getEnd(end); }
    // Points away from the join at either end, so the tangent at end 1 is reversed.
    XYZ direction() const { return band->center->getEndTangent(end) * (end == 0 ? 1 : -1); }
    /// The side of the band that is on the arm's left or right.
    int sideTag(bool left) const { return left == (end == 0) ? kBandLeftTag : kBandRightTag; }
};

// A positive offset is to the right. The result can be null, which hasSides and meet check for.
Owner<GCurve> faceOfBand(const Band& band, int sideTag) {
    return band.center->offset(sideTag == kBandRightTag ? band.width / 2 : -band.width / 2);
}

// Two bands that cover each other have the same heights within the tolerance.
bool covers(const Interval& outer, const Interval& inner) {
    return outer.contains(inner.low, kVertexTolerance) && outer.contains(inner.high, kVertexTolerance);
}

std::optional<Arm> armAt(const Band& band, const XYZ& point) {
    for (const int end : {0, 1}) {
        if (vecAlmostEqual(band.center->getEnd(end), point, kVertexTolerance)) {
            return Arm{&band, end};
        }
    }
    return std::nullopt;
}

class BandOutline {
public:
    // The sides are indexed by their tags, so the right one has to come first.
    explicit BandOutline(const Band& band)
        : m_band(band), m_sides{faceOfBand(band, kBandRightTag), faceOfBand(band, kBandLeftTag)} {}

    bool hasSides() const { return m_sides[0] && m_sides[1]; }

    void fitEnd(int end, const Arr<Band>& neighbours) {
        const Arm own{&m_band, end};
        Arr<Arm> peers;
        Arr<Arm> lesser;
        for (const Band& other : neighbours) {
            const std::optional<Arm> arm = armAt(other, own.point());
            const bool coversOther = covers(m_band.heights, other.heights);
            const bool isCovered = covers(other.heights, m_band.heights);
            // With heights of 0 to 3, a neighbour of 0 to 3 that ends here is a peer and one of 0
            // to 1 is lesser.
            if (arm && coversOther) {
                (isCovered ? peers : lesser).push_back(*arm);
            } else if (isCovered) {
                // One covering band that is not a peer settles the end at once, whatever peers
                // have been found.
                stopAtFace(own, other, Face::Near);
                return;
            }
        }
        if (!peers.empty()) {
            mitre(own, peers);
        } else if (lesser.size() == 1) {
            stopAtFace(own, *lesser.front().band, Face::Far);
        }
    }

    // Runs forward along the right side, across end 1, back along the left side and across end 0,
    // which is anticlockwise seen from above.
    CurveLoop getLoop() const {
        CurveLoop loop;
        append(loop, m_sides[kBandRightTag]->copy(), kBandRightTag);
        appendEnd(loop, 1, m_sides[kBandLeftTag]->getEnd(1));
        append(loop, m_sides[kBandLeftTag]->createReversed(), kBandLeftTag);
        appendEnd(loop, 0, m_sides[kBandRightTag]->getEnd(0));
        return loop;
    }

private:
    enum class Face { Near, Far };

    /// Each side runs on until it meets the facing side of the next arm round the join.
    void mitre(const Arm& own, const Arr<Arm>& peers) {
        const auto turn = [&](const Arm& peer) { return vecAngle(own.direction(), peer.direction(), kZAxis); };
        // The smallest turn from the own direction finds the next arm on the left, the largest the
        // next on the right. With a single peer both are the same arm, and its two sides are used
        // in turn.
        const auto [onLeft, onRight] = std::ranges::minmax(peers, {}, turn);
        meet(own.end, own.sideTag(true), *onLeft.band, onLeft.sideTag(false));
        meet(own.end, own.sideTag(false), *onRight.band, onRight.sideTag(true));
        m_pointed[own.end] = peers.size() > 1;
    }

    void stopAtFace(const Arm& own, const Band& other, Face face) {
        const XYZ along = other.center->getTangent(other.center->projectPoint(own.point()).param);
        // If the other band runs along +X and this one leaves along +Y, the cross product is
        // positive: the near face is the left one and the far face the right.
        const bool comesFromLeft = vecCross2d(along, own.direction()) > 0;
        const int faceTag = comesFromLeft == (face == Face::Near) ? kBandLeftTag : kBandRightTag;
        meet(own.end, kBandRightTag, other, faceTag);
        meet(own.end, kBandLeftTag, other, faceTag);
    }

    void meet(int end, int sideTag, const Band& other, int otherSideTag) {
        GCurve& side = *m_sides[sideTag];
        const Owner<GCurve> face = faceOfBand(other, otherSideTag);
        const auto crossing = face ? intersectCurvesNearPnt(side, *face, side.getEnd(end)) : std::nullopt;
        // For widths of 0.3 and 0.2 a crossing more than 3 from the present end is ignored.
        if (!crossing ||
            vecDist(crossing->point, side.getEnd(end)) > kMaxReachInWidths * std::max(m_band.width, other.width)) {
            return;
        }
        const double shift = crossing->firstParam - side.getEndParam(end);
        Interval params = side.getEndParams();
        // On a periodic curve the shift goes the short way round: with a period of 2π, 6.0 becomes
        // about -0.28.
        params[end] += side.isPeriodic() ? std::remainder(shift, side.getPeriod()) : shift;
        // A trim that would use up the side or leave it too short is not made.
        if (!params.isEmpty() && side.segmentLength(params) >= kShortCurveTolerance) {
            side.trim(params);
        }
    }

    void appendEnd(CurveLoop& loop, int end, const XYZ& to) const {
        // End 0 gets tags 2 and 3, end 1 gets 4 and 5; the higher of each pair is for the extra
        // line to the middle of a join.
        const int tag = kBandLeftTag + 1 + 2 * end;
        const XYZ point = m_band.center->getEnd(end);
        // The middle point is left out when it already lies on the straight line across the end.
        if (m_pointed[end] && GLine(loop.getEnd(1), to).pntLineDist(point) > kVertexTolerance) {
            loop.append(GLine(loop.getEnd(1), point, tag + 1));
        }
        loop.append(GLine(loop.getEnd(1), to, tag));
    }

    static void append(CurveLoop& loop, Owner<GCurve> curve, int tag) {
        curve->setTag(tag);
        loop.append(std::move(curve));
    }

    const Band& m_band;
    std::array<Owner<GCurve>, 2> m_sides;
    /// Where three or more bands meet, each reaches to the middle of the join.
    std::array<bool, 2> m_pointed{};
};

}  // namespace

Band::Band(const GCurve& path, double bandWidth, const Interval& bandHeights)
    : center(projectCurveOnToPlane(path, kOrigin, kZAxis)), width(bandWidth), heights(bandHeights) {}

std::optional<CurveLoop> outlineOfBand(const Band& band, const std::array<Arr<Band>, 2>& neighbours) {
    BandOutline outline(band);
    if (!outline.hasSides()) {
        return std::nullopt;
    }
    // End 1 is fitted to sides already trimmed at end 0, so the length check in meet sees what is
    // really left.
    for (const int end : {0, 1}) {
        outline.fitEnd(end, neighbours[end]);
    }
    return outline.getLoop();
}

}  // namespace brelm
