/*
 * Ties an end of a column to a target element and works out where that end must lie. A ray along
 * the axis, from the column's other end, finds the first face of the target that it enters; the
 * cut plane, the attached point and the test for a lost target all rest on that hit. The
 * attachment is a cell of the column, and adding, changing or removing it also updates the steps
 * that cut the geometry. Attachments that no longer hit are found by end and dropped, after the
 * pass or at once on opening.
 */
#include "families/columns/ColumnAttachment.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/datums/DatumPlane.h"
#include "families/FamilyFailures.h"
#include "families/drivers/JoinSetback.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "foundation/Exceptions.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace brelm {

// The hit is not among the stored fields: it is worked out from the target whenever it is asked
// for.
const PersistentClass<ColumnAttachment, Cell> ColumnAttachment::kClass{
    "ColumnAttachment",
    Version{1},
    {
        field("m_end", &ColumnAttachment::m_end),
        field("m_targetId", &ColumnAttachment::m_targetId),
        field("m_cutStyle", &ColumnAttachment::m_cutStyle),
        field("m_justification", &ColumnAttachment::m_justification),
        field("m_offset", &ColumnAttachment::m_offset),
    }};

namespace {

/// Cuts the attached end of a vertical column along the face. A slanted column has cut steps of its own.
class CutAttachedColumnHpr : public CutStructureWithPlaneHpr {
public:
    static const PersistentClass<CutAttachedColumnHpr, CutStructureWithPlaneHpr> kClass;

    // Hands on the attachment's own list of parents, so the cut is recomputed for the same changes
    // as the attachment.
    void addStepParents(Arr<Atom>& parents, const Element& column, ElementId targetId) const override {
        if (const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(column, targetId)) {
            attachment->getTargetParents(parents);
        }
    }

    // Needs an attachment to this target, which is what `isValidCutter` tests. The plane goes
    // through the point where the axis hits and takes the normal of the face there.
    std::optional<Plane> getCutPlane(const Element& column, ElementId targetId) const override {
        const ColumnAttachment& attachment = *ColumnAttachment::getColumnAttachment(column, targetId);
        const std::optional<CenterHit> hit = attachment.calculateCenterHitInfo();
        // The offset draws the cut back into the column: 0.5 puts the plane 0.5 lower at the top
        // and 0.5 higher at the base.
        const double gap = attachment.getOffset() * (attachment.getEnd() == kTopEnd ? -1 : 1);
        return hit ? std::optional(Plane(hit->normal, hit->point + kZAxis * gap)) : std::nullopt;
    }

