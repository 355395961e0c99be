/*
 * Reads an archive into a tree of values, edits the tree by field name, class or id, and writes it
 * back. Reading takes class names, versions and field names from the archive itself, so the stored
 * classes need not exist in the program; adding a field or changing the class does need runtime
 * classes. Most edits look through a shared value to its content, so a change made by one
 * reference shows at the others. Conversion from and to C++ types goes through a temporary archive
 * and so uses the same encoding as real fields.
 */
#include "foundation/persistence/StoredValue.h"

#include <algorithm>
#include <ranges>
#include <sstream>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/persistence/ClassLayout.h"

namespace brelm {
namespace {

using StoredLevel = StoredObject::Level;

bool holdsField(const StoredLevel& level, std::string_view field) {
    return std::ranges::count(level.fields, field, &StoredLevel::Field::name) > 0;
}

// Asks the program's class, not the stored data. A level whose class name is unknown to the
// program declares nothing and is passed over.
bool declaresField(const StoredLevel& level, std::string_view field) {
    const ARuntimeClass* runtimeClass = ARuntimeClass::find(level.className);
    return runtimeClass && std::ranges::count(runtimeClass->declaration().entries, field, &ClassEntry::name) > 0;
}

/// Looks at the most derived class first.
StoredLevel& levelWith(StoredObject& object, std::string_view field,
                       bool (*has)(const StoredLevel&, std::string_view)) {
    for (StoredLevel& level : object.levels | std::views::reverse) {
        if (has(level, field)) {
            return level;
        }
    }
    throw ArgumentException("field", formatString("A %s has no field %s.", object.levels.back().className, field));
}

// The search cannot come back empty, because levelWith has either found a level that holds the
// field or thrown.
StoredLevel::Field& storedField(StoredObject& object, std::string_view field) {
    return *std::ranges::find(levelWith(object, field, holdsField).fields, field, &StoredLevel::Field::name);
}

// The schema with the names goes first, then the bare values in the same order: levels A with x
// and B with y and z give the schema and then x, y, z. Both loops must run alike, or values would
// land under the wrong names.
void writeStoredObject(ArchiveWriter& out, const StoredObject& object) {
    Schema schema;
    for (const StoredLevel& level : object.levels) {
        schema.push_back({level.className, level.version, {}});
        for (const StoredLevel::Field& field : level.fields) {
            schema.back().fieldNames.push_back(field.name);
        }
    }
    out.beginObject(schema);
    for (const StoredLevel& level : object.levels) {
        for (const StoredLevel::Field& field : level.fields) {
            field.value.write(out);
        }
    }
}

}  // namespace

// The levels include the base classes, so an object is also of the kind of each base stored with
// it.
bool StoredObject::isKindOf(const ARuntimeClass& runtimeClass) const {
    return std::ranges::count(levels, runtimeClass.persistentName(), &Level::className) > 0;
}

// Builds the levels anew in the order of the wanted class's layout. A level whose name is already
// there is copied with its stored version and fields; a missing one starts with the current
// version and no fields. Levels that the wanted class lacks are dropped with their fields.
StoredObject& StoredObject::setClass(const ARuntimeClass& runtimeClass) {
    Arr<Level> changed;
    for (const ClassLayout::Level& wanted : runtimeClass.layout().levels) {
        const AString& name = wanted.runtimeClass->persistentName();
        const auto kept = std::ranges::find(levels, name, &Level::className);
        changed.push_back(kept != levels.end() ? *kept : Level{name, wanted.runtimeClass->version(), {}});
    }
    levels = std::move(changed);
    return *this;
}

// The last level is the object's own class, so there has to be at least one level.
StoredObject& StoredObject::setVersion(int version) {
    levels.back().version = version;
    return *this;
}

StoredObject& StoredObject::setVersion(const ARuntimeClass& runtimeClass, int version) {
    const auto level = std::ranges::find(levels, runtimeClass.persistentName(), &Level::className);
    if (level == levels.end()) {
        throw ArgumentException("runtimeClass",
                                formatString("A %s is no %s.", levels.back().className, runtimeClass.name()));
    }
    level->version = version;
    return *this;
}

bool StoredObject::has(std::string_view field) const {
    return std::ranges::any_of(levels, [&](const Level& level) { return holdsField(level, field); });
}

StoredValue& StoredObject::operator[](std::string_view field) {
    return storedField(*this, field).value;
}

// A field that is already stored is replaced where it is, even if its class no longer declares it.
// Only a missing one is looked up in the class declarations, to find the level it belongs to.
StoredObject& StoredObject::set(std::string_view field, StoredValue value) {
    if (has(field)) {
        (*this)[field] = std::move(value);
    } else {
        levelWith(*this, field, declaresField).fields.push_back({AString(field), std::move(value)});
    }
    return *this;
}

// Takes the field out of the most derived level that holds it; a field of the same name in a base
// stays.
StoredObject& StoredObject::remove(std::string_view field) {
    std::erase_if(levelWith(*this, field, holdsField).fields, [&](const Level::Field& f) { return f.name == field; });
    return *this;
}

StoredObject& StoredObject::rename(std::string_view field, std::string_view newName) {
    storedField(*this, field).name = newName;
    return *this;
}

// Follows one shared reference. The methods that use it treat a shared value like its content.
StoredValue& StoredValue::target() {
    const Shared* shared = std::get_if<Shared>(&m_value);
    return shared ? **shared : *this;
}

bool StoredValue::holds(ElementId id) const {
    const ElementId* held = std::get_if<ElementId>(&m_value);
    return held && *held == id;
}

StoredValue::List& StoredValue::items() {
    return std::get<List>(target().m_value);
}

StoredObject& StoredValue::object() {
    return std::get<StoredObject>(target().m_value);
}

bool StoredValue::isObjectOf(const ARuntimeClass& runtimeClass) {
    return std::holds_alternative<StoredObject>(target().m_value) && object().isKindOf(runtimeClass);
}

// Visits the direct children only, the items of a list or the fields of all levels of an object. A
// plain value has none, which ends the recursions built on this.
void StoredValue::forEachChild(FunctionRef<void(StoredValue&)> visit) {
    if (List* list = std::get_if<List>(&target().m_value)) {
        std::ranges::for_each(*list, visit);
    } else if (StoredObject* stored = std::get_if<StoredObject>(&target().m_value)) {
        for (StoredLevel& level : stored->levels) {
            std::ranges::for_each(level.fields, visit, &StoredLevel::Field::value);
        }
    }
}

// Adds the value itself before its children, which gives the outer ones first. An object shared by
// two fields is found once by each, so its pointer can appear twice.
Arr<StoredObject*> StoredValue::find(const ARuntimeClass& runtimeClass) {
    Arr<StoredObject*> found;
    if (isObjectOf(runtimeClass)) {
        found.push_back(&object());
    }
    forEachChild([&](StoredValue& child) { std::ranges::copy(child.find(runtimeClass), std::back_inserter(found)); });
    return found;
}

// Matching items leave the list first, so the test in the loop below mainly serves fields, which
// cannot vanish and become null instead. The value on which this is called is not tested itself.
void StoredValue::removeAll(FunctionRef<bool(StoredValue&)> matches) {
    if (List* list = std::get_if<List>(&target().m_value)) {
        list->erase(std::remove_if(list->begin(), list->end(), matches), list->end());
    }
    forEachChild([&](StoredValue& child) {
        if (matches(child)) {
            // For a shared child this drops only the reference held here; the content stays for
            // other holders.
            child = nullptr;
        }
        child.removeAll(matches);
    });
}

void StoredValue::removeAll(const ARuntimeClass& runtimeClass) {
    removeAll([&](StoredValue& value) { return value.isObjectOf(runtimeClass); });
}

void StoredValue::removeAll(ElementId id) {
    // A list of two is taken for an entry of a map only among other lists, since it could also be an entry's value.
    if (List* list = std::get_if<List>(&target().m_value)) {
        // The first item stands for the rest in telling a map from other lists. Removing 9 from
        // the map 7 to 9, stored as a list holding the list 7, 9, takes out the whole pair.
        const bool isListOfLists = !list->empty() && std::holds_alternative<List>(list->front().m_value);
        std::erase_if(*list, [&](const StoredValue& item) {
            const List* entry = isListOfLists ? std::get_if<List>(&item.m_value) : nullptr;
            return item.holds(id) || (entry && entry->size() == 2 && ((*entry)[0].holds(id) || (*entry)[1].holds(id)));
        });
    }
    // An id that is directly the value of a field is left alone, as only lists lose items here.
    forEachChild([&](StoredValue& child) { child.removeAll(id); });
}

Map<AString, AString> StoredValue::flatten() {
    Map<AString, AString> values;
    flattenInto(values, "");
    return values;
}

void StoredValue::flattenInto(Map<AString, AString>& values, const AString& path) {
    visitPlainValues(path, [&](const AString& at, StoredValue& plain) {
        std::visit(
            [&]<class T>(const T& value) {
                // Only plain values arrive here, but std::visit needs the code to compile for
                // every alternative, including those that cannot be put into a stream.
                if constexpr (!std::is_same_v<T, StoredObject> && !std::is_same_v<T, List> &&
                              !std::is_same_v<T, Shared> && !std::is_same_v<T, std::monostate>) {
                    std::ostringstream text;
                    // Seventeen significant digits tell any two different doubles apart; 0.1
                    // appears as 0.10000000000000001.
                    text.precision(17);
                    text << value;
                    values[at] = text.str();
                }
            },
            plain.m_value);
    });
}

Map<AString, ElementId> StoredValue::ids() {
    Map<AString, ElementId> found;
    visitPlainValues("", [&](const AString& at, StoredValue& plain) {
        if (const auto* id = std::get_if<ElementId>(&plain.m_value)) {
            found[at] = *id;
        }
    });
    return found;
}

// Builds the path on the way down: a field adds a dot and its name, a list item adds its index in
// brackets, and a shared value adds nothing. Nulls and empty lists yield no entry. If two levels
// have a field of the same name, both get the same path, and flatten and ids keep the more derived
// one.
void StoredValue::visitPlainValues(const AString& path, FunctionRef<void(const AString&, StoredValue&)> visit) {
    if (auto* object = std::get_if<StoredObject>(&m_value)) {
        for (StoredObject::Level& level : object->levels) {
            for (auto& [name, field] : level.fields) {
                field.visitPlainValues(path + "." + name, visit);
            }
        }
    } else if (auto* list = std::get_if<List>(&m_value)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            (*list)[i].visitPlainValues(path + "[" + std::to_string(i) + "]", visit);
        }
    } else if (auto* shared = std::get_if<Shared>(&m_value)) {
        (*shared)->visitPlainValues(path, visit);
    } else if (!isNull()) {
        visit(path, *this);
    }
}

