/*
 * Computes the geometry of an analytical model in two stages and keeps each result as a shape that
 * is replaced whole, not edited. The main step builds the base shape from the member; the adjust
 * step copies that shape and lets the model move it. Both tag the new curves before they compare
 * them with the kept shape, and report that nothing was done if the two are the same. When a shape
 * is replaced, the element is told, since it may hold on to earlier answers.
 */
#include "analysis/steps/AnalyticalGStep.h"

#include "analysis/AnalyticalCellInterface.h"
#include "analysis/AnalyticalModel.h"
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "foundation/ScopeGuard.h"

namespace brelm {
namespace {

/// A wall, floor or foundation may keep a copy of its analytical geometry.
void handShapeToMember(const AnalyticalModel& model, const AnalyticalShape& shape) {
    auto* member = model.getDocument().get<HostObj>(model.getElementId());
    const HostObjStructUserData* data = member ? member->getHostObjStructUserData() : nullptr;
    // Asks for write access only if the kept copy differs, so an unchanged member is not touched.
    // It may be called only when `data` is not null.
    const auto handOver = [&](const auto& geometry) {
        if (data->checkForChangedAM(geometry)) {
            member->getHostObjStructUserDataForWrite()->saveAM(geometry);
        }
    };
    // A floor keeps whole loops; another host gets a flat list of curves, copied because the shape
    // owns its own.
    if (data && classCast<const Floor*>(member)) {
        handOver(shape.loops);
    } else if (data) {
        OwnerArr<GCurve> curves;
        for (const GCurve* curve : shape.getMainCurves()) {
            curves.push_back(curve->copy());
        }
        handOver(curves);
    }
}

}  // namespace

const PersistentClass<AnalyticalGStep, GeomStep> AnalyticalGStep::kClass{"AnalyticalGStep",
                                                                         {field("m_shape", &AnalyticalGStep::m_shape)}};

const AnalyticalShape& AnalyticalGStep::getShape() const {
    // Lets callers read a shape before the first run without a null test; hasShape tells the two
    // cases apart.
    static const AnalyticalShape empty;
    return m_shape ? *m_shape : empty;
}

void AnalyticalGStep::clearAnalyticalCurves() {
    preTouchElement();
    setShape(nullptr);
}

void AnalyticalGStep::setShape(std::shared_ptr<const AnalyticalShape> shape) {
    m_shape = std::move(shape);
    // Must follow the assignment, or the element could ask again and get the old shape.
    tellElement();
}

void AnalyticalGStep::tellElement() const {
    if (Element* element = getElement()) {
        element->onGeomStepsChanged();
    }
}

void AnalyticalGStep::rebind(Rebind cause) {
    if (cause == Rebind::Loaded) {
        getShape().requireWhole();
    }
}

// The pointers belong to the kept shape and must not outlive it.
void AnalyticalGStep::getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const {
    const AnalyticalShape& shape = getShape();
    const Arr<const GCurve*> curves = shape.getMainCurves();
    nodes.insert(nodes.end(), curves.begin(), curves.end());
    for (const GCurve* curve : {shape.rigidLinks[0].get(), shape.rigidLinks[1].get(), shape.approximation.get()}) {
        if (curve) {
            nodes.push_back(curve);
        }
    }
}

void AnalyticalGStep::tagCurves(AnalyticalShape& shape, int historyKind) {
    // The present tag becomes part of the history, so curves with different tags stay distinct
    // under the new ones.
    shape.forEachMainCurveForWrite([&](GCurve& curve) { updateForCurve(curve, {historyKind, curve.getTag()}); });
    int role = 0;
    for (GCurve* curve : {shape.rigidLinks[0].get(), shape.rigidLinks[1].get(), shape.approximation.get()}) {
        if (curve) {
            updateForCurve(*curve, {historyKind, kNoTag, role});
        }
        // Counts absent curves too: the approximation has role 2 whether or not there are rigid
        // links, and its tag does not shift when a link comes or goes.
        ++role;
    }
}

// The main step

const PersistentClass<AnalyticalMainGStep, AnalyticalGStep> AnalyticalMainGStep::kClass{"AnalyticalMainGStep"};

void AnalyticalMainGStep::getParents(Arr<Atom>& parents) const {
    if (const auto* model = classCast<const AnalyticalModel*>(getElement())) {
        parents.push_back(Atom::element(model->getElementId()));
        model->getProjectionParents(parents);
    } else {
        // The step lies on the member itself here, so it depends on atoms of its own element.
        for (const AtomKind kind : {AtomKind::curve, AtomKind::origin, AtomKind::definition}) {
            parents.emplace_back(kind, getElementId());
        }
    }
}

Err AnalyticalMainGStep::regen(Element& element) {
    const Element* member = AnalyticalModel::getAnalyticalModelParent(&element);
    // Without a member the shape is empty, and that is still stored on the first run, so hasShape
    // becomes true.
    AnalyticalShape shape =
        member ? computeShape(*member, classCast<const AnalyticalModel*>(&element)) : AnalyticalShape();
    tagCurves(shape, AnalyticalModel::getMainCurveHistKey());
    if (m_shape && shape.isSameAs(*m_shape)) {
        setStepDidNothing();
    } else {
        setShape(std::make_shared<const AnalyticalShape>(std::move(shape)));
    }
    return Err::Ok;
}

// The adjust step

const PersistentClass<AnalyticalAdjustGStep, AnalyticalGStep> AnalyticalAdjustGStep::kClass{"AnalyticalAdjustGStep"};

// Besides the base step, it depends on whatever can move the result: the autofix at both ends, the
// autodetected neighbours, the projections and the adjustments.
void AnalyticalAdjustGStep::getParents(Arr<Atom>& parents) const {
    const auto* model = classCast<const AnalyticalModel*>(getElement());
    if (!model) {
        return;
    }
    if (const GeomStep* main = model->getMainGeomStep()) {
        parents.push_back(main->getAtom());
    }
    if (const AnalyticalCellInterface* cell = model->getCellInterface()) {
        parents.insert(parents.end(), {{AtomKind::autofix, model->getId(), 0}, {AtomKind::autofix, model->getId(), 1}});
        cell->getAutodetectParents(parents);
    }
    model->getProjectionParents(parents);
    model->getAdjustmentParents(parents);
}

Err AnalyticalAdjustGStep::regen(Element& element) {
    auto* model = classCast<AnalyticalModel*>(&element);
    if (!model) {
        return Err::BadArguments;
    }
    AnalyticalShape shape = model->getBaseShape().copy();
    {
        // The floor that leads a chain is its own target, and must be found where its member puts it. Meanwhile the
        // model answers its base shape, and then this step's again.
        const ScopeGuard told([this] { tellElement(); });
        const ScopedValue running(m_running, true);
        // Follows the flag, so that what the model now finds is its base shape.
        tellElement();
        model->adjust(shape);
    }
    tagCurves(shape, AnalyticalModel::getAdjustedCurveHistKey());
    if (m_shape && shape.isSameAs(*m_shape)) {
        setStepDidNothing();
        return Err::Ok;
    }
    // A first run counts as a change of everything. With 0 the outline is not noted and the member
    // keeps its copy, yet the new shape is stored below.
    if (const int changes = m_shape ? shape.getChangesFrom(*m_shape) : AnalyticalOutline::kAllChanges) {
        // getShape still answers the previous shape here, which is why this comes before setShape.
        // It also has to come before `shape` is moved from.
        model->noteGeometryChange(getShape().getOutline(), shape.getOutline(), changes);
        handShapeToMember(*model, shape);
    }
    setShape(std::make_shared<const AnalyticalShape>(std::move(shape)));
    return Err::Ok;
}

}  // namespace brelm
