#include "shared/OwnAnalyticalCurve.h"

#include "analysis/AnalyticalModel.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/GeomStepList.h"
#include "geometry/curves/GCurve.h"

namespace trabeon {

std::optional<XYZ> findAnalyticalLineEnd(const Element& member, int end) {
    const AnalyticalModel* model = member.getAnalyticalModel();
    const GCurve* curve = model ? model->getCurve() : nullptr;
    return curve && curve->curveType() == CurveType::Line ? std::optional(curve->getEnd(end)) : std::nullopt;
}

void renewOwnAnalyticalCurve(Element& holder) {
    const GeomStepList* steps = holder.getGeomSteps();
    const auto* found = steps ? steps->find<AnalyticalIsolatedFoundationGStep>() : nullptr;
    if (!found || !found->getAnalyticalCurve()) {
        return;
    }
    auto& step = *holder.getGeomStepsForWrite().findForWrite<AnalyticalIsolatedFoundationGStep>();
    step.setAnalyticalCurve(step.getAnalyticalCurve()->copy());
    step.setNoLongerTransient(true);
    holder.markAtomTouched(AtomKind::geomStep, step.getId());
}

}  // namespace trabeon
