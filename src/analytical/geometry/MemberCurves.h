// The analytical curves of a member: the steps that make them, their tags, their ends and the direction across them.
// An element may be a member or its model, unless a comment says otherwise.
#pragma once

#include <array>
#include <optional>

#include "foundation/ElementId.h"
#include "foundation/Err.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
class GCurve;
class GeomStep;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// The id of the geometry step of this very element that makes its analytical geometry; -1 for none.
int getAnalyticalGStepId(const ADocument& doc, ElementId id);
/// Null without a model.
const GeomStep* getAnalyticalAdjustmentGStep(const Element& element);

/// The curve of this very element for a tag of the base geometry, as adjusted if it has been. Null for none.
const GCurve* getAnalyticalCurve(const Element& element, int tag);
/// The tag of the adjusted curve for that of a base curve; -1 for none.
int translateToAdjustedTag(const Element& element, int tag);
/// The tag of the curve that a tessellation segment stands for; -1 for a tag that is no segment's.
int translateTesselatedTagToCurveTag(const Element& element, int tag);

/// The outer ends of a beam's curve and of its rigid links, either of which may be null.
std::array<XYZ, 2> getBeamEndpoints(const GCurve& curve, const GCurve* endSegment, const GCurve* startSegment);

/// Sets `end` to the end of the member that lies within the tolerance of the point, or to -1. `BadArguments` for what
/// is no family instance, and `Failed` for a curved beam or a model with other curves than its kind has.
Err determineEndpointOfSupportPoint(const Element& element, const XYZ& point, double tol, int& end);

/// The normal of a flat wall or floor, or the level direction to the right of a straight member. `NothingToDo` for a
/// vertical member and `Failed` for anything curved; `side` is then zero.
Err getSideVec(const Element& element, XYZ& side);

}  // namespace trabeon::AnalyticalUtil
