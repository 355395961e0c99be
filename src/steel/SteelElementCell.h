// The link of an element to its counterpart in the steel fabrication model.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class Element;
class ParameterSource;
}  // namespace brelm

namespace trabeon {

// Not yet available: steel elements
class SteelElementCell {
public:
    /// Null for an element without a counterpart.
    static const ParameterSource* getSteelElementProperties(const Element&) { return nullptr; }
    /// Whether the fabrication model draws the element.
    static bool hasGraphics(const Element&) { return false; }
};

}  // namespace trabeon
