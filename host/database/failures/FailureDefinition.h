// A kind of problem that can be reported to the user. Defining one registers it:
//
//     const FailureDefinition TrussFailures::TrussBadTransformation{
//         "81BE3DB3-6826-484A-96E5-1219AFE8AD9A", FailureSeverity::error, "String_Structural_TrussBadTransformation",
//         OfferedResolution::deleteElements("String_Structural_DeleteTruss")};
//
// Definitions are grouped in namespaces by topic. A module adds to a topic of the host ("HostFailures.h") by reopening
// its namespace inside `brelm`.
#pragma once

#include <optional>
#include <string_view>
#include <typeindex>

#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"
#include "foundation/Resources.h"

namespace brelm {

/// Stored in files.
using FailureDefinitionId = GUIDvalue;

enum class FailureSeverity {
    warning = 1,  ///< The commit succeeds.
    error = 2,    ///< Blocks the commit until it is resolved.
    fatal = 3,    ///< Blocks the commit; the way out is to give up the edit.
};

enum class FailureResolutionType {
    deleteElements = 3,
    fixElements = 6,
    detachElements = 7,
    quitEditMode = 8,
};

/// The way out that a definition's messages offer.
struct OfferedResolution {
    static OfferedResolution deleteElements(ResourceId caption = {"IDS_DELETE_ELEMENTS", 38857});
    static OfferedResolution quitSketching();

    FailureResolutionType type;
    ResourceId caption;
    /// The class of the resolution that a message carries under this type.
    std::type_index resolutionClass;
};

class FailureDefinition {
public:
    /// `message` names a text resource, in which "%s" stands for each message string in turn.
    FailureDefinition(std::string_view guid, FailureSeverity severity, ResourceId message);
    FailureDefinition(std::string_view guid, FailureSeverity severity, ResourceId message,
                      const OfferedResolution& resolution);
    /// `extraString` is the label of the value that a message reports.
    FailureDefinition(std::string_view guid, FailureSeverity severity, ResourceId message, ResourceId extraString);
    FailureDefinition(const FailureDefinition&) = delete;
    FailureDefinition& operator=(const FailureDefinition&) = delete;
    ~FailureDefinition();

    /// Null for an id that nobody has defined.
    static const FailureDefinition* find(const FailureDefinitionId& id);
    /// By ascending id.
    static Arr<const FailureDefinition*> getAll();

    const FailureDefinitionId& getId() const { return m_id; }
    FailureSeverity getSeverity() const { return m_severity; }
    const ResourceId& getMessageResource() const { return m_message; }
    /// Empty for none.
    const ResourceId& getExtraString() const { return m_extraString; }
    const std::optional<OfferedResolution>& getOfferedResolution() const { return m_resolution; }

    bool operator==(const FailureDefinition& other) const { return this == &other; }

private:
    FailureDefinitionId m_id;
    FailureSeverity m_severity;
    ResourceId m_message;
    ResourceId m_extraString;
    std::optional<OfferedResolution> m_resolution;
};

}  // namespace brelm
