// What the host knows of a class while it runs: its names, base and version, and its field table.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "foundation/AObject.h"
#include "foundation/Containers.h"
#include "foundation/memory/CacheLine.h"

namespace brelm {

struct ClassDeclaration;
struct ClassLayout;

/// There is one record for each C++ type. It is made on first use and filled in by the type's `PersistentClass`, so
/// static objects may hold on to it whichever file is initialised first.
class ARuntimeClass {
public:
    template <class T>
    static const ARuntimeClass& of() {
        if (const ARuntimeClass* known = Known<T>::record.load(std::memory_order_relaxed)) [[likely]] {
            return *known;
        }
        return findOf<T>();
    }
    /// The record of `T` if `of<T>()` was asked for before, or null.
    template <class T>
    static const ARuntimeClass* ofIfKnown() {
        return Known<T>::record.load(std::memory_order_relaxed);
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
        if (const int kept = castByDeclarations(*this, other); kept >= 0) [[likely]] {
            return kept == 1;
        }
        if (m_lineageAt != s_declarationCount || other.m_lineageAt != s_declarationCount) [[unlikely]] {
            return isDeclaredKindOfAfresh(other);
        }
        return compareLineages(*this, other);
    }

    /// What a cast of an object of class `object` to `wanted` comes to by the lineages kept whole: 1 for yes, 0 for no,
    /// -1 where they cannot tell at once, because a lineage is not filled yet, not declared or too deep to keep. One
    /// read of each class: `wanted`'s depth, then the one place of `object`'s lineage where `wanted` would stand.
    [[gnu::always_inline]] static int castByDeclarations(const ARuntimeClass& object, const ARuntimeClass& wanted) {
        const std::ptrdiff_t depth = wanted.m_kept.depth;
        if (depth < 0) [[unlikely]] {
            return -1;
        }
        if (object.m_kept.classes[static_cast<std::size_t>(depth)] == &wanted) {
            return 1;
        }
        return object.m_kept.depth < 0 ? -1 : 0;
    }

    /// A default-constructed object, or null if the class is abstract, has no default constructor or is no `AObject`.
    Owner<AObject> createObject() const;

    bool operator==(const ARuntimeClass& other) const { return this == &other; }

    // For the code that walks field tables. Both throw `InternalException` for a class that is not declared.
    const ClassDeclaration& declaration() const;
    const ClassLayout& layout() const;

    static void declare(const std::type_info& type, ClassDeclaration declaration);

private:
    /// Null until first asked for; two threads that ask at once store the same record.
    template <class T>
    struct Known {
        static constinit inline std::atomic<const ARuntimeClass*> record{nullptr};
    };
    template <class T>
    [[gnu::noinline]] static const ARuntimeClass& findOf() {
        const ARuntimeClass& found = of(typeid(T));
        Known<T>::record.store(&found, std::memory_order_relaxed);
        return found;
    }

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

    /// A whole lineage, which no later declaration changes, as the casts read it: in one line of the processor's cache,
    /// the place of each class at its depth, the root's first, and the places beyond the lineage null.
    struct alignas(kCacheLineBytes) KeptLineage {
        static constexpr std::size_t kRoom = 7;
        const ARuntimeClass* classes[kRoom] = {};
        /// The lineage's size less one, or -1 while it is not whole or is longer than the room.
        std::ptrdiff_t depth = -1;
    };
    mutable KeptLineage m_kept;
};

/// The language's cast, out of line, so that the casts that the declarations answer inline carry none of it.
template <class Ptr, class From>
[[gnu::noinline]] Ptr castByLanguage(From* object) {
    return dynamic_cast<Ptr>(object);
}

/// What the language's cast from one static class to another came to, kept for the few tables of virtual functions
/// that the objects cast there point to. An object's table pointer says everything the language's cast reads of it:
/// its whole class, and which of its parts of the static class it is (each part has a table of its own), so that the
/// answer for one object holds for all objects with the same table pointer. Tables stay where they are while the
/// program runs, as no library is unloaded. Each slot is one word, the table pointer above the low 16 bits and the
/// answer in them, so that threads that cast at once can only miss, never read half of another's answer.
///
/// A table is kept in the first slot from its own onwards that is free or holds it already, and a slot once filled is
/// never written again, so that two tables whose own slot is the same are both kept, whichever way the libraries'
/// code happens to lie, and a search for a table can stop at the first free slot.
class CastMemo {
public:
    /// Slots for this many table pointers; a cast that meets more of them asks the language again for the others.
    static constexpr std::size_t kSlots = 16;

