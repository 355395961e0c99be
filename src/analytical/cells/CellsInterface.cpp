// What the host asks about analytical cells.
#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/geometry/AnalyticalBoxes.h"
#include "building/floors/Floor.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ADocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "essentials/sketches/CurveElem.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/surfaces/Plane.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

Cell* DLLAccess_TrabeonImpl::getOrCreateAnalyticalCell(Element* element) {
    return AnalyticalCell::getOrCreateCell(element);
}

// An element without a cell gets default-constructed tolerances.
AutofixTolerances DLLAccess_TrabeonImpl::getAutofixTolerances(const Element* element) {
    const AnalyticalCell* cell = AnalyticalCell::getCell(element);
    return cell ? AutofixTolerances{cell->getToleranceXY(), cell->getToleranceZ()} : AutofixTolerances{};
}

// Hands the question to the cell, except for a beam with a framing cell whose driver reports a
// vertical curve. An element without a cell gives `NothingToDo`, which is not a failure.
Err DLLAccess_TrabeonImpl::getAnalyticalSurface(const Element* element, Owner<Surface>& surface) {
    const AnalyticalCell* cell = AnalyticalCell::getCell(element);
    if (!cell) {
        return Err::NothingToDo;
    }
    const auto* instance = dynamic_cast<const FamilyInstance*>(element);
    const FamInstCurveDriver* driver =
        instance && instance->getStructType() == StructType::Beam ? instance->getFamInstCurveDriver() : nullptr;
    const auto* framing = dynamic_cast<const AnalyticalFramingCell*>(cell);
    if (!framing || !driver || !driver->isVerticalCurvedBeam()) {
        return cell->getAnalyticalSurface(surface);
    }
    // An arch stands in the plane that it is drawn in.
    Owner<Plane> plane;
    OwnerArr<Surface> surfaces;
    // Only the plane is used here. Sweeping the arch along the normal of its plane would give a
    // cylinder instead, and whether that sweep worked does not matter, so `surfaces` is not
    // tested.
    if (framing->determineDefiningSurfaces(plane, surfaces, true) != Err::Ok) {
        return Err::Failed;
    }
    surface = std::move(plane);
    return Err::Ok;
}

namespace {

/// The line of a leader's cell, failing when the cell answers none.
Err lineOfLeader(const AnalyticalCell& cell, std::optional<GLine>& line) {
    const Err err = cell.getAnalyticalLine(line);
    return failed(err) || !line ? Err::Failed : Err::Ok;
}

}  // namespace

// Finds the surface that a floor edge should follow from the leaders stored with its curve.
// `target` is written only at the very end, so every early return leaves it as it was.
// `NothingToDo` means that no leader applies or that it is out of reach, `Failed` that a leader
// was named but could not be used.
Err DLLAccess_TrabeonImpl::checkSketchCurveAgainstLeaders(const CurveElem& curve, AnalyticalAutodetectTarget& target,
                                                          const Plane* sketchPlane, const GCurve* geometry) {
    const auto* edge = dynamic_cast<const SlopeOffsetCurveData*>(curve.getUserData());
    if (!edge || !edge->getPrimaryLeader().isElement()) {
        return Err::NothingToDo;
    }
    const ADocument& doc = curve.getDocument();
    const Element* primary = doc.getElement(edge->getPrimaryLeader());
    if (!primary) {
        return Err::Failed;
    }
    const AnalyticalCell* primaryCell = AnalyticalCell::getCell(primary);
    if (!primaryCell) {
        return Err::NothingToDo;
    }
    Owner<Surface> surface;
    // Columns are told by their priority in plan and not by their class, and the second leader
    // must pass the same test.
    const bool betweenColumns = primaryCell->getXYPriority() == kColumnRank.xyPriority;
    if (betweenColumns) {
        // Two columns span a surface from the axis of the first towards the second.
        std::optional<GLine> first;
        if (failed(lineOfLeader(*primaryCell, first))) {
            return Err::Failed;
        }
        if (!edge->getSecondaryLeader().isElement()) {
            return Err::NothingToDo;
        }
        const AnalyticalCell* secondCell = AnalyticalCell::getCell(doc.getElement(edge->getSecondaryLeader()));
        std::optional<GLine> second;
        if (!secondCell || secondCell->getXYPriority() != kColumnRank.xyPriority ||
            failed(lineOfLeader(*secondCell, second))) {
            return Err::Failed;
        }
        // A second column that starts on the first's axis, as one that carries it on in line does, spans none.
        surface = createSurfaceFromCurves(*first, GLine(first->getEnd(0), second->getEnd(0)));
        // With vertical columns starting at (0, 0, 0) and (6, 0, 0), the connecting line runs
        // along x and the surface is the upright plane y = 0.
        if (!surface) {
            return Err::Failed;
        }
    } else if (failed(primaryCell->getAnalyticalSurface(surface)) || !surface) {
        return Err::Failed;
    }
    // Without a sketch plane there is no test of distance, and the surface is accepted as it is.
    if (sketchPlane) {
        const auto* floor = dynamic_cast<const Floor*>(curve.getUser());
        if (!floor) {
            return Err::Failed;
        }
        // Geometry given by the caller takes precedence over the floor's own sketch curve. If
        // neither exists, the test is skipped and the leader still accepted.
        if (!geometry) {
            geometry = DLLAccess_LoadwiseDB::getInstance().getFloorSketchCurve(*floor, curve);
        }
        if (geometry) {
            Outline box;
            // The box of the first column would cover just one end of the span, so the corners of
            // the surface between the columns are used when its envelope is set.
            if (betweenColumns && surface->getEnvelope().isSet()) {
                for (int corner = 0; corner < 4; ++corner) {
                    box.addPoint(surface->evaluate(surface->getEnvelope().getCorner(corner)));
                }
            } else {
                box = AnalyticalUtil::getAnalyticalBBoxOld(*primary).value_or(Outline{});
            }
            const Owner<GCurve> projected = sketchPlane->projectCurve(*geometry);
            // The curve is compared by its bounding box, widened by the target's tolerance, so
            // this is a coarse test of nearness and not an exact distance.
            if (!projected ||
                !projected->computeSegmentBBox(projected->getEndParams()).intersects(box, target.getTolerance())) {
                return Err::NothingToDo;
            }
        }
    }
    target.setSurface(std::move(surface));
    // Names the first leader even where the surface depends on two columns.
    target.setTargetElementId(primary->getId());
    return Err::Ok;
}

}  // namespace trabeon
