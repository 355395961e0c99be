#include "database/regeneration/RegenStep.h"

#include "database/ADocument.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"

namespace brelm {

const Arr<Atom>& RegenStep::getNonConstantRegeneratingAtoms(const ADocument& doc) {
    static const Arr<Atom> kNone;
    RegenStepRepository* pass = doc.getRegenStepRepository();
    return pass ? pass->getChangedAtoms() : kNone;
}

bool RegenStep::hasChanged(const ADocument& doc, const Atom& atom) {
    const RegenStepRepository* pass = doc.getRegenStepRepository();
    return pass && pass->hasChanged(atom);
}

void DoNothingStep::getParents(const ADocument& /*doc*/, Arr<Atom>& parents) const {
    parents.insert(parents.end(), m_parents.begin(), m_parents.end());
}

bool RegenStepRepository::addSteps(RegenSteps steps) {
    bool anyTaken = false;
    for (Owner<RegenStep>& step : steps) {
        anyTaken |= addStep(std::move(step));
    }
    return anyTaken;
}

}  // namespace brelm
