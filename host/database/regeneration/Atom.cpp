/*
 * Writes an atom as text: the curve of element 345, having no index, gives "(12, 345, -1)", and a
 * wildcard shows "any" for its element.
 */
#include "database/regeneration/Atom.h"

#include <ostream>

namespace brelm {

AString toString(const Atom& atom) {
    const AString element = atom.isWildcard() ? "any" : std::to_string(atom.getElementId().value());
    return "(" + std::to_string(static_cast<int>(atom.getKind())) + ", " + element + ", " +
           std::to_string(atom.getOtherElementId().value()) + ")";
}

std::ostream& operator<<(std::ostream& out, const Atom& atom) {
    return out << toString(atom);
}

}  // namespace brelm
