// What the host knows of a class while it runs: its names, base and version, and its field table.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "foundation/AObject.h"
#include "foundation/Containers.h"

namespace brelm {

struct ClassDeclaration;
struct ClassLayout;

/// There is one record for each C++ type. It is made on first use and filled in by the type's `PersistentClass`, so
/// static objects may hold on to it whichever file is initialised first.
class ARuntimeClass {
public:
    template <class T>
    static const ARuntimeClass& of() {
        static const ARuntimeClass& record = of(typeid(T));
        return record;
    }
    static const ARuntimeClass& of(const std::type_info& type);

    /// The declared class with this name or persistent name, or null.
    static const ARuntimeClass* find(std::string_view name);
    /// Every declared class, by name.
    static Arr<const ARuntimeClass*> all();

    ARuntimeClass(const ARuntimeClass&) = delete;
    ARuntimeClass& operator=(const ARuntimeClass&) = delete;
    ~ARuntimeClass();

    bool isDeclared() const { return m_declaration != nullptr; }
    const AString& name() const { return m_name; }
    /// The name in files: the class's older name if it has one.
    const AString& persistentName() const { return m_persistentName; }
    /// Null for a root class.
    const ARuntimeClass* base() const { return m_base; }
    int version() const;
    /// A small number, for tables with a slot for each class. It differs between runs: never store it or order by it.
    std::size_t index() const { return m_index; }

    /// True for the class itself and its bases. Throws `InternalException` if a class on the way is not declared.
    bool isKindOf(const ARuntimeClass& other) const;
    template <class T>
    bool isKindOf() const {
        return isKindOf(of<T>());
    }
    /// Whether the class and all its bases are declared.
    bool hasDeclaredLineage() const { return !lineage().empty(); }
    /// The same as `isKindOf` in constant time, and empty where a class on the way up from either is not declared, so
    /// that the declarations cannot tell.
    [[gnu::always_inline]] std::optional<bool> isDeclaredKindOf(const ARuntimeClass& other) const {
        if (m_lineageAt != s_declarationCount || other.m_lineageAt != s_declarationCount) [[unlikely]] {
            return isDeclaredKindOfAfresh(other);
        }
        return compareLineages(*this, other);
    }

    /// A default-constructed object, or null if the class is abstract, has no default constructor or is no `AObject`.
    Owner<AObject> createObject() const;

    bool operator==(const ARuntimeClass& other) const { return this == &other; }

    // For the code that walks field tables. Both throw `InternalException` for a class that is not declared.
    const ClassDeclaration& declaration() const;
    const ClassLayout& layout() const;

    static void declare(const std::type_info& type, ClassDeclaration declaration);

private:
    ARuntimeClass(const std::type_info& type, std::size_t index);
    static ARuntimeClass& record(const std::type_info& type);

    /// The class's root, its bases and the class itself, in that order; empty while one of them is not declared.
    const Arr<const ARuntimeClass*>& lineage() const {
        if (m_lineageAt != s_declarationCount) {
            fillLineage();
        }
        return m_lineage;
    }
    void fillLineage() const;
    /// `isDeclaredKindOf` where a class was declared since either lineage was filled: out of line, as hardly any cast
    /// comes this way.
    std::optional<bool> isDeclaredKindOfAfresh(const ARuntimeClass& other) const;
    /// Once both lineages are filled.
    [[gnu::always_inline]] static std::optional<bool> compareLineages(const ARuntimeClass& mine,
                                                                      const ARuntimeClass& other) {
        if (mine.m_depth < 0 || other.m_depth < 0) {
            return std::nullopt;
        }
        return mine.m_depth >= other.m_depth && mine.m_lineage[static_cast<std::size_t>(other.m_depth)] == &other;
    }

    /// Counts the declarations so far. A library that is loaded later may declare what a lineage lacked.
    static std::size_t s_declarationCount;

    AString m_name;
    AString m_persistentName;
    const ARuntimeClass* m_base = nullptr;
    std::size_t m_index;
    Owner<ClassDeclaration> m_declaration;
    mutable Owner<ClassLayout> m_layout;
    mutable Arr<const ARuntimeClass*> m_lineage;
    /// The lineage's size less one: -1 while it is empty.
    mutable std::ptrdiff_t m_depth = -1;
    mutable std::size_t m_lineageAt = 0;
};

/// The language's cast, out of line, so that the casts that the declarations answer inline carry none of it.
template <class Ptr, class From>
[[gnu::noinline]] Ptr castByLanguage(From* object) {
    return dynamic_cast<Ptr>(object);
}

/// `dynamic_cast<const Foo*>(object)`, answered by the declared classes where they can tell, which spares the walk
/// over the C++ class tree that a failed `dynamic_cast` makes. `Ptr` is a pointer type, as for `dynamic_cast`.
template <class Ptr, class From>
Ptr classCast(From* object) {
    using To = std::remove_cv_t<std::remove_pointer_t<Ptr>>;
    static_assert(std::is_pointer_v<Ptr>, "Cast to a pointer type.");
    if constexpr (std::is_base_of_v<To, std::remove_cv_t<From>>) {
        return object;
    } else if constexpr (std::is_base_of_v<AObject, To> && std::is_base_of_v<AObject, std::remove_cv_t<From>> &&
                         requires(From * from) { static_cast<Ptr>(from); }) {
        const ARuntimeClass& wanted = ARuntimeClass::of<To>();
        if (!object) {
            return nullptr;
        }
        if (wanted.hasDeclaredLineage()) {
            if (const std::optional<bool> known = object->getRuntimeClass().isDeclaredKindOf(wanted)) {
                return *known ? static_cast<Ptr>(object) : nullptr;
            }
        }
    }
    return castByLanguage<Ptr>(object);
}

}  // namespace brelm
