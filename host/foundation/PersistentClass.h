// The one declaration of a persistent class. Saving, loading, undo, copying and the runtime class all follow from it.
// The class says `static const PersistentClass<StructRelease, AObject> kClass;`, and its source file:
//
//     const PersistentClass<StructRelease, AObject> StructRelease::kClass{"StructRelease", Version{2}, {
//         field("m_releaseType", &StructRelease::m_releaseType),
//         unsavedField(&StructRelease::m_index),
//         detachedField<bool>("m_onTop", [](StructRelease& self, bool onTop, const ClassUpgradeContext&) {...}),
//         classUpgrade(2, [](StructRelease& self) {...}),
//     }};
//
// A table lists only the class's own fields. Every class between it and its root needs a declaration, if only a name,
// and so does every class or struct that a field holds. For a plain struct that is a static object in any source file:
//
//     const PersistentClass<UV> kUVClass{"UV", {field("u", &UV::u), field("v", &UV::v)}};
//
// A field may be a bool, number, enum, string, id or GUID; a declared class, embedded, in an `Owner` (of any derived
// class) or in a `std::shared_ptr<const T>` (which copies and files go on sharing); or an optional, variant, pair,
// tuple, array, standard container, `SharedMap` or `SharedSet` of any of these. A field of type `ADocument*` is never
// written, and is bound on loading. Objects are made by their default constructor, which may be private if the class
// befriends its `PersistentClass`.
//
// A class that holds no state may have one object that all its holders share without owning it: a field that points
// to a const object holds it, a file holds it as any object of its class, and reading the file points the field to
// that one object again. Such a class is final, has no fields, and declares the object with it:
//
//     const SnapToHost SnapToHost::kOnly{};
//     const PersistentClass<SnapToHost, PositionRule> SnapToHost::kClass{"SnapToHost", SnapToHost::kOnly};
#pragma once

#include <bit>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>

#include "foundation/AObject.h"
#include "foundation/RuntimeClass.h"
#include "foundation/persistence/ClassDeclaration.h"
#include "foundation/persistence/FieldType.h"

namespace brelm {

struct Version {
    int number = 0;
};

/// The name under which files know a class that has since been renamed.
struct OlderName {
    const char* name = nullptr;
};

namespace fields {

/// A row for a member of class `C`.
template <class C>
struct MemberRow {
    ClassEntry entry;
};

/// A row whose handler is bound once the class is known. `Value` is void for an upgrade.
template <class Value, class Handler>
struct HandlerRow {
    ClassEntry entry;
    Handler handler;
};

template <bool Saved, class C, class Member>
MemberRow<C> memberRow(ClassEntry::Kind kind, const char* name, Member C::*member) {
    // A pointer to a data member is that member's offset.
    return {{kind, name, std::bit_cast<std::ptrdiff_t>(member), &makeFieldType<Member, Saved>}};
}

template <class Derived, class Base>
std::ptrdiff_t baseOffset() {
    static_assert(
        requires(Base * base) { static_cast<Derived*>(base); }, "The base must be public and not virtual.");
    constexpr std::uintptr_t anyAddress = 4096;
    return reinterpret_cast<std::uintptr_t>(static_cast<Base*>(reinterpret_cast<Derived*>(anyAddress))) - anyAddress;
}

template <class Handler, class... Args>
void invokeWithOptionalContext(const Handler& handler, const ClassUpgradeContext& context, Args&&... args) {
    if constexpr (std::is_invocable_v<const Handler&, Args..., const ClassUpgradeContext&>) {
        std::invoke(handler, std::forward<Args>(args)..., context);
    } else {
        std::invoke(handler, std::forward<Args>(args)...);
    }
}

/// A row of the table of class `T`.
template <class T>
struct Row {
    Row(const ClassEntry& untyped) : entry(untyped) {}

    template <class C>
    Row(const MemberRow<C>& row) : entry(row.entry) {
        if constexpr (!std::is_same_v<C, T>) {
            entry.offset += baseOffset<T, C>();
        }
    }

    template <class Value, class Handler>
    Row(const HandlerRow<Value, Handler>& row) : entry(row.entry) {
        static_assert(std::is_trivially_copyable_v<Handler> && sizeof(Handler) <= sizeof(entry.handler),
                      "A handler is a function, a member function, or a lambda that captures at most two words.");
        new (entry.handler) Handler(row.handler);
        entry.run = [](const ClassEntry& self, void* object, [[maybe_unused]] ArchiveReader& in,
                       const ClassUpgradeContext& context) {
            const Handler& handler = *std::launder(reinterpret_cast<const Handler*>(self.handler));
            if constexpr (std::is_void_v<Value>) {
                invokeWithOptionalContext(handler, context, *static_cast<T*>(object));
            } else {
                Value value{};
                readValue(in, value);
                invokeWithOptionalContext(handler, context, *static_cast<T*>(object), std::move(value));
            }
        };
    }

