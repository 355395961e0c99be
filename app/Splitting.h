// Splitting a beam, a brace or a vertical column into two members, with all that hangs on it given to the part where it
// lies, and a truss into two trusses. Points are feet.
#pragma once

#include "app/Project.h"

namespace trabeon {

/// Splits the member at the point nearest to the given one on its location line, or of a column at the point's height.
/// The member keeps its start or base; answers the new member, which runs on from the cut. Throws ArgumentException for
/// a point at an end or beyond the member, and for an element that cannot be split, and InvalidOperationException when
/// the member refuses the split or its pieces cannot be regenerated. A truss is split where the point lies along its
/// base line, unless it has a profile of its own; the part beyond the cut has members of its own.
ElementId splitMember(Project& project, ElementId memberId, const XYZ& point);
/// Splits at each point in turn, as one command, and answers the new members in the same order.
Arr<ElementId> splitMember(Project& project, ElementId memberId, const Arr<XYZ>& points);

}  // namespace trabeon
