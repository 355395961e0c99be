/*
 * Recomputes the layout of one schedule view when something it depends on changes. The same method
 * serves two passes: given a list, it names the parents of the layout; given none, it has the view
 * calculate. Levels, grids and columns are named by wildcards over their classes, and a separate
 * test decides which elements those wildcards accept. Parents that need a definite id, such as
 * level types and families, are gathered from the elements that are open at that moment.
 */
#include "column_schedule/RegenGCSTrfStep.h"

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/ElementTracking.h"
#include "database/units/UnitsTracking.h"
#include "essentials/datums/GeoLocation.h"
#include "essentials/datums/Grid.h"
#include "essentials/datums/Level.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

namespace {

using namespace ParamId;

// Names are included beside planes and extents, because the schedule prints level names and finds
// locations by the names of grids.
void addLevelAndGridParents(Arr<Atom>& parents) {
    const ARuntimeClass& levels = Level::kClass;
    const ARuntimeClass& grids = Grid::kClass;
    parents.insert(parents.end(), {
                                      Atom::wildcard(AtomKind::levelExtents, levels),
                                      Atom::wildcard(AtomKind::datumPlane, levels),
                                      Atom::wildcard(AtomKind::parameter, levels, levelElevation),
                                      Atom::wildcard(AtomKind::parameter, levels, datumName),
                                      Atom::wildcard(AtomKind::datumPlane, grids),
                                      Atom::wildcard(AtomKind::parameter, grids, datumName),
                                      Atom::wildcard(AtomKind::gridExtents, grids),
                                      Atom::wildcard(AtomKind::gridHeights, grids),
                                  });
}

// The wildcards cover family instances of whatever category; wildcardDependencyIsValid narrows
// them to structural columns. A parameter that comes to influence the layout has to be added to
// this list, or its changes will not reach the step.
void addColumnParents(Arr<Atom>& parents) {
    const ARuntimeClass& instances = FamilyInstance::kClass;
    for (const ElementId paramId : {baseLevel, baseOffset, topLevel, topOffset, movesWithGrids, phaseCreated,
                                    phaseDemolished, structuralMaterial, baseConnectionType, topConnectionType}) {
        parents.push_back(Atom::wildcard(AtomKind::parameter, instances, paramId));
    }
    // A column is moved, retyped or drawn otherwise.
    for (const AtomKind kind : {AtomKind::computedSymbol, AtomKind::appearance, AtomKind::placement}) {
        parents.push_back(Atom::wildcard(kind, instances));
    }
}

// Adds parents that cannot be named by a class wildcard here, since they belong to the types and
// families in use or are supplied by the columns' own data. Without element tracking it adds none.
void addTrackedParents(const ADocument& doc, const DBViewGraphSchedColumn& view, Arr<Atom>& parents) {
    const auto* tracking = doc.getAppInfo<ElementTracking>();
    if (!tracking) {
        return;
    }
    // A set, because many levels share a type and one parent for each type is enough; the families
    // below are gathered in the same way.
    IdSet levelTypes;
    for (const ElementId id : tracking->getOpenedElemsOfType(CategoryId::levels, ElemOrSymbol::element)) {
        const auto* level = doc.get<Level>(id);
        if (level && level->getTypeId().isValid()) {
            levelTypes.insert(level->getTypeId());
        }
    }
    for (const ElementId typeId : levelTypes) {
        parents.push_back(Atom::parameter(typeId, levelElevationBase));
    }
    IdSet families;
    for (const ElementId id : tracking->getOpenedElemsOfType(CategoryId::structuralColumns, ElemOrSymbol::element)) {
        const auto* column = doc.get<FamilyInstance>(id);
        if (!column) {
            continue;
        }
        families.insert(column->getFamily().getId());
        if (const auto* data = column->getUserData<StructColumnUserData>()) {
            // The first call is made for each column that has such data; the second set of parents
            // is added only while the view's off-grid setting is not 0.
            data->addParentsForGCSTrf(false, parents);
            if (view.getOffGrid() != 0) {
                data->addParentsForGCSTrf(true, parents);
            }
        }
    }
    for (const ElementId familyId : families) {
        parents.push_back(Atom::parameter(familyId, familyShownInColumnSchedule));
    }
}

// Covers the view's own settings, its phasing and its text attributes. The viewer's name is added
// only when the view has a viewer.
void addViewParents(const ADocument& doc, const DBViewGraphSchedColumn& view, Arr<Atom>& parents) {
    const ElementId id = view.getId();
    for (const ElementId paramId :
         {scheduleColumnsPerRow, viewPhase, scheduleTextAttributes, scheduleDimensions, scheduleGroupSimilar,
          scheduleOffGridColumns, scheduleTitle, scheduleFormatOptions, scheduleTopLevel, scheduleBottomLevel,
          scheduleLowerLocation, scheduleUpperLocation, scheduleExcludedMaterials}) {
        parents.push_back(Atom::parameter(id, paramId));
    }
    parents.emplace_back(AtomKind::viewPhasing, id);
    parents.emplace_back(AtomKind::viewTextAttributes, id, 0);
    if (view.getViewerId().isValid()) {
        parents.push_back(Atom::parameter(view.getViewerId(), viewerName));
    }
    // Level elevations and location offsets are printed as lengths, so the project's length format
    // counts as an input.
    parents.push_back(UnitsTracking::getFormatAtom(doc, SpecTypeId::Length));
}

}  // namespace

