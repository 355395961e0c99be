// The curve driver of a family instance: a line or an arc, which the instance's transform and offsets follow.
#pragma once

#include "essentials/drivers/CurveDriver.h"

namespace brelm {

class FamilyInstance;
class Plane;

class GenFamInstCurveDriver : public CurveDriver {
public:
    static const PersistentClass<GenFamInstCurveDriver, CurveDriver> kClass;

    using CurveDriver::CurveDriver;

    FamilyInstance& getInstance() const;

    /// The plane of an arc, facing up. For a line, the plane that holds it and the horizontal across it; the normal of
    /// a vertical line's is +Y. Its origin is the curve's start.
    Plane getComputedSketchPlaneParams() const;
    /// The member leaves its work plane. True if it had one.
    bool dissociateFromSketchPlane();
    /// Measures both ends from this level, and leaves them where they are.
    void setRefLevelId(ElementId levelId);

    bool allowCurveType(CurveType type) const override;
    Err setCurve(Owner<GCurve> curve) override;
    /// That of the work plane, or else of the computed one.
    std::optional<XYZ> getNormal() const override;
};

}  // namespace brelm
