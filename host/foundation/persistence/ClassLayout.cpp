#include "foundation/persistence/ClassLayout.h"

#include <algorithm>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace brelm {

ClassLayout::ClassLayout(const ARuntimeClass& runtimeClass) {
    std::ptrdiff_t offset = 0;
    for (const ARuntimeClass* step = &runtimeClass; step; step = step->base()) {
        levels.insert(levels.begin(), {step, offset, {}});
        offset += step->declaration().baseOffset;
    }
    for (Level& level : levels) {
        for (const ClassEntry& entry : level.runtimeClass->declaration().entries) {
            if (entry.makeType) {
                add(level, entry);
            }
        }
    }
    joinPlainBytes();
    if (const Level* root = levelOf(ARuntimeClass::of<AObject>())) {
        aObjectOffset = root->offset;
    }
}

void ClassLayout::add(Level& level, const ClassEntry& entry) {
    const Slot slot{entry.name, level.offset + entry.offset, entry.makeType()};
    if (slot.type.write) {
        if (std::ranges::count(level.saved, std::string_view(slot.name), &Slot::name) > 0) {
            throw InternalException(formatString("%s has two fields named %s.", level.runtimeClass->name(), slot.name));
        }
        level.saved.push_back(slot);
    }
    if (slot.type.copy) {
        deep.push_back(slot);
    } else {
        plainBytes.push_back({slot.offset, slot.type.size});
    }
    if (slot.type.remap && entry.kind != ClassEntry::Kind::ForeignField) {
        withIds.push_back(slot);
    }
    if (slot.type.isDocumentPointer) {
        documentPointers.push_back(slot);
    }
}

void ClassLayout::joinPlainBytes() {
    std::ranges::sort(plainBytes, {}, &ByteRange::offset);
    Arr<ByteRange> joined;
    for (const ByteRange& range : plainBytes) {
        const std::ptrdiff_t end = joined.empty() ? -1 : joined.back().offset + joined.back().size;
        if (range.offset < end) {
            throw InternalException(formatString("%s lists a member twice.", levels.back().runtimeClass->name()));
        }
        if (range.offset == end) {
            joined.back().size += range.size;
        } else {
            joined.push_back(range);
        }
    }
    plainBytes = std::move(joined);
}

AObject* ClassLayout::asAObject(void* object) const {
    return aObjectOffset ? reinterpret_cast<AObject*>(static_cast<char*>(object) + *aObjectOffset) : nullptr;
}

void ClassLayout::rebind(void* object, Rebind cause) const {
    if (aObjectOffset) {
        asAObject(object)->rebind(cause);
    }
}

const ClassLayout::Level* ClassLayout::levelOf(const ARuntimeClass& base) const {
    const auto found = std::ranges::find(levels, &base, &Level::runtimeClass);
    return found == levels.end() ? nullptr : &*found;
}

NewObject::NewObject(const ARuntimeClass& runtimeClass)
    : m_class(&runtimeClass), m_object(nullptr, runtimeClass.declaration().destroy) {
    const auto create = runtimeClass.declaration().create;
    if (!create) {
        throw InternalException(formatString("The class %s has no default constructor.", runtimeClass.name()));
    }
    m_object.reset(create());
}

}  // namespace brelm
