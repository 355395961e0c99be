// Commands for graphical column schedules. Most of a schedule's settings are parameters of its view: columns per row,
// grouping, title, top and bottom level, the range of locations and whether off-grid columns show. Its rows are
// spread over sheets with `placeOnSheet` ("app/Sheets.h"), and each viewport's rows are its parameters.
#pragma once

#include "app/Project.h"
#include "column_schedule/GCSTypes.h"
#include "families/StructuralEnums.h"

namespace trabeon {

/// The schedule with its table. It becomes the active view. Throws `CommandFailed` when it cannot be made.
ElementId addColumnSchedule(Project& project);
/// A copy with the same settings, which rebuilds its own content. Throws ArgumentException for a view that is no
/// column schedule, as all below do.
ElementId duplicateColumnSchedule(Project& project, ElementId viewId);
/// The font, text height on paper in feet, width factor and style of one kind of text (`GCSAttrIdx`). Both throw
/// ArgumentOutOfRangeException for a kind below 0 or above `GCSAttrCount`; `GCSAttrCount` itself sets nothing and reads
/// as the default settings.
void setScheduleTextInfo(Project& project, ElementId viewId, int attrIdx, const GCSTextInfo& info);
GCSTextInfo scheduleTextInfo(const Project& project, ElementId viewId, int attrIdx);
/// Their lines, names and elevations are not drawn; the band of levels stays.
void setScheduleHiddenLevels(Project& project, ElementId viewId, const IdSet& levelIds);
/// Columns of these structural materials are left out.
void setScheduleExcludedMaterials(Project& project, ElementId viewId, const Arr<StructuralMaterialType>& materials);

}  // namespace trabeon
