// Commands that show the span of floors in plans. Points are feet.
#pragma once

#include "app/Project.h"
#include "database/links/HostOrLinkElementId.h"
#include "geometry/XYZ.h"

namespace trabeon {

/// Adds a family of span direction symbols whose lines reach as far as the four extents say, and answers its type.
/// Throws ArgumentException for an empty name or one that another family of span direction symbols has.
ElementId addSpanSymbolType(Project& project, const AString& familyName = "Span Direction");

/// Without a head the symbol stands at the middle of the floor's top. The floor may lie in a linked model. Throws
/// ArgumentException for a view that is no plan, a host that is no floor and a type that is no span direction symbol.
ElementId placeSpanSymbol(Project& project, ElementId viewId, const HostOrLinkElementId& floor, ElementId typeId,
                          const std::optional<XYZ>& head = {});
/// Gives every floor that the view shows, and that has no symbol in it yet, one at the middle of its top. Answers the
/// new symbols. Throws ArgumentException for a view that is no plan and a type that is no span direction symbol.
Arr<ElementId> placeSpanSymbolsOnAllFloors(Project& project, ElementId viewId, ElementId typeId);

}  // namespace trabeon
