#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SharedSet.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/ByteStream.h"
#include "foundation/persistence/ClassLayout.h"

namespace brelm {
namespace {

void checkStored(bool holds, const char* reason) {
    if (!holds) [[unlikely]] {
        ArchiveReader::raiseCorruptDataException(reason);
    }
}

class Window;

/// The bytes that are left to read, in memory or in a window onto a stream. The encodings are those of the writer's
/// `ByteSink`.
class ByteSource {
public:
    explicit ByteSource(std::string_view bytes)
        : m_start(bytes.data()), m_next(m_start), m_end(m_start + bytes.size()) {}
    explicit ByteSource(Window& window, std::uint64_t size) : m_beyond(size), m_window(&window) {}

    std::size_t left() const { return static_cast<std::size_t>(m_end - m_next) + m_beyond; }

    ValueTag peekTag() {
        if (m_next == m_end) {
            fetch(1);
        }
        return static_cast<ValueTag>(*m_next);
    }
    ValueTag tag() { return static_cast<ValueTag>(*take(1)); }
    void expect(ValueTag expected) { checkStored(tag() == expected, "a value is of the wrong type"); }

    std::uint64_t word() {
        std::uint64_t value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }

    std::uint64_t number() {
        if (m_end - m_next < kLongestNumber) [[unlikely]] {
            return numberNearTheEnd();
        }
        return numberAtHand();
    }

    std::int64_t signedNumber() { return signedOf(number()); }

    /// A number of things that each take at least a byte.
    std::size_t count() { return checkedCount(number()); }

    /// Valid until the next read from a window.
    std::string_view text() {
        const std::size_t size = count();
        return {take(size), size};
    }

    /// Whether a tag and the longest number that may follow it lie at hand, to be read by `AtHand`.
    bool holdsAValueHead() const { return m_end - m_next > kLongestNumber; }

    /// The same reads, of bytes that lie at hand, which need not look for more.
    class AtHand {
    public:
        explicit AtHand(ByteSource& source) : m_source(source) {}

        ValueTag peekTag() const { return static_cast<ValueTag>(*m_source.m_next); }
        ValueTag tag() { return static_cast<ValueTag>(*m_source.m_next++); }
        void expect(ValueTag expected) { checkStored(tag() == expected, "a value is of the wrong type"); }
        std::uint64_t word() {
            std::uint64_t value;
            std::memcpy(&value, m_source.m_next, sizeof value);
            m_source.m_next += sizeof value;
            return value;
        }
        std::uint64_t number() { return m_source.numberAtHand(); }
        std::int64_t signedNumber() { return signedOf(number()); }
        std::size_t count() { return m_source.checkedCount(number()); }

    private:
        ByteSource& m_source;
    };

    /// Where the next byte lies among all of the source's bytes, to come back to with `moveTo`.
    std::uint64_t position() const { return m_startPosition + static_cast<std::uint64_t>(m_next - m_start); }
    /// Back to a position that was read since it was pinned, or forward to one read before.
    void moveTo(std::uint64_t position) { m_next = m_start + (position - m_startPosition); }
    Window* window() const { return m_window; }

private:
    friend class Window;

    static std::int64_t signedOf(std::uint64_t bits) { return static_cast<std::int64_t>(bits >> 1 ^ (0 - (bits & 1))); }

    std::size_t checkedCount(std::uint64_t value) const {
        checkStored(value <= left(), "a count is too large");
        return value;
    }

    /// The number lies in what is at hand, whatever its length.
    std::uint64_t numberAtHand() {
        const char* at = m_next;
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at++);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (byte < 0x80) {
                m_next = at;
                return value;
            }
        }
        ArchiveReader::raiseCorruptDataException("a number is too long");
    }

    const char* take(std::size_t size) {
        if (size > static_cast<std::size_t>(m_end - m_next)) [[unlikely]] {
            fetch(size);
        }
        m_next += size;
        return m_next - size;
    }

    [[gnu::noinline]] void fetch(std::size_t size);

