/*
 * Keeps the analytical curves of a wall foundation and renews them during regeneration, while an
 * `AnalyticalHelper` made for the foundation does the computing. In `regen` that helper clears the
 * step and passes new curves to `setAnalyticalCurves`, and a checker that lives only as long as
 * the call compares them with the old ones. Versions and parents are also asked of a helper. The
 * step may lie on a model or on the foundation, so the foundation is first looked up through
 * `getAnalyticalModelParent`.
 */
#include "foundations/wall/AnalyticalWallFoundationGStep.h"

#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "building/foundations/WallFoundation.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/GeomTable.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

// `m_oOutline` is not in the field list, so a step read from a document has its curves but a null
// outline until curves are set again or a checker hands one over.
const PersistentClass<AnalyticalWallFoundationGStep, GeomStep> AnalyticalWallFoundationGStep::kClass{
    "AnalyticalWallFoundationGStep",
    OlderName{"WallFoundationAnalyticalGStep"},
    Version{11},
    {field("m_oaCurves", &AnalyticalWallFoundationGStep::m_oaCurves)}};

namespace {

/// Null for a model that has lost its member.
Owner<AnalyticalHelper> helperOfMember(const Element* element) {
    const Element* member = AnalyticalModel::getAnalyticalModelParent(element);
    if (!member) {
        return nullptr;
    }
    Owner<AnalyticalHelper> helper = AnalyticalHelper::newAnalyticalHelper(member->getDocument(), member->getId());
    requireInvariant(helper != nullptr);
    return helper;
}

}  // namespace

AnalyticalWallFoundationGStep::AnalyticalWallFoundationGStep(const Element& element) {
    if (const Owner<AnalyticalHelper> helper = helperOfMember(&element)) {
        setVersion(helper->getGStepCurrentVersion());
    }
}

const AnalyticalWallFoundationGStep* AnalyticalWallFoundationGStep::getAnalyticalGStep(
    const WallFoundation& foundation) {
    const GeomStepList* steps = foundation.getGeomSteps();
    return steps ? steps->find<AnalyticalWallFoundationGStep>() : nullptr;
}

void AnalyticalWallFoundationGStep::clearAnalyticalCurves() {
    if (getElement()) {
        preTouchElement();
        m_oaCurves.clear();
    }
}

void AnalyticalWallFoundationGStep::setAnalyticalCurves(const OwnerArr<GCurve>& curves) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(getElement());
    if (!model) {
        return;
    }
    // The old curves go before the new ones are copied, so the argument must not be this step's
    // own array: it would be empty by the time the loop starts.
    clearAnalyticalCurves();
    Outline box;
    for (const Owner<GCurve>& curve : curves) {
        if (!curve) {
            continue;
        }
        box.add(curve->getOutline());
        GCurve& copy = *m_oaCurves.emplace_back(curve->copy());
        copy.setGStyleId(model->getMainGStyleId());
        updateForCurve(copy, CurveHist{AnalyticalModel::getMainCurveHistKey(), curve->getTag()});
    }
    m_oOutline = std::make_unique<AnalyticalOutline>(box);
    markAtomTouched(AtomKind::geomStep, getId());
}

Owner<GeomStep> AnalyticalWallFoundationGStep::getAnalyticalModelGStep(const AnalyticalModel& model) const {
    auto step = std::make_unique<AnalyticalWallFoundationGStep>(model);
    // The constructor has just set the helper's current version; this puts back the version of the
    // step being replaced. The curves are not carried over.
    step->setVersion(getVersion());
    return step;
}

void AnalyticalWallFoundationGStep::getParents(Arr<Atom>& parents) const {
    if (const Owner<AnalyticalHelper> helper = helperOfMember(getElement())) {
        helper->getGStepParents(parents);
    }
}

void AnalyticalWallFoundationGStep::getOrderOnlyParents(Arr<Atom>& parents) const {
    if (const Owner<AnalyticalHelper> helper = helperOfMember(getElement())) {
        helper->getGStepOrderOnlyParents(parents);
    }
}

Err AnalyticalWallFoundationGStep::regen(Element& element) {
    const auto* foundation = dynamic_cast<const WallFoundation*>(AnalyticalModel::getAnalyticalModelParent(&element));
    requireInvariant(foundation != nullptr);
    const Owner<AnalyticalHelper> helper =
        AnalyticalHelper::newAnalyticalHelper(foundation->getDocument(), foundation->getId());
    if (!helper) {
        dbgWarn("Can't create analytical helper for continuous footing");
        return Err::Ok;
    }
    // The checker copies the present curves when it is made, so it has to exist before the helper
    // clears them. Its destructor does the comparing, which is why nothing here asks it for a
    // result.
    const Owner<AnalyticalRegenHelper> checker = helper->getAnalyticalRegenHelper(this);
    if (!checker) {
        dbgWarn("Can't create regen helper for Wall Foundation");
        return Err::Ok;
    }
    // A run that stores no curves leaves `m_oOutline` as an earlier run set it, because clearing
    // does not reset it. The emptiness test below keeps that stale box from the checker.
    helper->regen(checker.get(), this);
    // The checker learns where the new curves lie before it compares them with the old.
    checker->setOutline(m_oOutline && !m_oaCurves.empty() ? m_oOutline->getOutline() : Outline());
    return Err::Ok;
}

void AnalyticalWallFoundationGStep::getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const {
    for (const Owner<GCurve>& curve : m_oaCurves) {
        nodes.push_back(curve.get());
    }
}

void AnalyticalWallFoundationGStep::dump(ADumpContext& dc) const {
    GeomStep::dump(dc);
    dc.printf(" AnalyticalWallFoundationGStep ");
}

}  // namespace trabeon
