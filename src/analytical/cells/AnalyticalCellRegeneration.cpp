// The atoms of an analytical cell, and the autofix steps that their change starts.
#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AutofixSteps.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/geometry/MemberCurves.h"
#include "database/ADocument.h"
#include "database/regeneration/RegenStepRepository.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/positioning/GeomPositioningCell.h"

namespace trabeon {
namespace {

// A batch of one step; the result of addSteps tells propagateStep whether anything was added.
bool addAutofixStep(RegenStepRepository& repository, const Atom& atom) {
    RegenSteps steps;
    steps.push_back(makeAutofixRegenStep(atom));
    return repository.addSteps(std::move(steps));
}

}  // namespace

void AnalyticalCell::getAllAtoms(Arr<Atom>& atoms) const {
    addCellAtoms(getElementId(), atoms);
}

// Two atom kinds for each of the two passes give four atoms. The chain items add Membership and
// Record without a chain reference and all five with one, so a cell has six atoms or nine.
void AnalyticalCell::addCellAtoms(ElementId id, Arr<Atom>& atoms) const {
    for (const AtomKind kind : {AtomKind::autofix, AtomKind::autofixRequest}) {
        atoms.insert(atoms.end(), {{kind, id, autofixIndex(true)}, {kind, id, autofixIndex(false)}});
    }
    using enum AnalyticalChainRef::Item;
    for (const auto item : {Membership, Record, Tag, Leader, Members}) {
        if (getChainRef() || item == Membership || item == Record) {
            atoms.push_back(AnalyticalChainRef::getAnalyticalChainRefAtom(id, item));
        }
    }
}

// Parameters are matched by id and other atoms by full equality. A getter that returns an error
// counts as no match, not as a failure.
bool AnalyticalCell::startsAutofix(const Atom& atom, bool xy) const {
    IdSet paramIds;
    if ((xy ? getAutofixXYProperties(paramIds) : getAutofixZProperties(paramIds)) == Err::Ok &&
        paramIds.contains(atom.getOtherElementId())) {
        return true;
    }
    Arr<Atom> atoms;
    return (xy ? getAutofixXYAtoms(atoms) : getAutofixZAtoms(atoms)) == Err::Ok && std::ranges::count(atoms, atom) > 0;
}

bool AnalyticalCell::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    // A request becomes the autofix step of the same index. A request with negative data falls
    // through to the loop, which takes parameters alone, and so adds nothing.
    if (atom.getKind() == AtomKind::autofixRequest && atom.getOtherData() >= 0) {
        return addAutofixStep(repository, {AtomKind::autofix, getElementId(), atom.getOtherData()});
    }
    bool added = false;
    // Both passes are tried, because one parameter may start either or both of them.
    for (const bool xy : {true, false}) {
        if (atom.getKind() == AtomKind::parameter && startsAutofix(atom, xy)) {
            added |= addAutofixStep(repository, {AtomKind::autofix, getElementId(), autofixIndex(xy)});
        }
    }
    return added;
}

// Touching the atom does not run the autofix; propagateStep later turns the request into a step.
void AnalyticalCell::requestAutofix(bool xy) const {
    markAtomTouched(AtomKind::autofixRequest, autofixIndex(xy));
}

void AnalyticalCell::markBaseAnalyticalGStep() const {
    if (!getElement() || !getElement()->isInDocument()) {
        return;
    }
    // A negative id means there is no analytical geometry step to mark, so the element as a whole
    // is marked instead.
    const int stepId = AnalyticalUtil::getAnalyticalGStepId(getDocument(), getElementId());
    markAtomTouched(stepId < 0 ? AtomKind::element : AtomKind::geomStep, stepId);
}

void AnalyticalCell::getAllAnalyticalGeomStepAtoms(ElementId id, Arr<Atom>& atoms) {
    atoms.emplace_back(AtomKind::analyticalGeometry, id);
}

// The id must lead to an analytical model whose member is a family instance with justification
// enabled. The atoms are then keyed by the instance's id, not by the model's.
void AnalyticalCell::getGeomJustificationGeomStepAtoms(ElementId id, Arr<Atom>& atoms) const {
    const auto* model = getDocument().get<AnalyticalModel>(id);
    const auto* instance = classCast<const FamilyInstance*>(model ? model->getMember() : nullptr);
    if (!instance || !GeomPosUtil::isGeomJustificationEnabledForElement(*instance)) {
        return;
    }
    const CurveDriver* driver = instance->getCurveDriver();
    // When both curves are equal, justification and extension do not move the member, so there is
    // nothing to depend on.
    if (driver && GeomPosUtil::getInsertionCurve(*driver) != driver->getGeomCurve()) {
        ComputeInsertionCurveRegenStep::getJustificationParamsAtoms(instance->getId(), atoms);
        ComputeInsertionCurveRegenStep::getExtensionParamsAtoms(instance->getId(), atoms);
    }
}

// The base version knows the chain leader alone; the column cell adds its own leaders before it
// calls this.
void AnalyticalCell::getAutodetectParents(Arr<Atom>& parents) const {
    if (getChainRef() && getChainRef()->getChainLeaderId().isElement()) {
        getAllAnalyticalGeomStepAtoms(getChainRef()->getChainLeaderId(), parents);
    }
}

}  // namespace trabeon
