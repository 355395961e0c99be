// One report of a problem: its definition, the elements concerned and the ways out. It is a value, and is posted with
// `ADocument::postFailure`:
//
//     doc.postFailure(FailureMessage{FamilyFailures::CannotChangeCategory, id}.addDeleteResolution());
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/failures/FailureResolution.h"
#include "foundation/ElementId.h"

namespace brelm {

class FailureMessage {
public:
    /// An element of a linked document.
    struct LinkedRef {
        ElementId linkInstanceId;
        ElementId elementId;
        auto operator<=>(const LinkedRef&) const = default;
    };
    /// Answers whether the message should still be shown when its transaction ends.
    using Validator = std::function<bool(const ADocument&, const FailureMessage&)>;

    explicit FailureMessage(const FailureDefinition& definition, IdSet failingElements = {});
    FailureMessage(const FailureDefinition& definition, ElementId failingElement);

    const FailureDefinition& getDefinition() const { return *m_definition; }
    const FailureDefinitionId& getFailureDefinitionId() const { return m_definition->getId(); }
    FailureSeverity getSeverity() const { return m_definition->getSeverity(); }
    bool isWarning() const { return getSeverity() == FailureSeverity::warning; }
    /// The definition's text with the message strings filled in.
    AString getText() const;

    /// A message whose failing elements have all been deleted is not shown.
    FailureMessage& setFailingElements(IdSet ids);
    FailureMessage& setFailingElement(ElementId id) { return setFailingElements({id}); }
    FailureMessage& addFailingElement(ElementId id);
    const IdSet& getFailingElements() const { return m_failingElements; }
    FailureMessage& addFailingLinkedRef(const LinkedRef& ref);
    const Set<LinkedRef>& getFailingLinkedRefs() const { return m_failingLinkedRefs; }
    /// Elements that help the user to find the problem.
    FailureMessage& setRefsToShow(IdSet ids);
    FailureMessage& setRefToShow(ElementId id) { return setRefsToShow({id}); }
    const IdSet& getRefsToShow() const { return m_refsToShow; }
    /// The failing elements and those to show.
    IdSet getElements() const;

    FailureMessage& setMessageStrings(Arr<AString> strings);
    FailureMessage& setMessageString(AString text) { return setMessageStrings({std::move(text)}); }
    const Arr<AString>& getMessageStrings() const { return m_strings; }

    /// The definition must offer this type with the resolution's class.
    FailureMessage& addResolution(FailureResolutionType type, Owner<FailureResolution> resolution);
    /// Offers to delete the failing elements.
    FailureMessage& addDeleteResolution();
    /// Null when the message has none.
    FailureResolution* getResolution() const { return m_resolution.get(); }
    /// Empty without a resolution.
    AString getResolutionCaption() const;

    FailureMessage& setValidator(Validator validator);
    /// An error that a step posts is withdrawn when that step runs again, unless this is set.
    FailureMessage& setShouldIgnoreAtoms(bool ignore = true);
    bool shouldIgnoreAtoms() const { return m_ignoreAtoms; }
    bool isStillRelevant(const ADocument& doc) const;

    /// Identical messages have the same definition, elements, linked references and strings.
    std::strong_ordering operator<=>(const FailureMessage& other) const;
    bool operator==(const FailureMessage& other) const { return (*this <=> other) == 0; }

private:
    const FailureDefinition* m_definition;
    IdSet m_failingElements;
    IdSet m_refsToShow;
    Set<LinkedRef> m_failingLinkedRefs;
    Arr<AString> m_strings;
    std::shared_ptr<FailureResolution> m_resolution;
    Validator m_validator;
    bool m_ignoreAtoms = false;
};

/// Keeps a message only while it has a text to show.
struct EmptyMessageFailureValidator {
    bool operator()(const ADocument&, const FailureMessage& message) const { return !message.getText().empty(); }
};

std::ostream& operator<<(std::ostream& out, const FailureMessage& message);

}  // namespace brelm
