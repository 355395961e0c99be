// The surfaces that a beam offers to its followers, and the plane of a truss chord.
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "analysis/AnalyticalShape.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "database/ADocument.h"
#include "database/ids/SpecialIds.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/datums/SketchPlane.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GPolyLine.h"

namespace trabeon {
namespace {

// Builds the plane from two sources: the normal comes from the plane the chord is drawn in, the
// origin from the start of the helper's first curve. The plane therefore passes through the
// chord's analytical line, which need not lie where the chord was sketched. On any error `plane`
// keeps what it held.
Err findChordOwnPlane(const FamilyInstance& chord, Owner<Plane>& plane) {
    const Owner<AnalyticalHelper> helper = AnalyticalHelper::newAnalyticalHelper(chord.getDocument(), chord.getId());
    if (!helper) {
        dbgWarn("Can't create analytical helper for turss chord");
        return Err::Failed;
    }
    if (helper->init() != Err::Ok) {
        return Err::Failed;
    }
    if (helper->getCurves().empty()) {
        return Err::NotFound;
    }
    const std::optional<Plane> drawnIn = FamInstUtil::getSketchOrComputedPlaneParams(chord);
    if (!drawnIn) {
        return Err::Failed;
    }
    plane = std::make_unique<Plane>(drawnIn->getNorm(), helper->getCurves().front()->getEnd(0));
    return Err::Ok;
}

// A null element fails both casts and yields no plane, so the result of a document lookup can be
// passed in unchecked. A datum may also have no plane of its own.
std::optional<Plane> planeOfElement(const Element* element) {
    if (const auto* sketchPlane = dynamic_cast<const SketchPlane*>(element)) {
        return sketchPlane->getPlane();
    }
    const auto* datum = dynamic_cast<const DatumPlane*>(element);
    return datum ? datum->getPlane() : std::nullopt;
}

}  // namespace

// Sweeps the beam's curve along the normal of the plane it is drawn in. Ok promises `plane` but
// not a surface: sweeps that fail are dropped at the end, so callers that need a surface must also
// test `surfaces` for being empty.
Err AnalyticalFramingCell::determineDefiningSurfaces(Owner<Plane>& plane, OwnerArr<Surface>& surfaces,
                                                     bool trueCurve) const {
    const FamilyInstance* instance = getInstance();
    const AnalyticalModel* model = instance ? instance->getAnalyticalModel() : nullptr;
    if (!model) {
        return Err::Failed;
    }
    surfaces.clear();
    const std::optional<Plane> drawnIn = FamInstUtil::getSketchOrComputedPlaneParams(*instance);
    if (!model->getCurve() || !drawnIn) {
        return Err::Failed;
    }
    plane = std::make_unique<Plane>(drawnIn->getNorm(), drawnIn->getOrigin());
    // For a beam drawn in a horizontal plane the ruling is vertical, so a straight beam gives an
    // upright plane and an arc gives an upright cylinder.
    const GLine ruling = GLine::unbound(drawnIn->getOrigin(), drawnIn->getNorm());
    const auto* polyline = dynamic_cast<const GPolyLine*>(model->getShape().approximation.get());
    // An approximation of four segments gives up to four surfaces, while the true curve gives at
    // most one. A model without a polyline uses its curve in either case.
    if (trueCurve || !polyline) {
        surfaces.push_back(createSurfaceFromCurves(*model->getCurve(), ruling));
    } else {
        for (const GLine& segment : polyline->getSegments()) {
            surfaces.push_back(createSurfaceFromCurves(segment, ruling));
        }
    }
    // A curve that has left its plane sweeps no plane or cylinder.
    std::erase(surfaces, nullptr);
    return Err::Ok;
}

// Asks for the true curve so that there is one surface at most, and drops the plane.
Err AnalyticalFramingCell::getAnalyticalSurface(Owner<Surface>& surface) const {
    Owner<Plane> plane;
    OwnerArr<Surface> surfaces;
    if (determineDefiningSurfaces(plane, surfaces, true) != Err::Ok || surfaces.empty()) {
        return Err::Failed;
    }
    surface = std::move(surfaces.front());
    return Err::Ok;
}

Err AnalyticalFramingCell::getJoinedTrussChordAnalyticalProjectionPlane(Owner<Plane>& plane) const {
    const FamilyInstance* chord = getInstance();
    if (!chord) {
        return Err::BadArguments;
    }
    if (!areBothTrussChords(chord)) {
        return Err::NothingToDo;
    }
    const ElementId planeId = chord->getTopAnalyticalPlane();
    const AnalyticalProjectionType type =
        planeId == AnalyticalPlaneId::keptInCell
            ? getAnalyticalProjectionType(AnalyticalDirection::Vertical)
            : translateAnalyticalProjection(AnalyticalDirection::Vertical, planeId).type;
    using enum AnalyticalProjectionType;
    // These types refer to the chord itself and name no other element, so the plane is taken from
    // its own curve.
    if (type == Top || type == Center || type == Autodetect) {
        return findChordOwnPlane(*chord, plane);
    }
    const std::optional<Plane> named = planeOfElement(getDocument().getElement(planeId));
    if (!named) {
        return Err::NotFound;
    }
    plane = std::make_unique<Plane>(*named);
    return Err::Ok;
}

}  // namespace trabeon
