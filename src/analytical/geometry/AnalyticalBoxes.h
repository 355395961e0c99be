// The boxes around analytical geometry. Each answers nothing where there is no box.
#pragma once

#include <optional>

#include "foundation/ElementId.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// The box that the element has stored.
std::optional<Outline> getAnalyticalBBox(const Element& element);
std::optional<Outline> getAnalyticalBBox(const ADocument& doc, ElementId id);

/// The box of a model's graphics, or else one measured from the curves or loops of the element's model.
std::optional<Outline> getAnalyticalBBoxOld(const Element& element);

}  // namespace trabeon::AnalyticalUtil
