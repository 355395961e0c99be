/*
 * Free functions through which other code reaches the tracker and asks about grids without holding
 * a GCSTracker itself. Most look the tracker up in the document on each call and answer with null,
 * an empty optional or an empty container when there is none. The texts and indices for an element
 * build on one another: the count and the single reference come from the tracker's record, and the
 * info, the text list and the searches are made from those. The rules on which elements may be
 * tracked and which grids they may refer to stand here as well.
 */
#include "grids/tracker/GridNetTrackerProxy.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/records/ElementTracking.h"
#include "database/units/AUnits.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridIntPnt.h"
#include "essentials/options/DesignOptions.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/tracker/GCSTracker.h"
#include "grids/tracker/KickGCSTrackerAppInfo.h"

namespace trabeon {
namespace {

DebugModes::DebugMode kDisableOffGridColumnsInGCS{
    "DisableOffGridColumnsInGCS", DebugModeCategory::Performance,
    "Disables GCS Tracking for Grid/Column updates for                    non-attached Grids"};

}  // namespace

namespace GridNetTrackerProxy {

// Does nothing if the document already has a tracker, so it can be called again. If creation fails
// it returns silently, and no app info is added.
void createAndPopulateGridNetTracker(ADocument& doc) {
    if (getGridNetTracker(doc) || failed(GCSTracker::createGCSTracker(doc))) {
        return;
    }
    GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
    if (!tracker) {
        return;
    }
    tracker->setEndTransactionFlag(false);
    // The intersections come first, since the records of the elements refer to them.
    tracker->populateGridIntDB();
    tracker->populateLocalizations();
    KickGCSTrackerAppInfo::addIfMissing(doc);
}

const GCSTracker* getGridNetTracker(const ADocument& doc) {
    return GCSTracker::getGCSTracker(doc);
}

ElementId getGridNetTrackerId(const ADocument& doc) {
    return GCSTracker::getGCSTrackerId(doc);
}

// The debug mode disables, so the answer is its inverse.
bool isGridNetTrackingEnabled() {
    return !kDisableOffGridColumnsInGCS.isEnabled();
}

double getGridNetTrackerTolerance(const ADocument& doc) {
    // Just above 0.04572: the tolerance of metric documents has always been the next double up.
    static const double kMetricTolerance = std::nextafter(0.04572, 1.0);
    // Chosen by the display units at each call, so the same geometry is judged by another
    // tolerance once the document's unit system changes.
    return doc.getAUnits().getDisplayUnitSystem() == UnitSystem::Imperial ? kLargestTolerance : kMetricTolerance;
}

// Keeps only placed grids. Without element tracking the map is empty, which apart from the warning
// looks the same as a document without grids. The pointers are not owned by the map.
Map<ElementId, const Grid*> getAllGrids(const ADocument& doc) {
    Map<ElementId, const Grid*> grids;
    const auto* tracking = doc.getAppInfo<ElementTracking>();
    if (!tracking) {
        dbgWarn("Element tracking is not available.");
        return grids;
    }
    for (const ElementId id : tracking->getOpenedElemsOfType(CategoryId::grids, ElemOrSymbol::element)) {
        // The category alone is not enough: an id listed there that is no Grid gives null and is
        // passed over.
        const Grid* grid = doc.get<Grid>(id);
        if (grid && !grid->isUnplaced()) {
            grids.emplace(id, grid);
        }
    }
    return grids;
}

Map<ElementId, Outline> getAllGridBoxes(const ADocument& doc) {
    Map<ElementId, Outline> boxes;
    for (const auto& [id, grid] : getAllGrids(doc)) {
        // Grids with an empty box are left out, so this map can hold fewer entries than
        // getAllGrids.
        if (const Outline box = grid->get3dBBox(); !box.isEmpty()) {
            boxes.emplace(id, box);
        }
    }
    return boxes;
}

IdSet getTrackedElements(const ADocument& doc) {
    IdSet ids;
    if (const GCSTracker* tracker = getGridNetTracker(doc)) {
        for (const auto& [id, record] : tracker->getLocalizations()) {
            ids.insert(id);
        }
    }
    return ids;
}

// The tracker's id serves to compare unplaced owners: an element is trackable only under the same
// owner as the tracker. Grids pass beside the attachable categories because the tracker follows
// both sides of a reference.
bool checkTrackableElement(const ADocument& doc, ElementId trackerId, ElementId elementId) {
    const Element* tracker = doc.getElement(trackerId);
    const Element* element = doc.getElement(elementId);
    if (!tracker || !element) {
        return false;
    }
    if (element->getFamilyId().isValid() || element->getUnplacedOwnerId() != tracker->getUnplacedOwnerId() ||
        element->isTransient() || element->isDummy() || element->isUnplaced()) {
        return false;
    }
    return AttachmentData::isCategoryAttachable(doc, elementId) || element->getCategoryId() == CategoryId::grids;
}

// A grid that no longer exists does not forbid the reference as long as the other one does: with
// the first missing the second decides, and with the second missing an allowed first is enough.
// With both missing the answer is false.
bool canReferenceGrids(const ADocument& doc, ElementId elementId, const GridPair& grids) {
    const Element* element = doc.getElement(elementId);
    if (!element) {
        return false;
    }
    const Element* first = doc.getElement(grids[0]);
    const Element* second = doc.getElement(grids[1]);
    if (first && !canReferenceOneWayGivenDesignOptionRules(*element, *first)) {
        return false;
    }
    if (!second) {
        return first != nullptr;
    }
    return canReferenceOneWayGivenDesignOptionRules(*element, *second);
}

// An empty optional means there is no tracker or no record for the element; 0 means there is a
// record without references.
std::optional<int> getNumberOfGridIntersections(const ADocument& doc, ElementId elementId) {
    const GCSTracker* tracker = getGridNetTracker(doc);
    const GridsForColumn* record = tracker ? tracker->getGridsForTrackableElement(elementId) : nullptr;
    return record ? std::optional(record->getNumRefs()) : std::nullopt;
}

const GridIntRef* getGridIntRef(const ADocument& doc, ElementId elementId, int index) {
    const GCSTracker* tracker = getGridNetTracker(doc);
    return tracker ? tracker->getGridIntRef(elementId, index) : nullptr;
}

std::optional<GridIntersectionInfo> getGridIntersectionInfo(const ADocument& doc, ElementId elementId, int index) {
    const GridIntRef* ref = getGridIntRef(doc, elementId, index);
    if (!ref) {
        return std::nullopt;
    }
    GridIntPnt point(doc, ref->getGrids(), ref->getOffsets());
    point.addColumn(elementId);
    const AUnits& units = doc.getAUnits();
    return GridIntersectionInfo{ref->getGrids(),
                                point.getTextWithOffsets(units, units.getFormatOptions(SpecTypeId::Length))};
}

Arr<AString> getGridIntersectionTexts(const ADocument& doc, ElementId elementId) {
    Arr<AString> texts;
    const std::optional<int> count = getNumberOfGridIntersections(doc, elementId);
    for (int index = 0; count && index < *count; ++index) {
        // Empty texts are skipped, so a position in the result need not be the index of the
        // reference: if the second of three has no text, the third stands at position 1.
        if (const auto info = getGridIntersectionInfo(doc, elementId, index); info && !info->text.empty()) {
            texts.push_back(info->text);
        }
    }
    return texts;
}

// Returns the position in the list of texts, the first one if several are equal.
std::optional<int> findGridIntersectionText(const ADocument& doc, ElementId elementId, const AString& text) {
    const Arr<AString> texts = getGridIntersectionTexts(doc, elementId);
    const auto found = std::ranges::find(texts, text);
    return found == texts.end() ? std::nullopt : std::optional(static_cast<int>(found - texts.begin()));
}

// Fails only for invalid grid ids, and then leaves found and index as they were. A pair that is
// not among the references still returns Err::Ok, with found set to false.
Err findGridIntersectionIndex(const ADocument& doc, ElementId elementId, ElementId grid0, ElementId grid1, bool& found,
                              int& index) {
    if (!grid0.isValid() && !grid1.isValid()) {
        return Err::Failed;
    }
    // Reached with at least one valid id, so this is the half-filled pair, which earns a warning;
    // a pair with neither id fails quietly above.
    if (!grid0.isValid() || !grid1.isValid()) {
        dbgWarn("Only one of user-defined grids is valid");
        return Err::Failed;
    }
    const std::optional<int> count = getNumberOfGridIntersections(doc, elementId);
    if (!count) {
        dbgWarn("getNumberOfGridIntersections failed");
    }
    found = false;
    for (int i = 0; count && i < *count; ++i) {
        if (const GridIntRef* ref = getGridIntRef(doc, elementId, i);
            ref && isSameGridPair(ref->getGrids(), {grid0, grid1})) {
            found = true;
            index = i;
            return Err::Ok;
        }
    }
    // Without a match the index is one past the last reference: 3 for an element with three. It is
    // 0 when the element has no record, a case that is warned about but not treated as a failure.
    index = count ? std::max(*count, 0) : 0;
    return Err::Ok;
}

// Decided by the family, so the answer is the same for all columns of one family.
bool isLeftOutOfGridLocations(const FamilyInstance& column) {
    return column.getFamily().isInPlace();
}

}  // namespace GridNetTrackerProxy
}  // namespace trabeon