    /// Byte by byte, where the bytes at hand may end first.
    [[gnu::noinline]] std::uint64_t numberNearTheEnd() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = static_cast<unsigned char>(*take(1));
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (byte < 0x80) {
                return value;
            }
        }
        ArchiveReader::raiseCorruptDataException("a number is too long");
    }

    /// Of seven bits in each byte.
    static constexpr std::ptrdiff_t kLongestNumber = 10;

    const char* m_start = nullptr;
    const char* m_next = nullptr;
    const char* m_end = nullptr;
    /// The position of `m_start`.
    std::uint64_t m_startPosition = 0;
    /// The bytes of the stream that follow `m_end`.
    std::uint64_t m_beyond = 0;
    Window* m_window = nullptr;
};

/// A block that a stream's bytes are read into, a piece at a time, and that the next piece takes again. A source's next
/// bytes lie there, and any that were pinned before them.
class Window {
public:
    explicit Window(ByteStream& stream)
        : m_stream(stream), m_block(std::make_unique_for_overwrite<char[]>(kBlockSize)), m_size(kBlockSize) {}

    /// Reads on until `size` bytes follow the source's next one, which the stream holds.
    void fill(ByteSource& source, std::size_t size) {
        const std::uint64_t next = source.position();
        const std::uint64_t keptFrom = m_pins > 0 ? std::min(m_pinnedFrom, next) : next;
        const std::size_t ahead = static_cast<std::size_t>(next - keptFrom);
        const std::size_t kept = static_cast<std::size_t>(source.m_end - source.m_start) -
                                 static_cast<std::size_t>(keptFrom - source.m_startPosition);
        if (m_isBlockHeld || ahead + size > m_size) {
            // Only a block that is held, a value larger than the block, or one that is read again comes here.
            const std::size_t larger = std::max(ahead + size, m_isBlockHeld ? kBlockSize : 2 * m_size);
            auto block = std::make_unique_for_overwrite<char[]>(larger);
            if (kept > 0) {
                std::memcpy(block.get(), source.m_end - kept, kept);
            }
            if (m_isBlockHeld) {
                m_held->push_back(std::move(m_block));
            }
            m_block = std::move(block);
            m_size = larger;
            m_isBlockHeld = m_isHolding;
        } else if (kept > 0) {
            std::memmove(m_block.get(), source.m_end - kept, kept);
        }
        std::size_t filled = kept;
        while (filled < ahead + size) {
            const std::size_t count = m_stream.read(m_block.get() + filled, m_size - filled);
            checkStored(count > 0, "it ends too early");
            filled += count;
        }
        source.m_start = m_block.get();
        source.m_startPosition = keptFrom;
        source.m_next = source.m_start + ahead;
        source.m_end = source.m_start + filled;
        source.m_beyond = m_stream.left();
    }

    /// While `held` is given, the block is not filled again but kept there, a new one taking its place, so that the
    /// bytes read from it stay where they lie; so is the last block so read.
    void holdBlocks(Arr<Owner<char[]>>* held) {
        m_isHolding = held != nullptr;
        if (held) {
            m_held = held;
            m_isBlockHeld = true;
        }
    }

    /// Keeps the bytes from `position` on in the block until as many calls of `unpin`.
    void pin(std::uint64_t position) { m_pinnedFrom = m_pins++ > 0 ? std::min(m_pinnedFrom, position) : position; }
    void unpin() { --m_pins; }

private:
    /// Small enough to stay near the processor as it is read.
    static constexpr std::size_t kBlockSize = std::size_t{256} << 10;

    ByteStream& m_stream;
    Owner<char[]> m_block;
    std::size_t m_size;
    std::size_t m_pins = 0;
    std::uint64_t m_pinnedFrom = 0;
    Arr<Owner<char[]>>* m_held = nullptr;
    bool m_isHolding = false;
    bool m_isBlockHeld = false;
};

void ByteSource::fetch(std::size_t size) {
    checkStored(size <= left(), "it ends too early");
    m_window->fill(*this, size);
}

/// Keeps the bytes of a source from its next one on, while it lives, where they lie in a window.
class PinnedBytes {
public:
    explicit PinnedBytes(const ByteSource& source) : m_window(source.window()) {
        if (m_window) {
            m_window->pin(source.position());
        }
    }
    PinnedBytes(const PinnedBytes&) = delete;
    PinnedBytes& operator=(const PinnedBytes&) = delete;
    ~PinnedBytes() {
        if (m_window) {
            m_window->unpin();
        }
    }

private:
    Window* m_window;
};

