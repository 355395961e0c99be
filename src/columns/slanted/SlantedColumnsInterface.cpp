// What the host asks about the ends of slanted columns. An end takes its plane from the beam that drives it, or else
// from what it is attached to, or else from its cut style.

#include "columns/slanted/CutSlantedColumnEndHpr.h"
#include "columns/slanted/MakeSCEndPerpendicular.h"
#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "families/columns/ColumnAttachment.h"
#include "families/columns/SlantedColumnUtil.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

namespace {

/// The plane of one end. It starts out square to the axis, through the end.
struct SlantedEndCut {
    // A point on the cutting plane; the beam case replaces it, the attachment and style cases keep
    // the column's end.
    XYZ point;
    // Starts as the unit axis from start to end, for the base as well as the top, so it points
    // into the column at the base and out of it at the top.
    XYZ normal;
    /// The host is to keep the end square to the column, wherever the normal points.
    bool isSquare = true;
};

/// A steel column that runs to the location line of its beam is left for the fabricator to cut.
bool runsToLocationLineUncut(const FamilyInstance& column, int end) {
    const ColumnStructuralAttachment& attachment = column.getStructColumnCurveDriver()->columnAttachmentData();
    return attachment.getJustification(end) == ColumnJustification::Midline &&
           attachment.getEndGeometryAlignment(end) == EndGeometryAlignment::LocationLine &&
           FamInstUtil::isStructuralSteelElement(column) &&
           DLLAccess_Trabeon::getInstance().getBoundarySetbackDisabledForSteelElements(column.getDocument());
}

// Needs a column with both a driver and an end geometry cell, as neither is tested here;
// `getSlantedColumnEndCutPlane` checks them before it calls.
Err cutEndAtBeam(const FamilyInstance& column, int end, ElementId beamId, SlantedEndCut& cut) {
    if (runsToLocationLineUncut(column, end)) {
        // Success with `cut` untouched: the end keeps the square plane through its own end point.
        return Err::Ok;
    }
    const auto* beam = column.getDocument().get<FamilyInstance>(beamId);
    const std::optional<Plane> plane =
        beam ? SlantedColumnUtil::getTopOrBottomPntForAttachColumnToBeam(column, end, *beam) : std::nullopt;
    if (!plane) {
        return Err::Failed;
    }
    // `Tangent` is the justification that lets the end follow the beam's plane instead of staying
    // square.
    const bool isAlongBeam = column.getStructColumnCurveDriver()->columnAttachmentData().getJustification(end) ==
                             ColumnJustification::Tangent;
    // Matters for cells marked by `keepOldBeamCuts`. With `Tangent`, such a cell still gives a
    // square end if `wasEndSquareAtBeam` says so, while a newer cell gives `isSquare` false. With
    // any other justification the end is square in both.
    const bool wasSquare = column.getCell<SlantedColumnEndGeometryCell>()->keepsOldBeamCuts() &&
                           SlantedColumnUtil::wasEndSquareAtBeam(*beam);
    cut = {plane->getOrigin(), plane->getNorm(), wasSquare || !isAlongBeam};
    return Err::Ok;
}

// Changes the normal and perhaps `isSquare`, but not the point. `Midline` needs no hit on the
// target and so succeeds even where the axis misses it.
Err cutEndAtAttachment(const ColumnAttachment& attachment, SlantedEndCut& cut) {
    switch (attachment.getJustification()) {
        case ColumnJustification::Midline: return Err::Ok;
        case ColumnJustification::Minimum:
        case ColumnJustification::Maximum: break;
        // `Tangent` differs from `Minimum` and `Maximum` in this flag alone; all three take the
        // normal of the surface that was hit.
        case ColumnJustification::Tangent: cut.isSquare = false; break;
        default: dbgWarn("Unexpected column attachment justification type"); return Err::Failed;
    }
    const std::optional<CenterHit> hit = attachment.calculateCenterHitInfo();
    if (!hit) {
        // `isSquare` may already have changed by now, which does no harm because the caller copies
        // `cut` out on success alone.
        return Err::Failed;
    }
    cut.normal = hit->normal;
    return Err::Ok;
}

/// `Err::NothingToDo` for a vertical cut of a vertical axis.
Err cutEndByStyle(SlantedColumnCutStyle style, SlantedEndCut& cut) {
    // Expects the unit axis in `cut.normal`. For an axis of (0.6, 0, 0.8), `Horizontal` gives the
    // normal (0, 0, 1), and `Vertical` drops z to (0.6, 0, 0), which becomes (1, 0, 0).
    switch (style) {
        case SlantedColumnCutStyle::Perpendicular: return Err::Ok;
        case SlantedColumnCutStyle::Horizontal: cut.normal = kZAxis; break;
        case SlantedColumnCutStyle::Vertical:
            // An upright axis such as (0, 0, 1) would leave a zero normal once z is dropped.
            // Caught here, it gets its own result, which the caller turns into an error the user
            // can resolve.
            if (std::abs(cut.normal.x) < kEpsilon && std::abs(cut.normal.y) < kEpsilon) {
                return Err::NothingToDo;
            }
            cut.normal = cut.normal.withZ(0);
            break;
        default: dbgWarn("Unexpected cut style"); return Err::Failed;
    }
    const std::optional<XYZ> unit = vecUnit(cut.normal);
    if (!unit) {
        dbgWarn("End plane normal is 0");
        return Err::Failed;
    }
    // Both styles that reach this line turn the plane away from the axis, so the end is no longer
    // kept square.
    cut = {cut.point, *unit, false};
    return Err::Ok;
}

// The resolution carries this one end, so accepting it leaves the style of the other end as it
// was.
void postParallelCut(const FamilyInstance& column, int end) {
    column.getDocument().postFailure(
        FailureMessage{SlantedColumnFailures::CannotCutParallelToLocationCurve, column.getId()}.addResolution(
            FailureResolutionType::fixElements, std::make_unique<MakeSCEndPerpendicular>(column.getId(), end)));
}

}  // namespace

