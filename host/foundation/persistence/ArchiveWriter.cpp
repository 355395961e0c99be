#include <bit>
#include <cstring>
#include <unordered_map>

#include "foundation/Exceptions.h"
#include "foundation/ScopeGuard.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/ClassLayout.h"

namespace brelm {
namespace {

static_assert(std::endian::native == std::endian::little, "Words are written as they lie in memory.");

class ByteSink {
public:
    void tag(ValueTag tag) { *claim(1) = static_cast<char>(tag); }
    void word(std::uint64_t value) { std::memcpy(claim(sizeof value), &value, sizeof value); }

    /// Seven bits to a byte, lowest first; the top bit says that more follow.
    void number(std::uint64_t value) {
        for (; value >= 0x80; value >>= 7) {
            *claim(1) = static_cast<char>(value | 0x80);
        }
        *claim(1) = static_cast<char>(value);
    }

    /// The sign goes into the lowest bit, so that small negative numbers are short too.
    void signedNumber(std::int64_t value) { number(static_cast<std::uint64_t>(value) << 1 ^ (value >> 63)); }

    void text(std::string_view text) {
        number(text.size());
        if (!text.empty()) {
            std::memcpy(claim(text.size()), text.data(), text.size());
        }
    }

    std::string_view bytes() const { return {m_buffer.get(), m_size}; }

private:
    char* claim(std::size_t count) {
        if (m_size + count > m_capacity) {
            grow(2 * (m_size + count) + 256);
        }
        m_size += count;
        return m_buffer.get() + m_size - count;
    }

    [[gnu::noinline]] void grow(std::size_t capacity) {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        bytes().copy(larger.get(), m_size);
        m_buffer = std::move(larger);
        m_capacity = capacity;
    }

    Owner<char[]> m_buffer;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

Schema schemaOf(const ClassLayout& layout) {
    Schema schema;
    for (const ClassLayout::Level& level : layout.levels) {
        schema.push_back({level.runtimeClass->persistentName(), level.runtimeClass->version(), {}});
        for (const ClassLayout::Slot& slot : level.saved) {
            schema.back().fieldNames.emplace_back(slot.name);
        }
    }
    return schema;
}

}  // namespace

struct ArchiveWriter::State {
    std::size_t numberOf(const Schema& schema) {
        const auto [known, isNew] = schemaNumbers.emplace(schema, schemaNumbers.size());
        if (isNew) {
            schemas.number(schema.size());
            for (const StoredClass& stored : schema) {
                schemas.text(stored.name);
                schemas.signedNumber(stored.version);
                schemas.number(stored.fieldNames.size());
                for (const AString& name : stored.fieldNames) {
                    schemas.text(name);
                }
            }
        }
        return known->second;
    }

    std::size_t numberOf(const ARuntimeClass& runtimeClass) {
        if (runtimeClass.index() >= schemaOfClass.size()) {
            schemaOfClass.resize(runtimeClass.index() + 1);
        }
        std::optional<std::size_t>& number = schemaOfClass[runtimeClass.index()];
        if (!number) {
            number = numberOf(schemaOf(runtimeClass.layout()));
        }
        return *number;
    }

    struct IdentityHash {
        std::size_t operator()(const std::pair<const void*, const void*>& identity) const {
            return std::hash<const void*>{}(identity.first);
        }
    };

    ByteSink schemas;
    ByteSink shared;
    ByteSink values;
    Map<Schema, std::size_t> schemaNumbers;
    Arr<std::optional<std::size_t>> schemaOfClass;
    std::unordered_map<std::pair<const void*, const void*>, std::size_t, IdentityHash> sharedNumbers;
    int depth = 0;
};

ArchiveWriter::ArchiveWriter() : m_state(std::make_unique<State>()) {}

ArchiveWriter::~ArchiveWriter() = default;

void ArchiveWriter::writeNull() {
    m_state->values.tag(ValueTag::Null);
}

void ArchiveWriter::writeBool(bool value) {
    m_state->values.tag(value ? ValueTag::True : ValueTag::False);
}

void ArchiveWriter::writeInteger(std::int64_t value) {
    m_state->values.tag(ValueTag::Integer);
    m_state->values.signedNumber(value);
}

void ArchiveWriter::writeReal(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    m_state->values.tag(bits == 0 ? ValueTag::Zero : ValueTag::Real);
    if (bits != 0) {
        m_state->values.word(bits);
    }
}

void ArchiveWriter::writeText(std::string_view text) {
    m_state->values.tag(ValueTag::Text);
    m_state->values.text(text);
}

void ArchiveWriter::writeId(ElementId id) {
    m_state->values.tag(ValueTag::Id);
    m_state->values.signedNumber(id.value());
}

void ArchiveWriter::writeGuid(const GUIDvalue& guid) {
    m_state->values.tag(ValueTag::Guid);
    m_state->values.word(guid.high());
    m_state->values.word(guid.low());
}

void ArchiveWriter::beginList(std::size_t count) {
    m_state->values.tag(ValueTag::List);
    m_state->values.number(count);
}

void ArchiveWriter::beginObject(const Schema& schema) {
    m_state->values.tag(ValueTag::Object);
    m_state->values.number(m_state->numberOf(schema));
}

void ArchiveWriter::writeObject(ErasedObject object) {
    const ScopedValue deeper(m_state->depth, m_state->depth + 1);
    if (m_state->depth > kMaxArchiveDepth) {
        throw InternalException("Objects lie too deep within one another to be read back.");
    }
    m_state->values.tag(ValueTag::Object);
    m_state->values.number(m_state->numberOf(*object.runtimeClass));
    for (const ClassLayout::Level& level : object.runtimeClass->layout().levels) {
        for (const ClassLayout::Slot& slot : level.saved) {
            slot.type.write(*this, slot.in(object.address));
        }
    }
}

void ArchiveWriter::writeShared(ErasedObject identity, FunctionRef<void()> writeBody) {
    State& state = *m_state;
    const std::pair<const void*, const void*> key{identity.address, identity.runtimeClass};
    auto known = state.sharedNumbers.find(key);
    if (known == state.sharedNumbers.end()) {
        // It is numbered after the shared objects inside it, which is what lets a reader rule out cycles.
        const ScopedValue body(state.values, ByteSink());
        writeBody();
        state.shared.text(state.values.bytes());
        known = state.sharedNumbers.emplace(key, state.sharedNumbers.size()).first;
    }
    state.values.tag(ValueTag::Shared);
    state.values.number(known->second);
}

void ArchiveWriter::finish(AString& bytes) const {
    ByteSink counts;
    counts.number(m_state->schemaNumbers.size());
    counts.number(m_state->sharedNumbers.size());
    const std::string_view sections[] = {counts.bytes(), m_state->schemas.bytes(), m_state->shared.bytes(),
                                         m_state->values.bytes()};
    for (const std::string_view section : sections) {
        bytes += section;
    }
}

AString saveObject(const AObject& object) {
    ArchiveWriter out;
    out.writeObject(ErasedObject::of(object));
    AString bytes;
    out.finish(bytes);
    return bytes;
}

}  // namespace brelm
