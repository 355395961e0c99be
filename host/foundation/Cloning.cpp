/*
 * Clones, copies, swaps, visits and remaps objects whose type is known only at run time, driven by
 * the layout of their class. Plain byte ranges are moved raw, while the other slots go through the
 * functions of their own type. Cloning is a copy into a new object, and whatever changes an
 * object's fields ends with its rebind call.
 */
#include "foundation/Cloning.h"

#include <algorithm>
#include <cstring>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/persistence/ClassLayout.h"

namespace brelm::fields {
namespace {

const ClassLayout& commonLayout(ErasedObject a, ErasedObject b) {
    // Offsets hold for one class only, so the classes must match exactly; even a derived class is
    // refused.
    if (a.runtimeClass != b.runtimeClass) {
        throw InternalException(
            formatString("A %s cannot take the fields of a %s.", a.runtimeClass->name(), b.runtimeClass->name()));
    }
    return a.runtimeClass->layout();
}

char* bytesOf(ErasedObject object) {
    return static_cast<char*>(object.address);
}

}  // namespace

void* cloneErased(ErasedObject object, const void* view) {
    NewObject copy(*object.runtimeClass);
    copyErased(copy.get(), object);
    // The view may be a base that does not start at the object's address, so its distance is
    // carried over: a view 16 bytes into the source answers the address 16 bytes into the copy.
    return copy.release() + (static_cast<const char*>(view) - bytesOf(object));
}

void copyErased(ErasedObject to, ErasedObject from) {
    const ClassLayout& layout = commonLayout(to, from);
    // Copying an object onto itself changes nothing and skips the rebind call too.
    if (to.address == from.address) {
        return;
    }
    for (const auto& [offset, size] : layout.plainBytes) {
        std::memcpy(bytesOf(to) + offset, bytesOf(from) + offset, size);
    }
    for (const ClassLayout::Slot& slot : layout.deep) {
        slot.type.copy(slot.in(to.address), slot.in(from.address));
    }
    layout.rebind(to.address, Rebind::Cloned);
}

void swapErased(ErasedObject a, ErasedObject b) {
    const ClassLayout& layout = commonLayout(a, b);
    for (const auto& [offset, size] : layout.plainBytes) {
        std::swap_ranges(bytesOf(a) + offset, bytesOf(a) + offset + size, bytesOf(b) + offset);
    }
    for (const ClassLayout::Slot& slot : layout.deep) {
        slot.type.swap(slot.in(a.address), slot.in(b.address));
    }
    // Both objects are rebound only after every field has been exchanged, so neither sees a
    // half-swapped state.
    layout.rebind(a.address, Rebind::Restored);
    layout.rebind(b.address, Rebind::Restored);
}

void visitErased(ErasedObject object, IdVisitor visit) {
    // Only an unsaved field can hold a class without a table, and nothing is known of its insides.
    if (!object.runtimeClass->isDeclared()) {
        return;
    }
    for (const ClassLayout::Slot& slot : object.runtimeClass->layout().withIds) {
        if (slot.type.visit) {
            slot.type.visit(slot.in(object.address), visit);
        }
    }
}

void remapErased(ErasedObject object, const Remapping& remapping) {
    if (!object.runtimeClass->isDeclared()) {
        return;
    }
    const ClassLayout& layout = object.runtimeClass->layout();
    for (const ClassLayout::Slot& slot : layout.withIds) {
        slot.type.remap(slot.in(object.address), remapping);
    }
    layout.rebind(object.address, Rebind::Remapped);
}

}  // namespace brelm::fields
