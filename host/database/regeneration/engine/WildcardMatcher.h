// Decides whether a change of an element counts for a step that watches a whole class.
#pragma once

#include <cstdint>
#include <span>

#include "database/regeneration/RegenStep.h"
#include "foundation/FunctionRef.h"

namespace brelm {

class ARuntimeClass;
class Element;
class RegenHelper;
struct Watch;

/// What it learns of a watcher it keeps for as long as it lives, so that it lives no longer than a pass, in which no
/// element comes or goes.
class WildcardMatcher {
public:
    using NodeId = std::uint32_t;
    /// A watch whose class an element is of, by its place among the watches of its kind, and its step's node.
    struct Candidate {
        std::uint32_t place;
        NodeId node;
    };

    WildcardMatcher();
    ~WildcardMatcher();

    /// The watches of the atom's kind, `watches`, that an element of this class may match, in their order. They are
    /// filed by class once for each state of the watches, which `changes` tells, and then the first time that an
    /// element of a new class asks. Each time they are filed, `nodeOf` is asked for the node of every watch's step,
    /// in order, so that the graph makes its nodes as it would for a walk of all of them.
    std::span<const Candidate> candidatesOf(const Atom& atom, std::span<const Watch> watches, std::uint64_t changes,
                                            const ARuntimeClass& elementClass,
                                            FunctionRef<NodeId(const Atom& step)> nodeOf);
    /// The watch's class must match, and both its step and its owner's `RegenHelper` must agree. An element never
    /// matches its own watches, and a temporary one matches none.
    bool accepts(const Watch& watch, const Element& element, const Atom& atom);
    /// The same, for an element that is known to be of the watch's class.
    bool acceptsOfClass(const Watch& watch, const Element& element, const Atom& atom);
    /// For an element that comes or goes, all of whose atoms count.
    Arr<Watch> selectWatchers(const Arr<Watch>& watches, const Element& element);

private:
    struct Watcher {
        /// Its steps without their parents: a watcher that refuses is not asked for what may be a very long list.
        RegenSteps steps;
        /// Made when it is first asked, and asked again for every element that its steps may accept.
        Owner<RegenHelper> helper;
    };

    /// The watches of one kind, filed by the classes of the elements that have asked.
    struct Filed {
        AtomKind kind;
        Arr<NodeId> nodes;
        Map<const ARuntimeClass*, Arr<Candidate>> byClass;
    };

    Watcher& watcherOf(const Element& owner);

    Map<ElementId, Watcher> m_watchers;
    Arr<Filed> m_filed;
    /// The state of the watches that `m_filed` was filed in.
    std::uint64_t m_filedAt = 0;
};

}  // namespace brelm
