// Commands that make views, say what they show, and draw them.
#pragma once

#include "app/Project.h"
#include "essentials/views/DBView3d.h"
#include "essentials/views/DBViewPlan.h"
#include "essentials/views/DBViewSchedule.h"

namespace trabeon {

// A name that another view of the kind has gets a number. Plans and sections start coarse, 3D views at medium detail.
ElementId addPlan(Project& project, ElementId levelId);
ElementId addCeilingPlan(Project& project, ElementId levelId);
/// Cuts through the point and looks along a horizontal direction. An elevation is a section outside the model.
ElementId addSection(Project& project, const AString& name, const XYZ& point, const XYZ& lookDirection,
                     double depth = kHuge);
ElementId add3dView(Project& project, const AString& name = {},
                    const XYZ& lookDirection = DBView3d::kDefaultLookDirection);
/// Without its annotations.
ElementId duplicateView(Project& project, ElementId viewId);
/// A duplicate that shows the annotations of the view and is deleted with it.
ElementId addDependentView(Project& project, ElementId primaryViewId);

/// Paper over model: 1.0 / 96 or 0.01.
void setViewScale(Project& project, ElementId viewId, double scale);
void setDetailLevel(Project& project, ElementId viewId, DetailLevel level);
void setCategoryHidden(Project& project, ElementId viewId, ElementId categoryId, bool hidden);
/// A new view hides the analytical model.
void setCategoryClassHidden(Project& project, ElementId viewId, CategoryClass categoryClass, bool hidden);
void setViewRange(Project& project, ElementId planId, const ViewRange& range);
/// Shows only what lies between two opposite corners, as the view sees them.
void cropView(Project& project, ElementId viewId, const XYZ& corner, const XYZ& oppositeCorner);
/// Keeps the side that the plane's normal points to.
void cut3dView(Project& project, ElementId viewId, const std::optional<Plane>& plane);

/// A schedule of the elements of the category.
ElementId addSchedule(Project& project, const AString& name, ElementId categoryId);

/// A duplicate that only serves to hand its settings on.
ElementId addViewTemplate(Project& project, ElementId viewId, const AString& name);
void applyViewTemplate(Project& project, ElementId viewId, ElementId templateId);

// These change nothing in the document, and are no undo steps.

/// Makes the view the one that the user works in, where selections show their controls.
void activateView(Project& project, ElementId viewId);
AString drawSvg(const Project& project, ElementId viewId);
/// What the schedule lists (see `DBViewSchedule::getRows`).
Arr<ScheduleRow> scheduleRows(const Project& project, ElementId scheduleId);
/// Throws FileException when the file cannot be written.
void saveSvg(const Project& project, ElementId viewId, const std::filesystem::path& path);

}  // namespace trabeon
