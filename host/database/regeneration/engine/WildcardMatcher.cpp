/*
 * Narrows the watches of a whole class down to those that a changed element really triggers.
 * `candidatesOf` does the cheap part by class and keeps its answers. `accepts` and
 * `acceptsOfClass` then ask the watch's own step and its owner's helper, which `watcherOf` keeps
 * by owner id. `selectWatchers` runs the full test over a list and keeps one watch for each step.
 */
#include "database/regeneration/engine/WildcardMatcher.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/helpers/RegenHelper.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "foundation/RuntimeClass.h"

namespace brelm {

WildcardMatcher::WildcardMatcher() = default;
WildcardMatcher::~WildcardMatcher() = default;

std::span<const WildcardMatcher::Candidate> WildcardMatcher::candidatesOf(
    const Atom& atom, std::span<const Watch> watches, std::uint64_t changes, const ARuntimeClass& elementClass,
    FunctionRef<NodeId(const Atom& step)> nodeOf) {
    // A new `changes` value drops every kind at once, which also ends the spans handed out before.
    // Within one value, the caller must pass the same `watches` for a kind, since places and nodes
    // are reused.
    if (changes != m_filedAt) {
        m_filed.clear();
        m_filedAt = changes;
    }
    auto filed = std::ranges::find(m_filed, atom.getKind(), &Filed::kind);
    if (filed == m_filed.end()) {
        filed = m_filed.insert(filed, Filed{atom.getKind(), {}, {}});
        filed->nodes.reserve(watches.size());
        for (const Watch& watch : watches) {
            filed->nodes.push_back(nodeOf(watch.step));
        }
    }
    const auto [byClass, isNew] = filed->byClass.try_emplace(&elementClass);
    if (isNew) {
        for (std::uint32_t place = 0; place < watches.size(); ++place) {
            // With three watches of which the first and third fit the class, the list holds places
            // 0 and 2, so the caller can index its own `watches`.
            if (elementClass.isKindOf(*watches[place].pattern.getWildcardClass())) {
                byClass->second.push_back({place, filed->nodes[place]});
            }
        }
    }
    return byClass->second;
}

bool WildcardMatcher::accepts(const Watch& watch, const Element& element, const Atom& atom) {
    return element.isKindOf(*watch.pattern.getWildcardClass()) && acceptsOfClass(watch, element, atom);
}

bool WildcardMatcher::acceptsOfClass(const Watch& watch, const Element& element, const Atom& atom) {
    // A pattern with a valid other id takes only atoms with that same id; an invalid one takes
    // any.
    const ElementId index = watch.pattern.getOtherElementId();
    if (watch.ownerId == element.getId() || element.isTemporary() ||
        (index.isValid() && index != atom.getOtherElementId())) {
        return false;
    }
    // An order-only watch is accepted before its owner is looked up, so neither step nor helper is
    // asked.
    if (watch.orderOnly) {
        return true;
    }
    const ADocument& doc = element.getDocument();
    const Element* owner = doc.getElement(watch.ownerId);
    if (!owner) {
        return false;
    }
    Watcher& watcher = watcherOf(*owner);
    const auto step = std::ranges::find(watcher.steps, watch.step, &RegenStep::getAtom);
    // A step that the owner does not list refuses, and the step is asked before a helper is made.
    if (step == watcher.steps.end() || !(*step)->wildcardDependencyIsValid(doc, atom)) {
        return false;
    }
    if (!watcher.helper) {
        watcher.helper = owner->getRegenHelper();
    }
    return watcher.helper->wildcardDependencyIsValid(element);
}

Arr<Watch> WildcardMatcher::selectWatchers(const Arr<Watch>& watches, const Element& element) {
    Arr<Watch> selected;
    for (const Watch& watch : watches) {
        // Only accepted watches count as known, so a step refused through one watch can still be
        // selected through a later one.
        const bool isKnown = std::ranges::find(selected, watch.step, &Watch::step) != selected.end();
        if (!watch.orderOnly && !isKnown && accepts(watch, element, watch.pattern.of(element.getId()))) {
            selected.push_back(watch);
        }
    }
    return selected;
}

WildcardMatcher::Watcher& WildcardMatcher::watcherOf(const Element& owner) {
    const auto [watcher, isNew] = m_watchers.try_emplace(owner.getId());
    // The steps are collected at the first question about an owner and reused for every later one.
    if (isNew) {
        watcher->second.steps = collectSteps(owner);
    }
    return watcher->second;
}

}  // namespace brelm
