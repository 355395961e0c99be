// Computes the analytical lines of a wall foundation. Each segment's top is brought onto the analytical surface of the
// wall, run to the lines of the foundations that it joins, and brought to the height at which the wall's base is
// analysed. Only level lines and arcs are kept.
#pragma once

#include "analysis/AnalyticalHelper.h"
#include "shared/Trabeon.h"

namespace brelm {
class WallFoundation;
}

namespace trabeon {

class WallFoundationAnalyticalHelper : public AnalyticalHelper {
public:
    using AnalyticalHelper::AnalyticalHelper;

    bool isAnalytical() const override;
    Owner<GeomStep> createAnalyticalGStep(AnalyticalModel& model) const override;
    void getAnalyticalModelGStepAndCells(AnalyticalModel& model, Owner<GeomStep>& step,
                                         OwnerArr<Cell>& cells) const override;
    Owner<AnalyticalRegenHelper> getAnalyticalRegenHelper(GeomStep* step) override;
    int getGStepCurrentVersion() const override { return 1; }
    /// Leaves the step without curves when the foundation is not analysed or its wall has no analytical surface.
    Err regen(AnalyticalRegenHelper* checker, GeomStep* step) override;
    void getGStepParents(Arr<Atom>& parents) const override;
    void getGStepOrderOnlyParents(Arr<Atom>& parents) const override;

private:
    const WallFoundation* getFoundation() const;
};

}  // namespace trabeon
