// Commands for linked models and for copying from them with watches on the originals.
//
// A link shows another open project, placed by a transform. Its type names that project and can be unloaded and
// reloaded; `Project::move` moves a link and `Project::remove` deletes it with its copy settings.
//
// Copying happens in the copy-and-monitor mode on one link. From its start to its finish all is one undo step, and a
// cancel leaves the project as it was before the start. While the mode is on, saving and a second start are refused.
#pragma once

#include "app/Project.h"
#include "geometry/Trf.h"

namespace trabeon {

// Links

/// Answers the link instance. The placement's translation is in feet. A link in a design option gets no copy settings
/// of its own; -1 is the main model. Throws ArgumentException for an id that is no design option.
ElementId linkModel(Project& project, const Project& linked, const Trf& placement, ElementId designOptionId = {});
/// A link seen through the outer one: `placement` is relative to that. Throws ArgumentException for an outer id that is
/// no link.
ElementId linkNestedModel(Project& project, ElementId outerLinkId, const Project& linked, const Trf& placement);
/// Unloads or reloads the link's type, and with it every link of that project. Both throw ArgumentException for
/// what is no link.
void unloadLink(Project& project, ElementId linkId);
void reloadLink(Project& project, ElementId linkId);
/// The element of the linked model that a pick through the link names; throws ArgumentException when it is gone.
ElementId resolveLinkedPick(const Project& project, const Pick& pick);

// The mode

/// The invalid id starts it on the project itself. Throws InvalidOperationException for what is no link, and while
/// the mode is on already.
void startCopyMonitor(Project& project, ElementId linkId);
/// Starts it on the one link that is selected. Throws InvalidOperationException when the selection is anything else.
void startCopyMonitorOnSelectedLink(Project& project);
/// Keeps what was copied, as one undo step. Throws InvalidOperationException when the mode is off or cannot finish.
void finishCopyMonitor(Project& project);
/// Takes back all since the start. Throws InvalidOperationException when the mode is off, or when the clean-up that
/// ends it cannot commit: the mode is then still on, as it was, and can be cancelled again.
void cancelCopyMonitor(Project& project);
bool isInCopyMonitor(const Project& project);
/// The settings of a link, or of the project itself for the invalid id; -1 for none.
ElementId copySettingsOf(const Project& project, ElementId linkId);

// In the mode. Each throws InvalidOperationException when the mode is off, or when it copies and the linked model is
// not loaded or the copies could not be made.

/// Copies of the linked type then take the type of the project. Throws ArgumentException for a type that the linked
/// model lacks, or a missing type of the project.
void mapCopyType(Project& project, ElementId linkedTypeId, ElementId typeId);
/// Whether a column is copied as one for each storey between its ends.
void setSplitColumnsByLevels(Project& project, bool split);
/// Copies all that can be copied and has not been, and answers the report.
AString copyAllFromLink(Project& project);
/// Copies these elements of the linked model, and answers the watches made. Throws ArgumentException for an element
/// that cannot be copied.
Arr<ElementId> copyFromLink(Project& project, const Arr<ElementId>& linkedIds);

}  // namespace trabeon
