// Commands for sheets: paper on which views are placed through viewports. Opening and closing a sheet changes nothing
// in the document and is no undo step.
#pragma once

#include "app/Project.h"

namespace trabeon {

/// A new sheet is open. A name that another sheet has gets a number, and an empty one is that of the sheets' type, as
/// for views.
ElementId addSheet(Project& project, const AString& name);
/// Both throw ArgumentException for what is no sheet.
void openSheet(const Project& project, ElementId sheetId);
void closeSheet(const Project& project, ElementId sheetId);
/// Answers the viewport. The view's origin lies at the offset on paper, in feet. Throws InvalidOperationException for
/// a view that cannot go on the sheet.
ElementId placeOnSheet(Project& project, ElementId sheetId, ElementId viewId, const XYZ& offset = {});
/// In the order of their making.
Arr<ElementId> viewportsOf(const Project& project, ElementId viewId);

}  // namespace trabeon