    /// The word for the table pointer `table` if it is kept in its own slot, or 0: all that a cast looks at inline.
    std::uintptr_t findInOwnSlot(std::uintptr_t table) const {
        const std::uintptr_t word = m_slots[ownSlot(table)].load(std::memory_order_relaxed);
        return word >> kAnswerBits == table ? word : 0;
    }
    /// The word for the table pointer `table` wherever it is kept, or 0 where it is not.
    std::uintptr_t find(std::uintptr_t table) const {
        for (std::size_t i = 0, at = ownSlot(table); i < kSlots; ++i, at = (at + 1) % kSlots) {
            const std::uintptr_t word = m_slots[at].load(std::memory_order_relaxed);
            if (word == 0 || word >> kAnswerBits == table) {
                return word;
            }
        }
        return 0;
    }
    /// Keeps the offset from the cast object to the result, or that the result is null, while a slot is free.
    void remember(std::uintptr_t table, std::optional<std::ptrdiff_t> offset) {
        if (table == 0 || table >> (kWordBits - kAnswerBits) != 0) {
            return;
        }
        std::uintptr_t answer = kNull;
        if (offset) {
            // The top answer stands for null, so the offset one short of the bias is not kept either.
            if (*offset < -kBias || *offset >= kBias - 1) {
                return;
            }
            answer = static_cast<std::uintptr_t>(*offset + kBias);
        }
        for (std::size_t i = 0, at = ownSlot(table); i < kSlots; ++i, at = (at + 1) % kSlots) {
            std::uintptr_t word = 0;
            // A thread that filled the slot first with the same table kept the same answer.
            if (m_slots[at].compare_exchange_strong(word, table << kAnswerBits | answer, std::memory_order_relaxed) ||
                word >> kAnswerBits == table) {
                return;
            }
        }
    }
    /// Whether a word says that the result is null.
    static bool isNull(std::uintptr_t word) { return (word & kNull) == kNull; }
    /// The offset that a word holds where the result is not null.
    static std::ptrdiff_t offsetIn(std::uintptr_t word) { return static_cast<std::ptrdiff_t>(word & kNull) - kBias; }

private:
    static constexpr int kAnswerBits = 16;
    static constexpr int kWordBits = 64;
    static constexpr std::ptrdiff_t kBias = std::ptrdiff_t{1} << (kAnswerBits - 1);
    static constexpr std::uintptr_t kNull = (std::uintptr_t{1} << kAnswerBits) - 1;

    static std::size_t ownSlot(std::uintptr_t table) { return (table >> 3 ^ table >> 9) % kSlots; }

