// Commands for custom connections: the user builds one from connections and parts, or changes the parts of one, in an
// edit mode of its own. The start, the finish and the cancel are transactions of their own, and the whole mode is one
// undo step. They answer Err::Failed when they could not be done; `Project::messages` then says why.
//
//     startCustomConnection(project, {clip1, clip2}, "Knee");
//     addCustomConnectionComponents(project, {{plate, -1}});
//     finishCustomConnection(project);
#pragma once

#include "app/Project.h"
#include "steel/InputMemberId.h"

namespace trabeon {

/// Makes a custom connection of the connections and parts, whose new type is given the name, and starts editing it.
Err startCustomConnection(Project& project, const IdSet& elementIds, const AString& typeName);
/// Starts editing the parts of a custom connection.
Err editCustomConnection(Project& project, ElementId connectionId);
/// Builds the template of the connection and ends the mode. When other connections have its type too, `confirm` is
/// asked with the type's name first; false keeps the mode on. Without `confirm` the finish goes on.
Err finishCustomConnection(Project& project, const std::function<bool(const AString&)>& confirm = {});
/// Takes back all that was done since the start. `Err::Failed` when the clean-up that ends the mode cannot commit: the
/// mode is then still on, as it was, and can be cancelled again.
Err cancelCustomConnection(Project& project);

// While editing. Each throws InvalidOperationException outside the mode and ArgumentException for a member that may not
// be added or removed.
void addCustomConnectionComponents(Project& project, const Arr<InputMemberId>& members);
void removeCustomConnectionComponents(Project& project, const Arr<InputMemberId>& members);

}  // namespace trabeon
