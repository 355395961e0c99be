// Decides whether a change of an element counts for a step that watches a whole class.
#pragma once

#include "database/regeneration/RegenStep.h"

namespace brelm {

class Element;
struct Watch;

class WildcardMatcher {
public:
    /// The watch's class must match, and both its step and its owner's `RegenHelper` must agree. An element never
    /// matches its own watches, and a temporary one matches none.
    bool accepts(const Watch& watch, const Element& element, const Atom& atom);
    /// For an element that comes or goes, all of whose atoms count.
    Arr<Watch> selectWatchers(const Arr<Watch>& watches, const Element& element);

private:
    const RegenStep* findStep(const Element& owner, const Atom& atom);

    /// Steps without their parents: a watcher that refuses is not asked for what may be a very long list.
    Map<ElementId, RegenSteps> m_steps;
};

}  // namespace brelm
