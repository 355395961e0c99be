// The elements that a member's end references: its two supports and the members joined there, a handful at most.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/InlineArr.h"

namespace brelm {

/// Kept in itself up to the most that a frame's ends have, so that asking for the ends of many members in turn takes
/// nothing of the heap.
using EndReferences = InlineArr<ElementId, 8>;

}  // namespace brelm
