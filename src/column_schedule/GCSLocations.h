// How a schedule finds the square of a column: by the intersection that the grid tracker gives the column, or by the
// two grids that the column is attached to; and how a location text, such as "A-1", is read.
#pragma once

#include <utility>

#include "essentials/gridnet/GridIntPnt.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

class StructAttachInfo;

namespace GraphSchedColumn {

/// The points of a rebuild, with the positions of those of each pair of grids, so that finding one costs no search.
struct GridIntPntList {
    Arr<GridIntPnt> points;
    /// By the pair's smaller id first.
    Map<GridPair, Arr<std::size_t>> byGrids;
};

/// From the tracker's intersection of the column, with the column's offsets from its two grids. While the tracker
/// cannot tell, the column carries warning 81 and gets no square. The entry lasts until the list changes.
GridIntPnt* getOrAppendTrackedGridIntPnt(ADocument& doc, GridIntPntList& list, const FamilyInstance& column);
/// From the first two grids of the attachment in the order of their names, with no offsets. Null for an attachment of
/// fewer than two references.
GridIntPnt* getOrAppendGridIntPnt(const ADocument& doc, GridIntPntList& list, const StructAttachInfo& attachment);

}  // namespace GraphSchedColumn

/// Split at its last "-"; without one, all is the first name.
std::pair<AString, AString> splitLocationText(const AString& text);

/// Posts `NotGridName` on the view for each name of the text that no grid bears, the first name first. The text is
/// kept all the same.
void validateLocationGridNames(ADocument& doc, ElementId viewId, const AString& text);

}  // namespace trabeon
