// The span symbol base: its hidden instance, the copies of its instance parameters, the steps that keep them in step,
// and its answers to the host's editing, reference and deletion queries.
#include "span_symbols/SpanSymbolBase.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/DoNothingStep.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "graphics/GGroup.h"
#include "graphics/GeomRef.h"
#include "graphics/Pick.h"
#include "shared/DrivenInstance.h"
#include "shared/ScalarCompare.h"
#include "span_symbols/ComputedSymbolStep.h"

namespace trabeon {

// Both ids are persisted because neither can be read off the tag's type: m_actualSymbolId may
// differ from getTypeId(), and m_instanceId is the link back to the hidden instance.
const PersistentClass<SpanSymbolBase, IndependentTag> SpanSymbolBase::kClass{
    "SpanSymbolBase",
    Version{2},
    {
        field("m_actualSymbolId", &SpanSymbolBase::m_actualSymbolId),
        field("m_instanceId", &SpanSymbolBase::m_instanceId),
    }};

namespace {

/// The data of a span symbol's hidden instance: the tag, and the host whose deletion takes the instance along.
class SpanSymbolBaseUserData : public FamInstUserData {
public:
    static const PersistentClass<SpanSymbolBaseUserData, FamInstUserData> kClass;

    SpanSymbolBaseUserData() = default;
    // hostId is taken once, when the instance is made. It is the tag's local host id, which need
    // not name an element.
    SpanSymbolBaseUserData(ElementId symbolId, ElementId hostId) : m_spanSymId(symbolId), m_hostId(hostId) {}

    // The tag in turn names the instance as essential in SpanSymbolBase::addDeletionParents, so
    // tag and instance go together whichever of them is deleted first.
    void addDeletionParents(DeletionParents& parents) const override {
        parents.addEssential(m_spanSymId);
        parents.addEssential(m_hostId);
    }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;

private:
    // Null when the tag cannot be found under the stored id, so callers check before listing
    // parameters.
    const SpanSymbolBase* getSymbol() const { return getDocument().get<SpanSymbolBase>(m_spanSymId); }

    ElementId m_spanSymId;
    ElementId m_hostId;
};

const PersistentClass<SpanSymbolBaseUserData, FamInstUserData> SpanSymbolBaseUserData::kClass{
    "SpanSymbolBaseUserData",
    Version{1},
    {
        field("m_spanSymId", &SpanSymbolBaseUserData::m_spanSymId),
        field("m_hostId", &SpanSymbolBaseUserData::m_hostId),
    }};

/// m_actualSymbolId follows the computed symbol of the hidden instance.
class FamilySymbolRegenStep final : public ComputedSymbolStep<SpanSymbolBase> {
    using ComputedSymbolStep::ComputedSymbolStep;
};

/// Runs the derived class's fit.
class FitInHostRegenStep : public RegenStep {
public:
    explicit FitInHostRegenStep(ElementId symbolId) : RegenStep(AtomKind::spanSymbolFit, symbolId) {}

    // Runs in two modes. With `parents` it only collects the atoms that the fit depends on;
    // without, it performs the fit. An atom that the fit reads but that is not listed here would
    // not cause a new fit when it changes.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            if (const auto* symbol = doc.get<SpanSymbolBase>(getElementId())) {
                // Host parameters count as parents only for a host in this document. They are
                // looked up under the tag's own parameter ids, so a change to the host's value of
                // the same parameter triggers the fit.
                if (const Element* host = symbol->getFirstTaggedElementIfLocal()) {
                    Arr<ElementId> ids;
                    symbol->listInstParams(ids);
                    for (const ElementId id : ids) {
                        parents->push_back(Atom::parameter(host->getId(), id));
                    }
                }
                // The fit method is non-const because it also does the fitting. With `parents`
                // given it must only append atoms, which is what makes the const_cast acceptable
                // here.
                const_cast<SpanSymbolBase*>(symbol)->fitInHostOrGetParents(nullptr, parents);
            }
            parents->emplace_back(AtomKind::tagPosition, getElementId());
            parents->emplace_back(AtomKind::tagOrientation, getElementId());
            // A tag without an owner view has no scale to depend on; otherwise a change of view
            // scale leads to a new fit.
            if (const auto* symbol = doc.get<SpanSymbolBase>(getElementId());
                symbol && symbol->getOwnerDBViewId().isValid()) {
                parents->push_back(Atom::parameter(symbol->getOwnerDBViewId(), ParamId::viewScale));
            }
            return Err::Ok;
        }
        auto* symbol = doc.get<SpanSymbolBase>(getElementId());
        if (!symbol) {
            setStepDidNothing();
            return Err::Ok;
        }
        // Starts as true because the derived class only ever clears it. A fit that leaves it alone
        // is reported as having done nothing, and its error code is still returned.
        bool unchanged = true;
        const Err err = symbol->fitInHostOrGetParents(&unchanged, nullptr);
        if (unchanged) {
            setStepDidNothing();
        }
        return err;
    }
};

