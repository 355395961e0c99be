// What a field table does with a field of a given type, and that knowledge without the type, as a row of functions.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "foundation/persistence/Archive.h"
#include "foundation/persistence/FieldKinds.h"

namespace brelm {
namespace fields {

// Gives an enum's underlying type and leaves other types as they are. readValue takes its limits
// from the result, because std::numeric_limits is not specialized for enums and would report zero
// as both the lowest and the highest value.
template <class T>
struct IntegerOf : std::type_identity<T> {};
template <class T>
requires std::is_enum_v<T>
struct IntegerOf<T> : std::underlying_type<T> {
};

constexpr bool isMap(Kind kind) {
    return kind == Kind::Map || kind == Kind::SharedMap;
}

// The kinds whose items are written one after another as values. ObjectArr is left out because its
// items can be null and need branches of their own.
constexpr bool isList(Kind kind) {
    return kind == Kind::Array || kind == Kind::Sequence || kind == Kind::Set || kind == Kind::SharedSet;
}

/// False where it is plain from the type that neither an id nor a document pointer is inside.
template <class T>
consteval bool mayHoldIds() {
    constexpr Kind kind = kKind<T>;
    // These three kinds are exactly as plain as their items, so the question is passed on: a
    // std::optional of int gives false.
    if constexpr (kind == Kind::Optional || kind == Kind::Sequence || kind == Kind::Set) {
        return mayHoldIds<typename T::value_type>();
    } else {
        // Unlisted kinds count as holding ids. An array or tuple of numbers can therefore give
        // true, which costs a walk that finds nothing, whereas a wrong false would leave old ids
        // in place after a remapping.
        return kind != Kind::Bool && kind != Kind::Integer && kind != Kind::Real && kind != Kind::Text &&
               kind != Kind::Bytes && kind != Kind::Guid && kind != Kind::Pointer && kind != Kind::OnlyInstance &&
               !kCopiedByAssignment<T>;
    }
}

// Declared ahead because writePointee and writeValue call each other, as do readPointee and
// readValue.
template <class T>
void writeValue(ArchiveWriter& out, const T& value);
template <class T>
void readValue(ArchiveReader& in, T& value);

// The static type alone decides between the object form and the plain form. readPointee makes the
// same test to choose how to read, so the two must change together.
template <class T>
void writePointee(ArchiveWriter& out, const T& value) {
    if constexpr (std::is_polymorphic_v<T>) {
        out.writeObject(ErasedObject::of(value));
    } else {
        writeValue(out, value);
    }
}

template <class T>
Owner<T> readPointee(ArchiveReader& in) {
    if constexpr (std::is_polymorphic_v<T>) {
        // The archive hands over a raw pointer to a new object, and the Owner takes charge of it
        // at once.
        return Owner<T>(static_cast<T*>(in.readNewObject(ARuntimeClass::of<T>())));
    } else {
        // The pointee is default-constructed and then filled, so T needs a default constructor. If
        // reading throws, the unique_ptr frees the half-filled value.
        auto value = std::make_unique<T>();
        readValue(in, *value);
        return value;
    }
}

// Picks the stored form from the kind of T at compile time. readValue expects the same form for
// the same kind, so a branch changed here has to be changed there too. Containers and wrappers
// recurse until they reach plain values, nulls or objects.
template <class T>
void writeValue(ArchiveWriter& out, const T& value) {
    constexpr Kind kind = kKind<T>;
    static_assert(kind != Kind::Pointer && kind != Kind::DocumentPointer, "A pointer cannot be saved.");
    // The standard unordered containers have a member type named hasher, so they fail to compile
    // here. Equal contents could otherwise be written in different orders.
    static_assert(
        !requires { typename T::hasher; }, "A file must not depend on a hash order.");
    if constexpr (kind == Kind::Bool) {
        out.writeBool(value);
    } else if constexpr (kind == Kind::Integer) {
        // The cast keeps the bits of an unsigned 64-bit value: the largest one goes out as -1, and
        // the cast in readValue turns it back.
        out.writeInteger(static_cast<std::int64_t>(value));
    } else if constexpr (kind == Kind::Real) {
        out.writeReal(value);
    } else if constexpr (kind == Kind::Text || kind == Kind::Bytes) {
        // The length is passed along with the pointer, so zero bytes inside the data do not end
        // it.
        out.writeText({reinterpret_cast<const char*>(value.data()), value.size()});
    } else if constexpr (kind == Kind::Id) {
        out.writeId(value);
    } else if constexpr (kind == Kind::Guid) {
        out.writeGuid(value);
    } else if constexpr (kind == Kind::Optional) {
        value ? writeValue(out, *value) : out.writeNull();
    } else if constexpr (kind == Kind::Owned) {
        value ? writePointee(out, *value) : out.writeNull();
    } else if constexpr (kind == Kind::OnlyInstance) {
        value ? out.writeOnlyInstance(ErasedObject::of(*value)) : out.writeNull();
    } else if constexpr (kind == Kind::Shared) {
        // The content is written by a callback, which leaves it to writeShared whether and when it
        // is needed.
        value ? out.writeShared(ErasedObject::of(*value), [&] { writePointee(out, *value); }) : out.writeNull();
    } else if constexpr (kind == Kind::Variant) {
        // A variant becomes a list of its index and its value: a std::variant<int, AString> that
        // holds "ab" is stored as 1 and "ab". The order of the alternatives is thus part of the
        // stored form, and a new one put in front would shift the meaning of saved indexes.
        out.beginList(2);
        out.writeInteger(static_cast<std::int64_t>(value.index()));
        std::visit([&](const auto& item) { writeValue(out, item); }, value);
    } else if constexpr (std::is_same_v<T, std::monostate>) {
        out.beginList(0);
    } else if constexpr (kind == Kind::Tuple) {
        out.beginList(std::tuple_size_v<T>);
        forEachIndex<T>([&](auto i) { writeValue(out, std::get<i>(value)); });
    } else if constexpr (kind == Kind::ObjectArr) {
        // Empty places are written as nulls, so the count and the index of each object stay the
        // same after reading.
        out.beginList(value.size());
        for (const auto& item : value) {
            item ? writePointee(out, *item) : out.writeNull();
        }
    } else if constexpr (isList(kind) || isMap(kind)) {
        // The items of a map are pairs and are written as tuples, so a map from 3 to 4 becomes a
        // list holding the list 3, 4. readItem relies on this shape.
        out.beginList(std::size(value));
        for (const auto& item : value) {
            writeValue(out, item);
        }
    } else {
        out.writeObject(ErasedObject::embedded(value));
    }
}

// Reads the object as non-const, since readPointee has to fill it, and hands it out as const. The
// callback gives the archive both the owning pointer and its erased form.
template <class T>
void readShared(ArchiveReader& in, std::shared_ptr<T>& value) {
    static_assert(std::is_const_v<T>, "Only immutable data can be shared.");
    const auto read = [&] {
        const std::shared_ptr<T> made = readPointee<std::remove_const_t<T>>(in);
        return ArchiveReader::SharedObject{made, ErasedObject::of(*made)};
    };
    // The result comes back without its static type. The cast is right only because the class
    // passed to readShared is that of T.
    value = std::static_pointer_cast<T>(in.readShared(ARuntimeClass::of<std::remove_const_t<T>>(), read));
}

/// Reads one more item of a container.
template <class T>
void readItem(ArchiveReader& in, T& container) {
    constexpr Kind kind = kKind<T>;
    if constexpr (isMap(kind)) {
        // An entry is a list of exactly two, the key and then the value. The key is read
        // completely before the entry is made, because it decides the entry's place; the value is
        // then read directly into the container.
        in.beginListOf(2);
        typename T::key_type key{};
        readValue(in, key);
        if constexpr (kind == Kind::Map) {
            readValue(in, appendEntry(container, std::move(key)));
        } else {
            readValue(in, container[key]);
        }
    } else if constexpr (kind == Kind::Sequence && !std::is_same_v<typename T::value_type, bool>) {
        // The new item is read in place. A std::vector<bool> cannot do this, since its
        // emplace_back returns a proxy that does not bind to a bool reference, so it takes the
        // branch with a local item.
        readValue(in, container.emplace_back());
    } else {
        typename T::value_type item{};
        readValue(in, item);
        if constexpr (kind == Kind::SharedSet) {
            container.insert(std::move(item));
        } else {
            // For a sorted set the end is a hint: items were written in ascending order, so each
            // insertion is cheap. For a std::vector<bool> it is simply an append.
            container.insert(container.end(), std::move(item));
        }
    }
}

// Replaces what the value held before, and takes the branch that matches the one in writeValue. A
// reader that throws midway leaves a container with the items read so far, so the target should
// not be used after a failure.
template <class T>
void readValue(ArchiveReader& in, T& value) {
    constexpr Kind kind = kKind<T>;
    if constexpr (kind == Kind::Bool) {
        value = in.readBool();
    } else if constexpr (kind == Kind::Integer) {
        // Unsigned 64-bit values are stored as the signed ones with the same bits.
        using Limits =
            std::numeric_limits<std::conditional_t<sizeof(T) == 8, std::int64_t, typename IntegerOf<T>::type>>;
        // The range passed is that of the integer type, so the cast back loses nothing: for an
        // enum over unsigned char it is 0 to 255. It is not narrowed to the named enumerators.
        value = static_cast<T>(in.readInteger(Limits::min(), Limits::max()));
    } else if constexpr (kind == Kind::Real) {
        value = static_cast<T>(in.readReal());
    } else if constexpr (kind == Kind::Text || kind == Kind::Bytes) {
        const std::string_view text = in.readText();
        const auto* first = reinterpret_cast<const typename T::value_type*>(text.data());
        // The bytes are copied, so the value does not depend on how long the view from the archive
        // stays good.
        value.assign(first, first + text.size());
    } else if constexpr (kind == Kind::Id) {
        value = in.readId();
    } else if constexpr (kind == Kind::Guid) {
        value = in.readGuid();
    } else if constexpr (kind == Kind::Optional) {
        // The optional is given a fresh default value before reading, so nothing of its old
        // content is left over.
        in.readNull() ? value.reset() : readValue(in, value.emplace());
    } else if constexpr (kind == Kind::Owned) {
        value = in.readNull() ? nullptr : readPointee<std::remove_const_t<typename T::element_type>>(in);
    } else if constexpr (kind == Kind::OnlyInstance) {
        using Pointee = std::remove_const_t<std::remove_pointer_t<T>>;
        value = in.readNull() ? nullptr : static_cast<T>(in.readOnlyInstance(ARuntimeClass::of<Pointee>()));
    } else if constexpr (kind == Kind::Shared) {
        in.readNull() ? value.reset() : readShared(in, value);
    } else if constexpr (kind == Kind::Variant) {
        in.beginListOf(2);
        // The upper bound is the last valid index, so three alternatives allow 0 to 2.
        // emplaceAlternative then makes the chosen alternative, and the callback fills it.
        const auto index = static_cast<std::size_t>(in.readInteger(0, std::variant_size_v<T> - 1));
        emplaceAlternative(value, index, [&](auto& item) { readValue(in, item); });
    } else if constexpr (std::is_same_v<T, std::monostate>) {
        in.beginListOf(0);
    } else if constexpr (kind == Kind::Tuple) {
        in.beginListOf(std::tuple_size_v<T>);
        forEachIndex<T>([&](auto i) { readValue(in, std::get<i>(value)); });
    } else if constexpr (kind == Kind::Array) {
        // The length of an array is fixed by its type, so the list has to have that many items;
        // the old ones are overwritten in place.
        in.beginListOf(std::size(value));
        for (auto& item : value) {
            readValue(in, item);
        }
    } else if constexpr (kind == Kind::Object) {
        in.readObject(ErasedObject::embedded(value));
    } else if constexpr (std::is_same_v<T, SharedSet<ElementId, std::less<ElementId>>>) {
        // The ids are collected in a plain array first, because shareIdSet takes them together and
        // not one by one.
        const std::size_t count = in.beginList();
        Arr<ElementId> ids;
        for (std::size_t i = 0; i < count; ++i) {
            readValue(in, ids.emplace_back());
        }
        in.shareIdSet(value, ids);
    } else if constexpr (kind == Kind::ObjectArr) {
        const std::size_t count = in.beginList();
        value.clear();
        if constexpr (requires { value.reserve(count); }) {
            value.reserve(count);
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Reading goes through an Owner, whose branch already handles a null, and ownership
            // then moves into the container.
            Owner<typename T::element_type> item;
            readValue(in, item);
            value.push_back(std::move(item));
        }
    } else {
        const std::size_t count = in.beginList();
        value.clear();
        // Room is reserved only where the container reports a capacity, as a vector does. A
        // std::set or std::map has none and grows item by item.
        if constexpr (requires { value.capacity(); }) {
            value.reserve(count);
        }
        for (std::size_t i = 0; i < count; ++i) {
            readItem(in, value);
        }
    }
}

// Arrays and tuples are taken apart instead of being handed to std::swap whole, because an object
// inside them may have to be swapped through its erased form.
template <class T>
void swapValues(T& a, T& b) {
    constexpr Kind kind = kKind<T>;
    if constexpr (kind == Kind::Object && !isAssigned<T>()) {
        swapErased(ErasedObject::embedded(a), ErasedObject::embedded(b));
    } else if constexpr (kind == Kind::Array) {
        for (std::size_t i = 0; i < std::size(a); ++i) {
            swapValues(a[i], b[i]);
        }
    } else if constexpr (kind == Kind::Tuple) {
        forEachIndex<T>([&](auto i) { swapValues(std::get<i>(a), std::get<i>(b)); });
    } else {
        std::swap(a, b);
    }
}

// Calls the visitor for each element id inside the value, going through pointers, optionals and
// containers. Document pointers are not reported, so a caller that cares about them has to check
// separately, as remapValue does for ObjectArr. A map reaches the last branch, where its pairs are
// visited as tuples, key and value alike.
template <class T>
void visitIds(const T& value, IdVisitor visit) {
    constexpr Kind kind = kKind<T>;
    if constexpr (!mayHoldIds<T>() || kind == Kind::DocumentPointer) {
        return;
    } else if constexpr (kind == Kind::Id) {
        // Other ids are passed over, in step with remapValue, which leaves them unchanged.
        if (value.isElement()) {
            visit(value);
        }
    } else if constexpr (kind == Kind::Optional || kind == Kind::Owned || kind == Kind::Shared) {
        if (value) {
            visitIds(*value, visit);
        }
    } else if constexpr (kind == Kind::Variant) {
        std::visit([&](const auto& item) { visitIds(item, visit); }, value);
    } else if constexpr (kind == Kind::Tuple) {
        forEachIndex<T>([&](auto i) { visitIds(std::get<i>(value), visit); });
    } else if constexpr (kind == Kind::Object) {
        visitErased(ErasedObject::of(value), visit);
    } else if constexpr (kind == Kind::ObjectArr) {
        for (const auto& item : value) {
            if (item) {
                visitIds(*item, visit);
            }
        }
    } else {
        for (const auto& item : value) {
            visitIds(item, visit);
        }
    }
}

template <class T>
void remapValue(T& value, const Remapping& remapping);

// Shared data is immutable, so it is never remapped in place. If some id would change, a copy is
// remapped and takes the place of the pointer here, while other holders keep the old object;
// otherwise the sharing stays.
template <class T>
void remapShared(std::shared_ptr<const T>& value, const Remapping& remapping) {
    bool changes = false;
    // An empty pointer visits nothing, so changes stays false and the pointer is not dereferenced
    // below.
    visitIds(value, [&](ElementId id) { changes = changes || remapping.newId(id) != id; });
    if (changes) {
        Owner<T> copy = copyOfPointee(*value);
        remapValue(*copy, remapping);
        value = std::move(copy);
    }
}

/// New keys have a new order, so the container is filled again.
template <class T>
void remapKeyed(T& container, const Remapping& remapping) {
    constexpr Kind kind = kKind<T>;
    // The container is emptied before refilling, so old and new keys never meet in it. With 1
    // becoming 2 and 2 becoming 3, the new 2 does not collide with the old one.
    T old = std::exchange(container, T{});
    if constexpr (kind == Kind::SharedSet || kind == Kind::SharedMap) {
        for (const auto& item : old) {
            if constexpr (kind == Kind::SharedSet) {
                // The items of a shared container are reached here only as const, so each key is
                // copied before it is remapped.
                auto key = copyOfValue(item);
                remapValue(key, remapping);
                container.insert(std::move(key));
            } else {
                auto key = copyOfValue(item.first);
                remapValue(key, remapping);
                // If two keys become the same, the first in the old order keeps its value and
                // later ones are dropped.
                if (!container.contains(key)) {
                    auto& value = container[key];
                    copyValue(value, item.second);
                    remapValue(value, remapping);
                }
            }
        }
    } else {
        while (!old.empty()) {
            // Extracting the node makes its key writable and moves the entry without copying it,
            // which also works for values that cannot be copied.
            auto node = old.extract(old.begin());
            if constexpr (kind == Kind::Set) {
                remapValue(node.value(), remapping);
            } else {
                remapValue(node.key(), remapping);
                remapValue(node.mapped(), remapping);
            }
            container.insert(container.end(), std::move(node));
        }
    }
}

// Replaces element ids and document pointers inside the value in place, except where data is
// shared or ordered by key. Types that mayHoldIds rules out compile to nothing.
template <class T>
void remapValue(T& value, const Remapping& remapping) {
    constexpr Kind kind = kKind<T>;
    if constexpr (!mayHoldIds<T>()) {
        return;
    } else if constexpr (kind == Kind::Id) {
        value = value.isElement() ? remapping.newId(value) : value;
    } else if constexpr (kind == Kind::DocumentPointer) {
        // A remapping without a document leaves the pointer as it is.
        value = remapping.document ? remapping.document : value;
    } else if constexpr (kind == Kind::Optional || kind == Kind::Owned) {
        if (value) {
            // The pointee can be declared const, yet it belongs to this value alone, so it is
            // changed in place.
            remapValue(const_cast<std::remove_cvref_t<decltype(*value)>&>(*value), remapping);
        }
    } else if constexpr (kind == Kind::Shared) {
        remapShared(value, remapping);
    } else if constexpr (kind == Kind::Variant) {
        std::visit([&](auto& item) { remapValue(item, remapping); }, value);
    } else if constexpr (kind == Kind::Tuple) {
        forEachIndex<T>([&](auto i) { remapValue(std::get<i>(value), remapping); });
    } else if constexpr (kind == Kind::Object) {
        remapErased(ErasedObject::of(value), remapping);
    } else if constexpr (kind == Kind::Array || kind == Kind::Sequence) {
        for (auto& item : value) {
            remapValue(item, remapping);
        }
    } else if constexpr (kind == Kind::ObjectArr) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Only the objects that the remapping changes are copied.
            const auto* item = value.get(i);
            // A new document counts as a change for every object present, because visitIds would
            // not report a document pointer inside it.
            bool changes = item && remapping.document;
            if (item && !changes) {
                // The visit cannot be stopped early, but once a change is found the short circuit
                // spares further lookups.
                visitIds(*item, [&](ElementId id) { changes = changes || remapping.newId(id) != id; });
            }
            if (changes) {
                remapValue(*value.getForWrite(i), remapping);
            }
        }
    } else {
        remapKeyed(value, remapping);
    }
}

}  // namespace fields