    // The attachment is looked up first, and attachments are added to family instances, which is
    // what makes the cast after it valid.
    bool isValidCutter(const Element& column, ElementId targetId) const override {
        return ColumnAttachment::getColumnAttachment(column, targetId) &&
               !static_cast<const FamilyInstance&>(column).isSlantedColumn();
    }
};

const PersistentClass<CutAttachedColumnHpr, CutStructureWithPlaneHpr> CutAttachedColumnHpr::kClass{
    "CutAttachedColumnHpr"};

template <class Test>
const ColumnAttachment* findAttachment(const Element& column, const Test& isWanted) {
    for (const Owner<Cell>& cell : column.getCells()) {
        const auto* attachment = classCast<const ColumnAttachment*>(cell.get());
        if (attachment && isWanted(*attachment)) {
            return attachment;
        }
    }
    return nullptr;
}

/// The attachment of the end, whether or not its target is still there.
const ColumnAttachment* findAttachmentAt(const FamilyInstance& column, int end) {
    return findAttachment(column, [end](const ColumnAttachment& found) { return found.getEnd() == end; });
}

// An end without an attachment misses nothing. One whose target has been deleted does count as a
// miss, because no hit can be computed for it.
bool missesItsTarget(const ColumnAttachment* attachment) {
    return attachment && !attachment->calculateCenterHitInfo();
}

/// What the target offers the column: a datum's plane, which runs on without end, or its solids as they are now, which
/// inside a pass its stored graphics may not be. A member counts by its box: its own solid may be waiting for the
/// column.
struct TargetShape {
    // Set for a datum, and then `solids` stays empty.
    std::optional<Plane> plane;
    OwnerArr<Geometry> solids;
};

// The order of the cases matters: a member that follows a curve is swept along it, any other
// instance that is not in place is reduced to its box, and only what is left is asked for its real
// solids. `getTargetParents` sorts targets in a similar way and must name what is read here.
TargetShape shapeOf(const Element& target) {
    TargetShape shape;
    if (const auto* datum = classCast<const DatumPlane*>(&target)) {
        shape.plane = datum->getPlane();
        return shape;
    }
    OwnerArr<Geometry>& solids = shape.solids;
    const auto* instance = classCast<const FamilyInstance*>(&target);
    const StructCurveDriverBase* driver = instance ? instance->getStructCurveDriverBase() : nullptr;
    if (driver) {
        // The corners of the section make a plain rectangular profile, so the sweep stands for the
        // member's box and not its exact shape.
        const std::array<XYZ, 4> corners = driver->getSection(0).getCorners();
        OwnerArr<CurveLoop> profile;
        profile.push_back(CurveLoop::polygon({corners.begin(), corners.end()}).copy());
        solids.push_back(createSweep(profile, driver->getInsertionCurve()));
    } else if (instance && !instance->isInPlace()) {
        // The box may come back null; it is then left untransformed here and erased at the end.
        if (solids.emplace_back(createBox(instance->getLocalBox()))) {
            solids.back()->transform(instance->getTrf());
        }
    } else if (target.getGeomSteps() && target.getGeomSteps()->hasBRepGSteps()) {
        for (const StepSolid& solid : target.getGeomSteps()->getSolids()) {
            solids.push_back(solid.geometry->copy());
        }
    } else if (target.getGRep()) {
        for (const PlacedNode<Geometry>& placed : parseForGeometry(*target.getGRep())) {
            solids.push_back(placed.copyInPlace());
        }
    }
    // Removes the shapes that could not be made or copied, so that later loops can use each solid
    // without a test.
    std::erase(solids, nullptr);
    return shape;
}

/// The first face that the ray runs into.
std::optional<CenterHit> castRay(const TargetShape& shape, const XYZ& from, const XYZ& direction) {
    const GLine ray = GLine::unbound(from, direction);
    std::optional<CenterHit> first;
    double nearest = kHuge;
    const auto consider = [&](const SurfaceCrossing& crossing, const XYZ& normal) {
        // A crossing must lie ahead of the start, be nearer than the best so far, and be on a face
        // that looks back at the ray. For a ray going up from 0 through a slab between 10 and 11,
        // the underside at 10 is taken; the top at 11 is refused, since its normal points along
        // the ray. A ray that starts inside a solid therefore does not hit the face by which it
        // leaves.
        if (crossing.param > kShortCurveTolerance && crossing.param < nearest && normal.dot(direction) < 0) {
            nearest = crossing.param;
            first = {crossing.point, normal};
        }
    };
    if (shape.plane) {
        const Plane& plane = *shape.plane;
        for (const SurfaceCrossing& crossing : intersectSurfWithCurve(plane, ray, Extent::Unbounded).points) {
            // A datum has no outside, so its normal is turned against the ray and the plane can be
            // met from either side.
            consider(crossing, plane.getNorm() * (plane.getNorm().dot(direction) < 0 ? 1 : -1));
        }
        return first;
    }
    for (const Owner<Geometry>& solid : shape.solids) {
        for (const Face* face : std::as_const(*solid).getFaces()) {
            for (const SurfaceCrossing& crossing :
                 intersectSurfWithCurve(face->getSurface(), ray, Extent::Unbounded).points) {
                // The surface is crossed as if it had no bounds, so a point beyond the edges of
                // the face has to be refused here.
                if (face->pntxyzWithinFace(crossing.point).isWithin()) {
                    consider(crossing, face->normalAt(crossing.point));
                }
            }
        }
    }
    return first;
}

/// The line of the column's axis, from its other end out through this one.
struct AxisRay {
    XYZ from;
    XYZ direction;
};

// For the top, end 1, the ray starts at end 0 and runs toward end 1. Starting from the far end
// finds the target whether it lies beyond the present end or short of it.
AxisRay axisRayOf(const FamilyInstance& column, int end) {
    const std::array<XYZ, 2> ends = column.getEnds();
    return {ends[1 - end], (ends[end] - ends[1 - end]).unit()};
}

std::optional<CenterHit> findCenterHit(const FamilyInstance& column, int end, const Element& target) {
    const AxisRay axis = axisRayOf(column, end);
    return castRay(shapeOf(target), axis.from, axis.direction);
}

/// The corners of the column's section, as offsets across its axis.
Arr<XYZ> sectionCorners(const FamilyInstance& column, const XYZ& outward) {
    Arr<XYZ> corners;
    const Outline& box = column.getLocalBox();
    for (int i = 0; i < 8 && !box.isEmpty(); ++i) {
        const XYZ corner = column.getTrf().transformPoint(box.getCorner(i));
        // Dropping the part along the axis leaves offsets that can be added to any point of it.
        // The eight corners of a box that is upright on the axis fall together into four.
        corners.push_back(vecDecompose(corner - column.getInstanceOrigin(), outward).across);
    }
    return corners;
}

/// The sides of the prism that the section sweeps along the axis, as planes whose fronts face into it: the edges of the
/// corners' hull about the outward direction. None for a section that encloses nothing.
Arr<Plane> sidesOfSweep(const Arr<XYZ>& corners, const XYZ& hit, const XYZ& outward) {
    const XYZ u = vecPerpendicular(outward);
    // With `outward` these axes make a right-handed frame, so a turn from u to v is
    // counter-clockwise about the outward direction.
    const XYZ v = outward.cross(u);
    struct Flat {
        double u;
        double v;
    };
    Arr<Flat> points;
    for (const XYZ& corner : corners) {
        points.push_back({corner.dot(u), corner.dot(v)});
    }
    // The chain needs the points in order of u, with ties settled by v.
    std::ranges::sort(points, [](const Flat& a, const Flat& b) { return a.u < b.u || (a.u == b.u && a.v < b.v); });
    const auto turn = [](const Flat& a, const Flat& b, const Flat& c) {
        return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
    };
    // Counter-clockwise about the outward direction, by the monotone chain.
    Arr<Flat> hull;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass builds one side of the hull and the second the other, over the reversed
        // points. The floor keeps the second pass from popping what the first one left.
        const std::size_t floor = hull.size();
        for (const Flat& point : points) {
            // Points that turn right, lie on a straight line or repeat the one before are dropped,
            // so a repeated corner does not yield a side without length.
            while (hull.size() >= floor + 2 && turn(hull[hull.size() - 2], hull.back(), point) <= kEpsilon) {
                hull.pop_back();
            }
            hull.push_back(point);
        }
        // The last point of a pass is the first of the next and would otherwise stand twice.
        hull.pop_back();
        std::ranges::reverse(points);
    }
    Arr<Plane> sides;
    // Corners that all lie in one line leave two points or fewer.
    if (hull.size() < 3) {
        return sides;
    }
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Flat& a = hull[i];
        const Flat& b = hull[(i + 1) % hull.size()];
        // The edge turned a quarter to the left, which is inward for a counter-clockwise hull:
        // from (0, 0) to (1, 0) it gives v.
        const XYZ inward = u * (a.v - b.v) + v * (b.u - a.u);
        sides.emplace_back(inward.unit(), hit + u * a.u + v * a.v);
    }
    return sides;
}

