// What a view cuts graphics with: a region of space whose inside is kept.
#pragma once

#include "geometry/intersection/GNodeClipper.h"
#include "geometry/solids/Geometry.h"

namespace brelm {

class GenericCutterBase {
public:
    virtual ~GenericCutterBase() = default;

    /// Whether cutting would leave all of the node, or nothing. What lies flat on the border is inside; what only
    /// touches it from outside is outside.
    virtual bool insideCutter(const GNode& node) const = 0;
    virtual bool outsideCutter(const GNode& node) const = 0;

    virtual ClippedCurve cutGCurve(const GCurve& curve) const = 0;
    virtual PlaneCut cutGeometry(const Geometry& geometry) const = 0;
    /// The same region in other coordinates.
    virtual Owner<GenericCutterBase> createTransformed(const Trf& trf) const = 0;
};

}  // namespace brelm
