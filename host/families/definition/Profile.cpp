/*
 * Turns a loop of corner formulas into lines and arcs for given parameter values. Corners are
 * first evaluated and merged, then each is rounded against its two neighbours, and only then are
 * edges drawn between what the fillets leave. All of this happens flat in u and v; the frame is
 * applied to the finished loop.
 */
#include "families/definition/Profile.h"

#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"

namespace brelm {

const PersistentClass<ProfileCorner> ProfileCorner::kClass{"ProfileCorner",
                                                           Version{1},
                                                           {
                                                               field("m_u", &ProfileCorner::u),
                                                               field("m_v", &ProfileCorner::v),
                                                               field("m_fillet", &ProfileCorner::fillet),
                                                               field("m_turn", &ProfileCorner::turn),
                                                           }};

namespace {

// An edge runs from one corner's `departure` to the next one's `arrival`. Both equal `point`, and
// `filletTurn` stays 0, unless the corner is rounded.
struct PlacedCorner {
    XYZ point;
    double fillet = 0;
    double turn = 0;
    // Where the edges before and after it end, and the turn of the fillet between them.
    XYZ arrival;
    XYZ departure;
    double filletTurn = 0;
};

Arr<PlacedCorner> placeCorners(const ProfileLoop& loop, const FormulaValues& values) {
    Arr<PlacedCorner> corners;
    for (const ProfileCorner& corner : loop) {
        const XYZ point{corner.u.evaluate(values), corner.v.evaluate(values), 0};
        if (!corners.empty() && vecAlmostEqual(corners.back().point, point)) {
            // The edge between the two has no length, so the earlier corner goes and the later one
            // stays, since its turn and fillet belong to the edge that goes on.
            corners.pop_back();
        }
        corners.push_back({point, corner.fillet.evaluate(values), corner.turn, point, point});
    }
    if (corners.size() > 1 && vecAlmostEqual(corners.front().point, corners.back().point)) {
        corners.pop_back();
    }
    return corners;
}

void roundCorner(const PlacedCorner& before, PlacedCorner& corner, const PlacedCorner& after) {
    const XYZ in = (corner.point - before.point).unit();
    const XYZ out = (after.point - corner.point).unit();
    // A corner's turn describes the edge after it, so the edge before is an arc when the previous
    // corner has a turn. Only a corner between two straight edges is rounded.
    if (corner.fillet <= kEpsilon || before.turn != 0 || corner.turn != 0 || vecsAreParallel(in, out)) {
        return;
    }
    corner.filletTurn = std::atan2(vecCross2d(in, out), in.dot(out));
    // The distance from the corner to where the fillet touches each edge. For a right angle
    // tan(45°) is 1, so a fillet of 0.5 takes 0.5 off both edges. The turn keeps its sign for
    // drawing: negative at an inward corner of a counterclockwise loop.
    const double reach = corner.fillet * std::tan(std::abs(corner.filletTurn) / 2);
    corner.arrival = corner.point - in * reach;
    corner.departure = corner.point + out * reach;
}

}  // namespace

Owner<GCurve> makeLineOrArc(const XYZ& start, const XYZ& end, double turn, const XYZ& normal) {
    // The middle of the arc lies off the chord by half its length times tan(turn / 4). From (1, 0)
    // to (-1, 0) with a turn of pi that is 1 towards +y, so the arc passes through (0, 1) and
    // turns left.
    const XYZ between = midpoint(start, end) + (end - start).cross(normal) * (std::tan(turn / 4) / 2);
    if (const std::optional<GArc> arc = almostZero(turn) ? std::nullopt : GArc::throughPoints(start, between, end)) {
        return arc->copy();
    }
    return std::make_unique<GLine>(start, end);
}

std::optional<CurveLoop> evaluateLoop(const ProfileLoop& loop, const FormulaValues& values, const Trf& frame) {
    Arr<PlacedCorner> corners = placeCorners(loop, values);
    const std::size_t count = corners.size();
    if (count < 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        roundCorner(corners[(i + count - 1) % count], corners[i], corners[(i + 1) % count]);
    }
    CurveLoop curves;
    for (std::size_t i = 0; i < count; ++i) {
        const PlacedCorner& corner = corners[i];
        const PlacedCorner& next = corners[(i + 1) % count];
        if (corner.filletTurn != 0) {
            curves.append(makeLineOrArc(corner.arrival, corner.departure, corner.filletTurn));
        }
        if (vecAlmostEqual(corner.departure, next.arrival)) {
            continue;
        }
        // Fillets that overlap make the edge run backwards: on an edge of 2 with fillets reaching
        // 1.5 from both ends, it would go from 1.5 to 0.5. Reaches of exactly 1 leave no edge and
        // are skipped above.
        if ((next.arrival - corner.departure).dot(next.point - corner.point) < 0) {
            return std::nullopt;
        }
        curves.append(makeLineOrArc(corner.departure, next.arrival, corner.turn));
    }
    curves.transformLoop(frame);
    return curves;
}

ProfileLoop rectangleLoop(const Formula& width, const Formula& height, const Formula& fillet) {
    const Formula u = width / 2;
    const Formula v = height / 2;
    return {{-u, -v, fillet}, {u, -v, fillet}, {u, v, fillet}, {-u, v, fillet}};
}

// With a diameter of 0 both corners merge into one, and `evaluateLoop` gives nothing.
ProfileLoop circleLoop(const Formula& diameter) {
    return {{.u = diameter / 2, .turn = kPi}, {.u = -diameter / 2, .turn = kPi}};
}

ProfileLoop iShapeLoop(const Formula& width, const Formula& height, const Formula& flangeThickness,
                       const Formula& webThickness, const Formula& webFillet) {
    const Formula toe = width / 2;
    const Formula web = webThickness / 2;
    const Formula outer = height / 2;
    const Formula inner = outer - flangeThickness;
    return {{-toe, -outer},
            {toe, -outer},
            {toe, -inner},
            {web, -inner, webFillet},
            {web, inner, webFillet},
            {toe, inner},
            {toe, outer},
            {-toe, outer},
            {-toe, inner},
            {-web, inner, webFillet},
            {-web, -inner, webFillet},
            {-toe, -inner}};
}

}  // namespace brelm
