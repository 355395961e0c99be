/*
 * Carries out the view commands by handing them to the view classes. A command that changes a view
 * or adds one does so inside a named `project.edit`, and hands back an id rather than a reference.
 * Changes to an existing view go through `changeView`, and commands that start from an existing
 * view take their copy from `copyView`. Some arguments are checked before the edit begins, others
 * inside it, where the view is at hand. Activating, drawing and listing open no edit.
 */
#include "app/Views.h"

#include "database/categories/CategoryTable.h"
#include "database/copying/Copying.h"
#include "database/files/FileSystem.h"
#include "database/helpers/NamingHelper.h"
#include "essentials/datums/Level.h"
#include "essentials/views/DBViewSection.h"
#include "essentials/views/DBViewType.h"
#include "essentials/views/ViewDrawing.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

ElementId addPlanOfFamily(Project& project, ElementId levelId, ViewFamily family) {
    return project.edit("Add plan", [&] {
        return DBViewPlan::create(project.document(), project.get<Level>(levelId), family).getId();
    });
}

// The view is looked up inside the edit, so a wrong id is refused there before `change` runs. A
// caller whose setter exists only on one class names that class, as `setViewRange` does with
// `DBViewPlan`; otherwise `DBView` is asked for.
template <class View = DBView, class Change>
void changeView(Project& project, ElementId viewId, const Change& change) {
    project.edit("Change view", [&] { change(project.document().require<View>(viewId)); });
}

// Copies the view within its own document; each caller runs it inside an edit and goes on to work
// on the copy. The inner `require` refuses an id that is no view before anything is copied.
// `copyElements` answers with a map from source id to copy id, so looking up `viewId` finds the
// copy, not the source.
DBView& copyView(ADocument& doc, ElementId viewId) {
    return doc.require<DBView>(copyElements(doc, {doc.require<DBView>(viewId).getId()}, doc).at(viewId));
}

}  // namespace

ElementId addPlan(Project& project, ElementId levelId) {
    return addPlanOfFamily(project, levelId, ViewFamily::FloorPlan);
}

ElementId addCeilingPlan(Project& project, ElementId levelId) {
    return addPlanOfFamily(project, levelId, ViewFamily::CeilingPlan);
}

ElementId addSection(Project& project, const AString& name, const XYZ& point, const XYZ& lookDirection, double depth) {
    return project.edit("Add section", [&] {
        return DBViewSection::create(project.document(), name, point, lookDirection, depth).getId();
    });
}

ElementId add3dView(Project& project, const AString& name, const XYZ& lookDirection) {
    return project.edit("Add 3D view",
                        [&] { return DBView3d::create(project.document(), name, lookDirection).getId(); });
}

ElementId addSchedule(Project& project, const AString& name, ElementId categoryId) {
    if (!project.document().getCategoryTable().hasCategory(categoryId)) {
        throw ArgumentException("categoryId", "The document has no such category.");
    }
    return project.edit("Add schedule",
                        [&] { return DBViewSchedule::create(project.document(), name, categoryId).getId(); });
}

ElementId duplicateView(Project& project, ElementId viewId) {
    return project.edit("Duplicate view", [&] { return copyView(project.document(), viewId).getId(); });
}

ElementId addDependentView(Project& project, ElementId primaryViewId) {
    // Keeps dependence one level deep: if B depends on A, a further dependent of A is accepted,
    // but one of B is refused.
    if (project.get<DBView>(primaryViewId).getPrimaryViewId().isValid()) {
        throw ArgumentException("primaryViewId", "The view is a dependent view itself.");
    }
    return project.edit("Add dependent view", [&] {
        DBView& view = copyView(project.document(), primaryViewId);
        view.setPrimaryViewId(primaryViewId);
        return view.getId();
    });
}

void setViewScale(Project& project, ElementId viewId, double scale) {
    changeView(project, viewId, [&](DBView& view) { view.setViewScale(scale); });
}

void setDetailLevel(Project& project, ElementId viewId, DetailLevel level) {
    changeView(project, viewId, [&](DBView& view) { view.setViewDetailLevel(level); });
}

