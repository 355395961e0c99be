// What the command layer asks before it runs a structural command.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}  // namespace brelm

namespace trabeon::StructuralCmdUtil {

/// With `check`, true unless a listener of the block-command event refuses the command; without, always true.
/// Throws `ArgumentNullException` "document" for a null document.
bool canExecuteCommand(ADocument* document, int commandId, bool check);
bool canExecuteCommand_(ADocument& document, int commandId, bool check);

}  // namespace trabeon::StructuralCmdUtil