    ClassEntry entry;
};

}  // namespace fields

template <class C, class Member>
fields::MemberRow<C> field(const char* name, Member C::*member) {
    return fields::memberRow<true>(ClassEntry::Kind::Field, name, member);
}

/// A field whose ids are those of another document's elements, and so stay as they are when the object is copied.
template <class C, class Member>
fields::MemberRow<C> foreignField(const char* name, Member C::*member) {
    return fields::memberRow<true>(ClassEntry::Kind::ForeignField, name, member);
}

/// A member that undo and copies keep and files do not, such as an index. `AObject::rebind` rebuilds it on loading.
template <class C, class Member>
fields::MemberRow<C> unsavedField(Member C::*member) {
    return fields::memberRow<false>(ClassEntry::Kind::Field, "", member);
}

/// A field that older files hold. After the object's own fields have been read, the handler gets the object, the
/// stored value (as an rvalue) and, if it takes one, the `ClassUpgradeContext`.
template <class Value, class Handler>
fields::HandlerRow<Value, Handler> detachedField(const char* name, Handler handler) {
    return {{ClassEntry::Kind::DetachedField, name}, handler};
}

/// A field that older files hold and that nothing needs any more.
inline ClassEntry droppedField(const char* name) {
    return {ClassEntry::Kind::DetachedField, name};
}

/// Runs for an object stored at a version below `version`, after its detached fields, lowest version first. The handler
/// gets the object and, if it takes one, the `ClassUpgradeContext`.
template <class Handler>
fields::HandlerRow<void, Handler> classUpgrade(int version, Handler handler) {
    return {{.kind = ClassEntry::Kind::Upgrade, .version = version}, handler};
}

template <class T, class Base>
class PersistentClass {
public:
    using Rows = std::initializer_list<fields::Row<T>>;

    PersistentClass(const char* name, Rows rows = {}) : PersistentClass(name, OlderName{}, Version{}, rows) {}
    PersistentClass(const char* name, Version version, Rows rows = {})
        : PersistentClass(name, OlderName{}, version, rows) {}

    PersistentClass(const char* name, OlderName olderName, Version version, Rows rows = {})
        : PersistentClass(name, olderName, version, rows, nullptr) {}

    /// A class that holds no state, whose one object all who hold one point to. A field that holds a pointer to a
    /// const object of such a class writes it as any object of its class, and reading it gives this one back.
    PersistentClass(const char* name, const T& onlyInstance)
        : PersistentClass(name, OlderName{}, Version{}, {}, &onlyInstance) {
        static_assert(std::is_final_v<T> && std::is_base_of_v<AObject, T>,
                      "The one object of a class is of that class itself, and an AObject.");
    }

    PersistentClass(const PersistentClass&) = delete;
    PersistentClass& operator=(const PersistentClass&) = delete;

    /// Safe to use before this object has been initialised.
    operator const ARuntimeClass&() const { return ARuntimeClass::of<T>(); }

private:
    PersistentClass(const char* name, OlderName olderName, Version version, Rows rows, const T* onlyInstance) {
        ClassDeclaration declaration{name, olderName.name, version.number};
        declaration.onlyInstance = onlyInstance;
        if constexpr (std::is_void_v<Base>) {
            static_assert(std::is_same_v<T, AObject> || !std::is_base_of_v<AObject, T>, "Name the class's base.");
        } else {
            declaration.base = &typeid(Base);
            declaration.baseOffset = fields::baseOffset<T, Base>();
        }
        if constexpr (std::is_base_of_v<AObject, T>) {
            declaration.isInstance = &isInstance;
        }
        if constexpr (requires { new T(); }) {
            declaration.create = &create<T>;
            declaration.destroy = &destroy<T>;
        }
        for (const fields::Row<T>& row : rows) {
            declaration.entries.push_back(row.entry);
        }
        ARuntimeClass::declare(typeid(T), std::move(declaration));
    }

    template <class Made>
    static void* create() {
        return new Made();
    }
    static bool isInstance(const AObject& object) {
        const AObject* any = &object;
        return dynamic_cast<const T*>(any) != nullptr;
    }
    template <class Made>
    static void destroy(void* object) {
        delete static_cast<Made*>(object);
    }
};

}  // namespace brelm
