// The content of an archive as a tree that can be read and edited without the classes that wrote it. With it a test
// makes the file that an older version would have written.
#pragma once

#include <string_view>
#include <variant>

#include "foundation/persistence/FieldType.h"

namespace brelm {

class StoredValue;

/// Operations that name a field or a class that the object does not have throw `ArgumentException`.
class StoredObject {
public:
    struct Level;

    /// The root class first.
    Arr<Level> levels;

    bool isKindOf(const ARuntimeClass& runtimeClass) const;
    /// Makes it an object of another class, keeping the fields of the bases that both have.
    StoredObject& setClass(const ARuntimeClass& runtimeClass);
    /// Of the object's own class.
    StoredObject& setVersion(int version);
    StoredObject& setVersion(const ARuntimeClass& runtimeClass, int version);

    bool has(std::string_view field) const;
    StoredValue& operator[](std::string_view field);
    /// Adds the field if need be, to the class whose table names it as a field or a detached field.
    StoredObject& set(std::string_view field, StoredValue value);
    StoredObject& remove(std::string_view field);
    StoredObject& rename(std::string_view field, std::string_view newName);
};

/// A list stands for any container, pair or array, and a map is a list of pairs. A null stands for an empty owner or
/// optional. Asking a value for what it is not throws `std::bad_variant_access`.
class StoredValue {
public:
    using List = Arr<StoredValue>;
    using Shared = std::shared_ptr<StoredValue>;

    StoredValue() = default;
    StoredValue(std::nullptr_t) {}
    StoredValue(const char* text) : m_value(AString(text)) {}
    StoredValue(List items) : m_value(std::move(items)) {}
    StoredValue(StoredObject object) : m_value(std::move(object)) {}

    /// From anything that a field can hold.
    template <class T>
    StoredValue(const T& value) {
        *this = written([&](ArchiveWriter& out) { fields::writePointee(out, value); });
    }

    /// As a field of that type would read it.
    template <class T>
    T as() const {
        T value{};
        readBack([&](ArchiveReader& in) { fields::readValue(in, value); });
        return value;
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool holds(ElementId id) const;
    List& items();
    StoredObject& object();
    StoredValue& operator[](std::size_t index) { return items().at(index); }
    StoredValue& operator[](std::string_view field) { return object()[field]; }

    /// This value and those inside it that are objects of the class, outer ones first. Good until the tree is edited
    /// above them.
    Arr<StoredObject*> find(const ARuntimeClass& runtimeClass);
    /// Takes the matching values inside this one out of their lists, and makes them null in their fields.
    void removeAll(FunctionRef<bool(StoredValue&)> matches);
    void removeAll(const ARuntimeClass& runtimeClass);
    /// Takes the id out of the lists inside this value, and the entries with it as key or value out of the maps.
    void removeAll(ElementId id);

    /// The plain values inside this one as text, each by its path: ".m_ends[1].x".
    Map<AString, AString> flatten();
    /// The ids inside this one, each by its path as `flatten` gives it.
    Map<AString, ElementId> ids();

    static StoredValue read(ArchiveReader& in, int depth = 0);
    void write(ArchiveWriter& out) const;

private:
    static StoredValue written(FunctionRef<void(ArchiveWriter&)> writeOne);
    static StoredObject readObject(ArchiveReader& in, int depth);
    static Shared readShared(ArchiveReader& in, int depth);
    void readBack(FunctionRef<void(ArchiveReader&)> readOne) const;
    /// The value itself, or the shared one that it refers to.
    StoredValue& target();
    void flattenInto(Map<AString, AString>& values, const AString& path);
    void visitPlainValues(const AString& path, FunctionRef<void(const AString&, StoredValue&)> visit);
    bool isObjectOf(const ARuntimeClass& runtimeClass);
    void forEachChild(FunctionRef<void(StoredValue&)> visit);

    std::variant<std::monostate, bool, std::int64_t, double, AString, ElementId, GUIDvalue, List, StoredObject, Shared>
        m_value;
};

struct StoredObject::Level {
    struct Field {
        AString name;
        StoredValue value;
    };

    AString className;
    int version = 0;
    Arr<Field> fields;
};

}  // namespace brelm
