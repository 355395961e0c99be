// Commands on the parts of steel elements: the plates, bolts and welds of a connection, the holes of a beam.
#pragma once

#include "app/Project.h"
#include "database/helpers/NumberingHelper.h"
#include "graphics/Pick.h"

namespace trabeon {

/// Gives the parts that the picks name one value of a parameter, in one command. Throws ArgumentException "parts" for
/// a pick that names no part, "value" for a value that the parameter's choices do not offer these parts, and
/// "paramId" when a part does not take the parameter.
void setPartParameter(Project& project, const Arr<Pick>& parts, ElementId paramId, const ParameterValue& value);

/// Numbers the elements and their parts: those that are made alike, wherever they lie and however they are turned,
/// share a number. Numbers run from 1 in the order of the ids and then of the parts' keys; key -1 is the whole
/// element. What shows nothing to compare is left out. Throws ArgumentException "elementIds" for an id that names no
/// element.
Arr<NumberedPart> numberElementsAndParts(Project& project, const IdSet& elementIds);

/// Deletes the part that the pick names, together with the elements that the steel model says cannot stay without it,
/// in one command. False when the element kept the part and nothing went with it. Throws ArgumentException "parts"
/// for a pick that names no part, and InvalidOperationException while the element's parts may not be changed.
bool deletePart(Project& project, const Pick& part);

}  // namespace trabeon
