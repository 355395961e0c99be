// What a command throws when an error blocked its commit. The document is as it was before the command.
#pragma once

#include "database/failures/FailureMessage.h"
#include "foundation/Exceptions.h"
#include "shared/Trabeon.h"

namespace trabeon {

class CommandFailed : public ApplicationException {
public:
    CommandFailed(const AString& text, Arr<FailureMessage> messages)
        : ApplicationException(text), m_messages(std::move(messages)) {}

    /// All that the transaction reported, warnings included.
    const Arr<FailureMessage>& getMessages() const { return m_messages; }

private:
    Arr<FailureMessage> m_messages;
};

}  // namespace trabeon
