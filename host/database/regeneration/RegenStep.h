// A regeneration step computes one atom from its parent atoms. Elements make their steps afresh for every pass, so a
// step keeps nothing between passes.
//
// A step runs at most once in a pass: when its atom was touched, a parent changed, it is new, or its parents are not
// the ones it named before. It then wakes its children, unless it did nothing.
#pragma once

#include <cstddef>
#include <typeinfo>

#include "database/regeneration/Atom.h"
#include "foundation/Err.h"

namespace brelm {

class ADocument;
class RegenStepRepository;

class RegenStep {
public:
    explicit RegenStep(const Atom& atom) : m_atom(atom) {}
    RegenStep(AtomKind kind, ElementId id, int index = Atom::kNoIndex) : m_atom(kind, id, index) {}
    virtual ~RegenStep() = default;

    /// A pass makes its steps by the ten thousand and lets go of nearly all of them as it ends. They take their room
    /// one after the other from pieces of 64 kB that the passes of a thread reuse, so that a pass's graph, emptied,
    /// reads them in the order made, and a piece whose steps are all gone serves the next steps while the processor
    /// still holds it. Steps are made and freed on the thread that regenerates.
    static void* operator new(std::size_t size);
    static void operator delete(void* step, std::size_t size) noexcept;
    /// Hands back the pieces that no step holds, as clearing the undo list does with the other blocks kept for reuse.
    static void releaseKeptRoom();

    /// The step's size where it holds nothing but its own room, so that letting it go needs no more than giving that
    /// room back; 0 where it must be destroyed. A pass lets go of most of its steps as it ends, long after it read
    /// them last, and lets go of these without reading them again.
    virtual std::size_t getPlainSize() const { return 0; }
    /// Lets go of a step of that size without destroying it.
    static void releasePlain(RegenStep* step, std::size_t plainSize) noexcept { operator delete(step, plainSize); }

    const Atom& getAtom() const { return m_atom; }
    ElementId getElementId() const { return m_atom.getElementId(); }

    /// The atoms that must be settled before the step runs, but never make it run.
    virtual void getOrderOnlyParents(const ADocument& /*doc*/, Arr<Atom>& /*parents*/) const {}
    /// Whether an atom that matches one of the step's wildcards counts.
    virtual bool wildcardDependencyIsValid(const ADocument& /*doc*/, const Atom& /*atom*/) const { return true; }

    /// True skips the step.
    virtual bool isAboutToDoNothing(const ADocument& /*doc*/) const { return false; }
    /// Asked with an array, appends the atoms whose change makes the step run, and does nothing else. Wildcards
    /// are allowed, except in a propagated step.
    ///
    /// Asked without one, does the step's work: it may change elements and touch atoms; creating and deleting
    /// elements is for an `AfterExecutionCallback`. An error blocks the commit: with the failure that the step
    /// posted, or else with a general one.
    virtual Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) = 0;
    /// Appends the atoms whose change makes the step run, for a caller that holds the step and the document const.
    void listParents(const ADocument& doc, Arr<Atom>& parents) const;

    /// While true, a step that pre-touched nothing and did not touch its own atom did nothing.
    virtual bool usePretouchAsStepDidNothingCriterion() const { return !m_alwaysNonConstant; }
    /// Opts one step out of that rule.
    void setStepAlwaysNonConstant() { m_alwaysNonConstant = true; }
    /// Outweighs a pre-touch and a touch of the step's own atom, and undoes neither.
    void setStepDidNothing(bool didNothing = true) { m_didNothing = didNothing; }
    bool getStepDidNothing() const { return m_didNothing; }

    /// An ambiguous step is dropped where it would close a cycle.
    void setAmbiguous(bool ambiguous = true) { m_ambiguous = ambiguous; }
    bool isAmbiguous() const { return m_ambiguous; }

    /// True adds the step's element to the failing elements of the errors that the step posts.
    virtual bool isFaultyStepForPostError() const { return false; }

protected:
    /// For `getPlainSize` of a class whose own members hold nothing: its size, unless the step is of a class derived
    /// from it.
    template <class Self>
    static std::size_t sizeIfOfClass(const Self& step) {
        return typeid(step) == typeid(Self) ? sizeof(Self) : 0;
    }

    // For `isAboutToDoNothing` and `executeOrGetParents` asked without an array.

    /// The atoms that have changed so far in this pass, in ascending order. What the step touches joins them after it.
    static const Arr<Atom>& getNonConstantRegeneratingAtoms(const ADocument& doc);
    static bool hasChanged(const ADocument& doc, const Atom& atom);

private:
    /// The flags lie in the atom's padding, as a pass holds its steps by the hundred thousand: 40 bytes, not 48.
    [[no_unique_address]] Atom m_atom;
    bool m_alwaysNonConstant = false;
    bool m_didNothing = false;
    bool m_ambiguous = false;
};
static_assert(sizeof(RegenStep) == 40);

using RegenSteps = OwnerArr<RegenStep>;

}  // namespace brelm
