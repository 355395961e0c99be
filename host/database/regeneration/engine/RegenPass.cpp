// Taking a pass's requests, and settling its atoms.
#include "database/regeneration/engine/RegenPass.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/failures/FailureLog.h"
#include "database/failures/HostFailures.h"
#include "database/regeneration/Regenerator.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "foundation/FaultInjection.h"

namespace brelm {

Arr<Atom> RegenPass::run(std::span<const RegenRequest> requests, RegenSteps steps) {
    takeRequests(requests);
    addSteps(std::move(steps));

    for (plan(); m_graph.hasOpenNodes(); plan()) {
        if (const std::optional<NodeId> next = takeNext()) {
            settle(*next);
        } else if (const Arr<NodeId> cycle = m_graph.findCycle(); !breakCycle(cycle)) {
            Arr<Atom> atoms;
            for (const NodeId id : cycle) {
                atoms.push_back(m_graph.atomOf(id));
            }
            return atoms;
        }
    }
    return {};
}

RegenPass::Remainder RegenPass::takeRemainder() {
    using Kind = RegenRequest::Kind;
    Remainder remainder;
    for (const Atom& atom : m_lateTouches) {
        remainder.requests.push_back({Kind::touch, atom});
    }
    for (const NodeId id : m_lateWakes) {
        Node& node = m_graph[id];
        if (node.propagated) {
            m_graph.stepOf(id)->setStepDidNothing(false);
            remainder.steps.push_back(m_graph.takeStep(id));
        } else {
            remainder.requests.push_back({Kind::wake, m_graph.atomOf(id)});
        }
    }
    // A step that gathers changes learns of an element through one atom, and then looks for its others among those
    // that changed.
    if (!m_lateElements.empty()) {
        Arr<Atom> recalled;
        for (const Atom& atom : m_changes) {
            if (m_lateElements.contains(atom.getElementId())) {
                recalled.push_back(atom);
            }
        }
        std::ranges::sort(recalled);
        for (const Atom& atom : recalled) {
            remainder.requests.push_back({Kind::recall, atom});
        }
    }
    return remainder;
}

// The requests come kind by kind, in one walk: an element is enrolled once, so the requests that run the most of its
// steps come first.
void RegenPass::takeRequests(std::span<const RegenRequest> requests) {
    using Kind = RegenRequest::Kind;
    IdSet surveyed;
    for (const RegenRequest& request : requests) {
        const Atom atom = request.atom();
        switch (request.kind) {
            case Kind::added:
            case Kind::runAll: enrol(atom.getElementId(), Rerun::all); break;
            case Kind::orphaned: enrol(atom.getElementId(), Rerun::orphans); break;
            case Kind::touch: touch(atom); break;
            case Kind::changedElsewhere: takeAsChangedElsewhere(atom); break;
            case Kind::wake: wake(m_graph.nodeOf(atom)); break;
            case Kind::recall: markChanged(m_graph.nodeOf(atom)); break;
            case Kind::survey:
                if (!isEnrolled(atom.getElementId()) && surveyed.insert(atom.getElementId()).second) {
                    resurvey(atom.getElementId());
                }
                break;
        }
    }
    const auto pastAdded =
        std::ranges::find_if(requests, [](const RegenRequest& request) { return request.kind != Kind::added; });
    if (pastAdded != requests.begin()) {
        const Arr<Watch> watches = m_index.getAllWatches();
        for (const RegenRequest& request : std::ranges::subrange(requests.begin(), pastAdded)) {
            linkWatchersOfNew(request.atom().getElementId(), watches);
        }
    }
}

void RegenPass::touch(const Atom& atom) {
    const NodeId id = m_graph.nodeOf(atom);
    Node& node = m_graph[id];
    if (node.ran) {
        m_lateTouches.insert(atom);
        return;
    }
    node.touched = true;
    node.mustChange = true;
    markChanged(id);
    wake(id);
}

void RegenPass::takeAsChangedElsewhere(const Atom& atom) {
    const NodeId id = m_graph.nodeOf(atom);
    Node& node = m_graph[id];
    node.changedElsewhere = true;
    node.mustChange = true;
    markChanged(id);
    open(id);
}

void RegenPass::wake(NodeId id) {
    if (m_graph[id].ran) {
        m_lateWakes.insert(id);
        return;
    }
    m_graph[id].woken = true;
    open(id);
}

void RegenPass::linkWatchersOfNew(ElementId id, const Arr<Watch>& watches) {
    if (const Element* element = m_doc.getElement(id)) {
        for (const Watch& watch : m_wildcards.selectWatchers(watches, *element)) {
            enrol(watch.ownerId);
            m_graph.link(m_graph.nodeOf(Atom::element(id)), m_graph.nodeOf(watch.step), Link::yielding);
        }
    }
}

// While an atom is held back, only it and its ancestors are safe to settle: anything else may lie below it.
std::optional<RegenPass::NodeId> RegenPass::takeNext() {
    if (m_heldBack) {
        m_graph.prefer(*m_heldBack);
        if (const std::optional<NodeId> next = m_graph.takePreferred()) {
            return next;
        }
        explore(*std::exchange(m_heldBack, std::nullopt));
        plan();
        return takeNext();
    }
    return m_graph.takeReady();
}

void RegenPass::settle(NodeId id) {
    Node& node = m_graph[id];
    const bool stepChanged =
        node.woken && node.hasStep && !m_graph.stepOf(id)->isAboutToDoNothing(m_doc) && execute(id);
    const bool changed = stepChanged || node.mustChange;
    // What another version worked out is settled within its element already.
    const bool ownElement = stepChanged || !node.changedElsewhere;
    node.woken = false;
    node.mustChange = false;
    node.changedElsewhere = false;

    if (m_heldBack == id) {
        m_heldBack.reset();
        if (changed) {
            explore(id);
        }
    }
    if (changed) {
        passChangeOn(id, ownElement);
    }
    m_graph.close(id);
}

bool RegenPass::execute(NodeId id) {
    RegenStep& step = *m_graph.stepOf(id);
    const Atom atom = m_graph.atomOf(id);
    FailureLog& failures = m_doc.getFailureLog();
    m_graph[id].ran = true;
    m_stepPreTouched = false;
    m_runningElement = atom.getElementId();
    m_ownSurveys.clear();

    failures.beginStep(atom);
    const FailureLog::Checkpoint start = failures.checkpoint();
    faultPoint(FaultSite::regenerationStep);
    const Err result = step.executeOrGetParents(m_doc, nullptr);
    const bool postedError = failures.endStep(atom, start, step.isFaultyStepForPostError());
    if (result != Err::Ok && !postedError) {
        failures.post(FailureMessage{RegenerationFailures::StepFailed, step.getElementId()}
                          .setMessageString(toString(atom))
                          .addDeleteResolution());
        failures.endStep(atom, start, false);
    }

    // A step that says it did nothing has left its element as it was, so the survey that its pre-touch asked for
    // would find the steps and parents that the index knows, in a pass of its own. The pre-touch stays: the step
    // takes its element for writing before it can know whether it changes anything, so undo still keeps the element
    // as it was. A pre-touch outside steps, a pre-touch of another element, and a survey asked for by name all stand.
    if (step.getStepDidNothing()) {
        m_regenerator.withdrawRequests(m_ownSurveys);
    }
    m_ownSurveys.clear();
    m_runningElement = ElementId{};
    const bool touchedOwnAtom = std::erase(m_touches, atom) != 0;
    const bool changed = !step.getStepDidNothing() &&
                         (m_stepPreTouched || touchedOwnAtom || !step.usePretouchAsStepDidNothingCriterion());
    m_regenerator.reportStep(step, changed);
    return changed;
}

void RegenPass::notePreTouch(ElementId id, std::optional<std::size_t> survey) {
    m_stepPreTouched = true;
    if (survey && id == m_runningElement) {
        m_ownSurveys.push_back(*survey);
    }
}

void RegenPass::keepSurveys(ElementId id) {
    if (id == m_runningElement) {
        m_ownSurveys.clear();
    }
}

void RegenPass::passChangeOn(NodeId id, bool ownElement) {
    Node& node = m_graph[id];
    markChanged(id);
    // A watcher that refused the element during planning may accept what it has become.
    linkWatchers(id);
    for (std::size_t i = 0; i < node.children.size; ++i) {
        const StepGraph::Edge edge = m_graph.childAt(id, i);
        // A child that the change cannot wake is not read.
        if (edge.link != Link::orderOnly && (ownElement || m_graph[edge.child].elementId != node.elementId)) {
            if (m_graph[edge.child].ran) {
                m_lateElements.insert(node.getElementId());
            }
            wake(edge.child);
        }
    }
}

void RegenPass::markChanged(NodeId id) {
    if (Node& node = m_graph[id]; !node.changed) {
        node.changed = true;
        if (m_changes.size() == m_changes.capacity()) {
            m_regenerator.makeRoomForChanges(m_changes, 1);
        }
        m_changes.push_back(m_graph.atomOf(id));
    }
}

bool RegenPass::breakCycle(const Arr<NodeId>& cycle) {
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        const NodeId parent = cycle[i];
        const NodeId child = cycle[(i + 1) % cycle.size()];
        if (!m_graph.isLinked(parent, child, Link::trigger) && !m_graph.isLinked(parent, child, Link::orderOnly)) {
            m_graph.unlink(parent, child);
            wake(child);
            return true;
        }
    }
    for (const NodeId id : cycle) {
        if (const RegenStep* step = m_graph.stepOf(id); step && step->isAmbiguous()) {
            m_graph.takeStep(id);
            while (!m_graph.parentsOf(id).empty()) {
                m_graph.unlink(m_graph.parentsOf(id).back(), id);
            }
            return true;
        }
    }
    return false;
}

const RegenStep* RegenPass::findStep(const Atom& atom) const {
    const std::optional<NodeId> id = m_graph.find(atom);
    return id && (m_graph[*id].open || m_graph[*id].ran) ? m_graph.stepOf(*id) : nullptr;
}

bool RegenPass::isScheduled(const Atom& atom) const {
    const std::optional<NodeId> id = m_graph.find(atom);
    return id && (m_graph[*id].open || m_graph[*id].changed);
}

bool RegenPass::isTouched(const Atom& atom) const {
    const std::optional<NodeId> id = m_graph.find(atom);
    return id && m_graph[*id].touched;
}

bool RegenPass::hasChanged(const Atom& atom) const {
    const std::optional<NodeId> id = m_graph.find(atom);
    return id && m_graph[*id].changed;
}

const Arr<Atom>& RegenPass::getChangedAtoms() {
    const auto fresh = m_changes.begin() + static_cast<std::ptrdiff_t>(m_sortedChanges);
    std::sort(fresh, m_changes.end());
    std::inplace_merge(m_changes.begin(), fresh, m_changes.end());
    m_sortedChanges = m_changes.size();
    return m_changes;
}

}  // namespace brelm
