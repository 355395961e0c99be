// Announces touches that would otherwise be reported as unexpected (`RegenObserver::onUnexpectedTouch`).
#pragma once

#include "database/regeneration/Atom.h"

namespace brelm {

class ADocument;

namespace SuspendAtomVerification {

void untilNextRegeneration(const ADocument& doc, const Set<Atom>& atoms);
/// For all atoms of the element.
void untilNextRegeneration(const ADocument& doc, ElementId id);

}  // namespace SuspendAtomVerification

/// Gathers the atoms that are touched outside a pass from its making on.
class CollectedAtoms {
public:
    explicit CollectedAtoms(const ADocument& doc);
    Set<Atom> markedAtoms() const;

private:
    const ADocument& m_doc;
    std::size_t m_start;
};

}  // namespace brelm
