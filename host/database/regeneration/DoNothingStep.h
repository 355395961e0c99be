// A step that computes nothing: it ties its atom to its parents, so that the atom changes whenever one of them does.
#pragma once

#include "database/regeneration/RegenStep.h"

namespace brelm {

class DoNothingStep : public RegenStep {
public:
    explicit DoNothingStep(const Atom& atom, Arr<Atom> parents = {}) : RegenStep(atom), m_parents(std::move(parents)) {}

    void setParents(Arr<Atom> parents) { m_parents = std::move(parents); }
    void addParent(const Atom& parent) { m_parents.push_back(parent); }

    Err executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* parents) override {
        if (parents) {
            parents->insert(parents->end(), m_parents.begin(), m_parents.end());
            return Err::Ok;
        }
        return Err::Ok;
    }
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

private:
    Arr<Atom> m_parents;
};

}  // namespace brelm
