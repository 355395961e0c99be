// The work plane of an element, for the parameter that names it. Sketches and their helpers, which say what an
// element's work plane is, belong to a later layer; it hands its lookup in when it loads.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

class Element;

using WorkPlaneLookup = ElementId (*)(const Element& element);

void setWorkPlaneLookup(WorkPlaneLookup lookup);
/// -1 for an element without a work plane.
ElementId findWorkPlaneId(const Element& element);

}  // namespace brelm
