/*
 * Decides which edges of a body are worth drawing and turns its faces into flat patches that hide
 * lines. A planar face becomes one patch with its holes, while a cylindrical face is split into
 * narrow strips along its angle. Each strip gives one patch for each stretch of the face found
 * there. Faces turned away count only for open bodies, whose inside may be seen.
 */
#include "graphics/display/SolidOutlines.h"

#include <algorithm>
#include <cmath>

#include "geometry/surfaces/CylSurf.h"

namespace brelm {
namespace {

/// As fine as the points of edges.
constexpr double kStripAngle = kPi / 32;
// Strips are sampled this far inside their borders, because a border may pass through a vertex,
// where the stretches of the face change.
constexpr double kHairAngle = 1e-7;

Arr<Arr<XYZ>> ringsOf(const Face& face, const Trf& toView) {
    Arr<Arr<XYZ>> rings;
    for (const EdgeLoop& loop : face.getLoops()) {
        Arr<XYZ>& ring = rings.emplace_back();
        for (const EdgeUse& use : loop) {
            for (const XYZ& point : use.evaluatePnts()) {
                ring.push_back(toView.transformPoint(point));
            }
            // The last point of one edge is the first of the next, so it is dropped to keep the
            // ring free of repeats.
            ring.pop_back();
        }
    }
    return rings;
}

/// Strips end at every vertex and silhouette, so that each is a plain quadrilateral and they reach the true outline.
Arr<double> stripBorders(const Face& face, const XYZ& towardsViewer) {
    const Interval range = face.getEnvelope().span(0);
    Arr<double> borders = face.silhouetteAngles(towardsViewer);
    // A half turn gives 32 strips, and the small subtraction stops rounding from adding one more.
    const int strips = std::max(1, int(std::ceil(range.length() / kStripAngle - kEpsilon)));
    for (int i = 0; i <= strips; ++i) {
        borders.push_back(range.at(double(i) / strips));
    }
    for (const Edge* edge : face.getEdges()) {
        for (const XYZ& end : edge->getEndsXyz()) {
            borders.push_back(face.projectPntToSurf(end).uv.u);
        }
    }
    std::ranges::sort(borders);
    // Borders that remain are at least four hairs apart, so the two samples taken one hair inside
    // a strip cannot pass each other.
    const auto repeats = std::ranges::unique(borders, [](double a, double b) { return b - a < 4 * kHairAngle; });
    borders.erase(repeats.begin(), repeats.end());
    return borders;
}

}  // namespace

bool edgeShowsFrom(const Edge& edge, const XYZ& towardsViewer, bool isSolid) {
    Interval facing = Interval::empty();
    bool isOnVisibleFace = false;
    bool isOnSection = false;
    for (int side : {0, 1}) {
        if (const Face* face = edge.getFace(side)) {
            facing.add(face->normalAt(edge.evalxyz(0.5)).dot(towardsViewer));
            isOnVisibleFace |= face->isFaceVisible();
            isOnSection |= face->isCutFace();
        }
    }
    if (edge.getVisibleType() == VisibleType::Seam) {
        // The seam is an outline only when the normals of its two faces lie on opposite sides of
        // the view, so that their range contains 0.
        return isOnVisibleFace && !isOnSection && edge.numFaces() == 2 && facing.contains(0);
    }
    // Only straight edges are dropped as turned away. Along a curved one the normals may change,
    // and the one at its middle does not speak for the rest.
    const bool isAtTheBack = isSolid && edge.getCurve().isLine() && facing.high < -kEpsilon;
    return isOnVisibleFace && edge.isDrawn() && !isAtTheBack;
}

void addOccluders(Occluders& occluders, const Face& face, const Trf& toView, bool isSolid) {
    const auto normalAt = [&](double u) { return toView.transformVector(face.evaluateNormal({u, 0})).unit(); };
    const auto hides = [&](const XYZ& normal) { return isSolid ? normal.z > kEpsilon : !almostZero(normal.z); };
    if (face.isPlanar()) {
        // A planar face has the same normal everywhere, so any parameter will do.
        if (hides(normalAt(0))) {
            occluders.add(ringsOf(face, toView), normalAt(0));
        }
        return;
    }

    // Both the strips and the chords of the face's edges stray from the cylinder by up to the sag.
    const double sag = face.getCylinder()->getRadius() * toView.getScale() * (1 - std::cos(kStripAngle / 2));
    const Arr<double> borders = stripBorders(face, toView.inverse().transformVector(kZAxis));
    for (size_t i = 1; i < borders.size(); ++i) {
        const Interval strip{borders[i - 1], borders[i]};
        if (!hides(normalAt(strip.middle()))) {
            continue;
        }
        const Arr<Interval> first = face.spansAt(strip.low + kHairAngle);
        const Arr<Interval> last = face.spansAt(strip.high - kHairAngle);
        const auto corner = [&](double u, double v) { return toView.transformPoint(face.evaluate({u, v})); };
        // The two sides of a strip may differ in their number of stretches, and only those with a
        // partner make a patch.
        for (size_t k = 0; k < std::min(first.size(), last.size()); ++k) {
            // The slack exceeds the sag to leave a margin. A radius of 100 on paper sags by 100 *
            // (1 - cos(pi / 64)), about 0.12, so lines up to about 0.18 behind a strip stay
            // visible.
            occluders.add({{corner(strip.low, first[k].low), corner(strip.high, last[k].low),
                            corner(strip.high, last[k].high), corner(strip.low, first[k].high)}},
                          normalAt(strip.middle()), 1.5 * sag);
        }
    }
}

}  // namespace brelm
