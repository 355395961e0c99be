// One part of an element, by the key under which the element's sub-element items hold it.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

struct SubelementId {
    ElementId elementId;
    /// -1 for the element itself.
    int subelementKey = -1;

    ElementId getElementId() const { return elementId; }
    int getSubelementKey() const { return subelementKey; }
};

}  // namespace brelm
