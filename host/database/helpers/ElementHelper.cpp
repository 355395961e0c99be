#include "database/helpers/ElementHelper.h"

#include <atomic>
#include <cstdint>
#include <typeindex>
#include <unordered_map>

#include "database/helpers/FamilyHelper.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/RegenHelper.h"

namespace brelm {

namespace {

struct Factories {
    HelperRegistry::Factory factory;
    HelperRegistry::Placer placer;
};

using FactoriesByClass = std::unordered_map<const ARuntimeClass*, Factories>;

Map<std::type_index, FactoriesByClass>& helperFactories() {
    static Map<std::type_index, FactoriesByClass> factories;
    return factories;
}

/// Grows with each factory added, so that what was found before is known to be still good while it stays the same.
std::atomic<std::uint64_t> g_additions{1};

/// Which factory, if any, serves a kind of helper for a class of elements, as the registry found it.
struct Found {
    const std::type_info* kind;
    const ARuntimeClass* elementClass;
    Factories factories;
    std::uint64_t additions;
};

/// Steps ask for helpers of a few kinds for elements of a few classes again and again, and the registry looked each
/// kind up by its name and then each class of the element's lineage in turn. A thread keeps what was found, in one
/// place for each kind and class, by their addresses; two that fall on one place take it in turn. Plain data, so that
/// the thread's copy needs no construction.
constexpr int kFoundBits = 6;
thread_local Found t_found[std::size_t{1} << kFoundBits] __attribute__((tls_model("initial-exec")));

Found& placeOf(const std::type_info& kind, const ARuntimeClass& elementClass) {
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(&kind) * 0x9e3779b97f4a7c15 ^
                              reinterpret_cast<std::uintptr_t>(&elementClass) * 0xc2b2ae3d27d4eb4f;
    return t_found[key >> (64 - kFoundBits)];
}

Factories findFactories(const std::type_info& kind, const ARuntimeClass& elementClass) {
    const auto factories = helperFactories().find(kind);
    if (factories == helperFactories().end()) {
        return {};
    }
    for (const ARuntimeClass* cls = &elementClass; cls; cls = cls->base()) {
        if (const auto found = factories->second.find(cls); found != factories->second.end()) {
            return found->second;
        }
    }
    return {};
}

Factories factoriesOf(const std::type_info& kind, const Element& element) {
    const ARuntimeClass& elementClass = element.getRuntimeClass();
    Found& found = placeOf(kind, elementClass);
    const std::uint64_t additions = g_additions.load(std::memory_order_relaxed);
    if (found.kind != &kind || found.elementClass != &elementClass || found.additions != additions) {
        found = {&kind, &elementClass, findFactories(kind, elementClass), additions};
    }
    // A factory may ask for helpers itself, which may take the place.
    return found.factories;
}

}  // namespace

void HelperRegistry::add(const std::type_info& kind, const ARuntimeClass& elementClass, Factory factory,
                         Placer placer) {
    helperFactories()[kind][&elementClass] = {factory, placer};
    ++g_additions;
}

Owner<ElementHelper> HelperRegistry::create(const std::type_info& kind, const Element& element) {
    const Factory factory = factoriesOf(kind, element).factory;
    return factory ? factory(const_cast<Element&>(element)) : nullptr;
}

HelperRegistry::Lent HelperRegistry::lend(const std::type_info& kind, const Element& element, void* room) {
    const Factories factories = factoriesOf(kind, element);
    if (factories.placer) {
        return {factories.placer(const_cast<Element&>(element), room), true};
    }
    return {factories.factory ? factories.factory(const_cast<Element&>(element)).release() : nullptr, false};
}

Owner<MoveHelper> Element::getMoveHelper() const {
    return createHelperOrDefault<MoveHelper>(*this);
}

Owner<PasteHelper> Element::getPasteHelper() const {
    return createHelperOrDefault<PasteHelper>(*this);
}

Owner<RegenHelper> Element::getRegenHelper() const {
    return createHelperOrDefault<RegenHelper>(*this);
}

Owner<NamingHelper> Element::getNamingHelper() const {
    return createHelperOrDefault<NamingHelper>(*this);
}

Owner<FamilyHelper> Element::getFamilyHelper() const {
    return createHelperOrDefault<FamilyHelper>(*this);
}

const HelperFactory<PartitionHelper, ElementType, ElementTypePartitionHelper> kTypePartitionHelper;

Owner<PartitionHelper> Element::getPartitionHelper() const {
    return createHelperOrDefault<PartitionHelper>(*this);
}

}  // namespace brelm
