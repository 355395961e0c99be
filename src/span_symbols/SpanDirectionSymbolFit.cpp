// How a span direction symbol lives in the document: its hidden instance, the fit of its extents to the floor's
// outline and the steps that keep both in step.
#include <cmath>

#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Face.h"
#include "shared/DrivenInstance.h"
#include "shared/ScalarCompare.h"
#include "span_symbols/ComputedSymbolStep.h"
#include "span_symbols/SpanDirectionSymbol.h"

namespace trabeon {

namespace {

/// The data of a symbol's hidden instance: the symbol, whose extents it takes.
class SpanDirSymUserData : public FamInstUserData {
public:
    static const PersistentClass<SpanDirSymUserData, FamInstUserData> kClass;

    SpanDirSymUserData() = default;
    explicit SpanDirSymUserData(ElementId symbolId) : m_spanSymId(symbolId) {}

    void addDeletionParents(DeletionParents& parents) const override { parents.addEssential(m_spanSymId); }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    // These atoms must match the ones the steps below are built on: the instance's id paired with
    // each extent parameter.
    void getAllAtoms(Arr<Atom>& atoms) const override {
        for (const ElementId paramId : SpanDirectionSymbol::kExtentParams) {
            atoms.emplace_back(AtomKind::instanceParameter, getElementId(), paramId);
        }
    }

private:
    // Leads the steps from the instance back to the symbol, whose extents they copy.
    ElementId m_spanSymId;
};

const PersistentClass<SpanDirSymUserData, FamInstUserData> SpanDirSymUserData::kClass{
    "SpanDirSymUserData", Version{1}, {field("m_spanSymId", &SpanDirSymUserData::m_spanSymId)}};

/// m_actualSymbolId follows the computed symbol of the hidden instance.
class SpanDirSymbolRegenStep final : public ComputedSymbolStep<SpanDirectionSymbol> {
    using ComputedSymbolStep::ComputedSymbolStep;
};

/// Fits the extents to the floor.
class SpanDirFitInHostRegenStep : public RegenStep {
public:
    // The atom belongs to the symbol, and transform and changeTypeIdImpl touch it to ask for a new
    // fit.
    explicit SpanDirFitInHostRegenStep(ElementId symbolId) : RegenStep(AtomKind::spanSymbolFit, symbolId) {}

    // With `parents` given the call only lists what the fit depends on; without it the fit is
    // carried out. Whatever tryFitInHost reads should have its atom in the list, or a change to it
    // would leave the extents stale.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            if (const auto* symbol = doc.get<SpanDirectionSymbol>(getElementId())) {
                // A local floor is followed itself, by its span direction and as an element. A
                // linked one lives in another document, so the link instance's transform and
                // contents stand for it.
                if (const Element* floor = symbol->getFirstTaggedElementIfLocal()) {
                    parents->push_back(Atom::parameter(floor->getId(), ParamId::floorSpanDirection));
                    parents->push_back(Atom::element(floor->getId()));
                } else if (const ElementId linkId = symbol->getFirstTaggedElemLinkInstId(); doc.getElement(linkId)) {
                    parents->emplace_back(AtomKind::linkTransform, linkId);
                    parents->emplace_back(AtomKind::linkContents, linkId);
                }
            }
            parents->emplace_back(AtomKind::tagPosition, getElementId());
            parents->emplace_back(AtomKind::tagOrientation, getElementId());
            if (const auto* symbol = doc.get<SpanDirectionSymbol>(getElementId());
                symbol && symbol->getOwnerDBViewId().isValid()) {
                // The extents are sheet lengths, so a new scale changes them even if the floor
                // does not: a reach of 8 feet is 1/12 foot at 1/96 but 1/6 foot at 1/48.
                parents->push_back(Atom::parameter(symbol->getOwnerDBViewId(), ParamId::viewScale));
            }
            return Err::Ok;
        }
        auto* symbol = doc.get<SpanDirectionSymbol>(getElementId());
        std::array<double, 4> old{};
        std::array<double, 4> fitted{};
        if (symbol && symbol->tryFitInHost(old, fitted)) {
            symbol->completeFitInHost(old, fitted);
        } else {
            setStepDidNothing();
        }
        return Err::Ok;
    }
};