Err DLLAccess_TrabeonImpl::addSlantedColumnEndGeometry(FamilyInstance& column) {
    return setUpSlantedColumnEndGeometry(column) ? Err::Ok : Err::Failed;
}

// The steps are removed even if there is no cell, so a column that has lost just one of the two is
// still cleared.
Err DLLAccess_TrabeonImpl::removeSlantedColumnEndGeometry(FamilyInstance& column) {
    if (const auto* cell = column.getCell<SlantedColumnEndGeometryCell>()) {
        column.removeCell(*cell);
    }
    for (const int end : {kBaseEnd, kTopEnd}) {
        CutStructureWithPlaneGStep::removeCutStructureWithPlaneGStep(column, CutSlantedColumnEndHpr::cutterOf(end));
    }
    return Err::Ok;
}

// `normal` and `point` are written on success alone. The flags are reset at the start, so after a
// failure they read square and not impossible, except for the parallel cut, which sets
// `isImpossible` and returns `NothingToDo`.
Err DLLAccess_TrabeonImpl::getSlantedColumnEndCutPlane(const FamilyInstance& column, int end, XYZ& normal, XYZ& point,
                                                       bool& isSquare, bool& isImpossible) {
    isSquare = true;
    isImpossible = false;
    const StructColumnCurveDriver* driver = column.getStructColumnCurveDriver();
    if (!driver) {
        dbgWarn("Element containing slanted column end geometry cell is not a slanted column");
        return Err::Failed;
    }
    const auto* cell = column.getCell<SlantedColumnEndGeometryCell>();
    if (!cell) {
        dbgWarn("Slanted column does not have an end geometry cell");
        return Err::Failed;
    }
    const std::optional<XYZ> axis = vecUnit(driver->getEnd() - driver->getStart());
    // Must precede the access to `getEnds()` below: a column without length has no axis, and a
    // wrong end number would index past the two ends.
    if (!axis || !isEndIndex(end)) {
        return Err::Failed;
    }

    SlantedEndCut cut{driver->getEnds()[end], *axis};
    Err err = Err::Ok;
    // The order sets the precedence: at an end driven by a beam, neither the attachment nor the
    // cut style is looked at.
    if (ElementId beamId; driver->isDrivenByBeam(end, &beamId)) {
        err = cutEndAtBeam(column, end, beamId, cut);
    } else if (end == kBaseEnd ? column.bottomIsAttachedAndActive(false) : column.topIsAttachedAndActive(false)) {
        const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(column, end);
        if (!attachment) {
            dbgWarn("Column is attached but does not have a column attachment cell");
            return Err::Failed;
        }
        err = cutEndAtAttachment(*attachment, cut);
    } else {
        err = cutEndByStyle(cell->getCutStyle(end), cut);
    }
    if (err == Err::NothingToDo) {
        isImpossible = true;
        postParallelCut(column, end);
    } else if (succeeded(err)) {
        point = cut.point;
        normal = cut.normal;
        isSquare = cut.isSquare;
    }
    return err;
}

Err DLLAccess_TrabeonImpl::setSlantedColumnEndUncut(FamilyInstance& column, int end, bool uncut, bool* unchanged) {
    const auto* cell = column.getCell<SlantedColumnEndGeometryCell>();
    if (!cell || !isEndIndex(end)) {
        return Err::NotFound;
    }
    // Compared before asking for write access, so a call that changes nothing does not open the
    // cell for writing.
    const bool isAsAsked = cell->isEndUncut(end) == uncut;
    if (!isAsAsked) {
        column.getCellForWrite<SlantedColumnEndGeometryCell>()->setEndUncut(end, uncut);
    }
    // The pointer is optional. It is left unset when the result is `NotFound`.
    if (unchanged) {
        *unchanged = isAsAsked;
    }
    return Err::Ok;
}

bool DLLAccess_TrabeonImpl::isSlantedColumnEndUncut(const FamilyInstance& column, int end) {
    const auto* cell = column.getCell<SlantedColumnEndGeometryCell>();
    if (!cell) {
        dbgWarn("Slanted column function called on element that does not contain end geometry cell");
    }
    // A missing cell counts as uncut, in agreement with `CutSlantedColumnEndHpr::isEndUncut`.
    return !cell || cell->isEndUncut(end);
}

}  // namespace trabeon
