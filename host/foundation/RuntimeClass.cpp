/*
 * Keeps one record for each C++ type that is asked for, and answers questions of name and kinship
 * from what the types declare. `record` makes a record on first request, undeclared, and `declare`
 * fills it in later. Each declaration raises `s_declarationCount`, by which a record notices that
 * its cached lineage is out of date and fills it again before a kinship answer relies on it.
 */
#include "foundation/RuntimeClass.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/ClassLayout.h"

namespace brelm {
namespace {

struct ClassRegistry {
    /// Two libraries may each have a type_info for one type. Comparing those means comparing names, so addresses are
    /// tried first.
    std::unordered_map<const std::type_info*, ARuntimeClass*> byAddress;
    // Owns the records; the other two maps only point to them. `type_index` compares types, not
    // addresses, so a second `type_info` of a type finds the same record.
    std::unordered_map<std::type_index, Owner<ARuntimeClass>> byType;
    Map<AString, const ARuntimeClass*, std::less<>> byName;
};

/// Never destroyed: static objects of other libraries use it until they are unloaded.
ClassRegistry& classRegistry() {
    static auto& registry = *new ClassRegistry;
    return registry;
}

AString readableTypeName(const std::type_info& type) {
    // The demangled text comes from `malloc`, hence `std::free`. It is null on failure, and the
    // raw name serves instead.
    const std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return text ? text.get() : type.name();
}

}  // namespace

ARuntimeClass::ARuntimeClass(const std::type_info& type, std::size_t index)
    : m_name(readableTypeName(type)), m_index(index) {}

ARuntimeClass::~ARuntimeClass() = default;

ARuntimeClass& ARuntimeClass::record(const std::type_info& type) {
    ClassRegistry& registry = classRegistry();
    if (const auto known = registry.byAddress.find(&type); known != registry.byAddress.end()) {
        return *known->second;
    }
    Owner<ARuntimeClass>& made = registry.byType[type];
    if (!made) {
        // `operator[]` has already added the entry, so the first record sees a size of 1 and gets
        // index 0.
        made.reset(new ARuntimeClass(type, registry.byType.size() - 1));
    }
    registry.byAddress.emplace(&type, made.get());
    return *made;
}

const ARuntimeClass& ARuntimeClass::of(const std::type_info& type) {
    return record(type);
}

const ARuntimeClass* ARuntimeClass::find(std::string_view name) {
    const auto& byName = classRegistry().byName;
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

Arr<const ARuntimeClass*> ARuntimeClass::all() {
    Arr<const ARuntimeClass*> classes;
    for (const auto& [name, runtimeClass] : classRegistry().byName) {
        // A class with an older name stands in the map under both names; only the entry under its
        // current name counts, so it is listed once.
        if (name == runtimeClass->name()) {
            classes.push_back(runtimeClass);
        }
    }
    return classes;
}

void ARuntimeClass::declare(const std::type_info& type, ClassDeclaration declaration) {
    ARuntimeClass& declared = record(type);
    if (declared.isDeclared()) {
        dbgWarn(formatString("The class %s is declared twice.", declared.m_name));
        return;
    }
    declared.m_name = declaration.name;
    declared.m_persistentName = declaration.olderName ? declaration.olderName : declaration.name;
    // This may make the base's record before the base is declared, so the two can be declared in
    // either order.
    declared.m_base = declaration.base ? &record(*declaration.base) : nullptr;
    // Moves the declaration away, so its fields must be read before this.
    declared.m_declaration = std::make_unique<ClassDeclaration>(std::move(declaration));
    ++s_declarationCount;
    for (const AString& name : {declared.m_name, declared.m_persistentName}) {
        if (classRegistry().byName.emplace(name, &declared).first->second != &declared) {
            dbgWarn(formatString("Two classes are named %s.", name));
        }
    }
}

const ClassDeclaration& ARuntimeClass::declaration() const {
    if (!m_declaration) {
        throw InternalException(formatString("The class %s has no PersistentClass declaration.", m_name));
    }
    return *m_declaration;
}

const ClassLayout& ARuntimeClass::layout() const {
    if (!m_layout) {
        m_layout = std::make_unique<ClassLayout>(*this);
    }
    return *m_layout;
}

int ARuntimeClass::version() const {
    return declaration().version;
}

bool ARuntimeClass::isKindOf(const ARuntimeClass& other) const {
    if (const std::optional<bool> known = isDeclaredKindOf(other)) {
        return *known;
    }
    // Only `declare` sets `m_base`, so the walk stops at `other`, at a declared root or at an
    // undeclared class. An undeclared base can still be confirmed, as it is reached by address.
    const ARuntimeClass* step = this;
    while (step != &other && step->m_base) {
        step = step->m_base;
    }
    if (step == &other) {
        return true;
    }
    // An undeclared class hides its bases, and "no" would be a guess.
    step->declaration();
    return false;
}

// Starts at 1 because a new record's `m_lineageAt` is 0, which makes its first look fill the
// lineage.
std::size_t ARuntimeClass::s_declarationCount = 1;

// The lineage counts as filled only once it is whole: if growing it fails, the next look fills it again rather than
// trusting a part of it.
void ARuntimeClass::fillLineage() const {
    m_lineage.clear();
    m_depth = -1;
    for (const ARuntimeClass* step = this; step; step = step->m_base) {
        if (!step->isDeclared()) {
            m_lineage.clear();
            // The empty result is stamped too, so the walk is not repeated until another class is
            // declared.
            m_lineageAt = s_declarationCount;
            return;
        }
        m_lineage.push_back(step);
    }
    // Puts each class at its own depth. A walk of Leaf, Mid, Root becomes Root 0, Mid 1, Leaf 2,
    // so asking whether Leaf is a Mid reads place 1 alone.
    std::ranges::reverse(m_lineage);
    m_depth = std::ssize(m_lineage) - 1;
    m_lineageAt = s_declarationCount;
    // Kept once, for up to 7 classes; longer lineages are answered from `m_lineage`.
    if (m_kept.depth < 0 && m_lineage.size() <= KeptLineage::kRoom) {
        std::ranges::copy(m_lineage, m_kept.classes);
        m_kept.depth = m_depth;
    }
}

std::optional<bool> ARuntimeClass::isDeclaredKindOfAfresh(const ARuntimeClass& other) const {
    // Filling a lineage again is all that the inline form leaves to this.
    (void)other.lineage();
    (void)lineage();
    return compareLineages(*this, other);
}

Owner<AObject> ARuntimeClass::createObject() const {
    // `isKindOf` throws, rather than giving null, if the walk ends at an undeclared base before it
    // meets `AObject`.
    if (!isDeclared() || !m_declaration->create || !isKindOf<AObject>()) {
        return nullptr;
    }
    // Fetched first, so that a failure to build the layout comes before there is an object to
    // lose.
    const ClassLayout& classLayout = layout();
    return Owner<AObject>(classLayout.asAObject(m_declaration->create()));
}

}  // namespace brelm
