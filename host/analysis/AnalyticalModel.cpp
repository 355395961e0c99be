/*
 * Ties an analytical model to its physical member and serves its geometry, its way of analysis and
 * its parameters. The geometry comes from a list of steps: the main step computes the base shape,
 * and the adjustment, last in the list, holds the shape that readers get once it has finished. The
 * steps found are cached, and the cache must be forgotten when the list or the state of the
 * adjustment changes. Setters touch atoms, so that regeneration reaches what depends on a change.
 * Static lookups lead from a member to its model and back.
 */
#include "analysis/AnalyticalModel.h"

#include <algorithm>
#include <utility>

#include "analysis/AnalyticalCellInterface.h"
#include "analysis/AnalyticalMembers.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/Setter.h"
#include "database/categories/BuiltInCategories.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/RegenStep.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/solids/Face.h"
#include "graphics/GRep.h"

namespace brelm {
namespace {

// `NotForAnalysis` is in none of the lists, because `isAnalyzeAsValid` accepts it for every
// category. A category without a list, such as that of isolated foundations, can only be `Mat`.
Arr<AnalyzeAs> analyzeAsChoices(ElementId categoryId) {
    using enum AnalyzeAs;
    static const Map<ElementId, Arr<AnalyzeAs>> choices{
        {CategoryId::analyticalBeams, {Gravity, Lateral}},
        {CategoryId::analyticalBraces, {Lateral}},
        {CategoryId::analyticalColumns, {Hanger, Gravity, Lateral}},
        {CategoryId::analyticalWalls, {GravityLateral, Gravity, Lateral}},
        {CategoryId::analyticalFloors, {SlabOneWay, SlabTwoWay}},
        {CategoryId::analyticalFoundationSlabs, {Mat, SlabOnGrade}},
    };
    const auto found = choices.find(categoryId);
    return found == choices.end() ? Arr<AnalyzeAs>{Mat} : found->second;
}

const AnalyticalShape& emptyAnalyticalShape() {
    // A static object, so that `getBaseShape` can return a reference even when there is no step to
    // own a shape.
    static const AnalyticalShape empty;
    return empty;
}

/// Ties the model's base geometry to its main geometry step, and computes nothing. A pass makes one for each model that
/// it reaches and lets go of nearly all of them unrun: the step keeps the number of the main step alone.
class FollowMainGeometryStep final : public RegenStep {
public:
    FollowMainGeometryStep(ElementId modelId, int mainStepId)
        : RegenStep(AtomKind::analyticalGeometry, modelId), m_mainStepId(mainStepId) {}

    std::size_t getPlainSize() const override { return sizeof(FollowMainGeometryStep); }
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

    Err executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* parents) override {
        // The same method answers two calls: with a list it names the main step as the parent,
        // without one it executes, which here does nothing.
        if (parents) {
            parents->push_back(Atom::geomStep(getElementId(), m_mainStepId));
        }
        return Err::Ok;
    }

private:
    int m_mainStepId;
};

}  // namespace

// The cached steps are not stored; `foundSteps` finds them again on demand.
const PersistentClass<AnalyticalModel, Element> AnalyticalModel::kClass{
    "AnalyticalModel",
    {
        field("m_memberId", &AnalyticalModel::m_memberId),
        field("m_categoryId", &AnalyticalModel::m_categoryId),
        field("m_analyzeAs", &AnalyticalModel::m_analyzeAs),
        field("m_offset", &AnalyticalModel::m_offset),
    }};

AnalyticalModel::AnalyticalModel(const Element& member, ElementId categoryId, AnalyzeAs analyzeAs)
    : Element(member.getDocument()), m_memberId(member.getId()), m_categoryId(categoryId), m_analyzeAs(analyzeAs) {}

// Members and their models

const AnalyticalModel* Element::getAnalyticalModel() const {
    return hasDocument() ? getDocument().get<AnalyticalModel>(getAnalyticalModelId()) : nullptr;
}

AnalyticalModel* Element::getAnalyticalModelForWrite() {
    return const_cast<AnalyticalModel*>(getAnalyticalModel());
}

// A member names its model, and a model names none, so only an element that names none needs the cast.
const Element* AnalyticalModel::getAnalyticalModelParent(const Element* element) {
    // An element without a model is its own answer, whatever its kind. Only a model is exchanged
    // for its member, and the answer is null when that member is gone.
    if (!element || element->getAnalyticalModelId().isValid()) {
        return element;
    }
    const auto* model = classCast<const AnalyticalModel*>(element);
    return model ? model->getMember() : element;
}

