/*
 * Moves the ends of members along with the column or beam that carries them. A move made during
 * regeneration posts a callback, which walks the support's children, places each end that refers
 * to the support, and then does the same for what those members carry. A column needs its old axis
 * to tell how far it went, so old ends are handed down the chain; a beam's new curve and the
 * attachment data are enough.
 */
#include "families/drivers/CarriedEnds.h"

#include "database/ADocument.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "essentials/drivers/CDUtil.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {

namespace {

/// Beams may carry each other in a ring, so the chain of ends that follow is cut off at this length.
constexpr int kLongestCarryChain = 6;

/// The end keeps its height and its place within the column's section.
XYZ placeOnColumn(const FamilyInstance& column, const std::array<XYZ, 2>& oldAxis, const XYZ& point) {
    const auto atHeight = [&](const std::array<XYZ, 2>& axis) {
        return interpolate(axis[0], axis[1], (point.z - axis[0].z) / (axis[1].z - axis[0].z));
    };
    return point + (atHeight(column.getEnds()) - atHeight(oldAxis)).withZ(0);
}

XYZ placeOnBeam(const GCurve& beam, const StructCurveDriverBase& carried, int end) {
    const FamInstStructuralAttachment& attachment = carried.attachmentData();
    const StructAttachmentType type = attachment.getAttachmentType(end);
    const XYZ point = carried.getControlPnt(end);
    // These types seek the crossing in plan, at the height of the end. Default then takes the
    // height of the beam there, while EndElevation keeps the end's own. Without a crossing within
    // the beam, the stored ratio decides.
    if (type == StructAttachmentType::Default || type == StructAttachmentType::EndElevation) {
        const Owner<GCurve> own = projectCurveOnToPlane(*carried.getDriveCurve(), point, kZAxis);
        const Owner<GCurve> other = projectCurveOnToPlane(beam, point, kZAxis);
        const auto crossing = own && other ? intersectCurvesNearPnt(*own, *other, point) : std::nullopt;
        if (crossing && other->isParamWithin(crossing->secondParam)) {
            const XYZ onBeam = beam.evaluateNormalized(other->normalizeParam(crossing->secondParam));
            return type == StructAttachmentType::Default ? onBeam : crossing->point;
        }
    }
    const double ratio = type == StructAttachmentType::Distance
                             ? std::min(attachment.getAttachmentDistance(end) / beam.length(), 1.0)
                             : attachment.getAttachmentRatio(end);
    // Ratios count from the referenced end: 5 ft from end 1 of a 20 ft beam is 0.25, so the point
    // lies at 0.75.
    return beam.evaluateNormalized(attachment.getEndOfReferencedElement(end) == 1 ? 1 - ratio : ratio);
}

void carryEnds(ADocument& doc, ElementId supportId, const std::array<XYZ, 2>& oldEnds, int chainLength) {
    const auto* support = doc.get<FamilyInstance>(supportId);
    if (!support || chainLength > kLongestCarryChain) {
        return;
    }
    for (const ElementId childId : doc.getChildren(supportId)) {
        auto* member = doc.get<FamilyInstance>(childId);
        const StructCurveDriverBase* driver = member ? member->getStructCurveDriverBase() : nullptr;
        if (!driver || member->isLocked() || member->getHostId().isValid()) {
            continue;
        }
        const std::array<XYZ, 2> old = driver->getEnds();
        std::array<XYZ, 2> ends = old;
        for (const int end : {0, 1}) {
            // A member may rest on this support with one end only; the other stays put.
            if (driver->getStructRef(end) == supportId) {
                ends[end] = support->getStructType() == StructType::Column
                                ? placeOnColumn(*support, oldEnds, old[end])
                                : placeOnBeam(*support->getCurveDriver()->getDriveCurve(), *driver, end);
            }
        }
        const bool moves = !vecAlmostEqual(ends[0], old[0]) || !vecAlmostEqual(ends[1], old[1]);
        if (moves &&
            succeeded(CDUtil::setElemCurve(*member, curveWithEnds(*driver->getDriveCurve(), ends[0], ends[1])))) {
            // Goes on only from a member that really moved, with the ends it had before.
            carryEnds(doc, childId, old, chainLength + 1);
        }
    }
}

}  // namespace

void carryEndsAfterPass(const FamilyInstance& support, const std::array<XYZ, 2>& oldEnds) {
    if (!support.isInDocument() || !support.getDocument().isInRegen()) {
        return;
    }
    // Captures the id and a copy of the old ends, because the support is looked up afresh when the
    // callback runs and may be gone by then.
    support.getDocument().postAfterExecutionCallback(
        std::make_unique<FunctionCallback>([id = support.getId(), oldEnds](ADocument& doc) {
            carryEnds(doc, id, oldEnds, 1);
            return Err::Ok;
        }));
}

}  // namespace brelm
