// A step that computes nothing: it ties its atom to its parents, so that the atom changes whenever one of them does.
#pragma once

#include <span>

#include "database/regeneration/RegenStep.h"
#include "foundation/InlineArr.h"

namespace brelm {

class DoNothingStep : public RegenStep {
public:
    explicit DoNothingStep(const Atom& atom, std::span<const Atom> parents = {}) : RegenStep(atom) {
        setParents(parents);
    }
    DoNothingStep(const Atom& atom, const Atom& parent) : RegenStep(atom) { addParent(parent); }

    void setParents(std::span<const Atom> parents) { m_parents.assign(parents.begin(), parents.end()); }
    void addParent(const Atom& parent) { m_parents.push_back(parent); }

    Err executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* parents) override {
        if (parents) {
            parents->insert(parents->end(), m_parents.begin(), m_parents.end());
            return Err::Ok;
        }
        return Err::Ok;
    }
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }
    std::size_t getPlainSize() const override { return m_parents.isInline() ? sizeIfOfClass(*this) : 0; }

private:
    /// Most have one parent, which the step keeps in itself: a pass makes them by the hundred thousand and lets go of
    /// them as it ends, and a block of the heap for each would be one more line to fetch then.
    InlineArr<Atom, 1> m_parents;
};

}  // namespace brelm