/// Copies one instance parameter from the tag to the hidden instance, after the fit.
class CopyParamStep : public RegenStep {
public:
    // The step's atom belongs to the hidden instance, so getElementId() below is the instance and
    // m_spanSymId is the tag. isInteger selects the comparison, the warning text and how a failed
    // write is reported.
    CopyParamStep(ElementId instanceId, ElementId symbolId, ElementId paramId, bool isInteger)
        : RegenStep(Atom(AtomKind::instanceParameter, instanceId, paramId)),
          m_spanSymId(symbolId),
          m_paramId(paramId),
          m_isInteger(isInteger) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            // A preview tag declares no parent, so its copies are not tied to the fit. Once
            // setNonTransient has run, the copy follows the fit and carries the values that the
            // fit leaves on the tag.
            if (const auto* symbol = doc.get<SpanSymbolBase>(m_spanSymId); symbol && !symbol->isTransient()) {
                parents->emplace_back(AtomKind::spanSymbolFit, m_spanSymId);
            }
            return Err::Ok;
        }
        const auto* symbol = doc.get<SpanSymbolBase>(m_spanSymId);
        if (!symbol) {
            setStepDidNothing();
            return Err::Ok;
        }
        auto* instance = doc.get<FamilyInstance>(getElementId());
        if (!instance) {
            dbgWarn(m_isInteger ? "Missing instance in CopyIntegerParamStep"
                                : "Missing instance in CopyDoubleParamStep");
            return Err::Ok;
        }
        // The value in force is the instance's own or, failing that, the one on its primary family
        // symbol. If the instance has none, the symbol says 5 and the tag also says 5, nothing is
        // written.
        ParameterValue current = instance->getParameterValue(m_paramId);
        if (!current.hasValue()) {
            current = instance->getPrimaryFamilySymbol().getParameterValue(m_paramId);
        }
        const ParameterValue wanted = symbol->getParameterValue(m_paramId);
        // Without a value of the tag's there is nothing to carry.
        if (!wanted.hasValue() || (current.hasValue() && isEqual(current, wanted))) {
            setStepDidNothing();
            return Err::Ok;
        }
        // A refused integer fails the step, while a refused double is only warned about and the
        // step still returns Ok.
        if (failed(instance->setParameterValue(m_paramId, wanted))) {
            dbgWarn(m_isInteger ? "Can't set" : "Cant set parameter in CopyDoubleParamStep");
            return m_isInteger ? Err::Failed : Err::Ok;
        }
        return Err::Ok;
    }

private:
    // Doubles are compared with a tolerance, so rounding noise does not count as a change and
    // cause another write. Both arguments must hold a value, which the caller checks first.
    bool isEqual(const ParameterValue& a, const ParameterValue& b) const {
        return m_isInteger ? a == b : scalarAlmostEqual(a.asDouble(), b.asDouble());
    }

    ElementId m_spanSymId;
    ElementId m_paramId;
    bool m_isInteger;
};

