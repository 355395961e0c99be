// Finding the atoms that may change in a pass, with their steps and their order.
#include <algorithm>

#include "database/ADocument.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/Regenerator.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "database/regeneration/engine/RegenPass.h"
#include "foundation/Diagnostics.h"

namespace brelm {
namespace {

/// With more dependent elements than this, an atom is worth settling before they are asked for their steps.
constexpr std::size_t kManyChildren = 64;

StepGraph::Stage stageOf(const DeclaredStep& declared) {
    if (declared.hasWildcardParent()) {
        return StepGraph::Stage::watching;
    }
    switch (declared.step->getAtom().getKind()) {
        case AtomKind::geomStep: return StepGraph::Stage::geometry;
        case AtomKind::element: return StepGraph::Stage::finishing;
        default: return StepGraph::Stage::ordinary;
    }
}

}  // namespace

// The mark is kept on the node of the element's own atom, which its finishing step takes in any case.
bool RegenPass::markEnrolled(ElementId id) {
    Node& node = m_graph[m_graph.nodeOf(Atom::element(id))];
    const bool isNew = !node.enrolled;
    node.enrolled = true;
    node.ownerEnrolled = true;
    return isNew;
}

bool RegenPass::isEnrolled(ElementId id) const {
    const std::optional<NodeId> node = m_graph.find(Atom::element(id));
    return node && m_graph[*node].enrolled;
}

void RegenPass::enrol(ElementId id, Rerun rerun) {
    if (markEnrolled(id)) {
        if (Element* element = m_doc.getElement(id)) {
            Declaration declaration = std::exchange(m_room, {});
            declaration.declare(*element);
            enrolSteps(*element, std::move(declaration), rerun, std::exchange(m_record, {}), false);
        } else {
            m_index.remove(id);
        }
    }
}

// Most pre-touched elements declare what they did before, and need no place in the graph.
void RegenPass::resurvey(ElementId id) {
    if (Element* element = m_doc.getElement(id)) {
        Declaration declaration = std::exchange(m_room, {});
        declaration.declare(*element);
        DependencyRecord record = std::exchange(m_record, {});
        const DependencyRecord* known = m_index.find(id);
        bool isKnown = known && known->isRecordOf(declaration.getSteps());
        if (known && !isKnown) {
            record.assign(id, declaration.getSteps());
            isKnown = *known == record;
        }
        if (!isKnown) {
            markEnrolled(id);
            enrolSteps(*element, std::move(declaration), Rerun::none, std::move(record), known != nullptr);
        } else {
            declaration.clear();
            m_room = std::move(declaration);
            m_record = std::move(record);
        }
    }
}

void RegenPass::enrolSteps(Element& element, Declaration declaration, Rerun rerun, DependencyRecord record,
                           bool recordMade) {
    m_regenerator.announceRegeneration(element);
    const DependencyRecord* known = m_index.find(element.getId());
    // Nearly always the element declares what it did before, and the index keeps that record as it is.
    const bool isKnown = !recordMade && known && known->isRecordOf(declaration.getSteps());
    if (!isKnown && !recordMade) {
        record.assign(element.getId(), declaration.getSteps());
    }

    // The steps of an element that one of these wakes are listed after them, and gone again when it is enrolled.
    const std::size_t firstToRun = m_toRun.size();
    for (DeclaredStep& declared : declaration.getSteps()) {
        const bool mustRun = rerun == Rerun::all || !known || !known->knows(declared) ||
                             (rerun == Rerun::orphans && namesDeletedElement(declared));
        const NodeId id = install(declared);
        if (m_graph[id].getElementId() == element.getId()) {
            m_graph[id].ownerEnrolled = true;
        }
        if (mustRun) {
            m_toRun.push_back(id);
        }
    }
    if (!isKnown) {
        m_index.store(element.getId(), record);
    }
    // Waking enrols more elements, which declare their steps in the same room.
    m_room = std::move(declaration);
    m_record = std::move(record);
    for (std::size_t i = firstToRun; i < m_toRun.size(); ++i) {
        wake(m_toRun[i]);
    }
    m_toRun.resize(firstToRun);
}

bool RegenPass::namesDeletedElement(const DeclaredStep& declared) const {
    return std::ranges::any_of(declared.parents, [this](const Atom& parent) {
        return !parent.isWildcard() && !m_doc.isElementValid(parent.getElementId());
    });
}

RegenPass::NodeId RegenPass::install(DeclaredStep& declared) {
    const NodeId id = m_graph.nodeOf(declared.step->getAtom());
    Node& node = m_graph[id];
    // Two elements may well be drawn each after the other.
    m_graph.linkParents(id, declared.parents, node.kind == AtomKind::appearance ? Link::yielding : Link::trigger);
    m_graph.linkParents(id, declared.orderOnlyParents, Link::orderOnly);

    if (!node.hasStep) {
        node.stage = stageOf(declared);
        m_graph.setStep(id, std::move(declared.step));
    } else if (typeid(*declared.step) != typeid(DoNothingStep)) {
        dbgWarn("Two regeneration steps compute the atom " + toString(m_graph.atomOf(id)));
    }
    return id;
}

// A node may be opened many times in a pass, and its element is enrolled the first time at the latest: the mark on the
// node spares looking the element up again.
void RegenPass::open(NodeId id) {
    if (!m_graph[id].ownerEnrolled) {
        enrol(m_graph[id].getElementId());
        m_graph[id].ownerEnrolled = true;
    }
    if (!m_graph[id].open && !m_graph[id].ran) {
        m_graph.open(id);
        m_frontier.push_back(id);
    }
}

void RegenPass::plan() {
    while (!m_touches.empty() || !m_frontier.empty()) {
        for (const Atom& atom : std::exchange(m_touches, {})) {
            touch(atom);
        }
        while (!m_frontier.empty()) {
            const NodeId id = m_frontier.front();
            m_frontier.pop_front();
            if (shouldHoldBack(id)) {
                m_heldBack = id;
            } else {
                explore(id);
            }
        }
    }
}

// Only one atom at a time: of two that are both unexplored, either may lie below the other.
bool RegenPass::shouldHoldBack(NodeId id) const {
    const Node& node = m_graph[id];
    return !m_heldBack && node.hasStep && !node.mustChange &&
           m_index.getChildren(m_graph.atomOf(id)).size() > kManyChildren;
}

void RegenPass::explore(NodeId id) {
    Node& node = m_graph[id];
    if (!node.linked) {
        node.linked = true;
        linkChildren(id);
        linkWatchers(id);
    }
    propagate(id);
    for (std::size_t i = 0; i < node.children.size; ++i) {
        if (const StepGraph::Edge edge = m_graph.childAt(id, i); edge.link != Link::orderOnly) {
            open(edge.child);
        }
    }
}

void RegenPass::linkChildren(NodeId id) {
    const Atom atom = m_graph.atomOf(id);
    if (atom.getKind() != AtomKind::element) {
        m_graph.link(id, m_graph.nodeOf(Atom::element(atom.getElementId())), Link::trigger);
    }
    // Enrolling links a child's steps to their parents, and may change the list that is walked.
    const DependencyIndex::Children children = m_index.getChildren(atom);
    if (children.empty()) {
        return;
    }
    Arr<ElementId> ids = std::exchange(m_scratchIds, {});
    children.copyTo(ids);
    for (const ElementId child : ids) {
        enrol(child);
    }
    m_scratchIds = std::move(ids);
}

void RegenPass::linkWatchers(NodeId id) {
    const Atom atom = m_graph.atomOf(id);
    const std::span<const Watch> watches = m_index.getWatches(atom.getKind());
    const Element* element = watches.empty() ? nullptr : m_doc.getElement(atom.getElementId());
    if (!element) {
        return;
    }
    // Only the watches of the element's class are asked; the graph has the nodes of all.
    const auto candidates =
        m_wildcards.candidatesOf(atom, watches, m_index.getWatchChanges(), element->getRuntimeClass(),
                                 [&](const Atom& step) { return m_graph.nodeOf(step); });
    IdSet owners;
    for (const WildcardMatcher::Candidate& candidate : candidates) {
        const Watch& watch = watches[candidate.place];
        const Link link = watch.orderOnly ? Link::orderOnly : Link::trigger;
        const NodeId watcher = candidate.node;
        if (!m_graph.isLinked(id, watcher, link) && m_wildcards.acceptsOfClass(watch, *element, atom)) {
            m_graph.link(id, watcher, link);
            if (!watch.orderOnly && !isEnrolled(watch.ownerId)) {
                owners.insert(watch.ownerId);
            }
        }
    }
    for (const ElementId owner : owners) {
        enrol(owner);
    }
}

void RegenPass::propagate(NodeId id) {
    const Node& node = m_graph[id];
    Arr<ElementId> elements = std::exchange(m_scratchIds, {});
    elements.assign(1, node.getElementId());
    for (const StepGraph::Edge& edge : m_graph.childrenOf(id)) {
        // Only a child that the atom triggers is read.
        if (edge.link != Link::trigger) {
            continue;
        }
        const Node& child = m_graph[edge.child];
        const ElementId childElement = child.getElementId();
        // An element's steps are linked one after the other.
        if (!child.propagated && child.stage != StepGraph::Stage::watching && childElement != elements.front() &&
            childElement != elements.back()) {
            elements.push_back(childElement);
        }
    }

    m_cause = id;
    const Atom atom = m_graph.atomOf(id);
    for (const ElementId elementId : elements) {
        if (Element* element = m_doc.getElement(elementId)) {
            element->propagateStep(atom, *this);
        }
    }
    m_cause.reset();
    m_scratchIds = std::move(elements);
}

// An atom offered again has its node, with its element enrolled: its step is not made again, nor its element looked
// for.
bool RegenPass::addStep(const Atom& atom, FunctionRef<Owner<RegenStep>()> make) {
    // The nodes of a pass stay where they are made.
    const std::optional<NodeId> known =
        m_lastAdded && m_lastAdded->first == atom ? m_lastAdded->second : m_graph.find(atom);
    if (!known || !m_graph[*known].ownerEnrolled) {
        enrol(atom.getElementId());
    }
    const NodeId id = known ? *known : m_graph.nodeOf(atom);
    m_lastAdded.emplace(atom, id);
    m_graph[id].ownerEnrolled = true;
    const bool isTaken = !m_graph[id].hasStep;
    if (isTaken) {
        Owner<RegenStep> step = make();
        requireInvariant(step && step->getAtom() == atom);
        Declaration declaration = std::exchange(m_room, {});
        declaration.declare(m_doc, std::move(step));
        install(declaration.getSteps().front());
        m_room = std::move(declaration);
        m_graph[id].propagated = true;
    }

    if (!m_cause || *m_cause == id) {
        wake(id);
    } else {
        m_graph.link(*m_cause, id, Link::yielding);
        open(id);
    }
    return isTaken;
}

}  // namespace brelm
