// What the host asks about analytical cells.
#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/surfaces/Plane.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

Cell* DLLAccess_TrabeonImpl::getOrCreateAnalyticalCell(Element* element) {
    return AnalyticalCell::getOrCreateCell(element);
}

AutofixTolerances DLLAccess_TrabeonImpl::getAutofixTolerances(const Element* element) {
    const AnalyticalCell* cell = AnalyticalCell::getCell(element);
    return cell ? AutofixTolerances{cell->getToleranceXY(), cell->getToleranceZ()} : AutofixTolerances{};
}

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
    if (framing->determineDefiningSurfaces(plane, surfaces, true) != Err::Ok) {
        return Err::Failed;
    }
    surface = std::move(plane);
    return Err::Ok;
}

Err DLLAccess_TrabeonImpl::checkSketchCurveAgainstLeaders(const CurveElem&, AnalyticalAutodetectTarget&, const Plane*,
                                                          const GCurve*) {
    // Not yet available: the floor cell's sketch autofix, without which no edge has a leader
    return Err::NothingToDo;
}

}  // namespace trabeon
