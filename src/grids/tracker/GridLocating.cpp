/*
 * Measures an element against one intersection by two separate tests: heights in the model's
 * coordinates and the footprint in the element's own. The heights are tested first, and only an
 * element that passes is graded by distance and footprint. The column offset puts its own checks
 * in front of that routine and turns the grade into a number. Nothing is stored, and results start
 * out as failed, so an early return needs no further assignment.
 */
#include "grids/tracker/GridLocating.h"

#include "database/ADocument.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "families/instances/FamilyInstance.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon::GridLocating {

bool meetsHeights(const GridAttachmentElementHelper& helper, const Outline& symbolBox,
                  const GridIntersection& intersection) {
    if (!helper.hasSymbol()) {
        return true;
    }
    // By the transform itself: the box is in the element's coordinates, the intersection's heights in the model's.
    const Trf trf = helper.getTrf();
    // Two opposite corners of the box give the range: an element raised by 10 with a box from 0 to
    // 12 covers 10 to 22.
    const Interval heights =
        Interval::between(trf.transformPoint(symbolBox.min).z, trf.transformPoint(symbolBox.max).z);
    return intersectTwoIntervals(heights, intersection.getZSpan(), -kEpsilon);
}

bool isWithinInPlan(const Outline& symbolBox, const Trf& inverse, const GridIntersection& intersection) {
    XYZ local =
        inverse.transformPoint(XYZ{intersection.getPoint().x, intersection.getPoint().y, intersection.getZSpan().low});
    // With the point at height 0 and the box running from -1 to 1, the containment test can fail
    // only on x or y.
    local.z = 0;
    Outline flat = symbolBox;
    flat.min.z = -1;
    flat.max.z = 1;
    return flat.contains(local, kEpsilon);
}

Location locateElementAtGridIntersection(const ADocument& doc, ElementId elementId,
                                         const GridIntersection& intersection) {
    Location location;
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(doc.getElement(elementId));
    if (!helper) {
        return location;
    }
    const std::optional<Outline> box = helper->getSymbolBoundingBox();
    const std::optional<Trf> inverse = helper->getTrf().invert();
    if (!box || !inverse) {
        return location;
    }
    if (!meetsHeights(*helper, *box, intersection)) {
        // Kept apart from Err::Failed: the element could be measured but stands at other heights.
        // The distance stays at kHuge.
        location.err = Err::NothingToDo;
        return location;
    }
    const double distance = vecDist2d(helper->getOrigin(), intersection.getPoint());
    location.err = Err::Ok;
    // Tested before the footprint, so an origin on the intersection counts as On even if the
    // symbol is drawn beside it. The distance is set to exactly 0.
    if (distance < kEpsilon) {
        location.distance = 0;
        location.type = GridIntRefType::On;
        return location;
    }
    location.distance = distance;
    // The distance runs from the origin, not from the edge of the box. With a box from -1 to 1 in
    // x and y, an intersection 0.5 along x is Within at 0.5, and one at 3 is Near at 3.
    location.type = isWithinInPlan(*box, *inverse, intersection) ? GridIntRefType::Within : GridIntRefType::Near;
    return location;
}

ColumnOffset getColumnOffsetFromGridIntersection(const ADocument& doc, ElementId elementId,
                                                 const GridIntersection& intersection) {
    ColumnOffset offset;
    if (!doc.get<FamilyInstance>(elementId)) {
        return offset;
    }
    const GridPair& grids = intersection.getGridPair();
    // Both ids are tested here because canReferenceGrids is content when only one of the two grids
    // exists.
    if (!grids[0].isValid() || !grids[1].isValid() || !GridNetTrackerProxy::canReferenceGrids(doc, elementId, grids)) {
        return offset;
    }
    const Location location = locateElementAtGridIntersection(doc, elementId, intersection);
    if (location.err != Err::Ok) {
        return offset;
    }
    offset.err = Err::Ok;
    offset.distance = location.distance;
    // The cast makes the order of the GridIntRefType enumerators part of what the schedule reads:
    // On, Within and Near must stay 0, 1 and 2.
    offset.status = static_cast<int>(location.type);
    return offset;
}

}  // namespace trabeon::GridLocating
