/*
 * Finds or creates the grid intersection at which a schedule lists a column, and checks location
 * names typed as text. Points live in one list, with an index from grid pair to positions in it. A
 * column's tracked intersection is matched with its offsets computed, while an attachment is
 * matched by its grids alone.
 */
#include "column_schedule/GCSLocations.h"

#include <algorithm>

#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/failures/PostedWarning.h"
#include "database/ids/CategoryId.h"
#include "database/records/ElementTracking.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridNetUtils.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "grids/attachment/StructAttachInfo.h"
#include "grids/tracker/GridNetTrackerProxy.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

namespace {

Arr<const Grid*> openedGrids(const ADocument& doc) {
    Arr<const Grid*> grids;
    const auto* tracking = doc.getAppInfo<ElementTracking>();
    const Arr<ElementId> ids = tracking ? tracking->getOpenedElemsOfType(CategoryId::grids, ElemOrSymbol::element)
                                        : doc.getIdsOfCategory(CategoryId::grids);
    for (const ElementId id : ids) {
        if (const auto* grid = doc.get<Grid>(id)) {
            grids.push_back(grid);
        }
    }
    return grids;
}

// Puts the smaller id first, so that {9, 4} and {4, 9} reach the same index entry.
GridPair unordered(const GridPair& grids) {
    return grids[1] < grids[0] ? GridPair{grids[1], grids[0]} : grids;
}

}  // namespace

namespace GraphSchedColumn {

// Returns null if the column has no user data or no usable intersection. The pointer leads into
// `list.points`, so do not hold it across a later append, which may move the points.
GridIntPnt* getOrAppendTrackedGridIntPnt(ADocument& doc, GridIntPntList& list, const FamilyInstance& column) {
    const auto* data = column.getUserData<StructColumnUserData>();
    if (!data) {
        return nullptr;
    }
    const std::optional<GridNetTrackerProxy::GridIntersectionInfo> info =
        GridNetTrackerProxy::getGridIntersectionInfo(doc, column.getId(), data->getAssignToGrid());
    // Runs for both outcomes and ahead of the early return, so the warning is updated when a
    // column is located as well as when it is not.
    BasicWarning{column.getId(), WarningType::columnNotLocated}.updateWarning(doc, !info);
    if (!info) {
        return nullptr;
    }
    const Grid* grids[] = {doc.get<Grid>(info->grids[0]), doc.get<Grid>(info->grids[1])};
    if (!grids[0] || !grids[1]) {
        dbgWarn("getGridsAndText returned not a grid");
        return nullptr;
    }
    const std::optional<XYZ> place = GridNetUtils::computeXyForElement(column);
    const GridOffsets offsets = place ? GridOffsets{GridNetUtils::computeOffset(*grids[0], *place),
                                                    GridNetUtils::computeOffset(*grids[1], *place)}
                                      : GridOffsets{};
    GridIntPnt point(doc, info->grids, offsets);
    // One grid pair can have several points, so each candidate is compared in full before a new
    // one is added.
    Arr<std::size_t>& ofGrids = list.byGrids[unordered(point.getGrids())];
    for (const std::size_t index : ofGrids) {
        if (list.points[index].compare(point) == 0) {
            return &list.points[index];
        }
    }
    // The index is taken before the append: with three points in the list, 3 is stored and the new
    // point lands at 3.
    ofGrids.push_back(list.points.size());
    return &list.points.emplace_back(std::move(point));
}

// Needs at least two references, and each must lead to a grid. Only the two whose texts sort first
// are used; a third is ignored.
GridIntPnt* getOrAppendGridIntPnt(const ADocument& doc, GridIntPntList& list, const StructAttachInfo& attachment) {
    if (attachment.getNumRefs() < 2) {
        return nullptr;
    }
    struct OrderedGridId {
        ElementId id;
        AString text;
    };
    Arr<OrderedGridId> grids;
    for (int i = 0; i < attachment.getNumRefs(); ++i) {
        const ElementId id = attachment.getRefOwnerId(i);
        const Grid& grid = requireNonNull(doc.get<Grid>(id), "pGrid");
        grids.push_back({id, grid.getText()});
    }
    // The stable sort keeps grids with equal texts in the order of their references, so the chosen
    // pair does not vary between runs.
    std::ranges::stable_sort(grids, [](const OrderedGridId& a, const OrderedGridId& b) {
        return GridNetUtils::compareGridText(a.text, b.text) < 0;
    });
    const GridPair pair{grids[0].id, grids[1].id};
    Arr<std::size_t>& ofGrids = list.byGrids[unordered(pair)];
    if (!ofGrids.empty()) {
        // Takes the first point of the pair whatever its offsets; a point created below has none.
        return &list.points[ofGrids.front()];
    }
    ofGrids.push_back(list.points.size());
    return &list.points.emplace_back(doc, pair, GridOffsets{0.0, 0.0});
}

}  // namespace GraphSchedColumn

// Splits at the last dash, so "A-1-3" gives "A-1" and "3". Without a dash the whole text is the
// first name and the second is empty.
std::pair<AString, AString> splitLocationText(const AString& text) {
    const std::size_t dash = text.rfind('-');
    if (dash == AString::npos) {
        return {text, {}};
    }
    return {text.substr(0, dash), text.substr(dash + 1)};
}

// Each half is looked up by exact text, and each unknown one gets its own failure. If grid A
// exists but 9 does not, "A-9" reports only "9".
void validateLocationGridNames(ADocument& doc, ElementId viewId, const AString& text) {
    if (text.empty()) {
        return;
    }
    const auto [firstName, secondName] = splitLocationText(text);
    bool found[] = {false, false};
    for (const Grid* grid : openedGrids(doc)) {
        found[0] = found[0] || grid->getText() == firstName;
        found[1] = found[1] || grid->getText() == secondName;
    }
    const AString* names[] = {&firstName, &secondName};
    for (int i = 0; i < 2; ++i) {
        // An empty half is not reported, so a text without a dash is checked as a single name.
        if (!found[i] && !names[i]->empty()) {
            doc.postFailure(FailureMessage(ScheduleViewFailures::NotGridName, viewId).setMessageString(*names[i]));
        }
    }
}

}  // namespace trabeon
