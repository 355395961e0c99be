/*
 * Supplies a sketch helper's default answers and, during static initialization, registers the
 * lookup that finds an element's work plane through its helper. A sketch check runs from curve
 * loops to an error code, and from there to the failure definition handed back in the fault.
 */
#include "essentials/sketches/SketchHelper.h"

#include "database/ADocument.h"
#include "database/categories/BuiltInCategories.h"
#include "database/failures/HostFailures.h"
#include "database/parameters/WorkPlaneLookup.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Sketch.h"

namespace brelm {

namespace {

ElementId workPlaneOfHelper(const Element& element) {
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(element);
    // An element without a helper and a helper without the parameter both give the invalid id.
    return helper ? helper->getWorkPlaneParam().value_or(kInvalidId) : kInvalidId;
}

/// The work plane that an element's sketch helper tells is the one that its parameter names.
const bool kWorkPlaneLookup = (setWorkPlaneLookup(workPlaneOfHelper), true);

}  // namespace

bool acceptsPlane(PlaneValidator validator, const Plane& plane) {
    // A vertical plane has a horizontal normal: (1, 0, 0) passes as `Vertical`, (0, 0, 1) as
    // `NonVertical`. `None` matches neither, so it refuses both.
    const bool vertical = almostZero(plane.getNorm().z);
    return validator == PlaneValidator::Any ||
           validator == (vertical ? PlaneValidator::Vertical : PlaneValidator::NonVertical);
}

const FailureDefinition& getSketchFailure(Err error) {
    switch (error) {
        case Err::LoopsIntersect: return SketchFailures::LoopIntersect;
        case Err::LinesOverlap: return SketchFailures::LinesOverlap;
        case Err::NotOneLoop: return SketchFailures::NotOneLoop;
        case Err::NoLoops: return SketchFailures::NoLoops;
        case Err::OpenLoop: return SketchFailures::OpenLoop;
        // Errors without a failure of their own end here, so the reference returned is always
        // valid.
        default: return SketchFailures::InvalidSketch;
    }
}

Sketch* SketchHelper::getSketch(int index) const {
    return getElement().getDocument().get<Sketch>(getSketchId(index));
}

AString SketchHelper::getSketchBasedElementName() const {
    return getCategoryName(getElement().getCategoryId());
}

Err SketchHelper::validateSketch(const Sketch& sketch, SketchFault* fault) const {
    OwnerArr<CurveLoop> loops;
    Err error = sketch.getCurveLoops(loops, fault ? &fault->offending : nullptr);
    // Loops that were read without error may still be none at all, which would otherwise pass as
    // success.
    if (succeeded(error) && loops.empty()) {
        error = Err::NoLoops;
    }
    // On success `failure` keeps its old value, so callers must go by the returned error.
    if (failed(error) && fault) {
        fault->failure = &getSketchFailure(error);
    }
    return error;
}

Pick SketchHelper::getSelectionPickOnEndOrCancelSketchEditing() const {
    return Pick(getElement().getId());
}

std::optional<Plane> SketchHelper::hasOrCanHaveWorkPlaneParam() const {
    const auto* plane = getElement().getDocument().get<SketchPlane>(getWorkPlaneParam().value_or(kInvalidId));
    return plane ? std::optional(plane->getPlane()) : std::nullopt;
}

}  // namespace brelm
