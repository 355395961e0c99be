#include "database/regeneration/RegenStep.h"

#include "database/ADocument.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"

namespace brelm {

void RegenStep::listParents(const ADocument& doc, Arr<Atom>& parents) const {
    // Asked for its parents, a step changes neither itself nor the document.
    (void)const_cast<RegenStep&>(*this).executeOrGetParents(const_cast<ADocument&>(doc), &parents);
}

const Arr<Atom>& RegenStep::getNonConstantRegeneratingAtoms(const ADocument& doc) {
    static const Arr<Atom> kNone;
    RegenStepRepository* pass = doc.getRegenStepRepository();
    return pass ? pass->getChangedAtoms() : kNone;
}

bool RegenStep::hasChanged(const ADocument& doc, const Atom& atom) {
    const RegenStepRepository* pass = doc.getRegenStepRepository();
    return pass && pass->hasChanged(atom);
}

bool RegenStepRepository::addSteps(RegenSteps steps) {
    bool anyTaken = false;
    for (Owner<RegenStep>& step : steps) {
        anyTaken |= addStep(std::move(step));
    }
    return anyTaken;
}

}  // namespace brelm
