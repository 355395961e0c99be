/*
 * Works out the move that brings a column, a footing or one end of a slanted column back onto its
 * grids, and lets go of grids that no longer fit. Both compute functions find the place of the
 * instance, drop references that break group rules or miss its heights, and pass on to
 * moveOntoOneGrid or moveOntoCrossing. With queryOnly the attachment stays as it is. Single
 * references are dropped at once there, while a whole attachment goes later, through
 * removeAttachmentCB. Further functions compare heights and find the grids that an end of a column
 * stands on.
 */
#include "grids/attachment/GridAttUtils.h"

#include <limits>

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/options/ElementGroup.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GArc.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/FamilyInstanceGridAttachmentUtils.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

/// The attachment as it stands, read afresh: a write may have moved it.
const StructAttachInfo* attachmentOf(const Element& instance, int attIndex) {
    const AttachmentData* data = getStructAttData(instance);
    return data ? data->getAtt(attIndex) : nullptr;
}

StructAttachInfo* attachmentForWrite(Element& instance, int attIndex) {
    AttachmentData* data = getStructAttData(instance);
    return data ? data->getAttForWrite(attIndex) : nullptr;
}

/// Where the instance stands, in the plane of its computed transform, as the crossing of its centre planes.
struct InstancePlace {
    Plane plane;
    XYZ origin;
};

std::optional<InstancePlace> findInstancePlace(const GridAttachmentElementHelper& helper) {
    // Uses the transform computed now, and passes it on so that the origin is the one the instance
    // would have there, not where it stands at the moment.
    const Trf trf = helper.computeTrf();
    InstancePlace place{Plane(trf.transformVector(kZAxis), trf.origin), {}};
    const std::optional<XYZ> origin = helper.getOriginOnPlane(place.plane, &trf);
    if (!origin) {
        return std::nullopt;
    }
    place.origin = *origin;
    return place;
}

std::optional<InstancePlace> findEndPlace(const Element& column, int end) {
    InstancePlace place;
    const std::optional<XYZ> origin = GridAttUtils::getSlantedColumnOriginAndPlane(column, end, &place.plane);
    if (!origin) {
        return std::nullopt;
    }
    place.origin = *origin;
    return place;
}

// The -1 asks for the whole attachment to go, not one reference; a query posts nothing.
void postRemoval(const Element& instance, const StructAttachInfo& att, bool queryOnly) {
    if (!queryOnly) {
        removeAttachmentCB::post(instance, att, -1);
    }
}

/// Keeps the orientation of the attachment in step with the crossing it now stands on.
void updateOrientation(Element& instance, int attIndex, const RefIntersection& crossing, bool queryOnly) {
    // Asks for write access only if the stored references need the update, so an attachment that
    // already agrees with the crossing is left untouched.
    const StructAttachInfo* att = attachmentOf(instance, attIndex);
    if (!queryOnly && att && att->needsRefsUpdate(crossing.newRefs)) {
        attachmentForWrite(instance, attIndex)->updateRefsForOrientation(crossing.newRefs);
    }
}

/// The one grid of the attachment: a straight grid pulls the instance square onto itself, an arc holds it at the
/// angle where it stood.
std::optional<XYZ> moveOntoOneGrid(ADocument& doc, const Element& instance, const StructAttachInfo& att,
                                   const InstancePlace& place, bool queryOnly) {
    const Owner<GCurve> curve = att.getCurveFromRef(0, doc, place.plane);
    if (!curve) {
        return std::nullopt;
    }
    const CurveProjection foot = curve->projectPoint(place.origin);
    const bool isArc = curve->curveType() == CurveType::Arc;
    // A foot beyond the extents ends a straight grid's hold. On an arc it does so only where the
    // instance already stands on that foot; elsewhere the instance goes on to be brought back to
    // the arc.
    if (!foot.within && !(isArc && !vecAlmostEqual(place.origin, foot.point))) {
        postRemoval(instance, att, queryOnly);
        return std::nullopt;
    }
    // A straight grid along the x axis and an instance at (3, 2, 0) give the foot (3, 0, 0) and a
    // move of (0, -2, 0).
    XYZ target = foot.point;
    if (isArc) {
        // An unset parameter would send the instance nowhere: it stays at its foot on the arc.
        if (const RefOrientation stored = att.getFullRef(0)->getOrientation(); stored.hasParam()) {
            target = curve->evaluate(stored.interXparam);
        }
    }
    return target - place.origin;
}