/// Carries one extent from the symbol to its hidden instance, after the fit.
class SpanDirSymUserDataRegenStep : public RegenStep {
public:
    SpanDirSymUserDataRegenStep(ElementId instanceId, ElementId symbolId, ElementId paramId)
        : RegenStep(Atom(AtomKind::instanceParameter, instanceId, paramId)),
          m_spanSymId(symbolId),
          m_paramId(paramId) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            // The only parent is the fit, so the symbol's extents are settled before one is
            // copied.
            parents->emplace_back(AtomKind::spanSymbolFit, m_spanSymId);
            return Err::Ok;
        }
        const auto* symbol = doc.get<SpanDirectionSymbol>(m_spanSymId);
        // Without the symbol there is nothing to copy and the step ends quietly, whereas a missing
        // instance below counts as a failure.
        if (!symbol) {
            setStepDidNothing();
            return Err::Ok;
        }
        auto* instance = doc.get<FamilyInstance>(getElementId());
        if (!instance) {
            dbgWarn("Missing instance in SpanDirSymUserDataRegenStep");
            return Err::Failed;
        }
        ParameterValue read = instance->getParameterValue(m_paramId);
        // An instance without a value of its own is compared by its type's value, so no write
        // happens when the type already has the wanted length.
        if (!read.hasValue()) {
            read = instance->getPrimaryFamilySymbol().getParameterValue(m_paramId);
        }
        double current = 0.0;
        if (read.isDouble()) {
            current = read.asDouble();
        } else if (read.getErr() == Err::NotMine && instance->hasParameter(m_paramId)) {
            dbgWarn(
                "Span Direction Symbol family is missing labeled dimensions for symbols's Left, Right, Top, or "
                "Bottom extents.");
        } else {
            dbgWarn("Missing instance parameter in SpanDirSymUserDataRegenStep");
            return Err::Failed;
        }
        const std::optional<double> wanted = symbol->getDoubleParam(m_paramId);
        if (!wanted) {
            dbgWarn("Missing symbol parameter in SpanDirSymUserDataRegenStep");
            return Err::Failed;
        }
        if (scalarAlmostEqual(current, *wanted)) {
            setStepDidNothing();
            return Err::Ok;
        }
        if (failed(instance->setParameterValue(m_paramId, *wanted))) {
            dbgWarn("Cant set parameter in SpanDirSymUserDataRegenStep");
            return Err::Failed;
        }
        return Err::Ok;
    }

private:
    ElementId m_spanSymId;
    ElementId m_paramId;
};

// One step for each extent, so that a changed length touches only its own instance parameter.
void SpanDirSymUserData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    for (const ElementId paramId : SpanDirectionSymbol::kExtentParams) {
        steps.push_back(std::make_unique<SpanDirSymUserDataRegenStep>(getElementId(), m_spanSymId, paramId));
    }
}

/// Where the plane through the head meets a boundary, the boundary is left there when one walks away from the head.
/// The farthest such point on each side gives that side's extent.
void reachAlong(const GCurve& curve, const XYZ& head, const XYZ& along, bool mirrored, double scale, double& ahead,
                double& behind) {
    // The normal points to the left of `along`, so the plane stands upright and holds both the
    // head and the direction. Its crossings with the curve are the points reached by walking
    // straight ahead or back.
    const XYZ normal = kZAxis.cross(along);
    const SurfaceCurveIntersection crossings = intersectSurfWithCurve(Plane(normal, head), curve);
    if (!crossings.crosses()) {
        return;
    }
    for (const SurfaceCrossing& crossing : crossings.points) {
        // `t` is the signed distance from the head, and the sign of `s` tells whether the boundary
        // crosses the walk from right to left.
        const double t = along.dot(curve.evaluate(crossing.param) - head);
        const double s = normal.dot(curve.getTangent(crossing.param));
        // On a counter-clockwise loop the floor lies to the left of the curve. Walking along x,
        // the right edge of a square runs up, so s = 1, sigma = -1 and a positive t makes the
        // product negative: an exit, which is kept. An edge running down ahead is an entry and is
        // skipped. Mirroring reverses the loop, so the sign is flipped for it.
        const double sigma = mirrored ? s : -s;
        // A head lying on the boundary has no side to count for, so crossings at a distance of
        // almost 0 are passed over.
        if (sigma * t > 1e-9 || std::abs(t) < 1e-9) {
            continue;
        }
        double& extent = t > 0 ? ahead : behind;
        // Extents are unsigned sheet lengths. The caller starts them at -1, so the first crossing
        // kept replaces the mark and later ones only extend it.
        extent = std::max(extent, std::abs(t * scale));
    }
}

}  // namespace

