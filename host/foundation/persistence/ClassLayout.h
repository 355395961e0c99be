// The field tables of a class and its bases as one, sorted by what each operation has to do with them.
#pragma once

#include <cstddef>
#include <optional>

#include "foundation/RuntimeClass.h"
#include "foundation/persistence/ClassDeclaration.h"
#include "foundation/persistence/FieldType.h"

namespace brelm {

struct ClassLayout {
    struct Slot {
        const char* name;
        /// From the start of the whole object.
        std::ptrdiff_t offset;
        FieldType type;

        void* in(void* object) const { return static_cast<char*>(object) + offset; }
    };

    struct Level {
        const ARuntimeClass* runtimeClass;
        std::ptrdiff_t offset;
        Arr<Slot> saved;
    };

    struct ByteRange {
        std::ptrdiff_t offset;
        std::size_t size;
    };

    explicit ClassLayout(const ARuntimeClass& runtimeClass);

    /// Null if the class is no `AObject`.
    AObject* asAObject(void* object) const;
    void rebind(void* object, Rebind cause) const;
    /// Null if the class is not derived from `base`.
    const Level* levelOf(const ARuntimeClass& base) const;

    /// The root first.
    Arr<Level> levels;
    /// Neighbouring fields that are copied as bytes, joined.
    Arr<ByteRange> plainBytes;
    /// All other fields.
    Arr<Slot> deep;
    Arr<Slot> withIds;
    Arr<Slot> documentPointers;
    std::optional<std::ptrdiff_t> aObjectOffset;

private:
    void add(Level& level, const ClassEntry& entry);
    void joinPlainBytes();
};

/// A default-constructed object that is destroyed again unless it is released.
class NewObject {
public:
    /// Throws `InternalException` for a class that cannot be default-constructed.
    explicit NewObject(const ARuntimeClass& runtimeClass);

    ErasedObject get() const { return {m_class, m_object.get()}; }
    char* release() { return static_cast<char*>(m_object.release()); }

private:
    const ARuntimeClass* m_class;
    std::unique_ptr<void, void (*)(void*)> m_object;
};

}  // namespace brelm