Element* AnalyticalModel::getAnalyticalModelParent(Element* element) {
    return const_cast<Element*>(getAnalyticalModelParent(static_cast<const Element*>(element)));
}

// A member gives its model, a model gives itself, and anything else gives null.
const AnalyticalModel* AnalyticalModel::getAnalyticalModelFromElement(const Element* element) {
    if (!element) {
        return nullptr;
    }
    // The id that the member names, asked once: its model is that element, as `Element::getAnalyticalModel` finds it.
    if (const ElementId modelId = element->getAnalyticalModelId(); modelId.isValid()) {
        return element->hasDocument() ? element->getDocument().get<AnalyticalModel>(modelId) : nullptr;
    }
    return classCast<const AnalyticalModel*>(element);
}

AnalyticalModel* AnalyticalModel::getAnalyticalModelFromElement(Element* element) {
    return const_cast<AnalyticalModel*>(getAnalyticalModelFromElement(static_cast<const Element*>(element)));
}

ElementId AnalyticalModel::determineAnalyticalIdFromPhysical(const ADocument& doc, ElementId id,
                                                             Map<ElementId, ElementId>* cache) {
    if (cache && cache->contains(id)) {
        return cache->at(id);
    }
    const AnalyticalModel* model = getAnalyticalModelFromElement(doc.getElement(id));
    const ElementId modelId = model ? model->getId() : kInvalidId;
    if (cache) {
        // A failed lookup is cached too, as the invalid id. A cache filled before a model is made
        // therefore goes on answering that there is none.
        cache->emplace(id, modelId);
    }
    return modelId;
}

IdSet AnalyticalModel::determineAnalyticalIdsFromPhysical(const ADocument& doc, const IdSet& ids,
                                                          Map<ElementId, ElementId>* cache) {
    IdSet modelIds;
    for (const ElementId id : ids) {
        // Ids without a model drop out, and the set merges duplicates. A wall 10 with the model
        // 11, given as 10 and 11 together, yields 11 alone.
        if (const ElementId modelId = determineAnalyticalIdFromPhysical(doc, id, cache); modelId.isElement()) {
            modelIds.insert(modelId);
        }
    }
    return modelIds;
}

const Element* AnalyticalModel::getMember() const {
    return hasDocument() ? getDocument().getElement(m_memberId) : nullptr;
}

AString AnalyticalModel::getName() const {
    const Element* member = getMember();
    return member ? member->getName() : AString();
}

ElementId AnalyticalModel::getAssocLevelId() const {
    const Element* member = getMember();
    return member ? member->getAssocLevelId() : kInvalidId;
}

bool AnalyticalModel::shouldTrack() const {
    // Asks the member, not the model, so a model whose member is gone or turned off is no longer
    // tracked.
    const Element* member = getMember();
    return member && !member->isTransient() && !member->isDummy() && takesPartInAnalysis(*member);
}

void AnalyticalModel::followMember(const Element& member) {
    const auto stateOf = [](const Element& element) {
        return std::tuple(element.getCreatedPhaseId(), element.getDemolishedPhaseId(), element.getDesignOptionId(),
                          element.getUnplacedOwnerId(), element.isTransient(), element.isDummy());
    };
    // Runs at every update of the member, so the early return keeps an unchanged state from
    // touching the behaviour atom. A property added below must be added to the tuple as well, or a
    // change of it alone goes unnoticed.
    if (stateOf(*this) == stateOf(member)) {
        return;
    }
    setCreatedPhaseId(member.getCreatedPhaseId());
    setDemolishedPhaseId(member.getDemolishedPhaseId());
    setDesignOptionId(member.getDesignOptionId());
    setUnplacedOwnerId(member.getUnplacedOwnerId());
    setTransient(member.isTransient());
    setDummy(member.isDummy());
    // All of these decide what can support the member, and what it can support.
    markAtomTouched(AtomKind::analyticalBehaviour);
}

const AnalyticalCellInterface* AnalyticalModel::getCellInterface() const {
    return getCell<AnalyticalCellInterface>();
}

// Geometry

void AnalyticalModel::FoundSteps::keep(const GeomStep* main, const AnalyticalAdjustGStep* adjust) {
    m_main = main;
    m_adjust = adjust;
    // Stays null while the adjustment is running or has no shape, and `getShape` then falls back
    // to the base shape. This is settled when the steps are found, so the cache must also be
    // forgotten when the step starts, ends or loses its shape.
    m_adjustedShape = adjust && adjust->hasShape() && !adjust->isRunning() ? &adjust->getShape() : nullptr;
    m_mainId = main ? main->getId() : GeomStep::kNoId;
    m_adjustId = adjust ? adjust->getId() : GeomStep::kNoId;
}

