/*
 * Turns the event's answer round, since `execute` returns true for a blocked command. Without
 * `check` the event is not raised. Null is rejected before `publicEntry` is entered.
 */
#include "connections/StructuralCmdUtil.h"

#include "foundation/Exceptions.h"
#include "steel/BlockCommandEventArgs.h"

namespace trabeon::StructuralCmdUtil {

bool canExecuteCommand(ADocument* document, int commandId, bool check) {
    ADocument& doc = requireNonNull(document, "document");
    return publicEntry([&] { return canExecuteCommand_(doc, commandId, check); });
}

bool canExecuteCommand_(ADocument& document, int commandId, bool check) {
    return !check || !BlockCommandEventArgs::execute(&document, commandId);
}

}  // namespace trabeon::StructuralCmdUtil
