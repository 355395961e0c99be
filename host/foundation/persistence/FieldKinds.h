// The kinds of type that a field can have, and how a value of each is copied.
#pragma once

#include <array>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>

#include "foundation/Cloning.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

template <class Key, class Value, class Less>
class SharedMap;
template <class Key, class Less>
class SharedSet;
template <class T>
class SharedOwnerArr;
template <class Base, class... Classes>
class InlineObjectArr;
template <class T>
class InlineOwnerArr;
template <class T>
class ClassedOwnerArr;

/// Specialise as true for a class without a field table that an unsaved field holds: it is then copied by assignment.
/// Trivially copyable types need not say so.
template <class T>
inline constexpr bool kCopiedByAssignment = false;

namespace fields {

enum class Kind {
    Bool,
    Integer,
    Real,
    Text,
    Bytes,
    Id,
    Guid,
    DocumentPointer,
    /// The one object of a class that holds no state, which its holders share: a pointer to a const object.
    OnlyInstance,
    Pointer,
    Optional,
    Variant,
    Tuple,
    Array,
    Sequence,
    Set,
    Map,
    SharedSet,
    SharedMap,
    /// An array of objects that hands out a pointer to each, or an owner of each, null for an empty entry.
    ObjectArr,
    Owned,
    Shared,
    Object
};

template <class T, template <class...> class Template>
inline constexpr bool kIsInstance = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsInstance<Template<Args...>, Template> = true;

template <class T>
inline constexpr bool kIsArray = std::is_array_v<T>;
template <class T, std::size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;

template <class T>
consteval Kind kindOf() {
    // clang-format off
    if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return Kind::Integer;
    else if constexpr (std::is_floating_point_v<T>) return Kind::Real;
    else if constexpr (std::is_same_v<T, ElementId>) return Kind::Id;
    else if constexpr (std::is_same_v<T, GUIDvalue>) return Kind::Guid;
    else if constexpr (std::is_same_v<T, AString>) return Kind::Text;
    else if constexpr (std::is_same_v<T, Arr<unsigned char>> || std::is_same_v<T, Arr<std::byte>>) return Kind::Bytes;
    else if constexpr (std::is_same_v<T, ADocument*> || std::is_same_v<T, const ADocument*>) return Kind::DocumentPointer;
    else if constexpr (std::is_pointer_v<T> && std::is_const_v<std::remove_pointer_t<T>> &&
                       std::is_base_of_v<AObject, std::remove_pointer_t<T>>) return Kind::OnlyInstance;
    else if constexpr (std::is_pointer_v<T>) return Kind::Pointer;
    else if constexpr (kIsArray<T>) return Kind::Array;
    else if constexpr (kIsInstance<T, std::optional>) return Kind::Optional;
    else if constexpr (kIsInstance<T, std::variant>) return Kind::Variant;
    else if constexpr (kIsInstance<T, std::pair> || kIsInstance<T, std::tuple>) return Kind::Tuple;
    else if constexpr (kIsInstance<T, std::unique_ptr>) return Kind::Owned;
    else if constexpr (kIsInstance<T, std::shared_ptr>) return Kind::Shared;
    else if constexpr (kIsInstance<T, SharedMap>) return Kind::SharedMap;
    else if constexpr (kIsInstance<T, SharedSet>) return Kind::SharedSet;
    else if constexpr (kIsInstance<T, SharedOwnerArr> || kIsInstance<T, InlineObjectArr>) return Kind::ObjectArr;
    else if constexpr (kIsInstance<T, InlineOwnerArr> || kIsInstance<T, ClassedOwnerArr>) return Kind::ObjectArr;
    else if constexpr (std::is_same_v<T, std::monostate>) return Kind::Tuple;
    else if constexpr (!requires { typename T::allocator_type; }) return Kind::Object;
    else if constexpr (requires { typename T::mapped_type; }) return Kind::Map;
    else if constexpr (requires { typename T::key_type; }) return Kind::Set;
    else return Kind::Sequence;
    // clang-format on
}

template <class T>
inline constexpr Kind kKind = kindOf<T>();

/// Calls `action` with each index of a pair or tuple, as a constant.
template <class T, class Action>
constexpr void forEachIndex(Action action) {
    if constexpr (!std::is_same_v<T, std::monostate>) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (action(std::integral_constant<std::size_t, I>{}), ...);
        }
        (std::make_index_sequence<std::tuple_size_v<T>>{});
    }
}

