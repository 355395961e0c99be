// The geometry step that holds the analytical lines of a wall foundation, which its `WallFoundationAnalyticalHelper`
// computes. It lies on the foundation's analytical model or, in a document from before those, on the foundation.
#pragma once

#include "analysis/AnalyticalOutline.h"
#include "database/regeneration/GeomStep.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"

namespace brelm {
class AnalyticalModel;
class WallFoundation;
}  // namespace brelm

namespace trabeon {

class AnalyticalWallFoundationGStep : public GeomStep {
public:
    static const PersistentClass<AnalyticalWallFoundationGStep, GeomStep> kClass;

    AnalyticalWallFoundationGStep() = default;
    /// For a foundation or its model, at the present version of the algorithm.
    explicit AnalyticalWallFoundationGStep(const Element& element);

    /// The step that the foundation holds itself, or null.
    static const AnalyticalWallFoundationGStep* getAnalyticalGStep(const WallFoundation& foundation);

    /// Entries may be null.
    const OwnerArr<GCurve>& getAnalyticalCurves() const { return m_oaCurves; }
    /// Keeps copies, tagged by their histories. Does nothing while there is no analytical model.
    void setAnalyticalCurves(const OwnerArr<GCurve>& curves);
    void clearAnalyticalCurves();

    /// Where the curves are, and where they last changed. Null for none; neither saved nor undone.
    const AnalyticalOutline* getAnalyticalOutline() const { return m_oOutline.get(); }
    void setAnalyticalOutline(Owner<AnalyticalOutline> outline) const { m_oOutline = std::move(outline); }

    /// The step that takes this one's place on the foundation's new model.
    Owner<GeomStep> getAnalyticalModelGStep(const AnalyticalModel& model) const;

    GStepType getGStepType() const override { return GStepType::curves; }
    void getParents(Arr<Atom>& parents) const override;
    void getOrderOnlyParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
    void getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const override;
    void dump(ADumpContext& dc) const override;

private:
    mutable Owner<AnalyticalOutline> m_oOutline;
    OwnerArr<GCurve> m_oaCurves;
};

}  // namespace trabeon
