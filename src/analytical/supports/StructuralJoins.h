// The structural joins of a member: what it is framed into, and what is framed into it. An element may be a member or
// its model; the ids that come back are always those of physical elements.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// What the member itself refers to: its joins, its attachments, and the walls and beams that its sketch was picked
/// from.
IdSet analyticalGetStructuralJoinsFromParent(const Element& element);

/// The members that refer to this one in that way and that `childOkForJoin` admits. With a valid `childId` only that
/// member is looked at.
IdSet analyticalGetStructuralJoinsToParent(const Element& element, ElementId childId = {},
                                           const Element* owner = nullptr);

/// Both together.
IdSet getJoinedElements(const Element& element, ElementId childId = {}, const Element* owner = nullptr);

/// Whether the element is a structural member of the model with analytical geometry. It must share the unplaced owner
/// of `owner`, or without one that of the support tracker.
bool childOkForJoin(const ADocument& doc, ElementId id, const Element* owner = nullptr);

}  // namespace trabeon::AnalyticalUtil
