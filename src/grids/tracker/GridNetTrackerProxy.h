// How the rest of the module asks the grid tracker, without holding it. An element's grid references are named by their
// index, and the one at 0 is its location unless the user has chosen another.
#pragma once

#include <optional>

#include "essentials/gridnet/GridIntRef.h"
#include "foundation/Err.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
class FamilyInstance;
class Grid;
}  // namespace brelm

namespace trabeon {

class GCSTracker;

namespace GridNetTrackerProxy {

/// Leaves alone a document that has a tracker, and a family.
void createAndPopulateGridNetTracker(ADocument& doc);
/// Null, or -1, without one.
const GCSTracker* getGridNetTracker(const ADocument& doc);
ElementId getGridNetTrackerId(const ADocument& doc);

bool isGridNetTrackingEnabled();
/// How much farther than the nearest an intersection may lie and still count as near, in feet.
double getGridNetTrackerTolerance(const ADocument& doc);
inline constexpr double kLargestTolerance = 0.5;

Map<ElementId, const Grid*> getAllGrids(const ADocument& doc);
/// The boxes of those grids.
Map<ElementId, Outline> getAllGridBoxes(const ADocument& doc);
/// Empty without a tracker.
IdSet getTrackedElements(const ADocument& doc);
/// Whether the tracker may follow the element: a grid or what can be attached to one, and part of the model itself.
bool checkTrackableElement(const ADocument& doc, ElementId trackerId, ElementId elementId);
/// By the rules of design options. One of the grids may be missing.
bool canReferenceGrids(const ADocument& doc, ElementId elementId, const GridPair& grids);
/// The columns of an in-place family are left out of the tracker's locations, and out of every column schedule.
bool isLeftOutOfGridLocations(const FamilyInstance& column);

/// Nothing without a tracker, and for an element that it does not track.
std::optional<int> getNumberOfGridIntersections(const ADocument& doc, ElementId elementId);
/// Null when there is no such reference. It lasts until the tracker next changes.
const GridIntRef* getGridIntRef(const ADocument& doc, ElementId elementId, int index);

struct GridIntersectionInfo {
    GridPair grids;
    /// The location mark.
    AString text;
};
std::optional<GridIntersectionInfo> getGridIntersectionInfo(const ADocument& doc, ElementId elementId, int index);
/// The location marks among which the element can choose.
Arr<AString> getGridIntersectionTexts(const ADocument& doc, ElementId elementId);
/// The position among those.
std::optional<int> findGridIntersectionText(const ADocument& doc, ElementId elementId, const AString& text);
/// Looks for the reference to the two grids, in either order. Fails unless both ids are valid; the index of one that is
/// not found is the number of references.
Err findGridIntersectionIndex(const ADocument& doc, ElementId elementId, ElementId grid0, ElementId grid1, bool& found,
                              int& index);

}  // namespace GridNetTrackerProxy
}  // namespace trabeon
