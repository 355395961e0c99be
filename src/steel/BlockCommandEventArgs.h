// The event raised before a structural command runs, so that a listener, here or in an add-in, can refuse the
// command for a document. Once blocked, a command stays blocked: no listener can clear the flag.
//
//     const EventObserver<BlockCommandEventArgs> kNoConnections{"NoConnections", [](BlockCommandEventArgs& event) {
//         if (event.getCommandId() == static_cast<int>(CoreId::PlaceConnection)) event.block();
//     }};
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}  // namespace brelm

namespace trabeon {

class BlockCommandEventArgs {
public:
    /// Throws `ArgumentNullException` "aDocument" for a null document.
    BlockCommandEventArgs(ADocument* aDocument, int commandId);

    /// Raises the event; true when a listener blocked the command. Throws `ArgumentNullException` "aDocument" for a
    /// null document, and then raises nothing.
    static bool execute(ADocument* aDocument, int commandId);

    void block() { m_blocked = true; }
    bool getBlocked() const { return m_blocked; }
    int getCommandId() const { return m_commandId; }
    ADocument* getDocument() const { return m_document; }

private:
    int m_commandId;
    ADocument* m_document;
    bool m_blocked = false;
};

}  // namespace trabeon
