#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/OpenTable.h"
#include "foundation/ScopeGuard.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/Checksum.h"
#include "foundation/persistence/ClassLayout.h"

namespace brelm {
namespace {

static_assert(std::endian::native == std::endian::little, "Words are written as they lie in memory.");

/// Where the sinks of a writer that spills send their full blocks, and how much more of them they may keep first.
struct Spilling {
    ArchiveSpill& spill;
    std::size_t keptBytesLeft;
};

/// Bytes in blocks: one that doubles as it fills, by copying, up to `kBlockBytes`, and then a new block for each
/// further `kBlockBytes`, so that a large archive is neither copied as it grows nor joined into one piece to be
/// written. A sink that is checked works out the checksum of each block as the block fills, while its bytes are still
/// at hand. A sink that spills keeps its full blocks while its writer may keep more, and then hands each to the spill
/// and fills the same block again.
class ByteSink {
public:
    static constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

    ByteSink() = default;
    struct Checked {};
    explicit ByteSink(Checked) : m_checks(true) {}
    /// Checked, as the spilled bytes are not at hand to be checked later.
    ByteSink(Spilling& spilling, ArchiveSpill::Section section)
        : m_checks(true), m_section(section), m_spilling(&spilling) {}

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
        append(text);
    }

    /// What another sink holds, as a text.
    void text(const ByteSink& other) {
        number(other.size());
        other.forEachPiece([&](std::string_view piece) { append(piece); });
    }

    std::size_t size() const { return m_spilledBytes + m_filledBytes + m_size; }

    /// In one piece: bytes that lie in several blocks are gathered into one first.
    std::string_view bytes() {
        if (!m_filled.empty()) {
            gather();
        }
        return {m_buffer.get(), m_size};
    }

    /// Calls `visit` with each held block's bytes in turn.
    template <class Visit>
    void forEachPiece(Visit visit) const {
        forEachPiece(visit, [] {});
    }

    /// The same, with `spilled` called where the bytes that went to the spill lie: after the blocks kept, before the
    /// last block.
    template <class Visit, class Spilled>
    void forEachPiece(Visit visit, Spilled spilled) const {
        for (const Filled& block : m_filled) {
            visit(std::string_view(block.bytes.get(), block.size));
        }
        if (m_spilledBytes > 0) {
            spilled();
        }
        if (m_size > 0) {
            visit(std::string_view(m_buffer.get(), m_size));
        }
    }

    void clear() {
        m_filled.clear();
        m_spilledBytes = 0;
        m_filledBytes = 0;
        m_size = 0;
        m_checksum = 0;
        m_checkedBytes = 0;
    }

    /// The checksum register of all the bytes, from zero.
    std::uint32_t checksum() const {
        std::uint32_t crc = m_checksum;
        // The spilled bytes, which come after the blocks kept, were all checked before they went.
        std::size_t checked = m_checkedBytes - m_spilledBytes;
        forEachPiece([&](std::string_view piece) {
            const std::size_t skipped = std::min(checked, piece.size());
            checked -= skipped;
            crc = continueCrc32(crc, piece.substr(skipped));
        });
        return crc;
    }

private:
    struct Filled {
        Owner<char[]> bytes;
        std::size_t size;
    };

    /// A full block at a time, so that long bytes spill as they come rather than taking a block of their size.
    void append(std::string_view bytes) {
        if (m_capacity < kBlockBytes && m_size + bytes.size() > kBlockBytes) {
            grow(kBlockBytes);
        }
        while (m_capacity >= kBlockBytes && bytes.size() > m_capacity - m_size) {
            const std::size_t part = m_capacity - m_size;
            if (part > 0) {
                std::memcpy(m_buffer.get() + m_size, bytes.data(), part);
                m_size += part;
                bytes.remove_prefix(part);
            }
            makeRoom(std::min(bytes.size(), kBlockBytes));
        }
        if (!bytes.empty()) {
            std::memcpy(claim(bytes.size()), bytes.data(), bytes.size());
        }
    }