StoredValue StoredValue::read(ArchiveReader& in, int depth) {
    // Every object may lie in a list within a map.
    if (depth > 4 * kMaxArchiveDepth) {
        ArchiveReader::raiseCorruptDataException("values lie too deep within one another");
    }
    StoredValue stored;
    auto& value = stored.m_value;
    // The tag is only peeked at, because the reading call chosen here still has to consume it.
    switch (in.peekTag()) {
        case ValueTag::False:
        case ValueTag::True: value.emplace<bool>(in.readBool()); break;
        case ValueTag::Integer: value.emplace<std::int64_t>(in.readInteger()); break;
        case ValueTag::Zero:
        case ValueTag::Real: value.emplace<double>(in.readReal()); break;
        case ValueTag::Text: value.emplace<AString>(in.readText()); break;
        case ValueTag::Id: value.emplace<ElementId>(in.readId()); break;
        case ValueTag::Guid: value.emplace<GUIDvalue>(in.readGuid()); break;
        case ValueTag::Object: value.emplace<StoredObject>(readObject(in, depth)); break;
        case ValueTag::Shared: value.emplace<Shared>(readShared(in, depth)); break;
        case ValueTag::List:
            value.emplace<List>();
            for (std::size_t count = in.beginList(); count > 0; --count) {
                stored.items().push_back(read(in, depth + 1));
            }
            break;
        // Any other value is skipped, so the reader stands at the next one, and the result stays
        // null.
        default: in.skipValue();
    }
    return stored;
}

