// Reverses a beam or brace, so that its start becomes its end. Everything that tells one end from the other goes
// along: the flags and miters of the ends, their references, connection types and justification, and what depends on
// them, such as the miter of the partner, tags and braces.
#pragma once

#include "foundation/Err.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
}

namespace trabeon {

/// A beam or brace along a line, arc or ellipse, not of concrete.
bool canFlipStructFramingEnds(const Element& element);
/// Does nothing to a member that cannot be flipped; it never fails.
Err flipStructFramingEnds(Element& element);

}  // namespace trabeon