    char* claim(std::size_t count) {
        if (m_size + count > m_capacity) {
            makeRoom(count);
        }
        m_size += count;
        return m_buffer.get() + m_size - count;
    }

    [[gnu::noinline]] void makeRoom(std::size_t count) {
        if (m_capacity < kBlockBytes) {
            grow(std::max(std::min(2 * (m_size + count) + 256, kBlockBytes), m_size + count));
            return;
        }
        if (m_checks) {
            m_checksum = checksum();
            m_checkedBytes = size();
        }
        // Once a block has gone, the rest go too, so that the blocks kept come first.
        if (m_spilling && (m_spilledBytes > 0 || m_spilling->keptBytesLeft < m_size)) {
            m_spilling->spill.spill(m_section, std::string_view(m_buffer.get(), m_size));
            m_spilledBytes += m_size;
            m_size = 0;
            if (count > m_capacity) {
                grow(count);
            }
            return;
        }
        if (m_spilling) {
            m_spilling->keptBytesLeft -= m_size;
        }
        m_filledBytes += m_size;
        m_filled.push_back({std::move(m_buffer), m_size});
        m_buffer = std::make_unique_for_overwrite<char[]>(std::max(count, kBlockBytes));
        m_capacity = std::max(count, kBlockBytes);
        m_size = 0;
    }

    void grow(std::size_t capacity) {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0) {
            std::memcpy(larger.get(), m_buffer.get(), m_size);
        }
        m_buffer = std::move(larger);
        m_capacity = capacity;
    }

    [[gnu::noinline]] void gather() {
        const std::size_t total = size();
        auto whole = std::make_unique_for_overwrite<char[]>(total);
        std::size_t at = 0;
        forEachPiece([&](std::string_view piece) {
            std::memcpy(whole.get() + at, piece.data(), piece.size());
            at += piece.size();
        });
        m_filled.clear();
        m_filledBytes = 0;
        m_buffer = std::move(whole);
        m_capacity = total;
        m_size = total;
    }

    Arr<Filled> m_filled;
    std::size_t m_spilledBytes = 0;
    std::size_t m_filledBytes = 0;
    Owner<char[]> m_buffer;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_checks = false;
    ArchiveSpill::Section m_section = ArchiveSpill::Section::values;
    Spilling* m_spilling = nullptr;
    /// The register of the first `m_checkedBytes`.
    std::uint32_t m_checksum = 0;
    std::size_t m_checkedBytes = 0;
};

/// The most bytes that `ByteSink::number` writes for a number.
constexpr std::size_t kMostNumberBytes = 10;

/// The numbers of schemas and of shared objects with which an archive begins, as `ByteSink::number` writes them.
struct ArchiveCounts {
    ArchiveCounts(std::uint64_t schemas, std::uint64_t shared) {
        put(schemas);
        put(shared);
    }

    std::string_view view() const { return {bytes.data(), size}; }

    void put(std::uint64_t value) {
        for (; value >= 0x80; value >>= 7) {
            bytes[size++] = static_cast<char>(value | 0x80);
        }
        bytes[size++] = static_cast<char>(value);
    }

    std::array<char, 2 * kMostNumberBytes> bytes{};
    std::size_t size = 0;
};

// A digest need not resist an adversary: it only tells whether something changed. Eight bytes at a time, and the
// length, so that bytes that differ only by trailing zeros differ.
std::uint64_t digestOf(std::string_view bytes) {
    std::uint64_t hash = 14'695'981'039'346'656'037ULL ^ bytes.size();
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * 1'099'511'628'211ULL;
        hash ^= hash >> 29;
    };
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        mix(word);
    }
    if (at < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, bytes.size() - at);
        mix(word);
    }
    return hash;
}

