#include "database/regeneration/engine/DeclaredStep.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/regeneration/DoNothingStep.h"
#include "foundation/ScopeGuard.h"

namespace brelm {
namespace {

/// The step of an element's element atom. The pass orders it after every other atom of the element.
class FinishStep : public RegenStep {
public:
    explicit FinishStep(ElementId id) : RegenStep(Atom::element(id)) { setStepAlwaysNonConstant(); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            Element& element = *doc.getElement(getElementId());
            element.finishOrGetParents(parents);
            element.addComputedDataParents(*parents);
            return Err::Ok;
        }
        return doc.getElement(getElementId())->finishOrGetParents(nullptr);
    }
};

void addAppearanceStep(const Element& element, RegenSteps& steps) {
    Arr<Atom> parents;
    element.addAppearanceParents(parents);
    // A changed element is drawn anew in any case, and its element atom comes after its appearance.
    std::erase(parents, Atom::element(element.getId()));
    if (!parents.empty()) {
        steps.push_back(
            std::make_unique<DoNothingStep>(Atom{AtomKind::appearance, element.getId()}, std::move(parents)));
    }
}

constexpr std::uint64_t scramble(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9;
    x = (x ^ (x >> 27)) * 0x94d049bb133111eb;
    return x ^ (x >> 31);
}

std::uint64_t hashOf(const Atom& atom) {
    std::uint64_t hash = scramble(static_cast<std::uint64_t>(atom.getKind()));
    hash = scramble(hash + static_cast<std::uint64_t>(atom.getElementId().value()));
    hash = scramble(hash + static_cast<std::uint64_t>(atom.getOtherElementId().value()));
    return hash + reinterpret_cast<std::uintptr_t>(atom.getWildcardClass());
}

/// Lists a step's parents into room that is kept from one step to the next, and answers them in an array of their
/// own, which is allocated once. A step that declares steps while it lists its parents gets room of its own.
template <class List>
Arr<Atom> listInto(const RegenStep& step, const List& list) {
    constexpr std::size_t kKeptRoom = 1024;
    thread_local Arr<Atom> room;
    Arr<Atom> atoms = std::exchange(room, {});
    atoms.clear();
    const ScopeGuard keep{[&] {
        if (atoms.capacity() <= kKeptRoom) {
            room = std::move(atoms);
        }
    }};
    list(atoms);
    const Atom& own = step.getAtom();
    std::erase_if(atoms, [&own](const Atom& parent) {
        return parent == own || (!parent.isWildcard() && !parent.getElementId().isElement());
    });
    return Arr<Atom>(atoms.begin(), atoms.end());
}

}  // namespace

DeclaredStep::DeclaredStep(const ADocument& doc, Owner<RegenStep> ownedStep) : step(std::move(ownedStep)) {
    parents = listInto(*step, [&](Arr<Atom>& atoms) { step->listParents(doc, atoms); });
    orderOnlyParents = listInto(*step, [&](Arr<Atom>& atoms) { step->getOrderOnlyParents(doc, atoms); });

    m_fingerprint = scramble(hashOf(step->getAtom()));
    for (const Atom& parent : parents) {
        m_fingerprint += hashOf(parent);
    }
}

bool DeclaredStep::hasWildcardParent() const {
    return std::ranges::any_of(parents, &Atom::isWildcard) || std::ranges::any_of(orderOnlyParents, &Atom::isWildcard);
}

RegenSteps collectSteps(const Element& element) {
    RegenSteps steps;
    if (element.isDummy() && !element.regenerateEvenIfIsDummy()) {
        return steps;
    }
    steps.push_back(std::make_unique<FinishStep>(element.getId()));
    element.getDetermRegenSteps(steps);
    addAppearanceStep(element, steps);
    std::erase(steps, nullptr);
    return steps;
}

Arr<DeclaredStep> declareSteps(const Element& element) {
    RegenSteps steps = collectSteps(element);
    Arr<DeclaredStep> declared;
    declared.reserve(steps.size());
    for (Owner<RegenStep>& step : steps) {
        declared.emplace_back(element.getDocument(), std::move(step));
    }
    return declared;
}

}  // namespace brelm
