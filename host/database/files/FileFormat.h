// The layout of a document file.
//
//     "BrelmDoc" | CRC-32 of the rest | format version | length of the archive | archive
//        8 bytes         4 bytes           4 bytes            8 bytes
//
// The archive holds three values: a `DocumentHeader`, the list of application records by ascending type, and the list
// of elements by ascending id.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "database/ADocument.h"
#include "database/files/FileSystem.h"
#include "database/upgrades/Upgrading.h"
#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/ByteStream.h"

namespace brelm {

inline constexpr std::uint32_t kFileFormatVersion = 1;

struct DocumentHeader {
    GUIDvalue guid;
    DocumentKind kind = DocumentKind::project;
    ElementId nextElementId;
    AppliedUpgrades upgrades;
};

AString packFile(const ArchiveWriter& archive, std::uint32_t formatVersion = kFileFormatVersion);

/// Where the archive of a file being saved sets its full blocks aside, beside the file, once it holds `kKeptBytes` of
/// them, so that what a save holds does not grow with the document. A spool for each section, made when the section
/// first sets a block aside.
class ArchiveSpools final : public ArchiveSpill {
public:
    /// Set aside, a block costs the system a second copy of its bytes, which pays only for memory that the heap would
    /// otherwise take anew for each save: it keeps this much free room for the next.
    static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;

    explicit ArchiveSpools(const FileReplacement& file) : m_file(file) {}

    void spill(Section section, std::string_view block) override;
    const FileSpool& of(Section section) const;

private:
    const FileReplacement& m_file;
    std::optional<FileSpool> m_shared;
    std::optional<FileSpool> m_values;
};

/// Writes the file of an archive, whose writer spilled to `spools`, into `file`, which is then to be committed.
void writeFile(FileReplacement& file, const ArchiveWriter& archive, const ArchiveSpools& spools,
               std::uint32_t formatVersion = kFileFormatVersion);
/// The file of an archive that has been written already.
AString packFile(std::string_view archive, std::uint32_t formatVersion = kFileFormatVersion);

/// The archive in a file's bytes. Throws CorruptDataException or NewerDataException.
std::string_view unpackFile(std::string_view bytes);

/// The archive of a file whose bytes come a piece at a time, each taken into the checksum as it comes. What is read of
/// it is not to be trusted until `checkWhole` has passed: a file whose checksum is wrong is refused for that alone,
/// whatever else reading it ran into.
class CheckedArchive final : public ByteStream {
public:
    /// Reads the words before the archive, and refuses as `unpackFile` does what they tell. Throws
    /// CorruptDataException or NewerDataException.
    explicit CheckedArchive(ByteStream& file);

    std::size_t read(char* into, std::size_t size) override;
    std::uint64_t left() const override { return m_file.left(); }

    /// Reads what is left and throws CorruptDataException if the checksum is wrong.
    void checkWhole();

private:
    ByteStream& m_file;
    std::uint32_t m_stored = 0;
    std::uint32_t m_checksum = 0;
};

}  // namespace brelm