/// How much further out than the axis each part of the section runs before it meets the target's solids; a part that
/// passes beside the target counts for nothing. Over flat faces the least and the most are met at a corner of the
/// section or at a point of the target's edges within the prism that the section sweeps, so those are the lines tried,
/// each from the column's other end to the first face that it runs into.
Interval reachOfSection(const TargetShape& shape, const AxisRay& axis, const XYZ& hit, const Arr<XYZ>& corners,
                        const XYZ& outward) {
    // The axis itself meets the target at 0.
    Interval reach;
    const Arr<Plane> sides = sidesOfSweep(corners, hit, outward);
    Arr<XYZ> points;
    for (const XYZ& corner : corners) {
        points.push_back(hit + corner);
    }
    if (!sides.empty()) {
        // Cuts away what lies behind the column's other end, where the rays start, since no ray
        // could reach it.
        const Plane behind(outward, axis.from);
        for (const Owner<Geometry>& solid : shape.solids) {
            // A copy is trimmed because the rays below must still meet the whole solids.
            const Owner<Geometry> within = solid->copy();
            bool isLeft = true;
            for (const Plane& side : sides) {
                // Once a side has removed everything, the remaining sides are not tried.
                isLeft = isLeft && within->trimWithPlane(side) != CutOutcome::WhollyRemoved;
            }
            if (!isLeft || within->trimWithPlane(behind) == CutOutcome::WhollyRemoved) {
                continue;
            }
            // After the trimming, the ends of these edges include the places where the target's
            // own edges pass through the sides of the prism.
            for (const Edge* edge : std::as_const(*within).getEdges()) {
                const Arr<XYZ> along = edge->evaluatePnts();
                points.insert(points.end(), along.begin(), along.end());
            }
        }
    }
    // The corners of a box and the ends of the edges that meet at a vertex give the same line many times over.
    Arr<XYZ> starts;
    for (const XYZ& point : points) {
        // Slides the point along the outward direction to the level of the column's other end.
        // With that end at height 0 and the column going up, a point at height 10 is brought down
        // to 0.
        const XYZ start = point + outward * (axis.from - point).dot(outward);
        if (std::ranges::none_of(
                starts, [&](const XYZ& other) { return (other - start).lengthSquared() < kEpsilon * kEpsilon; })) {
            starts.push_back(start);
        }
    }
    for (const XYZ& start : starts) {
        if (const std::optional<CenterHit> met = castRay(shape, start, outward)) {
            // Measured from the axis hit: with the hit at height 10 on a column going up, a line
            // that meets the target at 10.2 adds 0.2, and one that meets it at 9.7 adds -0.3.
            reach.add((met->point - hit).dot(outward));
        }
    }
    return reach;
}

