/*
 * Passes exemptions from touch verification to the document's regenerator, and reads touched atoms
 * back from its request log.
 */
#include "database/regeneration/SuspendAtomVerification.h"

#include "database/ADocument.h"
#include "database/regeneration/Regenerator.h"

namespace brelm {

void SuspendAtomVerification::untilNextRegeneration(const ADocument& doc, const Set<Atom>& atoms) {
    for (const Atom& atom : atoms) {
        doc.getRegenerator().suspendVerification(atom);
    }
}

void SuspendAtomVerification::untilNextRegeneration(const ADocument& doc, ElementId id) {
    doc.getRegenerator().suspendVerification({AtomKind::none, id});
}

// Holds a place in the log, not a copy, so it is good only until the transaction ends, as
// checkpoints are.
CollectedAtoms::CollectedAtoms(const ADocument& doc)
    : m_doc(doc), m_start(doc.getRegenerator().checkpoint().requests) {}

// Computed anew at each call, so later touches show up too.
Set<Atom> CollectedAtoms::markedAtoms() const {
    return m_doc.getRegenerator().getAtomsTouchedSince(m_start);
}

}  // namespace brelm
