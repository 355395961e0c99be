#include "database/regeneration/engine/DeclaredStep.h"

#include <bit>

#include "database/ADocument.h"
#include "database/regeneration/DoNothingStep.h"

namespace brelm {
namespace {

/// The step of an element's element atom. The pass orders it after every other atom of the element.
class FinishStep final : public RegenStep {
public:
    explicit FinishStep(ElementId id) : RegenStep(Atom::element(id)) { setStepAlwaysNonConstant(); }

    std::size_t getPlainSize() const override { return sizeof(FinishStep); }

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
        steps.push_back(std::make_unique<DoNothingStep>(Atom{AtomKind::appearance, element.getId()}, parents));
    }
}

constexpr std::uint64_t scramble(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9;
    x = (x ^ (x >> 27)) * 0x94d049bb133111eb;
    return x ^ (x >> 31);
}

// One scramble of the fields laid over one another: an id in the low half of the word, the index in the high half and
// the kind spread over all of it. Ids and indexes fit in half a word each, so that atoms that differ give different
// words but for contrived ids, and the scramble gives different words different hashes.
std::uint64_t hashOf(const Atom& atom) {
    const std::uint64_t fields = static_cast<std::uint64_t>(atom.getElementId().value()) ^
                                 std::rotl(static_cast<std::uint64_t>(atom.getOtherElementId().value()), 32) ^
                                 static_cast<std::uint64_t>(atom.getKind()) * 0x9e3779b97f4a7c15;
    return scramble(fields) + reinterpret_cast<std::uintptr_t>(atom.getWildcardClass());
}

}  // namespace

RegenSteps collectSteps(const Element& element) {
    RegenSteps steps;
    collectSteps(element, steps);
    return steps;
}

void collectSteps(const Element& element, RegenSteps& steps) {
    if (element.isDummy() && !element.regenerateEvenIfIsDummy()) {
        return;
    }
    steps.push_back(std::make_unique<FinishStep>(element.getId()));
    element.getDetermRegenSteps(steps);
    addAppearanceStep(element, steps);
    std::erase(steps, nullptr);
}

Declaration declareSteps(const Element& element) {
    Declaration declaration;
    declaration.declare(element);
    return declaration;
}

void Declaration::clear() {
    constexpr std::size_t kKeptAtoms = 1024;
    m_steps.clear();
    m_bounds.clear();
    m_collected.clear();
    if (m_atoms.capacity() > kKeptAtoms || m_listed.capacity() > kKeptAtoms) {
        m_atoms = {};
        m_listed = {};
    }
    m_atoms.clear();
}

void Declaration::declare(const Element& element) {
    clear();
    collectSteps(element, m_collected);
    for (Owner<RegenStep>& step : m_collected) {
        add(element.getDocument(), std::move(step));
    }
    m_collected.clear();
    point();
}

void Declaration::declare(const ADocument& doc, Owner<RegenStep> step) {
    clear();
    add(doc, std::move(step));
    point();
}

// The parents go into one array for all the steps, which the spans point into only when it has stopped growing.
void Declaration::add(const ADocument& doc, Owner<RegenStep> step) {
    const Atom& own = step->getAtom();
    std::uint64_t fingerprint = scramble(hashOf(own));
    bool wildcardParent = false;
    // What the step listed, but for its own atom and the atoms of no element, appended in one walk that also adds the
    // parents that make it run to its fingerprint and notes the wildcards.
    const auto keep = [&](bool makesItRun) {
        for (const Atom& parent : m_listed) {
            const bool wildcard = parent.isWildcard();
            if (parent != own && (wildcard || parent.getElementId().isElement())) {
                m_atoms.push_back(parent);
                wildcardParent |= wildcard;
                if (makesItRun) {
                    fingerprint += hashOf(parent);
                }
            }
        }
        m_listed.clear();
        return static_cast<std::uint32_t>(m_atoms.size());
    };
    std::array<std::uint32_t, 3> bounds{static_cast<std::uint32_t>(m_atoms.size()), 0, 0};
    m_listed.clear();
    step->listParents(doc, m_listed);
    bounds[1] = keep(true);
    step->getOrderOnlyParents(doc, m_listed);
    bounds[2] = keep(false);
    m_steps.push_back({std::move(step), {}, {}, fingerprint, wildcardParent});
    m_bounds.push_back(bounds);
}

void Declaration::point() {
    const std::span<const Atom> atoms = m_atoms;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        const auto [begin, middle, end] = m_bounds[i];
        m_steps[i].parents = atoms.subspan(begin, middle - begin);
        m_steps[i].orderOnlyParents = atoms.subspan(middle, end - middle);
    }
}

}  // namespace brelm
