// How an element that is built from a sketch takes part in the editing of that sketch. A class registers its helper
// with a `HelperFactory<SketchHelper, ...>`; `createHelper<SketchHelper>(element)` is null for all other elements.
#pragma once

#include <optional>

#include "database/helpers/ElementHelper.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/GeomRef.h"

namespace brelm {

class CurveElem;
class Dimension;
class FailureDefinition;
class Sketch;
class SketchPlane;

/// What is wrong with a sketch.
struct SketchFault {
    const FailureDefinition* failure = nullptr;
    Arr<GeomRef> offending;
};

/// What a plane is wanted for.
enum class SketchPlaneUse { WorkPlane = 1, Sketch = 2, Path = 3 };
/// Which planes will do.
enum class PlaneValidator { None, Any, Vertical, NonVertical };

bool acceptsPlane(PlaneValidator validator, const Plane& plane);

/// The failure that the host reports for an error of `checkAndFlipCurveLoops`, or for a missing or surplus loop.
const FailureDefinition& getSketchFailure(Err error);

class SketchHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    virtual ElementId getSketchId(int index = 0) const = 0;
    virtual int getNumSketches() const { return getSketch() ? 1 : 0; }
    Sketch* getSketch(int index = 0) const;
    /// What messages call the element.
    virtual AString getSketchBasedElementName() const;
    /// The atoms that the element's own plane depends on.
    virtual void getParents(Arr<Atom>& /*parents*/) const {}

    // Editing ("essentials/sketches/SketchEditor.h")

    /// Gives a curve the data that the element needs on it.
    virtual void updateCurveAuxData(CurveElem&) const {}
    virtual void updateForAddedCurve(ElementId /*curveElemId*/) {}
    /// The base wants one closed loop at least, and none that cross.
    virtual Err validateSketch(const Sketch& sketch, SketchFault* fault = nullptr) const;
    /// Called when the user finishes. An error keeps the sketch open.
    virtual Err updateForChangedSketch(Sketch& sketch, SketchFault* fault) { return validateSketch(sketch, fault); }
    virtual void endEditingUpdate() {}
    /// The last call of an editing, finished or not. It may delete the element itself.
    virtual void possiblyDeleteSketchAfterEditing() {}
    /// What to select afterwards; the base names the element.
    virtual Pick getSelectionPickOnEndOrCancelSketchEditing() const;
    virtual bool faintNonSketchElementWhileEditing(const Element&) const { return true; }
    /// Whether the sketch may be aligned or dimensioned to the element.
    virtual bool allowConstraintReference(ElementId /*id*/) const { return true; }
    /// True for a dimension that must only measure, because what it refers to follows from the sketch.
    virtual bool shouldNonContrDimNotBeContrInVarSketch(const Dimension&) const { return false; }

    // The work plane

    virtual PlaneValidator allowSketchPlane(SketchPlaneUse, const Sketch*) const { return PlaneValidator::Any; }
    /// The sketch plane that the element lies on, if it has such a parameter.
    virtual std::optional<ElementId> getWorkPlaneParam() const { return std::nullopt; }
    /// The plane to which another work plane must be parallel. The base gives that of the parameter.
    virtual std::optional<Plane> hasOrCanHaveWorkPlaneParam() const;
    /// `keepInPlace`: stay where it stands, if it can, rather than go with the plane. An element that cannot, and
    /// must not go, answers `Err::CannotKeepInPlace` and changes nothing.
    virtual Err setWorkPlaneParam(const SketchPlane&, bool /*keepInPlace*/) { return Err::NotMine; }
    virtual Err updateForNewSketchPlane() { return Err::Ok; }
};

}  // namespace brelm