// The values follow the schema in its own order, so each is read right where its name comes up.
StoredObject StoredValue::readObject(ArchiveReader& in, int depth) {
    StoredObject object;
    for (const StoredClass& stored : in.beginObject()) {
        object.levels.push_back({stored.name, stored.version, {}});
        for (const AString& name : stored.fieldNames) {
            object.levels.back().fields.push_back({name, read(in, depth + 1)});
        }
    }
    return object;
}

// The callback builds the content when the archive asks for it, one step deeper for the depth
// limit.
StoredValue::Shared StoredValue::readShared(ArchiveReader& in, int depth) {
    const std::shared_ptr<const void> shared = in.readShared(ARuntimeClass::of<StoredValue>(), [&] {
        const auto made = std::make_shared<StoredValue>(read(in, depth + 1));
        return ArchiveReader::SharedObject{made, ErasedObject::of(*made)};
    });
    // The archive returns a pointer to const, but the tree is there to be edited, so the const is
    // taken off. The object was made as a non-const StoredValue above, which makes both casts
    // valid.
    return std::static_pointer_cast<StoredValue>(std::const_pointer_cast<void>(shared));
}

// The reverse of read: containers, objects and shared values are written through this method
// again, and the plain alternatives take the same path as fields of their types.
void StoredValue::write(ArchiveWriter& out) const {
    const auto writeAlternative = [&]<class T>(const T& value) {
        if constexpr (std::is_same_v<T, std::monostate>) {
            out.writeNull();
        } else if constexpr (std::is_same_v<T, List>) {
            out.beginList(value.size());
            for (const StoredValue& item : value) {
                item.write(out);
            }
        } else if constexpr (std::is_same_v<T, StoredObject>) {
            writeStoredObject(out, value);
        } else if constexpr (std::is_same_v<T, Shared>) {
            out.writeShared(ErasedObject::of(*value), [&] { value->write(out); });
        } else {
            fields::writeValue(out, value);
        }
    };
    std::visit(writeAlternative, m_value);
}

// Writes one value into a temporary archive and reads it back as a tree. The bytes have to outlive
// the reader that works on them.
StoredValue StoredValue::written(FunctionRef<void(ArchiveWriter&)> writeOne) {
    ArchiveWriter out;
    writeOne(out);
    AString bytes;
    out.finish(bytes);
    ArchiveReader in(bytes);
    return read(in);
}

// The counterpart of written: the tree goes into a temporary archive, from which the callback
// reads a typed value. Content that does not fit the type meets the same checks as in a real file.
void StoredValue::readBack(FunctionRef<void(ArchiveReader&)> readOne) const {
    ArchiveWriter out;
    write(out);
    AString bytes;
    out.finish(bytes);
    ArchiveReader in(bytes);
    readOne(in);
}

}  // namespace brelm
