// What an element says about its regeneration at one moment: its steps, each with its parents.
#pragma once

#include <array>
#include <span>

#include "database/regeneration/RegenStep.h"

namespace brelm {

class Element;

struct DeclaredStep {
    bool hasWildcardParent() const { return wildcardParent; }

    Owner<RegenStep> step;
    /// In the room of the declaration that holds the step.
    std::span<const Atom> parents;
    std::span<const Atom> orderOnlyParents;
    /// Equal for two steps with the same atom and the same parents in any order.
    std::uint64_t fingerprint = 0;
    /// Whether a parent of either kind is a wildcard, as declaring found on its way.
    bool wildcardParent = false;
};

/// The steps of one element, or a single step, with their parents. Declaring again forgets what was declared before
/// but keeps the room that it took, so that one declaration serves element after element.
class Declaration {
public:
    Declaration() = default;
    Declaration(Declaration&&) noexcept = default;
    Declaration& operator=(Declaration&&) noexcept = default;

    void declare(const Element& element);
    void declare(const ADocument& doc, Owner<RegenStep> step);
    /// Forgets the steps. The room stays, unless it has grown beyond what an element usually needs.
    void clear();

    std::span<DeclaredStep> getSteps() { return m_steps; }
    std::span<const DeclaredStep> getSteps() const { return m_steps; }

private:
    void add(const ADocument& doc, Owner<RegenStep> step);
    void point();

    RegenSteps m_collected;
    Arr<DeclaredStep> m_steps;
    /// Where each step's parents begin and its order-only parents begin and end in `m_atoms`.
    Arr<std::array<std::uint32_t, 3>> m_bounds;
    Arr<Atom> m_atoms;
    /// What a step lists, before the parents that order nothing are left out.
    Arr<Atom> m_listed;
};

/// The element's own steps and those that the host gives every element: its finishing, which comes first, and the tie
/// of its appearance.
RegenSteps collectSteps(const Element& element);
void collectSteps(const Element& element, RegenSteps& steps);
/// The same, with their parents.
Declaration declareSteps(const Element& element);

}  // namespace brelm
