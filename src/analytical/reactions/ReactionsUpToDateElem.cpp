/*
 * Keeps one flag, held by a single element of a project document, that tells whether the analysis
 * reactions still fit the structure. A changed element, or a request atom touched on the flag's
 * element, goes through a `propagateThisStep`, which adds a regeneration step bound to that
 * element. When the step runs, `judgeReactions` asks StructuralElemSetTracking whether reactions
 * remain, sets the flag and brings the warning into line with it. The structure step can only
 * lower the flag and the reactions step can only raise it, so the order of the two never revives
 * reactions that still exist.
 */
#include "analytical/reactions/ReactionsUpToDateElem.h"

#include "analytical/reactions/StructuralElemSetTracking.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/failures/PostedWarning.h"
#include "database/regeneration/RegenStepRepository.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "shared/UniqueTracker.h"

namespace trabeon {

const PersistentClass<ReactionsUpToDateElem, Element> ReactionsUpToDateElem::kClass{
    "ReactionsUpToDateElem", Version{1}, {field("m_upToDate", &ReactionsUpToDateElem::m_upToDate)}};

namespace {

constexpr const char* kReactionsName = "String_Structural_ReactionsUpToDateElem";
const ResourceTable kReactionsTexts{{kReactionsName, "Reactions Up To Date"}};
const UniqueTrackerHelper kReactionsHelper{ReactionsUpToDateElem::kClass, UniqueKey::reactionsUpToDate, kReactionsName,
                                           initReactionsAreUpToDateElement};

const ReactionsUpToDateElem* findReactionsElement(const ADocument& doc) {
    const ElementId id = getReactionsAreUpToDateElementId(doc);
    // A missing element is worth a warning only once loading is over. The lookup below runs with
    // an invalid id as well, so callers have to test the result for null.
    if (!id.isValid() && !doc.isLoading()) {
        dbgWarn("Can not get ReactionsUpToDateElem element.");
    }
    return doc.get<ReactionsUpToDateElem>(id);
}

/// Every atom of every member that may change offers the step: it is made only for the first.
template <class Step>
bool addReactionsStep(const ADocument& doc, RegenStepRepository& repository) {
    // The atom carries the id of the reactions element and not that of the changed one. If 200
    // beams change in one pass, they all offer the same atom, and one step results. Without a
    // reactions element the answer is false.
    const ElementId id = getReactionsAreUpToDateElementId(doc);
    return id.isValid() &&
           repository.addStep(Atom{Step::kKind, id}, [id]() -> Owner<RegenStep> { return std::make_unique<Step>(id); });
}

/// Each of the two steps moves the flag one way only: away from `from`.
Err judgeReactions(ADocument& doc, ElementId id, bool from) {
    // The element can be gone by the time the step runs. There is then nothing to judge, and that
    // counts as success.
    auto* element = doc.get<ReactionsUpToDateElem>(id);
    if (!element) {
        return Err::Ok;
    }
    // With `from` true and the flag true, one remaining reaction turns the flag false. With `from`
    // true and the flag already false nothing is judged, so a further change of the structure
    // cannot turn it back. With `from` false, the flag turns true only if the tracking finds no
    // reaction.
    if (element->getUpToDate() == from) {
        const auto* tracking = doc.getAppInfo<StructuralElemSetTracking>();
        requireInvariant(tracking != nullptr);
        element->setUpToDate(!tracking->hasReactions());
    }
    // Stands outside the test above, so that the warning follows the flag even when this run did
    // not change it.
    BasicWarning{id, WarningType::reactionsOutOfDate}.updateWarning(doc, !element->getUpToDate());
    return Err::Ok;
}

// `reactionsElement` has to pass here: a request atom reaches the structure step with the
// reactions element itself as the changed element. Reactions have their own step, and plain floors
// and walls do not bear on the analysis.
bool affectsReactions(StructuralRelevance relevance) {
    using enum StructuralRelevance;
    return relevance != none && relevance != reaction && relevance != plainFloor && relevance != plainWall;
}

}  // namespace

void initReactionsAreUpToDateElement(ADocument& doc) {
    // The second test makes repeated calls harmless: a document that has its element gets no
    // other.
    if (!doc.isFamilyOwned() && !getReactionsAreUpToDateElementId(doc).isValid()) {
        doc.addElement(std::make_unique<ReactionsUpToDateElem>());
    }
}

ElementId getReactionsAreUpToDateElementId(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElementId(doc, UniqueKey::reactionsUpToDate);
}

bool getReactionsAreUpToDate(const ADocument& doc) {
    const ReactionsUpToDateElem* element = findReactionsElement(doc);
    // The lookup keeps quiet during loading, but this warning does not. Callers get false in both
    // cases, the same answer as for reactions that are out of date.
    if (!element) {
        dbgWarn("Unexpected pReactionsUpToDateElem == NULL");
    }
    return element && element->getUpToDate();
}

void ReactionsUpToDateElem::setUpToDate(bool upToDate) {
    setField(*this, m_upToDate, upToDate);
}

AString ReactionsUpToDateElem::getName() const {
    return kReactionsHelper.getDisplayName();
}

void ReactionsUpToDateElem::getAllAtoms(Arr<Atom>& atoms) const {
    // The first two kinds are those that the steps are keyed on. The two request kinds are touched
    // by StructuralElemSetTracking after a deletion, when the deleted element can no longer
    // propagate a step itself.
    for (const AtomKind kind : {AtomKind::significantParameters, AtomKind::reactions,
                                AtomKind::significantParametersRequest, AtomKind::reactionsRequest}) {
        atoms.emplace_back(kind, getId());
    }
    Element::getAllAtoms(atoms);
}

bool ReactionsUpToDateElem::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    if (atom.getElementId() != getId()) {
        return false;
    }
    // Turns a request into its step. The other atoms of this element, those of the steps among
    // them, start nothing.
    switch (atom.getKind()) {
        case AtomKind::significantParametersRequest:
            return SignificantStructuralParamsRegenStep::propagateThisStep(*this, repository);
        case AtomKind::reactionsRequest: return ReactionsRegenStep::propagateThisStep(*this, repository);
        default: return false;
    }
}

