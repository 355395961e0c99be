// Commands that make views, say what they show, and draw them. Points and depths are feet. Each throws
// ArgumentException for an id of the wrong class.
#pragma once

#include "app/Project.h"
#include "essentials/views/DBView3d.h"
#include "essentials/views/DBViewPlan.h"
#include "essentials/views/DBViewSchedule.h"

namespace trabeon {

// A name that another view of the kind has gets a number. Plans and sections start coarse, 3D views at medium detail.
/// A plan that looks down on the level, or a ceiling plan that looks up from it.
ElementId addPlan(Project& project, ElementId levelId);
ElementId addCeilingPlan(Project& project, ElementId levelId);
/// Cuts through the point and looks along a horizontal direction, as far as `depth`. An elevation is a section outside
/// the model. Throws ArgumentException for a direction that is not horizontal or a depth that is not above 0.
ElementId addSection(Project& project, const AString& name, const XYZ& point, const XYZ& lookDirection,
                     double depth = kHuge);
/// A view of the whole model, looking along the direction.
ElementId add3dView(Project& project, const AString& name = {},
                    const XYZ& lookDirection = DBView3d::kDefaultLookDirection);
/// Without its annotations.
ElementId duplicateView(Project& project, ElementId viewId);
/// A duplicate that shows the annotations of the view and is deleted with it. Throws ArgumentException for a view
/// that is a dependent one itself.
ElementId addDependentView(Project& project, ElementId primaryViewId);

/// Paper over model: 1.0 / 96 or 0.01. Throws ArgumentException for a scale that is not above 0.
void setViewScale(Project& project, ElementId viewId, double scale);
/// Throws ArgumentOutOfRangeException for a level that is not coarse, medium or fine.
void setDetailLevel(Project& project, ElementId viewId, DetailLevel level);
/// Throws ArgumentException for a category that the view cannot hide.
void setCategoryHidden(Project& project, ElementId viewId, ElementId categoryId, bool hidden);
/// A new view hides the analytical model.
void setCategoryClassHidden(Project& project, ElementId viewId, CategoryClass categoryClass, bool hidden);
/// The heights at which a plan cuts and down to which it shows. Throws ArgumentException for a depth that does not
/// lie beyond the cut plane.
void setViewRange(Project& project, ElementId planId, const ViewRange& range);
/// Shows only what lies between two opposite corners, as the view sees them. Throws ArgumentException for corners
/// that do not span a rectangle in the view.
void cropView(Project& project, ElementId viewId, const XYZ& corner, const XYZ& oppositeCorner);
/// Keeps the side that the plane's normal points to; no plane shows all again. Throws ArgumentException for a plane
/// that is not finite.
void cut3dView(Project& project, ElementId viewId, const std::optional<Plane>& plane);

/// A schedule of the elements of the category. Throws ArgumentException for a category that the document lacks.
ElementId addSchedule(Project& project, const AString& name, ElementId categoryId);

/// A duplicate that only serves to hand its settings on.
ElementId addViewTemplate(Project& project, ElementId viewId, const AString& name);
/// Gives the view the template's settings. Throws ArgumentException for a view that is no template, or none for that
/// view.
void applyViewTemplate(Project& project, ElementId viewId, ElementId templateId);

// These change nothing in the document, and are no undo steps.

/// Makes the view the one that the user works in, where selections show their controls. Throws ArgumentException
/// for a view template.
void activateView(Project& project, ElementId viewId);
/// The view drawn as an SVG document; the active view also shows the selection and its controls.
AString drawSvg(const Project& project, ElementId viewId);
/// What the schedule lists (see `DBViewSchedule::getRows`).
Arr<ScheduleRow> scheduleRows(const Project& project, ElementId scheduleId);
/// Writes the view, drawn as SVG, to the file. A file that cannot be written, at any point, leaves the old one whole.
/// Throws FileException when the file cannot be written.
void saveSvg(const Project& project, ElementId viewId, const std::filesystem::path& path);

}  // namespace trabeon
