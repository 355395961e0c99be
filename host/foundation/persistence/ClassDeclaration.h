// A class's declaration as it is kept once its types have been erased. PersistentClass.h makes these.
#pragma once

#include <cstddef>
#include <typeinfo>

#include "foundation/Containers.h"

namespace brelm {

class AObject;
class ArchiveReader;
struct ClassUpgradeContext;
struct FieldType;

/// One row of a field table.
struct ClassEntry {
    enum class Kind { Field, ForeignField, DetachedField, Upgrade };

    Kind kind = Kind::Field;
    const char* name = "";
    std::ptrdiff_t offset = 0;
    FieldType (*makeType)() = nullptr;
    /// An upgrade runs for objects stored at a version below this.
    int version = 0;
    /// Runs the handler of a detached field, which first reads its value, or an upgrade. Null for a dropped field.
    void (*run)(const ClassEntry& entry, void* object, ArchiveReader& in, const ClassUpgradeContext& context) = nullptr;
    /// The bytes of that handler.
    alignas(void*) std::byte handler[2 * sizeof(void*)] = {};
};

struct ClassDeclaration {
    const char* name = "";
    const char* olderName = nullptr;
    int version = 0;
    const std::type_info* base = nullptr;
    std::ptrdiff_t baseOffset = 0;
    /// Null for a class that cannot be default-constructed.
    void* (*create)() = nullptr;
    void (*destroy)(void*) = nullptr;
    /// For a class that holds no state, the one object that all who hold one point to; null for others.
    const void* onlyInstance = nullptr;
    /// What `dynamic_cast` answers of an object: whether it is of this class. Null for a class that is no `AObject`.
    bool (*isInstance)(const AObject& object) = nullptr;
    Arr<ClassEntry> entries;
};

}  // namespace brelm