void writeSchema(ByteSink& sink, const Schema& schema) {
    sink.number(schema.size());
    for (const StoredClass& stored : schema) {
        sink.text(stored.name);
        sink.signedNumber(stored.version);
        sink.number(stored.fieldNames.size());
        for (const AString& name : stored.fieldNames) {
            sink.text(name);
        }
    }
}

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
            writeSchema(schemas, schema);
        }
        return known->second;
    }

    static std::uint64_t digestOfSchema(const Schema& schema) {
        ByteSink sink;
        writeSchema(sink, schema);
        return digestOf(sink.bytes());
    }

    /// What stands for the schema in the values: its number, or when digesting its digest.
    void writeSchemaOf(const ARuntimeClass& runtimeClass) {
        if (!digesting) {
            values.number(numberOf(runtimeClass));
            return;
        }
        if (runtimeClass.index() >= schemaOfClass.size()) {
            schemaOfClass.resize(runtimeClass.index() + 1);
        }
        std::optional<std::size_t>& digest = schemaOfClass[runtimeClass.index()];
        if (!digest) {
            digest = digestOfSchema(schemaOf(runtimeClass.layout()));
        }
        values.word(*digest);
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

    /// A shared object met before, by its address and class, and its number, or when digesting its digest.
    struct SharedSlot {
        const void* address;
        const void* runtimeClass;
        std::uint64_t number;

        bool operator==(const SharedSlot&) const = default;
    };

    static std::uint64_t hashOf(const void* address) { return hashOfNumber(reinterpret_cast<std::uintptr_t>(address)); }
    static std::uint64_t hashOfSlot(const SharedSlot& slot) { return hashOf(slot.address); }

    const SharedSlot* findShared(ErasedObject identity) const {
        return sharedNumbers.find(hashOf(identity.address), [&](const SharedSlot& slot) {
            return slot.address == identity.address && slot.runtimeClass == identity.runtimeClass;
        });
    }

    /// It must not be there yet.
    const SharedSlot& addShared(ErasedObject identity, std::uint64_t number) {
        sharedNumbers.makeRoomFor(1, kFirstSharedSlots, hashOfSlot);
        const std::size_t at = sharedNumbers.probe(hashOf(identity.address), [](const SharedSlot&) { return false; });
        sharedNumbers.fill(at, {identity.address, identity.runtimeClass, number});
        return sharedNumbers[at];
    }

    static constexpr std::size_t kFirstSharedSlots = 64;

    ArchiveCounts counts() const { return {schemaNumbers.size(), sharedNumbers.size()}; }

    ByteSink schemas{ByteSink::Checked{}};
    ByteSink shared{ByteSink::Checked{}};
    ByteSink values{ByteSink::Checked{}};
    std::optional<Spilling> spilling;
    /// The counts as the pieces last handed them out, which stay where they are for as long as those pieces are valid.
    std::optional<ArchiveCounts> countsHandedOut;
    Map<Schema, std::size_t> schemaNumbers;
    Arr<std::optional<std::size_t>> schemaOfClass;
    /// In one array rather than a node for each, as a large model shares hundreds of thousands of objects, each
    /// looked up wherever it is held.
    OpenTable<SharedSlot, SharedSlot{nullptr, nullptr, 0}> sharedNumbers;
    int depth = 0;
    /// Then `schemaOfClass` holds digests of schemas, and `sharedNumbers` those of shared objects.
    bool digesting = false;
};

ArchiveWriter::ArchiveWriter() : m_state(std::make_unique<State>()) {}

ArchiveWriter::ArchiveWriter(ArchiveSpill& spill, std::size_t keptBytes) : ArchiveWriter() {
    Spilling& spilling = m_state->spilling.emplace(Spilling{spill, keptBytes});
    m_state->shared = ByteSink(spilling, ArchiveSpill::Section::shared);
    m_state->values = ByteSink(spilling, ArchiveSpill::Section::values);
}

ArchiveWriter::ArchiveWriter(Digesting) : ArchiveWriter() {
    m_state->digesting = true;
    m_state->values = ByteSink();
}

