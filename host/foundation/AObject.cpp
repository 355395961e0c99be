/*
 * Answers questions about an object's class by looking up the runtime class of its dynamic type,
 * which the name, the kind test and the default dump all go through.
 */
#include "foundation/AObject.h"

#include "foundation/Diagnostics.h"
#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<AObject> AObject::kClass{"AObject"};

AObject::~AObject() = default;

const ARuntimeClass& AObject::getRuntimeClass() const {
    return ARuntimeClass::of(typeid(*this));
}

bool AObject::isKindOf(const ARuntimeClass& runtimeClass) const {
    return getRuntimeClass().isKindOf(runtimeClass);
}

const AString& AObject::debugGetClassName() const {
    return getRuntimeClass().name();
}

void AObject::dump(ADumpContext& dc) const {
    dc.printf("%s", debugGetClassName());
}

}  // namespace brelm