/// Two grids: the instance goes to their crossing. Where that lies beyond the extents of a grid on which the instance
/// does not stand, the instance lets go of that grid and follows the crossing of the extended lines.
std::optional<XYZ> moveOntoCrossing(ADocument& doc, Element& instance, int attIndex, const InstancePlace& place,
                                    bool queryOnly) {
    const StructAttachInfo& att = *attachmentOf(instance, attIndex);
    const RegenStepRepository* repository = doc.getRegenStepRepository();
    if (const std::optional<RefIntersection> strict = att.getRefIntersection(doc, place.plane, repository)) {
        updateOrientation(instance, attIndex, *strict, queryOnly);
        return strict->point - place.origin;
    }
    const Owner<GCurve> curve0 = att.getCurveFromRef(0, doc, place.plane);
    const Owner<GCurve> curve1 = att.getCurveFromRef(1, doc, place.plane);
    if (!curve0 || !curve1) {
        return std::nullopt;
    }
    // Arcs keep their extents but straight grids are extended, so lines that end short of each
    // other still give a crossing. Parallel lines give none.
    const std::optional<RefIntersection> relaxed =
        att.getRefIntersection(doc, place.plane, repository, GridLimits::ArcsOnly);
    if (relaxed) {
        updateOrientation(instance, attIndex, *relaxed, queryOnly);
    }
    const CurveProjection p0 = curve0->projectPoint(place.origin);
    const CurveProjection p1 = curve1->projectPoint(place.origin);
    const bool on0 = p0.within && vecAlmostEqual(place.origin, p0.point);
    const bool on1 = p1.within && vecAlmostEqual(place.origin, p1.point);
    // Without a relaxed crossing these stay true, and where the instance stands decides alone.
    bool in0 = true;
    bool in1 = true;
    if (relaxed) {
        in0 = curve0->projectPoint(relaxed->point).within;
        in1 = curve1->projectPoint(relaxed->point).within;
    }
    if (!queryOnly) {
        // Looked up again because updateOrientation may just have written to the attachment.
        const StructAttachInfo& current = *attachmentOf(instance, attIndex);
        if ((!on0 && !on1) || (!in0 && !in1)) {
            postRemoval(instance, current, false);
            return std::nullopt;
        }
        // One reference at most goes here, as dropping 0 moves 1 into its place. Say grid 0 runs
        // along x from 0 to 10, grid 1 passes through (12, 0) and the instance stands there: on0
        // and in0 are false, on1 and in1 true, so grid 0 is let go and the move is zero.
        if (!(on0 && in0)) {
            attachmentForWrite(instance, attIndex)->dropRef(0);
        } else if (!(on1 && in1)) {
            attachmentForWrite(instance, attIndex)->dropRef(1);
        }
    }
    // No move this time, though a reference may have gone; with one left, the next call follows
    // that grid alone.
    if (!relaxed) {
        return std::nullopt;
    }
    return relaxed->point - place.origin;
}

}  // namespace