namespace {

/// Only the last step can be the adjustment, so the first of two or more is the main one without asking.
std::pair<const GeomStep*, const AnalyticalAdjustGStep*> findMainAndAdjustSteps(const GeomStepList* list) {
    if (!list || list->getSteps().empty()) {
        return {nullptr, nullptr};
    }
    const auto* adjust = classCast<const AnalyticalAdjustGStep*>(list->getSteps().back().get());
    const GeomStep* first = list->getSteps().front().get();
    // A list of main and adjustment gives both. A lone adjustment gives null and itself; a lone
    // main step gives itself and null, since it differs from the null `adjust`.
    return {list->getSteps().size() > 1 || first != adjust ? first : nullptr, adjust};
}

}  // namespace

const AnalyticalModel::FoundSteps& AnalyticalModel::foundSteps() const {
    if (!m_foundSteps.isKnown()) {
        const auto [main, adjust] = findMainAndAdjustSteps(getGeomSteps());
        m_foundSteps.keep(main, adjust);
    } else {
#ifndef NDEBUG
        // Debug builds search again on each cached read, so a change that failed to forget the
        // cache stops at the assertion.
        FoundSteps fresh;
        const auto [main, adjust] = findMainAndAdjustSteps(getGeomSteps());
        fresh.keep(main, adjust);
        dbgAssert(fresh.isSameAs(m_foundSteps));
#endif
    }
    return m_foundSteps;
}

// Filling the fields, as opening and copying do, and exchanging them with a snapshot, as undo and redo do, give the
// model another list of steps.
void AnalyticalModel::rebind(Rebind cause) {
    Element::rebind(cause);
    // The cache holds raw pointers into the former list.
    m_foundSteps.forget();
}

const GeomStep* AnalyticalModel::getAdjustGeomStep() const {
    return foundSteps().adjust();
}

const GeomStep* AnalyticalModel::getMainGeomStep() const {
    return foundSteps().main();
}

int AnalyticalModel::getMainGeomStepId() const {
    return foundSteps().mainId();
}

int AnalyticalModel::getAdjustGeomStepId() const {
    return foundSteps().adjustId();
}

Owner<GeomStep> AnalyticalModel::createMainGStep() const {
    return nullptr;
}

const AnalyticalShape& AnalyticalModel::getBaseShape() const {
    // A main step of another class, or none, gives the shared empty shape, so callers need no null
    // test.
    const auto* step = classCast<const AnalyticalGStep*>(getMainGeomStep());
    return step ? step->getShape() : emptyAnalyticalShape();
}

const AnalyticalShape& AnalyticalModel::getShape() const {
    const AnalyticalShape* adjusted = foundSteps().adjustedShape();
    return adjusted ? *adjusted : getBaseShape();
}

// The pointers still belong to the shape and last no longer than its curves do. `copyCurves` is
// for a caller that keeps them.
Arr<const GCurve*> AnalyticalModel::getCurves(AnalyticalCurveType type) const {
    Arr<const GCurve*> curves;
    forEachCurve(type, [&](const GCurve* curve) { curves.push_back(curve); });
    return curves;
}

void AnalyticalModel::forEachCurve(AnalyticalCurveType type, FunctionRef<void(const GCurve*)> visit) const {
    const AnalyticalShape& shape = getShape();
    const bool active = type == AnalyticalCurveType::Active;
    // Only `Active` leaves out nulls. For a beam with a link at its start alone, `Active` visits
    // the curve and that link, while `Slots` visits the curve, null and the link.
    const auto offer = [&](const GCurve* curve) {
        if (curve || !active) {
            visit(curve);
        }
    };
    // Links are considered only for beams, so the three types differ elsewhere only in how they
    // treat null entries.
    if (type == AnalyticalCurveType::Main || m_categoryId != CategoryId::analyticalBeams) {
        shape.forEachMainCurve(offer);
        return;
    }
    // A beam's own curve, then its links, end first.
    bool first = true;
    shape.forEachMainCurve([&](const GCurve* curve) {
        // Takes the first main curve and passes over any others, which keeps the number of slots
        // fixed.
        if (std::exchange(first, false)) {
            offer(curve);
        }
    });
    // Without a main curve the links are not offered either, so `Slots` gives three entries or
    // none.
    if (!first) {
        offer(shape.rigidLinks[1].get());
        offer(shape.rigidLinks[0].get());
    }
}

