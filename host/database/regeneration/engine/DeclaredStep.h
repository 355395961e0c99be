// What an element says about its regeneration at one moment: its steps, each with its parents.
#pragma once

#include "database/regeneration/RegenStep.h"

namespace brelm {

class Element;

struct DeclaredStep {
    DeclaredStep(const ADocument& doc, Owner<RegenStep> ownedStep);

    /// Equal for two steps with the same atom and the same parents in any order.
    std::uint64_t fingerprint() const { return m_fingerprint; }
    bool hasWildcardParent() const;

    Owner<RegenStep> step;
    Arr<Atom> parents;
    Arr<Atom> orderOnlyParents;

private:
    std::uint64_t m_fingerprint = 0;
};

/// The element's own steps and those that the host gives every element: its finishing, which comes first, and the tie
/// of its appearance.
RegenSteps collectSteps(const Element& element);
Arr<DeclaredStep> declareSteps(const Element& element);

}  // namespace brelm
