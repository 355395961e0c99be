#include "database/regeneration/engine/WildcardMatcher.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/helpers/RegenHelper.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/regeneration/engine/DependencyIndex.h"

namespace brelm {

bool WildcardMatcher::accepts(const Watch& watch, const Element& element, const Atom& atom) {
    const ElementId index = watch.pattern.getOtherElementId();
    if (watch.ownerId == element.getId() || element.isTemporary() ||
        (index.isValid() && index != atom.getOtherElementId()) ||
        !element.isKindOf(*watch.pattern.getWildcardClass())) {
        return false;
    }
    if (watch.orderOnly) {
        return true;
    }
    const ADocument& doc = element.getDocument();
    const Element* owner = doc.getElement(watch.ownerId);
    const RegenStep* step = owner ? findStep(*owner, watch.step) : nullptr;
    return step && step->wildcardDependencyIsValid(doc, atom) &&
           owner->getRegenHelper()->wildcardDependencyIsValid(element);
}

Arr<Watch> WildcardMatcher::selectWatchers(const Arr<Watch>& watches, const Element& element) {
    Arr<Watch> selected;
    for (const Watch& watch : watches) {
        const bool isKnown = std::ranges::find(selected, watch.step, &Watch::step) != selected.end();
        if (!watch.orderOnly && !isKnown && accepts(watch, element, watch.pattern.of(element.getId()))) {
            selected.push_back(watch);
        }
    }
    return selected;
}

const RegenStep* WildcardMatcher::findStep(const Element& owner, const Atom& atom) {
    const auto [steps, isNew] = m_steps.try_emplace(owner.getId());
    if (isNew) {
        steps->second = collectSteps(owner);
    }
    const auto found = std::ranges::find(steps->second, atom, &RegenStep::getAtom);
    return found == steps->second.end() ? nullptr : found->get();
}

}  // namespace brelm