OwnerArr<GCurve> AnalyticalModel::copyCurves(AnalyticalCurveType type) const {
    OwnerArr<GCurve> copies;
    // Null entries are copied as null, so the positions of `Slots` survive.
    forEachCurve(type, [&](const GCurve* curve) { copies.push_back(curve ? curve->copy() : nullptr); });
    return copies;
}

const GCurve* AnalyticalModel::getCurve() const {
    const AnalyticalShape& shape = getShape();
    // Loose curves come before loops; with neither the answer is null.
    if (!shape.curves.empty()) {
        return shape.curves.front().get();
    }
    return shape.loops.empty() ? nullptr : shape.loops.front()->first();
}

const OwnerArr<CurveLoop>& AnalyticalModel::getLoops() const {
    return getShape().loops;
}

const Surface* AnalyticalModel::getSurface() const {
    return getShape().surface.get();
}

const Face* AnalyticalModel::getFace() const {
    return getShape().getFace();
}

const Face* AnalyticalModel::getReferenceableFace(int tag) const {
    const Face* face = getMainFace();
    return face && face->getTag() == tag ? face : nullptr;
}

std::optional<XYZ> AnalyticalModel::getHostPoint(int tag) const {
    const Arr<const GCurve*> curves = getCurves();
    const auto found = std::ranges::find(curves, tag, &GCurve::getTag);
    // The tag must belong to one of the curves and the model must be that of an isolated
    // foundation. The point is then the start of that curve.
    const bool standsOnPoint = m_categoryId == CategoryId::analyticalIsolatedFoundations;
    return standsOnPoint && found != curves.end() ? std::optional((*found)->getEnd(0)) : std::nullopt;
}

ElementId AnalyticalModel::getMainGStyleId() const {
    return getDocument().getCategoryTable().getGStyleId(m_categoryId);
}

void AnalyticalModel::noteGeometryChange(const Outline& before, const Outline& after, int changeFlags) {
    if (!m_outline) {
        m_outline = std::make_unique<AnalyticalOutline>();
    }
    // Both boxes are added to what is already noted, so several changes add up. A beam that moves
    // marks the place it left as well as the place it reached.
    m_outline->addSubOutline(before);
    m_outline->addSubOutline(after);
    m_outline->addChangeFlags(changeFlags);
    markAtomTouched(AtomKind::analyticalGeometry, kAdjustedGeometryIndex);
}

// Does nothing for a model that has no adjustment step.
void AnalyticalModel::touchAdjustment() const {
    if (const GeomStep* step = getAdjustGeomStep()) {
        markAtomTouched(AtomKind::geomStep, step->getId());
    }
}

void AnalyticalModel::adjust(AnalyticalShape& shape) const {
    shape.move(getOffset());
}

// This implementation keeps one offset for the whole model and ignores the selector. No stored
// offset reads as zero.
XYZ AnalyticalModel::getOffset(AnalyticalElementSelector) const {
    return m_offset.value_or(XYZ{});
}

void AnalyticalModel::setOffset(AnalyticalElementSelector, const XYZ& offset) {
    // A zero offset is stored as nothing, so that no offset has a single form: setting (0, 0, 0)
    // on a model without one changes nothing and touches nothing.
    if (setField(*this, m_offset, offset == XYZ{} ? std::nullopt : std::optional(offset))) {
        // The offset is applied by `adjust`, not by the main step, so the base geometry need not
        // be computed again.
        touchAdjustment();
    }
}

// Analysis

bool AnalyticalModel::isAnalyzeAsValid(AnalyzeAs value) const {
    return value == AnalyzeAs::NotForAnalysis || std::ranges::count(analyzeAsChoices(m_categoryId), value) > 0;
}

void AnalyticalModel::setAnalyzeAs(AnalyzeAs value) {
    // Throws on an unsuitable value, so callers with unchecked input ask `isAnalyzeAsValid` first.
    if (!isAnalyzeAsValid(value)) {
        throw ArgumentException("value", "The member cannot be analysed in that way.");
    }
    if (setParameterField(*this, m_analyzeAs, value, getAnalyzeAsParamId())) {
        markAtomTouched(AtomKind::analyticalBehaviour);
        if (auto* cell = getCellForWrite<AnalyticalCellInterface>()) {
            // Called after the field is set, so a cell that reads the model back sees the new
            // value.
            cell->onAnalyzeAsChanged(convertAnalyzeAs(value));
        }
    }
}

ElementId AnalyticalModel::getAnalyzeAsParamId() const {
    return ParamId::analyzeAs;
}

// Element

