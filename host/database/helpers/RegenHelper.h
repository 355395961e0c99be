// What an element has to say to regeneration beyond its steps.
#pragma once

#include "database/helpers/ElementHelper.h"

namespace brelm {

class RegenHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Whether a change of this element, which matches a class-wide parent of one of the steps, wakes that step.
    virtual bool wildcardDependencyIsValid(const Element& /*changed*/) const { return true; }
    /// Called once in a regeneration that may change the element, before any of its steps runs.
    virtual void preRegenUpdate() {}
    /// For a member of a group: whether this atom of it may be touched without the other instances of the group.
    virtual bool allowAtomToBeTouched(const Atom& /*atom*/) const { return true; }
    /// Called after steps and callbacks, if the element changed, with the ids of all that did.
    virtual void postRegenUpdate(const IdSet& changedIds) { getElement().postRegenUpdateIfNeeded(changedIds); }
};

}  // namespace brelm
