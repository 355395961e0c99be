// Lives while the analytical step of a wall foundation regenerates. When it goes, it records in the step where the
// curves have changed, or that they have not.
#pragma once

#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalOutline.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalWallFoundationGStep;

class WallFoundationAnalyticalRegenChecker : public AnalyticalRegenHelper {
public:
    explicit WallFoundationAnalyticalRegenChecker(AnalyticalWallFoundationGStep& step);
    ~WallFoundationAnalyticalRegenChecker() override;

    void setOutline(const Outline& outline) override;

private:
    /// Compares the step's curves with the previous ones and records in the step where they changed, or that they
    /// have not.
    void recordChanges();
    /// Records, without allocating, that the old and the new curves may all have changed.
    void recordEverythingChanged() noexcept;

    AnalyticalWallFoundationGStep& m_step;
    OwnerArr<GCurve> m_previousCurves;
    /// Around the previous curves, taken with them: the box of a spline or a polyline takes memory to find, which may
    /// be gone when it is needed.
    Outline m_previousBox;
    Owner<AnalyticalOutline> m_outline;
};

}  // namespace trabeon