/// How the objects of one stored schema are read into the class as it is today.
struct ReadingPlan {
    struct Handler {
        const ClassEntry* entry = nullptr;
        std::ptrdiff_t objectOffset = 0;
        int storedVersion = 0;
    };

    /// One for each stored field, which goes either to a member or to the handler of a detached field.
    struct Step {
        const ClassLayout::Slot* slot = nullptr;
        Handler detached;
    };

    explicit ReadingPlan(const Schema& schema);

    const ARuntimeClass* runtimeClass;
    Arr<Step> steps;
    Arr<Handler> upgrades;

private:
    void addStep(const ClassLayout::Level& level, const StoredClass& stored, const AString& fieldName);
    void addUpgrades(const ClassLayout::Level& level, const StoredClass& stored);
};

const ARuntimeClass& classOf(const StoredClass& stored) {
    const ARuntimeClass* runtimeClass = ARuntimeClass::find(stored.name);
    if (!runtimeClass) {
        throw NewerDataException(
            formatString("The file holds a %s, which neither this version nor its modules know.", stored.name));
    }
    if (stored.version > runtimeClass->version()) {
        throw NewerDataException(formatString("The file is from a later version: it holds a %s of version %d, not %d.",
                                              stored.name, stored.version, runtimeClass->version()));
    }
    return *runtimeClass;
}

ReadingPlan::ReadingPlan(const Schema& schema) : runtimeClass(&classOf(schema.back())) {
    const ClassLayout::Level* previous = nullptr;
    for (const StoredClass& stored : schema) {
        const ClassLayout::Level* level = runtimeClass->layout().levelOf(classOf(stored));
        checkStored(level && (!previous || previous < level), "a class has the wrong bases");
        for (const AString& fieldName : stored.fieldNames) {
            addStep(*level, stored, fieldName);
        }
        addUpgrades(*level, stored);
        previous = level;
    }
}

void ReadingPlan::addStep(const ClassLayout::Level& level, const StoredClass& stored, const AString& fieldName) {
    for (const ClassLayout::Slot& slot : level.saved) {
        if (fieldName == slot.name) {
            steps.push_back({&slot, {}});
            return;
        }
    }
    for (const ClassEntry& entry : level.runtimeClass->declaration().entries) {
        if (entry.kind == ClassEntry::Kind::DetachedField && fieldName == entry.name) {
            steps.push_back({nullptr, {&entry, level.offset, stored.version}});
            return;
        }
    }
    ArchiveReader::raiseCorruptDataException(formatString("a %s has no field %s", stored.name, fieldName));
}

void ReadingPlan::addUpgrades(const ClassLayout::Level& level, const StoredClass& stored) {
    const std::size_t first = upgrades.size();
    for (const ClassEntry& entry : level.runtimeClass->declaration().entries) {
        if (entry.kind == ClassEntry::Kind::Upgrade && stored.version < entry.version) {
            upgrades.push_back({&entry, level.offset, stored.version});
        }
    }
    std::stable_sort(upgrades.begin() + first, upgrades.end(),
                     [](const Handler& a, const Handler& b) { return a.entry->version < b.entry->version; });
}

Schema readSchema(ByteSource& source) {
    Schema schema(source.count());
    checkStored(!schema.empty(), "an object has no class");
    for (StoredClass& stored : schema) {
        stored.name = source.text();
        const std::int64_t version = source.signedNumber();
        checkStored(version >= 0 && version <= INT_MAX, "a class version is out of range");
        stored.version = static_cast<int>(version);
        stored.fieldNames.resize(source.count());
        for (AString& name : stored.fieldNames) {
            name = source.text();
        }
    }
    return schema;
}

}  // namespace

struct ArchiveReader::State {
    struct KnownSchema {
        Schema schema;
        std::size_t fieldCount = 0;
        /// Made when the first object is read: a class that occurs only in dropped fields need not exist any more.
        Owner<ReadingPlan> plan;
    };

    struct SharedEntry {
        std::string_view bytes;
        SharedObject made;
    };

    KnownSchema& nextSchema() {
        const std::uint64_t number = source.number();
        checkStored(number < schemas.size(), "an object's class is not listed");
        return schemas[number];
    }

