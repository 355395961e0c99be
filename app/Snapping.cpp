/*
 * Draws a point in space to nearby family instances. A box around the point gathers the references
 * that instances offer, then each reference is resolved to its graphics node and measured exactly.
 * Points and curves compete separately, and a point beats a curve.
 */
#include "app/Snapping.h"

#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GCurve.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/Pick.h"

namespace trabeon {

namespace {

Arr<GeomRef> findSnapRefsNear(const ADocument& doc, const XYZ& point, double reach) {
    // The box only narrows the search: its corners lie about 1.73 times the reach away, so the
    // caller measures each place again.
    const XYZ corner{reach, reach, reach};
    Arr<GeomRef> refs;
    for (const ElementId id : doc.getIdsIntersecting(Outline::around(point - corner, point + corner))) {
        const auto* instance = doc.get<FamilyInstance>(id);
        // An instance without graphics is passed over, as the caller resolves the references
        // against getGRep.
        if (instance && instance->getFamInstUserData() && instance->getGRep()) {
            instance->getFamInstUserData()->getGeomRefsFor3DSnapping(refs);
        }
    }
    return refs;
}

}  // namespace

std::optional<Snap> snapInSpace(const Project& project, const XYZ& point, double reach) {
    // NaN fails every comparison, so reach < 0 alone would let it pass.
    if (!point.isFinite() || !std::isfinite(reach) || reach < 0) {
        throw ArgumentException("point", "The point and the reach must be finite, and the reach not below 0.");
    }
    std::optional<Snap> onPoint;
    std::optional<Snap> onCurve;
    const auto offer = [&](std::optional<Snap>& best, const XYZ& place, const GeomRef& ref) {
        if (vecDist(place, point) <= reach && (!best || vecDist(place, point) < vecDist(best->point, point))) {
            best = Snap{place, ref};
        }
    };
    for (const GeomRef& ref : findSnapRefsNear(project.document(), point, reach)) {
        const GNode* node = findPickedNode(*project.get(ref.getElementId()).getGRep(), ref.toPick(), {}).node;
        if (const auto* offered = dynamic_cast<const GPoint*>(node)) {
            offer(onPoint, offered->getPoint(), ref);
        } else if (const auto* curve = dynamic_cast<const GCurve*>(node)) {
            offer(onCurve, curve->closestPointWithinBounds(point).point, ref);
        }
    }
    // With a reach of 1, a point 0.9 away wins over a curve 0.2 away.
    return onPoint ? onPoint : onCurve;
}

}  // namespace trabeon
