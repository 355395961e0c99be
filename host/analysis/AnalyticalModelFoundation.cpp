/*
 * Sets up the models of two kinds of foundation, both analysed as mats, that differ in where their
 * lines come from: one creates its own main step, while the other reads the curves out of whatever
 * main step it has and keeps copies of them.
 */
#include "analysis/AnalyticalModelFoundation.h"

#include "analysis/steps/AnalyticalGStep.h"
#include "database/ids/CategoryId.h"

namespace brelm {

const PersistentClass<AnalyticalModelIsolatedFoundation, AnalyticalModel> AnalyticalModelIsolatedFoundation::kClass{
    "AnalyticalModelIsolatedFoundation"};

AnalyticalModelIsolatedFoundation::AnalyticalModelIsolatedFoundation(const Element& member)
    : AnalyticalModel(member, CategoryId::analyticalIsolatedFoundations, AnalyzeAs::Mat) {}

Owner<GeomStep> AnalyticalModelIsolatedFoundation::createMainGStep() const {
    auto step = std::make_unique<AnalyticalIsolatedFoundationGStep>();
    // The step follows its model: that of a transient model is left transient.
    step->setNoLongerTransient(!isTransient());
    return step;
}

const PersistentClass<AnalyticalModelWallFoundation, AnalyticalModel> AnalyticalModelWallFoundation::kClass{
    "AnalyticalModelWallFoundation"};

AnalyticalModelWallFoundation::AnalyticalModelWallFoundation(const Element& member)
    : AnalyticalModel(member, CategoryId::analyticalWallFoundations, AnalyzeAs::Mat) {}

const AnalyticalShape& AnalyticalModelWallFoundation::getBaseShape() const {
    Arr<const GNode*> nodes;
    if (const GeomStep* step = getMainGeomStep()) {
        step->getNonBRepGeomPtrs(nodes);
    }
    AnalyticalShape present;
    for (const GNode* node : nodes) {
        if (const auto* curve = dynamic_cast<const GCurve*>(node)) {
            present.curves.push_back(curve->copy());
        }
    }
    // Curves that were handed out stay good while they are true.
    if (!present.isSameAs(m_baseShape)) {
        // Moving the new shape in frees the old curves, so pointers from an earlier call end here.
        // Without a main step, the new shape has no curves.
        m_baseShape = std::move(present);
    }
    return m_baseShape;
}

}  // namespace brelm