// Called on the instance's data, so getElementId() is the instance. One step per parameter lets a
// change to one value leave the steps of the others with nothing to do. Without the tag there is
// nothing to copy from, hence no steps.
void SpanSymbolBaseUserData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const SpanSymbolBase* symbol = getSymbol();
    if (!symbol) {
        return;
    }
    Arr<ElementId> doubles;
    symbol->listDoubleInstParams(doubles);
    for (const ElementId id : doubles) {
        steps.push_back(std::make_unique<CopyParamStep>(getElementId(), m_spanSymId, id, false));
    }
    Arr<ElementId> integers;
    symbol->listIntegerInstParams(integers);
    for (const ElementId id : integers) {
        steps.push_back(std::make_unique<CopyParamStep>(getElementId(), m_spanSymId, id, true));
    }
}

// These must be the same atoms that the CopyParamStep objects above compute. listInstParams joins
// the two lists used there, so a parameter added to either list shows up in both places.
void SpanSymbolBaseUserData::getAllAtoms(Arr<Atom>& atoms) const {
    if (const SpanSymbolBase* symbol = getSymbol()) {
        Arr<ElementId> ids;
        symbol->listInstParams(ids);
        for (const ElementId id : ids) {
            atoms.emplace_back(AtomKind::instanceParameter, getElementId(), id);
        }
    }
}

}  // namespace

// Making one

SpanSymbolBase::SpanSymbolBase(ADocument& doc, ElementId viewId, const HostOrLinkElementId& host, const XYZ& head,
                               ElementId symbolId)
    : IndependentTag(doc, viewId, TaggedRef(host), head, symbolId) {
    // A missing host is only warned about, and construction goes on.
    if (!host.isValid()) {
        dbgWarn("SpanSymbol cannot be constructed as a hostless/orphaned tag.");
    }
}

// Declared pure in the header to keep the class abstract, but derived destructors still call it,
// so it needs this definition.
SpanSymbolBase::~SpanSymbolBase() = default;

// The order matters: parameters first, because the fit and the copy steps work on them, then the
// instance, then its id, then the fit. The tag must already be in the document, since its id is
// handed to the instance's data.
void SpanSymbolBase::finishNonDefaultConstructor(ADocument& doc) {
    const Element* type = doc.getElement(getTypeId());
    Arr<ElementId> doubles;
    listDoubleInstParams(doubles);
    for (const ElementId id : doubles) {
        double value = getDefaultDoubleInstParamValue(id);
        // The starting value comes from the first source that has one: the type's own value, then
        // the family symbol's value if the type reports an instance parameter, then the derived
        // class's default. With a default of 1.0, a type that answers 3.5 gives 3.5; one that
        // reports an instance parameter whose symbol holds 2.0 gives 2.0; a missing type gives
        // 1.0.
        const ParameterValue onType = type ? type->getParameterValue(id) : ParameterValue();
        if (onType.isDouble()) {
            value = onType.asDouble();
        } else if (const auto* symbol = dynamic_cast<const FamilySymbol*>(type);
                   symbol && onType.getErr() == Err::InstanceParameter && symbol->getParams().getParam(id).isDouble()) {
            value = symbol->getParams().getParam(id).asDouble();
        }
        addParam(id, value);
    }
    Arr<ElementId> integers;
    listIntegerInstParams(integers);
    for (const ElementId id : integers) {
        const ParameterValue onType = type ? type->getParameterValue(id) : ParameterValue();
        // Integers skip the family symbol lookup: unless the type itself answers with an integer,
        // the derived default is used.
        addParam(id, onType.isInteger() ? onType.asInteger() : getDefaultIntegerInstParamValue(id));
    }

    FamilyInstance* instance = DummyInstance::createDummyInstance(
        doc, *this, getTypeId(), getHeadPos(),
        std::make_unique<SpanSymbolBaseUserData>(getId(), getFirstTaggedLocalElementId()));
    // Without an instance the tag keeps its parameters but is neither fitted nor marked for
    // regeneration here.
    if (!instance) {
        return;
    }
    // Must precede the fit, because getDummyInstance() finds the instance through this id.
    setDummyInstanceId(instance->getId());
    // Both pointers null means a real fit whose outcome nobody asks about, so derived classes must
    // accept a null `unchanged`.
    fitInHostOrGetParents(nullptr, nullptr);
    // tagPosition is a parent of both the fit and the placement atom, so touching it brings both
    // up to date in the next regeneration.
    markAtomTouched(AtomKind::tagPosition);
    if (const ElementId hostId = getFirstTaggedLocalElementId(); hostId.isElement()) {
        doc.require(hostId).markAtomTouched(AtomKind::element);
    }
}