    const ReadingPlan& nextPlan() {
        source.expect(ValueTag::Object);
        KnownSchema& known = nextSchema();
        if (!known.plan) {
            known.plan = std::make_unique<ReadingPlan>(known.schema);
        }
        return *known.plan;
    }

    void run(ArchiveReader& in, const ReadingPlan::Handler& handler, void* object) {
        ClassUpgradeContext told = context;
        told.storedVersion = handler.storedVersion;
        handler.entry->run(*handler.entry, static_cast<char*>(object) + handler.objectOffset, in, told);
    }

    void readFields(ArchiveReader& in, const ReadingPlan& plan, void* object) {
        for (auto step = plan.steps.begin(); step != plan.steps.end(); ++step) {
            if (!step->slot) [[unlikely]] {
                readFieldsFromDetached(in, std::span(step, plan.steps.end()), object);
                return;
            }
            step->slot->type.read(in, step->slot->in(object));
        }
    }

    /// The same from the first detached field on. Handlers wait for the other fields, which would otherwise overwrite
    /// what they set, and then read their values again.
    [[gnu::noinline]] void readFieldsFromDetached(ArchiveReader& in, std::span<const ReadingPlan::Step> steps,
                                                  void* object) {
        Arr<std::pair<const ReadingPlan::Handler*, std::uint64_t>> waiting;
        std::optional<PinnedBytes> pinned;
        for (const ReadingPlan::Step& step : steps) {
            if (step.slot) {
                step.slot->type.read(in, step.slot->in(object));
                continue;
            }
            if (step.detached.entry->run) {
                if (!pinned) {
                    pinned.emplace(source);
                }
                waiting.emplace_back(&step.detached, source.position());
            }
            in.skipValue();
        }
        if (waiting.empty()) {
            return;
        }
        const std::uint64_t end = source.position();
        for (const auto& [handler, place] : waiting) {
            source.moveTo(place);
            run(in, *handler, object);
        }
        source.moveTo(end);
    }

    void fill(ArchiveReader& in, const ReadingPlan& plan, void* object) {
        const ClassLayout& layout = plan.runtimeClass->layout();
        const ScopedValue deeper(depth, depth + 1);
        checkStored(depth <= kMaxArchiveDepth, "objects lie too deep within one another");
        if (depth == 1) {
            context.topLevelObject = layout.asAObject(object);
        }
        for (const ClassLayout::Slot& slot : layout.documentPointers) {
            *static_cast<ADocument**>(slot.in(object)) = context.document;
        }
        readFields(in, plan, object);
        for (const ReadingPlan::Handler& upgrade : plan.upgrades) {
            run(in, upgrade, object);
        }
        layout.rebind(object, Rebind::Loaded);
    }

    /// The stream's window, when the bytes are not all in memory.
    Owner<Window> window;
    ByteSource source;
    Arr<KnownSchema> schemas;
    Arr<SharedEntry> shared;
    /// A shared object refers only to those before it.
    std::size_t sharedInReach = 0;
    ClassUpgradeContext context;
    int depth = 0;
    /// The sets of ids read so far, under a hash of their ids.
    std::unordered_multimap<std::uint64_t, SharedIdSet> idSets;
    /// The blocks of a window that the shared objects were read into.
    Arr<Owner<char[]>> heldBlocks;

    void readSections();
};

void ArchiveReader::State::readSections() {
    const std::size_t schemaCount = source.count();
    sharedInReach = source.count();
    while (schemas.size() < schemaCount) {
        KnownSchema& known = schemas.emplace_back(KnownSchema{readSchema(source)});
        for (const StoredClass& stored : known.schema) {
            known.fieldCount += stored.fieldNames.size();
        }
    }
    // A shared object is read when the first value that holds it is, so its bytes stay where they were read.
    if (window) {
        window->holdBlocks(&heldBlocks);
    }
    while (shared.size() < sharedInReach) {
        shared.push_back({source.text()});
    }
    if (window) {
        window->holdBlocks(nullptr);
    }
}

ArchiveReader::ArchiveReader(std::string_view bytes) : m_state(new State{nullptr, ByteSource(bytes)}) {
    m_state->readSections();
}

