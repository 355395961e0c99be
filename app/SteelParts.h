// Commands on the parts of steel elements: the plates, bolts and welds of a connection, the holes of a beam.
#pragma once

#include "app/Project.h"
#include "graphics/Pick.h"

namespace trabeon {

/// Gives the parts that the picks name one value of a parameter, in one command. Throws ArgumentException "parts" for
/// a pick that names no part, "value" for a value that the parameter's choices do not offer these parts, and
/// "paramId" when a part does not take the parameter.
void setPartParameter(Project& project, const Arr<Pick>& parts, ElementId paramId, const ParameterValue& value);

}  // namespace trabeon