// The hidden instance

Err SpanDirectionSymbol::createDummyInstance(ADocument& doc) {
    FamilyInstance* instance = DummyInstance::createDummyInstance(doc, *this, getTypeId(), getHeadPos(),
                                                                  std::make_unique<SpanDirSymUserData>(getId()));
    if (!instance) {
        return Err::Failed;
    }
    // The id has to be set before the fit, because tryFitInHost looks the instance up through it
    // and gives up without one.
    setDummyInstanceId(instance->getId());
    std::array<double, 4> old{};
    std::array<double, 4> fitted{};
    // Fits at once instead of waiting for regeneration. Only the symbol's parameters are written
    // here, and the instance's steps carry them over. A fit that cannot be made or changes nothing
    // still counts as success.
    if (tryFitInHost(old, fitted)) {
        completeFitInHost(old, fitted);
    }
    return Err::Ok;
}

// The fit

OwnerArr<CurveLoop> SpanDirectionSymbol::getOuterBoundaries(const Floor& floor) const {
    OwnerArr<CurveLoop> loops;
    const Face* top = floor.getBasicTopOrBottomFace(FloorSide::Top);
    const Plane* plane = top ? top->getPlane() : nullptr;
    // No top face, or one that is not planar, gives no loops. Every extent then keeps its mark of
    // -1 and tryFitInHost falls back to the defaults.
    if (!plane) {
        return loops;
    }
    if (failed(floor.getAnalyticalBoundary(true, *plane, loops))) {
        dbgWarn("Floor problem");
        // Loops gathered before the failure are dropped, so that no fit is made to part of an
        // outline.
        loops.clear();
    }
    // Removes loops that run clockwise seen from above. The direction is tested before
    // measureExtents applies the link's transform, since a mirrored link would turn it round.
    std::erase_if(loops, [](const Owner<CurveLoop>& loop) { return !loop->isCCW(kZAxis); });
    return loops;
}

void SpanDirectionSymbol::measureExtents(const OwnerArr<CurveLoop>& loops, double angle, double scale, bool mirrored,
                                         std::array<double, 4>& fitted) const {
    const XYZ span{std::cos(angle), std::sin(angle), 0};
    const XYZ across = kZAxis.cross(span);
    const Trf link = getFirstTaggedElemLinkTrf();
    for (const Owner<CurveLoop>& loop : loops) {
        for (const GCurve& curve : *loop) {
            // `placed` owns the transformed copy for as long as `measured` refers to it. Without a
            // link transform the floor's curve is used directly.
            Owner<GCurve> placed = link.isIdentity() ? nullptr : curve.createTransformed(link);
            const GCurve& measured = placed ? *placed : curve;
            // All loops and curves add to the same four lengths, so the farthest exit wins. For a
            // floor from (0, 0) to (20, 15), a head at (8, 5), an angle of 0 and a scale of 1/96,
            // [3] is 12/96, [2] is 8/96, [0] is 10/96 and [1] is 5/96.
            reachAlong(measured, getHeadPos(), span, mirrored, scale, fitted[3], fitted[2]);
            reachAlong(measured, getHeadPos(), across, mirrored, scale, fitted[0], fitted[1]);
        }
    }
}