ArchiveReader::ArchiveReader(ByteStream& bytes) : m_state(new State{std::make_unique<Window>(bytes), ByteSource({})}) {
    m_state->source = ByteSource(*m_state->window, bytes.left());
    m_state->readSections();
}

ArchiveReader::~ArchiveReader() = default;

void ArchiveReader::shareIdSet(SharedIdSet& set, const Arr<ElementId>& ids) {
    set.clear();
    // A damaged file may hold its ids out of order, and such a set is made as it always was.
    const bool ascending =
        std::ranges::adjacent_find(ids, [](ElementId a, ElementId b) { return !(a < b); }) == ids.end();
    if (ids.size() < 2 || !ascending) {
        set.insert(ids.begin(), ids.end());
        return;
    }
    std::uint64_t hash = ids.size();
    for (const ElementId id : ids) {
        hash = (hash ^ static_cast<std::uint64_t>(id.value())) * 0x100000001b3ULL;
    }
    const auto [first, last] = m_state->idSets.equal_range(hash);
    for (auto known = first; known != last; ++known) {
        if (std::ranges::equal(known->second, ids)) {
            set = known->second;
            return;
        }
    }
    set.insert(ids.begin(), ids.end());
    m_state->idSets.emplace(hash, set);
}

void ArchiveReader::setDocument(ADocument* document, const DocumentUpgradeContext* upgrade) {
    m_state->context.document = document;
    m_state->context.upgrade = upgrade;
}

ValueTag ArchiveReader::peekTag() const {
    return m_state->source.peekTag();
}

namespace {

template <class Read>
[[gnu::noinline]] auto readNearTheEnd(ByteSource& source, Read read) {
    return read(source);
}

/// Reads a value's head, a tag and what follows it, from what lies at hand where it may, and otherwise from the
/// source, which looks for more: so that the usual case calls nothing. `read` takes either.
template <class Read>
[[gnu::always_inline]] inline auto readHead(ByteSource& source, Read read) {
    if (source.holdsAValueHead()) [[likely]] {
        return read(ByteSource::AtHand(source));
    }
    return readNearTheEnd(source, read);
}

}  // namespace

bool ArchiveReader::readNull() {
    return readHead(m_state->source,
                    [](auto&& bytes) { return bytes.peekTag() == ValueTag::Null && bytes.tag() == ValueTag::Null; });
}

bool ArchiveReader::readBool() {
    return readHead(m_state->source, [](auto&& bytes) {
        const ValueTag tag = bytes.tag();
        checkStored(tag == ValueTag::False || tag == ValueTag::True, "a value is of the wrong type");
        return tag == ValueTag::True;
    });
}

std::int64_t ArchiveReader::readInteger(std::int64_t min, std::int64_t max) {
    return readHead(m_state->source, [min, max](auto&& bytes) {
        bytes.expect(ValueTag::Integer);
        const std::int64_t value = bytes.signedNumber();
        checkStored(value >= min && value <= max, "a number is out of range");
        return value;
    });
}

double ArchiveReader::readReal() {
    return readHead(m_state->source, [](auto&& bytes) {
        switch (bytes.tag()) {
            case ValueTag::Zero: return 0.0;
            case ValueTag::Real: return std::bit_cast<double>(bytes.word());
            case ValueTag::Integer: return static_cast<double>(bytes.signedNumber());
            default: raiseCorruptDataException("a value is of the wrong type");
        }
    });
}

std::string_view ArchiveReader::readText() {
    m_state->source.expect(ValueTag::Text);
    return m_state->source.text();
}

ElementId ArchiveReader::readId() {
    return readHead(m_state->source, [](auto&& bytes) {
        bytes.expect(ValueTag::Id);
        return ElementId(bytes.signedNumber());
    });
}

GUIDvalue ArchiveReader::readGuid() {
    m_state->source.expect(ValueTag::Guid);
    const std::uint64_t high = m_state->source.word();
    return {high, m_state->source.word()};
}

std::size_t ArchiveReader::beginList() {
    return readHead(m_state->source, [](auto&& bytes) {
        bytes.expect(ValueTag::List);
        return bytes.count();
    });
}

void ArchiveReader::beginListOf(std::size_t count) {
    checkStored(beginList() == count, "a list has the wrong length");
}