// The atom named here is the one that GraphSchedColumnTable lists as a parent, which puts this
// step before the table's computed data.
RegenGCSTrfStep::RegenGCSTrfStep(ElementId viewId) : RegenStep(AtomKind::scheduleLayout, viewId) {}

// These atoms are kept apart from the parents in executeOrGetParents, which names the tracker's
// updates instead. A document without a tracker adds none.
void RegenGCSTrfStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    const ElementId trackerId = GridNetTrackerProxy::getGridNetTrackerId(doc);
    if (trackerId.isValid()) {
        parents.emplace_back(AtomKind::gridIntersections, trackerId);
        parents.emplace_back(AtomKind::gridTrackedElements, trackerId);
    }
}

// Accepts or refuses one element matched by a wildcard. Missing, dummy and transient elements are
// refused before their class is looked at; levels and grids then pass as they are, while a family
// instance must also belong to the structural columns.
bool RegenGCSTrfStep::wildcardDependencyIsValid(const ADocument& doc, const Atom& atom) const {
    const Element* element = doc.getElement(atom.getElementId());
    if (!element || element->isDummy() || element->isTransient()) {
        return false;
    }
    if (dynamic_cast<const Level*>(element) || dynamic_cast<const Grid*>(element)) {
        return true;
    }
    return dynamic_cast<const FamilyInstance*>(element) && element->getCategoryId() == CategoryId::structuralColumns;
}

// With a list, it only fills it and returns without calculating; with null, it only calculates. A
// view that no longer exists is reported as a warning and yet returns Ok in both passes, so it
// does not count as an error of the step.
Err RegenGCSTrfStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const auto* view = doc.get<DBViewGraphSchedColumn>(getElementId());
        if (!view) {
            dbgWarn("No GCS for RegenGCSTrf");
            return Err::Ok;
        }
        addLevelAndGridParents(*parents);
        addColumnParents(*parents);
        // Depends on which elements exist now, so the result holds for this pass and not for later
        // ones.
        addTrackedParents(doc, *view, *parents);
        const ElementId trackerId = GridNetTrackerProxy::getGridNetTrackerId(doc);
        if (trackerId.isValid()) {
            parents->emplace_back(AtomKind::gridTrackerUpdates, trackerId);
        }
        parents->push_back(GeoLocation::getSharedCoordinatesAtom(doc));
        addViewParents(doc, *view, *parents);
        return Err::Ok;
    }
    auto* view = doc.get<DBViewGraphSchedColumn>(getElementId());
    if (!view) {
        dbgWarn("No GCS for RegenGCSTrf");
        return Err::Ok;
    }
    // The result is kept by the view itself; this step stores nothing of its own.
    view->calculateTrf();
    return Err::Ok;
}

}  // namespace trabeon