void SpanSymbolBase::setNonTransient(ADocument& /*doc*/) {
    // Permanence comes first so that the copy steps already name the fit as their parent when the
    // touched fit atom is processed.
    makePermanent();
    markAtomTouched(AtomKind::spanSymbolFit);
}

void SpanSymbolBase::setActualSymbolId(ElementId symbolId) {
    setField(*this, m_actualSymbolId, symbolId);
}

void SpanSymbolBase::setDummyInstanceId(ElementId instanceId) {
    setField(*this, m_instanceId, instanceId);
}

const FamilyInstance* SpanSymbolBase::getDummyInstance() const {
    return getDocument().get<FamilyInstance>(m_instanceId);
}

FamilyInstance* SpanSymbolBase::getDummyInstance() {
    return getDocument().get<FamilyInstance>(m_instanceId);
}

void SpanSymbolBase::listInstParams(Arr<ElementId>& ids) const {
    listIntegerInstParams(ids);
    listDoubleInstParams(ids);
}

// Regeneration

void SpanSymbolBase::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::spanSymbolType, getId());
    atoms.emplace_back(AtomKind::spanSymbolFit, getId());
    atoms.emplace_back(AtomKind::spanSymbolPlacement, getId());
    Arr<ElementId> ids;
    listInstParams(ids);
    for (const ElementId id : ids) {
        // These are the tag's own parameters; the instance's copies are separate instanceParameter
        // atoms reported by SpanSymbolBaseUserData.
        atoms.push_back(Atom::parameter(getId(), id));
    }
    IndependentTag::getAllAtoms(atoms);
}

void SpanSymbolBase::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // The placement atom computes nothing. It gathers the tag position and whatever the derived
    // class adds, so that dependents can name one atom instead of that whole list.
    Arr<Atom> placementParents{{AtomKind::tagPosition, getId()}};
    addRegenParents(placementParents, getOwnerDBView(*this));
    steps.push_back(std::make_unique<DoNothingStep>(Atom(AtomKind::spanSymbolPlacement, getId()), placementParents));
    steps.push_back(std::make_unique<FamilySymbolRegenStep>(getId()));
    steps.push_back(std::make_unique<FitInHostRegenStep>(getId()));
    IndependentTag::getDetermRegenSteps(steps);
}

// Parameters and references

void SpanSymbolBase::listParams(Arr<ElementId>& ids) const {
    IndependentTag::listParams(ids);
    Arr<ElementId> own;
    listInstParams(own);
    // The instance parameters are hidden from the listing but remain on the tag, where
    // CopyParamStep reads them. The leader entries go too, as this tag allows no leader.
    std::erase_if(ids, [&own](ElementId id) {
        return id == ParamId::tagHasLeader || id == ParamId::tagOrientation || id == ParamId::tagLeaderType ||
               std::ranges::find(own, id) != own.end();
    });
}

void SpanSymbolBase::addReferences(GGroup& group, const DBView& /*view*/) const {
    // The lines are those of the view that owns the tag, whichever view asks.
    for (const int which : {kSpanLine, kCrossLine}) {
        if (Owner<GLine> line = getReferenceLine(which, getOwnerDBView(*this))) {
            group.attachSubNode(std::move(line));
        }
    }
}