bool SignificantStructuralParamsRegenStep::propagateThisStep(const Element& element, RegenStepRepository& repository,
                                                             bool forced) {
    // `forced` skips the test of relevance and no more: a document without the reactions element
    // still gets no step.
    return (forced || affectsReactions(getStructuralRelevance(&element))) &&
           addReactionsStep<SignificantStructuralParamsRegenStep>(element.getDocument(), repository);
}

void SignificantStructuralParamsRegenStep::getNonDetermPropChildren(const ADocument& doc, IdSet& children) {
    // Names the element whose flag and warning the step may change, though it is not the element
    // that was touched.
    if (const ElementId id = getReactionsAreUpToDateElementId(doc); id.isValid()) {
        children.insert(id);
    }
}

Err SignificantStructuralParamsRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    // With `parents` given, the call asks for dependencies instead of work. None are listed, and
    // the flag must stay as it is.
    if (parents) {
        return Err::Ok;
    }
    return judgeReactions(doc, getElementId(), true);
}

bool ReactionsRegenStep::propagateThisStep(const Element& element, RegenStepRepository& repository) {
    const StructuralRelevance relevance = getStructuralRelevance(&element);
    // Other loads do not pass, as they belong to the structure step. The reactions element passes
    // for the sake of `reactionsRequest`.
    return (relevance == StructuralRelevance::reaction || relevance == StructuralRelevance::reactionsElement) &&
           addReactionsStep<ReactionsRegenStep>(element.getDocument(), repository);
}

Err ReactionsRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        return Err::Ok;
    }
    return judgeReactions(doc, getElementId(), false);
}

}  // namespace trabeon
