// The graph of one pass: its links, kept in one room for all nodes, and its reuse from pass to pass.
#include "database/regeneration/engine/StepGraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>

#include "database/ElementType.h"
#include "database/regeneration/DoNothingStep.h"
#include "foundation/memory/BlockCache.h"

namespace brelm {
namespace {

using Link = StepGraph::Link;
using NodeId = StepGraph::NodeId;

Atom slot(int element, int index) {
    return {AtomKind::parameter, ElementId{element}, index};
}

Arr<NodeId> childrenOf(const StepGraph& graph, NodeId id) {
    Arr<NodeId> children;
    for (const StepGraph::Edge& edge : graph.childrenOf(id)) {
        children.push_back(edge.child);
    }
    return children;
}

Arr<NodeId> parentsOf(const StepGraph& graph, NodeId id) {
    const std::span<const NodeId> parents = graph.parentsOf(id);
    return {parents.begin(), parents.end()};
}

/// Two parents and a child of both, not yet linked; the first parent is open.
struct TwoParents {
    StepGraph graph;
    NodeId first = graph.nodeOf(slot(1, 0));
    NodeId second = graph.nodeOf(slot(1, 1));
    NodeId child = graph.nodeOf(slot(2, 0));

    TwoParents() { graph.open(first); }
};

// Two parents whose children come in turns, so that each one's run of links outgrows its place again and again.
TEST(StepGraph, LinksMadeInTurnsKeepTheirOrderWhenTheirRoomMoves) {
    StepGraph graph;
    const NodeId first = graph.nodeOf(slot(1, 0));
    const NodeId second = graph.nodeOf(slot(2, 0));
    Arr<NodeId> firstsChildren;
    Arr<NodeId> secondsChildren;
    for (int i = 0; i < 40; ++i) {
        const NodeId child = graph.nodeOf(slot(3, i));
        graph.link(first, child, i % 2 == 0 ? Link::trigger : Link::orderOnly);
        graph.link(second, child, Link::yielding);
        graph.link(second, graph.nodeOf(slot(4, i)), Link::trigger);
        firstsChildren.push_back(child);
        secondsChildren.push_back(child);
        secondsChildren.push_back(graph.nodeOf(slot(4, i)));
    }
    EXPECT_EQ(childrenOf(graph, first), firstsChildren);
    EXPECT_EQ(childrenOf(graph, second), secondsChildren);
    EXPECT_EQ(graph.childAt(first, 7).child, firstsChildren[7]);
    EXPECT_EQ(graph.childAt(first, 7).link, Link::orderOnly);
    EXPECT_TRUE(graph.isLinked(second, firstsChildren[3], Link::yielding));
    EXPECT_FALSE(graph.isLinked(first, firstsChildren[3], Link::trigger));
    EXPECT_EQ(parentsOf(graph, firstsChildren[3]), (Arr<NodeId>{first, second}));

    graph.unlink(second, firstsChildren[3]);
    std::erase(secondsChildren, firstsChildren[3]);
    EXPECT_EQ(childrenOf(graph, second), secondsChildren);
    EXPECT_EQ(parentsOf(graph, firstsChildren[3]), Arr<NodeId>{first});
    EXPECT_EQ(childrenOf(graph, first), firstsChildren);

    // A run that lost a link has more room than it counts on, and grows on as any other.
    for (int i = 0; i < 20; ++i) {
        const NodeId child = graph.nodeOf(slot(5, i));
        graph.link(second, child, Link::trigger);
        graph.link(first, graph.nodeOf(slot(6, i)), Link::trigger);
        secondsChildren.push_back(child);
        firstsChildren.push_back(graph.nodeOf(slot(6, i)));
    }
    EXPECT_EQ(childrenOf(graph, second), secondsChildren);
    EXPECT_EQ(childrenOf(graph, first), firstsChildren);
    EXPECT_EQ(parentsOf(graph, graph.nodeOf(slot(5, 7))), Arr<NodeId>{second});
}

/// Links made among a few hubs, which gather most of them, and many other nodes, every third of which has a link of its
/// own, so that the hubs' runs move again and again as the others come; with what the graph must then hold.
struct HubLinks {
    using Edge = StepGraph::Edge;
    StepGraph& graph;
    int element;
    int hubs;
    Arr<Arr<Edge>> children;
    Arr<Arr<NodeId>> parents;

