// The box index's answers for the changed elements of one run of the relations update, which its match makers share.
#pragma once

#include <memory>
#include <utility>

#include "database/DocumentState.h"
#include "foundation/ElementId.h"

namespace brelm {

class Element;

/// What the box index answered for an element and a margin, kept for the next match maker of a run that asks the
/// same: they ask about the same changed elements, most often without changing anything in between. Any change of
/// any element forgets all answers, so each is what the index would answer now.
class NearbyAnswers final : public DocumentState {
public:
    using DocumentState::DocumentState;

    using Answer = std::shared_ptr<const Arr<ElementId>>;

    void onElementChanged(ElementId /*id*/) override {
        if (!m_answers.empty()) {
            m_answers.clear();
        }
    }

    /// The ids of the model elements whose boxes meet the element's, widened by the margin, ascending. The answer
    /// stays whole while the caller walks it, even if a change forgets it here meanwhile.
    Answer near(const Element& element, double margin);
    /// When a run is over.
    void forget() { m_answers.clear(); }

private:
    Map<std::pair<ElementId, double>, Answer> m_answers;
};

}  // namespace brelm
