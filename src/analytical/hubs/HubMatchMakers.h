// The match makers of the hubs tracker's run: one pairs the connectors of changed elements with those of their
// neighbours, for the auto-connection factories to join into hubs.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
}  // namespace brelm

namespace trabeon {

/// Offers the element, and the pairs of its connectors with those of `other`, to the auto-connection factories.
/// `other` is null when the element is matched on its own.
void matchConnectors(ADocument& doc, const Element& changed, const Element* other);

}  // namespace trabeon