const Schema& ArchiveReader::beginObject() {
    m_state->source.expect(ValueTag::Object);
    return m_state->nextSchema().schema;
}

void ArchiveReader::readObject(ErasedObject object) {
    const ReadingPlan& plan = m_state->nextPlan();
    checkStored(plan.runtimeClass == object.runtimeClass, "an object is of the wrong class");
    m_state->fill(*this, plan, object.address);
}

void* ArchiveReader::readNewObject(const ARuntimeClass& base) {
    const ReadingPlan& plan = m_state->nextPlan();
    const ClassLayout::Level* level = plan.runtimeClass->layout().levelOf(base);
    if (!level || !plan.runtimeClass->declaration().create) {
        raiseCorruptDataException(formatString("a %s cannot be read as a %s", plan.runtimeClass->name(), base.name()));
    }
    NewObject made(*plan.runtimeClass);
    m_state->fill(*this, plan, made.get().address);
    return made.release() + level->offset;
}

const void* ArchiveReader::readOnlyInstance(const ARuntimeClass& base) {
    const ReadingPlan& plan = m_state->nextPlan();
    const ClassLayout::Level* level = plan.runtimeClass->layout().levelOf(base);
    const void* instance = plan.runtimeClass->declaration().onlyInstance;
    if (!level || !instance) {
        raiseCorruptDataException(
            formatString("a %s cannot be read as the one %s of its class", plan.runtimeClass->name(), base.name()));
    }
    // Nothing of it is stored, and nothing is to be upgraded.
    checkStored(plan.steps.empty() && plan.upgrades.empty(), "an object without state holds fields");
    return static_cast<const char*>(instance) + level->offset;
}

std::shared_ptr<const void> ArchiveReader::readShared(const ARuntimeClass& base, FunctionRef<SharedObject()> readBody) {
    State& state = *m_state;
    state.source.expect(ValueTag::Shared);
    const std::uint64_t number = state.source.number();
    checkStored(number < state.sharedInReach, "a shared object is not listed");
    SharedObject& made = state.shared[number].made;
    if (!made.owner) {
        const ScopedValue body(state.source, ByteSource(state.shared[number].bytes));
        const ScopedValue reach(state.sharedInReach, number);
        made = readBody();
        finish();
    }
    const auto [runtimeClass, address] = made.object;
    if (runtimeClass == &base) {
        return {made.owner, address};
    }
    const ClassLayout::Level* level = runtimeClass->isDeclared() ? runtimeClass->layout().levelOf(base) : nullptr;
    checkStored(level, "a shared object is of the wrong class");
    return {made.owner, static_cast<char*>(address) + level->offset};
}

void ArchiveReader::skipValue() {
    ByteSource& source = m_state->source;
    for (std::size_t values = 1; values > 0; --values) {
        switch (source.tag()) {
            case ValueTag::Null:
            case ValueTag::False:
            case ValueTag::True:
            case ValueTag::Zero: break;
            case ValueTag::Integer:
            case ValueTag::Id:
            case ValueTag::Shared: source.number(); break;
            case ValueTag::Guid: source.word(); [[fallthrough]];
            case ValueTag::Real: source.word(); break;
            case ValueTag::Text: source.text(); break;
            case ValueTag::List: values += source.count(); break;
            case ValueTag::Object: values += m_state->nextSchema().fieldCount; break;
            default: raiseCorruptDataException("a value is of no known type");
        }
    }
}

void ArchiveReader::finish() const {
    checkStored(m_state->source.left() == 0, "something follows its end");
}

void ArchiveReader::raiseCorruptDataException(std::string_view reason) {
    throw CorruptDataException(formatString("The file is damaged: %s.", reason));
}

std::size_t BytesInMemory::read(char* into, std::size_t size) {
    const std::string_view piece = m_bytes.substr(0, size);
    if (!piece.empty()) {
        std::memcpy(into, piece.data(), piece.size());
    }
    m_bytes.remove_prefix(piece.size());
    return piece.size();
}

Owner<AObject> loadObject(std::string_view bytes) {
    ArchiveReader in(bytes);
    Owner<AObject> object = fields::readPointee<AObject>(in);
    in.finish();
    return object;
}

}  // namespace brelm