    NodeId node(int i) {
        const NodeId id = graph.nodeOf(slot(element, i));
        children.resize(std::max<std::size_t>(children.size(), id + 1));
        parents.resize(children.size());
        return id;
    }
    /// The link that the given step makes, from the node that it names.
    std::pair<NodeId, Edge> linkAt(int step) {
        const int hub = (step * 7 + step / 5) % hubs;
        const int other = step % 3 == 0 ? 100 + step : (step * 5 + 3) % hubs;
        const NodeId from = node(step % 2 == 0 ? hub : other);
        const NodeId to = node(step % 2 == 0 ? other : hub);
        return {from, Edge{to, step % 4 == 0 ? Link::orderOnly : Link::trigger}};
    }
    void link(NodeId from, const Edge& edge) {
        // The same link again in a row would be kept once.
        if (children[from].empty() || children[from].back() != edge) {
            graph.link(from, edge.child, edge.link);
            children[from].push_back(edge);
            parents[edge.child].push_back(from);
        }
    }
    void expectHeld() const {
        for (NodeId id = 0; id < graph.size(); ++id) {
            const std::span<const Edge> linked = graph.childrenOf(id);
            ASSERT_EQ(Arr<Edge>(linked.begin(), linked.end()), children[id]) << "node " << id;
            ASSERT_EQ(parentsOf(graph, id), parents[id]) << "node " << id;
        }
    }
};

// Runs that grow unevenly and in turns while new nodes come: a run that moves leaves its place to a later one, and no
// run may take a place that another still holds.
TEST(StepGraph, RunsThatMoveIntoPlacesLeftByOthersKeepTheirLinks) {
    StepGraph graph;
    HubLinks runs{graph, 1, 12};
    for (int step = 0; step < 3000; ++step) {
        const auto [from, edge] = runs.linkAt(step);
        runs.link(from, edge);
    }
    runs.expectHeld();
}

// Regenerations whose passes outgrow the room kept between them, each more or less than the one before: the room takes
// segments as the links come, and a run that reaches the end of its segment, the last one made too, moves on whole.
TEST(StepGraph, ARegenerationThatOutgrowsTheKeptRoomKeepsItsLinksAcrossTheSegmentsOfItsRoom) {
    StepGraph graph;
    for (const int links : {40000, 20000, 90000, 3000}) {
        HubLinks runs{graph, links, 40};
        for (int step = 0; step < links; ++step) {
            const auto [from, edge] = runs.linkAt(step);
            runs.link(from, edge);
        }
        SCOPED_TRACE(testing::Message() << links << " links");
        ASSERT_NO_FATAL_FAILURE(runs.expectHeld());
        graph.trimRoom();
    }
}

// One element with more atoms than the room kept for the runs of all elements holds, and one node with more children
// than the room kept for all links: each one's run grows on as the last one made until it passes the end of the room's
// segment, and moves on whole, past a segment too small for it, with the runs of a few others made among them.
TEST(StepGraph, AnElementAndANodeLargerThanTheKeptRoomsKeepTheirAtomsAndLinks) {
    StepGraph graph;
    const NodeId hub = graph.nodeOf(slot(1, 0));
    Arr<NodeId> children;
    for (int i = 0; i < 40000; ++i) {
        children.push_back(graph.nodeOf(slot(2, i)));
        graph.link(hub, children.back(), Link::trigger);
        if (i % 5000 == 0) {
            graph.link(graph.nodeOf(slot(3 + i, 0)), children.back(), Link::orderOnly);
        }
    }
    ASSERT_EQ(childrenOf(graph, hub), children);
    for (int i = 0; i < 40000; ++i) {
        ASSERT_EQ(graph.find(slot(2, i)), children[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(graph.find(slot(2, 40000)), std::nullopt);
    EXPECT_EQ(parentsOf(graph, children[5000]), (Arr<NodeId>{hub, *graph.find(slot(5003, 0))}));
    EXPECT_EQ(childrenOf(graph, *graph.find(slot(5003, 0))), Arr<NodeId>{children[5000]});
}

TEST(StepGraph, AChildIsReadyOnceItsOpenParentsClose) {
    auto [graph, a, b, child] = TwoParents{};
    graph.open(child);
    // A link from an open parent counts at once; one from a parent that opens later, when it opens.
    graph.link(a, child, Link::trigger);
    graph.link(b, child, Link::trigger);
    graph.open(b);
    EXPECT_EQ(graph[child].openParents, 2u);

    EXPECT_EQ(graph.takeReady(), a);
    graph.close(a);
    EXPECT_EQ(graph.takeReady(), b);
    graph.close(b);
    EXPECT_EQ(graph.takeReady(), child);
    graph.close(child);
    EXPECT_FALSE(graph.hasOpenNodes());
}

// A step that names one parent twice: the parent holds one link, which counts once, and the child lists both.
TEST(StepGraph, AParentNamedTwiceInARowIsOneLinkOfTheParent) {
    auto [graph, parent, other, child] = TwoParents{};
    graph.link(parent, child, Link::trigger);
    graph.link(parent, child, Link::trigger);
    graph.link(parent, child, Link::orderOnly);
    graph.link(other, child, Link::trigger);
    graph.link(parent, child, Link::trigger);
    EXPECT_EQ(childrenOf(graph, parent), (Arr<NodeId>{child, child, child}));
    EXPECT_EQ(graph.childAt(parent, 1).link, Link::orderOnly);
    EXPECT_EQ(parentsOf(graph, child), (Arr<NodeId>{parent, parent, parent, other, parent}));
    EXPECT_EQ(graph[child].openParents, 3u);

    graph.open(child);
    EXPECT_EQ(graph.takeReady(), parent);
    graph.close(parent);
    EXPECT_EQ(graph[child].openParents, 0u);
    EXPECT_EQ(graph.takeReady(), child);

    graph.unlink(parent, child);
    EXPECT_TRUE(graph.childrenOf(parent).empty());
    EXPECT_EQ(parentsOf(graph, child), Arr<NodeId>{other});
}

// A child's parents come in several runs between those of other children. Taking one parent's links to it away keeps
// the same parent's links to the others, and the parents that come after it; each answer follows the links and nodes
// made since the last one.
TEST(StepGraph, AChildsParentsGivenInRunsBetweenOthersFollowEachLinkAndUnlink) {
    StepGraph graph;
    const NodeId p = graph.nodeOf(slot(1, 0));
    const NodeId q = graph.nodeOf(slot(1, 1));
    const NodeId r = graph.nodeOf(slot(1, 2));
    const NodeId a = graph.nodeOf(slot(2, 0));
    const NodeId b = graph.nodeOf(slot(2, 1));
    graph.link(p, a, Link::trigger);
    graph.link(q, a, Link::orderOnly);
    graph.link(p, b, Link::trigger);
    graph.link(r, a, Link::trigger);
    graph.link(p, a, Link::yielding);
    EXPECT_EQ(parentsOf(graph, a), (Arr<NodeId>{p, q, r, p}));
    EXPECT_EQ(parentsOf(graph, b), Arr<NodeId>{p});

    // A node made after the parents were last asked for has none, and a link to it counts at once.
    const NodeId late = graph.nodeOf(slot(3, 0));
    EXPECT_TRUE(graph.parentsOf(late).empty());
    graph.link(q, late, Link::trigger);
    EXPECT_EQ(parentsOf(graph, late), Arr<NodeId>{q});

    graph.unlink(p, a);
    EXPECT_EQ(parentsOf(graph, a), (Arr<NodeId>{q, r}));
    EXPECT_EQ(parentsOf(graph, b), Arr<NodeId>{p});
    EXPECT_EQ(childrenOf(graph, p), Arr<NodeId>{b});

    // The links go on after the unlinked ones, to the child linked last and to an earlier one; the parent left with
    // one child of three takes more again after it.
    graph.link(r, late, Link::trigger);
    graph.link(p, a, Link::trigger);
    graph.unlink(q, late);
    graph.link(p, late, Link::trigger);
    EXPECT_EQ(parentsOf(graph, a), (Arr<NodeId>{q, r, p}));
    EXPECT_EQ(parentsOf(graph, late), (Arr<NodeId>{r, p}));
    EXPECT_EQ(parentsOf(graph, b), Arr<NodeId>{p});
    EXPECT_TRUE(graph.parentsOf(p).empty());
    EXPECT_EQ(childrenOf(graph, p), (Arr<NodeId>{b, a, late}));
    EXPECT_EQ(childrenOf(graph, q), Arr<NodeId>{a});
}

// The nodes lie in blocks: one stays where it is while others are made, and each is found again across the blocks.
TEST(StepGraph, ANodeStaysWhereItIsWhileMoreAreMade) {
    StepGraph graph;
    const NodeId first = graph.nodeOf(slot(1, 0));
    const StepGraph::Node* kept = &graph[first];
    for (int i = 1; i < 1000; ++i) {
        ASSERT_EQ(graph.nodeOf(slot(1, i)), NodeId(i));
    }
    EXPECT_EQ(&graph[first], kept);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(graph.atomOf(NodeId(i)), slot(1, i));
        EXPECT_EQ(graph.find(slot(1, i)), NodeId(i));
    }
}

// A node keeps its atom's parts apart and a wildcard's class in the graph: atoms that differ in any part alone, the
// class of a wildcard included, are nodes of their own, each found again and given back whole.
TEST(StepGraph, AtomsThatDifferInOnePartAreNodesOfTheirOwn) {
    StepGraph graph;
    const std::int64_t wide = std::int64_t{1} << 40;
    const Atom atoms[] = {
        {AtomKind::parameter, ElementId{7}, 3},
        {AtomKind::geomStep, ElementId{7}, 3},
        {AtomKind::parameter, ElementId{7}, wide},
        {AtomKind::parameter, ElementId{wide}, 3},
        {AtomKind::parameter, ElementId{7}, 3 + (std::int64_t{1} << 62)},
        {AtomKind::parameter, ElementId{std::numeric_limits<std::int64_t>::max()},
         std::numeric_limits<std::int64_t>::max()},
        {AtomKind::parameter, ElementId{-2000005}, -1},
        {AtomKind::element, kInvalidId},
        Atom::wildcard(AtomKind::element, Element::kClass),
        Atom::wildcard(AtomKind::element, ElementType::kClass),
        Atom::wildcard(AtomKind::position, Element::kClass, ElementId{7}),
    };
    for (const Atom& atom : atoms) {
        graph.nodeOf(atom);
    }
    ASSERT_EQ(graph.size(), std::size(atoms));
    for (std::size_t i = 0; i < std::size(atoms); ++i) {
        EXPECT_EQ(graph.nodeOf(atoms[i]), NodeId(i));
        EXPECT_EQ(graph.find(atoms[i]), NodeId(i));
        EXPECT_EQ(graph.atomOf(NodeId(i)), atoms[i]);
    }
    EXPECT_THROW(graph.nodeOf({static_cast<AtomKind>(1 << 16), ElementId{7}}), std::logic_error);
    EXPECT_EQ(graph.size(), std::size(atoms));

    graph.clear();
    EXPECT_EQ(graph.nodeOf(atoms[0]), 0u);
    EXPECT_EQ(graph.find(atoms[7]), std::nullopt);
    EXPECT_EQ(graph.atomOf(graph.nodeOf(atoms[7])), atoms[7]);
}

// Each element's atoms lie together and their room grows as the element gains atoms: elements of every size up to
// several lines, more of them than the room kept between passes holds, their atoms made in turns so that every run
// grows among the others. Each atom keeps the node numbered in the order made, and none that was not made is found.
TEST(StepGraph, AtomsOfManyElementsMadeInTurnsAreFoundAsTheirRoomsGrow) {
    StepGraph graph;
    constexpr int kElements = 2000;
    const auto atomsOf = [](int element) { return element % 41; };
    std::map<std::pair<int, int>, NodeId> made;
    for (int round = 0; round < 40; ++round) {
        for (int element = 0; element < kElements; ++element) {
            if (round < atomsOf(element)) {
                const auto expected = static_cast<NodeId>(made.size());
                made.emplace(std::pair{element, round}, expected);
                ASSERT_EQ(graph.nodeOf(slot(element, round)), expected);
            }
        }
    }
    ASSERT_EQ(graph.size(), made.size());
    for (int element = 0; element < kElements; ++element) {
        for (int index = 0; index < atomsOf(element); ++index) {
            const NodeId node = made.at({element, index});
            EXPECT_EQ(graph.find(slot(element, index)), node);
            EXPECT_EQ(graph.nodeOf(slot(element, index)), node);
            EXPECT_EQ(graph.atomOf(node), slot(element, index));
        }
        EXPECT_EQ(graph.find(slot(element, atomsOf(element))), std::nullopt);
    }
    EXPECT_EQ(graph.size(), made.size());
    EXPECT_EQ(graph.find(slot(kElements, 0)), std::nullopt);
}

// An atom whose node cannot be made, as the element's line has just filled, leaves the element's other atoms where
// they are found, and the next atom takes the next number.
TEST(StepGraph, AnAtomRefusedAsItsElementsRoomGrowsLeavesTheOthersFound) {
    StepGraph graph;
    for (int i = 0; i < 7; ++i) {
        graph.nodeOf(slot(5, i));
    }
    EXPECT_THROW(graph.nodeOf({static_cast<AtomKind>(1 << 16), ElementId{5}, 7}), std::logic_error);
    EXPECT_EQ(graph.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(graph.find(slot(5, i)), NodeId(i));
    }
    EXPECT_EQ(graph.nodeOf(slot(5, 7)), 7u);
    for (int i = 8; i < 30; ++i) {
        EXPECT_EQ(graph.nodeOf(slot(5, i)), NodeId(i));
    }
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(graph.find(slot(5, i)), NodeId(i));
    }
}

// The steps lie apart from the nodes: each node finds its own, one that is taken leaves its node without one, and those
// left go when the graph is emptied, so that a node made again has none.
TEST(StepGraph, EachNodeFindsItsOwnStepUntilItIsTakenOrTheGraphEmptied) {
    StepGraph graph;
    const NodeId first = graph.nodeOf(slot(1, 0));
    const NodeId second = graph.nodeOf(slot(2, 0));
    const NodeId third = graph.nodeOf(slot(3, 0));
    EXPECT_EQ(graph.stepOf(first), nullptr);
    graph.setStep(second, std::make_unique<DoNothingStep>(slot(2, 0)));
    EXPECT_EQ(graph.stepOf(first), nullptr);
    EXPECT_EQ(graph.stepOf(third), nullptr);
    EXPECT_FALSE(graph[first].hasStep);
    EXPECT_TRUE(graph[second].hasStep);
    graph.setStep(first, std::make_unique<DoNothingStep>(slot(1, 0)));
    ASSERT_NE(graph.stepOf(second), nullptr);
    EXPECT_EQ(graph.stepOf(second)->getAtom(), slot(2, 0));

    const Owner<RegenStep> taken = graph.takeStep(first);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getAtom(), slot(1, 0));
    EXPECT_EQ(graph.stepOf(first), nullptr);
    EXPECT_FALSE(graph[first].hasStep);
    EXPECT_EQ(graph.takeStep(first), nullptr);
    EXPECT_EQ(graph.takeStep(third), nullptr);
    EXPECT_EQ(graph.stepOf(second)->getAtom(), slot(2, 0));

    graph.clear();
    const NodeId again = graph.nodeOf(slot(2, 0));
    EXPECT_EQ(graph.stepOf(again), nullptr);
    EXPECT_FALSE(graph[again].hasStep);
}

/// A step that ties its atom to its parents and counts its going: a class derived from such a step may hold more.
class CountedStep : public DoNothingStep {
public:
    CountedStep(const Atom& atom, int& gone) : DoNothingStep(atom), m_gone(gone) {}
    ~CountedStep() override { ++m_gone; }

private:
    int& m_gone;
};

// Steps that hold nothing but their own room go without being read again, and give it back as a step destroyed would;
// a step that holds more, or is of a class derived from such a step, is destroyed.
TEST(StepGraph, AnEmptiedGraphLetsGoOfEachStepAsItsContentsAsk) {
    const Atom own = slot(1, 0);
    EXPECT_EQ(DoNothingStep(own).getPlainSize(), sizeof(DoNothingStep));
    EXPECT_EQ(DoNothingStep(own, Arr<Atom>{slot(2, 0), slot(3, 0)}).getPlainSize(), 0u);
    int gone = 0;
    EXPECT_EQ(CountedStep(own, gone).getPlainSize(), 0u);
    EXPECT_EQ(gone, 1);

    RegenStep::releaseKeptRoom();
    StepGraph graph;
    const RegenStep* first = nullptr;
    for (int round = 0; round < 3; ++round) {
        gone = 0;
        // As many as one piece of room holds, so that it serves each round from its start.
        for (int i = 0; i < 600; ++i) {
            const Atom atom = slot(i, 0);
            Owner<RegenStep> step;
            switch (i % 3) {
                case 0: step = std::make_unique<DoNothingStep>(atom, Arr<Atom>{slot(i, 1)}); break;
                case 1: step = std::make_unique<DoNothingStep>(atom, Arr<Atom>{slot(i, 1), slot(i, 2)}); break;
                default: step = std::make_unique<CountedStep>(atom, gone);
            }
            if (i == 0) {
                first = step.get();
            }
            graph.setStep(graph.nodeOf(atom), std::move(step));
        }
        // Taken, a step is its own again, and destroyed as any other.
        graph.takeStep(*graph.find(slot(2, 0)));
        EXPECT_EQ(gone, 1);
        graph.clear();
        EXPECT_EQ(gone, 200);
        if (isBlockCacheOn()) {
            // Every piece is empty again: the next step takes the room of the first.
            EXPECT_EQ(std::make_unique<DoNothingStep>(own).get(), first);
        }
    }
}

/// A step that notes its element as it is destroyed.
class NotedStep : public DoNothingStep {
public:
    NotedStep(const Atom& atom, Arr<std::int64_t>& gone) : DoNothingStep(atom), m_gone(gone) {}
    ~NotedStep() override { m_gone.push_back(getElementId().value()); }

private:
    Arr<std::int64_t>& m_gone;
};

// Emptying destroys the steps in the order of their nodes, whatever the order in which they were set, with those that
// hold nothing let go between them; a step set where another lies destroys that one at once.
TEST(StepGraph, AnEmptiedGraphDestroysItsStepsInTheOrderOfTheirNodes) {
    StepGraph graph;
    Arr<std::int64_t> gone;
    for (const int element : {3, 1, 4, 2, 5}) {
        graph.nodeOf(slot(element, 0));
        graph.nodeOf(slot(element, 1));
    }
    for (const int element : {5, 4, 3, 2, 1}) {
        graph.setStep(*graph.find(slot(element, 0)), std::make_unique<NotedStep>(slot(element, 0), gone));
        graph.setStep(*graph.find(slot(element, 1)), std::make_unique<DoNothingStep>(slot(element, 1)));
    }
    graph.setStep(*graph.find(slot(4, 0)), std::make_unique<NotedStep>(slot(4, 0), gone));
    EXPECT_EQ(gone, (Arr<std::int64_t>{4}));
    graph.clear();
    EXPECT_EQ(gone, (Arr<std::int64_t>{4, 3, 1, 4, 2, 5}));
}

// The passes of a regeneration reuse one graph; a large one gives its room back at the end.
TEST(StepGraph, AnEmptiedGraphServesTheNextPassAsANewOneWould) {
    StepGraph graph;
    for (const int nodes : {5000, 10, 3000}) {
        for (int i = 0; i + 1 < nodes; ++i) {
            graph.link(graph.nodeOf(slot(1, i)), graph.nodeOf(slot(1, i + 1)), Link::trigger);
        }
        graph[graph.nodeOf(slot(1, 0))].enrolled = true;
        ASSERT_EQ(graph.size(), static_cast<std::size_t>(nodes));
        // Each node is found where the table put it as it grew.
        for (int i = 0; i < nodes; i += 97) {
            const std::optional<NodeId> node = graph.find(slot(1, i));
            ASSERT_TRUE(node);
            EXPECT_EQ(graph.atomOf(*node), slot(1, i));
        }
        EXPECT_EQ(childrenOf(graph, graph.nodeOf(slot(1, nodes / 2))), Arr<NodeId>{NodeId(nodes / 2 + 1)});
        EXPECT_EQ(parentsOf(graph, graph.nodeOf(slot(1, nodes - 1))), Arr<NodeId>{NodeId(nodes - 2)});
        if (nodes == 10) {
            graph.trimRoom();
        } else {
            graph.clear();
        }

        EXPECT_EQ(graph.size(), 0u);
        EXPECT_EQ(graph.find(slot(1, 0)), std::nullopt);
        const NodeId fresh = graph.nodeOf(slot(1, 0));
        EXPECT_EQ(fresh, 0u);
        EXPECT_FALSE(graph[fresh].enrolled);
        EXPECT_TRUE(graph.childrenOf(fresh).empty());
        EXPECT_TRUE(graph.parentsOf(fresh).empty());
        graph.clear();
    }
}

}  // namespace
}  // namespace brelm
