// The curve loops of the deck drawing: trimming their ends, panels, the profile laid onto a panel, and the pieces of a
// loop within the deck's runs.

#include <cmath>

#include "deck/DeckGeometry.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "graphics/GGroup.h"

namespace trabeon {

namespace {

/// The cosine of one degree: curves that meet at a sharper kink start a new smooth stretch.
constexpr double kSmoothKink = 0.9998476951563913;

double planDistance(const XYZ& a, const XYZ& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

XYZ planVector(const XYZ& a, const XYZ& b) {
    return {a.x - b.x, a.y - b.y, 0};
}

/// The crossing with the smallest |t| along the line, where t counts from the line's start in units of its direction;
/// with side 1 only those ahead, or within the tolerance.
std::optional<XYZ> crossLineWithLoop(const XYZ& origin, const XYZ& direction, const CurveLoop& loop, int side,
                                     double tol) {
    // Unbinding lets crossings behind the origin or beyond origin + direction be found. The curves
    // stay bounded, so a crossing on the extension of a curve does not count.
    GLine line(origin, origin + direction);
    line.makeUnbound();
    std::optional<XYZ> best;
    double bestParam = 0;
    for (const GCurve& curve : loop) {
        const CurveIntersection meeting = intersectCurves(line, curve, Extent::Unbounded, Extent::Bounded);
        if (!meeting.crosses()) {
            continue;
        }
        for (const CurveCrossing& crossing : meeting.points) {
            // Here t is a fraction of the direction's length, and tol is held against that
            // fraction: with a direction 10 long, a crossing 5 ahead has t = 0.5. Given crossings
            // at t = -0.2 and t = 0.5, side 0 lets both through and takes -0.2, while side 1 takes
            // 0.5.
            const double t = (crossing.point - origin).dot(direction) / direction.dot(direction);
            if ((std::abs(t) <= tol || t * side >= 0) && (!best || std::abs(t) < std::abs(bestParam))) {
                best = crossing.point;
                bestParam = t;
            }
        }
    }
    return best;
}

/// The parts of the loop before and after the point. False, leaving both, when the loop does not pass it.
bool splitLoopAtPoint(const CurveLoop* loop, const XYZ& point, double tol, Owner<CurveLoop>* before,
                      Owner<CurveLoop>* after) {
    if (!loop) {
        dbgWarn("Unexpected CurveLoop == NULL");
        return false;
    }
    auto first = std::make_unique<CurveLoop>();
    auto second = std::make_unique<CurveLoop>();
    bool passed = false;
    // Only the first passing counts: once the point is found, the remaining curves go to the
    // second part untested, even if the loop comes back to the point.
    for (const GCurve& curve : *loop) {
        if (passed) {
            if (!after) {
                break;
            }
            second->append(curve);
            continue;
        }
        if (vecDist(curve.getEnd(0), point) < tol) {
            passed = true;
            second->append(curve);
            continue;
        }
        const CurveProjection foot = curve.closestPointWithinBounds(point);
        if (foot.distance >= tol) {
            first->append(curve);
            continue;
        }
        const double at = curve.adjustParamForPeriodicities(foot.param);
        const Interval params = curve.getEndParams();
        // A remainder no longer than tol in parameter is dropped. With parameters 0 to 10 and the
        // point at 4, the head runs 0 to 4 and the tail 4 to 10. At 10 there is only the head, and
        // if that was the last curve the second part is empty, which callers must expect.
        if (at - params.low > tol) {
            Owner<GCurve> head = curve.copy();
            head->boundCurve(params.low, at);
            first->append(std::move(head));
        }
        if (params.high - at > tol) {
            Owner<GCurve> tail = curve.copy();
            tail->boundCurve(at, params.high);
            second->append(std::move(tail));
        }
        passed = true;
    }
    if (!passed) {
        return false;
    }
    if (before) {
        *before = std::move(first);
    }
    if (after) {
        *after = std::move(second);
    }
    return true;
}

bool splitLoopAtPlane(const Owner<CurveLoop>& loop, const Plane& plane, double tol, Owner<CurveLoop>* before,
                      Owner<CurveLoop>* after, XYZ* at) {
    return succeeded(intersectPlaneWithLoop(plane, loop, at, tol)) &&
           splitLoopAtPoint(loop.get(), *at, tol, before, after);
}

XYZ unitTangentAt(const GCurve& curve, double normalized) {
    return curve.evaluateDerivatives(curve.rawParam(normalized)).first.unit();
}

/// The smooth stretches of a border, as copies.
OwnerArr<CurveLoop> smoothFragments(const CurveLoop& border) {
    OwnerArr<CurveLoop> fragments;
    const GCurve* previous = nullptr;
    for (const GCurve& curve : border) {
        if (curve.isTooShort()) {
            continue;
        }
        // The first usable curve opens a stretch whatever its tangent, so back() below has a loop
        // to return. A turn of 0.5 degrees gives 0.99996 and carries on; one of 2 degrees gives
        // 0.9994 and starts a new stretch. Because of the absolute value, exactly opposite
        // tangents count as smooth too.
        if (!previous || std::abs(unitTangentAt(curve, 0).dot(unitTangentAt(*previous, 1))) < kSmoothKink) {
            fragments.push_back(std::make_unique<CurveLoop>());
        }
        fragments.back()->append(curve);
        previous = &curve;
    }
    return fragments;
}

// Adds straight lines along the end tangents, so the loop grows without a kink. A loop that starts
// at x = 0 and runs along +x gets, for a length of 2, a line from -2 to 0 in front.
void extendLoop(CurveLoop& loop, double length, const bool endFlags[2]) {
    if (length <= kEpsilon || loop.isEmpty()) {
        return;
    }
    if (endFlags[0]) {
        const XYZ start = loopStartOf(loop);
        loop.prepend(std::make_unique<GLine>(start - unitTangentAt(*loop.first(), 0) * length, start));
    }
    if (endFlags[1]) {
        const XYZ end = loopEndOf(loop);
        loop.append(std::make_unique<GLine>(end, end + unitTangentAt(*loop.last(), 1) * length));
    }
}

}  // namespace

XYZ loopStartOf(const CurveLoop& loop) {
    return loop.first() ? loop.first()->getEnd(0) : XYZ{};
}

XYZ loopEndOf(const CurveLoop& loop) {
    return loop.last() ? loop.last()->getEnd(1) : XYZ{};
}

void orientLoopAlong(CurveLoop& loop, const XYZ& direction) {
    if ((loopEndOf(loop) - loopStartOf(loop)).dot(direction) < 0) {
        loop.flip();
    }
}

int getStyleField(const GNode& node) {
    return static_cast<int>(node.getVisibleType());
}

void setStyleField(GNode& node, int value) {
    node.setVisibleType(static_cast<VisibleType>(value));
}

// Each end is worked from the outside inwards, the start first and then the end on whatever is
// left, so the loop may come out empty. Flags are only cleared here, and tangents are written only
// when a sample of a bent curve qualifies, so the caller must set up both arrays beforehand.
void fixOrientedCurveLoopEnds(Owner<CurveLoop>* loop, const XYZ& dir, double tol, bool flags[2], XYZ tangents[2]) {
    if (!loop || !*loop) {
        return;
    }
    CurveLoop& curves = **loop;
    for (const int end : {0, 1}) {
        while (!curves.isEmpty()) {
            const int index = end == 0 ? 0 : curves.numCurves() - 1;
            GCurve& curve = curves[index];
            if (curve.isTooShort()) {
                curves.remove(index);
                continue;
            }
            const XYZ tangent = unitTangentAt(curve, end);
            if (vecIsNull(tangent)) {
                curves.remove(index);
                flags[end] = false;
                continue;
            }
            if (tangent.dot(dir) > tol) {
                break;
            }
            flags[end] = false;
            // A line has the same tangent throughout, so no part of it could pass. Other curves
            // may turn along the direction partway, which the samples below look for.
            if (curve.curveType() == CurveType::Line) {
                curves.remove(index);
                continue;
            }
            const Tessellation points = tessellateCurve(curve);
            const int count = static_cast<int>(points.params.size());
            if (count < 2) {
                curves.remove(index);
                continue;
            }
            std::optional<int> along;
            for (int i = end == 0 ? 0 : count - 1; end == 0 ? i <= count - 2 : i >= 1; i += end == 0 ? 1 : -1) {
                const XYZ turned = curve.evaluateDerivatives(points.params[i]).first.unit();
                if (vecIsNull(turned)) {
                    dbgWarn("AlmostZero derivative ");
                }
                if (turned.dot(dir) > tol) {
                    tangents[end] = turned;
                    along = i;
                    break;
                }
            }
            if (along && *along > 0 && *along < count - 1) {
                // The cut falls on a sample, so a little of the curve that already runs the right
                // way may go too. With samples at 0, 0.25, 0.5, 0.75 and 1 and the first good one
                // at 0.5, trimming the start keeps 0.5 to 1 and trimming the end keeps 0 to 0.5.
                const Interval params = curve.getEndParams();
                if (end == 0) {
                    curve.boundCurve(points.params[*along], params.high);
                } else {
                    curve.boundCurve(params.low, points.params[*along]);
                }
            } else {
                curves.remove(index);
            }
            break;
        }
    }
}

// Pairs the stretches of the two borders by index, so both borders must run the same way. New
// panels go behind those already in the array, and the returned count covers them all.
int makeDeckPanels(Owner<CurveLoop> borders[2], double width, OwnerArr<DeckPanel>* panels, const bool endFlags[2]) {
    if (!borders[0] || !borders[1] || !panels) {
        return 0;
    }
    OwnerArr<CurveLoop> tops = smoothFragments(*borders[0]);
    OwnerArr<CurveLoop> bottoms = smoothFragments(*borders[1]);
    if (tops.size() != bottoms.size() || tops.empty()) {
        dbgWarn("Not equal or zero smooth fragments", DebugSeverity::Low);
        return 0;
    }
    for (std::size_t i = 0; i < tops.size(); ++i) {
        auto panel = std::make_unique<DeckPanel>();
        panel->topStart = loopStartOf(*tops[i]);
        panel->bottomStart = loopStartOf(*bottoms[i]);
        panel->topEnd = loopEndOf(*tops[i]);
        panel->bottomEnd = loopEndOf(*bottoms[i]);
        // With a width of 2, the top gains 8 at a flagged end and the bottom 10. The longer bottom
        // leaves room for the line that mapProfilePointToPanel drops square from the top to lean
        // outwards and still meet it.
        extendLoop(*tops[i], 4 * width, endFlags);
        extendLoop(*bottoms[i], 5 * width, endFlags);
        panel->top = std::move(tops[i]);
        panel->bottom = std::move(bottoms[i]);
        panels->push_back(std::move(panel));
    }
    return static_cast<int>(panels->size());
}

// Walks the top by length to the point's distance along the deck, drops a line square to the top
// from there onto the bottom, and places the point between the two by its height in the profile.
// The output is written only on success.
bool mapProfilePointToPanel(const DeckPanel& panel, const XYZ corners[2], double offset, const XYZ& profilePoint,
                            XYZ* out, double tol, PanelCursor* cursor) {
    if (!panel.top || !panel.bottom || !out) {
        return false;
    }
    // With corners[0].x = 1, a profile x of 3 and an offset of 12, the point lies 14 along. On a
    // top of curves 10 and 20 long that is 4 into the second, and the cursor becomes {1, 10}. A
    // next point at 16 starts at that curve with 6 left; one before 10 starts over.
    double along = profilePoint.x - corners[0].x + offset;
    PanelCursor at;
    if (cursor && along >= cursor->before) {
        at = *cursor;
    }
    along -= at.before;
    std::optional<XYZ> onTop;
    XYZ tangent;
    const CurveLoop& top = *panel.top;
    for (int i = at.curve; i < top.numCurves(); ++i) {
        const GCurve& curve = top[i];
        // A point up to tol before the start is moved onto it, and one further back is refused. A
        // distance equal to the whole length runs past the last curve and gives false.
        if (along < -tol) {
            break;
        }
        if (curve.isTooShort()) {
            continue;
        }
        along = std::max(along, 0.0);
        const double length = curve.length();
        if (along < length) {
            const CurveDerivatives point = curve.evaluateDerivatives(curve.rawParam(along / length));
            onTop = point.point;
            tangent = point.first.unit();
            if (cursor) {
                *cursor = {i, at.before};
            }
            break;
        }
        along -= length;
        at.before += length;
    }
    if (!onTop) {
        return false;
    }
    // The part of the z axis that is square to the tangent; it shrinks to 0 as the top turns
    // vertical, where there is no way down. A tangent of (0.6, 0, 0.8) gives (-0.48, 0, 0.36), and
    // down becomes (0.8, 0, -0.6).
    const XYZ across = tangent.cross(kZAxis).cross(tangent);
    if (across.length() < tol) {
        return false;
    }
    XYZ down = across.unit();
    if (down.z >= 0) {
        down = -down;
    }
    const std::optional<XYZ> onBottom = crossLineWithLoop(*onTop, down, *panel.bottom, 0, tol);
    const double height = corners[1].y - corners[0].y;
    if (!onBottom || std::abs(height) <= kEpsilon) {
        return false;
    }
    // The y of corners[0] maps to the bottom and that of corners[1] to the top. Between 0 and 3, a
    // point at y = 1 takes a third of the top point and two thirds of the bottom one.
    const double fraction = (profilePoint.y - corners[0].y) / height;
    *out = *onTop * fraction + *onBottom * (1 - fraction);
    return true;
}

bool splitLoopByCrossLine(Owner<CurveLoop>* loop, const XYZ segment[2], Owner<CurveLoop>* before,
                          Owner<CurveLoop>* after, double tol) {
    if (!loop || !*loop) {
        dbgWarn("Unexpected CurveLoop == NULL");
        return false;
    }
    // The search begins one segment length before the segment. For a segment from x = 0 to 3, it
    // starts at -3 with a direction 9 long, so a crossing at 6 has t = 1 and one at -4 is refused.
    // The line has no limit beyond the far end.
    const XYZ along = segment[1] - segment[0];
    const XYZ from = segment[0] - along;
    const std::optional<XYZ> crossing = crossLineWithLoop(from, segment[1] + along - from, **loop, 1, tol);
    return crossing && splitLoopAtPoint(loop->get(), *crossing, tol, before, after);
}

// The loop shrinks as the runs are taken in turn, so they must come in order along it. A loop from
// 0 to 10 with the runs 2 to 4 and 6 to 8 is cut at 2, gives 2 to 4, is cut at 6, gives 6 to 8,
// and what lies beyond 8 becomes no piece. The result is Ok even when nothing was cut.
Err cutLoopByFragms(Owner<CurveLoop>* loop, Owner<CurveLoop> borders[2], const Arr<XYZ>& ends, const XYZ& dir,
                    OwnerArr<CurveLoop>* pieces, double tol) {
    if (!loop || !*loop || (*loop)->isEmpty() || !pieces) {
        return Err::Ok;
    }
    const CurveLoop* border = borders && borders[1] ? borders[1].get() : nullptr;
    const XYZ passedIn = planVector(loopEndOf(**loop), loopStartOf(**loop));
    // Dereferences the border, so callers test that first. The copy is made because
    // intersectPlaneWithLoop takes an owner, not a plain pointer.
    const auto borderPoint = [&](const XYZ& through, XYZ* point) {
        const Owner<CurveLoop> copy = border->copy();
        if (failed(intersectPlaneWithLoop(Plane(dir, through), copy, point, tol))) {
            dbgWarn("cutLoopByFragms fails to cut CurveLoop");
            return false;
        }
        return true;
    };
    for (std::size_t pair = 0; pair + 1 < ends.size(); pair += 2) {
        const XYZ& a = ends[pair];
        const XYZ& b = ends[pair + 1];
        CurveLoop& current = **loop;
        // No cut is needed where an end of the loop already stands at the run's start in plan. If
        // the cut fails, the loop stays as it is and the run's end is still tried.
        if (planDistance(loopStartOf(current), a) > tol && planDistance(loopEndOf(current), a) > tol) {
            Owner<CurveLoop> rest;
            XYZ at;
            if (splitLoopAtPlane(*loop, Plane(dir, a), tol, nullptr, &rest, &at) && rest) {
                XYZ onBorder;
                if (border && borderPoint(a, &onBorder) && !rest->isEmpty() &&
                    vecDist(onBorder, loopStartOf(*rest)) > tol) {
                    rest->prepend(std::make_unique<GLine>(onBorder, loopStartOf(*rest)));
                }
                *loop = std::move(rest);
            }
        }
        if ((*loop)->isEmpty()) {
            break;
        }
        if (planDistance(loopStartOf(**loop), b) > tol && planDistance(loopEndOf(**loop), b) > tol) {
            Owner<CurveLoop> before;
            Owner<CurveLoop> after;
            const std::optional<XYZ> at = crossLineWithLoop(b, kZAxis, **loop, 0, tol);
            if (at && splitLoopAtPoint(loop->get(), *at, tol, &before, &after)) {
                XYZ onBorder;
                if (!before->isEmpty() && planDistance(loopStartOf(*before), loopEndOf(*before)) > tol && border &&
                    borderPoint(b, &onBorder) && vecDist(*at, onBorder) > tol) {
                    before->append(std::make_unique<GLine>(*at, onBorder));
                }
                if (!before->isEmpty()) {
                    pieces->push_back(std::move(before));
                }
                *loop = std::move(after);
                if ((*loop)->isEmpty()) {
                    break;
                }
                continue;
            }
        }
        const CurveLoop& whole = **loop;
        if (planDistance(loopStartOf(whole), loopEndOf(whole)) < tol) {
            break;
        }
        const XYZ fromStart = planVector(a, loopStartOf(whole));
        const XYZ fromEnd = planVector(b, loopEndOf(whole));
        // Nothing was cut at b, so the loop goes in whole if the run reaches past both its ends or
        // touches one. For a loop from 3 to 5 and a run from 2 to 6, the differences are -1 and 1.
        // The break is needed because the loop has been moved out.
        if ((fromStart.dot(passedIn) < 0 && fromEnd.dot(passedIn) > 0) || fromStart.length() < tol ||
            fromEnd.length() < tol) {
            pieces->push_back(std::move(*loop));
            break;
        }
    }
    return Err::Ok;
}

Err intersectPlaneWithLoop(const Plane& plane, const Owner<CurveLoop>& loop, XYZ* out, double tol) {
    if (!loop) {
        return Err::Failed;
    }
    for (const GCurve& curve : *loop) {
        const SurfaceCurveIntersection bounded = intersectSurfWithCurve(plane, curve);
        // Curves are tried in loop order, so the first that meets the plane wins, not the nearest.
        // One that meets it more than once is not settled here but may still count by an end
        // below.
        if (bounded.crosses() && bounded.points.size() == 1) {
            *out = bounded.points.front().point;
            return Err::Ok;
        }
        // Catches a plane that misses a curve's end by less than tol. The end itself is returned,
        // not the crossing on the extension, so the result lies on the loop.
        const SurfaceCurveIntersection unbounded = intersectSurfWithCurve(plane, curve, Extent::Unbounded);
        for (const SurfaceCrossing& crossing : unbounded.points) {
            for (const int end : {0, 1}) {
                if (vecDist(crossing.point, curve.getEnd(end)) < tol) {
                    *out = curve.getEnd(end);
                    return Err::Ok;
                }
            }
        }
    }
    return Err::NotFound;
}

void appendLoop(Owner<CurveLoop>* to, const Owner<CurveLoop>& from) {
    if (!to || !from || from->isEmpty()) {
        return;
    }
    if (!*to) {
        *to = std::make_unique<CurveLoop>();
    }
    if (!(*to)->isEmpty() && vecDist(loopEndOf(**to), loopStartOf(*from)) > kEpsilon) {
        (*to)->append(std::make_unique<GLine>(loopEndOf(**to), loopStartOf(*from)));
    }
    for (const GCurve& curve : *from) {
        (*to)->append(curve);
    }
}

void attachLoopToGroup(const Owner<CurveLoop>& loop, GGroup* group, ElementId styleId) {
    if (!loop || !group) {
        return;
    }
    for (const GCurve& curve : *loop) {
        if (curve.isTooShort()) {
            continue;
        }
        // The group takes over the node it is given, so it gets a copy and the loop keeps its own
        // curve unchanged.
        Owner<GCurve> copy = curve.copy();
        copy->setGStyleId(styleId);
        setStyleField(*copy, 0);
        group->attachSubNode(std::move(copy));
    }
}

int makeCurveLoopsFromCurves(const Arr<GCurve*>& curves, OwnerArr<CurveLoop>* out) {
    Arr<const GCurve*> left;
    for (const GCurve* curve : curves) {
        if (curve) {
            left.push_back(curve);
        }
    }
    int made = 0;
    while (!left.empty()) {
        auto loop = std::make_unique<CurveLoop>();
        loop->append(*left.front());
        left.erase(left.begin());
        // Each match restarts the scan, because the erase invalidates the iterator and the new end
        // may fit a curve passed over before. Of 0-1, 2-3 and 1-2, the first scan skips 2-3 and
        // takes 1-2, and the second takes 2-3. Curves are not turned round, so two that end at the
        // same point are not joined there.
        for (bool grew = true; grew;) {
            grew = false;
            for (auto it = left.begin(); it != left.end(); ++it) {
                if (vecDist((*it)->getEnd(0), loopEndOf(*loop)) < kVertexTolerance) {
                    loop->append(**it);
                } else if (vecDist((*it)->getEnd(1), loopStartOf(*loop)) < kVertexTolerance) {
                    loop->prepend((*it)->copy());
                } else {
                    continue;
                }
                left.erase(it);
                grew = true;
                break;
            }
        }
        out->push_back(std::move(loop));
        ++made;
    }
    return made;
}

namespace StructUtil {

void projectPntOntoPlaneAlongDir(const XYZ& pnt, const XYZ& dir, const XYZ& planeNormal, const XYZ& planeOrigin,
                                 XYZ* result) {
    // Neither vector needs unit length, as the scale cancels in the ratio, and the direction may
    // point away from the plane. For the point (0, 0, 5), the plane z = 0 and the direction (1, 0,
    // -1), the height is 5 and the rate -1, which gives (5, 0, 0).
    const double height = (pnt - planeOrigin).dot(planeNormal);
    const double rate = dir.dot(planeNormal);
    *result = std::abs(rate) >= kEpsilon ? pnt - dir * (height / rate) : pnt;
}

}  // namespace StructUtil

}  // namespace trabeon
