/*
 * Registers an observer with the document's regenerator for exactly its own lifetime, and lets a
 * trace collect the atoms of executed steps.
 */
#include "database/regeneration/RegenObserver.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/regeneration/Regenerator.h"

namespace brelm {

RegenObserver::RegenObserver(const ADocument& doc) : m_doc(doc) {
    m_doc.getRegenerator().addObserver(*this);
}

RegenObserver::~RegenObserver() {
    m_doc.getRegenerator().removeObserver(*this);
}

int StepTrace::countRuns(const Atom& atom) const {
    return static_cast<int>(std::ranges::count(m_atoms, atom));
}

// Compares element ids only, so a step of whatever kind or index counts.
bool StepTrace::ranStepOf(ElementId id) const {
    return std::ranges::find(m_atoms, id, &Atom::getElementId) != m_atoms.end();
}

void StepTrace::clear() {
    m_atoms.clear();
    m_passCount = 0;
}

void StepTrace::onStepExecuted(const RegenStep& step, bool /*changed*/) {
    m_atoms.push_back(step.getAtom());
}

}  // namespace brelm