void setCategoryHidden(Project& project, ElementId viewId, ElementId categoryId, bool hidden) {
    changeView(project, viewId, [&](DBView& view) {
        // The test does not look at `hidden`, so showing such a category is refused as well as
        // hiding it.
        if (!view.canCategoryBeHiddenInHouse(categoryId)) {
            throw ArgumentException("categoryId", "The view cannot hide this category.");
        }
        view.setCategoryHiddenInHouse(categoryId, hidden);
    });
}

void setCategoryClassHidden(Project& project, ElementId viewId, CategoryClass categoryClass, bool hidden) {
    changeView(project, viewId, [&](DBView& view) { view.setCategoryClassHidden(categoryClass, hidden); });
}

void setViewRange(Project& project, ElementId planId, const ViewRange& range) {
    changeView<DBViewPlan>(project, planId, [&](DBViewPlan& plan) { plan.setViewRange(range); });
}

void cropView(Project& project, ElementId viewId, const XYZ& corner, const XYZ& oppositeCorner) {
    changeView(project, viewId, [&](DBView& view) {
        // The inverse of the view's frame takes model points into view coordinates, where z is
        // depth. Setting z to 0 leaves only the rectangle: corners at (0, 0, 5) and (20, 10, -3)
        // in the view give a box of 20 by 10.
        const Trf toView = view.getViewFrame().inverse();
        const Outline box =
            Outline::around(toView.transformPoint(corner).withZ(0), toView.transformPoint(oppositeCorner).withZ(0));
        // The finiteness test is needed beside the size test, because a comparison with NaN is
        // false and an infinite size is not too small.
        if (!corner.isFinite() || !oppositeCorner.isFinite() ||
            std::min(box.size().x, box.size().y) < kShortCurveTolerance) {
            throw ArgumentException("oppositeCorner", "The two corners must span a rectangle in the view.");
        }
        view.setCropBox(box);
    });
}

void cut3dView(Project& project, ElementId viewId, const std::optional<Plane>& plane) {
    if (plane && !plane->getVecs().isFinite()) {
        throw ArgumentException("plane", "The plane must be given by finite numbers.");
    }
    changeView<DBView3d>(project, viewId, [&](DBView3d& view) { view.setCutPlane(plane); });
}

ElementId addViewTemplate(Project& project, ElementId viewId, const AString& name) {
    return project.edit("Add view template", [&] {
        DBView& view = copyView(project.document(), viewId);
        view.setIsTemplate(true);
        renameElement(view, name);
        return view.getId();
    });
}

void applyViewTemplate(Project& project, ElementId viewId, ElementId templateId) {
    const DBView& viewTemplate = project.get<DBView>(templateId);
    changeView(project, viewId, [&](DBView& view) {
        // The second half of the condition does the work: `applyViewParameters` changes the view,
        // and runs only once the source is known to be a template.
        if (!viewTemplate.isTemplate() || failed(view.applyViewParameters(viewTemplate))) {
            throw ArgumentException("templateId", "\"" + viewTemplate.getTitle() + "\" is no template for this view.");
        }
    });
}

void activateView(Project& project, ElementId viewId) {
    if (project.get<DBView>(viewId).isTemplate()) {
        throw ArgumentException("viewId", "A view template cannot be opened.");
    }
    project.document().setActiveViewId(viewId);
}

AString drawSvg(const Project& project, ElementId viewId) {
    return drawViewAsSvg(project.get<DBView>(viewId));
}

Arr<ScheduleRow> scheduleRows(const Project& project, ElementId scheduleId) {
    return project.get<DBViewSchedule>(scheduleId).getRows();
}

// The drawing is complete in memory before `replaceFile` starts, so an id that is no view throws
// with the file untouched.
void saveSvg(const Project& project, ElementId viewId, const std::filesystem::path& path) {
    // A drawing that cannot be written leaves the old one whole.
    replaceFile(path, drawSvg(project, viewId));
}

}  // namespace trabeon