Owner<GCurve> SpanSymbolBase::getEffectiveSegInPlane(const GeomRef& ref, const Plane* plane, ElementId viewId,
                                                     Arr<Atom>* atoms) const {
    // A reference whose point is 0 or 1 gets null even if its tag names one of the two lines.
    if (ref.getPoint() == 0 || ref.getPoint() == 1 || (ref.getTag() != kSpanLine && ref.getTag() != kCrossLine)) {
        return nullptr;
    }
    const DBView* view = getDocument().get<DBView>(viewId);
    // A view the tag does not belong to is reported and then replaced by the owner view. An id
    // that yields no view falls back the same way, without a warning.
    if (view && !isElementViewSpecificToDBView(viewId)) {
        dbgWarn("Caller supplied a DBView to which this element is not view-specific.");
        view = nullptr;
    }
    if (!view) {
        view = getOwnerDBView(*this);
    }
    Owner<GCurve> line = getReferenceLine(ref.getTag(), view);
    if (line && plane) {
        line = plane->projectCurve(*line);
    }
    // Checked again because the projection may have left no line. Atoms are added only along with
    // a curve, so a null result brings no dependencies.
    if (line && atoms) {
        atoms->emplace_back(AtomKind::tagPosition, getId());
        atoms->emplace_back(AtomKind::element, getId());
    }
    return line;
}

// Editing

Err SpanSymbolBase::move(const XYZ& delta, Arr<Atom>* atoms) {
    // With `atoms` nothing moves: the call only lists what the move depends on, including a local
    // host.
    if (!atoms) {
        transformTag(Trf::translation(delta), false);
        return Err::Ok;
    }
    atoms->emplace_back(AtomKind::tagOrientation, getId());
    atoms->emplace_back(AtomKind::tagPosition, getId());
    if (const ElementId hostId = getFirstTaggedLocalElementId(); hostId.isElement()) {
        atoms->push_back(Atom::element(hostId));
    }
    return Err::Ok;
}

Err SpanSymbolBase::movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    // Dragging is special only when the innermost tag is 2 or 3 and the pick is not the whole
    // element; other picks get the ordinary tag behaviour.
    const int innermost = pick.last().getTagFromEnd();
    if (pick.isWholeElement() || (innermost != kSpanLine && innermost != kCrossLine)) {
        return IndependentTag::movePick(delta, pick, atoms);
    }
    // A reference line drags the whole tag.
    if (atoms) {
        atoms->emplace_back(AtomKind::tagPosition, getId());
        return Err::Ok;
    }
    return move(delta);
}

Err SpanSymbolBase::transform(const Trf& trf, Arr<Atom>* atoms) {
    // Translations and rotations return Ok without adding atoms. A mirror acts only if the head's
    // offset is kept in the host's frame.
    if (getTagRelOffsetCondition() != TagRelOffsetCondition::HostFrame || !trf.hasReflection()) {
        return Err::Ok;
    }
    if (atoms) {
        atoms->emplace_back(AtomKind::tagPosition, getId());
        atoms->push_back(Atom::element(getId()));
    } else {
        flipRelPosForMirror();
        // The flip changes where the head sits, and touching the position makes the fit and
        // placement follow.
        markAtomTouched(AtomKind::tagPosition);
    }
    return Err::Ok;
}

Err SpanSymbolBase::changeTypeIdImpl(ElementId typeId) {
    // The instance changes type before the tag does, and the fit is touched because it may come
    // out differently for the new type. m_actualSymbolId is not set here; FamilySymbolRegenStep
    // brings it up to date. A missing instance does not stop the tag's own change.
    if (FamilyInstance* instance = getDummyInstance()) {
        instance->changeTypeIdInternal(typeId);
        markAtomTouched(AtomKind::spanSymbolFit);
    } else {
        dbgWarn("Missing Instance");
    }
    return IndependentTag::changeTypeIdImpl(typeId);
}

void SpanSymbolBase::addDeletionParents(DeletionParents& parents) const {
    // The displayed symbol is merely watched, because updateForDeletion can replace it; the tag
    // does not outlive its instance.
    parents.addWatched(m_actualSymbolId);
    parents.addEssential(m_instanceId);
    IndependentTag::addDeletionParents(parents);
}

void SpanSymbolBase::updateForDeletion(UpdateForDeletionArgs& args) {
    // getSymbolIdForDisplay() returns this id, so it must not go on naming a deleted symbol. The
    // tag's type stands in until regeneration finds the computed symbol again.
    if (args.isDeleted(m_actualSymbolId)) {
        setField(*this, m_actualSymbolId, getTypeId());
    }
    IndependentTag::updateForDeletion(args);
}

}  // namespace trabeon
