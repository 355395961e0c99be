// The location curve of a wall: its centre line, a level line or arc at the height of its base level.
#pragma once

#include "essentials/drivers/CurveDriver.h"

namespace brelm {

class VWall;

class WallCurveDriver : public CurveDriver {
public:
    static const PersistentClass<WallCurveDriver, CurveDriver> kClass;

    using CurveDriver::CurveDriver;

    /// Whether a wall can follow the curve, whatever its kind is now.
    static bool isWallPath(const GCurve& curve);

    /// A straight wall stays straight, and a curved one curved.
    bool allowCurveType(CurveType type) const override;
    bool isValidCurve(const GCurve& curve) const override;
    Owner<GCurve> getCenterCurve(VCurveShiftDir vertical, HCurveShiftDir horizontal) const override;
    double getWidth() const override;

    JoinRole getJoinRole() const override { return JoinRole::Wall; }
    Outline getJoinBox() const override;
    /// Anywhere in its body. Another wall that only stands on top of it does not meet it.
    bool isMetAt(const XYZ& point, JoinRole byRole) const override;

private:
    const VWall& getWall() const;
};

}  // namespace brelm
