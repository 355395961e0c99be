/*
 * Raises an event for a command on a document; the event is a local object, so the listeners'
 * answer is read from it after `raiseEvent` returns.
 */
#include "steel/BlockCommandEventArgs.h"

#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace trabeon {

BlockCommandEventArgs::BlockCommandEventArgs(ADocument* aDocument, int commandId)
    : m_commandId(commandId), m_document(&requireNonNull(aDocument, "aDocument")) {}

bool BlockCommandEventArgs::execute(ADocument* aDocument, int commandId) {
    BlockCommandEventArgs event(&requireNonNull(aDocument, "aDocument"), commandId);
    raiseEvent(event);
    return event.getBlocked();
}

}  // namespace trabeon