bool SpanDirectionSymbol::tryFitInHost(std::array<double, 4>& old, std::array<double, 4>& fitted) {
    if (isTransient()) {
        return false;
    }
    const Floor* floor = getFloor();
    // A linked floor that cannot be found ends the fit without a warning and leaves the extents as
    // they are. A missing local floor, instance or view is reported.
    if (!floor && isFirstTaggedElemInLink()) {
        return false;
    }
    const FamilyInstance* instance = getDummyInstance();
    const DBView* view = getOwnerDBView(*this);
    if (!floor || !instance || !view) {
        dbgWarn("Something wrong in SpanDirectionSymbol::fitInHost");
        return false;
    }
    const double angle = getSpanDirectionAngle();
    const double scale = view->getViewScale();
    const FamilySymbol& type = instance->getPrimaryFamilySymbol();
    std::array<double, 4> defaults{};
    for (std::size_t i = 0; i < kExtentParams.size(); ++i) {
        // Measured lengths are never negative, so -1 safely marks a side on which no exit was
        // found.
        fitted[i] = -1.0;
        // The old values are read from the hidden instance and not from the symbol, so the
        // comparison is with what is drawn. Where the type has no default, the old value serves,
        // and that side does not count as changed.
        old[i] = instance->getDoubleParam(kExtentParams[i]).value_or(kDefaultExtent);
        defaults[i] = type.getDoubleParam(kExtentParams[i]).value_or(old[i]);
    }

    // The symbol goes where the floor goes.
    if (Trf placed; getRefPointTrf(placed)) {
        if (getRelPosValid()) {
            // The product is the floor's move since the last fit. With the old origin at (2, 0,
            // 0), the new one at (5, 0, 0) and no turn, it shifts the tag by 3 in x.
            transformTag(Trf::concatTrf(placed, m_refPointTrf.inverse()), true);
        }
        // Stored only after the old transform has been used, and also when the tag was not moved,
        // so the next fit sees just the next move.
        setField(*this, m_refPointTrf, placed);
    }
    // Comes before the measuring, which starts from getHeadPos.
    computePos();

    const Trf link = getFirstTaggedElemLinkTrf();
    measureExtents(getOuterBoundaries(*floor), angle, scale, link.hasReflection(), fitted);
    bool changes = false;
    for (std::size_t i = 0; i < kExtentParams.size(); ++i) {
        // The loop runs to its end even after a change is found, because each remaining -1 must
        // give way to a default before completeFitInHost writes the lengths.
        if (fitted[i] < 0) {
            fitted[i] = defaults[i];
        }
        changes = changes || !scalarAlmostEqual(fitted[i], old[i]);
    }
    return changes;
}

// Both arrays must come from the same tryFitInHost call. The lengths go to the symbol's own
// parameters, from where SpanDirSymUserDataRegenStep takes them to the instance.
void SpanDirectionSymbol::completeFitInHost(const std::array<double, 4>& old, const std::array<double, 4>& fitted) {
    for (std::size_t i = 0; i < kExtentParams.size(); ++i) {
        if (!scalarAlmostEqual(fitted[i], old[i])) {
            setParameterValue(kExtentParams[i], fitted[i]);
        }
    }
}

// Regeneration

void SpanDirectionSymbol::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // The data runs from the fit through the instance's four extents to its computed symbol, which
    // this first step then takes over as the symbol's picture.
    steps.push_back(std::make_unique<SpanDirSymbolRegenStep>(getId()));
    steps.push_back(std::make_unique<SpanDirFitInHostRegenStep>(getId()));
    IndependentTag::getDetermRegenSteps(steps);
}

void SpanDirectionSymbol::getAllAtoms(Arr<Atom>& atoms) const {
    // These two atoms are the ones the symbol's own steps are built on. The angle is listed as
    // well, although its value is kept by the floor.
    atoms.emplace_back(AtomKind::spanSymbolType, getId());
    atoms.emplace_back(AtomKind::spanSymbolFit, getId());
    atoms.push_back(Atom::parameter(getId(), ParamId::spanSymbolAngle));
    for (const ElementId paramId : kExtentParams) {
        atoms.push_back(Atom::parameter(getId(), paramId));
    }
    IndependentTag::getAllAtoms(atoms);
}

// Sets only the baseline from which tryFitInHost measures the floor's next move; the tag itself
// stays where it is.
void SpanDirectionSymbol::setRefPointTrf(const Trf& trf) {
    setField(*this, m_refPointTrf, trf);
}

}  // namespace trabeon
