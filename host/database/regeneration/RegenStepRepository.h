// The steps of the running pass, as `Element::propagateStep` sees them and adds to them.
//
// Propagation comes before execution. As soon as an atom may change in the pass, it is offered to its own element and
// to the elements whose steps name it as a parent. A step that is added then is ordered like any other, runs if that
// atom or one of its own parents does change, and lasts for this pass only.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "foundation/FunctionRef.h"

namespace brelm {

class RegenStepRepository {
public:
    /// The step may belong to any element. False when its atom has a step already; that one then runs in its place.
    bool addStep(Owner<RegenStep> step);
    /// The same for the step that `make` makes of the atom, which it makes only when the atom has no step yet: where
    /// many atoms offer the one step of a shared element, only the first offer makes it.
    virtual bool addStep(const Atom& atom, FunctionRef<Owner<RegenStep>()> make) = 0;
    /// True when any was taken.
    bool addSteps(RegenSteps steps);

    /// The step of an atom that may change in this pass; null for any other atom.
    virtual const RegenStep* findStep(const Atom& atom) const = 0;
    /// Whether the atom has changed in this pass or may still do so.
    virtual bool isScheduled(const Atom& atom) const = 0;
    /// Whether the atom was touched directly, from outside its own step.
    virtual bool isTouched(const Atom& atom) const = 0;
    virtual bool hasChanged(const Atom& atom) const = 0;
    /// In ascending order.
    virtual const Arr<Atom>& getChangedAtoms() = 0;

protected:
    ~RegenStepRepository() = default;
};

}  // namespace brelm
