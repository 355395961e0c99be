// Bringing documents forward that lack the grid tracker, its kick record, the tracker cells of their columns, the
// names of the grids in the references, or the grids of the chosen location marks.

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "families/instances/FamilyInstance.h"
#include "grids/cells/StructuralColumnGridNetTrackerCell.h"
#include "grids/tracker/GCSTracker.h"
#include "grids/tracker/GridNetTrackerProxy.h"
#include "grids/tracker/KickGCSTrackerAppInfo.h"

namespace trabeon {

namespace {

void kick(const Element& element) {
    element.markAtomTouched(AtomKind::gridTrackerKick);
}

// The cell is put in place before the kick, so the column does not have its atom touched while the
// cell is still to be added. Instances of other categories get neither.
void kickColumn(FamilyInstance& instance) {
    if (instance.getCategoryId() != CategoryId::structuralColumns) {
        return;
    }
    StructuralColumnGridNetTrackerCell::addIfMissing(instance);
    kick(instance);
}

/// The names of both grids, where both are still there.
void addGridTexts(ADocument& doc) {
    GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
    if (!tracker) {
        return;
    }
    ColumnGridMap& map = tracker->getLocalizationsFW(true);
    // The loop runs over a copy of the map, because `insert_or_assign` writes to the original on
    // the way; `id` and `record` stay tied to the copy.
    for (const auto& [id, record] : ColumnGridMap(map)) {
        // `record` is const here, so the names are set on a second copy, which goes back only when
        // a reference got its names.
        GridsForColumn named = record;
        bool changed = false;
        for (GridIntRef& ref : named.getGridIntRefsForWrite()) {
            const Grid* first = doc.get<Grid>(ref.getGrids()[0]);
            const Grid* second = doc.get<Grid>(ref.getGrids()[1]);
            // If either grid is gone, the reference keeps both names as they are instead of
            // getting one of the two.
            if (first && second) {
                ref.setTextGrid0(first->getText());
                ref.setTextGrid1(second->getText());
                changed = true;
            }
        }
        if (changed) {
            map.insert_or_assign(id, std::move(named));
        }
    }
    // Comes after the loop, when the new names are in the map. It runs even if no record changed,
    // but not without a tracker.
    renewScheduleGridNames(doc);
}

/// The cell notes the two grids of the chosen intersection.
void setChosenGrids(ADocument& doc) {
    if (doc.isFamilyOwned()) {
        return;
    }
    for (const ElementId category : {CategoryId::structuralColumns, CategoryId::analyticalNodes}) {
        for (const ElementId id : doc.getIdsOfCategory(category)) {
            Element* element = doc.getElement(id);
            GridNetTrackerCell* cell = element ? GridNetUtils::getTrackerCellFW(*element) : nullptr;
            // The index stored in the cell picks the reference. Without a cell, or when no
            // reference comes back, the pointer is null and the cell's grids stay as they are.
            const GridIntRef* ref =
                cell ? GridNetTrackerProxy::getGridIntRef(doc, id, cell->getUserSelectedGridIntersectionIndex())
                     : nullptr;
            if (ref) {
                cell->setGrid0(ref->getGrids()[0]);
                cell->setGrid1(ref->getGrids()[1]);
            }
        }
    }
}

// Unlike `kickColumn`, this adds the cell without touching the kick atom.
void addColumnCells(ADocument& doc) {
    for (FamilyInstance* instance : doc.getAll<FamilyInstance>()) {
        if (instance->getCategoryId() == CategoryId::structuralColumns) {
            StructuralColumnGridNetTrackerCell::addIfMissing(*instance);
        }
    }
}

const NumberedUpgrade kPopulateTracker{2039, onDocument(GridNetTrackerProxy::createAndPopulateGridNetTracker)};
const NumberedUpgrade kAddKickRecord{2065, onDocument(KickGCSTrackerAppInfo::addIfMissing)};
// This passes `kick` directly, with no check of the category, while the columns below go through
// `kickColumn`, which has one.
const NumberedUpgrade kKickGrids{2068, forEachElement<Grid>(kick)};
const NumberedUpgrade kKickColumns{2069, forEachElement<FamilyInstance>(kickColumn)};
// Uses the same function as the upgrade numbered 2039, so a change to that function affects both.
const NumberedUpgrade kPopulateEmptyTemplateTracker{2550,
                                                    onDocument(GridNetTrackerProxy::createAndPopulateGridNetTracker)};

const NamedUpgrade kAddGridTexts{
    {"AddGridIntersectionGridsText", ReleaseVersion{16}, "D67FEDCF-1F5A-47FB-A38B-E142B8D3467E"},
    onDocument(addGridTexts)};
const NamedUpgrade kSetChosenGrids{{"SetGrid0Grid1", ReleaseVersion{18}, "5064AD86-9C1F-413F-A29E-0CC97895512B"},
                                   onDocument(setChosenGrids)};
// The columns overlap with those of `kickColumn`; both add the cell through `addIfMissing`.
const NamedUpgrade kAddColumnCells{
    {"AddStructuralColumnGridNetTrackerCell", ReleaseVersion{14}, "FF73E864-AC9D-4F32-903F-D74F90E9DD06"},
    onDocument(addColumnCells)};

}  // namespace

}  // namespace trabeon