/// An operation that has nothing to do for a type is null.
struct FieldType {
    std::size_t size = 0;
    bool isDocumentPointer = false;
    /// Both null for a type that is copied and swapped as bytes.
    void (*copy)(void* to, const void* from) = nullptr;
    void (*swap)(void* a, void* b) = nullptr;
    // Set for unsaved fields as well, since their ids and document pointers must follow a
    // remapping too.
    void (*remap)(void* value, const Remapping& remapping) = nullptr;
    // These three are null for a field that is not saved.
    void (*visit)(const void* value, IdVisitor visit) = nullptr;
    void (*write)(ArchiveWriter& out, const void* value) = nullptr;
    void (*read)(ArchiveReader& in, void* value) = nullptr;
};

namespace fields {

// Fills the row with captureless lambdas that cast the untyped pointer back to T, so each function
// must be given a pointer to a real T. For a saved int, copy, swap, remap and visit stay null, and
// only write and read are set.
template <class T, bool Saved>
FieldType makeFieldType() {
    FieldType type{sizeof(T), kKind<T> == Kind::DocumentPointer};
    if constexpr (!std::is_trivially_copyable_v<T>) {
        type.copy = [](void* to, const void* from) { copyValue(*static_cast<T*>(to), *static_cast<const T*>(from)); };
        type.swap = [](void* a, void* b) { swapValues(*static_cast<T*>(a), *static_cast<T*>(b)); };
    }
    if constexpr (mayHoldIds<T>()) {
        type.remap = [](void* value, const Remapping& remapping) { remapValue(*static_cast<T*>(value), remapping); };
    }
    // A document pointer is not written even if the field is marked as saved; it still gets remap,
    // through which it is given its new document.
    if constexpr (Saved && kKind<T> != Kind::DocumentPointer) {
        if constexpr (mayHoldIds<T>()) {
            type.visit = [](const void* value, IdVisitor visit) { visitIds(*static_cast<const T*>(value), visit); };
        }
        type.write = [](ArchiveWriter& out, const void* value) { writeValue(out, *static_cast<const T*>(value)); };
        type.read = [](ArchiveReader& in, void* value) { readValue(in, *static_cast<T*>(value)); };
    }
    return type;
}

// The commonest types are compiled once.
extern template FieldType makeFieldType<bool, true>();
extern template FieldType makeFieldType<int, true>();
extern template FieldType makeFieldType<double, true>();
extern template FieldType makeFieldType<AString, true>();
extern template FieldType makeFieldType<ElementId, true>();
extern template FieldType makeFieldType<GUIDvalue, true>();
extern template FieldType makeFieldType<IdSet, true>();
extern template FieldType makeFieldType<Arr<ElementId>, true>();
extern template FieldType makeFieldType<Arr<int>, true>();
extern template FieldType makeFieldType<Arr<double>, true>();
extern template FieldType makeFieldType<Map<ElementId, ElementId>, true>();

}  // namespace fields
}  // namespace brelm
