/*
 * Turns changes to columns, grids and levels into touched layout atoms of the schedules that need
 * a rebuild. Each callback filters by relevance, then walks from the open drawings through their
 * viewports to the schedule views. The atoms touched are those that the views declare in
 * getAllAtoms.
 */
#include "column_schedule/GCSElemTracking.h"

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/Grid.h"
#include "essentials/datums/Level.h"
#include "essentials/sheets/DBDrawing.h"
#include "essentials/sheets/Viewport.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

const PersistentClass<GCSElemTracking, AppInfo> GCSElemTracking::kClass{"GCSElemTracking", Version{1}};

// Other elements can carry the column category without being placed columns, hence the extra class
// test. Grids and levels are told by category alone. Null is not relevant, so callers may pass a
// failed lookup.
bool isScheduleRelevantElement(const Element* element) {
    if (!element) {
        return false;
    }
    const ElementId categoryId = element->getCategoryId();
    return (categoryId == CategoryId::structuralColumns && dynamic_cast<const FamilyInstance*>(element)) ||
           categoryId == CategoryId::grids || categoryId == CategoryId::levels;
}

// Transient elements are ignored here; onElementSetTransient deals with a change of that state.
void GCSElemTracking::onElementAddition(ElementId id) {
    const Element* element = getDocument().getElement(id);
    if (element && !element->isTransient() && isScheduleRelevantElement(element)) {
        touchShownScheduleViews(getDocument());
    }
}

void GCSElemTracking::onElementDeletion(const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        const Element* element = getDocument().getElement(id);
        if (!element || (!element->isTransient() && isScheduleRelevantElement(element))) {
            touchShownScheduleViews(getDocument());
            // One hit is enough, since the touch already covers all shown schedules. For a wall
            // followed by two grids, the second grid is not looked at.
            return;
        }
    }
}

// The transient flag itself is not read, so the schedules are touched whichever way it now stands.
void GCSElemTracking::onElementSetTransient(ElementId id) {
    if (isScheduleRelevantElement(getDocument().getElement(id))) {
        touchShownScheduleViews(getDocument());
    }
}

// A broken link on the way is logged and skipped, so one bad viewport does not hide the schedules
// on the others. A schedule reached twice is returned once.
IdSet collectShownScheduleViews(const ADocument& doc) {
    IdSet views;
    for (const ElementId drawingId : getOpenDBDrawings(doc)) {
        const auto* drawing = doc.get<DBDrawing>(drawingId);
        if (!drawing) {
            dbgWarn("Where is the DBDrawing?");
            continue;
        }
        for (const ElementId viewportId : drawing->getViewportIds()) {
            const Viewport* viewport = drawing->getViewport(viewportId);
            if (!viewport) {
                dbgWarn("Where is the Viewport?");
                continue;
            }
            if (!viewport->getDBViewId().isValid()) {
                dbgWarn("Where is the dbViewId?");
                continue;
            }
            // The view is fetched without a type so that a missing view, which is logged, can be
            // told from a view of another kind, which is quietly passed over.
            const Element* view = doc.getElement(viewport->getDBViewId());
            if (!view) {
                dbgWarn("DBView not valid?");
                continue;
            }
            if (dynamic_cast<const DBViewGraphSchedColumn*>(view)) {
                views.insert(view->getId());
            }
        }
    }
    return views;
}

void touchShownScheduleViews(const ADocument& doc) {
    for (const ElementId viewId : collectShownScheduleViews(doc)) {
        doc.markAtomTouched({AtomKind::scheduleLayout, viewId});
    }
}

// Needs no open sheet, but touches every schedule, so it costs more than touchShownScheduleViews
// when few are on display.
void touchGraphSchedColumnViews(const ADocument& doc) {
    for (const DBViewGraphSchedColumn* view : doc.getAll<DBViewGraphSchedColumn>()) {
        doc.markAtomTouched({AtomKind::scheduleLayout, view->getId()});
    }
}

}  // namespace trabeon
