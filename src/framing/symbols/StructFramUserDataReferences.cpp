// What tags, spot elevations, dimensions and snapping find on a beam or brace: the curve that a leader attaches to, the
// point at the top or bottom of the member, and references to its tagged curves.

#include "database/ADocument.h"
#include "essentials/views/DBView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "graphics/GeomRef.h"

namespace trabeon {

namespace {

// Finds the curve, point or reference by which annotations take hold of a beam or brace. Leader
// requests pass through two thin helpers into one selector, which tries the member's bounding
// curves, then its stick, then its centre line, and can also report which way the result runs in
// the view. Spot elevations bypass the selector and compare the driver's top and bottom curves at
// one parameter. The remaining methods only assemble references from the member's tags, so they
// depend on the same tags being used when the member is drawn.
constexpr double kFar = 1e30;

/// The curve runs, as the view shows it, so that its left is up: or else it is reversed.
std::optional<bool> isCurveReversedInView(const DBView& view, const GCurve& curve) {
    const ViewDirections axes = view.getViewDirections();
    const std::optional<XYZ> right = vecUnit(axes.right);
    const std::optional<XYZ> up = vecUnit(axes.up);
    const std::optional<XYZ> viewDirection = vecUnit(axes.view);
    if (!right || !up || !viewDirection) {
        return std::nullopt;
    }
    // Only the part of the tangent across the view direction counts. A curve seen end-on has none,
    // and the answer is then empty rather than false.
    const std::optional<XYZ> tangent =
        vecUnit(vecDecompose(curve.getTangent(curve.rawParam(0.5)), *viewDirection).across);
    if (!tangent) {
        return std::nullopt;
    }
    // Up cannot judge a curve that runs along it, so left stands in. With right (1,0,0), up
    // (0,1,0) and view (0,0,1), tangent (1,0,0) gives cross (0,1,0) and side 1, not reversed;
    // tangent (0,-1,0) gives cross (1,0,0), side -1 against left, reversed.
    const XYZ reference = vecsAreParallel(*tangent, *up) ? -*right : *up;
    const double side = viewDirection->cross(*tangent).dot(reference);
    if (std::abs(side) <= kEpsilon) {
        dbgWarn("Impossible!");
        return std::nullopt;
    }
    return side < 0;
}

// The tolerance scales with the two sizes. Compared with 0, a value therefore matches only when it
// is itself below kEpsilon.
bool equalParams(double a, double b) {
    const double sizes = std::abs(a) + std::abs(b);
    return sizes < kEpsilon || sizes * kEpsilon >= std::abs(a - b);
}

}  // namespace

Owner<GCurve> StructFramUserData::getUpperOrLowerCurveInternal(const DBView& view, bool upper,
                                                               const std::optional<XYZ>& near, bool cut,
                                                               bool* reversed) const {
    const FamilyInstance& instance = getInstance();
    const StructType type = instance.getStructType();
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    if ((type != StructType::Beam && type != StructType::Brace) || !driver) {
        return nullptr;
    }
    Owner<GCurve> chosen;
    const DetailLevel detail = view.getViewDetailLevel(instance.getCategoryId());
    if (detail != DetailLevel::Coarse || !fromProjectSettings()) {
        OwnerArr<GCurve> outline = driver->getBoundingCurves();
        // A near point decides alone: `upper` plays no part in this branch.
        if (near) {
            const std::optional<XYZ> normal = vecUnit(view.getViewDirection());
            double best = kFar;
            for (Owner<GCurve>& curve : outline) {
                const XYZ foot = curve->projectPoint(*near).point;
                // Depth must not count, so the foot is moved into the plane through the near
                // point. Seen along Z from (0,0,0), a foot at (3,4,50) becomes (3,4,0), at
                // distance 5.
                const XYZ seen = normal ? projectOnPlane(foot, *near, *normal) : foot;
                const double distance = vecDist(*near, seen);
                // Within kEpsilon of a tie the later curve wins.
                if (distance < best + kEpsilon) {
                    best = distance;
                    chosen = std::move(curve);
                }
            }
        } else if (const std::optional<Plane> cutPlane = view.getCutPlane()) {
            // The highest curve as the view shows it, the lowest for a lower one; of those the leftmost or rightmost.
            ViewDirections axes = view.getViewDirections();
            // Turning both axes round lets the same search find the lowest curve, and the
            // rightmost among equals.
            if (!upper) {
                axes.right = -axes.right;
                axes.up = -axes.up;
            }
            // The first curve always beats this start value, so bestRight is not consulted before
            // it holds a real position.
            double bestHeight = -kFar;
            double bestRight = kFar;
            for (Owner<GCurve>& curve : outline) {
                const XYZ middle = cutPlane->projectPntToPlane(curve->getMidpoint());
                const double height = axes.up.dot(middle);
                const double right = axes.right.dot(middle);
                const bool isLower = height < bestHeight - kEpsilon;
                // At equal heights, positions 5 and then 2 select the second curve; 2 and then 5
                // keep the first.
                const bool isFurtherRight = std::abs(bestHeight - height) < kEpsilon && right > bestRight + kEpsilon;
                if (!isLower && !isFurtherRight) {
                    bestHeight = height;
                    bestRight = right;
                    chosen = std::move(curve);
                }
            }
        }
    }
    // Must be noted before the fallback fills `chosen` too, because only outline curves are
    // trimmed at the end.
    const bool isOutline = chosen != nullptr;
    if (!chosen) {
        // The stick, and failing that the centre line.
        chosen = cut ? getCutStickSymbolCurve(&view) : nullptr;
        if (!chosen) {
            chosen = getStickSymbolCurve();
        }
        if (!chosen) {
            chosen = driver->getCenterCurve();
        }
        if (!chosen) {
            return nullptr;
        }
    }
    if (reversed) {
        const std::optional<bool> isReversed = isCurveReversedInView(view, *chosen);
        // Null can also mean that the direction is undecidable. `*reversed` is then left
        // unwritten, so callers must test the curve first.
        if (!isReversed) {
            return nullptr;
        }
        *reversed = *isReversed;
    }
    if (cut && isOutline) {
        for (const int end : {0, 1}) {
            driver->boundCurveByRealGeomEnd(end, *chosen);
        }
    }
    return chosen;
}

Owner<GCurve> StructFramUserData::getCurveForLeaderHelper(const DBView& view, const std::optional<XYZ>& near,
                                                          bool cut) const {
    return getUpperOrLowerCurveInternal(view, true, near, cut, nullptr);
}

// Without a near point the choice needs the view's cut plane; a view that has none gets the stick
// or centre line.
Owner<GCurve> StructFramUserData::getUpperOrLowerCurveForLeaderHelper(const DBView& view, bool upper, bool cut,
                                                                      bool* reversed) const {
    return getUpperOrLowerCurveInternal(view, upper, std::nullopt, cut, reversed);
}

std::optional<XYZ> StructFramUserData::getSpotElevation(SpotElevationLocation location, bool normalized,
                                                        double param) const {
    const FamilyInstance& instance = getInstance();
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    const GCurve* drive = driver ? driver->getDriveCurve() : nullptr;
    if (!drive) {
        return std::nullopt;
    }
    const double raw = normalized ? drive->rawParam(param) : param;
    // The range is in the same form as `param`, normalized or raw, so that the end test compares
    // like with like.
    const Interval range = normalized ? Interval{0, 1} : drive->getEndParams();
    int end = -1;
    if (equalParams(param, range.low)) {
        end = 0;
    } else if (equalParams(param, range.high)) {
        end = 1;
    }
    // At an end that rests on a column or a beam, the point lies on the vertical through the end.
    std::optional<GLine> probe;
    if (end >= 0 && (driver->isAttachedToColumn(end) || driver->isAttachedToBeam(end))) {
        probe = GLine::unbound(drive->evaluate(raw), kZAxis);
    }
    const bool atTop = location == SpotElevationLocation::Top;
    const bool atBottom = location == SpotElevationLocation::Bottom;
    // Top and bottom start from the other side, so that the higher or the lower of the two curves wins.
    const Owner<GCurve> first = driver->getCenterCurve(atTop ? VCurveShiftDir::Bottom : VCurveShiftDir::Top);
    // Without a shifted curve, the point on the drive curve serves.
    XYZ point = first ? first->evaluate(first->rawParam(drive->normalizeParam(raw))) : drive->evaluate(raw);
    const Owner<GCurve> top = driver->getCenterCurve(VCurveShiftDir::Top);
    const Owner<GCurve> bottom = driver->getCenterCurve(VCurveShiftDir::Bottom);
    if (!top || !bottom) {
        return point;
    }
    for (const GCurve* curve : {top.get(), bottom.get()}) {
        // The curves may have different parameter ranges, so the position is carried over in
        // normalized form: raw 10 on a range 0 to 20 is 0.5, which is 9 on a range 0 to 18.
        XYZ candidate = curve->evaluate(curve->rawParam(drive->normalizeParam(raw)));
        if (probe) {
            const CurveIntersection met = intersectCurves(*curve, *probe, Extent::Bounded, Extent::Unbounded);
            // If the vertical misses the bounded curve or meets it more than once, the point at
            // the same parameter stands.
            if (met.crosses() && met.points.size() == 1) {
                candidate = met.points.front().point;
            }
        }
        // For the top, with the bottom curve at 9 and the top curve at 10, the search starts at 9
        // and moves to 10. Were the two swapped, it would start at 10 and stay there.
        if ((atTop && candidate.z > point.z + kEpsilon) || (atBottom && candidate.z < point.z - kEpsilon)) {
            point = candidate;
        }
    }
    return point;
}

// Appends without clearing `refs`. The group's tag goes in as intermediate because addStickSymbol
// puts the line beneath a group with that tag.
void StructFramUserData::getGeomRefsFor3DSnapping(Arr<GeomRef>& refs) const {
    for (const auto& [tag, point] :
         {std::pair{m_tag3DSnapLine, -1}, {m_tagLine, 0}, {m_tagLine, 1}, {m_tag3DSnapLine, 0}, {m_tag3DSnapLine, 1}}) {
        refs.emplace_back(getElementId(), tag, point).insertIntermediateTag(m_tagGroup);
    }
}

Owner<GeomRef> StructFramUserData::getGeomRefForDim() const {
    // Straight beams keep the tag reserved, but draw no reference curve.
    const StructCurveDriverBase* driver = getInstance().getStructCurveDriverBase();
    const bool isCurvedBeam = getInstance().getStructType() == StructType::Beam && driver && driver->isCurvedBeam();
    if (m_tagRefCurve == kNoTag || !isCurvedBeam) {
        return nullptr;
    }
    auto ref = std::make_unique<GeomRef>(getElementId(), m_tagRefCurve);
    ref->insertIntermediateTag(m_tagGroup);
    return ref;
}

// Offers just the two ends of the snap line, not the line itself.
void StructFramUserData::getGeomRefsForTempDim(Arr<GeomRef>& refs) const {
    for (const int point : {0, 1}) {
        refs.emplace_back(getElementId(), m_tag3DSnapLine, point).insertIntermediateTag(m_tagGroup);
    }
}

}  // namespace trabeon