/// The same against a plane without end, which every corner reaches.
Interval reachOnPlane(const XYZ& normal, const Arr<XYZ>& corners, const XYZ& outward) {
    // The axis itself meets the plane at 0.
    Interval reach;
    for (const XYZ& aside : corners) {
        // Solves for the distance that brings an offset corner back onto the plane. With a normal
        // along (1, 0, -2), an outward direction of (0, 0, 1) and a corner 0.5 out along x, it is
        // -0.5 / -2 = 0.25. The length and the sign of the normal cancel out.
        reach.add(-aside.dot(normal) / outward.dot(normal));
    }
    return reach;
}

void updateAttachmentCut(FamilyInstance& column, const ColumnAttachment& attachment) {
    const ColumnJustification justification = attachment.getJustification();
    // `Tangent` is cut whatever the style says. `Minimum` is not, since the column then ends where
    // its section first meets the target and nothing runs past it.
    const bool isCut = justification == ColumnJustification::Tangent ||
                       (attachment.getCutStyle() == ColumnAttachmentCutStyle::CutColumn &&
                        justification != ColumnJustification::Minimum);
    if (isCut && !column.isSlantedColumn()) {
        CutStructureWithPlaneGStep::addCutStructureWithPlaneGStep(column, attachment.getTargetId(), attachment.getEnd(),
                                                                  std::make_unique<CutAttachedColumnHpr>());
    } else {
        // Also clears a step left from an earlier justification, so this can be called again after
        // every change.
        CutStructureWithPlaneGStep::removeCutStructureWithPlaneGStep(column, attachment.getTargetId());
    }
    // What depends on the column's height or on the geometry of this end must be worked out anew,
    // with or without a cut.
    column.markAtomTouched(AtomKind::verticalPosition);
    column.markAtomTouched(AtomKind::columnEndGeometry, attachment.getEnd());
}

}  // namespace

// Passes over an attachment whose target has been deleted, although its cell is still in the
// column.
const ColumnAttachment* ColumnAttachment::getColumnAttachment(const Element& column, int end) {
    return findAttachment(
        column, [end](const ColumnAttachment& found) { return found.m_end == end && found.m_targetId.isValid(); });
}

// An invalid id finds nothing; without that test it would match an attachment whose target has
// been deleted.
const ColumnAttachment* ColumnAttachment::getColumnAttachment(const Element& column, ElementId targetId) {
    return findAttachment(column, [targetId](const ColumnAttachment& found) {
        return targetId.isValid() && found.m_targetId == targetId;
    });
}

// The cast is sound because the caller already holds the column for writing.
ColumnAttachment* ColumnAttachment::getColumnAttachmentForWrite(Element& column, int end) {
    return const_cast<ColumnAttachment*>(getColumnAttachment(column, end));
}

