// Questions about family instances that several subsystems ask.
#pragma once

#include <optional>

#include "essentials/drivers/EndInfo.h"
#include "geometry/Outline.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/ViewType.h"

namespace brelm {

class Element;
class FamilyInstance;

/// Of the solids that the element's stored graphics show at that level, in cubic feet.
double computeVolume(const Element& element, DetailLevel level = DetailLevel::Fine);

namespace FamInstUtil {

/// Every curve-driven member at the end, the instance included; empty at a free end and without a curve.
const EndJoin& getLogicalEndJoins(const FamilyInstance& instance, int end);
/// The end of the member that lies at the point, when it is not joined there: others then meet it as on its side.
std::optional<EndInfo> isSideJoinReallyEndJoin(const FamilyInstance& member, const XYZ& point);

/// The work plane, or the plane that a member's curve gives it. Nothing for an instance with neither.
std::optional<Plane> getSketchOrComputedPlaneParams(const FamilyInstance& instance);
/// The heights that a column's levels and offsets give its base and its top, whatever it is attached to.
Interval getColumnLevelElevations(const FamilyInstance& column);

/// See `FamilyInstance::getLocalBox`. Nothing for a family that draws nothing.
std::optional<Outline> getSymbolBBox(const FamilyInstance& instance);
inline bool isPointInBBox(const XYZ& point, const Outline& box, double tolerance) {
    return box.contains(point, tolerance);
}
/// Whether the heights of the box, taken at the point in plan, meet those of an instance's own box. `toInstance`
/// carries the model into the instance's coordinates.
bool doesEndZSpanIntersectBBox(const Outline& endsBox, const XYZ& point, const Outline& symbolBox,
                               const Trf& toInstance, double tolerance);

/// A beam, brace or column of a steel family that is not modelled in place.
bool isStructuralSteelElement(const Element& element);
/// The instance's own material, or else its type's.
ElementId getMaterialId(const FamilyInstance& instance);
/// 0 without a material.
double getMaterialDensity(const FamilyInstance& instance);
/// The density times the volume at fine detail.
double getExactWeight(const FamilyInstance& instance);

}  // namespace FamInstUtil

}  // namespace brelm