std::uint64_t ArchiveWriter::takeDigest() {
    const std::uint64_t digest = digestOf(m_state->values.bytes());
    m_state->values.clear();
    return digest;
}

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
    if (m_state->digesting) {
        m_state->values.word(State::digestOfSchema(schema));
    } else {
        m_state->values.number(m_state->numberOf(schema));
    }
}

void ArchiveWriter::writeObject(ErasedObject object) {
    const ScopedValue deeper(m_state->depth, m_state->depth + 1);
    if (m_state->depth > kMaxArchiveDepth) {
        throw InternalException("Objects lie too deep within one another to be read back.");
    }
    m_state->values.tag(ValueTag::Object);
    m_state->writeSchemaOf(*object.runtimeClass);
    for (const ClassLayout::Level& level : object.runtimeClass->layout().levels) {
        for (const ClassLayout::Slot& slot : level.saved) {
            slot.type.write(*this, slot.in(object.address));
        }
    }
}

void ArchiveWriter::writeOnlyInstance(ErasedObject object) {
    if (object.runtimeClass->declaration().onlyInstance != object.address) {
        throw InternalException(
            formatString("A %s is held as the one object of its class, which it is not.", object.runtimeClass->name()));
    }
    writeObject(object);
}

void ArchiveWriter::writeShared(ErasedObject identity, FunctionRef<void()> writeBody) {
    State& state = *m_state;
    const State::SharedSlot* known = state.findShared(identity);
    if (!known) {
        // It is numbered after the shared objects inside it, which is what lets a reader rule out cycles.
        const ScopedValue body(state.values, ByteSink());
        writeBody();
        const std::size_t number = state.digesting ? digestOf(state.values.bytes()) : state.sharedNumbers.size();
        if (!state.digesting) {
            state.shared.text(state.values);
        }
        known = &state.addShared(identity, number);
    }
    state.values.tag(ValueTag::Shared);
    if (state.digesting) {
        state.values.word(known->number);
    } else {
        state.values.number(known->number);
    }
}

void ArchiveWriter::forEachPiece(FunctionRef<void(std::string_view)> held,
                                 FunctionRef<void(ArchiveSpill::Section)> spilled) const {
    State& state = *m_state;
    held(state.countsHandedOut.emplace(state.counts()).view());
    state.schemas.forEachPiece(held);
    state.shared.forEachPiece(held, [&] { spilled(ArchiveSpill::Section::shared); });
    state.values.forEachPiece(held, [&] { spilled(ArchiveSpill::Section::values); });
}

std::uint64_t ArchiveWriter::size() const {
    const State& state = *m_state;
    return state.counts().size + state.schemas.size() + state.shared.size() + state.values.size();
}

std::uint32_t ArchiveWriter::continueChecksum(std::uint32_t crc) const {
    const State& state = *m_state;
    crc = continueCrc32(crc, state.counts().view());
    for (const ByteSink* section : {&state.schemas, &state.shared, &state.values}) {
        crc = shiftCrc32(crc, section->size()) ^ section->checksum();
    }
    return crc;
}

void ArchiveWriter::finish(AString& bytes) const {
    const std::size_t size = bytes.size() + this->size();
    bytes.reserve(size);
    forEachPiece([&](std::string_view piece) { bytes += piece; },
                 [](ArchiveSpill::Section) {
                     throw InternalException("An archive that went to its spill as it was written cannot be joined.");
                 });
}

ObjectDigester::ObjectDigester() : m_writer(ArchiveWriter::Digesting{}) {}

ObjectDigester::~ObjectDigester() = default;

std::uint64_t ObjectDigester::digest(ErasedObject object) {
    m_writer.writeObject(object);
    return m_writer.takeDigest();
}

AString saveObject(const AObject& object) {
    ArchiveWriter out;
    out.writeObject(ErasedObject::of(object));
    AString bytes;
    out.finish(bytes);
    return bytes;
}

}  // namespace brelm
