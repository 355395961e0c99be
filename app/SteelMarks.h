// The command through which the steel numbering writes its marks: on whole elements, and on the parts of connections.
//
//     writeMarks(project, {{Pick(connection), "A"}, {partPick, "P"}, {Pick(beam), "B"}});
#pragma once

#include "app/Project.h"
#include "graphics/Pick.h"

namespace trabeon {

struct SteelMarkEntry {
    Pick pick;
    /// Empty removes the mark.
    AString mark;
    bool singlePart = false;
};

/// Writes the marks in one command, inside the document's mark update window, so that they are valid afterwards. The
/// window closes whether or not the command succeeds.
void writeMarks(Project& project, const Arr<SteelMarkEntry>& marks);

}  // namespace trabeon
