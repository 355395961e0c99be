// Commands for graphical column schedules. Most of a schedule's settings are parameters of its view: columns per row,
// grouping, title, top and bottom level, the range of locations and whether off-grid columns show. Its rows are
// spread over sheets with `placeOnSheet` ("app/Sheets.h"), and each viewport's rows are its parameters.
#pragma once

#include "app/Project.h"
#include "column_schedule/GCSTypes.h"
#include "families/StructuralEnums.h"

namespace trabeon {

/// The schedule with its table. It becomes the active view.
ElementId addColumnSchedule(Project& project);
/// A copy with the same settings, which rebuilds its own content.
ElementId duplicateColumnSchedule(Project& project, ElementId viewId);
/// Throws ArgumentOutOfRangeException for a kind that is none of title, level names and locations.
void setScheduleTextInfo(Project& project, ElementId viewId, int attrIdx, const GCSTextInfo& info);
GCSTextInfo scheduleTextInfo(const Project& project, ElementId viewId, int attrIdx);
/// Their lines, names and elevations are not drawn; the band of levels stays.
void setScheduleHiddenLevels(Project& project, ElementId viewId, const IdSet& levelIds);
/// Columns of these structural materials are left out.
void setScheduleExcludedMaterials(Project& project, ElementId viewId, const Arr<StructuralMaterialType>& materials);

}  // namespace trabeon
