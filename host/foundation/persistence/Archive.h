// Writing values and objects to bytes and reading them back.
//
// An archive has three sections: the schemas (for each class that occurs, the names and versions of it and its bases,
// and the names of their fields), the shared objects, and the values. Every value starts with a tag, so an archive can
// be walked without knowing its classes. An object is the number of its schema, then a value for each field.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/Cloning.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "foundation/FunctionRef.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ByteStream;
class DocumentUpgradeContext;
template <class Key, class Less>
class SharedSet;

/// What the handlers of detached fields and the class upgrades are told.
struct ClassUpgradeContext {
    /// The version at which the class whose table has the handler was stored.
    int storedVersion = 0;
    /// The element or record that the object is part of. Of its fields, those before the object's have been read.
    AObject* topLevelObject = nullptr;
    /// The document being opened, whose elements are not there yet, and its upgrade. Both null outside an opening.
    ADocument* document = nullptr;
    const DocumentUpgradeContext* upgrade = nullptr;
};

enum class ValueTag : unsigned char { Null, False, True, Integer, Zero, Real, Text, Id, Guid, List, Object, Shared };

/// One class of a stored object: its own or a base.
struct StoredClass {
    AString name;
    int version = 0;
    Arr<AString> fieldNames;

    auto operator<=>(const StoredClass&) const = default;
};

/// The root class first.
using Schema = Arr<StoredClass>;

/// How deep objects may lie within one another.
inline constexpr int kMaxArchiveDepth = 400;

/// Takes the blocks of an archive's two large sections as each fills, so that the writer keeps only the last block of
/// each, however large the archive grows.
class ArchiveSpill {
public:
    enum class Section : unsigned char { shared, values };

    /// May throw, which leaves the writer unfinished.
    virtual void spill(Section section, std::string_view block) = 0;

protected:
    ~ArchiveSpill() = default;
};

/// Writes values and objects into an archive, which `ArchiveReader` reads back.
class ArchiveWriter {
public:
    ArchiveWriter();
    /// Keeps up to `keptBytes` of the full blocks of the shared objects and of the values, and hands the rest to
    /// `spill`, which must outlive the writer.
    ArchiveWriter(ArchiveSpill& spill, std::size_t keptBytes);
    ~ArchiveWriter();

    void writeNull();
    void writeBool(bool value);
    void writeInteger(std::int64_t value);
    void writeReal(double value);
    void writeText(std::string_view text);
    void writeId(ElementId id);
    void writeGuid(const GUIDvalue& guid);
    /// To be followed by that many values.
    void beginList(std::size_t count);
    /// To be followed by a value for each field of the schema.
    void beginObject(const Schema& schema);
    /// Throws InternalException for objects that lie deeper than `kMaxArchiveDepth` within one another.
    void writeObject(ErasedObject object);
    /// The same, for the one object of a class that holds no state. Throws `InternalException` for any other.
    void writeOnlyInstance(ErasedObject object);
    /// `writeBody` writes one value, and is called only the first time that this object is met.
    void writeShared(ErasedObject identity, FunctionRef<void()> writeBody);

    /// Appends the archive to `bytes`. Throws `InternalException` for a writer that spilled.
    void finish(AString& bytes) const;
    /// Calls `held` with each piece of the archive that the writer holds and `spilled` where the blocks that it spilled
    /// of a section lie, in the archive's order. The pieces stay valid until the writer writes again or goes.
    void forEachPiece(FunctionRef<void(std::string_view)> held, FunctionRef<void(ArchiveSpill::Section)> spilled) const;
    /// Of the whole archive, spilled blocks and all.
    std::uint64_t size() const;
    /// Carries a CRC-32 register on over the archive's bytes, most of which it took into account as it wrote them.
    std::uint32_t continueChecksum(std::uint32_t crc) const;

private:
    friend class ObjectDigester;
    struct Digesting {};

    /// Writes, in place of the numbers of schemas and shared objects, digests of them, which do not depend on what
    /// else the archive holds; a shared object's digest is worked out once.
    explicit ArchiveWriter(Digesting);
    /// Of the values since the last call, which it forgets.
    std::uint64_t takeDigest();

    struct State;
    Owner<State> m_state;
};

/// Digests of objects by what would be stored of them, by which two versions of an object tell whether it changed. The
/// digest of an object does not depend on the program's run nor on what else was digested. Shared objects are digested
/// once for all that hold them, so they must not change while the digester lives.
class ObjectDigester {
public:
    ObjectDigester();
    ~ObjectDigester();
    ObjectDigester(const ObjectDigester&) = delete;
    ObjectDigester& operator=(const ObjectDigester&) = delete;

    std::uint64_t digest(ErasedObject object);

private:
    ArchiveWriter m_writer;
};

/// Every operation throws `CorruptDataException` if the bytes do not hold what it reads, and `NewerDataException` for
/// a class or a class version that this program does not have.
class ArchiveReader {
public:
    struct SharedObject {
        std::shared_ptr<const void> owner;
        ErasedObject object;
    };

    /// The bytes must outlive the reader.
    explicit ArchiveReader(std::string_view bytes);
    /// Reads the stream through a window that it fills again as it goes, and keeps only what it reads later: the
    /// shared objects. The stream must outlive the reader.
    explicit ArchiveReader(ByteStream& bytes);
    ~ArchiveReader();

    /// Sets what document pointers are bound to and what upgrade handlers are told.
    void setDocument(ADocument* document, const DocumentUpgradeContext* upgrade);

    ValueTag peekTag() const;
    /// Reads a null if that is next.
    bool readNull();
    bool readBool();
    std::int64_t readInteger(std::int64_t min = INT64_MIN, std::int64_t max = INT64_MAX);
    double readReal();
    /// Valid only until the next read: a reader of a stream fills the same block again as it goes.
    std::string_view readText();
    ElementId readId();
    GUIDvalue readGuid();
    /// Answers the number of values that follow.
    std::size_t beginList();
    void beginListOf(std::size_t count);
    /// A value for each field of the schema follows.
    const Schema& beginObject();
    /// Fills an object of the stored class.
    void readObject(ErasedObject object);
    /// Makes an object of the stored class, which must be a kind of `base`, and answers that base of it.
    void* readNewObject(const ARuntimeClass& base);
    /// The one object of the stored class, which must hold no state and be a kind of `base`: that base of it.
    const void* readOnlyInstance(const ARuntimeClass& base);
    /// `readBody` reads one value, and is called only the first time that this object is met.
    std::shared_ptr<const void> readShared(const ARuntimeClass& base, FunctionRef<SharedObject()> readBody);
    /// Makes the set of these ids. Equal sets read from the same bytes share their structure, as the copies that an
    /// edit makes of one set do, so that a file that repeats a set does not cost its square once read.
    void shareIdSet(SharedSet<ElementId, std::less<ElementId>>& set, const Arr<ElementId>& ids);
    void skipValue();
    /// Checks that nothing is left.
    void finish() const;

    [[noreturn]] static void raiseCorruptDataException(std::string_view reason);

private:
    struct State;
    Owner<State> m_state;
};

/// The archive of one object. Two objects have the same saved state exactly if these are equal.
AString saveObject(const AObject& object);
Owner<AObject> loadObject(std::string_view bytes);

}  // namespace brelm