    std::atomic<std::uintptr_t> m_slots[kSlots] = {};
};

/// The casts between one pair of static classes that the language answered.
template <class Ptr, class From>
struct RememberedCasts {
    static constinit inline CastMemo memo{};
};

/// The object moved by the offset that a kept word holds, or null where it says so.
template <class Ptr, class From>
Ptr castByWord(From* object, std::uintptr_t word) {
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    if (CastMemo::isNull(word)) {
        return nullptr;
    }
    return reinterpret_cast<Ptr>(reinterpret_cast<Byte*>(object) + CastMemo::offsetIn(word));
}

/// Looks for the object's table pointer `table` past its own slot, and else asks the language and keeps its answer.
template <class Ptr, class From>
[[gnu::noinline]] Ptr castAndRemember(From* object, std::uintptr_t table) {
    CastMemo& memo = RememberedCasts<Ptr, From>::memo;
    if (const std::uintptr_t word = memo.find(table)) {
        return castByWord<Ptr>(object, word);
    }
    const Ptr result = dynamic_cast<Ptr>(object);
    memo.remember(table,
                  result ? std::optional(reinterpret_cast<const char*>(result) - reinterpret_cast<const char*>(object))
                         : std::nullopt);
    return result;
}

/// The language's cast of a polymorphic object that is not null, as it answered before for the same table pointer.
template <class Ptr, class From>
Ptr castRemembered(From* object) {
    std::uintptr_t table = 0;
    std::memcpy(&table, static_cast<const void*>(object), sizeof table);
    if (const std::uintptr_t word = RememberedCasts<Ptr, From>::memo.findInOwnSlot(table)) {
        return castByWord<Ptr>(object, word);
    }
    return castAndRemember<Ptr>(object, table);
}

/// Whether objects of the class keep their runtime class at hand (elements and their parts do, once in place).
template <class From>
concept KeepsClassAtHand = requires(From* object) {
    { object->runtimeClassAtHand() } -> std::same_as<const ARuntimeClass*>;
};

/// A cast that the declarations could not answer at once: a lineage to fill again, one that is not declared, or an
/// object that does not keep its class at hand, whose class would cost more to find than the language's answer kept
/// for its table pointer.
template <class Ptr, class From>
[[gnu::noinline]] Ptr castSlowly(From* object) {
    if constexpr (KeepsClassAtHand<From>) {
        const ARuntimeClass& wanted = ARuntimeClass::of<std::remove_cv_t<std::remove_pointer_t<Ptr>>>();
        if (wanted.hasDeclaredLineage()) {
            if (const std::optional<bool> known = object->getRuntimeClass().isDeclaredKindOf(wanted)) {
                return *known ? static_cast<Ptr>(object) : nullptr;
            }
        }
    }
    return castRemembered<Ptr>(object);
}

/// `dynamic_cast<const Foo*>(object)`, answered by the declared classes where they can tell, which spares the walk
/// over the C++ class tree that a failed `dynamic_cast` makes, and elsewhere (a cast across to an interface, or to a
/// class whose lineage is not declared) by what the language's cast answered before for objects of the same class.
/// `Ptr` is a pointer type, as for `dynamic_cast`.
template <class Ptr, class From>
Ptr classCast(From* object) {
    using To = std::remove_cv_t<std::remove_pointer_t<Ptr>>;
    static_assert(std::is_pointer_v<Ptr>, "Cast to a pointer type.");
    if constexpr (std::is_base_of_v<To, std::remove_cv_t<From>>) {
        return object;
    } else if constexpr (std::is_base_of_v<AObject, To> && std::is_base_of_v<AObject, std::remove_cv_t<From>> &&
                         requires(From * from) { static_cast<Ptr>(from); }) {
        if (!object) {
            return nullptr;
        }
        if constexpr (KeepsClassAtHand<From>) {
            const ARuntimeClass* wanted = ARuntimeClass::ofIfKnown<To>();
            const ARuntimeClass* mine = object->runtimeClassAtHand();
            if (wanted && mine) [[likely]] {
                if (const int known = ARuntimeClass::castByDeclarations(*mine, *wanted); known >= 0) {
                    return known ? static_cast<Ptr>(object) : nullptr;
                }
            }
        }
        return castSlowly<Ptr>(object);
    } else if constexpr (std::is_class_v<To> && std::is_polymorphic_v<std::remove_cv_t<From>>) {
        return object ? castRemembered<Ptr>(object) : nullptr;
    } else {
        return castByLanguage<Ptr>(object);
    }
}

}  // namespace brelm
