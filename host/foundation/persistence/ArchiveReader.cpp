#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SharedSet.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/ClassLayout.h"

namespace brelm {
namespace {

void checkStored(bool holds, const char* reason) {
    if (!holds) [[unlikely]] {
        ArchiveReader::raiseCorruptDataException(reason);
    }
}

/// The bytes that are left to read. The encodings are those of the writer's `ByteSink`.
class ByteSource {
public:
    explicit ByteSource(std::string_view bytes) : m_next(bytes.data()), m_end(m_next + bytes.size()) {}

    std::size_t left() const { return static_cast<std::size_t>(m_end - m_next); }

    ValueTag peekTag() const { return ByteSource(*this).tag(); }
    ValueTag tag() { return static_cast<ValueTag>(*take(1)); }
    void expect(ValueTag expected) { checkStored(tag() == expected, "a value is of the wrong type"); }

    std::uint64_t word() {
        std::uint64_t value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }

    std::uint64_t number() {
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

    std::int64_t signedNumber() {
        const std::uint64_t bits = number();
        return static_cast<std::int64_t>(bits >> 1 ^ (0 - (bits & 1)));
    }

    /// A number of things that each take at least a byte.
    std::size_t count() {
        const std::uint64_t value = number();
        checkStored(value <= left(), "a count is too large");
        return value;
    }

    std::string_view text() {
        const std::size_t size = count();
        return {take(size), size};
    }

private:
    const char* take(std::size_t size) {
        checkStored(size <= left(), "it ends too early");
        m_next += size;
        return m_next - size;
    }

    const char* m_next;
    const char* m_end;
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
        // Handlers wait for the other fields, which would otherwise overwrite what they set.
        Arr<std::pair<const ReadingPlan::Handler*, ByteSource>> waiting;
        for (const ReadingPlan::Step& step : plan.steps) {
            if (step.slot) {
                step.slot->type.read(in, step.slot->in(object));
                continue;
            }
            if (step.detached.entry->run) {
                waiting.emplace_back(&step.detached, source);
            }
            in.skipValue();
        }
        for (const auto& [handler, place] : waiting) {
            const ScopedValue rewound(source, place);
            run(in, *handler, object);
        }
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

    ByteSource source;
    Arr<KnownSchema> schemas;
    Arr<SharedEntry> shared;
    /// A shared object refers only to those before it.
    std::size_t sharedInReach = 0;
    ClassUpgradeContext context;
    int depth = 0;
    /// The sets of ids read so far, under a hash of their ids.
    std::unordered_multimap<std::uint64_t, SharedIdSet> idSets;
};

ArchiveReader::ArchiveReader(std::string_view bytes) : m_state(new State{ByteSource(bytes)}) {
    ByteSource& source = m_state->source;
    const std::size_t schemaCount = source.count();
    m_state->sharedInReach = source.count();
    while (m_state->schemas.size() < schemaCount) {
        State::KnownSchema& known = m_state->schemas.emplace_back(State::KnownSchema{readSchema(source)});
        for (const StoredClass& stored : known.schema) {
            known.fieldCount += stored.fieldNames.size();
        }
    }
    while (m_state->shared.size() < m_state->sharedInReach) {
        m_state->shared.push_back({source.text()});
    }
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

bool ArchiveReader::readNull() {
    return peekTag() == ValueTag::Null && m_state->source.tag() == ValueTag::Null;
}

bool ArchiveReader::readBool() {
    const ValueTag tag = m_state->source.tag();
    checkStored(tag == ValueTag::False || tag == ValueTag::True, "a value is of the wrong type");
    return tag == ValueTag::True;
}

std::int64_t ArchiveReader::readInteger(std::int64_t min, std::int64_t max) {
    m_state->source.expect(ValueTag::Integer);
    const std::int64_t value = m_state->source.signedNumber();
    checkStored(value >= min && value <= max, "a number is out of range");
    return value;
}

double ArchiveReader::readReal() {
    ByteSource& source = m_state->source;
    switch (source.tag()) {
        case ValueTag::Zero: return 0;
        case ValueTag::Real: return std::bit_cast<double>(source.word());
        case ValueTag::Integer: return static_cast<double>(source.signedNumber());
        default: raiseCorruptDataException("a value is of the wrong type");
    }
}

std::string_view ArchiveReader::readText() {
    m_state->source.expect(ValueTag::Text);
    return m_state->source.text();
}

ElementId ArchiveReader::readId() {
    m_state->source.expect(ValueTag::Id);
    return ElementId(m_state->source.signedNumber());
}

GUIDvalue ArchiveReader::readGuid() {
    m_state->source.expect(ValueTag::Guid);
    const std::uint64_t high = m_state->source.word();
    return {high, m_state->source.word()};
}

std::size_t ArchiveReader::beginList() {
    m_state->source.expect(ValueTag::List);
    return m_state->source.count();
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

Owner<AObject> loadObject(std::string_view bytes) {
    ArchiveReader in(bytes);
    Owner<AObject> object = fields::readPointee<AObject>(in);
    in.finish();
    return object;
}

}  // namespace brelm