/// Makes the variant hold a default value of its alternative `index`, and hands that to `fill`.
template <class T, class Fill>
void emplaceAlternative(T& variant, std::size_t index, Fill fill) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((index == I ? fill(variant.template emplace<I>()) : void()), ...);
    }
    (std::make_index_sequence<std::variant_size_v<T>>{});
}

/// Appends an entry with a default value, which is then filled where it will stay.
template <class T>
typename T::mapped_type& appendEntry(T& map, typename T::key_type&& key) {
    return map.emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::tuple<>())
        ->second;
}

template <class T>
consteval bool isAssigned();

template <template <class...> class Template, class... Items>
consteval bool areAllAssigned(const Template<Items...>*) {
    return (isAssigned<std::remove_const_t<Items>>() && ...);
}

/// True if assignment makes the same copy as the field tables would.
template <class T>
consteval bool isAssigned() {
    constexpr Kind kind = kKind<T>;
    if constexpr (std::is_array_v<T>) {
        return false;
    } else if constexpr (std::is_trivially_copyable_v<T> || kCopiedByAssignment<T>) {
        return true;
    } else if constexpr (kind == Kind::Tuple || kind == Kind::Variant) {
        return areAllAssigned(static_cast<const T*>(nullptr));
    } else if constexpr (kind == Kind::Optional || kind == Kind::Array || kind == Kind::Sequence || kind == Kind::Set ||
                         kind == Kind::Map) {
        return isAssigned<typename T::value_type>();
    } else {
        return kind != Kind::Owned && kind != Kind::Object;
    }
}

template <class T>
void copyValue(T& to, const T& from);

template <class T>
T copyOfValue(const T& value) {
    T copy{};
    copyValue(copy, value);
    return copy;
}

template <class T>
Owner<T> copyOfPointee(const T& value) {
    if constexpr (std::is_polymorphic_v<T>) {
        return cloneObject(value);
    } else {
        auto copy = std::make_unique<T>();
        copyValue(*copy, value);
        return copy;
    }
}

template <class T>
void copyValue(T& to, const T& from) {
    constexpr Kind kind = kKind<T>;
    if constexpr (isAssigned<T>()) {
        to = from;
    } else if constexpr (kind == Kind::Object) {
        copyErased(ErasedObject::embedded(to), ErasedObject::embedded(from));
    } else if constexpr (kind == Kind::Owned) {
        to = from ? copyOfPointee(*from) : nullptr;
    } else if constexpr (kind == Kind::Optional) {
        from ? copyValue(to.emplace(), *from) : to.reset();
    } else if constexpr (kind == Kind::Variant) {
        emplaceAlternative(to, from.index(), [&]<class Item>(Item& item) { copyValue(item, std::get<Item>(from)); });
    } else if constexpr (kind == Kind::Tuple) {
        forEachIndex<T>([&](auto i) { copyValue(std::get<i>(to), std::get<i>(from)); });
    } else if constexpr (kind == Kind::Set) {
        to.clear();
        for (const auto& item : from) {
            to.insert(to.end(), copyOfValue(item));
        }
    } else if constexpr (kind == Kind::Map) {
        to.clear();
        for (const auto& [key, value] : from) {
            copyValue(appendEntry(to, copyOfValue(key)), value);
        }
    } else {
        if constexpr (kind == Kind::Sequence) {
            to.clear();
            to.resize(from.size());
        }
        auto target = std::begin(to);
        for (const auto& item : from) {
            copyValue(*target++, item);
        }
    }
}

}  // namespace fields
}  // namespace brelm