void ColumnAttachment::addColumnAttachment(FamilyInstance& column, const Element& target, int end,
                                           const ColumnAttachmentOptions& options) {
    if (column.getStructType() != StructType::Column || column.isInPlace() || !isEndIndex(end) ||
        !std::isfinite(options.offset)) {
        throw ArgumentException("column", "Only the top or the base of a column can be attached, at a finite offset.");
    }
    const ColumnAttachment* other = getColumnAttachment(column, target.getId());
    // One element cannot hold both ends of a column, since an attachment is also looked up by its
    // target alone. Attaching the same end to the same target again is allowed and replaces the
    // old options.
    if (&target == &column || (other && other->m_end != end) || !findCenterHit(column, end, target)) {
        throw ArgumentException("target", "This end of the column does not meet the element.");
    }
    // All checks come before this, so a refused call leaves the earlier attachment in place.
    // Removing it first keeps one attachment to an end.
    removeColumnAttachment(column, end);
    auto attachment = std::make_unique<ColumnAttachment>();
    attachment->m_end = end;
    attachment->m_targetId = target.getId();
    attachment->m_cutStyle = options.cutStyle;
    attachment->m_justification = options.justification;
    attachment->m_offset = options.offset;
    // The cell goes into the column before the cut is set up, because the cut's helper finds the
    // attachment through the column's cells.
    updateAttachmentCut(column, column.addCell(std::move(attachment)));

    auto* instance = column.getDocument().get<FamilyInstance>(target.getId());
    // A curve-driven member also gets a pair step with the column. The `byAttachment` flag marks
    // the step as made here, so that detaching can tell it from one made otherwise.
    if (instance && instance->isCurveDrivenFramer()) {
        CutPairGStep::addCutPairStep(
            column, target.getId(),
            {.isCut = options.cutStyle != ColumnAttachmentCutStyle::CutTarget, .byAttachment = true});
    }
    // A footing cannot follow the column that follows it.
    if (instance && instance->getFamInstUserData()) {
        instance->getUserData<FamInstUserData>()->checkAndDropAttachement(column.getId());
    }
}

void ColumnAttachment::removeColumnAttachment(FamilyInstance& column, int end) {
    // Looks by end alone, so that an attachment whose target has been deleted can still be
    // removed.
    const ColumnAttachment* attachment = findAttachmentAt(column, end);
    if (!attachment) {
        return;
    }
    // Copied first, because the attachment must not be read once its cell is removed.
    const ElementId targetId = attachment->m_targetId;
    column.removeCell(*attachment);
    CutStructureWithPlaneGStep::removeCutStructureWithPlaneGStep(column, targetId);
    // A pair step that was not made by an attachment is left alone.
    if (const CutPairGStep* pair = CutPairGStep::getCutPairStep(column, targetId);
        pair && pair->getFlags().byAttachment) {
        CutPairGStep::removeCutPairStep(column, targetId);
    }
    column.markAtomTouched(AtomKind::verticalPosition);
    column.markAtomTouched(AtomKind::columnEndGeometry, end);
}

const FamilyInstance& ColumnAttachment::getColumn() const {
    return static_cast<const FamilyInstance&>(*getElement());
}

// Points away from the column at either end: along the placement normal at the top and against it
// at the base.
XYZ ColumnAttachment::getOutward() const {
    return getColumn().getPlacementNormal() * (m_end == kTopEnd ? 1 : -1);
}

const Element* ColumnAttachment::getOtherElement() const {
    return getDocument().getElement(m_targetId);
}

void ColumnAttachment::setJustification(ColumnJustification justification) {
    // The cut is set up again only when the value changes, since the choice to cut depends on the
    // justification.
    if (setField(*this, m_justification, justification)) {
        updateAttachmentCut(static_cast<FamilyInstance&>(*getElement()), *this);
    }
}

// No value either when the target is gone or when the axis no longer runs into it; callers that
// need to tell these apart ask `getOtherElement`.
std::optional<CenterHit> ColumnAttachment::calculateCenterHitInfo() const {
    const Element* target = getOtherElement();
    return target ? findCenterHit(getColumn(), m_end, *target) : std::nullopt;
}

