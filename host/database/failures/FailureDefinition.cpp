/*
 * Each definition enters its own address in one program-wide table as it is constructed and
 * withdraws it when destroyed. The table owns nothing; lookups by id go through it.
 */
#include "database/failures/FailureDefinition.h"

#include "foundation/Diagnostics.h"

namespace brelm {
namespace {

// Built on first use, so that static definitions in other source files can register whatever the
// order of initialization.
Map<FailureDefinitionId, const FailureDefinition*>& failureDefinitions() {
    static Map<FailureDefinitionId, const FailureDefinition*> definitions;
    return definitions;
}

}  // namespace

FailureDefinition::FailureDefinition(std::string_view guid, FailureSeverity severity, ResourceId message)
    : m_id(guid), m_severity(severity), m_message(message) {
    // `emplace` leaves an earlier entry in place, so of two definitions with one id the first
    // stays the one found.
    if (!failureDefinitions().emplace(m_id, this).second) {
        dbgWarn("Two failure definitions have the id " + m_id.asAString());
    }
}

FailureDefinition::FailureDefinition(std::string_view guid, FailureSeverity severity, ResourceId message,
                                     const OfferedResolution& resolution)
    : FailureDefinition(guid, severity, message) {
    // The delegated constructor has already registered the definition, so only the extra field is
    // set here.
    m_resolution = resolution;
}

FailureDefinition::FailureDefinition(std::string_view guid, FailureSeverity severity, ResourceId message,
                                     ResourceId extraString)
    : FailureDefinition(guid, severity, message) {
    m_extraString = extraString;
}

FailureDefinition::~FailureDefinition() {
    // A duplicate that was never entered must not remove the entry of the first.
    if (find(m_id) == this) {
        failureDefinitions().erase(m_id);
    }
}

const FailureDefinition* FailureDefinition::find(const FailureDefinitionId& id) {
    const auto found = failureDefinitions().find(id);
    return found == failureDefinitions().end() ? nullptr : found->second;
}

Arr<const FailureDefinition*> FailureDefinition::getAll() {
    Arr<const FailureDefinition*> all;
    for (const auto& [id, definition] : failureDefinitions()) {
        all.push_back(definition);
    }
    return all;
}

}  // namespace brelm
