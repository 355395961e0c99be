// Warnings that an outside party reports for elements at any time, apart from transactions: the steel fabrication
// model's, say. They are kept for each element until replaced, and are neither saved nor undone.
#pragma once

#include "database/DocumentState.h"
#include "database/failures/FailureMessage.h"

namespace brelm {

class AsyncWarnings : public DocumentState {
public:
    using DocumentState::DocumentState;

    /// Makes the document's warnings if it has none yet.
    static AsyncWarnings& init(const ADocument& doc);
    /// Null before `init`.
    static AsyncWarnings* get(const ADocument& doc);
    /// Replaces the element's warnings; an empty list removes them. False before `init`.
    static bool updateWarnings(const ADocument& doc, ElementId id, Arr<FailureMessage> warnings);

    void deleteAllWarnings() { m_warnings.clear(); }
    /// Empty for an element without warnings.
    const Arr<FailureMessage>& getWarnings(ElementId id) const;
    /// Ascending.
    Arr<ElementId> getElementsWithWarnings() const;

private:
    Map<ElementId, Arr<FailureMessage>> m_warnings;
};

}  // namespace brelm