namespace GridAttUtils {

const Grid* getUsableGrid(const ADocument& doc, ElementId id) {
    return doc.get<Grid>(id);
}

// A throwaway attachment with one reference, so that a grid not yet attached is cut by the plane
// in the same way as an attached one.
StructAttachInfo makeProbe(const Grid& grid, JoinType type) {
    StructAttachInfo probe(type);
    probe.addRef(StructAttachInfo::makeGridRef(grid));
    return probe;
}

std::optional<XYZ> computeMoveVectorAndUpdateData(ADocument& doc, Element& instance, int attIndex, bool queryOnly) {
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(&instance);
    if (!helper || !attachmentOf(instance, attIndex)) {
        return std::nullopt;
    }
    const std::optional<InstancePlace> place = findInstancePlace(*helper);
    if (!place) {
        dbgWarn("GridAttachStep: Can't get instance origin.", DebugSeverity::Low);
        return std::nullopt;
    }
    if (!queryOnly) {
        // Pruning comes before the move, so the move is computed from the references that remain;
        // a query takes them as they are stored.
        enforceProperGroupMembership(instance, attIndex);
        const StructAttachInfo& att = *attachmentOf(instance, attIndex);
        // Runs backwards because dropping a reference shifts those behind it. hasVerticalOverlap
        // is false for an owner that is not a grid, so such a reference goes as well.
        for (int ref = att.getNumRefs() - 1; ref >= 0; --ref) {
            if (!hasVerticalOverlap(doc, instance, attIndex, ref)) {
                attachmentForWrite(instance, attIndex)->dropRef(ref);
            }
        }
        if (attachmentOf(instance, attIndex)->getNumRefs() == 0) {
            postRemoval(instance, *attachmentOf(instance, attIndex), false);
            return std::nullopt;
        }
    }
    const StructAttachInfo& att = *attachmentOf(instance, attIndex);
    if (att.getNumRefs() < 2) {
        return moveOntoOneGrid(doc, instance, att, *place, queryOnly);
    }
    return moveOntoCrossing(doc, instance, attIndex, *place, queryOnly);
}

// Same course as for a whole instance, but for one end of the drive curve, in the horizontal plane
// through it. An end other than 0 and 1 gives nothing.
std::optional<XYZ> computeSlantedColumnMoveVectorAndUpdateData(ADocument& doc, FamilyInstance& column, int end,
                                                               int attIndex, bool queryOnly) {
    if ((end != 0 && end != 1) || !attachmentOf(column, attIndex)) {
        return std::nullopt;
    }
    const std::optional<InstancePlace> place = findEndPlace(column, end);
    if (!place) {
        dbgWarn("Can't get Column origin", DebugSeverity::Low);
        return std::nullopt;
    }
    if (!queryOnly) {
        enforceProperGroupMembership(column, attIndex);
        const StructAttachInfo& att = *attachmentOf(column, attIndex);
        for (int ref = att.getNumRefs() - 1; ref >= 0; --ref) {
            const Grid* grid = doc.get<Grid>(att.getRefOwnerId(ref));
            // Only the height of this end counts, so the two ends of a column may keep different
            // grids.
            if (grid && !slantedColumnEndHasVerticalOverlapWithGrid(column, *grid, end, kEpsilon)) {
                attachmentForWrite(column, attIndex)->dropRef(ref);
            }
        }
        if (attachmentOf(column, attIndex)->getNumRefs() == 0) {
            postRemoval(column, *attachmentOf(column, attIndex), false);
            return std::nullopt;
        }
    }
    const StructAttachInfo& att = *attachmentOf(column, attIndex);
    if (att.getNumRefs() < 2) {
        return moveOntoOneGrid(doc, column, att, *place, queryOnly);
    }
    return moveOntoCrossing(doc, column, attIndex, *place, queryOnly);
}

// Drops the references that group rules forbid and names their owners with the instance in a
// single failure message. The result tells that the rules applied, not that something was dropped:
// it is true as well for a group member whose references all stay.
bool enforceProperGroupMembership(Element& instance, int attIndex) {
    const StructAttachInfo* att = attachmentOf(instance, attIndex);
    if (!instance.isGatherixMember() || !att) {
        return false;
    }
    const ADocument& doc = instance.getDocument();
    IdSet detached;
    for (int ref = att->getNumRefs() - 1; ref >= 0; --ref) {
        const Element* owner = doc.getElement(attachmentOf(instance, attIndex)->getRefOwnerId(ref));
        if (owner && !canReferenceOneWayGivenGroupRules(instance, *owner)) {
            detached.insert(owner->getId());
            attachmentForWrite(instance, attIndex)->dropRef(ref);
        }
    }
    if (!detached.empty()) {
        detached.insert(instance.getId());
        doc.postFailure(FailureMessage(JoinElementsFailures::StructGroupMemberWillDetachFromGrid, detached));
    }
    return true;
}

bool hasVerticalOverlap(const ADocument& doc, const Element& instance, int attIndex, int refIndex) {
    const StructAttachInfo* att = attachmentOf(instance, attIndex);
    const Grid* grid = att ? doc.get<Grid>(att->getRefOwnerId(refIndex)) : nullptr;
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(&instance);
    return grid && helper && instHasVerticalOverlapWithGrid(*helper, *grid, kEpsilon);
}

// Compares the transformed corners of the type's box with the heights of the grid. Touching
// counts: an instance from 0 to 10 overlaps a grid from 10 to 20 but not one from 12 to 20.
// Without a box, the instance's own origin stands in.
bool instHasVerticalOverlapWithGrid(const GridAttachmentElementHelper& helper, const Grid& grid, double tolerance) {
    const Trf trf = helper.getTrf();
    const Outline box = helper.getSymbolBoundingBox().value_or(Outline::at({}));
    const double low = trf.transformPoint(box.min).z;
    const double high = trf.transformPoint(box.max).z;
    const Interval heights = getGridBaseAndTopElev(grid);
    if (low - tolerance > heights.low && low - tolerance > heights.high) {
        return false;
    }
    return !(heights.low - tolerance > low && heights.low - tolerance > high);
}

// The end of the drive curve gives the height; without one, the minimum corner of the box stands
// for end 0 and the maximum corner for end 1.
bool slantedColumnEndHasVerticalOverlapWithGrid(const Element& column, const Grid& grid, int end, double tolerance) {
    double z = 0;
    if (const std::optional<XYZ> point = getSlantedColumnOriginAndPlane(column, end)) {
        z = point->z;
    } else if (const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(&column)) {
        const Trf trf = helper->getTrf();
        const Outline box = helper->getSymbolBoundingBox().value_or(Outline::at({}));
        z = trf.transformPoint(end == 0 ? box.min : box.max).z;
    }
    const Interval heights = getGridBaseAndTopElev(grid);
    return z - tolerance <= heights.high && heights.low <= z + tolerance;
}

// Two extreme answers feed the overlap tests. Unlimited heights overlap everything and serve
// curved grids, among others; the reversed interval, with low above high, overlaps nothing and
// serves a straight grid without a plane or envelope. Sorting its two values would turn it into
// the unlimited one.
Interval getGridBaseAndTopElev(const Grid& grid) {
    if (!DatumPlane::expectedFunctionalityRevision() || grid.isCurved()) {
        return {-kLargest, kLargest};
    }
    const std::optional<Plane> plane = grid.getPlane();
    if (!plane || !plane->isEnvelopeSet()) {
        return {kLargest, -kLargest};
    }
    const Envelope& envelope = plane->getEnvelope();
    return Interval::between(plane->evaluate(envelope.getCorner(0)).z, plane->evaluate(envelope.getCorner(2)).z);
}

// The plane is level through the end, whatever the slope of the column, so grids are cut at the
// height of that end. It is written only on success.
std::optional<XYZ> getSlantedColumnOriginAndPlane(const Element& element, int end, Plane* plane) {
    const auto* column = dynamic_cast<const FamilyInstance*>(&element);
    if (!column || !column->isCurveDrivenColumn() || (end != 0 && end != 1)) {
        return std::nullopt;
    }
    const StructColumnCurveDriver* driver = column->getStructColumnCurveDriver();
    const GCurve* curve = driver ? driver->getDriveCurve() : nullptr;
    if (!curve) {
        return std::nullopt;
    }
    const XYZ origin = curve->getEnd(end);
    if (plane) {
        *plane = Plane(kZAxis, origin);
    }
    return origin;
}

namespace {

/// Whether the point of the column's end lies on the grid within its extents, and the end within its heights.
bool endStandsOnGrid(const ADocument& doc, const FamilyInstance& column, int end, const Grid& grid,
                     const InstancePlace& place) {
    const Owner<GCurve> curve =
        makeProbe(grid, StructAttachInfo::joinTypeOfEnd(end)).getCurveFromRef(0, doc, place.plane);
    if (!curve) {
        return false;
    }
    const CurveProjection foot = curve->projectPoint(place.origin);
    return foot.within && vecAlmostEqual(place.origin, foot.point) &&
           slantedColumnEndHasVerticalOverlapWithGrid(column, grid, end, kEpsilon);
}

}  // namespace

bool canAttachSlantedColumnToGrid(const ADocument& doc, const Grid& grid, const FamilyInstance& column) {
    const AttachmentData* data = getStructAttData(column);
    if (!data) {
        return false;
    }
    for (const int end : {0, 1}) {
        if (const StructAttachInfo* att = data->findAtt(StructAttachInfo::joinTypeOfEnd(end))) {
            // An end that holds two grids or already holds this one cannot take it, so the loop
            // goes on to the next end.
            if (att->getNumRefs() > 1 || (att->getNumRefs() == 1 && att->getRefOwnerId(0) == grid.getId())) {
                continue;
            }
        }
        // A column without a drive curve stands where its centre planes cross its own level plane.
        std::optional<InstancePlace> place = findEndPlace(column, end);
        // The fallback place is the same for both ends, which is why failing to find it ends the
        // search. The ends still differ in the height test, which then takes opposite corners of
        // the box.
        if (!place) {
            const Trf& trf = column.getTrf();
            const Plane plane(trf.transformVector(kZAxis), trf.origin);
            const std::optional<XYZ> origin = FamilyInstanceGridAttachmentUtils::getOriginOnPlane(column, plane);
            if (!origin) {
                return false;
            }
            place = InstancePlace{plane, *origin};
        }
        if (endStandsOnGrid(doc, column, end, grid, *place) && canReferenceOneWayGivenGroupRules(column, grid)) {
            return true;
        }
    }
    return false;
}

IdSet getGridsThroughSlantedColumnEnd(const ADocument& doc, const FamilyInstance& column, int end,
                                      const IdSet& gridIds) {
    IdSet result;
    // Looks at geometry only: existing attachments and group rules are not consulted. Ids that
    // name no grid are passed over, and a column without a drive curve gives an empty set.
    const std::optional<InstancePlace> place = findEndPlace(column, end);
    if (!place) {
        return result;
    }
    for (const ElementId id : gridIds) {
        if (const Grid* grid = doc.get<Grid>(id); grid && endStandsOnGrid(doc, column, end, *grid, *place)) {
            result.insert(id);
        }
    }
    return result;
}

}  // namespace GridAttUtils

