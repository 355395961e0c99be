// One pass of regeneration: every step that the waiting requests reach runs at most once, in dependency order.
//
// The pass alternates between two things. Planning opens the atoms that may change: it starts from those requested,
// asks the elements that the index names for their steps, and lets them propagate more. Settling takes an atom whose
// parents are all closed, runs its step if it was woken, and wakes its children if it changed. What a step touches is
// planned before the next atom is settled. Work for a step that has already run is left for the next pass.
#pragma once

#include "database/regeneration/RegenStepRepository.h"
#include "database/regeneration/engine/RegenRequest.h"
#include "database/regeneration/engine/StepGraph.h"
#include "database/regeneration/engine/WildcardMatcher.h"

namespace brelm {

class Declaration;
class DependencyIndex;
class DependencyRecord;
class Regenerator;
struct DeclaredStep;

class RegenPass final : public RegenStepRepository {
public:
    /// What a pass leaves for the next.
    struct Remainder {
        Arr<RegenRequest> requests;
        /// Propagated steps that must run again.
        RegenSteps steps;
    };

    /// The graph is empty, and is left to its owner to empty again. The room serves to declare steps in, and the
    /// record to gather what the index is to keep of them; both are kept for later passes. The pass lists the atoms
    /// that changed in the list of changes, which is empty, and which its owner takes over when it is done.
    RegenPass(ADocument& doc, Regenerator& regenerator, DependencyIndex& index, StepGraph& graph, Declaration& room,
              DependencyRecord& record, Arr<Atom>& changes)
        : m_doc(doc),
          m_regenerator(regenerator),
          m_index(index),
          m_graph(graph),
          m_room(room),
          m_record(record),
          m_changes(changes) {}

    /// Takes the requests, which come kind by kind in the order of `RegenRequest::kTakingOrder`. Answers the atoms of
    /// a cycle that stopped the pass, each a parent of the next; nothing when all went well.
    Arr<Atom> run(std::span<const RegenRequest> requests, RegenSteps steps);
    Remainder takeRemainder();

    // What the running step does
    void noteTouch(const Atom& atom) { m_touches.push_back(atom); }
    void notePreTouch() { m_stepPreTouched = true; }
    /// A pre-touch of an element, and the place in the request log of the survey that it asked for, if it asked.
    void notePreTouch(ElementId id, std::optional<std::size_t> survey);
    /// The element's surveys are wanted whatever the running step reports.
    void keepSurveys(ElementId id);

    using RegenStepRepository::addStep;
    bool addStep(const Atom& atom, FunctionRef<Owner<RegenStep>()> make) override;
    const RegenStep* findStep(const Atom& atom) const override;
    bool isScheduled(const Atom& atom) const override;
    bool isTouched(const Atom& atom) const override;
    bool hasChanged(const Atom& atom) const override;
    const Arr<Atom>& getChangedAtoms() override;

private:
    using NodeId = StepGraph::NodeId;
    using Node = StepGraph::Node;
    using Link = StepGraph::Link;

    /// Which of an element's steps run even though the index knows them.
    enum class Rerun { none, orphans, all };

    // Taking requests (RegenPass.cpp)
    void takeRequests(std::span<const RegenRequest> requests);
    void touch(const Atom& atom);
    void takeAsChangedElsewhere(const Atom& atom);
    void wake(NodeId id);
    void linkWatchersOfNew(ElementId id, const Arr<Watch>& watches);

    // Planning (RegenPassPlanning.cpp)
    /// False when it was enrolled already.
    bool markEnrolled(ElementId id);
    bool isEnrolled(ElementId id) const;
    void enrol(ElementId id, Rerun rerun = Rerun::none);
    void resurvey(ElementId id);
    /// `recordMade` says that the record is that of the declaration already; otherwise it is room for it.
    void enrolSteps(Element& element, Declaration declaration, Rerun rerun, DependencyRecord record, bool recordMade);
    bool namesDeletedElement(const DeclaredStep& declared) const;
    NodeId install(DeclaredStep& declared);
    void open(NodeId id);
    void plan();
    bool shouldHoldBack(NodeId id) const;
    void explore(NodeId id);
    void linkChildren(NodeId id);
    void linkWatchers(NodeId id);
    void propagate(NodeId id);

    // Settling (RegenPass.cpp)
    std::optional<NodeId> takeNext();
    void settle(NodeId id);
    bool execute(NodeId id);
    /// `ownElement` false passes it on to the steps of other elements alone.
    void passChangeOn(NodeId id, bool ownElement = true);
    void markChanged(NodeId id);
    bool breakCycle(const Arr<NodeId>& cycle);

    ADocument& m_doc;
    Regenerator& m_regenerator;
    DependencyIndex& m_index;
    StepGraph& m_graph;
    Declaration& m_room;
    DependencyRecord& m_record;
    WildcardMatcher m_wildcards;

    /// Open nodes whose children are not open yet.
    std::deque<NodeId> m_frontier;
    /// An atom with very many children, which are left alone until it is known to change.
    std::optional<NodeId> m_heldBack;
    /// The atom that is being offered to `propagateStep`.
    std::optional<NodeId> m_cause;
    /// The atom of the step added last, with its node: the members offer one step from each of their atoms.
    std::optional<std::pair<Atom, NodeId>> m_lastAdded;

    Arr<Atom> m_touches;
    bool m_stepPreTouched = false;
    /// The element of the step that is running.
    ElementId m_runningElement;
    /// The surveys that the running step's pre-touches of its own element asked for.
    Arr<std::size_t> m_ownSurveys;

    /// Sorted up to `m_sortedChanges`.
    Arr<Atom>& m_changes;
    std::size_t m_sortedChanges = 0;

    /// Room for a list of elements while it is walked, kept from one walk to the next.
    Arr<ElementId> m_scratchIds;
    /// The steps of the elements being enrolled that must run, each element's after those of the one that woke it.
    Arr<NodeId> m_toRun;

    // What came too late for a step that had run.
    Set<NodeId> m_lateWakes;
    Set<Atom> m_lateTouches;
    IdSet m_lateElements;
};

}  // namespace brelm