std::optional<XYZ> ColumnAttachment::findAttachedPoint() const {
    const Element* target = getOtherElement();
    if (!target) {
        return std::nullopt;
    }
    const FamilyInstance& column = getColumn();
    // Built once and used for both the axis hit and the reach of the section, so the two agree on
    // the target's shape.
    const TargetShape shape = shapeOf(*target);
    const AxisRay axis = axisRayOf(column, m_end);
    const std::optional<CenterHit> hit = castRay(shape, axis.from, axis.direction);
    if (!hit) {
        return std::nullopt;
    }
    const XYZ outward = getOutward();
    double beyond = 0;
    // The other justifications end the column where its axis hits and need no look at the section.
    if (m_justification == ColumnJustification::Minimum || m_justification == ColumnJustification::Maximum) {
        const Arr<XYZ> corners = sectionCorners(column, outward);
        const Interval reach = shape.plane ? reachOnPlane(hit->normal, corners, outward)
                                           : reachOfSection(shape, {axis.from, outward}, hit->point, corners, outward);
        // The least reach stops the whole section short of the target; the greatest carries it on
        // until its last part has met it.
        beyond = m_justification == ColumnJustification::Minimum ? reach.low : reach.high;
    }
    // A positive offset shortens the column. At the top, a hit at height 10 with a reach of 0.2
    // and an offset of 0.5 gives 9.7; at the base, a hit at 0 with no reach and the same offset
    // gives 0.5.
    return hit->point + outward * (beyond - m_offset);
}

void ColumnAttachment::getTargetParents(Arr<Atom>& parents) const {
    const Element* target = getOtherElement();
    if (const auto* datum = classCast<const DatumPlane*>(target)) {
        parents.push_back(datum->getPlaneAtom());
    } else if (const auto* instance = classCast<const FamilyInstance*>(target); instance && !instance->isInPlace()) {
        // Depends on what places the member and not on its finished solid, which may itself be
        // waiting for the column.
        addSetbackParentsOf(*instance, parents);
    } else if (target) {
        parents.push_back(GeomStepList::snapshotAtom(*target, GStepType::finishing));
    }
}

void ColumnAttachment::addDeletionParents(DeletionParents& parents) const {
    // Has the column told of the target's deletion, which `updateForDeletion` answers by letting
    // go of the id.
    parents.addWatched(m_targetId);
}

void ColumnAttachment::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_targetId)) {
        // Only the id is cleared. The cell stays until the end is reported as missed and then
        // detached.
        setField(*this, m_targetId, kInvalidId, AtomKind::verticalPosition);
    }
}

namespace {

/// Warns of each attachment whose target the column no longer meets, and answers their ends.
Arr<int> reportMissedColumnAttachments(const FamilyInstance& column) {
    Arr<int> ends;
    for (const int end : {kBaseEnd, kTopEnd}) {
        const ColumnAttachment* attachment = findAttachmentAt(column, end);
        if (!missesItsTarget(attachment)) {
            continue;
        }
        // A deleted target brings no warning, but its end is still listed below so that the
        // attachment is removed.
        if (attachment->getOtherElement()) {
            column.getDocument().postFailure(
                FailureMessage{FamilyFailures::ColumnMissesTarget, IdSet{column.getId(), attachment->getTargetId()}});
        }
        ends.push_back(end);
    }
    return ends;
}

}  // namespace

void dropMissedColumnAttachments(const FamilyInstance& column) {
    for (const int end : reportMissedColumnAttachments(column)) {
        // The column is read-only here, so detaching is put off until after the execution.
        column.getDocument().postAfterExecutionCallback(
            std::make_unique<FunctionCallback>([id = column.getId(), end](ADocument& later) {
                // The callback keeps the id and not a reference, and looks the column up again,
                // since it may be gone by then.
                if (auto* detached = later.get<FamilyInstance>(id)) {
                    ColumnAttachment::removeColumnAttachment(*detached, end);
                }
                return Err::Ok;
            }));
    }
}

void letGoOfMissedColumnAttachmentsOnOpening(FamilyInstance& column) {
    // The ends are gathered in full before any is detached, because detaching changes the cells
    // that the search goes through.
    const Arr<int> ends = reportMissedColumnAttachments(column);
    for (const int end : ends) {
        ColumnAttachment::removeColumnAttachment(column, end);
    }
    // The offsets are measured once, after the last removal, and are left as they were when
    // nothing was dropped.
    if (!ends.empty()) {
        column.measureOffsets();
    }
}

}  // namespace brelm