void AnalyticalModel::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    Element::getDetermRegenSteps(steps);
    // Without a main step there is nothing for the base geometry to follow, and no step is added.
    if (const GeomStep* main = getMainGeomStep()) {
        steps.push_back(std::make_unique<FollowMainGeometryStep>(getId(), main->getId()));
    }
}

void AnalyticalModel::getAllAtoms(Arr<Atom>& atoms) const {
    Element::getAllAtoms(atoms);
    // Names the atoms touched or computed for a model here: the base geometry, the adjusted
    // geometry under its own index, and the behaviour.
    atoms.insert(atoms.end(), {{AtomKind::analyticalGeometry, getId()},
                               {AtomKind::analyticalGeometry, getId(), kAdjustedGeometryIndex},
                               {AtomKind::analyticalBehaviour, getId()}});
}

void AnalyticalModel::dump(ADumpContext& dc) const {
    dc.printf("Analytical model %I64d of member %I64d\n", getId(), m_memberId);
    if (isInDocument()) {
        DLLAccess_Trabeon::getInstance().dumpSupportAndAutofixInfo(dc, *this, true, true);
    }
}

Err AnalyticalModel::finishOrGetParents(Arr<Atom>* parents) {
    // With a list the call only asks for parents, and nothing must be drawn.
    if (parents) {
        return Element::finishOrGetParents(parents);
    }
    Owner<GRep> graphics = createBaseGRep();
    graphics->setGStyleId(getMainGStyleId());
    // `Active` leaves out nulls, which the loop depends on as it dereferences each curve. Copies
    // are drawn because the graphics take ownership of their nodes.
    for (Owner<GCurve>& curve : copyCurves(AnalyticalCurveType::Active)) {
        curve->setFlag(NodeFlag::Referenceable);
        curve->setFlag(NodeFlag::Snappable);
        graphics->attachSubNode(std::move(curve));
    }
    if (const Owner<GCurve>& polyline = getShape().approximation) {
        Owner<GCurve> drawn = polyline->copy();
        // The approximation is drawn as secondary and is not given the two flags that the curves
        // get.
        drawn->setVisibleType(VisibleType::Secondary);
        graphics->attachSubNode(std::move(drawn));
    }
    graphics->setBBox(getBoundingBox());
    addGRep(std::move(graphics));
    return Err::Ok;
}

Outline AnalyticalModel::getBoundingBox() const {
    return getShape().getOutline();
}

void AnalyticalModel::listParams(Arr<ElementId>& ids) const {
    ids.push_back(getAnalyzeAsParamId());
    Element::listParams(ids);
}

ParameterValue AnalyticalModel::getParameterValueImpl(ElementId paramId) const {
    // The general parameter is answered even where `getAnalyzeAsParamId` names another one.
    if (paramId == ParamId::analyzeAs || paramId == getAnalyzeAsParamId()) {
        // The parameter speaks in `AnalyzesAsType`, so a stored `NotApplicable` reads as
        // `NotForAnalysis`.
        return convertAnalyzeAs(m_analyzeAs);
    }
    return Element::getParameterValueImpl(paramId);
}

Err AnalyticalModel::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    // A cell may have rules of its own for the value.
    const Err result = Element::setParameterValueImpl(paramId, value);
    // Any result other than `NotMine` means that the value has already been dealt with, whether
    // taken or refused, and it stands.
    if (result != Err::NotMine || (paramId != ParamId::analyzeAs && paramId != getAnalyzeAsParamId())) {
        return result;
    }
    const AnalyzeAs analyzeAs = convertAnalyzeAs(value.asEnum<AnalyzesAsType>());
    // Checked here so that an unsuitable value, such as `GravityAndLateral` for a floor, comes
    // back as a failure and not as the exception of `setAnalyzeAs`.
    if (!value.isInteger() || !isAnalyzeAsValid(analyzeAs)) {
        return Err::Failed;
    }
    setAnalyzeAs(analyzeAs);
    return Err::Ok;
}

void AnalyticalModel::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // Makes the model depend on its member for its existence.
    parents.addEssential(m_memberId);
}

Err AnalyticalModel::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    // A copy is a new model, and never lay where its source does.
    GeomStepList& list = getGeomStepsForWrite();
    for (const AnalyticalGStep* step : list.findAll<AnalyticalGStep>()) {
        // The search gives read-only steps, so each is fetched again by id for writing. The cast
        // holds because that id was found as an `AnalyticalGStep`.
        static_cast<AnalyticalGStep*>(list.findGStepForWrite(step->getId()))->clearAnalyticalCurves();
    }
    return Element::updateAfterPasteInto(args);
}

}  // namespace brelm
