/*
 * Measures how far an end of a member's straight analytical line lies from a picked target, and
 * renews the curve held by an isolated foundation's geometry step. The measuring only reads the
 * member and leaves the move to the caller, while the renewal writes to the element.
 */
#include "shared/OwnAnalyticalCurve.h"

#include "analysis/AnalyticalModel.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/drivers/EndInfo.h"
#include "geometry/curves/GCurve.h"
#include "shared/AnalyticalPick.h"

namespace trabeon {

std::optional<XYZ> findAnalyticalLineEnd(const Element& member, int end) {
    const AnalyticalModel* model = member.getAnalyticalModel();
    const GCurve* curve = model ? model->getCurve() : nullptr;
    return curve && curve->curveType() == CurveType::Line ? std::optional(curve->getEnd(end)) : std::nullopt;
}

Err adjustLineEndToPick(const Element& member, const Pick& pick, int end, XYZ& adjustment,
                        FunctionRef<Err(const AnalyticalPick&, const XYZ&, XYZ&)> findTarget) {
    if (!isEndIndex(end)) {
        return Err::BadArguments;
    }
    adjustment = {};
    const std::optional<XYZ> from = findAnalyticalLineEnd(member, end);
    const AnalyticalPick picked = decodeAnalyticalPick(member.getDocument(), pick);
    if (!from || !picked.curve) {
        return Err::Failed;
    }
    XYZ target;
    const Err err = findTarget(picked, *from, target);
    if (succeeded(err)) {
        // An end at (0, 0, 10) with a target at (0, 0, 12) gives (0, 0, 2).
        adjustment = target - *from;
    }
    return err;
}

void renewOwnAnalyticalCurve(Element& holder) {
    const GeomStepList* steps = holder.getGeomSteps();
    const auto* found = steps ? steps->find<AnalyticalIsolatedFoundationGStep>() : nullptr;
    if (!found || !found->getAnalyticalCurve()) {
        return;
    }
    // The read-only search above comes first, so an element with nothing to renew is never opened
    // for writing, and this second search can rely on finding the step.
    auto& step = *holder.getGeomStepsForWrite().findForWrite<AnalyticalIsolatedFoundationGStep>();
    step.setAnalyticalCurve(step.getAnalyticalCurve()->copy());
    step.setNoLongerTransient(true);
    holder.markAtomTouched(AtomKind::geomStep, step.getId());
}

}  // namespace trabeon
