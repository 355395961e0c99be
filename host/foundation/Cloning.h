// Copying, restoring and re-pointing whole objects through their field tables. Members that are in no table keep
// their default values in a copy and are left alone otherwise. Every object that is filled gets its `rebind` call.
#pragma once

#include <type_traits>

#include "foundation/ElementId.h"
#include "foundation/FunctionRef.h"
#include "foundation/RuntimeClass.h"

namespace brelm {

class ADocument;

/// An object of any declared class: its most derived class, and the address of the whole.
struct ErasedObject {
    const ARuntimeClass* runtimeClass = nullptr;
    void* address = nullptr;

    template <class T>
    static ErasedObject of(const T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return {&ARuntimeClass::of(typeid(object)), const_cast<void*>(dynamic_cast<const void*>(&object))};
        } else {
            return embedded(object);
        }
    }
    /// For an object whose class is known to be `T` itself.
    template <class T>
    static ErasedObject embedded(const T& object) {
        return {&ARuntimeClass::of<T>(), const_cast<T*>(&object)};
    }
};

using IdVisitor = FunctionRef<void(ElementId)>;
using IdMapper = FunctionRef<ElementId(ElementId)>;

/// How `remapIds` changes the ids of an object.
struct Remapping {
    IdMapper newId;
    /// If set, stored document pointers are pointed here.
    ADocument* document = nullptr;
};

namespace fields {

/// Answers the copy's counterpart of `view`, which is the object or one of its bases.
void* cloneErased(ErasedObject object, const void* view);
void copyErased(ErasedObject to, ErasedObject from);
void swapErased(ErasedObject a, ErasedObject b);
void visitErased(ErasedObject object, IdVisitor visit);
void remapErased(ErasedObject object, const Remapping& remapping);

}  // namespace fields

/// A deep copy of the same class. Shared maps, shared sets and shared immutable data are shared, not copied.
template <class T>
Owner<T> cloneObject(const T& object) {
    return Owner<T>(static_cast<T*>(fields::cloneErased(ErasedObject::of(object), &object)));
}

/// Makes `to` a deep copy of `from`, which is of the same class.
template <class T>
void copyFields(T& to, const T& from) {
    fields::copyErased(ErasedObject::of(to), ErasedObject::of(from));
}

/// Exchanges the states of two objects of the same class, which keep their addresses. It does not allocate.
template <class T>
void swapFields(T& a, T& b) {
    fields::swapErased(ErasedObject::of(a), ErasedObject::of(b));
}

/// Visits every id of an element (so neither -1 nor built-in ids) in the saved fields of the object and all it holds.
template <class T>
void forEachId(const T& object, IdVisitor visit) {
    fields::visitErased(ErasedObject::of(object), visit);
}

/// Replaces every id of an element in the object and all it holds. Of keys that become equal, the first is kept.
/// Shared data that holds an id that changes is copied first. Give `document` when the object moves to another one.
template <class T>
void remapIds(T& object, IdMapper newId, ADocument* document = nullptr) {
    fields::remapErased(ErasedObject::of(object), {newId, document});
}

}  // namespace brelm