void GridAttUtils::detachSlantedColumnFromGrid(FamilyInstance& column, int end) {
    AttachmentData* data = getStructAttData(column);
    if (data && (end == 0 || end == 1)) {
        data->removeAtt(data->getAttOfType(StructAttachInfo::joinTypeOfEnd(end)));
    }
}

// Stores ids and the type because the attachment may have changed or gone before the callback
// runs. A reference is remembered by its owner, as indices shift when others are dropped; a
// negative refIndex becomes kInvalidId, the mark for the whole attachment.
void removeAttachmentCB::post(const Element& instance, const StructAttachInfo& att, int refIndex) {
    instance.getDocument().postAfterExecutionCallback(std::make_unique<removeAttachmentCB>(
        instance.getId(), att.getType(), refIndex >= 0 ? att.getRefOwnerId(refIndex) : kInvalidId));
}

Err removeAttachmentCB::operator()(ADocument& doc) {
    Element* element = doc.getElement(m_instanceId);
    AttachmentData* data = element ? getStructAttData(*element) : nullptr;
    const int index = data ? data->getAttOfType(m_type) : -1;
    // Nothing left to remove counts as success, so a callback whose element or attachment has gone
    // in the meantime ends here.
    if (index < 0) {
        return Err::Ok;
    }
    if (!m_refOwnerId.isValid()) {
        data->removeAtt(index);
        return Err::Ok;
    }
    // The grid that it was posted for, wherever its reference stands now.
    data->detach(index, [this](ElementId owner) { return owner == m_refOwnerId; });
    return Err::Ok;
}

}  // namespace trabeon
