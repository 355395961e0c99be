// What the document tells the program that embeds it about its user interface. This modeller draws no toolbar or
// menu of its own; the embedding program observes these with a static `EventObserver`.
#pragma once

#include "graphics/CoreId.h"

namespace brelm {

class ADocument;

/// The commands that the user can give may have changed with the document's state.
struct ToolbarAndMenuUpdate {
    const ADocument& doc;
};

/// A user command has opened a transaction.
struct CommandTransactionBegun {
    const ADocument& doc;
    CoreId command;
};

/// A notice for the embedding program's framework: a command value and an argument.
struct FrameworkNotification {
    /// An edit mode has finished or been cancelled.
    static constexpr int kEditModeEnded = 0x8008;

    int command;
    int argument;
};

}  // namespace brelm
