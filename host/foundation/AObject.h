// The root of all classes that the host stores, copies or asks for their class.
#pragma once

#include "foundation/Containers.h"

namespace brelm {

class ADumpContext;
class ARuntimeClass;

/// A class declares `static const PersistentClass<Foo, Base> kClass;` and defines it in its source file, as
/// foundation/PersistentClass.h shows. Plain value types leave the base out.
template <class T, class Base = void>
class PersistentClass;

/// How an object came by its present field values.
enum class Rebind { Loaded, Cloned, Restored, Remapped };

class AObject {
public:
    virtual ~AObject();

    const ARuntimeClass& getRuntimeClass() const;
    bool isKindOf(const ARuntimeClass& runtimeClass) const;
    const AString& debugGetClassName() const;

    /// Called when the field table has filled this object, after the objects that it owns. The place to point those
    /// back at their owner and, when `Loaded` or `Remapped`, to rebuild the indexes kept in unsaved fields. A clone may
    /// be an undo snapshot, so an override reaches nothing outside the object and is cheap for `Cloned` and `Restored`.
    /// For `Restored` it must not fail: undo has exchanged the fields of the two states by then, and nothing takes
    /// them back.
    virtual void rebind(Rebind /*cause*/) {}

    /// Prints the class name; overrides add their data.
    virtual void dump(ADumpContext& dc) const;

    static const PersistentClass<AObject> kClass;

protected:
    AObject() = default;
    AObject(const AObject&) = default;
    AObject& operator=(const AObject&) = default;
};

}  // namespace brelm
