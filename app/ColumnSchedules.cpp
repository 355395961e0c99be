/*
 * Creates, copies and sets up graphical column schedule views. The setters share changeSchedule,
 * which looks the view up for writing inside a named edit and hands it to a lambda, while the
 * getter reads the view with no edit. Creation has two paths, chosen by whether a transaction is
 * already open.
 */
#include "app/ColumnSchedules.h"

#include "app/CommandFailed.h"
#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/copying/Copying.h"
#include "database/failures/FailureLog.h"
#include "database/transactions/UndoMgr.h"

namespace trabeon {

namespace {

template <class Change>
void changeSchedule(Project& project, ElementId viewId, const Change& change) {
    project.edit("Change column schedule", [&] { change(project.document().require<DBViewGraphSchedColumn>(viewId)); });
}

}  // namespace

ElementId addColumnSchedule(Project& project) {
    ADocument& doc = project.document();
    // Inside an open transaction the view is made by an edit. Otherwise
    // createGraphicalColumnScheduleView does the work and reports failure as an invalid id, which
    // becomes CommandFailed with the logged errors.
    if (doc.getUndoMgr().inTransaction()) {
        return project.edit("Create graphical column schedule",
                            [&] { return DBViewGraphSchedColumn::create(doc).getId(); });
    }
    const ElementId viewId = createGraphicalColumnScheduleView(doc);
    if (!viewId.isValid()) {
        throw CommandFailed("Create graphical column schedule failed: " + doc.getFailureLog().describeErrors(),
                            project.messages());
    }
    return viewId;
}

ElementId duplicateColumnSchedule(Project& project, ElementId viewId) {
    // Called for its check: an id of the wrong class throws before the edit begins.
    project.get<DBViewGraphSchedColumn>(viewId);
    return project.edit("Duplicate column schedule", [&] {
        ADocument& doc = project.document();
        // Source and target are the same document. The result is looked up by source id, so viewId
        // finds its copy.
        return copyElements(doc, {viewId}, doc).at(viewId);
    });
}

void setScheduleTextInfo(Project& project, ElementId viewId, int attrIdx, const GCSTextInfo& info) {
    changeSchedule(project, viewId, [&](DBViewGraphSchedColumn& view) { view.setTextInfo(attrIdx, info); });
}

GCSTextInfo scheduleTextInfo(const Project& project, ElementId viewId, int attrIdx) {
    return project.get<DBViewGraphSchedColumn>(viewId).getTextInfo(attrIdx);
}

void setScheduleHiddenLevels(Project& project, ElementId viewId, const IdSet& levelIds) {
    changeSchedule(project, viewId, [&](DBViewGraphSchedColumn& view) { view.setHiddenLevelIds(levelIds); });
}

void setScheduleExcludedMaterials(Project& project, ElementId viewId, const Arr<StructuralMaterialType>& materials) {
    Arr<int> kinds;
    for (const StructuralMaterialType material : materials) {
        kinds.push_back(static_cast<int>(material));
    }
    changeSchedule(project, viewId, [&](DBViewGraphSchedColumn& view) { view.setMaterialEschew(kinds); });
}

}  // namespace trabeon
