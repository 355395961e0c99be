// Decides whether a change of an element counts for a step that watches a whole class.
#pragma once

#include "database/regeneration/RegenStep.h"

namespace brelm {

class Element;
class RegenHelper;
struct Watch;

/// What it learns of a watcher it keeps for as long as it lives, so that it lives no longer than a pass, in which no
/// element comes or goes.
class WildcardMatcher {
public:
    WildcardMatcher();
    ~WildcardMatcher();

    /// The watch's class must match, and both its step and its owner's `RegenHelper` must agree. An element never
    /// matches its own watches, and a temporary one matches none.
    bool accepts(const Watch& watch, const Element& element, const Atom& atom);
    /// For an element that comes or goes, all of whose atoms count.
    Arr<Watch> selectWatchers(const Arr<Watch>& watches, const Element& element);

private:
    struct Watcher {
        /// Its steps without their parents: a watcher that refuses is not asked for what may be a very long list.
        RegenSteps steps;
        /// Made when it is first asked, and asked again for every element that its steps may accept.
        Owner<RegenHelper> helper;
    };

    Watcher& watcherOf(const Element& owner);

    Map<ElementId, Watcher> m_watchers;
};

}  // namespace brelm
