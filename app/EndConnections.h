// Commands for the connection types that the ends of beams, braces and columns can carry. An end takes one through its
// connection parameter:
//
//     project.set(column, ParamId::topConnectionType, addEndConnectionType(project, ColumnTop, "Cap plate", symbol));
#pragma once

#include "app/Project.h"
#include "families/StructuralConnectionApplyTo.h"

namespace trabeon {

/// The symbol is a type of a family that is for the same kind of end. Throws ArgumentException for one that is no
/// connection symbol for that kind of end.
ElementId addEndConnectionType(Project& project, StructuralConnectionApplyTo applyTo, const AString& name,
                               ElementId symbolId = {});
/// The invalid id leaves the type without a symbol. Throws as `addEndConnectionType` does.
void setEndConnectionSymbol(Project& project, ElementId typeId, ElementId symbolId);

}  // namespace trabeon
